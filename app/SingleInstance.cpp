#include "app/SingleInstance.h"

#include "platform/MessageText.h"
#include "platform/NameBytes.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// A folder as a message names it: quoted, with what is wrong with it.
QString FolderState(const QString& folder)
{
    const QFileInfo info(folder);
    const QString quoted = Platform::NameInMessage(folder);
    if (!info.isDir()) return quoted + QStringLiteral(", which is no folder");
    if (!info.isWritable()) return quoted + QStringLiteral(", which it cannot write");
    return quoted;
}

// Why the socket could not be made, naming it and the folders it is made in:
// the runtime folder, else the temporary folder.
QString CannotListen(const QString& name, QString reason)
{
    reason.remove(QStringLiteral("QLocalServer::listen: "));
    const QString temporary = QDir::tempPath();
    const QString socket =
        QDir::isAbsolutePath(name) ? name : (temporary.isEmpty() ? QStringLiteral("/") : temporary + '/') + name;
    // A socket's address holds a path of at most 107 bytes; Qt says only "Name error".
    if (QFile::encodeName(socket).size() > 107) reason = QStringLiteral("its path is too long for a socket");
    QString text =
        QStringLiteral("Tessaly cannot make its instance socket %1: %2. ").arg(Platform::NameInMessage(socket), reason);
    if (QDir::isAbsolutePath(name)) {
        return text + QStringLiteral("It makes it in the runtime folder %1 (XDG_RUNTIME_DIR).")
                          .arg(Platform::NameInMessage(QFileInfo(name).path()));
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString named = qEnvironmentVariable("TMPDIR");
    return text + QStringLiteral("It makes it in the runtime folder (XDG_RUNTIME_DIR), %1, else in the temporary "
                                 "folder (TMPDIR), %2.")
                      .arg(runtime.isEmpty() ? QStringLiteral("which is not set") : FolderState(runtime),
                           FolderState(named.isEmpty() ? QStringLiteral("/tmp") : named));
}

} // namespace

QString SingleInstance::DefaultName()
{
    // One instance per user and settings folder; the socket lives in the
    // user's private runtime folder when there is one.
    const QByteArray profile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toUtf8();
    const QString name =
        QStringLiteral("tessaly-") +
        QString::fromLatin1(QCryptographicHash::hash(profile, QCryptographicHash::Sha256).toHex().left(16));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable()) {
        return QDir(runtime).filePath(name);
    }
    return name;
}

// Listens and answers on the instance's thread: each message is answered as
// soon as it is read, whatever the application's thread is doing, once its
// paths are on their way to the instance's thread.
class SingleInstance::Receiver : public QObject {
public:
    explicit Receiver(SingleInstance* owner) : mOwner(owner)
    {
        mClock.start();
        mStopped->setSingleShot(true);
        connect(mStopped, &QTimer::timeout, this, &Receiver::Resume);
    }
    ~Receiver() override { Stop(); }

    void SetMessageDeadline(int milliseconds) { mDeadlineMs = milliseconds; }

    // On the receiver's thread: false with the system's reason in failure.
    bool Listen(const QString& name, QString* failure)
    {
        Stop();
        // A socket left by an instance that ended without removing it answers nobody.
        QLocalServer::removeServer(name);
        mServer = new QLocalServer(this);
        mServer->setSocketOptions(QLocalServer::UserAccessOption);
        // The server only listens: connections are taken here, each only
        // once there is room for it, the others waiting in the system's queue.
        mServer->setMaxPendingConnections(0);
        mServer->setListenBacklogSize(QueuedConnections);
        if (!mServer->listen(name)) {
            *failure = mServer->errorString();
            Stop();
            return false;
        }
        mWaiting = new QSocketNotifier(mServer->socketDescriptor(), QSocketNotifier::Read, this);
        connect(mWaiting, &QSocketNotifier::activated, this, &Receiver::Accept);
        return true;
    }

    // On the receiver's thread: no later launch is answered again. The
    // socket stays, so that no later launch takes over while this one ends.
    void Close() { mClosed = true; }

private:
    // A launch waits in the system's queue while the receiver holds its
    // connections; a burst of them at once waits there rather than being
    // refused.
    static constexpr int QueuedConnections = 4096;

    // The connections go with the server, which no longer listens.
    void Stop()
    {
        mStopped->stop();
        mConnections.clear();
        delete mWaiting;
        mWaiting = nullptr;
        delete mServer;
        mServer = nullptr;
    }

    // Takes each connection waiting, as long as there is room for it: at
    // most MaxConnections are open at once. Past them, every message already
    // sent is read and answered first, and then the connection idle longest of
    // those that have stopped sending ends; while none has, the others wait.
    void Accept()
    {
        const int listening = static_cast<int>(mServer->socketDescriptor());
        for (;;) {
            pollfd waiting{listening, POLLIN, 0};
            if (::poll(&waiting, 1, 0) != 1 || !(waiting.revents & POLLIN)) return;
            if (!MakeRoom()) return;
            const int descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (descriptor < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                // Out of descriptors: tried again once a connection ends, or after a while.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    mWaiting->setEnabled(false);
                    mStopped->start(StoppedSendingMs);
                }
                return;
            }
            Take(descriptor);
        }
    }

    // Room for one more connection; false, waiting, when every open
    // connection is still sending.
    bool MakeRoom()
    {
        if (mConnections.size() < static_cast<std::size_t>(MaxConnections)) return true;
        TakeWaiting();
        if (mConnections.size() < static_cast<std::size_t>(MaxConnections)) return true;
        const qint64 now = mClock.elapsed();
        const Connection* idlest = nullptr;
        qint64 soonest = std::numeric_limits<qint64>::max();
        for (const Connection& connection : mConnections) {
            if (connection.answered || now - connection.lastBytes >= StoppedSendingMs) {
                if (!idlest || connection.lastBytes < idlest->lastBytes) idlest = &connection;
            } else {
                soonest = std::min(soonest, connection.lastBytes + StoppedSendingMs - now);
            }
        }
        if (idlest) {
            Drop(idlest->socket);
            return true;
        }
        // Looked at again as soon as a connection ends, is answered or stops.
        mWaiting->setEnabled(false);
        mStopped->start(static_cast<int>(soonest));
        return false;
    }

    void Resume()
    {
        if (!mWaiting || mWaiting->isEnabled()) return;
        mStopped->stop();
        mWaiting->setEnabled(true);
    }

    void Take(int descriptor)
    {
        // A child of the server, so that the connections go with it.
        auto* socket = new QLocalSocket(mServer);
        // Bytes are read from the connection only as a whole message's room allows.
        socket->setReadBufferSize(4 + MaxMessageBytes);
        if (!socket->setSocketDescriptor(descriptor)) {
            ::close(descriptor);
            delete socket;
            return;
        }
        mConnections.push_back({socket, mClock.elapsed(), false});
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        deadline->setTimerType(Qt::CoarseTimer);
        connect(deadline, &QTimer::timeout, this, [this, socket] { Drop(socket); });
        deadline->start(mDeadlineMs);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, deadline] {
            if (Connection* connection = Find(socket)) {
                connection->lastBytes = mClock.elapsed();
                connection->answered = false;
            }
            Read(socket, deadline);
        });
    }

    // Reads what each open connection has sent and not yet been read, in the
    // order they were taken, answering each whole message.
    void TakeWaiting()
    {
        std::vector<QLocalSocket*> open;
        for (const Connection& connection : mConnections) open.push_back(connection.socket);
        for (QLocalSocket* socket : open) {
            // A read may end the connection; it is not read again.
            if (Find(socket)) socket->waitForReadyRead(0);
        }
    }

    struct Connection {
        QLocalSocket* socket;
        // On the receiver's clock, when its bytes last came, or when it was taken.
        qint64 lastBytes;
        // Answered, and holding nothing since.
        bool answered;
    };

    Connection* Find(const QLocalSocket* socket)
    {
        const auto at = std::find_if(mConnections.begin(), mConnections.end(),
                                     [socket](const Connection& connection) { return connection.socket == socket; });
        return at == mConnections.end() ? nullptr : &*at;
    }

    // Ends a connection, if it has not ended, and lets it go; a message it
    // has not sent whole is not answered.
    void Drop(QLocalSocket* socket)
    {
        const auto at = std::find_if(mConnections.begin(), mConnections.end(),
                                     [socket](const Connection& connection) { return connection.socket == socket; });
        if (at == mConnections.end()) return;
        mConnections.erase(at);
        socket->abort();
        socket->deleteLater();
        Resume();
    }

    // Takes every whole message the socket holds, each one's taking starting
    // the next one's deadline; a message the limits refuse ends the
    // connection unanswered.
    void Read(QLocalSocket* socket, QTimer* deadline)
    {
        if (mClosed) {
            Drop(socket);
            return;
        }
        bool answered = false;
        while (socket->bytesAvailable() >= 4) {
            const quint32 size = qFromBigEndian<quint32>(socket->peek(4).constData());
            if (size > MaxMessageBytes) {
                Drop(socket);
                return;
            }
            if (socket->bytesAvailable() < 4 + static_cast<qint64>(size)) break;
            socket->skip(4);
            const std::optional<QStringList> paths = ReadPaths(socket->read(size));
            if (!paths) {
                Drop(socket);
                return;
            }
            QStringList absolute;
            for (const QString& path : *paths) {
                if (QDir::isAbsolutePath(path)) absolute << QDir::cleanPath(path);
            }
            // Queued before the answer, so that the paths of every message
            // answered reach the instance's thread in the order received.
            QMetaObject::invokeMethod(
                mOwner, [owner = mOwner, absolute] { emit owner->DocumentsReceived(absolute); }, Qt::QueuedConnection);
            socket->write("1");
            socket->flush();
            deadline->start(mDeadlineMs);
            answered = true;
        }
        // A connection answered that holds nothing more has stopped sending.
        Connection* connection = Find(socket);
        if (answered && connection && socket->bytesAvailable() == 0) {
            connection->answered = true;
            Resume();
        }
    }

    SingleInstance* mOwner;
    QLocalServer* mServer = nullptr;
    // Signals a connection waiting in the system's queue; off while there is no room.
    QSocketNotifier* mWaiting = nullptr;
    // Goes off when the first open connection would have stopped sending; a
    // child, so that it moves to the receiver's thread with it.
    QTimer* mStopped = new QTimer(this);
    QElapsedTimer mClock;
    bool mClosed = false;
    int mDeadlineMs = DefaultMessageDeadlineMs;
    // The connections open, in the order taken.
    std::vector<Connection> mConnections;
};

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), mName(std::move(name)) {}

SingleInstance::~SingleInstance()
{
    if (!mThread) return;
    // The server and its connections end on their own thread, before it stops.
    QMetaObject::invokeMethod(
        mReceiver, [receiver = mReceiver] { delete receiver; }, Qt::BlockingQueuedConnection);
    mThread->quit();
    mThread->wait();
}

bool SingleInstance::Listen()
{
    // Listening would replace the socket of a running instance: ask first.
    {
        QLocalSocket probe;
        probe.connectToServer(mName);
        if (probe.waitForConnected(500)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    if (!mThread) {
        mThread = new QThread(this);
        mThread->setObjectName(QStringLiteral("Instance socket"));
        mReceiver = new Receiver(this);
        mReceiver->SetMessageDeadline(mMessageDeadlineMs);
        mReceiver->moveToThread(mThread);
        mThread->start();
    }
    bool listening = false;
    QString reason;
    QMetaObject::invokeMethod(
        mReceiver, [&] { listening = mReceiver->Listen(mName, &reason); }, Qt::BlockingQueuedConnection);
    mFailure = listening ? QString() : CannotListen(mName, reason);
    return listening;
}

void SingleInstance::SetMessageDeadline(int milliseconds)
{
    mMessageDeadlineMs = milliseconds;
    if (!mThread) return;
    QMetaObject::invokeMethod(
        mReceiver, [receiver = mReceiver, milliseconds] { receiver->SetMessageDeadline(milliseconds); },
        Qt::BlockingQueuedConnection);
}

void SingleInstance::Close()
{
    if (!mThread) return;
    QMetaObject::invokeMethod(
        mReceiver, [receiver = mReceiver] { receiver->Close(); }, Qt::BlockingQueuedConnection);
}

std::optional<QStringList> SingleInstance::ReadPaths(const QByteArray& block)
{
    // A QDataStream QStringList: a 32-bit count, then each text as its 32-bit
    // length in bytes (all ones for a null text) and its UTF-16 units, big-endian.
    if (block.size() > MaxMessageBytes) return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(block.constData());
    qsizetype at = 0;
    const auto word = [&](quint32& value) {
        if (block.size() - at < 4) return false;
        value = qFromBigEndian<quint32>(bytes + at);
        at += 4;
        return true;
    };
    quint32 count = 0;
    // Every path takes at least its length's 4 bytes.
    if (!word(count) || count > static_cast<quint32>(MaxPaths) || count > static_cast<quint64>(block.size() - at) / 4) {
        return std::nullopt;
    }
    QStringList paths;
    paths.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!word(length)) return std::nullopt;
        if (length == 0xFFFFFFFFu) {
            paths.append(QString());
            continue;
        }
        if (length % 2 != 0 || length > static_cast<quint64>(block.size() - at)) return std::nullopt;
        QString path(length / 2, Qt::Uninitialized);
        qFromBigEndian<quint16>(bytes + at, path.size(), path.data());
        at += length;
        paths.append(path);
    }
    return paths;
}

bool SingleInstance::Send(const QStringList& paths, int timeoutMs)
{
    mSendFailure.clear();
    // The paths in order, as many to a message as its limits take.
    QList<QStringList> messages;
    qint64 bytes = 0;
    for (const QString& path : paths) {
        QByteArray one;
        {
            QDataStream out(&one, QIODevice::WriteOnly);
            out << path;
        }
        if (4 + one.size() > MaxMessageBytes) {
            mSendFailure = QStringLiteral("A document's path of %1 characters is longer than the %2 bytes a launch "
                                          "can hand to the running Tessaly; no document was handed over.")
                               .arg(Platform::CountInMessage(path.size()), Platform::CountInMessage(MaxMessageBytes));
            return false;
        }
        if (messages.isEmpty() || messages.last().size() == MaxPaths || bytes + one.size() > MaxMessageBytes) {
            messages.append(QStringList());
            bytes = 4; // the count
        }
        messages.last().append(path);
        bytes += one.size();
    }
    if (messages.isEmpty()) {
        messages.append(QStringList());
    }
    qsizetype handed = 0;
    for (const QStringList& message : messages) {
        QByteArray block;
        {
            QDataStream out(&block, QIODevice::WriteOnly);
            out << message;
        }
        if (!SendMessage(block, timeoutMs)) {
            mSendFailure = QStringLiteral("The running Tessaly did not answer; %1 of the %2 documents were handed "
                                          "over.")
                               .arg(Platform::CountInMessage(handed), Platform::CountInMessage(paths.size()));
            return false;
        }
        handed += message.size();
    }
    return true;
}

bool SingleInstance::SendMessage(const QByteArray& block, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(mName);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    QByteArray message;
    QDataStream frame(&message, QIODevice::WriteOnly);
    frame << static_cast<quint32>(block.size());
    message += block;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    // The instance answers one byte once it has taken the paths.
    const bool answered = socket.waitForReadyRead(timeoutMs) && socket.read(1) == "1";
    socket.disconnectFromServer();
    return answered;
}
