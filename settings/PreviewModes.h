#pragma once
// The preview's view modes, dimension units and checkerboard styles, as the
// preferences store them, with their integer and text forms.

#include "platform/PreviewKinds.h"

#include <QString>

#include <cstdint>

namespace PreviewModes {

using PreviewKinds::CheckerboardStyles;
using PreviewKinds::Units;
using PreviewKinds::ViewModes;

std::int64_t IntegerValue(ViewModes mode);
std::int64_t IntegerValue(CheckerboardStyles style);
// 0 to 2 give that mode, any other integer Blank.
ViewModes ViewModeFromInteger(std::int64_t value);
// 0 to 5 give that style, any other integer Auto.
CheckerboardStyles CheckerboardStyleFromInteger(std::int64_t value);

// "Millimeters", "Inches", "Pixels".
QString StringValue(Units unit);
// "Auto" ... "Fun+"; the empty text for a value out of range.
QString StringValue(CheckerboardStyles style);
// "Inches", "in", "inch", "inches" give Inches; "Pixels", "pixel", "pixels"
// give Pixels; any other text Millimeters. Letter case does not matter.
Units UnitFromString(const QString& text);

} // namespace PreviewModes
