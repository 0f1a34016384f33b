// Start at login (the XDG autostart entry and its tray menu item) and a later start's request to
// show the clocks.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/autostart.h"
#include "app/main_form.h"
#include "app/win_tray.h"
#include "app_forms.h"
#include "clock/clock_form.h"
#include "clock_set_file.h"
#include "fake_status_icon_service.h"
#include "platform/errors.h"

using namespace velmora;
using platform::SetStatusIconServiceFactory;

namespace {

// Two London clocks without a rule record, stored hidden.
std::string TwoHiddenClocks() {
    velmora::test::ClockText first = velmora::test::LondonClock();
    first.DstInfo.clear();
    first.CaptionString = "$CITY";
    first.CaptionString2 = "London";
    velmora::test::ClockText second = first;
    second.Left = 400;
    second.Top = 300;
    // Stored hidden, the clocks leave the menu at "&Show" after a start, which several tests below
    // compare with.
    return velmora::test::ClockSetFile({first, second}, true);
}

} // namespace

// Tests AutostartEntry first by itself and then through the main form's menu, and last the request
// to show the clocks. XDG_CONFIG_HOME points into a temporary folder, so the user's real autostart
// entry is left alone. Tests that need the whole program call Start, which runs it with a fake
// tray and with errors collected in Errors.
class StartAtLoginTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void entryPathFollowsXdgConfigHome_data();
    void entryPathFollowsXdgConfigHome();
    void execLineQuotesTheProgram_data();
    void execLineQuotesTheProgram();
    void enablingWritesAndDisablingRemoves();
    void failureNamesTheEntryAndChangesNothing();
    void menuItemSitsAboveExitAndShowsThePresence();
    void menuItemWritesAndRemovesTheEntry();
    void menuItemFailureShowsTheErrorBox();
    void laterStartShowsHiddenClocks();

private:
    // Spelled out here and not asked of AutostartEntry, so that comparing it with the form's entry
    // path is a real check.
    QString EntryPath() const { return Config->path() + QStringLiteral("/autostart/velmora.desktop"); }
    void Start();

    std::unique_ptr<QTemporaryDir> Config;
    std::unique_ptr<ApplicationForms> Forms;
    std::vector<test::ServiceCall> TrayCalls;
    std::vector<std::string> Errors;
};

void StartAtLoginTest::init() {
    Config = std::make_unique<QTemporaryDir>();
    QVERIFY(Config->isValid());
    qputenv("XDG_CONFIG_HOME", Config->path().toLocal8Bit());
    // One test object serves all the test functions, so errors from the previous one would still
    // be in the list.
    Errors.clear();
    // Both hooks capture this and have to be in place before Start, as the program may use them
    // while it starts. cleanup takes them out again.
    SetStatusIconServiceFactory([this] { return std::make_unique<test::FakeStatusIconService>(TrayCalls); });
    platform::SetErrorSink([this](const std::string&, const std::string& text) { Errors.push_back(text); });
}

void StartAtLoginTest::cleanup() {
    // The forms close while the hooks are still set, so an error reported on closing ends up in
    // Errors.
    test::CloseApplication(Forms);
    // Drops calls still queued for the application object, which would otherwise run in the middle
    // of the next test.
    QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
    platform::SetErrorSink(nullptr);
    SetStatusIconServiceFactory({});
}

void StartAtLoginTest::Start() {
    // The path must match the XDG_CONFIG_HOME set in init, and the file must be closed before
    // StartApplication so that its whole text is on disk.
    QVERIFY(QDir().mkpath(Config->path() + QStringLiteral("/velmora")));
    QFile file(Config->path() + QStringLiteral("/velmora/registry.reg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(TwoHiddenClocks().c_str());
    file.close();
    Forms = StartApplication();
}

void StartAtLoginTest::entryPathFollowsXdgConfigHome_data() {
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("path");
    // The slash at the end must not be doubled: "/x/conf/" gives /x/conf/autostart, not
    // /x/conf//autostart.
    QTest::addRow("absolute XDG_CONFIG_HOME") << "/x/conf/"
                                              << "/x/conf/autostart/velmora.desktop";
    QTest::addRow("unset") << ""
                           << "/home/u/.config/autostart/velmora.desktop";
    // The XDG base directory rules have relative paths ignored, so the default under the home
    // folder applies.
    QTest::addRow("relative does not count") << "conf"
                                             << "/home/u/.config/autostart/velmora.desktop";
}

void StartAtLoginTest::entryPathFollowsXdgConfigHome() {
    QFETCH(QString, xdg);
    QFETCH(QString, path);
    QCOMPARE(AutostartEntry::EntryPathFor(xdg, QStringLiteral("/home/u")), path);
}

void StartAtLoginTest::execLineQuotesTheProgram_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::addRow("plain path") << "/usr/bin/velmora"
                                << "Exec=/usr/bin/velmora\n";
    QTest::addRow("blank quoted") << "/opt/my apps/velmora"
                                  << "Exec=\"/opt/my apps/velmora\"\n";
    // Without the C++ escapes, /a$b"c/velmora becomes "/a\$b\"c/velmora": quotes around the whole,
    // and a backslash before the dollar sign and the inner quote.
    QTest::addRow("dollar and quote escaped") << "/a$b\"c/velmora"
                                              << "Exec=\"/a\\$b\\\"c/velmora\"\n";
    // A single percent sign begins a field code such as %f in an Exec line, so a literal one is
    // written twice. It needs no quotes.
    QTest::addRow("percent doubled") << "/100%/velmora"
                                     << "Exec=/100%%/velmora\n";
}

void StartAtLoginTest::execLineQuotesTheProgram() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    const QString text = AutostartEntry(EntryPath(), program).EntryText();
    // The newline put in front makes Exec= begin a line, and the one that ends exec leaves no room
    // for anything after the program.
    QVERIFY2(text.contains(QLatin1Char('\n') + exec), qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
}

void StartAtLoginTest::enablingWritesAndDisablingRemoves() {
    AutostartEntry autostart(EntryPath(), QStringLiteral("/usr/bin/velmora"));
    QVERIFY(!autostart.Enabled());
    autostart.SetEnabled(true); // makes the folder too
    QVERIFY(autostart.Enabled());
    QFile entry(EntryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(entry.readAll()), autostart.EntryText());
    autostart.SetEnabled(true); // again: still one entry
    QVERIFY(autostart.Enabled());
    autostart.SetEnabled(false);
    QVERIFY(!QFile::exists(EntryPath()));
    // Disabling twice must pass without an exception, just as enabling twice does above.
    autostart.SetEnabled(false); // nothing to remove
    QVERIFY(!autostart.Enabled());
}

void StartAtLoginTest::failureNamesTheEntryAndChangesNothing() {
    // A file where the autostart folder belongs.
    QFile blocker(Config->path() + QStringLiteral("/autostart"));
    // A regular file here keeps the folder from being made, whatever rights the user running the
    // test has.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AutostartEntry autostart(EntryPath(), QStringLiteral("/usr/bin/velmora"));
    try {
        autostart.SetEnabled(true);
        // QFAIL records the failure and returns from the test without throwing, so the handler
        // below sees only exceptions from SetEnabled.
        QFAIL("no failure");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromLocal8Bit(e.what()).contains(EntryPath()), e.what());
    }
    // The blocking file must still be a file: SetEnabled may not clear it away to make room for
    // its folder.
    QVERIFY(QFileInfo(blocker.fileName()).isFile());
    QVERIFY(!autostart.Enabled());
}

void StartAtLoginTest::menuItemSitsAboveExitAndShowsThePresence() {
    Start();
    TMainForm& owner = *Forms->MainForm;
    const QList<QAction*> items = owner.PopupMenu->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(1), owner.StartAtLoginItem);
    QCOMPARE(items.at(2), owner.ExitItem);
    QCOMPARE(owner.StartAtLoginItem->text(), QStringLiteral("Start at &login"));
    QVERIFY(owner.StartAtLoginItem->isCheckable());
    QCOMPARE(owner.Autostart().EntryPath(), EntryPath());

    // Written or removed behind the program's back: the mark follows when the menu opens.
    emit owner.PopupMenu->aboutToShow();
    QVERIFY(!owner.StartAtLoginItem->isChecked());
    // A separate object on the same path, so the form's own entry hears nothing of the change.
    AutostartEntry(EntryPath(), QStringLiteral("velmora")).SetEnabled(true);
    emit owner.PopupMenu->aboutToShow();
    QVERIFY(owner.StartAtLoginItem->isChecked());
    QFile::remove(EntryPath());
    emit owner.PopupMenu->aboutToShow();
    QVERIFY(!owner.StartAtLoginItem->isChecked());
}

void StartAtLoginTest::menuItemWritesAndRemovesTheEntry() {
    Start();
    TMainForm& owner = *Forms->MainForm;
    // A fixed program path makes the Exec line predictable; otherwise it would depend on where the
    // test program lies.
    owner.SetAutostart(std::make_unique<AutostartEntry>(EntryPath(), QStringLiteral("/usr/local/bin/velmora")));
    emit owner.PopupMenu->aboutToShow();
    // trigger() flips a checkable action's mark before it sends triggered, so the handler runs
    // with the new state: first on, which writes the entry, then off, which removes it.
    owner.StartAtLoginItem->trigger();
    QVERIFY(owner.StartAtLoginItem->isChecked());
    QFile entry(EntryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(entry.readAll().contains("\nExec=/usr/local/bin/velmora\n"));
    entry.close();
    owner.StartAtLoginItem->trigger();
    QVERIFY(!owner.StartAtLoginItem->isChecked());
    QVERIFY(!QFile::exists(EntryPath()));
    QVERIFY(Errors.empty());
    // The clocks are still hidden, so using the login item has not touched them.
    QCOMPARE(owner.ShowHideItem->text(), QStringLiteral("&Show"));
}

void StartAtLoginTest::menuItemFailureShowsTheErrorBox() {
    Start();
    TMainForm& owner = *Forms->MainForm;
    QFile blocker(Config->path() + QStringLiteral("/autostart"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    emit owner.PopupMenu->aboutToShow();
    owner.StartAtLoginItem->trigger();
    // Exactly one report for one click, and it names the entry's path so the user can find the
    // cause.
    QCOMPARE(Errors.size(), std::size_t{1});
    QVERIFY2(QString::fromStdString(Errors.front()).contains(EntryPath()), Errors.front().c_str());
    // The click had already set the mark, so the failure has to take it back: off, on, off again.
    QVERIFY(!owner.StartAtLoginItem->isChecked());
    // Nothing else changes: the clocks stay as they were and the program goes on.
    QCOMPARE(owner.ShowHideItem->text(), QStringLiteral("&Show"));
    QVERIFY(!owner.Ending());
    QCOMPARE(owner.ClockCount(), 2);
}

void StartAtLoginTest::laterStartShowsHiddenClocks() {
    Start();
    TMainForm& owner = *Forms->MainForm;
    // Checks the starting point, since clocks visible from the outset would let the checks below
    // pass without any request.
    for (TClockForm* clock : owner.ClockList()) {
        QVERIFY(!clock->isVisible());
    }
    // Calls the handler directly, without a second copy or a socket; those belong to the
    // single-instance tests.
    ShowClocksOnRequest(*Forms);
    QCOMPARE(owner.ShowHideItem->text(), QStringLiteral("&Hide"));
    for (TClockForm* clock : owner.ClockList()) {
        QVERIFY(clock->isVisible());
    }
    // Shown already: they stay shown, and the set is not hidden by a second request.
    ShowClocksOnRequest(*Forms);
    // The label names what a click would do next. If the request merely toggled, this second call
    // would have brought back "&Show" and hidden both clocks.
    QCOMPARE(owner.ShowHideItem->text(), QStringLiteral("&Hide"));
    for (TClockForm* clock : owner.ClockList()) {
        QVERIFY(clock->isVisible());
    }
}

QTEST_MAIN(StartAtLoginTest)
#include "tst_start_at_login.moc"
