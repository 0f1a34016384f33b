// The program as a whole, in-process and headless: start-up from the settings file, the tray
// owner form's commands, and the end of the program.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_form.h"
#include "app/win_tray.h"
#include "app_forms.h"
#include "clock/clock_form.h"
#include "clock/label3d.h"
#include "clock/plan_mode.h"
#include "clock/threaded_timer.h"
#include "clock_set_file.h"
#include "config/config_form.h"
#include "config_form_controls.h"
#include "fake_status_icon_service.h"
#include "platform/errors.h"
#include "platform/metrics.h"

using namespace velmora;
using platform::SetStatusIconServiceFactory;
using platform::TrayMouseMessage;
using velmora::test::Controls;

namespace {

// London at (100, 80) and New York at (-10, 300).
QByteArray TwoClocks(bool hidden) {
    // A negative position checks that the sign survives the settings file, which stores it as an
    // unsigned 32-bit number.
    velmora::test::ClockText newYork = velmora::test::NewYorkClock();
    newYork.Left = -10;
    return QByteArray::fromStdString(velmora::test::ClockSetFile({velmora::test::LondonClock(), newYork}, hidden));
}

// A clock set of version 2.2: no "Hiden", no "Hour24" or "ShowSeconds".
const char* const Version22 = R"(REGEDIT4

[HKEY_CURRENT_USER\Software\Orvanti\Velmora\2.2]
"Number of Clocks"=dword:00000001

[HKEY_CURRENT_USER\Software\Orvanti\Velmora\2.2\Clocks\0]
"Clock.Left"=dword:00000010
"Clock.Top"=dword:00000020
"TimeZone"=dword:0000006b
"DST Info"=hex:00,00,00,00,00,00,00,00,3c,00,00,00,00,00,00,00
"TimeZoneCaption"="(GMT +09:00) Tokyo"
"CaptionString"="$CITY"
"CaptionString2"="Tokyo"
"Time.Color"=dword:00000000
"Time.Font.Color"=dword:00ffffff
"GMTString"="GMT +09:00"
"DateString"=""
"CityString"="Tokyo"
)";

} // namespace

// Each test gets its own settings folder, a fake tray and a recorder for error boxes, all put in
// place by init. The usual course is WriteSettings, Start, some commands on the owner form, then a
// look at the file, the tray calls, Errors and Quits. Finish closes whatever is still open, and
// cleanup calls it for every test.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartMakesOneClockAndSavesNothingUntilExit();
    void secondStartRestoresTheSavedSet();
    void hiddenSetStaysHiddenUntilTheTrayClick();
    void trayClickDoesNothingWhileTheDialogIsOpen();
    void planningShowsInTheTrayTipAndATrayClickEndsIt();
    void trayTipCountsTheClocks();
    void doubleClickLeavesTheSetAsItWas();
    void trayMenuItemsRunTheirCommands();
    void migratedSettingsLoad();
    void corruptFileEndsTheStartUpAndStaysUntouched();
    void failureAfterTheFirstClocksLeavesNoClockBehind();
    void clocksBeforeAnUnreadableOneRunAndShowBeforeTheFailure();
    void failedLoadNeverSavesWhateverEndsTheProgram_data();
    void failedLoadNeverSavesWhateverEndsTheProgram();
    void failedSaveKeepsTheClocksOpen();
    void windowManagerCloseEndsTheProgramWithEveryClockSaved();
    void failedSaveAtTheSessionsEndEndsWithStatusOneAndNoBox();
    void exitFromTheTrayWhileTheDialogRunsClosesEverything();
    void trayBringsBackAMinimisedDialog();
    void clockOffEveryScreenComesBackInside_data();
    void clockOffEveryScreenComesBackInside();
    void macroHelpIsTheCaptionFieldsHint();

private:
    // Follows the XDG_CONFIG_HOME that init sets, so it names a file inside the temporary folder
    // and is valid only once Config exists.
    QString SettingsPath() const { return Config->path() + QStringLiteral("/velmora/registry.reg"); }
    void WriteSettings(const QByteArray& text);
    QByteArray ReadSettings() const;
    void Start();
    // A start-up on forms that is to fail; the forms stay as the failure leaves them.
    void StartFailing(ApplicationForms& forms);
    void Finish();
    void BlockTheSave();

    // Kept until the next init replaces it, so the folder is still there when cleanup closes the
    // program.
    std::unique_ptr<QTemporaryDir> Config;
    // Null before Start and after a Start that threw. Tests of failed start-ups that look at the
    // forms left behind use a local object instead.
    std::unique_ptr<ApplicationForms> Forms;
    std::vector<test::ServiceCall> TrayCalls;
    // Not owned: the factory in init sets it when the program creates its tray service, and
    // cleanup clears it after the forms are closed.
    test::FakeStatusIconService* Tray = nullptr;
    // The texts of the error boxes the program asked for, in order; the sink drops its first
    // argument.
    std::vector<std::string> Errors;
    std::vector<int> Quits; // exit statuses the program asked its event loop to end with
};

void MainFormTest::init() {
    Config = std::make_unique<QTemporaryDir>();
    QVERIFY(Config->isValid());
    // Has to happen before the program starts, since this is how the start-up is led to the
    // temporary folder and away from the user's own settings.
    qputenv("XDG_CONFIG_HOME", Config->path().toLocal8Bit());
    TrayCalls.clear();
    Errors.clear();
    Quits.clear();
    // The raw pointer is taken before ownership passes to the program, so that a test can send
    // mouse messages through the service the program is using.
    SetStatusIconServiceFactory([this] {
        auto service = std::make_unique<test::FakeStatusIconService>(TrayCalls);
        Tray = service.get();
        return service;
    });
    platform::SetErrorSink([this](const std::string&, const std::string& text) { Errors.push_back(text); });
}

void MainFormTest::cleanup() {
    // Comes first: closing the program may still reach the tray and the error sink, which capture
    // this object and must be in place until then.
    Finish();
    platform::SetErrorSink(nullptr);
    SetStatusIconServiceFactory({});
    Tray = nullptr;
}

// Call it before Start. The file is closed when this function returns, so its text is on disk by
// the time the program reads it. A failed check here ends only this helper, not the test.
void MainFormTest::WriteSettings(const QByteArray& text) {
    QVERIFY(QDir().mkpath(Config->path() + QStringLiteral("/velmora")));
    QFile file(SettingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray MainFormTest::ReadSettings() const {
    QFile file(SettingsPath());
    // A missing file reads as an empty array, so later checks for a saved value fail in the
    // ordinary way.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void MainFormTest::Start() {
    // The program's request to end is recorded: it would quit the test's own event loops.
    Forms = StartApplication([this](int exitCode) { Quits.push_back(exitCode); });
}

// The caller owns the forms, so they outlive the exception and can be inspected. With Start, the
// assignment to Forms does not happen when the start-up throws, and nothing is left to look at.
void MainFormTest::StartFailing(ApplicationForms& forms) {
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             StartApplication(forms, [this](int exitCode) { Quits.push_back(exitCode); }));
}

// Ends what a test started: closes the clocks still open and lets their deferred deletes run.
void MainFormTest::Finish() {
    // Also runs when Forms is null, as cleanup does after a failed Start.
    test::CloseApplication(Forms);
}

// Accepts the Configure dialog as soon as it is shown modally, after checking how it opened.
static void AcceptDialogWhenShown(bool& cancelWasDisabled, int& zoneShown) {
    // Start does not return while the first-run dialog is open, so this poll has to be running
    // beforehand. The two references must stay valid until the dialog has been accepted.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &cancelWasDisabled, &zoneShown] {
        // Null while no modal widget is up, and also for a modal widget of another type; in both
        // cases the next tick tries again.
        auto* dialog = qobject_cast<TConfigForm*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        // Both values are read before the click on OK, because the click ends the dialog and the
        // state it opened in.
        cancelWasDisabled = !Controls(*dialog).CancelButton->isEnabled();
        zoneShown = dialog->SelectedZone();
        QTest::mouseClick(Controls(*dialog).OKButton, Qt::LeftButton);
        poll->deleteLater();
    });
    poll->start(20);
}

void MainFormTest::firstStartMakesOneClockAndSavesNothingUntilExit() {
    bool cancelWasDisabled = false;
    int zoneShown = -1;
    AcceptDialogWhenShown(cancelWasDisabled, zoneShown);
    Start();

    QVERIFY(cancelWasDisabled);
    // Zone 85 is the one preselected in this dialog; the captions checked below show it as Bombay.
    QCOMPARE(zoneShown, 85);
    QVERIFY(Controls(*Forms->ConfigForm).CancelButton->isEnabled()); // enabled again afterwards
    TMainForm& owner = *Forms->MainForm;
    QCOMPARE(owner.ClockCount(), 1);
    TClockForm* clock = owner.ClockList().front();
    QCOMPARE(clock->Settings().TimeZone, 85);
    QCOMPARE(clock->Settings().TimeZoneCaption, std::string("(GMT +05:30) Bombay"));
    QCOMPARE(clock->Settings().CaptionString2, std::string("$DATE, (GMT +05:30) Bombay"));
    QVERIFY(clock->isVisible());
    QVERIFY(clock->ThreadedTimer->Enabled());
    const QSize screen = platform::ScreenSize();
    // The new clock is centred, with the same whole-number division as here, so an odd difference
    // rounds the same way on both sides.
    QCOMPARE(clock->x(), (screen.width() - clock->width()) / 2);
    QCOMPARE(clock->y(), (screen.height() - clock->height()) / 2);
    QVERIFY2(!QFile::exists(SettingsPath()), "nothing is written before the program ends");

    // Exit does its work before it returns: the clocks are closed and the file is written by the
    // next line.
    owner.ExitItemClick(owner.ExitItem);
    QVERIFY(Errors.empty());
    QCOMPARE(owner.ClockCount(), 0);
    const QByteArray saved = ReadSettings();
    QVERIFY(saved.contains("\"Number of Clocks\"=dword:00000001"));
    QVERIFY(saved.contains("\"TimeZoneCaption\"=\"(GMT +05:30) Bombay\""));
    // "Hiden" is how the settings file spells the value's name, so the text must match it exactly.
    QVERIFY(saved.contains("\"Hiden\"=dword:00000000"));
}

void MainFormTest::secondStartRestoresTheSavedSet() {
    WriteSettings(TwoClocks(false));
    Start();
    TMainForm& owner = *Forms->MainForm;
    QCOMPARE(owner.ClockCount(), 2);
    TClockForm* london = owner.ClockList()[0];
    TClockForm* newYork = owner.ClockList()[1];
    QCOMPARE(london->pos(), QPoint(100, 80));
    QCOMPARE(newYork->pos(), QPoint(-10, 300)); // partly off the screen, as stored
    QCOMPARE(newYork->Settings().CityString, std::string("New York"));
    QVERIFY(london->Settings().Hour24 && london->Settings().ShowSeconds);
    QVERIFY(london->isVisible() && newYork->isVisible());
    QCOMPARE(owner.ShowHideItem->text(), QStringLiteral("&Hide"));

    // Exit saves the same set, in the same order.
    owner.ExitItemClick(owner.ExitItem);
    const QByteArray saved = ReadSettings();
    QVERIFY(saved.contains("\"Number of Clocks\"=dword:00000002"));
    // The order in the file is the order of the clock list, so London, as clock 0, has to come
    // before New York.
    QVERIFY(saved.indexOf("\"CityString\"=\"London\"") < saved.indexOf("\"CityString\"=\"New York\""));
    // -10 as an unsigned 32-bit number is 4294967286, in hexadecimal fffffff6.
    QVERIFY(saved.contains("\"Clock.Left\"=dword:fffffff6"));
    Finish();

    // This start reads what the exit above wrote, not the text from WriteSettings, and so closes
    // the round trip.
    Start();
    QCOMPARE(Forms->MainForm->ClockCount(), 2);
    QCOMPARE(Forms->MainForm->ClockList()[1]->pos(), QPoint(-10, 300));
}

void MainFormTest::hiddenSetStaysHiddenUntilTheTrayClick() {
    WriteSettings(TwoClocks(true));
    Start();
    TMainForm& owner = *Forms->MainForm;
    QCOMPARE(owner.ClockCount(), 2);
    for (TClockForm* clock : owner.ClockList()) {
        QVERIFY(!clock->isVisible());
        QVERIFY(clock->ThreadedTimer->Enabled()); // hidden clocks keep running
    }
    QCOMPARE(owner.ShowHideItem->text(), QStringLiteral("&Show"));

    // Set only if the start-up asked the factory for a tray service, so this guards the Send
    // below.
    QVERIFY(Tray);
    Tray->Send(TrayMouseMessage::LeftUp);
    for (TClockForm* clock : owner.ClockList()) {
        QVERIFY(clock->isVisible());
    }
    QCOMPARE(owner.ShowHideItem->text(), QStringLiteral("&Hide"));
}

void MainFormTest::planningShowsInTheTrayTipAndATrayClickEndsIt() {
    WriteSettings(TwoClocks(false));
    Start();
    TMainForm& owner = *Forms->MainForm;
    TClockForm* london = owner.ClockList().front();
    // The program's name first, as always; the count of clocks below it.
    QCOMPARE(owner.WinTray->ToolTip(), QStringLiteral("Velmora\n2 clocks"));

    // The key goes to one clock, yet the planning state belongs to the owner form and its tray
    // tip.
    QTest::keyClick(london, Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);
    PlanMode& plan = owner.Plan();
    QVERIFY(plan.Active());
    // The machine's own time of the planned instant, by Qt's reading of the local zone.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(plan.Planned(), Qt::LocalTime);
    // The C locale keeps day and month names in English whatever the machine uses, giving for
    // example "Planning: Mon 5 Jan 14:30 (local)" above the count.
    const QString expected = QStringLiteral("Planning: ") +
                             QLocale::c().toString(local, QStringLiteral("ddd d MMM HH:mm")) +
                             QStringLiteral(" (local)\n2 clocks");
    QCOMPARE(owner.WinTray->ToolTip(), expected);
    // The tip is checked twice: as the owner's property and as the last call that really reached
    // the tray service.
    QCOMPARE(TrayCalls.back().Tip, expected);

    // The click shows and hides as always, and the clocks are back to now.
    Tray->Send(TrayMouseMessage::LeftUp);
    QVERIFY(!plan.Active());
    QCOMPARE(owner.WinTray->ToolTip(), QStringLiteral("Velmora\n2 clocks, hidden"));
    QCOMPARE(owner.ShowHideItem->text(), QStringLiteral("&Show"));
    QVERIFY(!london->isVisible());
    // While planning, the label's text can begin with a plus sign; one still there would mean that
    // the clock had not returned to now.
    QVERIFY(!london->InfoLabel->Caption().startsWith(QLatin1Char('+')));
}

void MainFormTest::trayTipCountsTheClocks() {
    WriteSettings(TwoClocks(false));
    Start();
    TMainForm& owner = *Forms->MainForm;
    TClockForm* london = owner.ClockList().front();
    // Closing London leaves New York as the only clock, which is why front is asked for again
    // below. The tip has to use the singular here.
    london->CloseClockClick(london);
    QCOMPARE(owner.WinTray->ToolTip(), QStringLiteral("Velmora\n1 clock"));
    TClockForm* last = owner.ClockList().front();
    last->NewClockClick(last);
    // Two new clocks on top of the remaining one make three.
    last->NewClockClick(last);
    QCOMPARE(owner.WinTray->ToolTip(), QStringLiteral("Velmora\n3 clocks"));
    QCOMPARE(TrayCalls.back().Tip, QStringLiteral("Velmora\n3 clocks"));
    owner.ShowHideItem->trigger();
    QCOMPARE(owner.WinTray->ToolTip(), QStringLiteral("Velmora\n3 clocks, hidden"));
}

void MainFormTest::trayClickDoesNothingWhileTheDialogIsOpen() {
    WriteSettings(TwoClocks(false));
    Start();
    TMainForm& owner = *Forms->MainForm;
    bool clickChangedNothing = false;
    bool itemDisabled = false;
    // Queued before ShowModal, which blocks. The results go into flags that are checked
    // afterwards: a failed check in here would return before reject and leave the dialog open.
    QTimer::singleShot(0, this, [&] {
        Tray->Send(TrayMouseMessage::LeftUp);
        clickChangedNothing =
            owner.ShowHideItem->text() == QStringLiteral("&Hide") && owner.ClockList().front()->isVisible();
        // The menu's popup handler is what enables or disables the item, so it has to run before
        // the state is read, here and again once the dialog has closed.
        owner.PopupMenuPopup(owner.PopupMenu);
        itemDisabled = !owner.ShowHideItem->isEnabled() && owner.ExitItem->isEnabled();
        Forms->ConfigForm->reject();
    });
    Forms->ConfigForm->ShowModal();
    QVERIFY(clickChangedNothing);
    QVERIFY(itemDisabled);
    owner.PopupMenuPopup(owner.PopupMenu);
    QVERIFY(owner.ShowHideItem->isEnabled());
}

// The first left up hides the clocks and the second shows them again. The double-click message
// between them must therefore do nothing itself, or the set would end up hidden.
void MainFormTest::doubleClickLeavesTheSetAsItWas() {
    WriteSettings(TwoClocks(false));
    Start();
    TMainForm& owner = *Forms->MainForm;
    // A double click arrives as left up, double click, left up.
    Tray->Send(TrayMouseMessage::LeftUp);
    Tray->Send(TrayMouseMessage::LeftDoubleClick);
    Tray->Send(TrayMouseMessage::LeftUp);
    QCOMPARE(owner.ShowHideItem->text(), QStringLiteral("&Hide"));
    for (TClockForm* clock : owner.ClockList()) {
        QVERIFY(clock->isVisible());
    }
}

void MainFormTest::trayMenuItemsRunTheirCommands() {
    WriteSettings(TwoClocks(false));
    Start();
    TMainForm& owner = *Forms->MainForm;
    QCOMPARE(owner.PopupMenu->defaultAction(), owner.ShowHideItem);
    // Every item has an access key of its own, so the menu works from the keyboard.
    QStringList keys;
    for (const QAction* item : owner.PopupMenu->actions()) {
        // For "&Hide" this gives Alt+H; a text without an ampersand gives an empty string, which
        // the next check rejects.
        const QString key = QKeySequence::mnemonic(item->text()).toString();
        QVERIFY2(!key.isEmpty(), qPrintable(item->text()));
        QVERIFY2(!keys.contains(key), qPrintable(item->text()));
        keys.append(key);
    }
    owner.ShowHideItem->trigger();
    QCOMPARE(owner.ShowHideItem->text(), QStringLiteral("&Show"));
    for (TClockForm* clock : owner.ClockList()) {
        QVERIFY(!clock->isVisible());
    }

    Forms->ConfigForm->show();
    // Sends the menu's own signal instead of calling the handler, so the connection between the
    // two is tested as well.
    emit owner.PopupMenu->aboutToShow();
    QVERIFY(!owner.ShowHideItem->isEnabled());
    QVERIFY(owner.ExitItem->isEnabled());
    Forms->ConfigForm->hide();
    emit owner.PopupMenu->aboutToShow();
    QVERIFY(owner.ShowHideItem->isEnabled());

    owner.ExitItem->trigger();
    QVERIFY(owner.Ending());
    QCOMPARE(owner.ClockCount(), 0);
    // The clocks were hidden by the command above, and Exit saves that state for the next start.
    QVERIFY(ReadSettings().contains("\"Hiden\"=dword:00000001"));
}

// The old set has no Hour24 or ShowSeconds, so the values checked here are the ones filled in for
// missing entries: 12-hour time, with seconds shown.
void MainFormTest::migratedSettingsLoad() {
    WriteSettings(Version22);
    Start();
    TMainForm& owner = *Forms->MainForm;
    QCOMPARE(owner.ClockCount(), 1);
    TClockForm* tokyo = owner.ClockList().front();
    QCOMPARE(tokyo->Settings().CityString, std::string("Tokyo"));
    QVERIFY(!tokyo->Settings().Hour24);
    QVERIFY(tokyo->Settings().ShowSeconds);
    QVERIFY(tokyo->isVisible());
    // Read before Exit: the old key is already replaced in the file by the start-up itself, unlike
    // an ordinary start, which leaves saving to the end.
    const QByteArray migrated = ReadSettings();
    QVERIFY(!migrated.contains("Velmora\\2.2]"));
    QVERIFY(migrated.contains("\"ClockAdjust\"=dword:00000000"));

    owner.ExitItemClick(owner.ExitItem);
    const QByteArray saved = ReadSettings();
    // The clock is saved under the 2.4 key, and the values missing from the old set are now
    // written out.
    QVERIFY(saved.contains("[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\0]"));
    QVERIFY(saved.contains("\"ShowSeconds\"=dword:00000001"));
}

void MainFormTest::corruptFileEndsTheStartUpAndStaysUntouched() {
    const QByteArray corrupt =
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4]\n\"Number of Clocks\"=dwrd:1\n";
    // The misspelt type "dwrd" stands on the fourth line of this text, counting the blank one, and
    // the message has to name that line and the file.
    WriteSettings(corrupt);
    std::string message;
    try {
        Start();
    } catch (...) {
        // Has to be called inside the handler, while the exception is still the current one.
        message = platform::CurrentExceptionMessage();
    }
    QVERIFY2(message.find(SettingsPath().toStdString()) != std::string::npos, message.c_str());
    QVERIFY2(message.find("line 4") != std::string::npos, message.c_str());
    QCOMPARE(ReadSettings(), corrupt);
    // The forms made before the failure are gone with the failed start-up.
    QVERIFY(!Forms);
}

void MainFormTest::failureAfterTheFirstClocksLeavesNoClockBehind() {
    // The second clock key lacks "Clock.Top" and everything after it.
    QByteArray settings = TwoClocks(false);
    // 0000012c is 300, New York's top; London's is 80, so the cut falls inside the second clock
    // and leaves the first one complete.
    settings.truncate(settings.indexOf("\"Clock.Top\"=dword:0000012c"));
    WriteSettings(settings);
    std::string message;
    try {
        Start();
    } catch (...) {
        message = platform::CurrentExceptionMessage();
    }
    // Clocks are numbered from 0 in the message, so "clock 1" is New York, matching the last part
    // of its key.
    QCOMPARE(message, "Failed to get data for 'Clock.Top' (settings file '" + SettingsPath().toStdString() +
                          "', clock 1, key \\Software\\Orvanti\\Velmora\\2.4\\Clocks\\1, value \"Clock.Top\")");
    // No event loop has run since the failure, so windows waiting for a deferred delete would
    // still be listed as top-level widgets without this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QVERIFY2(!qobject_cast<TClockForm*>(widget), "a clock window outlived the failed start-up");
    }
}

void MainFormTest::clocksBeforeAnUnreadableOneRunAndShowBeforeTheFailure() {
    // As a load of one clock at a time: clock 0 is placed, applied, started and shown, then the
    // second clock key's missing "Clock.Top" ends the start-up.
    QByteArray settings = TwoClocks(false);
    settings.truncate(settings.indexOf("\"Clock.Top\"=dword:0000012c"));
    WriteSettings(settings);
    ApplicationForms forms;
    // The same damaged file as in the test before, but the forms are kept, so the state at the
    // moment of failure can be seen.
    StartFailing(forms);
    QVERIFY(forms.MainForm);
    TMainForm& owner = *forms.MainForm;
    QCOMPARE(owner.ClockCount(), 1);
    TClockForm* clock = owner.ClockList().front();
    QCOMPARE(clock->Left(), 100);
    QCOMPARE(clock->Top(), 80);
    QCOMPARE(clock->Settings().CityString, std::string("London"));
    QVERIFY(clock->ThreadedTimer->Enabled());
    QVERIFY(clock->isVisible());
    QVERIFY(owner.LoadFailed());
    QVERIFY(Errors.empty()); // the failure is the caller's to report
}

void MainFormTest::failedLoadNeverSavesWhateverEndsTheProgram_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("bySignal");
    const QByteArray twoClocks = TwoClocks(false);
    // Clock 1's colour as text: its later values were reset by a save at the box.
    const QByteArray typeError =
        QByteArray(twoClocks).replace("\"Time.Color\"=dword:00800000", "\"Time.Color\"=\"navy\"");
    // Guards the table: if the helper's text changed and the replacement matched nothing, the row
    // would load without error and test nothing.
    QVERIFY(typeError != twoClocks);
    // Here both clocks are complete and the value for the whole set is missing, so the load fails
    // at a different place from the type error.
    const QByteArray noHidden = QByteArray(twoClocks).replace("\"Hiden\"=dword:00000000\n", "");
    QVERIFY(noHidden != twoClocks);
    QTest::addRow("type error in clock 1, signal") << typeError << true;
    QTest::addRow("type error in clock 1, Exit") << typeError << false;
    QTest::addRow("no Hiden, signal") << noHidden << true;
    QTest::addRow("no Hiden, Exit") << noHidden << false;
}

void MainFormTest::failedLoadNeverSavesWhateverEndsTheProgram() {
    // While the failure's box is up, the program can still be ended: by a signal or the
    // session's end, or by Exit in the tray menu. The half-loaded set is never saved.
    QFETCH(QByteArray, settings);
    QFETCH(bool, bySignal);
    WriteSettings(settings);
    ApplicationForms forms;
    // The program is now where it would be with its failure box up: half loaded, with the forms
    // alive.
    StartFailing(forms);
    QVERIFY(forms.MainForm);
    TMainForm& owner = *forms.MainForm;
    QVERIFY(owner.LoadFailed());
    if (bySignal) {
        owner.EndSession();
    } else {
        owner.ExitItemClick(owner.ExitItem);
    }
    // Compares the whole file byte for byte, so even a rewrite with equal values in another layout
    // would be noticed.
    QCOMPARE(ReadSettings(), settings);
    QVERIFY(Errors.empty());
    // One request only, with status 1: an ending after a failed load reports failure, even when
    // the user chose Exit.
    QCOMPARE(Quits, std::vector<int>{1});
    QCOMPARE(owner.ClockCount(), 0);
    // Lets the closed clocks be deleted while forms still exists, before it goes out of scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MainFormTest::failedSaveKeepsTheClocksOpen() {
    WriteSettings(TwoClocks(false));
    Start();
    TMainForm& owner = *Forms->MainForm;
    // The settings folder turns into a file: the save cannot write.
    QVERIFY(QFile::remove(SettingsPath()));
    // rmdir removes only an empty folder, so the settings file has to go first.
    QVERIFY(QDir(Config->path()).rmdir(QStringLiteral("velmora")));
    {
        // Opening for writing creates the file, and the inner scope closes it again. A plain file
        // of this name stops the program from making its folder there.
        QFile blocker(Config->path() + QStringLiteral("/velmora"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    owner.ExitItemClick(owner.ExitItem);
    QCOMPARE(Errors.size(), size_t{1});
    QCOMPARE(Errors.front().back(), '.');
    QCOMPARE(owner.ClockCount(), 2);
    // A failed save calls the exit off: one error is reported, both clocks stay, and the program
    // is not marked as ending, so nothing is lost.
    QVERIFY(!owner.Ending());
    for (TClockForm* clock : owner.ClockList()) {
        QVERIFY(clock->isVisible());
    }
}

void MainFormTest::windowManagerCloseEndsTheProgramWithEveryClockSaved() {
    WriteSettings(TwoClocks(false));
    Start();
    TMainForm& owner = *Forms->MainForm;
    TClockForm* second = owner.ClockList()[1];
    // A close request from outside the program (the window manager, a session manager).
    QCloseEvent fromWindowSystem;
    // Qt marks events from the window system as spontaneous, while a close made by the program's
    // own code is not. The flag is what makes this look like an outside request.
    QSpontaneKeyEvent::setSpontaneous(&fromWindowSystem);
    // Delivered through notify because sendEvent would clear the spontaneous flag first.
    QApplication::instance()->notify(second, &fromWindowSystem);
    // Waits with a running event loop, as the ending need not be complete when the event returns.
    QTRY_COMPARE(owner.ClockCount(), 0);
    QVERIFY(owner.Ending());
    // Only the second clock was asked to close, but this ends the program, so both clocks have to
    // be in the file.
    QVERIFY(ReadSettings().contains("\"Number of Clocks\"=dword:00000002"));
    // Later close requests of the session change nothing.
    owner.EndSession();
    QVERIFY(ReadSettings().contains("\"Number of Clocks\"=dword:00000002"));
}

// The settings folder turns into a file: the save cannot write, and the old file is elsewhere.
void MainFormTest::BlockTheSave() {
    // Renamed, not deleted, so that a test can later prove the old settings were left as they
    // were.
    QVERIFY(QDir(Config->path()).rename(QStringLiteral("velmora"), QStringLiteral("velmora.kept")));
    QFile blocker(Config->path() + QStringLiteral("/velmora"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
}

void MainFormTest::failedSaveAtTheSessionsEndEndsWithStatusOneAndNoBox() {
    const QByteArray stored = TwoClocks(false);
    WriteSettings(stored);
    Start();
    TMainForm& owner = *Forms->MainForm;
    BlockTheSave();

    // What the program says goes to standard error; catch it in a file.
    QTemporaryFile said;
    QVERIFY(said.open());
    // Flushed before the switch so that text already buffered goes to the real standard error and
    // not into the file.
    std::fflush(stderr);
    // Keeps a second descriptor for the real standard error, from which it is restored once the
    // program has spoken.
    const int savedStderr = ::dup(2);
    QVERIFY(savedStderr >= 0);
    QCOMPARE(::dup2(said.handle(), 2), 2);
    owner.EndSession();
    owner.EndSession(); // a second signal adds nothing
    // Pushes the program's message into the file before descriptor 2 is switched back; otherwise
    // it could come out on the real standard error.
    std::fflush(stderr);
    ::dup2(savedStderr, 2);
    ::close(savedStderr);

    QVERIFY2(Errors.empty(), "no box at the session's end");
    // Two calls to EndSession, but a single request to quit, with status 1 for the failed save.
    // Unlike a failed save on Exit, the program ends all the same, since the session will not
    // wait.
    QCOMPARE(Quits, std::vector<int>{1});
    QCOMPARE(owner.ExitCode(), 1);
    QVERIFY(owner.Ending());
    QCOMPARE(owner.ClockCount(), 0);
    // The redirected descriptor shares its file position with this object, so after the message
    // the position is at the end and must go back to the start.
    said.seek(0);
    const QByteArray message = said.readAll();
    // One newline means one line of output, so the second call has added nothing.
    QCOMPARE(message.count('\n'), 1);
    QVERIFY2(message.contains(SettingsPath().toLocal8Bit()) || message.contains(Config->path().toLocal8Bit()),
             message.constData());
    QFile kept(Config->path() + QStringLiteral("/velmora.kept/registry.reg"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), stored);
}

void MainFormTest::exitFromTheTrayWhileTheDialogRunsClosesEverything() {
    WriteSettings(TwoClocks(false));
    Start();
    TMainForm& owner = *Forms->MainForm;
    TClockForm* clock = owner.ClockList().front();
    bool exitOffered = false;
    // Runs inside the dialog's event loop, which ConfigureClockClick starts below; that call
    // returns only after Exit has closed the dialog.
    QTimer::singleShot(0, this, [&] {
        owner.PopupMenuPopup(owner.PopupMenu);
        exitOffered = owner.ExitItem->isEnabled() && !owner.ShowHideItem->isEnabled();
        owner.ExitItem->trigger();
    });
    clock->ConfigureClockClick(clock); // returns once the dialog has ended
    QVERIFY(exitOffered);
    QVERIFY(!Forms->ConfigForm->isVisible());
    QVERIFY(Errors.empty());
    QCOMPARE(owner.ClockCount(), 0);
    // Status 0 and a full save: an open dialog does not turn Exit into a failure or keep a clock
    // out of the file.
    QCOMPARE(Quits, std::vector<int>{0});
    QVERIFY(ReadSettings().contains("\"Number of Clocks\"=dword:00000002"));
}

void MainFormTest::trayBringsBackAMinimisedDialog() {
    WriteSettings(TwoClocks(false));
    Start();
    TMainForm& owner = *Forms->MainForm;
    bool minimised = false;
    bool backAfterClick = false;
    bool backAfterMenu = false;
    // As above, results go into flags, so that reject is reached whatever they turn out to be.
    QTimer::singleShot(0, this, [&] {
        Forms->ConfigForm->showMinimized();
        minimised = Forms->ConfigForm->isMinimized();
        // While the dialog is open a tray click does not hide or show the clocks; it brings the
        // minimised dialog back, and so does opening the menu.
        Tray->Send(TrayMouseMessage::LeftUp);
        backAfterClick = !Forms->ConfigForm->isMinimized();
        Forms->ConfigForm->showMinimized();
        owner.PopupMenuPopup(owner.PopupMenu);
        backAfterMenu = !Forms->ConfigForm->isMinimized();
        Forms->ConfigForm->reject();
    });
    Forms->ConfigForm->ShowModal();
    QVERIFY(minimised);
    QVERIFY(backAfterClick);
    QVERIFY(backAfterMenu);
}

// The values are 32-bit hexadecimal, as in the file: 00001388 is 5000, fffffc18 is -1000, 00000050
// is 80 and fffffffc is -4. A clock at -4 still shows on the screen, so it has to stay where it
// was stored.
void MainFormTest::clockOffEveryScreenComesBackInside_data() {
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("top");
    QTest::addColumn<bool>("moves");
    QTest::addRow("far right and below") << QByteArray("00001388") << QByteArray("00001388") << true;
    QTest::addRow("wholly left") << QByteArray("fffffc18") << QByteArray("00000050") << true;
    QTest::addRow("partly left stays") << QByteArray("fffffffc") << QByteArray("00000050") << false;
}

void MainFormTest::clockOffEveryScreenComesBackInside() {
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, top);
    QFETCH(bool, moves);
    QByteArray settings = TwoClocks(false);
    // 00000064 is 100 and 00000050 is 80, London's position. New York has -10 and 300, so only the
    // first clock changes.
    settings.replace("\"Clock.Left\"=dword:00000064", "\"Clock.Left\"=dword:" + left);
    settings.replace("\"Clock.Top\"=dword:00000050", "\"Clock.Top\"=dword:" + top);
    WriteSettings(settings);
    Start();
    TMainForm& owner = *Forms->MainForm;
    TClockForm* clock = owner.ClockList().front();
    const QRect screen(QPoint(0, 0), platform::ScreenSize());
    // Reads the digits as unsigned and then turns them into a signed number: fffffffc becomes
    // 4294967292 and then -4.
    const QPoint stored(static_cast<int>(left.toUInt(nullptr, 16)), static_cast<int>(top.toUInt(nullptr, 16)));
    if (moves) {
        // The whole frame has to be inside, not just a corner of it.
        QVERIFY2(screen.contains(clock->frameGeometry()), "the clock is not wholly on the screen");
    } else {
        QCOMPARE(clock->pos(), stored);
    }

    // A screen change that leaves the clock off every screen brings it back too.
    clock->SetLeft(screen.right() + 500);
    clock->SetTop(screen.bottom() + 500);
    // Called directly here in place of a real change of screens, after the clock was placed 500
    // pixels past the right and bottom edges.
    owner.KeepClocksOnScreen();
    QVERIFY(screen.contains(clock->frameGeometry()));

    // It is saved where it is shown.
    const QPoint shown = clock->pos();
    owner.ExitItemClick(owner.ExitItem);
    const QByteArray saved = ReadSettings();
    // The clock lies inside the screen, so its position is not negative, and padding the digits to
    // eight gives the file's form: 100 becomes 00000064.
    QVERIFY(saved.contains("\"Clock.Left\"=dword:" + QByteArray::number(shown.x(), 16).rightJustified(8, '0')));
    QVERIFY(saved.contains("\"Clock.Top\"=dword:" + QByteArray::number(shown.y(), 16).rightJustified(8, '0')));
}

void MainFormTest::macroHelpIsTheCaptionFieldsHint() {
    WriteSettings(TwoClocks(false));
    Start();
    const QString hint = Controls(*Forms->ConfigForm).CaptionEdit->toolTip();
    // The exact length catches a change anywhere in the help text, while the two checks below pin
    // its line breaks and its last line.
    QCOMPARE(hint.size(), 454);
    // Eleven pieces mean ten breaks, each a carriage return and a line feed; a bare line feed
    // would not split.
    QCOMPARE(hint.split(QStringLiteral("\r\n")).size(), 11);
    QVERIFY(hint.endsWith(QStringLiteral("  $SHORTWEEKDAY - Short day of the week (for example, Mon)")));
}

QTEST_MAIN(MainFormTest)
#include "tst_main_form.moc"
