// The ISBN Advanced sheet on the harness: its opening from a table of
// encoder states, one preview per opening, change and Reset, Cancel leaving
// the settings byte for byte, OK writing, the range message, and the font
// chooser in front of the sheet.
#include "editors/support/EditorHarness.h"

#include "editor/fonts/FontSelectorWindow.h"
#include "editor/sheets/AddOnSpacingGroup.h"
#include "editor/sheets/StrippableIndicatorGroup.h"
#include "editors/books/BarcodeISBNAdvancedWin.h"
#include "editors/books/BarcodeISBNWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/SystemFonts.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"

#include <QTimer>
#include <functional>

namespace {

using Sheet = BarcodeISBNAdvancedWin;

// Adds nothing for an enabled control, so the state text marks the disabled ones alone. The
// control is dereferenced unchecked and must not be null.
QString On(const Platform::DesktopControl* control)
{
    return control->Enabled() ? QString() : QStringLiteral(" (off)");
}
// Tick and enabling are kept apart: a ticked box that is turned off reads "[x] (off)", as the
// margin box does beside a strippable indicator.
QString Box(const Platform::DesktopCheckBox* box)
{
    return (box->Value() ? QStringLiteral("[x]") : QStringLiteral("[ ]")) + On(box);
}

// The sheet's controls as one line each.
QString StateOf(const Sheet& sheet)
{
    const AddOnSpacingGroup* spacing = sheet.Spacing();
    const StrippableIndicatorGroup* strippable = sheet.StrippableIndicator();
    // The tests compare this text whole, so a change of order, quotes or blanks here changes each
    // expected state below. The spacing line tells of its field's enabling and the font line of
    // its button's, while the size and indicator lines give each box its own mark.
    return QStringList{
        QStringLiteral("spacing ") + spacing->Menu()->SelectedRowText() + QStringLiteral(" '") +
            spacing->Field()->Text() + QLatin1Char('\'') + On(spacing->Field()),
        QStringLiteral("notice ") +
            (spacing->Warning()->Visible() ? QStringLiteral("shown") : QStringLiteral("hidden")),
        QStringLiteral("margin ") + Box(sheet.LightMarginIndicatorBox()),
        QStringLiteral("font ") + sheet.TitleFont()->Menu()->SelectedRowText() + QStringLiteral(" button") +
            On(sheet.TitleFont()->Button()),
        QStringLiteral("size ") + Box(sheet.TextAutoWidthBox()) + QLatin1Char(' ') +
            sheet.TextAutoWidthMenu()->SelectedRowText() + On(sheet.TextAutoWidthMenu()),
        QStringLiteral("indicator ") + Box(strippable->ShowBox()) + QLatin1Char(' ') +
            Box(strippable->StrippableBox()) + QLatin1Char(' ') + Box(strippable->LiteralBox()),
    }
        .join(QLatin1Char('\n'));
}

// Each test gets an editor of its own, opened in SetUp, and reaches the sheet through OnSheet; the
// steps handed to OnSheet end by closing the sheet with Cancel or OK.
class ISBNSheetTest : public EditorHarness::Harness {
protected:
    void SetUp() override
    {
        Harness::SetUp();
        // The cast gives null should the record open another window; the fatal assertion then
        // keeps the test body from running on a null editor.
        editor = dynamic_cast<BarcodeISBNWin*>(Open(EditorPanel::RecordOf<BarcodeISBNWin>()));
        ASSERT_NE(editor, nullptr);
    }
    ZephralISBN& Encoder() const { return *editor->Encoder(); }
    QByteArray SettingsText() const { return editor->GetFinishing()->Settings()->ToString(); }
    QPointer<Sheet> OnSheet(std::function<void(Sheet&)> act) { return WithSheet<Sheet>(editor, std::move(act)); }

    BarcodeISBNWin* editor = nullptr;
};

// Sets the encoder first and opens the sheet after, so the text compared is what the sheet reads
// from the encoder at its opening, before a control is touched.
TEST_F(ISBNSheetTest, OpensOnTheEncodersStateWithOnePreview)
{
    struct Case {
        const char* name;
        std::function<void(ZephralISBN&)> set;
        const char* state;
    };
    const Case cases[] = {
        {"a new encoder", [](ZephralISBN&) {},
         "spacing 7.0X '' (off)\nnotice shown\nmargin [ ]\nfont Automatic button (off)\nsize [x] Full Barcode\n"
         "indicator [ ] [ ] (off) [x] (off)"},
        {"a preset spacing with an add-on",
         [](ZephralISBN& isbn) {
             // 9.5 has a preset row, so the custom field stays empty and off; 8.25 in the next
             // case has none and opens on Custom with the field filled to three decimals, "8.250".
             isbn.SetAddOnSpacing(9.5);
             isbn.SetAddOn(QStringLiteral("51995"));
         },
         "spacing 9.5X '' (off)\nnotice hidden\nmargin [ ]\nfont Automatic button (off)\nsize [x] Full Barcode\n"
         "indicator [ ] [ ] (off) [x] (off)"},
        {"a custom spacing, a two-digit add-on",
         [](ZephralISBN& isbn) {
             isbn.SetAddOnSpacing(8.25);
             isbn.SetAddOn(QStringLiteral("12"));
         },
         "spacing Custom '8.250'\nnotice hidden\nmargin [ ]\nfont Automatic button (off)\nsize [x] Full Barcode\n"
         "indicator [ ] [ ] (off) [x] (off)"},
        {"no fitting, OCR-A",
         [](ZephralISBN& isbn) {
             // 0 unticks the size box and turns its menu off, the menu still standing on Full
             // Barcode.
             isbn.ISBNTextAutoWidth = 0;
             isbn.ISBNTextFontAutomaticOption = 2;
         },
         "spacing 7.0X '' (off)\nnotice shown\nmargin [ ]\nfont OCR-A button (off)\nsize [ ] Full Barcode (off)\n"
         "indicator [ ] [ ] (off) [x] (off)"},
        {"fitted to the main symbol, OCR-B",
         [](ZephralISBN& isbn) {
             isbn.ISBNTextAutoWidth = 2;
             isbn.ISBNTextFontAutomaticOption = 3;
         },
         "spacing 7.0X '' (off)\nnotice shown\nmargin [ ]\nfont OCR-B button (off)\nsize [x] Main Barcode\n"
         "indicator [ ] [ ] (off) [x] (off)"},
        {"a fitting with no row", [](ZephralISBN& isbn) { isbn.ISBNTextAutoWidth = 5; },
         "spacing 7.0X '' (off)\nnotice shown\nmargin [ ]\nfont Automatic button (off)\nsize [x] Full Barcode\n"
         "indicator [ ] [ ] (off) [x] (off)"},
        {"both indicators",
         [](ZephralISBN& isbn) {
             // The light margin box keeps its tick but is turned off while the strippable
             // indicator is shown, and the two boxes beside the indicator come on.
             isbn.LightMarginIndicator = true;
             isbn.StrippableIndicator = true;
             isbn.Strippable = true;
             isbn.StrippableIndicatorLiteral = false;
         },
         "spacing 7.0X '' (off)\nnotice shown\nmargin [x] (off)\nfont Automatic button (off)\nsize [x] Full Barcode\n"
         "indicator [x] [x] [ ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset comes before the case's own values, which it would wipe out. It can itself leave
        // an add-on (the editor's Reset test finds 90000), so the add-on is cleared next for the
        // cases that expect none.
        editor->EditResetSettingsAction();
        Encoder().SetAddOn({});
        c.set(Encoder());
        QString state;
        // A count no sheet can give: if the sheet never opens, the comparison with 1 fails.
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

TEST_F(ISBNSheetTest, EachChangeAndResetDrawOnceAndCancelLeavesTheSettingsAsTheyWere)
{
    Encoder().SetAddOn(QStringLiteral("51995"));
    const QByteArray before = SettingsText();
    std::vector<int> renders;
    QString afterReset;
    OnSheet([&](Sheet& sheet) {
        renders.push_back(SheetRenders());
        // The last row is Custom. It has to be chosen before the text below, as the field is off
        // under a preset row.
        sheet.Spacing()->Menu()->SetSelectedRowIndex(sheet.Spacing()->Menu()->LastRowIndex());
        renders.push_back(SheetRenders());
        // 13 is above the range, yet it draws like the other changes and brings no message; the
        // range is told of at OK.
        sheet.Spacing()->Field()->SetText(QStringLiteral("13"));
        renders.push_back(SheetRenders());
        sheet.TitleFont()->Menu()->SetSelectedRowIndex(2);
        renders.push_back(SheetRenders());
        sheet.TextAutoWidthBox()->SetValue(false);
        renders.push_back(SheetRenders());
        sheet.StrippableIndicator()->ShowBox()->SetValue(true);
        renders.push_back(SheetRenders());
        // Reset moves several controls at once and still counts as one preview, 6 to 7. The text
        // 13 stays behind in the field, now turned off with the menu back on 7.0X.
        sheet.ResetBtnPressed();
        renders.push_back(SheetRenders());
        afterReset = StateOf(sheet);
        // A change made after the last count, leaving Cancel something to throw away.
        sheet.StrippableIndicator()->LiteralBox()->SetValue(false);
        sheet.Cancel();
    });
    EXPECT_EQ(renders, std::vector<int>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(afterReset.toStdString(),
              "spacing 7.0X '13' (off)\nnotice hidden\nmargin [ ]\nfont Automatic button (off)\nsize [x] Full Barcode\n"
              "indicator [ ] [ ] (off) [x] (off)");
    EXPECT_EQ(SettingsText().toStdString(), before.toStdString());
    EXPECT_TRUE(dialogs->Messages().empty());
}

TEST_F(ISBNSheetTest, OKWritesTheControlsAndTellsOfAClampedSpacing)
{
    struct Case {
        const char* field;
        double stored;
        bool message;
    };
    // The range runs from 7 up to and including 12: 13 is stored as 12, 6.5 and an empty field as
    // 7, each with the message, while 9.125 is stored unrounded.
    for (const Case& c : {Case{"13", 12, true}, Case{"6.5", 7, true}, Case{"", 7, true}, Case{"12", 12, false},
                          Case{"9.125", 9.125, false}}) {
        SCOPED_TRACE(c.field);
        const std::size_t messages = dialogs->Messages().size();
        OnSheet([&](Sheet& sheet) {
            sheet.Spacing()->Menu()->SetSelectedRowIndex(sheet.Spacing()->Menu()->LastRowIndex());
            sheet.Spacing()->Field()->SetText(QString::fromLatin1(c.field));
            // Row numbers are not the stored numbers: row 1 here is stored as 3, OCR-B, and row 1
            // of the size menu as 2, Main Barcode.
            sheet.TitleFont()->Menu()->SetSelectedRowIndex(1);
            sheet.TextAutoWidthMenu()->SetSelectedRowIndex(1);
            sheet.StrippableIndicator()->ShowBox()->SetValue(true);
            sheet.OKBtnPressed();
        });
        EXPECT_DOUBLE_EQ(Encoder().AddOnSpacing(), c.stored);
        EXPECT_EQ(Encoder().ISBNTextFontAutomaticOption, 3);
        EXPECT_EQ(Encoder().ISBNTextAutoWidth, 2);
        EXPECT_TRUE(Encoder().StrippableIndicator);
        ASSERT_EQ(dialogs->Messages().size(), messages + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(dialogs->Messages().back().Message.toStdString(),
                      "The value entered for add-on spacing is outside the acceptable range.\n\n"
                      "It has been automatically adjusted to within the range.");
        }
    }
    // The sheet opens on the values the loop stored last, so the defaults below come from Reset
    // and not from a fresh encoder.
    OnSheet([](Sheet& sheet) {
        sheet.ResetBtnPressed();
        sheet.OKBtnPressed();
    });
    EXPECT_DOUBLE_EQ(Encoder().AddOnSpacing(), 7);
    EXPECT_FALSE(Encoder().LightMarginIndicator);
    EXPECT_EQ(Encoder().ISBNTextFontAutomaticOption, 1);
    EXPECT_TRUE(Encoder().ISBNTextSizeAutomatic);
    EXPECT_EQ(Encoder().ISBNTextAutoWidth, 1);
    EXPECT_FALSE(Encoder().StrippableIndicator);
    EXPECT_FALSE(Encoder().Strippable);
    EXPECT_TRUE(Encoder().StrippableIndicatorLiteral);
}

TEST_F(ISBNSheetTest, TheFontChooserOpensInFrontOfTheSheetAndItsFontIsWritten)
{
    UseSystemFonts();
    Encoder().ISBNTextAutoWidth = 0;
    const ZephralFont::Ptr chosen = ZephralFont::OCRB();
    ASSERT_NE(chosen, nullptr);
    QWidget* chooserParent = nullptr;
    Sheet* opened = nullptr;
    int rendersBefore = 0;
    int rendersAfter = 0;
    OnSheet([&](Sheet& sheet) {
        opened = &sheet;
        Platform::DesktopPopupMenu* menu = sheet.TitleFont()->Menu();
        menu->SetSelectedRowIndex(menu->LastRowIndex());
        EXPECT_TRUE(sheet.TitleFont()->Button()->Enabled());
        rendersBefore = SheetRenders();
        // Cancel goes first: the custom font must still be null after it, which could not be told
        // once a font had been confirmed.
        for (const bool confirm : {false, true}) {
            // Queued before the button is pressed, so it runs while the chooser is open; the test
            // reads the outcome right after Press.
            QTimer::singleShot(0, [&, confirm] {
                for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
                    if (auto* chooser = dynamic_cast<FontSelectorWindow*>(window)) {
                        chooserParent = chooser->parentWidget();
                        chooser->SetFont(chosen);
                        chooser->SetFontSize(9);
                        (confirm ? chooser->OKButton() : chooser->CancelButton())->Press();
                        // Stops the walk, since the press may have closed a window of the list
                        // being walked.
                        return;
                    }
                }
            });
            sheet.TitleFont()->Button()->Press();
            if (!confirm) {
                EXPECT_EQ(SheetRenders(), rendersBefore) << "cancelled: no preview";
                EXPECT_EQ(sheet.TitleFont()->CustomFont(), nullptr);
            }
        }
        rendersAfter = SheetRenders();
        sheet.OKBtnPressed();
    });
    EXPECT_EQ(chooserParent, opened);
    EXPECT_EQ(rendersAfter, rendersBefore + 1);
    // 0 stands for the custom font; the size confirmed with it, 9, ends the automatic size.
    EXPECT_EQ(Encoder().ISBNTextFontAutomaticOption, 0);
    EXPECT_EQ(Encoder().ISBNTextFont(), chosen);
    EXPECT_FALSE(Encoder().ISBNTextSizeAutomatic);
    EXPECT_DOUBLE_EQ(Encoder().ISBNTextSize(), 9);
}

} // namespace
