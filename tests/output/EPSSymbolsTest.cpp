// The EPS files of the two-width, coupon and DataBar Limited symbols as
// Ghostscript renders them: read back by zxing-cpp, or for DataBar Limited,
// which zxing-cpp 1.4 cannot read, compared module by module with libzint.
#include "OutputFixture.h"
#include "support/ReferenceValues.h"

#include "gs1/GS1ElementString.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralEAN13PlusGS1128.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"
#include "symbologies/databar/ZephralDataBarLimited.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralITF14.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include <zint.h>

#include <functional>
#include <vector>

namespace {

constexpr int kDpi = 300;

// One symbol of the rendering: the columns from module `from` to module `to`
// (to the right edge when negative) read with these reader switches; the
// symbology identifier is checked where one is given.
struct Reading {
    double from = 0;
    double to = -1;
    TestSupport::DecodeOptions options;
    const char* text;
    const char* format;
    const char* identifier = nullptr;
};

TestSupport::DecodeOptions ItfCheckDigit()
{
    TestSupport::DecodeOptions options;
    options.itfCheckDigit = true;
    return options;
}

TestSupport::DecodeOptions CodabarStartStop()
{
    TestSupport::DecodeOptions options;
    options.codabarStartStop = true;
    return options;
}

GS1128CouponBase::Elements CouponElements()
{
    return {std::make_shared<GS1ElementString>(QStringLiteral("8100"), QStringLiteral("712345"))};
}

QImage Columns(const QImage& image, double pixelsPerModule, double from, double to)
{
    const int left = static_cast<int>(from * pixelsPerModule);
    const int right = to < 0 ? image.width() : static_cast<int>(to * pixelsPerModule);
    return image.copy(left, 0, right - left, image.height());
}

} // namespace

TEST_F(OutputTest, TwoWidthAndCouponEPSFilesRenderInGhostscriptAndDecode)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    struct Case {
        const char* name;
        std::function<std::shared_ptr<BarcodeBase>()> make;
        double xDimension; // mm
        std::vector<Reading> readings;
    };
    const Case cases[] = {
        {"Interleaved 2 of 5",
         [] {
             auto itf = std::make_shared<ZephralInterleaved2of5>();
             itf->SetValue(QStringLiteral("12345670"));
             return itf;
         },
         0.33,
         {{0, -1, {}, "12345670", "ITF"}}},
        {"ITF-14",
         [] {
             auto itf14 = std::make_shared<ZephralITF14>();
             itf14->SetValue(QStringLiteral("1540014128876"));
             return itf14;
         },
         // 1540014128876: 3 x (6+8+2+4+0+4+1) + (7+8+1+1+0+5) = 97, check digit 3.
         0.495,
         {{0, -1, ItfCheckDigit(), "15400141288763", "ITF"}}},
        {"Codabar",
         [] {
             auto codabar = std::make_shared<ZephralCodabar>();
             codabar->SetValue(QStringLiteral("40156"));
             codabar->SetStartChar(QStringLiteral("B"));
             codabar->SetEndChar(QStringLiteral("D"));
             codabar->SetShowStartStop(true);
             return codabar;
         },
         0.33,
         {{0, -1, CodabarStartStop(), "B40156D", "Codabar"}}},
        // The coupons: the UPC-A or EAN-13 symbol on the left, the GS1-128 symbol
        // on the right, read apart (zxing-cpp reads one linear symbol at a time).
        {"UPC-A with GS1-128",
         [] {
             auto coupon = std::make_shared<ZephralUPCAPlusGS1128>();
             coupon->SetUPCValue(QStringLiteral("03600029145"));
             coupon->SetGS1128Value(CouponElements());
             return coupon;
         },
         // 03600029145: 3 x (0+6+0+2+1+5) + (3+0+0+9+4) = 58, check digit 2.
         0.33,
         {{0, 114, {}, "036000291452", "UPC-A"}, {104, -1, {}, "8100712345", "Code128", "]C1"}}},
        {"EAN-13 with GS1-128",
         [] {
             auto coupon = std::make_shared<ZephralEAN13PlusGS1128>();
             coupon->SetEANValue(QStringLiteral("400638133393"));
             coupon->SetGS1128Value(CouponElements());
             return coupon;
         },
         // 400638133393: (4+0+3+1+3+9) + 3 x (0+6+8+3+3+3) = 89, check digit 1.
         0.33,
         {{0, 116, {}, "4006381333931", "EAN-13"}, {106, -1, {}, "8100712345", "Code128", "]C1"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = c.make();
        symbol->SetDPI(kDpi);
        symbol->SetXDimension(c.xDimension);
        auto layer = std::make_shared<ArtisticLayer>(symbol);
        const QString file = Path(QStringLiteral("symbol%1.eps").arg(n++));
        Write(file, BarcodeOutput::GeneratePostScript(layer, true));
        const QImage rendered = TestSupport::GhostscriptPicture(file, kDpi);
        ASSERT_FALSE(rendered.isNull());
        const double pixelsPerModule = c.xDimension / 25.4 * kDpi;
        for (const Reading& r : c.readings) {
            const QImage part = TestSupport::OnWhite(Columns(rendered, pixelsPerModule, r.from, r.to), 40);
            const TestSupport::Decoded decoded = TestSupport::DecodeOneWith(part, r.options);
            EXPECT_TRUE(decoded.valid) << r.text;
            EXPECT_EQ(decoded.text, QString::fromLatin1(r.text));
            EXPECT_EQ(decoded.format, QString::fromLatin1(r.format));
            if (r.identifier) {
                EXPECT_EQ(decoded.symbologyIdentifier, QString::fromLatin1(r.identifier));
            }
        }
    }
}

// A raster processor without anti-aliasing darkens every pixel a fill touches,
// so each bar and bearer grows by about a pixel; at small X-dimensions the
// light margins inside the frame must still read as 10 X of the grown bars.
TEST_F(OutputTest, SmallITF14EPSReadsWhenEveryFillGrowsByAPixel)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    struct Case {
        std::int64_t bearerBar; // 0 frame, 1 top and bottom
        double xDimension;      // mm
        double ratio;
        int dpi;
    };
    const Case cases[] = {
        {0, 0.25, 2.5, 300},
        {0, 0.25, 2.5, 600},
        {1, 0.25, 2.5, 300},
        {1, 0.25, 2.5, 600},
        // The widest bars grow the stop pattern, and with it the margin a reader wants.
        {0, 0.3, 3, 300},
        {0, 0.3, 3, 600},
    };
    QRandomGenerator random(1414);
    QStringList values;
    for (int i = 0; i < 3; ++i) values << TestSupport::Digits(random, 13);
    int n = 0;
    for (const Case& c : cases) {
        for (const QString& value : values) {
            SCOPED_TRACE(QStringLiteral("bearer bar %1, X %2 mm, W/N %3, %4 dpi, %5")
                             .arg(c.bearerBar)
                             .arg(c.xDimension)
                             .arg(c.ratio)
                             .arg(c.dpi)
                             .arg(value)
                             .toStdString());
            auto itf14 = std::make_shared<ZephralITF14>();
            itf14->SetValue(value);
            itf14->SetXDimension(c.xDimension);
            itf14->SetWNRatio(c.ratio);
            itf14->BearerBar = c.bearerBar;
            itf14->SetDPI(c.dpi);
            const QString file = Path(QStringLiteral("itf14-%1.eps").arg(n++));
            Write(file, BarcodeOutput::GeneratePostScript(std::make_shared<ArtisticLayer>(itf14), true));
            const TestSupport::Decoded decoded =
                TestSupport::DecodeOneWith(TestSupport::GhostscriptPictureUnsmoothed(file, c.dpi), ItfCheckDigit());
            EXPECT_EQ(decoded.text, TestSupport::WithCheck(value));
            EXPECT_EQ(decoded.format, QStringLiteral("ITF"));
        }
    }
}

TEST_F(OutputTest, DataBarLimitedEPSRendersLibzintsModules)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // At 300 DPI the default 0.254 mm module is 3 pixels wide; without the
    // digits, which are wider than the symbol, the EPS starts at its left edge.
    const int pixels = 3;
    for (const char* body : {"1501234567890", "0001234567890", "1999999999999"}) {
        SCOPED_TRACE(body);
        auto symbol = std::make_shared<DataBar::ZephralDataBarLimited>();
        symbol->SetDPI(kDpi);
        symbol->SetValue(QString::fromLatin1(body));
        symbol->SetHumanReadable(false);
        ASSERT_DOUBLE_EQ(symbol->XDimension(), 0.254);
        auto layer = std::make_shared<ArtisticLayer>(symbol);
        const QString file = Path(QStringLiteral("limited.eps"));
        Write(file, BarcodeOutput::GeneratePostScript(layer, true));
        const QImage rendered = TestSupport::GhostscriptPicture(file, kDpi);
        ASSERT_FALSE(rendered.isNull());

        // The symbol is 74 modules wide; libzint's row goes on with light modules.
        const int width = 74;
        const QStringList zint = TestSupport::ZintModules(BARCODE_DBAR_LTD, QByteArray(body));
        ASSERT_EQ(zint.size(), 1);
        ASSERT_GE(zint[0].size(), width);
        EXPECT_FALSE(zint[0].mid(width).contains(QLatin1Char('1')));
        const QString expected = zint[0].left(width);
        ASSERT_GE(rendered.width(), pixels * width);
        // A row through the bars.
        const int row = pixels * 2;
        QString modules;
        for (qsizetype m = 0; m < expected.size(); ++m) {
            const QRgb pixel = rendered.pixel(static_cast<int>(m) * pixels + pixels / 2, row);
            modules += qAlpha(pixel) > 128 && qGray(pixel) < 128 ? QLatin1Char('1') : QLatin1Char('0');
        }
        EXPECT_EQ(modules, expected);
    }
}
