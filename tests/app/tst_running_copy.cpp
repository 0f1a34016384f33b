// A later --print or --follow asks the running copy over its single-instance socket.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/live_clock.h"
#include "app/running_copy.h"
#include "app/single_instance.h"

using namespace velmora;
using namespace std::chrono_literals;
using AnswerStatus = RunningCopyAnswer::AnswerStatus;

// Puts a SingleInstance copy and AskRunningCopy on the two ends of one local socket, inside a
// single process. Both ends take the socket path from the same settings file and runtime folder,
// which init makes anew for each test. The copy answers from this thread's event loop, so Ask
// sends the blocking question from another thread and keeps the loop turning here. Where nobody is
// meant to answer, the tests may call AskRunningCopy directly.
class RunningCopyTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void runningCopyAnswersWithItsClocks();
    void noCopyIsNotRunning();
    void copyWithoutAnAnswerIsSkipped();
    void copyThatNeverAcceptsIsGivenUpAfterTheLimit();

private:
    // Asks on another thread, so that this one can run the copy's event loop meanwhile.
    RunningCopyAnswer Ask(const QString& socketPath, std::chrono::milliseconds limit) {
        auto answer = std::async(std::launch::async,
                                 [path = socketPath.toStdString(), limit] { return AskRunningCopy(path, limit); });
        // wait_for(0ms) only looks whether the answer is there; qWait then runs the event loop for
        // about 5 ms, in which the copy can accept and reply. Calling get() at once would stall
        // that loop until the limit ran out.
        while (answer.wait_for(0ms) != std::future_status::ready) {
            QTest::qWait(5);
        }
        return answer.get();
    }
    QString Settings() const { return Config->filePath(QStringLiteral("registry.reg")); }
    std::unique_ptr<QTemporaryDir> Config;
    std::unique_ptr<QTemporaryDir> Runtime;
};

void RunningCopyTest::init() {
    Config = std::make_unique<QTemporaryDir>();
    Runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(Config->isValid() && Runtime->isValid());
}

void RunningCopyTest::runningCopyAnswersWithItsClocks() {
    SingleInstance copy(Settings(), Runtime->path());
    QCOMPARE(copy.Claim(1s), SingleInstance::ClaimResult::First);
    int shown = 0;
    QVERIFY(copy.Listen([&shown] { ++shown; }));
    std::vector<LiveClock> clocks(2);
    clocks[0].TimeText = "07:05";
    clocks[0].City = "Bombay";
    clocks[1].TimeText = "12:00:00 AM";
    clocks[1].InfoLine = std::string(200'000, 'x'); // more than one socket buffer
    int asked = 0;
    // Captures clocks by reference and encodes them on each call, so the pop_back below changes
    // the next answer without setting a new one.
    copy.SetClocksAnswer([&] {
        ++asked;
        return EncodeLiveClocks(clocks);
    });
    const RunningCopyAnswer answer = Ask(copy.SocketPath(), 5s);
    QCOMPARE(int(answer.Status), int(AnswerStatus::Answered));
    QVERIFY(answer.Clocks == clocks);
    QCOMPARE(asked, 1);
    QCOMPARE(shown, 0); // asking shows nothing
    // Each request gets the clocks as they are then: a clock closed in between is gone.
    clocks.pop_back();
    const RunningCopyAnswer again = Ask(copy.SocketPath(), 5s);
    QCOMPARE(int(again.Status), int(AnswerStatus::Answered));
    QVERIFY(again.Clocks == clocks);
    QCOMPARE(asked, 2);
    // The same socket still takes "show".
    SingleInstance later(Settings(), Runtime->path());
    QCOMPARE(later.Claim(5s), SingleInstance::ClaimResult::Notified);
    QTRY_COMPARE(shown, 1);
}

void RunningCopyTest::noCopyIsNotRunning() {
    SingleInstance none(Settings(), Runtime->path());
    QCOMPARE(int(AskRunningCopy(none.SocketPath().toStdString(), 1s).Status), int(AnswerStatus::NotRunning));
    // 200 characters do not fit in sun_path (108 bytes on Linux), so no copy can listen at such a
    // path.
    QCOMPARE(int(AskRunningCopy(std::string(200, 'x'), 1s).Status), int(AnswerStatus::NotRunning));
}

void RunningCopyTest::copyWithoutAnAnswerIsSkipped() {
    SingleInstance copy(Settings(), Runtime->path());
    QCOMPARE(copy.Claim(1s), SingleInstance::ClaimResult::First);
    QVERIFY(copy.Listen([] {}));
    QCOMPARE(int(Ask(copy.SocketPath(), 5s).Status), int(AnswerStatus::NoAnswer));
}

void RunningCopyTest::copyThatNeverAcceptsIsGivenUpAfterTheLimit() {
    // A hung copy: its socket listens, nobody reads.
    const QString path = Runtime->filePath(QStringLiteral("hung.socket"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The kernel completes connections up to the backlog without an accept, so the asker does
    // connect and then waits for an answer that cannot come.
    QCOMPARE(::listen(listener, 4), 0);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(int(AskRunningCopy(path.toStdString(), 300ms).Status), int(AnswerStatus::NoAnswer));
    // A lower bound, with 50 ms of slack under the 300 ms limit: the asker must wait it out and
    // not give up early.
    QVERIFY(timer.elapsed() >= 250);
    ::close(listener);
}

QTEST_MAIN(RunningCopyTest)
#include "tst_running_copy.moc"
