#pragma once
// Element widths of the DataBar Limited symbol as plain functions of the value.
// An empty result means the input cannot be encoded.

#include "symbologies/databar/DataBarCharacters.h"

#include <QString>

namespace DataBar::LimitedEncoding {

// Mod-89 check value over element widths, weight 3^i mod 89 for entry i.
std::int64_t Checksum(const Widths& widths);

// The 14 widths of the check character for check value 0 to 88; empty otherwise.
Widths FinderPattern(std::int64_t checkValue);

// The 46 widths (74 modules, the first a space) of a 14-character value.
Widths ElementWidths(const QString& value, bool linkageFlag);

} // namespace DataBar::LimitedEncoding
