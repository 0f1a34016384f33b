// The drop-down of world places under Find: what it lists, and what choosing a place does to the
// clock on OK. German is the user's language here.
#include <QAbstractItemView>
#include <QtTest>
#include <cstdlib>

#include "config/place_drop_down.h"
#include "config_form_controls.h"
#include "engine/clock_settings.h"
#include "engine/place_zone.h"
#include "engine/texts.h"
#include "engine/zone_list.h"
#include "places/place_finder.h"

using namespace velmora;

// init() gives each test a newly built TConfigForm; the test types into its Find box with
// simulated keys and reads the popup through DropDown(). A choice is checked by calling Store() on
// a fresh FirstClock(), so the tests cover the way from key press to stored settings without
// pressing OK.
class PlaceDropDownTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TConfigForm> FForm;

    // Looked up by object name at every call, so the form must create its drop-down under exactly
    // this name, and the reference is good only while the current FForm lives.
    TPlaceDropDown& DropDown() { return *FForm->findChild<TPlaceDropDown*>(QStringLiteral("PlaceDropDown")); }

    // init() loads these settings and the tests pass a new copy to Store(), so a field that
    // differs afterwards was written by the form.
    engine::ClockSettings FirstClock() const {
        engine::ClockSettings clock;
        clock.TimeZone = engine::FirstClockZone;
        clock.TimeZoneCaption = std::string(engine::ZoneCaption(engine::FirstClockZone));
        clock.CaptionString = "$CITY";
        return clock;
    }

    // Types text into Find as the user does and waits for the list to show.
    QAbstractItemView& TypeAndWaitForList(const QString& text) {
        test::ConfigControls controls(*FForm);
        controls.FindEdit->setFocus();
        QTest::keyClicks(controls.FindEdit, text);
        QAbstractItemView* list = DropDown().Popup();
        // On failure the macro leaves its function with a bare return, which a function returning
        // a reference cannot contain, so a void lambda holds it. After a timeout the failure is
        // recorded and the caller still gets the list.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), 60000); }();
        return *list;
    }

private slots:
    void initTestCase() {
        // The finder follows the user's language, read once.
        unsetenv("LC_ALL");
        // LC_ALL and LC_MESSAGES take precedence over LANG, and LANGUAGE can override the message
        // language, so all three are cleared before LANG decides.
        unsetenv("LC_MESSAGES");
        unsetenv("LANGUAGE");
        setenv("LANG", "de_DE.UTF-8", 1);
    }

    // Focus and simulated input need a window on screen, so no test starts before the form is
    // exposed.
    void init() {
        FForm = std::make_unique<TConfigForm>();
        FForm->Load(FirstClock());
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    }

    void cleanup() { FForm.reset(); }

    void ListsPlacesInTheUsersLanguageWithCountryAndTime() {
        QAbstractItemView& list = TypeAndWaitForList(QStringLiteral("Kiew"));
        QVERIFY(list.model()->rowCount() >= 1);
        QVERIFY(list.model()->rowCount() <= TPlaceDropDown::MostPlaces);
        const QString first = list.model()->index(0, 0).data().toString();
        QVERIFY2(first.startsWith(QStringLiteral("Kiew, Ukraine  \u2013  ")), qPrintable(first));
        // Only the shape of the time at the end of the row is checked, two digits on each side of
        // a colon, so the result does not hang on when the test runs.
        QVERIFY2(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d$")).match(first).hasMatch(), qPrintable(first));
        // The zone list's own search went on as ever: "K" found Kwajalein, "Ki" and on find no
        // entry and leave it selected.
        QCOMPARE(FForm->SelectedZone(), 1);
    }

    void KeyboardChoiceSetsTheClockToThePlace() {
        QAbstractItemView& list = TypeAndWaitForList(QStringLiteral("Kiew"));
        // A copy, so the expected values do not depend on what the drop-down does with its list
        // once a place is chosen.
        const places::Place place = DropDown().Places().front();
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Return);
        QTRY_VERIFY(!list.isVisible());
        QVERIFY(FForm->isVisible()); // Enter chose the place; it did not press OK

        test::ConfigControls controls(*FForm);
        // The expected entry is worked out from the place's standard offset and zone, not written
        // as a number, so it follows the place data.
        const std::int32_t entry = engine::ZoneEntryForPlace(place.StandardOffsetSeconds, place.Zone);
        QCOMPARE(FForm->SelectedZone(), entry);
        QVERIFY(test::FindControl<QCheckBox>(*FForm, "TimeZoneDatabaseCheckBox")->isChecked());

        engine::ClockSettings clock = FirstClock();
        FForm->Store(clock);
        QCOMPARE(clock.TimeZone, entry);
        QCOMPARE(clock.TimeZoneName, place.Zone);
        // Twelve characters are the length of a prefix such as "(GMT +02:00)"; a space and the
        // place's name take the place of the rest.
        QCOMPARE(QString::fromStdString(clock.TimeZoneCaption),
                 QString::fromStdString(std::string(engine::ZoneCaption(entry)).substr(0, 12)) + " Kiew");
        QCOMPARE(clock.CityString, std::string("Kiew"));
        QCOMPARE(clock.CaptionString2, std::string("Kiew"));

        // Configured again and left as it is, the clock keeps its place.
        FForm->Load(clock);
        engine::ClockSettings again = clock;
        FForm->Store(again);
        QCOMPARE(again.TimeZoneCaption, clock.TimeZoneCaption);
        QCOMPARE(again.TimeZoneName, clock.TimeZoneName);
    }

    void MouseChoiceSetsTheClockToThePlace() {
        QAbstractItemView& list = TypeAndWaitForList(QStringLiteral("Munich"));
        const places::Place place = DropDown().Places().front();
        // The English spelling finds the place, yet its name comes back in German, the user's
        // language.
        QCOMPARE(QString::fromStdString(place.Name), QStringLiteral("München"));
        const QRect row = list.visualRect(list.model()->index(0, 0));
        // Item views take mouse input on their viewport, and visualRect() gives coordinates
        // relative to it.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
        QTRY_VERIFY(!list.isVisible());
        engine::ClockSettings clock = FirstClock();
        FForm->Store(clock);
        QCOMPARE(clock.TimeZoneName, place.Zone);
        QCOMPARE(QString::fromStdString(clock.CityString), QStringLiteral("München"));
    }

    void ChoosingAListEntryAfterAPlaceBehavesAsEver() {
        QAbstractItemView& list = TypeAndWaitForList(QStringLiteral("Kiew"));
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Return);
        QTRY_VERIFY(!list.isVisible());
        test::ConfigControls controls(*FForm);
        QListWidget* zones = controls.TimeZoneListBox;
        // Entry 53 may lie outside the visible part of the list, so it is scrolled into view
        // before its rectangle is used for the click.
        zones->scrollToItem(zones->item(53));
        QTest::mouseClick(zones->viewport(), Qt::LeftButton, {}, zones->visualItemRect(zones->item(53)).center());
        QCOMPARE(FForm->SelectedZone(), 53);
        engine::ClockSettings clock = FirstClock();
        FForm->Store(clock);
        // Caption and zone name must both be those of the entry, with nothing left of the place
        // chosen before.
        QCOMPARE(clock.TimeZoneCaption, std::string(engine::ZoneCaption(53)));
        QCOMPARE(clock.TimeZoneName, std::string(engine::IanaZoneName(53)));
    }

    void TypingWithoutChoosingBehavesAsEver() {
        QAbstractItemView& list = TypeAndWaitForList(QStringLiteral("Paris"));
        QCOMPARE(FForm->SelectedZone(), 53); // the zone list's own search
        QTest::keyClick(&list, Qt::Key_Escape);
        QTRY_VERIFY(!list.isVisible());
        QVERIFY(FForm->isVisible()); // Escape closed the list, not the dialog
        engine::ClockSettings clock = FirstClock();
        FForm->Store(clock);
        QCOMPARE(clock.TimeZoneCaption, std::string(engine::ZoneCaption(53)));
        // FirstClock() has no zone name, and a place that was listed but not chosen must not add
        // one.
        QVERIFY(clock.TimeZoneName.empty());
    }

    void NoPlaceNoList() {
        test::ConfigControls controls(*FForm);
        controls.FindEdit->setFocus();
        QTest::keyClicks(controls.FindEdit, QStringLiteral("qqxzv"));
        // There is no popup to wait for, so events already posted by the typing are delivered
        // first; otherwise the checks could pass before the list had a chance to open.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!DropDown().Popup()->isVisible());
        QVERIFY(DropDown().Places().empty());
    }
};

QTEST_MAIN(PlaceDropDownTest)
#include "tst_place_drop_down.moc"
