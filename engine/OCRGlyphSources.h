#pragma once
// Glyph procedure sources of the two OCR faces, generated at build time by
// tools/ocrglyphs from resources/Fonts (see OCRFonts.h for the entry form).

namespace OCRFonts::Sources {

extern const char* const GlyphSourceA;
extern const char* const GlyphSourceB;

// Advance width of every glyph of the face, in 1/1000 em.
extern const double AdvanceA;
extern const double AdvanceB;

} // namespace OCRFonts::Sources
