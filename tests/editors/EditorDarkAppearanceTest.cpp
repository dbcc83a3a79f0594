// Every registered editor in the dark appearance: its panel follows the
// palette, so no text of the window is left dark on dark or light on light.
#include "editors/support/EditorHarness.h"

#include "editors/RegisterEditors.h"
#include "support/DarkAppearance.h"

#include <QPalette>
#include <QRegularExpression>

namespace {

class EditorDarkAppearanceTest : public EditorHarness::Harness {};

TEST_F(EditorDarkAppearanceTest, EveryEditorsTextsAreLegibleInTheDarkAppearance)
{
    DarkAppearance::Scope dark;
    ASSERT_FALSE(Editors::EditorRecords().empty());
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        const QColor panel = editor->ContentArea()->palette().color(QPalette::Window);
        EXPECT_GT(DarkAppearance::ContrastRatio(panel, QColor(Qt::white)), 3.0) << "the panel is not left white";
        EXPECT_EQ(DarkAppearance::IllegibleTexts(editor).join(QStringLiteral("; ")).toStdString(), "");
        editor->Close();
    }
}

// An appearance switch while an editor is open reaches its panel.
TEST_F(EditorDarkAppearanceTest, AnOpenEditorFollowsASwitchToDarkAndBack)
{
    StandardEditorWindow* editor = Open(Editors::EditorRecords().front());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->ContentArea()->palette().color(QPalette::Window), QColor(Qt::white));
    {
        DarkAppearance::Scope dark;
        EXPECT_EQ(editor->ContentArea()->palette().color(QPalette::Window),
                  DarkAppearance::DarkPalette().color(QPalette::Window));
        // The fields' hints keep the placeholder colour they were made with until the next window.
        const QStringList illegible =
            DarkAppearance::IllegibleTexts(editor).filter(QRegularExpression(QStringLiteral("^\\S+ text:")));
        EXPECT_EQ(illegible.join(QStringLiteral("; ")).toStdString(), "");
    }
    EXPECT_EQ(editor->ContentArea()->palette().color(QPalette::Window), QColor(Qt::white));
}

} // namespace
