/*
 * Turns GS1 element strings into the bar and space widths of a DataBar Expanded symbol, in one row
 * or stacked. ElementWidths runs the chain: Encode picks a method and builds the bits,
 * DataCharacterValues cuts them into 12-bit values, SymbolCharacterWidths turns these into widths
 * behind a check character, and OneRowWidths or StackedWidths adds finders and guards. A stage
 * that fails hands std::nullopt up the chain. The functions share constant tables but no changing
 * state. SeparatorWidths stands apart from the chain and works on two finished rows, whose
 * direction and first colour the caller supplies.
 */
#include "symbologies/databar/ExpandedEncoding.h"

#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "platform/Errors.h"
#include "symbologies/databar/DataBarCompaction.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace DataBar::ExpandedEncoding {

namespace {

// NUL stands for FNC1 inside the general-purpose text, so it cannot clash with a printable data
// character.
const QChar kFnc1(0);
const QString kDigits = QStringLiteral("0123456789");

struct Finder {
    const char* name;
    // Widths in modules, 15 in sum for each table entry: A1 gives 1 + 8 + 4 + 1 + 1.
    std::array<std::int64_t, 5> widths;
};

// Each "2" pattern is its letter's "1" pattern reversed.
constexpr Finder kFinders[] = {
    {"A1", {1, 8, 4, 1, 1}}, {"A2", {1, 1, 4, 8, 1}}, {"B1", {3, 6, 4, 1, 1}}, {"B2", {1, 1, 4, 6, 3}},
    {"C1", {3, 4, 6, 1, 1}}, {"C2", {1, 1, 6, 4, 3}}, {"D1", {3, 2, 8, 1, 1}}, {"D2", {1, 1, 8, 2, 3}},
    {"E1", {2, 6, 5, 1, 1}}, {"E2", {1, 1, 5, 6, 2}}, {"F1", {2, 2, 9, 1, 1}}, {"F2", {1, 1, 9, 2, 2}},
};

// Sequences by number of finders, 2 to 11.
const char* const kSequences[] = {
    "A1 A2",
    "A1 B2 B1",
    "A1 C2 B1 D2",
    "A1 E2 B1 D2 C1",
    "A1 E2 B1 D2 D1 F2",
    "A1 E2 B1 D2 E1 F2 F1",
    "A1 A2 B1 B2 C1 C2 D1 D2",
    "A1 A2 B1 B2 C1 C2 D1 E2 E1",
    "A1 A2 B1 B2 C1 C2 D1 E2 F1 F2",
    "A1 A2 B1 B2 C1 D2 D1 E2 E1 F2 F1",
};

// Finders needed for n symbol characters: two neighbours share one and an odd last one has its
// own, so 7 characters need 4.
std::int64_t CeilHalf(std::int64_t n)
{
    return (n + 1) / 2;
}

// The number a text starts with; 0 when it starts with none.
double NumericValue(const QString& text)
{
    return SettingsText::LeadingNumber(text);
}

QString WholeNumber(double value)
{
    return QString::number(ValueCalculations::TruncatedInteger(value));
}

// The 12 digits after the indicator digit as four 10-bit groups.
QString GtinField(const QString& gtin)
{
    // The indicator digit is left out because the methods that use this field require it to be 9,
    // so the method itself implies it.
    return DigitsToBin(gtin.mid(1), 3, 10);
}

// Element strings from index start on, a FNC1 after each one but the last
// whose AI is not of predefined length.
void AppendGeneralPurpose(QString& text, const Elements& elements, std::size_t start)
{
    for (std::size_t k = start; k < elements.size(); ++k) {
        const QString& ai = elements[k]->ApplicationIdentifier();
        text += ai;
        text += elements[k]->DataField();
        // A variable-length field has no other end mark, so what follows would be read as part of
        // it. After the last element the end of the text does that job.
        if (k + 1 < elements.size() && Zephral::ApplicationIdentifierMetadata::DataRequiresFNC1Delimiter(ai)) {
            text += kFnc1;
        }
    }
}

bool IsDateAI(const QString& ai)
{
    // WeightDateMethod has a column for these four AIs; a weight followed by another AI goes to
    // the general-purpose field instead.
    return ai == QLatin1String("11") || ai == QLatin1String("13") || ai == QLatin1String("15") ||
           ai == QLatin1String("17");
}

QString WeightDateMethod(double weightAI, const QString& dateAI)
{
    // The caller has limited weightAI to 3100-3109 or 3200-3209, so one comparison picks the row.
    // AI 3201 with date AI 15 takes row 1, column 2: 0111101.
    const bool pounds = weightAI > 3109;
    // Column 0 serves both AI 11 and no date at all; the date value 38400 set in Encode tells the
    // two apart.
    int column = 0;
    if (dateAI == QLatin1String("13"))
        column = 1;
    else if (dateAI == QLatin1String("15"))
        column = 2;
    else if (dateAI == QLatin1String("17"))
        column = 3;
    static const char* const methods[2][4] = {{"0111000", "0111010", "0111100", "0111110"},
                                              {"0111001", "0111011", "0111101", "0111111"}};
    return QString::fromLatin1(methods[pounds ? 1 : 0][column]);
}

// The module runs of a row of modules, the first run light.
Widths Runs(const std::vector<bool>& modules)
{
    Widths runs;
    // Counting starts in light, so a row whose first module is dark gets a leading run of 0 and
    // the colours of later runs stay in step.
    bool dark = false;
    std::int64_t length = 0;
    for (bool m : modules) {
        if (m == dark) {
            ++length;
        } else {
            runs.push_back(length);
            dark = m;
            length = 1;
        }
    }
    runs.push_back(length);
    return runs;
}

std::int64_t Sum(const Widths& widths)
{
    std::int64_t sum = 0;
    for (std::int64_t w : widths) sum += w;
    return sum;
}

void LightenEnds(std::vector<bool>& modules)
{
    const std::size_t n = modules.size();
    // In a row shorter than four modules the loop stops at its length, which keeps both indices in
    // range.
    for (std::size_t i = 0; i < std::min<std::size_t>(4, n); ++i) {
        modules[i] = false;
        modules[n - 1 - i] = false;
    }
}

// The separator modules along one row: the row's complement, with the light
// elements of its finder patterns alternating from the end where reading starts.
std::vector<bool> RowSeparator(const Widths& row, bool reversed, bool beginsWithBar)
{
    // A right-to-left row with an odd number of segments holds its last block
    // (a character and its finder) turned round, so its finders stand first in
    // every 21-element block.
    const std::size_t n = row.size();
    // Besides the four guard entries, a pair of characters with its finder takes 8 + 5 + 8 = 21
    // entries and a lone character with its finder 13, so a remainder of 13 marks an odd number of
    // segments. Three segments make 4 + 21 + 13 = 38 entries, and mirrored finders then stand at
    // entries 2 to 6 and 23 to 27.
    const bool finderFirst = reversed && n >= 4 && (n - 4) % 21 == 13;
    std::vector<bool> modules;
    bool bar = beginsWithBar;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t place = k % 21;
        // The two guard entries shift each block by 2, so a finder that follows its 8 character
        // entries sits at places 10 to 14.
        const bool finder = finderFirst ? (k >= 2 && place >= 2 && place <= 6) : (place >= 10 && place <= 14);
        const std::int64_t w = row[k];
        // A light finder element of 4 modules becomes dark, light, dark, light when read from the
        // left, and the mirror image when read from the right. A one-module space needs no
        // alternation, since its plain complement is already dark.
        if (finder && !bar && w > 1) {
            for (std::int64_t i = 0; i < w; ++i) {
                // Dark on the module where reading enters the space.
                const std::int64_t fromEntry = reversed ? w - 1 - i : i;
                modules.push_back(fromEntry % 2 == 0);
            }
        } else {
            // The clamp keeps a negative width from turning into a huge unsigned count.
            modules.insert(modules.end(), static_cast<std::size_t>(std::max<std::int64_t>(w, 0)), !bar);
        }
        bar = !bar;
    }
    LightenEnds(modules);
    return modules;
}

} // namespace

std::optional<Widths> FinderPattern(const QString& name)
{
    for (const Finder& f : kFinders) {
        if (name == QLatin1String(f.name)) {
            return Widths(f.widths.begin(), f.widths.end());
        }
    }
    return std::nullopt;
}

std::optional<QStringList> FinderPatternSequence(std::int64_t count)
{
    // Counts 4 to 22 need 2 to 11 finders, which map to indices 0 to 9; the test keeps the index
    // inside kSequences.
    if (count < 4 || count > 22) {
        return std::nullopt;
    }
    return QString::fromLatin1(kSequences[CeilHalf(count) - 2]).split(QLatin1Char(' '));
}

// Takes the data characters alone but looks up the finders for d + 1 characters, because the check
// character occupies the first place. Each width is weighted with a power of 3 modulo 211 whose
// exponent depends on the finder beside the character and on which side of it the character
// stands.
std::int64_t Checksum(const Widths& widths)
{
    if (widths.size() % 8 != 0) {
        return 0;
    }
    const auto d = static_cast<std::int64_t>(widths.size() / 8);
    if (d < 3 || d > 21) {
        return 0;
    }
    const std::optional<QStringList> names = FinderPatternSequence(d + 1);
    if (!names || names->size() != CeilHalf(d + 1)) {
        return 0;
    }
    std::int64_t sum = 0;
    for (std::int64_t h = 0; h < d; ++h) {
        // Data character h stands at symbol position h + 1: character 0 shares finder 0 with the
        // check character, 1 and 2 share finder 1, 3 and 4 share finder 2.
        const QString& name = names->at(static_cast<qsizetype>((h + 1) / 2));
        if (name.size() != 2) {
            return 0;
        }
        const std::int64_t letter = name[0].unicode() - 'A';
        const std::int64_t digit = name[1].unicode() - '0';
        if (letter < 0 || letter > 5 || digit < 1 || digit > 2) {
            return 0;
        }
        // Starting exponent. Each finder owns 16 weights, the first 8 for the character on its
        // left (odd h) and the rest for the one on its right. With A1 A2, characters 0, 1 and 2
        // start at 0, 8 and 16; the largest start, right of F2, is 160 + 16 = 176.
        const std::int64_t e = 32 * letter + 16 * (digit - 1) - (h % 2 == 1 ? 8 : 0);
        if (e < 0 || e > 176) {
            return 0;
        }
        // Reducing at each step keeps the products small; the weights of character 0 come out as
        // 1, 3, 9, 27, 81, 32, 96, 77.
        std::int64_t weight = 1;
        for (std::int64_t i = 0; i < e; ++i) {
            weight = weight * 3 % 211;
        }
        for (std::size_t j = 0; j < 8; ++j) {
            sum += widths[static_cast<std::size_t>(8 * h) + j] * weight;
            weight = weight * 3 % 211;
        }
    }
    return sum % 211;
}

// The compressed methods are tried first, then method 1 for another usable (01), then 00. The
// order of the branches matters because one input can meet several conditions. After a GTIN
// starting with 9, AI 3103 with weight 40000 and nothing behind it fails 0100 and is caught by the
// weight and date branch.
std::optional<Encodation> Encode(const Elements& elements, bool linkageFlag, std::int64_t segmentsPerRow)
{
    // The whole list is checked before anything is read, so the dereferences below and in
    // AppendGeneralPurpose hold.
    for (const auto& element : elements) {
        if (!element) {
            throw Platform::NilObjectException(QStringLiteral("An element string is missing."));
        }
    }
    const std::size_t count = elements.size();

    QString gtin;
    if (count > 0 && elements[0]->ApplicationIdentifier() == QLatin1String("01")) {
        QString candidate = elements[0]->DataField();
        // The 14th character, the check digit, is not carried in the symbol. Any length other than
        // 13 or 14 leaves gtin empty, and the element then goes through method 00 as ordinary
        // text.
        if (candidate.size() == 14) {
            candidate.truncate(13);
        }
        if (candidate.size() == 13) {
            if (!StringParsing::IsDigits(candidate)) {
                return std::nullopt;
            }
            gtin = candidate;
        }
    }
    // Missing elements become empty strings, so the AI comparisons below simply fail and an empty
    // thirdAI means nothing follows.
    const QString secondAI = count > 1 ? elements[1]->ApplicationIdentifier() : QString();
    const QString secondData = count > 1 ? elements[1]->DataField() : QString();
    const QString thirdAI = count > 2 ? elements[2]->ApplicationIdentifier() : QString();
    const QString thirdData = count > 2 ? elements[2]->DataField() : QString();

    const bool nine = !gtin.isEmpty() && gtin[0] == QLatin1Char('9');
    const double weight = NumericValue(secondData);
    const double secondValue = NumericValue(secondAI);
    // Last digit of the second AI, which gives the number of decimal places: 2 for 3922.
    const QString decimalDigit = QString::number(ValueCalculations::TruncatedInteger(secondValue) % 10);

    QString method;
    QString data;
    QString general;
    std::size_t generalFrom = 0;
    bool hasGeneral = true;

    if (nine && secondAI == QLatin1String("3103") && weight >= 0 && weight <= 32767 && thirdAI.isEmpty()) {
        // Fixed length: 1 linkage bit + 4 + 40 + 15 = 60 bits, exactly five data characters, so
        // neither padding nor variable-length bits are needed.
        method = QStringLiteral("0100");
        data = GtinField(gtin) + DigitsToBin(WholeNumber(weight), 5, 15);
        hasGeneral = false;
    } else if (nine && thirdAI.isEmpty() &&
               ((secondAI == QLatin1String("3202") && weight >= 0 && weight <= 9999) ||
                (secondAI == QLatin1String("3203") && weight >= 0 && weight <= 22767))) {
        method = QStringLiteral("0101");
        // Both AIs share one 15-bit field: 3202 keeps 0 to 9999 and 3203 is moved up by 10000, so
        // 1750 under 3203 becomes 11750. The limit of 22767 makes the largest value 32767, which
        // just fits.
        data = GtinField(gtin) + (secondAI == QLatin1String("3202") ? DigitsToBin(WholeNumber(weight), 4, 15)
                                                                    : DigitsToBin(WholeNumber(weight + 10000), 5, 15));
        hasGeneral = false;
    } else if (nine && secondValue >= 3920 && secondValue <= 3923) {
        method = QStringLiteral("01100");
        // Two bits hold the last AI digit, 0 to 3. The AI itself is therefore not written, and the
        // general text opens with the amount.
        data = GtinField(gtin) + DigitsToBin(decimalDigit, 1, 2);
        general = secondData;
        generalFrom = 2;
    } else if (nine && secondValue >= 3930 && secondValue <= 3933 && CharsInSet(kDigits, secondData.left(3))) {
        method = QStringLiteral("01101");
        // The three-digit currency code goes into 10 bits and the amount after it opens the
        // general text. When those characters are not digits, the branch is passed over and the
        // element is written out in full under method 1.
        data = GtinField(gtin) + DigitsToBin(decimalDigit, 1, 2) + DigitsToBin(secondData.left(3), 3, 10);
        general = secondData.mid(3);
        generalFrom = 2;
    } else if (nine && ((secondValue >= 3100 && secondValue <= 3109) || (secondValue >= 3200 && secondValue <= 3209)) &&
               weight >= 0 && weight <= 99999 && (count == 2 || (count == 3 && IsDateAI(thirdAI)))) {
        method = WeightDateMethod(secondValue, count == 3 ? thirdAI : QString());
        // AI 3102 with weight 1750 gives 201750: the decimal digit, then the weight padded to five
        // places. The limit of 99999 keeps this at six digits, which fit 20 bits.
        const QString weightDigits =
            decimalDigit + QStringLiteral("%1").arg(static_cast<std::int64_t>(weight), 5, 10, QLatin1Char('0'));
        // Stands for no date. It is one above the largest real date, 99 * 384 + 11 * 32 + 31 =
        // 38399.
        std::int64_t date = 38400;
        if (count == 3) {
            const double yy = NumericValue(thirdData.mid(0, 2));
            const double mm = NumericValue(thirdData.mid(2, 2));
            const double dd = NumericValue(thirdData.mid(4, 2));
            // A year counts 12 months of 32 day slots, so 250314 gives 25 * 384 + 2 * 32 + 14 =
            // 9678.
            date = static_cast<std::int64_t>(yy * 384 + (mm - 1) * 32 + dd);
        }
        data = GtinField(gtin) + DigitsToBin(weightDigits, 6, 20) + DigitsToBin(QString::number(date), 5, 16);
        hasGeneral = false;
    } else if (!gtin.isEmpty()) {
        method = QStringLiteral("1");
        // The first digit need not be 9 here, so it gets 4 bits of its own ahead of the 40 bits
        // for the other twelve.
        data = DigitsToBin(gtin.left(1), 1, 4) + DigitsToBin(gtin.mid(1), 3, 10);
        generalFrom = 1;
    } else {
        method = QStringLiteral("00");
        generalFrom = 0;
    }

    QString variableLength;
    if (hasGeneral) {
        // AppendGeneralPurpose separates the elements it writes itself. The amount was put in by
        // the branches above and varies in length, so it needs its own FNC1 when more follows.
        if (generalFrom == 2 && count > 2) {
            general += kFnc1;
        }
        AppendGeneralPurpose(general, elements, generalFrom);
        // The 3 counts the linkage bit and the two variable-length bits, which stand ahead of the
        // general field although their values are not known yet.
        const auto before = static_cast<std::int64_t>(method.size() + data.size() + 3);
        data += EncodeCompactionField(general, before, segmentsPerRow);
        // Rounds up to whole 12-bit characters. The two bits then tell whether the symbol
        // character count is odd and whether it is 15 or more; they depend on the finished field,
        // so they are worked out last. A total of 60 bits makes 5 data and 6 symbol characters,
        // giving 00; 168 bits make 14 and 15, giving 11.
        const auto dataCharacters = static_cast<std::int64_t>((method.size() + data.size() + 3 + 11) / 12);
        const std::int64_t symbolCharacters = dataCharacters + 1;
        variableLength =
            QLatin1String(symbolCharacters % 2 == 1 ? "1" : "0") + QLatin1String(symbolCharacters >= 15 ? "1" : "0");
    }
    const QString linkage = linkageFlag ? QStringLiteral("1") : QStringLiteral("0");
    return Encodation{method, linkage + method + variableLength + data};
}

std::optional<Values> DataCharacterValues(const QString& bits)
{
    const qsizetype length = bits.size();
    // Data too long for a symbol is turned away here: 21 characters hold 252 bits.
    if (length % 12 != 0 || length / 12 < 3 || length / 12 > 21) {
        return std::nullopt;
    }
    Values values;
    for (qsizetype offset = 0; offset < length; offset += 12) {
        std::int64_t value = 0;
        for (qsizetype i = offset; i < offset + 12; ++i) {
            // Twelve bits give at most 4095, within the range SymbolCharacter covers.
            value = value * 2 + (bits[i] == QLatin1Char('1') ? 1 : 0);
        }
        values.push_back(value);
    }
    return values;
}

// Splits the value into the start g of its group, a quotient that numbers the odd widths and a
// remainder that numbers the even ones, so value = g + oddValue * t + evenValue.
std::optional<Widths> SymbolCharacter(std::int64_t value)
{
    const std::int64_t g = G_SUM(17, 4, value);
    const std::int64_t t = T_EVEN(17, 4, value);
    // A zero count means the value has no group; leaving here also prevents a division by zero.
    if (t == 0) {
        return std::nullopt;
    }
    // If g were 0 and t were 4, value 11 would give odd pattern 2 and even pattern 3.
    const std::int64_t oddValue = (value - g) / t;
    const std::int64_t evenValue = (value - g) % t;
    const Widths odd =
        getRSSwidths(oddValue, SubsetModules(17, 4, value, false), 4, WidestElements(17, 4, value, false), 0);
    const Widths even =
        getRSSwidths(evenValue, SubsetModules(17, 4, value, true), 4, WidestElements(17, 4, value, true), 1);
    if (odd.size() != 4 || even.size() != 4) {
        return std::nullopt;
    }
    Widths character;
    for (std::size_t i = 0; i < 4; ++i) {
        character.push_back(odd[i]);
        character.push_back(even[i]);
    }
    return character;
}

std::optional<Widths> SymbolCharacterWidths(const Values& values)
{
    if (values.size() < 3 || values.size() > 21) {
        return std::nullopt;
    }
    Widths widths;
    for (std::int64_t v : values) {
        const std::optional<Widths> character = SymbolCharacter(v);
        if (!character) {
            return std::nullopt;
        }
        widths.insert(widths.end(), character->begin(), character->end());
    }
    const auto d = static_cast<std::int64_t>(values.size());
    // The checksum must be taken while widths still holds the data characters alone. Their number
    // is folded in as a multiple of 211: five characters with checksum 100 give 211 * 2 + 100 =
    // 522. The maximum, 211 * 18 + 210 = 4008, stays within the (17,4) table.
    const std::optional<Widths> check = SymbolCharacter(211 * (d - 3) + Checksum(widths));
    if (!check) {
        return std::nullopt;
    }
    widths.insert(widths.begin(), check->begin(), check->end());
    if (widths.size() != static_cast<std::size_t>(8 * (d + 1))) {
        return std::nullopt;
    }
    return widths;
}

namespace {

// Characters and finders interleaved, every odd character reversed; no guards.
std::optional<Widths> Interleaved(const Widths& characters)
{
    if (characters.size() % 8 != 0) {
        return std::nullopt;
    }
    const auto n = static_cast<std::int64_t>(characters.size() / 8);
    // Also rejects fewer than 4 or more than 22 characters.
    const std::optional<QStringList> names = FinderPatternSequence(n);
    if (!names) {
        return std::nullopt;
    }
    Widths finders;
    for (const QString& name : *names) {
        const std::optional<Widths> finder = FinderPattern(name);
        if (!finder || finder->size() != 5) {
            return std::nullopt;
        }
        finders.insert(finders.end(), finder->begin(), finder->end());
    }
    if (finders.size() != static_cast<std::size_t>(5 * CeilHalf(n))) {
        return std::nullopt;
    }
    Widths sequence;
    for (std::int64_t i = 0; i < n; ++i) {
        const auto first = characters.begin() + 8 * i;
        // An even-numbered character is followed by its finder and then by its reversed partner,
        // so both turn the same end to the finder. Five characters give 21 + 21 + 13 = 55 entries.
        if (i % 2 == 0) {
            sequence.insert(sequence.end(), first, first + 8);
            const auto finder = finders.begin() + 5 * (i / 2);
            sequence.insert(sequence.end(), finder, finder + 5);
        } else {
            sequence.insert(sequence.end(), std::make_reverse_iterator(first + 8), std::make_reverse_iterator(first));
        }
    }
    return sequence;
}

} // namespace

std::optional<Widths> OneRowWidths(const Widths& characters)
{
    const std::optional<Widths> sequence = Interleaved(characters);
    if (!sequence) {
        return std::nullopt;
    }
    const auto n = static_cast<std::int64_t>(characters.size() / 8);
    Widths row{1, 1};
    row.insert(row.end(), sequence->begin(), sequence->end());
    row.insert(row.end(), {1, 1});
    if (row.size() != static_cast<std::size_t>(5 * CeilHalf(n) + 8 * n + 4)) {
        return std::nullopt;
    }
    return row;
}

std::int64_t FullRowEntries(std::int64_t segmentsPerRow)
{
    // Four segments give 32 + 10 + 4 = 46 entries, two give 16 + 5 + 4 = 25.
    return 8 * segmentsPerRow + 5 * CeilHalf(segmentsPerRow) + 4;
}

std::optional<Widths> StackedWidths(const Widths& characters, std::int64_t segmentsPerRow)
{
    const std::optional<Widths> sequence = Interleaved(characters);
    if (!sequence || segmentsPerRow < 1) {
        return std::nullopt;
    }
    const auto n = static_cast<std::int64_t>(characters.size() / 8);
    const std::int64_t s = segmentsPerRow;
    // The sequence holds no guards yet, so a row's slice leaves out their 4 entries.
    const std::size_t content = static_cast<std::size_t>(FullRowEntries(s) - 4);
    Widths rows;
    std::int64_t rowCount = 0;
    for (std::size_t start = 0; start < sequence->size(); start += content) {
        ++rowCount;
        bool mirrored = rowCount % 2 == 0 && (s & 3) == 0;
        // Characters from this row to the end of the symbol; fewer than s means a short last row.
        const std::int64_t left = n - (rowCount - 1) * s;
        bool widened = false;
        // With s = 4, six characters leave 2 for row two, which has one finder and keeps its
        // direction behind the 2, 1 guard. Seven leave 3, which have two finders, and the row is
        // mirrored.
        if (mirrored && left < s && CeilHalf(left) % 2 == 1) {
            mirrored = false;
            widened = true;
        }
        rows.insert(rows.end(), {widened ? 2 : 1, 1});
        const std::size_t c = std::min(sequence->size() - start, content);
        const auto first = sequence->begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = first + static_cast<std::ptrdiff_t>(c);
        if (mirrored) {
            rows.insert(rows.end(), std::make_reverse_iterator(last), std::make_reverse_iterator(first));
        } else {
            rows.insert(rows.end(), first, last);
        }
        rows.insert(rows.end(), {1, 1});
    }
    const std::int64_t expectedRows = (n + s - 1) / s;
    // Each row adds 4 guard entries: six characters at four per row make 2 rows and 48 + 15 + 8 =
    // 71 entries.
    if (rows.size() != static_cast<std::size_t>(8 * n + 5 * CeilHalf(n) + 4 * expectedRows)) {
        return std::nullopt;
    }
    return rows;
}

bool SeparatorWidths(const Widths& upper, bool upperReversed, bool upperBeginsWithBar, const Widths& lower,
                     bool lowerReversed, bool lowerBeginsWithBar, Widths& upperSeparator, Widths& middleSeparator,
                     Widths& lowerSeparator)
{
    if (upper.size() < 8 || lower.size() < 8 || upper.size() < lower.size()) {
        return false;
    }
    const std::int64_t width = Sum(upper);

    const std::vector<bool> top = RowSeparator(upper, upperReversed, upperBeginsWithBar);

    std::vector<bool> middle(static_cast<std::size_t>(std::max<std::int64_t>(width, 0)));
    for (std::size_t i = 0; i < middle.size(); ++i) middle[i] = i % 2 == 1;
    LightenEnds(middle);

    std::vector<bool> bottom = RowSeparator(lower, lowerReversed, lowerBeginsWithBar);
    // Over a last row whose guard is widened by a module the light start is
    // one module longer.
    if (lower.front() == 2 && bottom.size() > 4) {
        bottom[4] = false;
    }
    // Padding comes after RowSeparator has lightened the ends, so a short lower row keeps its four
    // light modules at its own right end. A wider lower row is not cut and fails the sum test
    // below.
    if (static_cast<std::int64_t>(bottom.size()) < width) {
        bottom.resize(static_cast<std::size_t>(width), false);
    }

    upperSeparator = Runs(top);
    middleSeparator = Runs(middle);
    lowerSeparator = Runs(bottom);
    return Sum(upperSeparator) == width && Sum(middleSeparator) == width && Sum(lowerSeparator) == width;
}

std::optional<Widths> ElementWidths(const Elements& elements, bool linkageFlag, std::int64_t segmentsPerRow)
{
    // The row length is needed this early because the padding depends on it; the same value must
    // reach StackedWidths below.
    const std::optional<Encodation> encodation = Encode(elements, linkageFlag, segmentsPerRow);
    if (!encodation) {
        return std::nullopt;
    }
    const std::optional<Values> values = DataCharacterValues(encodation->bits);
    if (!values) {
        return std::nullopt;
    }
    const std::optional<Widths> characters = SymbolCharacterWidths(*values);
    if (!characters) {
        return std::nullopt;
    }
    const auto n = static_cast<std::int64_t>(characters->size() / 8);
    if (n < 4 || n > 22) {
        return std::nullopt;
    }
    return segmentsPerRow > 0 ? StackedWidths(*characters, segmentsPerRow) : OneRowWidths(*characters);
}

} // namespace DataBar::ExpandedEncoding
