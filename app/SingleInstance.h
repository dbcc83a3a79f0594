#pragma once
// One running instance per profile: the instance is the process that holds
// the profile's lock, an exclusive flock on the settings folder that holds
// the lock file, which the system lets go as the process ends, however it
// ends. Holding it, the instance listens on a socket at an abstract address
// (no file: nothing done to a folder removes it) whose name it draws at
// random and writes in the lock file, readable by this user alone. A later
// launch, finding the lock held, reads the name there, connects, and hands
// its documents' absolute paths over once the process at the other end is
// known by its credentials to be the lock's holder. The instance reads and
// answers later launches on a thread of its own, so that a launch is
// answered however busy the application is; the documents reach the
// application's thread in order.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QThread;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The lock file of this profile's instance, in the profile's own folder.
    static QString DefaultLockFile();

    // The periods the instance keeps to (the constants below give their defaults).
    struct Options {
        // The deadline of one message.
        int messageDeadlineMs = DefaultMessageDeadlineMs;
        // How long a connection sends nothing before it has stopped sending,
        // and how long one still sending is open before it gives way.
        int stoppedSendingMs = StoppedSendingMs;
        int giveWayMs = GiveWayMs;
        // How often the holder looks at the file naming its address where
        // the system gives no watch of its folder.
        int keepCheckMs = KeepCheckMs;
    };

    // An instance under the lock file given: the lock is taken on its folder.
    SingleInstance(QString lockFile, Options options, QObject* parent = nullptr);

    ~SingleInstance() override;

    // Takes the lock and listens for later launches. False when another
    // process holds the lock: Send then hands paths to it, at the address the
    // lock file names (a launch waits for that, at most WaitForHolderMs),
    // once the process listening there is known to be of this user and,
    // where this process can see it, to hold the lock. Where the holder
    // cannot be reached from here (another network namespace, or no socket
    // of its own), Send says so and hands nothing over. Where the lock file
    // cannot be written (a read-only folder, a link or another's file in its
    // place, a full file system), the address is written in a file of this
    // user's state or runtime folder, this user's alone as the lock file is;
    // where no lock can be had at all (the folder cannot be made or opened,
    // or its file system has no locks), the instance listens without one, as
    // LockFailure says, after a launch there has looked for an instance at
    // the address written. While it listens, the holder writes its address
    // again once the file naming it is removed, replaced or written over, and
    // takes the lock on the settings folder made again at its path once the
    // one it locked is gone from there.
    bool Listen();
    // Why the instance listens without a lock; empty where it holds one.
    QString LockFailure() const { return mLockFailure; }
    // Why the holder went on without a socket for later launches; empty
    // where it listens on one.
    QString SocketFailure() const { return mSocketFailure; }
    // The abstract address this instance listens at, or (after a Listen that
    // found another holder) the holder's; empty where there is none.
    QByteArray Address() const { return mAddress; }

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

    // How long a launch waits for each step of handing a message over.
    static constexpr int DefaultWaitMs = 3000;
    // How long a launch that finds the lock held waits for its holder to
    // name its address.
    static constexpr int WaitForHolderMs = 10000;
    // A connection trickling its bytes gives way well inside a launch's wait.
    static_assert(GiveWayMs + StoppedSendingMs < DefaultWaitMs);

    // Hands paths to the listening instance (the one the last Listen found,
    // else the one the lock file names), in as many messages as the limits
    // ask, in order, once the listener is known to be the instance; false
    // when not every path was taken (SendFailure then says how many were,
    // and why not the others). A message whose answer has not come within
    // the wait is withdrawn: the instance, told so by its answer failing,
    // takes none of its paths.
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
    // Looks for the holder as a launch does: true once its record is found
    // (where there is no lock, once an instance answers there within the
    // wait given).
    bool FindHolder(int timeoutMs);
    // The holder as a launch names it: its process where it is seen holding
    // the lock.
    QString HolderNamed() const;

    QString mLockFile;
    Options mOptions;
    // The lock file's folder, open from the first Listen; locked while this
    // instance listens, where a lock can be had.
    int mFolder = -1;
    QString mLockFailure;
    bool mListening = false;
    // The file naming this holder's address (the lock file, else one of the
    // state or runtime folder), open for writing; -1 where none could be.
    int mRecord = -1;
    QString mRecordPath;
    // The listening socket, handed to the receiver.
    int mSocket = -1;
    QString mSocketFailure;
    // This holder's address, or the holder's the last look found; and the
    // descriptor on which that holder holds the lock, as its record names it.
    QByteArray mAddress;
    int mHolderDescriptor = -1;
    // The holder's process as it knows itself, and its network namespace, as its record names them.
    qint64 mHolder = 0;
    QByteArray mHolderNetwork;
    // Where the lock is held and its holder cannot be reached from here.
    QString mUnreachable;
    int mHolds = 0;
    QString mSendFailure;
    // Why the holder's address was not handed the documents.
    QString mPeerFailure;
    QThread* mThread = nullptr;
    Receiver* mReceiver = nullptr;
    std::unique_ptr<Inbox> mInbox;
};
