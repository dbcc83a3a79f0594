#pragma once
// Glyph procedures of the two OCR faces, generated at build time by
// tools/ocrglyphs from resources/Fonts (see OCRFonts.h for the entry form):
// one entry per character code 0..256, empty where the face has none; and
// the horizontal extent of each glyph's outline.

#include "engine/OCRFonts.h"

#include <QString>
#include <array>
#include <cstddef>

namespace OCRFonts::Sources {

inline constexpr std::size_t TableSize = 257;

const std::array<QString, TableSize>& GlyphsA();
const std::array<QString, TableSize>& GlyphsB();

// Left and right of each glyph's outline, control points included, in 1/1000
// em; zeros where the face has no glyph.
const std::array<Extent, TableSize>& ExtentsA();
const std::array<Extent, TableSize>& ExtentsB();

// Advance width of every glyph of the face, in 1/1000 em.
extern const double AdvanceA;
extern const double AdvanceB;

} // namespace OCRFonts::Sources
