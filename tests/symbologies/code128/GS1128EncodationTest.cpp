// GS1 element strings as Code 128 symbol values: FNC1 placement and code-set choice.
#include "LinearPictures.h"
#include "symbologies/code128/Code128Symbols.h"
#include "symbologies/code128/GS1128Encodation.h"
#include "symbologies/common/WidthsString.h"

#include <gtest/gtest.h>

using namespace LinearPictures;
using GS1128Encodation::Element;
using Values = std::vector<std::int64_t>;

namespace {

Values SymbolValuesOf(const std::vector<Element>& elements, const QStringList& separated)
{
    Values codes;
    GS1128Encodation::AppendCodeSequence(codes, elements,
                                         [&](const QString& ai) { return separated.contains(ai); });
    Values values;
    GS1128Encodation::AppendSymbolValues(values, codes);
    return values;
}

} // namespace

TEST(GS1128Encodation, ElementStringsGiveTheWorkedSymbolValues)
{
    const QString tab(QChar(9));
    const struct { std::vector<Element> elements; QStringList separated; Values values; std::int64_t check; } cases[] = {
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
    EXPECT_EQ(widths, QStringLiteral("211232411131222122") + Code128Symbols::StopPattern);
    EXPECT_EQ(WidthsString::ModuleCount(widths), 46);
}

TEST(GS1128Encodation, WithoutARuleEveryElementButTheLastIsSeparated)
{
    Values codes;
    GS1128Encodation::AppendCodeSequence(codes, {{"8100", "712345"}, {"21", "1234"}}, nullptr);
    Values values;
    GS1128Encodation::AppendSymbolValues(values, codes);
    EXPECT_EQ(values, (Values{105, 102, 81, 0, 71, 23, 45, 102, 21, 12, 34}));
    EXPECT_EQ(Code128Symbols::Checksum(values), 102);
    EXPECT_EQ(WidthsString::ModuleCount(Code128Symbols::ElementWidths(values)), 145);
}

TEST(GS1128Encodation, RunsAndPositionsOfCodeRanges)
{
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
    const struct { std::vector<Element> elements; QStringList separated; QString text; } cases[] = {
        {{{"01", "01234567890128"}, {"10", "ABC123"}, {"21", "12345"}},
         {"10", "21"},
         "0101234567890128" "10ABC123" + gs + "2112345"},
        {{{"00", "038001234000000018"}}, {}, "00038001234000000018"},
        {{{"10", "abc"}, {"21", "X1"}}, {"10"}, "10abc" + gs + "21X1"},
        {{{"10", "A12"}, {"21", "5"}}, {"10"}, "10A12" + gs + "215"},
        {{{"8100", "712345"}, {"21", "1234"}, {"240", "a+b"}}, {"8100", "21"}, "8100712345" + gs + "211234" + gs + "240a+b"},
    };
    for (const auto& c : cases) {
        const QString widths = Code128Symbols::ElementWidths(SymbolValuesOf(c.elements, c.separated));
        const Reading r = ReadWithIdentifier(PictureOf(ModulesOf(widths)));
        EXPECT_TRUE(r.valid) << c.text.toStdString();
        EXPECT_EQ(r.symbologyIdentifier, QStringLiteral("]C1"));
        EXPECT_EQ(r.text, c.text);
    }
}
