// The line ends of the 2-D editors' text areas: a value written with CR LF or
// CR by another writer of settings opens from File > Open, saves, reopens and
// saves again with its line ends byte for byte, and its symbol reads back
// with them (zxing-cpp); a typed Return still gives LF. A value beginning
// with U+FEFF keeps it the same way.
#include "editors/support/EditorHarness.h"

#include "editors/twod/BarcodeDataMatrixWin.h"
#include "editors/twod/BarcodePDF417Win.h"
#include "editors/twod/BarcodeQRCodeWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "output/BarcodeOutput.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QFile>
#include <QTest>

namespace {

struct Editor {
    const char* name;
    // The encoder another writer fills with the value.
    std::function<std::shared_ptr<ZephralBarcodeGenerator>(const QString& value)> encoder;
    // The editor's text area and the value its encoder holds.
    std::function<Platform::DesktopTextArea*(StandardEditorWindow*)> area;
    std::function<QString(StandardEditorWindow*)> value;
};

std::vector<Editor> Editors()
{
    const auto qr = [](const char* kind) {
        return [kind](const QString& value) {
            auto code = std::make_shared<ZephralQRCode>();
            code->SetSrApplication(QString::fromLatin1(kind));
            code->SetValue(value);
            return std::static_pointer_cast<ZephralBarcodeGenerator>(code);
        };
    };
    const auto qrArea = [](StandardEditorWindow* e) { return dynamic_cast<BarcodeQRCodeWin*>(e)->ContentField(); };
    const auto qrValue = [](StandardEditorWindow* e) { return dynamic_cast<BarcodeQRCodeWin*>(e)->Encoder()->Value(); };
    return {
        {"QR Code Text", qr("Text"), qrArea, qrValue},
        {"QR Code URL", qr("URL"), qrArea, qrValue},
        {"PDF417",
         [](const QString& value) {
             auto code = std::make_shared<ZephralPDF417>();
             code->SetValue(value);
             return std::static_pointer_cast<ZephralBarcodeGenerator>(code);
         },
         [](StandardEditorWindow* e) { return dynamic_cast<BarcodePDF417Win*>(e)->ContentField(); },
         [](StandardEditorWindow* e) { return dynamic_cast<BarcodePDF417Win*>(e)->Encoder()->Value(); }},
        {"Data Matrix",
         [](const QString& value) {
             auto code = std::make_shared<ZephralDataMatrix>();
             code->SetValue(value);
             return std::static_pointer_cast<ZephralBarcodeGenerator>(code);
         },
         [](StandardEditorWindow* e) { return dynamic_cast<BarcodeDataMatrixWin*>(e)->ContentField()->ContentField(); },
         [](StandardEditorWindow* e) { return dynamic_cast<BarcodeDataMatrixWin*>(e)->Encoder()->Value(); }},
    };
}

class TextAreaLineEndsTest : public EditorHarness::Harness {
protected:
    // The EPS another writer makes of the encoder, with its settings block.
    QString WriteEPS(const std::shared_ptr<ZephralBarcodeGenerator>& encoder, const QString& name)
    {
        const auto layer = std::make_shared<ArtisticLayer>(encoder);
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BarcodeOutput::GeneratePostScript(layer, true));
        return path;
    }
    // The bytes of the value in the block.
    static QByteArray BytesIn(const QByteArray& block)
    {
        const auto settings = BarcodeSettings::FromString(block);
        return settings ? QByteArray::fromBase64(settings->Value(QStringLiteral("Value")).toLatin1()) : QByteArray();
    }
};

// A value with CR LF or CR line ends, or with U+FEFF at its beginning or
// inside it (a character of the value, not a byte order mark): opened, saved
// and opened again, the value keeps them byte for byte, and the symbol
// carries its bytes (zxing-cpp, before a character set reads them).
TEST_F(TextAreaLineEndsTest, ALoadedValueKeepsItsLineEndsAndZeroWidthNoBreakSpacesThroughReopenAndSave)
{
    const QString bom = QString(QChar(0xFEFF));
    const QString values[] = {QStringLiteral("Line 1\r\nLine 2\r\n\r\nLine 4"),
                              QStringLiteral("Line 1\rLine 2\r"),
                              QStringLiteral("CR LF\r\nLF\nCR\rend"),
                              bom + QStringLiteral("Tessaly"),
                              bom + bom + QStringLiteral("A"),
                              QStringLiteral("A") + bom + QStringLiteral("B")};
    const auto hex = [](const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); };
    for (const Editor& e : Editors()) {
        for (const QString& value : values) {
            const std::string bytes = hex(value.toUtf8());
            SCOPED_TRACE(std::string(e.name) + " / " + bytes);
            const QString written = WriteEPS(e.encoder(value), QStringLiteral("written.eps"));
            ASSERT_EQ(hex(BytesIn(SettingsBlock(written))), bytes);

            StandardEditorWindow* opened = OpenFromFileMenu(written);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(e.area(opened)->Text(), value);
            EXPECT_EQ(e.value(opened), value);

            const RoundTrip trip =
                SaveCloseReopenSave(opened, QStringLiteral("saved.eps"), QStringLiteral("again.eps"));
            ASSERT_NE(trip.reopened, nullptr);
            EXPECT_FALSE(trip.saved.isEmpty());
            EXPECT_EQ(trip.resaved, trip.saved) << "the same settings block";
            EXPECT_EQ(hex(BytesIn(trip.saved)), bytes) << "byte for byte";
            EXPECT_EQ(e.value(trip.reopened), value);

            const QString png = Save(trip.reopened, QStringLiteral("FileSaveAsPNG"), QStringLiteral("again.png"));
            ASSERT_FALSE(png.isEmpty());
            EXPECT_EQ(hex(DecodePNG(png).bytes), bytes) << "the symbol reads with the same bytes";
            trip.reopened->close();
        }
    }
}

TEST_F(TextAreaLineEndsTest, AnEditGivesTheLineEndsTheAreaShowsAndATypedReturnIsLF)
{
    for (const Editor& e : Editors()) {
        SCOPED_TRACE(e.name);
        StandardEditorWindow* opened =
            OpenFromFileMenu(WriteEPS(e.encoder(QStringLiteral("a\r\nb\rc")), QStringLiteral("edited.eps")));
        ASSERT_NE(opened, nullptr);
        Platform::DesktopTextArea* area = e.area(opened);
        area->setFocus();
        area->moveCursor(QTextCursor::End);
        QTest::keyClick(area, Qt::Key_Return);
        QTest::keyClicks(area, QStringLiteral("d"));
        clock.Advance(1000);
        EXPECT_EQ(e.value(opened), "a\nb\nc\nd");
        const QString png = Save(opened, QStringLiteral("FileSaveAsPNG"), QStringLiteral("edited.png"));
        ASSERT_FALSE(png.isEmpty());
        EXPECT_EQ(DecodePNG(png).text, "a\nb\nc\nd");
        opened->close();
    }
}

} // namespace
