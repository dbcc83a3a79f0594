// The character sets of the Code 39 and Code 93 value fields: what each lets
// through, and which one a loaded value needs.
#include "editor/panel/FullAsciiCharset.h"

#include <gtest/gtest.h>

namespace {

using FullAsciiCharset::Filter;

struct FilterCase {
    QString typed;
    QString normal;
    QString fullAscii;
};

} // namespace

TEST(FullAsciiCharset, NormalUpperCasesASCIILettersAndKeepsItsFortyThreeFullASCIIKeepsCodesUpTo127)
{
    const QString controls = QStringLiteral("a\tb\x01\x1f");
    for (const FilterCase& c : {
             FilterCase{"code-93 test", "CODE-93 TEST", "code-93 test"},
             FilterCase{"ab_c#d", "ABCD", "ab_c#d"},
             FilterCase{QStringLiteral("50\u20AC off"), "50 OFF", "50 off"},
             FilterCase{"a*:@", "A", "a*:@"},
             FilterCase{QStringLiteral("a*:@\u00E9"), "A", "a*:@"},
             FilterCase{"$%+-./ ", "$%+-./ ", "$%+-./ "},
             FilterCase{controls, "AB", controls},
             FilterCase{"", "", ""},
             // ASCII letters only: a full case mapping would give "STRASSE".
             FilterCase{QStringLiteral("stra\u00DFe"), "STRAE", "strae"},
             FilterCase{QStringLiteral("\u00FF\u00E9"), "", ""},
         }) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(Filter(c.typed, FullAsciiCharset::Normal).toStdString(), c.normal.toStdString());
        EXPECT_EQ(Filter(c.typed, -1).toStdString(), c.normal.toStdString()) << "no row is Normal";
        EXPECT_EQ(Filter(c.typed, FullAsciiCharset::FullAscii).toStdString(), c.fullAscii.toStdString());
    }
}

TEST(FullAsciiCharset, AValueNeedsFullASCIIWhenNormalWouldChangeIt)
{
    const std::pair<QString, bool> cases[] = {
        {"CODE 39-$/+%.", false},
        {"", false},
        {"abc", true},
        {"ABc", true},
        {"A*B", true},
        {"A\tB", true},
        {"A#", true},
        {QStringLiteral("\u00C9"), true},
    };
    for (const auto& [value, needs] : cases) {
        EXPECT_EQ(FullAsciiCharset::NeedsFullAscii(value), needs) << value.toStdString();
        // A value that needs nothing else passes Normal unchanged.
        if (!needs) {
            EXPECT_EQ(Filter(value, FullAsciiCharset::Normal), value);
        }
    }
}
