// Text forms of the value kinds that the stores keep as text.
#include "settings/Variant.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace Defaults;

TEST(ValueForms, ColourText)
{
    struct Case {
        const char* text;
        bool valid;
        std::uint32_t packed;
    };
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
            try {
                Color::FromString(QString::fromLatin1(c.text));
                ADD_FAILURE() << "accepted";
            } catch (const Platform::InvalidArgumentException& e) {
                EXPECT_EQ(e.Message(),
                          QString::fromLatin1(c.text) +
                              QStringLiteral(" is not a valid color value. Be sure to use the &h, or &c, prefix."));
                EXPECT_EQ(e.ErrorNumber(), 0);
            }
        }
    }
    EXPECT_EQ(Color::FromValue(Platform::MakeColorValue(1, 2, 3, 4)), Color::RGB(1, 2, 3, 4));
    EXPECT_EQ(Color::RGB(1, 2, 3, 4).Value(), Platform::MakeColorValue(1, 2, 3, 4));
    for (const Color colour : {Color{}, Color::RGB(1, 2, 3, 4), Color{0xFFFFFFFFu}}) {
        EXPECT_EQ(Color::FromString(colour.ToString()), colour);
        EXPECT_TRUE(colour.ToString().startsWith(QStringLiteral("&h")));
    }
}

TEST(ValueForms, CurrencyText)
{
    struct Case {
        const char* text;
        bool valid;
        std::int64_t tenThousandths;
    };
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
    for (const Currency amount : {Currency{0}, Currency{-1}, Currency{199900}, Currency{922337203685477}}) {
        EXPECT_EQ(Currency::FromString(amount.ToString()), amount);
    }
    EXPECT_EQ(Currency{-1}.ToString(), QStringLiteral("-0.0001"));
    EXPECT_EQ(Currency{20000}.ToString(), QStringLiteral("2"));
}

TEST(ValueForms, DateTimeText)
{
    struct Case {
        const char* text;
        const char* sql; // nullptr: refused
    };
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
    Date date;
    date.SetSQLDateTime(QStringLiteral("1999-12-31 23:59:59"));
    EXPECT_EQ(date.SQLDateTime(), QStringLiteral("1999-12-31 23:59:59"));
    date.SetSQLDateTime(QStringLiteral("2000-01-01"));
    EXPECT_EQ(date.SQLDateTime(), QStringLiteral("2000-01-01 00:00:00"));
    EXPECT_THROW(date.SetSQLDateTime(QStringLiteral("soon")), Platform::InvalidArgumentException);
}

TEST(ValueForms, VariantConversionsRaiseATypeMismatchWhenTheyCannotConvert)
{
    using L = std::numeric_limits<std::int64_t>;
    EXPECT_EQ(Variant("9223372036854775807").ToInt64(), L::max());
    EXPECT_EQ(Variant("18446744073709551615").ToUInt64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Variant(" 42 ").ToInt32(), 42);
    EXPECT_EQ(Variant("2.9").ToInt64(), 2);
    EXPECT_TRUE(Variant("True").ToBoolean());
    EXPECT_FALSE(Variant("0").ToBoolean());
    EXPECT_EQ(Variant(Color::RGB(1, 2, 3)).ToString(), QStringLiteral("&h00010203"));
    EXPECT_FALSE(Variant().ToDate());
    EXPECT_FALSE(Variant("").ToDateTime());

    const Variant refused[] = {Variant("twelve"), Variant(std::make_shared<Dictionary>()),
                               Variant(MakeArray<std::int32_t>({1}))};
    for (const auto& v : refused) {
        EXPECT_THROW(v.ToInt64(), Platform::TypeMismatchException);
        EXPECT_THROW(v.ToDouble(), Platform::TypeMismatchException);
        EXPECT_THROW(v.ToColor(), Platform::TypeMismatchException);
        EXPECT_THROW(v.ToDate(), Platform::TypeMismatchException);
    }
    EXPECT_THROW(Variant(std::make_shared<Dictionary>()).ToString(), Platform::TypeMismatchException);
}

TEST(ValueForms, SavedInformationOfAFileResolvesWhileItsFolderExists)
{
    QTemporaryDir dir;
    const FolderItem missingFile(dir.path() + QStringLiteral("/not yet.txt"));
    auto back = FolderItem::FromSaveInfo(missingFile.SaveInfo());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->NativePath(), missingFile.NativePath());

    const FolderItem goneFolder(dir.path() + QStringLiteral("/gone/file.txt"));
    EXPECT_FALSE(FolderItem::FromSaveInfo(goneFolder.SaveInfo()));
    EXPECT_FALSE(FolderItem::FromSaveInfo(QByteArrayLiteral("anything else")));
    EXPECT_THROW(FolderItem::FromPath(QString()), Platform::InvalidArgumentException);
}
