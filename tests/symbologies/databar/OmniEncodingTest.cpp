/*
 * Checks the element widths of the DataBar Omnidirectional family against fixed examples and
 * against libzint's drawn rows. The linear row of 46 elements is the base. The two-row form splits
 * it in the middle and adds guards, and the separator rows are then computed from that two-row
 * form. Comparisons with libzint go through strings of module digits, first for plain symbols and
 * then for the linked rows under a composite component.
 */
#include "DataBarTestUtil.h"
#include "support/Oracles.h"
#include "symbologies/databar/OmniEncoding.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <numeric>

using namespace DataBar;
using namespace DataBarTest;

namespace {

// Adds the widths from first to last, both included, so 0 to 24 covers 25 elements. The indexes
// are not checked against the size.
std::int64_t Sum(const Widths& w, std::size_t first, std::size_t last)
{
    return std::accumulate(w.begin() + static_cast<std::ptrdiff_t>(first),
                           w.begin() + static_cast<std::ptrdiff_t>(last) + 1, std::int64_t{0});
}

} // namespace

TEST(DataBarOmniEncoding, WorkedExamples)
{
    struct Case {
        const char* value;
        bool linkage;
        std::int64_t checksum;
        const char* widths;
    };
    const Case cases[] = {
        {"00000000000000", false, 3,
         "1 1 1 1 1 1 2 1 8 1 3 8 2 1 1 7 2 1 1 1 1 1 1 1 1 1 1 1 1 2 7 1 1 9 1 3 1 8 1 2 1 1 1 1 1 1"},
        {"00012345678905", false, 38,
         "1 1 1 1 1 1 2 1 8 1 2 7 4 1 1 3 2 1 1 2 1 4 1 3 2 1 1 1 1 2 4 1 1 7 3 3 2 2 2 4 1 3 1 1 1 1"},
        {"00012345678905", true, 61, nullptr},
        {"99999999999997", true, 44, nullptr},
    };
    for (const Case& c : cases) {
        const QString value = QString::fromLatin1(c.value);
        const Widths characters = OmniEncoding::CharacterWidths(value, c.linkage);
        // Four characters of 8 elements each. With two guards of 2 and two finders of 5 they make
        // the 46 elements of the linear row.
        ASSERT_EQ(characters.size(), 32u) << c.value;
        EXPECT_EQ(OmniEncoding::Checksum(characters), c.checksum) << c.value;
        const Widths linear = OmniEncoding::LinearElementWidths(value, c.linkage);
        ASSERT_EQ(linear.size(), 46u);
        EXPECT_EQ(Sum(linear, 0, 45), 96);
        // The checksum picks both finders, as quotient and remainder by 9. For 38 that is finder 4
        // on the left (2 7 4 1 1) and finder 2 on the right.
        const Widths left = OmniEncoding::FinderPattern(c.checksum / 9);
        const Widths right = OmniEncoding::FinderPattern(c.checksum % 9);
        EXPECT_EQ(Widths(linear.begin() + 10, linear.begin() + 15), left);
        // The right finder is mirrored in the row, so it is read from the end: 1 1 7 3 3 in the
        // row with checksum 38 is compared as 3 3 7 1 1.
        EXPECT_EQ(Widths(linear.rbegin() + 10, linear.rbegin() + 15), right);
        if (c.widths) {
            EXPECT_EQ(linear, Parse(c.widths)) << c.value;
        }
    }
}

TEST(DataBarOmniEncoding, TwoRowExampleAndRelationToTheLinearRow)
{
    const QString zeros = QStringLiteral("00000000000000");
    EXPECT_EQ(OmniEncoding::TwoRowElementWidths(zeros, false),
              Parse("1 1 1 1 1 1 2 1 8 1 3 8 2 1 1 7 2 1 1 1 1 1 1 1 1 "
                    "1 1 1 1 1 1 1 1 2 7 1 1 9 1 3 1 8 1 2 1 1 1 1 1 1"));
    for (const QString& body : RandomBodies(50, 7)) {
        for (bool linkage : {false, true}) {
            const QString value = WithCheckDigit(body);
            const Widths linear = OmniEncoding::LinearElementWidths(value, linkage);
            Widths expected = linear;
            // The cut falls after 23 of the 46 elements. Two of the new ones close the upper row
            // and two open the lower row, which makes 25 elements and 50 modules in each.
            expected.insert(expected.begin() + 23, {1, 1, 1, 1});
            const Widths two = OmniEncoding::TwoRowElementWidths(value, linkage);
            EXPECT_EQ(two, expected) << value.toStdString();
            EXPECT_EQ(Sum(two, 0, 24), 50);
            EXPECT_EQ(Sum(two, 25, 49), 50);
        }
    }
}

TEST(DataBarOmniEncoding, MalformedInputGivesNothing)
{
    // Empty, 13 digits and 15 digits: the value must have exactly 14.
    for (const char* value : {"", "0001234567890", "000123456789050"}) {
        EXPECT_TRUE(OmniEncoding::LinearElementWidths(QString::fromLatin1(value), false).empty()) << value;
        EXPECT_TRUE(OmniEncoding::TwoRowElementWidths(QString::fromLatin1(value), false).empty()) << value;
    }
    // The 7s are markers that show whether a failing call has written to its output rows.
    Widths upper{7}, middle{7}, lower{7};
    // One element short of the 50 that a two-row symbol has.
    EXPECT_TRUE(OmniEncoding::StackedSeparatorWidths(Widths(49, 1)).empty());
    EXPECT_FALSE(OmniEncoding::StackedOmniSeparatorWidths(Widths(49, 1), upper, middle, lower));

    // Upper row one module short: nothing is touched.
    Widths elements = OmniEncoding::TwoRowElementWidths(QStringLiteral("00000000000000"), false);
    Widths shortUpper = elements;
    shortUpper[2] -= 1;
    EXPECT_FALSE(OmniEncoding::StackedOmniSeparatorWidths(shortUpper, upper, middle, lower));
    EXPECT_EQ(upper, Widths{7});
    EXPECT_EQ(middle, Widths{7});
    EXPECT_EQ(lower, Widths{7});
    EXPECT_TRUE(OmniEncoding::StackedSeparatorWidths(shortUpper).empty());

    // Lower row one module long: the upper and middle rows are already rebuilt.
    Widths longLower = elements;
    // The upper row still adds up to 50 and the lower one now to 51, so the failure comes late.
    // The markers outlived the earlier failures, so a changed row here was written by this call.
    // Callers can use the three rows only when the result is true.
    longLower[30] += 1;
    EXPECT_FALSE(OmniEncoding::StackedOmniSeparatorWidths(longLower, upper, middle, lower));
    EXPECT_NE(upper, Widths{7});
    EXPECT_NE(middle, Widths{7});
    EXPECT_EQ(lower, Widths{7});
}

TEST(DataBarOmniEncoding, StackedSeparatorOfTheZeroValue)
{
    const Widths elements = OmniEncoding::TwoRowElementWidths(QStringLiteral("00000000000000"), false);
    // The widths add up to 50 modules, the length of each data row.
    EXPECT_EQ(OmniEncoding::StackedSeparatorWidths(elements), Parse("4 1 1 2 1 8 1 1 1 1 7 1 1 1 1 1 7 2 1 1 1 1 4"));
}

TEST(DataBarOmniEncoding, StackedOmniSeparatorsOverTheFinders)
{
    // Lower row 1 1 9 1 3 (finder 3 reversed) keeps its single exception; the upper
    // row's finder 0 alternates over its light elements.
    const Widths elements = OmniEncoding::TwoRowElementWidths(QStringLiteral("00000000000000"), false);
    Widths upper, middle, lower;
    ASSERT_TRUE(OmniEncoding::StackedOmniSeparatorWidths(elements, upper, middle, lower));
    // 5 + 41 + 4 gives the 50 modules of a row, with single modules alternating between the wide
    // ends.
    Widths expectedMiddle{5};
    expectedMiddle.insert(expectedMiddle.end(), 41, 1);
    expectedMiddle.push_back(4);
    EXPECT_EQ(middle, expectedMiddle);
    // The upper finder starts after 2 guard and 16 character modules. Its widths 3 8 2 1 1 begin
    // light, so the separator reads 101, eight 0s, 10, 0 and 1: alternating over light elements,
    // light over dark ones.
    EXPECT_EQ(Modules(upper).mid(18, 15), QStringLiteral("101000000001001"));
    // The lower finder starts after 2 + 15 modules and begins dark. Opposite colours alone would
    // put the second 1 at place 11, over the single light module, but the exception has it at
    // place 12.
    EXPECT_EQ(Modules(lower).mid(17, 15), QStringLiteral("010000000000100"));
}

// The rows equal libzint's, module for module, over a seeded table of values.
TEST(DataBarOmniEncoding, RowsMatchLibzint)
{
    for (const QString& body : RandomBodies(400, 20261219)) {
        const QString value = WithCheckDigit(body);
        const QByteArray data = body.toLatin1();

        const QStringList omn = TestSupport::ZintModules(BARCODE_DBAR_OMN, data);
        ASSERT_EQ(omn.size(), 1) << data.constData();
        EXPECT_EQ(Modules(OmniEncoding::LinearElementWidths(value, false)), omn[0]) << data.constData();

        const Widths two = OmniEncoding::TwoRowElementWidths(value, false);
        const QString upperRow = Modules(two, 0, 24);
        // Colours alternate along the elements, so the lower row, starting at odd element 25,
        // opens with the opposite colour to the upper row.
        const QString lowerRow = Modules(two, 25, 49, true);

        const QStringList stk = TestSupport::ZintModules(BARCODE_DBAR_STK, data);
        ASSERT_EQ(stk.size(), 3) << data.constData();
        EXPECT_EQ(upperRow, stk[0]) << data.constData();
        EXPECT_EQ(lowerRow, stk[2]) << data.constData();

        const QStringList omnstk = TestSupport::ZintModules(BARCODE_DBAR_OMNSTK, data);
        // The five rows are the upper data row, three separators and the lower data row. The size
        // has to be right before they are read by index.
        ASSERT_EQ(omnstk.size(), 5) << data.constData();
        Widths upper, middle, lower;
        ASSERT_TRUE(OmniEncoding::StackedOmniSeparatorWidths(two, upper, middle, lower));
        EXPECT_EQ(upperRow, omnstk[0]) << data.constData();
        EXPECT_EQ(Modules(upper), omnstk[1]) << data.constData();
        EXPECT_EQ(Modules(middle), omnstk[2]) << data.constData();
        EXPECT_EQ(Modules(lower), omnstk[3]) << data.constData();
        EXPECT_EQ(lowerRow, omnstk[4]) << data.constData();
    }
}

// With the linkage flag the rows equal those libzint draws under a composite
// component.
TEST(DataBarOmniEncoding, LinkedRowsMatchLibzintComposites)
{
    for (const QString& body : RandomBodies(60, 99)) {
        const QString value = WithCheckDigit(body);
        const QStringList omn = ZintCompositeRows(BARCODE_DBAR_OMN_CC, body);
        ASSERT_FALSE(omn.isEmpty());
        EXPECT_TRUE(HoldsAlone(omn.last(), Modules(OmniEncoding::LinearElementWidths(value, true))))
            << body.toStdString();

        const Widths two = OmniEncoding::TwoRowElementWidths(value, true);
        const QStringList stk = ZintCompositeRows(BARCODE_DBAR_STK_CC, body);
        ASSERT_GE(stk.size(), 3);
        // The component's rows come first, so the symbol's rows are counted from the end: the
        // upper data row is third from last here and fifth from last in the omnidirectional
        // stacked form. The size checks keep these indexes from going negative.
        EXPECT_TRUE(HoldsAlone(stk[stk.size() - 3], Modules(two, 0, 24))) << body.toStdString();
        EXPECT_TRUE(HoldsAlone(stk.last(), Modules(two, 25, 49, true))) << body.toStdString();

        const QStringList omnstk = ZintCompositeRows(BARCODE_DBAR_OMNSTK_CC, body);
        ASSERT_GE(omnstk.size(), 5);
        EXPECT_TRUE(HoldsAlone(omnstk[omnstk.size() - 5], Modules(two, 0, 24))) << body.toStdString();
        EXPECT_TRUE(HoldsAlone(omnstk.last(), Modules(two, 25, 49, true))) << body.toStdString();
    }
}
