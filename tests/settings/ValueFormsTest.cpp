// Text forms of the value kinds that the stores keep as text.
#include "settings/Variant.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Defaults;

// Checks both prefixed forms against the packed number, then that FromValue, Value and ToString
// each lead back to the same colour. The packed number keeps transparency in its top byte, above
// red, green and blue.
TEST(ValueForms, ColourText)
{
    struct Case {
        const char* text;
        bool valid;
        std::uint32_t packed;
    };
    // The digits after &h are the packed number itself, while those after &c have to be
    // rearranged: in 00FF0080 the last pair, 80, moves to the top and gives 0x8000FF00. Of the
    // nine digits in 1FF00FF00 the leading 1 is dropped, not refused.
    const Case cases[] = {
        {"&h00FF8000", true, 0x00FF8000u},
        {"&hff", true, 0xFFu},
        {"&h1FF00FF00", true, 0xFF00FF00u}, // low 32 bits
        {"&cFF0000", true, 0x00FF0000u},
        {"&c00FF0080", true, 0x8000FF00u}, // RRGGBB then transparency
        {"FF0000", false, 0},
        {"", false, 0},
        {"#FF0000", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.valid) {
            EXPECT_EQ(Color::FromString(QString::fromLatin1(c.text)).packed, c.packed);
        } else {
            // Caught by hand, since EXPECT_THROW would not let the message and the error number be
            // compared. ADD_FAILURE reports a text that was accepted, and the loop still goes on
            // to the next case.
            try {
                Color::FromString(QString::fromLatin1(c.text));
                ADD_FAILURE() << "accepted";
            } catch (const Platform::InvalidArgumentException& e) {
                EXPECT_EQ(e.Message(),
                          QLatin1Char('"') + QString::fromLatin1(c.text) +
                              QStringLiteral("\" is not a valid color value. Be sure to use the &h, or &c, prefix."));
                EXPECT_EQ(e.ErrorNumber(), 0);
            }
        }
    }
    // Four different components, so that two exchanged channels would show.
    EXPECT_EQ(Color::FromValue(Platform::MakeColorValue(1, 2, 3, 4)), Color::RGB(1, 2, 3, 4));
    EXPECT_EQ(Color::RGB(1, 2, 3, 4).Value(), Platform::MakeColorValue(1, 2, 3, 4));
    // No bits set, mixed bits and all bits set. ToString has to write &h, because FromString would
    // read the same digits after &c in another order.
    for (const Color colour : {Color{}, Color::RGB(1, 2, 3, 4), Color{0xFFFFFFFFu}}) {
        EXPECT_EQ(Color::FromString(colour.ToString()), colour);
        EXPECT_TRUE(colour.ToString().startsWith(QStringLiteral("&h")));
    }
}

// An amount is a whole number of ten-thousandths, so 19.99 is held exactly as 199900 and the
// comparisons need no tolerance.
TEST(ValueForms, CurrencyText)
{
    struct Case {
        const char* text;
        bool valid;
        std::int64_t tenThousandths;
    };
    // At most four decimals fit the unit: a fifth, as in 1.23456, is refused and not rounded. A
    // point with nothing after it is accepted, a decimal comma is not.
    const Case cases[] = {
        {"0", true, 0},    {"19.99", true, 199900}, {"-0.0001", true, -1}, {"+3.5", true, 35000}, {"12.", true, 120000},
        {"1,5", false, 0}, {"1.23456", false, 0},   {"abc", false, 0},     {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.valid) {
            EXPECT_EQ(Currency::FromString(QString::fromLatin1(c.text)).tenThousandths, c.tenThousandths);
        } else {
            EXPECT_THROW(Currency::FromString(QString::fromLatin1(c.text)), Platform::InvalidArgumentException);
        }
    }
    // Currency{-1} is the delicate one: its whole part is 0, so the minus sign must be written
    // apart from it. The last amount is 92233720368.5477, which has to come back with all four
    // decimals.
    for (const Currency amount : {Currency{0}, Currency{-1}, Currency{199900}, Currency{922337203685477}}) {
        EXPECT_EQ(Currency::FromString(amount.ToString()), amount);
    }
    EXPECT_EQ(Currency{-1}.ToString(), QStringLiteral("-0.0001"));
    // Zeros at the end of the fraction are dropped, and the point with them: 20000 gives 2, not
    // 2.0000.
    EXPECT_EQ(Currency{20000}.ToString(), QStringLiteral("2"));
}

TEST(ValueForms, DateTimeText)
{
    struct Case {
        const char* text;
        const char* sql; // nullptr: refused
    };
    // 2024 is a leap year, so 29 February is read, while 30 February is refused and does not roll
    // over to 1 March. Seconds left out count as 0.
    const Case cases[] = {
        {"2024-02-29 13:14:15", "2024-02-29 13:14:15"},
        {"2024-02-29 13:14", "2024-02-29 13:14:00"},
        {"2024-02-29", "2024-02-29 01:00:00"}, // a date alone is read with " 01:00"
        {"2024-02-30 00:00:00", nullptr},
        {"yesterday", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.sql) {
            EXPECT_EQ(DateTime::FromString(QString::fromLatin1(c.text))->SQLDateTime(), QString::fromLatin1(c.sql));
        } else {
            EXPECT_THROW(DateTime::FromString(QString::fromLatin1(c.text)), Platform::InvalidArgumentException);
        }
    }
    // SetSQLDateTime takes a date alone as midnight, unlike DateTime::FromString above, which
    // gives 01:00. The same object is set twice, so the second result also shows that nothing of
    // 23:59:59 stays behind.
    Date date;
    date.SetSQLDateTime(QStringLiteral("1999-12-31 23:59:59"));
    EXPECT_EQ(date.SQLDateTime(), QStringLiteral("1999-12-31 23:59:59"));
    date.SetSQLDateTime(QStringLiteral("2000-01-01"));
    EXPECT_EQ(date.SQLDateTime(), QStringLiteral("2000-01-01 00:00:00"));
    EXPECT_THROW(date.SetSQLDateTime(QStringLiteral("soon")), Platform::InvalidArgumentException);
}

// Each store's refusal quotes the text as messages quote input: a control,
// mark or invisible character as "?", a long text by its first 28 and last 29
// characters around "...", a plain word as it is. Beside them a valid text of each is read.
TEST(ValueForms, ARefusedTextIsQuotedInertAndShort)
{
    // The long text is cut to 28 + 3 + 29 = 60 characters between the quotes. After &c the prefix
    // uses up two of the first 28, so the head ends at f instead of h, while the tail is the same.
    const struct {
        const char* what;
        QString text;
        const char* quoted;
        const char* quotedLiteral; // the same after "&c", as the colour literal's refusal quotes it
    } names[] = {
        {"right-to-left override", QStringLiteral("Ab\u202Ecd"), "\"Ab?cd\"", "\"&cAb?cd\""},
        {"left-to-right mark", QStringLiteral("Ab\u200Ecd"), "\"Ab?cd\"", "\"&cAb?cd\""},
        {"right-to-left mark", QStringLiteral("Ab\u200Fcd"), "\"Ab?cd\"", "\"&cAb?cd\""},
        {"Arabic letter mark", QStringLiteral("Ab\u061Ccd"), "\"Ab?cd\"", "\"&cAb?cd\""},
        {"zero-width no-break space", QStringLiteral("Ab\uFEFFcd"), "\"Ab?cd\"", "\"&cAb?cd\""},
        {"zero-width space", QStringLiteral("Ab\u200Bcd"), "\"Ab?cd\"", "\"&cAb?cd\""},
        {"word joiner", QStringLiteral("Ab\u2060cd"), "\"Ab?cd\"", "\"&cAb?cd\""},
        {"Mongolian vowel separator", QStringLiteral("Ab\u180Ecd"), "\"Ab?cd\"", "\"&cAb?cd\""},
        {"C1 control (CSI)", QStringLiteral("Ab\u009B31mcd"), "\"Ab?31mcd\"", "\"&cAb?31mcd\""},
        {"100,001 characters", QStringLiteral("abcdefghij").repeated(10000) + QLatin1Char('a'),
         "\"abcdefghijabcdefghijabcdefgh...cdefghijabcdefghijabcdefghija\"",
         "\"&cabcdefghijabcdefghijabcdef...cdefghijabcdefghijabcdefghija\""},
        {"plain name", QStringLiteral("yesterday"), "\"yesterday\"", "\"&cyesterday\""},
    };
    // The lambdas drop the results, so that readers with different return types fit one signature.
    // The second one puts &c in front of the text, which takes it past the prefix check to the
    // refusal of the digits themselves.
    const struct {
        const char* store;
        std::function<void(const QString&)> read;
        const char* refusal; // after the quoted text
    } stores[] = {
        {"colour", [](const QString& t) { Color::FromString(t); },
         " is not a valid color value. Be sure to use the &h, or &c, prefix."},
        {"colour literal", [](const QString& t) { Color::FromString(QStringLiteral("&c") + t); },
         " is not a colour literal."},
        {"currency", [](const QString& t) { Currency::FromString(t); }, " is not a currency amount."},
        {"date-time", [](const QString& t) { DateTime::FromString(t); }, " is not a date-time."},
        {"SQL date-time", [](const QString& t) { Date().SetSQLDateTime(t); }, " is not an SQL date-time."},
    };
    // Every store meets every text, 5 times 11 refusals, and the whole message is compared each
    // time.
    for (const auto& store : stores) {
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(store.store) + ": " + name.what);
            // This must match the store's name in the table above. Otherwise the expectation would
            // lack the &c that the reader was given.
            const bool literal = std::string(store.store) == "colour literal";
            const QString expected =
                QString::fromUtf8(literal ? name.quotedLiteral : name.quoted) + QString::fromUtf8(store.refusal);
            try {
                store.read(name.text);
                ADD_FAILURE() << "accepted";
            } catch (const Platform::RuntimeException& e) {
                EXPECT_EQ(e.Message(), expected);
            }
        }
    }
    // Digits alone are a well-formed amount, so this text gets as far as the range check and its
    // different message. The quotation is shortened in the same way there.
    try {
        Currency::FromString(QStringLiteral("0123456789").repeated(10000) + QLatin1Char('0'));
        ADD_FAILURE() << "accepted";
    } catch (const Platform::RuntimeException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("\"0123456789012345678901234567...23456789012345678901234567890\" is out "
                                              "of the range of a currency amount."));
    }
    // Six digits after &c leave the transparency at 0.
    EXPECT_EQ(Color::FromString(QStringLiteral("&c102030")).packed, 0x00102030u);
    EXPECT_EQ(Currency::FromString(QStringLiteral("19.99")).tenThousandths, 199900);
    EXPECT_EQ(DateTime::FromString(QStringLiteral("2024-02-29 13:14:15"))->SQLDateTime(),
              QStringLiteral("2024-02-29 13:14:15"));
}

TEST(ValueForms, VariantConversionsRaiseATypeMismatchWhenTheyCannotConvert)
{
    using L = std::numeric_limits<std::int64_t>;
    // Both limits must come through exactly. A detour over a double would round the first up to
    // 9223372036854775808, which no longer fits a signed 64-bit integer.
    EXPECT_EQ(Variant("9223372036854775807").ToInt64(), L::max());
    EXPECT_EQ(Variant("18446744073709551615").ToUInt64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Variant(" 42 ").ToInt32(), 42);
    // The fraction is cut off, not rounded.
    EXPECT_EQ(Variant("2.9").ToInt64(), 2);
    EXPECT_TRUE(Variant("True").ToBoolean());
    EXPECT_FALSE(Variant("0").ToBoolean());
    EXPECT_EQ(Variant(Color::RGB(1, 2, 3)).ToString(), QStringLiteral("&h00010203"));
    // A variant without a value gives no date instead of an exception; text such as "twelve" below
    // does raise one.
    EXPECT_FALSE(Variant().ToDate());
    EXPECT_FALSE(Variant("").ToDateTime());

    // Text that is no number, a dictionary and an array. The array holds a single number and is
    // still not taken for that number.
    const Variant refused[] = {Variant("twelve"), Variant(std::make_shared<Dictionary>()),
                               Variant(MakeArray<std::int32_t>({1}))};
    for (const auto& v : refused) {
        EXPECT_THROW(v.ToInt64(), Platform::TypeMismatchException);
        EXPECT_THROW(v.ToDouble(), Platform::TypeMismatchException);
        EXPECT_THROW(v.ToColor(), Platform::TypeMismatchException);
        EXPECT_THROW(v.ToDate(), Platform::TypeMismatchException);
    }
    // Checked apart from the loop, because ToString has a result for the text among the refused
    // values.
    EXPECT_THROW(Variant(std::make_shared<Dictionary>()).ToString(), Platform::TypeMismatchException);
}

TEST(ValueForms, SavedInformationOfAFileResolvesWhileItsFolderExists)
{
    // The folder exists, the file in it is never created: saved information must still lead to the
    // path where the file could be written.
    QTemporaryDir dir;
    const FolderItem missingFile(dir.path() + QStringLiteral("/not yet.txt"));
    auto back = FolderItem::FromSaveInfo(missingFile.SaveInfo());
    // Ends the test here if nothing came back, since the next line dereferences it.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->NativePath(), missingFile.NativePath());

    // Here the parent folder is missing too. That, like bytes that are no saved information, gives
    // a null result and no exception, so callers have to test for it.
    const FolderItem goneFolder(dir.path() + QStringLiteral("/gone/file.txt"));
    EXPECT_FALSE(FolderItem::FromSaveInfo(goneFolder.SaveInfo()));
    EXPECT_FALSE(FolderItem::FromSaveInfo(QByteArrayLiteral("anything else")));
    EXPECT_THROW(FolderItem::FromPath(QString()), Platform::InvalidArgumentException);
}
