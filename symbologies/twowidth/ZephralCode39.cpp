/*
 * Turns a value into Code 39 elements framed by the "*" start and stop character, and sizes and
 * draws the symbol. SetValue and SetSymbolCheckCharacter store their input and rerun Encode, which
 * spells the value in symbol characters, adds the check character when it is on and caches the
 * element string in mBarWidths. The sizes and Render read that cache. One character outside the 43
 * data characters switches the whole value to Full ASCII spelling.
 */
#include "symbologies/twowidth/ZephralCode39.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "symbologies/common/LinearLimits.h"
#include "symbologies/common/LinearText.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/ValueCharacters.h"
#include "symbologies/common/WrittenEntries.h"
#include "symbologies/twowidth/TwoWidth.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

const QString kDataCharacters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");

// Latin-1 code of a character; above 255 for one Latin-1 cannot hold.
int Latin1Code(QChar c)
{
    return c.unicode();
}

// Nine elements a character, bar first, three of them wide. The rows stand in the order of
// SymbolCharacters, so a character's number is its index here, with "*" last at 43.
const QStringList& Patterns()
{
    static const QStringList patterns = {
        "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000",
        "000100101", "100100100", "001100100", // 0-9
        "100001001", "001001001", "101001000", "000011001", "100011000", "001011000", "000001101",
        "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
        "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001",
        "011000001", "111000000", "010010001", "110010000", "011010000",                           // A-Z
        "010000101", "110000100", "011000100", "010101000", "010100010", "010001010", "000101010", // - . sp $ / + %
        "010010100",                                                                               // *
    };
    return patterns;
}

const QStringList& FullASCIITable()
{
    static const QStringList table = [] {
        QStringList t;
        t.reserve(128);
        const auto pair = [](char shift, char letter) { return QString(QChar(shift)) + QChar(letter); };
        for (int code = 0; code < 128; ++code) {
            QString entry;
            // Each branch counts on those before it: space is already taken when code <= 44 is
            // tested, so that test meets only 33 to 44 and yields /A to /L. Likewise 59 to 63 give
            // %F to %J, 91 to 95 %K to %O, and 123 to 127 %P to %T.
            if (code == 0)
                entry = QStringLiteral("%U");
            else if (code <= 26)
                entry = pair('$', char('A' + code - 1));
            else if (code <= 31)
                entry = pair('%', char('A' + code - 27));
            else if (code == 32 || code == 45 || code == 46 || (code >= 48 && code <= 57) || (code >= 65 && code <= 90))
                entry = QString(QChar(code));
            else if (code <= 44)
                entry = pair('/', char('A' + code - 33));
            else if (code == 47)
                entry = QStringLiteral("/O");
            else if (code == 58)
                entry = QStringLiteral("/Z");
            else if (code <= 63)
                entry = pair('%', char('F' + code - 59));
            else if (code == 64)
                entry = QStringLiteral("%V");
            else if (code <= 95)
                entry = pair('%', char('K' + code - 91));
            else if (code == 96)
                entry = QStringLiteral("%W");
            else if (code <= 122)
                entry = pair('+', char('A' + code - 97));
            else
                entry = pair('%', char('P' + code - 123));
            t.append(entry);
        }
        return t;
    }();
    return table;
}

const QHash<QString, QString>& SequenceToASCII()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const QStringList& forward = FullASCIITable();
        for (int code = 0; code < 128; ++code) t.insert(forward[code], QString(QChar(code)));
        // Three more spellings of code 127 beside the %T of the forward table; they are decoded,
        // but EncodeFullASCII does not produce them.
        for (const char* extra : {"%X", "%Y", "%Z"}) t.insert(QString::fromLatin1(extra), QString(QChar(127)));
        return t;
    }();
    return table;
}

// Whether the character is one of Full ASCII's, codes 0 to 127: what SetValue
// keeps and Carries asks.
bool Carried(QChar c)
{
    return Latin1Code(c) <= 127;
}

} // namespace

ZephralCode39::ZephralCode39() : TableSettings(Linear::Sizes{}, 2, 3)
{
    // An empty value still has its two "*", so the cache is filled before any setter runs.
    Encode();
}

// The limit is checked before pValue changes, so a refusal leaves the value and its cached bars
// matching. Encode must follow the assignment because it reads pValue.
void ZephralCode39::SetValue(const QString& value)
{
    QString kept;
    kept.reserve(value.size());
    for (const QChar c : value) {
        if (Carried(c)) kept.append(c);
    }
    LinearLimits::RequireValueCharacters(QStringLiteral("Code 39"), kept.size());
    pValue = kept;
    Encode();
}

void ZephralCode39::SetSymbolCheckCharacter(bool on)
{
    mSymbolCheckCharacter = on;
    Encode();
}

bool ZephralCode39::Carries(const QString& text)
{
    return std::all_of(text.begin(), text.end(), Carried);
}

QString ZephralCode39::Takes()
{
    return LinearLimits::ASCIITakes();
}

const QString& ZephralCode39::SymbolCharacters()
{
    static const QString characters = kDataCharacters + QLatin1Char('*');
    return characters;
}

// Number of the first character, 0 to 43; -1 for an empty text or a character without a pattern,
// lower-case letters among them.
std::int64_t ZephralCode39::SymbolNumber(const QString& text)
{
    if (text.isEmpty()) return -1;
    return SymbolCharacters().indexOf(text.at(0), 0, Qt::CaseSensitive);
}

QString ZephralCode39::SymbolString(std::int64_t number)
{
    if (number < 0 || number >= SymbolCharacters().size()) return {};
    return SymbolCharacters().at(number);
}

// The remainder of the sum by 43 names the character, so "*" (43) never results. "CODE39" gives
// 12+24+13+14+3+9 = 75, and 75 - 43 = 32 is "W". Characters without a number add nothing.
QString ZephralCode39::SymbolCheckChar(const QString& symbolCharacters)
{
    std::int64_t sum = 0;
    for (const QChar c : symbolCharacters) {
        const std::int64_t n = SymbolNumber(QString(c));
        if (n > 0) sum += n;
    }
    return SymbolString(sum % 43);
}

QString ZephralCode39::ElementWidths(const QString& character)
{
    const std::int64_t n = SymbolNumber(character);
    if (n < 0 || n > 43) return {};
    return Patterns().at(n);
}

QString ZephralCode39::EncodeFullASCII(const QString& text)
{
    const QStringList& table = FullASCIITable();
    QString result;
    for (const QChar c : text) {
        const int code = Latin1Code(c);
        if (code > 127) throw Platform::InvalidArgumentException();
        result += table[code];
    }
    return result;
}

QString ZephralCode39::DecodeFullASCII(const QString& text)
{
    const QHash<QString, QString>& table = SequenceToASCII();
    static const QString shifts = QStringLiteral("$%/+");
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        QString key = text.mid(i, 1);
        // A shift sign and the character after it are tried as a pair first: "+AB" reads as "a",
        // then "B". If the pair is unknown the sign is looked up alone, and as none of the four
        // signs is an entry by itself, "$1" throws, as does a sign at the end.
        if (shifts.contains(text.at(i)) && table.contains(text.mid(i, 2))) key = text.mid(i, 2);
        const auto found = table.constFind(key);
        if (found == table.constEnd()) throw Platform::InvalidArgumentException();
        result += found.value();
        i += key.size();
    }
    return result;
}

bool ZephralCode39::ValueRequiresFullASCII(const QString& value)
{
    for (const QChar c : value) {
        // "*" is not a data character, so one in the value forces Full ASCII and is spelled "/J"
        // instead of looking like a stop.
        if (!kDataCharacters.contains(c, Qt::CaseSensitive)) return true;
    }
    return false;
}

QString ZephralCode39::CharacterCode(const QString& text, bool fullASCII)
{
    if (text.isEmpty()) return {};
    const QString first = text.left(1);
    if (fullASCII) {
        try {
            return EncodeFullASCII(first);
        } catch (const Platform::InvalidArgumentException&) {
            return {};
        }
    }
    return SymbolNumber(first) >= 0 ? first : QString();
}

// The choice is made once for the whole value, since it changes how $ % / + are spelled: "A$"
// stays "A$", but "a$" becomes "+A/D".
QString ZephralCode39::EncodedCharacters() const
{
    const bool fullASCII = ValueRequiresFullASCII(pValue);
    QString encoded;
    for (const QChar c : pValue) encoded += CharacterCode(QString(c), fullASCII);
    return encoded;
}

QString ZephralCode39::CheckCharacter() const
{
    // Computed over the spelled characters, not the value: "a" is "+A", 41 + 10 = 51, remainder 8,
    // so "8".
    return mSymbolCheckCharacter ? SymbolCheckChar(EncodedCharacters()) : QString();
}

QString ZephralCode39::BarWidths() const
{
    return mBarWidths;
}

// Must run after each change of pValue or mSymbolCheckCharacter. The ratio plays no part, as the
// string only marks wide and narrow. Nine elements and a narrow gap make ten, so the next
// character starts with a bar; the last "*" has no gap. "A" without a check gives 10+10+9 = 29
// elements, 47 modules at ratio 3.
void ZephralCode39::Encode()
{
    const QString encoded = EncodedCharacters() + CheckCharacter();
    const QString& star = Patterns().at(SymbolNumber(QStringLiteral("*")));
    QString widths;
    widths.reserve((encoded.size() + 2) * (star.size() + 1));
    widths += star;
    widths += QLatin1Char('0');
    for (const QChar c : encoded) {
        widths += ElementWidths(QString(c));
        widths += QLatin1Char('0');
    }
    widths += star;
    mBarWidths = widths;
}

double ZephralCode39::MillimeterWidth()
{
    const double x = pXDimension;
    // Outside these bounds there is no size. MillimeterHeight and Render test the same two
    // numbers, so the three must change together.
    if (x < 0.25 || x > 1.016) return 0;
    double modules = TwoWidth::Modules(BarWidths(), pWNRatio);
    if (mQuietZones) modules += 20;
    return modules * x;
}

bool ZephralCode39::HasTextRow() const
{
    return HumanReadable() || IndicatorsDrawn();
}

double ZephralCode39::TextPoints() const
{
    // At ratio 3 and X 0.254 mm the product is 5 * 0.254 = 1.27, so the set size is used as it is;
    // a larger X or ratio enlarges the text.
    return TextSize() * (pXDimension * (pWNRatio + 2)) / 1.27;
}

double ZephralCode39::PictureMillimeterWidth()
{
    return TwoWidth::CharactersPictureWidth(*this, BarWidths());
}

double ZephralCode39::MillimeterHeight()
{
    const double x = pXDimension;
    if (x < 0.25 || x > 1.016 || pBarHeight < 0) return 0;
    double barHeight = pBarHeight;
    // 0 asks for 15% of the width of the bars without their margins, at least 5 mm: 60 mm of bars
    // give 9 mm, 20 mm give 5.
    if (barHeight == 0) {
        const double width = MillimeterWidth() - (mQuietZones ? 20 * x : 0);
        barHeight = std::max(5.0, 0.15 * width);
    }
    if (!HasTextRow()) return barHeight;
    QString sample = mShowStartStopCharacters ? QStringLiteral("*") + pValue + QStringLiteral("*") : pValue;
    if (IndicatorsDrawn()) sample.prepend(QStringLiteral("<>"));
    return barHeight + x + LinearText::RowHeight(sample, TextFont(), TextPoints());
}

std::shared_ptr<RenderSurface> ZephralCode39::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    const double x = pXDimension;
    if (x < 0.25 || x > 1.016 || pBarHeight < 0) return nullptr;

    // The check character is printed after the value as entered, so "a" with its check reads "a8"
    // while the bars hold "+A8".
    const QString text = pValue + CheckCharacter();
    const QString shown = mShowStartStopCharacters ? QStringLiteral("*") + text + QStringLiteral("*") : text;
    return TwoWidth::DrawCharacters(*this, type, {BarWidths(), text, shown, TextPoints(), HasTextRow()});
}

const ZephralCode39::KeyTable& ZephralCode39::Keys()
{
    using C = ZephralCode39;
    // The value and the check character are set through their setters, not the fields, so that
    // Encode runs again and the bars follow the settings.
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        KeyTable::YesNo(QStringLiteral("Symbol Check Character"), &C::SymbolCheckCharacter, &C::SetSymbolCheckCharacter)
            .When(&C::SymbolCheckCharacter),
        TwoWidth::SizeKeys<C>(),
        Linear::MarginKeys<C>(),
        KeyTable::YesNo(QStringLiteral("Show Start Stop Characters"), &C::ShowStartStopCharacters,
                        &C::SetShowStartStopCharacters),
    };
    return keys;
}

std::optional<QString> ZephralCode39::ValueCharacterFault(const QString& text) const
{
    // Judges by Carries, which asks the same Carried test that SetValue filters with.
    return ValueCharacters::Fault(
        SymbologyName, text, [](const QString& c) { return Carries(c); }, Takes());
}

// A value the encoder keeps none of, then one it would draw without some of
// its characters: it keeps only those it carries.
std::optional<BarcodeBase::ValueRefusal> ZephralCode39::WrittenEntriesFault(const BarcodeSettings& given)
{
    return WrittenEntries::CarriedValueFault(given, Value(), SymbologyName, &Carries, Takes());
}
