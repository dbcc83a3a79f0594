#pragma once
// Pieces shared by the two-width encoders: element strings of "0" (narrow) and
// "1" (wide) elements beginning with a bar, the interleaved digit pairs of
// Interleaved 2 of 5, the bar-width adjustment in output dots, and the
// settings rows of the bars' size and the light margins.

#include "symbologies/common/SettingsTable.h"

#include <QString>
#include <cstdint>
#include <vector>

class RenderSurface;

namespace TwoWidth {

// Five elements of a digit, "0" to "9"; empty for anything else.
QString InterleavedDigitPattern(QChar digit);

// Start, the digits taken in pairs (first of each pair in the bars, second in
// the spaces), stop. An odd last digit is left out.
QString InterleavedElements(const QString& digits);

// Width of an element string in modules: R for each "1", 1 for each other.
double Modules(const QString& elements, double ratio);

// Fills the bars of the elements from x, height high on y0, each with the
// width adjustment of whole dots at the DPI; returns the x after the last
// element. On a picture narrow and wide elements are whole pixels in the
// ratio (see the definition).
double DrawBars(RenderSurface& surface, const QString& elements, double x, double y0, double height, double xDimension,
                double ratio, std::int64_t widthAdjustment, std::int64_t dpi);

template <class C>
using KeyRows = std::vector<typename SettingsText::SettingsTable<C>::Row>;

// "X-Dimension", "W/N Ratio" and, when there is one, "Bar Height".
template <class C>
KeyRows<C> SizeKeys()
{
    using Keys = SettingsText::SettingsTable<C>;
    return {Keys::Millimetres(QStringLiteral("X-Dimension"), &C::XDimension, &C::SetXDimension),
            Keys::Number(QStringLiteral("W/N Ratio"), &C::WNRatio, &C::SetWNRatio),
            Keys::Millimetres(QStringLiteral("Bar Height"), &C::BarHeight, &C::SetBarHeight).When([](const C& c) {
                return c.BarHeight() > 0;
            })};
}

// "Light Margins" and "Light Margin Indicators".
template <class C>
KeyRows<C> MarginKeys()
{
    using Keys = SettingsText::SettingsTable<C>;
    return {Keys::YesNo(QStringLiteral("Light Margins"), &C::QuietZones, &C::SetQuietZones),
            Keys::YesNo(QStringLiteral("Light Margin Indicators"), &C::LightMarginIndicators,
                        &C::SetLightMarginIndicators)};
}

} // namespace TwoWidth
