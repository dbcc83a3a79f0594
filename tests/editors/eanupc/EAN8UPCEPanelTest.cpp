// The EAN-8 and UPC-E editors, the two panels without an add-on, on the
// harness: what each shows when first opened, its size groups, what loading
// shows, Reset, its batch dialog, and its EPS opened again from File > Open
// and from the command line with every control as it was.
#include "editors/support/EditorHarness.h"

#include "app/App.h"
#include "batch/BarcodeVantrelWindow.h"
#include "batch/Vantrel.h"
#include "controls/DesktopIconLabel.h"
#include "editor/EditorToolbar.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/eanupc/BarcodeEAN8Win.h"
#include "editors/eanupc/BarcodeUPCEWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"

#include <QColor>
#include <QTimer>

namespace {

// What differs between the two editors. In both rows the preview starts 40 to the right of the
// column's width: 199 + 40 = 239 and 212 + 40 = 252.
struct Editor {
    EditorPanel::EditorRecord record;
    const char* symbology;
    const char* hint;
    int previewLeft;
    int columnWidth; // the separator's and the factor caption's
};

// The order EAN-8, then UPC-E is relied on: the two tests that step through their own array with
// i++ pair its entries with these by position. A new editor needs an entry in both arrays.
std::vector<Editor> Editors()
{
    return {{EditorPanel::RecordOf<BarcodeEAN8Win>(), "EAN-8", "EAN-8 Value", 239, 199},
            {EditorPanel::RecordOf<BarcodeUPCEWin>(), "UPC-E", "UPC-E Value", 252, 212}};
}

// The panel's lines of the harness's state, without the preview's own view controls.
std::string Panel(const StandardEditorWindow& editor)
{
    // A control's line reads name=state, with " (off)" behind it while the control is disabled.
    // The lines dropped here have nothing in front of the equals sign.
    QStringList lines = EditorHarness::PanelState(editor).split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('=')); });
    return lines.join(QLatin1Char('\n')).toStdString();
}

QColor TextColorOf(const Platform::DesktopTextField* field)
{
    return field->TextColor().Light();
}

const QColor kBlack(Qt::black);
// The colour of a size field whose text the encoder does not hold. An empty or zero bar height is
// not such a case and stays black.
const QColor kDarkRed(0xAA, 0x00, 0x00);

class EAN8UPCEPanelTest : public EditorHarness::Harness {
protected:
    std::shared_ptr<BarcodeSettings> SettingsOf(const Editor& editor, const QByteArray& lines)
    {
        return Settings(QByteArray("% Symbology: ") + editor.symbology + "\n" + lines);
    }
    // The editor window the application opens for the document, found among the windows.
    StandardEditorWindow* Opened(const std::function<void()>& open)
    {
        // Taken before the action because the test's own editor, and later the first reopened one,
        // are still open and would match the cast as well. Only a window absent from this list
        // counts as the result; if the action adds no editor, the method returns null.
        const std::vector<Platform::DesktopWindow*> before = Platform::DesktopWindow::Windows();
        open();
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            auto* editor = dynamic_cast<StandardEditorWindow*>(window);
            if (editor && std::find(before.begin(), before.end(), window) == before.end()) {
                windows.emplace_back(editor);
                // The caller gets a shown window whether or not the action has already shown it.
                if (!editor->IsOpen()) editor->Show();
                return editor;
            }
        }
        return nullptr;
    }
};

// Opens both editors with no settings given, so what appears comes from a new encoder and the
// layout. The order matters: panel and captions first, then the applied values and the render
// count, and last the resize, which would spoil the checks made at 900 by 500.
TEST_F(EAN8UPCEPanelTest, FirstOpenWithAnEmptyStoreShowsAFreshEncoder)
{
    for (const Editor& e : Editors()) {
        SCOPED_TRACE(e.symbology);
        StandardEditorWindow* editor = Open(e.record);
        EXPECT_EQ(editor->Title(), e.symbology);
        EXPECT_EQ(editor->Width(), 900);
        EXPECT_EQ(editor->Height(), 500);
        EXPECT_EQ(editor->MinimumWidth(), 690);
        EXPECT_EQ(editor->MinimumHeight(), 248);
        // The new encoder's 200 dpi is no row of the menu.
        EXPECT_EQ(Panel(*editor), "ValueField=\n"
                                  "ResolutionMenu=Custom\n"
                                  "ResolutionField=200\n"
                                  "FactorMenu=100%\n"
                                  "FactorField=.3300 (off)\n"
                                  "BarHeightMenu=Auto\n"
                                  "BarHeightField= (off)");
        EXPECT_EQ(editor->ValueField()->Hint(), e.hint);
        // Index 2 is left out because no LabelTxt carries it, as checked below. The caption of the
        // factor row is the separate control FactorTxt, whose text changes when "Custom" is
        // chosen.
        const std::pair<int, const char*> captions[] = {
            {0, "Content"}, {1, "Output Device Resolution"}, {3, "Bar Height"}};
        for (const auto& [index, text] : captions) {
            auto* label = editor->Control<Platform::DesktopLabel>("LabelTxt", index);
            ASSERT_NE(label, nullptr) << index;
            EXPECT_EQ(label->Text(), text);
        }
        EXPECT_EQ(editor->Control<Platform::DesktopLabel>("LabelTxt", 2), nullptr);
        EXPECT_EQ(editor->FactorTxt()->Text(), "Factor");
        EXPECT_EQ(editor->FactorTxt()->Width(), e.columnWidth);
        EXPECT_EQ(editor->Control<Platform::DesktopSeparator>("Separator1")->Width(), e.columnWidth);

        // After the first apply: eight zeros, the column's sizes.
        BarcodeBase& encoder = *editor->Barcode();
        // The field is still empty here; the zeros come from the encoder's filling of a short
        // value, and the suggested file name follows the encoder and not the field.
        EXPECT_EQ(editor->GetSuggestedFileName(), "00000000");
        EXPECT_EQ(encoder.DPI(), 200);
        EXPECT_DOUBLE_EQ(encoder.XDimension(), 0.33);
        EXPECT_EQ(encoder.BarHeight(), 0.0);
        EXPECT_EQ(Renders(editor), 1) << "one preview, at once";
        // A whole second on the test's clock brings no further render, so opening leaves no
        // delayed one behind.
        clock.Advance(1000);
        EXPECT_EQ(Renders(editor), 1);

        // The preview takes the room right of the column, with a border on its left only.
        auto* preview = editor->Control<ZephralPreview::ZephralPreview>("Preview");
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->Left(), e.previewLeft);
        EXPECT_EQ(preview->Width(), 900 - e.previewLeft);
        EXPECT_TRUE(preview->BorderLeft());
        EXPECT_FALSE(preview->BorderTop() || preview->BorderRight() || preview->BorderBottom());
        // At the minimum size the preview alone gives way: 690 - 239 = 451 wide for EAN-8 and 690
        // - 252 = 438 for UPC-E. The bar height field, the lowest of the column, still starts
        // inside the 248 of height.
        editor->SetContentSize(690, 248);
        EXPECT_EQ(preview->Width(), 690 - e.previewLeft);
        EXPECT_EQ(preview->Height(), 248);
        EXPECT_EQ(editor->BarHeightField()->Left(), 122);
        EXPECT_EQ(editor->BarHeightField()->Top(), 204);
        editor->close();
    }
}

// The blocks share one window and build on each other: the X-dimension left by one is what the
// next measures the bar height against. Moving a block or changing its last case changes the
// expected values after it.
TEST_F(EAN8UPCEPanelTest, SizeGroupsAndWhatTheEncoderKeeps)
{
    for (const Editor& e : Editors()) {
        SCOPED_TRACE(e.symbology);
        StandardEditorWindow* editor = Open(e.record);
        BarcodeBase& encoder = *editor->Barcode();
        Platform::DesktopPopupMenu* factor = editor->FactorMenu();
        // Row n stands for 80 + 5n percent, so 80% to 200% fill rows 0 to 24 and "Custom" is row
        // 25.
        ASSERT_EQ(factor->RowCount(), 26);
        EXPECT_EQ(factor->RowTextAt(0), "80%");
        EXPECT_EQ(factor->RowTextAt(24), "200%");
        EXPECT_EQ(factor->RowTextAt(25), "Custom");

        struct Row {
            int index;
            const char* field;
            double x;
        };
        // A row's width is its percentage of 0.33 mm.
        for (const Row& r :
             {Row{0, ".2640", 0.264}, Row{1, ".2805", 0.2805}, Row{14, ".4950", 0.495}, Row{24, ".6600", 0.66}}) {
            // Choosing a row writes the field and the encoder at once. Row 14 is 80 + 70 = 150%,
            // and 1.5 x 0.33 = 0.495, shown with four decimals and no leading zero.
            factor->SetSelectedRowIndex(r.index);
            EXPECT_EQ(editor->FactorField()->Text(), r.field);
            EXPECT_DOUBLE_EQ(encoder.XDimension(), r.x);
        }
        // The range in the caption is that of the percentage rows: 0.8 x 0.33 = 0.264 and 2 x 0.33
        // = 0.66.
        factor->SetSelectedRowIndex(25);
        EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.264 - 0.66)");
        EXPECT_TRUE(editor->FactorField()->Enabled());
        EXPECT_EQ(editor->FactorField()->Text(), ".6600") << "Custom starts from the row before";

        struct Custom {
            const char* text;
            double kept;
            QColor colour;
        };
        // Both limits are allowed, and 0.6601 is already out. A refused text puts the encoder back
        // to 0.33 instead of leaving the width before it: 0.6601 follows a valid 0.66 and still
        // gives 0.33. The last case leaves 0.33 in force for the bar heights below.
        for (const Custom& c :
             {Custom{"0.6600", 0.66, kBlack}, Custom{"0.6601", 0.33, kDarkRed}, Custom{"0.264", 0.264, kBlack},
              Custom{"0.2", 0.33, kDarkRed}, Custom{"", 0.33, kDarkRed}, Custom{"0.33", 0.33, kBlack}}) {
            editor->FactorField()->SetText(c.text);
            EXPECT_DOUBLE_EQ(encoder.XDimension(), c.kept) << c.text;
            EXPECT_EQ(TextColorOf(editor->FactorField()), c.colour) << c.text;
        }

        // A custom bar height of at least 19.999999 X of the X-dimension written first.
        editor->BarHeightMenu()->SetSelectedRowIndex(1);
        // At X = 0.33 the least height is about 20 x 0.33 = 6.6, so 6.6 is kept, while 6.5 is only
        // 19.7 X and gives 0, the value that "Auto" has too. Zero and an empty field give 0 as
        // well but are no error, hence black.
        for (const Custom& c : {Custom{"6.6", 6.6, kBlack}, Custom{"6.5", 0, kDarkRed}, Custom{"0", 0, kBlack},
                                Custom{"", 0, kBlack}, Custom{"22.85", 22.85, kBlack}}) {
            editor->BarHeightField()->SetText(c.text);
            EXPECT_DOUBLE_EQ(encoder.BarHeight(), c.kept) << c.text;
            EXPECT_EQ(TextColorOf(editor->BarHeightField()), c.colour) << c.text;
        }
        // Valid when typed, as 13.1 / 0.33 is about 39.7 X. Widening the bars afterwards leaves
        // 13.1 / 0.66, about 19.8 X, so a change of the factor has to judge the height again and
        // recolour its field.
        editor->BarHeightField()->SetText("13.1");
        editor->FactorField()->SetText("0.66");
        EXPECT_EQ(encoder.BarHeight(), 0.0) << "13.1 mm is under 20 X of 0.66 mm";
        EXPECT_EQ(TextColorOf(editor->BarHeightField()), kDarkRed);

        // A custom resolution of 0 or none is stored and the preview still draws.
        for (const char* dpi : {"", "0"}) {
            // The menu already stands on "Custom", because the new encoder's 200 dpi has no row,
            // so the text can be set without choosing a row first.
            editor->ResolutionField()->SetText(dpi);
            EXPECT_EQ(encoder.DPI(), 0) << dpi;
            // Counted after the edit and before the clock moves: the render comes later, and
            // exactly one arrives within 100 ms although the resolution is 0.
            const int renders = Renders(editor);
            clock.Advance(100);
            EXPECT_EQ(Renders(editor), renders + 1) << dpi;
        }
        // Row 1 is 600 dpi; choosing it replaces the 0 in the encoder and switches the custom
        // field off.
        editor->ResolutionMenu()->SetSelectedRowIndex(1);
        EXPECT_EQ(encoder.DPI(), 600);
        EXPECT_FALSE(editor->ResolutionField()->Enabled());
        editor->close();
    }
}

TEST_F(EAN8UPCEPanelTest, LoadingShowsWhatTheEncoderKept)
{
    // A case sets one line of the document. What it does not name keeps the fresh values: "Custom"
    // with 200 dpi, 100% and "Auto".
    struct Case {
        const char* lines;
        const char* resolution; // row, then the custom field's text
        const char* factor;     // row, then the field's text
        const char* height;     // row, then the field's text
        double x;               // what the opening then applies
        std::int64_t dpi;
    };
    for (const Editor& e : Editors()) {
        // The limits are the ones for typed sizes. 0.7 mm is over 0.66, so the encoder stays at
        // 0.33; 5 mm is under 20 x 0.33 = 6.6 and is shown with its unit as written, while the
        // accepted 20 mm is rewritten with three decimals. A percentage row is chosen only when
        // the width matches it: 0.3135 is 95% of 0.33.
        for (const Case& c : {
                 Case{"% Output DPI: 600\n", "600 dpi|", "100%|.3300", "Auto|", 0.33, 600},
                 Case{"% Output DPI: 720\n", "Custom|720", "100%|.3300", "Auto|", 0.33, 720},
                 // 0 keeps the layout's row, which the opening applies.
                 Case{"% Output DPI: 0\n", "300 dpi|", "100%|.3300", "Auto|", 0.33, 300},
                 // .3135 at four decimals, but no row's width: custom, drawn as written.
                 Case{"% X-Dimension: 0.31349 mm\n", "Custom|200", "Custom|0.31349", "Auto|", 0.31349, 200},
                 Case{"% X-Dimension: 0.3135 mm\n", "Custom|200", "95%|.3135", "Auto|", 0.3135, 200},
                 Case{"% X-Dimension: 0.2805 mm\n", "Custom|200", "85%|.2805", "Auto|", 0.2805, 200},
                 Case{"% X-Dimension: 0.66 mm\n", "Custom|200", "200%|.6600", "Auto|", 0.66, 200},
                 Case{"% X-Dimension: 0.35 mm\n", "Custom|200", "Custom|.3500", "Auto|", 0.35, 200},
                 // Sizes the tool refuses are shown as written; the encoder keeps its own.
                 Case{"% X-Dimension: 0.7 mm\n", "Custom|200", "Custom|0.7 mm", "Auto|", 0.33, 200},
                 Case{"% Bar Height: 20 mm\n", "Custom|200", "100%|.3300", "Custom|20.000", 0.33, 200},
                 Case{"% Bar Height: 5 mm\n", "Custom|200", "100%|.3300", "Custom|5 mm", 0.33, 200},
             }) {
            SCOPED_TRACE(std::string(e.symbology) + " " + c.lines);
            StandardEditorWindow* editor = Open(e.record, SettingsOf(e, c.lines));
            // An empty part behind the bar means that the field holds no text, as for a resolution
            // taken from a row.
            const auto shown = [](Platform::DesktopPopupMenu* menu, Platform::DesktopTextField* field) {
                return (menu->SelectedRowText() + QLatin1Char('|') + field->Text()).toStdString();
            };
            EXPECT_EQ(shown(editor->ResolutionMenu(), editor->ResolutionField()), c.resolution);
            EXPECT_EQ(shown(editor->FactorMenu(), editor->FactorField()), c.factor);
            EXPECT_EQ(shown(editor->BarHeightMenu(), editor->BarHeightField()), c.height);
            // Each custom field is on exactly while its menu shows "Custom".
            EXPECT_EQ(editor->ResolutionField()->Enabled(), editor->ResolutionMenu()->SelectedRowText() == "Custom");
            EXPECT_EQ(editor->FactorField()->Enabled(), editor->FactorMenu()->SelectedRowText() == "Custom");
            EXPECT_EQ(editor->BarHeightField()->Enabled(), editor->BarHeightMenu()->SelectedRowText() == "Custom");
            EXPECT_DOUBLE_EQ(editor->Barcode()->XDimension(), c.x);
            EXPECT_EQ(editor->Barcode()->DPI(), c.dpi);
            EXPECT_FALSE(editor->DoNotUpdateSettings());
            editor->close();
        }
    }
}

// The document sets value, resolution, width, height and border to something other than what Reset
// shows, so a control or key that Reset skipped would be noticed.
TEST_F(EAN8UPCEPanelTest, ResetShowsTheLayoutsRowsOnAFreshLayerAndStoresNothing)
{
    for (const Editor& e : Editors()) {
        SCOPED_TRACE(e.symbology);
        StandardEditorWindow* editor =
            Open(e.record, SettingsOf(e, "% Value: 0123456\n% Output DPI: 1200\n% X-Dimension: 0.35 mm\n"
                                         "% Bar Height: 20 mm\n% Border: Yes\n"));
        // Holding the old layer keeps it alive, so the new one cannot get the same address and the
        // comparison after Reset is reliable.
        const std::shared_ptr<ArtisticLayer> before = editor->GetFinishing();
        ASSERT_EQ(before->Settings()->Value("Border"), "Yes");
        // The handler's result is false even though the reset takes place, as the checks that
        // follow show.
        EXPECT_FALSE(editor->RunMenuHandler(QStringLiteral("EditResetSettings")));
        EXPECT_NE(editor->GetFinishing(), before);
        EXPECT_EQ(editor->GetFinishing()->GetBase(), editor->Barcode());
        // The resolution is the 600 dpi row here, unlike the first opening, which shows the
        // encoder's own 200 dpi under "Custom".
        EXPECT_EQ(Panel(*editor), "ValueField=\n"
                                  "ResolutionMenu=600 dpi\n"
                                  "ResolutionField= (off)\n"
                                  "FactorMenu=100%\n"
                                  "FactorField=.3300 (off)\n"
                                  "BarHeightMenu=Auto\n"
                                  "BarHeightField= (off)");
        const std::shared_ptr<BarcodeSettings> settings = editor->GetFinishing()->Settings();
        // The field is empty, but the settings carry the encoder's value, filled with zeros.
        EXPECT_EQ(settings->Value("Value"), "00000000");
        EXPECT_EQ(settings->Value("Output DPI"), "600");
        EXPECT_FALSE(settings->HasKey("Border")) << "the layer's defaults too";
        // Has to be read before the window closes, because closing is what stores an editor's
        // settings.
        EXPECT_TRUE(Preferences::Prefs()->StringValue(e.record.description.preferenceKey).isEmpty())
            << "Reset stores nothing";
        editor->close();
    }
}

TEST_F(EAN8UPCEPanelTest, TheBatchItemOpensADialogNamingTheSymbologyWithoutAnAddOnColumn)
{
    for (const Editor& e : Editors()) {
        SCOPED_TRACE(e.symbology);
        BarcodeVantrel::InstallWorkerFactory();
        // Made straight from the record, so the window is added to the fixture's list and shown by
        // hand. The worker factory is installed before this call and taken out again before the
        // button is pressed; the dialog must open all the same.
        auto* editor = dynamic_cast<StandardEditorWindow*>(e.record.make({nullptr, false}));
        ASSERT_NE(editor, nullptr);
        windows.emplace_back(editor);
        editor->Show();
        EditorBatch::SetWorkerFactory(nullptr);
        QString header;
        QStringList columns;
        // Queued before the press, because the press returns only after the dialog has ended. The
        // timer fires while the dialog is up, copies its header and columns, and cancels it. If no
        // dialog is found, both copies stay empty and the checks below fail.
        QTimer::singleShot(0, [&] {
            for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
                if (auto* dialog = dynamic_cast<BarcodeVantrelWindow*>(window)) {
                    header = dialog->Control<DesktopIconLabel::DesktopIconLabel>("BarcodeVantrelHeader")->Text();
                    columns = dialog->ColumnHeaders();
                    dialog->CancelButton_Pressed();
                }
            }
        });
        ASSERT_NE(editor->Toolbar()->Item(QStringLiteral("VantrelButton")), nullptr);
        editor->Toolbar()->Press(QStringLiteral("VantrelButton"));
        BarcodeVantrel::SetValuePrompt(nullptr);
        EXPECT_TRUE(header.endsWith(QStringLiteral(" \u2014 ") + e.symbology)) << header.toStdString();
        // The single column is the value's; an add-on would need a second one.
        EXPECT_EQ(columns.size(), 1);
        editor->close();
    }
}

// Takes one set of control states through a saved EPS and compares it twice, as shown in the panel
// and as the layer's settings text. The second comparison also catches settings that no control
// displays.
TEST_F(EAN8UPCEPanelTest, TheSavedEPSOpensAgainWithEveryControlFromFileOpenAndTheCommandLine)
{
    // Both values are whole, with their check digits, so the field, the encoder and the suggested
    // file name agree. For 9638507 the weighted sum is 21 + 0 + 15 + 8 + 9 + 6 + 27 = 86, which
    // gives check digit 4.
    const char* values[] = {"96385074", "06543217"};
    std::size_t i = 0;
    for (const Editor& e : Editors()) {
        const QString value = QString::fromLatin1(values[i++]);
        SCOPED_TRACE(e.symbology);
        StandardEditorWindow* editor = Open(e.record);
        Type(editor->ValueField(), value);
        editor->ResolutionField()->SetText("450");
        // The last row is "Custom", which enables the field set next. The width 0.35 matches no
        // percentage row, so the reopened menu has to show "Custom" too, and 25.5 mm is well over
        // 20 x 0.35 = 7.
        editor->FactorMenu()->SetSelectedRowIndex(editor->FactorMenu()->LastRowIndex());
        editor->FactorField()->SetText("0.35");
        editor->BarHeightMenu()->SetSelectedRowIndex(1);
        editor->BarHeightField()->SetText("25.5");
        // Saving applies the value typed a moment ago.
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("panel.eps"));
        ASSERT_FALSE(eps.isEmpty());
        ASSERT_FALSE(dialogs->FileDialogs().empty());
        EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, value + ".eps");
        // Not the texts as typed: a reopened editor fills its fields from the document, so 0.35
        // comes back as .3500 and 25.5 as 25.500.
        const std::string expected = "ValueField=" + value.toStdString() +
                                     "\nResolutionMenu=Custom\nResolutionField=450\nFactorMenu=Custom\n"
                                     "FactorField=.3500\nBarHeightMenu=Custom\nBarHeightField=25.500";
        const QByteArray settings = editor->GetFinishing()->Settings()->ToString();

        App app;
        app.RegisterMenuHandlers();
        // The answer is set beforehand, since the menu handler asks for the file while it runs.
        // The command line route below gets the path directly.
        dialogs->AnswerFile(eps);
        StandardEditorWindow* fromMenu =
            Opened([] { Platform::RunApplicationMenuHandler(QStringLiteral("FileOpenEPSBarcode")); });
        ASSERT_NE(fromMenu, nullptr);
        // The editor opened from the menu is still open here, so the two results are separate
        // windows, and both are compared with the original before it closes.
        StandardEditorWindow* fromCommandLine = Opened([&app, &eps] { app.OpenDocuments({eps}); });
        ASSERT_NE(fromCommandLine, nullptr);
        for (StandardEditorWindow* reopened : {fromMenu, fromCommandLine}) {
            EXPECT_EQ(reopened->PanelDescription().windowClass, e.record.description.windowClass);
            EXPECT_EQ(Panel(*reopened), expected);
            EXPECT_EQ(reopened->GetFinishing()->Settings()->ToString(), settings);
            reopened->close();
        }
        editor->close();
    }
}

// Checks the drawn symbol itself: the saved picture is decoded, and the text and format read from
// it are compared, not the encoder's value.
TEST_F(EAN8UPCEPanelTest, ThePNGAt300DpiReadsAsTheValue)
{
    struct Case {
        const char* typed;
        const char* read;
        const char* format;
    };
    // The UPC-E value is typed as its six data digits and read back with the 0 in front and the
    // check digit behind. For 01234500006 the weighted sum is 18 + 5 + 12 + 3 + 6 + 1 = 45, so the
    // check digit is 5.
    const Case cases[] = {{"55123457", "55123457", "EAN-8"}, {"123456", "01234565", "UPC-E"}};
    std::size_t i = 0;
    for (const Editor& e : Editors()) {
        const Case& c = cases[i++];
        SCOPED_TRACE(e.symbology);
        StandardEditorWindow* editor = Open(e.record);
        Type(editor->ValueField(), QString::fromLatin1(c.typed));
        // Row 0 is 300 dpi. The encoder is asserted to have it before saving, so a wrong row stops
        // the test here and does not show up as a reading failure.
        editor->ResolutionMenu()->SetSelectedRowIndex(0);
        ASSERT_EQ(editor->Barcode()->DPI(), 300);
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("read.png"));
        ASSERT_FALSE(png.isEmpty());
        const TestSupport::Decoded decoded = DecodePNG(png);
        ASSERT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.text, c.read);
        EXPECT_EQ(decoded.format, c.format);
        editor->close();
    }
}

} // namespace
