// The Code 128 encoder object: settings, sizes, drawing, and its symbols read back.
#include "EncoderChecks.h"
#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "platform/Errors.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralCode128.h"

#include <gtest/gtest.h>

using namespace EncoderChecks;

// Writes the settings as text, parses that text and loads it into a fresh object, so nothing but
// the text can carry a property across. The cases cover each code set and both states of the two
// light margin switches.
TEST(Code128Encoder, SettingsTextRestoresEveryProperty)
{
    const struct {
        std::int64_t set;
        QString value;
        double x, barHeight;
        bool quiet, indicators;
        // The expected pairs in their order. "Bar Height" is listed just where it is not 0.
        // Lengths are written with eight decimals and a unit, which is enough for the values used
        // here to come back exactly.
        Pairs own;
    } cases[] = {
        {0,
         "Code 128",
         0.254,
         0,
         true,
         false,
         {{"Symbology", "Code 128"},
          {"Code Set", "Auto"},
          {"Value", "Code 128"},
          {"X-Dimension", "0.25400000 mm"},
          {"Light Margins", "Yes"},
          {"Light Margin Indicators", "No"}}},
        {1,
         "AB\t12",
         0.5,
         12.5,
         false,
         true,
         {{"Symbology", "Code 128"},
          {"Code Set", "A"},
          {"Value", "AB\t12"},
          {"X-Dimension", "0.50000000 mm"},
          {"Bar Height", "12.50000000 mm"},
          {"Light Margins", "No"},
          {"Light Margin Indicators", "Yes"}}},
        {2,
         "b-side",
         1.016,
         5,
         true,
         true,
         {{"Symbology", "Code 128"},
          {"Code Set", "B"},
          {"Value", "b-side"},
          {"X-Dimension", "1.01600000 mm"},
          {"Bar Height", "5.00000000 mm"},
          {"Light Margins", "Yes"},
          {"Light Margin Indicators", "Yes"}}},
        {3,
         "0123456789",
         0.25,
         0,
         true,
         false,
         {{"Symbology", "Code 128"},
          {"Code Set", "C"},
          {"Value", "0123456789"},
          {"X-Dimension", "0.25000000 mm"},
          {"Light Margins", "Yes"},
          {"Light Margin Indicators", "No"}}},
    };
    for (const auto& c : cases) {
        ZephralCode128 written;
        written.SetCodeSet(c.set);
        // The value follows the code set here because each set filters the value when it is
        // stored.
        written.SetValue(c.value);
        written.SetXDimension(c.x);
        written.SetBarHeight(c.barHeight);
        written.SetQuietZones(c.quiet);
        written.SetLightMarginIndicators(c.indicators);
        written.SetHumanReadable(false);
        EXPECT_EQ(OwnSettings(written), c.own) << c.set;

        const auto text = BarcodeSettings::FromString(written.SymbSettings()->ToString());
        ZephralCode128 read;
        read.SetSymbSettings(text);
        EXPECT_EQ(read.CodeSet(), c.set);
        EXPECT_EQ(read.Value(), c.value);
        EXPECT_DOUBLE_EQ(read.XDimension(), c.x);
        EXPECT_DOUBLE_EQ(read.BarHeight(), c.barHeight);
        EXPECT_EQ(read.QuietZones(), c.quiet);
        EXPECT_EQ(read.LightMarginIndicators(), c.indicators);
        // This property is not among the pairs compared above, yet it must survive the round trip
        // too.
        EXPECT_FALSE(read.HumanReadable());
        EXPECT_EQ(OwnSettings(read), c.own);
    }
}

// The pairs are applied one after the other, so their order matters. "Code Set" before "Value"
// filters "12a3" to "12", while the reverse order stores "12a3" under the automatic set and keeps
// it. When a name occurs twice, the later pair wins. Names and code set letters are matched
// without regard to case.
TEST(Code128Encoder, SettingsReadingFollowsTheListOrder)
{
    const struct {
        Pairs pairs;
        std::int64_t set;
        QString value;
        // An unreadable X-Dimension leaves the default of 0.254. "2 mm" as bar height ends as 0,
        // the value for automatic height, and not as 2.
        double x, barHeight;
        // "Maybe" counts as no: the margins are on by default, and this text turns them off.
        bool quiet;
    } cases[] = {
        {{{"Code Set", "C"}, {"Value", "12a3"}}, 3, "12", 0.254, 10, true},
        {{{"Value", "12a3"}, {"Code Set", "C"}}, 3, "12a3", 0.254, 10, true},
        {{{"Code Set", "A"}, {"Value", "abcDEF"}}, 1, "DEF", 0.254, 10, true},
        {{{"code set", "b"}, {"VALUE", "a\tb"}}, 2, "ab", 0.254, 10, true},
        {{{"Code Set", "D"}}, 0, "", 0.254, 10, true},
        {{{"X-Dimension", "abc"}, {"Bar Height", "2 mm"}}, 0, "", 0.254, 0, true},
        {{{"X-Dimension", "0.4 mm"}, {"Bar Height", "7.5 mm"}, {"Light Margins", "Maybe"}}, 0, "", 0.4, 7.5, false},
        {{{"Light Margins", "No"}, {"Light Margins", "Yes"}, {"Symbology", "Code 93"}}, 0, "", 0.254, 10, true},
    };
    for (const auto& c : cases) {
        ZephralCode128 code;
        // A start height of 10 shows whether the list touched the height: 10 means untouched, 0
        // means that the list reset it.
        code.SetBarHeight(10);
        code.SetSymbSettings(SettingsOf(c.pairs));
        EXPECT_EQ(code.CodeSet(), c.set);
        EXPECT_EQ(code.Value(), c.value);
        EXPECT_DOUBLE_EQ(code.XDimension(), c.x);
        EXPECT_DOUBLE_EQ(code.BarHeight(), c.barHeight);
        EXPECT_EQ(code.QuietZones(), c.quiet);
    }
    ZephralCode128 code;
    EXPECT_THROW(code.SetSymbSettings(nullptr), Platform::NilObjectException);
}

TEST(Code128Encoder, SizeFollowsModulesLightMarginsAndText)
{
    ZephralCode128 code;
    code.SetHumanReadable(false);
    code.SetValue(QStringLiteral("12345678")); // 79 modules
    // 79 modules are six characters of 11 (start, four pairs, check) and the stop of 13. The light
    // margins add 10 modules on each side, which makes 99.
    EXPECT_NEAR(code.MillimeterWidth(), 99 * 0.254, 1e-9);
    // The automatic height is 0.15 of the symbol width, but at least 5 mm. Here 0.15 * 79 * 0.254
    // is about 3 mm, so the minimum applies.
    EXPECT_NEAR(code.MillimeterHeight(), 5, 1e-9);
    code.SetQuietZones(false);
    EXPECT_NEAR(code.MillimeterWidth(), 79 * 0.254, 1e-9);
    code.SetQuietZones(true);

    code.SetValue(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn")); // 40 characters: 475 modules
    EXPECT_NEAR(code.MillimeterWidth(), 495 * 0.254, 1e-9);
    // About 18.1 mm, above the minimum. The height follows the 475 modules of the symbol itself
    // and not the 495 with the light margins.
    EXPECT_NEAR(code.MillimeterHeight(), 0.15 * 475 * 0.254, 1e-9);
    // A height that is set replaces the automatic one, and the checks below build on these 20 mm.
    code.SetBarHeight(20);
    EXPECT_NEAR(code.MillimeterHeight(), 20, 1e-9);

    // The text band adds a gap of one module and the text height under the bars.
    code.SetHumanReadable(true);
    const double withText = code.MillimeterHeight();
    // The height of the text depends on the font, so the check allows a range of 1 to 4 mm for it
    // and not one exact value.
    EXPECT_GT(withText, 20 + 0.254 + 1);
    EXPECT_LT(withText, 20 + 0.254 + 4);
    // Indicators alone keep the band; without light margins they are not drawn.
    code.SetHumanReadable(false);
    code.SetLightMarginIndicators(true);
    EXPECT_GT(code.MillimeterHeight(), 20 + 0.254);
    code.SetQuietZones(false);
    EXPECT_NEAR(code.MillimeterHeight(), 20, 1e-9);
}

// Render takes 1 for a raster picture and 2 for PostScript, and other numbers give null. With a
// resolution of 0 there is no pixel size, so the raster forms return null, while PostScript works
// in millimetres and is still produced.
TEST(Code128Encoder, RenderAcceptsRasterAndPostScriptOnly)
{
    ZephralCode128 code;
    code.SetValue(QStringLiteral("ABC"));
    EXPECT_EQ(code.Render(3), nullptr);
    EXPECT_EQ(code.Render(0), nullptr);
    code.SetDPI(0);
    EXPECT_EQ(code.Render(1), nullptr);
    EXPECT_EQ(code.GeneratePicture(), nullptr);
    ASSERT_NE(code.Render(2), nullptr);
    EXPECT_TRUE(code.GeneratePostScript().endsWith("showpage\n%%EOF\n"));
}

// The adjustment counts pixels, and at 300 DPI a pixel is 25.4 / 300 = 0.0847 mm. With 3 the left
// edge moves out by one pixel (half of 3, cut to a whole number) and the right edge by the other
// two: 2.5400 becomes 2.4553 and 3.0480 becomes 3.2173. With -3 the same amounts go inwards.
TEST(Code128Encoder, BarsMoveAndGrowByTheWidthAdjustment)
{
    // START C "211232": the first bar is two modules wide and stands 10 modules in.
    const struct {
        std::int64_t adjustment;
        QString firstBar;
    } cases[] = {
        {0, "n 2.5400 0.0000 m 2.5400 10.0000 l 3.0480 10.0000 l 3.0480 0.0000 l c f"},
        {3, "n 2.4553 0.0000 m 2.4553 10.0000 l 3.2173 10.0000 l 3.2173 0.0000 l c f"},
        {-3, "n 2.6247 0.0000 m 2.6247 10.0000 l 2.8787 10.0000 l 2.8787 0.0000 l c f"},
    };
    for (const auto& c : cases) {
        ZephralCode128 code;
        code.SetHumanReadable(false);
        code.SetValue(QStringLiteral("1234"));
        code.SetBarHeight(10);
        // The resolution has to be fixed although the output is PostScript, because it turns the
        // adjustment into millimetres.
        code.SetDPI(300);
        code.SetWidthAdjustment(c.adjustment);
        code.SetTransparent(true);
        const QStringList fills = FillLines(code);
        ASSERT_FALSE(fills.isEmpty());
        EXPECT_EQ(fills[0], c.firstBar) << c.adjustment;
    }
}

// The indicators need both their own switch and the light margins, while the text under the bars
// depends on neither.
TEST(Code128Encoder, IndicatorsStandInTheLightMarginsOnly)
{
    const struct {
        bool humanReadable, indicators, quiet;
        bool less, greater, value;
    } cases[] = {
        {false, true, true, true, true, false},
        {true, true, true, true, true, true},
        {false, true, false, false, false, false},
        {true, false, true, false, false, true},
    };
    for (const auto& c : cases) {
        ZephralCode128 code;
        code.SetValue(QStringLiteral("XY"));
        code.SetHumanReadable(c.humanReadable);
        code.SetLightMarginIndicators(c.indicators);
        code.SetQuietZones(c.quiet);
        const QString body = QString::fromLatin1(code.Render(2)->PostScript(true));
        // B3C and B3E are "<" and ">" as face and hexadecimal code. The leading space ties the
        // match to the start of a token.
        EXPECT_EQ(body.contains(QStringLiteral(" B3C")), c.less);
        EXPECT_EQ(body.contains(QStringLiteral(" B3E")), c.greater);
        EXPECT_EQ(body.contains(QStringLiteral(" B58")), c.value); // "X"
        // Of the cases above just the third gets here: it has no text, and its indicators are
        // switched on but have no margins to stand in. No band is reserved, so the bars go down to
        // the bottom edge.
        if (!c.humanReadable && !(c.indicators && c.quiet)) {
            EXPECT_TRUE(FillLines(code).last().contains(QStringLiteral(" 0.0000 m"))); // bars reach y = 0
        }
    }
}

TEST(Code128Encoder, SymbolsReadBackAtEveryResolution)
{
    // The string with \x01 and \x02 is split before the "b" because a hexadecimal escape takes in
    // each hex digit that follows, and "\x02b" would be one character.
    const struct {
        std::int64_t set;
        QString value;
    } cases[] = {
        {0, "Tessaly 128"},
        {0, "A12345B"},
        {0, QString::fromLatin1("a\x01\x02"
                                "b")},
        {1, "CODE A\tSET"},
        {2, "code b {~}"},
        {3, "0123456789"},
    };
    for (const auto& c : cases) {
        // The default module of 0.254 mm is exactly 2, 3 and 6 pixels wide at these resolutions,
        // so no edge needs rounding here.
        for (const std::int64_t dpi : {200, 300, 600}) {
            ZephralCode128 code;
            code.SetCodeSet(c.set);
            code.SetValue(c.value);
            const TestSupport::Decoded d = ReadPicture(code, dpi);
            EXPECT_TRUE(d.valid) << c.value.toStdString() << " at " << dpi;
            EXPECT_EQ(d.text, c.value) << dpi;
            EXPECT_EQ(d.format, QStringLiteral("Code128"));
        }
    }
}

TEST(Code128Encoder, ModulesOffThePixelGridStillRead)
{
    // 0.33 mm is 2.6 pixels at 200 DPI: rounding the edges keeps every bar and space
    // within a pixel of its width.
    for (const double x : {0.25, 0.3, 0.33, 0.381}) {
        // A pixel is 0.127 mm at 200 DPI. That makes 0.25 mm 1.97 pixels and 0.3 mm 2.36 pixels,
        // while 0.381 mm is exactly 3 and serves as the even case.
        ZephralCode128 code;
        code.SetValue(QStringLiteral("Pixel grid 0123456789"));
        code.SetXDimension(x);
        const TestSupport::Decoded d = ReadPicture(code, 200);
        EXPECT_TRUE(d.valid) << x;
        EXPECT_EQ(d.text, QStringLiteral("Pixel grid 0123456789")) << x;
    }
}

TEST(Code128Encoder, PostScriptReadsBackThroughGhostscript)
{
    // Without Ghostscript on the machine the test is skipped and does not fail.
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    ZephralCode128 code;
    code.SetValue(QStringLiteral("EPS 128"));
    // The indicators stand inside the light margins, so this also shows that they do not disturb
    // the reading.
    code.SetLightMarginIndicators(true);
    const TestSupport::Decoded d = TestSupport::DecodeThroughGhostscript(code, 300);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.text, QStringLiteral("EPS 128"));
}
