// GS1 element strings as Code 128 symbol values: FNC1 placement and code-set choice.
#include "LinearPictures.h"
#include "symbologies/code128/Code128Symbols.h"
#include "symbologies/code128/GS1128Encodation.h"
#include "symbologies/common/WidthsString.h"

#include <gtest/gtest.h>

#include <random>

using namespace LinearPictures;
using GS1128Encodation::Element;
using Values = std::vector<std::int64_t>;

namespace {

// Runs both encodation stages: elements become a code sequence with FNC1 markers, then that
// sequence becomes symbol values. The list of AIs takes the place of the separator rule, so a
// table row can ask for a separator after an AI that the encoder object would leave without one.
// The result begins with the start code and holds no check character.
Values SymbolValuesOf(const std::vector<Element>& elements, const QStringList& separated)
{
    Values codes;
    GS1128Encodation::AppendCodeSequence(codes, elements, [&](const QString& ai) { return separated.contains(ai); });
    Values values;
    GS1128Encodation::AppendSymbolValues(values, codes);
    return values;
}

// The encodation written plainly, every look-ahead a fresh scan of the rest of the
// sequence: quadratic, kept only to check the encoder against on long sequences.
Values ReferenceSymbolValues(const Values& all)
{
    using namespace Code128Symbols;
    using GS1128Encodation::FNC1Marker;
    using GS1128Encodation::ParseContinuousChars;
    using GS1128Encodation::ParseNextPos;
    // True when a code of the first range occurs at or after from and before any code of the other
    // range. With neither range present it is false, so aFirst and bFirst can both be false for
    // the same position, as for plain digits and capitals.
    const auto firstBefore = [&](std::int64_t from, std::int64_t low, std::int64_t high, std::int64_t otherLow,
                                 std::int64_t otherHigh) {
        const std::int64_t found = ParseNextPos(all, from, low, high);
        const std::int64_t other = ParseNextPos(all, from, otherLow, otherHigh);
        return found >= 0 && (other < 0 || other > found);
    };
    // Control characters exist in set A alone and codes 96 to 127 in set B alone, so whichever
    // comes first decides the set. Codes 32 to 95 are in both and decide nothing.
    const auto aFirst = [&](std::int64_t from) { return firstBefore(from, 0, 31, 96, 127); };
    const auto bFirst = [&](std::int64_t from) { return firstBefore(from, 96, 127, 0, 31); };
    // Signed, so that size - p and the -1 results can be compared without wrapping.
    const auto size = static_cast<std::int64_t>(all.size());
    const auto at = [&](std::int64_t i) { return all[static_cast<std::size_t>(i)]; };

    Values values;
    std::int64_t set = SetB;
    // Counting digits from position 1 presumes the leading FNC1 at position 0. A lone FNC1 also
    // starts in set C, which is how an empty element list gives 105, 102.
    if ((size == 1 && at(0) == FNC1Marker) || ParseContinuousChars(all, 1, '0', '9') >= 2) {
        set = SetC;
    } else if (aFirst(0)) {
        set = SetA;
    }
    values.push_back(set == SetC ? StartC : set == SetA ? StartA : StartB);
    // Branch order matters here. Some branches only change the set and leave p where it is; the
    // next pass then encodes the same code in the new set.
    for (std::int64_t p = 0; p < size;) {
        const std::int64_t front = at(p);
        const std::int64_t digits = ParseContinuousChars(all, p, '0', '9');
        // FNC1 has the same value in all three sets, so it needs no switch. Handling the marker
        // first also keeps it out of the range comparisons below, which are meant for characters.
        if (front == FNC1Marker) {
            values.push_back(FNC1);
            ++p;
        } else if (set != SetC && size - p >= 3 && digits == 2 && at(p + 2) == FNC1Marker) {
            // Exactly two digits right before a separator are worth the switch, because the FNC1
            // and a numeric AI behind it can stay in set C. For A12 followed by AI 21 this gives
            // 33, 99, 12, 102, 21.
            values.push_back(CodeC);
            set = SetC;
        } else if (set != SetC && digits >= 4) {
            // An odd run gives up its first digit in the current set so that the rest pairs
            // evenly: 12345 becomes 17, 99, 23, 45. Subtracting 32 fits both A and B, which agree
            // on digits.
            if (digits % 2 != 0) {
                values.push_back(front - 32);
                ++p;
            }
            values.push_back(CodeC);
            set = SetC;
        } else if (set == SetB && front <= 31) {
            // Shift borrows set A for one character, and pays only if a set B character comes
            // before the next control character. Otherwise CODE A switches for good. Set A places
            // control characters at 64 and up, so a tab (9) becomes 73.
            const bool shift = bFirst(p + 1);
            values.push_back(shift ? Shift : CodeA);
            if (!shift) set = SetA;
            values.push_back(front + 64);
            ++p;
        } else if (set == SetA && front >= 96) {
            // The mirror case. In tab, b, tab the b is shifted (98, 66), since another tab
            // follows; a last c behind the second tab switches with CODE B (100, 67).
            const bool shift = aFirst(p + 1);
            values.push_back(shift ? Shift : CodeB);
            if (!shift) set = SetB;
            values.push_back(front - 32);
            ++p;
        } else if (set != SetC) {
            values.push_back(SymbolCharValue(set, front));
            ++p;
        } else if (digits >= 2) {
            // Still in set C with at least two digits left: 4 and 5 give 45, and both codes are
            // consumed.
            values.push_back((front - '0') * 10 + (at(p + 1) - '0'));
            p += 2;
        } else {
            // Set C cannot carry a single digit or a non-digit, so it is left here. The search
            // starts at p itself, so a control character at the front chooses set A at once; with
            // no control character ahead the choice is B.
            set = aFirst(p) ? SetA : SetB;
            values.push_back(set == SetA ? CodeA : CodeB);
            values.push_back(SymbolCharValue(set, front));
            ++p;
        }
    }
    return values;
}

// A long code sequence behind a leading FNC1: runs of one class at a time (digit runs
// of every parity, control characters, lower-range characters, characters both sets
// carry, FNC1 separators), drawn from a fixed seed.
Values MixedSequence(unsigned seed, std::size_t length)
{
    std::mt19937 random(seed);
    // The standard fixes the output of mt19937 but not that of the distribution, so one seed may
    // give different sequences with different standard libraries. The comparison still holds, as
    // both encoders receive the same codes.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Values codes{GS1128Encodation::FNC1Marker};
    // The length is tested between runs, so the result can exceed it by up to six codes.
    while (codes.size() < length) {
        const int kind = pick(0, 4);
        const int run = pick(1, 7);
        for (int i = 0; i < run; ++i) {
            switch (kind) {
            case 0: codes.push_back(pick('0', '9')); break;
            case 1: codes.push_back(pick(0, 31)); break;
            case 2: codes.push_back(pick(96, 127)); break;
            case 3: codes.push_back(pick(32, 95)); break;
            default: codes.push_back(GS1128Encodation::FNC1Marker); break;
            }
        }
    }
    return codes;
}

} // namespace

TEST(GS1128Encodation, ElementStringsGiveTheWorkedSymbolValues)
{
    const QString tab(QChar(9));
    // The expected check is the start value plus each later value times its position, modulo 103.
    // With no elements that is (105 + 102) mod 103 = 1. The rows with an empty AI put text
    // directly behind FNC1 and so reach Start B and Start A.
    const struct {
        std::vector<Element> elements;
        QStringList separated;
        Values values;
        std::int64_t check;
    } cases[] = {
        {{}, {}, {105, 102}, 1},
        {{{"00", "038001234000000018"}}, {}, {105, 102, 0, 3, 80, 1, 23, 40, 0, 0, 0, 18}, 24},
        {{{"01", "01234567890128"}, {"10", "ABC123"}, {"21", "12345"}},
         {"10"},
         {105, 102, 1, 1, 23, 45, 67, 89, 1, 28, 10, 100, 33, 34, 35, 17, 99, 23, 102, 21, 12, 34, 100, 21},
         84},
        {{{"01", "01234567890128"}, {"10", "ABC123"}, {"21", "12345"}},
         {"01", "10"},
         {105, 102, 1, 1, 23, 45, 67, 89, 1, 28, 102, 10, 100, 33, 34, 35, 17, 99, 23, 102, 21, 12, 34, 100, 21},
         97},
        {{{"10", "abc"}, {"21", "X1"}}, {"10"}, {105, 102, 10, 100, 65, 66, 67, 102, 18, 17, 56, 17}, 84},
        {{{"10", "A12"}, {"21", "5"}}, {"10"}, {105, 102, 10, 100, 33, 99, 12, 102, 21, 100, 21}, 25},
        {{{"10", "AB12345"}}, {"10"}, {105, 102, 10, 100, 33, 34, 17, 99, 23, 45}, 50},
        {{{"10", "AB1234"}}, {"10"}, {105, 102, 10, 100, 33, 34, 99, 12, 34}, 28},
        {{{"10", "123"}}, {"10"}, {105, 102, 10, 12, 100, 19}, 37},
        {{{"21", "A" + tab + "b" + tab + "c"}}, {}, {105, 102, 21, 101, 33, 73, 98, 66, 73, 100, 67}, 30},
        {{{"", "ab"}}, {}, {104, 102, 65, 66}, (104 + 102 + 2 * 65 + 3 * 66) % 103},
        {{{"", tab + "x"}}, {}, {103, 102, 73, 100, 88}, (103 + 102 + 2 * 73 + 3 * 100 + 4 * 88) % 103},
    };
    for (const auto& c : cases) {
        const Values values = SymbolValuesOf(c.elements, c.separated);
        EXPECT_EQ(values, c.values) << c.elements.size();
        EXPECT_EQ(Code128Symbols::Checksum(values), c.check) << c.elements.size();
    }
}

TEST(GS1128Encodation, EmptyListIsStartCodeAndFnc1)
{
    const QString widths = Code128Symbols::ElementWidths(SymbolValuesOf({}, {}));
    // The three groups of six widths are Start C, FNC1 and the check character 1, which
    // ElementWidths adds together with the stop pattern: 3 * 11 + 13 = 46 modules.
    EXPECT_EQ(widths, QStringLiteral("211232411131222122") + Code128Symbols::StopPattern);
    EXPECT_EQ(WidthsString::ModuleCount(widths), 46);
}

TEST(GS1128Encodation, WithoutARuleEveryElementButTheLastIsSeparated)
{
    Values codes;
    // A null rule means a separator after 8100 but none after the last element, 21. Eleven values
    // and the check character make 12 * 11 + 13 = 145 modules.
    GS1128Encodation::AppendCodeSequence(codes, {{"8100", "712345"}, {"21", "1234"}}, nullptr);
    Values values;
    GS1128Encodation::AppendSymbolValues(values, codes);
    EXPECT_EQ(values, (Values{105, 102, 81, 0, 71, 23, 45, 102, 21, 12, 34}));
    EXPECT_EQ(Code128Symbols::Checksum(values), 102);
    EXPECT_EQ(WidthsString::ModuleCount(Code128Symbols::ElementWidths(values)), 145);
}

TEST(GS1128Encodation, RunsAndPositionsOfCodeRanges)
{
    // The 256 lies outside the character ranges, so a run starting on it has length 0. Searches
    // include their starting position, and a start at or past the end gives 0 for a run and -1 for
    // a position.
    const Values codes = {256, '1', '2', 'a', 9, 'b'};
    EXPECT_EQ(GS1128Encodation::ParseContinuousChars(codes, 1, '0', '9'), 2);
    EXPECT_EQ(GS1128Encodation::ParseContinuousChars(codes, 0, '0', '9'), 0);
    EXPECT_EQ(GS1128Encodation::ParseContinuousChars(codes, 6, '0', '9'), 0);
    EXPECT_EQ(GS1128Encodation::ParseNextPos(codes, 0, 96, 127), 3);
    EXPECT_EQ(GS1128Encodation::ParseNextPos(codes, 3, 96, 127), 3);
    EXPECT_EQ(GS1128Encodation::ParseNextPos(codes, 1, 0, 31), 4);
    EXPECT_EQ(GS1128Encodation::ParseNextPos(codes, 5, 0, 31), -1);
    EXPECT_EQ(GS1128Encodation::ParseNextPos(codes, 9, 0, 255), -1);
}

TEST(GS1128Encodation, DrawnSymbolReadsAsGS1WithSeparators)
{
    const QString gs(QChar(29));
    // A reader reports the leading FNC1 through the identifier ]C1 and not in the text, while a
    // later FNC1 appears as character 29. AI 21 is listed as separated in the first row, yet
    // nothing trails it, because it is the last element.
    const struct {
        std::vector<Element> elements;
        QStringList separated;
        QString text;
    } cases[] = {
        {{{"01", "01234567890128"}, {"10", "ABC123"}, {"21", "12345"}},
         {"10", "21"},
         "0101234567890128"
         "10ABC123" +
             gs + "2112345"},
        {{{"00", "038001234000000018"}}, {}, "00038001234000000018"},
        {{{"10", "abc"}, {"21", "X1"}}, {"10"}, "10abc" + gs + "21X1"},
        {{{"10", "A12"}, {"21", "5"}}, {"10"}, "10A12" + gs + "215"},
        {{{"8100", "712345"}, {"21", "1234"}, {"240", "a+b"}},
         {"8100", "21"},
         "8100712345" + gs + "211234" + gs + "240a+b"},
    };
    for (const auto& c : cases) {
        const QString widths = Code128Symbols::ElementWidths(SymbolValuesOf(c.elements, c.separated));
        const Reading r = ReadWithIdentifier(PictureOf(ModulesOf(widths)));
        EXPECT_TRUE(r.valid) << c.text.toStdString();
        EXPECT_EQ(r.symbologyIdentifier, QStringLiteral("]C1"));
        EXPECT_EQ(r.text, c.text);
    }
}

TEST(GS1128Encodation, LongMixedSequencesEncodeAsThePlainReading)
{
    const struct {
        unsigned seed;
        std::size_t length;
    } cases[] = {{1, 40}, {2, 300}, {3, 3000}, {4, 3000}, {5, 6000}};
    for (const auto& c : cases) {
        const Values codes = MixedSequence(c.seed, c.length);
        Values values;
        GS1128Encodation::AppendSymbolValues(values, codes);
        // The seed is printed on failure, which is enough to rebuild the sequence with the same
        // library.
        EXPECT_EQ(values, ReferenceSymbolValues(codes)) << c.seed;
    }
}

TEST(GS1128Encodation, LongNumericFieldIsOneRunOfCodeCPairs)
{
    // AI 90 and an even number of digits: Start C, FNC1, then one value per pair; an odd
    // count leaves its last digit in code set B after CODE B.
    for (const int digits : {1000, 100000, 100001}) {
        QString field;
        // Steps of 7 modulo 10 visit all ten digits (0, 7, 4, 1, 8, 5, 2, 9, 6, 3), so the pairs
        // after 90 run 7, 41, 85, 29, 63 and repeat. A lost or shifted digit therefore changes the
        // values.
        for (int i = 0; i < digits; ++i) field += QChar('0' + (i * 7) % 10);
        const QString data = QStringLiteral("90") + field;
        Values expected{Code128Symbols::StartC, Code128Symbols::FNC1};
        // The AI adds two digits, so data keeps the parity of the field. The bound i + 1 leaves an
        // odd last digit to the branch below; for 100001 digits it is 0, encoded as 16.
        for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
            expected.push_back((data[i].unicode() - '0') * 10 + (data[i + 1].unicode() - '0'));
        }
        if (data.size() % 2 != 0) {
            expected.push_back(Code128Symbols::CodeB);
            expected.push_back(data.back().unicode() - 32);
        }
        EXPECT_EQ(SymbolValuesOf({{"90", field}}, {}), expected) << digits;
    }
}
