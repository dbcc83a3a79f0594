// The UPC-E editor's own rules on the harness: the number system 0 in front
// of the six data digits of a stored value (typed values and batch rows:
// EAN8UPCEValuesTest); a toolbar without Advanced; the stored defaults
// without a bar height on "Auto".
//
// Expected values by hand: the check digit is the GS1 check digit of the
// UPC-A expansion of the six data digits (0123456 expands to 01234500006).
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editors/eanupc/BarcodeUPCEWin.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/eanupc/ZephralUPCE.h"

namespace {

class UPCEEditorTest : public EditorHarness::Harness {
protected:
    StandardEditorWindow* Open(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return Harness::Open(EditorPanel::RecordOf<BarcodeUPCEWin>(), std::move(settings));
    }
    static std::shared_ptr<ZephralUPCE> UPCE(const StandardEditorWindow* editor)
    {
        return std::dynamic_pointer_cast<ZephralUPCE>(editor->Barcode());
    }
};

TEST_F(UPCEEditorTest, AStoredValueShowsAsTheEncoderKeepsIt)
{
    struct Case {
        const char* stored;
        const char* field;
        const char* held; // the encoder's value; null: refused
    };
    // A whole value with another check digit shows as written and is no value,
    // as typed; one the encoder does not take shows as written and is refused
    // (no held value).
    for (const Case& c : {Case{"0123456", "01234565", "01234565"}, Case{"01234560", "01234560", ""},
                          Case{"123456", "01234565", "01234565"}, Case{"1234567", "1234567", nullptr},
                          Case{"012345", "00123457", "00123457"}}) {
        StandardEditorWindow* editor = Open(Settings(QByteArray("% Symbology: UPC-E\n% Value: ") + c.stored + "\n"));
        EXPECT_EQ(editor->ValueField()->Text(), c.field) << c.stored;
        if (c.held) {
            EXPECT_EQ(UPCE(editor)->Value(), c.held) << c.stored;
        } else {
            // The render tool's words for the same document.
            EXPECT_EQ(editor->ErrorMessage().toStdString(),
                      std::string("The UPC-E encoder refuses \"Value\": \"") + c.stored +
                          "\" begins with 1: it takes 6 digits, or 7 or 8 (with its check digit) beginning with 0.");
        }
        editor->close();
    }
}

TEST_F(UPCEEditorTest, TheToolbarHasTheBatchItemAndNoAdvanced)
{
    StandardEditorWindow* editor = Open();
    ASSERT_NE(editor->Toolbar(), nullptr);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacVantrel");
    EXPECT_NE(editor->Toolbar()->Item(QStringLiteral("VantrelButton")), nullptr);
    EXPECT_EQ(editor->Toolbar()->Item(QStringLiteral("AdvancedButton")), nullptr);
    EXPECT_FALSE(editor->HasAdvancedButton());
    EXPECT_FALSE(editor->OpenAdvancedSheet());
}

TEST_F(UPCEEditorTest, ClosingStoresTheSettingsWithABarHeightOnlyWhenOneIsSet)
{
    struct Case {
        int heightRow;
        const char* height;
        bool stored;
    };
    for (const Case& c : {Case{0, "20", false}, Case{1, "20", true}, Case{1, "5", false}}) {
        StandardEditorWindow* editor = Open();
        Type(editor->ValueField(), QStringLiteral("0123456"));
        editor->BarHeightMenu()->SetSelectedRowIndex(1);
        editor->BarHeightField()->SetText(QString::fromLatin1(c.height));
        editor->BarHeightMenu()->SetSelectedRowIndex(c.heightRow);
        editor->close();
        const std::shared_ptr<BarcodeSettings> stored = Preferences::UPCE_Settings();
        EXPECT_EQ(stored->Value("Symbology"), "UPC-E");
        EXPECT_EQ(stored->Value("Value"), "01234565") << "the value typed just before closing";
        EXPECT_EQ(stored->HasKey("Bar Height"), c.stored) << c.heightRow << " " << c.height;
    }
}

} // namespace
