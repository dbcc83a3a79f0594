// The two-width encoders' settings: the entries a fresh encoder writes, every property
// carried through the settings text, and odd entries in a stored text.
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"
#include "symbologies/twowidth/ZephralITF14.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include "engine/BarcodeSettings.h"
#include "platform/Errors.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Step = std::function<void(BarcodeBase&)>;

// A step written for one encoder class.
template <class Encoder, class F>
Step As(F f)
{
    // The callable is copied into the step, so it outlives this call. The cast is to a reference:
    // a step paired with another class's factory throws std::bad_cast instead of passing
    // unnoticed.
    return [f](BarcodeBase& encoder) { f(dynamic_cast<Encoder&>(encoder)); };
}

// One encoder's row of the table. setAll and expectAll belong together, as do odd and expectOdd:
// the test checks only the first of each pair, and calling an empty std::function throws.
struct Case {
    const char* name;
    std::function<std::shared_ptr<BarcodeBase>()> make;
    QStringList defaults; // the last entries of a fresh encoder's settings
    QStringList absent;   // keys a fresh encoder leaves out
    Step setAll;          // every property away from its default; none when empty
    Step expectAll;       // what the copy read from that text has
    const char* odd;      // a stored text with odd entries; none when null
    Step expectOdd;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// failures then show the name instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Formats the last count entries as "key: value", in stored order. With 10 entries and a count of
// 7 it reads indexes 3 to 9. The count must not exceed Count(), or the first index would be
// negative.
QStringList Tail(const BarcodeSettings& s, qsizetype count)
{
    QStringList lines;
    for (std::int64_t i = s.Count() - count; i < s.Count(); ++i) lines << s.Key(i) + ": " + s.Value(i);
    return lines;
}

// A new encoder needs a row here and nothing else. The number of default entries listed also sets
// how many are compared, so entries in front of them are not looked at.
const Case Cases[] = {
    {"Code39",
     [] { return std::make_shared<ZephralCode39>(); },
     {"Symbology: Code 39", "Value: ", "X-Dimension: 0.25400000 mm", "W/N Ratio: 3.00000000", "Light Margins: Yes",
      "Light Margin Indicators: No", "Show Start Stop Characters: No"},
     {"Symbol Check Character", "Bar Height"},
     As<ZephralCode39>([](ZephralCode39& e) {
         e.SetValue("Code-39 a");
         // A fresh encoder leaves out this entry and the bar height, so the copy can only get them
         // if they are written once set.
         e.SetSymbolCheckCharacter(true);
         e.SetXDimension(0.33);
         e.SetWNRatio(2.5);
         e.SetBarHeight(12);
         e.SetQuietZones(false);
         e.SetLightMarginIndicators(true);
         e.SetShowStartStopCharacters(true);
     }),
     As<ZephralCode39>([](ZephralCode39& e) {
         EXPECT_EQ(e.Value(), "Code-39 a");
         EXPECT_TRUE(e.SymbolCheckCharacter());
         EXPECT_DOUBLE_EQ(e.XDimension(), 0.33);
         EXPECT_DOUBLE_EQ(e.WNRatio(), 2.5);
         EXPECT_DOUBLE_EQ(e.BarHeight(), 12);
         EXPECT_FALSE(e.QuietZones());
         EXPECT_TRUE(e.LightMarginIndicators());
         EXPECT_TRUE(e.ShowStartStopCharacters());
     }),
     "%SETTINGS\n% Value: ONE\n% value: TWO\n% X-Dimension: wide\n% Light Margins: true\n",
     As<ZephralCode39>([](ZephralCode39& e) {
         // Keys match regardless of case, and the later of two equal ones wins.
         EXPECT_EQ(e.Value(), "TWO");
         // Text that is no number leaves the default X-dimension.
         EXPECT_DOUBLE_EQ(e.XDimension(), 0.254);
         // An unknown word for a switch does not keep the default, which is Yes: "true" turns the
         // margins off.
         EXPECT_FALSE(e.QuietZones());
     })},
    {"Codabar",
     [] { return std::make_shared<ZephralCodabar>(); },
     {"Symbology: Codabar", "Value: ", "X-Dimension: 0.25400000 mm", "W/N Ratio: 2.50000000", "Light Margins: Yes",
      "Light Margin Indicators: No", "Show Start Stop: No"},
     {},
     As<ZephralCodabar>([](ZephralCodabar& e) {
         e.SetValue("40156");
         // Start and end differ, so a mix-up of the two would show; neither becomes part of
         // Value().
         e.SetStartChar("C");
         e.SetEndChar("D");
         e.SetXDimension(0.33);
         e.SetWNRatio(3);
         e.SetBarHeight(8);
         e.SetShowStartStop(true);
         e.SetLightMarginIndicators(true);
     }),
     As<ZephralCodabar>([](ZephralCodabar& e) {
         EXPECT_EQ(e.Value(), "40156");
         EXPECT_EQ(e.StartChar(), "C");
         EXPECT_EQ(e.EndChar(), "D");
         EXPECT_DOUBLE_EQ(e.XDimension(), 0.33);
         EXPECT_DOUBLE_EQ(e.WNRatio(), 3);
         EXPECT_DOUBLE_EQ(e.BarHeight(), 8);
         EXPECT_TRUE(e.ShowStartStop());
         EXPECT_TRUE(e.LightMarginIndicators());
     }),
     nullptr,
     {}},
    {"Interleaved2of5",
     [] { return std::make_shared<ZephralInterleaved2of5>(); },
     {"Symbology: Interleaved 2 of 5", "Value: ", "X-Dimension: 0.25400000 mm", "W/N Ratio: 3.00000000",
      "Light Margins: Yes", "Light Margin Indicators: No"},
     {},
     As<ZephralInterleaved2of5>([](ZephralInterleaved2of5& e) {
         e.SetValue("0123");
         // Must follow SetValue, which sets the display text itself when it accepts a value.
         e.SetDisplayValue("01 23");
         // Differs from the value on purpose of the check: the copy must hold both "123" and
         // "0123", neither derived from the other.
         e.srValueInput = "123";
         e.srCheckDigit = true;
         e.SetXDimension(0.5);
         e.SetWNRatio(2.5);
         e.SetBarHeight(9);
         e.SetLightMarginIndicators(true);
     }),
     As<ZephralInterleaved2of5>([](ZephralInterleaved2of5& e) {
         EXPECT_EQ(e.Value(), "0123");
         EXPECT_EQ(e.DisplayValue(), "01 23");
         EXPECT_EQ(e.srValueInput, "123");
         EXPECT_TRUE(e.srCheckDigit);
         EXPECT_DOUBLE_EQ(e.XDimension(), 0.5);
         EXPECT_DOUBLE_EQ(e.WNRatio(), 2.5);
         EXPECT_DOUBLE_EQ(e.BarHeight(), 9);
         EXPECT_TRUE(e.LightMarginIndicators());
     }),
     nullptr,
     {}},
    {"ITF14",
     [] { return std::make_shared<ZephralITF14>(); },
     {"Symbology: ITF-14", "Value: ", "X-Dimension: 1.01600000 mm", "W/N Ratio: 2.50000000", "Bearer Bar: 0"},
     {},
     {},
     {},
     "%SETTINGS\n% Value: 15400141288760\n% Display Value: 15400 14128 8763\n% Format Digits: yes\n"
     "% x-dimension: 0.5 mm\n% Bar Height: tall\n% W/N Ratio: wide\n% Bearer Bar: 1.9\n",
     As<ZephralITF14>([](ZephralITF14& e) {
         // The stored last digit 0 is replaced by the computed check digit 3.
         EXPECT_EQ(e.Value(), "15400141288763");
         // The stored display text wins over the 1 2 5 5 1 grouping that setting the value
         // produces.
         EXPECT_EQ(e.DisplayValue(), "15400 14128 8763");
         EXPECT_TRUE(e.srFormatDigits);
         EXPECT_DOUBLE_EQ(e.XDimension(), 0.5);
         EXPECT_DOUBLE_EQ(e.BarHeight(), 0);
         EXPECT_DOUBLE_EQ(e.WNRatio(), 2.5);
         // The fraction is cut off, not rounded: 1.9 gives 1.
         EXPECT_EQ(e.BearerBar, 1);
     })},
};

class TwoWidthSettings : public ::testing::TestWithParam<Case> {};

// Runs once for each row of the table, and each step gets an encoder of its own from make(), so
// settings of one step cannot help another pass.
TEST_P(TwoWidthSettings, RoundTrip)
{
    const Case& c = GetParam();
    const auto fresh = c.make()->SymbSettings();
    EXPECT_EQ(Tail(*fresh, c.defaults.size()), c.defaults);
    for (const QString& key : c.absent) EXPECT_FALSE(fresh->HasKey(key)) << key.toStdString();

    // An empty function tests false, so the ITF14 row skips this part.
    if (c.setAll) {
        const auto source = c.make();
        c.setAll(*source);
        const auto target = c.make();
        // Goes through the text and back instead of handing over the settings object, so writing
        // and parsing are both covered.
        target->SetSymbSettings(BarcodeSettings::FromString(source->SymbSettings()->ToString()));
        c.expectAll(*target);
        // Comparing the whole text also catches entries that expectAll does not look at.
        EXPECT_EQ(target->SymbSettings()->ToString(), source->SymbSettings()->ToString());
    }
    if (c.odd) {
        const auto other = c.make();
        other->SetSymbSettings(BarcodeSettings::FromString(c.odd));
        c.expectOdd(*other);
    }
    // Null settings must throw rather than be taken as empty ones.
    EXPECT_THROW(c.make()->SetSymbSettings(nullptr), Platform::NilObjectException);
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique,
// hence "ITF14" without a hyphen.
INSTANTIATE_TEST_SUITE_P(Encoders, TwoWidthSettings, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
