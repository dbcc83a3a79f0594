#pragma once
// One running instance per profile: the first launch takes the profile's
// instance lock and, holding it, listens on a local socket that only its user
// may open, naming the socket in the lock file; a later launch, finding the
// lock held, hands its documents' absolute paths to the socket the lock names
// and ends. The lock is let go as the process ends, however it ends. The
// instance reads and answers later launches on a thread of its own, so that a
// launch is answered however busy the application is; the documents reach
// the application's thread in order.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QThread;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket name of this profile's instance.
    static QString DefaultName();
    // The lock file of this profile's instance, in the profile's own folder,
    // which a launch finds whatever runtime folder it was given.
    static QString DefaultLockFile();

    // The periods the instance keeps to (the constants below give their defaults).
    struct Options {
        // The deadline of one message.
        int messageDeadlineMs = DefaultMessageDeadlineMs;
        // How long a connection sends nothing before it has stopped sending,
        // and how long one still sending is open before it gives way.
        int stoppedSendingMs = StoppedSendingMs;
        int giveWayMs = GiveWayMs;
        // How often the holder looks at its lock file and socket where the
        // system gives no watch of their folders, or while no socket of its
        // own stands; and how often while they are watched, as a change
        // behind a mount (a network or FUSE folder) sends no event.
        int keepCheckMs = KeepCheckMs;
        int watchedCheckMs = WatchedCheckMs;
        // For tests: the clock in milliseconds the holder judges its
        // socket's settling and its tries by (none: a monotonic one), which
        // it then reads at least every ManualClockLookMs; and a call on its
        // thread after each look at its lock file and socket.
        std::function<qint64()> clock;
        std::function<void()> looked;
    };

    // An instance listening on the socket name (a path, or a name in the
    // temporary folder), under the lock file given.
    SingleInstance(QString name, QString lockFile, Options options, QObject* parent = nullptr);

    ~SingleInstance() override;

    // Takes the lock and listens for later launches. False when another
    // instance holds the lock: once it listens (a launch waits for that, at
    // most WaitForHolderMs, past a name written before its socket is bound),
    // Send hands paths to the socket it named, or,
    // where the lock file names none (its holder cannot write it), to the
    // socket name or to an instance socket of the profile that the system
    // lists listening, whose process holds the lock file open. A listener
    // is the instance only where its process, as the system names it for
    // the connection, holds that socket and the lock file open (where there
    // is no lock, runs this program): another program listening at a name
    // is sent nothing, and a start goes on as the instance beside it. False too
    // when an instance listens that the lock does not lead to (the lock
    // file names its socket, or the system lists it and its process holds
    // the lock file or one removed from its path), which Send then hands
    // them to; or when the socket cannot be made or the
    // lock file is a symbolic link or cannot be read, or the socket name is
    // no socket's path, or a listener there cannot be judged (a call the
    // judgement rests on failed; ListenFailure then says why). Only the lock's holder makes, replaces
    // or removes its socket. Where another's file holds the socket name (a
    // folder others write in), or a listener its lock does not lead to (not
    // an instance: it is sent nothing), the socket is made in a folder of
    // this user's alone beside it, whose name nobody can foresee, and the lock
    // file names it (where no such folder's socket fits an address, the
    // socket stays under the name of its own it binds first, beside the
    // name); where no socket can be made at all, the holder goes on without one,
    // as SocketFailure says, and keeps trying. A lock file that cannot be
    // made or written is locked through reading; where no lock can be had at
    // all, the instance listens at its socket name alone, as LockFailure
    // says. While it listens, the holder takes its lock file again once it is
    // removed or replaced (where another has taken the new one first, naming
    // its socket there and trying it ever more seldom, at most a second
    // apart, until it is let go; where the system has no lock to give on it,
    // trying again only once another file takes its place). It knows its
    // socket and the socket's folder by path and identity: once the socket
    // at the path is no longer its own, it makes it again, and once the
    // folder at the path is no longer the one it was made in (removed, or
    // another made there), it lets the old socket go and makes it again as
    // soon as a folder stands at the path. A socket removed from a folder
    // that still stands is made again SettleMs after it was found missing,
    // or after the last removal of a name that stood in the folder as it
    // went, made while no name made since stood there: a folder being
    // emptied (as rm -rf empties it) puts it off however long its emptying
    // goes on, so that a folder being removed whole is not kept from going,
    // while a name of another's made there tells that the folder is not
    // being emptied. It is back within SocketBackMs of the later of the two,
    // whatever other programs make or remove in the folder, however many
    // names it held; a try that fails is made again ever more seldom, at
    // most MaxTryAgainMs apart. A socket let go keeps its queue until the
    // launches waiting there are taken. The folder of its own, and each name
    // it binds a socket under first, are named in the lock file before they
    // are made, so that a start after a holder killed finds them and removes
    // them. Only changes to its own names wake it. It looks at them every
    // WatchedCheckMs while watched, and every KeepCheckMs where the system
    // gives no watch of those folders or no socket stands.
    bool Listen();
    // Why the instance listens without a lock; empty where it holds one.
    QString LockFailure() const { return mLockFailure; }
    // Why the holder went on without a socket for later launches, as Listen
    // found it; empty where it listens on one.
    QString SocketFailure() const { return mSocketFailure; }
    // Why the last Listen could not take the lock or make the socket: the
    // file, the system's reason and the folders it was looked for in, quoted;
    // empty when it listens or another instance holds the lock.
    QString ListenFailure() const { return mFailure; }
    // What a later launch sends: a 32-bit size, then its paths as a QDataStream
    // QStringList. One message holds at most MaxPaths paths in at most
    // MaxMessageBytes bytes after the size; the instance refuses a larger one.
    static constexpr qint64 MaxMessageBytes = 1 << 20;
    static constexpr int MaxPaths = 1000;
    // A later launch is answered on one of at most MaxOpenConnections
    // connections open at once (a quarter of the descriptors the process may
    // open, where that is fewer); the launches past them wait in the system's
    // queue. A whole message a connection has sent is read and answered at
    // once; the part of one is read into one of MaxHeldMessages places, each
    // holding at most one message's bytes, and is otherwise left with the
    // system until a place is free. Every message already sent is read and
    // answered before a connection ends for room: the one idle longest of
    // those that have stopped sending (answered and holding nothing, or
    // sending nothing for StoppedSendingMs), else, when every one is still
    // sending, the one open longest without finishing its message, once it
    // has been open GiveWayMs, so that connections trickling their bytes
    // cannot keep a launch waiting past its wait. That is the rule both to
    // take another connection and to give a place to another (which gives
    // way only to one opened after it). A connection that has not sent its
    // next whole message within the deadline of one message is ended
    // unanswered.
    static constexpr int MaxOpenConnections = 256;
    static constexpr int MaxHeldMessages = 8;
    static constexpr int StoppedSendingMs = 500;
    static constexpr int GiveWayMs = 1000;
    static constexpr int DefaultMessageDeadlineMs = 10000;
    static constexpr int KeepCheckMs = 2000;
    static constexpr int WatchedCheckMs = 5000;
    static constexpr int SettleMs = 250;
    static constexpr int SocketBackMs = 2 * SettleMs;
    static constexpr int MaxTryAgainMs = 2000;
    static constexpr int ManualClockLookMs = 5;

    // How long a launch waits for each step of handing a message over.
    static constexpr int DefaultWaitMs = 3000;
    // How long a launch that finds the lock held waits for its holder to listen.
    static constexpr int WaitForHolderMs = 10000;
    // A connection trickling its bytes gives way well inside a launch's wait.
    static_assert(GiveWayMs + StoppedSendingMs < DefaultWaitMs);

    // Hands paths to the listening instance (the one whose socket the lock
    // names, else the socket name given), in as many messages as the limits
    // ask, in order, once the listener is known to be the instance as Listen
    // judges it; false when not every path was taken (SendFailure then says
    // how many were, and why not the others: no answer, another program
    // listening there, or a call the judgement rests on that failed). A message whose answer has
    // not come within the wait is withdrawn: the instance, told so by its
    // answer failing, takes none of its paths. Where the holder that Listen
    // found answering has no socket at that path as a message connects (its
    // folder removed, and the socket not yet made again), the launch waits
    // for it within the same wait.
    bool Send(const QStringList& paths, int timeoutMs = DefaultWaitMs);
    QString SendFailure() const { return mSendFailure; }

    // The paths of a message's bytes after its size; none for bytes that are
    // no such list or that the limits refuse. The counts the bytes give are
    // judged before any room is made for what they count.
    static std::optional<QStringList> ReadPaths(const QByteArray& block);

    // While the application may be quitting: no later launch is answered,
    // each waiting (within its own wait) for Release to answer it or Close to
    // tell it that nothing was handed over. Holds nest; once Hold has
    // returned, no answer is written until the last Release. A hold made
    // before Listen holds the instance from its first connection on.
    void Hold();
    void Release();
    // From a quit signal's handler (async-signal-safe): every instance of the
    // process is held from the signal on, as Hold holds it, until the
    // application has handled the signal and ends the hold, the instance
    // given (when there is one) answering again unless held otherwise.
    // A signal caught while the application handles an earlier one keeps the
    // hold: EndQuitSignalHold ends it only for the signals caught up to the
    // count QuitSignalsCaught gave as the handling began. Once the handler
    // has returned, no instance writes an answer until the hold ends.
    static void HoldForQuitSignal() noexcept;
    static quint64 QuitSignalsCaught() noexcept;
    static void EndQuitSignalHold(SingleInstance* instance, quint64 caught);
    // Stops answering later launches, as the application ends: a launch
    // waiting and every one after it is told at once that it was not
    // answered, rather than answered and its documents never opened.
    void Close();

signals:
    // Emitted on the thread the instance lives in, once for each message
    // whose answer reached its launch, in the order they were received. The
    // event that emits it is queued there before the launch is answered.
    void DocumentsReceived(const QStringList& paths);

private:
    class Receiver;
    // The messages read and not yet emitted, shared with the receiver's
    // thread: each held once, however many wait.
    struct Inbox;
    // On the instance's thread: emits every message received up to now whose
    // answer is known, in order.
    void EmitReceived();
    // Sends one message over a connection of its own; true once it is taken.
    bool SendMessage(const QByteArray& block, int timeoutMs);

    // The socket a launch hands its paths to: the holder's that the last
    // Listen found, else the one the lock file names, else the socket name.
    QString Peer() const;

    QString mName;
    QString mLockFile;
    Options mOptions;
    // The lock file, open from the first Listen; held while this instance listens.
    int mLock = -1;
    // The lock file was opened for writing: it names the socket.
    bool mLockWritable = false;
    QString mLockFailure;
    bool mListening = false;
    // The socket file this instance made (none: the identity 0), removed as
    // it ends if it is still that one; its path is the one it is made at.
    QByteArray mSocketPath;
    quint64 mSocketDevice = 0;
    quint64 mSocketNode = 0;
    // The folder it was made in, as it was then (none: 0).
    quint64 mFolderDevice = 0;
    quint64 mFolderNode = 0;
    // The folder of this user's alone that holds it, where another's file
    // holds the socket name; removed as it ends.
    QByteArray mPrivateFolder;
    QString mSocketFailure;
    // The holder's socket, found by the last Listen.
    QString mPeer;
    int mHolds = 0;
    QString mFailure;
    QString mSendFailure;
    // Why the holder was not found, or its socket not handed the documents:
    // what listens there is another program, or could not be judged.
    QString mPeerFailure;
    QThread* mThread = nullptr;
    Receiver* mReceiver = nullptr;
    std::unique_ptr<Inbox> mInbox;
};
