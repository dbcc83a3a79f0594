#pragma once
// The preview's view modes, dimension units and checkerboard styles, as the
// preferences store them, with their integer and text forms.

#include <QString>

#include <cstdint>

namespace PreviewModes {

enum class ViewModes : std::int64_t { Blank = 0, Checkerboard = 1, Scene = 2 };
enum class Units : std::int64_t { Millimeters = 0, Inches = 1, Pixels = 2 };
enum class CheckerboardStyles : std::int64_t { Auto = 0, Light = 1, Dark = 2, LightMedium = 3, Fun = 4, FunPlus = 5 };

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
