#include "DataBarTestUtil.h"
#include "symbologies/databar/DataBarCharacters.h"
#include "symbologies/databar/LimitedEncoding.h"
#include "symbologies/databar/OmniEncoding.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace DataBar;
using DataBarTest::Parse;

TEST(DataBarCharacters, BinomialCoefficients)
{
    struct Case {
        std::int64_t n, r, expected;
    };
    const Case cases[] = {{5, 0, 1},    {5, 5, 1}, {5, 1, 5},  {5, 4, 5},
                          {10, 3, 120}, {5, 7, 1}, {5, -1, 1}, {26, 13, 10400600}};
    for (const Case& c : cases) {
        EXPECT_EQ(combins(c.n, c.r), c.expected) << c.n << " " << c.r;
    }
}

TEST(DataBarCharacters, WidthsOfKnownValues)
{
    struct Case {
        std::int64_t value, modules, elements, maxWidth, noNarrow;
        const char* widths;
    };
    const Case cases[] = {
        {0, 12, 4, 8, 1, "1 1 2 8"},       {160, 12, 4, 8, 1, "8 2 1 1"},  {0, 4, 4, 1, 0, "1 1 1 1"},
        {0, 8, 6, 3, 1, "1 1 1 1 1 3"},    {1, 8, 6, 3, 1, "1 1 1 1 2 2"}, {20, 8, 6, 3, 1, "3 1 1 1 1 1"},
        {0, 17, 7, 6, 1, "1 1 1 1 1 6 6"}, {0, 9, 1, 9, 0, "9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getRSSwidths(c.value, c.modules, c.elements, c.maxWidth, c.noNarrow), Parse(c.widths))
            << c.value << " " << c.modules << " " << c.elements;
    }
}

// Every value of a subset maps to a distinct admissible sequence, in ascending
// order, and the count of admissible sequences is exactly the group's size.
TEST(DataBarCharacters, WidthsEnumerateAdmissibleSequencesInOrder)
{
    struct Subset {
        std::int64_t modules, elements, maxWidth, noNarrow, count;
    };
    const Subset subsets[] = {
        {12, 4, 8, 1, 161}, {10, 4, 6, 1, 80},  {6, 4, 3, 0, 10},   {8, 4, 4, 1, 31},   {8, 4, 5, 0, 34},
        {5, 4, 2, 0, 4},    {10, 4, 7, 1, 84},  {9, 4, 6, 0, 48},   {12, 4, 8, 0, 126}, {17, 7, 6, 1, 6538},
        {9, 7, 3, 0, 28},   {13, 7, 5, 1, 875}, {13, 7, 4, 0, 728}, {8, 6, 3, 1, 21},   {13, 4, 8, 1, 204},
    };
    for (const Subset& s : subsets) {
        Widths previous;
        for (std::int64_t v = 0; v < s.count; ++v) {
            const Widths w = getRSSwidths(v, s.modules, s.elements, s.maxWidth, s.noNarrow);
            ASSERT_EQ(static_cast<std::int64_t>(w.size()), s.elements);
            EXPECT_EQ(std::accumulate(w.begin(), w.end(), std::int64_t{0}), s.modules);
            for (std::int64_t x : w) {
                EXPECT_GE(x, 1);
                EXPECT_LE(x, s.maxWidth);
            }
            if (s.noNarrow == 0) {
                EXPECT_NE(std::find(w.begin(), w.end(), 1), w.end());
            }
            EXPECT_LT(previous, w) << "value " << v;
            previous = w;
        }
    }
}

TEST(DataBarCharacters, GroupLookups)
{
    struct Case {
        const char* what;
        std::int64_t got, expected;
    };
    const Case cases[] = {
        {"G_SUM 16 160", G_SUM(16, 4, 160), 0},
        {"G_SUM 16 161", G_SUM(16, 4, 161), 161},
        {"G_SUM 16 2840", G_SUM(16, 4, 2840), 2715},
        {"G_SUM 16 2841", G_SUM(16, 4, 2841), 0},
        {"T_ODD 16 -1", T_ODD(16, 4, -1), 0},
        {"T_EVEN 14", T_EVEN(14, 4, 5), 0},
        {"odd modules 15 0", SubsetModules(15, 4, 0, false), 5},
        {"even modules 15 0", SubsetModules(15, 4, 0, true), 10},
        {"widest odd 16 961", WidestElements(16, 4, 961, false), 4},
        {"widest even 16 961", WidestElements(16, 4, 961, true), 5},
        {"T_ODD 26 top", T_ODD(26, 7, 2013570), 1},
        {"T_EVEN 26 top", T_EVEN(26, 7, 2013570), 16632},
        {"G_SUM 26 group 4", G_SUM(26, 7, 1000776), 1000776},
        {"T_EVEN 17 top", T_EVEN(17, 4, 4191), 204},
        {"T_EVEN 26 beyond", T_EVEN(26, 7, 2013571), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

// Each table's groups tile its range: sizes are T_ODD x T_EVEN and subsets add
// up to the character's modules.
TEST(DataBarCharacters, GroupTablesAreConsistent)
{
    struct Table {
        std::int64_t n, k, last;
    };
    const Table tables[] = {{16, 4, 2840}, {15, 4, 1596}, {26, 7, 2013570}, {17, 4, 4191}};
    for (const Table& t : tables) {
        std::int64_t v = 0;
        while (v <= t.last) {
            ASSERT_EQ(G_SUM(t.n, t.k, v), v) << t.n;
            const std::int64_t size = T_ODD(t.n, t.k, v) * T_EVEN(t.n, t.k, v);
            ASSERT_GT(size, 0);
            EXPECT_EQ(SubsetModules(t.n, t.k, v, false) + SubsetModules(t.n, t.k, v, true), t.n);
            EXPECT_EQ(G_SUM(t.n, t.k, v + size - 1), v);
            v += size;
        }
        EXPECT_EQ(v, t.last + 1) << t.n;
    }
}

TEST(DataBarCharacters, OmniChecksumAndFinders)
{
    struct Case {
        Widths widths;
        std::int64_t expected;
    };
    const Case cases[] = {{{}, 0},    {{7}, 7},  {{8}, 9},    {{70}, 71},         {{71}, 73},
                          {{78}, 80}, {{79}, 0}, {{1, 1}, 4}, {Widths(32, 1), 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(OmniEncoding::Checksum(c.widths), c.expected);
    }
    EXPECT_EQ(OmniEncoding::FinderPattern(0), Parse("3 8 2 1 1"));
    EXPECT_EQ(OmniEncoding::FinderPattern(8), Parse("1 3 9 1 1"));
    EXPECT_TRUE(OmniEncoding::FinderPattern(9).empty());
    EXPECT_TRUE(OmniEncoding::FinderPattern(-1).empty());
}
