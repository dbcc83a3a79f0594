#include "platform/NameBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <dirent.h>

namespace Platform {

namespace {

QString Decoded(QByteArrayView bytes, bool* failed)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    *failed = decoder.hasError();
    return text;
}

} // namespace

std::optional<QString> ExactName(QByteArrayView bytes)
{
    bool failed = false;
    QString text = Decoded(bytes, &failed);
    if (failed) return std::nullopt;
    return text;
}

QString NameText(QByteArrayView bytes)
{
    bool failed = false;
    return Decoded(bytes, &failed);
}

bool LookAlikeName(const QString& path)
{
    if (!path.contains(QChar(0xFFFD))) return false;
    const QFileInfo info(path);
    DIR* folder = ::opendir(QFile::encodeName(info.absolutePath()).constData());
    if (!folder) return true;
    bool found = false;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArrayView name(entry->d_name);
        if (!ExactName(name) && NameText(name) == info.fileName()) {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

} // namespace Platform
