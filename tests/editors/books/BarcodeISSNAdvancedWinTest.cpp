// The ISSN Advanced sheet on the harness: its two heights (the notice's band
// closed up under an issue add-on) with every control's top, the spacing
// rows, one preview per opening and change, Cancel leaving the settings byte
// for byte, OK with the range message, and the font menu of the shared group.
#include "editors/support/EditorHarness.h"

#include "editors/books/BarcodeISSNAdvancedWin.h"
#include "editors/books/BarcodeISSNWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/SystemFonts.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"

#include <functional>

namespace {

using Sheet = BarcodeISSNAdvancedWin;

// Opens a fresh ISSN editor for each test; the tests change its encoder directly, open the sheet
// through OnSheet and read the encoder again once the sheet is done.
class ISSNSheetTest : public EditorHarness::Harness {
protected:
    void SetUp() override
    {
        Harness::SetUp();
        UseSystemFonts();
        editor = dynamic_cast<BarcodeISSNWin*>(Open(EditorPanel::RecordOf<BarcodeISSNWin>()));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the helpers below can
        // dereference editor without a check of their own.
        ASSERT_NE(editor, nullptr);
    }
    // Hands out a mutable encoder from a const method, so a test can set up state before a sheet
    // opens and read what OK wrote afterwards.
    ZephralISSN& Encoder() const { return *editor->Encoder(); }
    QByteArray SettingsText() const { return editor->GetFinishing()->Settings()->ToString(); }
    // Runs act on an open sheet. The lambdas passed in end with Cancel or OKBtnPressed, which is
    // how each opening is finished before the next one starts.
    QPointer<Sheet> OnSheet(std::function<void(Sheet&)> act) { return WithSheet<Sheet>(editor, std::move(act)); }

    BarcodeISSNWin* editor = nullptr;
};

TEST_F(ISSNSheetTest, TwoHeightsWithTheControlsTopsExact)
{
    struct Top {
        const char* name;
        int open;   // the notice shown
        int closed; // closed up under an issue add-on
    };
    // The two columns differ by 57 for each control below the notice (168 - 111, 372 - 315), the
    // same as the sheet heights, 412 - 355. The add-on controls sit above the notice and keep
    // their tops. A control added below it needs both values.
    const Top tops[] = {
        {"AddOnBarcodeHelper", 20, 20},
        {"AddOnSpacingMenu", 79, 79},
        {"AddOnSpacingField", 78, 78},
        {"LightMarginsHeader", 168, 111},
        {"LightMarginIndicatorBox", 208, 151},
        {"HumanReadableHeader", 236, 179},
        {"HumanReadableFontMenu", 295, 238},
        {"FontBtn", 295, 238},
        {"ShowISSNBox", 328, 271},
        {"ResetBtn", 372, 315},
        {"CancelBtn", 372, 315},
        {"OKBtn", 372, 315},
        {"Preview", 0, 0},
    };
    for (const char* issue : {"", "12", "12345", "123"}) {
        SCOPED_TRACE(issue);
        Encoder().SetIssue(QString::fromLatin1(issue));
        // Read back from the encoder and not from the literal, so the expected layout follows what
        // SetIssue kept. Two or five digits make an add-on and close the band; an empty issue
        // leaves it open.
        const bool closed = Encoder().Issue().size() == 2 || Encoder().Issue().size() == 5;
        OnSheet([&](Sheet& sheet) {
            EXPECT_EQ(sheet.Title(), "Advanced ISSN Options");
            EXPECT_EQ(sheet.Width(), 722);
            EXPECT_EQ(sheet.Height(), closed ? 355 : 412);
            EXPECT_EQ(sheet.Spacing()->Warning()->Visible(), !closed);
            for (const Top& t : tops) {
                SCOPED_TRACE(t.name);
                const auto* control = sheet.Control<Platform::DesktopControl>(QString::fromLatin1(t.name));
                // The fatal assertion returns from this lambda and not from the test, so the
                // checks after it, and the Cancel, are skipped for that opening.
                ASSERT_NE(control, nullptr);
                EXPECT_EQ(control->Top(), closed ? t.closed : t.open);
            }
            EXPECT_EQ(sheet.Control<Platform::DesktopControl>(QStringLiteral("Preview"))->Height(), closed ? 355 : 412);
            sheet.Cancel();
        });
    }
}

TEST_F(ISSNSheetTest, OpensOnTheEncodersStateWithOnePreview)
{
    OnSheet([&](Sheet& sheet) {
        const Platform::DesktopPopupMenu* spacing = sheet.Spacing()->Menu();
        // Rows 0 to 10 run from 7.0X to 12.0X, ten steps over 5X and so 0.5X apart if even; row 11
        // is Custom.
        EXPECT_EQ(spacing->RowCount(), 12);
        EXPECT_EQ(spacing->RowTextAt(0), "7.0X");
        EXPECT_EQ(spacing->RowTextAt(10), "12.0X");
        EXPECT_EQ(spacing->RowTextAt(11), "Custom");
        EXPECT_EQ(spacing->SelectedRowText(), "7.0X");
        EXPECT_TRUE(sheet.ShowISSNBox()->Value()) << "a new encoder shows its ISSN";
        EXPECT_FALSE(sheet.LightMarginIndicatorBox()->Value());
        EXPECT_EQ(sheet.TitleFont()->Menu()->SelectedRowText(), "Automatic");
        // Filling the controls from the encoder must not count as changes: one drawing covers the
        // whole opening. The second sheet below expects 1 again, so the count is per sheet.
        EXPECT_EQ(SheetRenders(), 1);
        sheet.Cancel();
    });
    // 8.25 matches no row of the menu, so the sheet has to fall back to Custom and show the number
    // in the field, with three decimals.
    Encoder().SetAddOnSpacing(8.25);
    Encoder().ShowISSN = false;
    Encoder().LightMarginIndicator = true;
    // The stored option is not the menu's row: 3 selects OCR-B, which stands at row 1, while
    // picking row 2, OCR-A, stores 2 and the last row stores 0.
    Encoder().ISSNTextFontAutomaticOption = 3;
    OnSheet([&](Sheet& sheet) {
        EXPECT_EQ(sheet.Spacing()->Menu()->SelectedRowText(), "Custom");
        EXPECT_EQ(sheet.Spacing()->Field()->Text(), "8.250");
        EXPECT_FALSE(sheet.ShowISSNBox()->Value());
        EXPECT_TRUE(sheet.LightMarginIndicatorBox()->Value());
        EXPECT_EQ(sheet.TitleFont()->Menu()->SelectedRowText(), "OCR-B");
        EXPECT_EQ(SheetRenders(), 1);
        sheet.Cancel();
    });
}

TEST_F(ISSNSheetTest, EachChangeDrawsOnceAndCancelLeavesTheSettingsAsTheyWere)
{
    Encoder().SetIssue(QStringLiteral("12345"));
    // Taken after SetIssue, so the issue is part of the baseline and a difference at the end can
    // come from the sheet alone.
    const QByteArray before = SettingsText();
    std::vector<int> renders;
    OnSheet([&](Sheet& sheet) {
        renders.push_back(SheetRenders());
        sheet.Spacing()->Menu()->SetSelectedRowIndex(4);
        renders.push_back(SheetRenders());
        sheet.ShowISSNBox()->SetValue(false);
        renders.push_back(SheetRenders());
        sheet.LightMarginIndicatorBox()->SetValue(true);
        renders.push_back(SheetRenders());
        sheet.TitleFont()->Menu()->SetSelectedRowIndex(2);
        renders.push_back(SheetRenders());
        // Reset puts several controls back at once, yet it may add just one drawing to the count.
        sheet.ResetBtnPressed();
        renders.push_back(SheetRenders());
        EXPECT_TRUE(sheet.ShowISSNBox()->Value());
        EXPECT_EQ(sheet.Spacing()->Menu()->SelectedRowText(), "7.0X");
        sheet.Cancel();
    });
    // The counts are cumulative: 1 for the opening, then one more for each of the four changes and
    // for Reset. A control that drew twice would shift all the later numbers.
    EXPECT_EQ(renders, std::vector<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(SettingsText().toStdString(), before.toStdString());
    EXPECT_TRUE(dialogs->Messages().empty());
}

TEST_F(ISSNSheetTest, OKWritesTheControlsAndTellsOfAClampedSpacing)
{
    struct Case {
        const char* field;
        double stored;
        bool message;
    };
    // The range is 7 to 12 with both ends allowed: 13 is stored as 12 and 6.5 as 7, each with a
    // message, while 12 itself passes silently.
    for (const Case& c : {Case{"13", 12, true}, Case{"6.5", 7, true}, Case{"12", 12, false}, Case{"9.5", 9.5, false}}) {
        SCOPED_TRACE(c.field);
        // Messages pile up over the cases, so each case compares against the count from before its
        // own sheet.
        const std::size_t messages = dialogs->Messages().size();
        OnSheet([&](Sheet& sheet) {
            // The last row is Custom, which makes the text set next the spacing that OK reads.
            sheet.Spacing()->Menu()->SetSelectedRowIndex(sheet.Spacing()->Menu()->LastRowIndex());
            sheet.Spacing()->Field()->SetText(QString::fromLatin1(c.field));
            sheet.ShowISSNBox()->SetValue(false);
            sheet.TitleFont()->Menu()->SetSelectedRowIndex(2);
            sheet.OKBtnPressed();
        });
        EXPECT_DOUBLE_EQ(Encoder().AddOnSpacing(), c.stored);
        EXPECT_FALSE(Encoder().ShowISSN);
        EXPECT_EQ(Encoder().ISSNTextFontAutomaticOption, 2);
        EXPECT_TRUE(Encoder().ISSNTextSizeAutomatic);
        // Fatal, because back() below needs a message to exist; with the count grown by one,
        // back() is this case's own.
        ASSERT_EQ(dialogs->Messages().size(), messages + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(dialogs->Messages().back().Message.toStdString(),
                      "The value entered for add-on spacing is outside the acceptable range.\n\n"
                      "It has been automatically adjusted to within the range.");
        }
    }
    // "Custom…" with no font chosen: the encoder's fallback face at a fixed 7 points.
    OnSheet([](Sheet& sheet) {
        Platform::DesktopPopupMenu* menu = sheet.TitleFont()->Menu();
        EXPECT_EQ(menu->RowTextAt(0), "Automatic");
        EXPECT_EQ(menu->RowTextAt(1), "OCR-B");
        EXPECT_EQ(menu->RowTextAt(2), "OCR-A");
        menu->SetSelectedRowIndex(menu->LastRowIndex());
        EXPECT_TRUE(sheet.TitleFont()->Button()->Enabled());
        sheet.OKBtnPressed();
    });
    // The loop above left option 2 and an automatic size in the encoder, so 0 and a fixed size can
    // only come from this last OK.
    EXPECT_EQ(Encoder().ISSNTextFontAutomaticOption, 0);
    EXPECT_FALSE(Encoder().ISSNTextSizeAutomatic);
    EXPECT_DOUBLE_EQ(Encoder().ISSNTextSize(), 7);
}

} // namespace
