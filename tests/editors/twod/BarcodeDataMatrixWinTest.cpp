// The Data Matrix editor on the harness: its first open, the content area's
// 200 ms update and input types, the 51 size rows against libzint's size
// numbers, the module-size rows, files read back by zxing-cpp, the stored
// defaults with their input type, the input type of a re-opened file, the
// refusal of output while element strings were dropped, and its batch rows.
#include "editors/support/EditorHarness.h"

#include "controls/WarningIndicator.h"
#include "editor/EditorToolbar.h"
#include "editor/panel/EditorDocument.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "output/BarcodeOutput.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopControl.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "support/TestSupport.h"
#include "symbologies/twod/ZephralDataMatrix.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <optional>
#include <zint.h>

namespace {

using Area = GS1ElementStringTextAreaDesktopControl;

// Three element strings that Auto recognises. The (01) number ends in its correct check digit 3,
// and (10), whose length varies, comes last, so no separator is needed after it and the text read
// back is the plain run of identifiers and data.
const QString kGS1 = QStringLiteral("(01)09501101530003(17)250101(10)ABC123");
// zxing-cpp's text of that symbol: the element strings without FNC1 or parentheses.
const char* const kGS1Read = "01095011015300031725010110ABC123";

// Tests drive the editor as a user does and compare three views of the same content: the content
// area's text, the encoder's value or element strings, and what is read from saved files. Enter
// puts content in and lets the area apply it; Formatted turns the encoder's element strings back
// into typed form for the comparison. Time is the harness's clock, so a delay passes only when a
// test advances it. Closing an editor stores its settings, which the next one opened without a
// document starts from.
class DataMatrixEditorTest : public EditorHarness::Harness {
protected:
    // Without settings the window opens as a new one, from the stored defaults if an earlier
    // window has left some; with settings it opens that document. A window of another class gives
    // null.
    BarcodeDataMatrixWin* OpenDataMatrix(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodeDataMatrixWin*>(
            Open(EditorPanel::RecordOf<BarcodeDataMatrixWin>(), std::move(settings)));
    }
    // The content typed (pasted beyond ASCII, which has no keys), then the area's 200 ms update.
    void Enter(BarcodeDataMatrixWin* editor, const QString& text, Area::Types type = Area::Types::Auto)
    {
        // The menu's rows stand in the order of the enum, so a type's value is its row index. The
        // type is chosen before the text, so that the new text is read under it from the start.
        editor->ContentField()->TypeMenu()->SetSelectedRowIndex(static_cast<std::int64_t>(type));
        // Emptied first, because keys and pastes add to what the field holds and the tests reuse
        // one editor for several contents.
        editor->ContentField()->ContentField()->SetText(QString());
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            Type(editor->ContentField()->ContentField(), text);
        } else {
            Paste(editor->ContentField()->ContentField(), text);
        }
        clock.Advance(200);
    }
    // Joins the encoder's element strings as "(01)09501101530003(10)AB", the form in which they
    // are typed. Without element strings the result is empty, which the tests use to show that the
    // encoder holds plain text.
    static QString Formatted(const ZephralDataMatrix& dm)
    {
        QString text;
        for (const auto& e : dm.Elements()) {
            text += QLatin1Char('(') + e->ApplicationIdentifier() + QLatin1Char(')') + e->DataField();
        }
        return text;
    }
    // The plain value a written block holds (kept in Base64).
    static QString WrittenValue(const BarcodeSettings& settings)
    {
        return QString::fromUtf8(QByteArray::fromBase64(settings.Value(QStringLiteral("Value")).toLatin1()));
    }
};

TEST_F(DataMatrixEditorTest, FirstOpenShowsAutoEmptyContentAndTheEncodersDefaults)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "Data Matrix");
    EXPECT_EQ(editor->MinimumWidth(), 690);
    EXPECT_EQ(editor->MinimumHeight(), 440);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    EXPECT_EQ(editor->ContentField()->Type(), Area::Types::Auto);
    EXPECT_EQ(editor->ContentField()->Text(), "");
    EXPECT_EQ(editor->SizeMenu()->SelectedRowText(), "Auto");
    EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "3");
    // The encoder's 200 dpi is none of the rows.
    EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "Custom");
    EXPECT_EQ(editor->ResolutionField()->Text(), "200");
    EXPECT_EQ(editor->ErrorMessage(), "\"Value\": the Data Matrix symbol has no value to draw");
    // Opening draws once even though the content is empty; the preview then shows the refusal
    // above instead of a symbol.
    EXPECT_EQ(Renders(editor), 1);
    EXPECT_EQ(editor->focusWidget(), editor->ContentField()->ContentField());

    struct Label {
        int index;
        const char* text;
    };
    for (const Label& l : {Label{0, "Size"}, Label{2, "Output Device Resolution"}, Label{3, "Factor"}}) {
        auto* label = editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), l.index);
        ASSERT_NE(label, nullptr) << l.index;
        EXPECT_EQ(label->Text(), l.text);
    }
    // The labels share one name and are told apart by index, and index 1 is not used: the three
    // present are 0, 2 and 3.
    EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 1), nullptr);

    // Places and tab positions of the form: the content area comes last.
    struct Placed {
        const char* name;
        // -1 asks for a control that has no index, unlike the labels.
        std::int64_t index;
        int left, top, tab;
    };
    for (const Placed& p :
         {Placed{"LabelTxt", 0, 20, 14, 1}, Placed{"SizeMenu", -1, 20, 33, 2}, Placed{"Separator1", -1, 20, 313, 5},
          Placed{"LabelTxt", 2, 20, 329, 6}, Placed{"ResolutionMenu", -1, 20, 348, 7},
          Placed{"ResolutionField", -1, 132, 347, 8}, Placed{"ResolutionUnitTxt", -1, 194, 348, 9},
          Placed{"LabelTxt", 3, 20, 381, 10}, Placed{"FactorMenu", -1, 20, 400, 11},
          Placed{"ContentField", -1, 20, 65, 12}, Placed{"Preview", -1, 305, 0, 0}}) {
        SCOPED_TRACE(std::string(p.name) + " " + std::to_string(p.index));
        auto* control = Platform::AsControl(editor->ControlObject(QString::fromLatin1(p.name), p.index));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Left(), p.left);
        EXPECT_EQ(control->Top(), p.top);
        EXPECT_EQ(control->TabIndex(), p.tab);
    }

    // 100 points higher: the content area grows, the size rows follow the bottom.
    Area* area = editor->ContentField();
    // The form's least height is 440, so 540 adds 100: FactorMenu goes from 400 to 500 and
    // ResolutionMenu from 348 to 448, while SizeMenu keeps its 33. The content area starts at 65
    // and is 336 high, so it ends at 401, above the rows that moved.
    editor->SetContentSize(900, 540);
    EXPECT_EQ(area->Height(), 336);
    EXPECT_EQ(area->Width(), 265);
    EXPECT_EQ(editor->SizeMenu()->Top(), 33);
    EXPECT_EQ(editor->FactorMenu()->Top(), 500);
    EXPECT_EQ(editor->ResolutionMenu()->Top(), 448);
}

TEST_F(DataMatrixEditorTest, TypingGivesOneApplyTwoHundredMsAfterTheLastKeyAndThePreviewLater)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    const int renders = Renders(editor);
    // The first key comes 200 ms before the last, so a wait that did not start again with each key
    // would already have applied part of the word.
    for (const QChar c : QStringLiteral("Hello")) {
        Type(editor->ContentField()->ContentField(), c);
        clock.Advance(50);
    }
    // The loop left 50 ms after the last key; 50 + 149 = 199 is one short of the delay, and the
    // next millisecond completes it.
    clock.Advance(149);
    EXPECT_EQ(editor->Encoder()->Value(), "");
    clock.Advance(1);
    EXPECT_EQ(editor->Encoder()->Value(), "Hello");
    EXPECT_EQ(editor->ErrorMessage(), "");
    // The value has reached the encoder but the picture has not followed yet: the preview runs on
    // a delay of its own, and the next line expects it to draw once.
    EXPECT_EQ(Renders(editor), renders);
    ExpectOneRenderLater(editor);
}

// The encoder holds either a plain value or element strings, so in each case one of the two is
// empty. One editor takes the cases in turn, which also shows that a change of kind clears the
// other side. 12345678901234 is faulty because the sum for 1234567890123 is 109, which asks for
// check digit 1 and not 4.
TEST_F(DataMatrixEditorTest, TheInputTypeDecidesPlainTextOrElementStrings)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    struct Case {
        Area::Types type;
        QString typed;
        const char* value;    // the encoder's plain value
        const char* elements; // its element strings
        const char* error;    // what the preview shows
        bool warned;          // the area flags the content
    };
    for (const Case& c : {
             Case{Area::Types::Auto, QStringLiteral("Hello"), "Hello", "", "", false},
             Case{Area::Types::Auto, kGS1, "", "(01)09501101530003(17)250101(10)ABC123", "", false},
             // Refused element strings are held whole, the faulty ones with
             // the others, so that they are stored as typed; the preview
             // refuses them.
             Case{Area::Types::GS1ElementStrings, QStringLiteral("(01)12345678901234"), "", "(01)12345678901234",
                  "Content input error.", true},
             Case{Area::Types::GS1ElementStrings, QStringLiteral("(01)12345678901234(10)ABC"), "",
                  "(01)12345678901234(10)ABC", "Content input error.", true},
             Case{Area::Types::Auto, QStringLiteral("(01)12345678901234"), "", "(01)12345678901234",
                  "Content input error.", true},
             // Plain text is written as typed, with the area's warning.
             Case{Area::Types::PlainText, QStringLiteral("(01)09501101530003"), "(01)09501101530003", "", "", true},
         }) {
        SCOPED_TRACE(c.typed.toStdString());
        Enter(editor, c.typed, c.type);
        EXPECT_EQ(editor->Encoder()->Value(), c.value);
        EXPECT_EQ(Formatted(*editor->Encoder()), c.elements);
        EXPECT_EQ(editor->ErrorMessage(), c.error);
        // The area's flag and the preview's refusal are separate: plain text that looks like
        // element strings is flagged but still drawn, as the last case shows with a warning and no
        // error.
        EXPECT_EQ(editor->ContentField()->HasError(), c.warned);
    }
}

TEST_F(DataMatrixEditorTest, DroppedElementStringsRefuseEveryOutputAndPlainLookalikesAreWritten)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    Enter(editor, QStringLiteral("(01)12345678901234(10)ABC"), Area::Types::GS1ElementStrings);
    // Each command has to come back without a file name. Saving and copying are both tried, and
    // the drag from the toolbar below, so that no way of taking the symbol out gets past the
    // refusal.
    for (const char* command : {"FileSaveAsPNG", "FileSaveAsEPS", "EditCopyPicture"}) {
        EXPECT_EQ(Save(editor, QString::fromLatin1(command), QStringLiteral("dm.png")), "") << command;
    }
    ASSERT_FALSE(dialogs->Messages().empty());
    EXPECT_EQ(dialogs->Messages().back().Message, "Content input error.");
    EXPECT_TRUE(editor->Toolbar()->MacGetFinishingForDrag() == nullptr);

    // The same editor goes on, so this also shows that the refusal ends as soon as the content is
    // acceptable. Read as plain text the parentheses are data and have to come back from the
    // symbol.
    Enter(editor, QStringLiteral("(01)09501101530003"), Area::Types::PlainText);
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("dm.png"));
    ASSERT_FALSE(png.isEmpty());
    const TestSupport::Decoded read = DecodePNG(png);
    EXPECT_EQ(read.text, "(01)09501101530003");
    EXPECT_EQ(read.symbologyIdentifier, "]d1") << "plain data, no FNC1";
}

// Rows 0 to 2 are automatic and the other 48 are fixed sizes in zint's order: 3 to 26 the 24
// squares, 27 to 32 the six rectangles, 33 to 50 the 18 DMRE sizes. A fixed row's size number is
// therefore row - 2, and a row put in between would shift the sizes after it.
TEST_F(DataMatrixEditorTest, TheFiftyOneSizeRowsAreZintsSizesOneToFortyEight)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    Platform::DesktopPopupMenu* menu = editor->SizeMenu();
    ASSERT_EQ(menu->RowCount(), 51);
    struct Caption {
        int row;
        const char* text;
    };
    for (const Caption& c :
         {Caption{0, "Auto"}, Caption{1, "Auto Square"}, Caption{2, "Auto + DMRE"}, Caption{3, "10 \u00D7 10"},
          Caption{26, "144 \u00D7 144"}, Caption{27, "8 \u00D7 18"}, Caption{32, "16 \u00D7 48"},
          Caption{33, "8 \u00D7 48 (DMRE)"}, Caption{50, "26 \u00D7 64 (DMRE)"}}) {
        EXPECT_EQ(menu->RowTextAt(c.row).toStdString(), c.text) << c.row;
    }
    // The automatic rows carry no tag, which sets them apart from the rows that stand for a size
    // number.
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(menu->RowTagAt(row).isValid()) << row;
    }
    // zint's option 3 of the automatic rows: 0, square only (100), DMRE allowed (101).
    for (const auto& [row, option3] : {std::pair{0, 0}, std::pair{1, DM_SQUARE}, std::pair{2, DM_DMRE}}) {
        menu->SetSelectedRowIndex(row);
        EXPECT_EQ(editor->Encoder()->Option3(), option3) << row;
        // An option 2 of 0 leaves the choice of size to zint; option 3 only narrows or widens what
        // it may choose from.
        EXPECT_EQ(editor->Encoder()->Option2(), 0) << row;
    }
    for (int row = 3; row <= 50; ++row) {
        menu->SetSelectedRowIndex(row);
        EXPECT_EQ(editor->Encoder()->SizeMode(), ZephralDataMatrix::SizeModes::Fixed) << row;
        EXPECT_EQ(editor->Encoder()->FixedSize(), row - 2) << row;
    }
    // No row selected is no size: the last one stays, the rest still applies.
    menu->SetSelectedRowIndex(-1);
    Enter(editor, QStringLiteral("Hello"));
    // 48 is what row 50, the last of the loop above, wrote (50 - 2). It has to outlive both the
    // cleared selection and the update that applies "Hello".
    EXPECT_EQ(editor->Encoder()->FixedSize(), 48);
    EXPECT_EQ(editor->Encoder()->Value(), "Hello");
}

TEST_F(DataMatrixEditorTest, ATooSmallFixedSizeShowsZintsErrorAndEachRectangularSizeReads)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    const QString text = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Enter(editor, text);
    // libzint refuses this content at size 1 (10 x 10) as too long.
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_DATAMATRIX;
    symbol->option_2 = 1;
    const QByteArray bytes = text.toUtf8();
    // Only an EXPECT, so that a failure here still reaches the ZBarcode_Delete that frees the
    // symbol.
    EXPECT_EQ(ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()),
              ZINT_ERROR_TOO_LONG);
    ZBarcode_Delete(symbol);
    // Row 3 is size 1, the one zint has just refused for this text. Two digits share a codeword,
    // hence the 6 digits the message gives for 3 codewords.
    editor->SizeMenu()->SetSelectedRowIndex(3);
    // A 10 x 10 symbol holds 3 data codewords.
    EXPECT_EQ(editor->ErrorMessage(),
              "A Data Matrix of 10 x 10 modules holds 3 codewords (6 digits at most); the value needs more.");

    // The alphabet would not fit the small rectangles either. "Hello" takes five codewords, just
    // what the smallest of them, 8 x 18, holds, so each row of the loop can be drawn and read.
    Enter(editor, QStringLiteral("Hello"));
    for (int row = 27; row <= 50; ++row) {
        SCOPED_TRACE(editor->SizeMenu()->RowTextAt(row).toStdString());
        editor->SizeMenu()->SetSelectedRowIndex(row);
        // Checked before saving, so that a size that refuses the text is reported with its reason
        // rather than as a missing file.
        ASSERT_EQ(editor->ErrorMessage(), "");
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("size.png"));
        ASSERT_FALSE(png.isEmpty());
        EXPECT_EQ(DecodePNG(png).text, "Hello");
    }
}

TEST_F(DataMatrixEditorTest, TheModuleSizeRowsAreTaggedAndLoadTheirFirstMatch)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    ASSERT_EQ(editor->FactorMenu()->RowCount(), 9);
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(editor->FactorMenu()->RowTextAt(n - 1), QString::number(n));
        EXPECT_DOUBLE_EQ(editor->FactorMenu()->RowTagAt(n - 1).toDouble(), n * 0.254);
        editor->FactorMenu()->SetSelectedRowIndex(n - 1);
        // Row n - 1 stands for factor n, and the encoder receives it as a module size of n x
        // 0.254: row 4, "5", gives 1.27.
        EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), n * 0.254);
    }
    struct Case {
        const char* lines;
        const char* factor;
        const char* resolution;
        const char* field;
    };
    // A module size is matched by its length: 2.286 / 0.254 = 9 finds row "9", while 0.3 / 0.254 =
    // 1.181 finds none. In the same way 450 dpi has no row and goes to "Custom" with its number in
    // the field, which stays empty where a row matches.
    for (const Case& c : {Case{"% Factor: 5\n% Output DPI: 600\n", "5", "600 dpi", ""},
                          // A module size no row holds stands in a row of its own.
                          Case{"% X-Dimension: 0.3 mm\n% Output DPI: 450\n", "1.181", "Custom", "450"},
                          Case{"% X-Dimension: 2.286 mm\n% Output DPI: 1200\n", "9", "1200 dpi", ""}}) {
        BarcodeDataMatrixWin* loaded = OpenDataMatrix(Settings(QByteArray("% Symbology: Data Matrix\n") + c.lines));
        EXPECT_EQ(loaded->FactorMenu()->SelectedRowText(), c.factor) << c.lines;
        EXPECT_EQ(loaded->ResolutionMenu()->SelectedRowText(), c.resolution) << c.lines;
        EXPECT_EQ(loaded->ResolutionField()->Text(), c.field) << c.lines;
        loaded->close();
    }
    // "Custom" with an empty field writes 0 dpi.
    editor->ResolutionMenu()->SetSelectedRowIndex(3);
    editor->ResolutionField()->SetText(QString());
    EXPECT_EQ(editor->Encoder()->DPI(), 0);
}

TEST_F(DataMatrixEditorTest, ItsPNGsReadBackAndItsEPSReopensWithEverySetting)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    struct Case {
        Area::Types type;
        QString typed;
        const char* read;
        const char* identifier;
    };
    // The second text has characters beyond ASCII, so Enter pastes it. The symbology identifier
    // tells the third case from the others: "]d2" marks a GS1 symbol, "]d1" one without FNC1.
    for (const Case& c : {Case{Area::Types::Auto, QStringLiteral("Hello"), "Hello", "]d1"},
                          Case{Area::Types::Auto, QStringLiteral("h\u00E9llo \u20AC"), "h\u00E9llo \u20AC", "]d1"},
                          Case{Area::Types::Auto, kGS1, kGS1Read, "]d2"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        Enter(editor, c.typed, c.type);
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("dm.png"));
        ASSERT_FALSE(png.isEmpty());
        const TestSupport::Decoded read = DecodePNG(png);
        EXPECT_EQ(read.text.toStdString(), c.read);
        EXPECT_EQ(read.symbologyIdentifier, c.identifier);
    }
    // The loop ended on kGS1, and the steps below go on with that content, so the order of the
    // cases matters here.
    EXPECT_EQ(editor->GetSuggestedFileName(), "") << "element strings propose no name";

    // Row 30 is size 28, "12 × 36"; factor row 5 is "6" and resolution row 2 is "1200 dpi". Each
    // differs from what a new editor shows, so a setting lost in the EPS would be noticed after
    // reopening.
    editor->SizeMenu()->SetSelectedRowIndex(30);
    editor->FactorMenu()->SetSelectedRowIndex(5);
    editor->ResolutionMenu()->SetSelectedRowIndex(2);
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("dm.eps"));
    ASSERT_FALSE(eps.isEmpty());
    auto* reopened = dynamic_cast<BarcodeDataMatrixWin*>(Reopen(eps));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->ContentField()->Type(), Area::Types::Auto);
    EXPECT_EQ(reopened->ContentField()->Text(), kGS1);
    EXPECT_EQ(reopened->SizeMenu()->SelectedRowText(), "12 \u00D7 36");
    EXPECT_EQ(reopened->FactorMenu()->SelectedRowText(), "6");
    EXPECT_EQ(reopened->ResolutionMenu()->SelectedRowText(), "1200 dpi");
    EXPECT_EQ(Formatted(*reopened->Encoder()), kGS1);
}

TEST_F(DataMatrixEditorTest, SaveAsProposesThePlainContentAndNoNameForElementStrings)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    struct Case {
        Area::Types type;
        QString typed;
        const char* suggested;
        const char* proposed; // the save dialog's name
    };
    for (const Case& c : {
             Case{Area::Types::Auto, QStringLiteral("Hello"), "Hello", "Hello.eps"},
             Case{Area::Types::PlainText, QStringLiteral("(01)09501101530003"), "(01)09501101530003",
                  "(01)09501101530003.eps"},
             Case{Area::Types::Auto, kGS1, "", "barcode.eps"},
             Case{Area::Types::GS1ElementStrings, kGS1, "", "barcode.eps"},
         }) {
        SCOPED_TRACE(c.typed.toStdString());
        Enter(editor, c.typed, c.type);
        EXPECT_EQ(editor->GetSuggestedFileName(), c.suggested);
        // The file is written under a fixed name. What the dialog proposed is recorded apart from
        // it and checked below; with nothing suggested the proposal falls back to "barcode.eps".
        ASSERT_FALSE(Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("named.eps")).isEmpty());
        ASSERT_FALSE(dialogs->FileDialogs().empty());
        EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, c.proposed);
    }
}

TEST_F(DataMatrixEditorTest, PlainContentThatReadsAsElementStringsReopensAsPlainText)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    Enter(editor, QStringLiteral("(01)09501101530003"), Area::Types::PlainText);
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("plain.eps"));
    ASSERT_FALSE(eps.isEmpty());
    auto* reopened = dynamic_cast<BarcodeDataMatrixWin*>(Reopen(eps));
    ASSERT_NE(reopened, nullptr);
    // Gives the area's delayed update time to run. A window that had opened on Auto would by then
    // have turned the value into element strings.
    clock.Advance(200);
    EXPECT_EQ(reopened->ContentField()->Type(), Area::Types::PlainText);
    EXPECT_EQ(reopened->Encoder()->Value(), "(01)09501101530003");
    EXPECT_TRUE(reopened->Encoder()->Elements().empty()) << "the same symbol, not element strings";

    // A block without either input mode opens in Auto.
    BarcodeDataMatrixWin* scanned = OpenDataMatrix(Settings("% Symbology: Data Matrix\n"));
    EXPECT_EQ(scanned->ContentField()->Type(), Area::Types::Auto);
}

TEST_F(DataMatrixEditorTest, AFileWithoutTheInputTypeOpensAsAutoUnlessAutoReadsItsPlainContentOtherwise)
{
    struct Case {
        QString content;
        bool elements; // written as element strings
        Area::Types shown;
        const char* read;
        const char* identifier;
    };
    // Auto is shown where it reads the content the way the file holds it. The third and fourth
    // texts are plain in the file, but Auto would read them otherwise, so the window has to open
    // them as plain text to keep the symbol.
    for (const Case& c : {
             Case{QStringLiteral("Hello"), false, Area::Types::Auto, "Hello", "]d1"},
             Case{QStringLiteral("Line 1\r\nLine 2"), false, Area::Types::Auto, "Line 1\r\nLine 2", "]d1"},
             Case{QStringLiteral("(01)09501101530003"), false, Area::Types::PlainText, "(01)09501101530003", "]d1"},
             Case{QStringLiteral("Lot (10)ABC"), false, Area::Types::PlainText, "Lot (10)ABC", "]d1"},
             Case{kGS1, true, Area::Types::Auto, kGS1Read, "]d2"},
         }) {
        SCOPED_TRACE(c.content.toStdString());
        // Another writer's file: the encoder's settings alone.
        auto dm = std::make_shared<ZephralDataMatrix>();
        if (c.elements) {
            dm->SetElements({std::make_shared<GS1ElementString>("01", "09501101530003"),
                             std::make_shared<GS1ElementString>("17", "250101"),
                             std::make_shared<GS1ElementString>("10", "ABC123")});
        } else {
            dm->SetValue(c.content);
        }
        const QString written = dir.filePath(QStringLiteral("written.eps"));
        {
            // The inner block ends the QFile's life, which closes and flushes it, before the file
            // is read back below.
            QFile file(written);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(BarcodeOutput::GeneratePostScript(std::make_shared<ArtisticLayer>(dm), true));
        }
        // Makes sure of the premise: the file does not name the editor's input type, so what the
        // window shows is worked out from the content.
        ASSERT_FALSE(SettingsBlock(written).contains("Editor Input Mode"));

        auto* opened = dynamic_cast<BarcodeDataMatrixWin*>(OpenFromFileMenu(written));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->ContentField()->Type(), c.shown);
        EXPECT_EQ(opened->ContentField()->Text(), c.content);
        const RoundTrip trip = SaveCloseReopenSave(opened, QStringLiteral("saved.eps"), QStringLiteral("again.eps"));
        auto* reopened = dynamic_cast<BarcodeDataMatrixWin*>(trip.reopened);
        ASSERT_NE(reopened, nullptr);
        // Two separate comparisons: saving twice gives the same block, and that block is the one
        // the file came with, so opening and saving adds no entry and drops none.
        EXPECT_EQ(trip.resaved, trip.saved) << "the same settings block";
        EXPECT_EQ(trip.saved, SettingsBlock(written)) << "the same symbol as the file's";
        EXPECT_EQ(reopened->ContentField()->Type(), c.shown);
        const QString png = Save(reopened, QStringLiteral("FileSaveAsPNG"), QStringLiteral("again.png"));
        ASSERT_FALSE(png.isEmpty());
        const TestSupport::Decoded read = DecodePNG(png);
        EXPECT_EQ(read.text.toStdString(), c.read);
        EXPECT_EQ(read.symbologyIdentifier, c.identifier);

        // A batch from it reads element strings as the window shows them.
        reopened->VantrelStart();
        ASSERT_NE(Writer(reopened), nullptr);
        ASSERT_FALSE(Writer(reopened)->started.empty());
        EXPECT_EQ(Writer(reopened)->started.back().second, c.shown != Area::Types::PlainText);
        EditorBatch::Entry entry;
        entry.Barcode = QStringLiteral("(01)09501101530003");
        ASSERT_TRUE(BatchRow(reopened, entry));
        // The same bracketed row is written with mode 0 as text under Plain Text and with mode 2
        // as element strings otherwise, so the type worked out on opening also decides how batch
        // rows are read.
        EXPECT_EQ(Writer(reopened)->written.back()->Value(QStringLiteral("Input Mode")),
                  c.shown == Area::Types::PlainText ? "0" : "2");
        reopened->close();
    }
}

// The input type's indicator beside a document's "Input Mode" as opened in
// the window: a mode the tool refuses, shown in a row of its own, fails (no
// tick while the refusal stands) until a type of the menu is chosen; a mode
// the tool draws passes as before, text and element strings alike.
TEST_F(DataMatrixEditorTest, TheInputTypesTickPassesNoRefusedInputMode)
{
    struct Case {
        const char* mode; // the document's "Input Mode"
        bool elements;    // the encoder wrote element strings, else text
        bool refused;
    };
    const QStringList typeRows = {QStringLiteral("Auto (Recommended)"), QStringLiteral("GS1 Element Strings"),
                                  QStringLiteral("Plain Text")};
    // Holds the tick's picture from the accepted modes for comparison with the refused one, so the
    // refused case has to stay last in the list.
    std::optional<QImage> passing;
    for (const Case& c : {Case{"0", false, false}, Case{"2", true, false}, Case{"7", false, true}}) {
        SCOPED_TRACE(c.mode);
        // The encoder's own document, its input mode written over.
        ZephralDataMatrix dm;
        if (c.elements) {
            dm.SetElements({std::make_shared<GS1ElementString>("01", "09501101530003")});
        } else {
            dm.SetValue(QStringLiteral("Hello"));
        }
        QByteArray lines = dm.SymbSettings()->ToString();
        const QRegularExpression written(QStringLiteral("Input Mode: \\d+\n"));
        // Without this check a replacement that found nothing would go unnoticed, and the case
        // would run with the mode the encoder wrote.
        ASSERT_TRUE(QString::fromUtf8(lines).contains(written)) << lines.toStdString();
        lines = QString::fromUtf8(lines)
                    .replace(written, QStringLiteral("Input Mode: ") + QLatin1String(c.mode) + QLatin1Char('\n'))
                    .toUtf8();
        // The render tool judges the same lines first: exit code 0 means that it draws them, 2
        // that it refuses. The window is then held to that verdict.
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        ASSERT_EQ(tool.exitCode, c.refused ? 2 : 0) << tool.message.toStdString();
        BarcodeDataMatrixWin* editor = OpenDataMatrix(Settings(lines));
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        Area* area = editor->ContentField();
        Controls::WarningIndicator* tick = area->TypeWarningIndicator();
        EXPECT_TRUE(tick->isVisible());
        // An accepted mode shows one of the menu's three types. A refused one has none to show, so
        // its number appears in a row of its own, "7 (refused)".
        const QString row = area->TypeMenu()->SelectedRowText();
        if (!c.refused) {
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
            EXPECT_TRUE(typeRows.contains(row)) << row.toStdString();
            EXPECT_TRUE(tick->IsPass()) << "the tick as before";
            passing = tick->grab().toImage();
            editor->close();
            continue;
        }
        EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "refused";
        EXPECT_EQ(row.toStdString(), std::string(c.mode) + " (refused)");
        EXPECT_EQ(tick->VisualState(), Controls::WarningIndicator::Fail) << "no tick while refused";
        // Taken before a type is chosen, since the indicator changes with the choice. The state
        // and the picture are both checked, because a changed state alone would not show that it
        // is drawn differently.
        const QImage failing = tick->grab().toImage();
        // A type of the menu chosen ends the refusal, and the tick is back.
        area->TypeMenu()->SelectRowWithText(typeRows.front());
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        EXPECT_TRUE(tick->IsPass());
        ASSERT_TRUE(passing);
        EXPECT_NE(failing, *passing) << "the refused mode's indicator is drawn otherwise than the tick";
        EXPECT_EQ(tick->grab().toImage(), *passing) << "drawn as the valid mode's tick";
        editor->close();
    }
}

TEST_F(DataMatrixEditorTest, ClosingStoresTheInputTypeLastAndTheNextWindowShowsIt)
{
    struct Case {
        Area::Types type;
        QString typed;
        const char* stored;
        Area::Types shown;
        QString text;
    };
    for (const Case& c : {
             Case{Area::Types::Auto, QStringLiteral("Hello"), "Auto", Area::Types::Auto, QStringLiteral("Hello")},
             Case{Area::Types::PlainText, QStringLiteral("Hello"), "Plain Text", Area::Types::PlainText,
                  QStringLiteral("Hello")},
             Case{Area::Types::GS1ElementStrings, kGS1, "GS1 Element Strings", Area::Types::GS1ElementStrings, kGS1},
         }) {
        SCOPED_TRACE(c.stored);
        BarcodeDataMatrixWin* editor = OpenDataMatrix();
        Enter(editor, c.typed, c.type);
        // Row 2 is not what a new editor shows, so the "Auto + DMRE" found in the next window can
        // only have come through the store.
        editor->SizeMenu()->SetSelectedRowIndex(2);
        editor->close();
        const auto stored = BarcodeSettings::FromBase64(
            Preferences::Prefs()->StringValue(QStringLiteral("Data Matrix Settings")).toLatin1());
        ASSERT_TRUE(stored);
        // The last entry is reached by Count() - 1, which needs at least one entry.
        ASSERT_GT(stored->Count(), 0);
        EXPECT_EQ(stored->Key(stored->Count() - 1), "Editor Input Mode");
        EXPECT_EQ(stored->Value(stored->Count() - 1), c.stored);
        // Opened without settings, so type, text and size all come from what closing has just
        // stored. Closing this window stores again, but the next case enters its own content and
        // type first.
        BarcodeDataMatrixWin* next = OpenDataMatrix();
        EXPECT_EQ(next->ContentField()->Type(), c.shown);
        EXPECT_EQ(next->ContentField()->Text(), c.text);
        EXPECT_EQ(next->SizeMenu()->SelectedRowText(), "Auto + DMRE");
        next->close();
    }
}

// The input type the store keeps is the editor's alone: a new editor's files
// carry none, nor the store's entries of no Data Matrix document, and a file
// that carries one (as earlier files did) is read as the render tool reads it.
TEST_F(DataMatrixEditorTest, TheStoredInputTypeStaysInTheStoreAndAFilesIsNotRead)
{
    // Closed untouched on Auto, with entries of no Data Matrix document stored beside.
    OpenDataMatrix()->close();
    const QString key = QStringLiteral("Data Matrix Settings");
    auto stored = BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(key).toLatin1());
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->Value(QStringLiteral("Editor Input Mode")), "Auto");
    stored->Add(QStringLiteral("Zz Unknown"), QStringLiteral("7"));
    stored->Add(QStringLiteral("Editor Indicator"), QStringLiteral("1"));
    // An empty message means that the text was accepted; otherwise the windows below would open
    // without the added entries and the test would show nothing.
    ASSERT_TRUE(Preferences::SetTextWithinLimit(key, QString::fromLatin1(stored->ToBase64())).words.isEmpty());

    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    // Under Auto this text would be element strings, so it shows which type was in force: with
    // Input Mode 0 in the file it has to stay text.
    Enter(editor, QStringLiteral("(01)09501101530003"), Area::Types::PlainText);
    ASSERT_EQ(editor->ErrorMessage().toStdString(), "");
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("plain.eps"));
    ASSERT_FALSE(eps.isEmpty());
    const QByteArray block = SettingsBlock(eps);
    EXPECT_TRUE(block.contains("% Input Mode: 0\n")) << block.toStdString();
    for (const char* entry : {"Editor Input Mode", "Zz Unknown", "Editor Indicator"}) {
        EXPECT_FALSE(block.contains(entry)) << entry << " in\n" << block.toStdString();
    }
    editor->close();
    // Closing keeps the store's other entries as they were, and the input type chosen.
    stored = BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(key).toLatin1());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Value(QStringLiteral("Zz Unknown")), "7");
    EXPECT_EQ(stored->Value(QStringLiteral("Editor Indicator")), "1");
    EXPECT_EQ(stored->Value(QStringLiteral("Editor Input Mode")), "Plain Text");

    // The file as the tool reads it, and the same file with the stale entry an
    // earlier writer put beside it: plain text, drawn and written again.
    QByteArray file;
    if (QFile saved(eps); saved.open(QIODevice::ReadOnly)) file = saved.readAll();
    QByteArray stale = file;
    stale.replace("% Input Mode: 0\n", "% Input Mode: 0\n% Editor Input Mode: Auto\n");
    // Also catches a file that could not be read or that lacks the mode line: nothing would then
    // be replaced and the two would be equal.
    ASSERT_NE(stale, file);
    const ToolVerdict tool = Tool(file);
    ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
    const TestSupport::Decoded toolRead = TestSupport::DecodeOne(TestSupport::OnWhite(tool.picture, 20));
    EXPECT_EQ(toolRead.text.toStdString(), "(01)09501101530003");
    EXPECT_EQ(toolRead.symbologyIdentifier, "]d1");
    // Both files have to give the same result, with the tool's reading as the measure. The second
    // says Auto beside mode 0, and a window that followed that entry would turn the text into
    // element strings.
    for (const QByteArray& written : {file, stale}) {
        SCOPED_TRACE(written == file ? "as written" : "with the stale entry");
        const QString path = dir.filePath(QStringLiteral("written.eps"));
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(written);
        }
        auto* opened = dynamic_cast<BarcodeDataMatrixWin*>(OpenFromFileMenu(path));
        ASSERT_NE(opened, nullptr);
        clock.Advance(200);
        EXPECT_EQ(opened->ContentField()->Type(), Area::Types::PlainText);
        EXPECT_EQ(opened->ContentField()->Text(), "(01)09501101530003");
        EXPECT_EQ(opened->ErrorMessage().toStdString(), "");
        const QString again = Save(opened, QStringLiteral("FileSaveAsEPS"), QStringLiteral("again.eps"));
        const QString png = Save(opened, QStringLiteral("FileSaveAsPNG"), QStringLiteral("again.png"));
        ASSERT_FALSE(again.isEmpty()) << opened->ErrorMessage().toStdString();
        ASSERT_FALSE(png.isEmpty()) << opened->ErrorMessage().toStdString();
        // The block of the first save is the measure for both files, so the stale entry has to be
        // gone and the other lines unchanged.
        EXPECT_EQ(SettingsBlock(again), block) << "written again without the stale entry";
        const TestSupport::Decoded read = DecodePNG(png);
        EXPECT_EQ(read.text, toolRead.text);
        EXPECT_EQ(read.symbologyIdentifier, toolRead.symbologyIdentifier);
        opened->close();
    }
}

TEST_F(DataMatrixEditorTest, ResetGivesAutoEmptyContentAndSixHundredDpi)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    Enter(editor, QStringLiteral("Hello"), Area::Types::PlainText);
    // Type, content, size, factor and resolution are all moved away first, so each expectation
    // after the reset depends on the reset having worked.
    editor->SizeMenu()->SetSelectedRowIndex(10);
    editor->FactorMenu()->SetSelectedRowIndex(7);
    editor->ResolutionField()->SetText(QStringLiteral("450"));
    EXPECT_FALSE(editor->RunMenuHandler(QStringLiteral("EditResetSettings")));
    clock.Advance(200);
    EXPECT_EQ(editor->ContentField()->Type(), Area::Types::Auto);
    EXPECT_EQ(editor->ContentField()->Text(), "");
    EXPECT_EQ(editor->SizeMenu()->SelectedRowText(), "Auto");
    // A reset differs here from a first open, which shows the encoder's own 200 dpi as "Custom".
    EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "600 dpi");
    EXPECT_EQ(editor->ResolutionField()->Text(), "");
    EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "3");
    EXPECT_EQ(editor->Encoder()->DPI(), 600);
    EXPECT_EQ(editor->Encoder()->Value(), "");
    EXPECT_EQ(editor->ErrorMessage(), "\"Value\": the Data Matrix symbol has no value to draw");
}

TEST_F(DataMatrixEditorTest, SavingRightAfterTypingWritesTheNewContent)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    Type(editor->ContentField()->ContentField(), QStringLiteral("Hello"));
    // Only 20 of the 200 ms have passed, so the encoder does not hold the text yet. The save has
    // to apply it first; otherwise it would meet an empty value, which is refused.
    clock.Advance(20);
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("typed.eps"));
    ASSERT_FALSE(eps.isEmpty()) << "the typed content is applied before the save";
    auto* reopened = dynamic_cast<BarcodeDataMatrixWin*>(Reopen(eps));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Encoder()->Value(), "Hello");
}

// Element strings pasted, then pasted again over a selection with other line
// ends: the content area marks what the validator faults in the resulting
// text, as after a space typed at the end and taken back.
TEST_F(DataMatrixEditorTest, APasteOverTheContentLeavesTheMarkingOfItsText)
{
    // The third line is the faulty one: "~" is not among the characters GS1 allows in a (10)
    // value. Valid lines stand before and after it, so that a mark in the wrong place would show.
    const QStringList lines = {QStringLiteral("(01)09501101530003"), QStringLiteral("(21)SER1"),
                               QStringLiteral("(10)AB~C"), QStringLiteral("(17)251231"), QStringLiteral("(240)X")};
    const auto joined = [&lines](const char* end) { return lines.join(QLatin1String(end)); };
    QStringList mended = lines;
    mended[2] = QStringLiteral("(10)AB-C");
    // "~C" and its line end, after the first two lines with theirs (18 + 1, 8 + 1) and "(10)AB".
    const std::pair<int, int> fault{19 + 9 + 6, 3};
    // The value the lambda below returns when the field has no marks, so that a valid text can be
    // compared like the others.
    const std::pair<int, int> none{-1, 0};
    struct Case {
        const char* name;
        QString first;
        int from; // the selection in the first paste's characters; -1 all
        int length;
        QString second;
        std::pair<int, int> marked;
    };
    // Fault has the same position whichever line ends were pasted, because the field counts each
    // as one character, CR LF included. The fourth case starts at 19 + 9 = 28, where the "(10)"
    // line begins, and covers its 8 characters, the line end and the 10 of "(17)251231".
    const Case cases[] = {
        {"LF over CR LF", joined("\r\n"), -1, 0, joined("\n"), fault},
        {"CR over LF", joined("\n"), -1, 0, joined("\r"), fault},
        {"CR LF over CR", joined("\r"), -1, 0, joined("\r\n"), fault},
        {"CR LF over the faulty line and the next", joined("\n"), 28, 8 + 1 + 10,
         QStringLiteral("(10)AB~C\r\n(17)251231"), fault},
        {"a valid value", joined("\r\n"), -1, 0, mended.join(QLatin1Char('\n')), none},
    };
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    ASSERT_NE(editor, nullptr);
    Area* area = editor->ContentField();
    Platform::DesktopTextArea* field = area->ContentField();
    area->TypeMenu()->SetSelectedRowIndex(static_cast<std::int64_t>(Area::Types::GS1ElementStrings));
    // Reads the first mark only, as start and length.
    const auto marked = [field] {
        const QList<QTextEdit::ExtraSelection> marks = field->extraSelections();
        if (marks.isEmpty()) return std::make_pair(-1, 0);
        const QTextCursor& c = marks.front().cursor;
        return std::make_pair(c.selectionStart(), c.selectionEnd() - c.selectionStart());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty field, since Paste would otherwise add to the text the
        // case before left there.
        field->SetText(QString());
        Paste(field, c.first);
        clock.Advance(200);
        // Each case has to start from a marked fault, the last one too, so that its valid second
        // paste shows the mark being removed.
        ASSERT_EQ(marked(), fault);

        if (c.from < 0) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        } else {
            field->SetSelection(c.from, c.length);
        }
        Paste(field, c.second);
        clock.Advance(200);
        const std::pair<int, int> pasted = marked();
        EXPECT_EQ(pasted, c.marked);
        EXPECT_EQ(area->HasError(), c.marked != none);
        if (c.marked != none) {
            // QTextCursor gives a line end as a paragraph separator whatever was pasted, so the
            // marked text is compared with that character and not with LF.
            EXPECT_EQ(field->extraSelections().front().cursor.selectedText(),
                      QStringLiteral("~C") + QChar::ParagraphSeparator);
        }

        // Typing and deleting a space leaves the same text but makes the area validate it again.
        // Marks the paste left wrong or out of date would differ from this second pass.
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        Type(field, QStringLiteral(" "));
        QTest::keyClick(field, Qt::Key_Backspace);
        clock.Advance(200);
        EXPECT_EQ(marked(), pasted);
    }
}

TEST_F(DataMatrixEditorTest, BatchRowsInBothModesAndTheContentPutBack)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    Enter(editor, kGS1);
    editor->VantrelStart();
    ASSERT_FALSE(Writer(editor)->started.empty());
    EXPECT_EQ(Writer(editor)->started.back(), std::make_pair(false, true)) << "check digits offered, no add-on";

    struct Row {
        Area::Types type;
        const char* barcode;
        bool written;
        const char* value;    // the plain value written
        const char* elements; // the element data fields written
    };
    // The third row is refused under Auto because its check digit should be 1. The first and last
    // rows have the same text: the type alone decides whether it becomes an element string or a
    // plain value.
    for (const Row& r : {
             Row{Area::Types::Auto, "(01)09501101530003", true, "", "09501101530003"},
             Row{Area::Types::Auto, "Plain row", true, "Plain row", ""},
             Row{Area::Types::Auto, "(01)12345678901234", false, "", ""},
             Row{Area::Types::GS1ElementStrings, "(01)09501101530003(10)AB", true, "", "09501101530003,AB"},
             Row{Area::Types::PlainText, "(01)09501101530003", true, "(01)09501101530003", ""},
         }) {
        SCOPED_TRACE(r.barcode);
        editor->ContentField()->TypeMenu()->SetSelectedRowIndex(static_cast<std::int64_t>(r.type));
        // Taken after the type is chosen, because the type decides whether kGS1 is held as element
        // strings or as a value. One of the two parts is empty, so joining them covers either form
        // in one comparison.
        const QString own = Formatted(*editor->Encoder()) + editor->Encoder()->Value();
        const std::size_t before = Writer(editor)->written.size();
        EditorBatch::Entry entry;
        entry.Barcode = QString::fromLatin1(r.barcode);
        EXPECT_EQ(BatchRow(editor, entry), r.written);
        // A refused row must not reach the writer at all; a row taken adds one document.
        ASSERT_EQ(Writer(editor)->written.size(), before + (r.written ? 1 : 0));
        if (r.written) {
            const BarcodeSettings& written = *Writer(editor)->written.back();
            QStringList data;
            // The key occurs once for each element string, so the entries are walked by position
            // to collect every data field in order: "09501101530003,AB" for the fourth row.
            for (std::int64_t i = 0; i < written.Count(); ++i) {
                if (written.Key(i) == QLatin1String("Element Data Field")) data << written.Value(i);
            }
            EXPECT_EQ(data.join(QLatin1Char(',')), r.elements);
            if (data.isEmpty()) {
                EXPECT_EQ(WrittenValue(written), r.value);
            }
        }
        EXPECT_EQ(Formatted(*editor->Encoder()) + editor->Encoder()->Value(), own) << "the content is put back";
        EXPECT_EQ(editor->ContentField()->Text(), kGS1);
    }
    // The loop's last row left the type on Plain Text, so this second start reports the other
    // answer.
    editor->VantrelStart();
    EXPECT_EQ(Writer(editor)->started.back(), std::make_pair(false, false)) << "plain text takes no check digits";

    // The writer now fails on a row that is valid in itself, which tests the way back after an
    // error: the window's content has to return as it does after a row that was written.
    Writer(editor)->fail = true;
    editor->ContentField()->TypeMenu()->SetSelectedRowIndex(0);
    const QString own = Formatted(*editor->Encoder());
    EditorBatch::Entry entry;
    entry.Barcode = QStringLiteral("(01)09501101530003");
    EXPECT_FALSE(BatchRow(editor, entry));
    EXPECT_EQ(Formatted(*editor->Encoder()), own) << "also after a failed row";
}

// A batch row of faulty element strings is refused with the reason the
// content area gives for the same text, typed: the length of (01), 14 digits
// by the GS1 table, or its check digit, 3 for 0950110153000 by the weights 3
// and 1 from the right (0 + 0 + 0 + 3 + 15 + 1 + 0 + 1 + 3 + 0 + 15 + 9 + 0
// = 47). Beside each, its valid neighbour is written.
TEST_F(DataMatrixEditorTest, AFaultyBatchRowIsRefusedWithTheReasonTheAreaGives)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    const struct {
        const char* barcode;
        const char* fragment; // in the area's reason; null for a row written
    } rows[] = {
        {"(01)1234", "14"},
        {"(01)09501101530005", "3"},
        {"(01)09501101530003", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.barcode);
        const QString barcode = QString::fromLatin1(r.barcode);
        Enter(editor, barcode, Area::Types::GS1ElementStrings);
        // Read before kGS1 is entered, as the area's message belongs to the text it holds at that
        // moment.
        const QString reason = editor->ContentField()->ErrorMessage();
        // Puts valid content in the window, so that a refusal further down can only come from the
        // row.
        Enter(editor, kGS1);
        EditorBatch::Entry entry;
        entry.Barcode = barcode;
        if (r.fragment) {
            EXPECT_TRUE(reason.contains(QLatin1String(r.fragment))) << reason.toStdString();
            // The refusal is the general message followed by the area's own reason, word for word,
            // so the two places cannot drift apart unnoticed.
            ExpectRowRefused(editor, entry, QStringLiteral("Content input error. ") + reason);
            continue;
        }
        EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        const std::size_t before = Writer(editor)->written.size();
        ASSERT_TRUE(BatchRow(editor, entry));
        ASSERT_EQ(Writer(editor)->written.size(), before + 1);
        EXPECT_TRUE(Writer(editor)->written.back()->HasKey(QStringLiteral("Element Data Field")));
        EXPECT_EQ(Writer(editor)->written.back()->Value(QStringLiteral("Element Data Field")), "09501101530003");
    }
}

// A batch row is read as the content area reads the same text typed in
// Auto: a serial number and plain text as they stand, element strings in
// brackets, faulty ones, the raw form and a number in brackets that only
// looks like an identifier. Generate's check and the written row agree with
// the typed text: taken with its elements or value, or refused with the
// area's reason.
TEST_F(DataMatrixEditorTest, ABatchRowIsReadAsTheAreaReadsTheSameTextTyped)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    const char* const rows[] = {
        "590123400001",
        "Tessaly 7",
        "(01)09501101530003(10)AB",
        "(01)09501101530005",
        "(01)09501101530003",
        "0109501101530003",
        "10ABC",
        "Lot (12) 7",
        "(99)",
        "(10)AB(17)250101",
        "12 (1234) 5",
        "(abc)",
        "\u20AC (01)",
        "(01)09501101530003x",
    };
    for (const char* row : rows) {
        const QString text = QString::fromUtf8(row);
        SCOPED_TRACE(text.toStdString());
        Enter(editor, text);
        // The outcome of typing the row is recorded here and serves as the expected result for the
        // batch, so the list above needs no expected values. Both Enter calls use Auto, the type
        // under which the rows are then read.
        const QString elements = Formatted(*editor->Encoder());
        const QString value = editor->Encoder()->Value();
        const bool refused = !editor->ErrorMessage().isEmpty();
        const QString reason = editor->ContentField()->ErrorMessage();
        Enter(editor, kGS1);
        editor->VantrelStart();
        ASSERT_TRUE(Writer(editor)->check);
        EditorBatch::Entry entry;
        entry.Barcode = text;
        // Stays empty when the check takes the row and holds the message when it refuses. Only
        // InvalidArgumentException counts as a refusal; another exception ends the test as a
        // failure.
        std::optional<QString> checked;
        try {
            Writer(editor)->check(entry);
        } catch (const Platform::InvalidArgumentException& error) {
            checked = error.Message();
        }
        if (refused) {
            const QString words = QStringLiteral("Content input error. ") + reason;
            // If the check lets a faulty row pass, "taken" stands in for the missing message, so
            // the comparison fails with a readable text.
            EXPECT_EQ(checked.value_or(QStringLiteral("taken")), words);
            ExpectRowRefused(editor, entry, words);
            continue;
        }
        EXPECT_FALSE(checked) << checked.value_or(QString()).toStdString();
        const std::size_t before = Writer(editor)->written.size();
        ASSERT_TRUE(BatchRow(editor, entry));
        ASSERT_EQ(Writer(editor)->written.size(), before + 1);
        // The written document is loaded into a fresh encoder, so the comparison covers what a
        // reader of the document gets, not what the editor held while writing.
        ZephralDataMatrix read;
        read.SetSymbSettings(Writer(editor)->written.back());
        EXPECT_EQ(Formatted(read), elements);
        EXPECT_EQ(read.Value(), value);
    }
}

// Element strings the editor holds refused (a wrong check digit) come back
// whole after each row Generate checks and each row written, as the area
// still shows them; so do plain contents.
TEST_F(DataMatrixEditorTest, TheEditorsRefusedElementStringsComeBackAfterEachBatchRow)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    // The check digit should be 3, so the whole content is refused, although (10)AB is valid in
    // itself. Both parts have to come back, not just the valid one.
    const QString refused = QStringLiteral("(01)09501101530005(10)AB");
    Enter(editor, refused, Area::Types::GS1ElementStrings);
    ASSERT_EQ(Formatted(*editor->Encoder()), refused);
    ASSERT_FALSE(editor->ErrorMessage().isEmpty());
    editor->VantrelStart();
    ASSERT_TRUE(Writer(editor)->check);
    // Two valid rows and one of the wrong length, so the content is put back after a row taken as
    // well as after one refused.
    for (const char* row : {"(01)09501101530003", "(10)XY", "(01)1234"}) {
        SCOPED_TRACE(row);
        EditorBatch::Entry entry;
        entry.Barcode = QString::fromLatin1(row);
        try {
            Writer(editor)->check(entry);
        } catch (const Platform::InvalidArgumentException&) {
        }
        EXPECT_EQ(Formatted(*editor->Encoder()).toStdString(), refused.toStdString()) << "after the check";
        BatchRow(editor, entry);
        EXPECT_EQ(Formatted(*editor->Encoder()).toStdString(), refused.toStdString()) << "after the row";
        EXPECT_EQ(editor->ContentField()->Text(), refused);
    }
}

// A document in element-string mode whose value is zint's bracketed text and
// which has no element entries, as the render tool reads it: the content
// area shows its element strings, the window draws what the tool draws and
// saves the value as written; a bracketed text that reads as no valid
// element strings is refused in the tool's words, shown as written, until
// the content is typed again.
TEST_F(DataMatrixEditorTest, ABracketedValueInElementStringModeShowsAsItsElementStrings)
{
    struct Case {
        const char* value;   // zint's text, written in Base64
        const char* shown;   // the content area's text
        const char* refusal; // the tool's words; null where it draws
    };
    const Case cases[] = {
        {"[01]09501101530003", "(01)09501101530003", nullptr},
        {"[01]09501101530003[10]ABC123", "(01)09501101530003(10)ABC123", nullptr},
        {"[01]0950110153000", "(01)0950110153000",
         "the Data Matrix encoder refuses \"Value\": \"[01]0950110153000\" does not read as element strings: (01) "
         "Data field must be 14 characters."},
        // 0x3 + 9 + 5x3 + 0 + 1x3 + 1 + 0x3 + 1 + 5x3 + 3 + 0 + 0 + 0x3 = 47: check digit 3, not 4.
        {"[01]09501101530004", "(01)09501101530004",
         "the Data Matrix encoder refuses \"Value\": \"[01]09501101530004\" does not read as element strings: (01) "
         "Incorrect GS1 check digit for application identifier (01): expected 3 instead of 4."},
        {"[10]AB(1)", "(10)AB(1)",
         "the Data Matrix encoder refuses \"Value\": \"[10]AB(1)\" does not read as element strings: (10) data holds "
         "\"(\", which opens the next element in the element-string text."},
        {"[99", "[99",
         "the Data Matrix encoder refuses \"Value\": \"[99\" does not read as element strings: it takes each "
         "application identifier's digits in brackets, then its data field, as \"[01]09501101530003\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A settings block keeps the value in Base64. The encoded form is reused below to show
        // that saving leaves this line as it was.
        const QByteArray value = QByteArray(c.value).toBase64();
        const QByteArray lines = "% Symbology: Data Matrix\n% Value: " + value + "\n% Input Mode: 2\n";
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        BarcodeDataMatrixWin* editor = OpenDataMatrix(Settings(lines));
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        // Brackets become parentheses even where the element strings are faulty, so the user sees
        // what to correct. "[99" cannot be split into identifier and data and is shown unchanged.
        EXPECT_EQ(editor->ContentField()->Text().toStdString(), c.shown);
        if (c.refusal) {
            EXPECT_EQ(tool.exitCode, 2);
            EXPECT_EQ(tool.message.toStdString(), c.refusal);
            // The window takes over the tool's refusal, passed through AsShown, so the two give
            // the same reason for the same document.
            EXPECT_EQ(editor->ErrorMessage().toStdString(),
                      EditorPanel::EditorDocument::AsShown(tool.message).toStdString());
            EXPECT_TRUE(Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("refused.png")).isEmpty());
            // The content typed again ends it.
            Enter(editor, QStringLiteral("(01)09501101530003(10)ABC123"));
            clock.Advance(1000);
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
            const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("typed.png"));
            ASSERT_FALSE(png.isEmpty());
            EXPECT_EQ(DecodePNG(png).text.toStdString(), "010950110153000310ABC123");
            editor->close();
            continue;
        }
        ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
        ASSERT_FALSE(tool.picture.isNull());
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        EXPECT_EQ(Formatted(*editor->Encoder()).toStdString(), c.shown);
        const QString toolPNG = dir.filePath(QStringLiteral("tool-drawn.png"));
        // The tool's picture is saved and read by the same decoder as the editor's PNG, so a
        // difference between the two readings comes from the symbols.
        ASSERT_TRUE(tool.picture.save(toolPNG));
        const TestSupport::Decoded drawn = DecodePNG(toolPNG);
        QFile::remove(toolPNG);
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("dm.png"));
        ASSERT_FALSE(png.isEmpty());
        const TestSupport::Decoded read = DecodePNG(png);
        // Two failed readings would be equal, so the text must not be empty before the comparison
        // counts.
        EXPECT_FALSE(read.text.isEmpty());
        EXPECT_EQ(read.text, drawn.text);
        EXPECT_EQ(read.symbologyIdentifier, "]d2") << "element strings, with FNC1";
        EXPECT_EQ(read.symbologyIdentifier, drawn.symbologyIdentifier);
        // Saved with its value as written and no element entries of the window's.
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("dm.eps"));
        ASSERT_FALSE(eps.isEmpty());
        const QByteArray block = SettingsBlock(eps);
        // The value keeps its bracketed form in the saved block. Element entries beside it would
        // state the content a second time, so the next check expects none.
        EXPECT_TRUE(block.contains("% Value: " + value + "\n")) << block.toStdString();
        EXPECT_FALSE(block.contains("Element Application Identifier")) << block.toStdString();
        // A batch row stands in for it and the window's element strings come back.
        editor->VantrelStart();
        EditorBatch::Entry entry;
        // Another valid number (the sum for 0950110102091 is 43, check digit 7), different from
        // what the window holds, so a row left behind in the encoder would show in the last two
        // checks.
        entry.Barcode = QStringLiteral("(01)09501101020917");
        ASSERT_TRUE(BatchRow(editor, entry));
        ZephralDataMatrix row;
        row.SetSymbSettings(Writer(editor)->written.back());
        EXPECT_EQ(Formatted(row), "(01)09501101020917");
        EXPECT_EQ(editor->ContentField()->Text().toStdString(), c.shown);
        EXPECT_EQ(Formatted(*editor->Encoder()).toStdString(), c.shown);
        editor->close();
    }
}

} // namespace
