#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/running_copy.h"
#include "store/posix_file.h"

namespace velmora {

namespace {

const QByteArray ShowMessage = QByteArrayLiteral("show\n");
constexpr int ConnectWaitMs = 500;
constexpr int RetryPauseMs = 100;
constexpr qint64 MaxAnnouncedPath = 4096;

} // namespace

SingleInstance::SingleInstance(const QString& settingsFile, const QString& folder, QObject* parent) : QObject(parent) {
    const QString canonical = CanonicalSettingsPath(settingsFile);
    const QFileInfo file(canonical);
    // Beside the settings file, in its folder, which is the user's own: the guard is the file's.
    FLockPath = QDir(file.absolutePath()).filePath(QStringLiteral(".") + file.fileName() + QStringLiteral(".lock"));
    if (!folder.isEmpty()) {
        const QByteArray key =
            QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
        FSocketPath =
            QDir(folder).filePath(QStringLiteral("velmora-%1-%2.socket").arg(::getuid()).arg(QString::fromLatin1(key)));
    }
}

SingleInstance::~SingleInstance() {
    StopListening();
    if (FLockFd >= 0) {
        ::close(FLockFd); // lets go of the lock; the file stays, so no later copy locks a file of its own
    }
}

void SingleInstance::StopListening() {
    delete FServer;
    FServer = nullptr;
}

QString SingleInstance::CanonicalSettingsPath(const QString& settingsFile) {
    const QFileInfo file(QDir::cleanPath(QFileInfo(settingsFile).absoluteFilePath()));
    if (file.exists()) {
        return file.canonicalFilePath();
    }
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : QDir(folder).filePath(file.fileName());
}

QString SingleInstance::RuntimeFolder() {
    return RuntimeFolderFor(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
}

QString SingleInstance::RuntimeFolderFor(const QString& runtimeDir, const QString& tempDir) {
    if (!runtimeDir.isEmpty() && QDir::isAbsolutePath(runtimeDir) && QFileInfo(runtimeDir).isDir()) {
        return runtimeDir;
    }
    const QString folder = QDir(tempDir).filePath(QStringLiteral("velmora-%1").arg(::getuid()));
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // Made by someone else first, or a link: not ours to listen in.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 0077) != 0) {
        return {};
    }
    return folder;
}

SingleInstance::ClaimResult SingleInstance::Claim(std::chrono::milliseconds answerTimeout) {
    const QByteArray lockPath = QFile::encodeName(FLockPath);
    if (FLockFd < 0) {
        try {
            const std::string folder = store::ParentFolder(lockPath.toStdString());
            store::MakeFolders(folder, lockPath.toStdString());
        } catch (...) {
            return ClaimResult::Unguarded;
        }
        FLockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
        if (FLockFd < 0) {
            return ClaimResult::Unguarded;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    for (;;) {
        if (::flock(FLockFd, LOCK_EX | LOCK_NB) == 0) {
            // Where this copy listens, for a later start with another runtime folder.
            const QByteArray announced = QFile::encodeName(FSocketPath) + '\n';
            if (::ftruncate(FLockFd, 0) == 0) {
                [[maybe_unused]] const ssize_t written =
                    ::pwrite(FLockFd, announced.constData(), static_cast<size_t>(announced.size()), 0);
            }
            return ClaimResult::First;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return ClaimResult::Unguarded; // a file system without locks
        }
        // Held by a live copy, which may not be listening yet.
        const QString socketPath = AnnouncedSocketPath();
        if (!socketPath.isEmpty() && SendShow(socketPath)) {
            return ClaimResult::Notified;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return ClaimResult::NoAnswer;
        }
        QThread::msleep(RetryPauseMs);
    }
}

QString SingleInstance::AnnouncedSocketPath() const {
    QFile lock(FLockPath);
    if (!lock.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray line = lock.readLine(MaxAnnouncedPath).trimmed();
    const QString path = QFile::decodeName(line);
    // The first copy may not have written it yet.
    return QDir::isAbsolutePath(path) ? path : QString();
}

bool SingleInstance::SendShow(const QString& socketPath) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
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

void SingleInstance::AnswerClocks(QLocalSocket& socket) {
    if (FClocksAnswer) {
        const std::string answer = FClocksAnswer();
        // Buffered: the event loop sends it, and the socket closes once it has gone.
        socket.write(answer.data(), static_cast<qint64>(answer.size()));
    }
    socket.disconnectFromServer();
}

void SingleInstance::TakeClient(QLocalSocket* socket) {
    if (FClients >= FLimits.MaxClients) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++FClients;
    connect(socket, &QObject::destroyed, this, [this] { --FClients; });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Qt reads no more than this much ahead, so a line without its end costs no more memory.
    socket->setReadBufferSize(FLimits.LineLimit);
    QTimer::singleShot(FLimits.Deadline, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    const auto take = [this, socket] {
        if (socket->canReadLine()) {
            const QByteArray line = socket->readLine(FLimits.LineLimit + 1);
            if (line == ClocksRequest) {
                AnswerClocks(*socket); // closes once the answer has gone; the deadline still holds
                return;
            }
            socket->disconnectFromServer();
            socket->deleteLater();
            if (line == ShowMessage && FOnShow) {
                FOnShow();
            }
        } else if (socket->bytesAvailable() >= FLimits.LineLimit) {
            socket->abort(); // a line longer than any message
            socket->deleteLater();
        }
    };
    connect(socket, &QLocalSocket::readyRead, this, take);
    take(); // the message may be here already
}

bool SingleInstance::Listen(std::function<void()> onShow) {
    FOnShow = std::move(onShow);
    if (FSocketPath.isEmpty()) {
        return false;
    }
    if (!FServer) {
        FServer = new QLocalServer(this);
        FServer->setSocketOptions(QLocalServer::UserAccessOption);
        FServer->setMaxPendingConnections(FLimits.MaxClients);
        connect(FServer, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = FServer->nextPendingConnection()) {
                TakeClient(socket);
            }
        });
    }
    if (FServer->isListening()) {
        return true;
    }
    // This copy holds the settings file's lock, so a socket of this name is left by one that died.
    QLocalServer::removeServer(FSocketPath);
    return FServer->listen(FSocketPath);
}

} // namespace velmora
