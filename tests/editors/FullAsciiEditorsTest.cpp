// What the Code 93 and Code 39 editors share through their character-set
// menu: a loaded value opens in Full ASCII exactly when Normal cannot carry
// it, batch rows are taken as Full ASCII whatever the menu shows (a row with
// a character above 127 fails) and the editor comes back after every row, a
// failed one included, and what a row writes the render tool's reader draws
// as the row (zxing-cpp, Full ASCII); and a Full ASCII value
// with the characters PostScript strings escape and a tab renders in
// Ghostscript from the saved EPS and re-opens unchanged.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/code128/BarcodeCode93Win.h"
#include "editors/twowidth/BarcodeCode39Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/ArtisticTextObject.h"
#include "engine/BarcodeSettings.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/twowidth/ZephralCode39.h"

#include <functional>

namespace {

// What differs between the two editors. The symbology is the name as the settings text and the
// refusal sentence spell it, and the value function casts the editor's barcode to its concrete
// class, since the tests hold it as a BarcodeBase. That dynamic_cast is to a reference, so a
// barcode of another class throws instead of giving an empty value.
struct Kind {
    const char* windowClass;
    QByteArray symbology;
    std::function<EditorPanel::EditorRecord()> record;
    std::function<QString(const BarcodeBase&)> value;
    TestSupport::DecodeOptions read;
    const char* format;
};

const std::vector<Kind>& Kinds()
{
    // Built on the first call and kept for the run, so the reference handed out stays valid for
    // every test that loops over it.
    static const std::vector<Kind> kinds = [] {
        TestSupport::DecodeOptions extended;
        extended.code39Extended = true;
        return std::vector<Kind>{
            {"BarcodeCode93Win",
             "Code 93",
             [] { return EditorPanel::RecordOf<BarcodeCode93Win>(); },
             [](const BarcodeBase& code) { return dynamic_cast<const ZephralCode93&>(code).Value(); },
             {},
             "Code93"},
            {"BarcodeCode39Win", "Code 39", [] { return EditorPanel::RecordOf<BarcodeCode39Win>(); },
             [](const BarcodeBase& code) { return dynamic_cast<const ZephralCode39&>(code).Value(); }, extended,
             "Code39"},
        };
    }();
    return kinds;
}

class FullAsciiEditorsTest : public EditorHarness::Harness {
protected:
    static Platform::DesktopPopupMenu* CharsetMenu(StandardEditorWindow* editor)
    {
        return editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("CharsetMenu"));
    }
};

// The settings text names a symbology and a value but no character set, so the menu row can follow
// from the value alone. Each case opens an editor of its own, which keeps one case's menu choice
// out of the next.
TEST_F(FullAsciiEditorsTest, LoadingChoosesFullASCIIForAValueThatNormalCannotCarry)
{
    struct Case {
        QByteArray value;
        const char* charset;
    };
    for (const Kind& kind : Kinds()) {
        // The second value covers the punctuation Normal has, so it must not switch the menu.
        // "ABc" shows that a single small letter is enough to switch, and "A*B" that the asterisk
        // counts as outside Normal, being the start and stop character of Code 39.
        for (const Case& c : {Case{"ABC 12", "Normal"}, Case{"CODE 39-$/+%.", "Normal"}, Case{"abc", "Full ASCII"},
                              Case{"ABc", "Full ASCII"}, Case{"A*B", "Full ASCII"}, Case{"A#B", "Full ASCII"},
                              Case{"A:B", "Full ASCII"}}) {
            SCOPED_TRACE(kind.symbology.toStdString() + " " + c.value.toStdString());
            StandardEditorWindow* editor =
                Open(kind.record(), Settings("% Symbology: " + kind.symbology + "\n% Value: " + c.value + "\n"));
            EXPECT_EQ(CharsetMenu(editor)->SelectedRowText(), c.charset);
            EXPECT_EQ(editor->ValueField()->Text(), QString::fromLatin1(c.value));
            EXPECT_EQ(kind.value(*editor->Barcode()), QString::fromLatin1(c.value)) << "the value as it was stored";
            // The value is checked on both sides of the timer: a delayed pass that took the
            // field's text again under the wrong character set would leave the first check passing
            // and change the barcode only afterwards.
            clock.Advance(50);
            EXPECT_EQ(kind.value(*editor->Barcode()), QString::fromLatin1(c.value)) << "also after the value timer";
            editor->close();
        }
    }
}

// One editor serves all rows of a kind, so whatever a row leaves behind would show in the next.
// Each turn sets the menu, notes the editor's value, runs the row, then compares the written
// document with the row and the editor with what was noted.
TEST_F(FullAsciiEditorsTest, BatchRowsAreFullASCIIWhateverTheMenuShowsAndTheEditorComesBack)
{
    struct Case {
        int charset;
        QString row;
        QString written;
        bool refused = false; // the symbol does not carry the row
    };
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.windowClass);
        StandardEditorWindow* editor = Open(kind.record());
        // The test keeps its own pointer to the text object, so it can see after each row whether
        // the row's merge fields are still attached.
        auto text = std::make_shared<ArtisticTextObject>();
        text->SetText("Item [[Code]]");
        editor->GetFinishing()->TextObjects().push_back(text);
        // Typed under Normal, "own" becomes "OWN". The rows are in small letters, so a row that
        // went through Normal, or a row's value left in the editor, would be noticed.
        Type(editor->ValueField(), QStringLiteral("own"));
        clock.Advance(50);
        ASSERT_EQ(kind.value(*editor->Barcode()), "OWN");
        // "a*:@" passes, while the same text with U+00E9 (233, above 127) is refused: one such
        // character refuses the whole row. The tab, code 9, is within range. The last case is
        // refused with the menu already on Full ASCII, so the menu does not decide it.
        for (const Case& c :
             {Case{0, "abc-12", "abc-12"}, Case{1, "abc-12", "abc-12"}, Case{0, "a*:@", "a*:@"},
              Case{0, QStringLiteral("a*:@\u00E9"), {}, true}, Case{0, QStringLiteral("K\u00F6ln \u00DF!"), {}, true},
              Case{0, QStringLiteral("a\tb"), QStringLiteral("a\tb")},
              Case{0, QStringLiteral("\u00F6\u00DF"), {}, true}, Case{1, QStringLiteral("\u00E9\u00DF"), {}, true}}) {
            SCOPED_TRACE(c.row.toStdString() + " in row " + std::to_string(c.charset));
            CharsetMenu(editor)->SetSelectedRowIndex(c.charset);
            // Read after the menu is set, so that an effect of the menu change itself is not taken
            // for something the row did.
            const QString own = kind.value(*editor->Barcode());
            EditorBatch::Entry entry;
            entry.Barcode = c.row;
            entry.MergeFields = {{"Code", "A17"}};
            if (c.refused) {
                ExpectRowRefused(editor, entry,
                                 QString::fromLatin1(kind.symbology) +
                                     " takes ASCII characters only (codes 0 to 127).");
                EXPECT_EQ(kind.value(*editor->Barcode()), own);
                // Null means that the row's fields are detached again; otherwise the editor's own
                // text would go on showing "A17" for [[Code]].
                EXPECT_EQ(text->MergeFields(), nullptr);
                continue;
            }
            ASSERT_TRUE(BatchRow(editor, entry));
            // Guards the back() below, which is undefined on an empty list. The list gathers the
            // documents of earlier rows too, so the last one is this row's.
            ASSERT_FALSE(Writer(editor)->written.empty());
            const std::shared_ptr<BarcodeSettings> written = Writer(editor)->written.back();
            EXPECT_EQ(written->Value("Value"), c.written);
            // The row's document drawn by the render tool's reader reads as the row.
            ASSERT_FALSE(DocumentVerdict::Refusal(written).has_value()) << written->ToString().toStdString();
            const auto picture = DocumentVerdict::Applied(written)->GeneratePicture();
            ASSERT_NE(picture, nullptr);
            const TestSupport::Decoded read =
                TestSupport::DecodeOneWith(TestSupport::OnWhite(picture->Image(), 20), kind.read);
            EXPECT_EQ(read.format, kind.format);
            EXPECT_EQ(read.text.toStdString(), c.written.toStdString());
            EXPECT_EQ(kind.value(*editor->Barcode()), own) << "the editor's value is back";
            EXPECT_EQ(editor->ValueField()->Text(), "OWN") << "typed under Normal, shown as drawn";
            EXPECT_EQ(text->MergeFields(), nullptr);
        }
        // "fails" is plain ASCII, so the row passes the character check and the failure comes from
        // the writer. This takes a different way out from the refused rows above, and the editor
        // must be restored on it as well.
        Writer(editor)->fail = true;
        // The last case left the menu on row 1, so it is put back to Normal, under which "OWN" was
        // typed.
        CharsetMenu(editor)->SetSelectedRowIndex(0);
        EditorBatch::Entry entry;
        entry.Barcode = QStringLiteral("fails");
        entry.MergeFields = {{"Code", "A17"}};
        EXPECT_FALSE(BatchRow(editor, entry));
        EXPECT_EQ(kind.value(*editor->Barcode()), "OWN") << "also after a failed row";
        EXPECT_EQ(editor->ValueField()->Text(), "OWN") << "typed under Normal, shown as drawn";
        EXPECT_EQ(text->MergeFields(), nullptr);
        // The placeholder must still be there: merging works on the row's fields and must not
        // write "Item A17" into the editor's text.
        EXPECT_EQ(text->Text(), "Item [[Code]]");
        editor->close();
    }
}

TEST_F(FullAsciiEditorsTest, EscapedCharactersAndATabRenderInGhostscriptAndReopenUnchanged)
{
    // Comes before any editor is opened, so that a machine without Ghostscript skips the test with
    // nothing left to close.
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QString value = QStringLiteral("(a) \\b %c\td");
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.windowClass);
        StandardEditorWindow* editor = Open(kind.record());
        // Row 1 is Full ASCII. It has to be set before the paste, since under Normal the small
        // letters would not survive, as "own" turning into "OWN" shows in the batch test.
        CharsetMenu(editor)->SetSelectedRowIndex(1);
        Paste(editor->ValueField(), value);
        ASSERT_EQ(editor->ValueField()->Text(), value);
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("escaped.eps"));
        ASSERT_FALSE(eps.isEmpty());

        const QImage rendered = TestSupport::GhostscriptPicture(eps, 300);
        ASSERT_FALSE(rendered.isNull());
        const TestSupport::Decoded read = TestSupport::DecodeOneWith(TestSupport::OnWhite(rendered, 20), kind.read);
        EXPECT_EQ(read.format, kind.format);
        EXPECT_EQ(read.text.toStdString(), value.toStdString());

        StandardEditorWindow* reopened = Reopen(eps);
        // An assertion and not an expectation, because the lines below dereference the pointer.
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->PanelDescription().windowClass, kind.windowClass);
        EXPECT_EQ(reopened->ValueField()->Text().toStdString(), value.toStdString());
        EXPECT_EQ(EditorHarness::PanelState(*reopened), EditorHarness::PanelState(*editor));
        reopened->close();
        editor->close();
    }
}

} // namespace
