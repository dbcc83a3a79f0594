// Code 128 symbol characters and code-set choice, checked against worked values, libzint's
// module patterns and zxing-cpp's reading of the drawn modules.
#include "LinearPictures.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/common/WidthsString.h"

#include <zint.h>

#include <gtest/gtest.h>
#include <random>

using namespace LinearPictures;
using Values = std::vector<std::int64_t>;

namespace {

// Set A codes a control character as its ASCII code plus 64, so TAB is 73, SOH 65 and STX 66. Set
// B uses the same 65 and 66 for "a" and "b", so an expected sequence can be read only together
// with the code set in force at that point.
constexpr int TAB = 9, SOH = 1, STX = 2;

// Sets the code set before the value, so the value passes the filter of that set on its way in.
// The result begins with the start character (103, 104 or 105 for sets A, B and C) and holds
// neither the check character nor the stop.
Values SequenceOf(std::int64_t codeSet, const QString& value)
{
    ZephralCode128 c;
    c.SetCodeSet(codeSet);
    c.SetValue(value);
    Values v;
    c.SymbolRepresentation(v);
    return v;
}

} // namespace

TEST(Code128Symbols, ElementPatternCoversExactlyTheSymbolValues)
{
    // One step outside each end of 0 to 105 must give an empty string, not a neighbouring pattern.
    // The stop is not reachable by value here.
    EXPECT_EQ(ZephralCode128::ElementPattern(-1), QString());
    EXPECT_EQ(ZephralCode128::ElementPattern(106), QString());
    EXPECT_EQ(ZephralCode128::ElementPattern(0), QStringLiteral("212222"));
    EXPECT_EQ(ZephralCode128::ElementPattern(105), QStringLiteral("211232"));
    for (std::int64_t v = 0; v <= 105; ++v) {
        const QString p = ZephralCode128::ElementPattern(v);
        ASSERT_EQ(p.size(), 6) << v;
        EXPECT_EQ(WidthsString::ModuleCount(p), 11) << v;
        // Indexes 0, 2 and 4 are the bars. Their widths add up to an even number in each Code 128
        // character: "212222" has 2 + 2 + 2 = 6 bar modules and 5 space modules, 11 together.
        EXPECT_EQ((p[0].digitValue() + p[2].digitValue() + p[4].digitValue()) % 2, 0) << v;
    }
}

// Set A maps codes 32 to 95 to 0 to 63 and codes 0 to 31 to 64 to 95, set B maps 32 to 127 to 0 to
// 95, and set C takes the number of a digit pair, 0 to 99, as it is. Set 0 (automatic) and set 4
// have no table of their own, so even "A" gives -1.
TEST(Code128Symbols, SymbolCharValueAtTheBordersOfEachCodeSet)
{
    const struct {
        std::int64_t set, code, value;
    } cases[] = {{1, 0, 64},  {1, 31, 95},  {1, 32, 0},   {1, 95, 63},  {1, 96, -1},
                 {2, 31, -1}, {2, 32, 0},   {2, 127, 95}, {2, 128, -1}, {3, 0, 0},
                 {3, 99, 99}, {3, 100, -1}, {3, -1, -1},  {0, 65, -1},  {4, 65, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZephralCode128::SymbolCharValue(c.set, c.code), c.value) << c.set << " " << c.code;
    }
}

TEST(Code128CodeSets, AutomaticChoiceGivesTheShortSequence)
{
    const struct {
        std::vector<int> value;
        // Start character and data as values. Within the data 99, 100 and 101 change to set C, B
        // and A until the next change, while 98 borrows the other of A and B for one character. In
        // {104, 65, 98, 73, 66} the 98 covers the TAB alone, and the 66 is "b" in set B again.
        Values sequence;
        // The start value plus each later value times its position, modulo 103. For "123" that is
        // 104 + 1*17 + 2*18 + 3*19 = 214, and 214 - 2*103 = 8.
        std::int64_t check;
    } cases[] = {
        {{'1', '2', '3', '4', '5', '6', '7', '8'}, {105, 12, 34, 56, 78}, 47},
        {{'1', '2', '3', '4'}, {105, 12, 34}, 82},
        {{'1', '2'}, {105, 12}, 14},
        {{'1', '2', '3'}, {104, 17, 18, 19}, 8},
        {{'5'}, {104, 21}, 22},
        {{'1', '2', '3', '4', '5'}, {105, 12, 34, 100, 21}, 54},
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, {105, 12, 34, 56, 78, 100, 25}, 79},
        {{'A', 'B', '1', '2'}, {104, 33, 34, 17, 18}, 19},
        {{'1', '2', 'a', 'b'}, {104, 17, 18, 65, 66}, 101},
        {{'a', '1', '2', '3', '4', 'b'}, {104, 65, 99, 12, 34, 100, 66}, 96},
        {{'A', '1', '2', '3', '4', '5', 'B'}, {104, 33, 17, 99, 23, 45, 100, 34}, 78},
        {{}, {104}, 1},
        {{TAB}, {103, 73}, 73},
        {{TAB, 'A', 'B'}, {103, 73, 33, 34}, 35},
        {{'A', 'B', TAB, 'c', 'd'}, {103, 33, 34, 73, 100, 67, 68}, 21},
        {{'a', 'b', TAB, 'c'}, {104, 65, 66, 98, 73, 67}, 89},
        {{TAB, 'a', TAB, 'B'}, {103, 73, 98, 65, 73, 34}, 102},
        {{'a', SOH, STX, 'b'}, {104, 65, 101, 65, 66, 100, 66}, 78},
        // A lower-range character right after the control character decides at once.
        {{'A', TAB, 'a', TAB}, {103, 33, 73, 98, 65, 73}, (103 + 33 + 2 * 73 + 3 * 98 + 4 * 65 + 5 * 73) % 103},
        {{'a', TAB, 'b'}, {104, 65, 98, 73, 66}, (104 + 65 + 2 * 98 + 3 * 73 + 4 * 66) % 103},
        // A control character that ends the value: nothing of set B follows, so set A.
        {{'a', TAB}, {104, 65, 101, 73}, (104 + 65 + 2 * 101 + 3 * 73) % 103},
        // An odd digit run after a letter: its first digit in set B, the rest in pairs.
        {{'a', '1', '2', '3', '4', '5', '6', '7'},
         {104, 65, 17, 99, 23, 45, 67},
         (104 + 65 + 2 * 17 + 3 * 99 + 4 * 23 + 5 * 45 + 6 * 67) % 103},
    };
    for (const auto& c : cases) {
        // No code set is chosen, so these cases run with the automatic choice, which is the
        // default.
        ZephralCode128 code;
        code.SetValue(TextOf(c.value));
        Values v;
        code.SymbolRepresentation(v);
        EXPECT_EQ(v, c.sequence) << code.Value().toStdString();
        // The check character is compared on its own because the sequence does not contain it.
        EXPECT_EQ(code.Checksum(), c.check) << code.Value().toStdString();
    }
}

// A forced set drops what it cannot carry instead of changing set: set A loses "a" and "b" and
// keeps 17 and 18 for the digits. Set C needs pairs, so the last of five digits goes, and "07"
// becomes the single value 7.
TEST(Code128CodeSets, ForcedCodeSetsNeverSwitch)
{
    const struct {
        std::int64_t set;
        std::vector<int> value;
        Values sequence;
    } cases[] = {
        {1, {'A', 'B', TAB, '1', '2'}, {103, 33, 34, 73, 17, 18}},
        {1, {'a', 'b', '1', '2'}, {103, 17, 18}},
        {2, {'A', 'B', TAB, '1', '2'}, {104, 33, 34, 17, 18}},
        {3, {'1', '2', '3', '4'}, {105, 12, 34}},
        {3, {'1', '2', '3', '4', '5'}, {105, 12, 34}},
        {3, {'0', '7'}, {105, 7}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SequenceOf(c.set, TextOf(c.value)), c.sequence) << c.set;
    }
}

// With the value stored first, under the automatic set, the later change of set leaves it
// untouched, and the skipping happens while the symbol characters are built. In "a123" the pair
// "a1" has no leading digit and is passed over, so "23" is what remains.
TEST(Code128CodeSets, ForcedCodeSetAfterTheValueSkipsWhatItCannotCarry)
{
    const struct {
        std::int64_t set;
        QString value;
        Values sequence;
    } cases[] = {
        {1, QStringLiteral("a1b2C\t"), {103, 17, 18, 35, 73}},
        {2, QStringLiteral("a\t1"), {104, 65, 17}},
        // Pairs are read from their leading digit; a pair without one is skipped, a
        // last single character ignored.
        {3, QStringLiteral("1a23b"), {105, 1, 23}},
        {3, QStringLiteral("a123"), {105, 23}},
    };
    for (const auto& c : cases) {
        ZephralCode128 code;
        code.SetValue(c.value);
        // This call must stay after SetValue. In the other order the value would be filtered on
        // entry and the encoder would never meet the characters it has to skip.
        code.SetCodeSet(c.set);
        // The stored value still holds the characters that the symbol leaves out.
        EXPECT_EQ(code.Value(), c.value);
        Values v;
        code.SymbolRepresentation(v);
        EXPECT_EQ(v, c.sequence) << c.set << " " << c.value.toStdString();
    }
}

// The filter acts when the value is set, using the set chosen before. The automatic set accepts
// ASCII including control characters. The emoji is two UTF-16 units in a QString, and both must
// go, or half a surrogate pair would stay between "x" and "y".
TEST(Code128CodeSets, ValueIsFilteredByTheCodeSetInForce)
{
    const struct {
        std::int64_t set;
        QString given, stored;
    } cases[] = {
        {3, QStringLiteral("12345"), QStringLiteral("1234")},
        {3, QStringLiteral("12a3"), QStringLiteral("12")},
        {2, QStringLiteral("A\tB\rc"), QStringLiteral("ABc")},
        {1, QStringLiteral("AbC\t"), QStringLiteral("AC\t")},
        {0, QStringLiteral("Caf\u00e9 \u20ac5\t"), QStringLiteral("Caf 5\t")},
        {0, QString::fromUtf8("x\U0001F600y"), QStringLiteral("xy")},
    };
    for (const auto& c : cases) {
        ZephralCode128 code;
        code.SetCodeSet(c.set);
        code.SetValue(c.given);
        EXPECT_EQ(code.Value(), c.stored) << c.set;
    }
}

TEST(Code128CodeSets, CodeSetOutsideItsRangeIsIgnored)
{
    ZephralCode128 code;
    EXPECT_EQ(code.CodeSet(), 0);
    // Starting from 2 and not from the default makes a refused value distinguishable from one that
    // resets the property to 0.
    code.SetCodeSet(2);
    code.SetCodeSet(4);
    EXPECT_EQ(code.CodeSet(), 2);
    code.SetCodeSet(-1);
    EXPECT_EQ(code.CodeSet(), 2);
}

TEST(Code128Symbols, WidthsStringOfShortSymbols)
{
    const struct {
        std::int64_t set;
        // The widths run start, data, check, stop. For the empty value in set B the start 104
        // gives the check 104 mod 103 = 1, pattern "222122"; in set A it is 0 and in set C 2. The
        // stop "2331112" has seven elements, since it ends with one more bar.
        QString value, widths;
    } cases[] = {
        {0, QString(), QStringLiteral("211214222122") + QStringLiteral("2331112")},
        {1, QString(), QStringLiteral("211412212222") + QStringLiteral("2331112")},
        {3, QString(), QStringLiteral("211232222221") + QStringLiteral("2331112")},
        {0, QStringLiteral("12345678"),
         QStringLiteral("211232112232131123331121241112133121") + QStringLiteral("2331112")},
        {0, QStringLiteral("5"), QStringLiteral("211214213212223112") + QStringLiteral("2331112")},
    };
    for (const auto& c : cases) {
        ZephralCode128 code;
        code.SetCodeSet(c.set);
        code.SetValue(c.value);
        EXPECT_EQ(code.ElementWidths(), c.widths) << c.set << " " << c.value.toStdString();
    }
}

TEST(Code128Symbols, PrintableAsciiModulesEqualLibzint)
{
    // The fixed seed gives the same 600 values in each run, so a failure can be repeated.
    std::mt19937 random(128);
    const QByteArray digits = "0123456789";
    for (int n = 0; n < 600; ++n) {
        const int length = 1 + static_cast<int>(random() % 24);
        QByteArray data;
        for (int i = 0; i < length; ++i) {
            // Digits often, so that runs of every length occur.
            data.append(random() % 2 ? digits[random() % 10] : static_cast<char>(32 + random() % 95));
        }
        ZephralCode128 code;
        code.SetValue(QString::fromLatin1(data));
        // If the filter dropped a character, the two encoders would be given different data, so
        // the comparison stops here first.
        ASSERT_EQ(code.Value(), QString::fromLatin1(data));
        // libzint gets the raw data and picks its own code sets, so equal modules mean that the
        // choice of sets agrees as well as the patterns and the check character.
        const QStringList zint = TestSupport::ZintModules(BARCODE_CODE128, data);
        ASSERT_EQ(zint.size(), 1) << data.toStdString();
        EXPECT_EQ(ModulesOf(code.ElementWidths()), zint[0]) << data.toStdString();
    }
}

TEST(Code128Symbols, DrawnModulesReadBackAsTheValue)
{
    std::vector<std::pair<std::int64_t, QString>> cases = {
        {0, TextOf({'a', SOH, STX, 'b'})},
        {0, TextOf({TAB, 'a', TAB, 'B'})},
        {0, TextOf({'A', '1', '2', '3', '4', '5', 'B', 27, 'x', 127})},
        {0, TextOf({0, 'n', 'u', 'l', 31})},
        {0, QStringLiteral("Hello, World! 0123456789 ~{|}")},
        {1, TextOf({'C', 'O', 'D', 'E', ' ', 'A', 13, 10, '_', '9'})},
        {2, QStringLiteral("code b 1234567890 `~")},
        {3, QStringLiteral("0123456789012345")},
    };
    // The longest value a symbol takes: a letter, a long digit run, a control
    // character and a lower-case letter.
    QString longest = QStringLiteral("a");
    while (longest.size() < 254) longest += QLatin1Char(static_cast<char>('0' + longest.size() % 10));
    // The value is now 256 characters long: "a", 253 digits, TAB and "b". The digit run is odd, so
    // it cannot be carried by pairs alone.
    cases.emplace_back(0, longest + TextOf({TAB, 'b'}));
    std::mt19937 random(93);
    for (int n = 0; n < 40; ++n) {
        std::vector<int> codes;
        const int length = 1 + static_cast<int>(random() % 20);
        // Codes run from 1 to 127. Character 0 is covered by the fixed case that begins with it.
        for (int i = 0; i < length; ++i) codes.push_back(static_cast<int>(1 + random() % 127));
        cases.emplace_back(0, TextOf(codes));
    }
    for (const auto& [set, value] : cases) {
        ZephralCode128 code;
        code.SetCodeSet(set);
        code.SetValue(value);
        // Comparing the stored value first separates a loss in the filter from a wrong symbol.
        ASSERT_EQ(code.Value(), value);
        const TestSupport::Decoded d = TestSupport::DecodeOne(PictureOf(ModulesOf(code.ElementWidths())));
        EXPECT_TRUE(d.valid) << value.toStdString();
        EXPECT_EQ(d.format, QStringLiteral("Code128"));
        EXPECT_EQ(d.text, value) << value.toStdString();
    }
}
