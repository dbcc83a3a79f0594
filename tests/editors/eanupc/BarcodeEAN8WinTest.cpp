// The EAN-8 editor's own rules on the harness: the debounce and stored values
// loaded (typed values and batch rows: EAN8UPCEValuesTest).
#include "editors/support/EditorHarness.h"

#include "editors/eanupc/BarcodeEAN8Win.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/eanupc/ZephralEAN8.h"

namespace {

class EAN8EditorTest : public EditorHarness::Harness {
protected:
    StandardEditorWindow* Open(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return Harness::Open(EditorPanel::RecordOf<BarcodeEAN8Win>(), std::move(settings));
    }
    static std::shared_ptr<ZephralEAN8> EAN8(const StandardEditorWindow* editor)
    {
        return std::dynamic_pointer_cast<ZephralEAN8>(editor->Barcode());
    }
};

// Check digits by the GS1 rule: weights 3 and 1 from the rightmost of the seven digits.
TEST_F(EAN8EditorTest, TheValueReachesTheEncoder50msAfterTheLastKeyAndThePreview100msLater)
{
    StandardEditorWindow* editor = Open();
    const int renders = Renders(editor);
    Type(editor->ValueField(), QStringLiteral("1234"));
    clock.Advance(30);
    Type(editor->ValueField(), QStringLiteral("567"));
    clock.Advance(49);
    EXPECT_EQ(EAN8(editor)->Value(), "00000000");
    clock.Advance(1);
    EXPECT_EQ(EAN8(editor)->Value(), "12345670");
    clock.Advance(99);
    EXPECT_EQ(Renders(editor), renders);
    clock.Advance(1);
    EXPECT_EQ(Renders(editor), renders + 1);
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), renders + 1);
}

TEST_F(EAN8EditorTest, AStoredValueShowsWithItsCheckDigit)
{
    struct Case {
        const char* stored;
        const char* field;
    };
    for (const Case& c :
         {Case{"1234567", "12345670"}, Case{"12345678", "12345678"}, Case{"123", "123"}, Case{"1234a67", "1234a67"}}) {
        StandardEditorWindow* editor = Open(Settings(QByteArray("% Symbology: EAN-8\n% Value: ") + c.stored + "\n"));
        EXPECT_EQ(editor->ValueField()->Text(), c.field) << c.stored;
        // A whole value with another check digit shows as written and is
        // refused, as typed; one the encoder does not take as written is refused.
        EXPECT_EQ(editor->ErrorMessage().isEmpty(), QString(c.stored) == "1234567") << c.stored;
        editor->close();
    }
}

} // namespace
