/*
 * Checks the tray icon component against a fake desktop service that records its calls, and the Qt
 * based service against made-up activations. Each test gets a new tray in init; setters are then
 * judged by what arrives in Calls, and mouse messages sent through Service by the handlers they
 * raise. Exceptions from handlers end up in Errors through the error sink. A tray added with an
 * empty tip defers a request to the event loop, so tests of that request must let the loop run
 * before they conclude anything.
 */
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/win_tray.h"
#include "fake_status_icon_service.h"
#include "platform/errors.h"
#include "platform/qt_status_icon_service.h"

using velmora::TWinTray;
using velmora::platform::StatusIconService;
using velmora::platform::TrayMouseMessage;

namespace {

using velmora::test::FakeStatusIconService;
using velmora::test::ServiceCall;

// Each call makes a new pixmap and so an icon with a cache key of its own. Tests that compare keys
// therefore keep the icon in a variable.
QIcon SolidIcon(Qt::GlobalColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Runs everything the event loop has waiting (posted events and queued calls), so that a check
// that nothing happened follows every delivery that could have happened.
void FlushEventQueue() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Handlers that have just run may have posted further events; this second pass delivers them.
    QCoreApplication::sendPostedEvents();
}

// Counts over everything recorded since Calls was last cleared, including what a destroyed tray
// left behind.
int Count(const std::vector<ServiceCall>& calls, ServiceCall::Kind kind) {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [kind](const auto& c) { return c.What == kind; }));
}

} // namespace

class WinTrayTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void activeAddsOnceAndDeletesOnce();
    void destructorRemovesOnlyAnActiveIcon_data();
    void destructorRemovesOnlyAnActiveIcon();
    void showDesigningIsIgnored();
    void toolTipIsCutTo62Characters_data();
    void toolTipIsCutTo62Characters();
    void changesWhileInactiveWaitForTheNextAdd();
    void changesWhileActiveModify();
    void assigningItsOwnIconDoesNothing();
    void emptyTipAddAsksForAHintOnceFromTheEventLoop();
    void hintHandlerTipReachesTheDesktop();
    void addWithTipAsksForNoHint();
    void hintAfterDestructionIsDropped();
    void mouseMessagesRaiseTheirEvents_data();
    void mouseMessagesRaiseTheirEvents();
    void rightReleaseWithoutMenuRaisesOnlyOnRightClick();
    void rightReleaseShowsTheMenuAtThePointerFirst();
    void menuDeletedElsewhereIsNotShown();
    void failingHandlerIsReportedAndStopsThere();
    void installedServiceFactoryIsUsed();
    void qtServiceTurnsActivationsIntoMouseMessages_data();
    void qtServiceTurnsActivationsIntoMouseMessages();

private:
    TWinTray* MakeTray();

    // Declared before Tray and so destroyed after it, because the fake service records here even
    // while the tray is being destroyed.
    std::vector<ServiceCall> Calls;
    // Not owned: the tray holds the service, so this pointer dangles after Tray.reset() until
    // MakeTray or cleanup sets it again.
    FakeStatusIconService* Service = nullptr;
    std::unique_ptr<TWinTray> Tray;
    std::vector<std::string> Errors;
};

TWinTray* WinTrayTest::MakeTray() {
    auto service = std::make_unique<FakeStatusIconService>(Calls);
    // The pointer is taken before the service moves into the tray. Assigning to Tray while an
    // active tray is still there would destroy the old one after the new one is built and add its
    // Delete to Calls, so a test that needs a second tray resets the first.
    Service = service.get();
    Tray = std::make_unique<TWinTray>(nullptr, std::move(service));
    return Tray.get();
}

void WinTrayTest::init() {
    Calls.clear();
    Errors.clear();
    velmora::platform::SetErrorSink([this](const std::string&, const std::string& text) { Errors.push_back(text); });
    MakeTray();
}

void WinTrayTest::cleanup() {
    // The tray goes first, while the sink is still installed, so an error during its destruction
    // is still caught here. The sink refers to this object and must not stay behind.
    Tray.reset();
    Service = nullptr;
    velmora::platform::SetErrorSink(nullptr);
}

void WinTrayTest::activeAddsOnceAndDeletesOnce() {
    Tray->SetToolTip("Velmora");
    Tray->SetActive(true);
    // Repeating the current state must not reach the service: the count below stays at one Add, as
    // it later stays at one Delete.
    Tray->SetActive(true);
    QVERIFY(Tray->Active());
    QCOMPARE(Count(Calls, ServiceCall::Add), 1);
    QCOMPARE(Calls.back().Tip, QString("Velmora"));

    Tray->SetActive(false);
    QVERIFY(!Tray->Active());
    QCOMPARE(Count(Calls, ServiceCall::Delete), 1);
    Tray->SetActive(false);
    QCOMPARE(Count(Calls, ServiceCall::Delete), 1);

    // Switching off and on again is the one way to add the icon again.
    Tray->SetActive(true);
    QCOMPARE(Count(Calls, ServiceCall::Add), 2);
}

void WinTrayTest::destructorRemovesOnlyAnActiveIcon_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("deletes");
    QTest::addRow("active icon removed") << true << 1;
    QTest::addRow("inactive icon left alone") << false << 0;
}

void WinTrayTest::destructorRemovesOnlyAnActiveIcon() {
    QFETCH(bool, active);
    QFETCH(int, deletes);
    Tray->SetToolTip("Velmora");
    Tray->SetActive(active);
    // The record belongs to the test object and not to the service, so it can still be read after
    // the tray and its service are gone.
    Tray.reset();
    QCOMPARE(Count(Calls, ServiceCall::Delete), deletes);
}

void WinTrayTest::showDesigningIsIgnored() {
    Tray->SetShowDesigning(true);
    // The assignment is accepted without effect: the property still reads false and the service
    // hears nothing.
    QVERIFY(!Tray->ShowDesigning());
    QVERIFY(Calls.empty());
}

void WinTrayTest::toolTipIsCutTo62Characters_data() {
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("stored");
    const QString seventy = QString("0123456789").repeated(7);
    QTest::addRow("70 characters cut") << seventy << seventy.left(62);
    QTest::addRow("62 characters kept") << seventy.left(62) << seventy.left(62);
    QTest::addRow("63 characters cut") << seventy.left(63) << seventy.left(62);
    QTest::addRow("short tip kept") << QString("Velmora") << QString("Velmora");
    // A character outside the basic plane takes two code units; it is not split in half.
    const QString clock = QString::fromUtf8("\xF0\x9F\x95\x90"); // U+1F550
    // The clock takes units 62 and 63, so a plain cut at 62 would keep half of it. The expected
    // tip therefore ends at 61 units, one below the limit.
    QTest::addRow("no half surrogate pair") << seventy.left(61) + clock << seventy.left(61);
}

void WinTrayTest::toolTipIsCutTo62Characters() {
    QFETCH(QString, tip);
    QFETCH(QString, stored);
    // Active before the tip is set, so the tip goes out as a Modify. The event loop does not run
    // in this test, so the request deferred by the empty tip cannot add a call of its own.
    Tray->SetActive(true);
    Tray->SetToolTip(tip);
    QCOMPARE(Tray->ToolTip(), stored);
    QCOMPARE(Calls.back().What, ServiceCall::Modify);
    QCOMPARE(Calls.back().Tip, stored);
}

void WinTrayTest::changesWhileInactiveWaitForTheNextAdd() {
    const QIcon icon = SolidIcon(Qt::red);
    Tray->SetToolTip("Velmora");
    Tray->SetIcon(icon);
    QVERIFY(Calls.empty());

    Tray->SetActive(true);
    // The tip and the icon set beforehand travel together in the one Add; no Modify follows for
    // either.
    QCOMPARE(Calls.size(), size_t(1));
    QCOMPARE(Calls[0].What, ServiceCall::Add);
    QCOMPARE(Calls[0].Tip, QString("Velmora"));
    QCOMPARE(Calls[0].IconKey, icon.cacheKey());
}

void WinTrayTest::changesWhileActiveModify() {
    Tray->SetActive(true);
    const QIcon icon = SolidIcon(Qt::blue);
    Tray->SetIcon(icon);
    QCOMPARE(Calls.back().What, ServiceCall::Modify);
    QCOMPARE(Calls.back().IconKey, icon.cacheKey());
    Tray->SetToolTip("Velmora");
    QCOMPARE(Calls.back().What, ServiceCall::Modify);
    QCOMPARE(Calls.back().Tip, QString("Velmora"));
    // A Modify for the tip still carries the current icon, so the two do not overwrite each other.
    QCOMPARE(Calls.back().IconKey, icon.cacheKey());
    // The tip is assigned even when it is the same (the desktop may have lost it).
    const auto before = Calls.size();
    Tray->SetToolTip("Velmora");
    QCOMPARE(Calls.size(), before + 1);
}

void WinTrayTest::assigningItsOwnIconDoesNothing() {
    Tray->SetIcon(SolidIcon(Qt::green));
    Tray->SetActive(true);
    const auto before = Calls.size();
    // In contrast to a tip, which is sent again even when unchanged, the icon already held causes
    // no call.
    Tray->SetIcon(Tray->Icon());
    QCOMPARE(Calls.size(), before);
}

void WinTrayTest::emptyTipAddAsksForAHintOnceFromTheEventLoop() {
    int hints = 0;
    QObject* sender = nullptr;
    Tray->OnHint = [&](QObject* s) {
        ++hints;
        sender = s;
    };
    Tray->SetActive(true);
    QCOMPARE(hints, 0); // not from within the add
    // QTRY_COMPARE runs the event loop until the values match or its time is up. The flush further
    // down then gives a second request the chance to show itself.
    QTRY_COMPARE(hints, 1);
    QCOMPARE(sender, Tray.get());
    FlushEventQueue();
    QCOMPARE(hints, 1);
}

void WinTrayTest::hintHandlerTipReachesTheDesktop() {
    Tray->OnHint = [this](QObject*) { Tray->SetToolTip("Asked for"); };
    Tray->SetActive(true);
    // The handler's SetToolTip already sends a Modify, and the last call must still carry the new
    // tip once the request is finished.
    QTRY_COMPARE(Tray->ToolTip(), QString("Asked for"));
    QCOMPARE(Calls.back().What, ServiceCall::Modify);
    QCOMPARE(Calls.back().Tip, QString("Asked for"));

    // Without a handler the current tip is sent again: the start-up order of the owner form,
    // which adds first and sets the tip before the event loop runs.
    Tray.reset();
    // Resetting the active tray has recorded a Delete; clearing after it leaves the new tray with
    // an empty record.
    Calls.clear();
    MakeTray();
    Tray->SetActive(true);
    Tray->SetToolTip("Velmora");
    // This Modify comes from SetToolTip. The second one comes from the request that the add left
    // behind because the tip was empty at that moment, and it is sent although a tip has been set
    // since.
    QCOMPARE(Count(Calls, ServiceCall::Modify), 1);
    QTRY_COMPARE(Count(Calls, ServiceCall::Modify), 2);
    QCOMPARE(Calls.back().Tip, QString("Velmora"));
}

void WinTrayTest::addWithTipAsksForNoHint() {
    int hints = 0;
    Tray->OnHint = [&](QObject*) { ++hints; };
    Tray->SetToolTip("Velmora");
    Tray->SetActive(true);
    // Without the flush the zero counts would hold simply because nothing had been delivered yet.
    FlushEventQueue();
    QCOMPARE(hints, 0);
    QCOMPARE(Count(Calls, ServiceCall::Modify), 0);
}

void WinTrayTest::hintAfterDestructionIsDropped() {
    Tray->SetActive(true);
    Tray.reset(); // the posted request dies with the tray
    FlushEventQueue();
    // A living tray without a handler would have sent one Modify here, as
    // hintHandlerTipReachesTheDesktop shows.
    QCOMPARE(Count(Calls, ServiceCall::Modify), 0);
}

void WinTrayTest::mouseMessagesRaiseTheirEvents_data() {
    QTest::addColumn<QList<TrayMouseMessage>>("messages");
    QTest::addColumn<QString>("events");
    using M = TrayMouseMessage;
    QTest::addRow("left release clicks") << QList<M>{M::LeftUp} << "click";
    // A press raises nothing, each of the two releases raises a click, and the double click
    // message comes between them, so one double click runs OnClick twice.
    QTest::addRow("double click: click, double click, click")
        << QList<M>{M::LeftDown, M::LeftUp, M::LeftDoubleClick, M::LeftUp} << "click dblclick click";
    QTest::addRow("moves and presses ignored")
        << QList<M>{M::Move, M::LeftDown, M::RightDown, M::MiddleDown, M::MiddleUp} << "";
    QTest::addRow("right release") << QList<M>{M::RightDown, M::RightUp} << "right";
}

void WinTrayTest::mouseMessagesRaiseTheirEvents() {
    QFETCH(QList<TrayMouseMessage>, messages);
    QFETCH(QString, events);
    QStringList seen;
    // The sender is checked inside the handler, so a wrong one changes the text and fails the
    // final comparison.
    Tray->OnClick = [&](QObject* s) { seen << (s == Tray.get() ? "click" : "click from elsewhere"); };
    Tray->OnDblClick = [&](QObject* s) { seen << (s == Tray.get() ? "dblclick" : "dblclick from elsewhere"); };
    Tray->OnRightClick = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { seen << "right"; };
    for (auto message : messages) {
        Service->Send(message);
    }
    QCOMPARE(seen.join(' '), events);
}

void WinTrayTest::rightReleaseWithoutMenuRaisesOnlyOnRightClick() {
    int clicks = 0;
    Tray->OnClick = [&](QObject*) { ++clicks; };
    Tray->OnDblClick = [&](QObject*) { ++clicks; };
    QList<QVariantList> rightClicks;
    Tray->OnRightClick = [&](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers k, int x, int y) {
        // Packing all five arguments into one list lets a single comparison check them. The sender
        // is held as a bare pointer because only its identity matters.
        rightClicks.append({QVariant::fromValue<void*>(s), int(b), int(k), x, y});
    };
    Service->Pointer = {321, 45};
    Service->Send(TrayMouseMessage::RightUp);
    QCOMPARE(clicks, 0);
    QCOMPARE(rightClicks.size(), 1);
    const QVariantList expected{QVariant::fromValue<void*>(Tray.get()), int(Qt::RightButton), int(Qt::NoModifier), 321,
                                45};
    QCOMPARE(rightClicks[0], expected);
}

void WinTrayTest::rightReleaseShowsTheMenuAtThePointerFirst() {
    QMenu menu;
    menu.addAction("Hide");
    menu.addAction("Exit");
    Tray->SetPopupMenu(&menu);

    QStringList order;
    QPoint shownAt;
    connect(&menu, &QMenu::aboutToShow, this, [&] {
        order << "popup";
        // Moving the pointer away shows that its position was read once, before the menu opened:
        // both the menu and the handler must still get (200, 150).
        Service->Pointer = {5, 5}; // the pointer moves on once the menu is up
        // Queued from aboutToShow, this runs once the menu is up. Send does not return before the
        // menu has closed, so the test has to close it from inside the event loop.
        QTimer::singleShot(0, &menu, [&] {
            shownAt = menu.pos();
            order << (menu.isVisible() ? "visible" : "not visible");
            menu.close();
        });
    });
    connect(&menu, &QMenu::aboutToHide, this, [&] { order << "closed"; });
    QPoint reported;
    Tray->OnRightClick = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        order << "right";
        reported = {x, y};
    };
    Service->Pointer = {200, 150};
    Service->Send(TrayMouseMessage::RightUp);

    // "right" comes last: OnRightClick is raised after the user is done with the menu, not while
    // it is open.
    QCOMPARE(order.join(' '), QString("popup visible closed right"));
    QCOMPARE(shownAt, QPoint(200, 150));
    QCOMPARE(reported, QPoint(200, 150));
}

void WinTrayTest::menuDeletedElsewhereIsNotShown() {
    auto* menu = new QMenu;
    bool shown = false;
    connect(menu, &QMenu::aboutToShow, this, [&] { shown = true; });
    Tray->SetPopupMenu(menu);
    delete menu;
    // The tray notices the deletion by itself and reports no menu, so the right release below goes
    // straight to its handler.
    QCOMPARE(Tray->PopupMenu(), nullptr);
    int rightClicks = 0;
    Tray->OnRightClick = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++rightClicks; };
    Service->Send(TrayMouseMessage::RightUp);
    QVERIFY(!shown);
    QCOMPARE(rightClicks, 1);
}

void WinTrayTest::failingHandlerIsReportedAndStopsThere() {
    int clicks = 0;
    Tray->OnClick = [&](QObject*) {
        ++clicks;
        throw std::runtime_error("Click failed");
    };
    Tray->OnDblClick = [&](QObject*) { throw std::runtime_error("Double click failed"); };
    // Each notification is its own boundary: the failure of one does not stop the next.
    Service->Send(TrayMouseMessage::LeftUp);
    Service->Send(TrayMouseMessage::LeftDoubleClick);
    Service->Send(TrayMouseMessage::LeftUp);
    QCOMPARE(clicks, 2);
    // The reported text has a full stop added: "Click failed" is thrown and "Click failed."
    // arrives. The two click entries show that the handler stays connected after a failure.
    QCOMPARE(Errors, (std::vector<std::string>{"Click failed.", "Double click failed.", "Click failed."}));

    // A failing hint handler skips the re-assignment of the tip.
    Errors.clear();
    Tray->OnHint = [](QObject*) { throw std::runtime_error("No hint"); };
    Tray->SetActive(true);
    // The tip is empty, so the add defers a request and the error arrives from the event loop.
    // Without the exception one Modify would have followed.
    QTRY_COMPARE(Errors.size(), size_t(1));
    QCOMPARE(Errors[0], std::string("No hint."));
    QCOMPARE(Count(Calls, ServiceCall::Modify), 0);
}

void WinTrayTest::installedServiceFactoryIsUsed() {
    std::vector<ServiceCall> calls;
    // The setter returns the factory it replaces, which is kept so that it can be put back.
    auto previous = velmora::platform::SetStatusIconServiceFactory(
        [&calls] { return std::make_unique<FakeStatusIconService>(calls); });
    {
        // Built without a service, so the tray has to get one from the factory. Leaving the block
        // destroys it while active, which accounts for the Delete.
        TWinTray tray;
        tray.SetToolTip("Velmora");
        tray.SetActive(true);
    }
    // Puts the previous factory back before the local record goes out of scope. The value returned
    // is this test's own factory, so it must not be empty.
    QVERIFY(velmora::platform::SetStatusIconServiceFactory(std::move(previous)));
    QCOMPARE(calls.size(), size_t(2));
    QCOMPARE(calls[0].What, ServiceCall::Add);
    QCOMPARE(calls[1].What, ServiceCall::Delete);
}

void WinTrayTest::qtServiceTurnsActivationsIntoMouseMessages_data() {
    QTest::addColumn<QList<int>>("reasons");
    QTest::addColumn<QString>("messages");
    using R = QSystemTrayIcon;
    // The activation reasons start at 0 with Unknown, so a negative number cannot be mistaken for
    // one.
    const int pause = -1; // the event loop runs between two clicks
    QTest::addRow("click") << QList<int>{R::Trigger} << "up";
    // XEmbed reports the first press and then the double click; other hosts report both presses.
    QTest::addRow("double click, first press reported")
        << QList<int>{R::Trigger, pause, R::DoubleClick} << "up double up";
    // The pause delivers the first "up". The second Trigger is followed by DoubleClick before the
    // loop runs again, and the two together give "double up" and not an extra "up".
    QTest::addRow("double click, both presses reported")
        << QList<int>{R::Trigger, pause, R::Trigger, R::DoubleClick} << "up double up";
    QTest::addRow("double click alone") << QList<int>{R::DoubleClick} << "double up";
    QTest::addRow("context") << QList<int>{R::Context} << "right";
    // A context request right after a click does not swallow it; both arrive in order.
    QTest::addRow("click then context") << QList<int>{R::Trigger, R::Context} << "up right";
    QTest::addRow("middle") << QList<int>{R::MiddleClick} << "middle";
    QTest::addRow("unknown") << QList<int>{R::Unknown} << "";
}

void WinTrayTest::qtServiceTurnsActivationsIntoMouseMessages() {
    QFETCH(QList<int>, reasons);
    QFETCH(QString, messages);
    velmora::platform::QtStatusIconService service;
    QStringList seen;
    service.SetNotifyHandler([&](TrayMouseMessage m) {
        switch (m) {
        case TrayMouseMessage::LeftUp:
            seen << "up";
            break;
        case TrayMouseMessage::LeftDoubleClick:
            seen << "double";
            break;
        case TrayMouseMessage::RightUp:
            seen << "right";
            break;
        case TrayMouseMessage::MiddleUp:
            seen << "middle";
            break;
        default:
            // A message of another kind is recorded as well, so it fails the comparison and does
            // not pass unnoticed.
            seen << "other";
            break;
        }
    });
    for (int reason : reasons) {
        if (reason < 0) {
            QCoreApplication::processEvents();
        } else {
            // The activation is passed in directly, so the test needs no real tray and no real
            // clicks.
            service.Activated(static_cast<QSystemTrayIcon::ActivationReason>(reason));
        }
    }
    QCoreApplication::processEvents();
    QCOMPARE(seen.join(' '), messages);
    // A click delivered late or twice would lengthen the list, so it is compared again after the
    // queue is empty.
    FlushEventQueue();
    QCOMPARE(seen.join(' '), messages);
}

QTEST_MAIN(WinTrayTest)
#include "tst_win_tray.moc"
