#pragma once
// OCR face files that are there but cannot draw, made from the shipped faces,
// with the reason the resource locator gives for each, the file reader and
// face pairs their tests share, and the ways a face file changes under a
// process that loaded it. Header-only.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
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

// The face with every point of each simple glyph's outline moved onto the
// baseline (each y delta of the glyf table zeroed, in place): its outlines
// are there, hold their points and enclose no area, so they draw nothing.
inline QByteArray WithoutInk(QByteArray font)
{
    const auto u16 = [&](qsizetype at) { return (quint32(quint8(font[at])) << 8) | quint8(font[at + 1]); };
    const auto u32 = [&](qsizetype at) { return (u16(at) << 16) | u16(at + 2); };
    qsizetype head = -1, loca = -1, glyf = -1, maxp = -1;
    for (quint32 table = 0; table < u16(4); ++table) {
        const qsizetype entry = 12 + 16 * qsizetype(table);
        const QByteArray tag = font.mid(entry, 4);
        const qsizetype offset = u32(entry + 8);
        if (tag == "head") head = offset;
        if (tag == "loca") loca = offset;
        if (tag == "glyf") glyf = offset;
        if (tag == "maxp") maxp = offset;
    }
    if (head < 0 || loca < 0 || glyf < 0 || maxp < 0) return {};
    const bool longOffsets = u16(head + 50) != 0;
    const auto glyphAt = [&](quint32 glyph) -> qsizetype {
        return longOffsets ? u32(loca + 4 * qsizetype(glyph)) : 2 * qsizetype(u16(loca + 2 * qsizetype(glyph)));
    };
    for (quint32 glyph = 0; glyph < u16(maxp + 4); ++glyph) {
        if (glyphAt(glyph) == glyphAt(glyph + 1)) continue; // no outline
        const qsizetype at = glyf + glyphAt(glyph);
        const qint16 contours = qint16(u16(at));
        if (contours <= 0) continue; // composite
        const quint32 points = u16(at + 10 + 2 * (contours - 1)) + 1;
        qsizetype flags = at + 10 + 2 * contours;
        flags += 2 + u16(flags); // instructions
        // The flags, each with its repeat count, and where the x deltas end.
        std::vector<quint8> flagOf;
        qsizetype p = flags;
        while (flagOf.size() < points) {
            const quint8 flag = quint8(font[p++]);
            quint32 repeat = 1;
            if (flag & 8) repeat += quint8(font[p++]);
            for (quint32 i = 0; i < repeat && flagOf.size() < points; ++i) flagOf.push_back(flag);
        }
        for (const quint8 flag : flagOf) p += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
        for (const quint8 flag : flagOf) {
            const int width = (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
            for (int i = 0; i < width; ++i) font[p++] = 0;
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
        {"with outlines that enclose no area",
         [](const QString& path, const QByteArray& face, const QByteArray&) {
             return WriteFile(path, WithoutInk(face));
         },
         // "!" to "~": 94 characters, 5 of them named.
         "has no ink in its glyphs for \"!\", \"\"\", \"#\", \"$\", \"%\" and 89 more"},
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

// The ways a face file changes under a process that has loaded it, each
// applied to the file at path (other: the bytes of the other face); false
// when the change could not be made.
struct FaceFileChange {
    const char* what;
    std::function<bool(const QString& path, const QByteArray& other)> change;
};

inline std::vector<FaceFileChange> FaceFileChanges()
{
    return {
        {"emptied in place", [](const QString& path, const QByteArray&) { return QFile::resize(path, 0); }},
        {"overwritten in place with the other face",
         [](const QString& path, const QByteArray& other) {
             QFile file(path);
             return file.open(QIODevice::ReadWrite | QIODevice::Truncate) && file.write(other) == other.size();
         }},
        {"replaced by another file",
         [](const QString& path, const QByteArray&) {
             const QString other = path + QStringLiteral(".new");
             QFile file(other);
             if (!file.open(QIODevice::WriteOnly) || file.write("This text is not a font.\n") < 0) return false;
             file.close();
             return std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0;
         }},
    };
}

} // namespace TestSupport
