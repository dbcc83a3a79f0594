/*
 * Exercises the PDF417 generator from its defaults through its setters, error texts and drawn
 * symbols to its stored settings. Most tests run a table of cases, each on a new generator, so
 * that no case inherits state from the one before. Symbols are checked by drawing a picture and
 * reading it back with a barcode reader, and settings by writing them to text and loading that
 * into a second generator. The X-dimension and the factor are two views of one size, at 0.254 mm a
 * factor step, and several tests follow how one moves the other.
 */
#include "symbologies/twod/ZephralPDF417.h"

#include "TwoDChecks.h"
#include "engine/BarcodeSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Levels = ZephralPDF417::ErrorCorrectionLevels;

} // namespace

TEST(ZephralPDF417, NewGeneratorDefaults)
{
    ZephralPDF417 pdf;
    EXPECT_EQ(pdf.Symbology(), 55);
    EXPECT_DOUBLE_EQ(pdf.BarHeight(), 0);
    // The default size and the default factor agree: 3 x 0.254 mm = 0.762 mm.
    EXPECT_DOUBLE_EQ(pdf.XDimension(), 0.762);
    EXPECT_EQ(pdf.Factor(), 3);
    EXPECT_FALSE(pdf.HumanReadable());
    EXPECT_TRUE(pdf.Is2D());
    EXPECT_EQ(pdf.ErrorCorrectionLevel(), -1);
    EXPECT_EQ(pdf.OptionColumns(), 0);
    EXPECT_EQ(pdf.OptionRows(), 0);
}

TEST(ZephralPDF417, ColumnsRowsAndFactorKeepTheirRanges)
{
    // The setter runs twice, first with start and then with given, so a refused value shows as
    // start and not as the default of a new generator.
    struct Case {
        const char* name;
        std::function<void(ZephralPDF417&, std::int64_t)> set;
        std::function<std::int64_t(const ZephralPDF417&)> get;
        std::int64_t start, given, expected;
    };
    const auto columns = [](ZephralPDF417& p, std::int64_t n) { p.SetOptionColumns(n); };
    const auto getColumns = [](const ZephralPDF417& p) { return p.OptionColumns(); };
    const auto rows = [](ZephralPDF417& p, std::int64_t n) { p.SetOptionRows(n); };
    const auto getRows = [](const ZephralPDF417& p) { return p.OptionRows(); };
    const auto factor = [](ZephralPDF417& p, std::int64_t n) { p.SetFactor(n); };
    const auto getFactor = [](const ZephralPDF417& p) { return p.Factor(); };
    // Columns (0 to 30) and rows (3 to 90 here) outside their range are refused and the earlier
    // value stays: columns 31 after 5 reads 5. The factor is instead pulled to the nearer end of 1
    // to 9, so 0 gives 1 and 12 gives 9.
    const Case cases[] = {
        {"columns 31", columns, getColumns, 5, 31, 5},   {"columns -1", columns, getColumns, 5, -1, 5},
        {"columns 100", columns, getColumns, 5, 100, 5}, {"columns 0", columns, getColumns, 5, 0, 0},
        {"columns 30", columns, getColumns, 5, 30, 30},  {"rows 2", rows, getRows, 10, 2, 10},
        {"rows 91", rows, getRows, 10, 91, 10},          {"rows 3", rows, getRows, 10, 3, 3},
        {"rows 90", rows, getRows, 10, 90, 90},          {"factor 0", factor, getFactor, 3, 0, 1},
        {"factor 12", factor, getFactor, 3, 12, 9},      {"factor 4", factor, getFactor, 3, 4, 4},
    };
    for (const Case& c : cases) {
        ZephralPDF417 pdf;
        c.set(pdf, c.start);
        c.set(pdf, c.given);
        EXPECT_EQ(c.get(pdf), c.expected) << c.name;
    }
    ZephralPDF417 pdf;
    pdf.SetFactor(0);
    // Setting the factor also sets the X-dimension, from the factor after it is limited: 0 becomes
    // 1 x 0.254 mm, and 12 becomes 9 x 0.254 = 2.286 mm.
    EXPECT_DOUBLE_EQ(pdf.XDimension(), 0.254);
    pdf.SetFactor(12);
    EXPECT_DOUBLE_EQ(pdf.XDimension(), 2.286);
    // The other way round, the factor is the X-dimension over 0.254, rounded: 0.33 gives 1.30 and
    // so 1, while 0.381 gives 1.5 and so 2.
    pdf.SetXDimension(0.33);
    EXPECT_EQ(pdf.Factor(), 1);
    pdf.SetXDimension(0.381);
    EXPECT_EQ(pdf.Factor(), 2);
    // An option 2 outside 1 to 30 that came another way reads as automatic.
    pdf.SetOption2(31);
    EXPECT_EQ(pdf.OptionColumns(), 0);
}

TEST(ZephralPDF417, ErrorCorrectionAsLevelOrCodewords)
{
    // Level n stands for 2^(n+1) codewords, and a count picks the lowest level that offers at
    // least as many. So 33 needs level 5 and reads back as 64. Counts below 2 or above 512 fit no
    // level and give -1, automatic, which reads back as 0.
    struct Case {
        std::int64_t codewords, level, readBack;
    };
    for (const Case c : {Case{0, -1, 0},
                         {1, -1, 0},
                         {2, 0, 2},
                         {3, 1, 4},
                         {4, 1, 4},
                         {5, 2, 8},
                         {33, 5, 64},
                         {256, 7, 256},
                         {257, 8, 512},
                         {512, 8, 512},
                         {513, -1, 0}}) {
        ZephralPDF417 pdf;
        // Starting from level 3 shows that a count without a level resets the generator to
        // automatic and doesn't just leave the old level.
        pdf.SetErrorCorrectionLevel(3);
        pdf.SetErrorCorrectionCodewords(c.codewords);
        EXPECT_EQ(pdf.ErrorCorrectionLevel(), c.level) << c.codewords;
        EXPECT_EQ(pdf.ErrorCorrectionCodewords(), c.readBack) << c.codewords;
    }
    ZephralPDF417 pdf;
    // The setter stores 9 unchanged in option 1. The level then reads as 0, while the codewords
    // still follow the stored number: 2^(9+1) = 1024.
    pdf.SetErrorCorrectionLevel(9);
    EXPECT_EQ(pdf.Option1(), 9);
    EXPECT_EQ(pdf.ErrorCorrectionLevel(), 0);
    EXPECT_EQ(pdf.ErrorCorrectionCodewords(), 1024);

    EXPECT_EQ(ZephralPDF417::ErrorCorrectionLevelText(-1), QStringLiteral("Automatic"));
    EXPECT_EQ(ZephralPDF417::ErrorCorrectionLevelText(0), QStringLiteral("2 codewords"));
    EXPECT_EQ(ZephralPDF417::ErrorCorrectionLevelText(8), QStringLiteral("512 codewords"));
    EXPECT_EQ(ZephralPDF417::ErrorCorrectionLevelText(9), QString());
}

TEST(ZephralPDF417, ColumnsOfASymbolWidth)
{
    struct Case {
        std::int64_t width, columns;
    };
    // The expected widths follow 17 modules a column plus 69: 86 is one column, 103 two and 579
    // thirty. One module more, 87, still counts as one column, but 84 and 88 give 0, as does 596,
    // which would be 31 columns.
    for (const Case c : {Case{86, 1}, {87, 1}, {84, 0}, {88, 0}, {579, 30}, {596, 0}, {0, 0}, {103, 2}})
        EXPECT_EQ(ZephralPDF417::ColumnsOfWidth(c.width), c.columns) << c.width;

    ZephralPDF417 none;
    EXPECT_EQ(none.ActualColumns(), 0); // nothing to encode
    EXPECT_EQ(none.ActualRows(), 0);
}

TEST(ZephralPDF417, DecodesWithItsColumnsAndErrorCorrection)
{
    const QString value = QStringLiteral("Tessaly PDF417: columns, rows and error correction 0123456789");
    struct Case {
        std::int64_t columns, rows, codewords; // codewords 0: automatic
    };
    // The codeword counts 2 to 512 are the exact sizes of levels 0 to 8, so each level is drawn
    // once. The first case leaves everything automatic, and the last fixes both columns and rows.
    const Case cases[] = {
        {0, 0, 0},  {3, 0, 2},    {4, 0, 4},    {5, 0, 8},   {6, 0, 16}, {8, 0, 32},
        {0, 0, 64}, {10, 0, 128}, {12, 0, 256}, {0, 0, 512}, {4, 20, 0},
    };
    for (const Case& c : cases) {
        for (const std::int64_t dpi : {300, 600}) {
            ZephralPDF417 pdf;
            pdf.SetValue(value);
            pdf.SetOptionColumns(c.columns);
            pdf.SetOptionRows(c.rows);
            pdf.SetErrorCorrectionCodewords(c.codewords);
            // Zero leaves the number to the encoder, so only a chosen number can be compared
            // exactly.
            if (c.columns) {
                EXPECT_EQ(pdf.ActualColumns(), c.columns);
            }
            if (c.rows) {
                EXPECT_EQ(pdf.ActualRows(), c.rows);
            }
            EXPECT_GE(pdf.ActualColumns(), 1);
            const TwoDChecks::Reading read = TwoDChecks::ReadPicture(pdf, dpi);
            EXPECT_TRUE(read.valid) << c.columns << "/" << c.codewords << " at " << dpi;
            EXPECT_EQ(read.text, value);
            EXPECT_EQ(read.format, QStringLiteral("PDF417"));
            // zxing reports the level; automatic leaves it to zint.
            const QString level = c.codewords ? QString::number(pdf.ErrorCorrectionLevel()) : read.ecLevel;
            EXPECT_EQ(read.ecLevel, level) << c.codewords;
            // With automatic correction the comparison above sets the read level against itself,
            // so this check is what shows that a level was read at all.
            EXPECT_FALSE(read.ecLevel.isEmpty());
        }
    }
}

TEST(ZephralPDF417, WordsInputLengthErrors)
{
    struct Case {
        QString value;
        // Runs after the value is set and before the error is asked for, so it can spoil an
        // otherwise good "ABC".
        std::function<void(ZephralPDF417&)> setUp;
        std::int64_t code;
        QString text;
    };
    const auto none = [](ZephralPDF417&) {};
    const Case cases[] = {
        {QString(), none, 6, QStringLiteral("Input is too short.")},
        // "Input is too long." with the most the symbol holds.
        {QString(3000, QLatin1Char('a')), none, 5,
         QStringLiteral("Input is too long. A PDF417 symbol holds at most 925 data codewords (2,710 digits, 1,850 "
                        "text characters or 1,108 bytes), fewer with more error correction or a size chosen.")},
        {QStringLiteral("ABC"), [](ZephralPDF417& p) { p.SetOption3(2); }, 8, QStringLiteral("Invalid option.")},
        {QStringLiteral("ABC"), none, 0, QString()},
        // zint's own words for its warnings.
        {QStringLiteral("ABC"), [](ZephralPDF417& p) { p.SetErrorCorrectionLevel(9); }, 2,
         QStringLiteral("Warning 460: Security value out of range")},
    };
    for (const Case& c : cases) {
        ZephralPDF417 pdf;
        pdf.SetValue(c.value);
        c.setUp(pdf);
        // The message takes just ten characters of the value, as one case is 3000 long.
        EXPECT_EQ(pdf.LastError(), c.code) << c.value.left(10).toStdString();
        EXPECT_EQ(pdf.ErrorText(), c.text) << c.value.left(10).toStdString();
    }
}

TEST(ZephralPDF417, SettingsReadBackRestoreEveryProperty)
{
    ZephralPDF417 source;
    source.SetValue(QString::fromUtf8("Zeilen und Spalten"));
    source.SetOptionColumns(7);
    source.SetOptionRows(12);
    source.SetErrorCorrectionCodewords(64);
    source.SetFactor(2);
    source.SetLightMargins(true);
    const auto settings = source.SymbSettings();
    EXPECT_FALSE(settings->HasKey(QStringLiteral("Library")));
    EXPECT_FALSE(settings->HasKey(QStringLiteral("Symbology ID")));
    EXPECT_EQ(settings->Value(QStringLiteral("Symbology")), QStringLiteral("PDF417"));
    // The factor is written last, behind the X-dimension, and the cases further down show how the
    // two are reconciled on reading.
    EXPECT_EQ(settings->Key(settings->Count() - 1), QStringLiteral("Factor"));
    EXPECT_EQ(settings->Value(settings->Count() - 1), QStringLiteral("2"));

    ZephralPDF417 copy;
    copy.SetSymbSettings(BarcodeSettings::FromString(settings->ToString()));
    EXPECT_EQ(copy.Value(), source.Value());
    EXPECT_EQ(copy.OptionColumns(), 7);
    EXPECT_EQ(copy.OptionRows(), 12);
    // 64 codewords are 2^6, which is level 5.
    EXPECT_EQ(copy.ErrorCorrectionLevel(), 5);
    EXPECT_EQ(copy.Factor(), 2);
    EXPECT_TRUE(copy.LightMargins());
    // Comparing the whole text also covers settings that have no check of their own above.
    EXPECT_EQ(copy.SymbSettings()->ToString(), settings->ToString());

    struct Case {
        TwoDChecks::Pairs pairs;
        double x;
    };
    // Keys match in any case and the last factor wins: 2 then 4 gives 4 x 0.254 = 1.016 mm. A
    // factor beats an X-dimension that rounds to another one, in either order: 1.0 mm is factor 4,
    // so factor 2 makes it 0.508. But 0.5 mm rounds to factor 2 and stays 0.5, unless a factor 3
    // came in between. A factor that is no number ends as 1.
    const Case cases[] = {
        {{{QStringLiteral("X-Dimension"), QStringLiteral("1.0 mm")}, {QStringLiteral("Factor"), QStringLiteral("2")}},
         0.508},
        {{{QStringLiteral("Factor"), QStringLiteral("2")}, {QStringLiteral("factor"), QStringLiteral("4")}}, 1.016},
        {{{QStringLiteral("X-Dimension"), QStringLiteral("1.0 mm")}}, 1.0},
        // A factor that the X-dimension rounds to, as written beside it, keeps it;
        // another factor sets its own.
        {{{QStringLiteral("X-Dimension"), QStringLiteral("0.5 mm")}, {QStringLiteral("Factor"), QStringLiteral("2")}},
         0.5},
        {{{QStringLiteral("Factor"), QStringLiteral("3")}, {QStringLiteral("X-Dimension"), QStringLiteral("0.5 mm")}},
         0.762},
        {{{QStringLiteral("X-Dimension"), QStringLiteral("0.5 mm")},
          {QStringLiteral("Factor"), QStringLiteral("3")},
          {QStringLiteral("Factor"), QStringLiteral("2")}},
         0.508},
        {{{QStringLiteral("Factor"), QStringLiteral("many")}}, 0.254},
    };
    for (const Case& c : cases) {
        ZephralPDF417 pdf;
        pdf.SetSymbSettings(TwoDChecks::SettingsOf(c.pairs));
        EXPECT_NEAR(pdf.XDimension(), c.x, 1e-12);
    }
    // A "Symbology ID" names no other symbology: it stays PDF417.
    ZephralPDF417 other;
    other.SetSymbSettings(TwoDChecks::SettingsOf({{QStringLiteral("Symbology ID"), QStringLiteral("71")}}));
    EXPECT_EQ(other.Symbology(), 55);
}
