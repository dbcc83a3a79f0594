// The GS1-128 editor on the harness: its first opening and form, the
// element-string list driving the encoder (the AI value window, edit, delete,
// drag), the suggested name, loading the element keys, the factor rows and
// custom sizes, Reset, the stored defaults and its files read by zxing-cpp.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editors/code128/BarcodeGS1128Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/ApplicationIdentifierValueWindow.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "gs1/forms/ReorderingListBox.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/code128/ZephralGS1128.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

// The two text colours a size field is compared with: black while its entry is accepted, dark red
// while the encoder refuses it.
const QColor kBlack(Qt::black);
const QColor kDarkRed(0xAA, 0x00, 0x00);

// The fixture googletest builds anew for each test. Its static helpers work on an editor passed to
// them, while opening one goes through the harness, which also supplies the clock, the dialogs and
// the directory used below.
class GS1128EditorTest : public EditorHarness::Harness {
protected:
    // With no settings passed, the window comes up from the stored defaults, which is how the
    // tests below look at what an earlier window stored. The cast gives null if another kind of
    // editor was opened.
    BarcodeGS1128Win* OpenGS1128(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodeGS1128Win*>(Open(EditorPanel::RecordOf<BarcodeGS1128Win>(), std::move(settings)));
    }
    static std::string Panel(const StandardEditorWindow& editor)
    {
        // Lines that begin with an equals sign are dropped, leaving the "name=value" lines that
        // the expectations spell out. Comparisons between two windows use the unfiltered state
        // instead.
        QStringList lines = EditorHarness::PanelState(editor).split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('=')); });
        return lines.join(QLatin1Char('\n')).toStdString();
    }
    // The encoder's elements as "AI|data" in symbol order.
    static QStringList Encoded(const BarcodeGS1128Win* editor)
    {
        // Read from the encoder and not from the list, because the two differ whenever the encoder
        // has refused the list's latest content.
        QStringList read;
        for (const auto& e : editor->Encoder()->ElementStrings) {
            read << e->ApplicationIdentifier() + QLatin1Char('|') + e->DataField();
        }
        return read;
    }
    // New, with the AI value window answered.
    static void AddThroughWindow(BarcodeGS1128Win* editor, const QString& ai, const QString& data)
    {
        // The answer is set up before New is clicked, since that click is what brings the window
        // up. The strings are captured by value, so the answer doesn't depend on the caller's
        // references.
        EditorHarness::WhileValueWindowShown([ai, data](ApplicationIdentifierValueWindow& window) {
            window.IdentifierField()->SetText(ai);
            window.DataField()->SetText(data);
            window.OKButton()->click();
        });
        editor->ValueList()->NewButton()->click();
    }
    // Drops row onto the upper half of row target, as a drag ends.
    static void Drop(BarcodeGS1128Win* editor, int row, int target)
    {
        GS1Forms::ReorderingListBox* rows = editor->ValueList()->ValueList();
        rows->SetSelectedRowIndex(row);
        const QRect rect = rows->visualItemRect(rows->topLevelItem(target));
        // Two pixels below the target's top edge is well inside its upper half, so the row lands
        // before the target: dropping row 1 on row 0 makes it the first row.
        const QPoint at(rect.center().x(), rect.top() + 2);
        // Qt's drag events borrow the mime data without owning it, so this pointer has to outlive
        // all three of them.
        std::unique_ptr<QMimeData> carried(rows->RowMimeData(row));
        // Enter, move and drop follow the order of a real drag. Each goes to the viewport, where
        // an item view receives its drag events, and sendEvent delivers it before returning, so
        // events on the stack are fine here.
        QDragEnterEvent enter(at, Qt::MoveAction, carried.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rows->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, carried.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rows->viewport(), &move);
        QDropEvent drop(at, Qt::MoveAction, carried.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rows->viewport(), &drop);
    }
};

// Pins the whole starting state: window size, panel text, control positions, keyboard order and
// encoder values. A deliberate change to the layout or the defaults has to be made here too.
TEST_F(GS1128EditorTest, FirstOpenWithAnEmptyStoreShowsTheFreshEncoder)
{
    BarcodeGS1128Win* editor = OpenGS1128();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "GS1-128");
    EXPECT_EQ(editor->Width(), 900);
    EXPECT_EQ(editor->Height(), 500);
    EXPECT_EQ(editor->MinimumWidth(), 737);
    EXPECT_EQ(editor->MinimumHeight(), 320);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvanced") << "an Advanced sheet, no batch";
    // "(off)" marks a disabled field. At 100% the factor field shows the encoder's 0.254 with four
    // decimals and no leading zero, and can't be typed in.
    EXPECT_EQ(Panel(*editor), "ValueList=\n"
                              "ResolutionMenu=Custom\n"
                              "ResolutionField=200\n"
                              "FactorMenu=100%\n"
                              "FactorField=.2540 (off)\n"
                              "BarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    // The captions share one control name, so each is looked up by its index under that name.
    const std::pair<int, const char*> captions[] = {{1, "Output Device Resolution"}, {3, "Bar Height"}};
    for (const auto& [index, text] : captions) {
        auto* label = editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), index);
        ASSERT_NE(label, nullptr) << index;
        EXPECT_EQ(label->Text(), text);
    }
    auto* list = editor->ValueList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Left(), 20);
    EXPECT_EQ(list->Top(), 32);
    EXPECT_EQ(list->Width(), 312);
    EXPECT_EQ(list->Height(), 90);
    EXPECT_EQ(list->ElementCount(), 0);
    EXPECT_EQ(list->Charset().size(), 128) << "codes 0 to 127";
    // Each array holds the left position, then the top.
    const std::pair<const char*, std::array<int, 2>> tops[] = {{"ResolutionMenu", {20, 169}},
                                                               {"FactorMenu", {20, 221}},
                                                               {"FactorField", {122, 220}},
                                                               {"BarHeightMenu", {20, 272}},
                                                               {"BarHeightField", {122, 271}}};
    for (const auto& [name, at] : tops) {
        auto* control = editor->Control<Platform::DesktopControl>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->Left(), at[0]) << name;
        EXPECT_EQ(control->Top(), at[1]) << name;
    }
    // The keyboard runs from the list down through the size groups.
    EditorHarness::ExpectKeyboardOrder(*editor, {"ValueList", "ResolutionMenu", "ResolutionField", "FactorMenu",
                                                 "FactorField", "BarHeightMenu", "BarHeightField"});
    EXPECT_EQ(editor->Encoder()->DPI(), 200);
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.254);
    EXPECT_TRUE(editor->Encoder()->ElementStrings.empty());
    EXPECT_EQ(Renders(editor), 1) << "the first preview at once";
    // Ten times the 100 ms that a list change waits for its preview, so a second render still
    // pending from the opening would show up here.
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), 1);
}

// Runs five edits on one editor. Each step starts from the rows the previous one left, so the
// steps can't be reordered or removed singly without changing the expectations after them.
TEST_F(GS1128EditorTest, EachListChangeAppliesOnceAtOnceAndTheNameFollowsTheRows)
{
    BarcodeGS1128Win* editor = OpenGS1128();
    QSignalSpy changes(editor->ValueList(), &GS1ElementStringListControl::ValueChanged);
    // One edit, with the encoder content and the suggested file name expected after it. The name
    // joins the rows in list order, each as its identifier in parentheses followed by its data.
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList encoded;
        QString name;
    };
    const Step steps[] = {
        {"new (01)",
         [&] { AddThroughWindow(editor, "01", "09501101530003"); },
         {"01|09501101530003"},
         "(01)09501101530003"},
        {"new (10)",
         [&] { AddThroughWindow(editor, "10", "ABC123"); },
         {"01|09501101530003", "10|ABC123"},
         "(01)09501101530003(10)ABC123"},
        {"edit (10)",
         [&] {
             // Edit works on the selected row, here the (10) added by the step before. Only the
             // data is replaced, so the identifier stays 10.
             editor->ValueList()->ValueList()->SetSelectedRowIndex(1);
             EditorHarness::WhileValueWindowShown([](ApplicationIdentifierValueWindow& window) {
                 window.DataField()->SetText(QStringLiteral("LOT7"));
                 window.OKButton()->click();
             });
             editor->ValueList()->EditButton()->click();
         },
         {"01|09501101530003", "10|LOT7"},
         "(01)09501101530003(10)LOT7"},
        {"drag (10) to the top",
         [&] {
             Drop(editor, 1, 0);
             EXPECT_EQ(changes.size(), 0) << "reported once the list has moved the row";
             // Advancing by nothing lets work that is already due run without using up any of the
             // preview's 100 ms, which the loop measures afterwards.
             clock.Advance(0);
         },
         {"10|LOT7", "01|09501101530003"},
         "(10)LOT7(01)09501101530003"},
        {"delete the top row",
         [&] {
             // After the drag the top row is 10|LOT7, so deleting row 0 leaves the (01) element.
             editor->ValueList()->ValueList()->SetSelectedRowIndex(0);
             editor->ValueList()->DeleteButton()->click();
         },
         {"01|09501101530003"},
         "(01)09501101530003"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The signal count starts at zero for each step, while the render count is cumulative and
        // is therefore compared with a value taken just before the step.
        changes.clear();
        const int renders = Renders(editor);
        step.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(changes.size(), 1) << "one apply";
        EXPECT_EQ(Encoded(editor), step.encoded) << "at once, without a typing timer";
        EXPECT_EQ(editor->GetSuggestedFileName(), step.name);
        // 99 ms and then 1 ms fix the delay from both sides: no render at 99, exactly one at 100.
        // It also leaves no preview pending when the next step takes its baseline.
        clock.Advance(99);
        EXPECT_EQ(Renders(editor), renders);
        clock.Advance(1);
        EXPECT_EQ(Renders(editor), renders + 1) << "the preview 100 ms later";
    }
    // Cancel in the AI value window changes nothing.
    changes.clear();
    QString title;
    // The title is copied while the window is up and checked after the click on New has returned.
    EditorHarness::WhileValueWindowShown([&title](ApplicationIdentifierValueWindow& window) {
        title = window.Title();
        window.CancelButton()->click();
    });
    editor->ValueList()->NewButton()->click();
    EXPECT_EQ(title, "GS1-128 Value") << "named for the editor that opens it";
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(Encoded(editor), QStringList{"01|09501101530003"});
}

// Both cases are one digit short: 13 digits where (01) needs 14, and 17 where (00) needs 18.
TEST_F(GS1128EditorTest, TheAIValueWindowRefusesAnInvalidElementWithTheReason)
{
    BarcodeGS1128Win* editor = OpenGS1128();
    struct Case {
        const char *ai, *data, *warning;
    };
    const QString dash = QString(QChar(0x2013));
    const Case cases[] = {{"01", "0950110153000", "Data must be 14 digits!"},
                          {"00", "12345678901234567", "Data must be 18 digits!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ai);
        QString warning;
        // Starts as true so that the check below passes only if the callback ran and found the
        // button disabled.
        bool okEnabled = true;
        EditorHarness::WhileValueWindowShown([&](ApplicationIdentifierValueWindow& window) {
            window.IdentifierField()->SetText(QString::fromLatin1(c.ai));
            window.DataField()->SetText(QString::fromLatin1(c.data));
            warning = window.DataWarningLabel()->Text();
            okEnabled = window.OKButton()->isEnabled();
            window.OKButton()->click(); // refused: the window stays
            // Cancel has to end the window, because the refused OK leaves it up.
            window.CancelButton()->click();
        });
        editor->ValueList()->NewButton()->click();
        EXPECT_EQ(warning.toStdString(), c.warning);
        EXPECT_FALSE(okEnabled);
        // Neither the list nor the encoder may have taken the refused element.
        EXPECT_EQ(editor->ValueList()->ElementCount(), 0);
        EXPECT_TRUE(editor->Encoder()->ElementStrings.empty());
    }
}

// Checks the output by two routes: an independent decoder reads the PNG, and the EPS is opened
// again to compare its settings with those of the editor that saved it.
TEST_F(GS1128EditorTest, ItsPNGReadsAsGS1AndItsEPSReopensIntoIt)
{
    BarcodeGS1128Win* editor = OpenGS1128();
    AddThroughWindow(editor, "01", "09501101530003");
    AddThroughWindow(editor, "10", "ABC123");
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("gs1.png"));
    ASSERT_FALSE(png.isEmpty());
    const TestSupport::Decoded read = DecodePNG(png);
    EXPECT_EQ(read.format, "Code128");
    EXPECT_EQ(read.symbologyIdentifier, "]C1") << "FNC1 in first position: GS1 data";
    // The identifiers and data run together without the parentheses, which belong to the readable
    // text only. No separator follows the (01) data because that element has a fixed length of 14
    // digits.
    EXPECT_EQ(read.text, "010950110153000310ABC123");

    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("gs1.eps"));
    ASSERT_FALSE(eps.isEmpty());
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeGS1128Win");
    // The complete panel state is compared here, including the lines that Panel leaves out.
    EXPECT_EQ(EditorHarness::PanelState(*reopened), EditorHarness::PanelState(*editor));
    EXPECT_EQ(Encoded(dynamic_cast<BarcodeGS1128Win*>(reopened)), QStringList({"01|09501101530003", "10|ABC123"}));
}

TEST_F(GS1128EditorTest, LoadingTheElementKeysFillsTheListWithoutCustomDisplayTexts)
{
    // The element keys repeat, and a data field belongs to the identifier before it. The third
    // element is short on purpose: 123 where (01) needs 14 digits. The two sizes carry no unit,
    // also on purpose.
    BarcodeGS1128Win* editor = OpenGS1128(Settings("% Symbology: GS1-128\n"
                                                   "% Element Application Identifier: 10\n"
                                                   "% Element Data Field: ABC\n"
                                                   "% Element Display Text: Lot ABC\n"
                                                   "% Element Application Identifier: 21\n"
                                                   "% Element Data Field: 123\n"
                                                   "% Element Application Identifier: 01\n"
                                                   "% Element Data Field: 123\n"
                                                   "% X-Dimension: 0.381\n"
                                                   "% Bar Height: 12.7\n"
                                                   "% Output DPI: 450\n"));
    ASSERT_NE(editor, nullptr);
    const auto elements = editor->ValueList()->Elements();
    // The size is asserted, not just expected, because the lines below index into the elements.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0]->ApplicationIdentifier(), "10");
    EXPECT_EQ(elements[0]->DataField(), "ABC");
    EXPECT_EQ(elements[2]->DataField(), "123") << "a bad element is kept as it is";
    EXPECT_EQ(editor->GetSuggestedFileName(), "(10)ABC(21)123(01)123") << "no custom display text";
    EXPECT_EQ(elements[0]->DisplayText(), "(10)ABC") << "the custom display text is dropped";
    // 0.381 is the 150% size, yet the menu shows Custom: a refused value isn't matched to a factor
    // row but kept as the text that was read.
    EXPECT_EQ(Panel(*editor), "ValueList=(10)ABC(21)123(01)123\n"
                              "ResolutionMenu=Custom\n"
                              "ResolutionField=450\n"
                              // Each refused size (a number without its unit) held as written.
                              "FactorMenu=Custom\n"
                              "FactorField=0.381\n"
                              "BarHeightMenu=Custom\n"
                              "BarHeightField=12.7");
    // Three elements and three further settings are loaded, yet the opening renders once and not
    // once for each.
    EXPECT_EQ(Renders(editor), 1);
}

// Walks the factor menu first, then types sizes at and just beyond the limits, checking both the
// value the encoder holds and the colour of the field.
TEST_F(GS1128EditorTest, FactorRowsAndCustomSizesTheEncoderRefusesTurnDarkRed)
{
    BarcodeGS1128Win* editor = OpenGS1128();
    Platform::DesktopPopupMenu* factor = editor->FactorMenu();
    ASSERT_EQ(factor->RowCount(), 62);
    EXPECT_EQ(factor->RowTextAt(0), "100%");
    EXPECT_EQ(factor->RowTextAt(60), "400%");
    EXPECT_EQ(factor->RowTextAt(61), "Custom");
    // Rows 0 to 60 rise in steps of 5%, so row n stands for 100 + 5n percent of 0.254. Row 10 is
    // 150%, or .3810, and row 59 is 395%, or 1.0033.
    const std::pair<int, const char*> rows[] = {{0, ".2540"},  {1, ".2667"},   {10, ".3810"},
                                                {20, ".5080"}, {59, "1.0033"}, {60, "1.0160"}};
    for (const auto& [row, text] : rows) {
        factor->SetSelectedRowIndex(row);
        EXPECT_EQ(editor->FactorField()->Text(), text);
        EXPECT_EQ(editor->FactorTxt()->Text(), "Factor");
    }
    // Row 10 is chosen first so that the value carried over into Custom, .3810, can be told from
    // the 100% default.
    factor->SetSelectedRowIndex(10);
    factor->SetSelectedRowIndex(61);
    EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.25 - 1.016)");
    EXPECT_TRUE(editor->FactorField()->Enabled());
    EXPECT_EQ(editor->FactorField()->Text(), ".3810");

    // What is typed, the value the encoder should hold afterwards, and the colour the field should
    // have.
    struct SizeCase {
        const char* text;
        double kept;
        QColor colour;
    };
    // Both limits are accepted themselves. A refused entry puts the encoder at 0.254 and doesn't
    // keep the last good size: 0.2499 comes right after an accepted 1.016 and still gives 0.254.
    // Empty text is refused as well.
    for (const SizeCase& c :
         {SizeCase{"0.25", 0.25, kBlack}, SizeCase{"1.016", 1.016, kBlack}, SizeCase{"0.2499", 0.254, kDarkRed},
          SizeCase{"1.0161", 0.254, kDarkRed}, SizeCase{"", 0.254, kDarkRed}}) {
        SCOPED_TRACE(c.text);
        editor->FactorField()->SetText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), c.kept) << "at once";
        EXPECT_EQ(editor->FactorField()->TextColor().Light(), c.colour);
    }
    editor->BarHeightMenu()->SetSelectedRowIndex(1);
    // A height of 5 is accepted and 4.99 refused. Unlike the bar width, an empty height is a valid
    // entry: it gives 0 and stays black, just as a typed 0 does.
    for (const SizeCase& c :
         {SizeCase{"5", 5, kBlack}, SizeCase{"4.99", 0, kDarkRed}, SizeCase{"", 0, kBlack}, SizeCase{"0", 0, kBlack}}) {
        SCOPED_TRACE(c.text);
        editor->BarHeightField()->SetText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(editor->Encoder()->BarHeight(), c.kept);
        EXPECT_EQ(editor->BarHeightField()->TextColor().Light(), c.colour);
    }
    // The last width typed was refused, so this also shows that choosing a percentage row clears
    // the dark red.
    factor->SetSelectedRowIndex(10);
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.381);
    EXPECT_EQ(editor->FactorField()->TextColor().Light(), kBlack);
}

TEST_F(GS1128EditorTest, ClosingStoresTheSettingsAndResetAppliesEvenWithNothingElseChanged)
{
    BarcodeGS1128Win* editor = OpenGS1128();
    AddThroughWindow(editor, "10", "ABC123");
    editor->FactorMenu()->SetSelectedRowIndex(10);
    // Closing is what writes the settings, so the store is read only after it.
    editor->close();
    const auto stored = Preferences::GS1_128_Settings();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Value("Element Application Identifier"), "10");
    EXPECT_EQ(stored->Value("Element Data Field"), "ABC123");

    BarcodeGS1128Win* second = OpenGS1128();
    EXPECT_EQ(Encoded(second), QStringList{"10|ABC123"});
    EXPECT_EQ(second->FactorMenu()->SelectedRowText(), "150%");

    // The sizes already at their reset values: the list's emptying still applies.
    second->ResolutionMenu()->SetSelectedRowIndex(1);
    second->FactorMenu()->SetSelectedRowIndex(0);
    // Set straight on the encoder, where the panel lines checked below don't show it. That it is
    // off again after the reset shows that the old encoder's state didn't carry over.
    second->Encoder()->SetLightMarginIndicators(true);
    const auto layer = second->GetFinishing();
    QSignalSpy changes(second->ValueList(), &GS1ElementStringListControl::ValueChanged);
    second->EditResetSettingsAction();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_NE(second->GetFinishing(), layer);
    EXPECT_TRUE(second->Encoder()->ElementStrings.empty());
    EXPECT_FALSE(second->Encoder()->LightMarginIndicators());
    // A fresh encoder starts at 200 dpi, as the first test shows, so 600 can only have come from
    // the resolution menu.
    EXPECT_EQ(second->Encoder()->DPI(), 600) << "the new encoder got the controls";
    EXPECT_DOUBLE_EQ(second->Encoder()->XDimension(), 0.254);
    EXPECT_EQ(Panel(*second), "ValueList=\nResolutionMenu=600 dpi\nResolutionField= (off)\nFactorMenu=100%\n"
                              "FactorField=.2540 (off)\nBarHeightMenu=Auto\nBarHeightField= (off)");
    EXPECT_EQ(Preferences::GS1_128_Settings()->Value("Element Data Field"), "ABC123") << "Reset stores nothing";
}

TEST_F(GS1128EditorTest, AListBeyondTheSymbolsCapacityIsShownAsAnError)
{
    BarcodeGS1128Win* editor = OpenGS1128();
    // 48 characters of AIs and data fit; one more does not.
    editor->ValueList()->AddAllElements({std::make_shared<GS1ElementString>("10", QString(20, 'A')),
                                         std::make_shared<GS1ElementString>("21", QString(20, 'B')),
                                         std::make_shared<GS1ElementString>("90", QString(2, 'C'))});
    EXPECT_EQ(editor->Encoder()->ElementStrings.size(), 3u);
    EXPECT_TRUE(editor->ErrorMessage().isEmpty());
    // The three rows above use 22 + 22 + 4 = 48 characters. This one adds three, two for the
    // identifier and one for its data, making 51.
    editor->ValueList()->AddAllElements({std::make_shared<GS1ElementString>("91", "D")});
    EXPECT_EQ(editor->Encoder()->ElementStrings.size(), 3u) << "the encoder keeps what it had";
    EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "and the preview says why";
    // Row 3 is the refused fourth element: the list holds four rows while the encoder still has
    // three. Deleting it applies the list again, which clears the error.
    editor->ValueList()->ValueList()->SetSelectedRowIndex(3);
    editor->ValueList()->DeleteButton()->click();
    EXPECT_TRUE(editor->ErrorMessage().isEmpty());
}

TEST_F(GS1128EditorTest, AListBeyondTheCapacityIsKeptAsShownAndReopensWithEveryRowAndItsReason)
{
    // 22 + 22 + 4 characters fit; the fourth row's 3 more do not: 51.
    const QStringList rows = {"10|" + QString(20, 'A'), "21|" + QString(20, 'B'), "90|CC", "91|D"};
    const QString reason = QStringLiteral("A GS1-128 symbol carries at most 48 characters of application identifiers "
                                          "and data; these element strings have 51.");
    // A document is refused in the render tool's words, which give the reason.
    const QString refusalOpened = "The GS1-128 encoder refuses \"Element Data Field\": " + reason;
    // The counterpart of Encoded: it reads the rows the list displays, whether or not the encoder
    // accepted them.
    const auto shown = [](const BarcodeGS1128Win* editor) {
        QStringList read;
        for (const auto& e : editor->ValueList()->Elements()) {
            read << e->ApplicationIdentifier() + QLatin1Char('|') + e->DataField();
        }
        return read;
    };
    // Saving is refused before any file is asked for, with one message.
    const auto refused = [this](BarcodeGS1128Win* editor) {
        // The dialogs are counted before and after, so the result is true only if no file dialog
        // appeared and exactly one message did.
        const std::size_t asked = dialogs->FileDialogs().size();
        const std::size_t told = dialogs->Messages().size();
        editor->RunMenuHandler(QStringLiteral("FileSaveAsEPS"));
        return dialogs->FileDialogs().size() == asked && dialogs->Messages().size() == told + 1;
    };
    BarcodeGS1128Win* editor = OpenGS1128();
    // A setting away from its default, so that the later windows can show that a refused list
    // doesn't stop the other settings from loading.
    editor->FactorMenu()->SelectRowWithText(QStringLiteral("150%"));
    // The rows go in one at a time, so the encoder accepts the list after each of the first three
    // and refuses it only at the fourth. Each row is split at its bar into identifier and data.
    for (const QString& row : rows) {
        editor->ValueList()->AddAllElements(
            {std::make_shared<GS1ElementString>(row.section('|', 0, 0), row.section('|', 1))});
    }
    EXPECT_EQ(shown(editor), rows);
    EXPECT_EQ(Encoded(editor), rows.mid(0, 3)) << "the encoder keeps the last list that fitted";
    EXPECT_EQ(editor->ErrorMessage(), reason);
    EXPECT_TRUE(refused(editor));
    editor->close();
    const auto stored = Preferences::GS1_128_Settings();
    ASSERT_NE(stored, nullptr);
    QStringList kept;
    // The key occurs once for each element, so the entries are walked by index to collect them all
    // in order.
    for (std::int64_t i = 0; i < stored->Count(); ++i) {
        if (stored->Key(i) == QLatin1String("Element Data Field")) kept << stored->Value(i);
    }
    EXPECT_EQ(kept, QStringList({QString(20, 'A'), QString(20, 'B'), "CC", "D"})) << "the list the user saw";

    // Every next window, from the stored defaults, shows it again with the reason.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        // The second round reads what the first one stored on closing, so it shows that a list
        // loaded as too long is also stored again in full.
        BarcodeGS1128Win* next = OpenGS1128();
        EXPECT_EQ(shown(next), rows);
        // The same reason as before, now with the words that name the refused key in front,
        // because the list came from settings and not from an edit.
        EXPECT_EQ(next->ErrorMessage(), refusalOpened);
        EXPECT_EQ(next->FactorMenu()->SelectedRowText(), "150%") << "the rest of the settings loaded";
        EXPECT_TRUE(refused(next));
        next->close();
    }

    // A file of another writer with such a list opens the same way.
    QByteArray lines = "% Symbology: GS1-128\n";
    for (const QString& row : rows) {
        lines += "% Element Application Identifier: " + row.section('|', 0, 0).toLatin1() +
                 "\n% Element Data Field: " + row.section('|', 1).toLatin1() + "\n% Element Display Text: \n";
    }
    const QString file = dir.filePath(QStringLiteral("other.eps"));
    {
        // The inner block destroys the file object, which flushes and closes it, before the editor
        // opens the same path.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("%!PS-Adobe-3.0 EPSF-3.0\n%SETTINGS\n" + lines + "\nshowpage\n");
    }
    auto* opened = dynamic_cast<BarcodeGS1128Win*>(OpenFromFileMenu(file));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(shown(opened), rows);
    EXPECT_EQ(opened->ErrorMessage(), refusalOpened);
    EXPECT_TRUE(refused(opened));

    // Deleting the last row makes it fit: the symbol, saved and reopened, keeps the three rows.
    opened->ValueList()->ValueList()->SetSelectedRowIndex(3);
    opened->ValueList()->DeleteButton()->click();
    EXPECT_TRUE(opened->ErrorMessage().isEmpty());
    // The helper closes this editor, so from here on only the reopened one is used.
    const RoundTrip trip = SaveCloseReopenSave(opened, QStringLiteral("fits.eps"), QStringLiteral("again.eps"));
    auto* reopened = dynamic_cast<BarcodeGS1128Win*>(trip.reopened);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(shown(reopened), rows.mid(0, 3));
    EXPECT_EQ(trip.resaved, trip.saved) << "the same settings block";
    const QString png = Save(reopened, QStringLiteral("FileSaveAsPNG"), QStringLiteral("fits.png"));
    ASSERT_FALSE(png.isEmpty());
    // The (10) and (21) elements vary in length, so each is ended by a group separator, and the
    // last element needs none. The escape stands in a literal of its own because a hex escape
    // takes in every hex digit after it and would swallow the "21".
    EXPECT_EQ(DecodePNG(png).text, "10" + QString(20, 'A') + "\x1d" + "21" + QString(20, 'B') + "\x1d" + "90CC");
}

} // namespace
