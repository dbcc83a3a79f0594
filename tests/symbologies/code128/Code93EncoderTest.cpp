// The Code 93 encoder object: settings, sizes, drawing, and its symbols read back.
#include "EncoderChecks.h"
#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "platform/Errors.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralCode93.h"

#include <gtest/gtest.h>

using namespace EncoderChecks;

// Drives one encoder through its setters and judges the outcome as settings text, as millimetre
// sizes, as drawn fill lines and as symbols decoded again. The table loops build a fresh object
// for each row, because properties stay set between calls and reading settings leaves a property
// the text does not name as it was. Within a row the properties come first, and the size, drawing
// or picture is asked for afterwards. Expected sizes and bar positions follow from module counts
// times the X-dimension.
TEST(Code93Encoder, SettingsTextRestoresEveryProperty)
{
    const struct {
        QString value;
        double x, barHeight;
        bool quiet, indicators;
        Pairs own;
    } cases[] = {
        {"TEST93",
         0.254,
         0,
         true,
         false,
         {{"Symbology", "Code 93"},
          {"Value", "TEST93"},
          {"X-Dimension", "0.25400000 mm"},
          {"Light Margins", "Yes"},
          {"Light Margin Indicators", "No"}}},
        {"abc\t$",
         0.75,
         30,
         false,
         true,
         {{"Symbology", "Code 93"},
          {"Value", "abc\t$"},
          {"X-Dimension", "0.75000000 mm"},
          {"Bar Height", "30.00000000 mm"},
          {"Light Margins", "No"},
          {"Light Margin Indicators", "Yes"}}},
    };
    for (const auto& c : cases) {
        ZephralCode93 written;
        written.SetValue(c.value);
        written.SetXDimension(c.x);
        written.SetBarHeight(c.barHeight);
        written.SetQuietZones(c.quiet);
        written.SetLightMarginIndicators(c.indicators);
        // A bar height of 0 writes no Bar Height pair, so the first case expects five pairs and
        // the second six.
        EXPECT_EQ(OwnSettings(written), c.own);

        // A second object holds only defaults, so what it returns comes from the text. The first
        // case's absent bar height relies on the default being 0.
        ZephralCode93 read;
        read.SetSymbSettings(BarcodeSettings::FromString(written.SymbSettings()->ToString()));
        EXPECT_EQ(read.Value(), c.value);
        EXPECT_DOUBLE_EQ(read.XDimension(), c.x);
        EXPECT_DOUBLE_EQ(read.BarHeight(), c.barHeight);
        EXPECT_EQ(read.QuietZones(), c.quiet);
        EXPECT_EQ(read.LightMarginIndicators(), c.indicators);
    }
}

TEST(Code93Encoder, SettingsReadingKeepsWhatIsMissing)
{
    ZephralCode93 code;
    code.SetBarHeight(12);
    code.SetValue(QStringLiteral("KEEP"));
    // The bar height is not named and stays 12. "yes" counts in lower case, "x" is no number and
    // leaves 0.254, and the character outside ASCII is dropped from the value.
    code.SetSymbSettings(SettingsOf({{"Light Margins", "yes"}, {"X-Dimension", "x"}, {"Value", "G\u00f6 93"}}));
    EXPECT_EQ(code.Value(), QStringLiteral("G 93"));
    EXPECT_DOUBLE_EQ(code.BarHeight(), 12);
    EXPECT_DOUBLE_EQ(code.XDimension(), 0.254);
    EXPECT_TRUE(code.QuietZones());
    // "On" does not count as yes, so the margins go off. 4.99 mm is too low for a bar height and
    // becomes 0.
    code.SetSymbSettings(SettingsOf({{"Light Margins", "On"}, {"Bar Height", "4.99 mm"}}));
    EXPECT_FALSE(code.QuietZones());
    EXPECT_DOUBLE_EQ(code.BarHeight(), 0);
    EXPECT_THROW(code.SetSymbSettings(nullptr), Platform::NilObjectException);
}

TEST(Code93Encoder, SizeOfWorkedValues)
{
    const struct {
        QString value;
        bool quiet;
        double width, height;
    } cases[] = {
        {"TEST93", true, 111 * 0.254, 5},
        {"TEST93", false, 91 * 0.254, 5},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", true, 83.058, 0.15 * 77.978},
        {"", true, 57 * 0.254, 5},
    };
    for (const auto& c : cases) {
        ZephralCode93 code;
        code.SetHumanReadable(false);
        code.SetValue(c.value);
        code.SetQuietZones(c.quiet);
        // Start, two check characters and stop take 9 modules each and the final bar 1, so 37. Six
        // characters add 54, giving 91, and two margins of 10 give 111. The empty value has 37 +
        // 20 = 57.
        EXPECT_NEAR(code.MillimeterWidth(), c.width, 1e-9) << c.value.toStdString();
        // The height is 15% of the width without margins, but at least 5 mm: 30 characters make
        // 307 modules or 77.978 mm, while TEST93 would get only 3.47 mm.
        EXPECT_NEAR(code.MillimeterHeight(), c.height, 1e-9) << c.value.toStdString();
    }
}

TEST(Code93Encoder, BarsStartAfterTheLightMarginAndTakeTheAdjustment)
{
    const struct {
        std::int64_t dpi, adjustment;
        bool quiet;
        QString firstBar;
    } cases[] = {
        {300, 0, true, "n 2.5400 0.0000 m 2.5400 8.0000 l 2.7940 8.0000 l 2.7940 0.0000 l c f"},
        {300, 3, true, "n 2.4553 0.0000 m 2.4553 8.0000 l 2.9633 8.0000 l 2.9633 0.0000 l c f"},
        {300, -1, false, "n 0.0000 0.0000 m 0.0000 8.0000 l 0.1693 8.0000 l 0.1693 0.0000 l c f"},
        {0, 3, true, "n 2.5400 0.0000 m 2.5400 8.0000 l 2.7940 8.0000 l 2.7940 0.0000 l c f"},
    };
    for (const auto& c : cases) {
        ZephralCode93 code;
        code.SetHumanReadable(false);
        code.SetValue(QStringLiteral("TEST93"));
        code.SetBarHeight(8);
        code.SetQuietZones(c.quiet);
        code.SetDPI(c.dpi);
        code.SetWidthAdjustment(c.adjustment);
        code.SetTransparent(true);
        const QStringList fills = FillLines(code);
        ASSERT_FALSE(fills.isEmpty());
        // At 300 DPI a pixel is 0.0847 mm. An adjustment of 3 moves the left edge out by one pixel
        // and the right by two; -1 takes its pixel from the right edge only. Without a DPI the
        // adjustment has no effect.
        EXPECT_EQ(fills[0], c.firstBar) << c.dpi << " " << c.adjustment;
    }
    ZephralCode93 code;
    code.SetDPI(0);
    EXPECT_EQ(code.Render(1), nullptr);
    EXPECT_NE(code.Render(2), nullptr);
    EXPECT_EQ(code.Render(3), nullptr);
    EXPECT_EQ(code.GeneratePicture(), nullptr);
}

TEST(Code93Encoder, SymbolsReadBackAtEveryResolution)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QStringList values = {QStringLiteral("TEST93"), QStringLiteral("abc"), QStringLiteral("Code 93: 50% off!"),
                                QStringLiteral("tab\there")};
    for (const QString& value : values) {
        for (const std::int64_t dpi : {200, 300, 600}) {
            ZephralCode93 code;
            code.SetValue(value);
            code.SetLightMarginIndicators(true);
            const TestSupport::Decoded d = ReadPicture(code, dpi);
            EXPECT_TRUE(d.valid) << value.toStdString() << " at " << dpi;
            EXPECT_EQ(d.text, value) << dpi;
            EXPECT_EQ(d.format, QStringLiteral("Code93"));
        }
    }
    ZephralCode93 code;
    code.SetValue(QStringLiteral("EPS-93"));
    const TestSupport::Decoded d = TestSupport::DecodeThroughGhostscript(code, 300);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.text, QStringLiteral("EPS-93"));
}
