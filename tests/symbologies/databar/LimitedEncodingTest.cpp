/*
 * Compares the DataBar Limited encoder with fixed tables and with rows drawn by libzint. The table
 * tests work on element widths, and the libzint tests turn those widths into strings of module
 * digits. A row is read as 2 guard, 14 left, 14 check, 14 right and 2 guard elements, and its
 * check pattern must be the one that follows from its 28 data widths.
 */
#include "DataBarTestUtil.h"
#include "support/Oracles.h"
#include "symbologies/databar/LimitedEncoding.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <numeric>
#include <set>

using namespace DataBar;
using namespace DataBarTest;

TEST(DataBarLimitedEncoding, CheckCharacterPatterns)
{
    struct Case {
        std::int64_t check;
        const char* widths;
    };
    const Case cases[] = {
        {0, "1 1 1 1 1 1 1 1 1 1 3 3 1 1"},  {35, "1 1 1 3 1 1 1 1 2 1 2 1 1 1"}, {43, "1 1 1 1 1 1 1 1 3 2 1 2 1 1"},
        {44, "1 1 1 1 1 1 1 2 3 1 1 2 1 1"}, {87, "2 1 1 2 1 1 1 1 1 2 2 1 1 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LimitedEncoding::FinderPattern(c.check), Parse(c.widths)) << c.check;
    }
    // Checks run from 0 to 88, so -1 and 89 are the nearest values outside the range.
    EXPECT_TRUE(LimitedEncoding::FinderPattern(-1).empty());
    EXPECT_TRUE(LimitedEncoding::FinderPattern(89).empty());

    std::set<Widths> seen;
    for (std::int64_t check = 0; check <= 88; ++check) {
        Widths pattern = LimitedEncoding::FinderPattern(check);
        // Must stop the test on failure, as the reads of elements 12 and 13 would run past the end
        // of a shorter pattern.
        ASSERT_EQ(pattern.size(), 14u) << check;
        EXPECT_EQ(std::accumulate(pattern.begin(), pattern.end(), std::int64_t{0}), 18) << check;
        EXPECT_EQ(pattern[12], 1);
        EXPECT_EQ(pattern[13], 1);
        // The set copies the pattern before element 0 is overwritten below, so repeats are found
        // by the real widths.
        EXPECT_TRUE(seen.insert(pattern).second) << check;
        pattern[0] = 99; // the caller's copy only
        EXPECT_EQ(LimitedEncoding::FinderPattern(check)[0] == 99, false);
    }
}

TEST(DataBarLimitedEncoding, WorkedExamples)
{
    const char* zeroCharacter = "1 1 1 1 1 1 1 1 1 1 6 1 6 3";
    struct Case {
        const char* value;
        bool linkage;
        std::int64_t check;
        const char* left;
        const char* right;
    };
    // Linkage changes the left character and the check but not the right character: for the zero
    // value the check goes from 35 to 74. A check of -1 means no fixed value is expected, and null
    // widths skip the character comparison.
    const Case cases[] = {
        {"00000000000000", false, 35, zeroCharacter, zeroCharacter},
        {"00000000000000", true, 74, "1 1 1 1 1 1 1 1 1 1 5 2 5 4", zeroCharacter},
        {"09501101530010", false, 38, "1 2 4 2 2 4 1 2 1 1 1 1 3 1", "2 1 3 1 1 2 1 2 2 1 2 4 2 2"},
        {"09501101530010", true, 45, "5 1 1 2 2 1 1 3 1 1 1 1 4 2", "2 1 3 1 1 2 1 2 2 1 2 4 2 2"},
        {"00000000000796", false, 88, nullptr, nullptr},
        {"19999999999991", false, -1, nullptr, nullptr},
        {"19999999999991", true, -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const Widths w = LimitedEncoding::ElementWidths(QString::fromLatin1(c.value), c.linkage);
        ASSERT_EQ(w.size(), 46u) << c.value;
        EXPECT_EQ(std::accumulate(w.begin(), w.end(), std::int64_t{0}), 74);
        EXPECT_EQ(Widths(w.begin(), w.begin() + 2), (Widths{1, 1}));
        EXPECT_EQ(Widths(w.end() - 2, w.end()), (Widths{1, 1}));
        Widths data(w.begin() + 2, w.begin() + 16);
        // The order matters: left character, then right. Elements 16 to 29 stay out because they
        // hold the check pattern chosen from this sum.
        data.insert(data.end(), w.begin() + 30, w.begin() + 44);
        const std::int64_t check = LimitedEncoding::Checksum(data);
        if (c.check >= 0) {
            EXPECT_EQ(check, c.check) << c.value;
        }
        EXPECT_EQ(Widths(w.begin() + 16, w.begin() + 30), LimitedEncoding::FinderPattern(check));
        if (c.left) {
            EXPECT_EQ(Widths(w.begin() + 2, w.begin() + 16), Parse(c.left)) << c.value;
            EXPECT_EQ(Widths(w.begin() + 30, w.begin() + 44), Parse(c.right)) << c.value;
        }
    }
    EXPECT_TRUE(LimitedEncoding::ElementWidths(QString(), false).empty());
    EXPECT_TRUE(LimitedEncoding::ElementWidths(QStringLiteral("0000000000000"), false).empty());
    EXPECT_EQ(LimitedEncoding::Checksum({}), 0);
}

// The 74 modules equal libzint's (which adds light modules after them).
TEST(DataBarLimitedEncoding, RowsMatchLibzint)
{
    QStringList bodies = RandomBodies(400, 424242, 1);
    // With their check digits these are 00000000000796 and 19999999999991 from the worked
    // examples.
    bodies << QStringLiteral("0000000000079") << QStringLiteral("1999999999999");
    for (const QString& body : bodies) {
        // libzint gets the 13 digits without the check digit, while the encoder wants all 14.
        const QStringList rows = TestSupport::ZintModules(BARCODE_DBAR_LTD, body.toLatin1());
        ASSERT_EQ(rows.size(), 1) << body.toStdString();
        ASSERT_GE(rows[0].size(), 74);
        EXPECT_EQ(rows[0].mid(74).count(QLatin1Char('1')), 0);
        EXPECT_EQ(Modules(LimitedEncoding::ElementWidths(WithCheckDigit(body), false)), rows[0].left(74))
            << body.toStdString();
    }
}

TEST(DataBarLimitedEncoding, LinkedRowsMatchLibzintComposites)
{
    for (const QString& body : RandomBodies(60, 77, 1)) {
        const QStringList rows = ZintCompositeRows(BARCODE_DBAR_LTD_CC, body);
        ASSERT_FALSE(rows.isEmpty());
        // The linear row lies below the composite component, so it is the last one.
        EXPECT_TRUE(HoldsAlone(rows.last(), Modules(LimitedEncoding::ElementWidths(WithCheckDigit(body), true))))
            << body.toStdString();
    }
}
