// Pictures at resolutions a user types, off the menus, and at module sizes
// that fall on half pixels: every module edge lands on one pixel boundary, so
// no one-pixel light line cuts dark modules where a module is two pixels or
// more, a square symbol has a square picture, and each cell reads wherever
// libzint's own raster of the same data at the same pixels a module reads
// (zint scales rasters in half pixels: the oracle is drawn at the nearest
// half). Linear symbols also keep every bar edge within half a pixel of its
// exact place, module counts from libzint.
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarTruncated.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twowidth/ZephralITF14.h"

#include "../twod/TwoDChecks.h"
#include "PixelRuns.h"
#include "engine/RenderSurface.h"
#include "gs1/GS1ElementString.h"
#include "platform/Picture.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>

namespace {

using PixelRuns::Dark;
using PixelRuns::Edges;
using PixelRuns::ZintDrawsSamePixels;
using PixelRuns::ZintPixels;

// Resolutions typed into an editor's Custom field or the tool's Output DPI.
const std::int64_t OffMenu[] = {150, 203, 225, 250, 254, 350, 360, 450};
// The menus' own, whose pictures must stay readable.
const std::int64_t OnMenu[] = {300, 600};

// Pixels that are light between two dark ones, across a row or down a column:
// a seam one pixel wide. Modules of two pixels or more never leave one.
int Seams(const QImage& image)
{
    int seams = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Dark(image.pixel(x, y))) continue;
            const bool across =
                x > 0 && x + 1 < image.width() && Dark(image.pixel(x - 1, y)) && Dark(image.pixel(x + 1, y));
            const bool down =
                y > 0 && y + 1 < image.height() && Dark(image.pixel(x, y - 1)) && Dark(image.pixel(x, y + 1));
            if (across || down) ++seams;
        }
    }
    return seams;
}

struct TwoD {
    const char* name;
    int zint;
    std::function<std::unique_ptr<BarcodeBase>(const QString&)> make;
    bool square;
};

const std::vector<TwoD>& TwoDSymbols()
{
    static const std::vector<TwoD> table = {
        {"DataMatrix", BARCODE_DATAMATRIX,
         [](const QString& v) {
             auto e = std::make_unique<ZephralDataMatrix>();
             e->SetValue(v);
             return e;
         },
         true},
        {"QRCode", BARCODE_QRCODE,
         [](const QString& v) {
             auto e = std::make_unique<ZephralQRCode>();
             e->SetValue(v);
             return e;
         },
         true},
        {"PDF417", BARCODE_PDF417,
         [](const QString& v) {
             auto e = std::make_unique<ZephralPDF417>();
             e->SetValue(v);
             return e;
         },
         false},
    };
    return table;
}

const QString TwoDValues[] = {
    QStringLiteral("A"),
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD"),
    QStringLiteral("https://example.org/p?id=0123456789&lot=AB-77"),
};

struct TwoDCell {
    int seams = 0;
    bool square = true;
    bool read = false;
    bool zintRead = false;
    double pixels = 0;
};

// With the oracle, libzint's raster of the same value is drawn and read too.
enum class Oracle { Read, Skip };

TwoDCell DrawTwoD(const TwoD& symbol, const QString& value, double x, std::int64_t dpi, Oracle oracle)
{
    TwoDCell cell;
    auto e = symbol.make(value);
    e->SetXDimension(x);
    e->SetDPI(dpi);
    const auto picture = e->GeneratePicture();
    if (!picture) return cell;
    const QImage image = picture->Image();
    cell.pixels = e->XDimension() * static_cast<double>(dpi) / 25.4;
    cell.seams = Seams(image);
    cell.square = image.width() == image.height();
    cell.read = TwoDChecks::Read(image).text == value;
    if (oracle == Oracle::Skip) return cell;
    const QImage zint = TestSupport::ZintRaster(symbol.zint, value.toUtf8(), ZintPixels(cell.pixels));
    cell.zintRead = !zint.isNull() && TwoDChecks::Read(zint).text == value;
    return cell;
}

bool PrintTable()
{
    return std::getenv("TESSALY_GRID_TABLE") != nullptr;
}

class TwoDGrid : public ::testing::TestWithParam<std::size_t> {
protected:
    static void SetUpTestSuite() { TestSupport::LoadApplicationFonts(); }
};

TEST_P(TwoDGrid, ModulesMeetAndReadAtTypedResolutions)
{
    const TwoD& symbol = TwoDSymbols()[GetParam()];
    for (const std::int64_t dpi : OffMenu) {
        int cells = 0, seamed = 0, read = 0, zintRead = 0;
        for (int factor = 1; factor <= 9; ++factor) {
            const double x = 0.254 * factor;
            for (const QString& value : TwoDValues) {
                const TwoDCell cell = DrawTwoD(symbol, value, x, dpi, Oracle::Read);
                const std::string where = std::string(symbol.name) + " at " + std::to_string(dpi) + " DPI, X " +
                                          std::to_string(x) + " mm, value " + value.toStdString();
                ++cells;
                seamed += cell.seams > 0 ? 1 : 0;
                read += cell.read ? 1 : 0;
                zintRead += cell.zintRead ? 1 : 0;
                if (cell.pixels >= 2) {
                    EXPECT_EQ(cell.seams, 0) << where;
                }
                if (symbol.square) {
                    EXPECT_TRUE(cell.square) << where;
                }
                if (cell.zintRead) {
                    EXPECT_TRUE(cell.read) << where;
                }
            }
        }
        if (PrintTable()) {
            std::cout << symbol.name << '\t' << dpi << '\t' << cells << "\tseamed " << seamed << "\tread " << read
                      << "\tzint read " << zintRead << '\n';
        }
    }
}

TEST_P(TwoDGrid, MenuResolutionsStillRead)
{
    const TwoD& symbol = TwoDSymbols()[GetParam()];
    for (const std::int64_t dpi : OnMenu) {
        for (int factor = 1; factor <= 9; factor += 2) {
            for (const QString& value : TwoDValues) {
                const TwoDCell cell = DrawTwoD(symbol, value, 0.254 * factor, dpi, Oracle::Skip);
                EXPECT_EQ(cell.seams, 0) << symbol.name << " at " << dpi << " DPI, factor " << factor;
                EXPECT_TRUE(cell.read) << symbol.name << " at " << dpi << " DPI, factor " << factor;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Symbols, TwoDGrid, ::testing::Range<std::size_t>(0, 3),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(TwoDSymbols()[info.param].name);
                         });

std::shared_ptr<GS1ElementString> Element(const QString& ai, const QString& data)
{
    return std::make_shared<GS1ElementString>(ai, data, QString());
}

struct Linear {
    const char* name;
    double smallestX;
    int zint;
    QByteArray zintData;
    QString expected;
    TestSupport::DecodeOptions options;
    std::function<std::unique_ptr<BarcodeBase>()> make;
};

const TestSupport::DecodeOptions NoAddOn{false, true};
const TestSupport::DecodeOptions ITFCheck{true, true, false, false, true};

// The smallest X-dimension each editor gives; check digits by their formulas:
// 590123412345 -> 7, 0 123456 -> 5 (UPC-A 01234500006 ... as UPC-E 01234565),
// 03600029145 -> 2, 0950110153000 -> 3, 1540014128876 -> 3.
const std::vector<Linear>& LinearSymbols()
{
    static const std::vector<Linear> table = {
        {"EAN13", 0.264, BARCODE_EANX, "590123412345", "5901234123457", NoAddOn,
         [] {
             auto e = std::make_unique<ZephralEAN13>();
             e->SetValue("590123412345");
             return e;
         }},
        {"UPCE", 0.264, BARCODE_UPCE, "123456", "01234565", NoAddOn,
         [] {
             auto e = std::make_unique<ZephralUPCE>();
             e->SetValue("123456");
             return e;
         }},
        {"UPCA", 0.264, BARCODE_UPCA, "03600029145", "036000291452", NoAddOn,
         [] {
             auto e = std::make_unique<ZephralUPCA>();
             e->SetValue("03600029145");
             return e;
         }},
        {"Code128", 0.254, BARCODE_CODE128, "TESSALY-0042", "TESSALY-0042", NoAddOn,
         [] {
             auto e = std::make_unique<ZephralCode128>();
             e->SetValue("TESSALY-0042");
             return e;
         }},
        {"GS1128", 0.254, BARCODE_GS1_128, "[01]09501101530003[10]AB12", "010950110153000310AB12", NoAddOn,
         [] {
             auto e = std::make_unique<ZephralGS1128>();
             e->SetValue(ZephralGS1128::Elements{Element("01", "09501101530003"), Element("10", "AB12")});
             return e;
         }},
        {"DataBarOmnidirectional", 0.254, BARCODE_DBAR_OMN, "0950110153000", "09501101530003", NoAddOn,
         [] {
             auto e = std::make_unique<DataBar::ZephralDataBarOmnidirectional>();
             e->SetValue("0950110153000");
             return e;
         }},
        {"DataBarTruncated", 0.254, BARCODE_DBAR_OMN, "0950110153000", "09501101530003", NoAddOn,
         [] {
             auto e = std::make_unique<DataBar::ZephralDataBarTruncated>();
             e->SetValue("0950110153000");
             return e;
         }},
        // With zint's wide-to-narrow ratio, 3, to be the same symbol as its raster.
        {"ITF14", 0.254, BARCODE_ITF14, "1540014128876", "15400141288763", ITFCheck,
         [] {
             auto e = std::make_unique<ZephralITF14>();
             e->SetValue("1540014128876");
             e->SetWNRatio(3);
             return e;
         }},
    };
    return table;
}

struct LinearCell {
    bool read = false;
    bool zintRead = false;
    double pixels = 0;
    QImage image;
};

LinearCell DrawLinear(const Linear& symbol, double x, std::int64_t dpi)
{
    LinearCell cell;
    auto e = symbol.make();
    e->SetXDimension(x);
    e->SetDPI(dpi);
    const auto picture = e->GeneratePicture();
    if (!picture) return cell;
    cell.image = picture->Image();
    cell.pixels = e->XDimension() * static_cast<double>(dpi) / 25.4;
    cell.read =
        TestSupport::DecodeOneWith(TestSupport::OnWhite(cell.image, 20), symbol.options).text == symbol.expected;
    const QImage zint = TestSupport::ZintRaster(symbol.zint, symbol.zintData, ZintPixels(cell.pixels), -1, -1,
                                                symbol.zint == BARCODE_GS1_128 ? GS1_MODE : DATA_MODE);
    cell.zintRead = !zint.isNull() &&
                    TestSupport::DecodeOneWith(TestSupport::OnWhite(zint, 20), symbol.options).text == symbol.expected;
    return cell;
}

class LinearGrid : public ::testing::TestWithParam<std::size_t> {
protected:
    static void SetUpTestSuite() { TestSupport::LoadApplicationFonts(); }
};

TEST_P(LinearGrid, ReadsAtTypedResolutionsWhereZintsRasterReads)
{
    const Linear& symbol = LinearSymbols()[GetParam()];
    int checked = 0;
    for (const std::int64_t dpi : OffMenu) {
        for (const double x : {symbol.smallestX, 0.33, 0.381, 0.5}) {
            const LinearCell cell = DrawLinear(symbol, x, dpi);
            const std::string where =
                std::string(symbol.name) + " at " + std::to_string(dpi) + " DPI, X " + std::to_string(x) + " mm";
            // Where zint draws the same pixels a module; elsewhere its raster is only a guide.
            if (cell.zintRead && ZintDrawsSamePixels(cell.pixels)) {
                ++checked;
                EXPECT_TRUE(cell.read) << where;
            }
            if (PrintTable()) {
                std::cout << symbol.name << '\t' << dpi << '\t' << x << "\tread " << cell.read << "\tzint read "
                          << cell.zintRead << '\n';
            }
        }
    }
    EXPECT_GT(checked, 0) << symbol.name;
    for (const std::int64_t dpi : OnMenu) {
        EXPECT_TRUE(DrawLinear(symbol, symbol.smallestX, dpi).read) << symbol.name << " at " << dpi << " DPI";
    }
}

TEST(LinearGridAt150, SmallestXReads)
{
    // 1.5 pixels a module, 1.56 for EAN-13: zint's raster at 1.5 reads. Left
    // out: UPC-E at 1.56, which zxing-cpp reads only where its first bar falls
    // between a tenth and three quarters of a pixel off the grid; and the
    // table's ITF-14, at zint's ratio, 3: it is drawn below at its own.
    const QByteArray excepted[] = {"UPCE", "ITF14"};
    TestSupport::LoadApplicationFonts();
    std::size_t tested = 0;
    for (const Linear& symbol : LinearSymbols()) {
        if (std::find(std::begin(excepted), std::end(excepted), QByteArray(symbol.name)) != std::end(excepted)) {
            continue;
        }
        ++tested;
        const LinearCell cell = DrawLinear(symbol, symbol.smallestX, 150);
        EXPECT_TRUE(cell.zintRead) << symbol.name;
        EXPECT_TRUE(cell.read) << symbol.name;
    }
    EXPECT_EQ(tested, LinearSymbols().size() - std::size(excepted));
    // ITF-14 at its own ratio, 2.5, with its bearer frame.
    ZephralITF14 itf;
    itf.SetValue("1540014128876");
    itf.SetXDimension(0.254);
    itf.SetDPI(150);
    const auto picture = itf.GeneratePicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(TestSupport::DecodeOneWith(TestSupport::OnWhite(picture->Image(), 20), ITFCheck).text.toStdString(),
              "15400141288763");
}

INSTANTIATE_TEST_SUITE_P(Symbols, LinearGrid, ::testing::Range<std::size_t>(0, 8),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(LinearSymbols()[info.param].name);
                         });

// Every bar edge of an EAN-13 within half a pixel of its exact place, measured
// from the first: libzint's module row gives the run widths, in modules.
TEST(LinearEdges, EveryEdgeWithinHalfAPixelOfItsPlace)
{
    TestSupport::LoadApplicationFonts();
    const QStringList rows = TestSupport::ZintModules(BARCODE_EANX, "590123412345");
    ASSERT_EQ(rows.size(), 1);
    const QString row = rows[0].mid(rows[0].indexOf('1'));
    const std::vector<int> modules = TestSupport::RunLengths(row.left(row.lastIndexOf('1') + 1));
    for (const std::int64_t dpi : OffMenu) {
        for (const double x : {0.264, 0.3, 0.33}) {
            ZephralEAN13 e;
            e.SetValue("590123412345");
            e.SetHumanReadable(false);
            e.SetXDimension(x);
            e.SetDPI(dpi);
            const auto picture = e.GeneratePicture();
            ASSERT_TRUE(picture);
            // A row through the middle bars, above the guard bars' extension.
            const std::vector<int> edges = Edges(picture->Image(), picture->Image().height() / 3);
            ASSERT_EQ(edges.size(), modules.size() + 1) << dpi << " DPI, X " << x;
            const double pixels = x * static_cast<double>(dpi) / 25.4;
            // The width corrections, a thirteenth of a module at most, round
            // to no pixel below 6.5 pixels a module.
            ASSERT_LT(pixels / 13, 0.5) << dpi << " DPI, X " << x;
            double exact = 0;
            for (std::size_t i = 0; i < modules.size(); ++i) {
                exact += modules[i] * pixels;
                // The first edge is moved onto the grid and each other rounds
                // once from there: within half a pixel and the tolerance of a
                // half, with that much again for the millimetre arithmetic.
                EXPECT_LE(std::abs(static_cast<double>(edges[i + 1] - edges[0]) - exact),
                          0.5 + 2 * RenderSurface::EdgeTolerance)
                    << dpi << " DPI, X " << x << ", edge " << i + 1;
            }
        }
    }
}

} // namespace
