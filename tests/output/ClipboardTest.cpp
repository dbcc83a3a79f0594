/*
 * Runs the clipboard copies end to end and reads back what the system clipboard then holds. The
 * PDF tests check the offered formats, the bytes, the files left behind and the messages shown,
 * and one decodes the pasted result; the picture tests check size and content. Tests that expect a
 * refusal first put the text "before" on the clipboard, so an unwanted change shows up.
 */
#include "OutputFixture.h"

#include "platform/PollingTimeoutShell.h"
#include "support/CommandSearchKept.h"
#include "support/Oracles.h"

#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QMimeData>

using Platform::MacCommandPathSearch;

namespace {

// Walks subfolders and includes hidden files, so a leftover counts wherever it lies; empty folders
// do not.
QStringList FilesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    return files;
}

// Converters of our own ahead of the installed ones, both failing.
class FailingConverters {
public:
    explicit FailingConverters(const QString& folder)
    {
        for (const char* name : {"ps2pdf", "pstopdf"}) {
            QFile file(QDir(folder).filePath(QLatin1String(name)));
            file.open(QIODevice::WriteOnly);
            file.write("#!/bin/sh\nexit 1\n");
            file.close();
            // Without the execute bit the scripts could not be run as commands, and their exit
            // status 1 is what makes the conversion fail.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        MacCommandPathSearch::Path().prepend(folder);
    }

private:
    // Being a member, this is constructed before the constructor body prepends to the shared
    // search path.
    TestSupport::CommandSearchKept mSearch;
};

} // namespace

TEST_F(OutputTest, CopyPDFPutsOnlyThePDFWithoutSettingsAndLeavesNoFile)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    ScriptedDialogsInUse scripted;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // The second round starts with the first round's PDF on the clipboard, so replacing an earlier
    // copy is covered too.
    for (int copy = 0; copy < 2; ++copy) {
        ASSERT_TRUE(BarcodeOutput::CopyPDF(Layer(QStringLiteral("CLIP-1"))));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        // Comparing the whole list also proves that the earlier text is gone.
        EXPECT_EQ(data->formats(), QStringList{QStringLiteral("application/pdf")});
        const QByteArray pdf = data->data(QStringLiteral("application/pdf"));
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_FALSE(pdf.contains("SETTINGS"));
        EXPECT_FALSE(pdf.contains("Symbology"));
        EXPECT_EQ(FilesIn(BarcodeOutput::PrivateTemporaryFolder()), QStringList());
    }
    EXPECT_TRUE(scripted.dialogs->Messages().empty());

    // What went on the clipboard is the barcode.
    const QString file = Path(QStringLiteral("pasted.pdf"));
    Write(file, QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("application/pdf")));
    EXPECT_EQ(RenderAndDecode(file).text, QStringLiteral("CLIP-1"));
}

TEST_F(OutputTest, FailedConversionShowsBothMessagesAndKeepsTheClipboard)
{
    ScriptedDialogsInUse scripted;
    FailingConverters converters(mDir.path());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_FALSE(BarcodeOutput::CopyPDF(Layer(QStringLiteral("CLIP-2"))));
    // Fatal on a mismatch, because the lines below index both messages.
    ASSERT_EQ(scripted.dialogs->Messages().size(), 2u);
    EXPECT_EQ(scripted.dialogs->Messages()[0].Message,
              QStringLiteral("Unable to generate PDF\n\nAn unknown error occurred while converting an EPS file to "
                             "PDF format."));
    EXPECT_EQ(scripted.dialogs->Messages()[1].Message,
              QStringLiteral("Unknown Error\n\nAn unknown error occurred while generating vector graphics."));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/pdf")));
}

TEST_F(OutputTest, CopyPictureIsDrawnAtTheOutputResolution)
{
    for (const std::int64_t dpi : {std::int64_t(300)}) {
        auto layer = Layer(QStringLiteral("PIC-%1").arg(dpi), dpi);
        layer->SetMargins(true);
        ASSERT_TRUE(BarcodeOutput::CopyPicture(layer));
        const QImage image = QGuiApplication::clipboard()->image();
        EXPECT_EQ(image.width(), layer->PixelWidth()) << dpi;
        EXPECT_EQ(image.height(), layer->PixelHeight()) << dpi;
        // Ties the pixels to the physical size: 50.8 mm at 300 DPI would be 50.8 / 25.4 x 300 =
        // 600 pixels. The tolerance of one pixel allows for rounding to whole pixels.
        EXPECT_NEAR(image.width(), layer->MillimeterWidth() / 25.4 * double(dpi), 1.0);
        EXPECT_EQ(TestSupport::DecodeOne(image).text, QStringLiteral("PIC-%1").arg(dpi));
    }
}

TEST_F(OutputTest, CopyPictureWithoutALayerLeavesTheClipboard)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_FALSE(BarcodeOutput::CopyPicture(nullptr));
    // A layer that exists but was built on a null symbol must be refused just like a null layer.
    EXPECT_FALSE(BarcodeOutput::CopyPicture(std::make_shared<ArtisticLayer>(nullptr)));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}
