// A refused document whose value stands in its field as written, and a
// control that changes how the field's text reads (a check digit box, a code
// set): changed, the document is judged again at once, no key typed. Where
// the text then gives a value, the refusal ends and the symbol is the text's
// as the control reads it (zxing-cpp); where it does not, the refusal is the
// render tool's of the document with the control's entry, the field's text
// as written.
#include "editors/support/EditorHarness.h"

#include "editor/panel/EditorDocument.h"
#include "editors/RegisterEditors.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/twowidth/BarcodeInterleaved2of5Win.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"

#include <QFile>

namespace {

class ControlChangeJudgesAgainTest : public EditorHarness::Harness {};

TEST_F(ControlChangeJudgesAgainTest, AControlThatChangesHowTheFieldReadsJudgesTheDocumentAgain)
{
    struct Case {
        EditorPanel::EditorRecord record;
        QByteArray entries;  // refused by the tool, the value its field shows
        const char* control; // a check box to tick, or a menu
        const char* row;     // the menu's row chosen; null for a check box
        QByteArray written;  // the control's entry as the change writes it
        const char* drawn;   // what the symbol then reads; null: refused still
    };
    const Case cases[] = {
        // 1234567 and its check digit: from the right 7x3 + 6 + 5x3 + 4 + 3x3 + 2 + 1x3 = 60, so 0.
        {EditorPanel::RecordOf<BarcodeInterleaved2of5Win>(), "% Value: 1234567\n% Check Digit: No\n", "CheckDigitBox",
         nullptr, "% Check Digit: Yes\n", "12345670"},
        {EditorPanel::RecordOf<BarcodeCode128Win>(), "% Value: abc\n% Code Set: A\n", "CodeSetMenu", "B",
         "% Code Set: B\n", "abc"},
        {EditorPanel::RecordOf<BarcodeCode128Win>(), "% Value: 12345\n% Code Set: C\n", "CodeSetMenu", "Auto",
         "% Code Set: Auto\n", "12345"},
        // Code Set C carries no letter: refused still, in the tool's words.
        {EditorPanel::RecordOf<BarcodeCode128Win>(), "% Value: abc\n% Code Set: A\n", "CodeSetMenu", "C",
         "% Code Set: C\n", nullptr},
    };
    for (const Case& c : cases) {
        const QByteArray lines = SymbologyLine(c.record) + c.entries;
        SCOPED_TRACE(lines.toStdString() + (c.row ? c.row : c.control));
        const ToolVerdict opened = Tool("%SETTINGS\n" + lines);
        ASSERT_EQ(opened.exitCode, 2) << "the tool refuses the document";
        StandardEditorWindow* editor = Open(c.record, Settings(lines));
        clock.Advance(1000);
        ASSERT_EQ(editor->ErrorMessage().toStdString(),
                  EditorPanel::EditorDocument::AsShown(opened.message).toStdString());
        auto* field = editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
        const QString shown = field->Text();

        if (c.row) {
            auto* menu = editor->Control<Platform::DesktopPopupMenu>(QString::fromLatin1(c.control));
            ASSERT_NE(menu, nullptr);
            menu->SelectRowWithText(QString::fromLatin1(c.row));
        } else {
            auto* box = editor->Control<Platform::DesktopCheckBox>(QString::fromLatin1(c.control));
            ASSERT_NE(box, nullptr);
            box->SetValue(!box->Value());
        }
        clock.Advance(1000);
        EXPECT_EQ(field->Text().toStdString(), shown.toStdString()) << "the field's text as it stood";

        // The document the control's change leaves, as a file saved now
        // carries it, read by the tool.
        const QByteArray stored = editor->GetFinishing()->SavedSettings()->ToString();
        EXPECT_TRUE(stored.contains(c.written)) << stored.toStdString();
        const ToolVerdict tool = Tool("%SETTINGS\n" + stored);
        if (!c.drawn) {
            EXPECT_EQ(tool.exitCode, 2);
            EXPECT_EQ(editor->ErrorMessage().toStdString(),
                      EditorPanel::EditorDocument::AsShown(tool.message).toStdString());
            editor->close();
            continue;
        }
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "judged again at once";
        EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("again.png"));
        ASSERT_FALSE(png.isEmpty());
        EXPECT_EQ(DecodePNG(png).text.toStdString(), c.drawn);
        QFile::remove(png);
        editor->close();
    }
}

} // namespace
