#pragma once
// Text measured in millimetres: metrics as the font reports them, and ink
// bounds found by drawing the text black on white and counting blank rows or
// columns. Every answer is cached for the run, as are the fitted text sizes;
// one drawing of a text at a size serves all of its ink measurements. Safe
// to call from several threads at once; they share the caches.

#include "engine/ZephralFont.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace Platform {
class Picture;
}

namespace PictureFunctions {

enum class PaddingSides : std::int64_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// A line of text as it is drawn and measured: every control character (C0,
// DEL, C1) a space. The text itself where it holds none.
QString DrawnText(const QString& text);

// Metrics. A font of none gives 0.
double StringWidthAsMeasurement(const QString& text, const ZephralFont::Ptr& font, double size, std::int64_t dpi);
double TextAscentAsMeasurement(const ZephralFont::Ptr& font, double size, std::int64_t dpi);
double TextHeightAsMeasurement(const ZephralFont::Ptr& font, double size, std::int64_t dpi);

// Ink bounds. A font of none or an empty text gives 0.
double TextAscentMeasurement(const QString& text, const ZephralFont::Ptr& font, double size, std::int64_t dpi);
double TextHeightMeasurement(const QString& text, const ZephralFont::Ptr& font, double size, std::int64_t dpi);
double TextPaddingMeasurement(const QString& text, const ZephralFont::Ptr& font, double size, PaddingSides side,
                              std::int64_t dpi);

// All-white columns or rows at one side of a picture; 0 for none or an empty picture.
std::int64_t WhitePadding(const QImage* picture, PaddingSides side);
std::int64_t WhitePadding(const Platform::Picture* picture, PaddingSides side);

// Font sizes in points at which a text reaches a target in millimetres.
double TextSizeForMaxCharWidth(const QString& characterSet, const ZephralFont::Ptr& font, double maximumWidth);
double TextSizeForMaxHeight(const QString& text, const ZephralFont::Ptr& font, double maximumHeight, std::int64_t dpi);
double TextSizeForMaxWidth(const QString& text, const ZephralFont::Ptr& font, double maximumWidth);

// Creates the result caches once; every operation above calls it first.
void Initialize();

// Each cache is emptied when it reaches this many entries, so a long run
// cannot grow it without bound. Setting the limit empties every cache.
std::int64_t CacheLimit();
void SetCacheLimit(std::int64_t entries);

// Ink of large built-in glyphs is drawn glyph by glyph where that gives the
// same pixels (the default); off, every text is drawn in one piece. Empties
// the caches. For tests.
void SetGlyphByGlyphDrawing(bool on);
// How many ink drawings were made glyph by glyph.
std::int64_t GlyphByGlyphDrawings();
// How many glyphs were drawn for their ink: a glyph placed on a line as an
// earlier line placed it is measured from that drawing.
std::int64_t GlyphInkDrawings();

// How many measurements have been drawn or read from a font (not from a cache).
std::int64_t MeasurementsMade();

} // namespace PictureFunctions
