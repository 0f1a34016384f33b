/*
 * Gives named drop-down lists an accessible interface that reports the list's own name as its name
 * and the current item as its value. InstallNamedComboAccessibility registers a factory with Qt,
 * which then offers it objects that need an interface. The factory answers for the lists it
 * accepts and declines the rest.
 */
#include "config/named_combo_accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace velmora {

namespace {

class NamedComboAccessible : public QAccessibleWidget {
public:
    explicit NamedComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return Combo().accessibleName();
        case QAccessible::Value:
            return Combo().currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The open state is read from the popup view on each call, so expanded and collapsed are
    // always opposites.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Combo().view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }

    // The list of its items, as Qt's own interface of a drop-down list has it.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Combo().view()) : nullptr;
    }
    // Compares the objects behind the interfaces, not the interface pointers; a null or foreign
    // child gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == Combo().view() ? 0 : -1;
    }

    // Its actions open and close the list.
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        // Both actions toggle: either one closes a list that is already open.
        if (action == showMenuAction() || action == pressAction()) {
            if (Combo().view()->isVisible()) {
                Combo().hidePopup();
            } else {
                Combo().showPopup();
            }
        }
    }

private:
    // The cast holds because the constructor accepts nothing but a QComboBox.
    QComboBox& Combo() const { return *static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* NamedComboFactory(const QString& className, QObject* object) {
    auto* combo = qobject_cast<QComboBox*>(object);
    // Only plain, named lists that take no typing; every other one keeps Qt's own interface.
    if (className != QLatin1String("QComboBox") || combo == nullptr || combo->isEditable() ||
        combo->accessibleName().isEmpty()) {
        // A null result lets Qt go on to its other factories.
        return nullptr;
    }
    return new NamedComboAccessible(combo);
}

} // namespace

void InstallNamedComboAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&NamedComboFactory);
        return true;
    }();
    (void)installed;
}

} // namespace velmora
