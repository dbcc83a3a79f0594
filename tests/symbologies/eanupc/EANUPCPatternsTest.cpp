// Bars read back from the PostScript body, compared module for module with libzint,
// and their places, heights and width adjustment.
#include "EANUPCTestSupport.h"

#include "engine/ValueCalculations.h"
#include "support/Oracles.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace {

using namespace EANUPCTest;
using Patterns = Fixture;

// Pairs an encoder with the arguments libzint needs to draw the same symbol, so both sides of a
// comparison come from one description. zintGap is the add-on distance in modules, and -1 goes
// with the kinds that take no add-on here.
struct Symbol {
    std::unique_ptr<BarcodeBase> encoder;
    int zintSymbology;
    QByteArray zintData;
    int zintGap;
};

// Builds the encoder for the named kind, and a kind that matches none of the three names becomes
// UPC-E. The EAN-8 and UPC-E branches don't give the add-on to their encoder, yet it would still
// be appended to the libzint data, so pass an empty add-on for those two.
Symbol Make(const QString& kind, const QString& value, const QString& addOn)
{
    Symbol s;
    if (kind == QLatin1String("EAN-13")) {
        auto e = std::make_unique<ZephralEAN13>();
        e->SetValue(value);
        e->SetAddOn(addOn);
        s.zintSymbology = BARCODE_EANX;
        // The value is read back from the encoder instead of using the argument, so libzint gets
        // the digits as the encoder holds them, including a check digit it has added.
        s.zintData = e->Value().toLatin1();
        // The gap has to equal the encoder's default add-on spacing, 7 X here and 9 X for UPC-A,
        // because SetAddOnSpacing isn't called in this function.
        s.zintGap = 7;
        s.encoder = std::move(e);
    } else if (kind == QLatin1String("EAN-8")) {
        auto e = std::make_unique<ZephralEAN8>();
        e->SetValue(value);
        s.zintSymbology = BARCODE_EANX;
        s.zintData = e->Value().left(7).toLatin1(); // eight digits would be read as EAN-13
        s.zintGap = -1;
        s.encoder = std::move(e);
    } else if (kind == QLatin1String("UPC-A")) {
        auto e = std::make_unique<ZephralUPCA>();
        e->SetValue(value);
        e->SetAddOn(addOn);
        s.zintSymbology = BARCODE_UPCA;
        s.zintData = e->Value().toLatin1();
        s.zintGap = 9;
        s.encoder = std::move(e);
    } else {
        auto e = std::make_unique<ZephralUPCE>();
        e->SetValue(value);
        s.zintSymbology = BARCODE_UPCE;
        s.zintData = e->Value().toLatin1();
        s.zintGap = -1;
        s.encoder = std::move(e);
    }
    if (!addOn.isEmpty()) s.zintData += '+' + addOn.toLatin1();
    // With transparency on, the rectangles in the body are the bars alone. The tests that count
    // bars or pick them by index depend on this.
    s.encoder->SetTransparent(true);
    return s;
}

void ExpectSameModules(const QString& kind, const QString& value, const QString& addOn)
{
    Symbol s = Make(kind, value, addOn);
    // An empty value followed by an add-on would give data that begins with '+', which is reported
    // here as a refusal before libzint sees it.
    ASSERT_FALSE(s.zintData.startsWith('+')) << kind.toStdString() << " refused " << value.toStdString();
    QString error;
    const QStringList zint = TestSupport::ZintModules(s.zintSymbology, s.zintData, -1, s.zintGap, -1, 0, &error);
    ASSERT_EQ(zint.size(), 1) << error.toStdString();
    // The rectangles are in millimetres, so the X-dimension is needed to turn them into the row of
    // modules that libzint's single row is compared with.
    const QString ours = ModuleRow(Rectangles(Body(*s.encoder)), s.encoder->XDimension());
    EXPECT_EQ(ours.toStdString(), zint.first().toStdString()) << kind.toStdString() << " " << s.zintData.toStdString();
}

TEST_F(Patterns, NamedSymbolsMatchLibzint)
{
    const struct {
        const char* kind;
        const char* value;
        const char* addOn;
    } cases[] = {
        {"EAN-13", "4006381333931", ""},
        {"EAN-13", "4006381333931", "52495"},
        {"EAN-13", "4006381333931", "12"},
        {"EAN-13", "4006381333931", "05"},
        {"EAN-8", "12345670", ""},
        {"UPC-A", "036000291452", ""},
        {"UPC-A", "036000291452", "52495"},
        {"UPC-A", "036000291452", "12"},
        {"UPC-A", "036000291452", "05"},
        {"UPC-E", "01234565", ""},
        {"UPC-E", "04252614", ""},
        {"EAN-8", "96385074", ""},
        {"EAN-13", "9780201379624", "90000"},
        {"UPC-A", "712345678904", "00000"},
        {"EAN-13", "5901234123457", "99"},
    };
    for (const auto& c : cases) {
        ExpectSameModules(QString::fromLatin1(c.kind), QString::fromLatin1(c.value), QString::fromLatin1(c.addOn));
    }
}

TEST_F(Patterns, EveryLeadingDigitAndEveryUPCEParityMatchLibzint)
{
    for (int d = 0; d <= 9; ++d) {
        // One digit and these eleven make twelve, so the encoder has to supply the thirteenth. The
        // leading digit has no bars of its own and shows only in the parity pattern of the left
        // half, hence one symbol for each of the ten.
        ExpectSameModules(QStringLiteral("EAN-13"), QString::number(d) + QStringLiteral("71828182845"), QString());
    }
    // One UPC-E value for every check digit, so every parity row is drawn,
    // covering every rule of the sixth digit on the way.
    QList<bool> seen(10, false);
    // A step of 7 shares no factor with 10, so the sixth digit takes all ten values in any ten
    // steps: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3. The loop stops as soon as all ten check digits have
    // turned up.
    for (int v = 123450; v < 125000 && seen.contains(false); v += 7) {
        const QString digits = QString::number(v);
        const std::int64_t check = ValueCalculations::UPCECheckDigit(digits);
        // The test for a negative result must come first, since the check digit is used as an
        // index into seen.
        if (check < 0 || seen[check]) continue;
        seen[check] = true;
        ExpectSameModules(QStringLiteral("UPC-E"), digits, QString());
    }
    // The loop may also end at its upper bound, and only this line tells that apart from having
    // drawn all ten parity rows.
    EXPECT_FALSE(seen.contains(false));
}

TEST_F(Patterns, EAN13GuardsAndBarHeights)
{
    ZephralEAN13 ean;
    ean.SetTransparent(true);
    ean.SetValue(QStringLiteral("4006381333931"));
    // 113 modules of 0.33 mm: 11 of quiet zone, 95 of symbol and 7 of quiet zone.
    EXPECT_NEAR(ean.MillimeterWidth(), 37.29, 1e-9);
    const auto bars = Rectangles(Body(ean));
    // Three guards of two bars, then two bars for each of twelve digits.
    ASSERT_EQ(bars.size(), 6u + 12 * 2);
    // y grows upwards, so the bars that reach furthest down, the guards, have the smallest y.
    const double lowest =
        std::min_element(bars.begin(), bars.end(), [](auto& a, auto& b) { return a.y() < b.y(); })->y();
    const auto guards = BarsFrom(bars, lowest);
    // Modules 11, 13, 57, 59, 103 and 105 times 0.33 mm. The centre guard starts at 11 + 3 + 6 * 7
    // = 56 with a space, which puts its first bar at 57.
    const double places[] = {3.63, 4.29, 18.81, 19.47, 33.99, 34.65};
    ASSERT_EQ(guards.size(), 6u);
    for (std::size_t i = 0; i < guards.size(); ++i) {
        EXPECT_NEAR(guards[i].x(), places[i], 1e-4);
        EXPECT_NEAR(guards[i].width(), 0.33, 1e-4);
        EXPECT_NEAR(guards[i].height(), 24.5, 1e-4);
    }
    for (const QRectF& r : bars) {
        if (std::abs(r.y() - lowest) > 1e-6) {
            // Digit bars end 5 modules above the guards: 24.5 - 5 * 0.33 = 22.85.
            EXPECT_NEAR(r.height(), 22.85, 1e-4);
        }
        EXPECT_NEAR((r.y() + r.height()), ean.MillimeterHeight(), 1e-4) << "every bar reaches the top edge";
    }
    EXPECT_NEAR(bars.back().right(), 34.98, 1e-4);

    ean.SetBarHeight(30);
    // The set height is that of the guards, and digit bars stay 5 modules shorter: 30 - 1.65 =
    // 28.35. Reusing lowest also checks that the bottom edge stays put and the bars grow upwards.
    for (const QRectF& r : Rectangles(Body(ean))) {
        EXPECT_NEAR(r.height(), std::abs(r.y() - lowest) < 1e-6 ? 30 : 28.35, 1e-4);
    }
}

TEST_F(Patterns, CorrectedDigitsKeepTheirCell)
{
    // Leading 0: every left character in set A; the first is digit 1.
    ZephralEAN13 ean;
    ean.SetTransparent(true);
    ean.SetValue(QStringLiteral("012345678901"));
    // k is the width correction in modules.
    const double X = 0.33, k = 1.0 / 13;
    const auto bars = Rectangles(Body(ean));
    ASSERT_GE(bars.size(), 5u);
    // Guards at 11 and 13 modules, then digit 1: space, bar, space, bar.
    EXPECT_NEAR(bars[2].x(), (14 + 2 + k) * X, 1e-4);
    // The left edge moves right by k and the width shrinks by k, so the right edge stays on module
    // 18. In millimetres the bar starts at 16.0769 * 0.33 = 5.3054 and is 1.9231 * 0.33 = 0.6346
    // wide.
    EXPECT_NEAR(bars[2].width(), (2 - k) * X, 1e-4);
    EXPECT_NEAR(bars[3].x(), (14 + 6 + k) * X, 1e-4);
    // The same holds for the second bar, whose right edge stays on module 21, where the digit's
    // cell ends.
    EXPECT_NEAR(bars[3].width(), (1 - k) * X, 1e-4);
    // Digit 2 begins exactly 7 modules later: its first bar after a space of 2 + 1/13.
    EXPECT_NEAR(bars[4].x(), (21 + 2 + k) * X, 1e-4);
}

TEST_F(Patterns, AddOnsBeginAfterTheirSpacing)
{
    const struct {
        const char* addOn;
        // All in modules. The main symbol ends at 106, so a spacing of 7 starts the add-on at 113.
        // Two digits take 4 + 7 + 2 + 7 = 20 modules and end at 133, five take 4 + 5 * 7 + 4 * 2 =
        // 47 and end at 160. Another 7 modules of quiet zone complete the width.
        double spacing, start, end, width;
    } cases[] = {{"12", 7, 113, 133, 140}, {"52495", 7, 113, 160, 167}, {"12", 12, 118, 138, 145}};
    for (const auto& c : cases) {
        ZephralEAN13 ean;
        ean.SetTransparent(true);
        ean.SetValue(QStringLiteral("4006381333931"));
        ean.SetAddOn(QString::fromLatin1(c.addOn));
        ean.SetAddOnSpacing(c.spacing);
        const double X = 0.33;
        EXPECT_NEAR(ean.MillimeterWidth(), c.width * X, 1e-9) << c.addOn;
        const auto bars = Rectangles(Body(ean));
        std::vector<QRectF> addOnBars;
        for (const QRectF& r : bars) {
            // The last guard bar begins at module 105, so this cut keeps only add-on bars.
            if (r.x() > 106 * X) addOnBars.push_back(r);
        }
        ASSERT_FALSE(addOnBars.empty());
        EXPECT_NEAR(addOnBars.front().x(), c.start * X, 1e-4) << c.addOn;
        EXPECT_NEAR(addOnBars.back().right(), c.end * X, 1e-4) << c.addOn;
        // Add-on bars stand on the guards' level and stop below the add-on digits.
        EXPECT_NEAR(addOnBars.front().y(), bars.front().y(), 1e-4);
        EXPECT_LT((addOnBars.front().y() + addOnBars.front().height()), ean.MillimeterHeight() - 2 * X);
    }
}

TEST_F(Patterns, UPCAGuardsAndEnd)
{
    ZephralUPCA upc;
    upc.SetTransparent(true);
    upc.SetValue(QStringLiteral("036000291452"));
    EXPECT_NEAR(upc.MillimeterWidth(), 37.29, 1e-9);
    const auto bars = Rectangles(Body(upc));
    const double lowest =
        std::min_element(bars.begin(), bars.end(), [](auto& a, auto& b) { return a.y() < b.y(); })->y();
    const auto tall = BarsFrom(bars, lowest);
    // Modules 9, 11, 55, 57, 101 and 103: the quiet zone is 9 modules here, not 11 as in EAN-13.
    // The guards are looked up by place, not by index, so further bars on the same level don't
    // disturb the check.
    for (const double place : {2.97, 3.63, 18.15, 18.81, 33.33, 33.99}) {
        const bool found = std::any_of(tall.begin(), tall.end(), [&](const QRectF& r) {
            return std::abs(r.x() - place) < 1e-4 && std::abs(r.width() - 0.33) < 1e-4 &&
                   std::abs(r.height() - 24.5) < 1e-4;
        });
        EXPECT_TRUE(found) << place;
    }
    for (const QRectF& r : bars) {
        if (std::abs(r.y() - lowest) > 1e-6) {
            EXPECT_NEAR(r.height(), 22.85, 1e-4);
        }
    }
    // Module 104, which with 9 modules of quiet zone gives the same 113 as EAN-13.
    EXPECT_NEAR(bars.back().right(), 34.32, 1e-4);
}

TEST_F(Patterns, WidthAdjustmentWidensAndCentresEveryBar)
{
    const struct {
        std::int64_t adjustment, dpi;
        // The gain is the whole adjustment in pixels turned into millimetres. The shift is half of
        // it in whole pixels, rounded toward zero: 3 pixels at 300 DPI widen a bar by 0.254 mm but
        // move it left by one pixel, not one and a half. At 0 DPI nothing changes.
        double gain, shift;
    } cases[] = {{2, 300, 2 / 300.0 * 25.4, -1 / 300.0 * 25.4},
                 {3, 300, 0.254, -1 / 300.0 * 25.4},
                 {-2, 600, -2 / 600.0 * 25.4, 1 / 600.0 * 25.4},
                 {-3, 300, -0.254, 1 / 300.0 * 25.4},
                 {5, 0, 0, 0}};
    for (const auto& c : cases) {
        // The encoders are built anew for each case, so no adjustment carries over from the one
        // before.
        const std::vector<std::unique_ptr<BarcodeBase>> encoders = [] {
            std::vector<std::unique_ptr<BarcodeBase>> v;
            auto a = std::make_unique<ZephralEAN13>();
            a->SetValue(QStringLiteral("4006381333931"));
            a->SetAddOn(QStringLiteral("12"));
            v.push_back(std::move(a));
            auto b = std::make_unique<ZephralEAN8>();
            b->SetValue(QStringLiteral("1234567"));
            v.push_back(std::move(b));
            auto u = std::make_unique<ZephralUPCA>();
            u->SetValue(QStringLiteral("03600029145"));
            u->SetAddOn(QStringLiteral("52495"));
            v.push_back(std::move(u));
            auto e = std::make_unique<ZephralUPCE>();
            e->SetValue(QStringLiteral("123456"));
            v.push_back(std::move(e));
            return v;
        }();
        for (const auto& encoder : encoders) {
            encoder->SetTransparent(true);
            encoder->SetDPI(c.dpi);
            // Drawn after the DPI is set and before the adjustment, so the adjustment is the only
            // difference between the two lists.
            const auto plain = Rectangles(Body(*encoder));
            encoder->SetWidthAdjustment(c.adjustment);
            const auto adjusted = Rectangles(Body(*encoder));
            ASSERT_EQ(plain.size(), adjusted.size());
            for (std::size_t i = 0; i < plain.size(); ++i) {
                // The tolerance is twice the usual 1e-4 because two values read from the body are
                // subtracted.
                EXPECT_NEAR(adjusted[i].width() - plain[i].width(), c.gain, 2e-4);
                EXPECT_NEAR(adjusted[i].x() - plain[i].x(), c.shift, 2e-4);
            }
            EXPECT_EQ(encoder->MillimeterWidth(), [&] {
                encoder->SetWidthAdjustment(0);
                return encoder->MillimeterWidth();
            }()) << "quiet zones and cells stay";
        }
    }
}

} // namespace
