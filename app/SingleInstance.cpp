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
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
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

// The quit signals caught, and those the application has handled: the
// instances are held while some are not handled. An answer is written only
// between the receiver's marking it as on its way and its looking at the
// signals again; a signal's handler waits for those on their way, so that
// once it has returned no answer is written.
std::atomic<quint64> sQuitSignalsCaught{0};
std::atomic<quint64> sQuitSignalsHandled{0};
std::atomic<int> sAnswersOnTheirWay{0};
static_assert(std::atomic<quint64>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

bool QuitSignalPending() noexcept
{
    return sQuitSignalsCaught.load() != sQuitSignalsHandled.load();
}

// The quit signals, which no receiver's thread takes: a handler waiting for
// an answer on its way never runs on the thread writing it.
sigset_t QuitSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signal);
    return set;
}

} // namespace

// Filled on the receiver's thread, emptied on the instance's. A message joins
// before its answer is written, so that the event emitting it is on its way
// first, and leaves again when the answer could not be written, both under
// the lock: the instance's thread sees only messages whose answer is known.
struct SingleInstance::Inbox {
    struct Message {
        quint64 number;
        QStringList paths;
    };
    std::mutex mutex;
    std::deque<Message> messages;
    // The number of the last message read.
    quint64 read = 0;
    // An emission is queued on the instance's thread.
    bool posted = false;
};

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
    Receiver(SingleInstance* owner, const Options& options)
        : mOwner(owner), mDeadlineMs(options.messageDeadlineMs), mStoppedSendingMs(options.stoppedSendingMs),
          mGiveWayMs(options.giveWayMs)
    {
        mClock.start();
        mRetry->setSingleShot(true);
        connect(mRetry, &QTimer::timeout, this, &Receiver::Resume);
        mRevisit->setInterval(RevisitMs);
        connect(mRevisit, &QTimer::timeout, this, &Receiver::Revisit);
    }
    ~Receiver() override { Stop(); }

    // On the receiver's thread: false with the system's reason in failure.
    bool Listen(const QString& name, QString* failure)
    {
        Stop();
        // A socket left by an instance that ended without removing it answers nobody.
        QLocalServer::removeServer(name);
        mServer = new QLocalServer(this);
        mServer->setSocketOptions(QLocalServer::UserAccessOption);
        // The server only listens: connections are taken here.
        mServer->setMaxPendingConnections(0);
        mServer->setListenBacklogSize(QueuedConnections);
        if (!mServer->listen(name)) {
            *failure = mServer->errorString();
            Stop();
            return false;
        }
        // Connections take at most a quarter of the descriptors the process may open.
        rlimit descriptors{};
        mMaxOpen = MaxOpenConnections;
        if (::getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY) {
            mMaxOpen = std::clamp<std::size_t>(descriptors.rlim_cur / 4, MaxHeldMessages, MaxOpenConnections);
        }
        mWaiting = new QSocketNotifier(mServer->socketDescriptor(), QSocketNotifier::Read, this);
        connect(mWaiting, &QSocketNotifier::activated, this, &Receiver::Accept);
        return true;
    }

    // On the receiver's thread: no connection is taken or read until
    // Release, so no launch is answered; each waits with its bytes left with
    // the system.
    void Hold()
    {
        mHeld = true;
        if (mWaiting) mWaiting->setEnabled(false);
        mRetry->stop();
    }

    // On the receiver's thread: the hold ends.
    void Release()
    {
        mHeld = false;
        ServeAgain();
    }

    // On the receiver's thread: unless still held or closed, every connection
    // is served again, in the order taken, and the waiting ones taken.
    void ServeAgain()
    {
        if (Held() || mClosed) return;
        std::vector<quint64> ids;
        for (const std::unique_ptr<Connection>& connection : mConnections) ids.push_back(connection->id);
        for (const quint64 id : ids) {
            if (Connection* connection = Find(id)) Serve(connection);
        }
        Resume();
    }

    // On the receiver's thread: no later launch is answered again; each
    // connection open, and each that comes, ends unanswered at once. The
    // socket stays, so that no later launch takes over while this one ends.
    void Close()
    {
        mClosed = true;
        mHeld = false;
        while (!mConnections.empty()) End(mConnections.front().get());
        Resume();
    }

private:
    bool Held() const { return mHeld || QuitSignalPending(); }

    // A launch waits in the system's queue while the receiver has no room
    // for its connection; a burst of them at once waits there rather than
    // being refused.
    static constexpr int QueuedConnections = 4096;
    // How often the connections whose bytes are left with the system are
    // looked at again.
    static constexpr int RevisitMs = 20;

    struct Connection {
        quint64 id;
        int descriptor;
        // Enabled while the connection's bytes are read as they come.
        QSocketNotifier* readable;
        QTimer* deadline;
        // The part of a message read into a place; empty without one.
        QByteArray held;
        bool placed = false;
        // The bytes left with the system when last looked at.
        int waiting = 0;
        // On the receiver's clock, when its bytes last came, or when it was taken.
        qint64 lastBytes = 0;
        // When its message not yet answered began: when it was taken or last answered.
        qint64 begun = 0;
        // Answered, and holding nothing since.
        bool answered = false;
        // A whole message read and not answered, the instance held as its
        // answer was about to be written; answered first once served again.
        QByteArray unanswered;
    };

    // The connections end with the server, which no longer listens.
    void Stop()
    {
        mRetry->stop();
        mRevisit->stop();
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            delete connection->readable;
            delete connection->deadline;
            ::close(connection->descriptor);
        }
        mConnections.clear();
        delete mWaiting;
        mWaiting = nullptr;
        delete mServer;
        mServer = nullptr;
    }

    // Takes each connection waiting, as long as there is room for it: at
    // most mMaxOpen are open at once. Past them, every message already sent
    // is read and answered first, and then the connection idle longest of
    // those that have stopped sending ends, else the one open longest without
    // finishing once it has been open GiveWayMs; until then the others wait.
    void Accept()
    {
        // Closed, every connection waiting is ended at once, held or not.
        if (Held() && !mClosed) {
            mWaiting->setEnabled(false);
            return;
        }
        const int listening = static_cast<int>(mServer->socketDescriptor());
        for (;;) {
            pollfd waiting{listening, POLLIN, 0};
            if (::poll(&waiting, 1, 0) != 1 || !(waiting.revents & POLLIN)) return;
            if (!mClosed && !MakeRoom()) return;
            const int descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (descriptor < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                // Out of descriptors: tried again once a connection ends, or after a while.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    mWaiting->setEnabled(false);
                    mRetry->start(mStoppedSendingMs);
                }
                return;
            }
            // Closed: ended unanswered at once.
            if (mClosed) {
                ::close(descriptor);
                continue;
            }
            Take(descriptor);
        }
    }

    bool Stopped(const Connection& connection, qint64 now) const
    {
        return connection.answered || now - connection.lastBytes >= mStoppedSendingMs;
    }

    // Room for one more connection; false, waiting, while every open
    // connection is still sending and none has been open GiveWayMs.
    bool MakeRoom()
    {
        if (mConnections.size() < mMaxOpen) return true;
        ServeSending();
        if (mConnections.size() < mMaxOpen) return true;
        const qint64 now = mClock.elapsed();
        Connection* idlest = nullptr;
        Connection* longest = nullptr;
        qint64 soonest = std::numeric_limits<qint64>::max();
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            if (Stopped(*connection, now)) {
                if (!idlest || connection->lastBytes < idlest->lastBytes) idlest = connection.get();
            } else {
                soonest = std::min(soonest, connection->lastBytes + mStoppedSendingMs - now);
                if (!longest || connection->begun < longest->begun) longest = connection.get();
            }
        }
        if (!idlest && longest && now - longest->begun >= mGiveWayMs) idlest = longest;
        if (idlest) {
            End(idlest);
            return true;
        }
        if (longest) soonest = std::min(soonest, longest->begun + mGiveWayMs - now);
        // Looked at again as soon as a connection ends, or when the first would
        // have stopped or may give way.
        mWaiting->setEnabled(false);
        mRetry->start(static_cast<int>(std::max<qint64>(soonest, 1)));
        return false;
    }

    void Resume()
    {
        if (!mWaiting || mWaiting->isEnabled()) return;
        mRetry->stop();
        mWaiting->setEnabled(true);
    }

    void Take(int descriptor)
    {
        auto connection = std::make_unique<Connection>();
        const quint64 id = ++mTaken;
        connection->id = id;
        connection->descriptor = descriptor;
        connection->lastBytes = mClock.elapsed();
        connection->begun = connection->lastBytes;
        connection->readable = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        connect(connection->readable, &QSocketNotifier::activated, this, [this, id] {
            if (Connection* open = Find(id)) Serve(open);
        });
        connection->deadline = new QTimer(this);
        connection->deadline->setSingleShot(true);
        connection->deadline->setTimerType(Qt::CoarseTimer);
        connect(connection->deadline, &QTimer::timeout, this, [this, id] {
            if (Connection* open = Find(id)) End(open);
        });
        connection->deadline->start(mDeadlineMs);
        mConnections.push_back(std::move(connection));
    }

    Connection* Find(quint64 id) const
    {
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            if (connection->id == id) return connection.get();
        }
        return nullptr;
    }

    // Serves every connection with bytes waiting, in the order taken.
    void ServeSending()
    {
        std::vector<pollfd> descriptors;
        std::vector<quint64> ids;
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            descriptors.push_back({connection->descriptor, POLLIN, 0});
            ids.push_back(connection->id);
        }
        if (::poll(descriptors.data(), descriptors.size(), 0) <= 0) return;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (!descriptors[i].revents) continue;
            // Serving one may end another; it is not served again.
            if (Connection* connection = Find(ids[i])) Serve(connection);
        }
    }

    // Serves the connections whose part of a message is left with the system.
    void Revisit()
    {
        mRevisitQueued = false;
        std::vector<quint64> left;
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            if (!connection->readable->isEnabled()) left.push_back(connection->id);
        }
        for (const quint64 id : left) {
            if (Connection* connection = Find(id)) Serve(connection);
        }
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            if (!connection->readable->isEnabled()) return;
        }
        mRevisit->stop();
    }

    void QueueRevisit()
    {
        if (mRevisitQueued || !mRevisit->isActive()) return;
        mRevisitQueued = true;
        QMetaObject::invokeMethod(this, &Receiver::Revisit, Qt::QueuedConnection);
    }

    // Ends a connection, if it has not ended, and lets it go; a message it
    // has not sent whole is not answered.
    void End(Connection* connection)
    {
        const auto at =
            std::find_if(mConnections.begin(), mConnections.end(),
                         [connection](const std::unique_ptr<Connection>& open) { return open.get() == connection; });
        if (at == mConnections.end()) return;
        const std::unique_ptr<Connection> ended = std::move(*at);
        mConnections.erase(at);
        // Either may be where this is called from.
        ended->readable->setEnabled(false);
        ended->readable->deleteLater();
        ended->deadline->stop();
        ended->deadline->deleteLater();
        ::close(ended->descriptor);
        Resume();
        if (ended->placed) QueueRevisit();
    }

    // A place for a connection's part of a message: one free, else that of
    // the connection idle longest of those holding one that have stopped
    // sending, else that of the one open longest without finishing, if it was
    // opened before the one asking and has been open GiveWayMs. False when
    // no place is to be had.
    bool Place(const Connection* asking)
    {
        // Connections taken within one tick of the clock began in the order taken.
        const auto before = [](const Connection& one, const Connection& other) {
            return one.begun < other.begun || (one.begun == other.begun && one.id < other.id);
        };
        const qint64 now = mClock.elapsed();
        int placed = 0;
        Connection* idlest = nullptr;
        Connection* longest = nullptr;
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            if (!connection->placed) continue;
            ++placed;
            if (connection.get() == asking) continue;
            // Bytes that came and are not yet read are its sending.
            pollfd sending{connection->descriptor, POLLIN, 0};
            if (now - connection->lastBytes < mStoppedSendingMs || ::poll(&sending, 1, 0) == 1) {
                if (before(*connection, *asking) && now - connection->begun >= mGiveWayMs &&
                    (!longest || before(*connection, *longest))) {
                    longest = connection.get();
                }
                continue;
            }
            if (!idlest || connection->lastBytes < idlest->lastBytes) idlest = connection.get();
        }
        if (placed < MaxHeldMessages) return true;
        if (!idlest) idlest = longest;
        if (!idlest) return false;
        End(idlest);
        return true;
    }

    // Reads what the connection has sent: each whole message is taken and
    // answered, those left with the system read whole at once; the part of
    // one is read only into a place, else left with the system until one is
    // free. A message the limits refuse ends the connection unanswered.
    // False when the connection ended.
    bool Serve(Connection* connection)
    {
        if (mClosed) {
            End(connection);
            return false;
        }
        // Served again on release.
        if (Held()) {
            connection->readable->setEnabled(false);
            return true;
        }
        if (!connection->unanswered.isEmpty()) {
            const QByteArray message = std::exchange(connection->unanswered, {});
            if (!Answer(connection, message)) return false;
            if (!connection->unanswered.isEmpty()) return true;
        }
        const int descriptor = connection->descriptor;
        for (;;) {
            if (connection->placed) {
                const qsizetype have = connection->held.size();
                const qsizetype wanted =
                    have < 4 ? 4 - have : 4 + qFromBigEndian<quint32>(connection->held.constData()) - have;
                connection->held.resize(have + wanted);
                const ssize_t read = ::recv(descriptor, connection->held.data() + have, wanted, 0);
                connection->held.resize(have + std::max<ssize_t>(read, 0));
                if (read < 0 && errno == EINTR) continue;
                if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                if (read <= 0) {
                    End(connection);
                    return false;
                }
                connection->lastBytes = mClock.elapsed();
                connection->answered = false;
                if (connection->held.size() == 4) {
                    const quint32 size = qFromBigEndian<quint32>(connection->held.constData());
                    if (size > MaxMessageBytes) {
                        End(connection);
                        return false;
                    }
                    connection->held.reserve(4 + size);
                }
                if (connection->held.size() < 4 ||
                    connection->held.size() < 4 + qFromBigEndian<quint32>(connection->held.constData())) {
                    continue;
                }
                const QByteArray message = std::exchange(connection->held, {});
                connection->placed = false;
                connection->waiting = 0;
                QueueRevisit();
                if (!Answer(connection, message)) return false;
                if (!connection->unanswered.isEmpty()) return true;
                continue;
            }
            int waiting = 0;
            if (::ioctl(descriptor, FIONREAD, &waiting) != 0) {
                End(connection);
                return false;
            }
            if (waiting == 0) {
                char byte = 0;
                const ssize_t peeked = ::recv(descriptor, &byte, 1, MSG_PEEK);
                if (peeked < 0 && errno == EINTR) continue;
                // Ended by the launch, or failed.
                if (peeked >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    End(connection);
                    return false;
                }
                connection->waiting = 0;
                break;
            }
            connection->answered = false;
            if (waiting != connection->waiting) {
                connection->waiting = waiting;
                connection->lastBytes = mClock.elapsed();
            }
            char bytes[4];
            const ssize_t peeked = waiting >= 4 ? ::recv(descriptor, bytes, 4, MSG_PEEK) : 0;
            if (peeked < 0 && errno == EINTR) continue;
            if (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                End(connection);
                return false;
            }
            if (peeked == 4) {
                const quint32 size = qFromBigEndian<quint32>(bytes);
                if (size > MaxMessageBytes) {
                    End(connection);
                    return false;
                }
                if (waiting >= 4 + static_cast<qint64>(size)) {
                    QByteArray message(4 + size, Qt::Uninitialized);
                    for (qsizetype got = 0; got < message.size();) {
                        const ssize_t read = ::recv(descriptor, message.data() + got, message.size() - got, 0);
                        if (read < 0 && errno == EINTR) continue;
                        if (read <= 0) {
                            End(connection);
                            return false;
                        }
                        got += read;
                    }
                    connection->waiting = waiting - static_cast<int>(message.size());
                    if (!Answer(connection, message)) return false;
                    if (!connection->unanswered.isEmpty()) return true;
                    continue;
                }
            }
            // Part of a message: read on in a place, or left with the system until one is free.
            if (!Place(connection)) {
                connection->readable->setEnabled(false);
                if (!mRevisit->isActive()) mRevisit->start();
                return true;
            }
            connection->placed = true;
        }
        connection->readable->setEnabled(true);
        return true;
    }

    // Takes a whole message, its size first: its paths are on their way to
    // the instance's thread before it is answered, and are emitted there only
    // once the answer was written to the launch; each one's taking starts the
    // next one's deadline. The hold is looked at as the answer is written: a
    // message whose answer the hold stops is kept unanswered in the
    // connection, which is read no further until served again. False when
    // the connection ended.
    bool Answer(Connection* connection, const QByteArray& message)
    {
        const std::optional<QStringList> paths =
            ReadPaths(QByteArray::fromRawData(message.constData() + 4, message.size() - 4));
        if (!paths) {
            End(connection);
            return false;
        }
        QStringList absolute;
        for (const QString& path : *paths) {
            if (QDir::isAbsolutePath(path)) absolute << QDir::cleanPath(path);
        }
        // In the inbox before the answer, so that the paths of every message
        // answered reach the instance's thread in the order received; taken
        // out again when the launch cannot be told (it has ended, or withdrawn
        // the message when its wait ran out).
        Inbox& inbox = *mOwner->mInbox;
        bool told = false;
        bool held = false;
        {
            // The answer is a byte sent without waiting, so the lock is held
            // no longer than that.
            const std::lock_guard lock(inbox.mutex);
            inbox.messages.push_back({inbox.read + 1, std::move(absolute)});
            if (!std::exchange(inbox.posted, true)) {
                QMetaObject::invokeMethod(
                    mOwner, [owner = mOwner] { owner->EmitReceived(); }, Qt::QueuedConnection);
            }
            sAnswersOnTheirWay.fetch_add(1);
            held = Held();
            if (!held) told = ::send(connection->descriptor, "1", 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
            sAnswersOnTheirWay.fetch_sub(1);
            if (told) {
                ++inbox.read;
            } else {
                inbox.messages.pop_back();
            }
        }
        if (held) {
            connection->unanswered = message;
            connection->readable->setEnabled(false);
            return true;
        }
        if (!told) {
            End(connection);
            return false;
        }
        connection->deadline->start(mDeadlineMs);
        connection->answered = true;
        connection->begun = mClock.elapsed();
        return true;
    }

    SingleInstance* mOwner;
    QLocalServer* mServer = nullptr;
    // Signals a connection waiting in the system's queue; off while there is no room.
    QSocketNotifier* mWaiting = nullptr;
    // Children, so that they move to the receiver's thread with it. Goes off
    // when the first open connection would have stopped sending.
    QTimer* mRetry = new QTimer(this);
    // Runs while a connection's part of a message is left with the system.
    QTimer* mRevisit = new QTimer(this);
    bool mRevisitQueued = false;
    QElapsedTimer mClock;
    bool mHeld = false;
    bool mClosed = false;
    const int mDeadlineMs;
    const int mStoppedSendingMs;
    const int mGiveWayMs;
    quint64 mTaken = 0;
    std::size_t mMaxOpen = MaxOpenConnections;
    // The connections open, in the order taken.
    std::vector<std::unique_ptr<Connection>> mConnections;
};

SingleInstance::SingleInstance(QString name, QObject* parent) : SingleInstance(std::move(name), Options(), parent) {}

SingleInstance::SingleInstance(QString name, Options options, QObject* parent)
    : QObject(parent), mName(std::move(name)), mOptions(std::move(options)), mInbox(std::make_unique<Inbox>())
{
}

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
        mReceiver = new Receiver(this, mOptions);
        mReceiver->moveToThread(mThread);
        // The thread starts with the signal mask of the one starting it.
        const sigset_t quitSignals = QuitSignalSet();
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, &quitSignals, &mask);
        mThread->start();
        pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    }
    bool listening = false;
    QString reason;
    QMetaObject::invokeMethod(
        mReceiver, [&] { listening = mReceiver->Listen(mName, &reason); }, Qt::BlockingQueuedConnection);
    mFailure = listening ? QString() : CannotListen(mName, reason);
    return listening;
}

void SingleInstance::EmitReceived()
{
    quint64 last = 0;
    {
        const std::lock_guard lock(mInbox->mutex);
        mInbox->posted = false;
        last = mInbox->read;
    }
    // One at a time, so that a handler running an event loop of its own
    // (which may emit the later ones) keeps them in order.
    for (;;) {
        QStringList paths;
        {
            const std::lock_guard lock(mInbox->mutex);
            if (mInbox->messages.empty() || mInbox->messages.front().number > last) return;
            paths = std::move(mInbox->messages.front().paths);
            mInbox->messages.pop_front();
        }
        emit DocumentsReceived(paths);
    }
}

void SingleInstance::Hold()
{
    // Blocking: once the receiver's thread has run it, no answer is being written.
    if (mHolds++ > 0 || !mThread) return;
    QMetaObject::invokeMethod(
        mReceiver, [receiver = mReceiver] { receiver->Hold(); }, Qt::BlockingQueuedConnection);
}

void SingleInstance::Release()
{
    if (mHolds == 0 || --mHolds > 0 || !mThread) return;
    QMetaObject::invokeMethod(
        mReceiver, [receiver = mReceiver] { receiver->Release(); }, Qt::BlockingQueuedConnection);
}

void SingleInstance::HoldForQuitSignal() noexcept
{
    sQuitSignalsCaught.fetch_add(1);
    // An answer a receiver marked as on its way before it could see the
    // signal is written before the handler returns.
    while (sAnswersOnTheirWay.load() > 0) {
    }
}

quint64 SingleInstance::QuitSignalsCaught() noexcept
{
    return sQuitSignalsCaught.load();
}

void SingleInstance::EndQuitSignalHold(SingleInstance* instance, quint64 caught)
{
    quint64 handled = sQuitSignalsHandled.load();
    while (handled < caught && !sQuitSignalsHandled.compare_exchange_weak(handled, caught)) {
    }
    if (QuitSignalPending() || !instance || !instance->mThread) return;
    QMetaObject::invokeMethod(
        instance->mReceiver, [receiver = instance->mReceiver] { receiver->ServeAgain(); },
        Qt::BlockingQueuedConnection);
}

void SingleInstance::Close()
{
    mHolds = 0;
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
    // A write to an instance that has just ended fails, rather than ending
    // the launch with SIGPIPE: the signal is held on this thread meanwhile,
    // and one the writes raised is taken before it is let through again.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &mask);
    sigset_t pending;
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    const auto restore = qScopeGuard([&] {
        sigpending(&pending);
        if (!pendingBefore && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            while (sigtimedwait(&brokenPipe, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    });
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
    if (socket.waitForReadyRead(timeoutMs)) {
        const bool answered = socket.read(1) == "1";
        socket.disconnectFromServer();
        return answered;
    }
    if (mOptions.withdrawn) mOptions.withdrawn(Withdrawal::WaitRanOut);
    // Withdrawn: once nothing more can be received, an answer the instance
    // could write is already here, and any later one fails to be written
    // (which tells the instance to take nothing of the message).
    const int descriptor = static_cast<int>(socket.socketDescriptor());
    if (descriptor < 0 || ::shutdown(descriptor, SHUT_RD) != 0) return false;
    char answer = 0;
    const bool answered = ::recv(descriptor, &answer, 1, MSG_DONTWAIT) == 1 && answer == '1';
    if (mOptions.withdrawn) mOptions.withdrawn(Withdrawal::AnswerLookedFor);
    socket.abort();
    return answered;
}
