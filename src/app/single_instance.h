#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace velmora {

// Keeps one running copy of the program per settings file. The first copy holds a lock file and
// listens on a local socket, both named after the settings file; a later start on the same file
// finds the lock held, sends the one message "show" over the socket and ends. A lock left by a
// copy that died (kill -9) is stale and taken over, as is its socket name.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class TClaim {
        First,     // this is the running copy now; call Listen once the application object exists
        Notified,  // another copy runs on the file and was asked to show its clocks
        NoAnswer,  // another copy holds the file but did not take the message
        Unguarded, // the lock could not be made (no writable folder): the program runs unguarded
    };

    // folder: where the lock file and the socket live (the user's runtime folder, see
    // RuntimeFolder()).
    TSingleInstance(const QString& settingsFile, const QString& folder, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // Needs no application object. A later copy tries for at most answerTimeout to reach the
    // first one, which may still be starting.
    TClaim Claim(std::chrono::milliseconds answerTimeout = std::chrono::seconds(10));

    // Starts taking messages; onShow runs in the GUI thread for each "show". False when the
    // socket cannot listen (the copy then runs without taking messages).
    bool Listen(std::function<void()> onShow);

    // What the copy answers to a later `--print` or `--follow` ("clocks"): the texts its clocks
    // show now (see EncodeLiveClocks). It runs in the GUI thread and must be quick; the answer is
    // sent without waiting for the reader. Without one, such a request is closed unanswered.
    void SetClocksAnswer(std::function<std::string()> answer) { FClocksAnswer = std::move(answer); }

    // Stops taking messages; call before the application object goes.
    void StopListening();

    const QString& LockPath() const { return FLockPath; }
    const QString& SocketPath() const { return FSocketPath; }

    // The settings file's identity: its absolute path with symbolic links resolved as far as the
    // file or its folder exist.
    static QString CanonicalSettingsPath(const QString& settingsFile);
    // $XDG_RUNTIME_DIR when it is an existing absolute folder, otherwise the temporary folder.
    static QString RuntimeFolder();

private:
    bool SendShow();
    void AnswerClocks(QLocalSocket& socket);

    QString FLockPath;
    QString FSocketPath;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer* FServer = nullptr;
    std::function<void()> FOnShow;
    std::function<std::string()> FClocksAnswer;
};

} // namespace velmora
