// The two-dimensional encoders' PostScript, framed as EPS and rendered by Ghostscript,
// reads back with its content, format and error-correction level.
#include "TwoDChecks.h"
#include "support/Oracles.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twod/ZephralZint.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <functional>
#include <memory>

namespace {

// Holds a function rather than a finished encoder: the table is built during static
// initialisation, while the encoder is made only when its test runs.
struct Case {
    const char* name;
    std::function<std::shared_ptr<BarcodeBase>()> make;
    int closeDots; // see TwoDChecks::Read
    const char* text;
    const char* format;
    const char* ecLevel; // nullptr: not checked
};

// GoogleTest finds this through the namespace of Case; without it a failure would print the struct
// as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
const Case Cases[] = {
    {"QRCode",
     [] {
         auto qr = std::make_shared<ZephralQRCode>();
         qr->SetValue(QStringLiteral("QR Code through Ghostscript"));
         qr->SetErrorCorrection(ZephralQRCode::QRecLevel::LevelQ);
         return qr;
     },
     0, "QR Code through Ghostscript", "QRCode", "Q"},
    // 16 error-correction codewords are level 3.
    {"PDF417",
     [] {
         auto pdf = std::make_shared<ZephralPDF417>();
         pdf->SetValue(QStringLiteral("PDF417 through Ghostscript"));
         // Level s of PDF417 has 2^(s+1) codewords, so 16 = 2^4 gives s = 3.
         pdf->SetErrorCorrectionCodewords(16);
         return pdf;
     },
     0, "PDF417 through Ghostscript", "PDF417", "3"},
    {"DataMatrix",
     [] {
         auto dm = std::make_shared<ZephralDataMatrix>();
         dm->SetValue(QStringLiteral("Data Matrix EPS"));
         dm->SetDottyMode(false);
         return dm;
     },
     0, "Data Matrix EPS", "DataMatrix", nullptr},
    {"DataMatrixDots",
     [] {
         auto dm = std::make_shared<ZephralDataMatrix>();
         dm->SetValue(QStringLiteral("Data Matrix EPS"));
         // The gaps between separate dots are what the closeDots of 2 in this case has to bridge.
         dm->SetDottyMode(true);
         return dm;
     },
     2, "Data Matrix EPS", "DataMatrix", nullptr},
    {"ZintDataMatrix",
     [] {
         auto z = std::make_shared<ZephralZint>();
         z->SetSymbology(BARCODE_DATAMATRIX);
         z->SetValue(QStringLiteral("Generic zint symbol"));
         // At 300 dpi this is about 5.9 pixels a module, so module edges fall between whole
         // pixels.
         z->SetXDimension(0.5);
         return z;
     },
     0, "Generic zint symbol", "DataMatrix", nullptr},
};

class TwoDPostScript : public ::testing::TestWithParam<Case> {};

TEST_P(TwoDPostScript, EPSRendersInGhostscriptAndDecodes)
{
    // Has to stand before ReadPostScript, which needs Ghostscript to render.
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const Case& c = GetParam();
    const auto encoder = c.make();
    const TwoDChecks::Reading read = TwoDChecks::ReadPostScript(*encoder, 300, c.closeDots);
    EXPECT_TRUE(read.valid);
    EXPECT_EQ(read.text, QString::fromUtf8(c.text));
    EXPECT_EQ(read.format, QString::fromLatin1(c.format));
    // A null level must not reach fromLatin1: it would become an empty string and demand an empty
    // level of the reading.
    if (c.ecLevel) {
        EXPECT_EQ(read.ecLevel, QString::fromLatin1(c.ecLevel));
    }
}

INSTANTIATE_TEST_SUITE_P(Encoders, TwoDPostScript, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
