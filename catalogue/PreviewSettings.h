#pragma once
// The preview's checkerboard styles, view modes and units, with the integer
// and text forms under which they are stored and shown in menus.

#include "platform/PreviewKinds.h"

#include <QString>
#include <cstdint>

namespace ZephralPreview {

using PreviewKinds::CheckerboardStyles;
using PreviewKinds::Units;
using PreviewKinds::ViewModes;

} // namespace ZephralPreview

namespace Zephral {

std::int64_t IntegerValue(ZephralPreview::CheckerboardStyles style);
// 0 to 5 give that style; any other integer Auto.
void IntegerValue(ZephralPreview::CheckerboardStyles& style, std::int64_t value);
std::int64_t IntegerValue(ZephralPreview::ViewModes mode);
// 0 to 2 give that mode; any other integer Blank.
void IntegerValue(ZephralPreview::ViewModes& mode, std::int64_t value);

// "Auto" ... "Fun+"; empty for a number outside the styles.
QString StringValue(ZephralPreview::CheckerboardStyles style);
// "Blank", "Checkerboard", "Scene"; empty for a number outside the modes.
QString StringValue(ZephralPreview::ViewModes mode);
// Whole text ignoring letter case; anything else Blank.
void StringValue(ZephralPreview::ViewModes& mode, const QString& text);
// "Inches" for 1, "Pixels" for 2, "Millimeters" for every other number.
QString StringValue(ZephralPreview::Units unit);
// "Inches", "in", "inch", "inches" give Inches; "Pixels", "pixel", "pixels"
// give Pixels (whole text, letter case ignored); any other text Millimeters.
void StringValue(ZephralPreview::Units& unit, const QString& text);

} // namespace Zephral
