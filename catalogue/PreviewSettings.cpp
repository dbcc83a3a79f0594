/*
 * Converts the preview's styles, modes and units to and from the numbers and texts they are kept
 * as. Each pair shares one name: the overload taking a value writes it out, the one taking a
 * reference reads it in. Reading never reports bad input; it sets Auto, Blank or Millimeters
 * instead.
 */
#include "catalogue/PreviewSettings.h"

#include <array>

namespace Zephral {

using ZephralPreview::CheckerboardStyles;
using ZephralPreview::Units;
using ZephralPreview::ViewModes;

namespace {

// A name's position is its enumerator's number: "Fun" at index 4 is the style stored as 4. The
// array sizes are also the upper bounds of the integer readers, so names must stay in enumerator
// order.
const std::array<const char*, 6> kStyleNames = {"Auto", "Light", "Dark", "Light Medium", "Fun", "Fun+"};
const std::array<const char*, 3> kModeNames = {"Blank", "Checkerboard", "Scene"};

bool Same(const QString& text, const char* name)
{
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

template <std::size_t N>
QString NameAt(const std::array<const char*, N>& names, std::int64_t value)
{
    // An enumerator can hold a number cast from elsewhere, so it is checked before it indexes the
    // array: style 6 gives an empty text.
    if (value < 0 || value >= static_cast<std::int64_t>(N)) {
        return {};
    }
    return QString::fromLatin1(names[static_cast<std::size_t>(value)]);
}

} // namespace

std::int64_t IntegerValue(CheckerboardStyles style)
{
    return static_cast<std::int64_t>(style);
}

void IntegerValue(CheckerboardStyles& style, std::int64_t value)
{
    style = value >= 0 && value < static_cast<std::int64_t>(kStyleNames.size()) ? static_cast<CheckerboardStyles>(value)
                                                                                : CheckerboardStyles::Auto;
}

std::int64_t IntegerValue(ViewModes mode)
{
    return static_cast<std::int64_t>(mode);
}

void IntegerValue(ViewModes& mode, std::int64_t value)
{
    mode = value >= 0 && value < static_cast<std::int64_t>(kModeNames.size()) ? static_cast<ViewModes>(value)
                                                                              : ViewModes::Blank;
}

QString StringValue(CheckerboardStyles style)
{
    return NameAt(kStyleNames, static_cast<std::int64_t>(style));
}

QString StringValue(ViewModes mode)
{
    return NameAt(kModeNames, static_cast<std::int64_t>(mode));
}

void StringValue(ViewModes& mode, const QString& text)
{
    for (std::size_t i = 0; i < kModeNames.size(); ++i) {
        if (Same(text, kModeNames[i])) {
            mode = static_cast<ViewModes>(i);
            return;
        }
    }
    mode = ViewModes::Blank;
}

QString StringValue(Units unit)
{
    switch (unit) {
    case Units::Inches: return QStringLiteral("Inches");
    case Units::Pixels: return QStringLiteral("Pixels");
    // Numbers outside the enumeration land here too, so the text written is one the reader below
    // accepts.
    default: return QStringLiteral("Millimeters");
    }
}

void StringValue(Units& unit, const QString& text)
{
    for (const char* name : {"Inches", "in", "inch", "inches"}) {
        if (Same(text, name)) {
            unit = Units::Inches;
            return;
        }
    }
    for (const char* name : {"Pixels", "pixel", "pixels"}) {
        if (Same(text, name)) {
            unit = Units::Pixels;
            return;
        }
    }
    unit = Units::Millimeters;
}

} // namespace Zephral
