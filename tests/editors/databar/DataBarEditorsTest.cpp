// The five fixed-length DataBar editors on the harness, as tables over the
// five: the fresh window, the typed value, the bar-height rows counted in X,
// loading, the stored defaults and Reset, files (the PNG read by zxing-cpp,
// Limited's compared with libzint module by module), the batch rows and the
// redraw on activation. Check digits come from libzint's human-readable
// text or from the GS1 examples.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editors/databar/BarcodeDataBarLimitedWin.h"
#include "editors/databar/BarcodeDataBarOmnidirectionalWin.h"
#include "editors/databar/BarcodeDataBarStackedOmnidirectionalWin.h"
#include "editors/databar/BarcodeDataBarStackedWin.h"
#include "editors/databar/BarcodeDataBarTruncatedWin.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/databar/DataBarEncoder.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <zint.h>

namespace {

// One row of the table the tests loop over. A kind with rows 0 has no bar-height menu; its height
// texts are empty, and the tests branch on rows before they use them.
struct Kind {
    const char* name;
    // A function rather than a record, so that each OpenKind builds its own. The refused GTIN-13
    // test also calls it to find the preference key under which the editor's defaults are stored.
    EditorPanel::EditorRecord (*record)();
    int zintSymbology;
    // The bar-height menu: its row count (0 for none), its first and last
    // counted rows, the encoder's minimum.
    int rows;
    // The height test parses this text after cutting one character from its end, so it must be a
    // plain number followed by a single X.
    const char* first;
    const char* last;
    // In X. Loading exactly this height selects Auto, even for DataBar Limited, whose minimum of
    // 10 lies below its first counted row of 33X.
    double minimum;
    // A custom height above the minimum as a load shows it, and as the
    // settings write it (to eight decimals).
    const char* custom;
    // The number of the custom text with eight decimals and the unit, as the settings are expected
    // to hold it after the field is edited and after an EPS is opened again.
    const char* customStored;
    // True for the editor with an indicator menu and a 13-digit field. The GTIN-14 tests skip it,
    // since both its field and its encoder's value follow other rules.
    bool limited;
};

// The order matters: the tests reach DataBar Limited as kKinds[4], so a new row belongs after it
// or those indexes must change. The row counts are Auto, one row for each X from first to last,
// and Custom: 33X to 99X is 67 rows, and 67 + 2 = 69.
const Kind kKinds[] = {
    {"DataBar Omnidirectional", EditorPanel::RecordOf<BarcodeDataBarOmnidirectionalWin>, BARCODE_DBAR_OMN, 69, "33X",
     "99X", 33, "50.500", "50.50000000X", false},
    {"DataBar Truncated", EditorPanel::RecordOf<BarcodeDataBarTruncatedWin>, BARCODE_DBAR_OMN, 23, "13X", "33X", 13,
     "20.500", "20.50000000X", false},
    {"DataBar Stacked", EditorPanel::RecordOf<BarcodeDataBarStackedWin>, BARCODE_DBAR_STK, 0, "", "", 0, "", "", false},
    {"DataBar Stacked Omnidirectional", EditorPanel::RecordOf<BarcodeDataBarStackedOmnidirectionalWin>,
     BARCODE_DBAR_OMNSTK, 141, "69X", "207X", 69, "100.500", "100.50000000X", false},
    {"DataBar Limited", EditorPanel::RecordOf<BarcodeDataBarLimitedWin>, BARCODE_DBAR_LTD, 20, "33X", "50X", 10,
     "40.500", "40.50000000X", true},
};

// The 14 digits libzint prints under the symbol for these digits (it adds the check digit).
QString ZintGTIN(int symbology, const QByteArray& digits)
{
    // The symbol is owned here and has to live until its text is copied into the QString; there is
    // one way out, and it passes ZBarcode_Delete.
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    const int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(digits.constData()),
                                   static_cast<int>(digits.size()));
    // Codes below ZINT_ERROR are success or warnings, and those still leave a text. An error gives
    // an empty string, which the loading test relies on as "libzint refuses it too".
    QString text = rc < ZINT_ERROR ? QString::fromLatin1(reinterpret_cast<const char*>(symbol->text)) : QString();
    ZBarcode_Delete(symbol);
    // Cuts the application identifier so that the result compares directly with the encoder's
    // 14-digit value: "(01)14006381333938" becomes "14006381333938".
    return text.startsWith(QLatin1String("(01)")) ? text.mid(4) : text;
}

// Adds to the harness the few steps that these editors share. The clock, the dialogs and the
// preferences come from the harness, and the tests move time forward themselves instead of
// waiting.
class DataBarEditorsTest : public EditorHarness::Harness {
protected:
    // Without settings the window starts from the defaults stored for that editor, so a window
    // opened after another of its kind was closed shows what that one left. With settings it shows
    // the loaded document.
    StandardEditorWindow* OpenKind(const Kind& kind, std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return Open(kind.record(), std::move(settings));
    }
    // The cast to a reference throws std::bad_cast if the editor holds another encoder, so a test
    // stops there instead of reading a value from the wrong type.
    static DataBar::DataBarEncoder& Encoder(const StandardEditorWindow* editor)
    {
        return dynamic_cast<DataBar::DataBarEncoder&>(*editor->Barcode());
    }
    // Looked up by control name. The tests call it for DataBar Limited alone, and the opening test
    // asserts that the menu exists before it reads its rows.
    static Platform::DesktopPopupMenu* Indicator(const StandardEditorWindow* editor)
    {
        return editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("IndicatorMenu"));
    }
    // Replaces the field's text by keystrokes. It clears the field first so that the new keys do
    // not join the old text, then moves the clock by the 50 ms after which typed text reaches the
    // encoder; without that step the encoder would still hold the earlier value.
    void Retype(StandardEditorWindow* editor, const QString& text)
    {
        editor->ValueField()->SetText(QString());
        Type(editor->ValueField(), text);
        clock.Advance(50);
    }
    // Builds a settings document whose symbology line comes from the table. The lines passed in
    // must have the same form, a percent sign, a key and a value, each ended by a newline, as in
    // "% Value: 0950110153000\n".
    std::shared_ptr<BarcodeSettings> Stored(const Kind& kind, const QByteArray& lines)
    {
        return Settings("% Symbology: " + QByteArray(kind.name) + "\n" + lines);
    }
};

TEST_F(DataBarEditorsTest, EachOpensWithItsTitleToolbarAndAFreshEncoder)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        StandardEditorWindow* editor = OpenKind(kind);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Title(), kind.name);
        EXPECT_EQ(editor->Width(), 900);
        EXPECT_EQ(editor->Height(), 500);
        EXPECT_EQ(editor->MinimumWidth(), 690);
        EXPECT_EQ(editor->MinimumHeight(), 248);
        EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacVantrel") << "batch, no Advanced";
        EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 0)->Text(),
                  kind.limited ? "GTIN-13" : "Content (GTIN-14)");
        EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 1)->Text(),
                  "Output Device Resolution");
        EXPECT_EQ(editor->ValueField()->Hint(), kind.limited ? "GTIN-13 Value" : "GTIN Value");
        EXPECT_EQ(editor->ValueField()->Text(), "");
        EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "Custom");
        EXPECT_EQ(editor->ResolutionField()->Text(), "200");
        // Rows 0 to 60 climb from 100% to 400%, which is 300 / 60 = 5% a row, and row 61 is
        // Custom. Later tests count on this: row 1 is 105% and row 7 is 135%.
        EXPECT_EQ(editor->FactorMenu()->RowCount(), 62);
        EXPECT_EQ(editor->FactorMenu()->RowTextAt(0), "100%");
        EXPECT_EQ(editor->FactorMenu()->RowTextAt(60), "400%");
        EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "100%");
        EXPECT_EQ(editor->FactorField()->Text(), ".2540");
        // The field shows the width in millimetres that the chosen percentage gives, and it can be
        // edited only once the Custom row is selected, as the end of this test checks.
        EXPECT_FALSE(editor->FactorField()->Enabled());
        EXPECT_EQ(editor->FactorTxt()->Text(), "Factor");
        if (kind.rows > 0) {
            EXPECT_EQ(editor->BarHeightMenu()->SelectedRowText(), "Auto");
            EXPECT_FALSE(editor->BarHeightField()->Enabled());
            EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("BarHeightUnitText"))->Text(), "X");
        } else {
            // DataBar Stacked has no height controls at all, so the accessors return null; code
            // shared by the five kinds must ask before it uses them.
            EXPECT_EQ(editor->BarHeightMenu(), nullptr);
            EXPECT_EQ(editor->BarHeightField(), nullptr);
        }
        if (kind.limited) {
            ASSERT_NE(Indicator(editor), nullptr);
            // The row index equals the indicator digit, which is why the other tests pass the
            // digit itself to SetSelectedRowIndex.
            EXPECT_EQ(Indicator(editor)->RowCount(), 2);
            EXPECT_EQ(Indicator(editor)->RowTextAt(0), "0");
            EXPECT_EQ(Indicator(editor)->RowTextAt(1), "1");
            EXPECT_EQ(Indicator(editor)->SelectedRowText(), "0");
            EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 4)->Text(), "Indicator");
            EditorHarness::ExpectKeyboardOrder(*editor,
                                               {QStringLiteral("IndicatorMenu"), QStringLiteral("ValueField"),
                                                QStringLiteral("ResolutionMenu"), QStringLiteral("FactorMenu")});
        }
        // The labels share one name and are told apart by index. The indexes have gaps: there is
        // none at 2, although Limited's indicator label sits at 4.
        EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 2), nullptr);
        // An empty field is not an empty value: it is filled with 13 zeros, whose check digit is
        // 0.
        EXPECT_EQ(Encoder(editor).Value(), "00000000000000");
        EXPECT_EQ(Encoder(editor).DPI(), 200);
        EXPECT_DOUBLE_EQ(Encoder(editor).XDimension(), 0.254);
        // The suggested name follows the encoder's value, not the text of the field, which is
        // empty here.
        EXPECT_EQ(editor->GetSuggestedFileName(), "00000000000000");
        // The window draws once on opening, and a further second brings no second drawing, so no
        // leftover timer repaints an unchanged symbol.
        EXPECT_EQ(Renders(editor), 1);
        clock.Advance(1000);
        EXPECT_EQ(Renders(editor), 1);

        // The last row is Custom. It unlocks the field and replaces the label "Factor" by the
        // range of widths the encoder takes.
        editor->FactorMenu()->SetSelectedRowIndex(editor->FactorMenu()->LastRowIndex());
        EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.25 - 1.016)");
        EXPECT_TRUE(editor->FactorField()->Enabled());
        editor->close();
    }
}

// Covers the four kinds with a 14-digit field: what each typed text gives, what the field refuses,
// and how long after the last key the value is applied.
TEST_F(DataBarEditorsTest, TypedDigitsArePaddedOnTheRightAndTakeTheirCheckDigit)
{
    struct Case {
        const char* typed;
        // The 14 digits expected from the encoder, or an empty text where it holds no value. For
        // "12345" the digits become 1234500000000; weighted 3 and 1 from the left they sum to 3 +
        // 2 + 9 + 4 + 15 = 33, so the check digit is 7.
        const char* value;
    };
    // The first four values are the GS1 examples of the editor's rule: the
    // zeros go after the typed digits; a typed 14th digit that is not the
    // check digit (3) gives no value: the preview says why.
    const Case cases[] = {{"12345", "12345000000007"}, {"123", "12300000000006"}, {"1234567", "12345670000000"},
                          {"", "00000000000000"},      {"09501101530009", ""},    {"09501101530003", "09501101530003"}};
    for (const Kind& kind : kKinds) {
        if (kind.limited) continue;
        SCOPED_TRACE(kind.name);
        StandardEditorWindow* editor = OpenKind(kind);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            Retype(editor, QString::fromLatin1(c.typed));
            EXPECT_EQ(editor->ValueField()->Text(), c.typed) << "the field keeps what was typed";
            EXPECT_EQ(Encoder(editor).Value(), c.value);
            // With a wrong check digit both the value and the suggested name are empty; neither
            // falls back to the previous case's digits.
            EXPECT_EQ(editor->GetSuggestedFileName(), c.value);
        }
        // Typing is judged key by key, so the digits around a refused letter or hyphen stay. A
        // paste, below, is taken or refused as a whole.
        Retype(editor, QStringLiteral("12a-3"));
        EXPECT_EQ(editor->ValueField()->Text(), "123") << "letters and hyphens refused";
        // The field is emptied first so that a refused paste leaves it empty, and a paste that had
        // been filtered down to its digits would show at once.
        editor->ValueField()->SetText(QString());
        Paste(editor->ValueField(), QStringLiteral("0950-1101-5300-03"));
        clock.Advance(50);
        EXPECT_EQ(editor->ValueField()->Text(), "") << "never filtered into another number";
        Paste(editor->ValueField(), QStringLiteral("09501101530003"));
        clock.Advance(50);
        EXPECT_EQ(editor->ValueField()->Text(), "09501101530003");
        // Fifteen keys are typed; the fifteenth is refused and the first fourteen remain.
        Retype(editor, QStringLiteral("095011015300031"));
        EXPECT_EQ(editor->ValueField()->Text(), "09501101530003") << "at most 14 digits";

        // One application 50 ms after the last key, the preview 100 ms later.
        editor->ValueField()->SetText(QString());
        // Lets the cleared field be applied and drawn before the timing starts, so that the value
        // and the drawing checked below belong to "123" alone.
        clock.Advance(200);
        Type(editor->ValueField(), QStringLiteral("123"));
        // One millisecond short of the delay the encoder still holds the zeros of the empty field;
        // the next millisecond brings the new value.
        clock.Advance(49);
        EXPECT_EQ(Encoder(editor).Value(), "00000000000000");
        clock.Advance(1);
        EXPECT_EQ(Encoder(editor).Value(), "12300000000006");
        ExpectOneRenderLater(editor);
        editor->close();
    }
}

// Compares the field and the batch on the same texts. The two differ in one respect: a text that
// the field refuses leaves the earlier value in place, while the batch row fails with a message.
TEST_F(DataBarEditorsTest, APastedLeadingApplicationIdentifierIsDroppedAsInTheBatch)
{
    struct Case {
        const char* pasted;
        const char* shown;
        const char* value;
        bool batchRow; // the same text as a batch row is written
    };
    // 09501101530003 is the GS1 example. A paste of more digits than the
    // field holds is refused whole (never cut to another 14 digits): the
    // field keeps the value it held, 0950110153000.
    // A row of other characters than digits, or of more than 14, fails in the batch.
    const Case cases[] = {{"(01)09501101530003", "09501101530003", "09501101530003", true},
                          {" (01)0950110153000\n", "0950110153000", "09501101530003", true},
                          {"(01) 0950 1101 5300 03", "0950110153000", "09501101530003", false},
                          {"0109501101530003", "0950110153000", "09501101530003", false},
                          {"GTIN (01)09501101530003", "0950110153000", "09501101530003", false}};
    for (const Kind& kind : kKinds) {
        if (kind.limited) continue;
        SCOPED_TRACE(kind.name);
        StandardEditorWindow* editor = OpenKind(kind);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pasted);
            // Filled and fully selected, so that an accepted paste replaces the whole text and a
            // refused one leaves these 13 digits standing.
            editor->ValueField()->SetText(QStringLiteral("0950110153000"));
            editor->ValueField()->SelectAll();
            Paste(editor->ValueField(), QString::fromLatin1(c.pasted));
            clock.Advance(50);
            EXPECT_EQ(editor->ValueField()->Text(), c.shown);
            // The value is the same in all the cases, because the 13 digits already in the field
            // take the check digit 3 as well. The field's text and the outcome of the batch row
            // are what tell the cases apart.
            EXPECT_EQ(Encoder(editor).Value(), c.value);
            // The refusal quotes the rule about digits and length for both kinds of bad row, those
            // with other characters and the plain "0109501101530003" with its 16 digits.
            if (!c.batchRow) {
                ExpectRowRefused(editor, {QString::fromLatin1(c.pasted), {}, {}},
                                 QString::fromLatin1(kind.name) + " takes digits only, at most 14 of them.");
                continue;
            }
            ASSERT_TRUE(BatchRow(editor, {QString::fromLatin1(c.pasted), {}, {}}));
            EXPECT_EQ(Writer(editor)->written.back()->Value(QStringLiteral("Value")), c.value) << "as a batch row";
        }
        editor->close();
    }
}

// The encoder gets the indicator digit followed by the first twelve digits of the field and a
// check digit computed over those thirteen. The field's own 13th digit is checked as a GTIN-13
// digit and does not go into the symbol.
TEST_F(DataBarEditorsTest, LimitedJoinsTheIndicatorAndTheGTIN13)
{
    StandardEditorWindow* editor = OpenKind(kKinds[4]);
    struct Case {
        int indicator;
        const char* typed;
    };
    for (const Case& c : {Case{0, ""}, Case{1, ""}, Case{0, "123"}, Case{1, "123"}, Case{0, "4006381333931"},
                          Case{1, "4006381333931"}, Case{0, "400638133393"}, Case{1, "400638133393"}}) {
        SCOPED_TRACE(std::to_string(c.indicator) + " " + c.typed);
        // The menu is set before the field is typed. Either change applies by itself, so the value
        // read below reflects both.
        Indicator(editor)->SetSelectedRowIndex(c.indicator);
        Retype(editor, QString::fromLatin1(c.typed));
        // The symbol's check digit is that of the indicator and the GTIN-13's first twelve digits.
        const QByteArray twelve = (QByteArray(c.typed) + QByteArray(12, '0')).left(12);
        // Short input is filled with zeros behind the typed digits, under the indicator: 1 and
        // "123" go to libzint as 1123000000000, and libzint adds the check digit.
        EXPECT_EQ(Encoder(editor).Value(), ZintGTIN(BARCODE_DBAR_LTD, QByteArray::number(c.indicator) + twelve));
        EXPECT_EQ(editor->ValueField()->Text(), c.typed);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    }
    // A GTIN-13 ending in another check digit than its own is refused as
    // every GS1 field refuses one, whatever the indicator, never replaced.
    for (const int indicator : {0, 1}) {
        // Each pair holds a GTIN-13 with a wrong last digit and the digit it should end in. For
        // 400638133393 the weighted sum is 89, so 1 is right; for 123456789012 it is 92, so 8 is
        // right.
        for (const auto& [typed, own] : {std::pair{"4006381333939", '1'}, std::pair{"1234567890123", '8'}}) {
            SCOPED_TRACE(std::to_string(indicator) + " " + typed);
            Indicator(editor)->SetSelectedRowIndex(indicator);
            Retype(editor, QString::fromLatin1(typed));
            EXPECT_EQ(editor->ValueField()->Text(), typed);
            // The field keeps the typed text for the user to mend, while the encoder is left
            // without a value, so no symbol with a corrected digit can come out.
            EXPECT_EQ(Encoder(editor).Value(), "");
            EXPECT_EQ(editor->ErrorMessage().toStdString(),
                      std::string("DataBar Limited takes 12 digits, or 13 with its check digit: \"") + typed +
                          "\" ends in " + typed[12] + ", but its check digit should be " + own + ".");
            // Counted before saving, to prove that the refused save shows exactly one message.
            const std::size_t messages = dialogs->Messages().size();
            editor->RunMenuHandler(QStringLiteral("FileSaveAsPNG"));
            ASSERT_EQ(dialogs->Messages().size(), messages + 1);
            EXPECT_EQ(dialogs->Messages().back().Message, editor->ErrorMessage()) << "Save refuses it";
        }
    }
    // The values the issue names.
    Indicator(editor)->SetSelectedRowIndex(0);
    Retype(editor, QStringLiteral("4006381333931"));
    EXPECT_EQ(Encoder(editor).Value(), "04006381333931");
    // Fourteen keys into a field of thirteen: the last one is refused.
    Retype(editor, QStringLiteral("12345678901234"));
    EXPECT_EQ(editor->ValueField()->Text(), "1234567890123") << "at most 13 digits";

    // Changing only the indicator applies at once, with its own check digit.
    Retype(editor, QStringLiteral("4006381333931"));
    // Lets the drawing for the typed value finish first, so that the count taken next is settled
    // and the later drawing is due to the indicator.
    clock.Advance(1000);
    const int renders = Renders(editor);
    Indicator(editor)->SetSelectedRowIndex(1);
    // No time passes between the menu and this check, so the value changes at once, unlike typed
    // text. The leading 1 has weight 3 and lifts the sum from 89 to 92, which turns the check
    // digit from 1 into 8.
    EXPECT_EQ(Encoder(editor).Value(), "14006381333938");
    // The value is already new but the symbol is not drawn yet; the drawing follows once, later.
    EXPECT_EQ(Renders(editor), renders);
    ExpectOneRenderLater(editor);

    // Reset leaves the indicator as it is.
    EXPECT_FALSE(editor->RunMenuHandler(QStringLiteral("EditResetSettings")));
    EXPECT_EQ(Indicator(editor)->SelectedRowText(), "1");
    EXPECT_EQ(editor->ValueField()->Text(), "");
    // The field is empty but the indicator is still 1, so the value is 1 and twelve zeros: the sum
    // is 3 and the check digit 7.
    EXPECT_EQ(Encoder(editor).Value(), "10000000000007");
}

// A stored value may lack its check digit, carry a wrong one or be no number at all. The tests pin
// down what the field shows in each case, what the encoder holds and which message appears.
TEST_F(DataBarEditorsTest, LoadingShowsWhatTheEncoderKept)
{
    struct Case {
        const char* stored;
        const char* field;
        const char* value; // the encoder's; null: the field's
        // Marks texts the encoder does not take at all. The wrong 14th digit is not among them: it
        // is expected to leave an empty value, and the message is not compared for it.
        bool refused = false;
        const char* fault = nullptr; // a value of digits is refused for its count
    };
    // 13 digits take their check digit; a wrong 14th shows as written and is
    // no value, as typed; fewer digits are completed with zeros, as typed; 15
    // digits and a non-digit show as written, refused.
    const Case cases[] = {{"0950110153000", "09501101530003", nullptr},
                          {"09501101530009", "09501101530009", ""},
                          {"095011015300", "09501101530003", nullptr},
                          {"095011015300031", "095011015300031", nullptr, true, "\"095011015300031\" has 15 digits"},
                          {"09501101A30003", "09501101A30003", nullptr, true}};
    for (const Kind& kind : kKinds) {
        if (kind.limited) continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " " + c.stored);
            // The field shows the completed number, not the stored text: "095011015300" has 12
            // digits, is filled to 0950110153000 and takes 3, giving 09501101530003.
            StandardEditorWindow* editor = OpenKind(kind, Stored(kind, QByteArray("% Value: ") + c.stored + "\n"));
            EXPECT_EQ(editor->ValueField()->Text(), c.field);
            if (c.refused) {
                // The render tool's words for the same document.
                EXPECT_EQ(editor->ErrorMessage().toStdString(),
                          c.fault ? std::string("The ") + kind.name + " encoder refuses \"Value\": " + c.fault +
                                        ": it takes 13 digits, or 14 with its check digit."
                                  : std::string("\"Value\": the ") + kind.name + " encoder does not take \"" +
                                        c.stored + "\": it takes 13 digits, or 14 with its check digit.");
            } else {
                // A null value in the table means that the encoder holds the very digits the field
                // shows.
                EXPECT_EQ(Encoder(editor).Value(), QString::fromLatin1(c.value ? c.value : c.field));
            }
            editor->close();
        }
    }
    // The cases for DataBar Limited, where one stored number is split between the indicator menu
    // and the field. A null value marks a number that is refused.
    struct Limited {
        const char* stored;
        const char* indicator;
        const char* field;
        const char* value;
    };
    // The field shows the GTIN-13 the symbol's value carries after its
    // indicator; 13 digits are the first 13 of the GTIN-14, 12 a GTIN-13
    // under indicator 0, the symbol's value what libzint prints for them.
    for (const Limited& c : {Limited{"14006381333938", "1", "4006381333931", "14006381333938"},
                             Limited{"1234567890128", "1", "2345678901289", "12345678901286"},
                             Limited{"0950110153000", "0", "9501101530003", "09501101530003"},
                             Limited{"400638133393", "0", "4006381333931", "04006381333931"},
                             Limited{"4006381333931", "0", "4006381333931", nullptr},
                             Limited{"24006381333937", "0", "24006381333937", nullptr}}) {
        SCOPED_TRACE(c.stored);
        StandardEditorWindow* editor =
            OpenKind(kKinds[4], Stored(kKinds[4], QByteArray("% Value: ") + c.stored + "\n"));
        clock.Advance(1000);
        // For "1234567890128" the first digit goes to the menu and 234567890128 to the field.
        // Their weighted sum is 121, so the GTIN-13 ends in 9; with the indicator's 3 it is 124,
        // so the symbol's value ends in 6.
        EXPECT_EQ(Indicator(editor)->SelectedRowText(), c.indicator);
        EXPECT_EQ(editor->ValueField()->Text(), c.field);
        // A refused number stays whole in the field with the menu at 0. "4006381333931" is among
        // them: from a stored document 13 digits are read as the start of a GTIN-14, where 4 is no
        // indicator, although the same digits typed into the field are a GTIN-13.
        if (c.value) {
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
            EXPECT_EQ(Encoder(editor).Value(), c.value);
            // Checks the table itself against libzint, so that an expected value written wrongly
            // in the row above cannot pass.
            EXPECT_EQ(Encoder(editor).Value(), ZintGTIN(BARCODE_DBAR_LTD, c.stored));
        } else {
            // Refused as written, in the render tool's words: for its indicator.
            EXPECT_EQ(editor->ErrorMessage().toStdString(),
                      std::string("The DataBar Limited encoder refuses \"Value\": \"") + c.stored + "\" begins with " +
                          c.stored[0] +
                          ", where a GTIN-14 begins with its indicator digit 0 or 1: it takes 12 digits, or 13 "
                          "beginning with 0 or 1, or 14 beginning with 0 or 1 with their check digit.");
            EXPECT_EQ(ZintGTIN(BARCODE_DBAR_LTD, c.stored), "") << "libzint refuses it too";
        }
        editor->close();
    }
}

// Beside an entry the render tool refuses, a written value of 13 digits
// opens as the GTIN-13 its symbol carries, under its indicator: the field's
// reading of it is the written value's.
TEST_F(DataBarEditorsTest, LimitedOpensAWrittenValueBesideARefusedEntryAsItsGTIN13)
{
    const Kind& limited = kKinds[4];
    // The value is good and the width is not: 9 mm lies outside the 0.25 to 1.016 the encoder
    // takes. The refusal of one entry must not change how the other is split between menu and
    // field.
    StandardEditorWindow* editor = OpenKind(limited, Stored(limited, "% Value: 1234567890128\n% X-Dimension: 9 mm\n"));
    clock.Advance(1000);
    EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "the X-dimension refused";
    EXPECT_EQ(Indicator(editor)->SelectedRowText(), "1");
    EXPECT_EQ(editor->ValueField()->Text(), "2345678901289");
    EXPECT_EQ(Encoder(editor).Value(), ZintGTIN(BARCODE_DBAR_LTD, "1234567890128"));
    editor->close();
}

// The GS1 check digit of the digits: weights 3 and 1 from the right, the sum
// made up to a multiple of ten.
char GS1CheckDigit(const QString& digits)
{
    int sum = 0;
    // The index counts from the right, so the last digit has weight 3 whatever the length; the
    // same function therefore serves 12 digits for a GTIN-13 and 13 for a GTIN-14.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        sum += digits.at(digits.size() - 1 - i).digitValue() * (i % 2 == 0 ? 3 : 1);
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten. For
    // 123456789012 the sum is 92, so the result is 8.
    return char('0' + (10 - sum % 10) % 10);
}

// A refused number has no value to be stored as a GTIN-14, yet the reopened window must show the
// same text under the same indicator. That extra information has to stay out of saved files, and
// out of the stored defaults once the number is good again.
TEST_F(DataBarEditorsTest, LimitedKeepsTheIndicatorOfARefusedGTIN13ClosedAndReopened)
{
    const Kind& limited = kKinds[4];
    const QString body = QStringLiteral("123456789012");
    const char own = GS1CheckDigit(body);
    for (const int indicator : {0, 1}) {
        // The value expected after mending: 01234567890128 under indicator 0 and 11234567890125
        // under indicator 1. Hence typing 1234567890125 under indicator 1 is the awkward case:
        // with the 1 in front it reads as a correct GTIN-14, though as a GTIN-13 it is wrong and
        // must stay refused.
        const QString gtin14 =
            QString::number(indicator) + body + QLatin1Char(GS1CheckDigit(QString::number(indicator) + body));
        // Every last digit but the GTIN-13's own; under indicator 1 one of
        // them ends the GTIN-14 in its own check digit.
        for (char last = '0'; last <= '9'; ++last) {
            if (last == own) continue;
            const QString typed = body + QLatin1Char(last);
            SCOPED_TRACE(std::to_string(indicator) + " " + typed.toStdString());
            StandardEditorWindow* editor = OpenKind(limited);
            // Set in each round, because the window opens with the defaults that the round before
            // stored on closing.
            Indicator(editor)->SetSelectedRowIndex(indicator);
            Retype(editor, typed);
            clock.Advance(1000);
            ASSERT_FALSE(editor->ErrorMessage().isEmpty()) << "refused as typed";
            editor->close();

            // The old preferences object is destroyed before a new one is made on the same file.
            // Assigning directly would build the new one while the old still exists, and it might
            // read the file too early; this way the reopened window sees what was stored on disk.
            prefs.reset();
            prefs = std::make_unique<EditorTests::TestPreferences>(prefsDir.filePath(QStringLiteral("prefs.json")));
            StandardEditorWindow* reopened = OpenKind(limited);
            clock.Advance(1000);
            EXPECT_EQ(Indicator(reopened)->SelectedRowText(), QString::number(indicator));
            EXPECT_EQ(reopened->ValueField()->Text(), typed);
            EXPECT_FALSE(reopened->ErrorMessage().isEmpty()) << "refused as typed";
            // The last digit mended: the GTIN-14 of the indicator chosen.
            Retype(reopened, body + QLatin1Char(own));
            clock.Advance(1000);
            EXPECT_EQ(reopened->ErrorMessage().toStdString(), "");
            EXPECT_EQ(Encoder(reopened).Value(), gtin14);
            // The indicator kept for the editor is no entry of a file.
            const QString eps = Save(reopened, QStringLiteral("FileSaveAsEPS"), QStringLiteral("mended.eps"));
            ASSERT_FALSE(eps.isEmpty());
            EXPECT_FALSE(SettingsBlock(eps).contains("Editor")) << SettingsBlock(eps).toStdString();
            // Removed so that the next round's save under the same name starts without the file.
            QFile::remove(eps);
            reopened->close();
            // Read after the window is closed, since closing is what stores the defaults. The
            // block must hold the plain 14-digit value again, with no trace of the entry kept for
            // the refused text.
            const auto stored = BarcodeSettings::FromBase64(
                Preferences::Prefs()->StringValue(limited.record().description.preferenceKey).toLatin1());
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->Value(QStringLiteral("Value")), gtin14);
            EXPECT_FALSE(stored->ToString().contains("Editor")) << stored->ToString().toStdString();
        }
    }
}

// A height travels from the menu or the field into the settings as a count of X, and back on
// loading. The encoder never draws lower than its minimum, which is the height Auto gives.
TEST_F(DataBarEditorsTest, BarHeightRowsAreCountedInXWithTheMinimumAsAuto)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // DataBar Stacked takes no height: an entry in a loaded document brings up no control and
        // is gone from the settings afterwards.
        if (kind.rows == 0) {
            StandardEditorWindow* editor = OpenKind(kind, Stored(kind, "% Symbol Height: 50X\n"));
            EXPECT_EQ(editor->BarHeightMenu(), nullptr);
            EXPECT_FALSE(editor->GetFinishing()->Settings()->HasKey("Symbol Height"));
            editor->close();
            continue;
        }
        StandardEditorWindow* editor = OpenKind(kind);
        Platform::DesktopPopupMenu* menu = editor->BarHeightMenu();
        ASSERT_EQ(menu->RowCount(), kind.rows);
        EXPECT_EQ(menu->RowTextAt(0), "Auto");
        EXPECT_EQ(menu->RowTextAt(1), kind.first);
        EXPECT_EQ(menu->RowTextAt(kind.rows - 2), kind.last);
        EXPECT_EQ(menu->RowTextAt(kind.rows - 1), "Custom");
        // Measured before a row is chosen, as the yardstick for both checks below: a higher row
        // must exceed it and a height that is too small must equal it.
        const double autoHeight = Encoder(editor).MillimeterHeight();
        // Row 2 and not row 1, because for most kinds the first counted row is the minimum itself
        // and would be no higher than Auto.
        menu->SetSelectedRowIndex(2);
        // Drops the X and adds one row: "33X" gives 34, which the settings write as
        // "34.00000000X".
        const double second = QString::fromLatin1(kind.first).chopped(1).toDouble() + 1;
        EXPECT_EQ(editor->GetFinishing()->Settings()->Value("Symbol Height").toStdString(),
                  QString::number(second).toStdString() + ".00000000X");
        EXPECT_GT(Encoder(editor).MillimeterHeight(), autoHeight);
        // A custom height below the minimum is drawn at the minimum.
        menu->SetSelectedRowIndex(menu->LastRowIndex());
        EXPECT_TRUE(editor->BarHeightField()->Enabled());
        // 5X is below the smallest minimum in the table, 10X, so it tests the lower limit for each
        // kind that has the menu.
        editor->BarHeightField()->SetText(QStringLiteral("5"));
        EXPECT_DOUBLE_EQ(Encoder(editor).MillimeterHeight(), autoHeight);
        editor->BarHeightField()->SetText(QString::fromLatin1(kind.custom));
        EXPECT_EQ(editor->GetFinishing()->Settings()->Value("Symbol Height").toStdString(), kind.customStored);
        editor->close();

        struct Load {
            QString stored;
            QString row;
            QString field;
        };
        // Prints without decimals, 33 for instance, so the document loaded below says "33X" and
        // must come back as Auto with an empty field.
        const QString minimum = QString::number(kind.minimum);
        // 0X, which the tool refuses, is shown as written.
        for (const Load& l : {Load{minimum, "Auto", ""}, Load{"0", "Custom", "0X"},
                              Load{QString::number(second), QString::number(second) + "X", ""},
                              Load{kind.custom, "Custom", QString::number(QString(kind.custom).toDouble(), 'f', 3)}}) {
            SCOPED_TRACE(l.stored.toStdString());
            // Four documents for each kind: the minimum, zero, a counted row and a height between
            // rows. Only the last two of these set a height of their own above the minimum; the
            // fractional one lands on Custom with three decimals in the field.
            StandardEditorWindow* loaded =
                OpenKind(kind, Stored(kind, "% Symbol Height: " + l.stored.toLatin1() + "X\n"));
            EXPECT_EQ(loaded->BarHeightMenu()->SelectedRowText(), l.row);
            EXPECT_EQ(loaded->BarHeightField()->Text(), l.field);
            loaded->close();
        }
    }
}

// A width outside the range must be visible as refused without leaving the encoder at an unusable
// size.
TEST_F(DataBarEditorsTest, CustomXTheEncoderRefusesTurnsDarkRed)
{
    const QColor black(Qt::black);
    const QColor darkRed(0xAA, 0x00, 0x00);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        StandardEditorWindow* editor = OpenKind(kind);
        editor->FactorMenu()->SetSelectedRowIndex(editor->FactorMenu()->LastRowIndex());
        struct Case {
            const char* text;
            // The width the encoder works with. A refused text gives 0.254 and not the last good
            // width: "1.5" follows "1.016" and still falls back. Both ends of the range, 0.25 and
            // 1.016, are accepted.
            double kept;
            bool refused;
        };
        for (const Case& c : {Case{"0.2", 0.254, true}, Case{"0.25", 0.25, false}, Case{"1.016", 1.016, false},
                              Case{"1.5", 0.254, true}, Case{"", 0.254, true}}) {
            SCOPED_TRACE(c.text);
            editor->FactorField()->SetText(QString::fromLatin1(c.text));
            EXPECT_DOUBLE_EQ(Encoder(editor).XDimension(), c.kept);
            EXPECT_EQ(editor->FactorField()->TextColor().Light(), c.refused ? darkRed : black);
        }
        // The field was left empty and dark red by the last case. Choosing a counted row clears
        // the colour and writes the row's own width: 105% of 0.254 is 0.2667.
        editor->FactorMenu()->SetSelectedRowIndex(1);
        EXPECT_EQ(editor->FactorField()->TextColor().Light(), black);
        EXPECT_EQ(editor->FactorField()->Text(), ".2667");
        EXPECT_DOUBLE_EQ(Encoder(editor).XDimension(), 0.2667);
        // A custom resolution of 0 or none still previews.
        editor->ResolutionMenu()->SetSelectedRowIndex(editor->ResolutionMenu()->LastRowIndex());
        for (const char* dpi : {"0", ""}) {
            editor->ResolutionField()->SetText(QString::fromLatin1(dpi));
            // An empty resolution is read as 0, the same as a typed 0.
            EXPECT_EQ(Encoder(editor).DPI(), 0);
            // Runs the delayed preview while the resolution is 0; a preview that could not cope
            // with it would fail here.
            clock.Advance(200);
        }
        editor->close();
    }
}

// Closing one window hands its controls to the next of the same kind. Reset then clears the value,
// the factor and the bar height but leaves the resolution alone.
TEST_F(DataBarEditorsTest, ClosingStoresTheDefaultsAndResetStartsOver)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        StandardEditorWindow* first = OpenKind(kind);
        Type(first->ValueField(), kind.limited ? QStringLiteral("4006381333931") : QStringLiteral("09501101530003"));
        // A loaded row leaves the custom field as it is: empty in a new window.
        first->ResolutionField()->SetText(QString());
        // Row 2 is 600 dpi, the setting that must still stand after Reset further down.
        first->ResolutionMenu()->SetSelectedRowIndex(2);
        first->FactorMenu()->SetSelectedRowIndex(7);
        if (kind.rows > 0) first->BarHeightMenu()->SetSelectedRowIndex(3);
        // Taken before the window is closed, since the pointer is not to be used afterwards.
        const QString panel = EditorHarness::PanelState(*first);
        first->close();

        StandardEditorWindow* second = OpenKind(kind);
        EXPECT_EQ(EditorHarness::PanelState(*second).toStdString(), panel.toStdString());
        // Counted before Reset, which touches several controls; a drawing for each of them would
        // show as more than one here.
        const int renders = Renders(second);
        EXPECT_FALSE(second->RunMenuHandler(QStringLiteral("EditResetSettings")));
        EXPECT_EQ(second->ValueField()->Text(), "");
        EXPECT_EQ(second->ResolutionMenu()->SelectedRowText(), "600 dpi");
        EXPECT_EQ(second->ResolutionField()->Text(), "");
        EXPECT_EQ(second->FactorMenu()->SelectedRowText(), "100%");
        if (kind.rows > 0) {
            EXPECT_EQ(second->BarHeightMenu()->SelectedRowText(), "Auto");
        }
        EXPECT_EQ(Encoder(second).DPI(), 600);
        // Holds for DataBar Limited as well, because its indicator was never moved from 0; Reset
        // itself would have kept a 1.
        EXPECT_EQ(Encoder(second).Value(), "00000000000000");
        ExpectOneRenderLater(second);
        EXPECT_EQ(Renders(second), renders + 1) << "Reset applies once, at its end";
        second->close();
    }
}

// Takes one set of choices through a saved EPS and back, then saves the same window as a PNG and
// reads the symbol from the picture.
TEST_F(DataBarEditorsTest, AnEPSReopensWithEveryControlAndThePNGReads)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        StandardEditorWindow* editor = OpenKind(kind);
        // Digits as the encoder keeps them, so that the field re-opens as typed.
        if (kind.limited) Indicator(editor)->SetSelectedRowIndex(1);
        Type(editor->ValueField(), kind.limited ? QStringLiteral("4006381333931") : QStringLiteral("09501101530003"));
        editor->ResolutionField()->SetText(QString());
        editor->ResolutionMenu()->SetSelectedRowIndex(0);
        editor->FactorMenu()->SetSelectedRowIndex(7); // 135%
        if (kind.rows > 0) {
            editor->BarHeightMenu()->SetSelectedRowIndex(editor->BarHeightMenu()->LastRowIndex());
            editor->BarHeightField()->SetText(QString::fromLatin1(kind.custom));
        }
        const QString value = kind.limited ? QStringLiteral("14006381333938") : QStringLiteral("09501101530003");
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("databar.eps"));
        ASSERT_FALSE(eps.isEmpty());
        // The file is named after the encoder's value, so for DataBar Limited it is the 14 digits
        // with the indicator and not the 13 in the field.
        EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, value + ".eps");
        const QString panel = EditorHarness::PanelState(*editor);
        // The EPS carries the settings, and its symbology decides which editor opens, which the
        // catalogue name below confirms.
        StandardEditorWindow* reopened = Reopen(eps);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->PanelDescription().catalogueName, kind.name);
        EXPECT_EQ(EditorHarness::PanelState(*reopened).toStdString(), panel.toStdString());
        EXPECT_EQ(reopened->FactorMenu()->SelectedRowText(), "135%");
        const auto settings = reopened->GetFinishing()->Settings();
        EXPECT_EQ(settings->Value("Value"), value);
        if (kind.rows > 0) {
            EXPECT_EQ(settings->Value("Symbol Height").toStdString(), kind.customStored);
            EXPECT_EQ(reopened->BarHeightField()->Text(), QString::number(QString(kind.custom).toDouble(), 'f', 3));
        } else {
            EXPECT_FALSE(settings->HasKey("Symbol Height"));
        }
        reopened->close();

        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("databar.png"));
        ASSERT_FALSE(png.isEmpty());
        // DataBar Limited is not decoded here; its modules are compared with libzint's in the next
        // test.
        if (!kind.limited) {
            const TestSupport::Decoded read = DecodePNG(png);
            EXPECT_TRUE(read.valid);
            EXPECT_EQ(read.text, value);
            EXPECT_EQ(read.format, "DataBar");
        }
        editor->close();
    }
}

// At 300 dpi and 100% a module is 3 pixels: the middle pixel of each module
// of a row through the bars is libzint's pattern.
TEST_F(DataBarEditorsTest, LimitedsPNGIsLibzintsModules)
{
    StandardEditorWindow* editor = OpenKind(kKinds[4]);
    // Row 0 is 300 dpi. At 100% a module is 0.254 mm, a hundredth of an inch, which makes 300 /
    // 100 = 3 pixels with none left over, so the sampling below can step by whole pixels.
    editor->ResolutionMenu()->SetSelectedRowIndex(0);
    for (const char* typed : {"4006381333931", "0000000000000", "987654321098"}) {
        for (int indicator : {0, 1}) {
            SCOPED_TRACE(std::to_string(indicator) + typed);
            Indicator(editor)->SetSelectedRowIndex(indicator);
            Retype(editor, QString::fromLatin1(typed));
            const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("limited.png"));
            ASSERT_FALSE(png.isEmpty());
            // Converted to one known format with an alpha channel, because the test for a dark
            // pixel reads both opacity and grey.
            const QImage image = QImage(png).convertToFormat(QImage::Format_ARGB32);
            // libzint gets what the symbol encodes, the indicator and twelve digits; a typed 13th
            // digit is cut off since it is not part of the symbol.
            const QStringList zint =
                TestSupport::ZintModules(BARCODE_DBAR_LTD, QByteArray::number(indicator) + QByteArray(typed).left(12));
            ASSERT_EQ(zint.size(), 1);
            // The first 74 modules are compared; whatever libzint puts behind them is left out.
            const QString modules = zint.front().left(74);
            // The opacity counts as well as the grey: a fully transparent pixel may hold black
            // colour values and would otherwise pass for a bar.
            const auto dark = [&image](int x, int y) {
                const QRgb c = image.pixel(x, y);
                return qAlpha(c) > 128 && qGray(c) < 128;
            };
            // Searches row by row from the top for the first dark pixel, which is the upper left
            // corner of the first bar. Both stay -1 if the picture has no bar, and the assertion
            // after the loops stops the test before they are used.
            int top = -1;
            int left = -1;
            for (int y = 0; y < image.height() && top < 0; ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (dark(x, y)) {
                        top = y;
                        left = x;
                        break;
                    }
                }
            }
            ASSERT_GE(top, 0);
            // The pattern may begin with light modules that leave no mark in the picture, so the
            // start is found by stepping back 3 pixels for each of them. If the first 1 is at
            // index 1, the symbol starts 3 pixels left of the first dark pixel.
            const int origin = left - 3 * static_cast<int>(modules.indexOf(QLatin1Char('1')));
            // 10X at 3 pixels is 30 pixels high, so 15 is the middle, away from the upper and
            // lower edges.
            const int row = top + 15; // half of the 10X symbol
            QString sampled;
            for (int m = 0; m < modules.size(); ++m) {
                // The added 1 picks the middle one of the module's 3 pixels, so softened edges
                // between bars and spaces do not matter.
                sampled += dark(origin + 3 * m + 1, row) ? QLatin1Char('1') : QLatin1Char('0');
            }
            EXPECT_EQ(sampled, modules);
        }
    }
}

// A batch row borrows the editor's encoder. Each row is checked for the value handed to the writer
// or for its refusal, and then for the return of the value the editor had before.
TEST_F(DataBarEditorsTest, BatchRowsDropALeadingApplicationIdentifier)
{
    struct Row {
        const char* barcode;
        const char* value;           // null: the row fails
        const char* fault = nullptr; // after what the symbol takes, when it is not the charset's
    };
    // A row is the value as the field reads it: fewer digits completed with
    // zeros, its check digit never replaced (0950110153000 gives 3).
    const Row rows[] = {
        {"(01)09501101530003", "09501101530003"},
        {" (01) 09501101530003", "09501101530003"},
        {"0950110153000", "09501101530003"},
        // Completed with zeros, as the field completes it (1230000000000 gives 6).
        {"123", "12300000000006"},
        {"(01)09501101530004", nullptr, "\"09501101530004\" ends in 4, but its check digit should be 3."},
        {"12345678901234567", nullptr},
        {"A-12", nullptr},
        {"(01)0950 1101 5300 03", nullptr},
        {"", nullptr, "\"\" has no digits."}};
    for (const Kind& kind : kKinds) {
        if (kind.limited) continue;
        SCOPED_TRACE(kind.name);
        StandardEditorWindow* editor = OpenKind(kind);
        // The editor's own value during the batch, 09501101530003 once the check digit is added.
        // It must survive good rows, refused rows and a writer that fails.
        Type(editor->ValueField(), QStringLiteral("0950110153000"));
        clock.Advance(50);
        for (const Row& r : rows) {
            SCOPED_TRACE(r.barcode);
            EditorBatch::Entry entry;
            entry.Barcode = QString::fromLatin1(r.barcode);
            if (!r.value) {
                // Two kinds of refusal: rows with other characters or more than 14 digits get the
                // general rule, while a wrong check digit and an empty row get their own reason.
                // An empty row is an error here, though an empty field means zeros.
                ExpectRowRefused(
                    editor, entry,
                    QString::fromLatin1(kind.name) +
                        (r.fault ? " takes 13 digits, or 14 with its check digit: " + QString::fromLatin1(r.fault)
                                 : QStringLiteral(" takes digits only, at most 14 of them.")));
                EXPECT_EQ(Encoder(editor).Value(), "09501101530003");
                continue;
            }
            ASSERT_TRUE(BatchRow(editor, entry));
            EXPECT_EQ(Writer(editor)->written.back()->Value("Value"), r.value);
            EXPECT_EQ(Encoder(editor).Value(), "09501101530003") << "the editor's own value is back";
        }
        EXPECT_EQ(Writer(editor)->fileNames.back(), "row");
        EditorBatch::Entry entry;
        entry.Barcode = QStringLiteral("0950110153000");
        // Makes the writer fail on a row whose barcode is good, so the failure comes after the
        // value was accepted; the editor's value and field must be intact all the same.
        Writer(editor)->fail = true;
        EXPECT_FALSE(BatchRow(editor, entry));
        EXPECT_EQ(Encoder(editor).Value(), "09501101530003") << "also after a failed row";
        EXPECT_EQ(editor->ValueField()->Text(), "0950110153000");
        editor->close();
    }
}

// In a batch the number of digits decides the reading: up to 13 go under the panel's indicator as
// a GTIN-13, and 14 bring their own indicator. This differs from a stored document, where 13
// digits already begin with the indicator.
TEST_F(DataBarEditorsTest, LimitedsBatchKeepsTheProductOfAGTIN13)
{
    StandardEditorWindow* editor = OpenKind(kKinds[4]);
    Type(editor->ValueField(), QStringLiteral("4006381333931"));
    clock.Advance(50);
    struct Row {
        const char* barcode;
        const char* value;            // empty: refused
        const char* reason = nullptr; // the editor's reason, where the test names it
    };
    // libzint's check digit of the GTIN-13 the row's 0 keeps, whose modules
    // LimitedsPNGIsLibzintsModules compares.
    ASSERT_EQ(ZintGTIN(BARCODE_DBAR_LTD, "0400638133393"), "04006381333931");
    // 13 digits are a GTIN-13 and 12 one without its check digit, as the
    // field reads them, under the panel's indicator 0; 14 are a GTIN-14.
    const char* takes = "DataBar Limited takes a GTIN-13 of 12 digits, or 13 with its check digit, or 14 digits "
                        "beginning with 0 or 1 with their check digit: ";
    // 0400638133393 is where the two readings part. As a GTIN-13 its first twelve digits sum to
    // 80, so it should end in 0 and is refused; read as an indicator and twelve digits it would
    // have passed. The string must outlive the rows, which hold pointers into it.
    const std::string gtin13Fault =
        std::string(takes) + "\"0400638133393\" ends in 3, but its check digit should be 0.";
    const std::string quoted = std::string(takes) + "\"4006381333939\" ends in 9, but its check digit should be 1.";
    for (const Row& r : {Row{"4006381333931", "04006381333931"}, Row{"(01)14006381333938", "14006381333938"},
                         Row{"04006381333931", "04006381333931"}, Row{"400638133393", "04006381333931"},
                         // A GTIN-13 beginning with 0, never an indicator before 12 digits.
                         Row{"0400638133393", "", gtin13Fault.c_str()},
                         // Fewer digits filled with zeros under the indicator, as the field
                         // fills them (0123 000000000: 0+1+6+3 = 10, check digit 0); a
                         // check digit never replaced.
                         Row{"123", "01230000000000"}, Row{"", ""},
                         // Quoted as written, without the 0 the symbol puts before it.
                         Row{"4006381333939", "", quoted.c_str()}, Row{"(01)14006381333930", ""},
                         Row{"24006381333937", ""}, Row{"(01)24006381333937", ""}, Row{"4006381333931X", ""},
                         Row{"140063813339381", ""}, Row{"(01)1400638-1333938", ""}}) {
        SCOPED_TRACE(r.barcode);
        EditorBatch::Entry entry;
        entry.Barcode = QString::fromLatin1(r.barcode);
        // Both counts are taken before the row, so that a refused row can be shown to write
        // nothing and to raise exactly one message.
        const std::size_t written = Writer(editor)->written.size();
        const std::size_t messages = dialogs->Messages().size();
        const bool expected = *r.value != '\0';
        EXPECT_EQ(BatchRow(editor, entry), expected);
        if (expected) {
            EXPECT_EQ(Writer(editor)->written.back()->Value("Value"), r.value);
        } else {
            EXPECT_EQ(Writer(editor)->written.size(), written) << "nothing written";
            ASSERT_EQ(dialogs->Messages().size(), messages + 1);
            // The batch's message, then the editor's reason.
            const QString message = dialogs->Messages().back().Message;
            // The message quotes the barcode as the row had it, with its "(01)" or stray
            // characters, so that the user can find the row in the list.
            const QString named =
                QStringLiteral("Barcode Vantrel\n\nAn error occurred while generating value \"%1\".").arg(r.barcode);
            EXPECT_TRUE(message.startsWith(named)) << message.toStdString();
            // The reason is compared in full where the row gives one; for the other refused rows
            // the beginning of the message is enough.
            if (r.reason) {
                EXPECT_EQ(message.toStdString(), (named + "\n\n" + r.reason).toStdString());
            }
        }
        // Checked after each row, good or refused: the number typed into the editor is back in the
        // encoder.
        EXPECT_EQ(Encoder(editor).Value(), "04006381333931");
    }
}

// Counts the paints of a window's content area.
class Paints : public QObject {
public:
    // The filter stays in place as long as this object lives; Qt drops it when the object is
    // destroyed.
    explicit Paints(QWidget* area) { area->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++count;
        // Lets the event pass on, so the widget still paints; returning true would swallow the
        // paint being counted.
        return false;
    }
};

// The redraw is asked for in the handler of the signal but happens when the event loop runs. The
// EAN-13 window stays open throughout as the counterexample.
TEST_F(DataBarEditorsTest, ActivationAndDeactivationRedrawTheWindowLater)
{
    StandardEditorWindow* ean = Open(EditorPanel::RecordOf<BarcodeEAN13Win>());
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        StandardEditorWindow* editor = OpenKind(kind);
        // Delivers the paints left from opening the window, so that the counters created next
        // start from a quiet window.
        QApplication::processEvents();
        // Two counters, because a repaint of the window alone would not prove that its content
        // area is painted as well.
        Paints paints(editor);
        Paints area(editor->ContentArea());
        // The signal is emitted directly, so the result does not depend on whether the desktop
        // really gives the window the focus.
        emit editor->Activated();
        EXPECT_EQ(paints.count, 0) << "not painted inside the handler";
        QApplication::processEvents();
        EXPECT_GT(paints.count, 0);
        EXPECT_GT(area.count, 0) << "the window's content is painted too";
        // Starts again from zero, so that the paints after deactivation are not mixed with those
        // after activation.
        paints.count = 0;
        emit editor->Deactivated();
        EXPECT_EQ(paints.count, 0);
        QApplication::processEvents();
        EXPECT_GT(paints.count, 0);
        editor->close();
    }
    // Clears the paints still waiting for the EAN-13 window, which the closing of the windows
    // above may have caused, before its counter is attached.
    QApplication::processEvents();
    Paints paints(ean->ContentArea());
    emit ean->Deactivated();
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 0) << "other editors do not redraw";
}

} // namespace
