/*
 * Checks the properties, settings and reported sizes of the five DataBar encoders for 13-digit
 * values, without drawing a symbol. Values go in through the setters or as key and text pairs in a
 * BarcodeSettings, and the tests read back what the encoder kept: an out-of-range number falls to
 * a default or limit, and a rejected value leaves the value empty. Settings written by one encoder
 * are applied to another to show that the text form carries the state. The last test derives
 * widths and heights in millimetres from module counts and font measurements, so the fixture loads
 * the fonts before the first test runs.
 */
#include "DataBarTestUtil.h"
#include "engine/TextMeasurement.h"
#include "platform/Errors.h"
#include "symbologies/databar/ZephralDataBarLimited.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarStacked.h"
#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarTruncated.h"

#include <gtest/gtest.h>

#include <memory>

using namespace DataBar;

namespace {

// Keeps the order and any repeated key, so comparing the list checks the sequence in which
// settings were written as well as their names.
QStringList Keys(const BarcodeSettings& s)
{
    QStringList keys;
    for (std::int64_t i = 0; i < s.Count(); ++i) keys << s.Key(i);
    return keys;
}

// Compares keys exactly, case included, and returns the first match. A key that is not there gives
// "<absent>", which a test can tell from a key whose value is empty.
QString ValueOf(const BarcodeSettings& s, const char* key)
{
    for (std::int64_t i = 0; i < s.Count(); ++i) {
        if (s.Key(i) == QLatin1String(key)) return s.Value(i);
    }
    return QStringLiteral("<absent>");
}

// Adds the pairs in the order listed. Nothing is merged here, so a test can pass the same key
// twice to see which entry counts.
BarcodeSettings Settings(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    BarcodeSettings s;
    for (const auto& [k, v] : entries) s.Add(QString::fromLatin1(k), QString::fromLatin1(v));
    return s;
}

class DataBarEncoders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DataBarTest::LoadFonts(); }
};

} // namespace

// The rules common to all five encoders run through the base pointer; the first-digit rule of
// Limited is checked apart at the end.
TEST_F(DataBarEncoders, ValueAndXDimensionRules)
{
    std::vector<std::unique_ptr<DataBarEncoder>> encoders;
    encoders.push_back(std::make_unique<ZephralDataBarOmnidirectional>());
    encoders.push_back(std::make_unique<ZephralDataBarTruncated>());
    encoders.push_back(std::make_unique<ZephralDataBarStacked>());
    encoders.push_back(std::make_unique<ZephralDataBarStackedOmnidirectional>());
    encoders.push_back(std::make_unique<ZephralDataBarLimited>());
    for (auto& e : encoders) {
        EXPECT_EQ(e->Value(), QString());
        EXPECT_EQ(e->XDimension(), 0.254);
        EXPECT_FALSE(e->LinkageFlag());
        // Thirteen digits are kept and the 14th character is replaced by the check digit, even
        // when it is no digit: for 1234567890123 the sum is 29 x 3 + 22 = 109, so X becomes 1.
        e->SetValue(QStringLiteral("1234567890123X"));
        EXPECT_EQ(e->Value(), QStringLiteral("12345678901231"));
        e->SetValue(QStringLiteral("123456789012"));
        EXPECT_EQ(e->Value(), QString()) << "a rejected value empties the value";
        e->SetXDimension(1.016);
        EXPECT_EQ(e->XDimension(), 1.016);
        // The X-dimension is 1.016 at this point, so reading 0.254 shows that a value out of range
        // goes back to the default and does not leave the earlier one in place. 0.25 itself is
        // accepted, as the size test relies on.
        e->SetXDimension(0.2499);
        EXPECT_EQ(e->XDimension(), 0.254);
        // These symbols take no bar height; the property reads 0 whatever is set.
        e->SetBarHeight(10);
        EXPECT_EQ(e->BarHeight(), 0);
    }
    ZephralDataBarLimited limited;
    // Limited takes a 13-digit value only when it begins with 0 or 1. The omnidirectional symbol
    // takes the same digits: 2 x 3 = 6 gives check digit 4.
    limited.SetValue(QStringLiteral("2000000000000"));
    EXPECT_EQ(limited.Value(), QString());
    ZephralDataBarOmnidirectional omni;
    omni.SetValue(QStringLiteral("2000000000000"));
    EXPECT_EQ(omni.Value(), QStringLiteral("20000000000004"));
}

TEST_F(DataBarEncoders, SymbolHeightLimits)
{
    ZephralDataBarOmnidirectional omni;
    ZephralDataBarTruncated truncated;
    ZephralDataBarStackedOmnidirectional stackedOmni;
    ZephralDataBarLimited limited;
    EXPECT_EQ(omni.SymbolHeight(), 33);
    EXPECT_EQ(truncated.SymbolHeight(), 13);
    EXPECT_EQ(stackedOmni.SymbolHeight(), 69);
    EXPECT_EQ(limited.SymbolHeight(), 10);
    struct Case {
        double given, omni, truncated, stackedOmni, limited;
    };
    // Heights are in modules. Each symbol raises a smaller height to its minimum of 33, 13, 69 or
    // 10, and the truncated one also stops at 33: 20 gives 33, 20, 69 and 20, while 40 gives 40,
    // 33, 69 and 40. The other three keep even 500.
    const Case cases[] = {{0, 33, 13, 69, 10},     {5, 33, 13, 69, 10},          {20, 33, 20, 69, 20},
                          {40, 40, 33, 69, 40},    {99.5, 99.5, 33, 99.5, 99.5}, {207, 207, 33, 207, 207},
                          {500, 500, 33, 500, 500}};
    for (const Case& c : cases) {
        omni.SetSymbolHeight(c.given);
        truncated.SetSymbolHeight(c.given);
        stackedOmni.SetSymbolHeight(c.given);
        limited.SetSymbolHeight(c.given);
        EXPECT_EQ(omni.SymbolHeight(), c.omni) << c.given;
        EXPECT_EQ(truncated.SymbolHeight(), c.truncated) << c.given;
        EXPECT_EQ(stackedOmni.SymbolHeight(), c.stackedOmni) << c.given;
        EXPECT_EQ(limited.SymbolHeight(), c.limited) << c.given;
    }
}

TEST_F(DataBarEncoders, OwnSettingsOfNewEncoders)
{
    struct Case {
        std::unique_ptr<DataBarEncoder> encoder;
        const char* symbology;
        // Null for the stacked symbol, which writes no "Symbol Height" key at all.
        const char* height;
    };
    Case cases[] = {
        {std::make_unique<ZephralDataBarOmnidirectional>(), "DataBar Omnidirectional", "33.00000000X"},
        {std::make_unique<ZephralDataBarTruncated>(), "DataBar Truncated", "13.00000000X"},
        {std::make_unique<ZephralDataBarStacked>(), "DataBar Stacked", nullptr},
        {std::make_unique<ZephralDataBarStackedOmnidirectional>(), "DataBar Stacked Omnidirectional", "69.00000000X"},
        {std::make_unique<ZephralDataBarLimited>(), "DataBar Limited", "10.00000000X"},
    };
    // By reference, because a Case owns its encoder through a unique_ptr and cannot be copied.
    for (Case& c : cases) {
        BarcodeSettings s;
        c.encoder->AppendOwnSettings(s);
        // The order matters: the height, where there is one, stands between the X-dimension and
        // the linkage flag.
        QStringList expectedKeys{"Symbology", "Value", "X-Dimension"};
        if (c.height) expectedKeys << "Symbol Height";
        expectedKeys << "Linkage Flag";
        EXPECT_EQ(Keys(s), expectedKeys) << c.symbology;
        EXPECT_EQ(ValueOf(s, "Symbology"), QString::fromLatin1(c.symbology));
        EXPECT_EQ(ValueOf(s, "Value"), QString());
        EXPECT_EQ(ValueOf(s, "X-Dimension"), QStringLiteral("0.25400000 mm"));
        if (c.height) {
            EXPECT_EQ(ValueOf(s, "Symbol Height"), QString::fromLatin1(c.height));
        }
        EXPECT_EQ(ValueOf(s, "Linkage Flag"), QStringLiteral("No"));
    }
}

TEST_F(DataBarEncoders, SettingsReadBack)
{
    ZephralDataBarLimited limited;
    limited.SetValue(QStringLiteral("0950110153001"));
    limited.SetXDimension(0.33);
    // Numbers are written with eight decimals, so the ninth is lost on the way: 12.123456789 comes
    // back as 12.12345679.
    limited.SetSymbolHeight(12.123456789);
    limited.SetLinkageFlag(true);
    BarcodeSettings written;
    limited.AppendOwnSettings(written);
    ZephralDataBarLimited copy;
    copy.ApplyOwnSettings(written);
    EXPECT_EQ(copy.Value(), QStringLiteral("09501101530010"));
    EXPECT_DOUBLE_EQ(copy.XDimension(), 0.33);
    EXPECT_NEAR(copy.SymbolHeight(), 12.12345679, 1e-12);
    EXPECT_TRUE(copy.LinkageFlag());

    // Case-insensitive keys and "Yes"; numbers read from the start of the text.
    ZephralDataBarTruncated truncated;
    truncated.ApplyOwnSettings(Settings(
        {{"linkage flag", "yes"}, {"x-dimension", "0.33 mm"}, {"symbol height", "20X"}, {"VALUE", "0001234567890"}}));
    EXPECT_TRUE(truncated.LinkageFlag());
    EXPECT_DOUBLE_EQ(truncated.XDimension(), 0.33);
    EXPECT_EQ(truncated.SymbolHeight(), 20);
    EXPECT_EQ(truncated.Value(), QStringLiteral("00012345678905"));

    // Every entry here replaces a setting made just above. "True" is not "Yes" and clears the
    // flag, 2 mm is out of range and gives 0.254, and a height without a leading number ends at
    // the minimum of 13. No "Value" entry is given, so the value stays.
    truncated.ApplyOwnSettings(Settings({{"Linkage Flag", "True"}, {"X-Dimension", "2 mm"}, {"Symbol Height", "mm"}}));
    EXPECT_FALSE(truncated.LinkageFlag());
    EXPECT_EQ(truncated.XDimension(), 0.254);
    EXPECT_EQ(truncated.SymbolHeight(), 13);
    EXPECT_EQ(truncated.Value(), QStringLiteral("00012345678905")) << "absent keys leave their property";

    // The later of two entries wins, even when it empties the value; fewer
    // than 13 digits are completed with zeros, as the editor's field does
    // (1200000000000: 1 x 3 + 2 x 1 = 5, check digit 5).
    truncated.ApplyOwnSettings(Settings({{"Value", "0001234567890"}, {"Value", "12"}}));
    EXPECT_EQ(truncated.Value(), QStringLiteral("12000000000005"));
    // Fifteen digits are too many and, unlike too few, are not adapted. The valid entry before
    // them does not survive.
    truncated.ApplyOwnSettings(Settings({{"Value", "0001234567890"}, {"Value", "123456789012345"}}));
    EXPECT_EQ(truncated.Value(), QString());

    // An omnidirectional height of 50 becomes 33 on the truncated symbol; the
    // stacked symbol has no height to take.
    ZephralDataBarOmnidirectional omni;
    omni.SetSymbolHeight(50);
    BarcodeSettings omniSettings;
    omni.AppendOwnSettings(omniSettings);
    truncated.ApplyOwnSettings(omniSettings);
    EXPECT_EQ(truncated.SymbolHeight(), 33);
    ZephralDataBarStacked stacked;
    stacked.ApplyOwnSettings(omniSettings);
    BarcodeSettings stackedSettings;
    stacked.AppendOwnSettings(stackedSettings);
    EXPECT_EQ(ValueOf(stackedSettings, "Symbol Height"), QStringLiteral("<absent>"));
}

TEST_F(DataBarEncoders, FullSettingsFollowTheCommonOnes)
{
    ZephralDataBarOmnidirectional omni;
    const std::shared_ptr<BarcodeSettings> s = omni.SymbSettings();
    ASSERT_TRUE(s);
    // The encoder's own five settings come last, after the ones common to barcodes, which begin
    // with "Color".
    const QStringList keys = Keys(*s);
    // Has to stop the test here, since taking the last five keys below needs at least five.
    ASSERT_GE(keys.size(), 5);
    EXPECT_EQ(keys.mid(keys.size() - 5),
              (QStringList{"Symbology", "Value", "X-Dimension", "Symbol Height", "Linkage Flag"}));
    EXPECT_EQ(keys.first(), QStringLiteral("Color"));
    EXPECT_EQ(ValueOf(*s, "Text Size"), QStringLiteral("6.00000000")) << "automatic DataBar text size";

    omni.SetValue(QStringLiteral("0001234567890"));
    omni.SetXDimension(0.3);
    omni.SetSymbolHeight(45.5);
    omni.SetLinkageFlag(true);
    // A common setting, changed so that the copy proves both groups are applied.
    omni.SetHumanReadable(false);
    ZephralDataBarOmnidirectional copy;
    copy.SetSymbSettings(omni.SymbSettings());
    EXPECT_EQ(copy.Value(), QStringLiteral("00012345678905"));
    EXPECT_DOUBLE_EQ(copy.XDimension(), 0.3);
    EXPECT_DOUBLE_EQ(copy.SymbolHeight(), 45.5);
    EXPECT_TRUE(copy.LinkageFlag());
    EXPECT_FALSE(copy.HumanReadable());

    // Null is refused before anything changes, so the value read next is still the copied one.
    EXPECT_THROW(copy.SetSymbSettings(nullptr), Platform::NilObjectException);
    EXPECT_EQ(copy.Value(), QStringLiteral("00012345678905"));
}

TEST_F(DataBarEncoders, SizesInMillimetres)
{
    struct Case {
        std::unique_ptr<DataBarEncoder> encoder;
        // x is in millimetres and height in modules; the last two are the expected millimetres.
        // The widths are 96 modules for omnidirectional and truncated, 50 for both stacked symbols
        // and 74 for Limited: 96 x 0.254 = 24.384 and 33 x 0.254 = 8.382.
        double x, height, width, millimetreHeight;
    };
    Case cases[] = {
        {std::make_unique<ZephralDataBarOmnidirectional>(), 0.254, 33, 24.384, 8.382},
        {std::make_unique<ZephralDataBarOmnidirectional>(), 1.016, 200, 97.536, 203.2},
        {std::make_unique<ZephralDataBarTruncated>(), 0.254, 13, 24.384, 3.302},
        {std::make_unique<ZephralDataBarStacked>(), 0.254, 0, 12.7, 3.302},
        {std::make_unique<ZephralDataBarStacked>(), 1.016, 0, 50.8, 13.208},
        {std::make_unique<ZephralDataBarStackedOmnidirectional>(), 0.25, 69, 12.5, 17.25},
        {std::make_unique<ZephralDataBarLimited>(), 0.254, 10, 18.796, 2.54},
    };
    for (Case& c : cases) {
        DataBarEncoder& e = *c.encoder;
        // Without this the text band would add to the height, and a wide text could set the width.
        e.SetHumanReadable(false);
        e.SetXDimension(c.x);
        // The height is set through the concrete types. The stacked symbol has none to set, so its
        // 0 in the table plays no part and its height is 13 modules: 13 x 0.254 = 3.302.
        if (auto* o = dynamic_cast<ZephralDataBarOmnidirectional*>(&e)) o->SetSymbolHeight(c.height);
        if (auto* t = dynamic_cast<ZephralDataBarTruncated*>(&e)) t->SetSymbolHeight(c.height);
        if (auto* so = dynamic_cast<ZephralDataBarStackedOmnidirectional*>(&e)) so->SetSymbolHeight(c.height);
        if (auto* l = dynamic_cast<ZephralDataBarLimited*>(&e)) l->SetSymbolHeight(c.height);
        // No value needed: the sizes do not depend on it.
        EXPECT_NEAR(e.MillimeterWidth(), c.width, 1e-9);
        EXPECT_NEAR(e.MillimeterHeight(), c.millimetreHeight, 1e-9);
    }

    // With the text on, the band below the bars is one X, the line height and
    // less the blank below the digits; the text grows with X.
    for (double x : {0.254, 0.508}) {
        ZephralDataBarOmnidirectional omni;
        omni.SetXDimension(x);
        omni.SetValue(QStringLiteral("0001234567890"));
        // Six points at the default X-dimension, in proportion elsewhere: 0.508 mm gives 12
        // points.
        const double points = 6 * x / 0.254;
        const auto font = omni.TextFont();
        ASSERT_TRUE(font);
        const double band = x + PictureFunctions::TextHeightAsMeasurement(font, points, 4800) -
                            PictureFunctions::TextPaddingMeasurement(QStringLiteral("0123456789()"), font, points,
                                                                     PictureFunctions::PaddingSides::Bottom, 600);
        // Guards the measurement itself: were the line height no more than the blank below the
        // digits, the height check that follows would prove little.
        EXPECT_GT(band, x);
        EXPECT_NEAR(omni.MillimeterHeight(), 33 * x + band, 1e-9);
        const double text =
            PictureFunctions::StringWidthAsMeasurement(QStringLiteral("(01)00012345678905"), font, points, 600);
        // The symbol is as wide as the wider of its 96 modules and its text.
        EXPECT_NEAR(omni.MillimeterWidth(), std::max(96 * x, text), 1e-9);

        // A wide manual text size makes the text set the width.
        omni.SetTextSizeAutomatic(false);
        // A manual size is scaled by the X-dimension too, so 30 is drawn as 60 points at 0.508 mm.
        omni.SetTextSize(30);
        EXPECT_NEAR(
            omni.MillimeterWidth(),
            PictureFunctions::StringWidthAsMeasurement(QStringLiteral("(01)00012345678905"), font, 30 * x / 0.254, 600),
            1e-9);
        // Confirms that the text really is the wider part; otherwise the case would not test what
        // it is meant to.
        EXPECT_GT(omni.MillimeterWidth(), 96 * x);
    }
}
