// tessaly-render takes a number or a choice only as the application writes
// it (its digits, its decimal point, its unit) and only within what the
// editor gives for the symbol; any other text is refused naming the key and
// what it takes, beside the text as written, which draws and reads back at
// the size it gives. The generator refuses a value zint draws as another kind
// of symbol.

#include "RenderToolRun.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using RenderToolRun::Case;
using RenderToolRun::Expect;
using RenderToolRun::kMillimetres;
using RenderToolRun::kWhole;
using RenderToolRun::Render;
using RenderToolRun::ToolRun;

// The GS1 check digit of the digits, by hand: weights 3 and 1 from the right.
char CheckDigit(const std::string& digits)
{
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    }
    return char('0' + (10 - sum % 10) % 10);
}

const QByteArray kEAN13 = "% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 300\n";
const QByteArray kCode128 = "% Symbology: Code 128\n% Value: ABC\n% Output DPI: 300\n";
const QByteArray kISSN = "% Symbology: ISSN\n% Value: 0317847\n% Output DPI: 300\n";
const QByteArray kQRCode = "% Symbology: QR Code\n% Value: QUJD\n% Output DPI: 300\n";
const QByteArray kCode39 = "% Symbology: Code 39\n% Value: ABC\n% Output DPI: 300\n";
// The generator's QR Code of "ABC" (in Base64), with the symbology number after it.
const QByteArray kGenerator = "% Library: Barcode Generator\n% Value: QUJD\n% Output DPI: 300\n";

// Every case drawn here is read back by zxing-cpp; its width by arithmetic is
// at 300 dpi (1200 for the resolution's rows).

// A number in the form that is beyond a double: 1 and 309 zeros.
const QByteArray kBeyondADouble = "1" + QByteArray(309, '0');
const char kBeyond[] = "is beyond the largest number a setting holds";

} // namespace

// An EAN-13 is 113 modules wide with its light margins, 0.33 mm each unless
// the X-dimension says otherwise: at R dpi, 113 x X x R / 25.4 pixels.
TEST(RenderToolNumbers, AResolutionIsTakenOnlyInDigits)
{
    const double at1200 = 113 * 0.33 * 1200 / 25.4;
    const Case cases[] = {
        {kEAN13 + "% Output DPI: 1,200\n", "Output DPI", kWhole, nullptr, 0},
        {kEAN13 + "% Output DPI: 1200 dpi\n", "Output DPI", kWhole, nullptr, 0},
        {kEAN13 + "% Output DPI: 1200.0\n", "Output DPI", kWhole, nullptr, 0},
        {kEAN13 + "% Output DPI: 1.2e3\n", "Output DPI", kWhole, nullptr, 0},
        {kEAN13 + "% Output DPI: +1200\n", "Output DPI", kWhole, nullptr, 0},
        {kEAN13 + "% Output DPI:  1200\n", "Output DPI", kWhole, nullptr, 0},
        // Read as 0, or as no resolution, before it was refused.
        {kEAN13 + "% Output DPI: " + kBeyondADouble + "\n", "Output DPI", kBeyond, nullptr, 0},
        {kEAN13 + "% Output DPI: 1200\n", nullptr, nullptr, "5901234123457", at1200},
        // A later entry is the one drawn: an earlier one of another form is not judged.
        {kEAN13 + "% Output DPI: 1,200\n% Output DPI: 1200\n", nullptr, nullptr, "5901234123457", at1200},
    };
    for (const Case& c : cases) Expect(c);
}

TEST(RenderToolNumbers, AnXDimensionIsTakenOnlyInMillimetresWithinTheEncodersRange)
{
    const char eanRange[] = "is not one the editor gives: it takes 0.264 to 0.66 mm";
    const char linearRange[] = "is not one the editor gives: it takes 0.25 to 1.016 mm";
    // Code 128 "ABC": 10 + 11 x 5 + 13 + 10 modules with its light margins.
    const double code128Modules = 10 + 11 * 5 + 13 + 10;
    const Case cases[] = {
        {kEAN13 + "% X-Dimension: 0.5 in\n", "X-Dimension", kMillimetres, nullptr, 0},
        {kEAN13 + "% X-Dimension: 0.02 in\n", "X-Dimension", kMillimetres, nullptr, 0},
        {kEAN13 + "% X-Dimension: 20 mils\n", "X-Dimension", kMillimetres, nullptr, 0},
        {kEAN13 + "% X-Dimension: 0,5 mm\n", "X-Dimension", kMillimetres, nullptr, 0},
        {kEAN13 + "% X-Dimension: 0.5\n", "X-Dimension", kMillimetres, nullptr, 0},
        {kEAN13 + "% X-Dimension: 5e-1 mm\n", "X-Dimension", kMillimetres, nullptr, 0},
        {kEAN13 + "% X-Dimension: 0.1 mm\n", "X-Dimension", eanRange, nullptr, 0},
        {kEAN13 + "% X-Dimension: 0.7 mm\n", "X-Dimension", eanRange, nullptr, 0},
        {kEAN13 + "% X-Dimension: -0.5 mm\n", "X-Dimension", eanRange, nullptr, 0},
        // As the application writes it, and at the ends of the range.
        {kEAN13 + "% X-Dimension: .50000000 mm\n", nullptr, nullptr, "5901234123457", 113 * 0.5 * 300 / 25.4},
        {kEAN13 + "% X-Dimension: 0.5 mm\n", nullptr, nullptr, "5901234123457", 113 * 0.5 * 300 / 25.4},
        {kEAN13 + "% X-Dimension: .66000000 mm\n", nullptr, nullptr, "5901234123457", 113 * 0.66 * 300 / 25.4},
        {kEAN13 + "% X-Dimension: .26400000 mm\n", nullptr, nullptr, "5901234123457", 113 * 0.264 * 300 / 25.4},
        {kCode128 + "% X-Dimension: 0.2 mm\n", "X-Dimension", linearRange, nullptr, 0},
        {kCode128 + "% X-Dimension: 0.5 in\n", "X-Dimension", kMillimetres, nullptr, 0},
        {kCode128 + "% X-Dimension: 0.50800000 mm\n", nullptr, nullptr, "ABC", code128Modules * 0.508 * 300 / 25.4},
    };
    for (const Case& c : cases) Expect(c);
}

TEST(RenderToolNumbers, ABarHeightIsTakenOnlyInMillimetresWithinTheEncodersRange)
{
    // At the default 0.33 mm, at least 20 modules: 6.6 mm.
    const char eanRange[] = "it takes 0 (automatic), or 6.6 to 1000 mm: at least 20 modules of the X-dimension";
    const char linearRange[] = "it takes 0 (automatic), or 5 to 1000 mm";
    const Case cases[] = {
        {kEAN13 + "% Bar Height: 1 in\n", "Bar Height", kMillimetres, nullptr, 0},
        {kEAN13 + "% Bar Height: 10,5 mm\n", "Bar Height", kMillimetres, nullptr, 0},
        {kEAN13 + "% Bar Height: 2 mm\n", "Bar Height", eanRange, nullptr, 0},
        {kEAN13 + "% Bar Height: 2000 mm\n", "Bar Height", eanRange, nullptr, 0},
        {kEAN13 + "% Bar Height: 10.50000000 mm\n", nullptr, nullptr, "5901234123457", 113 * 0.33 * 300 / 25.4},
        {kEAN13 + "% Bar Height: 0 mm\n", nullptr, nullptr, "5901234123457", 113 * 0.33 * 300 / 25.4},
        {kCode128 + "% Bar Height: 4 mm\n", "Bar Height", linearRange, nullptr, 0},
        {kCode128 + "% Bar Height: 12.7 mm\n", nullptr, nullptr, "ABC", 0},
    };
    for (const Case& c : cases) Expect(c);
}

// The bars drawn at a bar height are as tall as it: 10.5 mm at 300 dpi.
TEST(RenderToolNumbers, ABarHeightAsWrittenDrawsBarsThatTall)
{
    QTemporaryDir dir;
    const ToolRun run =
        Render(dir, kCode128 + "% Human Readable: No\n% Light Margins: No\n% Bar Height: 10.50000000 mm\n", "png");
    ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
    const QImage picture = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(picture.isNull());
    // The first column holds the start character's first bar, top to bottom.
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        if (qGray(picture.pixel(0, y)) < 128) ++dark;
    }
    EXPECT_NEAR(dark, 10.5 * 300 / 25.4, 1);
}

TEST(RenderToolNumbers, AChoiceIsTakenOnlyAsTheEditorWritesIt)
{
    const char codeSets[] = "is not one the editor gives: it takes Auto, A, B or C";
    const char variants[] = "is not one the editor gives: it takes two digits, 00 to 99";
    const char levels[] = "is not one the editor gives: it takes L, M, Q or H";
    // The ISSN's EAN-13: 977, its seven digits, the variant and the check digit.
    const std::string issn05 = "977031784705";
    const std::string issn00 = "977031784700";
    const std::string drawn05 = issn05 + CheckDigit(issn05);
    const std::string drawn00 = issn00 + CheckDigit(issn00);
    const Case cases[] = {
        {kCode128 + "% Code Set: 7\n", "Code Set", codeSets, nullptr, 0},
        {kCode128 + "% Code Set: -1\n", "Code Set", codeSets, nullptr, 0},
        {kCode128 + "% Code Set: b\n", nullptr, nullptr, "ABC", 0},
        {kCode128 + "% Code Set: Set B\n", "Code Set", codeSets, nullptr, 0},
        {kCode128 + "% Code Set: B\n", nullptr, nullptr, "ABC", 0},
        {kCode128 + "% Code Set: Auto\n", nullptr, nullptr, "ABC", 0},
        {kISSN + "% Variant: 123\n", "Variant", variants, nullptr, 0},
        {kISSN + "% Variant: A\n", "Variant", variants, nullptr, 0},
        {kISSN + "% Variant: -1\n", "Variant", variants, nullptr, 0},
        {kISSN + "% Variant: 5\n", "Variant", variants, nullptr, 0},
        {kISSN + "% Variant: 05\n", nullptr, nullptr, drawn05.c_str(), 0},
        {kISSN + "% Variant: 00\n", nullptr, nullptr, drawn00.c_str(), 0},
        {kQRCode + "% Error Correction: m\n", nullptr, nullptr, "ABC", 0},
        {kQRCode + "% Error Correction: Medium\n", "Error Correction", levels, nullptr, 0},
        {kQRCode + "% Error Correction: M\n", nullptr, nullptr, "ABC", 0},
    };
    for (const Case& c : cases) Expect(c);
}

// A Data Matrix size, a PDF417's columns and either's factor within what the
// editor gives: a size or column count it has not was drawn at the automatic
// size, a factor below 1 as 1.
TEST(RenderToolNumbers, TwoDSizesAndFactorsAreTakenOnlyWithinWhatTheEditorGives)
{
    const QByteArray dataMatrix = "% Symbology: Data Matrix\n% Value: QUJD\n% Output DPI: 300\n";
    const QByteArray pdf417 = "% Symbology: PDF417\n% Value: QUJD\n% Output DPI: 300\n";
    const char sizes[] = "it takes 0 (automatic) or the number of one of the sizes the editor lists";
    const char columns[] = "it takes 0 (automatic) or 1 to 30 columns";
    const char factors[] = "it takes 1 to 9";
    const Case cases[] = {
        {dataMatrix + "% Option 2: 49\n", "Option 2", sizes, nullptr, 0},
        {dataMatrix + "% Option 2: 100\n", "Option 2", sizes, nullptr, 0},
        {dataMatrix + "% Option 2: 48\n", nullptr, nullptr, "ABC", 0},
        {dataMatrix + "% Option 2: 0\n", nullptr, nullptr, "ABC", 0},
        {dataMatrix + "% Factor: 0\n", "Factor", factors, nullptr, 0},
        {dataMatrix + "% Factor: -3\n", "Factor", factors, nullptr, 0},
        {dataMatrix + "% Factor: 10\n", "Factor", factors, nullptr, 0},
        {dataMatrix + "% Factor: 9\n", nullptr, nullptr, "ABC", 0},
        {pdf417 + "% Option 2: 31\n", "Option 2", columns, nullptr, 0},
        {pdf417 + "% Option 2: 30\n", nullptr, nullptr, "ABC", 0},
        {pdf417 + "% Factor: 0\n", "Factor", factors, nullptr, 0},
        {pdf417 + "% Factor: 1\n", nullptr, nullptr, "ABC", 0},
    };
    for (const Case& c : cases) Expect(c);
}

// The symbology is named once: a second, other one was passed over.
TEST(RenderToolNumbers, ASecondSymbologyIsRefused)
{
    const char one[] = "\"QR Code\" follows \"EAN-13\": a settings text names one symbology";
    const Case cases[] = {
        {kEAN13 + "% Symbology: QR Code\n", "Symbology", one, nullptr, 0},
        {kEAN13 + "% Symbology: EAN-13\n", nullptr, nullptr, "5901234123457", 0},
    };
    for (const Case& c : cases) Expect(c);
}

// A yes-or-no entry is "Yes" or "No", in any letter case; any other text was
// read as "No". The encoders' own, the common ones and the artwork's.
TEST(RenderToolNumbers, AYesOrNoIsTakenOnlyAsWritten)
{
    const char yesNo[] = "is not \"Yes\" or \"No\"";
    const char tableYesNo[] = "is not one the editor gives: it takes \"Yes\" or \"No\"";
    const QByteArray pdf417 = "% Symbology: PDF417\n% Value: QUJD\n% Output DPI: 300\n";
    const Case cases[] = {
        {kEAN13 + "% Human Readable: Maybe\n", "Human Readable", yesNo, nullptr, 0},
        {kEAN13 + "% Human Readable: yes\n", nullptr, nullptr, "5901234123457", 0},
        {kEAN13 + "% Human Readable: No\n", nullptr, nullptr, "5901234123457", 0},
        {kCode128 + "% Transparent: 1\n", "Transparent", yesNo, nullptr, 0},
        {kCode128 + "% Transparent: No\n", nullptr, nullptr, "ABC", 0},
        {kEAN13 + "% Border: Maybe\n", "Border", yesNo, nullptr, 0},
        {kEAN13 + "% Border: Yes\n% Border Weight: .50000000 mm\n", nullptr, nullptr, "5901234123457", 0},
        {pdf417 + "% Light Margins: Yess\n", "Light Margins", tableYesNo, nullptr, 0},
        {pdf417 + "% Light Margins: Yes\n", nullptr, nullptr, "ABC", 0},
    };
    for (const Case& c : cases) Expect(c);
}

// A flag or a fixed text in other letter cases draws exactly what the text as
// the application writes it draws: the encoders' flags, the selectors of the
// variants, the artwork's flags and the choices.
TEST(RenderToolNumbers, FlagsAndChoicesInAnyLetterCaseDrawAsWritten)
{
    const QByteArray pdf417 = "% Symbology: PDF417\n% Value: QUJD\n% Output DPI: 300\n";
    const QByteArray upcA = "% Symbology: UPC-A\n% Value: 312345678906\n% Output DPI: 300\n";
    const QByteArray sscc = "% Symbology: GS1-128\n% Element Application Identifier: 00\n"
                            "% Element Data Field: 006141411234567890\n% Output DPI: 300\n";
    const QByteArray expanded = "% Symbology: DataBar Expanded\n% Element Application Identifier: 01\n"
                                "% Element Data Field: 90012345678908\n% Output DPI: 300\n";
    const struct {
        QByteArray mixed, written;
    } cases[] = {
        {pdf417 + "% Light Margins: yes\n", pdf417 + "% Light Margins: Yes\n"},
        {pdf417 + "% Light Margins: YES\n", pdf417 + "% Light Margins: Yes\n"},
        {kEAN13 + "% Human Readable: no\n", kEAN13 + "% Human Readable: No\n"},
        {kEAN13 + "% human readable: nO\n", kEAN13 + "% Human Readable: No\n"},
        {upcA + "% NDC: yes\n", upcA + "% NDC: Yes\n"},
        {upcA + "% BIPAD: yes\n", upcA + "% BIPAD: Yes\n"},
        {sscc + "% SSCC-18: yes\n", sscc + "% SSCC-18: Yes\n"},
        {expanded + "% Linkage Flag: yEs\n", expanded + "% Linkage Flag: Yes\n"},
        {kEAN13 + "% Margins: yes\n% Margin Left: 5 mm\n", kEAN13 + "% Margins: Yes\n% Margin Left: 5 mm\n"},
        {kEAN13 + "% Border: YES\n", kEAN13 + "% Border: Yes\n"},
        {kEAN13 + "% Color: grayscale\n", kEAN13 + "% Color: Grayscale\n"},
        {kCode128 + "% Code Set: b\n", kCode128 + "% Code Set: B\n"},
        {kQRCode + "% Error Correction: h\n", kQRCode + "% Error Correction: H\n"},
        {"% Symbology: Data Matrix\n% Value: QUJD\n% Output DPI: 300\n% Module Shape: ROUND\n",
         "% Symbology: Data Matrix\n% Value: QUJD\n% Output DPI: 300\n% Module Shape: Round\n"},
        // The reader's other words for round modules.
        {"% Symbology: Data Matrix\n% Value: QUJD\n% Output DPI: 300\n% Module Shape: dot\n",
         "% Symbology: Data Matrix\n% Value: QUJD\n% Output DPI: 300\n% Module Shape: Round\n"},
        {"% Symbology: Data Matrix\n% Value: QUJD\n% Output DPI: 300\n% Module Shape: DOTTY\n",
         "% Symbology: Data Matrix\n% Value: QUJD\n% Output DPI: 300\n% Module Shape: Round\n"},
    };
    for (const auto& c : cases) {
        QTemporaryDir mixedDir, writtenDir;
        const ToolRun mixed = Render(mixedDir, c.mixed, "png");
        const ToolRun written = Render(writtenDir, c.written, "png");
        ASSERT_EQ(written.exitCode, 0) << c.written.toStdString() << written.error.toStdString();
        EXPECT_EQ(mixed.exitCode, 0) << c.mixed.toStdString() << mixed.error.toStdString();
        const QImage drawn(mixedDir.filePath("out.png"));
        EXPECT_FALSE(drawn.isNull()) << c.mixed.toStdString();
        EXPECT_TRUE(drawn == QImage(writtenDir.filePath("out.png"))) << c.mixed.toStdString();
    }
}

// The colour model and a zint symbol's module shape, likewise (in any letter
// case): any other text was read as RGB, or as square modules.
TEST(RenderToolNumbers, AColourModelOrModuleShapeIsTakenOnlyAsWritten)
{
    const char models[] = "is not one the editor gives: it takes RGB, CMYK or Grayscale";
    const char shapes[] = "is not one the editor gives: it takes Round, Dot or Dotty (round modules) or Square";
    const QByteArray dataMatrix = "% Symbology: Data Matrix\n% Value: QUJD\n% Output DPI: 300\n";
    const Case cases[] = {
        {kEAN13 + "% Color: Spot\n", "Color", models, nullptr, 0},
        {kEAN13 + "% Color: cmyk\n", nullptr, nullptr, "5901234123457", 0},
        {kEAN13 + "% Color: CMYK\n", nullptr, nullptr, "5901234123457", 0},
        {kEAN13 + "% Color: Grayscale\n", nullptr, nullptr, "5901234123457", 0},
        {dataMatrix + "% Module Shape: Dots\n", "Module Shape", shapes, nullptr, 0},
        {dataMatrix + "% Module Shape: Square\n", nullptr, nullptr, "ABC", 0},
    };
    for (const Case& c : cases) Expect(c);
}

TEST(RenderToolNumbers, AWideToNarrowRatioIsTakenOnlyAsWrittenWithinTheEncodersRange)
{
    const char range[] = "is not one the editor gives: it takes 2 to 3";
    const char plain[] = "is not a number as settings files write it: digits after an optional minus sign, with a "
                         "point before any decimals";
    const Case cases[] = {
        {kCode39 + "% W/N Ratio: 4\n", "W/N Ratio", range, nullptr, 0},
        {kCode39 + "% W/N Ratio: 1.5\n", "W/N Ratio", range, nullptr, 0},
        {kCode39 + "% W/N Ratio: 2,5\n", "W/N Ratio", plain, nullptr, 0},
        {kCode39 + "% W/N Ratio: 2.5:1\n", "W/N Ratio", plain, nullptr, 0},
        {kCode39 + "% W/N Ratio: 2.50000000\n", nullptr, nullptr, "ABC", 0},
        {kCode39 + "% W/N Ratio: 3\n", nullptr, nullptr, "ABC", 0},
    };
    for (const Case& c : cases) Expect(c);
}

// An EAN-13 with a two-digit add-on is 106 + s + 20 + 7 modules wide for a
// gap of s modules, which is 7 to 12.
TEST(RenderToolNumbers, AnAddOnGapIsTakenOnlyAsWrittenWithinTheEncodersRange)
{
    const QByteArray addOn = kEAN13 + "% Add-On: 12\n";
    const char range[] = "is not one the editor gives: it takes 7 to 12 modules";
    const char modules[] = "is not a number as settings files write it: digits after an optional minus sign, with a "
                           "point before any decimals, then \" X\"";
    const Case cases[] = {
        {addOn + "% Add-On Spacing: 20 X\n", "Add-On Spacing", range, nullptr, 0},
        {addOn + "% Add-On Spacing: 5 X\n", "Add-On Spacing", range, nullptr, 0},
        {addOn + "% Add-On Spacing: 9 modules\n", "Add-On Spacing", modules, nullptr, 0},
        {addOn + "% Add-On Spacing: 9\n", "Add-On Spacing", modules, nullptr, 0},
        {addOn + "% Add-On Spacing: 10.00000000 X\n", nullptr, nullptr, "5901234123457 12",
         (106 + 10 + 20 + 7) * 0.33 * 300 / 25.4},
        {addOn + "% Add-On Spacing: 7 X\n", nullptr, nullptr, "5901234123457 12",
         (106 + 7 + 20 + 7) * 0.33 * 300 / 25.4},
    };
    for (const Case& c : cases) Expect(c);
}

// zint's QR Code is its symbology 58.
TEST(RenderToolNumbers, AGeneratorSymbologyNumberIsTakenOnlyInDigits)
{
    const Case cases[] = {
        {kGenerator + "% Symbology ID: 58x\n", "Symbology ID", kWhole, nullptr, 0},
        {kGenerator + "% Symbology ID: 5.8e1\n", "Symbology ID", kWhole, nullptr, 0},
        {kGenerator + "% Symbology ID: 58.9\n", "Symbology ID", kWhole, nullptr, 0},
        {kGenerator + "% Symbology ID: 58.0\n", "Symbology ID", kWhole, nullptr, 0},
        {kGenerator + "% Symbology ID: 58\n", nullptr, nullptr, "ABC", 0},
    };
    for (const Case& c : cases) Expect(c);
}

// zint's EAN (symbology 13) draws a value of up to 5 digits as an add-on
// alone, one of 6 to 8 as an EAN-8: its module rows are 47 (an EAN-5 add-on:
// 4 + 5 x 7 + 4 x 2) and 67 (an EAN-8: 3 + 4 x 7 + 5 + 4 x 7 + 3) modules
// wide, not the 95 of an EAN-13.
TEST(RenderToolNumbers, AGeneratorValueZintDrawsAsAnotherKindOfSymbolIsRefused)
{
    const struct {
        QByteArray value;
        int modules; // zint's width of it
        const char* refusal;
        const char* decoded;
    } cases[] = {
        {"123", 47, "EAN-13 draws \"123\" as a five-digit add-on alone: it takes 9 to 12 digits", nullptr},
        {"12", 20, "EAN-13 draws \"12\" as a two-digit add-on alone", nullptr},
        {"1234567", 67, "EAN-13 draws \"1234567\" as an EAN-8", nullptr},
        {"590123412345", 95, nullptr, "5901234123457"},
        {"5901234123457", 95, nullptr, "5901234123457"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const QStringList rows = TestSupport::ZintModules(13, c.value);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first().size(), c.modules);
        const Case run{"% Library: Barcode Generator\n% Symbology ID: 13\n% Output DPI: 300\n% Value: " +
                           c.value.toBase64() + "\n",
                       c.refusal ? "Value" : nullptr, c.refusal, c.decoded, 0};
        Expect(run);
    }
}

// The artwork's lengths and text object numbers are written as the encoders'
// are, a length without its unit read as millimetres and a side truncated: a
// left margin of 5 mm widens the picture by 5 x 300 / 25.4 pixels.
TEST(RenderToolNumbers, TheArtworksNumbersAreTakenOnlyAsWritten)
{
    const QByteArray margins =
        kEAN13 + "% Margins: Yes\n% Margin Right: 0 mm\n% Margin Top: 0 mm\n% Margin Bottom: 0 mm\n";
    const double withMargin = (113 * 0.33 + 5) * 300 / 25.4;
    const char text[] = "% Text Object Text: Lot 7\n";
    const char plain[] = "is not a number as settings files write it: digits after an optional minus sign, with a "
                         "point before any decimals";
    const Case cases[] = {
        {margins + "% Margin Left: 5,0 mm\n", "Margin Left", kMillimetres, nullptr, 0},
        {margins + "% Margin Left: 5 pt\n", "Margin Left", kMillimetres, nullptr, 0},
        // Without a unit, millimetres.
        {margins + "% Margin Left: 5\n", nullptr, nullptr, "5901234123457", withMargin},
        {margins + "% Margin Left: " + kBeyondADouble + " mm\n", "Margin Left", kBeyond, nullptr, 0},
        {margins + "% Margin Left: 5.00000000 mm\n", nullptr, nullptr, "5901234123457", withMargin},
        {margins + "% Margin Left: 5 mm\n", nullptr, nullptr, "5901234123457", withMargin},
        {kEAN13 + "% Border: Yes\n% Border Weight: 0.5in\n", "Border Weight", kMillimetres, nullptr, 0},
        {kEAN13 + "% Border: Yes\n% Border Weight: .50000000 mm\n", nullptr, nullptr, "5901234123457", 0},
        {kEAN13 + "% Text Object Text Size: 12pt\n" + text, "Text Object Text Size", plain, nullptr, 0},
        {kEAN13 + "% Text Object Side: 1.5 mm\n" + text, "Text Object Side", kWhole, nullptr, 0},
        // Truncated toward zero.
        {kEAN13 + "% Text Object Side: 1.5\n" + text, nullptr, nullptr, "5901234123457", 0},
        {kEAN13 + "% Text Object Text Size: 12.00000000\n% Text Object Side: 1\n" + text, nullptr, nullptr,
         "5901234123457", 0},
    };
    for (const Case& c : cases) Expect(c);
}
