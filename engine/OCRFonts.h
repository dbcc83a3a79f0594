#pragma once
// The two built-in OCR faces: registers their font files (resources folder, item
// "Fonts") for this process, and holds the PostScript glyph procedure of each
// character they draw, so documents carry their own outlines.
//
// A glyph procedure is one entry of text, lines separated by the platform's line
// ending:
//   /A41 { 61.00 0.00 m        first moveto
//   100.00 700.00 l            lineto, or six numbers and v for a curve
//   c                          closes a subpath; m starts the next
//   c f } bd                   closes, fills, binds and defines A41
// in glyph units (1/1000 em, origin on the baseline, y up). The procedure only
// fills; the caller moves the origin by Advance() between characters. Procedure
// names use the prolog abbreviations of RenderSurface.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace OCRFonts {

enum class Face { A, B };

// Indices 0..256 of the glyph tables; other codes have no glyph.
inline constexpr std::int64_t LastCode = 256;

inline const QString FamilyNameA = QStringLiteral("Tessaly OCR-A");
inline const QString FamilyNameB = QStringLiteral("Tessaly OCR-B");
inline const QString PostScriptNameA = QStringLiteral("TessalyOCRA");
inline const QString PostScriptNameB = QStringLiteral("TessalyOCRB");
inline const QString FontFileNameA = QStringLiteral("TessalyOCRA.ttf");
inline const QString FontFileNameB = QStringLiteral("TessalyOCRB.ttf");
inline const QString FontsItem = QStringLiteral("Fonts");

// The resources item of a face's font file: "Fonts/TessalyOCRA.ttf".
inline QString FontItem(Face face)
{
    return FontsItem + QLatin1Char('/') + (face == Face::A ? FontFileNameA : FontFileNameB);
}

// Registers both font files, once per process, from the bytes the resource
// locator judged: the faces are held in memory, so that a file changed or
// emptied afterwards changes nothing drawn until the next start. A missing
// Fonts folder or a file the resource locator cannot use as the face leaves
// that face unregistered and is logged once; the glyph tables, built in,
// serve regardless.
void Load();

// Unregisters the font files that Load registered.
void Unload();

// The two halves of Load, in this order.
void LoadFonts();
void LoadGlyphs();

// Registers the bytes of one font file, read from fontFile, for this process;
// true when its faces can be used by name (fontconfig and Qt's font
// database). Nothing reads the file itself again.
bool FontActivate(const QString& fontFile, const QByteArray& bytes);

// Glyph procedure of a character code (Unicode code point), whole entry text;
// empty where the face has none or the code is outside 0..256. The tables are
// built in and need no Load.
const QString& A(std::int64_t code);
const QString& B(std::int64_t code);
const QString& Glyph(Face face, std::int64_t code);

// Left and right ends of a glyph's outline, its control points included, in
// glyph units: every point of the outline lies between them.
struct Extent {
    double Left = 0;
    double Right = 0;
};

// The extent of a character code's glyph; none where Glyph is empty.
std::optional<Extent> HorizontalExtent(Face face, std::int64_t code);

// Distance from one character's origin to the next, in glyph units: the advance
// width of the shipped font, so raster and PostScript text are equally wide.
double Advance(Face face);

const QString& FamilyName(Face face);
const QString& PostScriptName(Face face);

// Load has completed.
bool Loaded();

// The face's font file is registered by this module and not yet unregistered.
bool Activated(Face face);

// The font file Load looked for (kept also when it does not exist); empty before
// Load, or when no resources folder was found.
QString FontFile(Face face);

// Why the last Load left the face unregistered ("/.../TessalyOCRB.ttf is
// empty"); empty when it registered it, or before Load.
QString Problem(Face face);

} // namespace OCRFonts
