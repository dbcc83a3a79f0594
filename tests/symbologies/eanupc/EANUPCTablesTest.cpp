/*
 * Checks the lookup tables behind the EAN/UPC encoders against literal expectations: element
 * widths, width corrections, number sets and the order of bars and spaces. The lookups are called
 * directly and nothing is rendered, so a failure here points at a table and not at the drawing.
 * Inputs outside a table belong to the contract too: depending on the lookup they give an empty
 * string, a zero correction or a fallback set.
 */
#include "symbologies/eanupc/EANUPCTables.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"

#include <gtest/gtest.h>

namespace {

constexpr double Thirteenth = 1.0 / 13.0;

// A set letter may be lower case: "c" gives 1213 for digit 8, where set B would give 3121. An
// unknown letter such as "Z" falls back to the widths of set B, but a digit outside 0 to 9 gives
// an empty string.
TEST(EANUPCTables, ElementWidthsBySetAndDigit)
{
    const struct {
        const char* set;
        std::int64_t digit;
        const char* widths;
    } cases[] = {
        {"A", 0, "3211"}, {"C", 6, "1114"}, {"A", 9, "3112"}, {"B", 0, "1123"}, {"B", 7, "2131"},
        {"Z", 3, "1141"}, {"a", 4, "1132"}, {"c", 8, "1213"}, {"A", 10, ""},    {"B", -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZephralEAN13::ElementWidths(QString::fromLatin1(c.set), c.digit), QLatin1String(c.widths))
            << c.set << c.digit;
    }
    // Set B is set A read backwards, digit by digit.
    for (std::int64_t d = 0; d <= 9; ++d) {
        QString a = ZephralEAN13::ElementWidths(QStringLiteral("A"), d);
        std::reverse(a.begin(), a.end());
        EXPECT_EQ(ZephralEAN13::ElementWidths(QStringLiteral("B"), d), a);
    }
}

// The correction is in modules per element. It is non-zero for digits 1, 2, 7 and 8, has opposite
// signs for bars and spaces, and flips its sign between set A and sets B and C.
TEST(EANUPCTables, ToleranceAdjustmentSignsAndZeros)
{
    const struct {
        const char* set;
        std::int64_t digit;
        bool bar;
        double expected;
    } cases[] = {
        {"A", 1, true, -Thirteenth},
        {"A", 2, false, Thirteenth},
        {"A", 7, true, Thirteenth},
        {"A", 8, false, -Thirteenth},
        {"B", 1, true, Thirteenth},
        {"B", 8, true, -Thirteenth},
        {"C", 2, false, -Thirteenth},
        {"C", 8, false, Thirteenth},
        {"A", 0, true, 0},
        {"B", 9, true, 0},
        {"D", 1, true, 0},
        {"A", -1, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ZephralEAN13::ToleranceAdjustment(QString::fromLatin1(c.set), c.digit, c.bar), c.expected)
            << c.set << c.digit << c.bar;
    }
    // EXPECT_DOUBLE_EQ tolerates a few units in the last place; this pins the exact double.
    EXPECT_EQ(ZephralEAN13::ToleranceAdjustment(QStringLiteral("A"), 1, true), -0.07692307692307693);
}

TEST(EANUPCTables, CorrectedCharactersStaySevenModulesWide)
{
    for (const char* set : {"A", "B", "C"}) {
        const QString s = QString::fromLatin1(set);
        const QString pattern = EANUPC::SetPattern(s);
        for (std::int64_t d = 0; d <= 9; ++d) {
            const QString widths = ZephralEAN13::ElementWidths(s, d);
            double total = 0;
            for (int j = 0; j < 4; ++j) {
                // Two bars and two spaces take opposite corrections, which cancel. Digit 1 in set
                // A, 2221 read as SBSB, gives 2+1/13, 2-1/13, 2+1/13 and 1-1/13, which is 7.
                total += (widths[j].unicode() - u'0') +
                         ZephralEAN13::ToleranceAdjustment(s, d, pattern[j] == QLatin1Char('B'));
            }
            EXPECT_NEAR(total, 7, 1e-12) << set << d;
        }
    }
}

TEST(EANUPCTables, NumberSetTables)
{
    EXPECT_EQ(EANUPC::NumberSets(0), QStringLiteral("AAAAAACCCCCC"));
    EXPECT_EQ(EANUPC::NumberSets(9), QStringLiteral("ABBABACCCCCC"));
    EXPECT_EQ(EANUPC::NumberSets(10), QString());
    EXPECT_EQ(EANUPC::NumberSets(-1), QString());

    // Two digits choose by their value modulo 4: 99 leaves 3, hence BB. Five digits choose by a
    // weighted sum: 52495 gives 3 x (5+4+5) + 9 x (2+9) = 141, whose last digit 1 selects BABAA.
    const struct {
        const char* addOn;
        const char* sets;
    } addOns[] = {
        {"00", "AA"}, {"12", "AA"},       {"99", "BB"},       {"05", "AB"},       {"02", "BA"},
        {"100", ""},  {"52495", "BABAA"}, {"00000", "BBAAA"}, {"90000", "ABABA"},
    };
    for (const auto& c : addOns) {
        const QString addOn = QString::fromLatin1(c.addOn);
        const QString sets = addOn.size() == 5 ? EANUPC::NumberSetsAddOn5(addOn) : EANUPC::NumberSetsAddOn2(addOn);
        EXPECT_EQ(sets, QLatin1String(c.sets)) << c.addOn;
    }

    EXPECT_EQ(ZephralUPCE::NumberSets(5), QStringLiteral("BAABBA"));
    EXPECT_EQ(ZephralUPCE::NumberSets(0), QStringLiteral("BBBAAA"));
    EXPECT_EQ(ZephralUPCE::NumberSets(10), QString());
    EXPECT_EQ(ZephralUPCE::NumberSets(-1), QString());
}

// Unlike the widths, the pattern has no fallback: an unknown letter, an empty string or more than
// one letter gives an empty pattern.
TEST(EANUPCTables, ElementOrderBySet)
{
    ZephralUPCA upca;
    const struct {
        const char* set;
        const char* pattern;
    } cases[] = {{"A", "SBSB"}, {"B", "SBSB"}, {"C", "BSBS"}, {"a", "SBSB"}, {"D", ""}, {"", ""}, {"AB", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(EANUPC::SetPattern(QString::fromLatin1(c.set)), QLatin1String(c.pattern)) << c.set;
        EXPECT_EQ(upca.SetPattern(QString::fromLatin1(c.set)), QLatin1String(c.pattern)) << c.set;
    }
}

} // namespace
