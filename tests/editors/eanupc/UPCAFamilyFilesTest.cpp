// The three editors on the UPC-A encoder tell their files apart by the "NDC"
// and "BIPAD" entries: an EPS from each opens again into the editor that
// wrote it, also one saved right after Reset Settings.
#include "UPCAFamilySupport.h"

#include "editors/eanupc/BarcodeBIPADWin.h"
#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"

using namespace UPCAFamilyTests;

namespace {

class UPCAFamilyFilesTest : public UPCAFamilyTest {};

TEST_F(UPCAFamilyFilesTest, AnEPSSavedAfterResetOpensAgainIntoTheEditorThatWroteIt)
{
    struct Case {
        EditorPanel::EditorRecord record;
        const char* ndc;
        const char* bipad;
    };
    for (const Case& c : {Case{EditorPanel::RecordOf<BarcodeUPCAWin>(), "", ""},
                          Case{EditorPanel::RecordOf<BarcodeUPCANDCWin>(), "Yes", ""},
                          Case{EditorPanel::RecordOf<BarcodeBIPADWin>(), "", "Yes"}}) {
        const QString windowClass = c.record.description.windowClass;
        SCOPED_TRACE(windowClass.toStdString());
        StandardEditorWindow* editor = Open(c.record);
        editor->EditResetSettingsAction();
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), windowClass + QStringLiteral(".eps"));
        ASSERT_FALSE(eps.isEmpty());
        const auto settings = editor->GetFinishing()->Settings();
        EXPECT_EQ(settings->Value(QStringLiteral("NDC")), c.ndc);
        EXPECT_EQ(settings->Value(QStringLiteral("BIPAD")), c.bipad);
        StandardEditorWindow* reopened = Reopen(eps);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->PanelDescription().windowClass, windowClass);
        EXPECT_EQ(reopened->GetFinishing()->Settings()->ToString(), settings->ToString());
        reopened->close();
        editor->close();
    }
}

} // namespace
