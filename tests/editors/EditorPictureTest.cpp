// Every editor's picture is the render tool's picture of the EPS the editor
// writes: its Save As PNG and its Copy Picture against tessaly-render's PNG of
// the saved EPS, for each editor of the table under the sheets' common
// changes (a face of the system, text off, a border, margins typed in points
// on the Finishing sheet) at resolutions from 72 to 1,200 dpi. The cases run
// in one process one after another, so each is drawn after the others drew
// their sizes and faces (Qt's font state is shared by all of them).
#include "editors/support/EditorHarness.h"

#include "controls/DesktopIconLabel.h"
#include "editor/EditorToolbar.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"
#include "engine/NimbiFont.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "platform/ResourceLocator.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopTextField.h"
#include "support/ApplicationFonts.h"
#include "support/TestSupport.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace {

struct Change {
    const char* name;
    QByteArray lines;         // entries the document is opened with
    const char* marginPoints; // typed as the top margin on the Finishing sheet; null: none
};

const Change kChanges[] = {
    {"as opened", "", nullptr},
    {"text in a face of the system",
     "% Text Font: DejaVu Sans (PostScript: DejaVuSans)\n% Text Font Automatic Option: 0\n", nullptr},
    {"text off", "% Human Readable: No\n", nullptr},
    {"a border", "% Border: Yes\n% Border Weight: 0.70555556 mm\n", nullptr},
    {"a top margin of 1.5 pt", "", "1.5"},
};

const std::int64_t kResolutions[] = {72, 200, 300, 600, 1200};

// The pixels of two pictures that differ; -1 when their sizes differ.
std::int64_t Differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    std::int64_t n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) n += p[column] != q[column];
    }
    return n;
}

class EditorPictureTest : public EditorHarness::SheetsHarness {
protected:
    void SetUp() override
    {
        SheetsHarness::SetUp();
        // The faces the application registers at start-up, which the render tool has too.
        TestSupport::ReloadApplicationFonts();
    }
};

TEST_F(EditorPictureTest, EveryEditorsPictureIsTheToolsPictureOfItsEPSAtEveryResolution)
{
    ASSERT_TRUE(ZephralFont::FontWithPostScriptName(QStringLiteral("DejaVuSans"))) << "the system face is installed";
    std::size_t editorIndex = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        std::size_t turn = editorIndex++;
        const BarcodeSettings fresh = DrawnFreshDocument(record);
        for (const Change& change : kChanges) {
            // Each editor takes each change at one resolution, the next editor
            // at the next, and a typed margin at 1,200 dpi too, where its
            // written decimals reach a pixel's edge.
            std::vector<std::int64_t> resolutions{kResolutions[turn++ % std::size(kResolutions)]};
            if (change.marginPoints && resolutions.front() != 1200) resolutions.push_back(1200);
            for (const std::int64_t dpi : resolutions) {
                SCOPED_TRACE(record.description.windowClass.toStdString() + ", " + change.name + ", " +
                             std::to_string(dpi) + " dpi");
                auto settings = std::make_shared<BarcodeSettings>(fresh);
                settings->SetValue(QStringLiteral("Output DPI"), QString::number(dpi));
                const auto changed = Settings(change.lines);
                for (std::int64_t i = 0; i < changed->Count(); ++i) {
                    settings->SetValue(changed->Key(i), changed->Value(changed->Key(i)));
                }
                StandardEditorWindow* editor = Open(record, settings);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                if (change.marginPoints) {
                    bool shown = false;
                    ActOnceShown<BarcodeFinishingWin>([&](BarcodeFinishingWin& sheet) {
                        shown = true;
                        sheet.MarginsHeader()->SetValue(true);
                        sheet.MarginTopField()->SetText(QString::fromLatin1(change.marginPoints));
                        emit sheet.OKBtn()->Pressed();
                    });
                    ASSERT_TRUE(editor->Toolbar()->Press("FinishingButton"));
                    ASSERT_TRUE(shown);
                    clock.Advance(1000);
                }
                ASSERT_EQ(editor->ErrorMessage().toStdString(), "");
                const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("editor.png"));
                const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("editor.eps"));
                ASSERT_FALSE(png.isEmpty());
                ASSERT_FALSE(eps.isEmpty());
                const QImage saved(png);
                QFile written(eps);
                ASSERT_TRUE(written.open(QIODevice::ReadOnly));
                const ToolVerdict tool = Tool(written.readAll());
                written.close();
                QFile::remove(png);
                QFile::remove(eps);
                ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
                EXPECT_EQ(saved.size(), tool.picture.size());
                EXPECT_EQ(Differing(saved, tool.picture), 0) << "pixels of the saved PNG unlike the tool's";
                ASSERT_TRUE(editor->RunMenuHandler(QStringLiteral("EditCopyPicture")));
                EXPECT_EQ(Differing(QGuiApplication::clipboard()->image(), tool.picture), 0)
                    << "pixels of the copied picture unlike the tool's";
                editor->close();
            }
        }
    }
}

} // namespace
