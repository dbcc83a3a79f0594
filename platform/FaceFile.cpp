#include "platform/FaceFile.h"

#include "platform/MessageText.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <optional>

namespace Platform::FaceFile {

namespace {

// Larger than any face drawing reads; a file past it is not read at all.
constexpr qint64 kMostBytes = 32 * 1024 * 1024;
// Characters named in a reason, before "and N more".
constexpr qsizetype kNamedCharacters = 5;

// What tells a file that changed, was replaced or had its permissions changed.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size && mode == other.mode &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<Stamp> StampOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return Stamp{info.st_dev, info.st_ino, info.st_size, info.st_mode, info.st_mtim, info.st_ctim};
}

struct Judged {
    Stamp stamp;
    QString family;
    QString characters;
    Face face;
};

QMutex& CacheLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, Judged>& Cache()
{
    static QHash<QString, Judged> cache;
    return cache;
}

quint32 BigEndian(const QByteArray& bytes, qsizetype at, int width)
{
    quint32 value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// Begins as an sfnt file (TrueType, OpenType) does.
bool IsSfnt(const QByteArray& bytes)
{
    const QByteArray tag = bytes.left(4);
    return tag == QByteArray("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" || tag == "typ1";
}

// An sfnt file whose table directory reaches past its end: FreeType opens it
// all the same, without the tables it cannot find.
bool CutShort(const QByteArray& bytes)
{
    if (!IsSfnt(bytes)) return false;
    if (bytes.size() < 12) return true;
    const qsizetype tables = BigEndian(bytes, 4, 2);
    if (bytes.size() < 12 + 16 * tables) return true;
    for (qsizetype i = 0; i < tables; ++i) {
        const qint64 offset = BigEndian(bytes, 12 + 16 * i + 8, 4);
        const qint64 length = BigEndian(bytes, 12 + 16 * i + 12, 4);
        if (offset + length > bytes.size()) return true;
    }
    return false;
}

// The loaded glyph's outline encloses some area: one of its contours, taken
// through all its points (its curves' control points included, between which
// the curves run), has an area. An outline whose points lie on one line, or
// on one point, encloses none and draws nothing.
bool HasInk(const FT_Outline& outline)
{
    short first = 0;
    for (short contour = 0; contour < outline.n_contours; ++contour) {
        const short last = outline.contours[contour];
        long long twiceArea = 0;
        for (short i = first; i <= last; ++i) {
            const FT_Vector& a = outline.points[i];
            const FT_Vector& b = outline.points[i == last ? first : i + 1];
            twiceArea += (long long)a.x * b.y - (long long)b.x * a.y;
        }
        if (twiceArea != 0) return true;
        first = short(last + 1);
    }
    return false;
}

// The reason naming characters: has no glyph for "a"; has no ink in its
// glyphs for "a", "b" and 3 more.
QString Named(const QString& one, const QString& several, const QStringList& characters, qsizetype more)
{
    QString reason = (characters.size() == 1 ? one : several) + characters.join(QStringLiteral(", "));
    if (more > 0) reason += QStringLiteral(" and %1 more").arg(more);
    return reason;
}

Verdict Loaded(const QByteArray& bytes, const QString& family, const QString& characters)
{
    if (bytes.isEmpty()) return {true, QStringLiteral("is empty")};
    if (CutShort(bytes)) return {true, QStringLiteral("is cut short")};
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return {true, QStringLiteral("cannot be loaded: FreeType does not start")};
    struct Library {
        FT_Library library;
        ~Library() { FT_Done_FreeType(library); }
    } libraryGuard{library};
    FT_Face face = nullptr;
    const FT_Error opened = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.constData()),
                                               FT_Long(bytes.size()), 0, &face);
    // Short files of no format end FreeType's reading rather than its recognising.
    if (opened != 0 && (opened == FT_Err_Unknown_File_Format || !IsSfnt(bytes))) {
        return {true, QStringLiteral("is not a font")};
    }
    if (opened != 0) return {true, QStringLiteral("is a damaged font")};
    struct FaceGuard {
        FT_Face face;
        ~FaceGuard() { FT_Done_Face(face); }
    } faceGuard{face};
    const QString named = face->family_name ? QString::fromUtf8(face->family_name) : QString();
    if (named != family) {
        return {true, named.isEmpty() ? QStringLiteral("is a font without a family name, not %1").arg(family)
                                      : QStringLiteral("is %1, not %2").arg(Platform::QuotedInMessage(named), family)};
    }
    QStringList lacking, blank;
    qsizetype moreLacking = 0, moreBlank = 0;
    for (const char32_t code : characters.toUcs4()) {
        const FT_UInt glyph = FT_Get_Char_Index(face, code);
        const bool drawn = glyph != 0 &&
                           FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
                           face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0;
        if (drawn && HasInk(face->glyph->outline)) continue;
        QStringList& named = drawn ? blank : lacking;
        qsizetype& more = drawn ? moreBlank : moreLacking;
        if (named.size() < kNamedCharacters) {
            named << Platform::CharacterInMessage(code);
        } else {
            ++more;
        }
    }
    if (!lacking.isEmpty()) {
        return {true,
                Named(QStringLiteral("has no glyph for "), QStringLiteral("has no glyphs for "), lacking, moreLacking)};
    }
    if (!blank.isEmpty()) {
        return {true, Named(QStringLiteral("has no ink in its glyph for "),
                            QStringLiteral("has no ink in its glyphs for "), blank, moreBlank)};
    }
    return {true, QString()};
}

Face ReadFile(const QString& path, const QString& family, const QString& characters)
{
    const RegularFile::Contents in = RegularFile::Read(path, kMostBytes);
    switch (in.status) {
    case RegularFile::Status::Read: {
        Face face{Loaded(in.bytes, family, characters), {}};
        if (face.verdict.Usable()) face.bytes = in.bytes;
        return face;
    }
    case RegularFile::Status::Missing: return {};
    case RegularFile::Status::NotRegular:
        return {{true, in.error.startsWith(QLatin1String("is ")) ? in.error : QStringLiteral("is ") + in.error}, {}};
    case RegularFile::Status::TooLarge: return {{true, QStringLiteral("is larger than %1 bytes").arg(kMostBytes)}, {}};
    case RegularFile::Status::Failed: return {{true, QStringLiteral("cannot be read: %1").arg(in.error)}, {}};
    }
    return {{true, QStringLiteral("cannot be read")}, {}};
}

} // namespace

Face Read(const QString& path, const QString& family, const QString& characters)
{
    const std::optional<Stamp> stamp = StampOf(path);
    if (stamp) {
        const QMutexLocker locker(&CacheLock());
        const auto it = Cache().constFind(path);
        if (it != Cache().constEnd() && it->stamp == *stamp && it->family == family && it->characters == characters) {
            return it->face;
        }
    }
    const Face face = ReadFile(path, family, characters);
    // Judged again should it change while it was read.
    if (stamp && StampOf(path) == stamp) {
        const QMutexLocker locker(&CacheLock());
        Cache().insert(path, {*stamp, family, characters, face});
    }
    return face;
}

} // namespace Platform::FaceFile
