/*
 * Checks printing by running it to the end: scripted dialogs send each job to a PDF file, and
 * Ghostscript turns that file back into text or a picture, in which the words, the position of the
 * bars and the decoded value are compared with what went in. The placement and paper arithmetic is
 * checked on its own, without a dialog or a file. Tests that read a printed page are skipped where
 * Ghostscript is not installed. A job runs only once the scripted dialog has been given its
 * answer, so the answer comes before the call to print.
 */
#include "../OutputFixture.h"

#include "gs1/GS1ElementString.h"
#include "output/forms/Printing.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralEAN13PlusGS1128.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QFileInfo>
#include <QPageSize>
#include <QProcess>

using BarcodeOutput::PageSetup;
using BarcodeOutput::ScriptedPrintDialogs;

namespace {

// The override is built from dialogs, and members are initialised in the order they are declared,
// so dialogs has to stay first.
struct ScriptedPrintingInUse {
    std::shared_ptr<ScriptedPrintDialogs> dialogs = std::make_shared<ScriptedPrintDialogs>();
    BarcodeOutput::PrintDialogsOverride use{dialogs};
};

// US Letter with the printable area inset by margin points, at resolution.
PageSetup Letter(double margin, std::int64_t resolution)
{
    PageSetup setup;
    setup.Layout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                               QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
    // The resolution goes in as given, 0 included, so that a test can see what the setup makes of
    // it.
    setup.HorizontalResolution = resolution;
    setup.VerticalResolution = resolution;
    return setup;
}

// The text Ghostscript finds on the printed page.
QString PrintedText(const QString& pdf)
{
    QProcess gs;
    // The text device writes to standard output here, so -q keeps Ghostscript's own banner from
    // mixing with the page's words.
    gs.start(TestSupport::OracleProgram(QStringLiteral("gs")),
             {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
              QStringLiteral("-sDEVICE=txtwrite"), QStringLiteral("-sOutputFile=-"), pdf});
    gs.waitForFinished(60000);
    // Runs of spaces and line breaks become one space, so a phrase is found however the page
    // spaces its words.
    return QString::fromUtf8(gs.readAllStandardOutput()).simplified();
}

// The box of the dark pixels.
QRect DarkBox(const QImage& picture)
{
    // With an alpha channel in every picture, a transparent pixel can be told from a black one.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A transparent pixel may have black colour values, so it must be opaque as well as
            // dark to count. The first hit replaces the null box and later ones widen it; a
            // picture without dark pixels gives a null box of width 0.
            if (qAlpha(pixel) > 128 && qGray(pixel) < 128) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

GS1128CouponBase::Elements CouponElements()
{
    return {std::make_shared<GS1ElementString>(QStringLiteral("8110"), QStringLiteral("106141416543213500110000"),
                                               QString())};
}

} // namespace

// 600 pixels of artwork make one inch. 1200 pixels at 72 units an inch are 1200 / 600 * 72 = 144
// units, and (540 - 144) / 2 = 198 is the left edge. The size is cut to a whole number but the
// position is not: 541 - 72 leaves 234.5 on each side.
TEST(PrintPlacement, ArtworkKeepsItsPhysicalSizeCentredOnThePrintableArea)
{
    const struct {
        std::int64_t pw, ph;
        // Each axis goes by its own resolution: with rv at 300, 600 pixels are 300 units high, and
        // (3000 - 300) / 2 = 1350 is the top.
        double rh, rv, width, height;
        QRectF expected;
    } cases[] = {
        {1200, 600, 72, 72, 540, 720, {198, 324, 144, 72}},
        {1200, 600, 0, 0, 540, 720, {198, 324, 144, 72}},       // 0 counts as 72
        {1200, 600, 50, 300, 540, 3000, {198, 1350, 144, 300}}, // below 72 counts as 72
        {1001, 600, 72, 72, 540, 720, {210, 324, 120, 72}},     // 120.12 cut to 120
        {220, 600, 150, 150, 540, 720, {243, 285, 54, 150}},    // the quotient first: 54, not 55
        {600, 600, 72, 72, 541, 721, {234.5, 324.5, 72, 72}},
        {6000, 600, 72, 72, 540, 720, {-90, 324, 720, 72}}, // wider than the page: cut on both sides
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarcodeOutput::PrintPlacement(c.pw, c.ph, c.rh, c.rv, c.width, c.height), c.expected)
            << c.pw << " at " << c.rh;
    }
}

// The printable area starts at 0, so the paper's left and top edges are negative by the margin. 18
// points are a quarter of an inch: 18 units at 72, 75 at 300. Letter is 8.5 inches wide, which
// gives 612 and 2550.
TEST(PageSetupUnits, PaperEdgesAreReadAtTheUsedResolution)
{
    const PageSetup setup = Letter(18, 72);
    EXPECT_EQ(setup.PaperLeft(), -18);
    EXPECT_EQ(setup.PaperTop(), -18);
    EXPECT_EQ(setup.PaperWidth(), 612);
    EXPECT_EQ(setup.PaperHeight(), 792);
    const PageSetup none = Letter(18, 0);
    EXPECT_EQ(none.UsedHorizontalResolution(), 72);
    EXPECT_EQ(none.PaperWidth(), 612);
    const PageSetup fine = Letter(18, 300);
    EXPECT_EQ(fine.PaperLeft(), -75);
    EXPECT_EQ(fine.PaperWidth(), 2550);
}

TEST_F(OutputTest, PrintedPageHoldsTheCentredSymbolThatDecodes)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const struct {
        std::int64_t resolution;
        // The resolution the dialog must be asked with: a setup of 0 reaches it as 72.
        int dialogResolution;
    } cases[] = {{72, 72}, {0, 72}, {300, 300}};
    for (const auto& c : cases) {
        // New dialogs for each pass, so the recorded resolutions below hold this pass's one
        // request and no earlier ones.
        ScriptedPrintingInUse printing;
        const QString pdf = Path(QStringLiteral("print-%1.pdf").arg(c.resolution));
        printing.dialogs->AnswerPrintToPDF(pdf);
        auto layer = Layer(QStringLiteral("PRINT-%1").arg(c.resolution));
        // Equal margins put the centre of the printable area at the centre of the paper, which is
        // why the bars can be measured against the whole page below.
        const PageSetup setup = Letter(36, c.resolution);
        ASSERT_TRUE(BarcodeOutput::Print(layer, &setup));
        EXPECT_EQ(printing.dialogs->PrintDialogResolutions(), std::vector<int>{c.dialogResolution});
        ASSERT_TRUE(QFileInfo(pdf).isFile());
        // Drawn at 300 DPI whatever the job's resolution was, so the same pixel figures hold for
        // all the cases.
        const QImage page = TestSupport::GhostscriptPicture(pdf, 300);
        EXPECT_EQ(TestSupport::DecodeOne(page).text, QStringLiteral("PRINT-%1").arg(c.resolution));
        // At 300 DPI the page is 2550 pixels wide; the bars (quiet zones are
        // even) sit in the middle, at their physical width.
        ASSERT_EQ(page.width(), 2550);
        const QRect bars = DarkBox(page);
        // center() gives a pixel's index, and half a pixel more is the middle of that pixel. The
        // page's middle is 2550 / 2 = 1275 across and 3300 / 2 = 1650 down; 3 pixels are about a
        // quarter of a millimetre.
        EXPECT_NEAR(bars.center().x() + 0.5, 1275, 3);
        EXPECT_NEAR(bars.center().y() + 0.5, 1650, 3);
        const double symbolWidth = layer->MillimeterWidth() / 25.4 * 300;
        // The layer's width takes in the quiet zones and the dark box does not, so the bars must
        // come out narrower, but by less than a fifth.
        EXPECT_LT(bars.width(), symbolWidth);
        EXPECT_GT(bars.width(), symbolWidth * 0.8);
    }
}

TEST_F(OutputTest, CancelledPrintDialogPrintsNothing)
{
    ScriptedPrintingInUse printing;
    printing.dialogs->AnswerCancel();
    const PageSetup setup = Letter(36, 72);
    EXPECT_FALSE(BarcodeOutput::Print(Layer(QStringLiteral("NONE")), &setup));
    EXPECT_FALSE(BarcodeOutput::PrintBarcodeReport(Layer(QStringLiteral("NONE")), &setup));
    // Each of the two calls asked once, and a cancelled request is recorded too. The count must
    // still be 2 after the calls that have nothing to report on.
    EXPECT_EQ(printing.dialogs->PrintDialogResolutions().size(), 2u);
    // No layer or no encoder: no dialog at all.
    EXPECT_FALSE(BarcodeOutput::PrintBarcodeReport(nullptr, &setup));
    EXPECT_FALSE(BarcodeOutput::PrintBarcodeReport(std::make_shared<ArtisticLayer>(nullptr), &setup));
    EXPECT_EQ(printing.dialogs->PrintDialogResolutions().size(), 2u);
    // Confirmed, but nothing to draw: the job is dropped.
    const QString pdf = Path(QStringLiteral("empty.pdf"));
    printing.dialogs->AnswerPrintToPDF(pdf);
    EXPECT_FALSE(BarcodeOutput::Print(std::make_shared<ArtisticLayer>(nullptr), &setup));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(OutputTest, PageSetupDialogChangesTheLayout)
{
    ScriptedPrintingInUse printing;
    PageSetup setup = Letter(36, 72);
    // No answer has been scripted yet, which counts as a cancel: the call returns false and the
    // setup keeps its Letter width.
    EXPECT_FALSE(BarcodeOutput::PageSetupDialog(setup));
    EXPECT_EQ(setup.PaperWidth(), 612);
    printing.dialogs->AnswerPageSetup(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    EXPECT_TRUE(BarcodeOutput::PageSetupDialog(setup));
    // The long edge of A4 is 297 mm, or 841.89 points, rounded to 842 at the setup's 72 units an
    // inch. In landscape it is the width.
    EXPECT_EQ(setup.PaperWidth(), 842);
}

TEST_F(OutputTest, BarcodeReportPrintsTitleValueSettingsAndFooter)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    auto upc = std::make_shared<ZephralUPCA>();
    upc->SetValue(QStringLiteral("036000291452"));
    auto upcCoupon = std::make_shared<ZephralUPCAPlusGS1128>();
    upcCoupon->SetUPCValue(QStringLiteral("036000291452"));
    upcCoupon->SetGS1128Value(CouponElements());
    auto eanCoupon = std::make_shared<ZephralEAN13PlusGS1128>();
    eanCoupon->SetEANValue(QStringLiteral("4006381333931"));
    eanCoupon->SetGS1128Value(CouponElements());
    auto qr = std::make_shared<ZephralQRCode>();
    qr->SetValue(QStringLiteral("Tessaly report QR"));
    const struct {
        const char* name;
        std::shared_ptr<ZephralBarcodeGenerator> encoder;
        // For the coupons the value line joins both parts with a space, while decoded is the UPC
        // or EAN value alone. The QR Code has no value line; its value is looked for among the
        // printed settings instead.
        QString title, valueLine, decoded;
        QStringList printed;
    } cases[] = {
        {"UPC-A", upc, "UPC-A Barcode Report", "036000291452", "036000291452", {"% Symbology: UPC-A"}},
        {"UPC-A coupon",
         upcCoupon,
         "GS1-128 Coupon Barcode Report",
         "036000291452 (8110)106141416543213500110000",
         "036000291452",
         {"% Element Application Identifier: 8110"}},
        {"EAN-13 coupon",
         eanCoupon,
         "GS1-128 Coupon 99 Barcode Report",
         "4006381333931 (8110)106141416543213500110000",
         "4006381333931",
         {}},
        {"QR Code", qr, "QR Code Barcode Report", "", "Tessaly report QR", {"% Value: Tessaly report QR"}},
    };
    // The address outlives the call that sets it, so it is set once for all the reports and
    // cleared after the loop.
    BarcodeOutput::SetMakerWebAddressSource([] { return QStringLiteral("shop.example.org/labels"); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrintingInUse printing;
        auto layer = std::make_shared<ArtisticLayer>(c.encoder);
        EXPECT_EQ(BarcodeOutput::ReportTitle(layer), c.title);
        EXPECT_EQ(BarcodeOutput::ReportValueLine(layer), c.valueLine);
        const QString pdf = Path(QStringLiteral("report %1.pdf").arg(QLatin1String(c.name)));
        printing.dialogs->AnswerPrintToPDF(pdf);
        const PageSetup setup = Letter(18, 72);
        ASSERT_TRUE(BarcodeOutput::PrintBarcodeReport(layer, &setup));
        // Printing a report must leave the layer with its trim marks off.
        EXPECT_FALSE(layer->TrimMarks());
        const QString text = PrintedText(pdf);
        EXPECT_TRUE(text.contains(c.title)) << text.toStdString();
        // Every text contains the empty string, so the check would say nothing for a case without
        // a value line.
        if (!c.valueLine.isEmpty()) {
            EXPECT_TRUE(text.contains(c.valueLine)) << text.toStdString();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("Printed with Tessaly"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("shop.example.org/labels"))) << text.toStdString();
        for (const QString& line : c.printed) EXPECT_TRUE(text.contains(line)) << text.toStdString();
        // The symbol has to be readable on the full page, with the report's text around it.
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::GhostscriptPicture(pdf, 300)).text, c.decoded);
    }
    BarcodeOutput::SetMakerWebAddressSource({});
}

// Identifiers go in brackets and nothing separates the elements: 01 and 10 give
// (01)09501101530003(10)AB:12. The first element's description must not appear in the line, and
// the colon in the second one's data is kept.
TEST(ReportValueLine, ElementsRunTogetherAfterTheValue)
{
    auto gs1 = std::make_shared<ZephralGS1128>();
    gs1->SetValue(ZephralGS1128::Elements{
        std::make_shared<GS1ElementString>(QStringLiteral("01"), QStringLiteral("09501101530003"),
                                           QStringLiteral("shown only in the settings")),
        std::make_shared<GS1ElementString>(QStringLiteral("10"), QStringLiteral("AB:12"), QString())});
    EXPECT_EQ(BarcodeOutput::ReportValueLine(std::make_shared<ArtisticLayer>(gs1)),
              QStringLiteral("(01)09501101530003(10)AB:12"));
    EXPECT_EQ(BarcodeOutput::ReportTitle(std::make_shared<ArtisticLayer>(gs1)),
              QStringLiteral("GS1-128 Barcode Report"));
}
