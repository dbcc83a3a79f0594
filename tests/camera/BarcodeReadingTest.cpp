/*
 * Draws barcodes into synthetic camera frames and checks that they read back with the right text,
 * symbology and flags. Most tests follow one path: a helper builds a symbol, SymbolPicture and
 * Frame turn it into an image, ZXingBarcodeDetector::Observe yields observations, and
 * BarcodeScannerCapture::ResultOf turns an observation into the result compared with the expected
 * value. Others call ReadBarcodes or the fallback ZXScan directly, or feed a result back through
 * ScanGenerator. The last test runs the asynchronous Detect and depends on the event loop to
 * deliver its signals.
 */
#include "CameraTestSupport.h"
#include "ScanResultTestSupport.h"

#include "camera/ScanGenerator.h"
#include "gs1/GS1ElementString.h"
#include "platform/BarcodeReader.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twowidth/ZephralCode39.h"

#include <QSignalSpy>
#include <QThread>
#include <zint.h>

using namespace CameraTests;
using Observed = DetectorObservation::Symbology;
using Platform::ZXingBarcodeDetector;

namespace {

class BarcodeReading : public TestSupport::ApplicationFontsSuite {};

// Callers pass twelve digits and expect thirteen back, the last being the check digit. For
// 590123412345 the odd places add up to 17 and the even ones to 22, so 17 + 3 × 22 = 83 and the
// check digit is 7, giving 5901234123457.
std::shared_ptr<BarcodeBase> EAN13(const char* value, const char* addOn = "")
{
    auto e = std::make_shared<ZephralEAN13>();
    e->SetValue(QString::fromLatin1(value));
    e->SetAddOn(QString::fromLatin1(addOn));
    return e;
}

std::shared_ptr<BarcodeBase> Code128(const char* value)
{
    auto e = std::make_shared<ZephralCode128>();
    e->SetValue(QString::fromLatin1(value));
    return e;
}

// The literal is taken as UTF-8, not Latin-1 as in the linear helpers, so text beyond ASCII would
// keep its characters.
std::shared_ptr<BarcodeBase> QR(const char* value)
{
    auto e = std::make_shared<ZephralQRCode>();
    e->SetValue(QString::fromUtf8(value));
    return e;
}

// The batch (10) has a variable length and stands before the date (17) on purpose: the reader must
// find where AB12 ends, which it would not need to do if the batch came last.
std::shared_ptr<BarcodeBase> GS1DataMatrix()
{
    auto e = std::make_shared<ZephralDataMatrix>();
    e->SetElements({std::make_shared<GS1ElementString>("01", "09501101530003"),
                    std::make_shared<GS1ElementString>("10", "AB12"),
                    std::make_shared<GS1ElementString>("17", "261231")});
    return e;
}

// Returns the first match, or null when there is none, so callers assert on the pointer before
// using it. The pointer refers into the vector passed in: keep that vector in a named variable for
// as long as the pointer is used.
const DetectorObservation* Find(const std::vector<DetectorObservation>& found, Observed symbology)
{
    for (const auto& o : found) {
        if (o.symbology == symbology) return &o;
    }
    return nullptr;
}

} // namespace

// zxing-cpp 1.4 aborts the process when ReadBarcodes is asked for several
// linear symbols at once; reading them one at a time must not.
TEST_F(BarcodeReading, SeveralLinearSymbolsInA720pFrameReadWithoutAborting)
{
    const QImage frame =
        Frame(QSize(1280, 720), {{SymbolPicture(EAN13("590123412345")), {0, 0, 0, false, 1, {0.3, 0.5}}},
                                 {SymbolPicture(Code128("TESSALY-128")), {0, 0, 0, false, 1, {0.72, 0.5}}}});
    const auto read = Platform::ReadBarcodes(frame, BarcodeScannerCapture::CreateZXingReaderOptions());
    QStringList texts;
    for (const auto& s : read) texts << s.result.text;
    // Sorting keeps the test independent of the order in which the reader reports the two symbols.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"5901234123457", "TESSALY-128"}));
}

TEST_F(BarcodeReading, A1080pFrameWithAnEAN13AndAFiveDigitAddOnGivesBoth)
{
    const QImage frame =
        Frame(QSize(1920, 1080), {{SymbolPicture(EAN13("400638133393", "54495")), {0, 0, 0, false, 1.5, {0.5, 0.5}}}});
    const auto found = ZXingBarcodeDetector::Observe(frame);
    const DetectorObservation* ean = Find(found, Observed::EAN13);
    ASSERT_NE(ean, nullptr);
    EXPECT_EQ(ean->payload, "4006381333931");
    EXPECT_EQ(ean->supplementalPayload, "54495");
    // The same facts are checked again after conversion, so a failure shows whether the detector
    // or ResultOf lost the add-on.
    const auto result = BarcodeScannerCapture::ResultOf(*ean);
    EXPECT_EQ(result->Symbology(), BarcodeScannerResult::Symbologies::EAN13);
    EXPECT_EQ(result->Value(), "4006381333931");
    EXPECT_EQ(result->SupplementalValue(), "54495");
    // Corners in fractions of the frame from its lower left.
    EXPECT_GT(ean->topLeft->y(), ean->bottomLeft->y());
    // Corners left in pixels would fail here, since a symbol centred in a frame 1920 wide has x
    // values far above 1.
    for (const auto& corner : {ean->topLeft, ean->topRight, ean->bottomLeft, ean->bottomRight}) {
        EXPECT_GT(corner->x(), 0);
        EXPECT_LT(corner->x(), 1);
    }
}

TEST_F(BarcodeReading, AnInvertedQRCodeReadsAsInverted)
{
    // The third argument is the noise level, zero here, and the last one inverts the frame.
    const QImage frame = Frame(QSize(1280, 720), {{SymbolPicture(QR("light on dark")), {}}}, 0, true);
    const auto found = ZXingBarcodeDetector::Observe(frame);
    const DetectorObservation* qr = Find(found, Observed::QR);
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->payload, "light on dark");
    EXPECT_TRUE(qr->colorInverted);
    EXPECT_TRUE(BarcodeScannerCapture::ResultOf(*qr)->Inverted());

    // The counterpart with normal colours is needed because a flag that was set for every symbol
    // would pass the checks above.
    const auto normal =
        ZXingBarcodeDetector::Observe(Frame(QSize(1280, 720), {{SymbolPicture(QR("dark on light")), {}}}));
    ASSERT_NE(Find(normal, Observed::QR), nullptr);
    EXPECT_FALSE(Find(normal, Observed::QR)->colorInverted);
}

TEST_F(BarcodeReading, GS1ContentReadsAsElementStringsInParentheses)
{
    const QImage frame = Frame(QSize(1280, 720), {{SymbolPicture(GS1DataMatrix()), {}}});
    const auto found = ZXingBarcodeDetector::Observe(frame);
    const DetectorObservation* dm = Find(found, Observed::DataMatrix);
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(dm->gs1DataCarrier);
    const auto result = BarcodeScannerCapture::ResultOf(*dm);
    EXPECT_EQ(result->Value(), "(01)09501101530003(10)AB12(17)261231");
    EXPECT_TRUE(result->GS1DataCarrier());

    // The fallback reader's results alike.
    const auto fallback = BarcodeScannerCapture::ZXScan(frame);
    // Stops the test before the index below if nothing was read, and also rejects a second reading
    // of the same symbol.
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_EQ(fallback[0]->Value(), "(01)09501101530003(10)AB12(17)261231");

    // Here the batch comes before the GTIN, so the expected value also shows that elements keep
    // the order in which they were encoded and are not sorted by identifier.
    auto gs1128 = std::make_shared<ZephralGS1128>();
    gs1128->SetValue(
        {std::make_shared<GS1ElementString>("10", "LOT7"), std::make_shared<GS1ElementString>("01", "09501101530003")});
    const auto linear = ZXingBarcodeDetector::Observe(Frame(QSize(1280, 720), {{SymbolPicture(gs1128), {}}}));
    ASSERT_NE(Find(linear, Observed::Code128), nullptr);
    EXPECT_EQ(BarcodeScannerCapture::ResultOf(*Find(linear, Observed::Code128))->Value(), "(10)LOT7(01)09501101530003");
}

// A GS1-128 whose element string fails the GS1 check (a wrong check digit,
// made with zint's check left off) reads with the GS1 flag; it is made again
// as a plain Code 128 of the text read (the digits, as the check refused them).
TEST_F(BarcodeReading, AGS1Code128TheCheckRefusesIsMadeAsPlainCode128)
{
    const QImage symbol =
        TestSupport::ZintRaster(BARCODE_GS1_128, "[01]09501101530004", 3, -1, -1, GS1_MODE | GS1NOCHECK_MODE);
    ASSERT_FALSE(symbol.isNull());
    const auto found = ZXingBarcodeDetector::Observe(Frame(QSize(1280, 720), {{symbol, {}}}));
    const DetectorObservation* read = Find(found, Observed::Code128);
    ASSERT_NE(read, nullptr);
    const auto result = BarcodeScannerCapture::ResultOf(*read);
    EXPECT_TRUE(result->GS1DataCarrier());
    EXPECT_EQ(result->Value(), "0109501101530004");

    const auto made = ScanGenerator::FromResult(result.get());
    ASSERT_TRUE(made);
    // Both casts matter: this one rules out the GS1 class, and the next requires the plain one,
    // which alone would not tell them apart if one class derived from the other.
    EXPECT_FALSE(std::dynamic_pointer_cast<ZephralGS1128>(made));
    const auto code128 = std::dynamic_pointer_cast<ZephralCode128>(made);
    ASSERT_TRUE(code128);
    EXPECT_EQ(code128->Value(), result->Value());
    // Drawing the rebuilt symbol and decoding it tests the bars themselves, not just the stored
    // value.
    const TestSupport::Decoded drawn = TestSupport::DecodeOne(SymbolPicture(code128));
    EXPECT_EQ(drawn.format, "Code128");
    EXPECT_EQ(drawn.text, "0109501101530004");
}

TEST_F(BarcodeReading, RotatedWarpedAndNoisyFramesRead)
{
    // One row of the table below: the symbol, how it is placed in the frame, the noise added and
    // the exact text expected. The name appears only in the failure message.
    struct Case {
        const char* name;
        std::shared_ptr<BarcodeBase> symbol;
        Placement place;
        int noise;
        const char* text;
    };
    auto code39 = std::make_shared<ZephralCode39>();
    code39->SetValue(QStringLiteral("hello"));
    auto pdf = std::make_shared<ZephralPDF417>();
    pdf->SetValue(QStringLiteral("PDF417 in a frame"));
    const Case cases[] = {
        {"QR turned 30 degrees", QR("turned"), {30, 0, 0, false, 1, {0.5, 0.5}}, 0, "turned"},
        {"EAN-13 upright", EAN13("590123412345"), {90, 0, 0, false, 1, {0.5, 0.5}}, 0, "5901234123457"},
        {"Code 128 slanted", Code128("SLANT"), {0, 0.25, 0, false, 1, {0.5, 0.5}}, 0, "SLANT"},
        {"Data Matrix in noise",
         GS1DataMatrix(),
         {10, 0, 0, false, 1.5, {0.5, 0.5}},
         40,
         "(01)09501101530003(10)AB12(17)261231"},
        {"Full ASCII Code 39", code39, {0, 0, 0, false, 1, {0.5, 0.5}}, 20, "hello"},
        {"PDF417 turned 180 degrees", pdf, {180, 0, 0, false, 1, {0.5, 0.5}}, 0, "PDF417 in a frame"},
    };
    // The whole list of texts is compared, so a missed symbol, a duplicate and a false extra
    // reading all fail. EXPECT lets the remaining cases run after a failure.
    for (const Case& c : cases) {
        const QImage frame = Frame(QSize(1280, 720), {{SymbolPicture(c.symbol), c.place}}, c.noise);
        QStringList texts;
        for (const auto& o : ZXingBarcodeDetector::Observe(frame)) texts << BarcodeScannerCapture::ResultOf(o)->Value();
        EXPECT_EQ(texts, QStringList{c.text}) << c.name;
    }
}

TEST_F(BarcodeReading, AFullASCIICode39IsReportedDecoded)
{
    auto code39 = std::make_shared<ZephralCode39>();
    code39->SetValue(QStringLiteral("hello"));
    const auto found = ZXingBarcodeDetector::Observe(Frame(QSize(1280, 720), {{SymbolPicture(code39), {}}}));
    // Exactly one observation is required, so the symbol may not be reported a second time as
    // ordinary Code 39.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].symbology, Observed::Code39FullASCII);
    EXPECT_TRUE(found[0].fullASCIIDecoded);
    const auto result = BarcodeScannerCapture::ResultOf(found[0]);
    EXPECT_TRUE(result->FlagFullASCII());
    // Code 39 has no lower-case letters; full ASCII writes each as a pair, so "hello" is encoded
    // as +H+E+L+L+O. Getting "hello" back shows that the pairs were resolved.
    EXPECT_EQ(result->Value(), "hello");
}

TEST_F(BarcodeReading, DetectionRunsOffTheMainThreadAndCompletesInOrder)
{
    ZXingBarcodeDetector detector;
    QStringList order;
    QThread* requestThread = nullptr;
    // No context object is given, so the lambda runs in whichever thread emits the signal. That is
    // what makes the recorded thread meaningful, and the locals captured by reference need no lock
    // as long as it is the test's own thread.
    QObject::connect(&detector, &Platform::BarcodeDetector::RequestCompleted,
                     [&](const Platform::BarcodeDetector::Observations& found, const QImage& frame, bool error) {
                         order << QStringLiteral("request %1 %2").arg(found.size()).arg(error);
                         EXPECT_EQ(frame.size(), QSize(1280, 720));
                         requestThread = QThread::currentThread();
                     });
    QObject::connect(&detector, &Platform::BarcodeDetector::PerformCompleted, [&] { order << "perform"; });
    // The spy is created before Detect so that it cannot miss the signal, and after the lambda
    // above, so "perform" is already in the list when the spy records it.
    QSignalSpy performed(&detector, &Platform::BarcodeDetector::PerformCompleted);
    detector.Detect(Frame(QSize(1280, 720), {{SymbolPicture(QR("threads")), {}}}));
    EXPECT_TRUE(order.isEmpty()); // returned at once
    // Waiting runs the event loop, which lets the completion signals arrive; it gives up after ten
    // seconds.
    ASSERT_TRUE(performed.wait(10000));
    // "request 1 0" means one observation and no error, and it must come before "perform".
    EXPECT_EQ(order, (QStringList{"request 1 0", "perform"}));
    EXPECT_EQ(requestThread, QThread::currentThread());
}
