/*
 * Encodes an even number of digits as Interleaved 2 of 5 and hands the finished layout to the
 * shared two-width drawing code. SetValue takes the digits exactly as they are to be encoded;
 * ValueOf derives such digits from typed text, adding a check digit and a leading zero where
 * needed. The typed text and the check digit choice are merely held beside the value, and
 * HeldValueFault tells whether the three agree. Placed supplies the horizontal layout for the
 * width methods and Render alike, and the automatic bar height follows from that width.
 */
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/common/LinearLimits.h"
#include "symbologies/common/LinearText.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/ValueCharacters.h"
#include "symbologies/twowidth/TwoWidth.h"

#include <algorithm>

// The W/N ratio may go down to 2 and starts at 3.
ZephralInterleaved2of5::ZephralInterleaved2of5() : TableSettings(Linear::Sizes{}, 2, 3) {}

void ZephralInterleaved2of5::SetValue(const QString& value)
{
    pValue.clear();
    // Digits are encoded in pairs, one in the bars and the other in the spaces between them, so an
    // odd count cannot be drawn. Nothing is padded here: "123" leaves the value empty, while
    // ValueOf would make "0123" of it.
    if (value.size() >= 2 && value.size() <= LinearLimits::ValueCharacters && value.size() % 2 == 0 &&
        StringParsing::IsDigits(value)) {
        pDisplayValue = value;
        pValue = value;
    }
}

QString ZephralInterleaved2of5::ValueOf(const QString& text, bool checkDigit)
{
    QString digits = StringParsing::FilterDigits(text);
    // The check digit has to come before the padding, as it counts towards the even length. "1234"
    // gets check digit 8, and "12348" then becomes "012348". The zero in front does not disturb
    // the check digit, because GS1 weights count from the right.
    if (checkDigit) digits += QString::number(ValueCalculations::GS1CheckDigit(digits));
    if (digits.size() % 2 != 0) digits.prepend(QLatin1Char('0'));
    return digits;
}

std::optional<SettingsText::EntryFault> ZephralInterleaved2of5::HeldValueFault() const
{
    if (pValue.isEmpty()) return std::nullopt;
    if (!srValueInput.isEmpty()) {
        // With typed text present, the value must be exactly what that text produces under the
        // current check digit choice, leading zero included.
        const QString given = ValueOf(srValueInput, srCheckDigit);
        if (given == pValue) return std::nullopt;
        // One arg call with three strings replaces all the markers at once, so a "%2" inside the
        // quoted text is not taken for a marker.
        return SettingsText::EntryFault{QStringLiteral("%1 is not what its \"Value Input\" %2 gives: %3")
                                            .arg(Platform::QuotedInMessage(pValue),
                                                 Platform::QuotedInMessage(srValueInput),
                                                 Platform::QuotedInMessage(given)),
                                        {QStringLiteral("Value Input")}};
    }
    if (!srCheckDigit) return std::nullopt;
    // The digits before the check digit, a "0" put in front of them included.
    const QString body = pValue.chopped(1);
    // The value has an even length, so the body is odd and its check digit makes it even again;
    // ValueOf adds no zero and the comparison rests on the last digit alone. For "012348" the body
    // "01234" gives 8 and the value passes.
    if (ValueOf(body, true) == pValue) return std::nullopt;
    return SettingsText::EntryFault{
        QStringLiteral("%1: with \"Check Digit: Yes\" it takes digits ending in their check digit")
            .arg(DigitValues::CheckFault(pValue, DigitValues::GS1Check(body))),
        {QStringLiteral("Check Digit")}};
}

std::optional<BarcodeBase::ValueRefusal> ZephralInterleaved2of5::ValueEntriesFault() const
{
    if (auto fault = HeldValueFault()) return ValueRefusal{QStringLiteral("Value"), fault->reason, fault->names};
    return std::nullopt;
}

void ZephralInterleaved2of5::SetDisplayValue(const QString& text)
{
    pDisplayValue = StringParsing::FilterCharset(text, QStringLiteral("0123456789 "));
}

QString ZephralInterleaved2of5::BinaryBarValues() const
{
    return TwoWidth::InterleavedElements(pValue);
}

double ZephralInterleaved2of5::TextPoints() const
{
    // The text size applies at X = 0.254 mm and grows in proportion to X.
    return TextSize() * pXDimension / 0.254;
}

bool ZephralInterleaved2of5::HasTextRow() const
{
    // The margin indicators stand in the text row, so they need it even when the digits are not
    // shown.
    return HumanReadable() || IndicatorsDrawn();
}

TwoWidth::Placement ZephralInterleaved2of5::Placed(bool picture) const
{
    // The width of the printed text goes into the layout, measured with the font and points that
    // Render uses; it counts as 0 when the text is hidden. The other 0 below stands for the
    // bearer, which this symbol does not have.
    const double text =
        HumanReadable() ? PictureFunctions::StringWidthAsMeasurement(pDisplayValue, TextFont(), TextPoints(), 600) : 0;
    return TwoWidth::Place(BinaryBarValues(), {pXDimension, pWNRatio, MinimumRatio()}, {mQuietZones, 0, text},
                           WidthAdjustment(), DPI(), picture);
}

double ZephralInterleaved2of5::MillimeterWidth()
{
    return Placed(false).width;
}

double ZephralInterleaved2of5::PictureMillimeterWidth()
{
    return Placed(DPI() >= 1).width;
}

double ZephralInterleaved2of5::MillimeterHeight()
{
    const double x = pXDimension;
    double height = pBarHeight;
    if (height == 0) {
        const double width = MillimeterWidth();
        // An automatic height is 15 % of the width without its two 10 X margins, but at least 5
        // mm. At X = 0.254 mm a width of 45.08 mm leaves 40 mm and gives 6 mm; 25 mm of bars would
        // give 3.75 mm and is raised to 5.
        height = std::max(5.0, 0.15 * (mQuietZones ? width - 20 * x : width));
    }
    if (HasTextRow()) {
        // "<" and ">" are measured along with the digits when they are drawn, so that the row has
        // room for them.
        const QString sample = IndicatorsDrawn() ? QStringLiteral("<>0123456789") : QStringLiteral("0123456789");
        height += x + PictureFunctions::TextHeightMeasurement(sample, TextFont(), TextPoints(), 600);
    }
    return height;
}

std::shared_ptr<RenderSurface> ZephralInterleaved2of5::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    // No value (none given, or a refused one such as an odd number of digits)
    // leaves start and stop with nothing between: no symbol to draw.
    if (pValue.isEmpty()) return nullptr;
    TwoWidth::Symbol symbol;
    symbol.x = pXDimension;
    symbol.ratio = pWNRatio;
    symbol.minimumRatio = MinimumRatio();
    symbol.font = TextFont();
    symbol.points = TextPoints();
    symbol.textRow = HasTextRow();
    if (symbol.textRow) {
        const QString probe = QStringLiteral("0123456789>");
        symbol.ascent = PictureFunctions::TextAscentMeasurement(probe, symbol.font, symbol.points, 600);
        symbol.rowHeight = PictureFunctions::TextHeightMeasurement(probe, symbol.font, symbol.points, 600);
    }
    // Width and left edge must come from the same placement, or the bars would shift within the
    // drawing. Only raster output asks for the pixel layout.
    const TwoWidth::Placement place = Placed(type == RenderSurface::Raster);
    symbol.width = place.width;
    symbol.height = MillimeterHeight();
    symbol.elements = BinaryBarValues();
    symbol.left = place.left;
    symbol.showText = HumanReadable() && !pDisplayValue.isEmpty();
    symbol.text = pDisplayValue;
    symbol.indicators = IndicatorsDrawn();
    return TwoWidth::Draw(*this, type, symbol);
}

const ZephralInterleaved2of5::KeyTable& ZephralInterleaved2of5::Keys()
{
    using C = ZephralInterleaved2of5;
    // "Value" goes to SetValue without completion. Reading "Value Input" or "Check Digit" does not
    // recompute the value; ValueEntriesFault compares them with it afterwards.
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        KeyTable::Text(QStringLiteral("Display Value"), &C::DisplayValue, &C::SetDisplayValue)
            .When([](const C& c) { return !c.DisplayValue().isEmpty(); })
            .Rule([](const C& c, const QString& text) {
                return TwoWidth::DisplayValueFault(text, c.Value(), c.DisplayValue());
            }),
        KeyTable::Text(QStringLiteral("Value Input"), &C::srValueInput, &C::srValueInput).When([](const C& c) {
            return !c.srValueInput.isEmpty();
        }),
        KeyTable::YesNo(QStringLiteral("Check Digit"), &C::srCheckDigit).When(&C::srCheckDigit),
        TwoWidth::SizeKeys<C>(),
        Linear::MarginKeys<C>(),
    };
    return keys;
}

// Digits, and the spaces of the text under the bars.
std::optional<QString> ZephralInterleaved2of5::ValueCharacterFault(const QString& text) const
{
    // Each character is tested by itself, so this says nothing about the even length, which
    // SetValue requires.
    return ValueCharacters::Fault(
        SymbologyName, text, [](const QString& c) { return DigitValues::Carries(c, 1, u" "); },
        QStringLiteral("digits and spaces only"));
}
