// One running copy per settings file: the lock and the one message between two copies.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/single_instance.h"

using namespace velmora;
using namespace std::chrono_literals;
using ClaimResult = SingleInstance::ClaimResult;

// Checks how copies that share a settings file find each other. Claim gives First to the copy that
// gets the lock, Notified when the holder could be asked to show itself, NoAnswer when the lock is
// held but nobody replies, and Unguarded when no lock can be made. The holder takes requests only
// after Listen, through the socket in its runtime folder. All copies here live in one process, so
// the tests wait for the show callback with QTRY_COMPARE, which runs the event loop.
class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void laterClaimOnTheSameFileAsksTheFirstToShow();
    void otherSettingsFilesAreOtherInstances();
    void sameFileThroughALinkIsTheSameInstance();
    void lockOfADeadCopyIsTakenOver();
    void unansweredLockGivesNoAnswer();
    void unwritableFolderRunsUnguarded();
    void copiesWithOtherRuntimeFoldersShareTheGuard();
    void noRuntimeFolderStillGuards();
    void fallbackRuntimeFolderIsPrivate();
    void hostileClientsAreDroppedAndAShowStillGetsThrough();

private:
    // Only builds the path. The settings file itself is not created, so a claim has to work from
    // the name alone.
    QString Settings(const QString& name) const { return Config->filePath(name); }
    std::unique_ptr<QTemporaryDir> Config;
    std::unique_ptr<QTemporaryDir> Runtime;
};

void SingleInstanceTest::init() {
    // Assigning a new folder deletes the one of the previous test, so no lock or socket file is
    // carried over.
    Config = std::make_unique<QTemporaryDir>();
    Runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(Config->isValid() && Runtime->isValid());
}

void SingleInstanceTest::laterClaimOnTheSameFileAsksTheFirstToShow() {
    SingleInstance first(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(first.Claim(1s), ClaimResult::First);
    int shown = 0;
    QVERIFY(first.Listen([&shown] { ++shown; }));

    SingleInstance second(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(second.Claim(5s), ClaimResult::Notified);
    QTRY_COMPARE(shown, 1);
    // Differs from the first path as text but names the same file, so the paths must be normalised
    // before they are compared or turned into names.
    SingleInstance third(Settings(QStringLiteral("./registry.reg")), Runtime->path());
    QCOMPARE(third.Claim(5s), ClaimResult::Notified);
    QTRY_COMPARE(shown, 2);
}

void SingleInstanceTest::otherSettingsFilesAreOtherInstances() {
    // Both files have the same name and differ only in their folder, so the guard has to depend on
    // the whole path. Neither folder exists yet.
    SingleInstance first(Settings(QStringLiteral("a/registry.reg")), Runtime->path());
    SingleInstance other(Settings(QStringLiteral("b/registry.reg")), Runtime->path());
    QCOMPARE(first.Claim(1s), ClaimResult::First);
    QCOMPARE(other.Claim(1s), ClaimResult::First);
    QVERIFY(first.LockPath() != other.LockPath());
    // The runtime folder is shared here, so the socket's name itself must differ between settings
    // files.
    QVERIFY(first.SocketPath() != other.SocketPath());
}

void SingleInstanceTest::sameFileThroughALinkIsTheSameInstance() {
    QVERIFY(QDir(Config->path()).mkpath(QStringLiteral("real")));
    // The link is made for the folder, not for the file: link/registry.reg leads to
    // real/registry.reg, and that file does not exist.
    QVERIFY(QFile::link(Settings(QStringLiteral("real")), Settings(QStringLiteral("link"))));
    QCOMPARE(SingleInstance::CanonicalSettingsPath(Settings(QStringLiteral("link/registry.reg"))),
             SingleInstance::CanonicalSettingsPath(Settings(QStringLiteral("real/registry.reg"))));
}

void SingleInstanceTest::lockOfADeadCopyIsTakenOver() {
    // A copy killed with SIGKILL leaves its lock file, naming its process (here one above any
    // process number the system hands out), and its socket file.
    SingleInstance instance(Settings(QStringLiteral("registry.reg")), Runtime->path());
    {
        QFile lock(instance.LockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // QLockFile's own layout: process number, program name and host name, a line each. The
        // host has to be this machine, because only here can the process number be checked for a
        // live process.
        lock.write(QByteArray("999999999\nvelmora\n") + QSysInfo::machineHostName().toUtf8() + '\n');
        QFile socket(instance.SocketPath());
        // A plain file in the socket's place is enough, since binding to a path that exists fails.
        // Listen can succeed below only if the leftover is cleared away.
        QVERIFY(socket.open(QIODevice::WriteOnly));
    }
    QCOMPARE(instance.Claim(1s), ClaimResult::First);
    int shown = 0;
    QVERIFY(instance.Listen([&shown] { ++shown; }));
    SingleInstance later(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(later.Claim(5s), ClaimResult::Notified);
    QTRY_COMPARE(shown, 1);
}

void SingleInstanceTest::unansweredLockGivesNoAnswer() {
    SingleInstance first(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(first.Claim(1s), ClaimResult::First); // and never listens
    SingleInstance second(Settings(QStringLiteral("registry.reg")), Runtime->path());
    // The lock is held but no socket is open, so the claim ends without an answer. The short limit
    // keeps the test quick.
    QCOMPARE(second.Claim(300ms), ClaimResult::NoAnswer);
}

void SingleInstanceTest::unwritableFolderRunsUnguarded() {
    // The lock lives beside the settings file; a folder that cannot be made there leaves none.
    QFile blocker(Settings(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // "file" is a regular file, so file/velmora cannot be made whatever rights the user has.
    // Taking away write permission would not stop root.
    SingleInstance instance(Settings(QStringLiteral("file/velmora/registry.reg")), Runtime->path());
    QCOMPARE(instance.Claim(1s), ClaimResult::Unguarded);
}

void SingleInstanceTest::copiesWithOtherRuntimeFoldersShareTheGuard() {
    // Another XDG_RUNTIME_DIR (another session, an unset one) is still the same settings file.
    QTemporaryDir otherRuntime;
    SingleInstance first(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(first.Claim(1s), ClaimResult::First);
    int shown = 0;
    QVERIFY(first.Listen([&shown] { ++shown; }));
    // Its own runtime folder holds no socket of the first copy, so Notified shows that the second
    // found the first's socket by way of something both share.
    SingleInstance second(Settings(QStringLiteral("registry.reg")), otherRuntime.path());
    QCOMPARE(second.Claim(5s), ClaimResult::Notified);
    QTRY_COMPARE(shown, 1);
    QVERIFY(QFileInfo(first.LockPath()).absolutePath() ==
            QFileInfo(Settings(QStringLiteral("registry.reg"))).absolutePath());
}

void SingleInstanceTest::noRuntimeFolderStillGuards() {
    SingleInstance first(Settings(QStringLiteral("registry.reg")), QString());
    QCOMPARE(first.Claim(1s), ClaimResult::First);
    // The socket needs a runtime folder and the lock does not: Listen fails here although Claim
    // gave First. The later copy then meets a held lock with nobody behind it.
    QVERIFY(!first.Listen([] {}));
    SingleInstance second(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(second.Claim(300ms), ClaimResult::NoAnswer);
}

void SingleInstanceTest::fallbackRuntimeFolderIsPrivate() {
    // The user number keeps users apart who share one temporary folder: user 1000 gets
    // velmora-1000.
    const QString own = Runtime->filePath(QStringLiteral("velmora-%1").arg(::getuid()));
    // An existing XDG_RUNTIME_DIR is taken as it is.
    QCOMPARE(SingleInstance::RuntimeFolderFor(Config->path(), Runtime->path()), Config->path());
    // Without one: a folder of this user's own, made with mode 0700.
    QCOMPARE(SingleInstance::RuntimeFolderFor(QString(), Runtime->path()), own);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(own).constData(), &st), 0);
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits, so
    // exactly 0700 is required.
    QCOMPARE(st.st_mode & 07777, 0700u);
    // A relative path counts as no path. This call also finds the folder from the call before and
    // accepts it, as it still has mode 0700.
    QCOMPARE(SingleInstance::RuntimeFolderFor(QStringLiteral("relative"), Runtime->path()), own);
    // One that others can enter, or a link, or a file put there first, is nobody's to trust.
    QVERIFY(QFile::setPermissions(own, QFile::Permissions(0x7777)));
    QCOMPARE(SingleInstance::RuntimeFolderFor(QString(), Runtime->path()), QString());
    QVERIFY(QDir(own).removeRecursively());
    // The link leads to a folder of this same user, and is refused all the same: the entry itself
    // counts, not what it points to.
    QVERIFY(QFile::link(Config->path(), own));
    QCOMPARE(SingleInstance::RuntimeFolderFor(QString(), Runtime->path()), QString());
    QVERIFY(QFile::remove(own));
    QFile squatted(own);
    QVERIFY(squatted.open(QIODevice::WriteOnly));
    squatted.close();
    QCOMPARE(SingleInstance::RuntimeFolderFor(QString(), Runtime->path()), QString());
}

void SingleInstanceTest::hostileClientsAreDroppedAndAShowStillGetsThrough() {
    SingleInstance first(Settings(QStringLiteral("registry.reg")), Runtime->path());
    LocalClientLimits limits;
    // Small limits let the test run into each of them quickly; the deadline lies well below the
    // five seconds that the QTRY macros wait by default.
    limits.Deadline = 300ms;
    limits.LineLimit = 64;
    limits.MaxClients = 3;
    first.SetClientLimits(limits);
    QCOMPARE(first.Claim(1s), ClaimResult::First);
    int shown = 0;
    QVERIFY(first.Listen([&shown] { ++shown; }));

    // An endless line: dropped once it passes the limit, without a newline ever coming.
    QLocalSocket endless;
    endless.connectToServer(first.SocketPath());
    QVERIFY(endless.waitForConnected(2000));
    endless.write(QByteArray(100000, 'x'));
    // The client never closes its end, so this state can come only from the other side hanging up:
    // 100000 bytes came against a line limit of 64.
    QTRY_COMPARE(endless.state(), QLocalSocket::UnconnectedState);

    // Idle clients: those beyond the cap go at once, the others at the deadline.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 6; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(first.SocketPath());
        // Connecting succeeds for all six, beyond the cap of 3 too, because the kernel completes a
        // connection before the server accepts it. The cap shows only once the event loop runs.
        QVERIFY(idle.back()->waitForConnected(2000));
    }
    QTRY_VERIFY(first.ClientCount() > 0);
    QVERIFY(first.ClientCount() <= limits.MaxClients);
    for (auto& socket : idle) {
        QTRY_COMPARE(socket->state(), QLocalSocket::UnconnectedState);
    }
    // Dropped clients must also leave the count. If they stayed in it, three idle ones would fill
    // the cap and the claim below would be turned away.
    QTRY_COMPARE(first.ClientCount(), 0);

    // The channel still answers.
    SingleInstance later(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(later.Claim(5s), ClaimResult::Notified);
    QTRY_COMPARE(shown, 1);
}

QTEST_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
