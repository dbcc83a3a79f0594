// The Codabar editor on the harness: its first opening with the start and
// stop menus, a typed value whose letters are refused and choose nothing, the keyboard order,
// loading the start and stop characters, storing and Reset, its PNG read by
// zxing-cpp with the start and stop characters, and its batch rows, whose
// first and last letters may bring their own and which fail with other
// characters between them than Codabar carries.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editors/twowidth/BarcodeCodabarWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/ArtisticTextObject.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "support/TestSupport.h"
#include "symbologies/twowidth/ZephralCodabar.h"

namespace {

// Drives the real Codabar editor window with menu choices and typed keys, then compares three
// views of the result: the panel's controls, the encoder's characters, and what was stored, saved
// or written. A typed value is given 50 ms on the harness clock before the encoder is read, while
// menu choices count at once. Held joins the encoder's start character, value and stop character,
// so one string comparison covers all three. The storing tests open two windows in turn; the first
// must be closed before the second opens, because closing is what puts its settings into the
// preferences.
class CodabarEditorTest : public EditorHarness::Harness {
protected:
    // Without settings the window starts from the stored preferences; with settings it loads those
    // instead. The cast gives null if another kind of window opens, which the first test asserts
    // against.
    BarcodeCodabarWin* OpenCodabar(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodeCodabarWin*>(Open(EditorPanel::RecordOf<BarcodeCodabarWin>(), std::move(settings)));
    }
    static Platform::DesktopPopupMenu* StartMenu(StandardEditorWindow* editor)
    {
        return editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("StartMenu"));
    }
    static Platform::DesktopPopupMenu* EndMenu(StandardEditorWindow* editor)
    {
        return editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("EndMenu"));
    }
    // Drops the lines that have nothing before their equals sign and keeps the others in order.
    // "ValueField=" stays although its value is empty, so an expected text also pins which
    // controls are listed and in what order.
    static std::string Panel(const StandardEditorWindow& editor)
    {
        QStringList lines = EditorHarness::PanelState(editor).split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('=')); });
        return lines.join(QLatin1Char('\n')).toStdString();
    }
    // Start character, value, stop character.
    static QString Held(const ZephralCodabar& code) { return code.StartChar() + code.Value() + code.EndChar(); }
};

TEST_F(CodabarEditorTest, FirstOpenWithAnEmptyStoreShowsTheFreshEncoder)
{
    BarcodeCodabarWin* editor = OpenCodabar();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "Codabar");
    EXPECT_EQ(editor->MinimumWidth(), 690);
    EXPECT_EQ(editor->MinimumHeight(), 248);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    // "(off)" marks a field whose menu is not on Custom: the factor field still shows the width
    // that 100% stands for, but takes no entry. The resolution of 200 belongs to the fresh
    // encoder; Reset, tested further down, ends at 600 dpi instead.
    EXPECT_EQ(Panel(*editor), "ValueField=\n"
                              "StartMenu=A\n"
                              "EndMenu=A/T\n"
                              "ResolutionMenu=Custom\n"
                              "ResolutionField=200\n"
                              "FactorMenu=100%\n"
                              "FactorField=.2540 (off)\n"
                              "BarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(editor->ValueField()->Hint(), "Codabar Value");
    const QStringList starts = {"A", "B", "C", "D"};
    const QStringList ends = {"A/T", "B/N", "C/*", "D/E"};
    // Row n of both menus stands for the same character. Only the stop menu shows the second
    // notation after the slash, and the encoder still gets the plain letter: row 0 reads "A/T"
    // while EndChar is "A".
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(StartMenu(editor)->RowTextAt(row), starts[row]);
        EXPECT_EQ(EndMenu(editor)->RowTextAt(row), ends[row]);
    }
    EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("StaticText1"))->Text(), "Start");
    EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("StaticText2"))->Text(), "End");
    // Several labels share the name LabelTxt, so this one is found by its index as well.
    EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 0)->Text(), "Content");
    // The value row: the start menu, the value, the stop menu, side by side.
    EXPECT_EQ(StartMenu(editor)->Left() + StartMenu(editor)->Width() + 12, editor->ValueField()->Left());
    EXPECT_EQ(editor->ValueField()->Left() + editor->ValueField()->Width() + 12, EndMenu(editor)->Left());
    // Rows 0 to 64 climb in steps of five percent, 80 + 64 * 5 = 400, and row 65 is the entry for
    // a custom width.
    ASSERT_EQ(editor->FactorMenu()->RowCount(), 66);
    EXPECT_EQ(editor->FactorMenu()->RowTextAt(0), "80%");
    EXPECT_EQ(editor->FactorMenu()->RowTextAt(64), "400%");
    EXPECT_EQ(editor->Encoder()->StartChar(), "A");
    EXPECT_EQ(editor->Encoder()->EndChar(), "A");
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.254);
    // Filling the controls while opening must not cause further previews, so the count is exactly
    // one.
    EXPECT_EQ(Renders(editor), 1);
}

// Each case sets both menus, as the rows chosen by the case before it are still in force. With
// "t40156n" and rows 3 and 1, the field drops t and n, the menus give D and B, and the encoder
// holds "D40156B".
TEST_F(CodabarEditorTest, TheMenusChooseStartAndStopAndTypedLettersChooseNothing)
{
    BarcodeCodabarWin* editor = OpenCodabar();
    struct Case {
        QString typed;
        int start, end; // menu rows
        QString held;   // start, value, stop
    };
    // A typed letter is refused in the field, which shows what the symbol holds.
    for (const Case& c :
         {Case{"A1234B", 2, 3, "C1234D"}, Case{"A1234B", 0, 0, "A1234A"}, Case{"12:34-5$", 1, 2, "B12:34-5$C"},
          Case{"t40156n", 3, 1, "D40156B"}, Case{"", 1, 1, "BB"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        // Typing adds to what the field holds, so the value of the case before has to go first.
        editor->ValueField()->SetText(QString());
        Type(editor->ValueField(), c.typed);
        clock.Advance(50);
        StartMenu(editor)->SetSelectedRowIndex(c.start);
        EndMenu(editor)->SetSelectedRowIndex(c.end);
        EXPECT_EQ(Held(*editor->Encoder()), c.held) << "the menus apply at once";
        // Cutting the first and last character off the expected text leaves the value alone. For
        // "BB" that is mid(1, 0), an empty field.
        EXPECT_EQ(editor->ValueField()->Text(), c.held.mid(1, c.held.size() - 2));
    }
    editor->ValueField()->SetText(QString());
    // The limit of 60 counts the value only; the start and stop characters live in the menus and
    // take none of it.
    Type(editor->ValueField(), QString(61, QLatin1Char('1')));
    EXPECT_EQ(editor->ValueField()->Text(), QString(60, QLatin1Char('1'))) << "the 61st character is refused";
}

TEST_F(CodabarEditorTest, TheKeyboardOrderRunsThroughTheSizesToTheStartAndStopMenus)
{
    BarcodeCodabarWin* editor = OpenCodabar();
    // The two menus come last in the order although the start menu stands to the left of the value
    // field.
    EditorHarness::ExpectKeyboardOrder(*editor,
                                       {"ValueField", "ResolutionMenu", "ResolutionField", "FactorMenu", "FactorField",
                                        "BarHeightMenu", "BarHeightField", "StartMenu", "EndMenu"});
}

TEST_F(CodabarEditorTest, LoadingShowsTheStartAndStopCharactersInEitherCase)
{
    struct Case {
        QByteArray lines;
        const char* start;
        const char* end;
    };
    // The settings text keeps the value between its start and stop
    // characters; one of other characters shows as written, refused.
    for (const Case& c : {Case{"b40156D", "B", "D/E"}, Case{"C40156c", "C", "C/*"}, Case{"X40156Y", "A", "A/T"}}) {
        SCOPED_TRACE(c.lines.toStdString());
        BarcodeCodabarWin* editor = OpenCodabar(Settings("% Symbology: Codabar\n% Value: " + c.lines + "\n"));
        EXPECT_EQ(StartMenu(editor)->SelectedRowText(), c.start);
        EXPECT_EQ(EndMenu(editor)->SelectedRowText(), c.end);
        const bool refused = c.lines == "X40156Y";
        EXPECT_EQ(editor->ValueField()->Text(), refused ? "X40156Y" : "40156");
        EXPECT_EQ(editor->ErrorMessage().isEmpty(), !refused);
        editor->close();
    }
}

TEST_F(CodabarEditorTest, ThePNGReadsWithItsStartAndStopCharacters)
{
    BarcodeCodabarWin* editor = OpenCodabar();
    StartMenu(editor)->SetSelectedRowIndex(1);
    EndMenu(editor)->SetSelectedRowIndex(3);
    // The typed A and B are refused and leave the menus' B and D alone, so the value is 1234. The
    // suggested file name is made from that value, without start and stop characters.
    Type(editor->ValueField(), QStringLiteral("A1234B"));
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("codabar.png"));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "1234.png");
    TestSupport::DecodeOptions options;
    // Asks the reader to report the start and stop characters too; "B1234D" then proves that the
    // menu choices reached the bars and not just the panel.
    options.codabarStartStop = true;
    const TestSupport::Decoded read = TestSupport::DecodeOneWith(TestSupport::OnWhite(QImage(png), 20), options);
    EXPECT_EQ(read.format, "Codabar");
    EXPECT_EQ(read.text, "B1234D");

    // The saved EPS must carry enough to find the right editor again and to restore its whole
    // panel, both menus included.
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("codabar.eps"));
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeCodabarWin");
    EXPECT_EQ(Panel(*reopened),
              "ValueField=1234\nStartMenu=B\nEndMenu=D/E\nResolutionMenu=Custom\nResolutionField=200\n"
              "FactorMenu=100%\nFactorField=.2540 (off)\nBarHeightMenu=Auto\nBarHeightField= (off)")
        << "the field shows what the encoder kept";
}

TEST_F(CodabarEditorTest, ClosingStoresTheSettingsAndResetGoesBackToTheLayout)
{
    BarcodeCodabarWin* first = OpenCodabar();
    StartMenu(first)->SetSelectedRowIndex(2);
    EndMenu(first)->SetSelectedRowIndex(1);
    first->FactorMenu()->SetSelectedRowIndex(0);
    Type(first->ValueField(), QStringLiteral("31117013206375"));
    // The test advances no clock between typing and closing, yet the stored value must hold all
    // the digits typed just before.
    first->close();
    // The value is stored as one string with the menus' characters around it: row 2 gives C, row 1
    // gives B. The next window has to split it again.
    EXPECT_EQ(Preferences::Codabar_Settings()->Value("Value"), "C31117013206375B");

    BarcodeCodabarWin* second = OpenCodabar();
    EXPECT_EQ(Panel(*second), "ValueField=31117013206375\nStartMenu=C\nEndMenu=B/N\nResolutionMenu=Custom\n"
                              "ResolutionField=200\nFactorMenu=80%\nFactorField=.2032 (off)\nBarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    // False is only what the handler returns; the panel below shows that the reset took place.
    EXPECT_FALSE(second->RunMenuHandler(QStringLiteral("EditResetSettings")));
    EXPECT_EQ(Panel(*second), "ValueField=\nStartMenu=A\nEndMenu=A/T\nResolutionMenu=600 dpi\nResolutionField= (off)\n"
                              "FactorMenu=100%\nFactorField=.2540 (off)\nBarHeightMenu=Auto\nBarHeightField= (off)");
    // With an empty value only the start and stop characters remain, one A each.
    EXPECT_EQ(Held(*second->Encoder()), "AA");
    EXPECT_EQ(second->Encoder()->DPI(), 600);
    EXPECT_DOUBLE_EQ(second->Encoder()->XDimension(), 0.254);
}

// A fresh or reset editor, closed, stores an empty value as empty: no start
// and stop characters around nothing; the next window opens empty, no error.
TEST_F(CodabarEditorTest, AnEmptyValueIsStoredEmptyAndReopensEmptyWithoutAnError)
{
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "fresh");
        BarcodeCodabarWin* first = OpenCodabar();
        // B is chosen so that joining the parts regardless would store "BA" in the fresh run,
        // which the check for an empty value would catch.
        StartMenu(first)->SetSelectedRowIndex(1);
        if (reset) {
            Type(first->ValueField(), QStringLiteral("123"));
            EXPECT_FALSE(first->RunMenuHandler(QStringLiteral("EditResetSettings")));
        }
        // Well past the 50 ms a typed value waits, so that an error raised late would show by now.
        clock.Advance(200);
        EXPECT_EQ(first->ErrorMessage().toStdString(), "");
        first->close();
        const auto stored = Preferences::Codabar_Settings();
        ASSERT_NE(stored, nullptr);
        // The key has to be present with an empty value; a missing key would not do.
        EXPECT_TRUE(stored->HasKey(QStringLiteral("Value")));
        EXPECT_EQ(stored->Value(QStringLiteral("Value")).toStdString(), "");

        BarcodeCodabarWin* second = OpenCodabar();
        clock.Advance(200);
        EXPECT_EQ(second->ValueField()->Text().toStdString(), "");
        EXPECT_EQ(second->ErrorMessage().toStdString(), "");
        EXPECT_EQ(second->Encoder()->Value().toStdString(), "");
        second->close();
        // Closing the second window stores once more, and that round must not add the characters
        // either.
        EXPECT_EQ(Preferences::Codabar_Settings()->Value(QStringLiteral("Value")).toStdString(), "");
    }
}

TEST_F(CodabarEditorTest, BatchRowsBringTheirOwnStartAndStopLettersElseTheMenus)
{
    BarcodeCodabarWin* editor = OpenCodabar();
    // A text with a merge field shows whether a row's fields are taken off again: MergeFields has
    // to be null after written, refused and failed rows alike.
    auto text = std::make_shared<ArtisticTextObject>();
    text->SetText("Item [[Code]]");
    editor->GetFinishing()->TextObjects().push_back(text);
    StartMenu(editor)->SetSelectedRowIndex(1);
    EndMenu(editor)->SetSelectedRowIndex(2);
    Type(editor->ValueField(), QStringLiteral("777"));
    clock.Advance(50);
    // The state each later row is measured against; if it were wrong, the checks that the editor
    // is restored would mean nothing.
    ASSERT_EQ(Held(*editor->Encoder()), "B777C");
    struct Case {
        QString row;
        QString held; // start, value, stop while written; empty: the row fails
        // Cases that leave this out expect the message about wrong characters; "A" and "AB" bring
        // their own from the lambda below.
        QString refusal = QStringLiteral("Codabar takes digits and - $ : / . + between its start and stop characters.");
    };
    // No data between the start and stop characters: the render tool draws no symbol.
    const auto none = [](const char* row) {
        return QStringLiteral("Codabar takes digits and - $ : / . + between its start and stop characters: \"%1\" has "
                              "no data between them.")
            .arg(QLatin1String(row));
    };
    // A letter missing at one end comes from the menu on that side: "40156E" takes B from the
    // start menu and turns its own E into D, giving "B40156D". A letter between the ends, as in
    // "A12B34C", fails the row.
    for (const Case& c :
         {Case{"A123B", "A123B"}, Case{"T1234N", "A1234B"}, Case{"*12:34E", "C12:34D"}, Case{"a40156b", "A40156B"},
          Case{"40156", "B40156C"}, Case{"D40156", "D40156C"}, Case{"40156E", "B40156D"}, Case{"A", {}, none("A")},
          Case{"AB", {}, none("AB")}, Case{"12X34", {}}, Case{"A12B34C", {}}, Case{QStringLiteral("A12B\u00E9"), {}},
          Case{QStringLiteral("\u00E9\u00DF"), {}}}) {
        SCOPED_TRACE(c.row.toStdString());
        EditorBatch::Entry entry;
        entry.Barcode = c.row;
        entry.MergeFields = {{"Code", "A17"}};
        if (c.held.isEmpty()) {
            ExpectRowRefused(editor, entry, c.refusal);
            EXPECT_EQ(Held(*editor->Encoder()), "B777C");
            EXPECT_EQ(text->MergeFields(), nullptr);
            continue;
        }
        ASSERT_TRUE(BatchRow(editor, entry));
        // The row's value is read from the settings handed to the writer, since the encoder itself
        // is already back on "B777C" by the time BatchRow returns.
        const auto& written = Writer(editor)->written.back();
        EXPECT_EQ(written->Value("Value"), c.held);
        EXPECT_EQ(Held(*editor->Encoder()), "B777C") << "the editor's characters are back";
        EXPECT_EQ(StartMenu(editor)->SelectedRowText(), "B");
        EXPECT_EQ(text->MergeFields(), nullptr);
    }
    // The row itself is valid, so only the writer can fail it; this covers restoring the editor on
    // that path too.
    Writer(editor)->fail = true;
    EditorBatch::Entry entry;
    entry.Barcode = QStringLiteral("D999D");
    entry.MergeFields = {{"Code", "A17"}};
    EXPECT_FALSE(BatchRow(editor, entry));
    EXPECT_EQ(Held(*editor->Encoder()), "B777C") << "also after a failed row";
    EXPECT_EQ(editor->ValueField()->Text(), "777");
    EXPECT_EQ(text->MergeFields(), nullptr);
}

TEST_F(CodabarEditorTest, TheFactorRowsFrom80PercentAndTheCustomWidthsBounds)
{
    BarcodeCodabarWin* editor = OpenCodabar();
    const QColor black(Qt::black);
    const QColor darkRed(0xAA, 0x00, 0x00);
    struct Row {
        int row;
        const char* field;
    };
    for (const Row& r : {Row{0, ".2032"}, Row{4, ".2540"}, Row{64, "1.0160"}}) {
        editor->FactorMenu()->SetSelectedRowIndex(r.row);
        EXPECT_EQ(editor->FactorField()->Text(), r.field) << r.row;
    }
    // The last row is the custom width. It makes the caption show the bounds and must be chosen
    // before the field is filled below.
    editor->FactorMenu()->SetSelectedRowIndex(editor->FactorMenu()->LastRowIndex());
    EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.191 - 1.016)");
    struct Custom {
        const char* text;
        double kept;
        QColor colour;
    };
    // Both bounds are themselves allowed. The case before "0.19" leaves 1.016 in force, so getting
    // 0.254 shows that a refused width falls back to the default and not to the last good one.
    for (const Custom& c : {Custom{"0.191", 0.191, black}, Custom{"1.016", 1.016, black},
                            Custom{"0.19", 0.254, darkRed}, Custom{"1.017", 0.254, darkRed}}) {
        editor->FactorField()->SetText(c.text);
        EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), c.kept) << c.text;
        EXPECT_EQ(editor->FactorField()->TextColor().Light(), c.colour) << c.text;
    }
}

} // namespace
