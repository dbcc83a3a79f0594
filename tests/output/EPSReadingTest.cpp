// EPS files as a print shop's RIP sees them: random valid values per
// symbology, at its default X, written by the EPS writer, rendered by
// Ghostscript smoothed at 300 and 600 DPI and unsmoothed at 300 DPI (one run
// per rendering) and read by zxing-cpp against a text computed here.

#include "OutputFixture.h"

#include "engine/ValueCalculations.h"
#include "gs1/GS1ElementString.h"
#include "support/Oracles.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarStacked.h"
#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarTruncated.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"
#include "symbologies/twod/ZephralDataMatrix.h"

#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <random>

namespace {

using Rng = std::mt19937;

QString Digits(Rng& rng, int count)
{
    std::uniform_int_distribution<int> digit(0, 9);
    QString out;
    for (int i = 0; i < count; ++i) out += QChar(u'0' + digit(rng));
    return out;
}

// GS1 modulo-10: weight 3 on the rightmost digit and every second one leftwards.
QString WithCheckDigit(const QString& digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digits[digits.size() - 1 - i].unicode() - '0';
        sum += i % 2 == 0 ? 3 * d : d;
    }
    return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

// The eleven digits of the UPC-A symbol a number-system-0 UPC-E value stands for.
QString UPCAOfUPCE(const QString& six)
{
    const QChar last = six[5];
    if (last <= u'2') return u'0' + six.left(2) + last + QStringLiteral("0000") + six.mid(2, 3);
    if (last == u'3') return u'0' + six.left(3) + QStringLiteral("00000") + six.mid(3, 2);
    if (last == u'4') return u'0' + six.left(4) + QStringLiteral("00000") + six[4];
    return u'0' + six.left(5) + QStringLiteral("0000") + last;
}

struct Sample {
    std::shared_ptr<BarcodeBase> symbol;
    QString expected; // zxing-cpp's text
};

struct Symbology {
    const char* name;
    unsigned seed;
    std::function<Sample(Rng&)> make;
    // Bars lie a whole number of modules from the drawing's left edge.
    double wholeModules = 0;
};

template <class Encoder>
Sample DataBarSample(Rng& rng)
{
    auto symbol = std::make_shared<Encoder>();
    const QString body = Digits(rng, 13);
    symbol->SetValue(body);
    return {symbol, WithCheckDigit(body)};
}

template <class Encoder>
Sample ExpandedSample(Rng& rng)
{
    auto symbol = std::make_shared<Encoder>();
    const QString gtin = WithCheckDigit(Digits(rng, 13));
    const QString lot = Digits(rng, std::uniform_int_distribution<int>(1, 10)(rng));
    symbol->ElementStrings = {std::make_shared<GS1ElementString>(QStringLiteral("01"), gtin, QString()),
                              std::make_shared<GS1ElementString>(QStringLiteral("10"), lot, QString())};
    return {symbol, QStringLiteral("(01)") + gtin + QStringLiteral("(10)") + lot};
}

template <class Encoder>
Sample WithAddOn(Rng& rng, int digits, int addOnDigits)
{
    auto symbol = std::make_shared<Encoder>();
    // A first digit of 0 would make an EAN-13 read as UPC-A.
    const QString value = QChar(u'1' + std::uniform_int_distribution<int>(0, 8)(rng)) + Digits(rng, digits - 1);
    const QString addOn = Digits(rng, addOnDigits);
    symbol->SetValue(value);
    symbol->SetAddOn(addOn);
    return {symbol, WithCheckDigit(value) + u' ' + addOn};
}

Sample UPCE(Rng& rng)
{
    auto symbol = std::make_shared<ZephralUPCE>();
    const QString six = Digits(rng, 6);
    symbol->SetValue(u'0' + six);
    return {symbol, u'0' + six + WithCheckDigit(UPCAOfUPCE(six)).back()};
}

const Symbology kSymbologies[] = {
    {"DataBarOmnidirectional", 101, DataBarSample<DataBar::ZephralDataBarOmnidirectional>, 0.254},
    {"DataBarTruncated", 102, DataBarSample<DataBar::ZephralDataBarTruncated>, 0.254},
    {"DataBarStacked", 103, DataBarSample<DataBar::ZephralDataBarStacked>, 0.254},
    {"DataBarStackedOmnidirectional", 104, DataBarSample<DataBar::ZephralDataBarStackedOmnidirectional>, 0.254},
    {"DataBarExpanded", 105, ExpandedSample<DataBar::ZephralDataBarExpanded>, 0.254},
    {"DataBarExpandedStacked", 106, ExpandedSample<DataBar::ZephralDataBarExpandedStacked>, 0.254},
    {"UPCE", 107, UPCE},
    {"EAN13With2DigitAddOn", 108, [](Rng& rng) { return WithAddOn<ZephralEAN13>(rng, 12, 2); }},
    {"EAN13With5DigitAddOn", 109, [](Rng& rng) { return WithAddOn<ZephralEAN13>(rng, 12, 5); }},
    {"UPCAWith5DigitAddOn", 110, [](Rng& rng) { return WithAddOn<ZephralUPCA>(rng, 11, 5); }},
};

// Left edges of the filled shapes of an EPS page (after its prolog), in millimetres.
std::vector<double> FillLeftEdges(const QByteArray& eps)
{
    const QByteArray postScript = eps.mid(eps.indexOf("%%EndProlog"));
    static const QRegularExpression fill(QStringLiteral("^n (-?[0-9.]+) [-0-9.]+ m .* c f$"),
                                         QRegularExpression::MultilineOption);
    std::vector<double> edges;
    auto it = fill.globalMatch(QString::fromLatin1(postScript));
    while (it.hasNext()) edges.push_back(it.next().captured(1).toDouble());
    return edges;
}

// Ghostscript's smoothed renderings, and a raster processor's: png16m at
// 300 DPI without anti-aliasing, where every pixel a fill touches is dark.
struct Rendering {
    const char* name;
    int dpi;
    TestSupport::Smoothing smoothing;
};
const Rendering kRenderings[] = {{"smoothed at 300 DPI", 300, TestSupport::Smoothing::On},
                                 {"smoothed at 600 DPI", 600, TestSupport::Smoothing::On},
                                 {"unsmoothed at 300 DPI", 300, TestSupport::Smoothing::Off}};

void PrintTo(const Symbology& symbology, std::ostream* out)
{
    *out << symbology.name;
}

class EPSReading : public OutputTest, public ::testing::WithParamInterface<Symbology> {};

} // namespace

TEST_P(EPSReading, EveryValueReadsInEveryRendering)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const Symbology& symbology = GetParam();
    Rng rng(symbology.seed);
    constexpr int kValues = 30;
    QStringList files;
    std::vector<QString> expected;
    for (int i = 0; i < kValues; ++i) {
        const Sample sample = symbology.make(rng);
        auto layer = std::make_shared<ArtisticLayer>(sample.symbol);
        const QByteArray eps = BarcodeOutput::GetEPSData(layer);
        ASSERT_FALSE(eps.isEmpty()) << sample.expected.toStdString();
        if (symbology.wholeModules > 0) {
            // The background and the bars.
            const std::vector<double> edges = FillLeftEdges(eps);
            ASSERT_GT(edges.size(), 2u);
            for (std::size_t k = 0; k < edges.size(); ++k) {
                const double modules = edges[k] / symbology.wholeModules;
                EXPECT_NEAR(modules, std::round(modules), 1e-3) << sample.expected.toStdString() << " bar " << k;
            }
        }
        files << Path(QStringLiteral("value%1.eps").arg(i));
        Write(files.back(), eps);
        expected.push_back(sample.expected);
    }
    for (const Rendering& rendering : kRenderings) {
        const int dpi = rendering.dpi;
        const std::vector<QImage> pages = TestSupport::GhostscriptPictures(files, dpi, rendering.smoothing);
        ASSERT_EQ(pages.size(), std::size_t(kValues)) << rendering.name;
        for (int i = 0; i < kValues; ++i) {
            const TestSupport::Decoded read = TestSupport::DecodeOne(pages[std::size_t(i)]);
            EXPECT_TRUE(read.valid) << symbology.name << " " << rendering.name << ": " << expected[i].toStdString();
            EXPECT_EQ(read.text.toStdString(), expected[i].toStdString()) << symbology.name << " " << rendering.name;
        }
    }
}

// Values whose UPC-E read in the smoothed renderings but not in a raster
// processor's, while every bar edge of a digit 1, 2, 7 or 8 carried the
// corrections of the elements before it.
TEST_F(OutputTest, UPCEReadsFromARasterProcessorWithoutSmoothing)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const struct {
        const char* value;
        const char* read;
    } cases[] = {{"0123456", "01234565"}, {"0139499", "01394993"}, {"0581772", "05817728"}, {"0551669", "05516698"}};
    QStringList files;
    for (const auto& c : cases) {
        auto symbol = std::make_shared<ZephralUPCE>();
        symbol->SetValue(QString::fromLatin1(c.value));
        files << Path(QStringLiteral("upce%1.eps").arg(files.size()));
        Write(files.back(), BarcodeOutput::GetEPSData(std::make_shared<ArtisticLayer>(symbol)));
    }
    const std::vector<QImage> pages = TestSupport::GhostscriptPictures(files, 300, TestSupport::Smoothing::Off);
    ASSERT_EQ(pages.size(), std::size(cases));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(TestSupport::DecodeOne(pages[i]).text.toStdString(), cases[i].read);
    }
}

INSTANTIATE_TEST_SUITE_P(DefaultX, EPSReading, ::testing::ValuesIn(kSymbologies),
                         [](const ::testing::TestParamInfo<Symbology>& info) { return std::string(info.param.name); });

// In a layer the symbol keeps to whole modules from the page's left edge too:
// it moves by less than a module, only into its own margin, and the frame and
// the bounding box stay where they were.
TEST_F(OutputTest, ALayersSymbolMovesToWholeModulesWithinItsMargins)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const struct {
        double left, right, border;
        double symbolLeft; // mm; X is 0.254 mm
    } cases[] = {
        {2, 2, 0, 2.032},     // 7.87 modules: 0.032 mm into the right margin
        {0.1, 0, 0, 0},       // 0.39 modules: back to the edge
        {0.2, 0, 0, 0},       // 0.79 modules, no room on the right
        {0.2, 0.1, 0, 0.254}, // 0.79 modules, room on the right
        {2, 2, 0.5, 2.54},    // 9.84 modules
        {0, 0, 0.5, 0.5},     // no margin: stays
    };
    static const QRegularExpression translate(QStringLiteral("^gsave\\n(-?[0-9.]+) (-?[0-9.]+) t$"),
                                              QRegularExpression::MultilineOption);
    Rng rng(111);
    QStringList files;
    std::vector<QString> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.border);
        const Sample sample = DataBarSample<DataBar::ZephralDataBarOmnidirectional>(rng);
        auto layer = std::make_shared<ArtisticLayer>(sample.symbol);
        layer->SetMargins(true);
        layer->SetMarginLeft(c.left);
        layer->SetMarginRight(c.right);
        layer->SetMarginTop(1);
        layer->SetMarginBottom(1);
        layer->SetBorder(c.border > 0);
        layer->SetBorderWeight(c.border);
        const QByteArray eps = BarcodeOutput::GetEPSData(layer);
        const auto placed = translate.match(QString::fromLatin1(eps));
        ASSERT_TRUE(placed.hasMatch());
        EXPECT_NEAR(placed.captured(1).toDouble(), c.symbolLeft, 1e-5);
        const double width = (c.left + c.right + 2 * c.border + sample.symbol->MillimeterWidth()) * 72 / 25.4;
        EXPECT_TRUE(
            eps.contains("\n%%HiResBoundingBox: 0 0 " + ValueCalculations::FormatPS(width, 5).toLatin1() + ' '));
        if (std::abs(std::remainder(c.symbolLeft, 0.254)) < 1e-9) {
            files << Path(QStringLiteral("layer%1.eps").arg(files.size()));
            Write(files.back(), eps);
            expected.push_back(sample.expected);
        }
    }
    const std::vector<QImage> pages = TestSupport::GhostscriptPictures(files, 300);
    ASSERT_EQ(pages.size(), std::size_t(files.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(TestSupport::DecodeOne(pages[i]).text.toStdString(), expected[i].toStdString()) << i;
    }
}

// Inside a border the symbol's quiet zone is not room to move into: a Data
// Matrix of X 0.33 mm without light margins keeps its module of light from
// the border on both sides. It moves only into what lies beyond it, and where
// no move fits the left margin grows to the next whole module instead. The
// layout grows it for the place the drawing gives the symbol: centred between
// colour bars too, the symbol lies on whole modules from the page's left edge.
TEST_F(OutputTest, ALayersSymbolKeepsItsQuietZoneInsideABorder)
{
    const struct {
        double left, right;
        double symbolLeft; // mm; 0 where centred between colour bars
    } cases[] = {
        {0, 0, 0.99},       // border 0.5 and one module, 2.52 modules: the margin grows to 3
        {0.35, 0.35, 0.99}, // 2.58 modules, 0.02 mm beyond the quiet zone each side: no move fits, it grows
        {0.4, 0.5, 0.99},   // 2.73 modules: 0.09 mm right, within the 0.17 mm beyond the quiet zone
        {0.6, 0, 0.99},     // 3.33 modules: 0.11 mm left, within the 0.27 mm beyond it
        {2, 2, 2.64},       // 7.58 modules: the nearer whole module, 0.14 mm right
        {0, 0, 0},          // between colour bars: the margin grows by twice what the symbol moves
        {0.35, 0.35, 0},    // no move fits either way
        {0.4, 0.5, 0},      // a move into the margin beyond the quiet zone
        {0.6, 0, 0},
    };
    static const QRegularExpression translate(QStringLiteral("^gsave\\n(-?[0-9.]+) (-?[0-9.]+) t$"),
                                              QRegularExpression::MultilineOption);
    // The border's path, stroked last: its left and right edges' centres.
    static const QRegularExpression frame(
        QStringLiteral("^0.500000 setlinewidth\\n(?:0 setlinejoin 10.0 setmiterlimit\\n)?n ([0-9.]+) [0-9.]+ m [0-9.]+ "
                       "[0-9.]+ l ([0-9.]+) [0-9.]+ l"),
        QRegularExpression::MultilineOption);
    for (const auto& c : cases) {
        const bool bars = c.symbolLeft == 0;
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << (bars ? " between colour bars" : ""));
        auto symbol = std::make_shared<ZephralDataMatrix>();
        symbol->SetValue(QStringLiteral("Tessaly 0042"));
        symbol->SetXDimension(0.33);
        symbol->SetLightMargins(false);
        auto layer = std::make_shared<ArtisticLayer>(symbol);
        layer->SetMargins(c.left > 0 || c.right > 0);
        layer->SetMarginLeft(c.left);
        layer->SetMarginRight(c.right);
        layer->SetMarginTop(0);
        layer->SetMarginBottom(0);
        layer->SetBorder(true);
        layer->SetBorderWeight(0.5);
        layer->SetColorBars(bars);
        const QString eps = QString::fromLatin1(BarcodeOutput::GetEPSData(layer));
        const auto placed = translate.match(eps);
        ASSERT_TRUE(placed.hasMatch());
        const double left = placed.captured(1).toDouble();
        if (bars) {
            EXPECT_NEAR(std::remainder(left, 0.33), 0, 1e-5) << left;
        } else {
            EXPECT_NEAR(left, c.symbolLeft, 1e-5);
        }
        // A module of light between the symbol and the border's inner edge on both sides.
        const auto border = frame.match(eps);
        ASSERT_TRUE(border.hasMatch());
        EXPECT_GE(left - (border.captured(1).toDouble() + 0.25), 0.33 - 1e-5);
        EXPECT_GE(border.captured(2).toDouble() - 0.25 - (left + symbol->MillimeterWidth()), 0.33 - 1e-5);
    }
}
