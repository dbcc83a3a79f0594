#include "symbologies/databar/ZephralDataBarLimited.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarStacked.h"
#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarTruncated.h"
#include "DataBarTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace DataBar;

namespace {

QStringList Keys(const BarcodeSettings& s)
{
    QStringList keys;
    for (std::int64_t i = 0; i < s.Count(); ++i) keys << s.Key(i);
    return keys;
}

QString ValueOf(const BarcodeSettings& s, const char* key)
{
    for (std::int64_t i = 0; i < s.Count(); ++i) {
        if (s.Key(i) == QLatin1String(key)) return s.Value(i);
    }
    return QStringLiteral("<absent>");
}

BarcodeSettings Settings(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    BarcodeSettings s;
    for (const auto& [k, v] : entries) s.Add(QString::fromLatin1(k), QString::fromLatin1(v));
    return s;
}

} // namespace

TEST(DataBarEncoders, ValueAndXDimensionRules)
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
        e->SetValue(QStringLiteral("1234567890123X"));
        EXPECT_EQ(e->Value(), QStringLiteral("12345678901231"));
        e->SetValue(QStringLiteral("123456789012"));
        EXPECT_EQ(e->Value(), QString()) << "a rejected value empties the value";
        e->SetXDimension(1.016);
        EXPECT_EQ(e->XDimension(), 1.016);
        e->SetXDimension(0.2499);
        EXPECT_EQ(e->XDimension(), 0.254);
        e->SetBarHeight(10);
        EXPECT_EQ(e->BarHeight(), 0);
    }
    ZephralDataBarLimited limited;
    limited.SetValue(QStringLiteral("2000000000000"));
    EXPECT_EQ(limited.Value(), QString());
    ZephralDataBarOmnidirectional omni;
    omni.SetValue(QStringLiteral("2000000000000"));
    EXPECT_EQ(omni.Value(), QStringLiteral("20000000000004"));
}

TEST(DataBarEncoders, SymbolHeightLimits)
{
    ZephralDataBarOmnidirectional omni;
    ZephralDataBarTruncated truncated;
    ZephralDataBarStackedOmnidirectional stackedOmni;
    ZephralDataBarLimited limited;
    EXPECT_EQ(omni.SymbolHeight(), 33);
    EXPECT_EQ(truncated.SymbolHeight(), 13);
    EXPECT_EQ(stackedOmni.SymbolHeight(), 69);
    EXPECT_EQ(limited.SymbolHeight(), 10);
    struct Case { double given, omni, truncated, stackedOmni, limited; };
    const Case cases[] = {{0, 33, 13, 69, 10},        {5, 33, 13, 69, 10},         {20, 33, 20, 69, 20},
                          {40, 40, 33, 69, 40},       {99.5, 99.5, 33, 99.5, 99.5}, {207, 207, 33, 207, 207},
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

TEST(DataBarEncoders, OwnSettingsOfNewEncoders)
{
    struct Case { std::unique_ptr<DataBarEncoder> encoder; const char* symbology; const char* height; };
    Case cases[] = {
        {std::make_unique<ZephralDataBarOmnidirectional>(), "DataBar Omnidirectional", "33.00000000X"},
        {std::make_unique<ZephralDataBarTruncated>(), "DataBar Truncated", "13.00000000X"},
        {std::make_unique<ZephralDataBarStacked>(), "DataBar Stacked", nullptr},
        {std::make_unique<ZephralDataBarStackedOmnidirectional>(), "DataBar Stacked Omnidirectional", "69.00000000X"},
        {std::make_unique<ZephralDataBarLimited>(), "DataBar Limited", "10.00000000X"},
    };
    for (Case& c : cases) {
        BarcodeSettings s;
        c.encoder->AppendOwnSettings(s);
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

TEST(DataBarEncoders, SettingsReadBack)
{
    ZephralDataBarLimited limited;
    limited.SetValue(QStringLiteral("0950110153001"));
    limited.SetXDimension(0.33);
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
    truncated.ApplyOwnSettings(Settings({{"linkage flag", "yes"}, {"x-dimension", "0.33 mm"},
                                         {"symbol height", "20X"}, {"VALUE", "0001234567890"}}));
    EXPECT_TRUE(truncated.LinkageFlag());
    EXPECT_DOUBLE_EQ(truncated.XDimension(), 0.33);
    EXPECT_EQ(truncated.SymbolHeight(), 20);
    EXPECT_EQ(truncated.Value(), QStringLiteral("00012345678905"));

    truncated.ApplyOwnSettings(Settings({{"Linkage Flag", "True"}, {"X-Dimension", "2 mm"}, {"Symbol Height", "mm"}}));
    EXPECT_FALSE(truncated.LinkageFlag());
    EXPECT_EQ(truncated.XDimension(), 0.254);
    EXPECT_EQ(truncated.SymbolHeight(), 13);
    EXPECT_EQ(truncated.Value(), QStringLiteral("00012345678905")) << "absent keys leave their property";

    // The later of two entries wins, even when it empties the value.
    truncated.ApplyOwnSettings(Settings({{"Value", "0001234567890"}, {"Value", "12"}}));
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
