// The DataBar Expanded and Expanded Stacked editors on the harness: the
// element-string list with its characters, the two input messages and the
// output they refuse, the height menus counted in X and their loads, Reset,
// the suggested names, elements added through the AI value window and read
// back by zxing-cpp as GS1 data (Expanded Stacked at 2, 4 and 6 segments per
// row), the row height kept in files, and the segments-per-row sheet.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editors/databar/BarcodeDataBarExpandedStackedAdvancedWin.h"
#include "editors/databar/BarcodeDataBarExpandedStackedWin.h"
#include "editors/databar/BarcodeDataBarExpandedWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/ApplicationIdentifierValueWindow.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"

#include <QApplication>
#include <QTimer>

namespace {

using DataBar::ZephralDataBarExpanded;
using DataBar::ZephralDataBarExpandedStacked;

// One row of this table runs the whole suite for one editor. The name serves several ends at once:
// window title, symbology written into settings, catalogue name and, with " Settings" added, the
// preference key, so a change to it reaches all of these. The rows count includes "Auto" and
// "Custom", and last is the largest fixed height, which stands just before "Custom".
struct Kind {
    const char* name;
    EditorPanel::EditorRecord (*record)();
    const char* toolbar;
    const char* heightCaption;
    int rows;
    const char* last;
};

// Row 0 is "Auto", 34X to 102X in steps of one give 69 rows, and "Custom" ends the menu: 1 + 69 +
// 1 = 71.
const Kind kExpanded{
    "DataBar Expanded", EditorPanel::RecordOf<BarcodeDataBarExpandedWin>, "EditorToolbarMac", "Bar Height", 71, "102X"};
// The same count with a lower top: 34X to 68X gives 35 rows, and with "Auto" and "Custom" 37.
const Kind kStacked{"DataBar Expanded Stacked",
                    EditorPanel::RecordOf<BarcodeDataBarExpandedStackedWin>,
                    "EditorToolbarMacAdvanced",
                    "Row Height",
                    37,
                    "68X"};
// Held as pointers, not copies, because the tests tell the two kinds apart by address (kind ==
// &kStacked).
const Kind* const kKinds[] = {&kExpanded, &kStacked};

// An empty list, in the encoder's words.
const char* const kNoElements = "Input is too short: the symbol has no element strings.";

class DataBarExpandedEditorsTest : public EditorHarness::Harness {
protected:
    // Without settings the editor starts from what closing an earlier one left in the preferences:
    // the sheet test closes with 4 segments per row and the next editor opened this way has 4. A
    // test that counts on the defaults therefore opens its kind before closing a changed one, or
    // passes settings of its own.
    StandardEditorWindow* OpenKind(const Kind& kind, std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return Open(kind.record(), std::move(settings));
    }
    static GS1ElementStringListControl* List(const StandardEditorWindow* editor)
    {
        return editor->Control<GS1ElementStringListControl>(QStringLiteral("ValueList"));
    }
    // Gives the encoder's own list by reference, so a test sees what will be drawn and not what
    // the list control shows. The pointer cast gives null for the plain symbol and falls through;
    // the reference cast after it throws std::bad_cast if the editor holds neither encoder.
    static EditorPanel::ElementList& Elements(const StandardEditorWindow* editor)
    {
        if (auto* stacked = dynamic_cast<ZephralDataBarExpandedStacked*>(editor->Barcode().get())) {
            return stacked->ElementStrings;
        }
        return dynamic_cast<ZephralDataBarExpanded&>(*editor->Barcode()).ElementStrings;
    }
    // Goes the way a user does: New opens the value window, the two fields are filled in and OK is
    // clicked. The steps for the window are handed over before the click, since the window comes
    // up only as a result of it. They capture copies, so they do not lean on the caller's
    // temporaries.
    static void AddThroughWindow(StandardEditorWindow* editor, const QString& ai, const QString& data)
    {
        const QString title = editor->PanelDescription().catalogueName + " Value";
        EditorHarness::WhileValueWindowShown([ai, data, title](ApplicationIdentifierValueWindow& window) {
            // Named for the editor that opens it.
            EXPECT_EQ(window.Title(), title);
            window.IdentifierField()->SetText(ai);
            window.DataField()->SetText(data);
            window.OKButton()->click();
        });
        List(editor)->NewButton()->click();
    }
    // Puts the symbology line in front of the given lines. The caller ends each of its lines with
    // a newline, as the next one would otherwise run on in the same line.
    std::shared_ptr<BarcodeSettings> Stored(const Kind& kind, const QByteArray& lines)
    {
        return Settings("% Symbology: " + QByteArray(kind.name) + "\n" + lines);
    }
};

TEST_F(DataBarExpandedEditorsTest, EachOpensEmptyWithTheShortMessageAndNoFocus)
{
    for (const Kind* kind : kKinds) {
        SCOPED_TRACE(kind->name);
        StandardEditorWindow* editor = OpenKind(*kind);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Title(), kind->name);
        EXPECT_EQ(editor->MinimumWidth(), 737);
        EXPECT_EQ(editor->MinimumHeight(), 320);
        EXPECT_EQ(editor->Toolbar()->ClassName(), kind->toolbar);
        // Several labels share the name LabelTxt and are told apart by index; number 3 is the
        // height caption, the one text on the panel that differs between the two kinds.
        EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 3)->Text(), kind->heightCaption);
        EXPECT_EQ(List(editor)->ElementCount(), 0);
        // The comparison is exact, order included: digits, capitals, five punctuation marks, small
        // letters, the remaining marks, and a space as the last character, which is easily lost
        // when the literal is edited.
        EXPECT_EQ(List(editor)->Charset().toStdString(),
                  "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ*,-./abcdefghijklmnopqrstuvwxyz!\"%&'()+:;<=>?_ ");
        EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "Custom");
        EXPECT_EQ(editor->ResolutionField()->Text(), "200");
        EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "100%");
        EXPECT_EQ(editor->BarHeightMenu()->SelectedRowText(), "Auto");
        EXPECT_EQ(editor->ErrorMessage(), kNoElements);
        EXPECT_EQ(editor->GetSuggestedFileName(), "");
        // The opening gives no control the focus; a custom resolution loaded
        // (the fresh encoder's 200 dpi) enables its field, which takes it as
        // a choice of "Custom" does.
        QWidget* focused = editor->focusWidget();
        EXPECT_EQ(focused, editor->ResolutionField()) << (focused ? focused->objectName().toStdString() : "none");
        // The counterpart to the focus check above: 300 dpi is a row of the menu, so the custom
        // field stays out of use and nothing takes the focus. This second editor is closed before
        // the checks on the first go on.
        StandardEditorWindow* preset = OpenKind(*kind, Stored(*kind, "% Output DPI: 300\n"));
        EXPECT_EQ(preset->focusWidget(), nullptr) << "a preset resolution: no control has the focus";
        preset->close();
        EditorHarness::ExpectKeyboardOrder(*editor, {"ValueList", "ResolutionMenu", "ResolutionField", "FactorMenu",
                                                     "FactorField", "BarHeightMenu", "BarHeightField"});
        // Opening draws once, and neither the focus and keyboard checks nor the second editor has
        // added a drawing to this one.
        EXPECT_EQ(Renders(editor), 1);
        editor->close();
    }
}

// Runs one editor through empty, too long, empty again and valid, so a message left over from an
// earlier state would show up in the next.
TEST_F(DataBarExpandedEditorsTest, TheShortMessageComesFirstAndBothRefuseOutput)
{
    const QString long20 = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    for (const Kind* kind : kKinds) {
        SCOPED_TRACE(kind->name);
        StandardEditorWindow* editor = OpenKind(*kind);
        for (const char* command : {"FileSaveAsEPS", "FileSaveAsPNG", "FilePrint", "EditCopyPicture"}) {
            SCOPED_TRACE(command);
            // The harness keeps adding to both lists across commands and kinds, so the counts are
            // taken before each command and compared as differences.
            const std::size_t messages = dialogs->Messages().size();
            const std::size_t files = dialogs->FileDialogs().size();
            // A refused command still returns true, so the result says nothing about whether
            // output was made. The dialog counts below show that.
            EXPECT_TRUE(editor->RunMenuHandler(QString::fromLatin1(command)));
            EXPECT_EQ(dialogs->FileDialogs().size(), files) << "no file is asked for";
            // Asserted rather than expected: back() on an empty list would be undefined behaviour.
            ASSERT_EQ(dialogs->Messages().size(), messages + 1);
            EXPECT_EQ(dialogs->Messages().back().Message, kNoElements);
        }
        // Each element is valid by itself, as these identifiers accept 20 characters; it is the
        // sum that fails. Three times 20 letters make 60, while DataBar Expanded holds at most 41
        // alphabetic characters. AddAllElements skips the value window, and the message is there
        // at once, with no clock step.
        List(editor)->AddAllElements({std::make_shared<GS1ElementString>(QStringLiteral("10"), long20),
                                      std::make_shared<GS1ElementString>(QStringLiteral("21"), long20),
                                      std::make_shared<GS1ElementString>(QStringLiteral("240"), long20)});
        EXPECT_EQ(editor->ErrorMessage(), "Input is too long.");
        const std::size_t files = dialogs->FileDialogs().size();
        EXPECT_TRUE(editor->RunMenuHandler(QStringLiteral("FileSaveAsEPS")));
        EXPECT_EQ(dialogs->FileDialogs().size(), files);
        EXPECT_EQ(dialogs->Messages().back().Message, "Input is too long.");
        List(editor)->RemoveAllElements();
        EXPECT_EQ(editor->ErrorMessage(), kNoElements);
        List(editor)->AddAllElements({std::make_shared<GS1ElementString>(QStringLiteral("10"), QStringLiteral("A"))});
        EXPECT_EQ(editor->ErrorMessage(), "") << "(10)A has five characters";
        // A save that now succeeds shows that the earlier refusals left nothing behind that blocks
        // output.
        EXPECT_FALSE(Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("short.eps")).isEmpty());
        editor->close();
    }
}

// Follows the height in both directions: from the menu and field to the encoder, then from stored
// settings back to the menu and field.
TEST_F(DataBarExpandedEditorsTest, HeightRowsAreCountedInXAndLoadAsTheirRows)
{
    for (const Kind* kind : kKinds) {
        SCOPED_TRACE(kind->name);
        StandardEditorWindow* editor = OpenKind(*kind);
        Platform::DesktopPopupMenu* menu = editor->BarHeightMenu();
        ASSERT_EQ(menu->RowCount(), kind->rows);
        EXPECT_EQ(menu->RowTextAt(0), "Auto");
        EXPECT_EQ(menu->RowTextAt(1), "34X");
        EXPECT_EQ(menu->RowTextAt(kind->rows - 2), kind->last);
        EXPECT_EQ(menu->RowTextAt(kind->rows - 1), "Custom");
        // Reads the height from the encoder, where the two kinds keep it under different names. It
        // looks the encoder up anew at each call, so it holds no pointer that could go stale.
        const auto height = [editor]() -> double {
            if (auto* stacked = dynamic_cast<ZephralDataBarExpandedStacked*>(editor->Barcode().get())) {
                return stacked->RowHeight();
            }
            return dynamic_cast<ZephralDataBarExpanded&>(*editor->Barcode()).SymbolHeight();
        };
        const bool stacked = kind == &kStacked;
        // Row 1 is 34X, so row 7 is 34 + 6 = 40X in both menus.
        menu->SetSelectedRowIndex(7);
        EXPECT_EQ(height(), 40);
        menu->SetSelectedRowIndex(0);
        // The automatic height is a different number in each encoder: the stacked one stores 0,
        // the plain one its 34X minimum.
        EXPECT_EQ(height(), stacked ? 0 : 34) << "Auto";
        // The "Custom" row has to be chosen before the field is written, since the field's text
        // counts as the height only under that row.
        menu->SetSelectedRowIndex(menu->LastRowIndex());
        editor->BarHeightField()->SetText(QStringLiteral("20"));
        // 20 is under the smallest height of 34X and does not reach the encoder, which stays at
        // its automatic value.
        EXPECT_EQ(height(), stacked ? 0 : 34) << "below the minimum";
        editor->BarHeightField()->SetText(QStringLiteral("50.5"));
        // 50.5 has an exact binary form, so comparing the double with == holds here. A value such
        // as 50.1 would tie the test to how the text is parsed.
        EXPECT_EQ(height(), 50.5);
        editor->close();

        // The settings key differs as well. The stacked symbol stores the height of one row, the
        // plain one that of the whole symbol.
        const QByteArray key = stacked ? "Row Height" : "Symbol Height";
        struct Load {
            const char* stored;
            const char* row;
            const char* field;
        };
        // A symbol height of 0X, which the tool refuses, is shown as written;
        // a row height of 0X is the automatic one.
        const Load zero = stacked ? Load{"0X", "Auto", ""} : Load{"0X", "Custom", "0X"};
        // 34X comes up as "Auto" although row 1 bears that text, and 50X finds its own row. 50.5X
        // lies between two rows and 120X is above both menus' last row, so both load as "Custom"
        // with three decimals in the field. Each entry names its type because a bare brace list
        // would leave the loop without an element type.
        for (const Load& l : {Load{"34X", "Auto", ""}, zero, Load{"50X", "50X", ""}, Load{"50.5X", "Custom", "50.500"},
                              Load{"120X", "Custom", "120.000"}}) {
            SCOPED_TRACE(l.stored);
            StandardEditorWindow* loaded = OpenKind(*kind, Stored(*kind, "% " + key + ": " + l.stored + "\n"));
            EXPECT_EQ(loaded->BarHeightMenu()->SelectedRowText(), l.row);
            EXPECT_EQ(loaded->BarHeightField()->Text(), l.field);
            loaded->close();
        }
    }
    // A file of the stacked symbol without the row height opens at "Auto".
    StandardEditorWindow* old = OpenKind(kStacked, Stored(kStacked, "% Segments Per Row: 4\n"));
    EXPECT_EQ(old->BarHeightMenu()->SelectedRowText(), "Auto");
    EXPECT_EQ(dynamic_cast<ZephralDataBarExpandedStacked&>(*old->Barcode()).SegmentsPerRow(), 4);
}

// Takes data the whole way: value window, encoder, file name, PNG and back through the decoder.
TEST_F(DataBarExpandedEditorsTest, ElementsFromTheAIWindowReadAsGS1AndNameTheFiles)
{
    for (const Kind* kind : kKinds) {
        SCOPED_TRACE(kind->name);
        StandardEditorWindow* editor = OpenKind(*kind);
        const int renders = Renders(editor);
        // Identifier 01 takes 14 digits with a correct check digit. Weighted 3, 1, 3 and so on
        // from the left, the first 13 digits sum to 47, and 50 - 47 = 3 is the last digit.
        AddThroughWindow(editor, QStringLiteral("01"), QStringLiteral("09501101530003"));
        AddThroughWindow(editor, QStringLiteral("10"), QStringLiteral("ABC123"));
        // Checked before the clock moves: the elements are in the encoder at once, while the
        // drawing waits for the clock.
        ASSERT_EQ(Elements(editor).size(), 2u) << "applied at once";
        EXPECT_EQ(editor->GetSuggestedFileName(), "(01)09501101530003(10)ABC123");
        // Lets the delayed drawing run. The check after it asks for more drawings than before, not
        // for a number, so it does not depend on whether the two additions are drawn together.
        clock.Advance(100);
        EXPECT_GT(Renders(editor), renders);
        EXPECT_EQ(editor->ErrorMessage(), "");

        // The 0 is a mark for the plain symbol, which has no segments per row: the loop then runs
        // once and skips the setter.
        const std::vector<std::int64_t> segments =
            kind == &kStacked ? std::vector<std::int64_t>{2, 4, 6} : std::vector<std::int64_t>{0};
        for (std::int64_t s : segments) {
            SCOPED_TRACE(s);
            // Sets the count straight on the encoder, past the sheet, and the next save draws with
            // it. Without the s > 0 guard the reference cast would throw for the plain symbol.
            if (s > 0) dynamic_cast<ZephralDataBarExpandedStacked&>(*editor->Barcode()).SetSegmentsPerRow(s);
            const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("expanded.png"));
            ASSERT_FALSE(png.isEmpty());
            // The suggestion comes from the elements, while the file is saved under the name given
            // by the test, so the two differ on purpose.
            EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "(01)09501101530003(10)ABC123.png");
            const TestSupport::Decoded read = DecodePNG(png);
            // "]e0" is the symbology identifier of the GS1 DataBar family, by which a reader
            // announces GS1 element strings. The text below has to be the same at 2, 4 and 6
            // segments, as the row width changes the layout and not the data.
            EXPECT_EQ(read.symbologyIdentifier.toStdString(), "]e0") << "GS1 data";
            EXPECT_EQ(read.text.toStdString(), "(01)09501101530003(10)ABC123");
        }
        editor->close();
    }
}

TEST_F(DataBarExpandedEditorsTest, ResetRemovesEveryElementAndAFileReopensAsSaved)
{
    for (const Kind* kind : kKinds) {
        SCOPED_TRACE(kind->name);
        StandardEditorWindow* editor = OpenKind(*kind);
        AddThroughWindow(editor, QStringLiteral("01"), QStringLiteral("09501101530003"));
        editor->ResolutionField()->SetText(QString());
        editor->ResolutionMenu()->SetSelectedRowIndex(1);
        editor->FactorMenu()->SetSelectedRowIndex(7);
        // From here the height is custom. It is typed as "50.500" because a loaded custom height
        // is shown with three decimals; "50.5" would come back as different text.
        editor->BarHeightMenu()->SetSelectedRowIndex(editor->BarHeightMenu()->LastRowIndex());
        editor->BarHeightField()->SetText(QStringLiteral("50.500"));
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("expanded.eps"));
        ASSERT_FALSE(eps.isEmpty());
        // Taken before Reset empties the panel; the reopened editor is compared with this state.
        const QString panel = EditorHarness::PanelState(*editor);
        StandardEditorWindow* reopened = Reopen(eps);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->PanelDescription().catalogueName, kind->name);
        EXPECT_EQ(EditorHarness::PanelState(*reopened).toStdString(), panel.toStdString());
        // The file writes the height with eight decimals and the X, while shorter forms such as
        // 50.5X load too.
        EXPECT_EQ(reopened->GetFinishing()->Settings()->Value(kind == &kStacked ? "Row Height" : "Symbol Height"),
                  "50.50000000X");
        reopened->close();

        // Counted after the save and the reopening, so that the difference below is due to Reset
        // alone.
        const int renders = Renders(editor);
        // Reset returns false where the output commands return true, so the two results cannot be
        // read by one rule.
        EXPECT_FALSE(editor->RunMenuHandler(QStringLiteral("EditResetSettings")));
        // The control and the encoder keep separate lists, and Reset has to empty both: a list
        // cleared on one side alone would show elements that are not drawn, or draw some that are
        // not shown.
        EXPECT_EQ(List(editor)->ElementCount(), 0);
        EXPECT_TRUE(Elements(editor).empty());
        // Reset goes to 600 dpi, not to the 200 dpi at which the editor first opened.
        EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "600 dpi");
        EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "100%");
        EXPECT_EQ(editor->BarHeightMenu()->SelectedRowText(), "Auto");
        EXPECT_EQ(editor->BarHeightField()->Text(), "");
        EXPECT_EQ(editor->ErrorMessage(), kNoElements);
        ExpectOneRenderLater(editor);
        // Reset changes the list, the resolution, the factor and the height, yet these changes end
        // in a single drawing.
        EXPECT_EQ(Renders(editor), renders + 1);
        editor->close();
        // Read after close(), by which time the settings are stored under the kind's name.
        EXPECT_TRUE(Preferences::Prefs()->StringValue(QString(kind->name) + " Settings").size() > 0);
    }
}

TEST_F(DataBarExpandedEditorsTest, TheSheetPreviewsEachChoiceAndOnlyOKWritesIt)
{
    StandardEditorWindow* editor = OpenKind(kStacked);
    AddThroughWindow(editor, QStringLiteral("01"), QStringLiteral("09501101530003"));
    // A plain reference does not keep the encoder alive, so its last use comes before
    // editor->close().
    auto& encoder = dynamic_cast<ZephralDataBarExpandedStacked&>(*editor->Barcode());
    // The full settings text, taken after the element is added, so that a write by the sheet to
    // any setting would show and not just one to the segment count.
    const QByteArray before = editor->GetFinishing()->Settings()->ToString();

    // Without this flag the test would pass if the sheet failed to open, because the checks inside
    // the lambda would not run. An ASSERT in there leaves the lambda alone, not the test.
    bool opened = false;
    WithSheet<BarcodeDataBarExpandedStackedAdvancedWin>(editor, [&](BarcodeDataBarExpandedStackedAdvancedWin& sheet) {
        opened = true;
        EXPECT_EQ(sheet.Title(), "Advanced DataBar Expanded Stacked Options");
        EXPECT_EQ(sheet.Width(), 714);
        EXPECT_EQ(sheet.Height(), 280);
        EXPECT_EQ(sheet.Control<Platform::DesktopLabel>(QStringLiteral("StaticText2"))->Text(), "Row Width");
        Platform::DesktopPopupMenu* menu = sheet.SegmentsPerRowMenu();
        // Even counts from 2 to 20: row i stands for 2 * (i + 1) segments, so the default of 6 is
        // row 2.
        ASSERT_EQ(menu->RowCount(), 10);
        EXPECT_EQ(menu->RowTextAt(0), "2 segments");
        EXPECT_EQ(menu->RowTextAt(9), "20 segments");
        EXPECT_EQ(menu->SelectedRowText(), "6 segments");
        EXPECT_EQ(SheetRenders(), 1) << "one preview at opening";
        // Row 4 is 10 segments. The preview draws with 10, and the encoder must hold 6 again
        // afterwards, or Cancel would have something to undo.
        menu->SetSelectedRowIndex(4);
        EXPECT_EQ(SheetRenders(), 2);
        EXPECT_EQ(encoder.SegmentsPerRow(), 6) << "a preview puts the count back";
        sheet.Control<Platform::DesktopButton>(QStringLiteral("ResetBtn"))->Press();
        EXPECT_EQ(menu->SelectedRowText(), "6 segments");
        EXPECT_EQ(SheetRenders(), 3) << "one preview per Reset";
        // The menu already stands at 6 here, so nothing in it changes; the drawing has to come
        // from the button itself.
        sheet.Control<Platform::DesktopButton>(QStringLiteral("ResetBtn"))->Press();
        EXPECT_EQ(SheetRenders(), 4) << "also when the row was already chosen";
        // Leaves 2 segments chosen, so that Cancel has a choice to throw away.
        menu->SetSelectedRowIndex(0);
        sheet.Control<Platform::DesktopButton>(QStringLiteral("CancelBtn"))->Press();
        EXPECT_TRUE(sheet.IsClosed());
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before) << "Cancel leaves every setting";

    WithSheet<BarcodeDataBarExpandedStackedAdvancedWin>(editor, [&](BarcodeDataBarExpandedStackedAdvancedWin& sheet) {
        // Row 1 is 4 segments, a value other than the default, so the check after OK cannot pass
        // by chance.
        sheet.SegmentsPerRowMenu()->SetSelectedRowIndex(1);
        sheet.Control<Platform::DesktopButton>(QStringLiteral("OKBtn"))->Press();
    });
    EXPECT_EQ(encoder.SegmentsPerRow(), 4);
    editor->close();
    EXPECT_EQ(Preferences::Prefs()->StringValue(QStringLiteral("DataBar Expanded Stacked Settings")).isEmpty(), false);
    // Opened without settings, so the 4 comes from the preferences written when the first editor
    // was closed.
    StandardEditorWindow* next = OpenKind(kStacked);
    EXPECT_EQ(next->GetFinishing()->Settings()->Value("Segments Per Row"), "4");
    // The sheet opens on the stored count, and loading it draws nothing more.
    WithSheet<BarcodeDataBarExpandedStackedAdvancedWin>(next, [&](BarcodeDataBarExpandedStackedAdvancedWin& sheet) {
        EXPECT_EQ(sheet.SegmentsPerRowMenu()->SelectedRowText(), "4 segments");
        EXPECT_EQ(SheetRenders(), 1);
        sheet.Control<Platform::DesktopButton>(QStringLiteral("CancelBtn"))->Press();
    });
}

} // namespace
