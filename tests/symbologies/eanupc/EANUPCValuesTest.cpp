// Value, add-on, spacing, X-dimension and bar-height rules of the four encoders.
#include "EANUPCTestSupport.h"

#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"

#include <cmath>
#include <limits>

namespace {

using EANUPCTest::Fixture;
using Values = Fixture;

// Each comparison with NaN is false, so a check that merely rejects values below or above a limit
// would let it through. The tables below expect the default instead.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// An empty stored text means that the input is rejected.
struct ValueCase {
    const char* input;
    const char* stored;
};

template <typename Encoder>
void ExpectValues(const std::vector<ValueCase>& cases)
{
    for (const auto& c : cases) {
        Encoder e;
        // This text is invalid as well; neither it nor the rejected input may show up in Value().
        e.SetValue(QStringLiteral("kept?"));
        e.SetValue(QString::fromUtf8(c.input));
        EXPECT_EQ(e.Value(), QString::fromLatin1(c.stored)) << c.input;
    }
}

TEST_F(Values, ValueRulesOfEachEncoder)
{
    // The check digit is always computed, even when one is given: 400638133393 sums to 20 + 3 x 23
    // = 89, so 1 replaces the typed 0. The last input consists of Arabic-Indic digits, which are
    // digits in Unicode but must be rejected; they are the reason for reading the input as UTF-8.
    ExpectValues<ZephralEAN13>({{"400638133393", "4006381333931"},
                                {"4006381333930", "4006381333931"},
                                {"40063813339", ""},
                                {"40063813339311", ""},
                                {"40063813339A", ""},
                                {"", ""},
                                {"٤٠٠٦٣٨١٣٣٣٩٣", ""}});
    ExpectValues<ZephralEAN8>(
        {{"1234567", "12345670"}, {"12345678", "12345670"}, {"123456", ""}, {"123456789", ""}, {"123456A", ""}});
    ExpectValues<ZephralUPCA>({{"03600029145", "036000291452"},
                               {"036000291459", "036000291452"},
                               {"0360002914", ""},
                               {"0360002914520", ""},
                               {"0360002914A", ""}});
    // Six digits get a number system 0 in front, even if they start with 0 themselves. 425261 ends
    // in 1 and expands to 04210000526; 3 x 13 + 7 = 46 gives check digit 4. Seven or eight digits
    // must already start with 0.
    ExpectValues<ZephralUPCE>({{"123456", "01234565"},
                               {"0123456", "01234565"},
                               {"01234560", "01234565"},
                               {"425261", "04252614"},
                               {"012345", "00123457"},
                               {"1234567", ""},
                               {"11234565", ""},
                               {"12345", ""},
                               {"1234567890", ""},
                               {"12345A", ""}});
}

TEST_F(Values, AddOnsKeepOnlyTwoOrFiveDigits)
{
    const struct {
        const char* input;
        const char* stored;
    } cases[] = {{"12", "12"}, {"05", "05"},  {"12345", "12345"}, {"123", ""}, {"1a", ""},
                 {"1234", ""}, {"12a45", ""}, {"", ""},           {"7", ""}};
    for (const auto& c : cases) {
        ZephralEAN13 ean;
        ZephralUPCA upc;
        // A valid add-on is stored first, so a rejected one must clear it and not leave it in
        // place.
        ean.SetAddOn(QStringLiteral("05"));
        upc.SetAddOn(QStringLiteral("05"));
        ean.SetAddOn(QString::fromLatin1(c.input));
        upc.SetAddOn(QString::fromLatin1(c.input));
        EXPECT_EQ(ean.AddOn(), QLatin1String(c.stored)) << c.input;
        EXPECT_EQ(upc.AddOn(), QLatin1String(c.stored)) << c.input;
    }
}

TEST_F(Values, SpacingAndXDimensionFallBackToTheirDefaults)
{
    // EAN-13 accepts 7 to 12 modules and UPC-A 9 to 12. Values outside are not clamped to the
    // nearest limit: 12.5 becomes 7 or 9, not 12.
    const struct {
        double input, ean, upc;
    } spacing[] = {{12, 12, 12}, {7, 7, 9}, {9.5, 9.5, 9.5}, {12.5, 7, 9}, {6.9, 7, 9}, {8.9, 8.9, 9}, {NaN, 7, 9}};
    for (const auto& c : spacing) {
        ZephralEAN13 ean;
        ZephralUPCA upc;
        ean.SetAddOnSpacing(c.input);
        upc.SetAddOnSpacing(c.input);
        EXPECT_EQ(ean.AddOnSpacing(), c.ean) << c.input;
        EXPECT_EQ(upc.AddOnSpacing(), c.upc) << c.input;
    }

    const struct {
        double input, stored;
    } xs[] = {{0.264, 0.264}, {0.66, 0.66},   {0.5, 0.5},    {0.7, 0.33},
              {0.2, 0.33},    {0.2639, 0.33}, {0.661, 0.33}, {NaN, 0.33}};
    for (const auto& c : xs) {
        ZephralEAN13 a;
        ZephralEAN8 b;
        ZephralUPCA u;
        ZephralUPCE e;
        for (BarcodeBase* encoder : std::initializer_list<BarcodeBase*>{&a, &b, &u, &e}) {
            // Starting from 0.5 tells a return to the default 0.33 from keeping the previous
            // value.
            encoder->SetXDimension(0.5);
            encoder->SetXDimension(c.input);
            EXPECT_EQ(encoder->XDimension(), c.stored) << c.input;
        }
    }
}

TEST_F(Values, BarHeightIsAutomaticBelowTwentyModules)
{
    // The limit is 20 times the X-dimension: 6.6 mm at 0.33 but 13.2 mm at 0.66, where 6.6 becomes
    // 0. A tiny shortfall such as 6.59999967 is tolerated and stored unrounded.
    const struct {
        double x, height, stored;
    } cases[] = {{0.33, 6.6, 6.6}, {0.33, 6.5, 0}, {0.33, 6.59999967, 6.59999967},
                 {0.33, 6.59, 0},  {0.66, 6.6, 0}, {0.33, 0, 0},
                 {0.33, -1, 0},    {0.33, NaN, 0}};
    for (const auto& c : cases) {
        ZephralEAN13 a;
        ZephralEAN8 b;
        ZephralUPCA u;
        ZephralUPCE e;
        for (BarcodeBase* encoder : std::initializer_list<BarcodeBase*>{&a, &b, &u, &e}) {
            // The X-dimension has to come first, because the height is judged against the one in
            // force when it is set.
            encoder->SetXDimension(c.x);
            encoder->SetBarHeight(30);
            encoder->SetBarHeight(c.height);
            EXPECT_EQ(encoder->BarHeight(), c.stored) << c.x << " " << c.height;
        }
    }
    // A later X-dimension does not revisit a stored height.
    ZephralEAN13 ean;
    ean.SetBarHeight(6.6);
    ean.SetXDimension(0.66);
    EXPECT_EQ(ean.BarHeight(), 6.6);
}

TEST_F(Values, DisplayValueKeepsDigitsSpacesAndHyphensBetweenDigits)
{
    // Anything before the first digit and after the last one is dropped, so "x-0 12-" leaves "0
    // 12". A single digit is not enough and gives an empty text.
    const struct {
        const char* input;
        const char* stored;
    } cases[] = {{" 3-12345-6789-0 ", "3-12345-6789-0"}, {"x-0 12-", "0 12"}, {"-", ""}, {"7", ""}, {"abc", ""},
                 {"3 12345-6789 0", "3 12345-6789 0"}};
    for (const auto& c : cases) {
        ZephralUPCA upc;
        upc.SetDisplayValue(QString::fromLatin1(c.input));
        EXPECT_EQ(upc.DisplayValue(), QLatin1String(c.stored)) << c.input;
    }

    ZephralUPCA upc;
    upc.SetValue(QStringLiteral("03600029145"));
    upc.SetDisplayValue(QStringLiteral("0 36000-29145 2"));
    upc.SetValue(QStringLiteral("bad"));
    EXPECT_EQ(upc.DisplayValue(), QStringLiteral("0 36000-29145 2")) << "an invalid value keeps it";
    // Even the same number clears the text, so a display value has to be set after the value.
    upc.SetValue(QStringLiteral("03600029145"));
    EXPECT_EQ(upc.DisplayValue(), QString()) << "a stored value clears it";
}

} // namespace
