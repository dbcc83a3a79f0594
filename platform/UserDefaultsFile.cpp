#include "platform/UserDefaultsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Platform {

UserDefaultsFile::UserDefaultsFile(QString path) : mPath(std::move(path)) {}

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
    QFile file(mPath);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        result.status = ReadStatus::Failed;
        result.error = info.isDir() ? QStringLiteral("is a folder") : file.errorString();
        return result;
    }
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = ReadStatus::Failed;
        result.error = file.errorString();
        return result;
    }
    result.status = ReadStatus::Read;
    return result;
}

bool UserDefaultsFile::Write(const QByteArray& bytes)
{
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

QString UserDefaultsFile::MoveAside()
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = mPath + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = mPath + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    return QDir().rename(mPath, target) ? target : QString();
}

} // namespace Platform
