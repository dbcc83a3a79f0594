/*
 * Table-driven checks of formatting a number by a pattern and of reading the number at the start
 * of a text. Both tests use non-fatal expectations, so a bad row does not hide the later ones, and
 * the value or text streamed after each names the row that failed.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

// Semicolons part the sections for positive, negative and zero values: -1 under "#;(#)" gives
// "(1)", with the brackets in place of the minus sign.
const FormatCase kFormatCases[] = {
    {0.984, "#.000", ".984"},
    {0.66, "0.0##", "0.66"},
    {0.5, "0.0##", "0.5"},
    {2.0, "0.0##", "2.0"},
    {1.23456, "0.0##", "1.235"},
    {0.254, "#.0000", ".2540"},
    {12.5, "#.0000", "12.5000"},
    {6.35, "-#.00000000", "6.35000000"},
    {-6.35, "-#.00", "-6.35"},
    {0, "-#.00000000", ".00000000"},
    {-3, "-#", "-3"},
    {3, "+#", "+3"},
    {-2.5, "#.0", "-2.5"},
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {7, "000", "007"},
    {0.25, "#%", "25%"},
    {600, "# \\d\\p\\i", "600 dpi"},
    {-1, "#;(#)", "(1)"},
    {0, "#;(#);zero", "zero"},
};

TEST(Numbers, FormatByPattern)
{
    for (const FormatCase& c : kFormatCases) {
        EXPECT_EQ(Platform::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.pattern;
    }
}

struct ValCase {
    const char* text;
    double expected;
};

// An exponent without digits is dropped, so "2e" reads as 2, and a comma ends the number, so "1,5"
// reads as 1.
const ValCase kValCases[] = {
    {"600 dpi", 600}, {"", 0},       {"dpi 600", 0}, {"  .3300", 0.33}, {"-12.5mm", -12.5}, {"+4", 4}, {"1.5e3x", 1500},
    {"2e", 2},        {"&hFF", 255}, {"&b101", 5},   {"&o17", 15},      {"-", 0},           {".", 0},  {"1,5", 1},
};

TEST(Numbers, ValReadsTheLeadingNumber)
{
    for (const ValCase& c : kValCases) {
        EXPECT_DOUBLE_EQ(Platform::Val(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
    }
}

} // namespace
