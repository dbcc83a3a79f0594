// The PDF417 editor on the harness: its first open and form, the content's
// 50 ms apply and its 2710-character bound, the 119 size rows and the size
// warning against libzint's symbols, loading sizes, resolutions and module
// widths, the stored defaults, Reset, files read back by zxing-cpp, the
// suggested file name and its batch rows.
#include "editors/support/EditorHarness.h"

#include "controls/WarningIndicator.h"
#include "editor/EditorToolbar.h"
#include "editors/twod/BarcodePDF417Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/MessageText.h"
#include "platform/forms/DesktopControl.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/twod/ZephralPDF417.h"

#include <QTest>
#include <QTextCursor>
#include <zint.h>

namespace {

using Indicator = Controls::WarningIndicator;

// What libzint makes of a content with requested data columns and rows (0:
// automatic): the data columns of its width (17 modules each beside 69 of
// start, stop and row indicators), its rows and its warning text.
struct ZintSymbol {
    int columns = 0;
    int rows = 0;
    QString warning;
};
// This asks libzint directly, so the tests compare the editor with an independent result. A symbol
// 103 modules wide gives (103 - 69) / 17 = 2 data columns. For a content that cannot be encoded
// the batch test reads just the warning, since the counts then describe no symbol.
ZintSymbol ZintPDF417(const QString& content, int columns, int rows)
{
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_PDF417;
    symbol->option_2 = columns;
    symbol->option_3 = rows;
    const QByteArray bytes = content.toUtf8();
    ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<int>(bytes.size()));
    // The error text is copied into a QString before the symbol that owns it is deleted.
    ZintSymbol out{(symbol->width - 69) / 17, symbol->rows, QString::fromLatin1(symbol->errtxt)};
    ZBarcode_Delete(symbol);
    return out;
}

// Timing runs on the harness clock: content applies 50 ms after an edit and the preview renders
// 100 ms after a change, so tests step the clock instead of waiting.
class PDF417EditorTest : public EditorHarness::Harness {
protected:
    // Without settings the editor starts from the stored defaults, which the last closed PDF417
    // editor left; with settings it loads those, as from a file.
    BarcodePDF417Win* OpenPDF417(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodePDF417Win*>(Open(EditorPanel::RecordOf<BarcodePDF417Win>(), std::move(settings)));
    }
    // The content put in as a paste (typing thousands of keys is slow), then the 50 ms apply.
    void Enter(BarcodePDF417Win* editor, const QString& text)
    {
        // Clearing first makes the paste replace the old content, and leaves the full character
        // limit free for the new one. An empty text stops at the clearing.
        editor->ContentField()->SetText(QString());
        if (!text.isEmpty()) Paste(editor->ContentField(), text);
        clock.Advance(50);
    }
    // The settings hold the content as Base64 of its UTF-8 bytes, which keeps line breaks and
    // letters beyond ASCII within a single settings line.
    static QString WrittenValue(const BarcodeSettings& settings)
    {
        return QString::fromUtf8(QByteArray::fromBase64(settings.Value(QStringLiteral("Value")).toLatin1()));
    }
};

TEST_F(PDF417EditorTest, FirstOpenShowsAutoFactorThreeAndTheEncodersTwoHundredDpi)
{
    BarcodePDF417Win* editor = OpenPDF417();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "PDF417");
    EXPECT_EQ(editor->Width(), 900);
    EXPECT_EQ(editor->Height(), 500);
    EXPECT_EQ(editor->MinimumWidth(), 690);
    EXPECT_EQ(editor->MinimumHeight(), 313);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    EXPECT_EQ(editor->SizeMenu()->SelectedRowText(), "Auto (Recommended)");
    EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "3");
    // 200 dpi, the encoder's own, is none of the rows.
    EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "Custom");
    EXPECT_EQ(editor->ResolutionField()->Text(), "200");
    EXPECT_EQ(editor->ContentField()->Text(), "");
    // Empty content is already an error on first open, yet the size indicator stays at Pass
    // because an automatic size has nothing to warn about.
    EXPECT_EQ(editor->ErrorMessage(), "Input is too short.");
    EXPECT_EQ(editor->SizeWarningIndicator()->VisualState(), Indicator::Pass);
    EXPECT_EQ(Renders(editor), 1);
    EXPECT_EQ(editor->focusWidget(), editor->ContentField());
    EXPECT_EQ(editor->Encoder()->DPI(), 200);
    // Factor 3 times the 0.254 mm step.
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.762);

    // The four captions share the name LabelTxt and are told apart by index; -1 stands for a
    // control that has its name to itself. A width of -1 leaves the size unchecked, as for the
    // indicator.
    struct Placed {
        const char* name;
        std::int64_t index;
        int left, top, width, height, tab;
        const char* text; // a label's caption
    };
    for (const Placed& p : {
             Placed{"LabelTxt", 0, 20, 14, 100, 16, 1, "Size"},
             Placed{"SizeMenu", -1, 20, 33, 174, 20, 2, nullptr},
             Placed{"SizeWarningIndicator", -1, 202, 33, -1, -1, 3, nullptr},
             Placed{"LabelTxt", 1, 20, 65, 100, 16, 4, "Content"},
             Placed{"ValueField", -1, 20, 83, 265, 91, 5, nullptr},
             Placed{"Separator1", -1, 20, 186, 265, 4, 6, nullptr},
             Placed{"LabelTxt", 2, 20, 202, 150, 16, 7, "Output Device Resolution"},
             Placed{"ResolutionMenu", -1, 20, 221, 100, 20, 8, nullptr},
             Placed{"ResolutionField", -1, 132, 220, 50, 22, 9, nullptr},
             Placed{"ResolutionUnitTxt", -1, 194, 221, 25, 20, 10, "dpi"},
             Placed{"LabelTxt", 3, 20, 254, 60, 16, 11, "Factor"},
             Placed{"FactorMenu", -1, 20, 273, 60, 20, 12, nullptr},
             Placed{"Preview", -1, 305, 0, 595, 500, 0, nullptr},
         }) {
        // The index belongs in the trace because the name alone would not say which LabelTxt
        // failed.
        SCOPED_TRACE(std::string(p.name) + " " + std::to_string(p.index));
        auto* control = Platform::AsControl(editor->ControlObject(QString::fromLatin1(p.name), p.index));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Left(), p.left);
        EXPECT_EQ(control->Top(), p.top);
        if (p.width >= 0) {
            EXPECT_EQ(control->Width(), p.width);
            EXPECT_EQ(control->Height(), p.height);
        }
        EXPECT_EQ(control->TabIndex(), p.tab);
        if (p.text) {
            auto* label = dynamic_cast<Platform::DesktopLabel*>(control);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->Text(), p.text);
        }
    }
    EditorHarness::ExpectKeyboardOrder(*editor, {QStringLiteral("SizeMenu"), QStringLiteral("ValueField"),
                                                 QStringLiteral("ResolutionMenu"), QStringLiteral("FactorMenu")});

    // Only the preview follows the window; at the minimum it is 385 by 313.
    editor->SetContentSize(690, 313);
    auto* preview = Platform::AsControl(editor->ControlObject(QStringLiteral("Preview")));
    EXPECT_EQ(preview->Width(), 385);
    EXPECT_EQ(preview->Height(), 313);
    EXPECT_EQ(editor->FactorMenu()->Top(), 273);
    EXPECT_EQ(editor->ContentField()->Height(), 91);
}

TEST_F(PDF417EditorTest, TypingAppliesOnce50msAfterTheLastKeyAsTypedAndPreviews100msLater)
{
    BarcodePDF417Win* editor = OpenPDF417();
    const int renders = Renders(editor);
    // Keys come 40 ms apart, inside the 50 ms wait, so each one starts the wait again and no
    // partial word is applied.
    for (const QChar c : QStringLiteral("Hi  there")) {
        Type(editor->ContentField(), c);
        clock.Advance(40);
    }
    // The loop already spent 40 ms after the last key. With these 9 it is 49 ms and the encoder is
    // still empty; the next millisecond completes the 50.
    clock.Advance(9);
    EXPECT_EQ(editor->Encoder()->Value(), "");
    clock.Advance(1);
    EXPECT_EQ(editor->Encoder()->Value(), "Hi  there") << "no filter, no trimming";
    EXPECT_EQ(editor->ErrorMessage(), "");
    // Applying the content does not render by itself; the preview follows on its own delay.
    EXPECT_EQ(Renders(editor), renders);
    ExpectOneRenderLater(editor);

    // The Tab key moves on and types nothing.
    Type(editor->ContentField(), QStringLiteral("\t"));
    // A tab character taken into the field would reach the encoder after this wait.
    clock.Advance(50);
    EXPECT_EQ(editor->Encoder()->Value(), "Hi  there");
}

TEST_F(PDF417EditorTest, TheContentTakes2710CharactersFromKeysAndPastesButLoadsWhole)
{
    BarcodePDF417Win* editor = OpenPDF417();
    // The text is filled exactly to the limit, so a single further key is the first one past it.
    const QString full(BarcodePDF417Win::ContentLimit, QLatin1Char('7'));
    editor->ContentField()->SetText(full);
    // The cursor goes to the end so that the key would append, with no selection it could replace.
    editor->ContentField()->moveCursor(QTextCursor::End);
    Type(editor->ContentField(), QStringLiteral("8"));
    EXPECT_EQ(editor->ContentField()->Text(), full) << "the 2711th key is refused";

    Enter(editor, QString(3000, QLatin1Char('1')));
    // The literal 2710 also pins the value of ContentLimit, which the first half of the test takes
    // from the class.
    EXPECT_EQ(editor->ContentField()->Text().size(), 2710) << "a paste is cut";
    EXPECT_EQ(editor->Encoder()->Value(), QString(2710, QLatin1Char('1')));

    // A file's content is not cut, and an edit may shorten it.
    const QString loaded(2800, QLatin1Char('2'));
    auto settings = Settings("% Symbology: PDF417\n% Value: " + loaded.toUtf8().toBase64() + "\n");
    BarcodePDF417Win* opened = OpenPDF417(settings);
    EXPECT_EQ(opened->ContentField()->Text(), loaded);
    EXPECT_EQ(opened->Encoder()->Value(), loaded);
    opened->ContentField()->moveCursor(QTextCursor::End);
    Type(opened->ContentField(), QStringLiteral("3"));
    EXPECT_EQ(opened->ContentField()->Text(), loaded) << "but not lengthen it";
    // 2799 is still over the limit: the bound refuses growth and does not demand that an edit
    // bring the content under 2710.
    QTest::keyClick(opened->ContentField(), Qt::Key_Backspace);
    EXPECT_EQ(opened->ContentField()->Text().size(), 2799);
}

TEST_F(PDF417EditorTest, The119SizeRowsAskForColumnsOrRows)
{
    BarcodePDF417Win* editor = OpenPDF417();
    Platform::DesktopPopupMenu* menu = editor->SizeMenu();
    // One automatic row, 30 for 1 to 30 columns and 88 for 3 to 90 rows make 119.
    ASSERT_EQ(menu->RowCount(), 119);
    struct Row {
        int row;
        const char* text;
        std::int64_t columns, rows;
    };
    // The samples sit at the ends of both ranges. Up to 30 a row's index is its column count; from
    // 31 on the row count is the index less 28, so 31 asks for 3 rows and 118 for 90. A count of 0
    // means automatic.
    for (const Row& r :
         {Row{0, "Auto (Recommended)", 0, 0}, Row{1, "1 Columns", 1, 0}, Row{5, "5 Columns", 5, 0},
          Row{30, "30 Columns", 30, 0}, Row{31, "3 Rows", 0, 3}, Row{37, "9 Rows", 0, 9}, Row{118, "90 Rows", 0, 90}}) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(menu->RowTextAt(r.row).toStdString(), r.text);
        // The size reaches the encoder at once, without a step of the clock, unlike typed content.
        menu->SetSelectedRowIndex(r.row);
        EXPECT_EQ(editor->Encoder()->OptionColumns(), r.columns);
        EXPECT_EQ(editor->Encoder()->OptionRows(), r.rows);
    }
    // A column row after a row row asks for automatic rows.
    menu->SetSelectedRowIndex(40);
    menu->SetSelectedRowIndex(12);
    EXPECT_EQ(editor->Encoder()->OptionColumns(), 12);
    EXPECT_EQ(editor->Encoder()->OptionRows(), 0);
    // No row selected leaves the size; the rest still applies.
    menu->SetSelectedRowIndex(-1);
    Enter(editor, QStringLiteral("Hello"));
    EXPECT_EQ(editor->Encoder()->OptionColumns(), 12);
    EXPECT_EQ(editor->Encoder()->Value(), "Hello");
}

TEST_F(PDF417EditorTest, TheSizeWarningFollowsWhatZintMade)
{
    BarcodePDF417Win* editor = OpenPDF417();
    // 300 letters are too many for one column or for three rows, so libzint has to enlarge both
    // requests, while 30 columns hold them.
    const QString many(300, QLatin1Char('A'));
    struct Case {
        QString content;
        const char* row;
        int columns, rows; // requested
        Indicator::VisualStates state;
        const char* zintWarning; // what libzint says it did
    };
    // The automatic case has to come last: it expects the indicator to keep the message that the
    // "30 Columns" case before it set.
    for (const Case& c : {
             Case{QStringLiteral("Hello"), "5 Columns", 5, 0, Indicator::Warning, ""},
             Case{many, "1 Columns", 1, 0, Indicator::Fail, "Warning 748: Columns increased from 1 to 2"},
             Case{many, "3 Rows", 0, 3, Indicator::Fail, "Warning 746: Rows increased from 3 to 6"},
             Case{many, "30 Columns", 30, 0, Indicator::Warning, ""},
             Case{many, "Auto (Recommended)", 0, 0, Indicator::Pass, ""},
         }) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.content.size()));
        Enter(editor, c.content);
        editor->SizeMenu()->SelectRowWithText(QString::fromLatin1(c.row));
        // The expected counts come from libzint for the same content and request, and its own
        // warning text confirms that the case really enlarges the symbol, or does not.
        const ZintSymbol zint = ZintPDF417(c.content, c.columns, c.rows);
        EXPECT_EQ(zint.warning.toStdString(), c.zintWarning);
        Indicator* indicator = editor->SizeWarningIndicator();
        EXPECT_EQ(indicator->VisualState(), c.state);
        // The indicator stays visible even at Pass; its state changes, not its presence.
        EXPECT_TRUE(indicator->isVisible());
        if (c.state == Indicator::Warning) {
            EXPECT_EQ(indicator->Message(), "Automatic Size Recommended");
            EXPECT_EQ(indicator->Explanation(), BarcodePDF417Win::FixedSizeExplanation());
        } else if (c.state == Indicator::Fail) {
            // The message names the direction that was asked for: one column requested and two
            // made gives "2 Columns", three rows requested and six made gives "6 Rows".
            const QString size = c.columns ? QString::number(zint.columns) + QStringLiteral(" Columns")
                                           : QString::number(zint.rows) + QStringLiteral(" Rows");
            EXPECT_EQ(indicator->Message(), QStringLiteral("Increased to ") + size + QStringLiteral(" to Fit Content"));
            EXPECT_EQ(indicator->Explanation(), BarcodePDF417Win::ChangedSizeExplanation());
        } else {
            EXPECT_EQ(indicator->Message(), "Automatic Size Recommended") << "the last texts stay, unshown";
        }
    }
    EXPECT_TRUE(BarcodePDF417Win::FixedSizeExplanation().contains(QStringLiteral("the \"Auto\" size")));

    // A loaded size that zint changes shows at once.
    auto settings = Settings("% Symbology: PDF417\n% Option 2: 1\n% Value: " + many.toUtf8().toBase64() + "\n");
    // No edit and no clock step follow the opening, so the Fail state must come from loading
    // itself.
    BarcodePDF417Win* loaded = OpenPDF417(settings);
    EXPECT_EQ(loaded->SizeMenu()->SelectedRowText(), "1 Columns");
    EXPECT_EQ(loaded->SizeWarningIndicator()->VisualState(), Indicator::Fail);
    EXPECT_EQ(loaded->SizeWarningIndicator()->Message(), "Increased to 2 Columns to Fit Content");
}

// The message's word and counts for both directions, with the numbers of the
// editor's description (the menu asks for one count at a time; a file may ask for both).
TEST_F(PDF417EditorTest, TheSizeWarningsWordsAndCounts)
{
    // The first pair is the requested size, with 0 for automatic, and the second pair is what the
    // symbol got.
    struct Case {
        int columns, rows, actualColumns, actualRows;
        const char* message;
    };
    // An automatic count cannot have changed, so 0 by 40 becoming 4 by 35 speaks of rows alone. An
    // actual count of 0 is not taken as a decrease: 5 asked and 0 made keeps the plain advice.
    // With both counts asked, one up and one down reads "Changed", two in the same direction name
    // that direction with both numbers, and if one count held, the message names the other.
    for (const Case& c : {
             Case{0, 0, 7, 12, ""},
             Case{5, 0, 5, 9, "Automatic Size Recommended"},
             Case{5, 0, 7, 9, "Increased to 7 Columns to Fit Content"},
             Case{0, 40, 4, 35, "Decreased to 35 Rows to Fit Content"},
             Case{5, 0, 0, 9, "Automatic Size Recommended"},
             Case{10, 20, 12, 18, "Changed to 12\u00D718 to Fit Content"},
             Case{10, 20, 12, 22, "Increased to 12\u00D722 to Fit Content"},
             Case{10, 20, 8, 18, "Decreased to 8\u00D718 to Fit Content"},
             Case{10, 20, 10, 18, "Decreased to 18 Rows to Fit Content"},
         }) {
        EXPECT_EQ(BarcodePDF417Win::SizeWarning(c.columns, c.rows, c.actualColumns, c.actualRows).toStdString(),
                  c.message);
    }
}

TEST_F(PDF417EditorTest, LoadingSelectsTheSizeResolutionAndFactorRows)
{
    // The field is empty for the resolutions that have a row of their own; it carries a number
    // just when the menu shows "Custom".
    struct Case {
        const char* lines;
        const char* size;
        const char* resolution;
        const char* field;
        const char* factor;
    };
    // A module width becomes a factor by dividing by 0.254 mm: 2.032 gives 8, and 0.3 gives 1.181,
    // which is shown in place of the nearest whole factor. A file without a width shows 3, and a
    // resolution of 0 comes up as 300 dpi.
    for (const Case& c : {
             Case{"% Option 2: 5\n% Output DPI: 600\n", "5 Columns", "600 dpi", "", "3"},
             Case{"% Option 3: 10\n% Output DPI: 450\n", "10 Rows", "Custom", "450", "3"},
             // Sizes no row holds stand in rows of their own.
             Case{"% Option 2: 5\n% Option 3: 10\n", "5 Columns, 10 Rows", "Custom", "200", "3"},
             // 0.3 mm in modules of 0.254 mm, kept.
             Case{"% Output DPI: 0\n% X-Dimension: 0.3 mm\n", "Auto (Recommended)", "300 dpi", "", "1.181"},
             Case{"% X-Dimension: 0.254 mm\n% Output DPI: 1200\n", "Auto (Recommended)", "1200 dpi", "", "1"},
             Case{"% X-Dimension: 2.032 mm\n", "Auto (Recommended)", "Custom", "200", "8"},
             Case{"% Factor: 5\n", "Auto (Recommended)", "Custom", "200", "5"},
         }) {
        SCOPED_TRACE(c.lines);
        BarcodePDF417Win* editor = OpenPDF417(Settings(QByteArray("% Symbology: PDF417\n") + c.lines));
        EXPECT_EQ(editor->SizeMenu()->SelectedRowText(), c.size);
        EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), c.resolution);
        EXPECT_EQ(editor->ResolutionField()->Text(), c.field);
        EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), c.factor);
        // The apply that follows writes what the rows show.
        const ZephralPDF417& pdf = *editor->Encoder();
        const QString factor = QString::fromLatin1(c.factor);
        // The odd width must stay 0.3 mm exactly. Computing it back from the rounded text would
        // give 1.181 * 0.254 = 0.299974.
        EXPECT_DOUBLE_EQ(pdf.XDimension(), factor.contains(u'.') ? 0.3 : factor.toInt() * 0.254);
        if (QString::fromLatin1(c.size).startsWith(QLatin1String("Auto"))) {
            EXPECT_EQ(pdf.OptionColumns() + pdf.OptionRows(), 0);
        }
        editor->close();
    }
}

TEST_F(PDF417EditorTest, TheModuleSizeRowsAndACustomResolutionOfNothing)
{
    BarcodePDF417Win* editor = OpenPDF417();
    // With content in place the error message is empty, so the check further down can tell whether
    // 0 dpi brings an error of its own.
    Enter(editor, QStringLiteral("Hello"));
    ASSERT_EQ(editor->FactorMenu()->RowCount(), 9);
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(editor->FactorMenu()->RowTextAt(n - 1), QString::number(n));
        // The tag is the module width in millimetres and not the factor itself; row 4, factor 5,
        // carries 1.27.
        EXPECT_DOUBLE_EQ(editor->FactorMenu()->RowTagAt(n - 1).toDouble(), n * 0.254);
        editor->FactorMenu()->SetSelectedRowIndex(n - 1);
        EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), n * 0.254);
    }
    // "Custom" with an empty field writes 0 dpi; the symbol still previews.
    editor->ResolutionMenu()->SetSelectedRowIndex(3);
    // Row 3 is "Custom", after 300, 600 and 1200 dpi, and the field accepts input just for it.
    EXPECT_TRUE(editor->ResolutionField()->Enabled());
    editor->ResolutionField()->SetText(QString());
    EXPECT_EQ(editor->Encoder()->DPI(), 0);
    EXPECT_EQ(editor->ErrorMessage(), "");
    // The clock has stood still since the content was entered, so the nine factors and the
    // resolution edits are all waiting together, and a single render covers them.
    const int renders = Renders(editor);
    clock.Advance(100);
    EXPECT_EQ(Renders(editor), renders + 1);
    editor->ResolutionMenu()->SetSelectedRowIndex(1);
    EXPECT_FALSE(editor->ResolutionField()->Enabled());
    EXPECT_EQ(editor->Encoder()->DPI(), 600);
}

TEST_F(PDF417EditorTest, SavingRightAfterTypingWritesTheNewContent)
{
    BarcodePDF417Win* editor = OpenPDF417();
    Type(editor->ContentField(), QStringLiteral("Typed"));
    // 20 ms is short of the 50 ms wait, so the typed text is still pending when the save begins.
    clock.Advance(20);
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("typed.eps"));
    ASSERT_FALSE(eps.isEmpty()) << "the typed content is applied before the save";
    auto* reopened = dynamic_cast<BarcodePDF417Win*>(Reopen(eps));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Encoder()->Value(), "Typed");
}

TEST_F(PDF417EditorTest, ClosingStoresTheDefaultsAndResetGivesSixHundredDpi)
{
    BarcodePDF417Win* first = OpenPDF417();
    Enter(first, QStringLiteral("Stored content"));
    // Index 40 is "12 Rows", index 5 below is factor 6 and index 2 is 1200 dpi. None of them is a
    // first-open value, so finding them again proves that they were stored.
    first->SizeMenu()->SetSelectedRowIndex(40);
    first->FactorMenu()->SetSelectedRowIndex(5);
    first->ResolutionMenu()->SetSelectedRowIndex(2);
    first->close();
    const auto stored = Preferences::PDF417_Settings();
    ASSERT_TRUE(stored);
    EXPECT_EQ(WrittenValue(*stored), "Stored content");
    EXPECT_EQ(stored->Value(QStringLiteral("Option 3")), "12");

    // No settings are passed, so what this editor shows comes from the stored defaults.
    BarcodePDF417Win* next = OpenPDF417();
    EXPECT_EQ(next->ContentField()->Text(), "Stored content");
    EXPECT_EQ(next->SizeMenu()->SelectedRowText(), "12 Rows");
    EXPECT_EQ(next->FactorMenu()->SelectedRowText(), "6");
    EXPECT_EQ(next->ResolutionMenu()->SelectedRowText(), "1200 dpi");

    // Holding the old layer keeps it alive, so the new layer cannot land at the same address and
    // make the comparison below misleading.
    const std::shared_ptr<ArtisticLayer> before = next->GetFinishing();
    // A custom 720 dpi fills the field first, so that Reset has something to clear there.
    next->ResolutionMenu()->SetSelectedRowIndex(3);
    next->ResolutionField()->SetText(QStringLiteral("720"));
    EXPECT_FALSE(next->RunMenuHandler(QStringLiteral("EditResetSettings")));
    // Content changes apply after a delay; this lets the emptied field reach the encoder before
    // the checks.
    clock.Advance(50);
    EXPECT_NE(next->GetFinishing(), before);
    EXPECT_EQ(next->SizeMenu()->SelectedRowText(), "Auto (Recommended)");
    EXPECT_EQ(next->ContentField()->Text(), "");
    EXPECT_EQ(next->ResolutionMenu()->SelectedRowText(), "600 dpi");
    EXPECT_EQ(next->ResolutionField()->Text(), "");
    EXPECT_EQ(next->FactorMenu()->SelectedRowText(), "3");
    // Reset gives 600 dpi, not the 200 of a first open.
    EXPECT_EQ(next->Encoder()->DPI(), 600);
    EXPECT_EQ(next->Encoder()->OptionRows(), 0);
    EXPECT_EQ(next->ErrorMessage(), "Input is too short.");
    EXPECT_EQ(WrittenValue(*Preferences::PDF417_Settings()), "Stored content") << "Reset stores nothing";
    next->close();
    // The reset state becomes the stored default when the editor closes, as any other state would.
    EXPECT_EQ(WrittenValue(*Preferences::PDF417_Settings()), "");
}

TEST_F(PDF417EditorTest, ItsPNGsReadBackAtBothResolutionsAndItsEPSReopens)
{
    BarcodePDF417Win* editor = OpenPDF417();
    // The contents cover plain text, a line break, an accented letter with the euro sign, which
    // Latin-1 lacks, and a long run of digits. Each must come back from the symbol unchanged.
    for (const QString& content : {QStringLiteral("Hello, PDF417"), QStringLiteral("line one\nline two"),
                                   QStringLiteral("h\u00E9llo \u20AC"), QString(500, QLatin1Char('9'))}) {
        Enter(editor, content);
        ASSERT_EQ(editor->ErrorMessage(), "");
        // Rows 0 and 1 are 300 and 600 dpi.
        for (const int row : {0, 1}) {
            SCOPED_TRACE(content.left(20).toStdString() + " " + editor->ResolutionMenu()->RowTextAt(row).toStdString());
            editor->ResolutionMenu()->SetSelectedRowIndex(row);
            const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("pdf.png"));
            ASSERT_FALSE(png.isEmpty());
            const TestSupport::Decoded read = DecodePNG(png);
            EXPECT_EQ(read.format, "PDF417");
            EXPECT_EQ(read.text, content);
        }
    }

    // Size, factor and resolution are all moved off their defaults, so the reopened editor cannot
    // match by showing default rows.
    Enter(editor, QStringLiteral("Reopened"));
    editor->SizeMenu()->SelectRowWithText(QStringLiteral("4 Columns"));
    editor->FactorMenu()->SetSelectedRowIndex(4);
    editor->ResolutionMenu()->SetSelectedRowIndex(2);
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("pdf.eps"));
    ASSERT_FALSE(eps.isEmpty());
    auto* reopened = dynamic_cast<BarcodePDF417Win*>(Reopen(eps));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->ContentField()->Text(), "Reopened");
    EXPECT_EQ(reopened->SizeMenu()->SelectedRowText(), "4 Columns");
    EXPECT_EQ(reopened->FactorMenu()->SelectedRowText(), "5");
    EXPECT_EQ(reopened->ResolutionMenu()->SelectedRowText(), "1200 dpi");
}

TEST_F(PDF417EditorTest, SaveAsProposesTheContentAsAFileName)
{
    BarcodePDF417Win* editor = OpenPDF417();
    Enter(editor, QStringLiteral("a/b\nc:d"));
    // The editor hands over the raw content; the slash, line break and colon disappear later, in
    // the name that the dialog is given.
    EXPECT_EQ(editor->GetSuggestedFileName(), "a/b\nc:d") << "the content unchanged";
    // The name passed here is the one the file is saved under. The proposal is read from the
    // recorded dialog afterwards.
    Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("named.eps"));
    ASSERT_FALSE(dialogs->FileDialogs().empty());
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "abcd.eps");
}

TEST_F(PDF417EditorTest, BatchRowsTakeTheChosenSizeAndAnUnencodableRowFails)
{
    BarcodePDF417Win* editor = OpenPDF417();
    Enter(editor, QStringLiteral("Own"));
    editor->VantrelStart();
    ASSERT_FALSE(Writer(editor)->started.empty());
    EXPECT_EQ(Writer(editor)->started.back(), std::make_pair(false, false)) << "no add-on, no element strings";

    // The size options of another row than the menu's are replaced by the menu's choice.
    editor->SizeMenu()->SelectRowWithText(QStringLiteral("5 Columns"));
    // The encoder is changed behind the menu's back: the menu says 5 columns while the encoder
    // asks for 20 rows. The written files must show 5 and 0.
    editor->Encoder()->SetOptionColumns(0);
    editor->Encoder()->SetOptionRows(20);
    struct Row {
        QString barcode;
        bool written;
    };
    // "A" and "a" show that letter case survives. The empty row and the long one fail for
    // different reasons: two letters share a codeword, so 2000 need about 1000, more than the 928
    // a PDF417 symbol can hold at any size. The "C" at the end shows that the batch still writes
    // after failures.
    for (const Row& r : {Row{QStringLiteral("A"), true}, Row{QStringLiteral("a"), true}, Row{QString(), false},
                         Row{QString(2000, QLatin1Char('Z')), false}, Row{QStringLiteral("C"), true}}) {
        SCOPED_TRACE(r.barcode.left(10).toStdString());
        // Counting from here attributes a written file or a message to this row and not to earlier
        // ones.
        const std::size_t before = Writer(editor)->written.size();
        const std::size_t messages = dialogs->Messages().size();
        EditorBatch::Entry entry;
        entry.Barcode = r.barcode;
        EXPECT_EQ(BatchRow(editor, entry), r.written);
        // This has to stop the test on a mismatch, because back() below would otherwise read
        // another row's file.
        ASSERT_EQ(Writer(editor)->written.size(), before + (r.written ? 1 : 0));
        if (r.written) {
            const BarcodeSettings& written = *Writer(editor)->written.back();
            EXPECT_EQ(WrittenValue(written), r.barcode) << "with its own letters";
            EXPECT_EQ(written.Value(QStringLiteral("Option 2")), "5");
            EXPECT_EQ(written.Value(QStringLiteral("Option 3")), "0");
        } else {
            // libzint's verdict on the row, as the encoder words it.
            const ZintSymbol zint = ZintPDF417(r.barcode, 5, 0);
            // libzint refuses the content too, with an error and not a mere warning about a
            // changed size.
            EXPECT_TRUE(zint.warning.startsWith(QLatin1String("Error"))) << zint.warning.toStdString();
            ASSERT_EQ(dialogs->Messages().size(), messages + 1);
            EXPECT_EQ(dialogs->Messages().back().Message,
                      QStringLiteral("Barcode Vantrel\n\nAn error occurred while generating value %1.\n\n%2")
                          .arg(Platform::QuotedInMessage(r.barcode), r.barcode.isEmpty()
                                                                         ? QStringLiteral("Input is too short.")
                                                                         : ZephralPDF417::OversizeText()));
        }
        // The batch borrows the encoder for the row's value, so the editor's own content has to
        // return after success and failure alike.
        EXPECT_EQ(editor->Encoder()->Value(), "Own") << "the content is put back";
        EXPECT_EQ(editor->ContentField()->Text(), "Own");
        EXPECT_EQ(editor->ErrorMessage(), "");
    }

    // No row selected: each file keeps the encoder's size options.
    editor->SizeMenu()->SetSelectedRowIndex(-1);
    // With the menu cleared there is no choice to impose, so these 20 rows must reach the file.
    editor->Encoder()->SetOptionRows(20);
    EditorBatch::Entry entry;
    entry.Barcode = QStringLiteral("D");
    EXPECT_TRUE(BatchRow(editor, entry));
    EXPECT_EQ(Writer(editor)->written.back()->Value(QStringLiteral("Option 3")), "20");

    // The entry encodes, as the write just before showed, so the refusal here can come from the
    // writer alone.
    Writer(editor)->fail = true;
    EXPECT_FALSE(BatchRow(editor, entry));
    EXPECT_EQ(editor->Encoder()->Value(), "Own") << "also after a failed write";
}

} // namespace
