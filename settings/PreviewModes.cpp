#include "settings/PreviewModes.h"

namespace PreviewModes {

std::int64_t IntegerValue(ViewModes mode)
{
    return static_cast<std::int64_t>(mode);
}

std::int64_t IntegerValue(CheckerboardStyles style)
{
    return static_cast<std::int64_t>(style);
}

ViewModes ViewModeFromInteger(std::int64_t value)
{
    return value >= 0 && value <= 2 ? static_cast<ViewModes>(value) : ViewModes::Blank;
}

CheckerboardStyles CheckerboardStyleFromInteger(std::int64_t value)
{
    return value >= 0 && value <= 5 ? static_cast<CheckerboardStyles>(value) : CheckerboardStyles::Auto;
}

QString StringValue(Units unit)
{
    switch (unit) {
    case Units::Inches: return QStringLiteral("Inches");
    case Units::Pixels: return QStringLiteral("Pixels");
    default: return QStringLiteral("Millimeters");
    }
}

QString StringValue(CheckerboardStyles style)
{
    switch (style) {
    case CheckerboardStyles::Auto: return QStringLiteral("Auto");
    case CheckerboardStyles::Light: return QStringLiteral("Light");
    case CheckerboardStyles::Dark: return QStringLiteral("Dark");
    case CheckerboardStyles::LightMedium: return QStringLiteral("Light Medium");
    case CheckerboardStyles::Fun: return QStringLiteral("Fun");
    case CheckerboardStyles::FunPlus: return QStringLiteral("Fun+");
    }
    return {};
}

Units UnitFromString(const QString& text)
{
    auto is = [&text](const char* name) { return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Inches") || is("in") || is("inch")) {
        return Units::Inches;
    }
    if (is("Pixels") || is("pixel")) {
        return Units::Pixels;
    }
    return Units::Millimeters;
}

} // namespace PreviewModes
