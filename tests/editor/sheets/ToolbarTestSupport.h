#pragma once
// A real EAN-13 editor whose toolbar opens the settings sheets, on a manual
// clock, with the sheet it showed modal acted on and its artwork saved.

#include "editors/eanupc/EAN13EditorSupport.h"

#include "editor/sheets/RegisterSheets.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopWindow.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace SheetTests {

class ToolbarTest : public EAN13Tests::EAN13EditorTest {
protected:
    void SetUp() override
    {
        EAN13EditorTest::SetUp();
        EditorSheets::RegisterSettingsSheets();
    }
    // An editor of 5901234123457 at that output resolution, drawn once.
    EAN13Tests::TestEAN13Win* OpenEditor(int dpi)
    {
        EAN13Tests::TestEAN13Win* editor = Open(
            Settings("% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: " + QByteArray::number(dpi) + "\n"),
            false);
        clock.Advance(100);
        return editor;
    }
    // Acts on the sheet of class S once the toolbar has shown it modal.
    template <class S>
    void WhenShown(std::function<void(S*)> act)
    {
        QTimer::singleShot(0, [this, act] {
            for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
                if (auto* sheet = dynamic_cast<S*>(window)) {
                    shown = sheet;
                    act(sheet);
                }
            }
        });
    }
    // The editor draws once more 100 ms after the sheet closed, and not before.
    void ExpectOneRedraw100msAfter(EAN13Tests::TestEAN13Win* editor, std::size_t before, const char* what = "")
    {
        clock.Advance(99);
        EXPECT_EQ(editor->preview->renders.size(), before) << what;
        clock.Advance(1);
        EXPECT_EQ(editor->preview->renders.size(), before + 1) << what;
    }
    QByteArray SaveEPS(EAN13Tests::TestEAN13Win* editor, const QString& name)
    {
        dialogs->AnswerFile(dir.filePath(name));
        EXPECT_TRUE(editor->RunMenuHandler("FileSaveAsEPS"));
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QImage SavePNG(EAN13Tests::TestEAN13Win* editor, const QString& name)
    {
        dialogs->AnswerFile(dir.filePath(name));
        EXPECT_TRUE(editor->RunMenuHandler("FileSaveAsPNG"));
        return QImage(dir.filePath(name)).convertToFormat(QImage::Format_Grayscale8);
    }

    Platform::ManualTimerClock clock;
    QPointer<Platform::DesktopWindow> shown;
};

} // namespace SheetTests
