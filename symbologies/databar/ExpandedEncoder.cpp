/*
 * Checks and measures the content of the variable-length encoders, which supply ElementWidths
 * themselves. EncodedElementStrings derives what is encoded from ElementStrings, the display text
 * is joined from that, and the length checks and their refusals rest on this text and on
 * ElementWidths. Nothing is cached here, so a change to ElementStrings shows in the next call, and
 * the measurements follow the current X-dimension and text size.
 */
#include "symbologies/databar/ExpandedEncoder.h"

#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "symbologies/common/ElementStringSettings.h"
#include "symbologies/common/WrittenEntries.h"
#include "symbologies/databar/DataBarSupport.h"

namespace DataBar {

void ExpandedEncoder::SetXDimension(double x)
{
    pXDimension = NormalizedXDimension(x);
}

bool ExpandedEncoder::InputTooLong()
{
    // Built before the length test, so whatever ElementWidths raises reaches the caller even for
    // short input.
    const std::optional<Widths> widths = ElementWidths();
    if (InputTooShort()) {
        return false;
    }
    return !widths || widths->empty();
}

bool ExpandedEncoder::InputTooShort() const
{
    return ParseElementStringsToDisplayText().size() < 4;
}

QString ExpandedEncoder::ParseElementStringsToDisplayText() const
{
    QString text;
    for (const auto& element : EncodedElementStrings()) {
        if (element) text += element->DisplayText();
    }
    return text;
}

ExpandedEncoder::Elements ExpandedEncoder::EncodedElementStrings() const
{
    // A copy of the list: replacing its front leaves ElementStrings as typed, while the other
    // entries stay shared.
    Elements elements = ElementStrings;
    if (elements.empty() || !elements.front() || elements.front()->ApplicationIdentifier() != QLatin1String("01")) {
        return elements;
    }
    const auto& gtin = elements.front();
    const QString typed = gtin->DataField();
    if (typed.size() != 13 && typed.size() != 14) {
        return elements;
    }
    const QString digits = typed.left(13);
    if (!StringParsing::IsDigits(digits)) {
        return elements;
    }
    const QString encoded = ValueCalculations::AddGS1CheckDigit(digits);
    // For 0123456789012 the check digit is 8, so both those 13 digits and 01234567890125 become
    // 01234567890128, while a typed 01234567890128 keeps its own object.
    if (encoded != typed) {
        // A display text of the typed digits no longer matches and is dropped.
        elements.front() =
            std::make_shared<GS1ElementString>(gtin->ApplicationIdentifier(), encoded, gtin->DisplayText());
    }
    return elements;
}

double ExpandedEncoder::TextPoints() const
{
    // A TextSize of 6 at X = 0.508 mm gives 12 points.
    return TextSize() * XDimension() / 0.254;
}

double ExpandedEncoder::TextWidth(const QString& text) const
{
    return PictureFunctions::StringWidthAsMeasurement(text, TextFont(), TextPoints(), 600);
}

double ExpandedEncoder::TextAscent() const
{
    // Measured on fixed characters rather than the display text, so the ascent is the same
    // whatever letters the symbol carries.
    return PictureFunctions::TextAscentMeasurement(QStringLiteral("()0123456789"), TextFont(), TextPoints(), 600);
}

double ExpandedEncoder::TextBand(const QString& text) const
{
    const auto font = TextFont();
    const double points = TextPoints();
    return XDimension() + PictureFunctions::TextHeightAsMeasurement(font, points, 4800) -
           PictureFunctions::TextPaddingMeasurement(text, font, points, PictureFunctions::PaddingSides::Bottom, 600);
}

std::optional<BarcodeBase::ValueRefusal> ExpandedEncoder::WrittenEntriesFault(const BarcodeSettings& given)
{
    // The GS1 rules are checked on the given settings, but the tests below read ElementStrings, so
    // the entries must already have been applied.
    if (auto fault = WrittenEntries::GS1ElementStringsFault(given)) return fault;
    if (!InputTooShort()) return std::nullopt;
    // An empty list is too short as well; it is told apart only to name the identifier key. A list
    // holding nothing but missing entries is reported under the data key.
    if (ElementStrings.empty()) {
        return ValueRefusal{QStringLiteral("Element Application Identifier"),
                            QStringLiteral("Input is too short: the symbol has no element strings.")};
    }
    return ValueRefusal{QStringLiteral("Element Data Field"),
                        QStringLiteral("Input is too short: the element strings are fewer than 4 characters.")};
}

std::optional<BarcodeBase::ValueRefusal> ExpandedEncoder::ValueSizeFault()
{
    if (ElementStrings.empty()) {
        return ValueRefusal{QStringLiteral("Element Application Identifier"),
                            QStringLiteral("Input is too short: the symbol has no element strings.")};
    }
    if (InputTooShort()) {
        return ValueRefusal{QStringLiteral("Element Data Field"),
                            QStringLiteral("Input is too short: the element strings are fewer than 4 characters.")};
    }
    // Reached only with at least 4 characters of text, so a failed encodation is reported here as
    // excess length.
    if (InputTooLong()) {
        return ValueRefusal{QStringLiteral("Element Data Field"),
                            QStringLiteral("Input is too long: the symbol carries at most 74 digits or 41 letters "
                                           "of AIs and data, fewer when they are mixed.")};
    }
    return std::nullopt;
}

QString ExpandedEncoder::ValueTakes() const
{
    return QStringLiteral("element strings (\"Element Application Identifier\" and \"Element Data Field\")");
}

QStringList ExpandedEncoder::ValueTakesKeys() const
{
    return {QStringLiteral("Element Application Identifier"), QStringLiteral("Element Data Field")};
}

} // namespace DataBar
