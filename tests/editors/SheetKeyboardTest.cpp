// Every control of every sheet an editor's toolbar opens that declares a key
// is reached by Tab, a colour well among them: Space opens the picker on it,
// so a refused colour ends without a mouse. A refused weight of a section
// switched off keeps its mark in the rejected colour.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/color/ZephralColorPickerWindow.h"
#include "editor/panel/EditorDocument.h"
#include "editor/sheets/RegisterSheets.h"
#include "editors/RegisterEditors.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/BarcodeSettings.h"
#include "engine/ZephralColor.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSlider.h"

#include <QApplication>
#include <QTest>

#include <set>

namespace {

class SheetKeyboardTest : public EditorHarness::SheetsHarness {};

// The widgets Tab gives the focus to in the window, from the one it has, once round.
std::vector<QWidget*> TabRound(Platform::DesktopWindow* window)
{
    std::vector<QWidget*> visited;
    // A sheet shown modal over its editor takes the keys.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QWidget* start = window->focusWidget();
    if (!start && !window->TabChain().empty()) {
        window->TabChain().front()->setFocus(Qt::TabFocusReason);
        start = window->focusWidget();
    }
    if (!start) return visited;
    visited.push_back(start);
    for (int step = 0; step < 400; ++step) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        QWidget* now = window->focusWidget();
        if (!now || now == start) break;
        visited.push_back(now);
    }
    return visited;
}

TEST_F(SheetKeyboardTest, EverySheetControlThatDeclaresAKeyIsReachedByTab)
{
    int reached = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        for (const QString& item : SheetItems(editor)) {
            SCOPED_TRACE(item.toStdString());
            const bool shown = ActOnSheet(editor, item, [&](SymbologySettingsWindow& sheet) {
                const std::vector<QWidget*> round = TabRound(&sheet);
                for (QWidget* control : SheetKeys::ControlsOf(sheet)) {
                    if (!control->isEnabled() || !control->isVisibleTo(&sheet)) continue;
                    const bool tabbed = std::any_of(round.begin(), round.end(), [control](QWidget* w) {
                        return w == control || control->isAncestorOf(w);
                    });
                    EXPECT_TRUE(tabbed) << control->objectName().toStdString() << " is never reached by Tab";
                    reached += tabbed;
                }
                sheet.Cancel();
            });
            EXPECT_TRUE(shown);
        }
        editor->close();
    }
    EXPECT_GT(reached, 0);
}

// EAN-13 with a foreground "red" the tool refuses: the Color sheet's well,
// crossed, reached by Tab and given a colour by Space and the picker's keys;
// OK ends the refusal and the saved document draws as the tool draws it. Its
// valid neighbour (the background well) is reached and changed alike.
TEST_F(SheetKeyboardTest, ARefusedColourEndsFromTheKeyboard)
{
    const EditorPanel::EditorRecord record = EditorPanel::RecordOf<BarcodeEAN13Win>();
    const QByteArray document = SymbologyLine(record) + "% Value: 5901234123457\n% Foreground: red\n";
    const ToolVerdict refused = Tool("%SETTINGS\n" + document);
    ASSERT_EQ(refused.exitCode, 2);
    ASSERT_TRUE(refused.message.contains(QStringLiteral("\"Foreground\""))) << refused.message.toStdString();
    StandardEditorWindow* editor = Open(record, Settings(document));
    clock.Advance(1000);
    EXPECT_TRUE(editor->ErrorMessage().startsWith(EditorPanel::EditorDocument::AsShown(refused.message)))
        << editor->ErrorMessage().toStdString();
    ASSERT_TRUE(ActOnSheet(editor, QStringLiteral("ColorButton"), [&](SymbologySettingsWindow& sheet) {
        for (const char* name : {"BackgroundColorPicker", "BarcodeColorPicker"}) {
            SCOPED_TRACE(name);
            auto* well = sheet.findChild<ZephralColorPicker*>(QString::fromLatin1(name));
            ASSERT_NE(well, nullptr);
            const bool wasRefused = well->ShowsRefused();
            EXPECT_EQ(wasRefused, QByteArray(name) == "BarcodeColorPicker");
            const std::vector<QWidget*> round = TabRound(&sheet);
            ASSERT_NE(std::find(round.begin(), round.end(), well), round.end()) << "Tab reaches the well";
            well->setFocus(Qt::TabFocusReason);
            const QString before = well->Value()->Settings();
            bool picked = false;
            // The bars dark, the background light: a slider moved from its end.
            const bool bars = QByteArray(name) == "BarcodeColorPicker";
            ActOnceShown<ZephralColorPickerWindow>([&picked, bars](ZephralColorPickerWindow& picker) {
                picked = true;
                Platform::DesktopSlider* slider = picker.Slide(0);
                slider->SetValue(bars ? slider->MinimumValue() + 1 : slider->MaximumValue() - 1);
                QTest::mouseClick(picker.OKBtn(), Qt::LeftButton);
            });
            QTest::keyClick(well, Qt::Key_Space);
            EXPECT_TRUE(picked) << "Space opens the picker";
            EXPECT_FALSE(well->ShowsRefused());
            EXPECT_NE(well->Value()->Settings().toStdString(), before.toStdString()) << "a colour chosen";
        }
        sheet.Accept();
    }));
    clock.Advance(1000);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("keyboard.eps"));
    ASSERT_FALSE(eps.isEmpty());
    const QByteArray block = SettingsBlock(eps);
    QFile::remove(eps);
    EXPECT_FALSE(block.contains("% Foreground: red")) << block.toStdString();
    EXPECT_EQ(Tool("%SETTINGS\n" + block).exitCode, 0) << block.toStdString();
    editor->close();
}

// The rejected colour's pixels in a control's picture.
int RejectedPixels(QWidget* widget)
{
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor rejected(StandardEditorWindow::RejectedTextColor);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c(picture.pixel(x, y));
            count += std::abs(c.red() - rejected.red()) + std::abs(c.green() - rejected.green()) +
                         std::abs(c.blue() - rejected.blue()) <
                     60;
        }
    }
    return count;
}

// "Border: No" with a refused "Border Weight": the weight's text beside its
// slider is drawn in the rejected colour though its section is off; the
// valid neighbour's weight is drawn as the disabled section draws it.
TEST_F(SheetKeyboardTest, ARefusedWeightOfASectionSwitchedOffKeepsItsMarkVisible)
{
    const EditorPanel::EditorRecord record = EditorPanel::RecordOf<BarcodeEAN13Win>();
    for (const char* weight : {"99", "1.5"}) {
        SCOPED_TRACE(weight);
        const QByteArray document =
            SymbologyLine(record) + "% Value: 5901234123457\n% Border: No\n% Border Weight: " + weight + "\n";
        const bool refused = QByteArray(weight) == "99";
        ASSERT_EQ(Tool("%SETTINGS\n" + document).exitCode, refused ? 2 : 0);
        StandardEditorWindow* editor = Open(record, Settings(document));
        clock.Advance(1000);
        ASSERT_TRUE(ActOnSheet(editor, QStringLiteral("FinishingButton"), [&](SymbologySettingsWindow& sheet) {
            auto* label = sheet.findChild<Platform::DesktopLabel*>(QStringLiteral("BorderWeightValTxt"));
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->isEnabled()) << "its section is off";
            if (refused) {
                EXPECT_EQ(label->Text().toStdString(), weight);
                EXPECT_GT(RejectedPixels(label), 0) << "the mark is visible";
            } else {
                EXPECT_EQ(RejectedPixels(label), 0);
            }
            sheet.Cancel();
        }));
        editor->close();
    }
}

} // namespace
