#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/local_client_limits.h"

class QLocalServer;
class QLocalSocket;

namespace velmora {

// Keeps one running copy of the program per settings file. The first copy holds an exclusive lock
// on a lock file beside the settings file (so the guard holds whatever runtime folder each copy
// has) and listens on a local socket in its runtime folder, whose path it writes into the lock
// file. A later start on the same file finds the lock held, reads where the first copy listens,
// sends the one message "show" and ends. The lock goes with the process that holds it, so a copy
// that died (kill -9) leaves nothing that blocks the next start.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class ClaimResult {
        First,     // this is the running copy now; call Listen once the application object exists
        Notified,  // another copy runs on the file and was asked to show its clocks
        NoAnswer,  // another copy holds the file but did not take the message
        Unguarded, // the lock could not be made (no writable settings folder): the program runs unguarded
    };

    // folder: where the socket lives (the user's runtime folder, see RuntimeFolder()); empty when
    // there is none, and the copy then takes no messages.
    SingleInstance(const QString& settingsFile, const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Needs no application object. A later copy tries for at most answerTimeout to reach the
    // first one, which may still be starting.
    ClaimResult Claim(std::chrono::milliseconds answerTimeout = std::chrono::seconds(10));

    // Starts taking messages; onShow runs in the GUI thread for each "show". False when the
    // socket cannot listen (the copy then runs without taking messages).
    bool Listen(std::function<void()> onShow);

    // What the copy answers to a later `--print` or `--follow` ("clocks"): the texts its clocks
    // show now (see EncodeLiveClocks). It runs in the GUI thread and must be quick; the answer is
    // sent without waiting for the reader. Without one, such a request is closed unanswered.
    void SetClocksAnswer(std::function<std::string()> answer) { FClocksAnswer = std::move(answer); }

    // Stops taking messages; call before the application object goes.
    void StopListening();

    // What each local client may cost; set before Listen.
    void SetClientLimits(const LocalClientLimits& limits) { FLimits = limits; }
    // Local clients connected now.
    int ClientCount() const { return FClients; }

    const QString& LockPath() const { return FLockPath; }
    const QString& SocketPath() const { return FSocketPath; }
    // The socket of the copy that holds the lock, as it wrote it into the lock file; empty when
    // none is written.
    QString AnnouncedSocketPath() const;

    // The settings file's identity: its absolute path with symbolic links resolved as far as the
    // file or its folder exist.
    static QString CanonicalSettingsPath(const QString& settingsFile);
    // RuntimeFolderFor the environment: $XDG_RUNTIME_DIR, or a private folder in the temporary one.
    static QString RuntimeFolder();
    // runtimeDir when it is an existing absolute folder; otherwise "velmora-UID" in tempDir, made
    // with mode 0700 when missing and taken only when it is a real folder of this user that no one
    // else can enter (so that nobody else can put a socket there first); empty when it is not.
    static QString RuntimeFolderFor(const QString& runtimeDir, const QString& tempDir);

private:
    bool SendShow(const QString& socketPath);
    void TakeClient(QLocalSocket* socket);
    void AnswerClocks(QLocalSocket& socket);

    QString FLockPath;
    QString FSocketPath;
    int FLockFd = -1;
    QLocalServer* FServer = nullptr;
    std::function<void()> FOnShow;
    std::function<std::string()> FClocksAnswer;
    LocalClientLimits FLimits;
    int FClients = 0;
};

} // namespace velmora
