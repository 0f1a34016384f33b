// The notice for a desktop without a tray, and the tray's menu handed to a tray that shows menus
// itself.
#include <QMenu>
#include <QTest>

#include <memory>
#include <vector>

#include "app/no_tray_notice.h"
#include "app/win_tray.h"
#include "fake_status_icon_service.h"

using namespace velmora;

class NoTrayNoticeTest : public QObject {
    Q_OBJECT

private slots:
    // Whether the notice comes, and that it comes at most once.
    void noticeOnlyWithoutATray_data() {
        QTest::addColumn<bool>("presentAtStart");
        QTest::addColumn<bool>("comesDuringTheGrace"); // a panel's tray that starts a little later
        QTest::addColumn<bool>("goesAfterwards");
        QTest::addColumn<int>("notices");
        QTest::addRow("tray there all along") << true << false << false << 0;
        QTest::addRow("tray comes a moment after the start") << false << true << false << 0;
        QTest::addRow("no tray at all") << false << false << false << 1;
        QTest::addRow("tray goes away later") << true << false << true << 1;
    }

    void noticeOnlyWithoutATray() {
        QFETCH(bool, presentAtStart);
        QFETCH(bool, comesDuringTheGrace);
        QFETCH(bool, goesAfterwards);
        QFETCH(int, notices);
        std::vector<test::ServiceCall> calls;
        auto service = std::make_unique<test::FakeStatusIconService>(calls);
        test::FakeStatusIconService& fake = *service;
        fake.Present = presentAtStart;
        TWinTray tray(nullptr, std::move(service));
        tray.SetActive(true);
        QStringList shown;
        constexpr int GraceMs = 200;
        NoTrayNotice notice(
            tray, [&shown](const QString& text) { shown << text; }, GraceMs);

        if (comesDuringTheGrace) {
            fake.SetPresent(true);
        }
        QTest::qWait(GraceMs * 2);
        if (goesAfterwards) {
            QVERIFY(shown.isEmpty());
            fake.SetPresent(false);
        }
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown.size(), notices);
        if (notices > 0) {
            // Never twice: the tray comes and goes again.
            fake.SetPresent(true);
            fake.SetPresent(false);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(shown.size(), notices);
            QVERIFY(shown.front().contains(QStringLiteral("right-click the clock")));
            QVERIFY(shown.front().contains(QStringLiteral("Exit ends Velmora")));
        }
    }

    // The menu reaches the service, so that a StatusNotifierItem host can show it (DBusMenu).
    void popupMenuIsHandedToTheTray() {
        std::vector<test::ServiceCall> calls;
        auto service = std::make_unique<test::FakeStatusIconService>(calls);
        test::FakeStatusIconService& fake = *service;
        TWinTray tray(nullptr, std::move(service));
        QMenu menu;
        tray.SetPopupMenu(&menu);
        QCOMPARE(fake.Menu, &menu);
        QCOMPARE(tray.PopupMenu(), &menu);
    }
};

QTEST_MAIN(NoTrayNoticeTest)
#include "tst_no_tray_notice.moc"
