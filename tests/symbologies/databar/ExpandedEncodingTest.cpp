// Encodation of the variable-length DataBar symbols: methods and bit strings,
// data characters, check value weights, finder patterns, one-row and stacked
// layouts, separator rows; module rows compared with libzint.
#include "DataBarTestUtil.h"
#include "ExpandedTestUtil.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "platform/Errors.h"
#include "support/Oracles.h"
#include "symbologies/databar/DataBarCompaction.h"
#include "symbologies/databar/ExpandedEncoding.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <numeric>
#include <random>
#include <set>

using namespace DataBar;
using namespace DataBarTest;
using namespace ExpandedTest;
namespace E = DataBar::ExpandedEncoding;

namespace {

QString NoSpaces(const char* text)
{
    return QString::fromLatin1(text).remove(QLatin1Char(' '));
}

std::int64_t Sum(const Widths& w)
{
    return std::accumulate(w.begin(), w.end(), std::int64_t{0});
}

// Symbol characters for n symbol characters made of arbitrary data values.
Widths Characters(std::int64_t n)
{
    E::Values values;
    for (std::int64_t i = 0; i < n - 1; ++i) values.push_back((i * 397 + 11) % 4096);
    return *E::SymbolCharacterWidths(values);
}

const char* const kGtinField = "0000000001 0011101010 1000110111 1101111010"; // 001 234 567 890

} // namespace

// Worked examples: the method chosen, the whole bit string and its 12-bit values.
TEST(DataBarExpandedEncoding, MethodsBitsAndValues)
{
    struct Case {
        const char* elements;
        bool linkage;
        int segments;
        const char* method; // nullptr: no bit string at all
        const char* values;
        QString bits;
    };
    const QString gtin = NoSpaces(kGtinField);
    const Case cases[] = {
        {"(01)90614141000015(3202)000150", false, 0, "0101", "647 2767 200 8 150", {}},
        {"(01)90012345678908(3103)001750", false, 0, "0100", "512 629 1135 3024 1750",
         "0"
         "0100" +
             gtin + "000011011010110"},
        {"(01)90012345678908(3103)001750", true, 0, "0100", "2560 629 1135 3024 1750", {}},
        {"(01)90012345678908(3103)001750(15)251231", false, 0, "0111100", "960 78 2701 3962 1178 2914 1791", {}},
        {"(01)90012345678908(3103)040000", false, 0, "0111000", "896 78 2701 3962 1328 521 1536",
         "0"
         "0111000" +
             gtin +
             "01010011000000100000"
             "1001011000000000"},
        {"(01)90012345678908(3103)032767", false, 0, "0100", nullptr, {}},
        {"(01)90012345678908(3103)032768", false, 0, "0111000", nullptr, {}},
        {"(01)90012345678908(3202)009999", false, 0, "0101", nullptr, {}},
        {"(01)90012345678908(3202)010000", false, 0, "0111001", nullptr, {}},
        {"(01)90012345678908(3203)022767", false, 0, "0101", "640 629 1135 3031 4095", {}},
        {"(01)90012345678908(3203)022768", false, 0, "0111001", nullptr, {}},
        {"(01)90012345678908(3203)001750", false, 0, "0101", nullptr,
         "0"
         "0101" +
             gtin + "010110111100110"},
        {"(01)90012345678908(3202)001750", false, 0, "0101", nullptr,
         "0"
         "0101" +
             gtin + "000011011010110"},
        {"(01)90012345678908(3103)100000", false, 0, "1", nullptr, {}},
        {"(01)90012345678908(3103)001750(10)ABC", false, 0, "1", nullptr, {}},
        {"(01)90012345678908(3103)001750(15)251231(10)ABC", false, 0, "1", nullptr, {}},
        {"(01)90012345678908(17)251231(3103)001750", false, 0, "1", nullptr, {}},
        {"(01)10012345678902(3103)001750", false, 0, "1", nullptr, {}},
        {"(01)00012345678905", false, 0, "1", "1536 78 2701 3962",
         "0"
         "1"
         "10"
         "0000" +
             gtin},
        {"(01)00012345678905", true, 0, "1", "3584 78 2701 3962", {}},
        {"(01)0001234567890", false, 0, "1", "1536 78 2701 3962", {}},
        {"(01)0001234567890X", false, 0, "1", "1536 78 2701 3962", {}},
        {"(01)123456789012", false, 0, "00", nullptr, {}},
        {"(01)123456789012345", false, 0, "00", nullptr, {}},
        {"(01)900123456789A", false, 0, nullptr, nullptr, {}},
        {"(3103)001750", false, 0, "00", nullptr, {}},
        {"(01)90012345678908(3922)1234", false, 0, "01100", nullptr,
         "0"
         "01100"
         "10" +
             gtin +
             "10"
             "0010101"
             "0101101"
             "00000010"},
        {"(01)90012345678908(3932)9781234", false, 0, "01101", nullptr, {}},
        {"(01)90012345678908(3932)97812", false, 0, "01101", nullptr,
         "0"
         "01101"
         "10" +
             gtin +
             "10"
             "1111010010"
             "0010101"
             "00000"},
        {"(01)90012345678908(3932)97A123", false, 0, "1", nullptr, {}},
        {"(01)90012345678908(3924)1234", false, 0, "1", nullptr, {}},
        {"(01)90012345678908(3934)9781234", false, 0, "1", nullptr, {}},
        {"(01)90012345678908(3203)001250(17)250317", false, 0, "0111111", nullptr,
         "0"
         "0111111" +
             gtin +
             "01001001100011000010"
             "0010010111010001"},
        {"(01)90012345678908(3102)001250(11)250300", false, 0, "0111000", nullptr,
         "0"
         "0111000" +
             gtin +
             "00110001001000100010"
             "0010010111000000"},
        {"(01)90012345678908(3102)001250", false, 0, "0111000", nullptr,
         "0"
         "0111000" +
             gtin +
             "00110001001000100010"
             "1001011000000000"},
        {"(01)90012345678908(3109)099999", false, 0, "0111000", nullptr,
         "0"
         "0111000" +
             gtin +
             "11110100001000111111"
             "1001011000000000"},
        {"(01)90012345678908(3102)001250(12)250300", false, 0, "1", nullptr, {}},
        {"", false, 0, "00", "1 132 528",
         "0"
         "00"
         "00"
         "0000"
         "00100"
         "00100"
         "00100"
         "00100"
         "00100"
         "00"},
        // Stacked rows never leave one symbol character alone in the last row:
        // the check character and 4 data characters would, so 12 pad bits make
        // a fifth with 2 or 4 segments per row (an even count: "00"), none with 6.
        {"(01)00012345678905", false, 6, "1", "1536 78 2701 3962", {}},
        {"(01)00012345678905", false, 4, "1", nullptr,
         "0"
         "1"
         "00"
         "0000" +
             gtin +
             "0000"
             "00100001"},
        {"(01)00012345678905", false, 2, "1", nullptr,
         "0"
         "1"
         "00"
         "0000" +
             gtin +
             "0000"
             "00100001"},
        {"(01)00012345678905", true, 4, "1", nullptr,
         "1"
         "1"
         "00"
         "0000" +
             gtin +
             "0000"
             "00100001"},
        {"", false, 6, "00", "1 132 528", {}},
    };
    for (const Case& c : cases) {
        const QString label = QString::fromLatin1(c.elements) + QStringLiteral(" S=%1").arg(c.segments);
        const auto encoded = E::Encode(ElementsOf(QString::fromLatin1(c.elements)), c.linkage, c.segments);
        if (!c.method) {
            EXPECT_FALSE(encoded) << label.toStdString();
            EXPECT_FALSE(E::ElementWidths(ElementsOf(QString::fromLatin1(c.elements)), false, 0));
            continue;
        }
        ASSERT_TRUE(encoded) << label.toStdString();
        EXPECT_EQ(encoded->method, QString::fromLatin1(c.method)) << label.toStdString();
        if (!c.bits.isEmpty()) {
            EXPECT_EQ(encoded->bits.toStdString(), c.bits.toStdString()) << label.toStdString();
        }
        if (c.values) {
            const auto values = E::DataCharacterValues(encoded->bits);
            ASSERT_TRUE(values) << label.toStdString();
            EXPECT_EQ(*values, Parse(c.values)) << label.toStdString();
        }
        EXPECT_EQ(encoded->bits[0], QLatin1Char(c.linkage ? '1' : '0'));
    }
}

// The general-purpose text: AI and data field run together, FNC1 (code 0) after
// an element whose AI is not of fixed length in the AI table, none after the last.
TEST(DataBarExpandedEncoding, GeneralPurposeText)
{
    struct Case {
        const char* elements;
        const char* method;
        int before;
        QString text;
    };
    const QChar f(0);
    const Case cases[] = {
        {"(01)90012345678908(10)ABC(21)XYZ", "1", 48, QStringLiteral("10ABC") + f + QStringLiteral("21XYZ")},
        {"(01)90012345678908(3922)1234(21)A1", "01100", 50, QStringLiteral("1234") + f + QStringLiteral("21A1")},
        {"(01)90012345678908(3932)978(21)A1", "01101", 60, QString(f) + QStringLiteral("21A1")},
        {"(01)90012345678908(3932)978", "01101", 60, QString()},
        {"(01)90012345678908(3922)1234(11)251231(10)AB", "01100", 50,
         QStringLiteral("1234") + f + QStringLiteral("1125123110AB")},
        {"(3103)001750(10)ABC", "00", 5, QStringLiteral("310300175010ABC")},
        {"(10)ABC(99)X", "00", 5, QStringLiteral("10ABC") + f + QStringLiteral("99X")},
        {"(23)X(10)Y", "00", 5, QStringLiteral("23X") + f + QStringLiteral("10Y")},
        {"(01)123456789012(10)Y", "00", 5, QStringLiteral("01123456789012") + QStringLiteral("10Y")},
    };
    for (const Case& c : cases) {
        const auto encoded = E::Encode(ElementsOf(QString::fromLatin1(c.elements)), false, 0);
        ASSERT_TRUE(encoded) << c.elements;
        EXPECT_EQ(encoded->method, QString::fromLatin1(c.method)) << c.elements;
        EXPECT_EQ(encoded->bits.mid(encoded->bits.size() - EncodeCompactionField(c.text, c.before, 0).size()),
                  EncodeCompactionField(c.text, c.before, 0))
            << c.elements;
        EXPECT_EQ(encoded->bits.size() % 12, 0) << c.elements;
    }

    // The variable-length field: odd or even symbol characters, then below 15 or not.
    struct Length {
        std::int64_t symbols;
        const char* field;
    };
    const Length lengths[] = {{4, "00"}, {5, "10"}, {13, "10"}, {14, "00"}, {15, "11"}, {16, "01"}, {22, "01"}};
    std::set<std::int64_t> seen;
    for (int n = 1; n <= 40; ++n) {
        const auto encoded = E::Encode(ElementsOf(QStringLiteral("(10)") + QString(n, QLatin1Char('A'))), false, 0);
        ASSERT_TRUE(encoded);
        const std::int64_t symbols = encoded->bits.size() / 12 + 1;
        for (const Length& l : lengths) {
            if (l.symbols != symbols) continue;
            EXPECT_EQ(encoded->bits.mid(3, 2).toStdString(), l.field) << symbols;
            seen.insert(symbols);
        }
    }
    EXPECT_EQ(seen.size(), std::size(lengths));

    // A missing element is a nil-object fault.
    E::Elements withHole = ElementsOf(QStringLiteral("(10)ABC(21)X"));
    withHole.insert(withHole.begin() + 1, nullptr);
    EXPECT_THROW(E::Encode(withHole, false, 0), Platform::NilObjectException);
}

// Bit strings longer than 21 values, or not of whole values, give no array.
TEST(DataBarExpandedEncoding, DataCharacterBounds)
{
    EXPECT_FALSE(E::DataCharacterValues(QString(24, QLatin1Char('0'))));
    EXPECT_TRUE(E::DataCharacterValues(QString(36, QLatin1Char('0'))));
    EXPECT_TRUE(E::DataCharacterValues(QString(252, QLatin1Char('1'))));
    EXPECT_FALSE(E::DataCharacterValues(QString(264, QLatin1Char('1'))));
    EXPECT_FALSE(E::DataCharacterValues(QString(37, QLatin1Char('0'))));
    EXPECT_EQ(*E::DataCharacterValues(QStringLiteral("000000000000111111111111100000000000")),
              (E::Values{0, 4095, 2048}));
    for (std::int64_t v : {0, 4095, 347, 348, 4191}) {
        const auto c = E::SymbolCharacter(v);
        ASSERT_TRUE(c) << v;
        EXPECT_EQ(Sum(*c), 17) << v;
    }
    EXPECT_FALSE(E::SymbolCharacter(4192));
    // Twenty-one values fit, twenty-two do not.
    EXPECT_EQ(E::SymbolCharacterWidths(E::Values(21, 5))->size(), 176u);
    EXPECT_FALSE(E::SymbolCharacterWidths(E::Values(22, 5)));
    EXPECT_FALSE(E::ElementWidths(ElementsOf(QStringLiteral("(10)") + QString(40, QLatin1Char('A'))), false, 0));
}

// Weight of element j of a data character on row r is 3^(8r + j) mod 211; the
// row follows from the finder the character touches and its side.
TEST(DataBarExpandedEncoding, ChecksumWeights)
{
    struct Row {
        int dataCharacters;
        int character;
        const char* weights;
    };
    const Row rows[] = {
        {3, 0, "1 3 9 27 81 32 96 77"},           // right of A1
        {3, 1, "20 60 180 118 143 7 21 63"},      // left of A2
        {3, 2, "189 145 13 39 117 140 209 205"},  // right of A2
        {4, 1, "185 133 188 142 4 12 36 108"},    // left of B2
        {4, 2, "113 128 173 97 80 29 87 50"},     // right of B2
        {4, 3, "193 157 49 147 19 57 171 91"},    // left of B1
        {21, 17, "55 165 73 8 24 72 5 15"},       // left of F2
        {21, 18, "45 135 194 160 58 174 100 89"}, // right of F2
    };
    for (const Row& r : rows) {
        const Widths expected = Parse(r.weights);
        for (std::size_t j = 0; j < 8; ++j) {
            Widths widths(static_cast<std::size_t>(8 * r.dataCharacters), 0);
            widths[static_cast<std::size_t>(8 * r.character) + j] = 1;
            EXPECT_EQ(E::Checksum(widths), expected[j]) << r.dataCharacters << " " << r.character << " " << j;
        }
    }
    EXPECT_EQ(E::Checksum(Widths(24, 1)), 96);
    EXPECT_EQ(E::Checksum(Widths(32, 1)), 32);
    for (std::size_t n : {0u, 16u, 23u, 176u}) EXPECT_EQ(E::Checksum(Widths(n, 1)), 0) << n;
    EXPECT_EQ(ExpandedEncoder::Checksum(Widths(32, 1)), 32);
}

TEST(DataBarExpandedEncoding, FinderPatterns)
{
    struct Finder {
        const char* name;
        const char* widths;
    };
    const Finder finders[] = {{"A1", "1 8 4 1 1"}, {"B1", "3 6 4 1 1"}, {"C1", "3 4 6 1 1"},
                              {"D1", "3 2 8 1 1"}, {"E1", "2 6 5 1 1"}, {"F1", "2 2 9 1 1"}};
    for (const Finder& f : finders) {
        const Widths one = Parse(f.widths);
        EXPECT_EQ(E::FinderPattern(QLatin1String(f.name)), one) << f.name;
        QString two = QLatin1String(f.name);
        two[1] = QLatin1Char('2');
        EXPECT_EQ(E::FinderPattern(two), Widths(one.rbegin(), one.rend())) << f.name;
        EXPECT_EQ(Sum(one), 15);
    }
    for (const char* bad : {"", "A", "A3", "G1", "a1"}) EXPECT_FALSE(E::FinderPattern(QLatin1String(bad))) << bad;
    Widths mine = *E::FinderPattern(QStringLiteral("A1"));
    mine[0] = 99;
    EXPECT_EQ((*E::FinderPattern(QStringLiteral("A1")))[0], 1);

    struct Sequence {
        int count;
        const char* names;
    };
    const Sequence sequences[] = {
        {4, "A1 A2"},
        {5, "A1 B2 B1"},
        {6, "A1 B2 B1"},
        {7, "A1 C2 B1 D2"},
        {10, "A1 E2 B1 D2 C1"},
        {11, "A1 E2 B1 D2 D1 F2"},
        {14, "A1 E2 B1 D2 E1 F2 F1"},
        {15, "A1 A2 B1 B2 C1 C2 D1 D2"},
        {18, "A1 A2 B1 B2 C1 C2 D1 E2 E1"},
        {19, "A1 A2 B1 B2 C1 C2 D1 E2 F1 F2"},
        {22, "A1 A2 B1 B2 C1 D2 D1 E2 E1 F2 F1"},
    };
    for (const Sequence& s : sequences) {
        EXPECT_EQ(E::FinderPatternSequence(s.count)->join(QLatin1Char(' ')), QLatin1String(s.names)) << s.count;
    }
    for (int count : {3, 0, -1, 23}) EXPECT_FALSE(E::FinderPatternSequence(count)) << count;
}

// One row: guard, check character, finder, data characters (odd positions
// reversed), finders between pairs, guard.
TEST(DataBarExpandedEncoding, OneRowLayout)
{
    struct Case {
        std::int64_t symbols;
        std::size_t elements;
        std::int64_t modules;
        const char* lastFinder;
    };
    for (const Case& c : {Case{4, 46, 102, "A2"}, Case{5, 59, 134, "B1"}, Case{22, 235, 543, "F1"}}) {
        const Widths characters = Characters(c.symbols);
        const Widths data(characters.begin() + 8, characters.end());
        const std::optional<Widths> row = E::OneRowWidths(characters);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->size(), c.elements);
        EXPECT_EQ(Sum(*row), c.modules);
        EXPECT_EQ(Widths(row->begin(), row->begin() + 2), (Widths{1, 1}));
        EXPECT_EQ(Widths(row->end() - 2, row->end()), (Widths{1, 1}));
        // The check character encodes 211 (N - 4) + checksum.
        EXPECT_EQ(Widths(characters.begin(), characters.begin() + 8),
                  *E::SymbolCharacter(211 * (c.symbols - 4) + E::Checksum(data)));
        EXPECT_EQ(Widths(row->begin() + 2, row->begin() + 10), Widths(characters.begin(), characters.begin() + 8));
        // Data character 1 (position 1) is drawn reversed after the first finder.
        EXPECT_EQ(Widths(row->begin() + 15, row->begin() + 23), Widths(characters.rend() - 16, characters.rend() - 8));
        const Widths last = *E::FinderPattern(QLatin1String(c.lastFinder));
        if (c.symbols % 2 == 1) {
            EXPECT_EQ(Widths(row->end() - 7, row->end() - 2), last);
        } else {
            EXPECT_EQ(Widths(row->end() - 15, row->end() - 10), last);
        }
    }
}

// Stacked rows: every other row mirrored when the segments per row are a
// multiple of 4; a short last row with an odd number of finders stays left to
// right behind the guard (2, 1).
TEST(DataBarExpandedEncoding, StackedLayout)
{
    struct Case {
        std::int64_t segments, symbols;
        std::size_t entries;
        std::int64_t secondGuard; // first entry of row 2
        bool secondMirrored;
    };
    const Case cases[] = {
        {4, 5, 63, 2, false},
        {4, 7, 84, 1, true},
        {4, 8, 92, 1, true},
        {8, 10, 113, 2, false},
        {12, 22, 239, 2, false},
        {6, 7, 84, 1, false},
        {20, 22, 239, 2, false},
        {6, 13, 3 * 4 + 13 * 8 + 7 * 5, 1, false},
        {2, 22, 11 * 4 + 22 * 8 + 11 * 5, 1, false},
        {16, 22, 239, 2, false},
        {8, 16, 8 * 16 + 5 * 8 + 8, 1, true},
    };
    for (const Case& c : cases) {
        const Widths characters = Characters(c.symbols);
        const std::optional<Widths> rows = E::StackedWidths(characters, c.segments);
        ASSERT_TRUE(rows) << c.segments << " " << c.symbols;
        EXPECT_EQ(rows->size(), c.entries) << c.segments << " " << c.symbols;
        const Widths one = *E::OneRowWidths(characters);
        const Widths q(one.begin() + 2, one.end() - 2);
        const std::size_t d = static_cast<std::size_t>(E::FullRowEntries(c.segments));
        const std::size_t content = d - 4;
        for (std::size_t start = 0, k = 0; start < q.size(); start += content, ++k) {
            const std::size_t length = std::min(content, q.size() - start);
            const auto row = rows->begin() + static_cast<std::ptrdiff_t>(k * d);
            Widths expected(q.begin() + static_cast<std::ptrdiff_t>(start),
                            q.begin() + static_cast<std::ptrdiff_t>(start + length));
            const bool mirrored = k == 1 && c.secondMirrored;
            if (mirrored) std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(Widths(row + 2, row + 2 + static_cast<std::ptrdiff_t>(length)), expected)
                << c.segments << " " << c.symbols << " row " << k;
            EXPECT_EQ(row[0], (k == 1 ? c.secondGuard : 1)) << c.segments << " " << c.symbols << " row " << k;
            EXPECT_EQ(row[static_cast<std::ptrdiff_t>(length) + 2], 1);
        }
    }
    // Enough segments per row for all characters give the one-row symbol.
    const Widths characters = Characters(9);
    EXPECT_EQ(E::StackedWidths(characters, 10), E::OneRowWidths(characters));
    EXPECT_EQ(E::StackedWidths(characters, 20), E::OneRowWidths(characters));
}

namespace {

// The modules of a run-length separator, the first run light.
QString SeparatorModules(const Widths& runs)
{
    return Modules(runs);
}

// A row of 2 guard and 8 data elements of one module, the finder, then a data
// character and the guard: its finder elements are at indexes 10 to 14.
Widths RowWithFinder(const char* finder)
{
    Widths row{1, 1, 1, 1, 1, 1, 1, 1, 3, 3};
    const Widths f = Parse(finder);
    row.insert(row.end(), f.begin(), f.end());
    row.insert(row.end(), {1, 1, 1, 1, 1, 1, 3, 3, 1, 1});
    return row;
}

} // namespace

TEST(DataBarExpandedEncoding, SeparatorRows)
{
    Widths a{7}, b{8}, c{9};
    const Widths seven(7, 1), eight(8, 1), nine(9, 1);
    EXPECT_FALSE(E::SeparatorWidths(seven, false, false, eight, false, false, a, b, c));
    EXPECT_FALSE(E::SeparatorWidths(eight, false, false, seven, false, false, a, b, c));
    EXPECT_FALSE(E::SeparatorWidths(eight, false, false, nine, false, false, a, b, c));
    EXPECT_EQ(a, Widths{7});
    EXPECT_EQ(b, Widths{8});
    EXPECT_EQ(c, Widths{9});

    // Middle separators: 4 light modules, then light and dark in turn, light at the end.
    const Widths fiftyThree = *E::StackedWidths(Characters(4), 2);
    const Widths upper(fiftyThree.begin(), fiftyThree.begin() + 25);
    const Widths lower(fiftyThree.begin() + 25, fiftyThree.end());
    ASSERT_EQ(Sum(upper), 53);
    ASSERT_TRUE(E::SeparatorWidths(upper, false, false, lower, false, true, a, b, c));
    QString middle = QStringLiteral("00000") + QStringLiteral("10").repeated(21) + QStringLiteral("100000");
    EXPECT_EQ(SeparatorModules(b), middle);
    const Widths wide = *E::StackedWidths(Characters(8), 4);
    const Widths upper4(wide.begin(), wide.begin() + 46), lower4(wide.begin() + 46, wide.end());
    ASSERT_TRUE(E::SeparatorWidths(upper4, false, false, lower4, true, true, a, b, c));
    EXPECT_EQ(SeparatorModules(b),
              QStringLiteral("00000") + QStringLiteral("10").repeated(46) + QStringLiteral("10000"));
    for (const Widths* s : {&a, &b, &c}) {
        const QString m = SeparatorModules(*s);
        EXPECT_EQ(m.size(), 102);
        EXPECT_EQ(m.left(4), QStringLiteral("0000"));
        EXPECT_EQ(m.right(4), QStringLiteral("0000"));
    }

    // Under a finder space wider than one module the separator alternates, dark
    // where reading enters it; under a finder bar it is light.
    struct Under {
        const char* finder;
        bool reversed;
        const char* modules;
    };
    const Under unders[] = {{"1 8 4 1 1", false, "1 00000000 1010 0 1"},
                            {"1 8 4 1 1", true, "1 00000000 0101 0 1"},
                            {"2 6 5 1 1", false, "10 000000 10101 0 1"},
                            {"2 6 5 1 1", true, "01 000000 10101 0 1"}};
    for (const Under& u : unders) {
        const Widths row = RowWithFinder(u.finder);
        ASSERT_TRUE(E::SeparatorWidths(row, u.reversed, false, row, u.reversed, false, a, b, c));
        const QString top = SeparatorModules(a);
        EXPECT_EQ(top, SeparatorModules(c)) << "both procedures agree";
        EXPECT_EQ(top.mid(14, 15).toStdString(), NoSpaces(u.modules).toStdString()) << u.finder << " " << u.reversed;
        // Under a data space of three modules: dark; under a data bar: light.
        EXPECT_EQ(top.mid(8, 3), QStringLiteral("111"));
        EXPECT_EQ(top.mid(11, 3), QStringLiteral("000"));
    }

    // A short lower row: light beyond its own width.
    const Widths shortRows = *E::StackedWidths(Characters(6), 4);
    const Widths full(shortRows.begin(), shortRows.begin() + 46), last(shortRows.begin() + 46, shortRows.end());
    ASSERT_EQ(last.front(), 2);
    ASSERT_TRUE(E::SeparatorWidths(full, false, false, last, false, false, a, b, c));
    const QString bottom = SeparatorModules(c);
    EXPECT_EQ(bottom.size(), 102);
    EXPECT_FALSE(bottom.mid(Sum(last) - 4).contains(QLatin1Char('1')));
    // A lower row wider than the upper one: false, with the rows built.
    EXPECT_FALSE(E::SeparatorWidths(last, false, false, Widths(13, 9), false, false, a, b, c));
    EXPECT_EQ(Sum(c), 117);
}

// Single-row element widths equal libzint's.
TEST(DataBarExpandedEncoding, OneRowMatchesLibzint)
{
    const char* same[] = {
        "(01)98898765432106", "(01)00012345678905(10)ABC123(21)XYZ", "(10)ABC", "(01)90012345678908(3103)001750",
        "(01)90614141000015(3202)000150", "(01)90012345678908(3103)001750(15)251231", "(01)90012345678908(3922)1234",
        "(01)90012345678908(3932)9781234", "(01)90012345678908(3922)1234(21)A1", "(01)90012345678908(3103)040000",
        "(01)12345678901231(17)251231(10)ABC-123/x(21)abc def", "(01)90012345678908(3203)001250(17)250317",
        "(8200)http://www.example.com/abc", "(11)251231(10)1234567", "(00)123456789012345675",
        "(01)00012345678905(21)ABCDEFGHIJKLMNOP", "(01)98898765432106(3202)012345(15)991231", "(21)1234567890",
        "(01)00012345678905(10)ABCDEFGHIJ1234567890(21)abcdefghij", "(01)12345678901231(10)1", "(90)*,-./",
        // Latches out of ISO/IEC 646 mode only where the tail pays them back.
        "(400)A;B=C<D>E?F_G!H%I&J'K+L:M\"N", "(10)abc123", "(21)A1b2C3"};
    for (const char* text : same) {
        const QString t = QString::fromLatin1(text);
        const std::optional<Widths> ours = E::ElementWidths(ElementsOf(t), false, 0);
        QString error;
        const QStringList zint = TestSupport::ZintModules(BARCODE_DBAR_EXP, ZintInput(t), -1, -1, -1, GS1_MODE, &error);
        ASSERT_EQ(zint.size(), 1) << text << " " << error.toStdString();
        ASSERT_TRUE(ours) << text;
        EXPECT_EQ(Modules(*ours), zint[0]) << text;
    }
}

// The general-purpose compaction latches only where the characters after the
// latch pay it back, as libzint does: over random element strings mixing runs
// of digits, capitals and ISO/IEC 646 characters, the symbol is libzint's
// module for module, refused exactly where libzint refuses it.
TEST(DataBarExpandedEncoding, CompactionMatchesLibzintOverRandomElementStrings)
{
    const QString runs[] = {QStringLiteral("0123456789"), QStringLiteral("ABCDEFXYZ*,-./"),
                            QStringLiteral("abcxyz!\"%&'+:;<=>?_")};
    const char* ais[] = {"10", "21", "90", "91", "99"};
    std::mt19937 rng(128);
    const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    QStringList contents = {
        // A tail of one digit after ISO/IEC 646 characters stays in that mode.
        QStringLiteral("(01)90012345678908(90)") + QString(26, QLatin1Char('a')) + QStringLiteral("0"),
        // A capital letter closing them likewise.
        QStringLiteral("(21)") + QString(18, QLatin1Char('a')) + QStringLiteral("B"),
        QStringLiteral("(10)abc123"),
        QStringLiteral("(21)A1b2C3"),
        QStringLiteral("(10)a1234"),
        QStringLiteral("(10)aABCDE"),
        QStringLiteral("(10)aABCD"),
    };
    for (int n = 0; n < 400; ++n) {
        QString content = below(2) ? QStringLiteral("(01)90012345678908") : QString();
        for (int element = 1 + below(3); element > 0; --element) {
            const QString ai = QString::fromLatin1(ais[below(5)]);
            const int most = ai == u"10" || ai == u"21" ? 20 : 30;
            QString data;
            while (data.size() < most) {
                const QString& run = runs[below(3)];
                for (int i = 1 + below(6); i > 0 && data.size() < most; --i) data += run[below(int(run.size()))];
                if (below(3) == 0) break;
            }
            content += QLatin1Char('(') + ai + QLatin1Char(')') + data;
        }
        contents << content;
    }
    int drawn = 0;
    for (const QString& t : contents) {
        const std::optional<Widths> ours = E::ElementWidths(ElementsOf(t), false, 0);
        QString error;
        const QStringList zint = TestSupport::ZintModules(BARCODE_DBAR_EXP, ZintInput(t), -1, -1, -1, GS1_MODE, &error);
        if (zint.isEmpty()) {
            EXPECT_TRUE(error.contains(QLatin1String("too long"), Qt::CaseInsensitive)) << t.toStdString();
            EXPECT_FALSE(ours) << t.toStdString();
            continue;
        }
        ASSERT_TRUE(ours) << t.toStdString();
        EXPECT_EQ(Modules(*ours), zint[0]) << t.toStdString();
        ++drawn;
    }
    EXPECT_GT(drawn, 300);
}

namespace {

// The module rows of a stacked symbol, each row followed by its three
// separator rows, as libzint lays them out.
QStringList StackedModules(const ZephralDataBarExpandedStacked& e)
{
    QStringList out;
    const std::optional<Widths> widths = e.ElementWidths();
    if (!widths) return out;
    const std::int64_t s = e.SegmentsPerRow();
    const auto d = static_cast<std::size_t>(E::FullRowEntries(s));
    std::vector<Widths> rows;
    for (std::size_t k = 0; k < widths->size(); k += d) {
        rows.emplace_back(widths->begin() + static_cast<std::ptrdiff_t>(k),
                          widths->begin() + static_cast<std::ptrdiff_t>(std::min(widths->size(), k + d)));
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto bar = [&](std::size_t i) { return i % 2 == 1 && rows[i].front() != 2; };
        out << Modules(rows[k], 0, rows[k].size() - 1, bar(k));
        if (k + 1 < rows.size()) {
            Widths a, b, c;
            EXPECT_TRUE(ZephralDataBarExpandedStacked::SeparatorWidths(
                rows[k], s % 4 == 0 && bar(k), bar(k), rows[k + 1], s % 4 == 0 && bar(k + 1), bar(k + 1), a, b, c));
            out << Modules(a) << Modules(b) << Modules(c);
        }
    }
    return out;
}

} // namespace

// A separator follows every element string but the last whose AI is not of
// predefined length (00-04, 11-20, 23, 31-36, 41), whether the table gives it a
// fixed length or not: one row and stacked, module for module as libzint's.
TEST(DataBarExpandedEncoding, SeparatorFollowsEveryElementNotOfPredefinedLength)
{
    struct Case {
        const char* elements;
        bool separator; // after the last element string but one
    };
    const Case cases[] = {
        {"(7003)2012311259(10)X", true},
        {"(8005)123456(10)X", true},
        {"(4321)1(21)12345", true},
        {"(7006)251231(10)X", true},
        {"(422)250(10)XYZ", true},
        {"(8001)12345678901234(10)A1", true},
        {"(01)12345678901231(7003)1234567890(10)AB", true},
        {"(10)ABC(21)XYZ", true},
        {"(11)251231(10)X", false},
        {"(20)12(10)X", false},
        {"(02)12345678901231(37)12", false},
        {"(3103)001750(10)X", false},
        {"(410)9501101020917(10)X", false},
        {"(00)123456789012345675(10)X", false},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.elements);
        const Elements elements = ElementsOf(t);
        ASSERT_GE(elements.size(), 2u) << c.elements;
        const QString ai = elements[elements.size() - 2]->ApplicationIdentifier();
        EXPECT_EQ(Zephral::ApplicationIdentifierMetadata::DataRequiresFNC1Delimiter(ai), c.separator) << c.elements;
        const std::optional<Widths> ours = E::ElementWidths(elements, false, 0);
        QString error;
        const QStringList zint = TestSupport::ZintModules(BARCODE_DBAR_EXP, ZintInput(t), -1, -1, -1, GS1_MODE, &error);
        ASSERT_TRUE(ours) << c.elements;
        ASSERT_EQ(zint.size(), 1) << c.elements << " " << error.toStdString();
        EXPECT_EQ(Modules(*ours), zint[0]) << c.elements;
        for (const int segments : {2, 4, 6}) {
            ZephralDataBarExpandedStacked e;
            e.SetSegmentsPerRow(segments);
            e.ElementStrings = ElementsOf(t);
            const QStringList stacked = StackedModules(e);
            const QStringList zintStacked =
                TestSupport::ZintModules(BARCODE_DBAR_EXPSTK, ZintInput(t), -1, segments / 2, -1, GS1_MODE);
            ASSERT_EQ(stacked.size(), zintStacked.size()) << segments << " " << c.elements;
            for (int i = 0; i < zintStacked.size(); ++i) {
                EXPECT_EQ(stacked[i].leftJustified(zintStacked[i].size(), QLatin1Char('0')), zintStacked[i])
                    << segments << " " << c.elements << " line " << i;
            }
        }
    }
}

// Stacked rows and separator rows equal libzint's where both make the same
// symbol characters: mirrored rows, the widened guard, the mirrored last row
// with an odd number of segments. (libzint adds a symbol character where the
// last row would hold one; the padding here does not, so those cases differ.)
TEST(DataBarExpandedEncoding, StackedMatchesLibzint)
{
    struct Case {
        int segments;
        const char* elements;
        std::int64_t symbols;
    };
    const Case cases[] = {
        {2, "(01)90012345678908(3103)001750", 6},
        {2, "(01)90012345678908(3103)001750(15)251231", 8},
        {4, "(01)00012345678905(10)ABC123(21)XYZ", 12},
        {4, "(01)90012345678908(3103)001750", 6}, // widened guard, one finder
        {4, "(11)251231(10)1234567", 7},          // mirrored, three segments
        {4, "(01)12345678901231(17)251231(10)ABC-123/x(21)abc def", 19},
        {6, "(01)00012345678905(10)ABCDEFGHIJ1234567890(21)abcdefghij", 22},
        {6, "(01)00012345678905(21)ABCDEFG", 10},
        {8, "(01)00012345678905(21)ABCDEFGHIJKLMNOP", 14}, // widened guard, three finders
        {8, "(01)00012345678905(10)ABC123(21)XYZ", 12},
        {10, "(8200)http://www.example.com/abc", 19},
        {12, "(01)00012345678905(10)ABCDEFGHIJ1234567890(21)abcdefghij", 22},
        {16, "(01)12345678901231(17)251231(10)ABC-123/x(21)abc def", 19},
        {18, "(01)00012345678905(10)ABCDEFGHIJ1234567890(21)abcdefghij", 22},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.elements);
        ZephralDataBarExpandedStacked e;
        e.SetSegmentsPerRow(c.segments);
        e.ElementStrings = ElementsOf(t);
        EXPECT_EQ(e.Segments(), c.symbols) << c.segments << " " << c.elements;
        const QStringList ours = StackedModules(e);
        const QStringList zint =
            TestSupport::ZintModules(BARCODE_DBAR_EXPSTK, ZintInput(t), -1, c.segments / 2, -1, GS1_MODE);
        ASSERT_EQ(ours.size(), zint.size()) << c.segments << " " << c.elements;
        for (int i = 0; i < zint.size(); ++i) {
            EXPECT_EQ(ours[i].leftJustified(zint[i].size(), QLatin1Char('0')), zint[i])
                << c.segments << " " << c.elements << " line " << i;
        }
    }
}

// Every symbol-character count from 3 (the fewest with a check character) to
// 22 at every even row width equals libzint's module rows, so the last row
// never holds a single symbol character. The element strings are ones whose
// one-row encodation libzint shares; each length adds up to one character.
TEST(DataBarExpandedEncoding, StackedLayoutsMatchLibzintForEveryCountAndRowWidth)
{
    QStringList texts = {QStringLiteral("(90)wOo(30)38117")};
    const QString general = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (qsizetype n = 1; n <= 48; ++n) texts << QStringLiteral("(90)") + general.left(n);
    for (qsizetype n = 1; n <= 40; ++n) {
        texts << QStringLiteral("(01)00012345678905(10)") + general.mid(3, n);
    }
    // Digits in up to three company-internal elements of at most 30 characters.
    const QString digits =
        QStringLiteral("3141592653589793238462643383279502884197169399375105820974944592307816406286");
    for (qsizetype n = 1; n <= digits.size(); ++n) {
        QString text;
        for (qsizetype at = 0, ai = 90; at < n; at += 30, ++ai) {
            text += QStringLiteral("(%1)").arg(ai) + digits.mid(at, std::min<qsizetype>(30, n - at));
        }
        texts << text;
    }
    for (std::int64_t s = 2; s <= 20; s += 2) {
        std::set<std::int64_t> counts;
        for (const QString& t : texts) {
            QString what = QStringLiteral("%1 per row, %2").arg(s).arg(t);
            const std::optional<Widths> oneRow = E::ElementWidths(ElementsOf(t), false, 0);
            const QStringList zintRow = TestSupport::ZintModules(BARCODE_DBAR_EXP, ZintInput(t), -1, -1, -1, GS1_MODE);
            if (!oneRow || zintRow.size() != 1 || Modules(*oneRow) != zintRow[0]) continue;
            ZephralDataBarExpandedStacked e;
            e.SetSegmentsPerRow(s);
            e.ElementStrings = ElementsOf(t);
            const QStringList ours = StackedModules(e);
            what += QStringLiteral(" (%1 symbol characters)").arg(e.Segments());
            const QStringList zint =
                TestSupport::ZintModules(BARCODE_DBAR_EXPSTK, ZintInput(t), -1, s / 2, -1, GS1_MODE);
            ASSERT_EQ(ours.size(), zint.size()) << what.toStdString();
            for (int i = 0; i < zint.size(); ++i) {
                EXPECT_EQ(ours[i].leftJustified(zint[i].size(), QLatin1Char('0')).toStdString(), zint[i].toStdString())
                    << what.toStdString() << " line " << i;
            }
            const std::int64_t last = e.Segments() % s;
            EXPECT_NE(last, 1) << what.toStdString();
            counts.insert(e.Segments());
        }
        for (std::int64_t n = 4; n <= 22; ++n) {
            if (n % s != 1) {
                EXPECT_TRUE(counts.count(n)) << s << " per row: no case of " << n << " symbol characters";
            }
        }
    }
}
