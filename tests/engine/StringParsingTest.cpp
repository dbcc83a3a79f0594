/*
 * Checks the text functions of StringParsing, mostly by looping over a table whose rows hold the
 * arguments and the expected answers. Text outside ASCII is written as UTF-8 byte escapes and
 * decoded on its way into a call. The checks are EXPECT macros, so a failing row is reported, in
 * the tables with its input, and the loop goes on to the rows after it. The tests share no state
 * and can run in any order.
 */
#include "engine/StringParsing.h"

#include "platform/Errors.h"

#include <gtest/gtest.h>

using namespace StringParsing;

namespace {
// Decodes up to the first null byte, so a text with an embedded null can't be written through
// this. Four bytes such as f0 9f 98 80 become one code point held in two QChars.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(StringParsing, CodeRanges)
{
    // `run` counts the characters in low..high from `start` on. `next` is 0 both when the
    // character at the start already matches and when nothing matches, so that value alone doesn't
    // tell the two apart.
    const struct {
        const char* text;
        std::int64_t start, low, high;
        std::int64_t run, next;
    } cases[] = {
        {"12345abc", 0, 48, 57, 5, 0},
        {"12345abc", 5, 48, 57, 0, 0}, // starts on a letter; no digit after it
        {"12345abc", 8, 48, 57, 0, 0}, // at the end
        {"12345abc", 20, 48, 57, 0, 0},
        {"AB`cD", 0, 96, 127, 0, 2},
        {"ABCD", 0, 96, 127, 0, 0},
        {"a123", 0, 96, 127, 1, 0},
        {"a123", 1, 96, 127, 0, 0},
        {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80x", 0, 0x1F600, 0x1F64F, 2, 0}, // code points, not UTF-16 units
        {"x\xf0\x9f\x98\x80", 0, 0x1F600, 0x1F64F, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharRangeContinuousChars(U(c.text), c.start, c.low, c.high), c.run) << c.text << " @" << c.start;
        EXPECT_EQ(CharRangeNextPos(U(c.text), c.start, c.low, c.high), c.next) << c.text << " @" << c.start;
    }
}

TEST(StringParsing, CharacterSets)
{
    // `count` counts occurrences, not distinct characters: the accented letter appears twice in
    // its row and gives 2. An empty text is a subset even of an empty set, and matching respects
    // case, so "abAB" against "ab" keeps 2.
    const struct {
        const char* text;
        const char* set;
        bool subset;
        std::int64_t count;
        const char* filtered;
    } cases[] = {
        {"", "0123456789", true, 0, ""},
        {"12a45", "0123456789", false, 4, "1245"},
        {"(012) 345-67", "0123456789", false, 8, "01234567"},
        {"a1b", "0123456789", false, 1, "1"},
        {"x", "", false, 0, ""},
        {"", "", true, 0, ""},
        {"abAB", "ab", false, 2, "ab"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9", false, 2, "\xc3\xa9\xc3\xa9"},
        {"0123456789", "0123456789", true, 10, "0123456789"},
        {"\xd9\xa1\xd9\xa2", "0123456789", false, 0, ""}, // Arabic-Indic digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsCharsetSubset(U(c.text), U(c.set)), c.subset) << c.text;
        EXPECT_EQ(CountCharset(U(c.text), U(c.set)), c.count) << c.text;
        EXPECT_EQ(FilterCharset(U(c.text), U(c.set)), U(c.filtered)) << c.text;
        // Rows using the ten ASCII digits also check the digit shortcuts. QByteArray compares
        // contents, where == on the bare pointers would compare addresses.
        if (QByteArray(c.set) == "0123456789") {
            EXPECT_EQ(IsDigits(U(c.text)), c.subset) << c.text;
            EXPECT_EQ(CountDigits(U(c.text)), c.count) << c.text;
            EXPECT_EQ(FilterDigits(U(c.text)), U(c.filtered)) << c.text;
        }
    }
}

TEST(StringParsing, FilterByCodeRange)
{
    // Bounds are code points. With 32 to 126, tab (9), line feed (10) and 0x7f (127) are dropped.
    // Reversed bounds select nothing and are not swapped. The split literal keeps the C from being
    // read as another hex digit of \x7f.
    const struct {
        const char* text;
        std::int64_t low, high;
        const char* filtered;
    } cases[] = {
        {"a\xc3\xa9z\xe2\x82\xac!", 0, 127, "az!"},
        {"A\tB\x7f"
         "C\n",
         32, 126, "ABC"},
        {"abc", 99, 97, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterCharset(U(c.text), c.low, c.high), U(c.filtered)) << c.text;
    }
}

TEST(StringParsing, ContainsNotEmpty)
{
    // Mode 0 ignores case and mode 1 respects it. An empty search text is never found here, unlike
    // with QString::contains.
    const struct {
        const char* text;
        const char* searched;
        std::int64_t mode;
        bool found;
    } cases[] = {
        {"", "", 0, false},     {"abc", "", 1, false}, {"ABC", "b", 0, true},
        {"ABC", "b", 1, false}, {"ABC", "B", 1, true}, {"abc", "abcd", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContainsNotEmpty(U(c.text), U(c.searched), c.mode), c.found) << c.text << "/" << c.searched;
        EXPECT_EQ(ContainsNotEmpty(U(c.text), U(c.searched), c.mode, QLocale::c()), c.found)
            << c.text << "/" << c.searched;
    }
}

TEST(StringParsing, StrCompSansEncoding)
{
    const QByteArray latin1("caf\xe9");
    const QByteArray utf8("caf\xc3\xa9");
    // Only mode 0 treats "abc" and "ABC" as equal. Read as signed, the lead byte 0xC3 would be
    // negative and sort before "z".
    const struct {
        QString first, second;
        std::int64_t mode;
        int sign;
    } cases[] = {
        {QString::fromLatin1(latin1), QString::fromUtf8(utf8), 2, 0},
        {U("abc"), U("ABC"), 2, 1},
        {U("abc"), U("ABC"), 1, 1},
        {U("abc"), U("ABC"), 0, 0},
        {U("ab"), U("abc"), 2, -1},
        {U("b"), U("a\xc3\xa9"), 2, 1},
        {U("\xc3\xa9"), U("z"), 2, 1}, // bytes compared unsigned
    };
    for (const auto& c : cases) {
        const std::int64_t r = StrCompSansEncoding(c.first, c.second, c.mode);
        // Reduces the result to -1, 0 or 1, so the function is free to return any magnitude.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.first.toStdString() << " / " << c.second.toStdString();
    }
}

TEST(StringParsing, StringCharRange)
{
    EXPECT_EQ(StringCharRange(QStringConverter::Latin1, 48, 57), U("0123456789"));
    EXPECT_EQ(StringCharRange(QStringConverter::Utf8, 48, 57), U("0123456789"));
    EXPECT_EQ(StringCharRange(QStringConverter::Latin1, 0xE9, 0xE9), U("\xc3\xa9"));
    EXPECT_EQ(StringCharRange(QStringConverter::Utf8, 0x20AC, 0x20AC), U("\xe2\x82\xac"));
    // Compared by size because the range starts with the null character, where U would stop.
    EXPECT_EQ(StringCharRange(QStringConverter::Utf8, 0, 127).size(), 128);
    EXPECT_EQ(StringCharRange(QStringConverter::Latin1, 58, 57), QString());
    // An empty range is answered before the absent encoding matters; the next check shows that a
    // range with characters throws.
    EXPECT_EQ(StringCharRange(std::nullopt, 58, 57), QString());
    EXPECT_THROW(StringCharRange(std::nullopt, 48, 57), Platform::NilObjectException);
}

TEST(StringParsing, FitUTF8KeepsWholeCharacters)
{
    // UTF-8 lengths: "a" 1 byte, "\u00e9" 2, "\u20ac" 3, U+1F600 4 (a surrogate pair in UTF-16).
    const struct {
        // Two euro signs need 6 bytes, so a budget of 5 keeps one and leaves 2 bytes unused.
        const char* text;
        qsizetype bytes;
        const char* fitted;
    } cases[] = {
        {"abc", 3, "abc"},
        {"abc", 2, "ab"},
        {"a\xc3\xa9", 2, "a"},
        {"\xe2\x82\xac\xe2\x82\xac", 5, "\xe2\x82\xac"},
        {"a\xf0\x9f\x98\x80"
         "b",
         4, "a"},
        {"a\xf0\x9f\x98\x80"
         "b",
         5, "a\xf0\x9f\x98\x80"},
        {"abc", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitUTF8(U(c.text), c.bytes), U(c.fitted)) << c.text << " in " << c.bytes;
    }
}

TEST(StringParsing, ZeroFilling)
{
    const struct {
        // The result has exactly `length` code points, so longer text is cut: for 3, "12345" keeps
        // its end when padded left and its start when padded right.
        const char* text;
        std::int64_t length;
        const char* left;
        const char* right;
    } cases[] = {
        {"7", 3, "007", "700"},
        {"12345", 3, "345", "123"},
        {"12", 5, "00012", "12000"},
        {"123", 3, "123", "123"},
        {"123", 0, "", ""},
        {"", 2, "00", "00"},
        {"\xf0\x9f\x98\x80", 2, "0\xf0\x9f\x98\x80",
         "\xf0\x9f\x98\x80"
         "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZeroPadLeft(U(c.text), c.length), U(c.left)) << c.text << " to " << c.length;
        EXPECT_EQ(ZeroPadRight(U(c.text), c.length), U(c.right)) << c.text << " to " << c.length;
    }
    // A negative count gives an empty string, as zero does.
    const struct {
        std::int64_t count;
        const char* zeros;
    } zeros[] = {{3, "000"}, {1, "0"}, {0, ""}, {-4, ""}};
    for (const auto& z : zeros) {
        EXPECT_EQ(Zeros(z.count), U(z.zeros)) << z.count;
    }
}
