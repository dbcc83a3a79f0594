/*
 * Checks the list of keys and values that carries barcode settings, together with its two written
 * forms: comment lines beginning with a percent sign, and the Base64 of those same bytes. Writing,
 * reading and the round trip are tested separately, then look-up and editing. Helpers turn a plain
 * vector into a settings object and back, so whole lists can be compared, with order, key case and
 * duplicates included.
 */
#include "engine/BarcodeSettings.h"

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<std::pair<QString, QString>>;

// Reads by index because a look-up by key ignores case and stops at the first match, which would
// hide later duplicates.
Entries EntriesOf(const BarcodeSettings& s)
{
    Entries out;
    for (std::int64_t i = 0; i < s.Count(); ++i) {
        out.emplace_back(s.Key(i), s.Value(i));
    }
    return out;
}

// Uses Add, which keeps repeated keys as separate entries; SetValue would overwrite the earlier
// ones.
BarcodeSettings Make(const Entries& entries)
{
    BarcodeSettings s;
    for (const auto& [key, value] : entries) {
        s.Add(key, value);
    }
    return s;
}

// Spelling characters as UTF-8 bytes keeps the expected text independent of the encoding of the
// source file.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// NUL to US, then DEL, the C1 controls and "x" so nothing trails.
QString AllControls()
{
    QString text;
    for (char16_t c = 0; c < 0x20; ++c) text += QChar(c);
    text += QChar(0x7F);
    for (char16_t c = 0x80; c < 0xA0; ++c) text += QChar(c);
    return text + u'x';
}

} // namespace

TEST(BarcodeSettings, TextAndBase64Forms)
{
    // The text is Latin-1, one byte a character, so U+0085 is written as the byte 85. NUL, line
    // feed, form feed and carriage return become decimal escapes, as do characters above Latin-1;
    // a surrogate pair gives one number, 128512. An ampersand is escaped only where the reader
    // would otherwise decode it: "&#10;" becomes "&#38;#10;", but "&#65;" stays. The split
    // literals stop the hex escape \x1e from swallowing the 9 after it.
    const struct {
        Entries entries;
        QByteArray text;
    } cases[] = {
        {{}, QByteArray("%SETTINGS\n")},
        {{{"Human Readable", "Yes"}, {"Output DPI", "300"}},
         QByteArray("%SETTINGS\n% Human Readable: Yes\n% Output DPI: 300\n")},
        {{{"Empty", ""}, {"Spaced", "  a b  "}}, QByteArray("%SETTINGS\n% Empty: \n% Spaced:   a b  \n")},
        {{{"Lines", "a\r\nb\rc\nd\fe"}}, QByteArray("%SETTINGS\n% Lines: a&#13;&#10;b&#13;c&#10;d&#12;e\n")},
        {{{"Key\nTwo", "v"}}, QByteArray("%SETTINGS\n% Key&#10;Two: v\n")},
        // NUL would make the file binary to a text reader.
        {{{QStringLiteral("Nul") + QChar(0), QStringLiteral("a") + QChar(0) + QChar(0) + u'b'}},
         QByteArray("%SETTINGS\n% Nul&#0;: a&#0;&#0;b\n")},
        {{{"Controls", "\x01\t\x14'DC\x1e"
                       "9\x1f\x7f\x0b\xc2\x85"}},
         QByteArray("%SETTINGS\n% Controls: \x01\t\x14'DC\x1e"
                    "9\x1f\x7f\x0b\x85\n")},
        {{{"Amp", "&#10; &#38; &#8364; &#65; &#010; & &# &#x41; & &#0; &#00;"}},
         QByteArray("%SETTINGS\n% Amp: &#38;#10; &#38;#38; &#38;#8364; &#65; &#010; & &# &#x41; & &#38;#0; &#00;\n")},
        {{{"K", "x"}, {"k", "y"}}, QByteArray("%SETTINGS\n% K: x\n% k: y\n")},
        {{{U("Caf\xc3\xa9"), U("\xc3\xa9t\xc3\xa9 \xc2\xb0")}}, QByteArray("%SETTINGS\n% Caf\xe9: \xe9t\xe9 \xb0\n")},
        {{{"Text", U("5 \xe2\x82\xac \xf0\x9f\x98\x80")}}, QByteArray("%SETTINGS\n% Text: 5 &#8364; &#128512;\n")},
    };
    for (const auto& c : cases) {
        const BarcodeSettings s = Make(c.entries);
        EXPECT_EQ(s.ToString(), c.text);
        EXPECT_EQ(s.ToBase64(), c.text.toBase64());
        // The Base64 form has to stay on a single line, however many entries it holds.
        EXPECT_FALSE(s.ToBase64().contains('\n'));
    }
    // An empty list still encodes its header line: ten bytes, hence sixteen characters with two of
    // padding.
    EXPECT_EQ(BarcodeSettings().ToBase64(), QByteArray("JVNFVFRJTkdTCg=="));
}

TEST(BarcodeSettings, ReadingTheTextForm)
{
    // A line counts only if it starts with a percent sign and has a colon after a key that is not
    // blank, so the header itself yields no entry and is not required. The key ends at the first
    // colon and loses its outer spaces. One space after the colon is dropped and the rest is kept:
    // "% K:   v  " gives two spaces, v and two spaces. Only escapes the writer produces are
    // decoded, and just once, so "&#38;#10;" becomes the text "&#10;" and not a line feed.
    const struct {
        const char* name;
        QByteArray text;
        Entries entries;
    } cases[] = {
        {"empty text", "", {}},
        {"header alone", "%SETTINGS", {}},
        {"no settings line", "hello\nworld: no\n", {}},
        {"LF", "%SETTINGS\n% A: 1\n% B: 2\n", {{"A", "1"}, {"B", "2"}}},
        {"CR", "%SETTINGS\r% A: 1\r% B: 2\r", {{"A", "1"}, {"B", "2"}}},
        {"CR LF", "%SETTINGS\r\n% A: 1\r\n% B: 2\r\n", {{"A", "1"}, {"B", "2"}}},
        {"mixed", "%SETTINGS\r\n% A: 1\r% B: 2\n\n\r\n% C: 3", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        {"percent run and spaces", "%%%   Key Part  :value", {{"Key Part", "value"}}},
        {"no space after colon", "%K:v", {{"K", "v"}}},
        {"own leading spaces kept", "% K:   v  ", {{"K", "  v  "}}},
        {"empty value", "% K:\n% L: ", {{"K", ""}, {"L", ""}}},
        {"value holding colons", "% Time: 12: 30:45", {{"Time", "12: 30:45"}}},
        {"key part gives back a percent", "%%: v", {{"%", "v"}}},
        {"single percent, no key", "%: v", {}},
        {"blank keys skipped", "%    : v\n% \t : w\n% X: y", {{"X", "y"}}},
        {"leading space: no settings line", " % K: v", {}},
        {"no colon", "% Key value", {}},
        {"duplicates in order", "% K: 1\n% k: 2\n% K: 3", {{"K", "1"}, {"k", "2"}, {"K", "3"}}},
        {"EPS comments too", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 20\n", {{"BoundingBox", "0 0 10 20"}}},
        {"Latin-1 bytes", "% Caf\xe9: \xb0", {{U("Caf\xc3\xa9"), U("\xc2\xb0")}}},
        {"UTF-8 read as Latin-1", "% K: \xc3\xa9", {{"K", U("\xc3\x83\xc2\xa9")}}},
        {"escapes above Latin-1",
         "% K: &#8364;&#128512; &#233; &#x41; &#; &#8364",
         {{"K", U("\xe2\x82\xac\xf0\x9f\x98\x80 &#233; &#x41; &#; &#8364")}}},
        {"line ends and ampersand", "% K&#10;2: a&#10;b&#12;c&#13;d&#38;e&#38;#10;", {{"K\n2", "a\nb\fc\rd&e&#10;"}}},
        {"NUL",
         "% K&#0;: a&#0;b&#38;#0;",
         {{QStringLiteral("K") + QChar(0), QStringLiteral("a") + QChar(0) + "b&#0;"}}},
        {"other forms of them stay text",
         "% K: &#010; &#0013; &#9; &#00; &#20; &#38",
         {{"K", "&#010; &#0013; &#9; &#00; &#20; &#38"}}},
    };
    for (const auto& c : cases) {
        const auto s = BarcodeSettings::FromString(c.text);
        // Even empty text must give an object; the assertion stops the test before a null pointer
        // would be dereferenced on the next line.
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(EntriesOf(*s), c.entries) << c.name;
        const auto b = BarcodeSettings::FromBase64(c.text.toBase64());
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(EntriesOf(*b), c.entries) << c.name;
    }
}

TEST(BarcodeSettings, WhatIsWrittenReadsBack)
{
    // These entries are ones a careless writer or reader would alter: outer spaces, a repeated
    // key, line ends inside a key, text that already looks like an escape, control characters, and
    // U+FEFF, which decoders often strip as a byte order mark.
    const Entries entries = {
        {"Color", "CMYK"},
        {"Foreground", "0.000 0.000 0.000 1.000"},
        {"Text", "  spaced: with colon  "},
        {"Empty", ""},
        {"Text", "duplicate"},
        {"Latin", U("\xc3\xa9\xc3\xa8 \xc2\xbd")},
        {"Wide", U("\xe2\x82\xac \xe2\x84\xa2 \xf0\x9f\x98\x80 \xce\xa9")},
        {U("\xce\xa9 Key"), "v"},
        {"Lines\r\nin key", "a\r\nb\rc\nd\f"},
        {"Ampersands", "&#10;&#12;&#13;&#38;&#8364; &&#300; &#&#10; &#1&#2; &"},
        {"Controls", AllControls()},
        {"Marks", QString(QChar(0xFEFF)) + "A" + QChar(0xFEFF) + "B" + QChar(0xFEFF)},
    };
    const BarcodeSettings s = Make(entries);
    const auto fromText = BarcodeSettings::FromString(s.ToString());
    const auto fromBase64 = BarcodeSettings::FromBase64(s.ToBase64());
    ASSERT_NE(fromText, nullptr);
    ASSERT_NE(fromBase64, nullptr);
    EXPECT_EQ(EntriesOf(*fromText), entries);
    EXPECT_EQ(EntriesOf(*fromBase64), entries);
}

TEST(BarcodeSettings, Base64IsReadLeniently)
{
    // The 14 bytes encode to 20 characters, the last being one padding sign, so cutting off a
    // character below removes just the padding.
    const QByteArray base64 = QByteArray("% A: 1\n% B: 2\n").toBase64();
    for (const QByteArray& text : {base64, base64.left(base64.size() - 1), base64.left(10) + "\n" + base64.mid(10),
                                   QByteArray("!!!"), QByteArray()}) {
        EXPECT_NE(BarcodeSettings::FromBase64(text), nullptr) << text.constData();
    }
    // The break falls inside a group of four characters and before B is complete, so finding B
    // shows that line ends are skipped and do not end the data.
    EXPECT_EQ(BarcodeSettings::FromBase64(base64.left(10) + "\r\n" + base64.mid(10))->Value("B"), "2");
}

TEST(BarcodeSettings, LookUpsIgnoreCaseAndActOnDuplicates)
{
    BarcodeSettings s = Make({{"Output DPI", "300"}, {"Color", "RGB"}, {"output dpi", "600"}});

    EXPECT_TRUE(s.HasKey("OUTPUT DPI"));
    // Case is ignored but spaces are not: the trailing one makes this a different key.
    EXPECT_FALSE(s.HasKey("Output DPI "));
    EXPECT_EQ(s.Value("output dpi"), "300");
    // A missing key reads as empty text, just like a key stored with an empty value; HasKey tells
    // them apart.
    EXPECT_EQ(s.Value("Missing"), "");

    // An index below zero or past the end gives empty text for both key and value and does not
    // throw.
    const struct {
        std::int64_t index;
        const char* key;
        const char* value;
    } indexed[] = {{0, "Output DPI", "300"}, {2, "output dpi", "600"}, {-1, "", ""}, {3, "", ""}, {1000, "", ""}};
    for (const auto& c : indexed) {
        EXPECT_EQ(s.Key(c.index), c.key) << c.index;
        EXPECT_EQ(s.Value(c.index), c.value) << c.index;
    }

    // Both entries that match are changed in place, and they take over the new spelling of the key
    // as well as the value.
    s.SetValue("OUTPUT DPI", "1200");
    EXPECT_EQ(EntriesOf(s), (Entries{{"OUTPUT DPI", "1200"}, {"Color", "RGB"}, {"OUTPUT DPI", "1200"}}));

    // With no match, the entry is added at the end.
    s.SetValue("Transparent", "No");
    EXPECT_EQ(EntriesOf(s).back(), (std::pair<QString, QString>("Transparent", "No")));

    // Removal also ignores case and takes out both duplicates; removing an absent key, as below,
    // does nothing.
    s.Remove("output DPI");
    EXPECT_EQ(EntriesOf(s), (Entries{{"Color", "RGB"}, {"Transparent", "No"}}));
    s.Remove("Nothing");
    EXPECT_EQ(s.Count(), 2);

    s.RemoveAll();
    EXPECT_EQ(s.ToString(), QByteArray("%SETTINGS\n"));
}
