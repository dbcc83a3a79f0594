// The ISMN editor's conversions as tables: the worked examples of the value
// forms, the thirteen-digit ISMN with its 979-0 dropped, and batch rows'
// texts. Check digits are GS1 arithmetic over "9790" and the item digits.
#include "editors/books/BarcodeISMNWin.h"

#include <gtest/gtest.h>

namespace {

using W = BarcodeISMNWin;

// The typed check digit is not kept: the first eight item digits are taken, padded on the right
// with zeros, and the ninth is worked out. For 12345678 the weights 1 and 3 alternate over
// 979012345678: 39 for the prefix plus 76 for the item gives 115, so the check is 5 even where 9
// was typed. An empty value becomes eight zeros, sum 39, check 1.
TEST(ISMNConversions, ValueFormsAndTheISMNText)
{
    struct Case {
        const char* typed;
        const char* ismn10;
        const char* ismn13;
        const char* value;
    };
    for (const Case& c : {
             // Separators stay where they were typed, but an M or a separator that was not typed
             // is not supplied in a regular way, so the expected texts look uneven on purpose of
             // the input: compare "979-0- 1234 56785" with "979-0-1234-56785".
             Case{"M-1234-5678-9", "M-1234-5678-5", "979-0-1234-5678-5", "123456785"},
             Case{"M-1234-5678", "M-1234-56785", "979-0-1234-56785", "123456785"},
             Case{"M 1234 5678", "M 1234 56785", "979-0- 1234 56785", "123456785"},
             Case{"1234", "M123400009", "979-0-123400009", "123400009"},
             Case{"", "M000000001", "979-0-000000001", "000000001"},
             Case{"-1234", "M-123400009", "979-0-123400009", "123400009"},
             Case{" M1234", "M 123400009", "979-0- 123400009", "123400009"},
             Case{"M--1234", "M--123400009", "979-0--123400009", "123400009"},
             Case{"MM1234", "M123400009", "979-0-123400009", "123400009"},
             Case{"m1234", "m123400009", "979-0-123400009", "123400009"},
             Case{"X1234-M5", "M1234-50004", "979-0-1234-50004", "123450004"},
             // The thirteen-digit ISMN: its 979, 0 and the separators among them are dropped.
             Case{"9790123456785", "M123456785", "979-0-123456785", "123456785"},
             Case{"979-0-1234-5678-5", "M-1234-5678-5", "979-0-1234-5678-5", "123456785"},
             // 9790 2306 7223: 9+21+9+0+2+9+0+18+7+6+2+9 = 92, check 8.
             Case{"979-0-2306-7223-8", "M-2306-7223-8", "979-0-2306-7223-8", "230672238"},
             Case{"9790230672238", "M230672238", "979-0-230672238", "230672238"},
             Case{"979023067223", "M230672238", "979-0-230672238", "230672238"},
             // Eleven digits beginning 9790 are no thirteen-digit ISMN.
             Case{"97901234567", "M979012340", "979-0-979012340", "979012340"},
         }) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        // The same typed text goes through both placeholders and through ParseValue, so the nine
        // digits in the two display forms and in the value have to agree.
        EXPECT_EQ(W::ParseISMNDisplayValue(typed, QStringLiteral("[ISMN10]")).toStdString(), c.ismn10);
        EXPECT_EQ(W::ParseISMNDisplayValue(typed, QStringLiteral("[ISMN13]")).toStdString(), c.ismn13);
        EXPECT_EQ(W::ParseValue(typed).toStdString(), c.value);
    }
}

TEST(ISMNConversions, TheTemplatesOfTheTextMenu)
{
    const QStringList templates = W::TextTemplates();
    // The expected lines stand in menu order, since the loop pairs them with the templates by
    // index. The "None" row gives no text.
    const char* const lines[] = {"",
                                 "ISMN 979-0-1234-5678-5",
                                 "ISMN: 979-0-1234-5678-5",
                                 "ISMN979-0-1234-5678-5",
                                 "ISMN M-1234-5678-5",
                                 "ISMN: M-1234-5678-5",
                                 "ISMNM-1234-5678-5"};
    // The loop below reads rows 0 to 6, so a different count has to stop the test here.
    ASSERT_EQ(templates.size(), 7);
    EXPECT_EQ(templates.first(), "None");
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(templates[row].toStdString());
        EXPECT_EQ(W::ParseISMNDisplayValue(QStringLiteral("M-1234-5678-9"), templates[row]).toStdString(), lines[row]);
    }
    // An empty value alone does not blank the text: with [ISMN10] it gives M000000001 in the first
    // table.
    EXPECT_EQ(W::ParseISMNDisplayValue(QString(), QStringLiteral("ISMN")), "");
}

// Letters are dropped while digits and hyphens stay, whatever their number. Cutting 9790123456785
// to nine digits beforehand would hide the thirteen-digit form, and its value would start with
// 97901234 instead of 12345678.
TEST(ISMNConversions, BatchRowsKeepTheirCharactersUncut)
{
    struct Case {
        const char* row;
        const char* text;
        const char* value;
    };
    for (const Case& c : {
             Case{"1234-5678", "1234-5678", "123456785"},
             Case{"M-1234-5678-5", "-1234-5678-5", "123456785"},
             Case{"M1234567855", "1234567855", "123456785"},
             Case{"9790123456785", "9790123456785", "123456785"},
             Case{"m12x34", "1234", "123400009"},
             Case{"", "", "000000001"},
         }) {
        SCOPED_TRACE(c.row);
        const QString text = W::BatchRowText(QString::fromLatin1(c.row));
        EXPECT_EQ(text.toStdString(), c.text);
        // ParseValue gets the row's text, not the raw row, so the two steps are checked as a
        // chain.
        EXPECT_EQ(W::ParseValue(text).toStdString(), c.value);
    }
}

} // namespace
