#include "platform/UserDefaultsFile.h"

#include "platform/MessageText.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace Platform {

UserDefaultsFile::UserDefaultsFile(QString path) : mPath(std::move(path))
{
    RemoveStaleCopies();
}

void UserDefaultsFile::RemoveStaleCopies() const
{
    // A save links its finished temporary file under "<name>.XXXXXX" and then
    // renames it over the file; a kill between the two leaves that copy.
    const QFileInfo info(mPath);
    const QDir folder = info.absoluteDir();
    static const QRegularExpression copy(QStringLiteral("^[A-Za-z0-9]{6}$"));
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QStringList names = folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QFileInfo candidate(folder.filePath(name));
        if (!candidate.isSymLink() && copy.match(name.mid(prefix.size())).hasMatch()) {
            QFile::remove(candidate.filePath());
        }
    }
}

QString UserDefaultsFile::SizeRefusal(qint64 bytes)
{
    if (bytes <= MaxBytes) {
        return {};
    }
    return QStringLiteral("the preferences would take %1 bytes, more than the %2 bytes the preferences file holds")
        .arg(CountInMessage(bytes), CountInMessage(MaxBytes));
}

QString UserDefaultsFile::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tessaly/UserDefaults.json");
}

UserDefaultsBacking::ReadResult UserDefaultsFile::Read()
{
    ReadResult result;
    const QFileInfo info(mPath);
    if (!info.exists() && !info.isSymLink()) {
        result.status = ReadStatus::Missing;
        return result;
    }
    auto contents = RegularFile::Read(mPath, MaxSalvagedBytes);
    if (!contents.Ok()) {
        result.status = ReadStatus::Failed;
        result.error = contents.error;
        return result;
    }
    result.bytes = std::move(contents.bytes);
    result.status = ReadStatus::Read;
    return result;
}

bool UserDefaultsFile::Write(const QByteArray& bytes)
{
    if (bytes.size() > MaxBytes) {
        return false;
    }
    const QFileInfo info(mPath);
    if (!QDir().mkpath(info.absolutePath())) {
        return false;
    }
    // QSaveFile writes a temporary file, flushes it to disk and renames it over
    // the old one, so the file on disk is always either the old or the new store.
    QSaveFile file(mPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

QString UserDefaultsFile::AsideName() const
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = mPath + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n) {
        target = mPath + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    return target;
}

QString UserDefaultsFile::MoveAside()
{
    const QString target = AsideName();
    return QDir().rename(mPath, target) ? target : QString();
}

QString UserDefaultsFile::CopyAside()
{
    const QString target = AsideName();
    return QFile::copy(mPath, target) ? target : QString();
}

} // namespace Platform
