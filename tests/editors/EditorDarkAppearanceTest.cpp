// Every registered editor in the dark appearance: its panel follows the
// palette, so no text of the window is left dark on dark or light on light.
#include "editors/support/EditorHarness.h"

#include "editors/RegisterEditors.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/SystemColors.h"
#include "support/DarkAppearance.h"

#include <QApplication>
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

// Every editor's value field shows its hint legibly under each desktop's
// palette (Qt's KDE theme with Breeze Dark among them, whose placeholder is
// black half transparent) while the application keeps its placeholders
// legible: read from the window's pixels with the hint and without it, the
// editor opened in one palette and switched to the others.
TEST_F(EditorDarkAppearanceTest, EveryValueFieldsHintReadsUnderEachDesktopsPalette)
{
    DarkAppearance::PaletteRestore restore;
    struct StopKeeping {
        ~StopKeeping() { Platform::SystemColors::StopKeepingPlaceholdersLegible(); }
    } stopKeeping;
    const auto themes = DarkAppearance::DesktopPalettes();
    QApplication::setPalette(themes[0].second);
    Platform::SystemColors::KeepPlaceholdersLegible();
    QStringList measured;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        QApplication::setPalette(themes[0].second);
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        Platform::DesktopTextField* field = editor->ValueField();
        if (!field || field->Hint().isEmpty()) {
            editor->Close();
            continue;
        }
        measured << record.description.windowClass;
        field->SetText(QString());
        const QString hint = field->Hint();
        const QRect place(field->mapTo(editor, QPoint(0, 0)), field->size());
        for (const auto& [name, palette] : themes) {
            SCOPED_TRACE(name);
            QApplication::setPalette(palette);
            // The widgets take the new palette from the events it posts.
            QApplication::processEvents();
            field->SetHint(QString());
            const QImage without = editor->grab(place).toImage();
            field->SetHint(hint);
            const QImage with = editor->grab(place).toImage();
            EXPECT_GE(DarkAppearance::DrawnContrast(without, with), DarkAppearance::kLegible) << hint.toStdString();
        }
        editor->Close();
    }
    EXPECT_TRUE(measured.contains(QStringLiteral("BarcodeInterleaved2of5Win"))) << measured.join(' ').toStdString();
}

} // namespace
