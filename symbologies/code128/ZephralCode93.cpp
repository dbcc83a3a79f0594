/*
 * Encodes text as a Code 93 symbol and lays it out for drawing. SetValue filters the text once and
 * stores it in pValue; BarWidths then derives the whole run of bar and space widths from pValue on
 * each call, so nothing is cached. Each character becomes one or two symbol names, two check
 * characters are computed over the names, and the names are looked up as width patterns. Width,
 * height and Render all build on BarWidths and the same X-dimension, which keeps the reported size
 * and the drawing in step.
 */
#include "symbologies/code128/ZephralCode93.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "platform/Errors.h"
#include "symbologies/common/LinearLimits.h"
#include "symbologies/common/LinearSymbol.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/ValueCharacters.h"
#include "symbologies/common/WidthsString.h"
#include "symbologies/common/WrittenEntries.h"

#include <algorithm>
#include <array>

namespace {

// The index of a name is its checksum value and also its place in Patterns, so both arrays must
// keep the same order. Brackets tell the shift characters from the plain ones: "$" is 39, "($)" is
// 43.
constexpr std::array<const char*, 47> Names = {"0", "1", "2", "3", "4", "5", "6", "7",   "8",   "9",   "A",  "B",
                                               "C", "D", "E", "F", "G", "H", "I", "J",   "K",   "L",   "M",  "N",
                                               "O", "P", "Q", "R", "S", "T", "U", "V",   "W",   "X",   "Y",  "Z",
                                               "-", ".", " ", "$", "/", "+", "%", "($)", "(%)", "(/)", "(+)"};

// Six widths per symbol character, bar and space in turn beginning with a bar, 9 modules in sum.
constexpr std::array<const char*, 47> Patterns = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211"};

const QString StartStop = QStringLiteral("111141");

// Full ASCII texts of the codes 0..127.
const std::array<QString, 128>& FullASCII()
{
    // Built on the first call and shared afterwards. Every code from 0 to 127 ends up with a text
    // of one character, or of four: a bracketed shift and a letter.
    static const std::array<QString, 128> table = [] {
        std::array<QString, 128> t;
        const auto shifted = [](const char* shift, char letter) {
            return QString::fromLatin1(shift) + QLatin1Char(letter);
        };
        t[0] = shifted("(%)", 'U');
        for (int c = 1; c <= 26; ++c) t[c] = shifted("($)", static_cast<char>('A' + c - 1));
        for (int c = 27; c <= 31; ++c) t[c] = shifted("(%)", static_cast<char>('A' + c - 27));
        // This range also covers characters with symbols of their own, which the last loop
        // overwrites: "$" (36) first gets "(/)D", while ":" (58) keeps "(/)Z".
        for (int c = 33; c <= 58; ++c) t[c] = shifted("(/)", static_cast<char>('A' + c - 33));
        for (int c = 59; c <= 63; ++c) t[c] = shifted("(%)", static_cast<char>('F' + c - 59));
        t[64] = shifted("(%)", 'V');
        for (int c = 91; c <= 95; ++c) t[c] = shifted("(%)", static_cast<char>('K' + c - 91));
        t[96] = shifted("(%)", 'W');
        for (int c = 97; c <= 122; ++c) t[c] = shifted("(+)", static_cast<char>('A' + c - 97));
        for (int c = 123; c <= 127; ++c) t[c] = shifted("(%)", static_cast<char>('P' + c - 123));
        // Characters that are symbols of their own.
        for (const char c : QByteArrayLiteral(" $%+-./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
            // Must come after the ranges above, or they would replace the single symbols with
            // longer shift pairs. This step is also what fills the space and the capitals.
            t[static_cast<unsigned char>(c)] = QString(QLatin1Char(c));
        }
        return t;
    }();
    return table;
}

// Whether the character has a Full ASCII encoding: what SetValue keeps and Carries asks.
bool Carried(QChar c)
{
    // The range test comes first because the code is used as an index into 128 entries.
    return c.unicode() <= 127 && !FullASCII()[c.unicode()].isEmpty();
}

} // namespace

const QString ZephralCode93::SymbologyName = QStringLiteral("Code 93");

ZephralCode93::ZephralCode93() = default;

LinearText::Band ZephralCode93::TextBand() const
{
    // The text grows with the symbol: at twice the default X-dimension it is twice the set size.
    const double size = TextSize() * pXDimension / LinearLimits::DefaultXDimension;
    return LinearText::Measure(HumanReadable(), IndicatorsDrawn(), TextFont(), size, pValue);
}

double ZephralCode93::MillimeterWidth()
{
    if (!XInRange()) return 0;
    // The 20 modules are a quiet zone of 10 on each side. The text is not considered, so a long
    // line under a narrow symbol does not widen it.
    const auto modules = static_cast<double>(WidthsString::ModuleCount(BarWidths()) + (mQuietZones ? 20 : 0));
    return modules * pXDimension;
}

double ZephralCode93::MillimeterHeight()
{
    if (!InRange()) return 0;
    return LinearSymbol::Height(pBarHeight, MillimeterWidth(), pXDimension, mQuietZones, 0.15, TextBand());
}

std::shared_ptr<RenderSurface> ZephralCode93::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    // Outside the range the width or height is reported as 0, so there would be no area to lay
    // out.
    if (!InRange()) return nullptr;
    LinearSymbol::Layout layout;
    layout.widths = BarWidths();
    layout.module = pXDimension;
    layout.band = TextBand();
    layout.width = MillimeterWidth();
    layout.height = MillimeterHeight();
    // Half of the 20 modules MillimeterWidth adds; the two must change together.
    layout.barsLeft = mQuietZones ? 10 * pXDimension : 0;
    layout.text = pValue;
    layout.indicators = IndicatorsDrawn();
    return LinearSymbol::Draw(*this, type, layout);
}

const ZephralCode93::KeyTable& ZephralCode93::Keys()
{
    using C = ZephralCode93;
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        Linear::SizeKeys<C>(),
        Linear::MarginKeys<C>(),
    };
    return keys;
}

void ZephralCode93::SetValue(const QString& value)
{
    QString kept;
    kept.reserve(value.size());
    for (const QChar c : value) {
        if (Carried(c)) kept.append(c);
    }
    // Checked before the assignment, so a refused value leaves the old one in place. Only kept
    // characters count, and one drawn as a shift pair counts once.
    LinearLimits::RequireValueCharacters(SymbologyName, kept.size());
    pValue = kept;
}

bool ZephralCode93::Carries(const QString& text)
{
    // Empty text passes, as there is no character to fail.
    return std::all_of(text.begin(), text.end(), Carried);
}

QString ZephralCode93::Takes()
{
    return LinearLimits::ASCIITakes();
}

QString ZephralCode93::EncodeChar(const QString& character)
{
    // Characters outside ISO Latin-1 are refused rather than converted to "?".
    if (character.size() != 1 || character[0].unicode() > 127) {
        return {};
    }
    return FullASCII()[character[0].unicode()];
}

std::int64_t ZephralCode93::CodeToIndex(const QString& name)
{
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (name == QLatin1String(Names[i])) return static_cast<std::int64_t>(i);
    }
    // Callers rely on the negative result: CodeToBarWidths returns an empty string for it and
    // ChecksumCode adds nothing.
    return -1;
}

QString ZephralCode93::IndexToCode(std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(Names.size())) return {};
    return QString::fromLatin1(Names[static_cast<std::size_t>(index)]);
}

QString ZephralCode93::CodeToBarWidths(const QString& name)
{
    const std::int64_t index = CodeToIndex(name);
    if (index < 0) return {};
    return QString::fromLatin1(Patterns[static_cast<std::size_t>(index)]);
}

QString ZephralCode93::ChecksumCode(const QStringList& names, std::int64_t weightCycle)
{
    const std::int64_t n = names.size();
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        // Weights run from the right: the last name has 1, the one before it 2, up to weightCycle,
        // then 1 again. The remainder is 0 at a full cycle, which the next line turns into
        // weightCycle. For A, B the sum is 10 * 2 + 11 * 1 = 31, giving "V".
        std::int64_t weight = weightCycle > 0 ? (n - i) % weightCycle : n - i;
        if (weight == 0) weight = weightCycle;
        const std::int64_t value = CodeToIndex(names[static_cast<qsizetype>(i)]);
        if (value >= 0) sum += value * weight;
    }
    return IndexToCode(sum % 47);
}

QString ZephralCode93::BarWidths() const
{
    QStringList names;
    for (const QChar c : pValue) {
        const QString text = EncodeChar(QString(c));
        // Four characters are a shift and its letter, two symbol characters: "a" is "(+)A" and
        // gives "(+)" and "A".
        if (text.size() == 4) {
            names << text.left(3) << text.right(1);
        } else if (text.size() == 1) {
            names << text;
        }
    }
    // The order matters, because the second check character also covers the first. For "a" the
    // first sum is 46 * 2 + 10 = 102, remainder 8, so "8"; the second is 46 * 3 + 10 * 2 + 8 =
    // 166, remainder 25, so "P".
    names << ChecksumCode(names, 20);
    names << ChecksumCode(names, 15);

    QString widths = StartStop;
    for (const QString& name : names) widths += CodeToBarWidths(name);
    widths += StartStop;
    // Each pattern ends in a space, so a last bar of one module is needed to close the stop
    // character.
    widths += QLatin1Char('1');
    return widths;
}

std::optional<QString> ZephralCode93::ValueCharacterFault(const QString& text) const
{
    return ValueCharacters::Fault(
        SymbologyName, text, [](const QString& c) { return Carries(c); }, Takes());
}

// A value the encoder keeps none of, then one it would draw without some of
// its characters: it keeps only those it carries.
std::optional<BarcodeBase::ValueRefusal> ZephralCode93::WrittenEntriesFault(const BarcodeSettings& given)
{
    // Value() has already been through SetValue, so dropped characters can be found only in the
    // given settings.
    return WrittenEntries::CarriedValueFault(given, Value(), SymbologyName, &Carries, Takes());
}
