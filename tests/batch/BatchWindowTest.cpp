/*
 * Drives the barcode batch window through imports, clicks, typed keys and button presses, then
 * checks the list, the dialogs shown, the stored preferences and the entries handed over. Generate
 * takes the list rows in order, passes those with a value to CheckRow, fills Values and then calls
 * Accept, whose answer decides whether the window closes. A scripted dialog answer has to be
 * queued before the press that raises the dialog, because the press runs the dialog to its end.
 * The format and naming choices live in Preferences, so they pass from one window to the next
 * within a test. The column width and check digit functions are also called directly, without a
 * window.
 */
#include "BatchWindowSupport.h"

#include "batch/CheckDigits.h"
#include "batch/ValueList.h"
#include "batch/Vantrel.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <random>

using namespace BatchTests;
using Platform::DesktopControl;

namespace {

// Reads the four values through the control's own Left, Top, Width and Height and narrows them to
// int, so that a position and a size can be compared as one QRect and a failure prints all four
// numbers together.
QRect Geometry(const DesktopControl* control)
{
    return QRect(int(control->Left()), int(control->Top()), int(control->Width()), int(control->Height()));
}

// The window is measured twice, before and after Show, because showing it refits the description
// label and shifts what lies below. The loop at the end opens further windows to check what
// depends on the symbol's name and on the add-on setting.
TEST_F(BatchWindowTest, TheDesignLayoutAndTheOpeningSteps)
{
    // Created without being shown, so the sizes read next are those of the design, before the
    // description label has been fitted to its text.
    auto* built = Platform::DesktopWindow::Create<BarcodeVantrelWindow>("EAN-13", true, false);
    windows.emplace_back(built);
    EXPECT_EQ(built->Width(), 522);
    EXPECT_EQ(built->Height(), 586);
    EXPECT_EQ(built->MinimumWidth(), 522);
    EXPECT_EQ(built->MinimumHeight(), 586);
    EXPECT_EQ(built->MaximumWidth(), 32000);
    // Both the list and the Generate button end at 566 (252 + 314 and 546 + 20), which leaves 20
    // below them in a window 586 high. The button's right edge, 416 + 86 = 502, leaves 20 beside
    // it in a width of 522.
    EXPECT_EQ(Geometry(built->List()), QRect(20, 252, 300, 314));
    EXPECT_EQ(Geometry(built->GenerateButton()), QRect(416, 546, 86, 20));
    EXPECT_FALSE(built->ModifyButton()->isEnabled());
    EXPECT_FALSE(built->DeleteButton()->isEnabled());

    // Has to be read before Show, since the difference to the height afterwards gives d, the shift
    // that all later expectations use. If the label grew by 30, the list would be expected at 282
    // and the window at a height of 616.
    const std::int64_t labelBefore = built->DescriptionLabel()->Height();
    built->Show();
    // The description fits its text; everything below it moves by as much, and the window grows with it.
    const std::int64_t d = built->DescriptionLabel()->Height() - labelBefore;
    // The expected height is worked out from the label's own font instead of being a fixed number,
    // so the check holds on systems whose fonts differ.
    const QFontMetricsF metrics(built->DescriptionLabel()->font());
    // The width of 482 is the window's 522 less 20 at either side. The height of 1e6 is only a
    // bound that the text does not reach, so the wrapping alone decides how high the result is.
    const double text =
        metrics.boundingRect(QRectF(0, 0, 482, 1e6), Qt::TextWordWrap, built->DescriptionLabel()->Text()).height();
    // Half a line is added to the measured text height, and the cast drops the fraction: a text 60
    // high with lines of 15 gives 67.5 and therefore 67.
    EXPECT_EQ(built->DescriptionLabel()->Height(), std::int64_t(text + metrics.height() * 0.5));
    EXPECT_TRUE(built->DescriptionLabel()->Text().startsWith("Vantrel automatically generates batches"));
    EXPECT_EQ(Geometry(built->List()), QRect(20, 252 + int(d), 300, 314));
    EXPECT_EQ(Geometry(built->NewButton()), QRect(20, 218 + int(d), 92, 22));
    EXPECT_EQ(built->Height(), 586 + d);
    // The minimum height grows with the window, otherwise the user could shrink it below the room
    // its controls need after the shift. The minimum width stays at 522, as nothing moves
    // sideways.
    EXPECT_EQ(built->MinimumHeight(), 586 + d);
    EXPECT_EQ(built->MinimumWidth(), 522);
    EXPECT_EQ(Geometry(built->GenerateButton()), QRect(416, 546 + int(d), 86, 20));
    EXPECT_EQ(built->List()->ColumnCount(), 2);
    // The parentheses around the braced list are needed: the preprocessor would otherwise split
    // the macro's arguments at the comma inside the braces. The same goes for the other braced
    // lists compared in these tests.
    EXPECT_EQ(built->ColumnHeaders(), (QStringList{"Barcode Value", "Add-On Value"}));
    EXPECT_EQ(built->List()->RowCount(), 0);
    // isVisibleTo asks whether the control would show if its window did, so the answer depends on
    // the control's own hidden state and not on the state of the window on the screen.
    EXPECT_TRUE(built->NamingSchemeMenu()->isVisibleTo(built));
    EXPECT_EQ(built->FormatMenu()->SelectedRowText(), "EPS");
    EXPECT_EQ(built->NamingSchemeMenu()->SelectedRowText(), "[barcode]-[add on]");
    QStringList formats;
    for (std::int64_t r = 0; r < built->FormatMenu()->RowCount(); ++r) formats << built->FormatMenu()->RowTextAt(r);
    EXPECT_EQ(formats, (QStringList{"EPS", "PNG", "TIFF", "PDF"}));
    EXPECT_TRUE(built->GenerateButton()->Default());
    EXPECT_TRUE(built->CancelButton()->Cancel());
    EXPECT_EQ(built->AddNumericRangeButton()->Caption(), "Add Numeric Range\u2026");

    struct Case {
        QString name;
        bool addOn;
        QString header;
        int columns;
    };
    // An empty name leaves out the dash as well as the name, and a window without add-ons has one
    // column and hides the naming scheme menu together with its label.
    for (const Case& c :
         {Case{"EAN-13", true, "Barcode Vantrel \u2014 EAN-13", 2}, Case{"", true, "Barcode Vantrel", 2},
          Case{"Code 128", false, "Barcode Vantrel \u2014 Code 128", 1}}) {
        BarcodeVantrelWindow* window = Open(c.name, c.addOn);
        const auto* header = window->findChild<DesktopIconLabel::DesktopIconLabel*>("BarcodeVantrelHeader");
        // An assertion and not an expectation, because the next line dereferences the pointer and
        // a missing header has to end the test here.
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->Text(), c.header);
        EXPECT_EQ(window->List()->ColumnCount(), c.columns);
        EXPECT_EQ(window->NamingSchemeMenu()->isVisibleTo(window), c.addOn);
        EXPECT_EQ(window->NamingSchemeLabel()->isVisibleTo(window), c.addOn);
        if (!c.addOn) {
            // With the naming scheme hidden, the settings label moves up into the place of the
            // hidden label, so no gap is left in the right-hand column.
            EXPECT_EQ(window->SettingsLabel()->Top(), window->NamingSchemeLabel()->Top());
        }
    }
}

// Records where each control stands, enlarges the window by different amounts across and down, and
// compares. As 60 and 40 differ, a control that follows the wrong axis cannot pass by chance.
TEST_F(BatchWindowTest, AResizeMovesAndStretchesAsTheLocksSay)
{
    BarcodeVantrelWindow* window = Open();
    std::map<QString, QRect> before;
    for (const char* name :
         {"NewButton", "ModifyButton", "DeleteButton", "List", "AddNumericRangeButton", "ImportButton", "ExportButton",
          "AddCheckDigitButton", "FormatLabel", "FormatMenu", "NamingSchemeLabel", "NamingSchemeMenu", "SettingsLabel",
          "CancelButton", "GenerateButton", "DescriptionLabel", "BarcodeVantrelHeader", "Separator1"}) {
        // Each name that is passed to the lambda below has to be recorded here. The map's
        // operator[] would answer an unknown name with a default QRect, and the comparison would
        // then run against that.
        before[name] = Geometry(window->Control<DesktopControl>(name));
    }
    const int dx = 60;
    const int dy = 40;
    window->SetContentSize(window->Width() + dx, window->Height() + dy);
    // Lets pending resize and layout events run before any geometry is read; without this the
    // controls could still be found at their old places.
    QCoreApplication::processEvents();
    // mx and my are the expected shift of the left and top edges, gw and gh the expected growth in
    // width and height. The name is streamed into the failure, as one line checks many controls.
    const auto moved = [&](const char* name, int mx, int my, int gw, int gh) {
        const QRect b = before[name];
        EXPECT_EQ(Geometry(window->Control<DesktopControl>(name)),
                  QRect(b.left() + mx, b.top() + my, b.width() + gw, b.height() + gh))
            << name;
    };
    // The list keeps its top left corner and takes up the whole growth, so a list of 300 by 314
    // becomes 360 by 354. The controls to its right then have to move by the same 60, or the list
    // would cover them.
    moved("List", 0, 0, dx, dy);
    for (const char* name : {"AddNumericRangeButton", "ImportButton", "ExportButton", "AddCheckDigitButton",
                             "FormatLabel", "FormatMenu", "NamingSchemeLabel", "NamingSchemeMenu", "SettingsLabel"}) {
        moved(name, dx, 0, 0, 0);
    }
    // The two closing buttons keep their distance to the bottom right corner, so they shift along
    // both axes and keep their size.
    moved("CancelButton", dx, dy, 0, 0);
    moved("GenerateButton", dx, dy, 0, 0);
    // What spans the window at the top only becomes wider, while the three buttons above the list
    // stay exactly where they were.
    for (const char* name : {"BarcodeVantrelHeader", "DescriptionLabel", "Separator1"}) moved(name, 0, 0, dx, 0);
    for (const char* name : {"NewButton", "ModifyButton", "DeleteButton"}) moved(name, 0, 0, 0, 0);
    // Never below its opening size.
    window->SetContentSize(100, 100);
    EXPECT_GE(window->Width(), 522);
    // Compared with the window's own minimum and not with 586, since fitting the description on
    // opening has raised it by the height the label gained.
    EXPECT_GE(window->Height(), window->MinimumHeight());
}

// Each stored text is looked up among the rows of its own menu, and a text without a row falls
// back to the first row. The two menus are independent: \"JPEG\" falls back to EPS while the
// \"[barcode]\" stored beside it is still restored.
TEST_F(BatchWindowTest, TheStoredChoicesAreRestoredByExactText)
{
    struct Case {
        QString format;
        QString scheme;
        QString selectedFormat;
        QString selectedScheme;
    };
    const Case cases[] = {
        {"", "", "EPS", "[barcode]-[add on]"},
        {"PDF", "[barcode] [add on]", "PDF", "[barcode] [add on]"},
        {"TIFF", "no such scheme", "TIFF", "[barcode]-[add on]"},
        {"JPEG", "[barcode]", "EPS", "[barcode]"},
        // Letter case is part of the text: a stored "pdf" is no row.
        {"pdf", "[BARCODE]", "EPS", "[barcode]-[add on]"},
    };
    for (const Case& c : cases) {
        // Stored before the window is opened, because the menus take their rows from the
        // preferences on opening.
        Preferences::SetBarcodeVantrelFormat(c.format);
        Preferences::SetBarcodeVantrelNamingScheme(c.scheme);
        // Run without add-ons too, where the naming scheme menu is hidden: it still has to restore
        // its row, since its choice is used and stored even when it cannot be seen.
        for (const bool addOn : {true, false}) {
            BarcodeVantrelWindow* window = Open("EAN-13", addOn);
            EXPECT_EQ(window->FormatMenu()->SelectedRowText(), c.selectedFormat) << c.format.toStdString();
            EXPECT_EQ(window->NamingSchemeMenu()->SelectedRowText(), c.selectedScheme) << c.scheme.toStdString();
            window->close();
        }
    }
}

// Follows one list from the imported text to the entries and the preferences, then opens a second
// window without add-ons that starts from the choices the first one stored.
TEST_F(BatchWindowTest, GenerateBuildsTheEntriesAndRemembersTheChoices)
{
    BarcodeVantrelWindow* window = Open("EAN-13", true);
    Import(window,
           "SKU\tAdd\tLot\tSize\t[Lot]\n 590123412345 \t 12 \t A \t\tfirst\n   \t9\tB\tS\tx\n400638133393\t\t\tM\t\n");
    // Row 1 of the format menu is PNG, and row 2 of the naming scheme menu is \"[barcode] [add
    // on]\". Neither is the row chosen by default, so the later checks cannot pass on defaults.
    window->FormatMenu()->SetSelectedRowIndex(1);
    window->NamingSchemeMenu()->SetSelectedRowIndex(2);
    window->GenerateButton()->Press();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->OutputFormat(), "PNG");
    EXPECT_EQ(window->NamingScheme(), "[barcode] [add on]");
    EXPECT_EQ(Preferences::BarcodeVantrelFormat(), "PNG");
    EXPECT_EQ(Preferences::BarcodeVantrelNamingScheme(), "[barcode] [add on]");
    // Three lines follow the header, but the second has only blanks as its value. An assertion is
    // used because the lines below index both entries.
    ASSERT_EQ(window->Values.size(), 2u) << "the row with a blank value is skipped";
    using Table = BarcodeVantrel::VantrelValue::MergeFieldTable;
    EXPECT_EQ(window->Values[0]->Barcode(), "590123412345");
    EXPECT_EQ(window->Values[0]->AddOn(), "12");
    // Merge cells are as imported (trimmed there); of the two "Lot" columns the leftmost wins.
    EXPECT_EQ(*window->Values[0]->MergeFields(), (Table{{"Lot", "A"}, {"Size", ""}}));
    EXPECT_EQ(window->Values[1]->Barcode(), "400638133393");
    // The index counts entries, not rows: this is the third row of the list, whose empty Lot cell
    // is kept as an empty field and not left out.
    EXPECT_EQ(*window->Values[1]->MergeFields(), (Table{{"Lot", ""}, {"Size", "M"}}));

    // Without add-on the second column is a merge field and every add-on empty.
    BarcodeVantrelWindow* plain = Open("Code 128", false);
    Import(plain, "Code\tLot\nABC\tL1\n");
    plain->GenerateButton()->Press();
    ASSERT_EQ(plain->Values.size(), 1u);
    EXPECT_EQ(plain->Values[0]->AddOn(), "");
    EXPECT_EQ(*plain->Values[0]->MergeFields(), (Table{{"Lot", "L1"}}));
    // Nothing was chosen in this window. The scheme is the one the first window stored, restored
    // into a menu that is hidden because there are no add-ons.
    EXPECT_EQ(plain->NamingScheme(), "[barcode] [add on]") << "the hidden menu's choice still counts";
}

// A format row stands for its format whatever its caption reads: captions
// naming another format, in other words or none, the row chosen at random.
TEST_F(BatchWindowTest, EachFormatRowGoesByItsFormatWhateverItsCaption)
{
    // The formats of the rows, in the order the menu offers them.
    const QStringList formats = {"EPS", "PNG", "TIFF", "PDF"};
    const QStringList captions = {
        "PDF", "pdf", "PNG", "EPS", "TIFF", "BMP", "Portable Document Format", "Bild", "\u30D5\u30A1\u30A4\u30EB",
        "",    " ",   "PDF "};
    // The fixed seed makes each run draw the same captions and rows, so a failure can be repeated.
    // The draws are reduced with % because the standard fixes the numbers of mt19937 but not those
    // of its distributions.
    std::mt19937 random(183);
    for (int trial = 0; trial < 16; ++trial) {
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        Platform::DesktopPopupMenu* menu = window->FormatMenu();
        // Ends the test if the menu has other rows than the list above, as the row number is used
        // below as an index into both.
        ASSERT_EQ(menu->RowCount(), formats.size());
        QStringList shown;
        for (int row = 0; row < menu->RowCount(); ++row) {
            shown << captions[int(random() % unsigned(captions.size()))];
            // Only the caption is changed, not the row's place. Two rows may draw the same
            // caption, so a lookup by text could find the wrong row or none.
            menu->setItemText(row, shown.back());
        }
        // The first four trials go through rows 0 to 3 in turn, so each format is certain to be
        // tried; the other twelve pick a row at random.
        const int chosen = trial < formats.size() ? trial : int(random() % unsigned(formats.size()));
        SCOPED_TRACE(formats[chosen].toStdString() + " captioned \"" + shown[chosen].toStdString() + "\"");
        menu->SetSelectedRowIndex(chosen);
        window->List()->AddRows({{"590123412345", ""}});
        QStringList checked;
        // The format has to be settled before the rows are checked, and this records what the
        // check sees. One row is listed, so exactly one format is expected. The lambda holds
        // references to locals of this pass, and the window is closed before they go.
        window->CheckRow = [&](const EditorBatch::Entry& entry) { checked << entry.Format; };
        window->GenerateButton()->Press();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->OutputFormat(), formats[chosen]);
        EXPECT_EQ(Preferences::BarcodeVantrelFormat(), formats[chosen]);
        EXPECT_EQ(checked, QStringList{formats[chosen]});
        window->close();
    }
}

// Generate pressed while a cell is being typed in, before or after the Return that
// closes it (Return puts the text in the cell only once the event loop runs on):
// the entry holds the text typed, and the list kept open shows it in its cell.
TEST_F(BatchWindowTest, GenerateTakesTheTextOfTheCellBeingTypedIn)
{
    using Table = BarcodeVantrel::VantrelValue::MergeFieldTable;
    // Both orders are run because they leave the editor in different states: without Return the
    // text is still only in the editor, and with it the editor is closing while the cell waits for
    // the event loop.
    for (const bool returnTyped : {false, true}) {
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        // A file with only a header line adds no row but gives the list its third column, Lot,
        // which is the one typed into below.
        Import(window, "SKU\tAdd\tLot\n");
        window->NewButton()->Press();
        ASSERT_NE(window->List()->CellEditor(), nullptr);
        QTest::keyClicks(window->List()->CellEditor(), "590123412345");
        // New Entry starts editing in column 0, so two Tabs lead over the add-on to column 2. The
        // editor is asked for anew before each key because Tab moves the editing to another cell.
        QTest::keyClick(window->List()->CellEditor(), Qt::Key_Tab);
        QTest::keyClick(window->List()->CellEditor(), Qt::Key_Tab);
        ASSERT_EQ(window->List()->EditedColumn(), 2);
        QTest::keyClicks(window->List()->CellEditor(), "C3");
        if (returnTyped) QTest::keyClick(window->List()->CellEditor(), Qt::Key_Return);
        BarcodeVantrel::VantrelValueList taken;
        // The folder chooser cancelled: the window stays open with its list.
        window->Accept = [&] {
            // Values is copied here, at the moment the entries are offered for acceptance.
            // Returning false declines them, which keeps the window open so that its list can be
            // checked afterwards.
            taken = window->Values;
            return false;
        };
        window->GenerateButton()->Press();
        ASSERT_EQ(taken.size(), 1u) << returnTyped;
        EXPECT_EQ(taken[0]->Barcode(), "590123412345") << returnTyped;
        EXPECT_EQ(*taken[0]->MergeFields(), (Table{{"Lot", "C3"}})) << returnTyped;
        EXPECT_TRUE(window->isVisible());
        // An edited row of -1 means that no cell is being edited: Generate itself has ended the
        // editing, with or without a Return before it.
        EXPECT_EQ(window->List()->EditedRow(), -1) << returnTyped;
        // Runs what the Return left queued. The cell has to show the same text afterwards, so the
        // late delivery may neither undo nor repeat what Generate has already taken.
        QCoreApplication::processEvents();
        EXPECT_EQ(Rows(window), QStringList{"590123412345||C3"}) << returnTyped;
    }
}

// A list at its limit says so where it takes nothing more: New Entry adds no
// row, and an import that would pass the limit adds none of its rows, each
// with the limit as the only reason. An import that just fits is taken.
TEST_F(BatchWindowTest, AListAtItsLimitSaysWhyItTakesNoMore)
{
    const QString limit = "A batch list holds at most 100000 values.";
    const struct {
        const char* what;
        qsizetype rows; // in the list before
        int imported;   // lines of the file, or -1 for New Entry
        qsizetype rowsAfter;
    } cases[] = {
        {"New Entry in a full list", BarcodeVantrel::MaximumListRows, -1, BarcodeVantrel::MaximumListRows},
        {"New Entry with room for one", BarcodeVantrel::MaximumListRows - 1, -1, BarcodeVantrel::MaximumListRows},
        {"an import one row over", BarcodeVantrel::MaximumListRows - 1, 2, BarcodeVantrel::MaximumListRows - 1},
        {"an import that just fits", BarcodeVantrel::MaximumListRows - 2, 2, BarcodeVantrel::MaximumListRows},
    };
    // The cases stand on both sides of the limit: 99999 + 2 passes it and adds nothing, not even
    // the one row that would fit, while 99998 + 2 = 100000 is taken.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own scripted dialogs, in force until the end of the pass, so the
        // message count starts from zero and an answer left over from one case cannot reach the
        // next.
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        window->List()->AddRows(std::vector<QStringList>(std::size_t(c.rows), QStringList{"5901234123457", ""}));
        // A case that adds no rows is one that has to explain itself, so the expected message
        // follows from the two row counts and needs no field of its own.
        const bool full = c.rowsAfter == c.rows;
        if (c.imported < 0) {
            window->NewButton()->Press();
            // An added row is edited at once and is the last one, with index 99999 in a list of
            // 100000. Where no row is added, no editing starts either.
            EXPECT_EQ(window->List()->EditedRow(), full ? -1 : c.rowsAfter - 1);
        } else {
            own->AnswerFile(WriteFile("more.txt", QByteArray("4006381333931\n").repeated(c.imported)));
            window->ImportButton()->Press();
        }
        EXPECT_EQ(window->List()->RowCount(), c.rowsAfter);
        if (full) {
            ASSERT_EQ(own->Messages().size(), 1u);
            EXPECT_EQ(own->Messages()[0].Message, limit);
        } else {
            EXPECT_TRUE(own->Messages().empty());
        }
        window->close();
    }
}

// Generate asks the row check of every row with a value, in order, naming
// each by its line in the list (blank rows counted, not asked); the first it
// fails leaves the window open with that row selected and nothing accepted,
// with the check's reason where it gives one.
TEST_F(BatchWindowTest, TheFirstRowTheCheckFailsIsSelectedAndNamedByItsLine)
{
    const struct {
        const char* what;
        // Each case throws its own kind of exception from within the row check. The text of an
        // InvalidArgumentException is shown as the reason, while that of a NilObjectException does
        // not appear in the message.
        std::function<void()> refuse;
        QString reason;
    } cases[] = {
        {"with a reason", [] { throw Platform::InvalidArgumentException("It takes digits."); }, "It takes digits.\n\n"},
        {"without words", [] { throw Platform::NilObjectException("No encoder."); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        window->List()->AddRows({{" ", ""}, {"1", "12"}, {"A", ""}, {"B", ""}});
        std::vector<std::pair<QString, std::int64_t>> asked;
        window->CheckRow = [&](const EditorBatch::Entry& entry) {
            asked.emplace_back(entry.Barcode + "|" + entry.AddOn, entry.Line);
            // Both \"A\" and \"B\" would be refused. That only \"A\" is found in the list of rows
            // asked shows that the checking stops at the first refusal.
            if (entry.Barcode != "1") c.refuse();
        };
        bool accepted = false;
        window->Accept = [&] { return accepted = true; };
        window->GenerateButton()->Press();
        EXPECT_EQ(asked, (std::vector<std::pair<QString, std::int64_t>>{{"1|12", 2}, {"A|", 3}}));
        ASSERT_EQ(own->Messages().size(), 1u);
        // The reason carries its own blank line after it, so that an empty reason joins the two
        // sentences without leaving a gap.
        EXPECT_EQ(own->Messages()[0].Message, "The value \"A\" at line 3 cannot be generated.\n\n" + c.reason +
                                                  "No barcode has been generated. Correct or delete the selected "
                                                  "row, then press Generate again.");
        EXPECT_EQ(own->Messages()[0].Icon, Platform::MessageDialogRequest::IconTypes::Caution);
        EXPECT_FALSE(accepted);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->Values.empty());
        EXPECT_EQ(window->List()->SelectedRowIndex(), 2);
        EXPECT_EQ(window->List()->SelectedRowCount(), 1);
        EXPECT_TRUE(window->DeleteButton()->isEnabled());
        window->close();
    }
}

// The refused row is brought into view by scrolling down only: the header and
// the rows keep their place across, in one column and in two.
TEST_F(BatchWindowTest, TheRefusedRowIsShownWholeWhereTheListStood)
{
    for (const bool addOn : {false, true}) {
        SCOPED_TRACE(addOn ? "two columns" : "one column");
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        BarcodeVantrelWindow* window = Open(addOn ? "EAN-13" : "Code 128", addOn);
        Platform::DesktopListBox* list = window->List();
        std::vector<QStringList> rows;
        // 400 rows are far more than the list can show, so the refused row lies out of sight until
        // the list is scrolled to it.
        for (int r = 0; r < 400; ++r) {
            rows.push_back(addOn ? QStringList{QString::number(1000000 + r), "12"}
                                 : QStringList{QString::number(1000000 + r)});
        }
        list->AddRows(rows);
        const int refused = 300;
        window->CheckRow = [&](const EditorBatch::Entry& entry) {
            if (entry.Line == refused + 1) throw Platform::InvalidArgumentException("It is refused.");
        };
        // Taken before Generate, to be compared afterwards: selecting the row may change the
        // vertical position only.
        const int across = list->horizontalScrollBar()->value();
        const QString header = list->headerItem()->text(0);
        window->GenerateButton()->Press();
        ASSERT_EQ(own->Messages().size(), 1u);
        // Lets pending scrolling and layout finish, as the rectangles below are read from the view
        // as it then stands.
        QCoreApplication::processEvents();
        EXPECT_EQ(list->SelectedRowIndex(), refused);
        EXPECT_EQ(list->horizontalScrollBar()->value(), across);
        EXPECT_EQ(list->headerItem()->text(0), header);
        // The rectangle is in viewport coordinates, so a row that is scrolled away would lie
        // outside the viewport's own rectangle.
        const QRect cell = list->visualItemRect(list->topLevelItem(refused));
        const QRect view = list->viewport()->rect();
        EXPECT_TRUE(view.contains(cell.topLeft())) << cell.x() << "," << cell.y();
        EXPECT_GE(cell.x(), 0);
        // The first column starts at the list's left edge, as before.
        EXPECT_EQ(list->header()->sectionViewportPosition(0), 0);
        window->close();
    }
}

// An empty list is refused with a message, and one of more than 500 rows asks for confirmation
// first. Declining leaves the window open, its Values empty and the stored format untouched.
TEST_F(BatchWindowTest, GenerateChecksFirst)
{
    BarcodeVantrelWindow* window = Open();
    window->GenerateButton()->Press();
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_EQ(dialogs->Messages()[0].Message, "No values to generate.\n\nPlease enter barcode values to generate.");
    EXPECT_TRUE(window->isVisible());

    struct Case {
        int rows;
        bool asked;
        Platform::MessageDialogButton answer;
        bool closes;
    };
    // The limit is tested from both sides: 500 rows go ahead without a question and 501 raise it.
    for (const Case c : {Case{500, false, Platform::MessageDialogButton::Action, true},
                         Case{501, true, Platform::MessageDialogButton::Cancel, false},
                         Case{501, true, Platform::MessageDialogButton::Action, true}}) {
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        Preferences::SetBarcodeVantrelFormat("");
        BarcodeVantrelWindow* list = Open();
        std::vector<QStringList> rows(std::size_t(c.rows), QStringList{"1", ""});
        // One of the rows is made blank. With 501 rows the question still speaks of 501 values
        // while only 500 entries result, so the question counts rows and the entries count values.
        rows[0][0] = " ";
        list->List()->AddRows(rows);
        own->AnswerMessage(c.answer);
        list->GenerateButton()->Press();
        ASSERT_EQ(own->Messages().size(), c.asked ? 1u : 0u) << c.rows;
        if (c.asked) {
            EXPECT_EQ(own->Messages()[0].Title, "Barcode Vantrel Generation");
            EXPECT_EQ(own->Messages()[0].Message, "You are about to generate 501 values.") << "blank rows count";
        }
        EXPECT_EQ(!list->isVisible(), c.closes);
        // The preference was emptied before the window was opened, so finding \"EPS\" shows that
        // Generate has stored the choice, and finding it still empty shows that declining stores
        // nothing.
        EXPECT_EQ(Preferences::BarcodeVantrelFormat(), c.closes ? "EPS" : "") << "unchanged when declined";
        EXPECT_EQ(list->Values.size(), c.closes ? std::size_t(c.rows - 1) : 0u);
    }
}

// A list at the batch's limit, imported from two value files (one holds at
// most 100,000 lines, its header line among them), reaches the worker's
// accept whole: every row with a value in row order, trimmed, with its merge
// fields set from the last column back; a row whose value was blanked in
// place is skipped.
TEST_F(BatchWindowTest, AListAtTheLimitReachesTheWorkerWholeAndInOrder)
{
    // The limit is 100000, which gives each file 50000 values. The header line makes the first
    // file 50001 lines long, still within what one file may hold.
    const int rows = int(BarcodeVantrel::MaximumListRows);
    // Six digits filled with zeros give each row a value of its own, such as ITEM-000007, so a
    // lost, doubled or misplaced row shows up in the comparison.
    const auto barcode = [](int i) { return QStringLiteral("ITEM-%1").arg(i, 6, 10, QLatin1Char('0')); };
    // Every 7th value padded with blanks, which the import trims.
    const auto file = [&](int first, int end, bool header) {
        QByteArray bytes = header ? QByteArray("Code\tLot\tPlace\n") : QByteArray();
        for (int i = first; i < end; ++i) {
            const QString value = i % 7 == 0 ? " " + barcode(i) + " " : barcode(i);
            // The remainders let each row's fields be worked out again from its number: row 100
            // gets L3 and Shelf 9. The pair repeats only after 97 * 13 = 1261 rows, so fields
            // taken from a nearby row are noticed.
            bytes += QStringLiteral("%1\tL%2\tShelf %3\n").arg(value).arg(i % 97).arg(i % 13).toUtf8();
        }
        return bytes;
    };
    const QByteArray first = file(0, rows / 2, true);
    const QByteArray second = file(rows / 2, rows, false);
    // Answers the question that a list of more than 500 rows raises. It is queued before the
    // prompt starts, as the press that raises it happens inside the prompt's own event loop.
    dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
    BarcodeVantrel::ValueList handed;
    std::int64_t listed = -1;
    BarcodeVantrelWindow* prompted = nullptr;
    // PromptForValues does not return until its window has closed, so the window has to be
    // operated from within. A timer of zero fires once the prompt's event loop runs, when the
    // window is the active modal one.
    QTimer::singleShot(0, [&] {
        prompted = qobject_cast<BarcodeVantrelWindow*>(QApplication::activeModalWidget());
        if (!prompted) {
            // The prompt closed, so that the test fails below instead of waiting in it.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (qobject_cast<BarcodeVantrelWindow*>(w)) w->close();
            }
            return;
        }
        Import(prompted, first);
        Import(prompted, second);
        // Noted here for the check after the prompt, where the window may no longer exist. It
        // starts at -1, so an import that was never reached cannot pass as an empty list.
        listed = prompted->List()->RowCount();
        // Every 1,000th value blanked in place, as the cell editor leaves it.
        for (int i = 0; i < listed; i += 1000) prompted->List()->SetCellTextAt(i, 0, QStringLiteral("  "));
        prompted->GenerateButton()->Press();
    });
    // The accept function copies the list it is given, so the entries can be examined after the
    // prompt has ended. Returning true closes the window and makes the prompt report success.
    const bool generated = BarcodeVantrelWindow::PromptForValues("Code 128", false, false, nullptr,
                                                                 [&](const BarcodeVantrel::ValueList& list) {
                                                                     handed = list;
                                                                     return true;
                                                                 });
    ASSERT_NE(prompted, nullptr) << "the prompt is the active modal window";
    EXPECT_TRUE(generated);
    ASSERT_EQ(listed, rows);
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_EQ(dialogs->Messages()[0].Message, QStringLiteral("You are about to generate %1 values.").arg(rows));
    // Rows 0, 1000, 2000 and so on up to 99000 were blanked, which is 100 of them, so 99900
    // entries remain. The assertion also keeps the indexing below within bounds.
    ASSERT_EQ(handed.values.size(), std::size_t(rows - rows / 1000));
    using Table = BarcodeVantrel::VantrelValue::MergeFieldTable;
    std::size_t next = 0;
    int wrong = 0;
    for (int i = 0; i < rows; ++i) {
        // Blanked rows have no entry, so i counts rows while next counts entries: row 1 is entry
        // 0, and row 1001 is entry 999.
        if (i % 1000 == 0) continue;
        const BarcodeVantrel::VantrelValue& entry = *handed.values[next++];
        const Table fields{{"Place", QStringLiteral("Shelf %1").arg(i % 13)},
                           {"Lot", QStringLiteral("L%1").arg(i % 97)}};
        if (entry.Barcode() != barcode(i) || !entry.AddOn().isEmpty() || *entry.MergeFields() != fields) {
            // Only the first three differences are printed, since one shifted row could otherwise
            // report nearly all 99900 entries; the total is checked after the loop.
            if (++wrong <= 3) ADD_FAILURE() << "entry of row " << i << ": " << entry.Barcode().toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Ways to end the prompt, each played by a timer from inside it. The result is true only if
// entries came of it, not merely because Generate was pressed.
TEST_F(BatchWindowTest, PromptGivesTrueOnlyForEntries)
{
    struct Case {
        const char* what;
        std::function<void(BarcodeVantrelWindow*)> act;
        bool result;
    };
    const Case cases[] = {
        {"cancel", [](BarcodeVantrelWindow* w) { w->CancelButton()->Press(); }, false},
        {"escape", [](BarcodeVantrelWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }, false},
        {"only blank values",
         [](BarcodeVantrelWindow* w) {
             // The list is not empty, so this goes past the check for an empty list, but its one
             // row yields no entry.
             w->List()->AddRow(QStringList{"  ", "1"});
             w->GenerateButton()->Press();
         },
         false},
        {"a value",
         [](BarcodeVantrelWindow* w) {
             w->List()->AddRow(QStringList{"123", ""});
             w->GenerateButton()->Press();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* window = Platform::DesktopWindow::Create<BarcodeVantrelWindow>("EAN-13", true, false);
        windows.emplace_back(window);
        // Left from an earlier prompt: dropped before the window shows.
        window->Values.push_back(std::make_shared<BarcodeVantrel::VantrelValue>("old", ""));
        // With the window as context the call is dropped should the window be destroyed first. It
        // is set before Prompt, which blocks until the window closes.
        QTimer::singleShot(0, window, [&] { c.act(window); });
        EXPECT_EQ(window->Prompt(nullptr), c.result);
        // The old entry would make this 1 in the cases that fail and 2 in the one that succeeds,
        // so both counts show that it was dropped.
        EXPECT_EQ(window->Values.size(), c.result ? 1u : 0u);
        if (!c.result) {
            // With only blank values Generate has run and recorded the format although the prompt
            // gives false. Cancel and Escape leave it empty because Generate was not pressed. The
            // comparison goes through std::string to compare the text and not the pointers.
            EXPECT_EQ(window->OutputFormat(), c.what == std::string("only blank values") ? "EPS" : "");
        }
    }
}

// Asked for values while a quit is under way, the prompt returns at once and
// its window stays open until the quit closes it: a Generate pressed there
// meanwhile still reaches the caller's acceptance, which the window holds a
// copy of, not the ended call's.
TEST_F(BatchWindowTest, AValueWindowThatOutlivesItsPromptKeepsItsAcceptance)
{
    QStringList accepted;
    bool prompted = true;
    // A QPointer becomes null when its object is deleted, which is how the end of the test can
    // tell that the window is gone without touching freed memory.
    QPointer<BarcodeVantrelWindow> window;
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        // As a quit does: every loop started from now on ends at once.
        QCoreApplication::exit(0);
        prompted = BarcodeVantrelWindow::PromptForValues("EAN-13", true, false, nullptr,
                                                         [&accepted](const BarcodeVantrel::ValueList& list) {
                                                             for (const auto& value : list.values)
                                                                 accepted << value->Barcode();
                                                             return true;
                                                         });
        window = BatchTests::ShownVantrelWindow();
        // A failed assertion leaves only this lambda, not the test, but that is enough to keep the
        // lines below from using a null pointer.
        ASSERT_TRUE(window);
        window->List()->AddRow(QStringList{"590123412345", ""});
        window->GenerateButton()->Press();
        EXPECT_TRUE(window->IsClosed());
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // The prompt reports false because it ended before anything was entered, yet the later
    // Generate is accepted and its value arrives. The two results are independent.
    EXPECT_FALSE(prompted);
    EXPECT_EQ(accepted, QStringList{"590123412345"});
    // Delivers the deletions that are still waiting for an event loop, so that the pointer can be
    // checked right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "deleted once the prompt has returned";
}

// Walks one list through adding, selecting, modifying and deleting. Each step starts from the rows
// and the selection the step before it has left, so their order cannot be changed.
TEST_F(BatchWindowTest, EntriesAndSelection)
{
    BarcodeVantrelWindow* window = Open();
    Platform::DesktopListBox* list = window->List();
    // With nothing selected both ways to delete have to do nothing. The handler's false means that
    // the key is not used up.
    window->DeleteButton_Pressed();
    EXPECT_FALSE(window->List_KeyDown("\b"));
    window->NewButton()->Press();
    window->NewButton()->Press();
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->EditedRow(), 1);
    EXPECT_EQ(list->EditedColumn(), 0);
    for (int i = 0; i < 3; ++i) list->AddRow(QStringList{QString::number(i), ""});
    // Rows 0..4: "", "", "0", "1", "2".
    list->SetSelectedRowIndex(2);
    EXPECT_TRUE(window->ModifyButton()->isEnabled());
    EXPECT_TRUE(window->DeleteButton()->isEnabled());
    window->ModifyButton()->Press();
    EXPECT_EQ(list->EditedRow(), 2);
    EXPECT_EQ(list->EditedColumn(), 0);
    // Adds row 3 to the selection instead of replacing it. Modify needs exactly one selected row
    // and goes off, while Delete works for any number and stays on.
    list->SetRowSelectedAt(3, true);
    EXPECT_FALSE(window->ModifyButton()->isEnabled());
    EXPECT_TRUE(window->DeleteButton()->isEnabled());
    // Rows 0, 2 and 3 are now selected, so of \"\", \"\", \"0\", \"1\", \"2\" the second and the
    // last remain. The gap in the selection matters: removing rows from the top by their old
    // indices would hit the wrong ones.
    list->SetRowSelectedAt(0, true);
    window->DeleteButton()->Press();
    EXPECT_EQ(Rows(window), (QStringList{"|", "2|"}));
    EXPECT_EQ(list->SelectedRowCount(), 0) << "no neighbour is selected";
    EXPECT_FALSE(window->ModifyButton()->isEnabled());
    EXPECT_FALSE(window->DeleteButton()->isEnabled());
    // Backspace in the list removes the selected rows and leaves the key to the list.
    list->SetSelectedRowIndex(1);
    EXPECT_FALSE(window->List_KeyDown("\b"));
    EXPECT_EQ(Rows(window), QStringList{"|"});
    EXPECT_EQ(list->SelectedRowCount(), 0);
    // Through a real key press as well.
    list->AddRow(QStringList{"x", ""});
    list->SetSelectedRowIndex(0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(Rows(window), QStringList{"x|"});
    EXPECT_EQ(list->SelectedRowCount(), 0);
}

// Each kind of selection a user makes, by Ctrl-click, Shift-click or Ctrl+A,
// deleted with the Delete button, Backspace and the Delete key: the rows not selected
// stay, in their order with their cells, none of them selected, and reach
// Generate with their merge fields; the selection changes once.
TEST_F(BatchWindowTest, DeletingTheSelectedRowsKeepsTheOthersInOrder)
{
    const int count = 9;
    QByteArray file = "Code\tLot\tPlace\n";
    for (int i = 0; i < count; ++i)
        file += QStringLiteral("V%1\tL%2\tShelf %3\n").arg(i).arg(i * 7).arg(i % 4).toUtf8();
    // The text expected for a row, with its cells joined as Rows gives them: row 5 reads
    // \"V5|L35|Shelf 1\". All three cells depend on the row number, so a cell that ended up in
    // another row is noticed.
    const auto row = [](int i) { return QStringLiteral("V%1|L%2|Shelf %3").arg(i).arg(i * 7).arg(i % 4); };
    enum class Way { CtrlClicks, ShiftClick, SelectAll };
    struct Case {
        const char* what;
        Way way;
        std::vector<int> selected; // ShiftClick: the first and the last of the block
    };
    const Case cases[] = {
        {"all", Way::SelectAll, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"none", Way::CtrlClicks, {}},
        {"the first", Way::CtrlClicks, {0}},
        {"the last", Way::CtrlClicks, {8}},
        {"every other", Way::CtrlClicks, {0, 2, 4, 6, 8}},
        {"every other from the second", Way::CtrlClicks, {1, 3, 5, 7}},
        {"a block in the middle", Way::ShiftClick, {3, 4, 5}},
        {"one in the middle", Way::CtrlClicks, {4}},
    };
    for (const Case& c : cases) {
        // No key: the Delete button.
        for (const Qt::Key key : {Qt::Key_unknown, Qt::Key_Backspace, Qt::Key_Delete}) {
            SCOPED_TRACE(std::string(c.what) + (key == Qt::Key_Backspace ? " by Backspace"
                                                : key == Qt::Key_Delete  ? " by the Delete key"
                                                                         : " by the button"));
            BarcodeVantrelWindow* window = Open("Code 128", false);
            Platform::DesktopListBox* list = window->List();
            Import(window, file);
            const QStringList headers = window->ColumnHeaders();
            ASSERT_EQ(headers, (QStringList{"Barcode Value", "Lot", "Place"}));
            ASSERT_EQ(list->RowCount(), count);
            // The click goes to the viewport because that is the widget an item view takes its
            // mouse events on, and visualItemRect gives its rectangle in the viewport's
            // coordinates.
            const auto click = [&](int r, Qt::KeyboardModifiers modifiers) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                                  list->visualItemRect(list->topLevelItem(r)).center());
            };
            switch (c.way) {
            case Way::CtrlClicks:
                for (const int r : c.selected) click(r, Qt::ControlModifier);
                break;
            case Way::ShiftClick:
                click(c.selected.front(), Qt::NoModifier);
                click(c.selected.back(), Qt::ShiftModifier);
                break;
            case Way::SelectAll:
                list->setFocus();
                QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
                break;
            }
            QStringList kept;
            for (int r = 0; r < count; ++r) {
                const bool chosen = std::find(c.selected.begin(), c.selected.end(), r) != c.selected.end();
                // Confirms that the clicks or keys made the intended selection before anything is
                // deleted, so a failure further down concerns the deleting and not the selecting.
                // The rows not chosen are collected as the expected rest.
                ASSERT_EQ(list->RowSelectedAt(r), chosen) << r;
                if (!chosen) kept << row(r);
            }
            ASSERT_EQ(list->SelectedRowCount(), std::int64_t(c.selected.size()));
            EXPECT_EQ(window->DeleteButton()->isEnabled(), !c.selected.empty());
            int changes = 0;
            // Connected only after the selection has been made, so that its own changes are not
            // counted. Deleting any number of rows has to signal once, and deleting none not at
            // all.
            QObject::connect(list, &Platform::DesktopListBox::SelectionChanged, [&] { ++changes; });
            if (key != Qt::Key_unknown) {
                list->setFocus();
                QTest::keyClick(list, key);
            } else {
                window->DeleteButton()->Press();
            }
            EXPECT_EQ(Rows(window), kept);
            EXPECT_EQ(window->ColumnHeaders(), headers);
            EXPECT_EQ(changes, c.selected.empty() ? 0 : 1);
            EXPECT_EQ(list->SelectedRowCount(), 0);
            for (int r = 0; r < list->RowCount(); ++r) EXPECT_FALSE(list->RowSelectedAt(r)) << r;
            EXPECT_FALSE(window->DeleteButton()->isEnabled());
            EXPECT_FALSE(window->ModifyButton()->isEnabled());
            // With all rows deleted nothing is left to click or to generate, and the steps below
            // need at least one row.
            if (kept.isEmpty()) continue;
            // A click on a row left selects it alone, for Modify.
            click(0, Qt::NoModifier);
            EXPECT_EQ(list->SelectedRowCount(), 1);
            EXPECT_TRUE(window->ModifyButton()->isEnabled());
            window->GenerateButton()->Press();
            QStringList entries;
            for (const auto& entry : window->Values) {
                const auto field = [&](const QString& name) {
                    for (const auto& [key, value] : *entry->MergeFields()) {
                        if (key == name) return value;
                    }
                    // A merge field that is missing gives a text no cell has, so it cannot be
                    // mistaken for one that is present but empty.
                    return QStringLiteral("(none)");
                };
                entries << entry->Barcode() + "|" + field("Lot") + "|" + field("Place");
            }
            EXPECT_EQ(entries, kept);
        }
    }
}

// Export takes the text of the cell being typed in, as Generate does.
TEST_F(BatchWindowTest, ExportTakesTheTextOfTheCellBeingTypedIn)
{
    BarcodeVantrelWindow* window = Open("Code 128", false);
    window->NewButton()->Press();
    ASSERT_NE(window->List()->CellEditor(), nullptr);
    QTest::keyClicks(window->List()->CellEditor(), "ABC-123");
    const QString path = dir.filePath("exported.txt");
    dialogs->AnswerFile(path);
    window->ExportButton()->Press();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole content is compared: a list with one column and one row is written without a
    // header line and without a line end after the value.
    EXPECT_EQ(file.readAll(), QByteArray("ABC-123"));
    EXPECT_EQ(window->List()->EditedRow(), -1);
}

// Tab goes to the next cell, from the end of a row to the start of the next and from the last cell
// back to the first; with Shift the same way backwards. In a list of 2 columns and 3 rows,
// Shift+Tab in cell (0, 0) leads to (2, 1).
TEST_F(BatchWindowTest, TabAndShiftTabWalkTheCells)
{
    struct Case {
        int columns;
        int rows;
        bool shift;
        int row, column;
        int toRow, toColumn; // -1: nothing edited
    };
    const Case cases[] = {
        {1, 3, false, 0, 0, 1, 0}, {1, 3, false, 2, 0, 0, 0}, {1, 3, true, 1, 0, 0, 0},  {1, 3, true, 0, 0, 2, 0},
        {2, 3, false, 1, 0, 1, 1}, {2, 3, false, 1, 1, 2, 0}, {2, 3, false, 2, 1, 0, 0}, {2, 3, true, 0, 0, 2, 1},
        {2, 3, true, 1, 0, 0, 1},  {2, 3, true, 1, 1, 1, 0},  {3, 2, false, 0, 1, 0, 2}, {3, 2, false, 0, 2, 1, 0},
        {3, 2, true, 1, 0, 0, 2},  {2, 1, false, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        BarcodeVantrelWindow* window = Open("EAN-13", c.columns > 1);
        // A window opens with one or two columns, so the third comes from importing a header line
        // with a merge field and no rows.
        if (c.columns == 3) Import(window, "SKU\tAdd\tLot\n");
        for (int r = 0; r < c.rows; ++r) window->List()->AddRow(QStringList{"v", "a", "m"}.mid(0, c.columns));
        // The key handler receives only the key's text, which is the same with and without Shift,
        // so the state of Shift has to be supplied separately.
        Platform::Keyboard::SetModifiersOverride(c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        window->List()->EditCellAt(c.row, c.column);
        EXPECT_TRUE(window->List_CellKeyDown(c.row, c.column, "\t"));
        EXPECT_EQ(window->List()->EditedRow(), c.toRow) << c.columns << c.rows << c.shift << c.row << c.column;
        EXPECT_EQ(window->List()->EditedColumn(), c.toColumn) << c.columns << c.rows << c.shift << c.row << c.column;
        // For keys other than Tab the handler gives false, which leaves Return, Escape, letters
        // and Backspace to the cell editor.
        for (const char* key : {"\r", "\x1b", "a", "\b"}) EXPECT_FALSE(window->List_CellKeyDown(c.row, c.column, key));
        window->close();
    }
    // Clears the override, which would otherwise go on deciding the modifiers for the typed keys
    // below and for tests run later.
    Platform::Keyboard::SetModifiersOverride(std::nullopt);

    // Typed into the cell editor: the text stays in its cell and Tab goes on to the next.
    BarcodeVantrelWindow* window = Open();
    window->NewButton()->Press();
    auto* editor = qobject_cast<QLineEdit*>(window->List()->CellEditor());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "590123412345");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(window->List()->EditedColumn(), 1);
    auto* next = qobject_cast<QLineEdit*>(window->List()->CellEditor());
    ASSERT_NE(next, nullptr);
    QTest::keyClicks(next, "12");
    QTest::keyClick(next, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(window), QStringList{"590123412345|12"});
}

TEST_F(BatchWindowTest, ColumnWidthsFitTheirTextsAfterAnImport)
{
    // The result is the widest text, at least 50 and at most 200, without its fraction, plus the
    // extra width given last: 10 is raised to 50 and gives 67, and 120.8 becomes 120 and gives
    // 137. With no rows the function for the row widths is not called and may be empty.
    EXPECT_EQ(BarcodeVantrel::FittedColumnWidth(10, 0, {}, 17), 67);
    EXPECT_EQ(BarcodeVantrel::FittedColumnWidth(120.8, 0, {}, 17), 137);
    EXPECT_EQ(BarcodeVantrel::FittedColumnWidth(
                  20, 3, [](std::int64_t r) { return r == 1 ? 120.8 : 3.0; }, 17),
              137);
    // The first row's 250 already reaches the limit of 200, so reading the other 999 could not
    // change the result of 200 + 17. This spares long lists from being measured row by row.
    int read = 0;
    EXPECT_EQ(BarcodeVantrel::FittedColumnWidth(
                  20, 1000,
                  [&](std::int64_t) {
                      ++read;
                      return 250.0;
                  },
                  17),
              217);
    EXPECT_EQ(read, 1) << "no row is read once the width reaches 200";

    BarcodeVantrelWindow* window = Open("EAN-13", true);
    const QString wide = QString(80, 'W');
    Import(window, "A\tB\tC\n1\t\t" + wide.toUtf8() + "\n");
    const QFontMetricsF metrics(window->List()->font());
    // The widths expected below rest on these two conditions, and fonts differ between systems:
    // the long text has to reach the limit and the heading has to stay under it.
    ASSERT_GE(metrics.horizontalAdvance(wide), 200);
    ASSERT_LT(metrics.horizontalAdvance("Barcode Value"), 200);
    EXPECT_EQ(window->List()->ColumnWidthAt(0),
              std::int64_t(std::max(50.0, metrics.horizontalAdvance("Barcode Value"))) + 17);
    EXPECT_EQ(window->List()->ColumnWidthAt(1),
              std::int64_t(std::max(50.0, metrics.horizontalAdvance("Add-On Value"))) + 17);
    // The 80 letters are wider than 200, so this column stops at the limit plus 17 and the list
    // scrolls sideways for the rest.
    EXPECT_EQ(window->List()->ColumnWidthAt(2), 217);
    EXPECT_TRUE(window->List()->HasHorizontalScrollbar());
    EXPECT_TRUE(window->List()->ColumnsResizable());
    // Back to shares when a later import into the emptied list has no merge fields.
    window->List()->RemoveAllRows();
    Import(window, "1\t2\n");
    EXPECT_EQ(window->List()->ColumnCount(), 2);
    EXPECT_FALSE(window->List()->HasHorizontalScrollbar());
    EXPECT_FALSE(window->List()->ColumnsResizable());
    const std::int64_t first = window->List()->ColumnWidthAt(0);
    // Without merge fields the two columns share the list's width as 3 : 2, which makes the first
    // 3 / 5 = 0.6 of it. The tolerance allows for rounding to whole pixels.
    EXPECT_NEAR(double(first) / double(window->List()->viewport()->width()), 0.6, 0.02) << "3 : 2";
}

// Plain values gain a digit by the GS1 rule: weights 3 and 1 alternate from the right, and the
// digit fills the sum up to a multiple of ten. For 400638133393 the sum is 89, so 1 is added.
// Element strings may carry the digit already; it is then kept, or corrected if wrong.
TEST_F(BatchWindowTest, CheckDigitsTable)
{
    struct Case {
        const char* value;
        bool elementStrings;
        const char* result; // nullptr: the value fails
    };
    const Case cases[] = {
        {"400638133393", false, "4006381333931"},
        {"4006381333931", false, "40063813339314"},
        {"", false, "0"},
        {"40063813339A", false, nullptr},
        {" 400638133393", false, nullptr},
        {"(01)0950110153000", false, nullptr},
        {"(01)0950110153000", true, "(01)09501101530003"},
        {"(01)09501101530003", true, "(01)09501101530003"},
        {"(01)09501101530004", true, "(01)09501101530003"},
        {"(00)12345678901234567", true, "(00)123456789012345675"},
        {"(01)09501101530003(10)ABC", true, "(01)09501101530003(10)ABC"},
        {"(01)0950110153", true, nullptr},
        {"(01)095011015300031", true, nullptr},
        {"(", true, nullptr},
        {"400638133393", true, "4006381333931"},
    };
    for (const Case& c : cases) {
        // The value after one that takes its digit: the first failure is its index.
        QStringList values{QStringLiteral("1"), QString::fromUtf8(c.value)};
        std::int64_t failures = 0;
        qsizetype first = -1;
        // Works on the list in place. The failing value has index 1 here, and -1 in first means
        // that none failed.
        BarcodeVantrel::CheckDigitsCompute(values, c.elementStrings, failures, nullptr, &first);
        EXPECT_EQ(failures, c.result ? 0 : 1) << c.value;
        EXPECT_EQ(first, c.result ? -1 : 1) << c.value;
        // The value before a failing one is completed all the same: 1 * 3 = 3 needs 7 to reach
        // ten. So one bad value neither stops nor undoes the others.
        EXPECT_EQ(values[0], "17");
        EXPECT_EQ(values[1], c.result ? QString::fromUtf8(c.result) : QString::fromUtf8(c.value)) << c.value;
    }
    // The arguments are the number left, the number in all, the first one left and the reason. The
    // wording follows the counts: one of one, one of several, several of more, and all.
    const EditorBatch::Entry first{QStringLiteral("12X"), {}, {}, 3};
    EXPECT_EQ(BarcodeVantrel::CheckDigitsLeftText(1, 1, first, "why."),
              "The value is left as it stands. It is the value \"12X\" at line 3: why.");
    EXPECT_EQ(BarcodeVantrel::CheckDigitsLeftText(1, 4, first, "why."),
              "1 of 4 values is left as it stands. It is the value \"12X\" at line 3: why.");
    EXPECT_EQ(BarcodeVantrel::CheckDigitsLeftText(2, 4, first, "why."),
              "2 of 4 values are left as they stand. The first is the value \"12X\" at line 3: why.");
    EXPECT_EQ(BarcodeVantrel::CheckDigitsLeftText(3, 3, first, "why."),
              "All 3 values are left as they stand. The first is the value \"12X\" at line 3: why.");
}

// The values that take a digit take it; any other stays as it stands, and the
// confirmation tells how many and names the first with its reason. A list of
// which no value takes one is told so, with no confirmation.
TEST_F(BatchWindowTest, CheckDigitsCompleteTheValuesThatTakeOneAndNameTheFirstLeft)
{
    BarcodeVantrelWindow* window = Open("EAN-13", true);
    window->List()->AddRows({{"400638133393", "12"}, {"59012341234X", "5"}, {"590123412345", ""}});
    // Only the last row is selected, yet the text speaks of 3 values and all of them are handled:
    // the selection does not limit what gets a check digit.
    window->List()->SetSelectedRowIndex(2);
    const QString left = "1 of 3 values is left as it stands. It is the value \"59012341234X\" at line 2: it is "
                         "not a value without its check digit that this symbol takes.";
    dialogs->AnswerMessage(Platform::MessageDialogButton::Cancel);
    window->AddCheckDigitButton()->Press();
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_EQ(dialogs->Messages()[0].Title, "Add GS1 Check Digits");
    EXPECT_EQ(dialogs->Messages()[0].ActionCaption, "Add Check Digits");
    EXPECT_TRUE(dialogs->Messages()[0].Explanation.endsWith("\n\n" + left))
        << dialogs->Messages()[0].Explanation.toStdString();
    EXPECT_EQ(Rows(window), (QStringList{"400638133393|12", "59012341234X|5", "590123412345|"}));
    dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
    window->AddCheckDigitButton()->Press();
    EXPECT_EQ(Rows(window), (QStringList{"4006381333931|12", "59012341234X|5", "5901234123457|"}));
    window->List()->RemoveAllRows();
    window->List()->AddRows({{"59012341234X", "5"}, {"12A", ""}});
    // The messages add up over the whole test, so the count is taken before the press. One more
    // afterwards means that a single notice was shown.
    const std::size_t before = dialogs->Messages().size();
    window->AddCheckDigitButton()->Press();
    ASSERT_EQ(dialogs->Messages().size(), before + 1);
    EXPECT_EQ(dialogs->Messages().back().Message.section("\n\n", 0, 0), "No check digit can be added.");
    EXPECT_TRUE(dialogs->Messages().back().Message.endsWith(
        "All 2 values are left as they stand. The first is the value \"59012341234X\" at line 1: it is not a value "
        "without its check digit that this symbol takes."))
        << dialogs->Messages().back().Message.toStdString();
    EXPECT_EQ(Rows(window), (QStringList{"59012341234X|5", "12A|"}));
    window->List()->RemoveAllRows();
    window->List()->AddRows({{"400638133393", "12"}, {"59012341234X", "5"}, {"590123412345", ""}});
    window->List()->SetSelectedRowIndex(2);
    // The cell is changed in place so that the list holds the same value twice. Each copy has to
    // take its own digit, with the add-on beside it unchanged.
    window->List()->SetCellTextAt(1, 0, "400638133393");
    dialogs->AnswerMessage(Platform::MessageDialogButton::Cancel);
    window->AddCheckDigitButton()->Press();
    EXPECT_EQ(Rows(window), (QStringList{"400638133393|12", "400638133393|5", "590123412345|"}));
    dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
    window->AddCheckDigitButton()->Press();
    EXPECT_EQ(Rows(window), (QStringList{"4006381333931|12", "4006381333931|5", "5901234123457|"}));
    // Writing the new values into the cells leaves the selection made before as it was.
    EXPECT_TRUE(window->List()->RowSelectedAt(2));
}

// The value being typed in takes its check digit with the others.
TEST_F(BatchWindowTest, CheckDigitsTakeTheTextOfTheCellBeingTypedIn)
{
    BarcodeVantrelWindow* window = Open("EAN-13", true);
    window->List()->AddRows({{"400638133393", ""}});
    // The new row is still being typed in when the button is pressed, so its text has to be taken
    // from the editor into the cell before the digits are worked out.
    window->NewButton()->Press();
    ASSERT_NE(window->List()->CellEditor(), nullptr);
    QTest::keyClicks(window->List()->CellEditor(), "590123412345");
    dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
    window->AddCheckDigitButton()->Press();
    EXPECT_EQ(Rows(window), (QStringList{"4006381333931|", "5901234123457|"}));
    EXPECT_EQ(window->List()->EditedRow(), -1);
}

// The extra sentence appears only if both hold: the symbol is ISBN and the window takes add-ons.
// The other two cases each lack one of these.
TEST_F(BatchWindowTest, AnEditorsWordOnItsAddOnColumnClosesTheDescription)
{
    const QString note = QStringLiteral("(19.95 gives 51995); any other value is the add-on's own 2 or 5 digits");
    struct Case {
        const char* name;
        bool addOn;
        bool noted;
    };
    for (const Case& c : {Case{"ISBN", true, true}, Case{"ISBN", false, false}, Case{"EAN-13", true, false}}) {
        SCOPED_TRACE(std::string(c.name) + (c.addOn ? " with add-ons" : ""));
        auto* window =
            Platform::DesktopWindow::Create<BarcodeVantrelWindow>(QString::fromLatin1(c.name), c.addOn, false);
        windows.emplace_back(window);
        window->Show();
        const QString text = window->DescriptionLabel()->Text();
        EXPECT_TRUE(text.startsWith("Vantrel automatically generates batches"));
        EXPECT_EQ(text.contains(note), c.noted);
        const QFontMetricsF metrics(window->DescriptionLabel()->font());
        // The longer text wraps to more lines, so the label's height is worked out from the text
        // actually shown, in the same way as for the plain description.
        EXPECT_EQ(window->DescriptionLabel()->Height(),
                  std::int64_t(metrics.boundingRect(QRectF(0, 0, 482, 1e6), Qt::TextWordWrap, text).height() +
                               metrics.height() * 0.5))
            << "the label fits the whole text";
        window->close();
    }
}

} // namespace
