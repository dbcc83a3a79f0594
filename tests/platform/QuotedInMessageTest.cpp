// The one quoting of input in messages: hostile names shown inert and short,
// a plain one as it is, and one naming of a character.
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/UserDefaultsJson.h"
#include "support/NamesToGiveBack.h"
#include "support/Oracles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A name of 100,001 characters: "0123456789" ten thousand times, and "0".
QString VeryLong()
{
    return QStringLiteral("0123456789").repeated(10000) + QLatin1Char('0');
}

} // namespace

// Each hostile name is quoted on one line, its control, mark or invisible
// character as "?", and a long one by its first 28 and last 29 characters around "..."; the
// plain name beside them is quoted as it is.
TEST(QuotedInMessage, HostileNamesAreShownInertAndShort)
{
    const struct {
        const char* what;
        QString text;
        QString quoted;
    } cases[] = {
        {"right-to-left override", QStringLiteral("Ab\u202Ecd"), QStringLiteral("\"Ab?cd\"")},
        {"left-to-right mark", QStringLiteral("Ab\u200Ecd"), QStringLiteral("\"Ab?cd\"")},
        {"right-to-left mark", QStringLiteral("Ab\u200Fcd"), QStringLiteral("\"Ab?cd\"")},
        {"Arabic letter mark", QStringLiteral("Ab\u061Ccd"), QStringLiteral("\"Ab?cd\"")},
        {"zero-width no-break space", QStringLiteral("Ab\uFEFFcd"), QStringLiteral("\"Ab?cd\"")},
        {"zero-width space", QStringLiteral("Ab\u200Bcd"), QStringLiteral("\"Ab?cd\"")},
        {"word joiner", QStringLiteral("Ab\u2060cd"), QStringLiteral("\"Ab?cd\"")},
        {"Mongolian vowel separator", QStringLiteral("Ab\u180Ecd"), QStringLiteral("\"Ab?cd\"")},
        {"C1 control (CSI)", QStringLiteral("Ab\u009B31mcd"), QStringLiteral("\"Ab?31mcd\"")},
        {"100,001 characters", VeryLong(),
         QStringLiteral("\"0123456789012345678901234567...23456789012345678901234567890\"")},
        {"60 characters, kept whole", QStringLiteral("012345678901234567890123456789012345678901234567890123456789"),
         QStringLiteral("\"012345678901234567890123456789012345678901234567890123456789\"")},
        {"61 characters", QStringLiteral("0123456789012345678901234567890123456789012345678901234567890"),
         QStringLiteral("\"0123456789012345678901234567...23456789012345678901234567890\"")},
        {"a pair of surrogates at the first cut goes whole",
         QStringLiteral("012345678901234567890123456\U0001F6000123456789012345678901234567890123456789"),
         QStringLiteral("\"012345678901234567890123456...12345678901234567890123456789\"")},
        {"a pair of surrogates at the second cut goes whole",
         QStringLiteral("0123456789012345678901234567890123456789\U0001F6000123456789012345678901234567"),
         QStringLiteral("\"0123456789012345678901234567...0123456789012345678901234567\"")},
        {"a pair of surrogates inside a kept end stays",
         QStringLiteral("0123456789012345678901234567890123456789012\U0001F600123456789012345678901234567"),
         QStringLiteral("\"0123456789012345678901234567...\U0001F600123456789012345678901234567\"")},
        {"plain name", QStringLiteral("Tessaly OCR-B"), QStringLiteral("\"Tessaly OCR-B\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Platform::QuotedInMessage(c.text), c.quoted);
    }
}

// A character is named by its code point where a message would not show it,
// and quoted where it would; the naming the render tool and the generator
// share.
TEST(QuotedInMessage, ACharacterIsNamedByItsCodePointWhereItWouldNotShow)
{
    const struct {
        char32_t c;
        QString named;
    } cases[] = {
        {0x202E, QStringLiteral("U+202E")},          {0x200E, QStringLiteral("U+200E")},
        {0x200F, QStringLiteral("U+200F")},          {0x061C, QStringLiteral("U+061C")},
        {0xFEFF, QStringLiteral("U+FEFF")},          {0x200B, QStringLiteral("U+200B")},
        {0x2060, QStringLiteral("U+2060")},          {0x180E, QStringLiteral("U+180E")},
        {0x009B, QStringLiteral("U+009B")},          {0x001B, QStringLiteral("U+001B")},
        {0xD800, QStringLiteral("U+D800")},          {0x00E9, QStringLiteral("\"\u00E9\"")},
        {0x1F600, QStringLiteral("\"\U0001F600\"")}, {U'A', QStringLiteral("\"A\"")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::CharacterInMessage(c.c), c.named) << uint(c.c);
    }
}

// The user-defaults file's reading names the first member it does not read as
// messages quote input; a plain key as it is.
TEST(QuotedInMessage, AnUnreadableDefaultsKeyIsQuotedInert)
{
    const struct {
        QString key;
        QString error;
    } cases[] = {
        {QStringLiteral("Ab\u202Ecd"), QStringLiteral("the member \"Ab?cd\" among the values")},
        {QStringLiteral("Ab\u200Bcd"), QStringLiteral("the member \"Ab?cd\" among the values")},
        {QStringLiteral("0123456789").repeated(10),
         QStringLiteral(
             "the member \"0123456789012345678901234567...12345678901234567890123456789\" among the values")},
        {QStringLiteral("Last Symbology"), QStringLiteral("the member \"Last Symbology\" among the values")},
    };
    for (const auto& c : cases) {
        QJsonObject values;
        values.insert(c.key, 42);
        values.insert(QStringLiteral("Kept"), QJsonObject{{"kind", "boolean"}, {"value", true}});
        const QByteArray json =
            QJsonDocument(QJsonObject{{"format", "Tessaly user defaults"}, {"version", 1}, {"values", values}})
                .toJson(QJsonDocument::Compact);
        QString error;
        const auto read = Platform::UserDefaultsFromJsonKeeping(json, &error);
        ASSERT_TRUE(read);
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        EXPECT_TRUE(read->values.contains(QStringLiteral("Kept")));
    }
}

// A path named for the user to act on is quoted whole, each byte that would
// not show as itself escaped, and printf's %b gives back its bytes exactly.
TEST(PathInMessage, APathIsNamedWholeAndItsEscapesGiveBackItsBytes)
{
    const QByteArray longest = "/" + QByteArray("folder/").repeated(40) + QByteArray(255, 'n');
    const struct {
        const char* what;
        QByteArray path;
        QString named; // between the quotes
    } cases[] = {
        {"a plain path", "/tmp/out/R.png", QStringLiteral("/tmp/out/R.png")},
        {"letters beyond ASCII", "/tmp/Caf\xC3\xA9/\xE6\x97\xA5.eps", QStringLiteral("/tmp/Caf\u00E9/\u65E5.eps")},
        {"a line end, a tab, a return", "/tmp/a\nb\tc\rd", QStringLiteral("/tmp/a\\nb\\tc\\rd")},
        {"a quote and a backslash", "/tmp/\"q\\b", QStringLiteral("/tmp/\\0042q\\\\b")},
        {"other controls", "/tmp/\x1B[31m\x7F", QStringLiteral("/tmp/\\0033[31m\\0177")},
        {"a direction override", "/tmp/R\xE2\x80\xAEgnp.exe", QStringLiteral("/tmp/R\\0342\\0200\\0256gnp.exe")},
        {"a C1 control",
         "/tmp/a\xC2\x9B"
         "b",
         QStringLiteral("/tmp/a\\0302\\0233b")},
        {"bytes that are no UTF-8", "/tmp/\xFF\xC3(\xED\xA0\x80\xC0\xAF",
         QStringLiteral("/tmp/\\0377\\0303(\\0355\\0240\\0200\\0300\\0257")},
        {"a path longer than any quote", longest, QString::fromLatin1(longest)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString named = Platform::PathInMessage(c.path);
        EXPECT_EQ(named, u'"' + c.named + u'"');
        for (const auto& reading : TestSupport::PrintfReadings(named.mid(1, named.size() - 2))) {
            EXPECT_EQ(reading.bytes, c.path) << reading.printf;
        }
    }
}

// Each name of the table, in a path as a message names it: one line, no
// double quote between its quotes, shown as a message shows a text, and the
// %b of bash's, dash's and the standalone printf each gives back its bytes.
TEST(PathInMessage, EveryPrintfGivesBackThePathsBytes)
{
    for (const auto& name : TestSupport::NamesToGiveBack()) {
        SCOPED_TRACE(name.what);
        const QByteArray path = "/tmp/t-Ab12Cd/" + name.below + "/R.png";
        const QString named = Platform::PathInMessage(path);
        ASSERT_GE(named.size(), 2);
        ASSERT_TRUE(named.startsWith(u'"') && named.endsWith(u'"')) << named.toStdString();
        const QString inner = named.mid(1, named.size() - 2);
        EXPECT_FALSE(inner.contains(u'"')) << named.toStdString();
        EXPECT_EQ(Platform::MessageText(named), named);
        EXPECT_EQ(Platform::NameInMessage(QByteArrayView(path)), named);
        for (const auto& reading : TestSupport::PrintfReadings(inner)) {
            EXPECT_EQ(reading.bytes, path) << reading.printf << " reads " << inner.toStdString();
        }
    }
}
