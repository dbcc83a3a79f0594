/*
 * Checks how a barcode encoder keeps its shared properties (colours, text font and size,
 * resolution, width adjustment) and how it turns millimetres into pixels. The fixture tests drive
 * a small subclass whose size and automatic text size come from its constructor, so expected
 * numbers can be worked out by hand. Properties leave through BaseSettings as an ordered list of
 * keys and values and return through SetBaseSettings, usually by way of the text form. An absent
 * key can leave its property as it was, so the reading tests set a starting value first. The last
 * two groups call static functions and need no encoder.
 */
#include "engine/BarcodeBase.h"

#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/ResourceLocator.h"
#include "support/ApplicationFonts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using BaseTest = TestSupport::ApplicationFontsSuite;

// An encoder of a given size and automatic text size.
class SizedEncoder : public BarcodeBase {
public:
    // The automatic size defaults to 9, which the plain base class also gives, so tests that must
    // see the override at work pass another number, such as 6 or 20.5.
    SizedEncoder(double width = 0, double height = 0, double autoSize = 9)
        : mWidth(width), mHeight(height), mAutoSize(autoSize)
    {
    }
    // The pixel and millimetre sizes are derived from these two overrides; tests that look only at
    // properties leave them at zero.
    double MillimeterWidth() override { return mWidth; }
    double MillimeterHeight() override { return mHeight; }

protected:
    // TextSize returns this while sizing is automatic, and also when no positive size has been
    // set.
    double AutomaticTextSize() const override { return mAutoSize; }

private:
    double mWidth, mHeight, mAutoSize;
};

// Walks the list by index rather than by key, so a comparison also catches a wrong order or a
// repeated key.
QStringList Lines(const BarcodeSettings& s)
{
    QStringList lines;
    for (std::int64_t i = 0; i < s.Count(); ++i) lines << s.Key(i) + QStringLiteral(": ") + s.Value(i);
    return lines;
}

} // namespace

TEST_F(BaseTest, NewEncoderWritesTheCommonKeysInOrder)
{
    // The 6 comes back as "Text Size: 6.00000000": an automatic size is still written out as a
    // number, beside the flag that marks it automatic.
    SizedEncoder encoder(0, 0, 6);
    const auto settings = encoder.BaseSettings();
    const QStringList expected = {
        QStringLiteral("Color: CMYK"),
        QStringLiteral("Background: .000 .000 .000 .000"),
        QStringLiteral("Foreground: .000 .000 .000 1.000"),
        QStringLiteral("Human Readable: Yes"),
        QStringLiteral("Output DPI: 200"),
        QStringLiteral("Text Font: OCR-B"),
        QStringLiteral("Text Font Automatic Option: 1"),
        QStringLiteral("Text Size: 6.00000000"),
        QStringLiteral("Text Size Automatic: Yes"),
        QStringLiteral("Text Metric Kerning: Yes"),
        QStringLiteral("Transparent: No"),
    };
    EXPECT_EQ(Lines(*settings), expected);

    // The width adjustment is absent from the list above and appears, as the last key, once it has
    // been set to -2.
    encoder.SetWidthAdjustment(-2);
    EXPECT_EQ(Lines(*encoder.BaseSettings()).last(), QStringLiteral("Width Adjustment: -2"));

    // A model without a text form leaves the Color key out altogether. The cast is needed because
    // C++ does not convert an integer to an enumeration by itself.
    encoder.SetColorModel(static_cast<BarcodeBase::ColorModels>(5));
    EXPECT_FALSE(encoder.BaseSettings()->HasKey(QStringLiteral("Color")));
}

TEST_F(BaseTest, SettingsWrittenAndReadBackRestoreEveryProperty)
{
    // Apart from kerning, the source is given values that a new encoder does not have, so a
    // property lost on the way would show up in the target as its default.
    SizedEncoder source;
    source.SetColorModel(BarcodeBase::ColorModels::RGB);
    source.ColorBack()->SetSettings(QStringLiteral("#FFEE00"));
    source.ColorFront()->SetSettings(QStringLiteral("#102030"));
    source.SetHumanReadable(false);
    source.SetDPI(600);
    source.SetTextFontAutomaticOption(2);
    source.SetTextSizeAutomatic(false);
    source.SetTextSize(11);
    source.SetTransparent(true);
    source.SetWidthAdjustment(3);

    SizedEncoder target;
    const auto background = target.ColorBack(); // the existing colour object is changed
    // Going through ToString and FromString tests the written form of the values too, not just the
    // list in memory.
    target.SetBaseSettings(BarcodeSettings::FromString(source.BaseSettings()->ToString()));
    EXPECT_EQ(target.ColorModel(), BarcodeBase::ColorModels::RGB);
    EXPECT_EQ(background, target.ColorBack());
    EXPECT_EQ(target.ColorBack()->Settings(), source.ColorBack()->Settings());
    EXPECT_EQ(target.ColorFront()->Settings(), source.ColorFront()->Settings());
    EXPECT_FALSE(target.HumanReadable());
    EXPECT_EQ(target.DPI(), 600);
    EXPECT_EQ(target.TextFontAutomaticOption(), 2);
    // No font was set on the source; option 2 alone makes the answer OCR-A, where a new encoder
    // has OCR-B.
    EXPECT_TRUE(target.TextFont()->IsOCRA());
    EXPECT_FALSE(target.TextSizeAutomatic());
    EXPECT_DOUBLE_EQ(target.TextSize(), 11);
    // Reading clears kerning before it looks for the key, so this holds only because the source
    // wrote Yes.
    EXPECT_TRUE(target.TextMetricKerning());
    EXPECT_TRUE(target.Transparent());
    EXPECT_EQ(target.WidthAdjustment(), 3);
}

TEST_F(BaseTest, ReadingRules)
{
    struct Case {
        const char* text;
        std::int64_t dpi;
        BarcodeBase::ColorModels model;
        bool kerning;
        std::int64_t widthAdjustment;
    };
    using M = BarcodeBase::ColorModels;
    // Every row starts from 300 dpi, grayscale and an adjustment of 3, so it shows what a text
    // replaces and what it leaves alone. Numbers are read leniently: "72 dpi" gives 72, "many"
    // gives 0 and -1.7 drops its fraction to give -1. That 0 replaces the 300; it is not treated
    // as a missing key.
    const Case cases[] = {
        {"%SETTINGS\n", 300, M::Grayscale, false, 3}, // kerning cleared first
        {"%SETTINGS\n% color: cmyk\n% text metric kerning: yes\n", 300, M::CMYK, true, 3},
        {"%SETTINGS\n% Color: Lab\n", 300, M::Grayscale, false, 3}, // unknown model text
        {"%SETTINGS\n% Output DPI: -300\n", 300, M::Grayscale, false, 3},
        {"%SETTINGS\n% Output DPI: 300.9\n", 300, M::Grayscale, false, 3},
        {"%SETTINGS\n% Output DPI: 150\n% Output DPI: 72 dpi\n", 72, M::Grayscale, false, 3}, // last wins
        {"%SETTINGS\n% Output DPI: many\n% Width Adjustment: -1.7\n", 0, M::Grayscale, false, -1},
    };
    for (const Case& c : cases) {
        SizedEncoder encoder;
        encoder.SetDPI(300);
        encoder.SetColorModel(M::Grayscale);
        encoder.SetWidthAdjustment(3);
        encoder.SetBaseSettings(BarcodeSettings::FromString(c.text));
        EXPECT_EQ(encoder.DPI(), c.dpi) << c.text;
        EXPECT_EQ(encoder.ColorModel(), c.model) << c.text;
        EXPECT_EQ(encoder.TextMetricKerning(), c.kerning) << c.text;
        EXPECT_EQ(encoder.WidthAdjustment(), c.widthAdjustment) << c.text;
    }
    SizedEncoder encoder;
    // Null settings change nothing, unlike an empty list, which would have cleared kerning.
    encoder.SetBaseSettings(nullptr);
    EXPECT_TRUE(encoder.TextMetricKerning());
}

TEST_F(BaseTest, UnknownTextFontKeepsThePreviousFont)
{
    SizedEncoder encoder;
    // Option 0 lets the chosen font show; under the default option 1 the encoder would answer
    // OCR-B whatever had been read.
    encoder.SetTextFontAutomaticOption(0);
    encoder.SetBaseSettings(BarcodeSettings::FromString("%SETTINGS\n% Text Font: OCR-A\n"));
    ASSERT_TRUE(encoder.TextFont()->IsOCRA());
    encoder.SetBaseSettings(
        BarcodeSettings::FromString("%SETTINGS\n% Text Font: No Such Face (PostScript: NoSuchFace-Regular)\n"));
    EXPECT_TRUE(encoder.TextFont()->IsOCRA());
}

TEST_F(BaseTest, TextFontAndSizeChoices)
{
    SizedEncoder encoder(0, 0, 20.5);
    // With OCR-A as the chosen font, options 1 and 3 must override it to give OCR-B, while 0 and
    // the out-of-table 7 leave OCR-A in place.
    encoder.SetTextFont(ZephralFont::OCRA());
    const struct {
        std::int64_t option;
        bool ocrA;
    } fonts[] = {{0, true}, {1, false}, {2, true}, {3, false}, {7, true}};
    for (const auto& f : fonts) {
        encoder.SetTextFontAutomaticOption(f.option);
        EXPECT_EQ(encoder.TextFont()->IsOCRA(), f.ocrA) << f.option;
        EXPECT_EQ(encoder.TextFont()->IsOCRB(), !f.ocrA) << f.option;
    }
    // With no chosen font to return, option 0 falls back to OCR-B instead of handing out null.
    encoder.SetTextFont(nullptr);
    encoder.SetTextFontAutomaticOption(0);
    EXPECT_TRUE(encoder.TextFont()->IsOCRB());

    EXPECT_DOUBLE_EQ(encoder.TextSize(), 20.5);
    encoder.SetTextSizeAutomatic(false);
    EXPECT_DOUBLE_EQ(encoder.TextSize(), 20.5); // no positive size chosen
    // A negative size counts as not chosen, so the automatic 20.5 still applies although automatic
    // sizing is off.
    encoder.SetTextSize(-4);
    EXPECT_DOUBLE_EQ(encoder.TextSize(), 20.5);
    encoder.SetTextSize(11);
    EXPECT_DOUBLE_EQ(encoder.TextSize(), 11);
    EXPECT_DOUBLE_EQ(BarcodeBase().TextSize(), 9);
}

TEST_F(BaseTest, Background)
{
    // Transparent drops a white background but not the "80" one. The last two hex digits act as
    // alpha: with 00 there, nothing is painted even when the transparent flag is off.
    const struct {
        const char* color;
        bool transparent;
        bool painted;
    } cases[] = {
        {"#FFFFFF", false, true},    {"#FFFFFF", true, false},    {"80", true, true},
        {"#FFFFFF00", false, false}, {"#00000000", false, false},
    };
    for (const auto& c : cases) {
        SizedEncoder encoder;
        encoder.ColorBack()->SetSettings(QString::fromLatin1(c.color));
        encoder.SetTransparent(c.transparent);
        EXPECT_EQ(encoder.HasBackground(), c.painted) << c.color << " " << c.transparent;
    }
    EXPECT_TRUE(SizedEncoder().HasBackground());
    SizedEncoder none;
    // The setter accepts null; the exception comes later, when the colour is needed to judge the
    // background or to write the settings.
    none.SetColorBack(nullptr);
    EXPECT_THROW(none.HasBackground(), Platform::NilObjectException);
    EXPECT_THROW(none.BaseSettings(), Platform::NilObjectException);
}

TEST_F(BaseTest, PixelSizes)
{
    // Pixels are mm * dpi / 25.4 rounded up: 10 mm at 200 dpi is 78.74, so 79, while 7.62 mm at
    // 300 dpi is exactly 90 and must not become 91.
    const struct {
        double mm;
        std::int64_t dpi;
        std::int64_t pixels;
    } cases[] = {{10, 200, 79}, {7.62, 300, 90}, {38.1, 300, 450}, {25.4, 0, 0}, {0, 300, 0}};
    for (const auto& c : cases) {
        SizedEncoder encoder(c.mm, c.mm * 2);
        encoder.SetDPI(c.dpi);
        EXPECT_EQ(encoder.PixelWidth(), c.pixels) << c.mm << " mm at " << c.dpi;
        EXPECT_EQ(encoder.PixelSize().width(), static_cast<double>(c.pixels));
    }
    // At the default 200 dpi, 20 mm is 157.48 pixels, hence 158.
    SizedEncoder encoder(10, 20);
    EXPECT_EQ(encoder.PixelHeight(), 158);
    EXPECT_EQ(encoder.MillimeterSize(), QSizeF(10, 20));
    // A negative resolution does not take effect; the encoder stays at 200.
    encoder.SetDPI(-5);
    EXPECT_EQ(encoder.DPI(), 200);
}

TEST(PixelsOf, CeilingOfTheLengthAtTheResolutionForgivingARoundingHair)
{
    // The forgiven excess cannot be proportional to the length: 1.6e-7 of a pixel is dropped at 25
    // pixels, yet 3e-7 counts at 300, though it is the smaller share. Eight decimals of a
    // millimetre are off by at most 5e-9 mm, or 2.4e-7 of a pixel at 1,200 dpi. NaN has to be
    // caught before the conversion, since casting it to an integer is undefined in C++.
    const struct {
        double mm;
        std::int64_t dpi;
        std::int64_t pixels;
    } cases[] = {
        {25.4, 300, 300},               // exactly 300
        {25.4 * (1 + 1e-12), 300, 300}, // 3e-10 pixel over: forgiven
        {25.4 * (1 + 1e-9), 300, 301},  // 3e-7 pixel over: one more
        {0.05, 600, 2},                 // 1.18 pixels
        // 1.5 pt written to eight decimals (.52916667 mm): 25.0000002 pixels
        // at 1,200 dpi, the 25 of the 1.5 pt it was written from.
        {0.52916667, 1200, 25},
        {1.5 * 25.4 / 72, 1200, 25},
        {0.52916670, 1200, 26}, // 1.4e-6 pixel over: more than the written decimals reach
        {10, 0, 0},
        {std::nan(""), 300, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(BarcodeBase::PixelsOf(c.mm, c.dpi), c.pixels) << c.mm << " mm at " << c.dpi;

    // The length arrives as a callable so that exceptions thrown while measuring can be handled
    // inside. A nil object or an illegal cast counts as 0 pixels; an invalid argument still
    // reaches the caller.
    EXPECT_EQ(BarcodeBase::MeasuredPixels([] { return 10.0; }, 200), 79);
    // The explicit return type is required: a lambda that only throws would otherwise be deduced
    // as returning void.
    const auto noObject = []() -> double { throw Platform::NilObjectException(QStringLiteral("none")); };
    const auto wrongCast = []() -> double { throw Platform::IllegalCastException(QStringLiteral("cast")); };
    const auto badValue = []() -> double { throw Platform::InvalidArgumentException(QStringLiteral("bad")); };
    EXPECT_EQ(BarcodeBase::MeasuredPixels(noObject, 200), 0);
    EXPECT_EQ(BarcodeBase::MeasuredPixels(wrongCast, 200), 0);
    EXPECT_THROW(BarcodeBase::MeasuredPixels(badValue, 200), Platform::InvalidArgumentException);
}

// The bar width adjustment takes one dot less than a module covers either way:
// a module of 0.254 mm is 3 dots at 300 dpi, 6 at 600, 0.72 at 72; 0.33 mm is
// 3.9 dots at 300 and 1.016 mm 12; a module of exactly 3 dots, written with a
// rounding excess, is still 3.
TEST(WidthAdjustmentSteps, OneDotLessThanAModuleCovers)
{
    // A part-covered dot counts as a whole one before the one is taken off: 0.33 mm at 300 dpi is
    // 3.9 dots, so 4 - 1 = 3. At 72 dpi, 0.72 becomes 1 - 1 = 0. A zero or negative resolution
    // gives 0, not -1.
    const struct {
        double xDimension;
        std::int64_t dpi;
        std::int64_t steps;
    } cases[] = {
        {0.254, 300, 2},  {0.254, 600, 5},  {0.254, 72, 0},
        {0.33, 300, 3},   {1.016, 300, 11}, {0.33, 0, 0},
        {0.254, -300, 0}, {0.1905, 400, 2}, {3 * 25.4 / 300 + 1e-12, 300, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarcodeBase::WidthAdjustmentSteps(c.xDimension, c.dpi), c.steps) << c.xDimension << " " << c.dpi;
    }
}
