/*
 * Checks the check-digit, UPC-E, number-formatting and rounding helpers, mostly against tables of
 * inputs and expected results. Malformed codes are expected to come back as -1, an empty string or
 * the text unchanged. The table loops use EXPECT macros, so one wrong row doesn't hide the rest,
 * and stream the input to name the row. UPC-E expansion is also compared with random codes
 * expanded by a support helper, and formatting runs under a comma-decimal locale that a scope
 * object sets and puts back.
 */
#include "engine/ValueCalculations.h"
#include "support/ReferenceValues.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace ValueCalculations;

// Weights 3 and 1 alternate from the right, so any length works: "7" gives 7 * 3 = 21 and needs 9
// to reach 30. No digits sum to 0, hence check digit 0.
TEST(ValueCalculations, GS1CheckDigit)
{
    const struct {
        const char* digits;
        std::int64_t check;
        const char* appended;
    } cases[] = {
        {"400638133393", 1, "4006381333931"},
        {"", 0, "0"},
        {"0", 0, "00"},
        {"7", 9, "79"},
        {"1234567", 0, "12345670"}, // EAN-8 body
        {"00000000000000000", 0, "000000000000000000"},
        {"12345678901234567", 5, "123456789012345675"}, // SSCC body
        {"12a", -1, "12a"},
        {"12a4", -1, "12a4"},
        {"12A", -1, "12A"},
        {"12 3", -1, "12 3"},
        {"\xd9\xa3", -1, "\xd9\xa3"}, // an Arabic-Indic digit is no digit
    };
    for (const auto& c : cases) {
        // UTF-8 turns the two bytes \xd9\xa3 into one character that Unicode counts as a digit;
        // read as Latin-1 they would be two unrelated characters.
        const QString digits = QString::fromUtf8(c.digits);
        EXPECT_EQ(GS1CheckDigit(digits), c.check) << c.digits;
        EXPECT_EQ(AddGS1CheckDigit(digits), QString::fromUtf8(c.appended)) << c.digits;
    }
}

// 030640615 weighted 10 down to 2 sums to 130; 130 mod 11 is 9 and 11 - 9 gives "2". A result of
// ten is written X, which is why the functions return text. A body one character longer is
// accepted and its last character ignored, even if wrong.
TEST(ValueCalculations, ModuloElevenCheckCharacters)
{
    const struct {
        bool isbn;
        const char* body;
        const char* check;
    } cases[] = {
        {true, "030640615", "2"},  {true, "0306406152", "2"}, {true, "030640615X", "2"}, {true, "080442957", "X"},
        {true, "000000000", "0"},  {true, "12345678", ""},    {true, "03064061", ""},    {true, "03064O615", ""},
        {true, "03064061522", ""}, {false, "0317847", "1"},   {false, "03178471", "1"},  {false, "2434561", "X"},
        {false, "031784", ""},     {false, "031784a", ""},    {false, "031784711", ""},
    };
    for (const auto& c : cases) {
        const QString body = QString::fromLatin1(c.body);
        EXPECT_EQ(c.isbn ? ISBN10CheckDigit(body) : ISSNCheckDigit(body), QString::fromLatin1(c.check))
            << (c.isbn ? "ISBN " : "ISSN ") << c.body;
    }
}

// The sixth digit says where the zeros go: in 425261 it is 1, so 42 + 1 + 0000 + 526 is followed
// by check digit 4. Seven or eight digits must start with 0.
TEST(ValueCalculations, UPCEExpansionAndCheckDigit)
{
    const struct {
        const char* upce;
        const char* upca;
        std::int64_t check;
    } cases[] = {
        {"425261", "42100005264", 4},
        {"0425261", "42100005264", 4},
        {"04252614", "42100005264", 4},
        {"04252619", "42100005264", 4}, // a wrong check digit is ignored
        {"0123455", "12345000058", 8},
        {"0123453", "12300000451", 1},
        {"0123454", "12340000053", 3},
        {"0123450", "12000003455", 5},
        {"0123451", "12100003454", 4},
        {"0123452", "12200003453", 3},
        {"1425261", "", -1},
        {"14252614", "", -1},
        {"42526A", "", -1},
        {"42526", "", -1},
        {"042526141", "", -1},
        {"", "", -1},
    };
    for (const auto& c : cases) {
        const QString upce = QString::fromLatin1(c.upce);
        EXPECT_EQ(UPCEtoUPCA(upce), QString::fromLatin1(c.upca)) << c.upce;
        EXPECT_EQ(UPCECheckDigit(upce), c.check) << c.upce;
    }
}

// The expansion is the UPC-A after its number system 0, for every sixth
// digit, beside the UPC-A worked out independently.
TEST(ValueCalculations, UPCEExpansionIsTheUPCAAfterItsNumberSystem)
{
    // The fixed seed makes each run draw the same codes, so a failure can be repeated.
    QRandomGenerator random(6);
    for (int last = 0; last <= 9; ++last) {
        for (int i = 0; i < 20; ++i) {
            const QString six = TestSupport::Digits(random, 5) + QString::number(last);
            SCOPED_TRACE(six.toStdString());
            const QString upca = TestSupport::UPCEAsUPCA(six);
            // Fatal, because the lines below call back() and mid() on this text.
            ASSERT_EQ(upca.size(), 12);
            EXPECT_EQ(QStringLiteral("0") + UPCEtoUPCA(six), upca);
            EXPECT_EQ(UPCEtoUPCA(QStringLiteral("0") + six + upca.back()), upca.mid(1));
            EXPECT_EQ(UPCECheckDigit(six), upca.back().unicode() - '0');
        }
    }
}

namespace {

// Switches the process to a comma-decimal locale for the life of the object.
class CommaLocale {
public:
    CommaLocale() : mQtLocale(QLocale())
    {
        // Copied into a string before the next setlocale call, which may overwrite the buffer this
        // pointer refers to.
        const char* old = std::setlocale(LC_ALL, nullptr);
        mCLocale = old ? old : "C";
        // Locale names differ between platforms; the first one accepted wins. If none is, the C
        // locale stays as it was and only Qt's default changes.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German"}) {
            if (std::setlocale(LC_ALL, name)) {
                break;
            }
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~CommaLocale()
    {
        QLocale::setDefault(mQtLocale);
        std::setlocale(LC_ALL, mCLocale.c_str());
    }

private:
    QLocale mQtLocale;
    std::string mCLocale;
};

} // namespace

TEST(ValueCalculations, FormatPSWritesAFullStopWhateverTheLocale)
{
    // Must be a named object: a temporary would restore the old locale at the end of this
    // statement.
    const CommaLocale german;
    ASSERT_EQ(QLocale().toString(1.5, 'f', 3), QStringLiteral("1,500"));

    const double inf = std::numeric_limits<double>::infinity();
    // Negative decimals count as 0, and non-finite values give a bare "0" whatever the decimals.
    // The tie rows use values that binary holds exactly: 0.03125 is 312.5 ten-thousandths and goes
    // to 312, 0.09375 is 937.5 and goes to 938.
    const struct {
        double value;
        std::int64_t decimals;
        const char* text;
    } cases[] = {
        {1.5, 3, "1.500"},
        {-2.25, 4, "-2.2500"},
        {2.83464567, 8, "2.83464567"},
        {0.5, 4, "0.5000"},
        {1234567.125, 3, "1234567.125"}, // no grouping
        {0.0004, 3, "0.000"},
        {-0.0004, 3, "0.000"}, // rounds to zero: no sign
        {-0.0, 3, "0.000"},
        {1.0 / 3.0, 6, "0.333333"},
        {2.0 / 3.0, 3, "0.667"},
        {12.6, 0, "13"},
        {-12.6, 0, "-13"},
        {-0.4, 0, "0"},
        {7.25, -2, "7"},
        {inf, 3, "0"},
        {-inf, 3, "0"},
        {std::nan(""), 8, "0"},
        // Exact ties of the last decimal go to even.
        {0.03125, 4, "0.0312"},
        {0.09375, 4, "0.0938"},
        {-0.03125, 4, "-0.0312"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {4398046511104.5, 0, "4398046511104"}, // 2^42 + 1/2
        {1e15, 4, "1000000000000000.0000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPS(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " with " << c.decimals;
    }
}

TEST(ValueCalculations, CeilingWithToleranceForgivesTinyExcess)
{
    const struct {
        double value;
        double ceiling;
    } cases[] = {
        {59.000000001, 59}, {59, 59},   {59.00000002, 60}, {59.5, 60},       {0, 0},
        {-0.5, 0},          {-1.2, -1}, {1e-9, 0},         {2.000000011, 3}, {100.0 / 25.4 * 25.4, 100},
    };
    for (const auto& c : cases) {
        const double result = CeilingWithTolerance(c.value, -8);
        EXPECT_EQ(result, c.ceiling) << c.value;
        // EXPECT_EQ treats -0.0 and 0 as equal, so the sign needs its own check; a plain
        // ceil(-0.5) returns -0.0.
        EXPECT_FALSE(std::signbit(result) && result == 0) << "negative zero for " << c.value;
    }
    // The second argument acts as a power of ten: the excess 0.05 is below 10^-1 and is forgiven,
    // while at -8 an excess of 2e-8 already rounds up.
    EXPECT_EQ(CeilingWithTolerance(59.05, -1), 59);
}
