// One running copy per settings file: the lock and the one message between two copies.
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

#include "app/single_instance.h"

using namespace velmora;
using namespace std::chrono_literals;
using TClaim = TSingleInstance::TClaim;

class TstSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void laterClaimOnTheSameFileAsksTheFirstToShow();
    void otherSettingsFilesAreOtherInstances();
    void sameFileThroughALinkIsTheSameInstance();
    void lockOfADeadCopyIsTakenOver();
    void unansweredLockGivesNoAnswer();
    void unwritableFolderRunsUnguarded();

private:
    QString Settings(const QString& name) const { return Config->filePath(name); }
    std::unique_ptr<QTemporaryDir> Config;
    std::unique_ptr<QTemporaryDir> Runtime;
};

void TstSingleInstance::init() {
    Config = std::make_unique<QTemporaryDir>();
    Runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(Config->isValid() && Runtime->isValid());
}

void TstSingleInstance::laterClaimOnTheSameFileAsksTheFirstToShow() {
    TSingleInstance first(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(first.Claim(1s), TClaim::First);
    int shown = 0;
    QVERIFY(first.Listen([&shown] { ++shown; }));

    TSingleInstance second(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(second.Claim(5s), TClaim::Notified);
    QTRY_COMPARE(shown, 1);
    TSingleInstance third(Settings(QStringLiteral("./registry.reg")), Runtime->path());
    QCOMPARE(third.Claim(5s), TClaim::Notified);
    QTRY_COMPARE(shown, 2);
}

void TstSingleInstance::otherSettingsFilesAreOtherInstances() {
    TSingleInstance first(Settings(QStringLiteral("a/registry.reg")), Runtime->path());
    TSingleInstance other(Settings(QStringLiteral("b/registry.reg")), Runtime->path());
    QCOMPARE(first.Claim(1s), TClaim::First);
    QCOMPARE(other.Claim(1s), TClaim::First);
    QVERIFY(first.LockPath() != other.LockPath());
    QVERIFY(first.SocketPath() != other.SocketPath());
}

void TstSingleInstance::sameFileThroughALinkIsTheSameInstance() {
    QVERIFY(QDir(Config->path()).mkpath(QStringLiteral("real")));
    QVERIFY(QFile::link(Settings(QStringLiteral("real")), Settings(QStringLiteral("link"))));
    QCOMPARE(TSingleInstance::CanonicalSettingsPath(Settings(QStringLiteral("link/registry.reg"))),
             TSingleInstance::CanonicalSettingsPath(Settings(QStringLiteral("real/registry.reg"))));
}

void TstSingleInstance::lockOfADeadCopyIsTakenOver() {
    // A copy killed with SIGKILL leaves its lock file, naming its process (here one above any
    // process number the system hands out), and its socket file.
    TSingleInstance instance(Settings(QStringLiteral("registry.reg")), Runtime->path());
    {
        QFile lock(instance.LockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray("999999999\nvelmora\n") + QSysInfo::machineHostName().toUtf8() + '\n');
        QFile socket(instance.SocketPath());
        QVERIFY(socket.open(QIODevice::WriteOnly));
    }
    QCOMPARE(instance.Claim(1s), TClaim::First);
    int shown = 0;
    QVERIFY(instance.Listen([&shown] { ++shown; }));
    TSingleInstance later(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(later.Claim(5s), TClaim::Notified);
    QTRY_COMPARE(shown, 1);
}

void TstSingleInstance::unansweredLockGivesNoAnswer() {
    TSingleInstance first(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(first.Claim(1s), TClaim::First); // and never listens
    TSingleInstance second(Settings(QStringLiteral("registry.reg")), Runtime->path());
    QCOMPARE(second.Claim(300ms), TClaim::NoAnswer);
}

void TstSingleInstance::unwritableFolderRunsUnguarded() {
    TSingleInstance instance(Settings(QStringLiteral("registry.reg")), Runtime->filePath(QStringLiteral("missing")));
    QCOMPARE(instance.Claim(1s), TClaim::Unguarded);
}

QTEST_MAIN(TstSingleInstance)
#include "tst_single_instance.moc"
