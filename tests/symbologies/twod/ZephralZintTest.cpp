/*
 * Drives ZephralZint against the linked zint library, from its defaults and setter ranges to
 * measured sizes, pictures and PostScript. Tests set a symbology, a value and options, then ask
 * for a result; the query needs an encoded symbol, which is kept and used again until one of its
 * inputs changes. Drawn output is checked by comparing PostScript lines, by sampling modules
 * against zint's own, or by decoding the picture. The last tests cover GS1 separators and the
 * values that zint draws as a different text.
 */
#include "symbologies/twod/ZephralZint.h"

#include "TwoDChecks.h"
#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralColor.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "symbologies/twod/ZintGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>

namespace {

// Opens the cached zint symbol to the tests.
class OpenZint : public ZephralZint {
public:
    using ZephralZint::Height;
    using ZephralZint::Rows;
    using ZephralZint::Width;
    using ZephralZint::Zint;
};

// These are zint's own symbology numbers. A new object starts with 20, so the tests below that set
// no symbology draw Code 128.
constexpr std::int64_t Code128 = 20;
constexpr std::int64_t EAN13 = 13;
constexpr std::int64_t DataMatrix = 71;
constexpr std::int64_t PDF417 = 55;
constexpr std::int64_t MaxiCode = 57;
constexpr std::int64_t Ultracode = 144;

} // namespace

TEST(ZephralZint, NewObjectStartsFromZintDefaults)
{
    OpenZint z;
    // Most encoding options are compared with a new generator instead of fixed numbers, so the two
    // classes must agree on their defaults. The X-dimension, dot size, bar height and switches are
    // held to fixed values.
    ZintGenerator fresh;
    EXPECT_DOUBLE_EQ(z.XDimension(), 0.254);
    EXPECT_FLOAT_EQ(z.DotSize(), 0.8f);
    EXPECT_TRUE(z.Value().isEmpty());
    EXPECT_EQ(z.Symbology(), fresh.Symbology());
    EXPECT_EQ(z.Option1(), fresh.Option1());
    EXPECT_EQ(z.Option2(), fresh.Option2());
    EXPECT_EQ(z.Option3(), fresh.Option3());
    EXPECT_EQ(z.InputMode(), fresh.InputMode());
    EXPECT_EQ(z.ECI(), fresh.ECI());
    EXPECT_EQ(z.OutputOptions(), fresh.OutputOptions());
    EXPECT_EQ(z.BorderWidth(), fresh.BorderWidth());
    EXPECT_EQ(z.WarnLevel(), fresh.WarnLevel());
    EXPECT_EQ(z.WhitespaceWidth(), fresh.WhitespaceWidth());
    EXPECT_EQ(z.WhitespaceHeight(), fresh.WhitespaceHeight());
    EXPECT_FLOAT_EQ(z.GuardDescent(), fresh.GuardDescent());
    EXPECT_DOUBLE_EQ(z.BarHeight(), 0);
    EXPECT_FALSE(z.LightMargins());
    EXPECT_FALSE(z.DottyMode());
    EXPECT_TRUE(z.HumanReadable());
    // The starting symbology, Code 128, is linear.
    EXPECT_FALSE(z.Is2D());
}

TEST(ZephralZint, SettersHoldTheirRanges)
{
    struct XCase {
        double given, stored;
    };
    for (const XCase c : {XCase{3.0, 0.254}, {0.2, 0.254}, {2.286, 2.286}, {0.254, 0.254}, {1.0, 1.0}}) {
        ZephralZint z;
        // The first call moves the property off its default. A refused value must then give 0.254,
        // which tells a fall back to the default apart from keeping the former 1.5 or stopping at
        // the nearest limit: 3.0 gives 0.254, neither 1.5 nor 2.286.
        z.SetXDimension(1.5);
        z.SetXDimension(c.given);
        EXPECT_DOUBLE_EQ(z.XDimension(), c.stored) << c.given;
    }
    struct DotCase {
        float given, stored;
    };
    // The lower limit lies above 0.01, which falls back to 0.8, and 0.02 is kept. At the top 20 is
    // kept and 20.5 falls back to 0.8, so it is not cut to 20.
    for (const DotCase c :
         {DotCase{0, 0.8f}, {0.005f, 0.8f}, {0.01f, 0.8f}, {20.5f, 0.8f}, {0.02f, 0.02f}, {0.5f, 0.5f}, {20, 20}}) {
        ZephralZint z;
        z.SetDotSize(c.given);
        EXPECT_FLOAT_EQ(z.DotSize(), c.stored) << c.given;
    }
    ZephralZint z;
    z.SetBarHeight(-5);
    EXPECT_DOUBLE_EQ(z.BarHeight(), 0);
    // A refused symbology keeps the one set before, unlike a refused X-dimension, which returns to
    // its default. After 5, 0 and 100000 the object must still hold Data Matrix.
    z.SetSymbology(DataMatrix);
    z.SetSymbology(5); // no such zint symbology
    z.SetSymbology(0);
    z.SetSymbology(100000);
    EXPECT_EQ(z.Symbology(), DataMatrix);
}

TEST(ZephralZint, EncodesOncePerChangeOfItsInputs)
{
    struct Case {
        const char* change;
        std::function<void(OpenZint&)> apply;
        // True where the change must cost a new encoding, false where the kept symbol must serve
        // again.
        bool encodesAgain;
    };
    // Setting a property to the value it has must not encode again, and values are compared by
    // exact letter case, so "ABC" after "abc" is a change. The X-dimension matters to zint only
    // through the bar height, which is handed over in modules; with no bar height set, a new
    // X-dimension changes the drawn size alone. Colours, DPI and the width adjustment act on the
    // drawing and leave the symbol as it is.
    const Case cases[] = {
        {"same value", [](OpenZint& z) { z.SetValue(QStringLiteral("abc")); }, false},
        {"same option", [](OpenZint& z) { z.SetOption1(z.Option1()); }, false},
        {"same X-dimension", [](OpenZint& z) { z.SetXDimension(0.254); }, false},
        {"refused symbology", [](OpenZint& z) { z.SetSymbology(5); }, false},
        {"value in capitals", [](OpenZint& z) { z.SetValue(QStringLiteral("ABC")); }, true},
        {"symbology", [](OpenZint& z) { z.SetSymbology(DataMatrix); }, true},
        {"bar height", [](OpenZint& z) { z.SetBarHeight(10); }, true},
        {"border width", [](OpenZint& z) { z.SetBorderWidth(2); }, true},
        {"dot size", [](OpenZint& z) { z.SetDotSize(0.5f); }, true},
        {"ECI", [](OpenZint& z) { z.SetECI(26); }, true},
        {"guard descent", [](OpenZint& z) { z.SetGuardDescent(2); }, true},
        {"input mode", [](OpenZint& z) { z.SetInputMode(1); }, true},
        {"option 1", [](OpenZint& z) { z.SetOption1(2); }, true},
        {"option 2", [](OpenZint& z) { z.SetOption2(3); }, true},
        {"option 3", [](OpenZint& z) { z.SetOption3(5); }, true},
        {"output options", [](OpenZint& z) { z.SetOutputOptions(z.OutputOptions() | 0x0002); }, true},
        {"light margins", [](OpenZint& z) { z.SetLightMargins(true); }, true},
        {"dotty mode", [](OpenZint& z) { z.SetDottyMode(true); }, true},
        {"warn level", [](OpenZint& z) { z.SetWarnLevel(1); }, true},
        {"whitespace height", [](OpenZint& z) { z.SetWhitespaceHeight(3); }, true},
        {"whitespace width", [](OpenZint& z) { z.SetWhitespaceWidth(3); }, true},
        {"human readable", [](OpenZint& z) { z.SetHumanReadable(false); }, true},
        {"text size", [](OpenZint& z) { z.SetTextSizeAutomatic(false), z.SetTextSize(12); }, true},
        // Neither the measuring nor the drawing reaches zint.
        {"X-dimension without a bar height", [](OpenZint& z) { z.SetXDimension(0.5); }, false},
        {"minimum switch", [](OpenZint& z) { z.SetUseZintWidthMinimum(true); }, false},
        {"DPI", [](OpenZint& z) { z.SetDPI(300); }, false},
        {"foreground", [](OpenZint& z) { z.SetColorFront(ZephralColor::RedColor()); }, false},
        {"background", [](OpenZint& z) { z.SetColorBack(ZephralColor::BlueColor()); }, false},
        {"width adjustment", [](OpenZint& z) { z.SetWidthAdjustment(1); }, false},
    };
    for (const Case& c : cases) {
        OpenZint z;
        z.SetValue(QStringLiteral("abc"));
        ZintGenerator* first = z.Zint();
        ASSERT_NE(first, nullptr);
        // A mark on the cached symbol survives exactly as long as the cache.
        first->SetOption3(12345);
        // Shows that two queries in a row share one symbol. Without this a missing cache would
        // make the cases that expect a new encoding pass for the wrong reason.
        EXPECT_EQ(z.Zint()->Option3(), 12345) << c.change;
        c.apply(z);
        // The symbol is asked for again because the earlier pointer may no longer be the current
        // one. The mark is compared and not the address, since a new object could land where the
        // old one was.
        ZintGenerator* second = z.Zint();
        ASSERT_NE(second, nullptr);
        // A new encoding takes option 3 from the object, which holds its default or the 5 of the
        // "option 3" case, so the mark 12345 cannot come back by chance.
        EXPECT_EQ(second->Option3() != 12345, c.encodesAgain) << c.change;
    }
}

TEST(ZephralZint, HandsItsSettingsToZint)
{
    OpenZint z;
    z.SetValue(QStringLiteral("ABC"));
    z.SetBarHeight(10);
    z.SetXDimension(0.3);
    z.SetTextSizeAutomatic(false);
    z.SetTextSize(9.9);
    z.SetOutputOptions(0x0800 | 0x0004);
    z.SetLightMargins(false);
    z.SetHumanReadable(false);
    ZintGenerator* zint = z.Zint();
    ASSERT_NE(zint, nullptr);
    // Zint gets the bar height in whole modules: 10 mm / 0.3 mm = 33.3, cut to 33.
    EXPECT_EQ(zint->Height(), 33);
    EXPECT_EQ(z.Height(), 33);
    // The font size is cut to a whole number too, so 9.9 becomes 9 and is not rounded to 10.
    EXPECT_EQ(zint->FontSize(), 9);
    // Bit 0x0800 follows the light margins switch, so it is taken out of what zint receives while
    // the margins are off. The property itself keeps the bit, as the next line checks.
    EXPECT_EQ(zint->OutputOptions(), 0x0004);
    EXPECT_EQ(z.OutputOptions(), 0x0800 | 0x0004);
    EXPECT_FALSE(zint->ShowText());
    // The scale handed to zint stays at 0.5 although the X-dimension is 0.3; the real size is
    // applied when the vector output is measured and drawn.
    EXPECT_FLOAT_EQ(zint->Scale(), 0.5f);

    z.SetLightMargins(true);
    z.SetDottyMode(true);
    // With both switches on, zint gets 0x0800 for the margins and 0x0100 for the dots, added to
    // the 0x0004 that was set by hand.
    EXPECT_EQ(z.Zint()->OutputOptions(), 0x0800 | 0x0100 | 0x0004);
}

TEST(ZephralZint, IntegersBeyondZintsRangeAreClamped)
{
    struct Case {
        std::int64_t given;
        int received;
    };
    // The properties hold 64 bits and zint takes int, so a plain cast would drop the upper bits
    // and could turn a large number into a small or negative one. INT_MAX is widened before 1 is
    // added, because the sum would overflow an int.
    for (const Case c :
         {Case{INT64_MAX, INT_MAX}, {INT64_MIN, INT_MIN}, {std::int64_t(INT_MAX) + 1, INT_MAX}, {-7, -7}}) {
        OpenZint z;
        z.SetValue(QStringLiteral("A"));
        z.SetOption2(c.given);
        z.SetWhitespaceWidth(c.given);
        z.SetECI(c.given);
        ZintGenerator* zint = z.Zint();
        ASSERT_NE(zint, nullptr);
        EXPECT_EQ(zint->Option2(), c.received);
        EXPECT_EQ(zint->WhitespaceWidth(), c.received);
        EXPECT_EQ(zint->ECI(), c.received);
        // The clamping touches only the copy given to zint; the property returns what was set.
        EXPECT_EQ(z.Option2(), c.given);
    }
    // A bar height far beyond any whole number of modules reaches zint clamped, and zint refuses it.
    OpenZint z;
    z.SetValue(QStringLiteral("A"));
    z.SetBarHeight(1e300);
    // A symbol object exists even when zint refuses its options. The failure is read from HasError
    // and ErrorText, not from a null pointer.
    ASSERT_NE(z.Zint(), nullptr);
    EXPECT_GT(z.Zint()->Height(), 2000);
    EXPECT_TRUE(z.HasError());
    EXPECT_EQ(z.ErrorText(), QStringLiteral("Invalid option."));
}

TEST(ZephralZint, ClassifiesAndWordsZintsResults)
{
    struct Case {
        std::int64_t symbology;
        QString value;
        std::function<void(ZephralZint&)> setUp;
        // Zero is success, 1 to 4 are warnings and 5 upwards are errors; the checks in the loop
        // rest on these bands.
        std::int64_t code;
        QString text; // empty: zint's own text, which must not be empty
        // If set, only the beginning "Warning " is checked, as the rest is zint's wording. If not,
        // the text must match exactly, so the first case expects an empty one.
        bool ownText;
    };
    const auto none = [](ZephralZint&) {};
    // The first EAN-13 value ends in 3, while the check digit of 123456789012 is 8: 26 + 3 * 22 =
    // 92, and 100 - 92 = 8. The two Data Matrix cases with a Cyrillic letter differ only in the
    // warn level: at 2 the warning 3 turns into the error 13, which has a fixed text and no
    // drawing.
    const Case cases[] = {
        {Code128, QStringLiteral("ABC"), none, 0, {}, false},
        {EAN13, QStringLiteral("1234567890123"), none, 7, QStringLiteral("Invalid checkdigit."), false},
        {EAN13, QStringLiteral("12345A"), none, 6, QStringLiteral("Invalid value."), false},
        {Code128, QString(), none, 6, QStringLiteral("Invalid value."), false},
        {Code128, QString(400, QLatin1Char('A')), none, 5, QStringLiteral("Value is too short or too long."), false},
        {DataMatrix, QStringLiteral("ABC"), [](ZephralZint& z) { z.SetECI(5000000); }, 8,
         QStringLiteral("Invalid option."), false},
        // Drawing a linear symbol as dots is refused when zint makes its vector output.
        {Code128, QStringLiteral("ABC"), [](ZephralZint& z) { z.SetDottyMode(true); }, 8,
         QStringLiteral("Invalid option."), false},
        {DataMatrix, QString::fromUtf8("\xd0\x96"), [](ZephralZint& z) { z.SetInputMode(1); }, 3, {}, true},
        {DataMatrix, QString::fromUtf8("\xd0\x96"), [](ZephralZint& z) { z.SetInputMode(1), z.SetWarnLevel(2); }, 13,
         QStringLiteral("ECI is required."), false},
        {PDF417, QStringLiteral("ABC"), [](ZephralZint& z) { z.SetOption1(9); }, 2, {}, true},
    };
    for (const Case& c : cases) {
        ZephralZint z;
        z.SetSymbology(c.symbology);
        z.SetValue(c.value);
        // Runs after the symbology and value are set, so a case can build on them, and before the
        // first query, which encodes.
        c.setUp(z);
        EXPECT_EQ(z.LastError(), c.code) << c.value.left(20).toStdString();
        EXPECT_EQ(z.HasWarning(), c.code >= 1 && c.code <= 4);
        EXPECT_EQ(z.HasError(), c.code >= 5);
        if (c.ownText) {
            EXPECT_TRUE(z.ErrorText().startsWith(QStringLiteral("Warning "))) << z.ErrorText().toStdString();
        } else {
            EXPECT_EQ(z.ErrorText(), c.text);
        }
        // A warning still leaves a drawable symbol, so picture and PostScript are missing for
        // errors alone: the one is null, the other empty.
        EXPECT_EQ(z.GeneratePicture() == nullptr, c.code >= 5);
        EXPECT_EQ(z.GeneratePostScript().isEmpty(), c.code >= 5);
    }
}

TEST(ZephralZint, WithoutASymbolTheResultsAreMissing)
{
    // A missing colour makes the common settings, and so the symbol, impossible.
    ZephralZint z;
    z.SetValue(QStringLiteral("ABC"));
    z.SetColorBack(nullptr);
    // The error queries throw because there is no result they could describe, whereas drawing and
    // measuring answer with null and 0. Callers have to expect both ways.
    EXPECT_THROW(z.HasError(), Platform::NilObjectException);
    EXPECT_THROW(z.ErrorText(), Platform::NilObjectException);
    EXPECT_EQ(z.Render(RenderSurface::Raster), nullptr);
    EXPECT_DOUBLE_EQ(z.MillimeterWidth(), 0);
    // The next query tries again.
    z.SetColorBack(ZephralColor::WhiteColor());
    EXPECT_FALSE(z.HasError());
}

TEST(ZephralZint, MeasuresTheVectorOutput)
{
    struct Case {
        const char* name;
        std::int64_t symbology;
        QString value;
        std::function<void(ZephralZint&)> setUp;
        // Sizes in modules, independent of the X-dimension.
        double widthModules, heightModules;
    };
    const auto none = [](ZephralZint&) {};
    // Light margins add one module on each side of a Data Matrix, 10 + 2 = 12. In the border case
    // the whitespace adds 2 modules left and right and the border 1 on every side, so the width is
    // 10 + 4 + 2 = 16 and the height 10 + 2 = 12. The PDF417 symbol has two data columns, 69 + 2 *
    // 17 = 103 modules, and six rows of three modules, which gives 18.
    const Case cases[] = {
        {"10 x 10 Data Matrix", DataMatrix, QStringLiteral("ABC"), none, 10, 10},
        {"with quiet zones", DataMatrix, QStringLiteral("ABC"), [](ZephralZint& z) { z.SetLightMargins(true); }, 12,
         12},
        // Dots are centred on their modules, so the measured size stays the module count.
        {"as dots", DataMatrix, QStringLiteral("ABC"), [](ZephralZint& z) { z.SetDottyMode(true); }, 10, 10},
        {"dots and quiet zones", DataMatrix, QStringLiteral("ABC"),
         [](ZephralZint& z) { z.SetDottyMode(true), z.SetLightMargins(true); }, 12, 12},
        {"border and whitespace", DataMatrix, QStringLiteral("ABC"),
         [](ZephralZint& z) { z.SetOutputOptions(0x0004), z.SetBorderWidth(1), z.SetWhitespaceWidth(2); }, 16, 12},
        {"PDF417 without text", PDF417, QStringLiteral("ABC"), [](ZephralZint& z) { z.SetHumanReadable(false); }, 103,
         18},
    };
    for (const Case& c : cases) {
        ZephralZint z;
        z.SetSymbology(c.symbology);
        z.SetValue(c.value);
        c.setUp(z);
        // At 0.5 mm a symbol of 10 modules measures 5 mm, while the size in modules must not move
        // with the X-dimension.
        z.SetXDimension(0.5);
        EXPECT_NEAR(z.ZintVectorMeasuredWidth(), c.widthModules, 1e-5) << c.name;
        EXPECT_NEAR(z.ZintVectorMeasuredHeight(), c.heightModules, 1e-5) << c.name;
        EXPECT_NEAR(z.MillimeterWidth(), c.widthModules * 0.5, 1e-5) << c.name;
        EXPECT_NEAR(z.MillimeterHeight(), c.heightModules * 0.5, 1e-5) << c.name;
        z.SetDPI(300);
        // Pixels are rounded up so that the symbol fits: 10 modules are 5 mm, or 59.06 pixels at
        // 300 DPI, which gives 60. The small amount taken off keeps rounding noise from lifting an
        // exact whole number to the next one.
        EXPECT_EQ(z.PixelWidth(), static_cast<std::int64_t>(std::ceil(c.widthModules * 0.5 / 25.4 * 300 - 1e-8)));
    }

    // Code 128's text lies below the bars: the height counts it, and with the
    // minimum switch zint's own canvas is a floor.
    ZephralZint text;
    text.SetValue(QStringLiteral("ABC"));
    const double withText = text.ZintVectorMeasuredHeight();
    EXPECT_GT(withText, 50);
    text.SetLightMargins(true);
    // Code 128 needs 11 modules each for the start, the three letters and the check character, and
    // 13 for the stop: 5 * 11 + 13 = 68. The quiet zones add 10 on each side, which makes 88.
    EXPECT_NEAR(text.ZintVectorMeasuredWidth(), 88, 1e-5);
    text.SetUseZintHeightMinimum(true);
    EXPECT_GE(text.ZintVectorMeasuredHeight(), 59.45 - 1e-4);

    // Without a value there is nothing to encode, so the sizes are zero and nothing is drawn.
    ZephralZint empty;
    EXPECT_EQ(empty.ZintVectorBoundingRect(), QRectF(0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(empty.MillimeterWidth(), 0);
    EXPECT_EQ(empty.Render(RenderSurface::PostScriptText), nullptr);
    EXPECT_DOUBLE_EQ(empty.ZintScaleFactor(), 1);
    empty.SetXDimension(2.286);
    // The scale factor needs no symbol: it compares the X-dimension with 0.254 mm, and 2.286 /
    // 0.254 = 9.
    EXPECT_DOUBLE_EQ(empty.ZintScaleFactor(), 9);
}

TEST(ZephralZint, RenderRefusesWhatItCannotDraw)
{
    ZephralZint z;
    z.SetSymbology(DataMatrix);
    z.SetValue(QStringLiteral("ABC"));
    // Surface numbers that Render does not draw on, here 0 and 3, give null and no exception.
    EXPECT_EQ(z.Render(0), nullptr);
    EXPECT_EQ(z.Render(3), nullptr);
    // A raster image needs a resolution to get its size in pixels. PostScript is written in
    // millimetres and works without one.
    z.SetDPI(0);
    EXPECT_EQ(z.Render(RenderSurface::Raster), nullptr);
    EXPECT_NE(z.Render(RenderSurface::PostScriptText), nullptr);
    z.SetXDimension(0.254);
    z.SetDPI(300);
    EXPECT_NE(z.Render(RenderSurface::Raster), nullptr);
    // The smallest and the largest X-dimension the setter accepts must both give a raster image.
    z.SetXDimension(2.286);
    EXPECT_NE(z.Render(RenderSurface::Raster), nullptr);
}

TEST(ZephralZint, DrawsRectanglesAtTheirScaledPlaceWithTheWidthAdjustment)
{
    // A 10 x 10 Data Matrix: its first rectangle is zint's left finder column, 1 x 6 modules at the top.
    struct Case {
        std::int64_t adjustment, dpi;
        const char* line;
    };
    // Ten modules of 0.254 mm make 2.54 mm, and y grows upwards, so the top column of six runs
    // from 2.54 down to 2.54 - 1.524 = 1.016. The adjustment counts pixels: 2 pixels at 200 DPI
    // are 0.254 mm, half of it on each side, which moves the edges to -0.127 and 0.254 + 0.127 =
    // 0.381. Heights stay as they are, and with a DPI of 0 the adjustment has no effect.
    for (const Case c : {Case{0, 200, "n 0.0000 1.0160 m 0.0000 2.5400 l 0.2540 2.5400 l 0.2540 1.0160 l c f"},
                         Case{2, 200, "n -0.1270 1.0160 m -0.1270 2.5400 l 0.3810 2.5400 l 0.3810 1.0160 l c f"},
                         Case{2, 0, "n 0.0000 1.0160 m 0.0000 2.5400 l 0.2540 2.5400 l 0.2540 1.0160 l c f"}}) {
        ZephralZint z;
        z.SetSymbology(DataMatrix);
        z.SetValue(QStringLiteral("ABC"));
        z.SetWidthAdjustment(c.adjustment);
        z.SetDPI(c.dpi);
        const QByteArray ps = z.GeneratePostScript();
        const QStringList fills = TwoDChecks::LinesWith(ps, " c f");
        // Ends the test before the two lines are indexed. The background must read the same in
        // each case, as the width adjustment does not widen it.
        ASSERT_GE(fills.size(), 2);
        // The background comes first.
        EXPECT_EQ(fills[0], QStringLiteral("n 0.0000 0.0000 m 0.0000 2.5400 l 2.5400 2.5400 l 2.5400 0.0000 l c f"));
        EXPECT_EQ(fills[1], QString::fromLatin1(c.line));
    }

    // A transparent white background is left unpainted.
    ZephralZint clear;
    clear.SetSymbology(DataMatrix);
    clear.SetValue(QStringLiteral("ABC"));
    clear.SetColorBack(ZephralColor::WhiteColor());
    clear.SetTransparent(true);
    // The text compared is the start of the background's outline. The finder column, which now
    // comes first, starts at a y of 1.0160 and so cannot match it.
    EXPECT_FALSE(TwoDChecks::LinesWith(clear.GeneratePostScript(), " c f")
                     .first()
                     .startsWith(QStringLiteral("n 0.0000 0.0000 m 0.0000 2.5400 l 2.5400")));
}

TEST(ZephralZint, PicturesMatchZintsModules)
{
    struct Case {
        std::int64_t symbology;
        QByteArray value;
    };
    for (const Case& c : {Case{DataMatrix, "Tessaly 2-D"}, Case{PDF417, "PDF417 rows"}}) {
        ZephralZint z;
        z.SetSymbology(c.symbology);
        z.SetValue(QString::fromLatin1(c.value));
        // Text below the bars would add to the picture's height, and the row height worked out
        // from it below would be wrong.
        z.SetHumanReadable(false);
        z.SetXDimension(0.762); // 9 pixels at 300 DPI
        z.SetDPI(300);
        // The expected modules come from a test helper and not from the class under test, one
        // string for each row of the symbol.
        const QStringList expected = TestSupport::ZintModules(static_cast<int>(c.symbology), c.value);
        ASSERT_FALSE(expected.isEmpty());
        const auto picture = z.GeneratePicture();
        ASSERT_NE(picture, nullptr);
        // PDF417 rows are three modules high.
        const int rowHeight = picture->Height() / (9 * expected.size());
        QStringList rows =
            TwoDChecks::SampleModules(picture->Image(), expected.size() * rowHeight, expected.first().size(), 9);
        QStringList sampled;
        // Sampling goes module by module, so a PDF417 row appears three times; taking every third
        // line leaves one for each row, to match the expected list.
        for (int r = 0; r < rows.size(); r += rowHeight) sampled.append(rows[r]);
        EXPECT_EQ(sampled, expected) << c.value.constData();
    }
}

TEST(ZephralZint, DrawsZintsColoursHexagonsRingsAndText)
{
    // Ultracode's modules carry zint's colour numbers.
    ZephralZint ultra;
    ultra.SetSymbology(Ultracode);
    ultra.SetValue(QStringLiteral("Colours"));
    // The RGB model makes the colours appear as setrgbcolor lines, which the search below relies
    // on.
    ultra.SetColorModel(BarcodeBase::ColorModels::RGB);
    const QByteArray ps = ultra.GeneratePostScript();
    ASSERT_FALSE(ps.isEmpty());
    for (const char* colour :
         {"0.000 1.000 1.000 setrgbcolor", "1.000 0.000 1.000 setrgbcolor", "1.000 1.000 0.000 setrgbcolor"})
        EXPECT_FALSE(TwoDChecks::LinesWith(ps, colour).isEmpty()) << colour;

    // MaxiCode: hexagons and the rings of its bullseye, centred in the symbol.
    ZephralZint maxi;
    maxi.SetSymbology(MaxiCode);
    maxi.SetValue(QStringLiteral("Tessaly MaxiCode"));
    maxi.SetXDimension(1.0);
    const QByteArray maxiPs = maxi.GeneratePostScript();
    // Full circles from 0 to 360 degrees that are stroked and not filled are the rings; the
    // bullseye has three.
    const QStringList rings = TwoDChecks::LinesWith(maxiPs, " 0 360 arc c stroke");
    ASSERT_EQ(rings.size(), 3);
    // The second and third words of a ring's line are the x and y of its centre. The tolerance of
    // 0.6 mm is a little over half a module at this X-dimension.
    const QStringList centre = rings.first().split(QLatin1Char(' '));
    EXPECT_NEAR(centre[1].toDouble(), maxi.MillimeterWidth() / 2, 0.6);
    EXPECT_NEAR(centre[2].toDouble(), maxi.MillimeterHeight() / 2, 0.6);
    maxi.SetDPI(300);
    const TwoDChecks::Reading read = TwoDChecks::ReadPicture(maxi, 300);
    EXPECT_TRUE(read.valid);
    EXPECT_EQ(read.text, QStringLiteral("Tessaly MaxiCode"));

    // Code 128 with its human-readable text, read back and drawn below the bars.
    ZephralZint code128;
    code128.SetValue(QStringLiteral("TESSALY"));
    // The quiet zones are drawn so that the decoder can find the ends of the symbol.
    code128.SetLightMargins(true);
    code128.SetDPI(300);
    const auto picture = code128.GeneratePicture();
    ASSERT_NE(picture, nullptr);
    const TestSupport::Decoded decoded = TestSupport::DecodeOne(picture->Image());
    EXPECT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.text, QStringLiteral("TESSALY"));
    // One OCR-B line of text ("T" is glyph B54) whose baseline lies in the band below the bars.
    const QStringList text = TwoDChecks::LinesWith(code128.GeneratePostScript(), " B54 ");
    ASSERT_EQ(text.size(), 1);
    // The second word is the baseline's y, counted from the bottom.
    const double baseline = text.first().split(QLatin1Char(' '))[1].toDouble();
    EXPECT_GT(baseline, 0);
    // The bars take the top 50 modules, 50 * 0.254 = 12.7 mm, so what is left of the height below
    // them is the band for the text.
    EXPECT_LT(baseline, code128.MillimeterHeight() - 50 * 0.254);
}

// zint's GS1 symbols carry a separator after each element of variable length
// but the last, the human-readable text as zint writes it, and zint's warning.
TEST(ZephralZint, GS1SymbolsSeparateEveryElementOfVariableLength)
{
    constexpr std::int64_t GS1128 = 16;
    constexpr std::int64_t QRCode = 58;
    constexpr std::int64_t Aztec = 92;
    // The group separator, ASCII 29, which is how a decoder reports the end of an element of
    // variable length.
    const QChar gs(0x1D);
    struct Case {
        std::int64_t symbology;
        std::int64_t inputMode;
        QString value;
        QString read; // "|" stands for the separator
    };
    // (17) is a date of six digits, a predefined length, so no separator follows it, whereas (235)
    // and (10) need one unless they come last. The Data Matrix case adds 0x10 to the input mode,
    // which lets the value use parentheses in place of square brackets.
    const Case cases[] = {
        {QRCode, 2, QStringLiteral("[235]ABC[17]991231"), QStringLiteral("235ABC|17991231")},
        {Aztec, 2, QStringLiteral("[10]A[235]B[17]991231"), QStringLiteral("10A|235B|17991231")},
        {DataMatrix, 2 | 0x10, QStringLiteral("(235)ABC(10)X"), QStringLiteral("235ABC|10X")},
        {GS1128, 2, QStringLiteral("[235]ABC[17]991231"), QStringLiteral("235ABC|17991231")},
        // zint's own separators stand where they are the right ones.
        {QRCode, 2, QStringLiteral("[10]ABC[17]991231[21]X"), QStringLiteral("10ABC|1799123121X")},
    };
    for (const Case& c : cases) {
        OpenZint zint;
        zint.SetSymbology(c.symbology);
        zint.SetInputMode(c.inputMode);
        zint.SetValue(c.value);
        zint.SetLightMargins(true);
        zint.SetDPI(300);
        // Only errors end the test here; a symbol with a warning would still be drawn and read.
        ASSERT_FALSE(zint.HasError()) << c.value.toStdString();
        const auto picture = zint.GeneratePicture();
        ASSERT_NE(picture, nullptr);
        const TestSupport::Decoded read = TestSupport::DecodeOne(picture->Image());
        ASSERT_TRUE(read.valid) << c.value.toStdString();
        // The separator is shown as "|" because the control character would be invisible in a
        // failure message.
        EXPECT_EQ(QString(read.text).replace(gs, QLatin1Char('|')).toStdString(), c.read.toStdString())
            << c.value.toStdString();
    }

    // GS1-128 keeps the text zint writes of its elements, centred under the bars.
    OpenZint linear;
    linear.SetSymbology(GS1128);
    linear.SetInputMode(2);
    linear.SetValue(QStringLiteral("[235]ABC[17]991231"));
    ASSERT_NE(linear.Zint(), nullptr);
    const ZintVector* vector = linear.Zint()->Vector();
    ASSERT_NE(vector, nullptr);
    ASSERT_EQ(vector->Strings.size(), 1u);
    // The brackets of the input become parentheses in the text, and the separator drawn in the
    // bars does not appear in it.
    EXPECT_EQ(vector->Strings.front().Text, QStringLiteral("(235)ABC(17)991231"));
    EXPECT_NEAR(vector->Strings.front().X, vector->Width / 2, 0.5);

    // A check digit zint finds wrong is still its warning.
    OpenZint warned;
    warned.SetSymbology(DataMatrix);
    warned.SetInputMode(2);
    // The check digit of 0950110153000 is 3, as the weighted sum is 47 and 50 - 47 = 3, so the
    // final 4 is wrong.
    warned.SetValue(QStringLiteral("[235]ABC[01]09501101530004"));
    EXPECT_TRUE(warned.HasWarning());
    EXPECT_TRUE(warned.ErrorText().contains(QStringLiteral("checksum"))) << warned.ErrorText().toStdString();
}

// The element strings of generated lists, drawn in every input mode zint
// reads them in, with and without its escapes and parentheses, and read back:
// GS1-128 and DataBar Expanded (and Stacked) take them as GS1 in any mode,
// QR Code, Data Matrix and Aztec in GS1 mode, and these as plain text in the
// others. Read as GS1 the text has a separator after each element of variable
// length but the last, the AIs of predefined length being the standard's
// table: those of the first two digits 00-04, 11-20, 31-36 and 41.
TEST(ZephralZint, GS1ElementsAreSeparatedInEveryInputModeAndWithEscapes)
{
    constexpr std::int64_t GS1128 = 16;
    constexpr std::int64_t DataBarExpanded = 31;
    constexpr std::int64_t DataBarExpandedStacked = 81;
    constexpr std::int64_t QRCode = 58;
    constexpr std::int64_t Aztec = 92;
    const QChar gs(0x1D);
    // The fixed seed repeats the same lists on every run, and the plain remainder below avoids the
    // standard distributions, whose results may differ between libraries. Adding or removing a
    // draw changes the lists that follow it.
    std::mt19937 random(180235);
    const auto below = [&random](int n) { return int(random() % unsigned(n)); };
    const auto digits = [&](int count) {
        QString text;
        for (int i = 0; i < count; ++i) text += QChar(u'0' + below(10));
        return text;
    };
    // GS1's check digit of the digits before it.
    const auto withCheckDigit = [](const QString& body) {
        int sum = 0;
        // Counts from the right, so the digit next to the check digit has weight 3, then 1, then 3
        // again, whatever the length. The same code therefore serves both the 17 digits of (00)
        // and the 13 of (01).
        for (qsizetype i = 0; i < body.size(); ++i)
            sum += (body[body.size() - 1 - i].unicode() - u'0') * (i % 2 == 0 ? 3 : 1);
        // The outer remainder is for sums that end in 0: 10 - 0 would be 10, and the digit has to
        // be 0. A sum of 47 gives 3.
        return body + QChar(u'0' + (10 - sum % 10) % 10);
    };
    // Days stop at 28 so that the date exists in every month, February included.
    const auto date = [&] {
        return QStringLiteral("%1%2%3")
            .arg(below(100), 2, 10, QLatin1Char('0'))
            .arg(1 + below(12), 2, 10, QLatin1Char('0'))
            .arg(1 + below(28), 2, 10, QLatin1Char('0'));
    };
    const QStringList variable = {"10", "21", "22", "235", "240", "400", "91", "92",
                                  "93", "94", "95", "96",  "97",  "98",  "99"};
    struct Element {
        QString ai, data;
        // Decides whether a separator is expected after the element.
        bool predefined;
    };
    // Six of the twelve draws give an element of predefined length with data that fits its AI; the
    // other six fall through to an AI of variable length with one to five letters or digits.
    const auto element = [&]() -> Element {
        switch (below(12)) {
        case 0: return {"00", withCheckDigit(digits(17)), true};
        case 1: return {"01", withCheckDigit(digits(13)), true};
        case 2: return {"11", date(), true};
        case 3: return {"17", date(), true};
        case 4: return {"20", digits(2), true};
        case 5: return {"3103", digits(6), true};
        default: break;
        }
        static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        QString data;
        for (int n = 1 + below(5); n > 0; --n) data += letters[below(int(letters.size()))];
        // (235) half the time: zint takes the AIs of "23" for ones of a predefined length.
        return {below(2) ? QStringLiteral("235") : variable[below(int(variable.size()))], data, false};
    };
    // One character in one of zint's escapes that stand for it.
    const auto escaped = [&](QChar c) {
        const int v = c.unicode();
        switch (below(6)) {
        case 0: return QStringLiteral("\\x%1").arg(v, 2, 16, QLatin1Char('0'));
        case 1: return QStringLiteral("\\x") + QString::number(v, 16).toUpper().rightJustified(2, u'0');
        case 2: return QStringLiteral("\\d%1").arg(v + (v + 256 <= 999 && below(2) ? 256 : 0), 3, 10, QLatin1Char('0'));
        case 3: return QStringLiteral("\\o%1").arg(v + (below(2) ? 256 : 0), 3, 8, QLatin1Char('0'));
        case 4: return QStringLiteral("\\u%1").arg(v, 4, 16, QLatin1Char('0'));
        default: return QStringLiteral("\\U%1").arg(v, 6, 16, QLatin1Char('0'));
        }
    };

    // Six symbologies, three base modes, four sets of flags and six lists each make 432 symbols.
    for (const std::int64_t symbology : {GS1128, DataBarExpanded, DataBarExpandedStacked, QRCode, DataMatrix, Aztec}) {
        const bool onlyGS1 = symbology == GS1128 || symbology == DataBarExpanded || symbology == DataBarExpandedStacked;
        // The decoder reports DataBar elements with their AIs in parentheses and without
        // separators, so the expected text is built differently for these two.
        const bool dataBar = symbology == DataBarExpanded || symbology == DataBarExpandedStacked;
        for (const int base : {0, 1, 2}) {
            for (const int flags : {0, 0x08, 0x10, 0x18}) {
                const int inputMode = base | flags;
                const bool escapes = flags & 0x08;
                const bool parens = flags & 0x10;
                // Decides what must be read back: elements without brackets, or the plain text
                // just as it was written.
                const bool gs1 = onlyGS1 || base == 2;
                for (int list = 0; list < 6; ++list) {
                    std::vector<Element> elements;
                    // Each list has an element of variable length before its last.
                    for (int n = 2 + below(dataBar ? 2 : 3); n > 0; --n) elements.push_back(element());
                    // If every element before the last has a predefined length, one of them is
                    // replaced by a (235). The last is left out of the draw because no separator
                    // would follow it there; the list has at least two elements, so there is one
                    // to replace.
                    if (std::all_of(elements.begin(), elements.end() - 1,
                                    [](const Element& e) { return e.predefined; }))
                        elements[below(int(elements.size()) - 1)] = {"235", QStringLiteral("TPX"), false};
                    QString plain, expected;
                    for (std::size_t i = 0; i < elements.size(); ++i) {
                        const Element& e = elements[i];
                        plain += (parens ? u'(' : u'[') + e.ai + (parens ? u')' : u']') + e.data;
                        expected += dataBar ? u'(' + e.ai + u')' + e.data : e.ai + e.data;
                        // For example [235]TPX[17]991231 is expected as 235TPX, a separator and
                        // 17991231.
                        if (!dataBar && !e.predefined && i + 1 < elements.size()) expected += gs;
                    }
                    QString value;
                    // Roughly one character in four is written as an escape, brackets and AI
                    // digits included, so escapes have to be resolved before the elements are
                    // split.
                    for (const QChar c : plain) value += escapes && below(4) == 0 ? escaped(c) : QString(c);
                    // Outside GS1 mode the brackets are ordinary characters of the value and are
                    // read back with it, but the escapes are still resolved.
                    if (!gs1) expected = plain;
                    SCOPED_TRACE(std::to_string(symbology) + " in Input Mode " + std::to_string(inputMode) + ": " +
                                 value.toStdString());
                    OpenZint zint;
                    zint.SetSymbology(symbology);
                    zint.SetInputMode(inputMode);
                    zint.SetValue(value);
                    zint.SetLightMargins(true);
                    zint.SetDPI(300);
                    ASSERT_FALSE(zint.HasError()) << zint.ErrorText().toStdString();
                    const auto picture = zint.GeneratePicture();
                    ASSERT_NE(picture, nullptr);
                    const TestSupport::Decoded read = TestSupport::DecodeOne(picture->Image());
                    EXPECT_TRUE(read.valid);
                    // Both sides have their separators replaced, so the comparison is the same and
                    // a failure can be read.
                    EXPECT_EQ(QString(read.text).replace(gs, u'|').toStdString(),
                              QString(expected).replace(gs, u'|').toStdString());
                }
            }
        }
    }
}

// Each value the generator calls drawn otherwise than written is one that
// libzint draws with the very modules of another text, the one it names; that
// text is drawn as written.
TEST(ZephralZint, NamesTheValuesZintDrawsAsAnotherText)
{
    // The rows go by the kind of change: small letters raised to capitals, a number system
    // replaced, a "+" at the end left out, leading zeros lost, a wrong check digit put right, and
    // UTF-8 bytes taken as single characters.
    const struct {
        std::int64_t symbology;
        QByteArray written; // UTF-8, in data mode (Input Mode 0)
        QByteArray drawn;   // what zint draws for it, UTF-8
        // The input mode in which the drawn text gives the same modules. It is 1 for the two
        // values with an accent, because their replacement has to be read as UTF-8.
        std::int64_t drawnMode;
        const char* reason; // how the reason begins
    } cases[] = {
        {8, "hello", "HELLO", 0, "Code 39 draws \"hello\" as \"HELLO\": it takes capital letters"},
        {18, "a123b", "A123B", 0, "Codabar draws \"a123b\" as \"A123B\""},
        {49, "a", "A", 0, "FIM draws \"a\" as \"A\""},
        {50, "ab12", "AB12", 0, "LOGMARS draws"},
        {69, "080442957x", "080442957X", 0, "ISBN draws"},
        {70, "ab12", "AB12", 0, "Royal Mail 4 State (RM4SCC) draws"},
        {76, "ab12-3", "AB12-3", 0, "Japanese Post draws"},
        {87, "123x", "123X", 0, "Telepen Numeric draws"},
        {90, "ab12", "AB12", 0, "Dutch Post KIX Code draws"},
        {93, "daft", "DAFT", 0, "DAFT Code draws"},
        {98, "a123bjc5d6e71", "A123BJC5D6E71", 0, "HIBC Code 128 draws"},
        {99, "a123bjc5d6e71", "A123BJC5D6E71", 0, "HIBC Code 39 draws"},
        {102, "a123bjc5d6e71", "A123BJC5D6E71", 0, "HIBC Data Matrix draws"},
        {104, "a123bjc5d6e71", "A123BJC5D6E71", 0, "HIBC QR Code draws"},
        {106, "a123bjc5d6e71", "A123BJC5D6E71", 0, "HIBC PDF417 draws"},
        {108, "a123bjc5d6e71", "A123BJC5D6E71", 0, "HIBC MicroPDF417 draws"},
        {110, "a123bjc5d6e71", "A123BJC5D6E71", 0, "HIBC Block F draws"},
        {112, "a123bjc5d6e71", "A123BJC5D6E71", 0, "HIBC Aztec Code draws"},
        {121, "11210012341234567ab19xy1a", "11210012341234567AB19XY1A", 0, "Mailmark draws"},
        {37, "2123456", "0123456", 0, "UPC-E draws \"2123456\" with the number system 0: it takes 0 or 1 first"},
        {38, "91234565", "01234565", 0, "UPCE Check draws \"91234565\" with the number system 0"},
        {13, "590123412345+", "590123412345", 0, "EAN-13 leaves out the \"+\" at the end of \"590123412345+\""},
        {34, "03600029145+", "03600029145", 0, "UPC A leaves out the \"+\""},
        {69, "9780804429573+", "9780804429573", 0, "ISBN leaves out the \"+\""},
        {51, "0123", "123", 0, "Pharmacode One-Track draws \"0123\" as a number, without its leading zeros"},
        {53, "0123", "123", 0, "Pharmacode Two-Track draws \"0123\" as a number"},
        {128, "012", "12", 0, "Aztec Runes draws \"012\" as a number"},
        {31, "[01]09501101530004[10]ABC", "[01]09501101530003[10]ABC", 0,
         "GS1 DataBar Expanded draws (01) 09501101530004 with its check digit 3"},
        {81, "[01]09501101530004", "[01]09501101530003", 0, "GS1 DataBar Expanded Stacked draws (01)"},
        // The bytes of "é" taken as "Ã" and "©".
        {20, "\xC3\xA9", "\xC3\x83\xC2\xA9", 1,
         "in Input Mode 0 zint takes the UTF-8 bytes of \"\xC3\xA9\" as characters of their own; Input Mode 1 "
         "draws them as written"},
        {58, "\xC3\xA9", "\xC3\x83\xC2\xA9", 1, "in Input Mode 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.symbology) + " " + c.written.toStdString());
        const int symbology = int(c.symbology);
        QString error;
        const QStringList written = TestSupport::ZintModules(symbology, c.written, -1, -1, -1, 0, &error);
        // Needed before the comparison: if both encodings failed, two empty lists would be equal
        // and prove nothing.
        ASSERT_FALSE(written.isEmpty()) << error.toStdString();
        // Equal modules prove that zint draws the two texts alike, whatever the class says about
        // them.
        EXPECT_EQ(written, TestSupport::ZintModules(symbology, c.drawn, -1, -1, -1, int(c.drawnMode)));
        const QString reason = ZephralZint::RedrawnValue(c.symbology, 0, QString::fromUtf8(c.written));
        // Only the beginning is compared, so a row may give the whole reason or just enough to
        // tell which rule spoke.
        EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reason))) << reason.toStdString();
        // The replacement text must itself need no replacing, which an empty reason stands for. A
        // user who follows the advice is then not warned again.
        EXPECT_EQ(ZephralZint::RedrawnValue(c.symbology, c.drawnMode, QString::fromUtf8(c.drawn)), QString());
    }
}
