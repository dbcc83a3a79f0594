// Every symbology written by the PNG, TIFF and BMP writers at the resolutions of
// label printers and office printers, read back from the files: a few random
// valid values under a fixed seed at the default X-dimension, decoded by
// zxing-cpp against texts worked out here (check digits by their formulas).
// The coupons hold two linear symbols, read one at a time from the picture cut
// in the widest light gap; DataBar Limited, which zxing-cpp 1.4 cannot read,
// is compared run by run with libzint's modules.
#include "OutputFixture.h"
#include "support/ReferenceValues.h"

#include "gs1/GS1ElementString.h"
#include "symbologies/books/ZephralISBN.h"
#include "symbologies/books/ZephralISMN.h"
#include "symbologies/books/ZephralISSN.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/code128/ZephralEAN13PlusGS1128.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"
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

#include <QRandomGenerator>
#include <zint.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// All values of a case come from one generator in turn, so raising this number adds new values
// after the existing ones and leaves the first three as they were.
constexpr int ValuesPerCase = 3;
const std::int64_t Resolutions[] = {200, 203, 300, 600};

using Saver = bool (*)(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&);

// The extension must be the one the writer puts behind the name: the test builds the path of the
// file from it and looks nowhere else.
struct Format {
    const char* name;
    Saver save;
    const char* extension;
};

const Format Formats[] = {
    {"PNG", BarcodeOutput::SavePNG, "png"},
    {"TIFF", BarcodeOutput::SaveTIFF, "tif"},
    {"BMP", BarcodeOutput::SaveBMP, "bmp"},
};

using TestSupport::Digits;
using TestSupport::Random;
using TestSupport::UPCEAsUPCA;
using TestSupport::WithCheck;

// Codes 32 to 126, space to tilde, since bounded(95) gives 0 to 94. A text may start or end with
// spaces, and the read must return them too, as the comparison is exact.
QString Printable(QRandomGenerator& random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(32 + random.bounded(95));
    return text;
}

std::shared_ptr<GS1ElementString> Element(const QString& ai, const QString& data)
{
    return std::make_shared<GS1ElementString>(ai, data, QString());
}

// One symbol and what it must read as: one text per linear symbol, left to right.
struct Sample {
    // Shared with the ArtisticLayer built in the test, which goes on using the encoder to set the
    // DPI and ask for the X-dimension.
    std::shared_ptr<BarcodeBase> encoder;
    // The number of texts decides how the picture is read: with one the whole picture is decoded,
    // with more it is cut in two and each half is matched to the text at its index.
    QStringList expected;
    // zint symbology whose module rows the picture's runs must equal, instead of reading.
    int zintRuns = 0;
};

// One row of the table. The options go to the decoder for every symbol of the sample, so both
// halves of a coupon are read under the same ones.
struct Symbology {
    const char* name;
    TestSupport::DecodeOptions options;
    // Draws its value from the generator it is given. Adding or moving a draw changes the later
    // values of that symbology, but not those of the others, which have seeds of their own.
    std::function<Sample(QRandomGenerator&)> make;
};

// The options are filled by position, so these three constants depend on the field order of
// DecodeOptions. Plain keeps its defaults and also serves the EAN and UPC samples that do carry an
// add-on.
const TestSupport::DecodeOptions Plain{};
// For the EAN and UPC samples without an add-on, the coupons among them.
const TestSupport::DecodeOptions NoAddOn{false, true};
const TestSupport::DecodeOptions ITFCheck{true, true, false, false, true};

// The table is built on the first call, which comes from Cases() while the tests are being
// registered, before main. It copies the option constants, so these must stay defined above. A
// row's position is also its seed and its case number: a row inserted in the middle gives new
// values to the rows after it, one added at the end does not.
const std::vector<Symbology>& Symbologies()
{
    static const std::vector<Symbology> table = {
        {"EAN13", NoAddOn,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralEAN13>();
             // A leading 0 reads as UPC-A.
             const QString digits = WithCheck(QString::number(1 + r.bounded(9)) + Digits(r, 11));
             e->SetValue(digits);
             return Sample{e, {digits}};
         }},
        {"EAN13AddOn", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralEAN13>();
             const QString digits = WithCheck(QString::number(1 + r.bounded(9)) + Digits(r, 11));
             // An add-on has two or five digits, and the draw of 0 or 1 picks which, so both
             // lengths can turn up among the values of a case.
             const QString addOn = Digits(r, r.bounded(2) ? 5 : 2);
             e->SetValue(digits);
             e->SetAddOn(addOn);
             // The add-on belongs to the same read: one text with a space between, not a second
             // symbol, so the picture is not cut.
             return Sample{e, {digits + ' ' + addOn}};
         }},
        {"EAN8", NoAddOn,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralEAN8>();
             const QString digits = WithCheck(Digits(r, 7));
             e->SetValue(digits);
             return Sample{e, {digits}};
         }},
        {"UPCA", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralUPCA>();
             // Eleven digits and the check digit make the twelve of UPC-A. A leading 0 is allowed
             // here, as the twelve digit text is what is expected.
             const QString digits = WithCheck(Digits(r, 11));
             const QString addOn = Digits(r, 5);
             e->SetValue(digits);
             e->SetAddOn(addOn);
             return Sample{e, {digits + ' ' + addOn}};
         }},
        {"UPCE", NoAddOn,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralUPCE>();
             const QString six = Digits(r, 6);
             e->SetValue(six);
             // The read has eight digits: number system 0, the six, and the check digit of the
             // UPC-A number they shorten. For 425261 that number is 042100005264, so the text is
             // 04252614.
             return Sample{e, {"0" + six + UPCEAsUPCA(six).right(1)}};
         }},
        {"ISBN", NoAddOn,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralISBN>();
             // The encoder gets twelve digits and has to add the check digit itself; the expected
             // text has it worked out here.
             const QString digits = (r.bounded(2) ? "978" : "979") + Digits(r, 9);
             e->SetValue(digits);
             return Sample{e, {WithCheck(digits)}};
         }},
        {"ISBNAddOn", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralISBN>();
             const QString digits = "978" + Digits(r, 9);
             const QString addOn = "5" + Digits(r, 4);
             e->SetValue(digits);
             e->SetAddOn(addOn);
             return Sample{e, {WithCheck(digits) + ' ' + addOn}};
         }},
        {"ISMN", NoAddOn,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralISMN>();
             // The encoder gets only the eight digits behind the fixed 9790. With 26000043 the
             // bars must read 9790260000438.
             const QString eight = Digits(r, 8);
             e->SetValue(eight);
             return Sample{e, {WithCheck("9790" + eight)}};
         }},
        {"ISSN", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralISSN>();
             // The encoder gets seven digits; the check character of the ISSN itself (modulo 11)
             // is not in the bars. With 0317847 the EAN number is 977031784700 and its check digit
             // 1.
             const QString seven = Digits(r, 7);
             const QString issue = Digits(r, 2);
             e->SetValue(seven);
             e->SetIssue(issue);
             // The bars: 977, the seven digits, the variant 00 and the EAN check digit.
             return Sample{e, {WithCheck("977" + seven + "00") + ' ' + issue}};
         }},
        {"Code128", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralCode128>();
             const QString text = Printable(r, 1 + r.bounded(20));
             e->SetValue(text);
             return Sample{e, {text}};
         }},
        {"GS1128", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralGS1128>();
             // Thirteen digits and the check digit fill the 14 that AI 01 takes.
             const QString gtin = WithCheck(Digits(r, 13));
             const QString lot = Random(r, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1 + r.bounded(10));
             e->SetValue({Element("01", gtin), Element("10", lot)});
             // The read has no brackets and no separator. AI 01 has a fixed length and the lot,
             // whose length varies, comes last, so no separator is needed between them:
             // 09506000134352 and ABC reads 010950600013435210ABC.
             return Sample{e, {"01" + gtin + "10" + lot}};
         }},
        {"SSCC18", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralGS1128>();
             // Seventeen digits and the check digit fill the 18 that AI 00 takes.
             const QString sscc = WithCheck(Digits(r, 17));
             e->SetSSCC18(true);
             e->SetValue({Element("00", sscc)});
             return Sample{e, {"00" + sscc}};
         }},
        {"UPCAPlusGS1128", NoAddOn,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralUPCAPlusGS1128>();
             const QString upc = "5" + Digits(r, 10);
             const QString offer = Digits(r, 6);
             e->SetUPCValue(upc);
             e->SetGS1128Value({Element("8100", offer)});
             // Two texts in the order the symbols stand in the picture, which makes the test cut
             // it. The UPC-A gets eleven digits, so its check digit comes from the encoder.
             return Sample{e, {WithCheck(upc), "8100" + offer}};
         }},
        {"EAN13PlusGS1128", NoAddOn,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralEAN13PlusGS1128>();
             // Twelve digits starting with 99; as in the UPC-A coupon, the encoder adds the
             // thirteenth.
             const QString ean = "99" + Digits(r, 10);
             const QString offer = Digits(r, 6);
             e->SetEANValue(ean);
             e->SetGS1128Value({Element("8100", offer)});
             return Sample{e, {WithCheck(ean), "8100" + offer}};
         }},
        {"Code93", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralCode93>();
             // The expected text is the bare value: the two check characters that Code 93 carries
             // must not show up in the read.
             const QString text = Random(r, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.", 1 + r.bounded(20));
             e->SetValue(text);
             return Sample{e, {text}};
         }},
        {"Code39", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralCode39>();
             const QString text = Random(r, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.", 1 + r.bounded(20));
             e->SetValue(text);
             return Sample{e, {text}};
         }},
        {"Interleaved2of5", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralInterleaved2of5>();
             // The count is even, from 6 to 20, because the symbology encodes digits in pairs.
             const QString digits = Digits(r, 2 * (3 + r.bounded(8)));
             e->SetValue(digits);
             return Sample{e, {digits}};
         }},
        {"ITF14", ITFCheck,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralITF14>();
             // The encoder gets 13 digits and must add the fourteenth, which the read then has to
             // contain.
             const QString digits = Digits(r, 13);
             e->SetValue(digits);
             return Sample{e, {WithCheck(digits)}};
         }},
        {"Codabar", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralCodabar>();
             // The letters A to D are left out, as Codabar uses them as start and stop characters;
             // the read must come without them as well.
             const QString text = Random(r, "0123456789-$:/.+", 1 + r.bounded(20));
             e->SetValue(text);
             return Sample{e, {text}};
         }},
        {"DataBarOmnidirectional", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<DataBar::ZephralDataBarOmnidirectional>();
             // DataBar stores 13 digits and leaves the check digit to the reader, so the
             // fourteenth digit expected here is not in the bars. The truncated and the two
             // stacked forms below work the same way.
             const QString body = Digits(r, 13);
             e->SetValue(body);
             return Sample{e, {WithCheck(body)}};
         }},
        {"DataBarTruncated", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<DataBar::ZephralDataBarTruncated>();
             const QString body = Digits(r, 13);
             e->SetValue(body);
             return Sample{e, {WithCheck(body)}};
         }},
        {"DataBarStacked", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<DataBar::ZephralDataBarStacked>();
             const QString body = Digits(r, 13);
             e->SetValue(body);
             return Sample{e, {WithCheck(body)}};
         }},
        {"DataBarStackedOmnidirectional", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<DataBar::ZephralDataBarStackedOmnidirectional>();
             const QString body = Digits(r, 13);
             e->SetValue(body);
             return Sample{e, {WithCheck(body)}};
         }},
        {"DataBarLimited", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<DataBar::ZephralDataBarLimited>();
             // The first digit is 0 or 1, the only indicator digits DataBar Limited can hold.
             const QString body = QString::number(r.bounded(2)) + Digits(r, 12);
             e->SetValue(body);
             // PixelRuns looks at the row at half the height of the picture. Text under these low
             // bars would move that row away from their middle.
             e->SetHumanReadable(false);
             // The text is the 13 digits without a check digit because it is not compared with a
             // read: it is the input from which libzint makes the modules.
             return Sample{e, {body}, BARCODE_DBAR_LTD};
         }},
        {"DataBarExpanded", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<DataBar::ZephralDataBarExpanded>();
             const QString gtin = WithCheck(Digits(r, 13));
             const QString lot = Random(r, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1 + r.bounded(8));
             e->ElementStrings = {Element("01", gtin), Element("10", lot)};
             // Unlike the GS1-128 samples, the expected text of the expanded forms has its AIs in
             // brackets.
             return Sample{e, {"(01)" + gtin + "(10)" + lot}};
         }},
        {"DataBarExpandedStacked", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<DataBar::ZephralDataBarExpandedStacked>();
             const QString gtin = WithCheck(Digits(r, 13));
             const QString lot = Random(r, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1 + r.bounded(10));
             e->ElementStrings = {Element("01", gtin), Element("10", lot)};
             return Sample{e, {"(01)" + gtin + "(10)" + lot}};
         }},
        {"DataMatrix", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralDataMatrix>();
             const QString text = Printable(r, 1 + r.bounded(60));
             e->SetValue(text);
             return Sample{e, {text}};
         }},
        {"QRCode", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralQRCode>();
             const QString text = Printable(r, 1 + r.bounded(80));
             e->SetValue(text);
             return Sample{e, {text}};
         }},
        {"PDF417", Plain,
         [](QRandomGenerator& r) {
             auto e = std::make_shared<ZephralPDF417>();
             const QString text = Printable(r, 1 + r.bounded(60));
             e->SetValue(text);
             return Sample{e, {text}};
         }},
    };
    return table;
}

// A mostly transparent pixel counts as light whatever its colour, so a background of transparent
// black is not taken for a bar.
bool Dark(QRgb c)
{
    return qAlpha(c) > 128 && qGray(c) < 128;
}

// Widths of the dark and light runs across the picture's middle row, from the first dark pixel.
std::vector<int> PixelRuns(const QImage& image)
{
    const int row = image.height() / 2;
    std::vector<int> runs;
    // Starting with true makes the first counted pixel extend the first run, so runs at even
    // indexes are dark and those at odd indexes light.
    bool dark = true;
    int length = 0;
    bool started = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool d = Dark(image.pixel(x, row));
        if (!started) {
            // The left margin is skipped, so its width does not become a run.
            if (!d) continue;
            started = true;
        }
        if (d == dark) {
            ++length;
        } else {
            runs.push_back(length);
            dark = d;
            length = 1;
        }
    }
    // A light run at the end is the right margin and is dropped. The pixels light, light, dark,
    // dark, light, dark, light give 2, 1, 1; a row without dark pixels gives an empty list.
    if (started && dark) runs.push_back(length);
    return runs;
}

// The picture cut in two in the middle of the widest light gap between dark
// pixels of its middle row: the two symbols of a coupon.
std::vector<QImage> SplitAtWidestGap(const QImage& image)
{
    const int row = image.height() / 2;
    // While lastDark is -1 no gap is measured, which keeps the left margin out. The right margin
    // stays out because no dark pixel ends it. A wide margin can therefore never win over the gap
    // between the symbols.
    int lastDark = -1, bestFrom = 0, bestLength = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (!Dark(image.pixel(x, row))) continue;
        if (lastDark >= 0 && x - lastDark - 1 > bestLength) {
            bestLength = x - lastDark - 1;
            bestFrom = lastDark + 1;
        }
        lastDark = x;
    }
    // With dark pixels ending at 99 and starting again at 140 the gap is 40 wide from 100, the cut
    // falls at 120, and both halves keep 20 light columns beside their bars.
    const int cut = bestFrom + bestLength / 2;
    return {image.copy(0, 0, cut, image.height()), image.copy(cut, 0, image.width() - cut, image.height())};
}

// Holds an index into Symbologies() rather than the row itself, so the seed and the names can be
// derived from it.
struct Case {
    std::size_t symbology;
    std::int64_t dpi;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << Symbologies()[c.symbology].name << " at " << c.dpi << " DPI";
}

// OutputTest already brings the GoogleTest base class, so only the parameter interface is added to
// it.
class RasterFiles : public OutputTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RasterFiles, EveryFormatReads)
{
    ScriptedDialogsInUse scripted;
    const Case c = GetParam();
    const Symbology& s = Symbologies()[c.symbology];
    // The seed depends on the symbology and not on the resolution: a row is tested with the same
    // values at all four resolutions, so a failure at only one of them points to the scaling.
    // EAN8, at index 2, has seed 4102.
    QRandomGenerator random(4100 + static_cast<quint32>(c.symbology));
    for (int n = 0; n < ValuesPerCase; ++n) {
        Sample sample = s.make(random);
        const std::string value = sample.expected.join(QLatin1Char(' ')).toStdString();
        sample.encoder->SetDPI(c.dpi);
        auto layer = std::make_shared<ArtisticLayer>(sample.encoder);
        for (const Format& f : Formats) {
            SCOPED_TRACE(std::string(f.name) + " of " + value);
            const QString name = QStringLiteral("value%1").arg(n);
            // With a directory given, the file is expected there under this name and the extension
            // of the format.
            ASSERT_TRUE(f.save(layer, name, mDir.path()));
            const QString file = Path(name + '.' + QLatin1String(f.extension));
            const QImage image(file);
            ASSERT_FALSE(image.isNull());
            ASSERT_TRUE(QFile::remove(file));
            if (sample.zintRuns) {
                const QStringList rows = TestSupport::ZintModules(sample.zintRuns, sample.expected[0].toLatin1());
                ASSERT_EQ(rows.size(), 1);
                // From its first dark module to its last, as the picture's runs are taken.
                const QString row =
                    rows[0].mid(rows[0].indexOf('1'), rows[0].lastIndexOf('1') - rows[0].indexOf('1') + 1);
                const std::vector<int> modules = TestSupport::RunLengths(row);
                const std::vector<int> pixels = PixelRuns(image);
                // The loop below indexes both lists by the length of one, so unequal lengths must
                // end the test here.
                ASSERT_EQ(pixels.size(), modules.size());
                // Pixels per module; the X-dimension is in millimetres and an inch has 25.4. With
                // 0.33 mm at 300 DPI it is about 3.9, so a run of 12 pixels gives 3.08 and counts
                // as 3 modules. The rounding absorbs that bars are whole pixels wide.
                const double perModule = sample.encoder->XDimension() * static_cast<double>(c.dpi) / 25.4;
                for (std::size_t i = 0; i < modules.size(); ++i) {
                    EXPECT_EQ(std::lround(pixels[i] / perModule), modules[i]) << "run " << i;
                }
                continue;
            }
            const std::vector<QImage> parts =
                sample.expected.size() == 1 ? std::vector<QImage>{image} : SplitAtWidestGap(image);
            // Guards the indexing of the expected texts below: the cut gives exactly two parts, so
            // a sample may have one text or two.
            ASSERT_EQ(parts.size(), static_cast<std::size_t>(sample.expected.size()));
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const TestSupport::Decoded read =
                    TestSupport::DecodeOneWith(TestSupport::OnWhite(parts[i], 40), s.options);
                EXPECT_EQ(read.text.toStdString(), sample.expected[static_cast<qsizetype>(i)].toStdString())
                    << "symbol " << i;
            }
        }
    }
}

// Called while the tests are registered, so the table must be usable before main; each row gets
// one case per resolution.
std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (std::size_t i = 0; i < Symbologies().size(); ++i) {
        for (std::int64_t dpi : Resolutions) cases.push_back({i, dpi});
    }
    return cases;
}

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique,
// so the names in the table must keep to that. A result is EAN8_203dpi.
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(Symbologies()[info.param.symbology].name) + "_" + std::to_string(info.param.dpi) + "dpi";
}

// DefaultX holds because no row of the table sets an X-dimension.
INSTANTIATE_TEST_SUITE_P(DefaultX, RasterFiles, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
