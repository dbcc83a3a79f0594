// Keys tessaly-render took otherwise than written: each is now refused,
// naming its key, its text and what it takes, beside its written neighbour,
// which draws and reads back with zxing-cpp. Every key is judged once all are
// read, whatever their order, and a refusal names the entry that conflicts.

#include "RenderToolRun.h"
#include "platform/MessageText.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

using RenderToolRun::Case;
using RenderToolRun::Expect;
using RenderToolRun::kWhole;
using RenderToolRun::Render;
using RenderToolRun::ToolRun;

const QByteArray kEAN13 = "% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 300\n";
// 1540014128876 and its check digit 3: the digits from the right weighted 3,
// 1, 3 ...: 18 + 7 + 24 + 8 + 6 + 1 + 12 + 1 + 0 + 0 + 12 + 5 + 3 = 97.
const QByteArray kITF14 = "% Symbology: ITF-14\n% Value: 15400141288763\n% Output DPI: 300\n";
const QByteArray kI2of5 = "% Symbology: Interleaved 2 of 5\n% Value: 15400141288763\n% Output DPI: 300\n";
// 978030640615 and its ISBN check digit 7.
const QByteArray kISBN = "% Symbology: ISBN\n% Value: 9780306406157\n% Output DPI: 300\n";
// Two elements: zxing-cpp reads no Expanded Stacked symbol of (01) alone.
const QByteArray kStacked = "% Symbology: DataBar Expanded Stacked\n% Element Application Identifier: 01\n"
                            "% Element Data Field: 09501101530003\n% Element Application Identifier: 10\n"
                            "% Element Data Field: AB\n% Output DPI: 300\n";
const char kStackedRead[] = "(01)09501101530003(10)AB";
const QByteArray kOmni = "% Symbology: DataBar Omnidirectional\n% Value: 0950110153000\n% Output DPI: 300\n";
// "ABC" in Base64.
const QByteArray kPDF417 = "% Symbology: PDF417\n% Value: QUJD\n% Output DPI: 300\n";
const QByteArray kDataMatrix = "% Symbology: Data Matrix\n% Value: QUJD\n% Output DPI: 300\n";
const QByteArray kGenerator = "% Library: Barcode Generator\n% Symbology ID: 71\n% Value: QUJD\n% Output DPI: 300\n";
const QByteArray kText = "% Text Object Text: Lot 7\n";

// The picture's modules of n by n, each "1" where its centre is dark, row by
// row from the top.
QStringList ModuleCentres(const QImage& picture, int n, double modulePixels)
{
    QStringList rows;
    for (int row = 0; row < n; ++row) {
        QString modules;
        for (int column = 0; column < n; ++column) {
            const QPoint centre(int((column + 0.5) * modulePixels), int((row + 0.5) * modulePixels));
            modules += picture.valid(centre) && qGray(picture.pixel(centre)) < 128 ? u'1' : u'0';
        }
        rows << modules;
    }
    return rows;
}

// Whether fontconfig has a face of the family (the oracle for a face named
// by its family alone).
bool FamilyInstalled(const QString& family)
{
    QProcess list;
    list.start(TestSupport::OracleProgram(QStringLiteral("fc-list")), {QStringLiteral(":family=") + family});
    if (!list.waitForFinished(30000)) return false;
    return !list.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

TEST(RenderToolKeys, ACountOrChoiceIsTakenOnlyAsTheEditorWritesIt)
{
    const char kBearer[] = "it takes 0 (a complete frame), 1 (top and bottom) or 2 (none)";
    const char kSegments[] = "it takes an even number of segments from 2 to 20";
    const char kAutoWidth[] = "it takes 0 (no fitting), 1 (fitted to the whole symbol), 2 (fitted to the main symbol)";
    const Case cases[] = {
        {kITF14 + "% Bearer Bar: 0x2\n", "Bearer Bar", kWhole, nullptr},
        {kITF14 + "% Bearer Bar: 1,000\n", "Bearer Bar", kWhole, nullptr},
        {kITF14 + "% Bearer Bar: +1\n", "Bearer Bar", kWhole, nullptr},
        {kITF14 + "% Bearer Bar: 1.9\n", "Bearer Bar", kWhole, nullptr},
        {kITF14 + "% Bearer Bar: 7\n", "Bearer Bar", kBearer, nullptr},
        {kITF14 + "% Bearer Bar: -1\n", "Bearer Bar", kBearer, nullptr},
        {kITF14 + "% Bearer Bar: 2 mm\n", "Bearer Bar", kWhole, nullptr},
        {kITF14 + "% Bearer Bar: 0\n", nullptr, nullptr, "15400141288763"},
        {kITF14 + "% Bearer Bar: 1\n", nullptr, nullptr, "15400141288763"},
        {kITF14 + "% Bearer Bar: 2\n", nullptr, nullptr, "15400141288763"},
        {kStacked + "% Segments Per Row: 4x\n", "Segments Per Row", kWhole, nullptr},
        {kStacked + "% Segments Per Row: 4.9\n", "Segments Per Row", kWhole, nullptr},
        {kStacked + "% Segments Per Row: 22\n", "Segments Per Row", kSegments, nullptr},
        {kStacked + "% Segments Per Row: -4\n", "Segments Per Row", kSegments, nullptr},
        {kStacked + "% Segments Per Row: 0x4\n", "Segments Per Row", kWhole, nullptr},
        {kStacked + "% Segments Per Row: 4\n", nullptr, nullptr, kStackedRead},
        {kISBN + "% ISBN Text Auto Width: 1e0\n", "ISBN Text Auto Width", kWhole, nullptr},
        {kISBN + "% ISBN Text Auto Width: yes\n", nullptr, nullptr, "9780306406157"},
        {kISBN + "% ISBN Text Auto Width: Maybe\n", "ISBN Text Auto Width", kWhole, nullptr},
        {kISBN + "% ISBN Text Auto Width: -5\n", "ISBN Text Auto Width", kAutoWidth, nullptr},
        {kISBN + "% ISBN Text Auto Width: 99999999999999999999\n", "ISBN Text Auto Width",
         "is beyond the largest number a setting holds", nullptr},
        {kISBN + "% ISBN Text Auto Width: 2\n", nullptr, nullptr, "9780306406157"},
        {kISBN + "% ISBN Text Auto Width: Yes\n", nullptr, nullptr, "9780306406157"},
        {kEAN13 + "% Text Font Automatic Option: 7\n", "Text Font Automatic Option",
         "it takes 0 (the face chosen), 1 (the symbol's own), 2 (OCR-A) or 3 (OCR-B)", nullptr},
        {kEAN13 + "% Text Font Automatic Option: 99999999999999999999\n", "Text Font Automatic Option",
         "\"99999999999999999999\" is beyond the largest number a setting holds", nullptr},
        {kEAN13 + "% Text Font Automatic Option: 3\n", nullptr, nullptr, "5901234123457"},
        {kDataMatrix + "% ECI: 26\n", "ECI", "\"26\" is not one the editor gives: it takes 0 only", nullptr},
        {kDataMatrix + "% Output Options: -1\n", "Output Options", "it takes 0 only", nullptr},
        {kDataMatrix + "% Whitespace Width: 2\n", "Whitespace Width", "it takes 0 only", nullptr},
        {kDataMatrix + "% ECI: 0\n% Output Options: 0\n% Whitespace Width: 0\n", nullptr, nullptr, "ABC"},
        {kGenerator + "% Option 2: 99\n", "Option 2",
         "it takes 0 (automatic) or the number of one of the Data Matrix sizes", nullptr},
        {kGenerator + "% Option 2: 5\n", nullptr, nullptr, "ABC"},
        {kGenerator + "% Symbology: QR Code\n", "Symbology",
         "\"QR Code\" is not the symbology \"Symbology ID\" 71 draws: it draws \"Data Matrix\"", nullptr},
        {kGenerator + "% Symbology: data matrix\n", nullptr, nullptr, "ABC"},
    };
    for (const Case& c : cases) Expect(c);
}

// A whole number is judged digit for digit, not as a double, which holds 2^53
// (9007199254740992) but not the next one, and reads 9200000000000000000 and
// more as the largest 64-bit number: the generator's Code 128 holds the
// number it reads, leading zeros dropped.
TEST(RenderToolKeys, AWholeNumberIsJudgedDigitForDigit)
{
    const QByteArray code128 = "% Library: Barcode Generator\n% Symbology ID: 20\n% Value: QUJD\n% Output DPI: 300\n";
    const Case cases[] = {
        {code128 + "% Option 1: 9007199254740993\n", "Option 1",
         "\"9007199254740993\" is not one the editor gives: the symbol holds \"9007199254740992\"", nullptr},
        {code128 + "% Option 1: 9007199254740992\n", nullptr, nullptr, "ABC"},
        {code128 + "% Option 1: 9200000000000000000\n", "Option 1",
         "\"9200000000000000000\" is not one the editor gives: the symbol holds \"9223372036854775807\"", nullptr},
        {code128 + "% Option 1: 9223372036854775807\n", nullptr, nullptr, "ABC"},
        {code128 + "% Option 1: 007\n", nullptr, nullptr, "ABC"},
        {code128 + "% Option 1: -0\n", nullptr, nullptr, "ABC"},
    };
    for (const Case& c : cases) Expect(c);
}

// The text under the bars is the symbol's own: its digits, spaced as written.
TEST(RenderToolKeys, ADisplayValueIsTheValuesOwnDigits)
{
    const char kOwn[] = "is not the text under the bars of \"15400141288763\": it takes the value's digits";
    const Case cases[] = {
        {kITF14 + "% Display Value: 9 99 99999 99999 9\n", "Display Value", kOwn, nullptr},
        {kITF14 + "% Display Value: 1 54 00141 28876 3X\n", "Display Value", kOwn, nullptr},
        {kITF14 + "% Display Value: 1 54 00141 28876 3\n", nullptr, nullptr, "15400141288763"},
        {kI2of5 + "% Display Value: 9 99 99999 99999 9\n", "Display Value", kOwn, nullptr},
        {kI2of5 + "% Display Value: 15 40 01 41 28 87 63\n", nullptr, nullptr, "15400141288763"},
        // Read before the value, it is replaced by the value's own text.
        {"% Display Value: 15400141288763\n" + kITF14, "Display Value",
         "\"15400141288763\" is not printed: the \"Value\" entry after it prints \"1 54 00141 28876 3\"", nullptr},
    };
    for (const Case& c : cases) Expect(c);
}

// A face is one installed here; the artwork's numbers lie within what the
// editors give, the encoders' heights and sizes within what they hold.
TEST(RenderToolKeys, FacesAndLengthsAreTakenOnlyAsTheEditorGivesThem)
{
    const char kFace[] = "is no face installed here: it takes \"OCR-A\", \"OCR-B\" or a face of the font menu";
    const QByteArray margins = kEAN13 + "% Margins: Yes\n";
    const Case cases[] = {
        {kEAN13 + "% Text Font: Nonexistent Face\n", "Text Font", kFace, nullptr},
        {kEAN13 + "% Text Font: \n", "Text Font", kFace, nullptr},
        {kEAN13 + "% Text Font: OCR-B\n", nullptr, nullptr, "5901234123457"},
        {kISBN + "% ISBN Text Font: Nonexistent Face\n", "ISBN Text Font", kFace, nullptr},
        // The symbol's own option draws OCR-A.
        {kISBN + "% ISBN Text Font: OCR-B\n", "ISBN Text Font",
         "\"OCR-B\" is not drawn: \"ISBN Text Font Automatic Option\" 1 draws \"OCR-A\"", nullptr},
        {kISBN + "% ISBN Text Font Automatic Option: 3\n% ISBN Text Font: OCR-B\n", nullptr, nullptr, "9780306406157"},
        {kEAN13 + "% Text Object Text Font: OCR-A\n" + kText, nullptr, nullptr, "5901234123457"},
        {margins + "% Margin Left: 1500 mm\n", "Margin Left",
         "\"1500 mm\" is not one the editor gives: it takes 0 to "
         "1000 mm",
         nullptr},
        {margins + "% Margin Left: -5 mm\n", "Margin Left", "it takes 0 to 1000 mm", nullptr},
        {margins + "% Margin Left: 1000 mm\n", nullptr, nullptr, "5901234123457"},
        {margins + "% Margin Left: 5 mm\n", nullptr, nullptr, "5901234123457"},
        {kEAN13 + "% Text Object Text Size: 5000\n" + kText, "Text Object Text Size",
         "it takes more than 0 to 1000 points", nullptr},
        {kEAN13 + "% Text Object Text Size: 12\n" + kText, nullptr, nullptr, "5901234123457"},
        {kEAN13 + "% Text Object Offset: 5000\n" + kText, "Text Object Offset", "it takes -1000 to 1000 mm", nullptr},
        {kEAN13 + "% Text Object Offset: 5\n" + kText, nullptr, nullptr, "5901234123457"},
        {kEAN13 + "% Text Object Side: 5\n" + kText, "Text Object Side",
         "it takes 1 (top), 2 (bottom), 3 (left) or 4 (right)", nullptr},
        {kEAN13 + "% Text Object Side: 0\n" + kText, "Text Object Side", "it takes 1 (top)", nullptr},
        {kEAN13 + "% Text Object Side: -1\n" + kText, "Text Object Side", "it takes 1 (top)", nullptr},
        {kEAN13 + "% Text Object Side: 2\n" + kText, nullptr, nullptr, "5901234123457"},
        {kEAN13 + "% Text Object Justification: 0\n" + kText, "Text Object Justification",
         "it takes 1 (left), 2 (centre) or 3 (right)", nullptr},
        {kEAN13 + "% Text Object Justification: 4\n" + kText, "Text Object Justification", "it takes 1 (left)",
         nullptr},
        {kEAN13 + "% Text Object Justification: 3\n" + kText, nullptr, nullptr, "5901234123457"},
        {kEAN13 + "% Text Size Automatic: No\n% Text Size: 1001\n", "Text Size", "it takes more than 0 to 1000 points",
         nullptr},
        {kEAN13 + "% Text Size Automatic: No\n% Text Size: -9\n", "Text Size", "it takes more than 0 to 1000 points",
         nullptr},
        {kEAN13 + "% Text Size Automatic: Yes\n% Text Size: 12\n", "Text Size",
         "\"12\" is not drawn: \"Text Size Automatic\" Yes draws the automatic size", nullptr},
        {kEAN13 + "% Text Size Automatic: No\n% Text Size: 12\n", nullptr, nullptr, "5901234123457"},
        {kOmni + "% Symbol Height: 10X\n", "Symbol Height", "it takes 33 to 1000 X", nullptr},
        {kOmni + "% Symbol Height: 100000X\n", "Symbol Height", "it takes 33 to 1000 X", nullptr},
        {kOmni + "% Symbol Height: 40X\n", nullptr, nullptr, "09501101530003"},
        {kStacked + "% Row Height: -5X\n", "Row Height", "it takes 0 (automatic), or 34 X or more", nullptr},
        {kStacked + "% Row Height: 40X\n", nullptr, nullptr, kStackedRead},
        {kPDF417 + "% Bar Height: 9999 mm\n", "Bar Height", "it takes 0.00000000 mm only", nullptr},
        {kPDF417 + "% Bar Height: -5 mm\n", "Bar Height", "it takes 0.00000000 mm only", nullptr},
        {kPDF417 + "% Bar Height: 1 mm\n", "Bar Height", "it takes 0.00000000 mm only", nullptr},
        {kPDF417 + "% Bar Height: 0 mm\n", nullptr, nullptr, "ABC"},
        {kDataMatrix + "% Module Shape: Round\n% Dot Size: 99 mm\n", "Dot Size", "it takes 0.5 to 2 modules", nullptr},
        {kEAN13 + "% Border: Yes\n% Border Weight: -1 mm\n", "Border Weight", "it takes 0 to 8.81944444 mm", nullptr},
        {kEAN13 + "% Border: Yes\n% Border Weight: 1 mm\n", nullptr, nullptr, "5901234123457"},
    };
    for (const Case& c : cases) Expect(c);
    // Round dots, which zxing-cpp does not read: dark at the centres of
    // zint's dark modules (of 0.762 mm, 9 pixels at 300 dpi), light at the
    // others. A float holds 0.8 as 0.800000012, which the application writes
    // "0.80000001 mm".
    const QStringList modules = TestSupport::ZintModules(71, "ABC");
    ASSERT_FALSE(modules.isEmpty());
    for (const char* size : {"1 mm", "0.8 mm", "0.80000001 mm"}) {
        const QImage drawn =
            Expect({kDataMatrix + "% Module Shape: Round\n% Dot Size: " + size + "\n", nullptr, nullptr, nullptr});
        EXPECT_EQ(ModuleCentres(drawn, int(modules.size()), 0.762 * 300 / 25.4), modules) << size;
    }
    // A family fontconfig does not have is no face of the font menu.
    TESSALY_SKIP_WITHOUT_PROGRAM("fc-list");
    if (!FamilyInstalled(QStringLiteral("Helvetica"))) {
        Expect({kEAN13 + "% Text Font: Helvetica\n", "Text Font", kFace, nullptr});
    }
}

// A colour refused is quoted as written, its blanks kept.
TEST(RenderToolKeys, AColourRefusedIsQuotedAsWritten)
{
    const Case cases[] = {
        {kEAN13 + "% Background:  FF\n", "Background", "\" FF\" is not a colour", nullptr},
        {kEAN13 + "% Background: FF \n", "Background", "\"FF \" is not a colour", nullptr},
        {kEAN13 + "% Background: FF\n", nullptr, nullptr, "5901234123457"},
    };
    for (const Case& c : cases) Expect(c);
}

// A text object reads as the artwork layer reads it: a face not installed
// draws in OCR-B, a length without a unit is millimetres, a side or a
// justification is truncated, and the characters a text object does not keep
// are dropped, as its setter drops them. Each draws what its neighbour
// written as the application writes it draws; other units are still refused.
TEST(RenderToolKeys, TextObjectsReadAsTheLayerReadsThem)
{
    const QByteArray margins = kEAN13 + "% Margins: Yes\n";
    const QByteArray text = "% Text Object Text: Lot 7\n";
    const struct {
        QByteArray read, drawnAs;
    } same[] = {
        {kEAN13 + "% Text Object Text Font: Zzyzx Grotesk (PostScript: ZzyzxGrotesk-Bold)\n" + text,
         kEAN13 + "% Text Object Text Font: OCR-B\n" + text},
        {kEAN13 + "% Text Object Text Font: ZzyzxGrotesk-Bold\n" + text,
         kEAN13 + "% Text Object Text Font: OCR-B\n" + text},
        {margins + "% Margin Left: 10\n", margins + "% Margin Left: 10.00000000 mm\n"},
        {margins + "% Margin Top: .5\n", margins + "% Margin Top: .50000000 mm\n"},
        {kEAN13 + "% Border: Yes\n% Border Weight: 1\n", kEAN13 + "% Border: Yes\n% Border Weight: 1 mm\n"},
        {kEAN13 + "% Text Object Side: 2.9\n" + text, kEAN13 + "% Text Object Side: 2\n" + text},
        {kEAN13 + "% Text Object Side: 4.5\n" + text, kEAN13 + "% Text Object Side: 4\n" + text},
        {kEAN13 + "% Text Object Justification: 2.9\n" + text, kEAN13 + "% Text Object Justification: 2\n" + text},
        {kEAN13 + "% Text Object Text: Lot\t7\n", kEAN13 + "% Text Object Text: Lot7\n"},
        {kEAN13 + "% Text Object Text: Caf\xc3\xa9 Lot 7\n", kEAN13 + "% Text Object Text: Caf Lot 7\n"},
    };
    for (const auto& c : same) {
        SCOPED_TRACE(c.read.toStdString());
        const QImage drawn = Expect({c.read, nullptr, nullptr, "5901234123457"});
        const QImage neighbour = Expect({c.drawnAs, nullptr, nullptr, "5901234123457"});
        EXPECT_FALSE(drawn.isNull());
        EXPECT_TRUE(drawn == neighbour);
    }
    const Case refused[] = {
        {margins + "% Margin Left: 10 cm\n", "Margin Left", RenderToolRun::kMillimetres, nullptr},
        {margins + "% Margin Left: 10 mmm\n", "Margin Left", RenderToolRun::kMillimetres, nullptr},
        {kEAN13 + "% Text Object Side: 0.5\n" + text, "Text Object Side", "it takes 1 (top)", nullptr},
        {kEAN13 + "% Text Object Side: 2 mm\n" + text, "Text Object Side", kWhole, nullptr},
        {kEAN13 + "% Text Object Justification: 3.9X\n" + text, "Text Object Justification", kWhole, nullptr},
    };
    for (const Case& c : refused) Expect(c);

    // The face is kept as written: the EPS made carries it.
    QTemporaryDir dir;
    const QByteArray face = "Zzyzx Grotesk (PostScript: ZzyzxGrotesk-Bold)";
    const ToolRun run = Render(dir, kEAN13 + "% Text Object Text Font: " + face + "\n" + text, "eps");
    ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
    QFile eps(dir.filePath("out.eps"));
    ASSERT_TRUE(eps.open(QIODevice::ReadOnly));
    EXPECT_TRUE(eps.readAll().contains("% Text Object Text Font: " + face + "\n"));
}

// Each entry is judged once every entry is read: an EAN-13 bar height of 20
// modules of 0.33 mm (6.6 mm) is 10 of 0.66 mm, whichever comes first; a
// height of 20 modules of 0.66 mm (13.2 mm) draws in either order.
TEST(RenderToolKeys, EveryEntryIsJudgedOnceAllAreReadWhateverTheirOrder)
{
    const char kHeight[] = "it takes 0 (automatic), or 13.2 to 1000 mm: at least 20 modules of the X-dimension";
    const Case cases[] = {
        {kEAN13 + "% Bar Height: 6.6 mm\n% X-Dimension: 0.66 mm\n", "Bar Height", kHeight, nullptr},
        {kEAN13 + "% X-Dimension: 0.66 mm\n% Bar Height: 6.6 mm\n", "Bar Height", kHeight, nullptr},
        {kEAN13 + "% Bar Height: 13.2 mm\n% X-Dimension: 0.66 mm\n", nullptr, nullptr, "5901234123457"},
        {kEAN13 + "% X-Dimension: 0.66 mm\n% Bar Height: 13.2 mm\n", nullptr, nullptr, "5901234123457"},
    };
    for (const Case& c : cases) Expect(c);
}

// Every EPS of a PDF417 or Data Matrix lists a Factor after its X-dimension,
// and the application, reading it, takes the Factor's: an X-dimension that
// the Factor redraws is refused naming the Factor; with the Factor it gives,
// or none, it draws.
TEST(RenderToolKeys, AnXDimensionTheFactorRedrawsIsRefusedNamingTheFactor)
{
    const char kFactor[] = "\"0.762 mm\": \"Factor\" 9 draws an X-dimension of 2.286 mm: the X-dimension 0.762 mm "
                           "takes the Factor 3 beside it, or no \"Factor\" entry";
    const Case cases[] = {
        {kPDF417 + "% X-Dimension: 0.762 mm\n% Factor: 9\n", "X-Dimension", kFactor, nullptr},
        {kDataMatrix + "% X-Dimension: 0.762 mm\n% Factor: 9\n", "X-Dimension", kFactor, nullptr},
        {kPDF417 + "% X-Dimension: 0.762 mm\n% Factor: 3\n", nullptr, nullptr, "ABC"},
        {kPDF417 + "% X-Dimension: 0.762 mm\n", nullptr, nullptr, "ABC"},
        {kDataMatrix + "% X-Dimension: 0.762 mm\n", nullptr, nullptr, "ABC"},
    };
    for (const Case& c : cases) Expect(c);
}

// A resolution of 0, which an editor writes while its Custom resolution field
// is empty, draws EPS and PDF, and the EPS drawn so is taken again as it was
// written: as EPS it is drawn once more with the same settings, and as a
// picture it is refused for the resolution, as the first file is.
TEST(RenderToolKeys, AResolutionOfZeroDrawsDocumentsOnlyWhicheverFileItComesFrom)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QTemporaryDir dir;
    for (const char* format : {"eps", "pdf"}) {
        SCOPED_TRACE(format);
        const ToolRun zero = Render(dir, kEAN13 + "% Output DPI: 0\n", format);
        EXPECT_EQ(zero.exitCode, 0) << zero.error.toStdString();
    }
    const QString eps = dir.filePath("out.eps");
    const ToolRun again =
        RenderToolRun::Start(RenderToolRun::Tool(), {"--settings", eps, "--out", dir.filePath("again.eps")});
    EXPECT_EQ(again.exitCode, 0) << again.error.toStdString();
    for (const QString& drawn : {eps, dir.filePath("out.pdf"), dir.filePath("again.eps")}) {
        SCOPED_TRACE(drawn.toStdString());
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(TestSupport::GhostscriptPicture(drawn, 300), 20)).text,
                  "5901234123457");
    }
    for (const QString& from : {dir.filePath("in.txt"), eps}) {
        SCOPED_TRACE(from.toStdString());
        const ToolRun picture =
            RenderToolRun::Start(RenderToolRun::Tool(), {"--settings", from, "--out", dir.filePath("out.png")});
        EXPECT_EQ(picture.exitCode, 2) << picture.error.toStdString();
        EXPECT_TRUE(picture.error.contains("\"Output DPI\" must be a positive number for a png picture"))
            << picture.error.toStdString();
    }
}

// One symbology named twice in two letter cases is one; a second one is refused.
TEST(RenderToolKeys, ASymbologyNamedAgainInAnotherLetterCaseIsTheSame)
{
    QTemporaryDir dir;
    const ToolRun same = Render(dir, kEAN13 + "% Symbology: ean-13\n", "png");
    ASSERT_EQ(same.exitCode, 0) << same.error.toStdString();
    EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20)).text, "5901234123457");
    QTemporaryDir other;
    const ToolRun second = Render(other, kEAN13 + "% Symbology: EAN-8\n", "png");
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(second.error.contains("\"EAN-8\" follows \"EAN-13\"")) << second.error.toStdString();
}

// A PDF whose private temporary folder cannot be made names that folder.
TEST(RenderToolKeys, APDFWhoseTemporaryFolderCannotBeMadeNamesIt)
{
    // Under a short base: the folder named is short enough for the message
    // to show it whole.
    TestSupport::ShortTemporaryDir dir;
    ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    QFile file(dir.filePath("in.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%SETTINGS\n" + kEAN13);
    file.close();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const QString missing = dir.filePath("no such folder");
    environment.insert(QStringLiteral("TMPDIR"), missing);
    process.setProcessEnvironment(environment);
    process.start(RenderToolRun::Tool(), {"--settings", file.fileName(), "--out", dir.filePath("out.pdf")});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString error = QString::fromUtf8(process.readAllStandardError()).trimmed();
    EXPECT_EQ(process.exitCode(), 1) << error.toStdString();
    EXPECT_TRUE(error.contains(Platform::PathInMessage(QFile::encodeName(missing)).chopped(1))) << error.toStdString();
    EXPECT_FALSE(error.contains("out.pdf")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.pdf")));
}

// Numbers and texts that were taken otherwise than written, each refused
// naming the entry that decides it, beside its written neighbour, which draws
// and reads back: a whole number a rule takes is still held digit for digit;
// a CMYK component with a comma is no number (the C locale would read
// "0,001" as 1, full black); a UPC-A or NDC text under the bars is held as
// written; a text object's entry after its last text belongs to no object; a
// size the fitted title replaces is named with the fitting and its lines.
TEST(RenderToolKeys, AnEntryTakenOtherwiseThanWrittenIsRefusedNamingWhatDecidesIt)
{
    const QByteArray code128 = "% Library: Barcode Generator\n% Symbology ID: 20\n% Value: QUJD\n% Output DPI: 300\n";
    // 01234567890 and its check digit 5: 3 x (0 + 2 + 4 + 6 + 8 + 0) + (1 + 3 + 5 + 7 + 9) = 85.
    const QByteArray upca = "% Symbology: UPC-A\n% Value: 012345678905\n% Output DPI: 300\n";
    // 31234567890 and its check digit 6: 3 x (3 + 2 + 4 + 6 + 8 + 0) + (1 + 3 + 5 + 7 + 9) = 94.
    const QByteArray ndc = "% Symbology: UPC-A\n% NDC: Yes\n% Value: 312345678906\n% Output DPI: 300\n";
    const QByteArray fitted = kISBN + "% ISBN Line 1: ISBN 978-0-306-40615-7\n% ISBN Text Auto Width: 1\n";
    const char kUnder[] = "\"ABC\" is not a text under the bars the editor gives: it takes digits, blanks and hyphens";
    const Case cases[] = {
        {code128 + "% Option 2: 9007199254740993\n", "Option 2",
         "\"9007199254740993\" is not one the editor gives: the symbol holds \"9007199254740992\"", nullptr},
        {code128 + "% Option 2: 9007199254740992\n", nullptr, nullptr, "ABC"},
        {kEAN13 + "% Foreground: 0 0 0 0,001\n", "Foreground", "\"0 0 0 0,001\" is not a colour", nullptr},
        {kEAN13 + "% Foreground: 0 0 0 0,5\n", "Foreground", "\"0 0 0 0,5\" is not a colour", nullptr},
        {kEAN13 + "% Foreground: 0 0 0 0.999\n", nullptr, nullptr, "5901234123457"},
        {upca + "% Display Value: ABC\n", "Display Value", kUnder, nullptr},
        {upca + "% Display Value: 0 12345 67890 5 -\n", "Display Value", "beginning and ending with a digit", nullptr},
        {upca + "% Display Value: 0 12345 67890 5\n", nullptr, nullptr, "012345678905"},
        {ndc + "% Display Value: ABC\n", "Display Value", kUnder, nullptr},
        {ndc + "% Display Value: 3-12345-67890-6\n", nullptr, nullptr, "312345678906"},
        {"% Display Value: 0 12345 67890 5\n" + upca, "Display Value",
         "\"0 12345 67890 5\" is not printed: the \"Value\" entry after it clears it", nullptr},
        {kEAN13 + kText + "% Text Object Text Size: 12\n", "Text Object Text Size",
         "\"12\" comes after the last \"Text Object Text\" entry", nullptr},
        {kEAN13 + kText + "% Text Object Color: 0 0 0 1\n", "Text Object Color",
         "\"0 0 0 1\" comes after the last \"Text Object Text\" entry", nullptr},
        {kEAN13 + "% Text Object Text Size: 12\n" + kText + "% Text Object Text Size: 12\n" + kText, nullptr, nullptr,
         "5901234123457"},
        {fitted + "% ISBN Text Size: 12\n", "ISBN Text Auto Width",
         "\"1\" fits the title lines (\"ISBN Line 1\" \"ISBN 978-0-306-40615-7\", \"ISBN Line 2\" \"\") to the "
         "symbol's width at ",
         nullptr},
        {fitted, nullptr, nullptr, "9780306406157"},
        // Without the entry, the encoder's own fitting replaces the size: named there.
        {kISBN + "% ISBN Line 1: ISBN 978-0-306-40615-7\n% ISBN Text Size: 12\n", "ISBN Text Size",
         "\"12\" is not drawn: \"ISBN Text Auto Width\" 1 (the encoder's own) fits the title lines", nullptr},
        {kISBN + "% ISBN Line 1: ISBN 978-0-306-40615-7\n% ISBN Text Auto Width: 0\n% ISBN Text Size: 12\n"
                 "% ISBN Text Size Automatic: No\n",
         nullptr, nullptr, "9780306406157"},
    };
    for (const Case& c : cases) Expect(c);
}
