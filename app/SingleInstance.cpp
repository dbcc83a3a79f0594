#include "app/SingleInstance.h"

#include "platform/MessageText.h"
#include "platform/NameBytes.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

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

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), mName(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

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
    // A socket left by an instance that ended without removing it answers nobody.
    QLocalServer::removeServer(mName);
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(mServer, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    mFailure.clear();
    if (mServer->listen(mName)) return true;
    mFailure = CannotListen(mName, mServer->errorString());
    return false;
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

void SingleInstance::Accept()
{
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guard(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
            if (!guard) {
                return;
            }
            QLocalSocket* s = guard;
            if (s->bytesAvailable() < 4) {
                return;
            }
            quint32 size = 0;
            {
                QDataStream in(s->peek(4));
                in >> size;
            }
            if (size > MaxMessageBytes) {
                s->abort();
                return;
            }
            if (s->bytesAvailable() < 4 + static_cast<qint64>(size)) {
                return;
            }
            s->read(4);
            const QByteArray block = s->read(size);
            QDataStream in(block);
            QStringList paths;
            in >> paths;
            if (in.status() != QDataStream::Ok || paths.size() > MaxPaths) {
                s->abort();
                return;
            }
            QStringList absolute;
            for (const QString& path : paths) {
                if (QDir::isAbsolutePath(path)) {
                    absolute << QDir::cleanPath(path);
                }
            }
            s->write("1");
            s->flush();
            // Opened after this signal returns: opening may run a message box's
            // event loop, in which the peer's disconnection deletes the socket.
            QMetaObject::invokeMethod(
                this, [this, absolute] { emit DocumentsReceived(absolute); }, Qt::QueuedConnection);
        });
    }
}
