/*
 * Exports a barcode to temporary EPS and PNG files and checks where each lands and that it decodes
 * to the value it was made from.
 */
#include "OutputFixture.h"

#include "engine/BarcodeBase.h"
#include "support/Oracles.h"

#include <QFileInfo>

TEST_F(OutputTest, TemporaryEPSFilesTakeFreeNames)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // Both names are taken before the export, so the next free one is "barcode 3.eps".
    Write(Path(QStringLiteral("barcode.eps")), "x");
    Write(Path(QStringLiteral("barcode 2.eps")), "x");
    auto layer = Layer(QStringLiteral("TEMP-EPS"));
    const QString file = BarcodeOutput::SaveTempEPS(layer, mDir.path());
    EXPECT_EQ(file, Path(QStringLiteral("barcode 3.eps")));
    EXPECT_FALSE(Read(file).contains("%SETTINGS"));
    EXPECT_EQ(RenderAndDecode(file).text, QStringLiteral("TEMP-EPS"));

    // The folder passed here is a regular file, so the export falls back to the private folder.
    const QString elsewhere = BarcodeOutput::SaveTempEPS(layer, Path(QStringLiteral("barcode.eps")));
    EXPECT_EQ(QFileInfo(elsewhere).absolutePath(), BarcodeOutput::PrivateTemporaryFolder());
    QFile::remove(elsewhere);
    EXPECT_EQ(BarcodeOutput::SaveTempEPS(nullptr, QString()), QString());
}

TEST_F(OutputTest, TemporaryPictureAtItsOwnResolution)
{
    auto symbol = Code128(QStringLiteral("TEMP-PNG"), 600);
    symbol->SetWidthAdjustment(-1);
    auto layer = std::make_shared<ArtisticLayer>(symbol);
    EXPECT_EQ(BarcodeOutput::SaveTempPNG(layer, 0), QString());
    const QString file = BarcodeOutput::SaveTempPNG(layer, 300);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(QFileInfo(file).absolutePath(), BarcodeOutput::PrivateTemporaryFolder());
    // Drawing at 300 must leave the caller's shared symbol with its own 600 and -1.
    EXPECT_EQ(symbol->DPI(), 600);
    EXPECT_EQ(symbol->WidthAdjustment(), -1);
    const QImage image(file);
    // 300 dots per inch / 0.0254 m = 11811.02, held as a whole number.
    EXPECT_EQ(image.dotsPerMeterX(), 11811);
    EXPECT_EQ(TestSupport::DecodeOne(image).text, QStringLiteral("TEMP-PNG"));
    QFile::remove(file);
}
