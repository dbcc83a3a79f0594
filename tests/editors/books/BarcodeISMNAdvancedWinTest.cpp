// The ISMN Advanced sheet on the harness: its form, its opening from a table
// of encoder states with one preview, one preview per change and Reset,
// Cancel leaving the five values and the settings byte for byte, and OK
// writing them without a message.
#include "editors/support/EditorHarness.h"

#include "editors/books/BarcodeISMNAdvancedWin.h"
#include "editors/books/BarcodeISMNWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/SystemFonts.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"

#include <functional>

namespace {

using Sheet = BarcodeISMNAdvancedWin;

// Folds the sheet's checkbox, font row and font button into one string, so a case compares its
// whole state at once. A new encoder reads "margin [ ]" and, on the next line, "font Automatic
// button (off)"; the suffix is missing only when the button is enabled, as on the "Custom…" row.
QString StateOf(const Sheet& sheet)
{
    const auto on = [](const Platform::DesktopControl* c) {
        return c->Enabled() ? QString() : QStringLiteral(" (off)");
    };
    return QStringLiteral("margin ") + (sheet.LightMarginIndicatorBox()->Value() ? "[x]" : "[ ]") +
           QStringLiteral("\nfont ") + sheet.TitleFont()->Menu()->SelectedRowText() + QStringLiteral(" button") +
           on(sheet.TitleFont()->Button());
}

// Opens a new ISMN editor for each test and reaches the sheet through it. Tests change the encoder
// before the sheet opens and check it again after the sheet's action has run, since the encoder
// belongs to the editor and outlives the sheet.
class ISMNSheetTest : public EditorHarness::Harness {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because Open and the recorded dialogs belong to the
        // harness.
        Harness::SetUp();
        UseSystemFonts();
        editor = dynamic_cast<BarcodeISMNWin*>(Open(EditorPanel::RecordOf<BarcodeISMNWin>()));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the helpers below can
        // dereference editor without a check of their own.
        ASSERT_NE(editor, nullptr);
    }
    ZephralISMN& Encoder() const { return *editor->Encoder(); }
    // The settings as serialized bytes. Taken before and after a sheet, they also show a change in
    // a setting that no test names.
    QByteArray SettingsText() const { return editor->GetFinishing()->Settings()->ToString(); }
    // Runs act on an open sheet. The tests read what act stored by reference as soon as this
    // returns, so act must have finished by then, and each act ends the sheet itself with Cancel
    // or the OK button.
    QPointer<Sheet> OnSheet(std::function<void(Sheet&)> act) { return WithSheet<Sheet>(editor, std::move(act)); }

    BarcodeISMNWin* editor = nullptr;
};

TEST_F(ISMNSheetTest, TheFormAndItsPlaces)
{
    OnSheet([](Sheet& sheet) {
        EXPECT_EQ(sheet.Title(), "Advanced ISMN Options");
        EXPECT_EQ(sheet.Width(), 656);
        EXPECT_EQ(sheet.Height(), 390);
        struct Place {
            const char* name;
            int left, top, width, height;
        };
        // The numbers hang together, so moving one control usually means moving its neighbours.
        // FontBtn (518 + 115) and OKBtn (561 + 72) both end at 633; the font menu ends at 506, 12
        // before its button; the preview is as wide as the sheet and ends at 112 + 226 = 338, 12
        // above the row of buttons.
        for (const Place& p :
             {Place{"LightMarginsHeader", 20, 20, 213, 28}, Place{"HumanReadableHeader", 294, 20, 317, 28},
              Place{"LightMarginIndicatorBox", 52, 60, 160, 16}, Place{"StaticText17", 336, 60, 150, 16},
              Place{"HumanReadableFontMenu", 336, 78, 170, 20}, Place{"FontBtn", 518, 78, 115, 20},
              Place{"Preview", 0, 112, 656, 226}, Place{"ResetBtn", 20, 350, 72, 20},
              Place{"CancelBtn", 477, 350, 72, 20}, Place{"OKBtn", 561, 350, 72, 20}}) {
            SCOPED_TRACE(p.name);
            const auto* control = sheet.Control<Platform::DesktopControl>(QString::fromLatin1(p.name));
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->Left(), p.left);
            EXPECT_EQ(control->Top(), p.top);
            EXPECT_EQ(control->Width(), p.width);
            EXPECT_EQ(control->Height(), p.height);
        }
        sheet.Cancel();
    });
}

TEST_F(ISMNSheetTest, OpensOnTheEncodersStateWithOnePreview)
{
    // One row of the table: set changes a freshly reset encoder, and state is the StateOf text the
    // sheet must then open with.
    struct Case {
        const char* name;
        std::function<void(ZephralISMN&)> set;
        const char* state;
    };
    const Case cases[] = {
        {"a new encoder", [](ZephralISMN&) {}, "margin [ ]\nfont Automatic button (off)"},
        {"the indicator on", [](ZephralISMN& ismn) { ismn.LightMarginIndicator = true; },
         "margin [x]\nfont Automatic button (off)"},
        {"OCR-A", [](ZephralISMN& ismn) { ismn.ISMNTextFontAutomaticOption = 2; },
         "margin [ ]\nfont OCR-A button (off)"},
        {"OCR-B", [](ZephralISMN& ismn) { ismn.ISMNTextFontAutomaticOption = 3; },
         "margin [ ]\nfont OCR-B button (off)"},
        {"a fixed size",
         [](ZephralISMN& ismn) {
             // Option 0 together with a size that is not automatic is what the menu shows as
             // "Custom…", the one case here that enables the font button.
             ismn.ISMNTextFontAutomaticOption = 0;
             ismn.ISMNTextSizeAutomatic = false;
             ismn.SetISMNTextSize(9);
         },
         "margin [ ]\nfont Custom… button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The five cases share one encoder, and Cancel leaves it as the case set it. Without this
        // reset the indicator of the second case would still be on in the OCR-A case, which
        // expects "[ ]".
        editor->EditResetSettingsAction();
        c.set(Encoder());
        QString state;
        // Starts at a count no sheet can have, so the check for 1 fails if the lambda never runs.
        int renders = -1;
        OnSheet([&](Sheet& sheet) {
            state = StateOf(sheet);
            renders = SheetRenders();
            sheet.Cancel();
        });
        EXPECT_EQ(state.toStdString(), c.state);
        EXPECT_EQ(renders, 1);
    }
}

TEST_F(ISMNSheetTest, EachChangeAndResetDrawOnceAndCancelRestoresTheFiveValues)
{
    // Both values differ from a new encoder's, so clearing the box is a real change and a Cancel
    // that merely put the defaults back would fail.
    Encoder().LightMarginIndicator = true;
    Encoder().ISMNTextFontAutomaticOption = 2;
    const QByteArray before = SettingsText();
    const ZephralFont::Ptr font = Encoder().ISMNTextFont();
    const double size = Encoder().ISMNTextSize();
    // Running totals, not differences: 1 after opening, then one more for the checkbox, the menu
    // and Reset, giving 1, 2, 3, 4. A step that drew twice would shift every later entry.
    std::vector<int> renders;
    QString afterReset;
    OnSheet([&](Sheet& sheet) {
        renders.push_back(SheetRenders());
        sheet.LightMarginIndicatorBox()->SetValue(false);
        renders.push_back(SheetRenders());
        sheet.TitleFont()->Menu()->SetSelectedRowIndex(sheet.TitleFont()->Menu()->LastRowIndex());
        renders.push_back(SheetRenders());
        sheet.ResetBtnPressed();
        renders.push_back(SheetRenders());
        afterReset = StateOf(sheet);
        // A last menu selection after the final count, so Cancel has to undo more than the state
        // Reset left.
        sheet.TitleFont()->Menu()->SetSelectedRowIndex(1);
        sheet.Cancel();
    });
    EXPECT_EQ(renders, std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(afterReset.toStdString(), "margin [ ]\nfont Automatic button (off)");
    EXPECT_TRUE(Encoder().LightMarginIndicator);
    EXPECT_EQ(Encoder().ISMNTextFontAutomaticOption, 2);
    EXPECT_TRUE(Encoder().ISMNTextSizeAutomatic);
    // Compares the pointers, so the encoder must hold the very same font object as before.
    EXPECT_EQ(Encoder().ISMNTextFont(), font);
    EXPECT_DOUBLE_EQ(Encoder().ISMNTextSize(), size);
    EXPECT_EQ(SettingsText().toStdString(), before.toStdString());
}

// Three sheets in a row on one encoder, each opening on what the OK before it wrote. The order
// matters: the second starts from OCR-A and the third from the custom font.
TEST_F(ISMNSheetTest, OKWritesTheControlsAndNeverShowsAMessage)
{
    OnSheet([](Sheet& sheet) {
        sheet.LightMarginIndicatorBox()->SetValue(true);
        sheet.TitleFont()->Menu()->SetSelectedRowIndex(2);
        sheet.Control<Platform::DesktopButton>(QStringLiteral("OKBtn"))->Press();
    });
    EXPECT_TRUE(Encoder().LightMarginIndicator);
    EXPECT_EQ(Encoder().ISMNTextFontAutomaticOption, 2);
    EXPECT_TRUE(Encoder().ISMNTextSizeAutomatic);
    // Checked first because the comparison below would also pass if both pointers were null.
    ASSERT_NE(ZephralFont::OCRA(), nullptr);
    EXPECT_EQ(Encoder().ISMNTextFont(), ZephralFont::OCRA());
    EXPECT_DOUBLE_EQ(Encoder().ISMNTextSize(), 7);

    // "Custom…" with no font chosen: the encoder's fallback face at a fixed 7 points.
    OnSheet([](Sheet& sheet) {
        sheet.TitleFont()->Menu()->SetSelectedRowIndex(sheet.TitleFont()->Menu()->LastRowIndex());
        sheet.Control<Platform::DesktopButton>(QStringLiteral("OKBtn"))->Press();
    });
    EXPECT_EQ(Encoder().ISMNTextFontAutomaticOption, 0);
    EXPECT_FALSE(Encoder().ISMNTextSizeAutomatic);
    // The OCR-A face written by the first sheet does not carry over into "Custom…"; the face
    // becomes OCR-B.
    EXPECT_EQ(Encoder().ISMNTextFont(), ZephralFont::OCRB());
    EXPECT_DOUBLE_EQ(Encoder().ISMNTextSize(), 7);

    // Reset changes the controls and OK then writes them, which brings option 1 and the automatic
    // size back over the custom state.
    OnSheet([](Sheet& sheet) {
        sheet.ResetBtnPressed();
        sheet.Control<Platform::DesktopButton>(QStringLiteral("OKBtn"))->Press();
    });
    EXPECT_FALSE(Encoder().LightMarginIndicator);
    EXPECT_EQ(Encoder().ISMNTextFontAutomaticOption, 1);
    EXPECT_TRUE(Encoder().ISMNTextSizeAutomatic);
    // Looks at the messages of the whole test, so it covers all three OK presses.
    EXPECT_TRUE(dialogs->Messages().empty());
}

} // namespace
