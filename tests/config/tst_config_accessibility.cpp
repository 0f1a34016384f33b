// The Configure dialog for screen readers and the keyboard: every control has a name a reader can
// say (the rule's lists and buttons by their half and role), a named list reads its item as its
// value, and the Time Zone page's access keys work from every page.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "config/config_form.h"
#include "config/win95_color_button.h"
#include "config_form_controls.h"
#include "config_form_fixture.h"
#include "quiet_platform_notes.h"

using namespace velmora;
using velmora::test::ConfigControls;

namespace {

// Reads the text through the accessible interface Qt hands to assistive tools, so the tests
// compare what a screen reader would be given and not the widget's own properties. A widget
// without an interface gives an empty string, which fails both the name comparison and the check
// for a non-empty name.
QString AccessibleText(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(text) : QString();
}

} // namespace

// QtTest runs init and cleanup around each test function and each data row, so a row starts with a
// dialog of its own and no page, focus or selection carries over from the row before.
class ConfigAccessibilityTest : public QObject, public velmora::test::ConfigFormFixture {
    Q_OBJECT

private slots:
    void initTestCase() { velmora::test::QuietPlatformNotes(); }
    void init() { StartForm(); }
    void cleanup() { QVERIFY2(StopForm(), FirstError()); }

    void controlNames_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addRow("zone list") << "TimeZoneListBox"
                                   << "Time zone";
        QTest::addRow("find edit, by its label") << "FindEdit"
                                                 << "Find:";
        QTest::addRow("caption edit, by its label") << "CaptionEdit"
                                                    << "Caption:";
        QTest::addRow("text colour") << "ForeWin95ColorButton"
                                     << "Time text colour";
        QTest::addRow("background colour") << "BackWin95ColorButton"
                                           << "Time background colour";
        // Pairs object names with spoken roles by position, so the order inside each array
        // matters. The first three lists stand in the row of the first radio button and the last
        // three in the row of the second. The two halves name their controls differently but share
        // the roles: index 3 of the End half is ComboBox4, expected to be read as "End: day".
        const struct {
            const char* Half;
            const char* Radios[2];
            const char* Lists[6];
        } halves[] = {
            {"Start",
             {"Start1RadioButton", "Start2RadioButton"},
             {"Start1ComboBox", "Start2ComboBox", "Start3ComboBox", "Start4ComboBox", "Start5ComboBox",
              "Start6ComboBox"}},
            {"End",
             {"RadioButton1", "RadioButton2"},
             {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6"}},
        };
        const char* radioRoles[] = {"on a weekday of the month", "on a fixed day"};
        const char* listRoles[] = {"week of the month", "month", "time", "day", "month of the day", "time of the day"};
        for (const auto& half : halves) {
            for (int i = 0; i < 2; ++i) {
                QTest::addRow("%s", half.Radios[i])
                    << half.Radios[i] << QStringLiteral("%1: %2").arg(half.Half, radioRoles[i]);
            }
            for (int i = 0; i < 6; ++i) {
                QTest::addRow("%s", half.Lists[i])
                    << half.Lists[i] << QStringLiteral("%1: %2").arg(half.Half, listRoles[i]);
            }
        }
    }

    void controlNames() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        // The control column holds object names. Checking the pointer first makes a renamed
        // control fail here, before its accessible text is asked for.
        auto* widget = Form->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(AccessibleText(widget, QAccessible::Name), name);
    }

    // Whatever it shows, a named list is read by its name, its item as the value.
    void namedListReadsItsItemAsValue() {
        const ConfigControls c(*Form);
        QComboBox* month = c.Start2ComboBox;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(month);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::ComboBox);
        // Two items far apart, the first and the twelfth, show that the value follows the
        // selection while the name stays the same.
        for (const int item : {0, 11}) {
            month->setCurrentIndex(item);
            QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Start: month"));
            QCOMPARE(face->text(QAccessible::Value), month->itemText(item));
        }
        // The popup's view has to remain the single accessible child, and the menu action has to
        // remain on offer, so that naming the list does not cost a reader its items or the way to
        // open them.
        QCOMPARE(face->childCount(), 1);
        QCOMPARE(face->child(0)->object(), month->view());
        QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    }

    // Every control that takes the keyboard, on every page, has a name.
    void everyControlIsNamed() {
        int controls = 0;
        for (QWidget* widget : Form->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
                                 qobject_cast<QLineEdit*>(widget) || qobject_cast<TWin95ColorButton*>(widget) ||
                                 (qobject_cast<QAbstractItemView*>(widget) &&
                                  !qobject_cast<QComboBox*>(widget->parentWidget()->parentWidget()));
            if (!control || widget->window() != Form.get()) {
                continue;
            }
            ++controls;
            QVERIFY2(!AccessibleText(widget, QAccessible::Name).trimmed().isEmpty(), qPrintable(widget->objectName()));
        }
        // A lower bound on the count, so that the test cannot pass merely because the filter above
        // matched too little.
        QVERIFY(controls >= 30);
    }

    void timeZoneAccessKeysWorkFromEveryPage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("target");
        // Page 0 is the Time Zone page itself, so the keys are also tried where no page change is
        // needed: three pages by two keys make six rows.
        for (int page = 0; page < 3; ++page) {
            QTest::addRow("Alt+F on page %d", page) << page << int(Qt::Key_F) << "FindEdit";
            QTest::addRow("Alt+C on page %d", page) << page << int(Qt::Key_C) << "CaptionEdit";
        }
    }

    void timeZoneAccessKeysWorkFromEveryPage() {
        QFETCH(int, page);
        QFETCH(int, key);
        QFETCH(QString, target);
        const ConfigControls c(*Form);
        Form->show();
        Form->activateWindow();
        // Keyboard focus exists only in an active window; without this wait focusWidget() could
        // still be null below.
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));
        c.ClockPageControl->setCurrentIndex(page);
        QVERIFY(QApplication::focusWidget() != nullptr);
        // The key goes to whatever has focus on the chosen page, as a real key press would. It
        // must both bring the Time Zone page forward and put the focus in the target edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QCOMPARE(c.ClockPageControl->currentWidget(), c.TimeZoneTabSheet);
        QCOMPARE(QApplication::focusWidget(), Form->findChild<QWidget*>(target));
        Form->hide();
    }
};

QTEST_MAIN(ConfigAccessibilityTest)
#include "tst_config_accessibility.moc"
