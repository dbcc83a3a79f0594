#pragma once
// OCR face files that are there but cannot draw, made from the shipped faces,
// with the reason the resource locator gives for each, and the file reader and
// face pairs their tests share. Header-only.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <functional>
#include <vector>

namespace TestSupport {

// The face with "0" and every character after it in its segment left out of
// its character map (the segment of each format 4 map that holds "0" ends
// before it), its outlines kept: a face of its family without its digits.
inline QByteArray WithoutDigits(QByteArray font)
{
    const auto u16 = [&](qsizetype at) { return (quint32(quint8(font[at])) << 8) | quint8(font[at + 1]); };
    const auto u32 = [&](qsizetype at) { return (u16(at) << 16) | u16(at + 2); };
    for (quint32 table = 0; table < u16(4); ++table) {
        const qsizetype entry = 12 + 16 * qsizetype(table);
        if (font.mid(entry, 4) != "cmap") continue;
        const qsizetype cmap = u32(entry + 8);
        for (quint32 map = 0; map < u16(cmap + 2); ++map) {
            const qsizetype sub = cmap + u32(cmap + 4 + 8 * qsizetype(map) + 4);
            if (u16(sub) != 4) continue;
            const qsizetype segments = u16(sub + 6) / 2;
            for (qsizetype k = 0; k < segments; ++k) {
                const qsizetype end = sub + 14 + 2 * k;
                const qsizetype start = sub + 16 + 2 * segments + 2 * k;
                if (u16(start) <= '0' && u16(end) >= '0') {
                    font[end] = 0;
                    font[end + 1] = '0' - 1;
                }
            }
        }
    }
    return font;
}

struct BrokenFace {
    const char* what;
    // Puts the broken face at path, given the shipped face and the other shipped face.
    std::function<bool(const QString& path, const QByteArray& face, const QByteArray& other)> make;
    // After the file's name; none where it names the families (BrokenFaceReason).
    const char* reason;
};

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file's bytes; none when it cannot be read.
inline QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An OCR face as a resources item ("Fonts/TessalyOCRA.ttf") with its family,
// and the other OCR face.
struct FacePair {
    QString item;
    QString family;
    QString otherItem;
    QString otherFamily;
};

// Each usable by a user who can read every file, the superuser included.
inline const std::vector<BrokenFace>& BrokenFaces()
{
    static const std::vector<BrokenFace> faces = {
        {"empty", [](const QString& path, const QByteArray&, const QByteArray&) { return WriteFile(path, {}); },
         "is empty"},
        {"cut short",
         [](const QString& path, const QByteArray& face, const QByteArray&) {
             return WriteFile(path, face.left(face.size() / 2));
         },
         "is cut short"},
        {"not a font",
         [](const QString& path, const QByteArray&, const QByteArray&) {
             return WriteFile(path, "This text is not a font.\n");
         },
         "is not a font"},
        {"a folder in its place",
         [](const QString& path, const QByteArray&, const QByteArray&) { return QDir().mkpath(path); }, "is a folder"},
        {"the other OCR face",
         [](const QString& path, const QByteArray&, const QByteArray& other) { return WriteFile(path, other); },
         nullptr},
        {"without its digits",
         [](const QString& path, const QByteArray& face, const QByteArray&) {
             return WriteFile(path, WithoutDigits(face));
         },
         // "0" to "~" left out: 79 characters, 5 of them named.
         "has no glyphs for \"0\", \"1\", \"2\", \"3\", \"4\" and 74 more"},
    };
    return faces;
}

// The reason for the broken face in place of the face of family, whose
// other OCR face is of otherFamily.
inline QString BrokenFaceReason(const BrokenFace& broken, const QString& family, const QString& otherFamily)
{
    if (!broken.reason) return QStringLiteral("is \"%1\", not %2").arg(otherFamily, family);
    return QString::fromLatin1(broken.reason);
}

} // namespace TestSupport
