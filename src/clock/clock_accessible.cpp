/*
 * Gives assistive technology a flattened view of a clock window: the window's interface lists the
 * labels directly and leaves out the panels between them. Qt calls the factory when an interface
 * is first asked for, and the factory picks the class by the object's type. Both classes keep no
 * texts of their own and take the list of labels from one helper, so the links from window to
 * label and from label to window agree.
 */
#include "clock/clock_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>

#include "clock/clock_form.h"
#include "clock/label3d.h"
#include "clock/panel.h"
#include "platform/access_keys.h"

namespace velmora {

namespace {

TClockForm* ClockOf(QWidget* widget) {
    return widget != nullptr ? qobject_cast<TClockForm*>(widget->window()) : nullptr;
}

// The clock's labels, in reading order: the time, then the information line.
QList<QWidget*> ReadLabels(TClockForm& clock) {
    QList<QWidget*> labels{clock.TimeLabel};
    // The information label drops out while its line is not shown, so the window's child count
    // changes between two and one at run time.
    if (clock.ShowsInformationLine()) {
        labels.append(clock.InfoLabel);
    }
    return labels;
}

class ClockWindowAccessible : public QAccessibleWidget {
public:
    explicit ClockWindowAccessible(TClockForm* clock) : QAccessibleWidget(clock, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return Clock().AccessibleName();
        case QAccessible::Description:
            return Clock().AccessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The panels and bevels are layout only: the labels stand for what the window shows.
    int childCount() const override { return static_cast<int>(ReadLabels(Clock()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> labels = ReadLabels(Clock());
        // A reader may hold an index from before the information line vanished: index 1 then gives
        // null.
        if (index < 0 || index >= labels.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(labels.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        // A panel or other object outside the list gives -1, as QAccessible expects for something
        // that is no child.
        return static_cast<int>(ReadLabels(Clock()).indexOf(child->object()));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QWidget* label : ReadLabels(Clock())) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
            if (face != nullptr && face->rect().contains(x, y)) {
                return face;
            }
        }
        return nullptr;
    }

private:
    // The cast holds because the factory creates this class for a TClockForm only.
    TClockForm& Clock() const { return *static_cast<TClockForm*>(widget()); }
};

class Label3DAccessible : public QAccessibleWidget {
public:
    explicit Label3DAccessible(TCustomLabel3D* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value) {
            const QString own = widget()->accessibleName();
            // An accessible name set on the widget replaces the caption for Name only; Value still
            // gives the caption.
            return !own.isEmpty() && t == QAccessible::Name ? own : Caption();
        }
        return QAccessibleWidget::text(t);
    }

    // On a clock window the label is a child of the window itself (see ClockWindowAccessible).
    QAccessibleInterface* parent() const override {
        TClockForm* clock = ClockOf(widget());
        // A label that the window does not list, such as a hidden information label, keeps its
        // ordinary widget parent.
        if (clock != nullptr && ReadLabels(*clock).contains(widget())) {
            return QAccessible::queryAccessibleInterface(clock);
        }
        return QAccessibleWidget::parent();
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

private:
    QString Caption() const {
        const auto* label = static_cast<const TCustomLabel3D*>(widget());
        return SpokenCaption(label->Caption(), label->ShowAccelChar());
    }
};

QAccessibleInterface* ClockAccessibleFactory(const QString& /*className*/, QObject* object) {
    if (auto* clock = qobject_cast<TClockForm*>(object)) {
        return new ClockWindowAccessible(clock);
    }
    if (auto* label = qobject_cast<TCustomLabel3D*>(object)) {
        return new Label3DAccessible(label);
    }
    // Null leaves other classes to Qt's remaining factories.
    return nullptr;
}

} // namespace

void InstallClockAccessibility() {
    // The static's initialiser runs at the first call only, however many clocks and labels are
    // created.
    static const bool installed = [] {
        QAccessible::installFactory(&ClockAccessibleFactory);
        return true;
    }();
    (void)installed;
}

QString SpokenCaption(const QString& caption, bool showAccelChar) {
    // Without accelerators an "&" is plain text, so "R&D" is spoken unchanged.
    return showAccelChar ? platform::WithoutAccessKeyMarks(caption) : caption;
}

} // namespace velmora
