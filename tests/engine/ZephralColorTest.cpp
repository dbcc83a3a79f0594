/*
 * Checks that a colour keeps its RGB, CMYK, grey and opacity values in step, whichever of them is
 * written, and that its text form can be written, read and rejected correctly. Most tests build a
 * colour from a table row, apply the row's setter calls and compare all nine values through one
 * shared helper. That helper doesn't look at the colour model, so tests that care about the model
 * check it themselves. The last tests cover cloning, comparison, white and clear queries,
 * contrast, and conversion to XYZ and Lab and back.
 */
#include "engine/ZephralColor.h"

#include "platform/Errors.h"

#include <QLocale>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using Model = ZephralColor::ColorModels;

namespace {

// The expected state of a colour. Rows fill it by position, so the field order must stay as it is.
// Channels, grey and alpha run from 0 to 255 with alpha 255 opaque; the CMYK parts are fractions
// from 0 to 1. Grey is the rounded mean of the channels: 200, 0, 0 gives 67.
struct Forms {
    int red, green, blue;
    double cyan, magenta, yellow, black;
    int grey;
    int alpha;
};

// Fractions are compared with EXPECT_DOUBLE_EQ, which allows a few units in the last place,
// because values such as 1 - 128 / 255.0 may be reached by another order of operations. No check
// is fatal, so one call reports every value that is off.
void ExpectForms(const ZephralColor& c, const Forms& f, const std::string& what)
{
    EXPECT_EQ(int(c.Red()), f.red) << what;
    EXPECT_EQ(int(c.Green()), f.green) << what;
    EXPECT_EQ(int(c.Blue()), f.blue) << what;
    EXPECT_DOUBLE_EQ(c.Cyan(), f.cyan) << what;
    EXPECT_DOUBLE_EQ(c.Magenta(), f.magenta) << what;
    EXPECT_DOUBLE_EQ(c.Yellow(), f.yellow) << what;
    EXPECT_DOUBLE_EQ(c.Black(), f.black) << what;
    EXPECT_EQ(int(c.Brightness()), f.grey) << what;
    EXPECT_EQ(int(c.Alpha()), f.alpha) << what;
}

} // namespace

// A new colour is opaque black in all three models, with CMY at 0 and K at 1. Cyan, magenta and
// yellow come as CMYK colours, the other named ones as RGB.
TEST(ZephralColor, NewAndNamedColoursHoldEveryForm)
{
    const struct {
        const char* name;
        // std::function lets a row hold either a lambda or one of the static colour functions.
        std::function<std::shared_ptr<ZephralColor>()> make;
        Model model;
        Forms forms;
    } cases[] = {
        {"new RGB",
         [] { return std::make_shared<ZephralColor>(Model::RGB); },
         Model::RGB,
         {0, 0, 0, 0, 0, 0, 1, 0, 255}},
        {"new CMYK",
         [] { return std::make_shared<ZephralColor>(Model::CMYK); },
         Model::CMYK,
         {0, 0, 0, 0, 0, 0, 1, 0, 255}},
        {"new grey",
         [] { return std::make_shared<ZephralColor>(Model::Grayscale); },
         Model::Grayscale,
         {0, 0, 0, 0, 0, 0, 1, 0, 255}},
        {"black", ZephralColor::BlackColor, Model::RGB, {0, 0, 0, 0, 0, 0, 1, 0, 255}},
        {"white", ZephralColor::WhiteColor, Model::RGB, {255, 255, 255, 0, 0, 0, 0, 255, 255}},
        {"red", ZephralColor::RedColor, Model::RGB, {255, 0, 0, 0, 1, 1, 0, 85, 255}},
        {"green", ZephralColor::GreenColor, Model::RGB, {0, 255, 0, 1, 0, 1, 0, 85, 255}},
        {"blue", ZephralColor::BlueColor, Model::RGB, {0, 0, 255, 1, 1, 0, 0, 85, 255}},
        {"cyan", ZephralColor::CyanColor, Model::CMYK, {0, 255, 255, 1, 0, 0, 0, 170, 255}},
        {"magenta", ZephralColor::MagentaColor, Model::CMYK, {255, 0, 255, 0, 1, 0, 0, 170, 255}},
        {"yellow", ZephralColor::YellowColor, Model::CMYK, {255, 255, 0, 0, 0, 1, 0, 170, 255}},
    };
    for (const auto& c : cases) {
        const auto color = c.make();
        EXPECT_EQ(color->ColorModel(), c.model) << c.name;
        ExpectForms(*color, c.forms, c.name);
    }
}

// The setter order matters, as each write recomputes the other forms from the current state.
// Orange 255, 102, 0 has K = 1 - 255/255 = 0 and M = 1 - 102/255 = 0.6. Writing grey 0 gives CMYK
// 1 1 1 1, although a new grey colour, just as black, holds 0 0 0 1.
TEST(ZephralColor, WritingAComponentRecomputesTheOtherForms)
{
    const struct {
        const char* name;
        Model model;
        std::function<void(ZephralColor&)> write;
        Forms forms;
    } cases[] = {
        {"red 0 on black", Model::RGB, [](ZephralColor& c) { c.SetRed(0); }, {0, 0, 0, 0, 0, 0, 1, 0, 255}},
        {"grey 0", Model::Grayscale, [](ZephralColor& c) { c.SetBrightness(0); }, {0, 0, 0, 1, 1, 1, 1, 0, 255}},
        {"grey 128",
         Model::Grayscale,
         [](ZephralColor& c) { c.SetBrightness(128); },
         {128, 128, 128, 0, 0, 0, 1 - 128 / 255.0, 128, 255}},
        {"cyan 1 keeps K", Model::CMYK, [](ZephralColor& c) { c.SetCyan(1); }, {0, 0, 0, 1, 0, 0, 1, 0, 255}},
        {"cyan 1 then black 0",
         Model::CMYK,
         [](ZephralColor& c) {
             c.SetCyan(1);
             // A new CMYK colour starts with K = 1, which holds every channel at 0 whatever the
             // inks are; only with K at 0 does cyan show as 0, 255, 255.
             c.SetBlack(0);
         },
         {0, 255, 255, 1, 0, 0, 0, 170, 255}},
        {"fractions clamp",
         Model::CMYK,
         [](ZephralColor& c) {
             c.SetCyan(1.5);
             c.SetMagenta(-0.2);
             // NaN fails every ordered comparison, so a clamp built from < and > alone would let
             // it through; here it has to become 0.
             c.SetYellow(std::nan(""));
             c.SetBlack(0);
         },
         {0, 255, 255, 1, 0, 0, 0, 170, 255}},
        {"half black", Model::CMYK, [](ZephralColor& c) { c.SetBlack(0.5); }, {128, 128, 128, 0, 0, 0, 0.5, 128, 255}},
        {"rgb orange",
         Model::RGB,
         [](ZephralColor& c) {
             c.SetRed(255);
             c.SetGreen(102);
         },
         {255, 102, 0, 0, 0.6, 1, 0, 119, 255}},
        {"colour value",
         Model::RGB,
         [](ZephralColor& c) { c.SetColorValue(0x80FF0000u); },
         {255, 0, 0, 0, 1, 1, 0, 85, 127}},
        {"alpha only", Model::RGB, [](ZephralColor& c) { c.SetAlpha(10); }, {0, 0, 0, 0, 0, 0, 1, 0, 10}},
        {"model only",
         Model::RGB,
         [](ZephralColor& c) {
             c.SetRed(200);
             // Changes the model and nothing else: red stays 200 and K stays the 1 - 200/255
             // worked out when red was set.
             c.SetColorModel(Model::CMYK);
         },
         {200, 0, 0, 0, 1, 1, 1 - 200 / 255.0, 67, 255}},
    };
    for (const auto& c : cases) {
        ZephralColor color(c.model);
        c.write(color);
        ExpectForms(color, c.forms, c.name);
    }
}

// Alpha is added only when it isn't 255: as two hex digits for RGB and grey, as a fraction for
// CMYK, where 128/255 becomes .502. Fractions have three decimals and drop a leading zero, so
// 0.9996 is written 1.000 and 0.0004 is written .000. Model number 5 gives empty text.
TEST(ZephralColor, TextFormIsWritten)
{
    const QLocale previous;
    // With a comma as the default decimal sign, the CMYK rows show that the text doesn't follow
    // the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        Model model;
        std::function<void(ZephralColor&)> write;
        const char* text;
    } cases[] = {
        {Model::RGB, [](ZephralColor&) {}, "#000000"},
        {Model::Grayscale, [](ZephralColor&) {}, "00"},
        {Model::CMYK, [](ZephralColor&) {}, ".000 .000 .000 1.000"},
        {Model::RGB,
         [](ZephralColor& c) {
             c.SetRed(0xFF);
             c.SetBlue(0x0A);
             c.SetAlpha(0x80);
         },
         "#FF000A80"},
        {Model::Grayscale,
         [](ZephralColor& c) {
             c.SetBrightness(0x80);
             c.SetAlpha(0);
         },
         "80 00"},
        {Model::CMYK,
         [](ZephralColor& c) {
             c.SetCyan(0.1234);
             c.SetBlack(0.5);
             c.SetAlpha(128);
         },
         ".123 .000 .000 .500 .502"},
        {Model::CMYK,
         [](ZephralColor& c) {
             c.SetCyan(1);
             c.SetMagenta(0.9996);
             c.SetYellow(0.0004);
             c.SetBlack(0);
         },
         "1.000 1.000 .000 .000"},
        {static_cast<Model>(5), [](ZephralColor& c) { c.SetRed(9); }, ""},
    };
    for (const auto& c : cases) {
        ZephralColor color(c.model);
        c.write(color);
        EXPECT_EQ(color.Settings(), QString::fromLatin1(c.text));
    }
    // The loop holds only non-fatal checks, so a mismatch can't return early and leave later tests
    // with the German default.
    QLocale::setDefault(previous);
}

// A leading # selects RGB; otherwise the number of space-separated fields decides, one or two for
// grey and four or five for CMYK. A seventh hex digit alone is dropped and alpha stays 255, and
// characters after the eighth are ignored. In "0 0 0 1 " the trailing space makes an empty fifth
// field, which reads as alpha 0.
TEST(ZephralColor, TextFormIsRead)
{
    const struct {
        const char* text;
        Model model;
        Forms forms;
    } cases[] = {
        {"#FF000080", Model::RGB, {255, 0, 0, 0, 1, 1, 0, 85, 128}},
        {"#ff000080", Model::RGB, {255, 0, 0, 0, 1, 1, 0, 85, 128}},
        {"#FF0000", Model::RGB, {255, 0, 0, 0, 1, 1, 0, 85, 255}},
        {"#FF00008", Model::RGB, {255, 0, 0, 0, 1, 1, 0, 85, 255}},
        {"#00FFFF80XYZ", Model::RGB, {0, 255, 255, 1, 0, 0, 0, 170, 128}},
        {"80", Model::Grayscale, {128, 128, 128, 0, 0, 0, 1 - 128 / 255.0, 128, 255}},
        {"80 00", Model::Grayscale, {128, 128, 128, 0, 0, 0, 1 - 128 / 255.0, 128, 0}},
        {"0 0 0 1", Model::CMYK, {0, 0, 0, 0, 0, 0, 1, 0, 255}},
        {"0 0 0 1 0.5", Model::CMYK, {0, 0, 0, 0, 0, 0, 1, 0, 128}},
        {".000 .000 .000 1.000 .502", Model::CMYK, {0, 0, 0, 0, 0, 0, 1, 0, 128}},
        {"0.000 .000 0.000 1.000", Model::CMYK, {0, 0, 0, 0, 0, 0, 1, 0, 255}},
        {"0 0 0 1 ", Model::CMYK, {0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"1.5 -1 0 0", Model::CMYK, {0, 255, 255, 1, 0, 0, 0, 170, 255}},
        {"abc 1,5 0 0", Model::CMYK, {255, 255, 255, 0, 0, 0, 0, 255, 255}}, // not numbers: 0
        // A thousands separator makes no number either (the C locale reads "0,001" as 1).
        {"0 0 0 0,001", Model::CMYK, {255, 255, 255, 0, 0, 0, 0, 255, 255}},
        {"0 0 1,000 0", Model::CMYK, {255, 255, 255, 0, 0, 0, 0, 255, 255}},
        {"0 1 1 0", Model::CMYK, {255, 0, 0, 0, 1, 1, 0, 85, 255}},
    };
    for (const auto& c : cases) {
        ZephralColor color(Model::RGB);
        // Gives the colour a value of its own, so a channel that the text fails to overwrite shows
        // up in the comparison.
        color.SetBlue(7);
        color.SetSettings(QString::fromLatin1(c.text));
        EXPECT_EQ(color.ColorModel(), c.model) << c.text;
        ExpectForms(color, c.forms, c.text);
    }
}

// Three or six fields match no known form, which is not an error: nothing is thrown and the colour
// stays as it was. Red is 255 * 0.75 = 191.25, stored as 191, yet cyan still reads exactly 0.25,
// so it isn't derived back from the rounded channel.
TEST(ZephralColor, TextOfOtherShapeKeepsTheComponents)
{
    for (const char* text : {"1 2 3", "0 0 0 1 1 1", ""}) {
        ZephralColor color(Model::CMYK);
        color.SetCyan(0.25);
        color.SetBlack(0);
        color.SetAlpha(40);
        color.SetSettings(QString::fromLatin1(text));
        EXPECT_EQ(color.ColorModel(), Model::CMYK) << text;
        ExpectForms(color, {191, 255, 255, 0.25, 0, 0, 0, 234, 40}, text);
    }
}

// Unlike a bad CMYK number, which reads as 0, a bad hex field throws. All fields have to be parsed
// before the first is stored: "#FF0000Z1" fails only at its alpha, after three good channels, and
// "80 G" only at its second field.
TEST(ZephralColor, BadHexFieldLeavesTheColourUntouched)
{
    for (const char* text : {"#GG0000", "#FF", "#FF00", "#FF0000Z1", "ZZ", "80 G", "80 ", "123", " 80"}) {
        ZephralColor color(Model::CMYK);
        // The start state is CMYK with alpha 99, so a model, ink or opacity changed before the
        // throw would be noticed.
        color.SetMagenta(0.5);
        color.SetBlack(0);
        color.SetAlpha(99);
        const QString before = color.Settings();
        EXPECT_THROW(color.SetSettings(QString::fromLatin1(text)), Platform::InvalidArgumentException) << text;
        EXPECT_EQ(color.ColorModel(), Model::CMYK) << text;
        EXPECT_EQ(color.Settings(), before) << text;
        ExpectForms(color, {255, 128, 255, 0, 0.5, 0, 0, 213, 99}, text);
    }
}

// The CMYK fractions need at most three decimals, so the text loses nothing. Alpha survives its
// own rounding: 3/255 is written .012, and .012 * 255 = 3.06 reads back as 3.
TEST(ZephralColor, TextFormRoundTrips)
{
    const struct {
        Model model;
        std::function<void(ZephralColor&)> write;
    } cases[] = {
        {Model::RGB,
         [](ZephralColor& c) {
             c.SetRed(12);
             c.SetGreen(200);
             c.SetBlue(99);
         }},
        {Model::RGB,
         [](ZephralColor& c) {
             c.SetBlue(1);
             c.SetAlpha(0);
         }},
        {Model::Grayscale,
         [](ZephralColor& c) {
             c.SetBrightness(17);
             c.SetAlpha(254);
         }},
        {Model::CMYK,
         [](ZephralColor& c) {
             c.SetCyan(0.125);
             c.SetMagenta(0.75);
             c.SetYellow(0.5);
             c.SetBlack(0.25);
             c.SetAlpha(3);
         }},
    };
    for (const auto& c : cases) {
        ZephralColor original(c.model);
        c.write(original);
        // Starts as RGB, so for the grey and CMYK rows the model has to come from the text.
        ZephralColor copy(Model::RGB);
        copy.SetSettings(original.Settings());
        EXPECT_EQ(copy.ColorModel(), original.ColorModel());
        EXPECT_EQ(copy.Settings(), original.Settings());
        // Equality looks at RGB and opacity only, which is why the model, the text and cyan are
        // compared separately.
        EXPECT_TRUE(copy == original) << original.Settings().toStdString();
        EXPECT_DOUBLE_EQ(copy.Cyan(), original.Cyan());
    }
}

// Changing the model leaves the channels at 200, 100, 0, but a clone or the text of a grey colour
// carries only its grey value. Both copies therefore come out as 100, 100, 100, the mean of the
// three, and the colour they came from does not change.
TEST(ZephralColor, ModelChangeThenCloneOrTextGivesGrey)
{
    ZephralColor color(Model::RGB);
    color.SetRed(200);
    color.SetGreen(100);
    color.SetBlue(0);
    ASSERT_EQ(color.Brightness(), 100);
    color.SetColorModel(Model::Grayscale);

    const auto clone = color.Clone();
    ZephralColor reread(Model::RGB);
    reread.SetSettings(color.Settings());
    for (const ZephralColor* c : {clone.get(), &reread}) {
        EXPECT_EQ(c->ColorModel(), Model::Grayscale);
        EXPECT_EQ(c->Red(), 100);
        EXPECT_EQ(c->Green(), 100);
        EXPECT_EQ(c->Blue(), 100);
    }
    // The clone is a separate object.
    clone->SetRed(1);
    // Still 200 rather than 100 or 1: neither cloning, nor writing the text, nor changing the
    // clone touches the source.
    EXPECT_EQ(color.Red(), 200);

    // Even with model number 7, which is none of the three used elsewhere here, a clone has to
    // keep the opacity.
    ZephralColor odd(static_cast<Model>(7));
    odd.SetColorModel(static_cast<Model>(7));
    odd.SetAlpha(5);
    EXPECT_EQ(odd.Clone()->Alpha(), 5);
}

// A CMYK cyan equals the RGB colour 0, 255, 255, while the same cyan with alpha 0 differs. Any
// colour compares as 1 against null.
TEST(ZephralColor, ComparisonLooksAtRgbAndOpacityOnly)
{
    auto rgbCyan = std::make_shared<ZephralColor>(Model::RGB);
    rgbCyan->SetGreen(255);
    rgbCyan->SetBlue(255);
    auto clearCyan = ZephralColor::CyanColor();
    clearCyan->SetAlpha(0);

    EXPECT_EQ(ZephralColor::CyanColor()->Operator_Compare(rgbCyan), 0);
    EXPECT_TRUE(*ZephralColor::CyanColor() == *rgbCyan);
    EXPECT_NE(ZephralColor::CyanColor()->Operator_Compare(clearCyan), 0);
    EXPECT_EQ(ZephralColor::CyanColor()->Operator_Compare(nullptr), 1);
    // Pins down only that swapping the two sides negates the result, not which of black and white
    // comes first.
    EXPECT_EQ(ZephralColor::BlackColor()->Operator_Compare(ZephralColor::WhiteColor()),
              -ZephralColor::WhiteColor()->Operator_Compare(ZephralColor::BlackColor()));
}

// Clear depends on alpha alone and white on the channels alone, so 255, 255, 255 with alpha 0 is
// both; only the opaque white query needs the two together.
TEST(ZephralColor, WhiteAndClearTests)
{
    const struct {
        int red, green, blue, alpha;
        bool clear, white, opaqueWhite;
    } cases[] = {
        {255, 255, 255, 0, true, true, false},
        {255, 255, 255, 255, false, true, true},
        {255, 255, 254, 255, false, false, false},
        {0, 0, 0, 0, true, false, false},
    };
    for (const auto& c : cases) {
        ZephralColor color(Model::RGB);
        // The top byte of a colour value is transparency, the reverse of alpha: alpha 255 is
        // passed as 0. The same conversion is used below to check that the value reads back
        // unchanged.
        color.SetColorValue(Platform::MakeColorValue(c.red, c.green, c.blue, std::uint8_t(255 - c.alpha)));
        EXPECT_EQ(color.Alpha(), c.alpha);
        EXPECT_EQ(color.IsClear(), c.clear);
        EXPECT_EQ(color.IsWhite(), c.white);
        EXPECT_EQ(color.IsOpaqueWhite(), c.opaqueWhite);
        EXPECT_EQ(color.ColorValue(), Platform::MakeColorValue(c.red, c.green, c.blue, std::uint8_t(255 - c.alpha)));
    }
}

// Contrast is (lighter + 0.05) / (darker + 0.05), so it runs from 1 to 21 and doesn't depend on
// the order of the arguments. Red on black gives (0.2126 + 0.05) / 0.05 = 5.252.
TEST(ZephralColor, LuminanceAndContrast)
{
    const struct {
        Platform::ColorValue first, second;
        double firstLuminance, contrast;
    } cases[] = {
        {0xFFFFFF, 0x000000, 1.0, 21.0},       {0x000000, 0xFFFFFF, 0.0, 21.0},
        {0xFF000000, 0x00000000, 0.0, 1.0}, // transparency is ignored
        {0x777777, 0xFFFFFF, 0.18447, 4.4784}, {0xFF0000, 0x000000, 0.2126, 5.252},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ZephralColor::Luminance(c.first), c.firstLuminance, 1e-4);
        EXPECT_NEAR(ZephralColor::Contrast(c.first, c.second), c.contrast, 1e-3);
        EXPECT_DOUBLE_EQ(ZephralColor::Contrast(c.first, c.second), ZephralColor::Contrast(c.second, c.first));
    }
    EXPECT_DOUBLE_EQ(ZephralColor::Contrast(ZephralColor::WhiteColor(), ZephralColor::BlackColor()), 21.0);
    EXPECT_DOUBLE_EQ(ZephralColor::Luminance(ZephralColor::WhiteColor()), 1.0);
    EXPECT_THROW(ZephralColor::Luminance(std::shared_ptr<ZephralColor>()), Platform::NilObjectException);
    // Each side is passed as null in turn, since a check on just one argument would let the other
    // through.
    EXPECT_THROW(ZephralColor::Contrast(nullptr, ZephralColor::WhiteColor()), Platform::NilObjectException);
    EXPECT_THROW(ZephralColor::Contrast(ZephralColor::WhiteColor(), nullptr), Platform::NilObjectException);
}

TEST(ZephralColor, ConversionsThroughXyzAndLab)
{
    const struct {
        int red, green, blue;
        double l, a, b;
    } cases[] = {
        {255, 255, 255, 100.0, 0.0053, -0.0104}, {0, 0, 0, 0, 0, 0},
        {255, 0, 0, 53.233, 80.109, 67.220},     {0, 0, 255, 32.303, 79.197, -107.864},
        {128, 128, 128, 53.585, 0.003, -0.006},
    };
    for (const auto& c : cases) {
        double l = 0, a = 0, b = 0;
        ZephralColor::RGBToLab(c.red, c.green, c.blue, l, a, b);
        EXPECT_NEAR(l, c.l, 0.001) << c.red << "," << c.green << "," << c.blue;
        EXPECT_NEAR(a, c.a, 0.001);
        EXPECT_NEAR(b, c.b, 0.001);
        // -1 is no valid channel, so an output that is never written can't pass for a result, not
        // even in the black row.
        std::int64_t red = -1, green = -1, blue = -1;
        // Takes the full-precision Lab values just computed rather than the rounded ones in the
        // table, so the channels have to come back exactly.
        ZephralColor::LabToRGB(l, a, b, red, green, blue);
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(green, c.green);
        EXPECT_EQ(blue, c.blue);
    }
    double x = 0, y = 0, z = 0;
    // XYZ is scaled so that white has Y = 1, not 100, whereas L in Lab runs to 100.
    ZephralColor::RGBToXYZ(255, 255, 255, x, y, z);
    EXPECT_NEAR(x, 0.9505, 1e-9);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_NEAR(z, 1.089, 1e-9);

    // Outside the gamut: no clamping and no error.
    std::int64_t red = 0, green = 0, blue = 0;
    // Lab can describe colours that RGB can't show, so results may lie below 0 or above 255; the
    // signed 64-bit outputs leave room for that, and a caller must bring them into range before
    // using them as channels.
    ZephralColor::LabToRGB(100, 150, 0, red, green, blue);
    EXPECT_GT(red, 255);
    EXPECT_LT(green, 0);
}
