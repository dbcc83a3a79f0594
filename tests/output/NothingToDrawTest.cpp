// A symbol with nothing to draw: the EPS keeps its settings so it can be
// opened again, but no blank PDF is made.

#include "OutputFixture.h"

#include "symbologies/eanupc/ZephralEAN13.h"

#include <QFileInfo>

TEST_F(OutputTest, NothingToDrawGivesNoPDFAndAnEPSOfSettingsOnly)
{
    const auto empty = std::make_shared<ArtisticLayer>(std::make_shared<ZephralEAN13>());
    ASSERT_EQ(empty->GetBase()->Render(2), nullptr) << "the fixture must have nothing to draw";

    ScriptedDialogsInUse scripted;
    const QString kept = Path(QStringLiteral("kept.pdf"));
    Write(kept, "the user's PDF");
    scripted.dialogs->AnswerFile(kept);
    EXPECT_FALSE(BarcodeOutput::SavePDF(empty, QStringLiteral("kept"), QString()));
    EXPECT_EQ(Read(kept), QByteArray("the user's PDF"));
    EXPECT_TRUE(BarcodeOutput::GetPDFData(empty).isEmpty());
    EXPECT_EQ(BarcodeOutput::SaveTempPDF(empty, mDir.path()), QString());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("barcode.pdf"))));
    ASSERT_EQ(scripted.dialogs->Messages().size(), 3u);
    for (const auto& message : scripted.dialogs->Messages()) {
        EXPECT_TRUE(message.Message.startsWith(QStringLiteral("Unable to generate PDF\n\n")))
            << message.Message.toStdString();
    }

    // The EPS: header and settings block, and no page.
    ASSERT_TRUE(BarcodeOutput::SaveEPS(empty, QStringLiteral("empty"), mDir.path()));
    const QList<QByteArray> lines = Read(Path(QStringLiteral("empty.eps"))).split('\n');
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
    EXPECT_EQ(lines[9], "%SETTINGS");
    EXPECT_TRUE(lines.contains("% Symbology: EAN-13"));
    EXPECT_FALSE(lines.contains("%%BeginProlog"));
    EXPECT_FALSE(lines.contains("showpage"));
}
