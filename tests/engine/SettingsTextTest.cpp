// Value forms of the encoders' settings keys.
#include "engine/SettingsText.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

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

namespace {

// The number as PCRE2 finds it: the C-notation pattern the settings text
// uses, with PCRE2's ASCII classes (no Unicode properties).
double OracleNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const double value = m.captured(0).trimmed().toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

// Blanks other than ASCII ones, digits of other scripts, exponents without
// digits, lone surrogates and numbers too large for a double, then random
// texts over the characters that matter, all read as the pattern reads them.
TEST(SettingsText, LeadingNumberReadsWhatTheCNotationPatternMatches)
{
    const QString cases[] = {
        QStringLiteral("\t\n\v\f\r 4"),
        QString(QChar(0xA0)) + QStringLiteral("4"),
        QString(QChar(0x85)) + QStringLiteral("4"),
        QString(QChar(0x2003)) + QStringLiteral("4"),
        QString(QChar(0x0661)) + QStringLiteral("2"),
        QStringLiteral("2") + QChar(0x0661),
        QStringLiteral("1e"),
        QStringLiteral("1e+"),
        QStringLiteral("1.5E-3x"),
        QStringLiteral(".e5"),
        QStringLiteral("-.5e2"),
        QStringLiteral("+-1"),
        QStringLiteral("1..2"),
        QStringLiteral("1e999"),
        QStringLiteral("-1e999 mm"),
        QStringLiteral("12") + QChar(0xD800),
        QString(QChar(0xDC00)) + QStringLiteral("12"),
        QStringLiteral("12") + QChar(0xD83D) + QChar(0xDE00),
        QStringLiteral(" +.0"),
        QStringLiteral("00012.50000"),
    };
    for (const QString& text : cases) {
        const double expected = OracleNumber(text);
        const double read = SettingsText::LeadingNumber(text);
        EXPECT_TRUE(read == expected || (std::isnan(read) && std::isnan(expected)))
            << text.toStdString() << ": " << read << " against " << expected;
    }
    const char16_t alphabet[] = u" \t\v0123456789.+-eEx\u00a0\u0661";
    QRandomGenerator random(75);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int length = int(random.bounded(9));
        for (int j = 0; j < length; ++j) text += QChar(alphabet[random.bounded(int(std::size(alphabet)) - 1)]);
        ASSERT_EQ(SettingsText::LeadingNumber(text), OracleNumber(text)) << text.toStdString();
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

// Keys are alike where Qt's case-insensitive comparison finds them so:
// every pair of one character each from ASCII, the letters beyond it that
// fold to ASCII ones and a few others, alone and inside a key.
TEST(SettingsText, SameKeyIsCaseInsensitiveEquality)
{
    QString units;
    for (char16_t c = 0x20; c < 0x80; ++c) units += QChar(c);
    units += QStringLiteral("\u212A\u017F\u0130\u0131\u00DF\u00E9\u00C9\u03A3\u03C3\u03C2");
    for (const QChar a : units) {
        for (const QChar b : units) {
            for (const auto& [left, right] :
                 {std::pair{QString(a), QString(b)},
                  std::pair{QString(QStringLiteral("Bar ") + a + QStringLiteral("eight")),
                            QString(QStringLiteral("bar ") + b + QStringLiteral("EIGHT"))}}) {
                const bool folded = left.size() == right.size() && left.compare(right, Qt::CaseInsensitive) == 0;
                EXPECT_EQ(SettingsText::SameKey(left, right), folded)
                    << left.toStdString() << " / " << right.toStdString();
            }
        }
    }
    EXPECT_FALSE(SettingsText::SameKey(QStringLiteral("Value"), QStringLiteral("Values")));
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

namespace {

// Qt's reading of the text, in both of the forms the settings use.
std::optional<double> QtReading(const QString& text, bool locale)
{
    bool ok = false;
    const double value = locale ? QLocale::c().toDouble(text, &ok) : QStringView(text).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// A plain decimal reads to the very double Qt reads; anything else, and
// anything out of range or below the normal doubles, is left to Qt.
TEST(SettingsText, PlainDecimalsReadAsQtReadsThem)
{
    const struct {
        const char* text;
        bool plain;
    } cases[] = {
        {"0", true},
        {"-0", true},
        {"+7", true},
        {"3.", true},
        {".5", true},
        {"-.25", true},
        {"0.254", true},
        {"1e5", true},
        {"2.5E-3", true},
        {"1e+2", true},
        {"000.000", true},
        {"0e999", true},
        {"0.1000000000000000055511151231257827", true},
        {"9007199254740993", true},
        {"1.7976931348623157e308", true},
        {"2.2250738585072014e-308", true},
        {"", false},
        {" 1", false},
        {"1 ", false},
        {"+-1", false},
        {"--1", false},
        {"-+1", false},
        {"1,5", false},
        {"1e", false},
        {"e5", false},
        {".", false},
        {"-", false},
        {"inf", false},
        {"nan", false},
        {"0x10", false},
        {"1e400", false},
        {"1e-400", false},
        {"4e-320", false},
        {"1.2.3", false},
        {"1-2", false},
        {"12345678901234567890123456789012345678901", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const std::optional<double> plain = SettingsText::PlainDecimal(text);
        ASSERT_EQ(plain.has_value(), c.plain);
        if (!plain) continue;
        for (const bool locale : {false, true}) {
            const std::optional<double> qt = QtReading(text, locale);
            ASSERT_TRUE(qt.has_value());
            EXPECT_TRUE(SameBits(*plain, *qt)) << *plain << " against " << *qt;
        }
    }
    // Random doubles written as the settings write them and in full.
    QRandomGenerator random(20261227);
    for (int i = 0; i < 20000; ++i) {
        const double value = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-12, 14));
        for (const QString& text : {QString::number(value, 'f', int(random.bounded(0, 12))),
                                    QString::number(value, 'g', 17), QString::number(value, 'e', 6)}) {
            const std::optional<double> plain = SettingsText::PlainDecimal(text);
            const std::optional<double> qt = QtReading(text, false);
            ASSERT_TRUE(plain.has_value()) << text.toStdString();
            ASSERT_TRUE(qt.has_value()) << text.toStdString();
            ASSERT_TRUE(SameBits(*plain, *qt)) << text.toStdString();
        }
    }
}

TEST(SettingsText, FractionsDropTheLeadingZero)
{
    const struct {
        double value;
        std::int64_t decimals;
        const char* text;
    } cases[] = {
        {0.5, 3, ".500"},     {-0.25, 2, "-.25"}, {1.5, 3, "1.500"}, {0, 3, ".000"},
        {-0.0001, 3, ".000"}, {10, 0, "10"},      {0, 0, "0"},       {-1.25, 1, "-1.2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsText::Fraction(c.value, c.decimals).toStdString(), c.text) << c.value;
    }
}

// A number is read exactly only in the text its writer gives: each writer's
// text of a number reads back as that number, and any other text reads as none.
TEST(SettingsText, WrittenNumbersReadOnlyInTheirWritersForm)
{
    const SettingsText::NumberForm whole{true, {}};
    const SettingsText::NumberForm plain{false, {}};
    const SettingsText::NumberForm mm{false, QStringLiteral(" mm")};
    const struct {
        const char* text;
        const SettingsText::NumberForm* form;
        std::optional<double> number;
    } cases[] = {
        {"1200", &whole, 1200},
        {"-2", &whole, -2},
        {"0", &whole, 0},
        {"1,200", &whole, {}},
        {"1200 dpi", &whole, {}},
        {"+1200", &whole, {}},
        {" 1200", &whole, {}},
        {"1200 ", &whole, {}},
        {"58.9", &whole, {}},
        {"5.8e1", &whole, {}},
        {"58x", &whole, {}},
        {"-", &whole, {}},
        {"", &whole, {}},
        {"0.5", &plain, 0.5},
        {".5", &plain, 0.5},
        {"12", &plain, 12},
        {"-.25", &plain, -0.25},
        {"5.", &plain, {}},
        {".", &plain, {}},
        {"0,5", &plain, {}},
        {"5e-1", &plain, {}},
        {".33000000 mm", &mm, 0.33},
        {"0.50000000 mm", &mm, 0.5},
        {"10.5 mm", &mm, 10.5},
        {"0.5", &mm, {}},
        {"0.5mm", &mm, {}},
        {"0.5 in", &mm, {}},
        {"0.02 in", &mm, {}},
        {"20 mils", &mm, {}},
        {"0,5 mm", &mm, {}},
        {"10,5 mm", &mm, {}},
        {"0.5 MM", &mm, {}},
        {"0.5 mm ", &mm, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SettingsText::WrittenNumber(QString::fromLatin1(c.text), *c.form), c.number);
    }
    // The unit comes from the writer itself.
    EXPECT_EQ(SettingsText::WrittenUnit(SettingsText::Millimetres(0)), " mm");
    EXPECT_EQ(SettingsText::WrittenUnit(QStringLiteral(".00000000X")), "X");
    EXPECT_EQ(SettingsText::WrittenUnit(QStringLiteral("0")), "");
    // Digits beyond a double's range are in the form but no number a setting
    // holds (LeadingNumber reads them as 0); 308 digits are still one.
    EXPECT_EQ(SettingsText::WrittenNumber(QString(400, u'9'), whole), std::nullopt);
    EXPECT_EQ(SettingsText::NumberNotWritten(QString(400, u'9'), whole).value_or(QString()),
              "\"" + QString(28, u'9') + "..." + QString(29, u'9') + "\" is beyond the largest number a setting holds");
    EXPECT_EQ(SettingsText::WrittenNumber(QStringLiteral("1") + QString(307, u'0'), plain), 1e307);
    EXPECT_EQ(SettingsText::NumberNotWritten(QStringLiteral("1") + QString(307, u'0'), plain), std::nullopt);
    // A whole number is read into 64 bits: 2^63 - 1 and -2^63 are the last
    // ones, leading zeros aside; one more would read as the last.
    const struct {
        const char* text;
        bool held;
    } wholes[] = {
        {"9223372036854775807", true},   {"-9223372036854775808", true},  {"0009223372036854775807", true},
        {"9223372036854775808", false},  {"-9223372036854775809", false}, {"99999999999999999999", false},
        {"10000000000000000000", false},
    };
    for (const auto& c : wholes) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(SettingsText::WrittenNumber(text, whole).has_value(), c.held);
        EXPECT_EQ(SettingsText::NumberNotWritten(text, whole).value_or(QString()),
                  c.held ? QString() : "\"" + text + "\" is beyond the largest number a setting holds");
    }
    EXPECT_EQ(SettingsText::WrittenNumber(QStringLiteral("1") + QString(307, u'0'), whole), std::nullopt);
    EXPECT_EQ(SettingsText::NumberNotWritten(QStringLiteral("1,200"), whole).value_or(QString()),
              "\"1,200\" is not a whole number as settings files write it: digits after an optional minus sign");
}

// A whole number's text keeps every digit, as Qt's own 64-bit reading and
// QString::number write it back, where a double keeps 53 bits of them; any
// text WrittenNumber does not take has none.
TEST(SettingsText, AWholeNumbersTextKeepsEveryDigit)
{
    const SettingsText::NumberForm whole{true, {}};
    const SettingsText::NumberForm modules{true, QStringLiteral("X")};
    const SettingsText::NumberForm plain{false, {}};
    const struct {
        const char* text;
        const SettingsText::NumberForm* form;
        const char* written; // empty: none
    } cases[] = {
        {"9007199254740993", &whole, "9007199254740993"},
        {"9007199254740992", &whole, "9007199254740992"},
        {"9200000000000000001", &whole, "9200000000000000001"},
        {"-9223372036854775808", &whole, "-9223372036854775808"},
        {"0009223372036854775807", &whole, "9223372036854775807"},
        {"007", &whole, "7"},
        {"-007", &whole, "-7"},
        {"-0", &whole, "0"},
        {"-000", &whole, "0"},
        {"0", &whole, "0"},
        {"012X", &modules, "12X"},
        {"9223372036854775808", &whole, ""},
        {"+7", &whole, ""},
        {"1.5", &whole, ""},
        {"12", &modules, ""},
        {"12", &plain, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(SettingsText::WholeNumberText(text, *c.form).toStdString(), c.written);
        if (*c.written && c.form->unit.isEmpty()) {
            bool ok = false;
            const qlonglong read = QStringView(text).toLongLong(&ok);
            ASSERT_TRUE(ok);
            EXPECT_EQ(QString::number(read).toStdString(), c.written);
        }
    }
}
