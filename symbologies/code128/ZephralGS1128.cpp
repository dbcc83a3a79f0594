/*
 * Turns GS1 element strings into Code 128 symbol values, then into bar widths and a drawing.
 * ParseElementStringsToInts makes the code sequence, SymbolRepresentation turns it into symbol
 * values, and the checksum, the sizes and Render all build on these. No result is kept: each query
 * encodes ElementStrings anew, so a direct change to that public list shows at once. Null entries
 * are skipped when encoding or making the display text, but Value and SetValue refuse them.
 */
#include "symbologies/code128/ZephralGS1128.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/code128/Code128Symbols.h"
#include "symbologies/code128/GS1128Encodation.h"
#include "symbologies/common/ElementStringSettings.h"
#include "symbologies/common/LinearLimits.h"
#include "symbologies/common/LinearSymbol.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/WidthsString.h"
#include "symbologies/common/WrittenEntries.h"

#include <algorithm>

const QString ZephralGS1128::SymbologyName = QStringLiteral("GS1-128");

ZephralGS1128::ZephralGS1128() = default;

ZephralGS1128::Elements ZephralGS1128::Value() const
{
    Elements copies;
    copies.reserve(ElementStrings.size());
    for (const auto& element : ElementStrings) {
        // The list is public, so a null entry can get in without passing SetValue.
        if (!element) throw Platform::NilObjectException(QStringLiteral("Missing element string."));
        copies.push_back(element->Clone(true));
    }
    return copies;
}

void ZephralGS1128::SetValue(const Elements& elements)
{
    // A refused value leaves the symbol's element strings as they were.
    GS1128Encodation::RequireCarried(elements);
    // The copies are built aside and moved in last, so a null element found halfway also leaves
    // the old list in place.
    Elements copies;
    copies.reserve(elements.size());
    for (const auto& element : elements) {
        if (!element) throw Platform::NilObjectException(QStringLiteral("Missing element string."));
        copies.push_back(element->Clone(true));
    }
    ElementStrings = std::move(copies);
}

std::optional<BarcodeBase::ValueRefusal> ZephralGS1128::ValueEntriesFault() const
{
    // Only an SSCC-18 symbol with a first element is judged here; an empty list is no fault.
    if (!mSSCC18 || ElementStrings.empty() || !ElementStrings.front()) return std::nullopt;
    const QString ai = ElementStrings.front()->ApplicationIdentifier();
    if (ai == QStringLiteral("00")) return std::nullopt;
    // With (01) first, the reason ends in "it takes (00) and 17 digits, or 18 with its check
    // digit."
    return ValueRefusal{.key = QStringLiteral("Element Data Field"),
                        .reason = QStringLiteral("the first element is (%1), not an SSCC: with \"SSCC-18: Yes\" it "
                                                 "takes (00) and %2.")
                                      .arg(Platform::ShortMessageText(ai), SSCC18Takes()),
                        .names = {QStringLiteral("SSCC-18")},
                        .element = 0,
                        .firstIdentifier = QStringLiteral("00")};
}

std::int64_t ZephralGS1128::Checksum() const
{
    std::vector<std::int64_t> values;
    // The values are appended to the vector, so it starts empty here and in ElementWidths.
    SymbolRepresentation(values);
    return Code128Symbols::Checksum(values);
}

QString ZephralGS1128::ElementPattern(std::int64_t value)
{
    return Code128Symbols::ElementPattern(value);
}

QString ZephralGS1128::ElementWidths() const
{
    std::vector<std::int64_t> values;
    SymbolRepresentation(values);
    return Code128Symbols::ElementWidths(values);
}

std::int64_t ZephralGS1128::ParseContinuousChars(const std::vector<std::int64_t>& codes, std::int64_t start,
                                                 std::int64_t low, std::int64_t high)
{
    return GS1128Encodation::ParseContinuousChars(codes, start, low, high);
}

QString ZephralGS1128::ParseElementStringsToDisplayText() const
{
    // The texts are joined with nothing between them: "(10)A" and "(21)B" give "(10)A(21)B".
    QString text;
    for (const auto& element : ElementStrings) {
        if (element) text += element->DisplayText();
    }
    return text;
}

void ZephralGS1128::ParseElementStringsToInts(std::vector<std::int64_t>& codes) const
{
    std::vector<GS1128Encodation::Element> elements;
    elements.reserve(ElementStrings.size());
    for (const auto& element : ElementStrings) {
        if (element) elements.push_back({element->ApplicationIdentifier(), element->DataField()});
    }
    // The callback tells for each AI whether its data needs an FNC1 to mark its end. In GS1 terms
    // (10) has variable length and needs one before a following element, while (01) has a fixed
    // length and does not.
    GS1128Encodation::AppendCodeSequence(codes, elements, [](const QString& ai) {
        return Zephral::ApplicationIdentifierMetadata::DataRequiresFNC1Delimiter(ai);
    });
}

std::int64_t ZephralGS1128::ParseNextPos(const std::vector<std::int64_t>& codes, std::int64_t start, std::int64_t low,
                                         std::int64_t high)
{
    return GS1128Encodation::ParseNextPos(codes, start, low, high);
}

std::int64_t ZephralGS1128::SymbolCharValue(std::int64_t codeSet, std::int64_t code)
{
    return Code128Symbols::SymbolCharValue(codeSet, code);
}

void ZephralGS1128::SymbolRepresentation(std::vector<std::int64_t>& values) const
{
    std::vector<std::int64_t> codes;
    ParseElementStringsToInts(codes);
    GS1128Encodation::AppendSymbolValues(values, codes);
}

LinearText::Band ZephralGS1128::TextBand(const QString& text) const
{
    return LinearText::Measure(HumanReadable(), IndicatorsDrawn(), TextFont(), ScaledTextSize(), text);
}

double ZephralGS1128::MillimeterWidth()
{
    // With the text off its width counts as 0, so the bars alone decide the symbol's width.
    const double text =
        HumanReadable() ? LinearText::Width(ParseElementStringsToDisplayText(), TextFont(), ScaledTextSize()) : 0;
    // The quiet zones add 10 modules on each side. Bars of 101 modules at an X dimension of 0.25
    // need 121 * 0.25 = 30.25 mm; a display text 35 mm wide makes the symbol 35 mm wide instead.
    const auto modules = static_cast<double>(WidthsString::ModuleCount(ElementWidths()) + (mQuietZones ? 20 : 0));
    return std::max(text, pXDimension * modules);
}

double ZephralGS1128::MillimeterHeight()
{
    // The width passed already includes the quiet zones and any wider text. An SSCC-18 symbol
    // passes twice the factor of other symbols.
    return LinearSymbol::Height(pBarHeight, MillimeterWidth(), pXDimension, mQuietZones, mSSCC18 ? 0.3 : 0.15,
                                TextBand(ParseElementStringsToDisplayText()));
}

std::shared_ptr<RenderSurface> ZephralGS1128::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    // Without an element string there is nothing to carry.
    if (std::none_of(ElementStrings.begin(), ElementStrings.end(), [](const auto& e) { return e != nullptr; })) {
        return nullptr;
    }
    LinearSymbol::Layout layout;
    // The same text has to go into the layout and its band, and MillimeterHeight measures it
    // again, so that the height matches what is drawn.
    layout.text = ParseElementStringsToDisplayText();
    layout.widths = ElementWidths();
    layout.module = pXDimension;
    layout.band = TextBand(layout.text);
    layout.width = MillimeterWidth();
    layout.height = MillimeterHeight();
    const double modules = static_cast<double>(WidthsString::ModuleCount(layout.widths));
    // Bars narrower than the symbol are centred, but never start inside the quiet zone. In a 35 mm
    // symbol with 101 modules of 0.25 they start at (35 - 25.25) / 2 = 4.875 mm, beyond the 2.5 mm
    // quiet zone.
    layout.barsLeft = std::max(mQuietZones ? 10 * pXDimension : 0.0, (layout.width - modules * pXDimension) / 2);
    layout.indicators = IndicatorsDrawn();
    return LinearSymbol::Draw(*this, type, layout);
}

// Element strings read are added to the symbol's, within what it carries.
const ZephralGS1128::KeyTable& ZephralGS1128::Keys()
{
    using C = ZephralGS1128;
    // Built once, on the first call, and shared by all symbols, so the entries take the symbol as
    // an argument and hold no state of their own.
    static const KeyTable keys = {
        KeyTable::YesNo(QStringLiteral("SSCC-18"), &C::SSCC18, &C::SetSSCC18).When(&C::SSCC18),
        KeyTable::Elements([](const C& c) { return c.ElementStrings; },
                           [](C& c, Elements elements) {
                               // Elements read go after those held: two held and three read make
                               // five. The limit applies to the joined list, so it is checked
                               // before the assignment, and a refusal leaves the symbol unchanged.
                               // The pointers are stored without cloning, unlike in SetValue.
                               Elements read = c.ElementStrings;
                               for (const auto& element : elements) read.push_back(element);
                               GS1128Encodation::RequireCarried(read);
                               c.ElementStrings = std::move(read);
                           }),
        Linear::SizeKeys<C>(),
        Linear::MarginKeys<C>(),
    };
    return keys;
}

std::optional<BarcodeBase::ValueRefusal> ZephralGS1128::WrittenEntriesFault(const BarcodeSettings& given)
{
    // Judges the written settings alone; the elements this symbol already holds play no part.
    return WrittenEntries::GS1ElementStringsFault(given);
}
