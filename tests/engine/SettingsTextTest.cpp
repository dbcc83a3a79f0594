// Value forms of the encoders' settings keys.
#include "engine/SettingsText.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(SettingsText, LeadingNumberReadsTheStartOfTheText)
{
    const struct {
        QString text;
        double number;
    } cases[] = {
        {"0.25400000 mm", 0.254},
        {"12", 12},
        {" 5.5 mm", 5.5},
        {"-3 mm", -3},
        {".5X", 0.5},
        {"10.00000000 X", 10},
        {"2e1 mm", 20},
        {"mm 5", 0},
        {"", 0},
        {"abc", 0},
        {"1,5 mm", 1},
        {"+7", 7},
        {"3.", 3},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SettingsText::LeadingNumber(c.text), c.number) << c.text.toStdString();
    }
}

TEST(SettingsText, NumbersIgnoreTheUserLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(SettingsText::LeadingNumber(QStringLiteral("0.33000000 mm")), 0.33);
    EXPECT_EQ(SettingsText::Millimetres(0.254), QStringLiteral("0.25400000 mm"));
    QLocale::setDefault(previous);
}

TEST(SettingsText, SwitchesAndKeys)
{
    EXPECT_EQ(SettingsText::YesNo(true), QStringLiteral("Yes"));
    EXPECT_EQ(SettingsText::YesNo(false), QStringLiteral("No"));
    EXPECT_TRUE(SettingsText::IsYes(QStringLiteral("yes")));
    EXPECT_FALSE(SettingsText::IsYes(QStringLiteral("Y")));
    EXPECT_FALSE(SettingsText::IsYes(QStringLiteral("Yes ")));
    EXPECT_TRUE(SettingsText::SameKey(QStringLiteral("x-dimension"), QStringLiteral("X-Dimension")));
}

TEST(SettingsText, LeadingIntegerTakesTheWholePart)
{
    const struct {
        QString text;
        std::int64_t number;
    } cases[] = {
        {"300 dpi", 300}, {"2.9", 2}, {"-2.9", -2}, {"1e30", INT64_MAX}, {"-1e30", INT64_MIN}, {"none", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsText::LeadingInteger(c.text), c.number) << c.text.toStdString();
    }
}
