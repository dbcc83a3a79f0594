/*
 * Tests the checks that GS1 attaches to the data fields of its Application Identifiers (AIs).
 * RunCheck applies one named check to one piece of data, and Run divides a whole data field among
 * its components and applies the checks of each to its share. Both return nothing when the data
 * passes, or else a failure naming the check and the faulty stretch, counted from 0. A first test
 * walks the built-in AI table to make sure that the checks named there are known.
 */
#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/DataFieldChecks.h"

#include <QStringList>
#include <gtest/gtest.h>

using Zephral::ApplicationIdentifierMetadata;
using Zephral::DataFieldChecks;

namespace {

// For a passing row start and length are written as 0 and are not compared.
struct CheckCase {
    const char* check;
    const char* data;
    bool passes;
    qsizetype start; // of the faulty stretch, when it fails
    qsizetype length;
};

} // namespace

TEST(DataFieldChecks, EveryCheckTheTableNamesIsRun)
{
    int withChecks = 0;
    for (int digits = 2; digits <= 4; ++digits) {
        // Tries each possible AI of two, three and four digits, padded with zeros, so 7 is looked
        // up as "07", "007" and "0007". The numbers without a record are skipped.
        for (int n = 0; n < (digits == 2 ? 100 : digits == 3 ? 1000 : 10000); ++n) {
            const QString ai = QString::number(n).rightJustified(digits, QLatin1Char('0'));
            const auto record = ApplicationIdentifierMetadata::Lookup(ai);
            if (!record) {
                continue;
            }
            for (const QString& token : record->Checks().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                // The first part of a token such as "N14,csum,gcppos2" is the component's format,
                // so only what follows it names checks.
                const QStringList names = token.split(QLatin1Char(',')).mid(1);
                for (const QString& name : names) {
                    SCOPED_TRACE((ai + QLatin1Char(' ') + name).toStdString());
                    EXPECT_TRUE(DataFieldChecks::IsKnown(name));
                    EXPECT_FALSE(DataFieldChecks::Description(name).isEmpty());
                    ++withChecks;
                }
            }
        }
    }
    // Shows that the loops really met some checks; a table that failed to load would otherwise
    // pass here.
    EXPECT_GT(withChecks, 0);
}

// The marked stretch is the smallest part known to be wrong. For yymmdd, "230229" marks the day
// (4, 2), as 2023 has no 29 February, while "201300" marks the month (2, 2). For pieceoftotal,
// "0002" marks the piece, "0100" the total, and "0302", piece 3 of 2, all four digits. The digits
// 1234567890123, weighted 3, 1, 3 and so on, add up to 109, so csum wants a final 1 and marks a
// final 4 at 13. A name that is not known passes, which is why the test above insists on IsKnown.
TEST(DataFieldChecks, EachCheckPassesGoodAndMarksBadData)
{
    // Expected outcomes are those of GS1's own checks for the same data.
    const CheckCase cases[] = {
        {"csum", "12345678901231", true, 0, 0},
        {"csum", "12345678901234", false, 13, 1},
        {"csumalpha", "1987654Ad4X4bL5ttr2310c2K", true, 0, 0},
        {"csumalpha", "1987654Ad4X4bL5ttr2310cXK", false, 23, 2},
        {"csumalpha", "22", true, 0, 0},
        {"csumalpha", "33", false, 0, 2},
        {"csumalpha", "2", false, 0, 1},
        {"gcppos1", "0123", true, 0, 0},
        {"gcppos1", "0123A", true, 0, 0},
        {"gcppos1", "012", false, 0, 3},
        {"gcppos1", "01A3", false, 2, 1},
        {"gcppos2", "90123", true, 0, 0},
        {"gcppos2", "9012", false, 0, 4},
        {"yymmdd", "240229", true, 0, 0},
        {"yymmdd", "230229", false, 4, 2},
        {"yymmdd", "201300", false, 2, 2},
        {"yymmdd", "201200", false, 4, 2},
        {"yymmdd", "200431", false, 4, 2},
        {"yymmd0", "131200", true, 0, 0},
        {"yymmd0", "131313", false, 2, 2},
        {"yymmd0", "130001", false, 2, 2},
        {"yyyymmdd", "20000229", true, 0, 0},
        {"yyyymmdd", "21000229", false, 6, 2},
        {"hhmi", "2359", true, 0, 0},
        {"hhmi", "2400", false, 0, 2},
        {"hhmi", "2360", false, 2, 2},
        {"hh", "23", true, 0, 0},
        {"hh", "24", false, 0, 2},
        {"mi", "60", false, 0, 2},
        {"ss", "59", true, 0, 0},
        {"ss", "60", false, 0, 2},
        {"iso3166", "276", true, 0, 0},
        {"iso3166", "987", false, 0, 3},
        {"iso3166", "999", false, 0, 3},
        {"iso3166999", "999", true, 0, 0},
        {"iso3166999", "000", false, 0, 3},
        {"iso3166alpha2", "FR", true, 0, 0},
        {"iso3166alpha2", "AA", false, 0, 2},
        {"iso4217", "978", true, 0, 0},
        {"iso4217", "987", false, 0, 3},
        {"iban", "GB82WEST12345698765432", true, 0, 0},
        {"iban", "FR12345678901234", false, 0, 16},
        {"iban", "AA82WEST12345698765432", false, 0, 2},
        {"iban", "GB82west12345698765432", false, 4, 1},
        {"pcenc", "ABC%20D", true, 0, 0},
        {"pcenc", "ABC%0g", false, 3, 3},
        {"pcenc", "ABC%2", false, 3, 2},
        {"latitude", "1800000000", true, 0, 0},
        {"latitude", "1800000001", false, 0, 10},
        {"longitude", "3600000000", true, 0, 0},
        {"longitude", "3600000001", false, 0, 10},
        {"pieceoftotal", "0203", true, 0, 0},
        {"pieceoftotal", "0302", false, 0, 4},
        {"pieceoftotal", "0002", false, 0, 2},
        {"pieceoftotal", "0100", false, 2, 2},
        {"winding", "9", true, 0, 0},
        {"winding", "2", false, 0, 1},
        {"nonzero", "0010", true, 0, 0},
        {"nonzero", "000", false, 0, 3},
        {"zero", "1", false, 0, 1},
        {"yesno", "1", true, 0, 0},
        {"yesno", "2", false, 0, 1},
        {"iso5218", "9", true, 0, 0},
        {"iso5218", "3", false, 0, 1},
        {"hyphen", "-", true, 0, 0},
        {"hyphen", "+", false, 0, 1},
        {"nozeroprefix", "0", true, 0, 0},
        {"nozeroprefix", "01", false, 0, 1},
        {"hasnondigit", "12A", true, 0, 0},
        {"hasnondigit", "123", false, 0, 3},
        {"mediatype", "10", true, 0, 0},
        {"mediatype", "80", true, 0, 0},
        {"mediatype", "11", false, 0, 2},
        {"packagetype", "PLP", true, 0, 0},
        {"packagetype", "8", true, 0, 0},
        {"packagetype", "1C", false, 0, 2},
        {"posinseqslash", "1/2", true, 0, 0},
        {"posinseqslash", "3/2", false, 0, 3},
        {"posinseqslash", "0/2", false, 0, 3},
        {"importeridx", "_", true, 0, 0},
        {"importeridx", "#", false, 0, 1},
        {"cset64", "12=", true, 0, 0},
        {"cset64", "1==", true, 0, 0},
        {"cset64", "123=", false, 3, 1},
        {"cset64", "1===", false, 1, 3},
        {"cset64", "A=BC", false, 1, 1},
        {"couponcode", "012345612345611110123", true, 0, 0},
        {"couponcode", "71234567890123", false, 0, 1},
        {"couponcode", "0123456", false, 0, 7},
        {"couponcode", "01234561234560", false, 13, 1},
        {"couponcode", "01234561234561111012332012314200101", true, 0, 0},
        {"couponcode", "01234561234561111012332001014201231", false, 21, 14},
        {"couponcode", "0123456123456111101239", false, 0, 22},
        {"couponcode", "01234561234561111012399", false, 22, 1},
        {"couponcode", "0123456123456111101238", false, 21, 1},
        {"couponposoffer", "001234561234560123456", true, 0, 0},
        {"couponposoffer", "201234561234560123456", false, 0, 1},
        {"couponposoffer", "07", false, 1, 1},
        {"couponposoffer", "0012345612345601234567", false, 21, 1},
        {"couponposoffer", "001234561234561123456", false, 15, 6},
        {"unknowncheck", "anything", true, 0, 0},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.check) + " " + c.data);
        const QString data = QString::fromUtf8(c.data);
        const auto failure = DataFieldChecks::RunCheck(QString::fromUtf8(c.check), data);
        // Ends the test at the first row with the wrong outcome, so later rows are not tried; the
        // trace names the check and its data.
        ASSERT_EQ(!failure.has_value(), c.passes);
        if (failure) {
            EXPECT_EQ(failure->check, QString::fromUtf8(c.check));
            EXPECT_EQ(failure->start, c.start);
            EXPECT_EQ(failure->length, c.length);
        }
    }
}

TEST(DataFieldChecks, CheckDigitFailuresGiveTheExpectedCharacters)
{
    // Weighted 1, 3, 1 and so on, the first twelve digits add up to 90, already a multiple of ten,
    // so the check digit should be 0 where the data has 1.
    const auto digit = DataFieldChecks::RunCheck(QStringLiteral("csum"), u"2112345678901");
    ASSERT_TRUE(digit);
    EXPECT_TRUE(digit->checkDigit);
    EXPECT_EQ(digit->expected, QStringLiteral("0"));
    EXPECT_EQ(digit->actual, QStringLiteral("1"));

    // This check guards its data with two characters, so expected and actual are pairs, and the
    // body is what comes before them.
    const auto pair = DataFieldChecks::RunCheck(QStringLiteral("csumalpha"), u"123456ABXX");
    ASSERT_TRUE(pair);
    EXPECT_TRUE(pair->checkDigit);
    EXPECT_EQ(pair->expected, QStringLiteral("A9"));
    EXPECT_EQ(pair->actual, QStringLiteral("XX"));

    // A wrong date is no check digit failure, so a caller must look at checkDigit before it speaks
    // of expected characters.
    const auto date = DataFieldChecks::RunCheck(QStringLiteral("yymmdd"), u"201300");
    ASSERT_TRUE(date);
    EXPECT_FALSE(date->checkDigit);
}

// Components take their characters from left to right, and positions count from the start of the
// whole field. In "201225230060" the date takes 6 characters, the hour 2 and the minutes 2, so the
// bad seconds are at 10. Optional components in brackets that get no data are not checked, which
// lets "20122523" pass. "Z..90" names no check, yet its character set brings cset64 with it. Each
// failing row expects one failure, the first that Run meets.
TEST(DataFieldChecks, ComponentsTakeTheirLengthsInOrder)
{
    const struct {
        const char* checks;
        const char* data;
        const char* check; // empty: passes
        qsizetype start;
        qsizetype length;
    } cases[] = {
        {"N6,yymmdd N2,hh [N2],mi [N2],ss", "201225230060", "ss", 10, 2},
        {"N6,yymmdd N2,hh [N2],mi [N2],ss", "20122523", "", 0, 0},
        {"N6,yymmdd N2,hh [N2],mi [N2],ss", "2012252360", "mi", 8, 2},
        {"N14,csum,gcppos2 N4,pieceoftotal", "123456789012310302", "pieceoftotal", 14, 4},
        {"N14,csum,gcppos2 N4,pieceoftotal", "123456789012340203", "csum", 13, 1},
        {"N3,iso3166 [N3],iso3166 [N3],iso3166", "276250", "", 0, 0},
        {"N3,iso3166 [N3],iso3166 [N3],iso3166", "276987", "iso3166", 3, 3},
        {"N4,nonzero N5,nonzero N3,nonzero N1,winding N1", "12341234512321", "winding", 12, 1},
        {"Z..90", "123=", "cset64", 3, 1},
        {"N1,zero N13,csum,gcppos1 [X..16]", "12112345678900ABC", "zero", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.checks) + " " + c.data);
        const auto failure = DataFieldChecks::Run(QString::fromUtf8(c.checks), QString::fromUtf8(c.data));
        // An empty check name marks a row that should pass, so its first character is the
        // terminating zero.
        ASSERT_EQ(!failure.has_value(), *c.check == '\0');
        if (failure) {
            EXPECT_EQ(failure->check, QString::fromUtf8(c.check));
            EXPECT_EQ(failure->start, c.start);
            EXPECT_EQ(failure->length, c.length);
        }
    }
}
