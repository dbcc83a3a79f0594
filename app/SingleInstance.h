#pragma once
// One running instance per user: the first launch listens on a local socket
// that only its user may open; a later launch hands its documents' absolute
// paths to it and ends. The instance reads and answers later launches on a
// thread of its own, so that a launch is answered however busy the
// application is; the documents reach the application's thread in order.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QThread;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket name of this user's instance.
    static QString DefaultName();

    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Listens for later launches; false when another instance already listens
    // or when the socket cannot be made (ListenFailure then says why).
    bool Listen();
    // Why the last Listen could not make the socket: the socket, the system's
    // reason and the folders it was looked for in, quoted; empty when it was
    // made or another instance listens.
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
    // system until a place is free. A connection ends for room only once it
    // has stopped sending (answered and holding nothing, or sending nothing for
    // StoppedSendingMs), every message already sent read and answered first:
    // the one idle longest of those open, to take another connection, or of
    // those holding a place, to give it to another. A connection that has not
    // sent its next whole message within the deadline of one message is ended
    // unanswered.
    static constexpr int MaxOpenConnections = 256;
    static constexpr int MaxHeldMessages = 8;
    static constexpr int StoppedSendingMs = 500;
    static constexpr int DefaultMessageDeadlineMs = 10000;
    // The deadline of one message, from the next deadline started on.
    void SetMessageDeadline(int milliseconds);

    // Hands paths to the listening instance, in as many messages as the limits
    // ask, in order; false when not every path was taken (SendFailure then
    // says how many were, and why not the others).
    bool Send(const QStringList& paths, int timeoutMs = 3000);
    QString SendFailure() const { return mSendFailure; }

    // The paths of a message's bytes after its size; none for bytes that are
    // no such list or that the limits refuse. The counts the bytes give are
    // judged before any room is made for what they count.
    static std::optional<QStringList> ReadPaths(const QByteArray& block);

    // Stops answering later launches, as the application ends: a launch
    // after it is told it was not answered, rather than answered and its
    // documents never opened.
    void Close();

signals:
    // Emitted on the thread the instance lives in, once for each message, in
    // the order they were received; queued there before the launch is answered.
    void DocumentsReceived(const QStringList& paths);

private:
    class Receiver;
    // Sends one message over a connection of its own; true once it is taken.
    bool SendMessage(const QByteArray& block, int timeoutMs);

    QString mName;
    int mMessageDeadlineMs = DefaultMessageDeadlineMs;
    QString mFailure;
    QString mSendFailure;
    QThread* mThread = nullptr;
    Receiver* mReceiver = nullptr;
};
