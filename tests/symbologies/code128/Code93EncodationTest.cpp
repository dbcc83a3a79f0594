// Code 93 symbols, Full ASCII and check characters, checked against worked values,
// libzint's module patterns and zxing-cpp's reading of the drawn modules.
#include "LinearPictures.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/common/WidthsString.h"

#include <zint.h>

#include <gtest/gtest.h>
#include <random>

using namespace LinearPictures;

namespace {

// The data names, C and K of a value, read back from its widths string.
QStringList NamesOf(const QString& value)
{
    // Decodes the widths string by hand: six widths of start character are passed over, then each
    // group of six is looked up. The loop stops before the last seven widths, the stop character
    // and its closing bar. The empty value has 25 widths, so groups begin at 6 and 12 and give
    // just C and K.
    ZephralCode93 code;
    code.SetValue(value);
    const QString widths = code.BarWidths();
    QStringList names;
    for (qsizetype i = 6; i + 6 + 7 <= widths.size(); i += 6) {
        // Tries each of the 47 character values. A group that matches none adds no name, so a
        // wrong pattern shows up as a list that is too short.
        for (std::int64_t v = 0; v <= 46; ++v) {
            if (ZephralCode93::CodeToBarWidths(ZephralCode93::IndexToCode(v)) == widths.mid(i, 6)) {
                names << ZephralCode93::IndexToCode(v);
            }
        }
    }
    return names;
}

} // namespace

// Characters with a symbol of their own stand for themselves, and the rest of ASCII becomes a
// shift and a letter. "!" to "," run on from (/)A, so "," (44) is the twelfth letter: 44 - 33 + 1
// = 12, "L". Input outside ASCII, or not exactly one character long, gives an empty string;
// character 0 is a string of length one and is therefore encoded.
TEST(Code93Symbols, FullAsciiTextOfCharacters)
{
    const struct {
        QString character, text;
    } cases[] = {
        {QStringLiteral("A"), QStringLiteral("A")},
        {QStringLiteral("a"), QStringLiteral("(+)A")},
        {QStringLiteral("\t"), QStringLiteral("($)I")},
        {QString(QChar(0)), QStringLiteral("(%)U")},
        {QStringLiteral("@"), QStringLiteral("(%)V")},
        {QStringLiteral("$"), QStringLiteral("$")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QString(QChar(127)), QStringLiteral("(%)T")},
        {QString(QChar(27)), QStringLiteral("(%)A")},
        {QStringLiteral("!"), QStringLiteral("(/)A")},
        {QStringLiteral(","), QStringLiteral("(/)L")},
        {QStringLiteral(":"), QStringLiteral("(/)Z")},
        {QStringLiteral(";"), QStringLiteral("(%)F")},
        {QStringLiteral("?"), QStringLiteral("(%)J")},
        {QStringLiteral("["), QStringLiteral("(%)K")},
        {QStringLiteral("_"), QStringLiteral("(%)O")},
        {QStringLiteral("`"), QStringLiteral("(%)W")},
        {QStringLiteral("{"), QStringLiteral("(%)P")},
        {QStringLiteral(" "), QStringLiteral(" ")},
        {QStringLiteral("\u00e9"), QString()},
        {QStringLiteral("\u00a0"), QString()},
        {QStringLiteral("\u20ac"), QString()},
        {QStringLiteral("AB"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZephralCode93::EncodeChar(c.character), c.text) << c.character.toStdString();
    }
}

TEST(Code93Symbols, NamesValuesAndPatterns)
{
    EXPECT_EQ(ZephralCode93::CodeToIndex(QStringLiteral("(+)")), 46);
    EXPECT_EQ(ZephralCode93::CodeToIndex(QStringLiteral(" ")), 38);
    // The asterisk is not a data character in Code 93, so it has no value.
    EXPECT_EQ(ZephralCode93::CodeToIndex(QStringLiteral("*")), -1);
    EXPECT_EQ(ZephralCode93::IndexToCode(43), QStringLiteral("($)"));
    EXPECT_EQ(ZephralCode93::IndexToCode(47), QString());
    EXPECT_EQ(ZephralCode93::IndexToCode(-1), QString());
    EXPECT_EQ(ZephralCode93::CodeToBarWidths(QStringLiteral("0")), QStringLiteral("131112"));
    // "(%)U" is the text of a whole ASCII character, made of two symbol characters, so no single
    // pattern belongs to it.
    EXPECT_EQ(ZephralCode93::CodeToBarWidths(QStringLiteral("(%)U")), QString());
    for (std::int64_t v = 0; v <= 46; ++v) {
        const QString name = ZephralCode93::IndexToCode(v);
        EXPECT_EQ(ZephralCode93::CodeToIndex(name), v);
        EXPECT_EQ(WidthsString::ModuleCount(ZephralCode93::CodeToBarWidths(name)), 9) << v;
    }
}

// Both checks are weighted sums modulo 47, with weights counted from the right. For "J5", C is 1*5
// + 2*19 = 43, "($)". K includes C: 1*43 + 2*5 + 3*19 = 110, and 110 - 94 = 16, "G".
TEST(Code93Symbols, CheckCharactersOfWorkedValues)
{
    const struct {
        QString value;
        QStringList names;
    } cases[] = {
        {QStringLiteral("TEST93"), {"T", "E", "S", "T", "9", "3", "+", "6"}},
        {QString(), {"0", "0"}},
        {QStringLiteral("abc"), {"(+)", "A", "(+)", "B", "(+)", "C", "-", "8"}},
        {QStringLiteral("J5"), {"J", "5", "($)", "G"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamesOf(c.value), c.names) << c.value.toStdString();
    }
    // 25 letters are more than the weights reach: they start again at 1 after 20 for C and after
    // 15 for K. The sums are 4650 and 3969, which leave 44, "(%)", and 21, "L".
    const QStringList letters = NamesOf(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    ASSERT_EQ(letters.size(), 27);
    EXPECT_EQ(letters.mid(25), (QStringList{"(%)", "L"}));
}

TEST(Code93Symbols, WidthsStringOfWorkedValues)
{
    ZephralCode93 code;
    code.SetValue(QStringLiteral("TEST93"));
    EXPECT_EQ(code.BarWidths(), QStringLiteral("1111412112212212112111222112211411111114111131211213111111411"));
    code.SetValue(QString());
    EXPECT_EQ(code.BarWidths(), QStringLiteral("1111411311121311121111411"));
    // Start, C, K and stop have 9 modules each, and the closing bar adds one: 4 * 9 + 1 = 37.
    EXPECT_EQ(WidthsString::ModuleCount(code.BarWidths()), 37);
}

// Characters outside ASCII are removed when the value is set, while spaces and control characters
// stay, also at the ends.
TEST(Code93Symbols, ValueKeepsOnlyEncodableCharacters)
{
    ZephralCode93 code;
    code.SetValue(QStringLiteral("Gr\u00f6\u00dfe 93"));
    EXPECT_EQ(code.Value(), QStringLiteral("Gre 93"));
    code.SetValue(QStringLiteral(" abc\t\u20ac"));
    EXPECT_EQ(code.Value(), QStringLiteral(" abc\t"));
}

// Lengths go up to 30, and a shifted character takes two places, so many of these values are long
// enough for the check weights to start again.
TEST(Code93Symbols, AsciiModulesEqualLibzint)
{
    std::mt19937 random(93);
    for (int n = 0; n < 400; ++n) {
        const int length = 1 + static_cast<int>(random() % 30);
        QByteArray data;
        for (int i = 0; i < length; ++i) data.append(static_cast<char>(1 + random() % 127));
        ZephralCode93 code;
        code.SetValue(QString::fromLatin1(data));
        // Both encoders must work on the same data, so a value changed by the filter ends the test
        // here.
        ASSERT_EQ(code.Value(), QString::fromLatin1(data));
        const QStringList zint = TestSupport::ZintModules(BARCODE_CODE93, data);
        ASSERT_EQ(zint.size(), 1) << data.toStdString();
        EXPECT_EQ(ModulesOf(code.BarWidths()), zint[0]) << data.toStdString();
    }
}

TEST(Code93Symbols, DrawnModulesReadBackAsTheValue)
{
    // The zero character stands in a fixed value because the random ones below begin at 1.
    QStringList values = {QStringLiteral("TEST93"), QStringLiteral("abc"), QStringLiteral("Code 93 / $5 + 10%"),
                          QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), QString(QChar(0)) + QStringLiteral("x\t~")};
    std::mt19937 random(39);
    for (int n = 0; n < 30; ++n) {
        QString v;
        const int length = 1 + static_cast<int>(random() % 20);
        for (int i = 0; i < length; ++i) v.append(QChar(static_cast<int>(1 + random() % 127)));
        values << v;
    }
    for (const QString& value : values) {
        ZephralCode93 code;
        code.SetValue(value);
        const TestSupport::Decoded d = TestSupport::DecodeOne(PictureOf(ModulesOf(code.BarWidths())));
        EXPECT_TRUE(d.valid) << value.toStdString();
        EXPECT_EQ(d.format, QStringLiteral("Code93"));
        // The reader has to join the shift pairs again: "abc" is drawn as (+)A(+)B(+)C and must
        // come back in lower case.
        EXPECT_EQ(d.text, value) << value.toStdString();
    }
}
