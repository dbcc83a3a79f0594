/*
 * Turns names held as bytes into text and back, on one strict UTF-8 decoding that the other
 * functions build on. ExactName refuses what that decoding rejects, while NameText keeps the
 * result with its replacement characters. EscapedName walks the bytes with ExactName as its test
 * for a character, and LookAlikeName compares both readings of each folder entry.
 */
#include "platform/NameBytes.h"

#include "platform/MessageText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <dirent.h>

namespace Platform {

namespace {

QString Decoded(QByteArrayView bytes, bool* failed)
{
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes; ConvertInitialBom keeps a leading U+FEFF in the text.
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

QString EscapedName(QByteArrayView bytes)
{
    QString shown;
    const auto escape = [&shown](unsigned char byte) {
        shown += QStringLiteral("\\x") + QString::number(uint(byte), 16).rightJustified(2, u'0').toUpper();
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F || byte == '\\') {
                escape(byte);
            } else {
                shown += QLatin1Char(char(byte));
            }
            ++i;
            continue;
        }
        // The shortest sequence from here that is one UTF-8 character.
        qsizetype length = 0;
        // Trying short lengths first keeps a following character out of the slice: C3 A9 41
        // matches at two bytes, leaving 41 for the next round.
        for (qsizetype n = 2; n <= 4 && i + n <= bytes.size() && length == 0; ++n) {
            if (const std::optional<QString> character = ExactName(bytes.sliced(i, n))) {
                // The C1 controls (U+0080 to U+009F) as their bytes.
                if (character->at(0).unicode() <= 0x9F) {
                    for (qsizetype k = 0; k < n; ++k) escape(static_cast<unsigned char>(bytes[i + k]));
                } else {
                    shown += *character;
                }
                length = n;
            }
        }
        // Only one byte is passed over, so a valid character right after a bad byte is still
        // found.
        if (length == 0) {
            escape(byte);
            length = 1;
        }
        i += length;
    }
    return shown;
}

QString NameInMessage(QByteArrayView bytes)
{
    return PathInMessage(bytes.toByteArray());
}

QString NameInMessage(const QString& name)
{
    return NameInMessage(QByteArrayView(QFile::encodeName(name)));
}

bool LookAlikeName(const QString& path)
{
    // Decoding bytes that are not UTF-8 leaves at least one U+FFFD, so a path without it needs no
    // folder read.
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
