// Every symbology drawn as a picture at the resolutions of label printers and
// office printers reads back: random valid values under a fixed seed, at the
// default X-dimension and at the smallest accepted one wherever a module is at
// least two pixels, decoded by zxing-cpp against texts worked out here (check
// digits by their formulas). DataBar Limited, which zxing-cpp 1.4 cannot read,
// is compared run by run with libzint's modules.
#include "support/ReferenceValues.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"
#include "symbologies/databar/ZephralDataBarLimited.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarStacked.h"
#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarTruncated.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"
#include "symbologies/twowidth/ZephralITF14.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include "../twod/TwoDChecks.h"
#include "gs1/GS1ElementString.h"
#include "platform/Picture.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zint.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr int ValuesPerCase = 30;
const std::int64_t Resolutions[] = {200, 203, 300, 600};

using TestSupport::Digits;
using TestSupport::Random;
using TestSupport::UPCEAsUPCA;
using TestSupport::WithCheck;

std::shared_ptr<GS1ElementString> Element(const QString& ai, const QString& data)
{
    return std::make_shared<GS1ElementString>(ai, data, QString());
}

// One drawn symbol and what it must read as.
struct Sample {
    // The sample owns its encoder, so the barcode lives as long as the loop in EveryValueReads
    // needs it.
    std::unique_ptr<BarcodeBase> encoder;
    QString expected;
    // zint symbology whose module rows the picture's runs must equal, instead of reading.
    int zintRuns = 0;
};

// One row of the table. smallestX is in millimetres and is used only by the SmallestX cases;
// twoDimensional picks the reader; make draws a new random value from the generator it is given
// and returns an encoder already holding it.
struct Symbology {
    const char* name;
    double smallestX;
    bool twoDimensional;
    TestSupport::DecodeOptions options;
    std::function<Sample(QRandomGenerator&)> make;
};

template <class E>
std::unique_ptr<E> Made()
{
    return std::make_unique<E>();
}

const TestSupport::DecodeOptions Plain{};
const TestSupport::DecodeOptions NoAddOn{false, true};
const TestSupport::DecodeOptions ITFCheck{true, true, false, false, true};

// The table is built on the first call and then shared. A row's index is both its identity in Case
// and part of its random seed, so a row put in the middle changes the values drawn for the rows
// after it; one added at the end leaves them alone.
const std::vector<Symbology>& Symbologies()
{
    static const std::vector<Symbology> table = {
        {"EAN13", 0.264, false, NoAddOn,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralEAN13>();
             // A leading 0 reads as UPC-A.
             const QString digits = WithCheck(QString::number(1 + r.bounded(9)) + Digits(r, 11));
             e->SetValue(digits);
             return Sample{std::move(e), digits};
         }},
        {"EAN13AddOn", 0.264, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralEAN13>();
             // A leading 0 reads as UPC-A.
             const QString digits = WithCheck(QString::number(1 + r.bounded(9)) + Digits(r, 11));
             // Add-ons have two or five digits, and the draw covers both. The reader gives the
             // add-on after a space, which is how the expected text is put together.
             const QString addOn = Digits(r, r.bounded(2) ? 5 : 2);
             e->SetValue(digits);
             e->SetAddOn(addOn);
             return Sample{std::move(e), digits + ' ' + addOn};
         }},
        {"EAN8", 0.264, false, NoAddOn,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralEAN8>();
             const QString digits = WithCheck(Digits(r, 7));
             e->SetValue(digits);
             return Sample{std::move(e), digits};
         }},
        {"UPCAAddOn", 0.264, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralUPCA>();
             const QString digits = WithCheck(Digits(r, 11));
             const QString addOn = Digits(r, 5);
             e->SetValue(digits);
             e->SetAddOn(addOn);
             return Sample{std::move(e), digits + ' ' + addOn};
         }},
        {"UPCE", 0.264, false, NoAddOn,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralUPCE>();
             const QString six = Digits(r, 6);
             e->SetValue(six);
             // UPC-E carries the check digit of the UPC-A number it shortens, so the last digit is
             // taken from the expansion. For 123456 that is 012345000065, and the symbol must read
             // 01234565.
             return Sample{std::move(e), "0" + six + UPCEAsUPCA(six).right(1)};
         }},
        {"Code128", 0.25, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralCode128>();
             QString text;
             const int n = 1 + r.bounded(20);
             // 32 + 0..94 covers the printable ASCII characters, from the space at 32 to the tilde
             // at 126.
             for (int i = 0; i < n; ++i) text += QChar(32 + r.bounded(95));
             e->SetValue(text);
             return Sample{std::move(e), text};
         }},
        {"Code93", 0.25, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralCode93>();
             const QString text = Random(r, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.", 1 + r.bounded(20));
             e->SetValue(text);
             return Sample{std::move(e), text};
         }},
        {"Code39", 0.25, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralCode39>();
             const QString text = Random(r, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.", 1 + r.bounded(20));
             e->SetValue(text);
             return Sample{std::move(e), text};
         }},
        {"Interleaved2of5", 0.25, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralInterleaved2of5>();
             // The symbology codes digits in pairs, one in the bars and one in the spaces, so the
             // count must be even: 2 * (3 + 0..7) gives 6 to 20 digits.
             const QString digits = Digits(r, 2 * (3 + r.bounded(8)));
             e->SetValue(digits);
             return Sample{std::move(e), digits};
         }},
        {"ITF14", 0.25, false, ITFCheck,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralITF14>();
             const QString digits = Digits(r, 13);
             e->SetValue(digits);
             // Here the encoder is given thirteen digits and has to add the fourteenth itself; the
             // expected text carries the check digit worked out by the test.
             return Sample{std::move(e), WithCheck(digits)};
         }},
        {"Codabar", 0.191, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralCodabar>();
             // The letters A to D are left out because Codabar uses them as start and stop
             // characters.
             const QString text = Random(r, "0123456789-$:/.+", 1 + r.bounded(20));
             e->SetValue(text);
             return Sample{std::move(e), text};
         }},
        {"DataBarOmnidirectional", 0.25, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<DataBar::ZephralDataBarOmnidirectional>();
             const QString body = Digits(r, 13);
             e->SetValue(body);
             return Sample{std::move(e), WithCheck(body)};
         }},
        {"DataBarTruncated", 0.25, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<DataBar::ZephralDataBarTruncated>();
             const QString body = Digits(r, 13);
             e->SetValue(body);
             return Sample{std::move(e), WithCheck(body)};
         }},
        {"DataBarStacked", 0.25, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<DataBar::ZephralDataBarStacked>();
             const QString body = Digits(r, 13);
             e->SetValue(body);
             return Sample{std::move(e), WithCheck(body)};
         }},
        {"DataBarStackedOmnidirectional", 0.25, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<DataBar::ZephralDataBarStackedOmnidirectional>();
             const QString body = Digits(r, 13);
             e->SetValue(body);
             return Sample{std::move(e), WithCheck(body)};
         }},
        {"DataBarLimited", 0.25, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<DataBar::ZephralDataBarLimited>();
             // DataBar Limited can only carry numbers whose first digit is 0 or 1, hence the
             // separate draw for it.
             const QString body = QString::number(r.bounded(2)) + Digits(r, 12);
             e->SetValue(body);
             // PixelRuns samples the middle row of the picture, so the text line is left out and
             // the bars alone set the height.
             e->SetHumanReadable(false);
             // With zintRuns set, the second member is not a text to be read but the data handed
             // to libzint, which is why it has no check digit.
             return Sample{std::move(e), body, BARCODE_DBAR_LTD};
         }},
        {"DataBarExpanded", 0.25, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<DataBar::ZephralDataBarExpanded>();
             const QString gtin = WithCheck(Digits(r, 13));
             const QString lot = Random(r, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1 + r.bounded(8));
             e->ElementStrings = {Element("01", gtin), Element("10", lot)};
             // The reader's text has the application identifiers in parentheses, so the expected
             // string is built that way although the elements hold them bare.
             return Sample{std::move(e), "(01)" + gtin + "(10)" + lot};
         }},
        {"DataBarExpandedStacked", 0.25, false, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<DataBar::ZephralDataBarExpandedStacked>();
             const QString gtin = WithCheck(Digits(r, 13));
             // The date is YYMMDD, built so that it exists in any year: years 20 to 29, months 01
             // to 09, days 10 to 19, for example 250714.
             const QString date = "2" + Digits(r, 1) + "0" + QString::number(1 + r.bounded(9)) + "1" + Digits(r, 1);
             const QString lot = Random(r, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1 + r.bounded(10));
             e->ElementStrings = {Element("01", gtin), Element("17", date), Element("10", lot)};
             return Sample{std::move(e), "(01)" + gtin + "(17)" + date + "(10)" + lot};
         }},
        {"DataMatrix", 0.254, true, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralDataMatrix>();
             QString text;
             const int n = 1 + r.bounded(60);
             for (int i = 0; i < n; ++i) text += QChar(32 + r.bounded(95));
             e->SetValue(text);
             return Sample{std::move(e), text};
         }},
        {"DataMatrixUTF8", 0.254, true, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralDataMatrix>();
             // é and ß are in Latin-1 but €, Ω and 文 are not, so many draws cannot be written in a
             // single-byte Latin-1 message.
             const QString text = Random(r, "aé€ßΩ文 1Z", 1 + r.bounded(30));
             e->SetValue(text);
             return Sample{std::move(e), text};
         }},
        {"QRCode", 0.254, true, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralQRCode>();
             QString text;
             const int n = 1 + r.bounded(80);
             for (int i = 0; i < n; ++i) text += QChar(32 + r.bounded(95));
             e->SetValue(text);
             return Sample{std::move(e), text};
         }},
        {"PDF417", 0.254, true, Plain,
         [](QRandomGenerator& r) {
             auto e = Made<ZephralPDF417>();
             QString text;
             const int n = 1 + r.bounded(60);
             for (int i = 0; i < n; ++i) text += QChar(32 + r.bounded(95));
             e->SetValue(text);
             return Sample{std::move(e), text};
         }},
    };
    return table;
}

// Widths of the dark and light runs across the picture's middle row, from the first dark pixel.
std::vector<int> PixelRuns(const QImage& image)
{
    const int row = image.height() / 2;
    std::vector<int> runs;
    bool dark = true;
    int length = 0;
    bool started = false;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, row);
        // Alpha is tested as well as grey because a fully transparent pixel stored as zero has
        // grey 0 and would otherwise count as ink.
        const bool d = qAlpha(c) > 128 && qGray(c) < 128;
        if (!started) {
            // The left margin is skipped here. A row with no ink never gets past this line and
            // gives an empty list.
            if (!d) continue;
            started = true;
        }
        // The first dark pixel matches the initial dark = true, so runs[0] is a bar and bars and
        // spaces alternate from there. Two dark pixels, one light and three dark give 2, 1, 3.
        if (d == dark) {
            ++length;
        } else {
            runs.push_back(length);
            dark = d;
            length = 1;
        }
    }
    // A bar that touches the right edge has no change of colour to close it and is added here. A
    // light run at the end is the right margin and is dropped, so the list ends with a bar, like
    // libzint's trimmed row.
    if (started && dark) runs.push_back(length);
    return runs;
}

struct Case {
    // An index into Symbologies(), not a copy of the row.
    std::size_t symbology;
    std::int64_t dpi;
    bool smallest;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter; without
// it a failure would show the bytes of the struct. It has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << Symbologies()[c.symbology].name << " at " << c.dpi << " DPI" << (c.smallest ? ", smallest X" : "");
}

class PixelGrid : public ::testing::TestWithParam<Case> {
protected:
    // Runs once before the first test of the suite, so that the fonts are there when the first
    // text line is drawn.
    static void SetUpTestSuite() { TestSupport::LoadApplicationFonts(); }
};

TEST_P(PixelGrid, EveryValueReads)
{
    const Case c = GetParam();
    const Symbology& s = Symbologies()[c.symbology];
    // The seed depends on the symbology alone, so a row meets the same 30 values at each
    // resolution and at both X-dimensions. A value that fails at 203 DPI but reads at 300
    // therefore points at the drawing, not at the data.
    QRandomGenerator random(20260 + static_cast<quint32>(c.symbology));
    for (int n = 0; n < ValuesPerCase; ++n) {
        Sample sample = s.make(random);
        BarcodeBase& e = *sample.encoder;
        // In the other cases the X-dimension is not touched, and the encoder's own default is what
        // gets tested.
        if (c.smallest) e.SetXDimension(s.smallestX);
        e.SetDPI(c.dpi);
        const auto picture = e.GeneratePicture();
        ASSERT_TRUE(picture) << sample.expected.toStdString();
        const QImage image = picture->Image();
        if (sample.zintRuns) {
            const QStringList rows = TestSupport::ZintModules(sample.zintRuns, sample.expected.toLatin1());
            ASSERT_EQ(rows.size(), 1);
            // From its first dark module to its last, as the picture's runs are taken.
            const QString row = rows[0].mid(rows[0].indexOf('1'), rows[0].lastIndexOf('1') - rows[0].indexOf('1') + 1);
            const std::vector<int> modules = TestSupport::RunLengths(row);
            const std::vector<int> pixels = PixelRuns(image);
            // This has to stop the test before the loop, which uses one index for both lists. A
            // missing or merged bar shows up here as a different count.
            ASSERT_EQ(pixels.size(), modules.size()) << sample.expected.toStdString();
            // The X-dimension is read back from the encoder, so the scale follows what it really
            // stored. 25.4 turns millimetres into inches: 0.25 mm at 300 DPI is about 2.95 pixels
            // a module.
            const double perModule = e.XDimension() * static_cast<double>(c.dpi) / 25.4;
            for (std::size_t i = 0; i < modules.size(); ++i) {
                // Edges fall on whole pixels, so a run is seldom an exact multiple of the module
                // and is rounded: three modules of 2.95 pixels drawn 9 pixels wide give 3.05,
                // which counts as 3.
                EXPECT_EQ(std::lround(pixels[i] / perModule), modules[i])
                    << "run " << i << " of " << sample.expected.toStdString();
            }
            // These samples are finished once their runs match; neither reader below is tried on
            // them.
            continue;
        }
        if (s.twoDimensional) {
            const TwoDChecks::Reading read = TwoDChecks::Read(image);
            EXPECT_EQ(read.text.toStdString(), sample.expected.toStdString()) << "value " << n;
        } else {
            const TestSupport::Decoded read = TestSupport::DecodeOneWith(TestSupport::OnWhite(image, 20), s.options);
            EXPECT_EQ(read.text.toStdString(), sample.expected.toStdString()) << "value " << n;
        }
    }
}

std::vector<Case> Cases(bool smallest)
{
    std::vector<Case> cases;
    for (std::size_t i = 0; i < Symbologies().size(); ++i) {
        for (std::int64_t dpi : Resolutions) {
            // Below two pixels a module the smallest size is not tested. 0.25 mm gives 1.998
            // pixels at 203 DPI and is left out, but 2.95 at 300 and stays. The default
            // X-dimension has no such filter, so its cases cover each row at each resolution.
            if (smallest && Symbologies()[i].smallestX * static_cast<double>(dpi) / 25.4 < 2) continue;
            cases.push_back({i, dpi, smallest});
        }
    }
    return cases;
}

// GoogleTest wants these names unique within one instantiation and made of letters, digits and
// underscores, so a new row's name must keep to that. DefaultX and SmallestX may repeat a name,
// since the prefix tells them apart.
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(Symbologies()[info.param.symbology].name) + "_" + std::to_string(info.param.dpi) + "dpi";
}

INSTANTIATE_TEST_SUITE_P(DefaultX, PixelGrid, ::testing::ValuesIn(Cases(false)), CaseName);
INSTANTIATE_TEST_SUITE_P(SmallestX, PixelGrid, ::testing::ValuesIn(Cases(true)), CaseName);

} // namespace
