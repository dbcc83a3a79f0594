#include "symbologies/code128/ZephralCode128.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/common/LinearLimits.h"
#include "symbologies/common/LinearSymbol.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/WidthsString.h"
#include "symbologies/common/WrittenEntries.h"

#include <algorithm>

using namespace Code128Symbols;

namespace {

// Character codes of the value. Only ASCII has symbol characters in Code 128 without
// FNC4, so every other character gets a code no code set carries.
std::vector<std::int64_t> CharacterCodes(const QString& text)
{
    std::vector<std::int64_t> codes;
    codes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        codes.push_back(c.unicode() <= 127 ? c.unicode() : 0x10000);
    }
    return codes;
}

bool IsDigit(std::int64_t code)
{
    return code >= '0' && code <= '9';
}
bool IsControl(std::int64_t code)
{
    return code >= 0 && code <= 31;
}
bool IsLowerRange(std::int64_t code)
{
    return code >= 96 && code <= 127;
}

void AppendValue(std::vector<std::int64_t>& values, std::int64_t codeSet, std::int64_t code)
{
    const std::int64_t v = SymbolCharValue(codeSet, code);
    if (v >= 0) values.push_back(v);
}

// The code sets' rule, character by character (numbers other than A, B and C
// read as Auto).
bool Carried(std::int64_t codeSet, QChar c)
{
    const char16_t u = c.unicode();
    switch (codeSet) {
    case SetC: return u >= '0' && u <= '9';
    case SetB: return u >= 32 && u <= 127;
    case SetA: return u <= 95;
    default: return u <= 127;
    }
}

// The characters of the text the code set carries, in order.
QString CarriedCharacters(std::int64_t codeSet, const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (Carried(codeSet, c)) kept.append(c);
    }
    return kept;
}

// Set C's digits go in pairs; the other sets take any count.
bool Paired(std::int64_t codeSet, qsizetype count)
{
    return codeSet != SetC || count % 2 == 0;
}

// The carried characters without an odd last digit of C.
void DropUnpaired(std::int64_t codeSet, QString& kept)
{
    if (!Paired(codeSet, kept.size())) kept.chop(1);
}

} // namespace

const QString ZephralCode128::SymbologyName = QStringLiteral("Code 128");

namespace {
const QString CodeSetNames[] = {QStringLiteral("Auto"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
}

ZephralCode128::ZephralCode128() = default;

double ZephralCode128::MillimeterWidth()
{
    double text = 0;
    if (HumanReadable()) {
        const QString measured = IndicatorsDrawn() ? QStringLiteral("<") + pValue + QStringLiteral(">") : pValue;
        text = LinearText::Width(measured, TextFont(), ScaledTextSize());
    }
    const auto modules = static_cast<double>(WidthsString::ModuleCount(ElementWidths()) + (mQuietZones ? 20 : 0));
    return std::max(text, pXDimension * modules);
}

double ZephralCode128::MillimeterHeight()
{
    const LinearText::Band band =
        LinearText::Measure(HumanReadable(), IndicatorsDrawn(), TextFont(), ScaledTextSize(), pValue);
    return LinearSymbol::Height(pBarHeight, MillimeterWidth(), pXDimension, mQuietZones, 0.15, band);
}

std::shared_ptr<RenderSurface> ZephralCode128::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    LinearSymbol::Layout layout;
    layout.widths = ElementWidths();
    layout.module = pXDimension;
    layout.band = LinearText::Measure(HumanReadable(), IndicatorsDrawn(), TextFont(), ScaledTextSize(), pValue);
    layout.width = MillimeterWidth();
    layout.height = MillimeterHeight();
    const double modules = static_cast<double>(WidthsString::ModuleCount(layout.widths));
    layout.barsLeft = std::max(mQuietZones ? 10 * pXDimension : 0.0, (layout.width - modules * pXDimension) / 2);
    layout.text = pValue;
    layout.indicators = IndicatorsDrawn();
    return LinearSymbol::Draw(*this, type, layout);
}

const ZephralCode128::KeyTable& ZephralCode128::Keys()
{
    using C = ZephralCode128;
    static const KeyTable keys = {
        // A name other than A, B or C reads as automatic.
        KeyTable::Custom(
            QStringLiteral("Code Set"), [](const C& c) { return CodeSetNames[c.CodeSet()]; },
            [](C& c, const QString& value) {
                std::int64_t set = Automatic;
                for (std::int64_t s = SetA; s <= SetC; ++s) {
                    if (SettingsText::SameKey(value, CodeSetNames[s])) set = s;
                }
                c.SetCodeSet(set);
            })
            .Choice([](const C&) { return QStringLiteral("Auto, A, B or C"); }),
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        Linear::SizeKeys<C>(),
        Linear::MarginKeys<C>(),
    };
    return keys;
}

void ZephralCode128::SetCodeSet(std::int64_t codeSet)
{
    if (codeSet >= Automatic && codeSet <= SetC) {
        pCodeSet = codeSet;
    }
}

bool ZephralCode128::CodeSetCarries(std::int64_t codeSet, const QString& text)
{
    return std::all_of(text.begin(), text.end(), [codeSet](QChar c) { return Carried(codeSet, c); }) &&
           Paired(codeSet, text.size());
}

bool ZephralCode128::CodeSetCarriesCharacter(std::int64_t codeSet, char32_t character)
{
    return character <= 0xFFFF && Carried(codeSet, QChar(static_cast<char16_t>(character)));
}

QString ZephralCode128::CodeSetKept(std::int64_t codeSet, const QString& text)
{
    QString kept = CarriedCharacters(codeSet, text);
    DropUnpaired(codeSet, kept);
    return kept;
}

QString ZephralCode128::CodeSetTakes(std::int64_t codeSet)
{
    switch (codeSet) {
    case SetA: return QStringLiteral("capital letters, digits, punctuation and control characters (codes 0 to 95)");
    case SetB: return QStringLiteral("letters, digits and punctuation (codes 32 to 127)");
    case SetC: return QStringLiteral("digits only, an even number of them");
    default: return LinearLimits::ASCIITakes();
    }
}

QString ZephralCode128::CodeSetRefusal(std::int64_t codeSet)
{
    const std::int64_t set = codeSet >= Automatic && codeSet <= SetC ? codeSet : Automatic;
    return QStringLiteral("Code Set %1 takes %2").arg(CodeSetNames[set], CodeSetTakes(set));
}

std::optional<QString> ZephralCode128::ValueCharacterFault(const QString& text) const
{
    for (const char32_t c : text.toUcs4()) {
        if (CodeSetCarriesCharacter(pCodeSet, c)) continue;
        return QStringLiteral("%1 holds %2, which Code 128 does not draw: %3.")
            .arg(Platform::QuotedInMessage(text), Platform::CharacterInMessage(c), CodeSetRefusal(pCodeSet));
    }
    return std::nullopt;
}

void ZephralCode128::SetValue(const QString& value)
{
    QString kept = CarriedCharacters(pCodeSet, value);
    LinearLimits::RequireValueCharacters(SymbologyName, kept.size());
    DropUnpaired(pCodeSet, kept);
    pValue = kept;
}

std::int64_t ZephralCode128::Checksum() const
{
    std::vector<std::int64_t> values;
    SymbolRepresentation(values);
    return Code128Symbols::Checksum(values);
}

QString ZephralCode128::ElementWidths() const
{
    std::vector<std::int64_t> values;
    SymbolRepresentation(values);
    return Code128Symbols::ElementWidths(values);
}

void ZephralCode128::SymbolRepresentation(std::vector<std::int64_t>& values) const
{
    if (pCodeSet == SetA || pCodeSet == SetB || pCodeSet == SetC) {
        SymbolRepresentationCodeSet(values);
    } else {
        SymbolRepresentationAuto(values);
    }
}

void ZephralCode128::SymbolRepresentationAuto(std::vector<std::int64_t>& values) const
{
    const std::vector<std::int64_t> t = CharacterCodes(pValue);
    const std::size_t n = t.size();
    const Lookahead ahead(t);

    std::int64_t set = StartSet((n == 2 && IsDigit(t[0]) && IsDigit(t[1])) || ahead.digits[0] >= 4, ahead, values);

    std::size_t p = 0;
    // A character of the other of sets A and B: a shift when one only the set in
    // force holds comes before the next only the other holds, else a change of set.
    const auto takeOther = [&](std::int64_t front, std::int64_t other, std::int64_t code,
                               const std::vector<std::int64_t>& own, const std::vector<std::int64_t>& others) {
        const std::int64_t o = own[p + 1];
        const std::int64_t x = others[p + 1];
        if (o >= 0 && (x < 0 || o < x)) {
            values.push_back(Shift);
        } else {
            values.push_back(code);
            set = other;
        }
        AppendValue(values, other, front);
        ++p;
    };
    while (p < n) {
        const std::int64_t front = t[p];
        if (set != SetC && ahead.digits[p] >= 4) {
            if (ahead.digits[p] % 2 != 0) {
                AppendValue(values, set, front);
                ++p;
            }
            values.push_back(CodeC);
            set = SetC;
        } else if (set == SetA && IsLowerRange(front)) {
            takeOther(front, SetB, CodeB, ahead.nextA, ahead.nextB);
        } else if (set == SetB && IsControl(front)) {
            takeOther(front, SetA, CodeA, ahead.nextB, ahead.nextA);
        } else if (set == SetC) {
            if (ahead.digits[p] >= 2) {
                values.push_back((front - '0') * 10 + (t[p + 1] - '0'));
                p += 2;
            } else {
                if (ahead.AOnlyComesFirst(static_cast<std::int64_t>(p))) {
                    values.push_back(CodeA);
                    set = SetA;
                } else {
                    values.push_back(CodeB);
                    set = SetB;
                }
                AppendValue(values, set, front);
                ++p;
            }
        } else {
            AppendValue(values, set, front);
            ++p;
        }
    }
}

void ZephralCode128::SymbolRepresentationCodeSet(std::vector<std::int64_t>& values) const
{
    const std::vector<std::int64_t> t = CharacterCodes(pValue);
    switch (pCodeSet) {
    case SetA:
        values.push_back(StartA);
        for (const std::int64_t code : t) AppendValue(values, SetA, code);
        break;
    case SetB:
        values.push_back(StartB);
        for (const std::int64_t code : t) AppendValue(values, SetB, code);
        break;
    case SetC:
        values.push_back(StartC);
        // A pair is read from its leading digits; a pair that does not begin with a
        // digit is skipped rather than read as 0.
        for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
            if (!IsDigit(t[i])) continue;
            const std::int64_t number = IsDigit(t[i + 1]) ? (t[i] - '0') * 10 + (t[i + 1] - '0') : t[i] - '0';
            AppendValue(values, SetC, number);
        }
        break;
    default: break;
    }
}

// A value its code set, the one in force when the symbol is drawn, cannot
// carry whole: the encoder would leave characters out. The encoder keeps of a
// value what the code set in force where the value is given carries, so a
// value after a code set that cannot carry it, given another one later, is
// held otherwise than written too. Then a value it keeps none of.
std::optional<BarcodeBase::ValueRefusal> ZephralCode128::WrittenEntriesFault(const BarcodeSettings& given)
{
    const QString value = WrittenEntries::LastValue(given, QStringLiteral("Value"));
    if (!CodeSetCarries(CodeSet(), value)) return ValueRefusal{QStringLiteral("Value"), CodeSetRefusal(CodeSet())};
    const QString held = Value();
    if (held != value) {
        const QString kept =
            held.isEmpty() ? QStringLiteral("none") : QStringLiteral("only ") + Platform::QuotedInMessage(held);
        return ValueRefusal{QStringLiteral("Value"), QStringLiteral("%1 comes after a code set that keeps %2 of it")
                                                         .arg(Platform::QuotedInMessage(value), kept)};
    }
    return WrittenEntries::NoDataFault(given, held);
}
