#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <unistd.h>

#include "app/running_copy.h"

namespace velmora {

namespace {

const QByteArray ShowMessage = QByteArrayLiteral("show\n");
constexpr int ConnectWaitMs = 500;
constexpr int RetryPauseMs = 100;

} // namespace

TSingleInstance::TSingleInstance(const QString& settingsFile, const QString& folder, QObject* parent)
    : QObject(parent) {
    const QByteArray key =
        QCryptographicHash::hash(CanonicalSettingsPath(settingsFile).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    const QString base = QStringLiteral("velmora-%1-%2").arg(::getuid()).arg(QString::fromLatin1(key));
    const QDir dir(folder);
    FLockPath = dir.filePath(base + QStringLiteral(".lock"));
    FSocketPath = dir.filePath(base + QStringLiteral(".socket"));
    FLock = std::make_unique<QLockFile>(FLockPath);
    // Never stale by age: only a lock whose process has gone is taken over.
    FLock->setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() {
    StopListening();
}

void TSingleInstance::StopListening() {
    delete FServer;
    FServer = nullptr;
}

QString TSingleInstance::CanonicalSettingsPath(const QString& settingsFile) {
    const QFileInfo file(QDir::cleanPath(QFileInfo(settingsFile).absoluteFilePath()));
    if (file.exists()) {
        return file.canonicalFilePath();
    }
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : QDir(folder).filePath(file.fileName());
}

QString TSingleInstance::RuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        return runtime;
    }
    return QDir::tempPath();
}

TSingleInstance::TClaim TSingleInstance::Claim(std::chrono::milliseconds answerTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    for (;;) {
        if (FLock->tryLock(0)) {
            return TClaim::First;
        }
        if (FLock->error() != QLockFile::LockFailedError) {
            return TClaim::Unguarded;
        }
        // Held by a live copy, which may not be listening yet.
        if (SendShow()) {
            return TClaim::Notified;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return TClaim::NoAnswer;
        }
        QThread::msleep(RetryPauseMs);
    }
}

bool TSingleInstance::SendShow() {
    QLocalSocket socket;
    socket.connectToServer(FSocketPath);
    if (!socket.waitForConnected(ConnectWaitMs)) {
        return false;
    }
    socket.write(ShowMessage);
    if (!socket.waitForBytesWritten(ConnectWaitMs)) {
        return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(ConnectWaitMs);
    }
    return true;
}

void TSingleInstance::AnswerClocks(QLocalSocket& socket) {
    if (FClocksAnswer) {
        const std::string answer = FClocksAnswer();
        // Buffered: the event loop sends it, and the socket closes once it has gone.
        socket.write(answer.data(), static_cast<qint64>(answer.size()));
    }
    socket.disconnectFromServer();
}

bool TSingleInstance::Listen(std::function<void()> onShow) {
    FOnShow = std::move(onShow);
    if (!FServer) {
        FServer = new QLocalServer(this);
        FServer->setSocketOptions(QLocalServer::UserAccessOption);
        connect(FServer, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = FServer->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                const auto take = [this, socket] {
                    if (!socket->canReadLine()) {
                        return;
                    }
                    const QByteArray line = socket->readLine(64);
                    if (line == ClocksRequest) {
                        AnswerClocks(*socket);
                        return;
                    }
                    socket->disconnectFromServer();
                    if (line == ShowMessage && FOnShow) {
                        FOnShow();
                    }
                };
                connect(socket, &QLocalSocket::readyRead, this, take);
                take(); // the message may be here already
            }
        });
    }
    if (FServer->isListening()) {
        return true;
    }
    // A socket left by a copy that died: its lock was stale, so nobody listens there.
    QLocalServer::removeServer(FSocketPath);
    return FServer->listen(FSocketPath);
}

} // namespace velmora
