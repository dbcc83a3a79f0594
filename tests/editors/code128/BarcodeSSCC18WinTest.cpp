// The SSCC-18 editor on the harness: typed digits and spaces to the element
// string (00) with its check digit and display text, an application
// identifier typed or pasted with the value, loading the field back from a
// display text, the automatic bar height against libzint's module count, its
// files (the PNG read by zxing-cpp), its stored defaults and its batch rows.
// Check digits are the GS1 rule, worked by hand.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/code128/ZephralGS1128.h"

#include <QFile>
#include <algorithm>
#include <functional>
#include <random>
#include <zint.h>

namespace {

// Adds to the harness the three steps these tests repeat: open this editor, read its one element,
// and type a value and let it take effect. The simulated clock and the recorded message boxes come
// from the harness.
class SSCC18EditorTest : public EditorHarness::Harness {
protected:
    // Without settings the editor starts from what the last close stored, as the closing test
    // shows; with settings it loads that document. The cast gives null when the opened window is
    // not this editor.
    BarcodeSSCC18Win* OpenSSCC18(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodeSSCC18Win*>(Open(EditorPanel::RecordOf<BarcodeSSCC18Win>(), std::move(settings)));
    }
    // The encoder's one element string.
    static const GS1ElementString& Element(const BarcodeSSCC18Win* editor)
    {
        // The fallback is static so that a reference can still be returned when the list is empty.
        // The size expectation then fails without stopping the test, and nothing is read through a
        // missing front element.
        static const GS1ElementString none;
        const auto& elements = editor->Encoder()->ElementStrings;
        EXPECT_EQ(elements.size(), 1u);
        return elements.empty() ? none : *elements.front();
    }
    // The field is cleared first so that digits of the case before do not count towards the 18.
    // The 50 ms are the pause after the last key that the encoder update waits for; reading the
    // element earlier would give the old value.
    void Retype(BarcodeSSCC18Win* editor, const QString& text)
    {
        editor->ValueField()->SetText(QString());
        Type(editor->ValueField(), text);
        clock.Advance(50);
    }
};

// An empty field is a value here: 17 zeros, whose weighted sum 0 gives check digit 0. An empty
// batch row, by contrast, is refused.
TEST_F(SSCC18EditorTest, FirstOpenGivesEighteenZerosInSSCC18Mode)
{
    BarcodeSSCC18Win* editor = OpenSSCC18();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "SSCC-18");
    EXPECT_EQ(editor->MinimumWidth(), 690);
    EXPECT_EQ(editor->MinimumHeight(), 248);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    EXPECT_EQ(editor->ValueField()->Hint(), "SSCC-18 Value");
    EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "Custom");
    EXPECT_EQ(editor->ResolutionField()->Text(), "200");
    EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "100%");
    // The percentages are of an X-dimension of 0.254 mm, so 150% is .3810 and 400% is 1.0160.
    EXPECT_EQ(editor->FactorField()->Text(), ".2540");
    EXPECT_EQ(editor->BarHeightMenu()->SelectedRowText(), "Auto");
    EXPECT_TRUE(editor->Encoder()->SSCC18());
    EXPECT_EQ(Element(editor).ApplicationIdentifier(), "00");
    EXPECT_EQ(Element(editor).DataField(), "000000000000000000");
    EXPECT_EQ(Element(editor).DisplayText(), "(00)000000000000000000");
    EXPECT_EQ(editor->GetFinishing()->Settings()->Value("SSCC-18"), "Yes");
    // Twenty zeros: the identifier 00 and the 18 digits of the data field, without parentheses.
    EXPECT_EQ(editor->GetSuggestedFileName(), "00000000000000000000");
    EXPECT_EQ(Renders(editor), 1);
}

TEST_F(SSCC18EditorTest, TypedDigitsAndSpacesGiveTheDataFieldAndTheDisplayText)
{
    BarcodeSSCC18Win* editor = OpenSSCC18();
    struct Case {
        const char* typed;
        const char* data;
        const char* display;
    };
    // Short values are filled with zeros on the right up to 17 digits and then get their check
    // digit. \"1 2\" becomes 12000000000000000, the sum is 3 x 1 + 2 = 5, and the check digit is
    // 5. Spaces stay where they were typed, in the display text alone, so a trailing space ends up
    // before the added digit.
    for (const Case& c : {
             Case{"", "000000000000000000", "(00)000000000000000000"},
             Case{"0061414112345678", "006141411234567807", "(00)006141411234567807"},
             Case{"00614141123456789", "006141411234567890", "(00)006141411234567890"},
             Case{"0 0614141 123456789", "006141411234567890", "(00)0 0614141 1234567890"},
             Case{" 0 0614141 123456789 ", "006141411234567890", "(00) 0 0614141 123456789 0"},
             Case{"1 2", "120000000000000005", "(00)1 20000000000000005"},
             Case{"1234", "123400000000000002", "(00)123400000000000002"},
         }) {
        SCOPED_TRACE(c.typed);
        Retype(editor, QString::fromLatin1(c.typed));
        // The field keeps the text as typed; the zeros and the check digit go into the element and
        // not back under the typing user.
        EXPECT_EQ(editor->ValueField()->Text(), c.typed);
        EXPECT_EQ(Element(editor).DataField(), c.data);
        EXPECT_EQ(Element(editor).DisplayText(), c.display);
        EXPECT_EQ(editor->GetSuggestedFileName(), QStringLiteral("00") + c.data);
        EXPECT_TRUE(editor->Encoder()->SSCC18());
    }
    // A digit past the SSCC's 18 is refused at entry, in words; the 18 are
    // never cut to their first 17, and end in another check digit (5).
    const std::size_t told = dialogs->Messages().size();
    // The 17 digits give 3 x 41 + 32 = 155, so the check digit is 5. The 18th typed digit, 8, is
    // let into the field and judged as a check digit after the pause, while the 9 is stopped at
    // the key with one message box.
    Retype(editor, QStringLiteral("12345678901234567 89"));
    EXPECT_EQ(editor->ValueField()->Text(), "12345678901234567 8");
    ASSERT_EQ(dialogs->Messages().size(), told + 1);
    EXPECT_EQ(dialogs->Messages().back().Message.toStdString(),
              "\"12345678901234567 89\" holds 19 digits: SSCC-18 takes 17 digits, or 18 with its check digit.");
    // A refused value leaves the encoder with no element instead of the one before, so an old
    // number cannot be drawn under a new text. The list is read directly because the helper
    // expects one element.
    EXPECT_TRUE(editor->Encoder()->ElementStrings.empty());
    EXPECT_EQ(editor->ErrorMessage().toStdString(),
              "SSCC-18 takes 17 digits, or 18 with its check digit: \"123456789012345678\" ends in 8, but its check "
              "digit should be 5.");
    // Eighteen digits ending in another check digit than their own (0) are no value.
    Retype(editor, QStringLiteral("006141411234567899"));
    EXPECT_TRUE(editor->Encoder()->ElementStrings.empty());
    EXPECT_EQ(editor->ErrorMessage().toStdString(),
              "SSCC-18 takes 17 digits, or 18 with its check digit: \"006141411234567899\" ends in 9, but its check "
              "digit should be 0.");
    Retype(editor, QStringLiteral("12a-3"));
    EXPECT_EQ(editor->ValueField()->Text(), "123") << "letters and hyphens refused";
    editor->ValueField()->SetText(QString());
    // Typing drops a wrong key and keeps the rest, but a paste is taken whole or not at all.
    // Dropping the hyphens here would leave 17 digits that look like a valid number.
    Paste(editor->ValueField(), QStringLiteral("0-0614141-12345678-9"));
    clock.Advance(50);
    EXPECT_EQ(editor->ValueField()->Text(), "") << "never filtered into another number";
    // The same digits with spaces are accepted, since spaces belong to the display text. The 17
    // digits sum to 3 x 39 + 23 = 140, so the check digit is 0.
    Paste(editor->ValueField(), QStringLiteral("0 0614141 12345678 9"));
    clock.Advance(50);
    EXPECT_EQ(editor->ValueField()->Text(), "0 0614141 12345678 9");
    EXPECT_EQ(Element(editor).DataField(), "006141411234567890");
}

// "(" then 19 digits typed: "(0" stands as the start of "(00)", and the box
// names it and the last key, which does not continue it.
TEST_F(SSCC18EditorTest, DigitsNotContinuingATypedPrefixAreRefusedNamingIt)
{
    BarcodeSSCC18Win* editor = OpenSSCC18();
    const std::size_t told = dialogs->Messages().size();
    // \"(\" and \"0\" are taken as the start of \"(00)\". The 6 breaks it off, and the keys after
    // it are refused too, so the field stays at \"(0\".
    Retype(editor, QStringLiteral("(0614141123456789123"));
    EXPECT_EQ(editor->ValueField()->Text(), "(0");
    // How many boxes the refused keys bring up is left open; the last one, for the final 3, is
    // compared word for word.
    ASSERT_GT(dialogs->Messages().size(), told);
    const auto& last = dialogs->Messages().back();
    EXPECT_EQ((last.Message + "\n\n" + last.Explanation).toStdString(),
              "The typed \"3\" was not taken.\n\n\"(0\" in the field is the start of \"(00)\", which the field drops "
              "once it is typed whole at its start, and \"3\" does not continue it. Besides it the field takes "
              "digits and space. The field is unchanged.");
}

TEST_F(SSCC18EditorTest, KeysTwentyMillisecondsApartGiveOneUpdateAndOnePreview)
{
    BarcodeSSCC18Win* editor = OpenSSCC18();
    const int renders = Renders(editor);
    // Each key starts the 50 ms pause again. The keys fall at 0, 20, 40 and 60 ms and the loop
    // ends at 80, so the update is due at 110 ms. A pause counted from the first key would already
    // have fired with part of the number.
    for (const QChar c : QStringLiteral("1234")) {
        Type(editor->ValueField(), c);
        clock.Advance(20);
    }
    // Now at 109 ms, one short of the update, the element still holds the zeros from opening.
    clock.Advance(29);
    EXPECT_EQ(Element(editor).DataField(), "000000000000000000");
    clock.Advance(1);
    EXPECT_EQ(Element(editor).DataField(), "123400000000000002");
    // The preview follows the update by another 100 ms: 99 ms bring no drawing and the next one
    // brings it.
    clock.Advance(99);
    EXPECT_EQ(Renders(editor), renders);
    clock.Advance(1);
    EXPECT_EQ(Renders(editor), renders + 1);
    // A long wait shows that no second drawing was left queued by the earlier keys.
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), renders + 1);
}

TEST_F(SSCC18EditorTest, AnApplicationIdentifierTypedWithTheValueIsNotData)
{
    BarcodeSSCC18Win* editor = OpenSSCC18();
    struct Case {
        QString pasted;
        const char* field; // after the field's own filter
        const char* data;
        const char* display;
    };
    // The field itself drops \"(00)\" but leaves a bare 00 standing, and the encoder's value then
    // goes by the count: 20 digits are identifier and value, 18 are a value even if they begin
    // with 00, as 006141411234567890 does.
    for (const Case& c : {
             Case{"(00)006141411234567890", "006141411234567890", "006141411234567890", "(00)006141411234567890"},
             Case{"00006141411234567890", "00006141411234567890", "006141411234567890", "(00)006141411234567890"},
             Case{"00 0 0614141 123456789 0", "00 0 0614141 123456789 0", "006141411234567890",
                  "(00) 0 0614141 123456789 0"},
         }) {
        SCOPED_TRACE(c.pasted.toStdString());
        editor->ValueField()->SetText(QString());
        Paste(editor->ValueField(), c.pasted);
        clock.Advance(50);
        EXPECT_EQ(editor->ValueField()->Text(), c.field);
        EXPECT_EQ(Element(editor).DataField(), c.data);
        EXPECT_EQ(Element(editor).DisplayText(), c.display);
    }
    // Nineteen digits are no identifier and a value: refused at entry, never cut to the first 17.
    editor->ValueField()->SetText(QString());
    const std::size_t told = dialogs->Messages().size();
    Paste(editor->ValueField(), QStringLiteral("0006141411234567890"));
    clock.Advance(50);
    EXPECT_EQ(editor->ValueField()->Text(), "");
    ASSERT_EQ(dialogs->Messages().size(), told + 1);
    // Message and explanation are joined so that the check does not depend on which of the two
    // carries the words.
    const QString words = dialogs->Messages().back().Message + dialogs->Messages().back().Explanation;
    EXPECT_TRUE(words.contains(QStringLiteral("holds 19 digits: SSCC-18 takes"))) << words.toStdString();
    struct Row {
        const char* barcode;
        const char* data;
    };
    // A row of a check digit that is not its own (10614141123456789 gives 7)
    // is refused, not replaced; fewer digits than 17 are filled with zeros, as
    // the field fills them (123 and 14 zeros: 3+2+9 = 14, check digit 6).
    const QString takes = "SSCC-18 takes 17 digits, or 18 with its check digit: ";
    // The sum for 10614141123456789 is 3 x 40 + 23 = 143, which needs a 7 to reach 150, so the row
    // ending in 0 is refused. The empty row is refused as well, though an empty field stands for
    // zeros.
    for (const auto& [row, fault] :
         {std::pair("106141411234567890", "\"106141411234567890\" ends in 0, but its check digit should be 7."),
          std::pair("", "\"\" has no digits.")}) {
        EditorBatch::Entry entry;
        entry.Barcode = QString::fromLatin1(row);
        ExpectRowRefused(editor, entry, takes + QString::fromLatin1(fault));
    }
    // Rows may carry the identifier in parentheses, with a space after it, or bare in front of 18
    // digits. The fourth row has 17 digits and gets its check digit 7 added.
    for (const Row& r :
         {Row{"(00)006141411234567890", "006141411234567890"}, Row{"(00) 106141411234567897", "106141411234567897"},
          Row{"00106141411234567897", "106141411234567897"}, Row{"10614141123456789", "106141411234567897"},
          Row{"(00)123", "123000000000000006"}}) {
        SCOPED_TRACE(r.barcode);
        EditorBatch::Entry entry;
        entry.Barcode = QString::fromLatin1(r.barcode);
        ASSERT_TRUE(BatchRow(editor, entry));
        // The result is read from the settings handed to the writer, not from the encoder, which
        // gets its own value back after a row.
        EXPECT_EQ(Writer(editor)->written.back()->Value("Element Data Field"), r.data);
        EXPECT_EQ(Writer(editor)->written.back()->Value("SSCC-18"), "Yes");
    }
}

TEST_F(SSCC18EditorTest, TheDisplayTextsDigitsAreTheValueForRandomTexts)
{
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced; the failing text is printed too.
    std::mt19937 random(1806);
    // Lengths up to 30 go past what the field lets in. The static filters are expected to give 18
    // digits with a right check digit even for texts that are too long or end in a wrong digit.
    std::uniform_int_distribution<int> length(0, 30);
    std::uniform_int_distribution<int> character(0, 10); // 10 is a space
    for (int i = 0; i < 500; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n) {
            const int c = character(random);
            text += c == 10 ? QLatin1Char(' ') : QChar('0' + c);
        }
        const QString data = BarcodeSSCC18Win::FilterValue(text);
        const QString display = BarcodeSSCC18Win::FilterDisplayValue(text);
        ASSERT_EQ(QString(display).remove(QLatin1Char(' ')), data) << text.toStdString();
        // The GS1 check: weights 3 and 1 from the right over all 18 digits sum to a multiple of 10.
        int sum = 0;
        // Counting from the right, k = 0 is the check digit with weight 1, k = 1 the digit before
        // it with weight 3. For 006141411234567890 that is 0 + 3 x 39 + 23 = 140, a multiple of
        // 10.
        for (int k = 0; k < 18; ++k) sum += (data.at(17 - k).unicode() - '0') * (k % 2 == 0 ? 1 : 3);
        ASSERT_EQ(sum % 10, 0) << data.toStdString();
        // Loading puts the display text back into the field, check digit included. If filtering it
        // again changed it, a saved document would alter by being opened.
        EXPECT_EQ(BarcodeSSCC18Win::FilterDisplayValue(display), display) << "a display value comes back unchanged";
    }
}

TEST_F(SSCC18EditorTest, ItsEPSReopensIntoItWithTheSpacesAndItsPNGReadsAsGS1)
{
    BarcodeSSCC18Win* editor = OpenSSCC18();
    Type(editor->ValueField(), QStringLiteral("0 0614141 123456789"));
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("sscc.eps"));
    ASSERT_FALSE(eps.isEmpty());
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "00006141411234567890.eps");
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeSSCC18Win");
    // The check digit now stands in the field: 17 digits were typed, but the saved display text
    // holds 18. The spaces come from that text too, as the data field has none.
    EXPECT_EQ(reopened->ValueField()->Text(), "0 0614141 1234567890");
    const auto settings = reopened->GetFinishing()->Settings();
    EXPECT_EQ(settings->Value("SSCC-18"), "Yes");
    EXPECT_EQ(settings->Value("Element Display Text"), "(00)0 0614141 1234567890");
    EXPECT_EQ(settings->Value("Element Data Field"), "006141411234567890");

    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("sscc.png"));
    ASSERT_FALSE(png.isEmpty());
    const TestSupport::Decoded read = DecodePNG(png);
    EXPECT_EQ(read.text, "00006141411234567890");
    // This is the standard identifier for Code 128 with FNC1 in first position, which marks GS1
    // data. Plain Code 128 with the same digits would read back the same text but another
    // identifier.
    EXPECT_EQ(read.symbologyIdentifier, "]C1");
}

TEST_F(SSCC18EditorTest, LoadingFillsTheFieldFromTheDisplayTextOrTheDataField)
{
    struct Case {
        QByteArray elements;
        const char* field;
    };
    // The display text is preferred because it alone has the spaces; without one the field takes
    // the data field. With no element at all the field is empty and the encoder holds zeros.
    for (const Case& c : {
             Case{"% Element Application Identifier: 00\n% Element Data Field: 006141411234567890\n"
                  "% Element Display Text: (00)0 0614141 1234567890\n",
                  "0 0614141 1234567890"},
             Case{"% Element Application Identifier: 00\n% Element Data Field: 006141411234567890\n",
                  "006141411234567890"},
             // Kept as the identifier and the data with a space, without ")".
             Case{"% Element Application Identifier: 00\n% Element Data Field: 006141411234567890\n"
                  "% Element Display Text: 00 006141411234567890\n",
                  "006141411234567890"},
             Case{"", ""},
         }) {
        SCOPED_TRACE(c.elements.toStdString());
        BarcodeSSCC18Win* editor = OpenSSCC18(Settings("% Symbology: GS1-128\n% SSCC-18: Yes\n" + c.elements));
        EXPECT_EQ(editor->ValueField()->Text(), c.field);
        clock.Advance(50);
        EXPECT_EQ(Element(editor).ApplicationIdentifier(), "00");
        EXPECT_EQ(Element(editor).DataField(),
                  QString(c.field).isEmpty() ? "000000000000000000" : "006141411234567890");
        editor->close();
    }
    struct Sizes {
        QByteArray lines;
        const char* resolution;
        const char* factor;
        const char* factorField;
        const char* height;
        const char* heightField;
    };
    // A value that matches a menu row selects it: 0.381 / 0.254 is 150%, 1.016 / 0.254 is 400%.
    // Others, such as 2400 dpi or 0.3 mm, fall to Custom. A resolution of 0 ends at 300 dpi, and a
    // missing bar height means Auto with an empty field.
    for (const Sizes& s :
         {Sizes{"% Output DPI: 1200\n% X-Dimension: 0.381 mm\n% Bar Height: 5 mm\n", "1200 dpi", "150%", ".3810",
                "Custom", "5.000"},
          // A bar height the tool refuses is shown as written.
          Sizes{"% Output DPI: 2400\n% X-Dimension: 0.3 mm\n% Bar Height: 4 mm\n", "Custom", "Custom", ".3000",
                "Custom", "4 mm"},
          Sizes{"% Output DPI: 0\n% X-Dimension: 1.016 mm\n", "300 dpi", "400%", "1.0160", "Auto", ""}}) {
        SCOPED_TRACE(s.lines.toStdString());
        BarcodeSSCC18Win* editor = OpenSSCC18(Settings("% Symbology: GS1-128\n% SSCC-18: Yes\n" + s.lines));
        EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), s.resolution);
        EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), s.factor);
        EXPECT_EQ(editor->FactorField()->Text(), s.factorField);
        EXPECT_EQ(editor->BarHeightMenu()->SelectedRowText(), s.height);
        EXPECT_EQ(editor->BarHeightField()->Text(), s.heightField);
        editor->close();
    }
}

// A document of another first AI than (00) is no SSCC: the editor opens it
// refused in the render tool's words and Save writes nothing, where a
// document of (00) beside it draws; typing an SSCC puts it first and ends
// the refusal.
TEST_F(SSCC18EditorTest, AnotherFirstIdentifierIsRefusedInTheToolsWordsNeverDrawnAsZeros)
{
    // Both documents share this head, so the first element is what makes one refused and the other
    // drawn.
    const QByteArray head = "% Symbology: GS1-128\n% SSCC-18: Yes\n";
    const QByteArray other = head + "% Element Application Identifier: 01\n% Element Data Field: 09501101530003\n"
                                    "% Element Display Text: (01)09501101530003\n";
    const ToolVerdict tool = Tool("%SETTINGS\n" + other);
    EXPECT_EQ(tool.exitCode, 2);
    EXPECT_EQ(tool.message.toStdString(),
              "the GS1-128 encoder refuses \"Element Data Field\": the first element is (01), not an "
              "SSCC: with \"SSCC-18: Yes\" it takes (00) and 17 digits, or 18 with its check digit.");
    BarcodeSSCC18Win* editor = OpenSSCC18(Settings(other));
    clock.Advance(50);
    // The editor shows the tool's sentence with a capital first letter, so comparing against the
    // tool's own output keeps the two wordings from drifting apart.
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "T" + tool.message.toStdString().substr(1));
    EXPECT_EQ(Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("other.png")), "") << "nothing written";
    // The SSCC typed goes first, the document's (01) kept after it.
    Retype(editor, QStringLiteral("00614141123456789"));
    // One second covers the 50 ms update and the preview 100 ms after it.
    clock.Advance(1000);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("typed.png"));
    ASSERT_FALSE(png.isEmpty());
    // Identifier 00 with 18 digits, then 01 with 14: 36 digits. Both elements have a fixed length
    // in GS1, so they follow each other without a separator.
    EXPECT_EQ(DecodePNG(png).text.toStdString(), "000061414112345678900109501101530003");
    QFile::remove(png);
    editor->close();

    // The neighbour of (00) draws as the tool draws it.
    const QByteArray own = head + "% Element Application Identifier: 00\n% Element Data Field: 006141411234567890\n";
    const ToolVerdict drawn = Tool("%SETTINGS\n" + own);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.message.toStdString();
    EXPECT_EQ(TestSupport::DecodeOne(drawn.picture).text.toStdString(), "00006141411234567890");
    BarcodeSSCC18Win* valid = OpenSSCC18(Settings(own));
    clock.Advance(50);
    EXPECT_EQ(valid->ErrorMessage(), "");
    EXPECT_EQ(valid->ValueField()->Text(), "006141411234567890");
    valid->close();
}

// The field edits the document's first (00), every other element kept in
// its place: the PNG reads as the render tool's picture of the document;
// a text the field refuses is refused so though a second (00) would draw.
TEST_F(SSCC18EditorTest, TheFieldEditsTheFirstSSCCBesideTheOtherElements)
{
    // The second (00) is a valid SSCC on purpose: it shows that the field takes the first, and
    // that a fault in the first is not hidden by one that could be drawn.
    const QByteArray document = "% Symbology: GS1-128\n% SSCC-18: Yes\n"
                                "% Element Application Identifier: 00\n% Element Data Field: 006141411234567890\n"
                                "% Element Application Identifier: 00\n% Element Data Field: 106141411234567897\n"
                                "% Element Application Identifier: 10\n% Element Data Field: ABC1\n";
    const ToolVerdict tool = Tool("%SETTINGS\n" + document);
    ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
    BarcodeSSCC18Win* editor = OpenSSCC18(Settings(document));
    clock.Advance(50);
    EXPECT_EQ(editor->ValueField()->Text(), "006141411234567890");
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("document.png"));
    ASSERT_FALSE(png.isEmpty());
    // The tool's picture is the reference, so the expected text need not be written out, and a
    // lost or reordered element would show as a difference.
    EXPECT_EQ(DecodePNG(png).text, TestSupport::DecodeOne(tool.picture).text);
    QFile::remove(png);
    // 18 digits ending in another check digit (0) than their own are no value.
    Retype(editor, QStringLiteral("006141411234567899"));
    clock.Advance(1000);
    EXPECT_EQ(editor->ErrorMessage().toStdString(),
              "SSCC-18 takes 17 digits, or 18 with its check digit: \"006141411234567899\" ends in 9, but its check "
              "digit should be 0.");
    EXPECT_EQ(Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("refused.png")), "");
    // Another SSCC typed takes the first one's place.
    Retype(editor, QStringLiteral("3 0614141 12345678"));
    clock.Advance(1000);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    // The settings the editor would save are drawn by the tool, which checks the stored elements
    // apart from the editor's own drawing. The comparison further down then ties that picture to
    // the editor's PNG.
    const auto saved = editor->GetFinishing()->SavedSettings();
    const ToolVerdict typed = Tool(saved->ToString());
    ASSERT_EQ(typed.exitCode, 0) << typed.message.toStdString();
    // 3061414112345678 completed with a 0, its check digit 8.
    EXPECT_EQ(TestSupport::DecodeOne(typed.picture).text.toStdString(), "00306141411234567808"
                                                                        "00106141411234567897"
                                                                        "10ABC1");
    const QString again = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("typed.png"));
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(DecodePNG(again).text, TestSupport::DecodeOne(typed.picture).text);
    QFile::remove(again);
    editor->close();
}

TEST_F(SSCC18EditorTest, TheAutomaticBarHeightIsThreeTenthsOfTheBarsWidth)
{
    QString error;
    // The module count comes from another encoder, so the expected sizes do not rest on the code
    // under test. Start, FNC1, ten digit pairs and check character take 13 x 11 modules and the
    // stop 13, together 156.
    const QStringList rows = TestSupport::ZintModules(BARCODE_GS1_128, "[00]006141411234567890", -1, -1, -1, 0, &error);
    ASSERT_EQ(rows.size(), 1) << error.toStdString();
    const double modules = rows.front().size();
    BarcodeSSCC18Win* editor = OpenSSCC18();
    Type(editor->ValueField(), QStringLiteral("00614141123456789"));
    clock.Advance(50);
    // Without the text line, the symbol's height is its bars'.
    editor->Encoder()->SetHumanReadable(false);
    for (const char* x : {"0.25", "0.5", "1.016"}) {
        for (bool margins : {true, false}) {
            SCOPED_TRACE(std::string(x) + (margins ? " with" : " without") + " light margins");
            // The last row makes the typed X-dimension count, so it is selected before the field
            // is filled. The sizes reach the encoder at once, without a clock step.
            editor->FactorMenu()->SetSelectedRowIndex(editor->FactorMenu()->LastRowIndex());
            editor->FactorField()->SetText(x);
            editor->Encoder()->SetQuietZones(margins);
            const double width = modules * QString(x).toDouble();
            EXPECT_NEAR(editor->Encoder()->MillimeterWidth(), width + (margins ? 20 * QString(x).toDouble() : 0), 1e-9);
            // The height follows the bars alone: at 0.25 mm, 156 modules are 39 mm and the height
            // is 11.7 mm, with or without the 20 modules of light margin, 5 mm in this case. The 5
            // mm floor applies where three tenths would be less.
            EXPECT_NEAR(editor->Encoder()->MillimeterHeight(), std::max(5.0, 0.3 * width), 1e-9);
        }
    }
}

TEST_F(SSCC18EditorTest, CustomSizesTheEncoderRefusesTurnDarkRed)
{
    const QColor black(Qt::black);
    const QColor darkRed(0xAA, 0x00, 0x00);
    BarcodeSSCC18Win* editor = OpenSSCC18();
    struct Case {
        Platform::DesktopPopupMenu* menu;
        Platform::DesktopTextField* field;
        const char* text;
        // Read through a function because the value must be fetched from the encoder after the
        // field has been set, not when the table is built.
        std::function<double()> kept;
        double expected;
        bool refused;
    };
    const auto x = [editor] { return editor->Encoder()->XDimension(); };
    const auto height = [editor] { return editor->Encoder()->BarHeight(); };
    Platform::DesktopPopupMenu* factor = editor->FactorMenu();
    Platform::DesktopPopupMenu* bars = editor->BarHeightMenu();
    for (Platform::DesktopPopupMenu* menu : {factor, bars}) menu->SetSelectedRowIndex(menu->LastRowIndex());
    // The order matters: each refused size comes after another state, so 1.017 after 1.016 shows
    // that the encoder goes back to 0.254 and does not keep the last good value. X-dimensions from
    // 0.25 to 1.016 are taken. For the bar height 0 and an empty field both mean automatic and are
    // not refused, while an empty factor is.
    for (const Case& c : {Case{factor, editor->FactorField(), "0.2", x, 0.254, true},
                          Case{factor, editor->FactorField(), "0.25", x, 0.25, false},
                          Case{factor, editor->FactorField(), "1.016", x, 1.016, false},
                          Case{factor, editor->FactorField(), "1.017", x, 0.254, true},
                          Case{factor, editor->FactorField(), "", x, 0.254, true},
                          Case{bars, editor->BarHeightField(), "4.9", height, 0, true},
                          Case{bars, editor->BarHeightField(), "5", height, 5, false},
                          Case{bars, editor->BarHeightField(), "0", height, 0, false},
                          Case{bars, editor->BarHeightField(), "", height, 0, false}}) {
        SCOPED_TRACE(c.text);
        c.field->SetText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(c.kept(), c.expected);
        EXPECT_EQ(c.field->TextColor().Light(), c.refused ? darkRed : black);
    }
    // Both fields are first left dark red, so that the change of row has a colour to clear.
    editor->FactorField()->SetText(QStringLiteral("0.2"));
    editor->BarHeightField()->SetText(QStringLiteral("4.9"));
    factor->SetSelectedRowIndex(10);
    bars->SetSelectedRowIndex(0);
    EXPECT_EQ(editor->FactorField()->TextColor().Light(), black) << "a percentage row";
    EXPECT_EQ(editor->BarHeightField()->TextColor().Light(), black) << "Auto";
    // A percentage row writes its own size into the field, whereas Auto leaves the refused 4.9
    // standing in plain black.
    EXPECT_EQ(editor->FactorField()->Text(), ".3810");
    EXPECT_EQ(editor->BarHeightField()->Text(), "4.9");
}

TEST_F(SSCC18EditorTest, ClosingStoresTheSettingsAndResetGoesBackToTheLayout)
{
    BarcodeSSCC18Win* first = OpenSSCC18();
    // Seventeen digits grouped in threes; the stored display text adds the check digit 5 right
    // after the last one, which is how the next editor shows them.
    Type(first->ValueField(), QStringLiteral("123 456 789 012 345 67"));
    first->ResolutionMenu()->SetSelectedRowIndex(1);
    first->FactorMenu()->SetSelectedRowIndex(10);
    first->BarHeightMenu()->SetSelectedRowIndex(1);
    first->BarHeightField()->SetText(QStringLiteral("12.7"));
    first->close();
    EXPECT_EQ(Preferences::SSCC18_Settings()->Value("SSCC-18"), "Yes");

    BarcodeSSCC18Win* second = OpenSSCC18();
    EXPECT_EQ(second->ValueField()->Text(), "123 456 789 012 345 675");
    // A listed resolution leaves its custom field empty, while the factor field shows the size of
    // the chosen percentage.
    EXPECT_EQ(second->ResolutionMenu()->SelectedRowText(), "600 dpi");
    EXPECT_EQ(second->ResolutionField()->Text(), "");
    EXPECT_EQ(second->FactorMenu()->SelectedRowText(), "150%");
    EXPECT_EQ(second->FactorField()->Text(), ".3810");
    EXPECT_EQ(second->BarHeightMenu()->SelectedRowText(), "Custom");
    EXPECT_EQ(second->BarHeightField()->Text(), "12.700");
    clock.Advance(50);
    EXPECT_EQ(Element(second).DataField(), "123456789012345675") << "the display value loads the same data";

    // Set away from its default so that the reset has an encoder property to undo that none of the
    // compared menus and fields shows.
    second->Encoder()->SetLightMarginIndicators(true);
    EXPECT_FALSE(second->RunMenuHandler(QStringLiteral("EditResetSettings")));
    EXPECT_EQ(second->ValueField()->Text(), "");
    // The resolution is kept over a reset, in the menu and in the new encoder's 600 dpi, while
    // value, factor and bar height go back.
    EXPECT_EQ(second->ResolutionMenu()->SelectedRowText(), "600 dpi");
    EXPECT_EQ(second->FactorMenu()->SelectedRowText(), "100%");
    EXPECT_EQ(second->BarHeightMenu()->SelectedRowText(), "Auto");
    EXPECT_EQ(second->BarHeightField()->Text(), "");
    EXPECT_FALSE(second->Encoder()->LightMarginIndicators());
    // The encoder is fetched again after the reset, since a pointer taken before it would belong
    // to the replaced one.
    EXPECT_TRUE(second->Encoder()->SSCC18()) << "the fresh encoder is an SSCC-18 one";
    EXPECT_EQ(Element(second).DataField(), "000000000000000000");
    EXPECT_EQ(second->Encoder()->DPI(), 600);
}

TEST_F(SSCC18EditorTest, BatchRowsGiveTheEncoderBackItsOwnValue)
{
    BarcodeSSCC18Win* editor = OpenSSCC18();
    Type(editor->ValueField(), QStringLiteral("0 0614141 123456789"));
    clock.Advance(50);
    EditorBatch::Entry entry;
    // The row differs from the field's value in its first digit, so a value left behind in the
    // encoder would be noticed. Its check digit is 7, the field's is 0.
    entry.Barcode = QStringLiteral("1 0614141 123456789");
    ASSERT_TRUE(BatchRow(editor, entry));
    EXPECT_EQ(Writer(editor)->written.back()->Value("Element Display Text"), "(00)106141411234567897")
        << "a row's digits, without its spaces";
    EXPECT_EQ(Element(editor).DataField(), "006141411234567890");
    EXPECT_EQ(Element(editor).DisplayText(), "(00)0 0614141 1234567890");
    // The writer now reports failure; the encoder's value must be put back on this path too, or
    // the preview and the next save would carry the row's number.
    Writer(editor)->fail = true;
    EXPECT_FALSE(BatchRow(editor, entry));
    EXPECT_EQ(Element(editor).DisplayText(), "(00)0 0614141 1234567890") << "also after a failed row";
    // The field was not touched by either row: it still has the 17 typed digits, without the check
    // digit.
    EXPECT_EQ(editor->ValueField()->Text(), "0 0614141 123456789");
}

} // namespace
