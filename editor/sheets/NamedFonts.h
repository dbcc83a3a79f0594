#pragma once
// The fonts the sheets' font menus offer by name, each found by its exact
// PostScript name, and the rows that stand before them.

#include <cstdint>

namespace NamedFonts {

struct NamedFont {
    const char* Row;
    const char* PostScriptName;
};
inline constexpr NamedFont kNamedFonts[] = {
    {"Arial", "ArialMT"},
    {"Courier", "Courier"},
    {"Helvetica", "Helvetica"},
    {"Times", "Times-Roman"},
};

// Rows 0 "Automatic", 1 "OCR-B", 2 "OCR-A"; the named fonts follow.
inline constexpr std::int64_t kAutomaticRow = 0;
inline constexpr std::int64_t kOCRBRow = 1;
inline constexpr std::int64_t kOCRARow = 2;

} // namespace NamedFonts
