#pragma once
// The system's list of installed font faces, behind a small interface so the
// font catalogue can be fed from fontconfig or, in tests, from a fixed list.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace Platform {

// Trait mask bits reported per face.
enum FontTraits : std::int64_t {
    FontTraitItalic = 1,
    FontTraitBold = 2,
    FontTraitExpanded = 32,
    FontTraitCondensed = 64,
};

// One face of a family as the font list reports it.
struct FontMember {
    QString PostScriptName;
    QString StyleName;       // may be empty
    std::int64_t Weight = 5; // 0 to 15: 5 regular, 9 bold
    std::int64_t Traits = 0; // FontTraits bits
};

// A face opened by its PostScript name.
struct FontFace {
    QString DisplayName;             // may be empty
    std::optional<QString> FilePath; // the font file, when the face is drawn from one (not held in memory)
    // Family and style that select the face for drawing; the family named with
    // its foundry ("Nimbus Roman [UKWN]") where several foundries install it.
    QString DrawingFamily;
    QString DrawingStyle;
};

class FontSource {
public:
    virtual ~FontSource() = default;
    // Family names in a stable order; none when the list cannot be read.
    virtual std::optional<QStringList> AvailableFontFamilies() = 0;
    // The faces of a family; none for an unknown family.
    virtual std::optional<QList<FontMember>> AvailableMembersOfFontFamily(const QString& family) = 0;
    // The face with that PostScript name, or none.
    virtual std::shared_ptr<const FontFace> FontWithName(const QString& postScriptName) = 0;
    // Whether a colour emoji face is installed, so that interface texts may
    // hold emoji. A list that cannot tell answers that the desktop draws them.
    virtual bool HasColorEmojiFont() { return true; }
};

// The installed faces as fontconfig lists them now (application fonts included).
std::shared_ptr<FontSource> FontconfigFontSource();
// Whether fontconfig lists a colour face that has the emoji warning sign (U+26A0).
bool FontconfigHasColorEmojiFont();

// Fontconfig's weight scale to the 0 to 15 scale of FontMember::Weight.
std::int64_t WeightFromFontconfig(double fontconfigWeight);

// What a registration below holds: the name or face stands for what was
// registered while a copy of it is held, and for what it stood for before
// (the latest registration still held, or none) once the last copy goes.
using FaceRegistration = std::shared_ptr<const void>;

// Drawing by face name: Qt selects faces by family and style, not by full
// name, so the catalogue records which family and style each name stands for.
// None for an empty name.
[[nodiscard]] FaceRegistration RegisterFaceName(const QString& name, const QString& family, const QString& style);
// A font for the face of that name (family and style when registered, else the
// name taken as a family), with glyph substitution and hinting off so that
// what is measured is the face itself, scaling linearly with its size.
QFont FontForFaceName(const QString& name);

// Where a face's outlines can be read from, for drawing large text the same
// in every process (see TextOutline): the file of a family's style, or the
// bytes of a face registered from memory, for the process.
[[nodiscard]] FaceRegistration RegisterFaceFile(const QString& family, const QString& style, const QString& path);
void RegisterFaceBytes(const QString& family, const QString& style, const QByteArray& bytes);
// The bytes of the face of that family and style (or of the family, where it
// was registered without a style), its file read again only once it has been
// replaced or written over (another identity, size or time); empty when none
// was registered or its file cannot be read.
QByteArray FaceBytes(const QString& family, const QString& style);

// Every registration above still held, one line each ("name" and what it
// stands for; "family, style" and where its bytes come from), sorted.
QStringList FaceRegistrations();

} // namespace Platform
