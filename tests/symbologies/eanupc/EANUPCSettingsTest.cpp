// Settings lists of the four encoders: their entries, and every property read back.
#include "EANUPCTestSupport.h"

#include "engine/BarcodeSettings.h"
#include "engine/TextMeasurement.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"

#include <QRegularExpression>
#include <cmath>
#include <memory>

namespace {

using namespace EANUPCTest;
using Settings = Fixture;

// The entries after the common ones.
QStringList OwnLines(BarcodeBase& encoder)
{
    const QStringList all = Lines(*encoder.SymbSettings());
    // indexOf with an expression accepts only a match of the whole line, so the trailing ".*" is
    // needed. Everything from the Symbology line to the end is kept.
    return all.mid(all.indexOf(QRegularExpression(QStringLiteral("Symbology: .*"))));
}

std::shared_ptr<BarcodeSettings> Parsed(const char* text)
{
    // Adds the heading line, so callers pass only entries, each written as "% Key: value" with its
    // own line end.
    return BarcodeSettings::FromString(QByteArray("%SETTINGS\n") + text);
}

TEST_F(Settings, OwnEntriesOfEachEncoder)
{
    ZephralEAN13 ean;
    ean.SetValue(QStringLiteral("4006381333931"));
    // Numbers are written with eight decimals and no zero before the point. An empty add-on is
    // still listed, while a bar height that hasn't been set has no entry.
    EXPECT_EQ(Joined(OwnLines(ean)),
              Joined(QStringList{"Symbology: EAN-13", "Value: 4006381333931", "Add-On: ", "X-Dimension: .33000000 mm",
                                 "Add-On Spacing: 7.00000000 X", "Light Margin Indicator: No"}));
    ean.SetBarHeight(30);
    ean.SetAddOn(QStringLiteral("12"));
    ean.LightMarginIndicator = true;
    EXPECT_EQ(Joined(OwnLines(ean)),
              Joined(QStringList{"Symbology: EAN-13", "Value: 4006381333931", "Add-On: 12", "X-Dimension: .33000000 mm",
                                 "Bar Height: 30.00000000 mm", "Add-On Spacing: 7.00000000 X",
                                 "Light Margin Indicator: Yes"}));

    ZephralEAN8 ean8;
    // EAN-8 has no add-on entries, and its switch uses the plural key.
    EXPECT_EQ(Joined(OwnLines(ean8)), Joined(QStringList{"Symbology: EAN-8", "Value: ", "X-Dimension: .33000000 mm",
                                                         "Light Margin Indicators: No"}));

    ZephralUPCA upc;
    // NDC, Strippable Indicator and Strippable are left out while off. The literal switch is
    // listed because it is on by default.
    EXPECT_EQ(Joined(OwnLines(upc)),
              Joined(QStringList{"Symbology: UPC-A", "Value: ", "Add-On: ", "X-Dimension: .33000000 mm",
                                 "Add-On Spacing: 9.00000000 X", "Light Margin Indicator: No",
                                 "Strippable Indicator Literal: Yes"}));
    upc.SetValue(QStringLiteral("03600029145"));
    // Has to follow SetValue, since a new value clears the display value.
    upc.SetDisplayValue(QStringLiteral("0 36000-29145 2"));
    upc.StrippableIndicator = true;
    upc.NDC = true;
    EXPECT_EQ(Joined(OwnLines(upc)),
              Joined(QStringList{"Symbology: UPC-A", "Value: 036000291452", "Display Value: 0 36000-29145 2",
                                 "Add-On: ", "X-Dimension: .33000000 mm", "Add-On Spacing: 9.00000000 X",
                                 "Light Margin Indicator: No", "NDC: Yes", "Strippable Indicator: Yes",
                                 "Strippable: No", "Strippable Indicator Literal: Yes"}));
    // Strippable is listed when it is on or when the indicator is on. Above, the indicator alone
    // brought out "Strippable: No". With both off the key disappears, and with Strippable on it
    // returns although the indicator is still off.
    upc.StrippableIndicator = false;
    EXPECT_FALSE(upc.SymbSettings()->HasKey(QStringLiteral("Strippable")));
    upc.Strippable = true;
    EXPECT_EQ(upc.SymbSettings()->Value(QStringLiteral("Strippable")), QStringLiteral("Yes"));

    ZephralUPCE upce;
    upce.SetValue(QStringLiteral("123456"));
    upce.SetXDimension(0.5);
    upce.SetBarHeight(12.5);
    // Six digits gain a leading 0 and a check digit. 123456 stands for 0 12345 00006, whose
    // weighted sum is 3 * 12 + 9 = 45, so the check digit is 5.
    EXPECT_EQ(Joined(OwnLines(upce)), Joined(QStringList{"Symbology: UPC-E", "Value: 01234565",
                                                         "X-Dimension: .50000000 mm", "Bar Height: 12.50000000 mm"}));
}

// Every property away from its default, written, parsed from text and read into
// a new encoder, gives the same list again.
TEST_F(Settings, WrittenSettingsRestoreEveryProperty)
{
    // Applied only to the encoder that is written. The one that reads starts from its defaults, so
    // a property that gets lost on the way shows up as a difference.
    const auto common = [](BarcodeBase& e) {
        e.SetColorModel(BarcodeBase::ColorModels::RGB);
        e.ColorFront()->SetSettings(QStringLiteral("#102030"));
        e.SetHumanReadable(false);
        e.SetDPI(600);
        e.SetTextFontAutomaticOption(2);
        e.SetTextSizeAutomatic(false);
        e.SetTextSize(11);
        e.SetTextMetricKerning(false);
        e.SetTransparent(true);
        e.SetWidthAdjustment(-2);
    };
    auto ean = std::make_shared<ZephralEAN13>();
    ean->SetValue(QStringLiteral("590123412345"));
    ean->SetAddOn(QStringLiteral("52495"));
    ean->SetAddOnSpacing(10.5);
    ean->SetXDimension(0.5);
    // Bar heights here are set after the X-dimension, because a height is judged against the
    // X-dimension in force at that moment.
    ean->SetBarHeight(12);
    ean->LightMarginIndicator = true;
    auto ean8 = std::make_shared<ZephralEAN8>();
    ean8->SetValue(QStringLiteral("9638507"));
    ean8->SetXDimension(0.3);
    ean8->SetBarHeight(7);
    ean8->LightMarginIndicators = true;
    auto upc = std::make_shared<ZephralUPCA>();
    upc->SetValue(QStringLiteral("03600029145"));
    upc->SetDisplayValue(QStringLiteral("0 36000-29145 2"));
    upc->SetAddOn(QStringLiteral("12"));
    upc->SetAddOnSpacing(11);
    upc->SetXDimension(0.6);
    upc->SetBarHeight(13);
    upc->LightMarginIndicator = true;
    // The guard text, BIPAD and strippable switches are turned on together and the literal is
    // turned off, so all of them differ from a new encoder.
    upc->BIPAD = upc->NDC = upc->TextUnderGuardBars = upc->StrippableIndicator = upc->Strippable = true;
    upc->StrippableIndicatorLiteral = false;
    auto upce = std::make_shared<ZephralUPCE>();
    upce->SetValue(QStringLiteral("425261"));
    upce->SetXDimension(0.264);
    upce->SetBarHeight(6);

    const struct {
        // Both encoders of a pair must be of the same type, since each class has its own keys.
        std::shared_ptr<BarcodeBase> written, read;
    } cases[] = {{ean, std::make_shared<ZephralEAN13>()},
                 {ean8, std::make_shared<ZephralEAN8>()},
                 {upc, std::make_shared<ZephralUPCA>()},
                 {upce, std::make_shared<ZephralUPCE>()}};
    for (const auto& c : cases) {
        common(*c.written);
        // Going through text, not handing the list over directly, puts the number format and the
        // parser into the round trip.
        const QByteArray text = c.written->SymbSettings()->ToString();
        c.read->SetSymbSettings(BarcodeSettings::FromString(text));
        EXPECT_EQ(Joined(Lines(*c.read->SymbSettings())), Joined(Lines(*c.written->SymbSettings())))
            << text.toStdString();
        // Equal lists show that the entries survived. Width and body show that the encoder that
        // was read also draws by them.
        EXPECT_EQ(c.read->MillimeterWidth(), c.written->MillimeterWidth());
        EXPECT_EQ(Body(*c.read), Body(*c.written));
    }
}

TEST_F(Settings, EntriesApplyInListOrder)
{
    // Bar height judged against the X-dimension in force when its entry comes.
    const struct {
        const char* text;
        // What the encoder holds afterwards. A refused entry changes nothing, so a height of 0
        // means none was set. 8 mm is refused at X 0.5, where it is 16 modules, but accepted at
        // 0.33, about 24 modules, and it then stays when X grows to 0.5. An X of 0.7 or "abc"
        // leaves 0.33, a number without "mm" is accepted, and of two entries with the same key the
        // later one wins.
        double x, height;
    } order[] = {
        {"% X-Dimension: 0.5 mm\n% Bar Height: 8 mm\n", 0.5, 0},
        {"% Bar Height: 8 mm\n% X-Dimension: 0.5 mm\n", 0.5, 8},
        {"% Bar Height: 5 mm\n", 0.33, 0},
        {"% X-Dimension: 0.7 mm\n", 0.33, 0},
        {"% X-Dimension: 0.264 mm\n% X-Dimension: 0.3\n", 0.3, 0},
        {"% x-dimension: abc\n", 0.33, 0},
    };
    for (const auto& c : order) {
        ZephralEAN13 a;
        ZephralEAN8 b;
        ZephralUPCA u;
        ZephralUPCE e;
        // All four encoders must give the same result. They are created inside the outer loop, so
        // each row starts from defaults.
        for (BarcodeBase* encoder : std::initializer_list<BarcodeBase*>{&a, &b, &u, &e}) {
            encoder->SetSymbSettings(Parsed(c.text));
            EXPECT_EQ(encoder->XDimension(), c.x) << c.text;
            EXPECT_EQ(encoder->BarHeight(), c.height) << c.text;
        }
    }

    // Switches: only "Yes" (any case) is on; a missing key leaves the switch alone.
    const struct {
        const char* text;
        bool expected;
    } switches[] = {{"% Light Margin Indicator: yes\n", true},
                    {"% Light Margin Indicator: True\n", false},
                    {"% Light Margin Indicator: No\n", false},
                    {"% Light Margin Indicator: \n", false},
                    {"% Human Readable: No\n", true}};
    for (const auto& c : switches) {
        ZephralEAN13 ean;
        ZephralUPCA upc;
        // Both switches start on, so the rows that expect false prove that an entry turned them
        // off, and the last row, which lacks the key, proves that they were left alone.
        ean.LightMarginIndicator = upc.LightMarginIndicator = true;
        ean.SetSymbSettings(Parsed(c.text));
        upc.SetSymbSettings(Parsed(c.text));
        EXPECT_EQ(ean.LightMarginIndicator, c.expected) << c.text;
        EXPECT_EQ(upc.LightMarginIndicator, c.expected) << c.text;
    }

    // A display value before the value is cleared by it.
    ZephralUPCA upc;
    // This is why a written list has Value ahead of Display Value: in the opposite order the
    // display value would be lost on reading.
    upc.SetSymbSettings(Parsed("% Display Value: 0 36000-29145 2\n% Value: 036000291452\n"));
    EXPECT_EQ(upc.Value(), QStringLiteral("036000291452"));
    EXPECT_EQ(upc.DisplayValue(), QString());
    upc.Strippable = true;
    // The list lacks the key "Strippable", so that switch keeps its value. The longer key
    // "Strippable Indicator" must not be taken for it.
    upc.SetSymbSettings(Parsed("% Strippable Indicator: Yes\n"));
    EXPECT_TRUE(upc.Strippable);
    EXPECT_TRUE(upc.StrippableIndicator);

    ZephralEAN8 ean8;
    ean8.LightMarginIndicators = true;
    ean8.SetSymbSettings(Parsed("% Light Margin Indicator: Yes\n% Value: 1234567\n"));
    // Seven digits are completed on reading too: 3 * (1 + 3 + 5 + 7) + 2 + 4 + 6 = 60, so the
    // check digit is 0.
    EXPECT_EQ(ean8.Value(), QStringLiteral("12345670"));
    EXPECT_TRUE(ean8.LightMarginIndicators) << "only the plural key names the EAN-8 switch";
}

TEST_F(Settings, NoListRaisesAfterTheCommonStep)
{
    ZephralEAN13 a;
    ZephralEAN8 b;
    ZephralUPCA u;
    ZephralUPCE e;
    for (BarcodeBase* encoder : std::initializer_list<BarcodeBase*>{&a, &b, &u, &e}) {
        // A null list must raise this exception type. Returning quietly or raising another type
        // fails the test.
        EXPECT_THROW(encoder->SetSymbSettings(nullptr), Platform::NilObjectException);
    }
}

TEST_F(Settings, SizesInMillimetres)
{
    const double X = 0.33;
    // Extra width that the strippable indicator adds to a UPC-A symbol, in millimetres.
    const double strip = 7.62 + std::sqrt(3.0) * 0.396875;
    const struct {
        const char* kind;
        const char* addOn;
        // Widths are whole modules times X. EAN-8 has 7 + 67 + 7 = 81 and UPC-E 9 + 51 + 7 = 67.
        // UPC-A with five add-on digits and a spacing of 12 has 9 + 95 + 12 + 47 + 7 = 170, which
        // is 56.1 mm.
        double spacing, x, width;
        bool strippable;
    } cases[] = {
        {"EAN-13", "", 7, X, 37.29, false},        {"EAN-13", "12", 7, X, 46.2, false},
        {"EAN-13", "52495", 7, X, 55.11, false},   {"EAN-8", "", 0, X, 26.73, false},
        {"UPC-A", "", 9, X, 37.29, false},         {"UPC-A", "12", 9, X, 46.2, false},
        {"UPC-A", "52495", 12, X, 56.1, false},    {"UPC-A", "", 9, X, 37.29 + strip, true},
        {"UPC-A", "12", 9, X, 46.2 + strip, true}, {"UPC-E", "", 0, X, 22.11, false},
        {"UPC-E", "", 0, 0.264, 17.688, false},    {"UPC-E", "", 0, 0.66, 44.22, false},
    };
    // No value is set on these encoders: the width follows from the kind, the add-on, its spacing,
    // X and the indicator alone.
    for (const auto& c : cases) {
        std::unique_ptr<BarcodeBase> e;
        const QString kind = QString::fromLatin1(c.kind);
        if (kind == QLatin1String("EAN-13")) {
            auto ean = std::make_unique<ZephralEAN13>();
            ean->SetAddOn(QString::fromLatin1(c.addOn));
            ean->SetAddOnSpacing(c.spacing);
            e = std::move(ean);
        } else if (kind == QLatin1String("UPC-A")) {
            auto upc = std::make_unique<ZephralUPCA>();
            upc->SetAddOn(QString::fromLatin1(c.addOn));
            upc->SetAddOnSpacing(c.spacing);
            upc->StrippableIndicator = c.strippable;
            e = std::move(upc);
        } else if (kind == QLatin1String("EAN-8")) {
            e = std::make_unique<ZephralEAN8>();
        } else {
            e = std::make_unique<ZephralUPCE>();
        }
        e->SetXDimension(c.x);
        EXPECT_NEAR(e->MillimeterWidth(), c.width, 1e-9) << c.kind << " " << c.addOn;
        // The DPI isn't set, so 200 is the default. A started pixel counts in full: 37.29 / 25.4 *
        // 200 = 293.6 gives 294. The small subtraction keeps a rounding error just above a whole
        // number from adding a pixel.
        EXPECT_EQ(e->PixelWidth(), static_cast<std::int64_t>(std::ceil(c.width / 25.4 * 200 - 1e-8)));
    }
    EXPECT_NEAR(strip, 8.3074, 1e-4);
}

TEST_F(Settings, HeightsMakeRoomForTheText)
{
    const ZephralFont::Ptr ocrb = ZephralFont::OCRB();
    ASSERT_TRUE(ocrb);
    const double X = 0.33;
    // The characters measured differ by symbology because the margin signs may be taller than
    // digits: ">" for EAN-13 and UPC-A, "<>" for EAN-8, digits alone for UPC-E.
    const double t = PictureFunctions::TextHeightMeasurement(QStringLiteral("0123456789>"), ocrb, 9, 600);
    const double t8 = PictureFunctions::TextHeightMeasurement(QStringLiteral("0123456789<>"), ocrb, 9, 600);
    const double tE = PictureFunctions::TextHeightMeasurement(QStringLiteral("0123456789"), ocrb, 9, 600);
    // The height formulas below hold only if the text reaches past the guards. Otherwise the
    // guards would mark the bottom.
    ASSERT_GT(t, 4 * X) << "the digits reach below the guard bars";

    ZephralEAN13 ean;
    // The text starts 4 modules above the foot of the guards. Digit bars end 5 modules above it,
    // which leaves a gap of one module.
    EXPECT_NEAR(ean.MillimeterHeight(), 24.5 - 4 * X + t, 1e-9);
    ean.SetHumanReadable(false);
    EXPECT_NEAR(ean.MillimeterHeight(), 24.5 - 4 * X + t, 1e-9) << "the text zone stays";
    ZephralEAN8 ean8;
    EXPECT_NEAR(ean8.MillimeterHeight(), 19.9 - 4 * X + t8, 1e-9);
    ZephralUPCE upce;
    EXPECT_NEAR(upce.MillimeterHeight(), 24.5 - 4 * X + tE, 1e-9);
    ZephralUPCA upc;
    EXPECT_NEAR(upc.MillimeterHeight(), 24.5 - 4 * X + t, 1e-9);
    upc.TextUnderGuardBars = true;
    // Below the guards the text no longer overlaps them and keeps a gap of one module, so the
    // symbol is 5 modules, or 1.65 mm, taller than before.
    EXPECT_NEAR(upc.MillimeterHeight(), 24.5 + X + t, 1e-9);
    upc.SetXDimension(0.66);
    // Doubling X from 0.33 to 0.66 doubles the text size from 9 to 18 and the default bar height
    // from 24.5 to 49.
    const double t2 = PictureFunctions::TextHeightMeasurement(QStringLiteral("0123456789>"), ocrb, 18, 600);
    EXPECT_NEAR(upc.MillimeterHeight(), 49 + 0.66 + t2, 1e-9) << "the bars and the text scale with X";

    // With the strippable indicator and short bars, the triangle and its word set the height.
    ZephralUPCA strip;
    strip.SetBarHeight(6.6);
    strip.StrippableIndicator = true;
    const double sU = PictureFunctions::TextSizeForMaxHeight(QStringLiteral("UPC"), ocrb, 4.7625, 1200);
    // The word adds its width, not its height, to the height of the symbol.
    const double u = PictureFunctions::StringWidthAsMeasurement(QStringLiteral("UPC"), ocrb, sU, 600);
    // 7.62 * sqrt(3) / 2 = 6.599 is the height of an equilateral triangle with sides of 7.62 mm,
    // and 1.4 times that is 9.239. As t is more than 4 X, t + X is the larger term of the maximum.
    EXPECT_NEAR(strip.MillimeterHeight(), std::max(5 * X, t + X) + 1.4 * std::sqrt(3.0) / 2 * 7.62 + u, 1e-9);
    // Confirms that the indicator sets the height here, not the 6.6 mm bars with their text.
    EXPECT_GT(strip.MillimeterHeight(), 6.6 + t);
}

} // namespace
