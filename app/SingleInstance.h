#pragma once
// One running instance per user: the first launch listens on a local socket
// that only its user may open; a later launch hands its documents' absolute
// paths to it and ends.

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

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
    // Hands paths to the listening instance; false when none answers.
    bool Send(const QStringList& paths, int timeoutMs = 3000);

signals:
    void DocumentsReceived(const QStringList& paths);

private:
    void Accept();

    QString mName;
    QString mFailure;
    QLocalServer* mServer = nullptr;
};
