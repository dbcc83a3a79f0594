// The fields whose value below keeps fewer characters than a text field can
// show: a character the value would lose is refused where it is typed or
// pasted, with the field's words, and the field keeps showing what is drawn
// and stored; its valid neighbour is taken and reaches the value as typed.
#include "editors/support/EditorHarness.h"

#include "editor/sheets/BarcodeTextWin.h"
#include "editors/code128/BarcodeCode93Win.h"
#include "editors/twowidth/BarcodeCodabarWin.h"
#include "editors/twowidth/BarcodeCode39Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/ArtisticTextObject.h"
#include "engine/BarcodeBase.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <functional>

namespace {

using Platform::DesktopTextField;

// One field as a test meets it: the field, what its value below holds now,
// and how to let a pending edit reach it.
struct FieldUnderTest {
    DesktopTextField* field = nullptr;
    std::function<QString()> held;
};

struct Case {
    const char* what;
    const char* inserted;    // UTF-8: typed as one key each, or pasted whole
    const char* refusal;     // the field's words; null where the text is taken
    bool pastedOnly = false; // a text of kept and refused characters, refused whole when pasted
};

class KeptCharactersFieldsTest : public EditorHarness::Harness {
protected:
    // Types each character of text as one key that carries it.
    static void TypeKeys(QWidget* field, const QString& text)
    {
        for (const uint code : text.toUcs4()) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown,
                                QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1), Qt::NoModifier);
        }
    }

    // Each case typed, then pasted, then committed by an input method, into
    // the field holding "12" with the caret at its end. A commit is judged as
    // a paste is, and told as a typed key is.
    void ExpectCases(const FieldUnderTest& f, const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            for (const int way : {0, 1, 2}) {
                if (c.pastedOnly && way == 0) continue;
                SCOPED_TRACE(std::string(c.what) + (way == 0 ? ", typed" : way == 1 ? ", pasted" : ", committed"));
                f.field->SetText(QStringLiteral("12"));
                f.field->setFocus();
                f.field->end(false);
                clock.Advance(1000);
                const std::size_t messages = dialogs->Messages().size();
                const QString inserted = QString::fromUtf8(c.inserted);
                if (way == 1) {
                    Paste(f.field, inserted);
                } else if (way == 2) {
                    QInputMethodEvent commit;
                    commit.setCommitString(inserted);
                    QCoreApplication::sendEvent(f.field, &commit);
                } else {
                    TypeKeys(f.field, inserted);
                }
                clock.Advance(1000);
                if (c.refusal) {
                    EXPECT_EQ(f.field->Text(), "12") << "refused whole";
                    ASSERT_GT(dialogs->Messages().size(), messages);
                    EXPECT_EQ(dialogs->Messages()[messages].Message.toStdString(), c.refusal);
                    EXPECT_TRUE(dialogs->Messages()[messages].Explanation.isEmpty());
                    EXPECT_EQ(dialogs->Messages()[messages].Modeless, way != 1)
                        << "a typed or committed refusal leaves the keys after it to the field";
                } else {
                    EXPECT_EQ(f.field->Text(), QStringLiteral("12") + inserted);
                    EXPECT_EQ(dialogs->Messages().size(), messages);
                }
                EXPECT_EQ(f.held().toStdString(), f.field->Text().toStdString()) << "the field as drawn";
            }
        }
    }
};

TEST_F(KeptCharactersFieldsTest, ATextObjectsTextTakesSpaceToTildeOnly)
{
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeCodabarWin>());
    ASSERT_NE(editor, nullptr);
    const std::shared_ptr<ArtisticLayer> layer = editor->GetFinishing();
    auto* sheet = Platform::DesktopWindow::Create<BarcodeTextWin>(layer);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->Show();
    sheet->CustomNewBtn()->Press();
    ASSERT_TRUE(sheet->CustomTextField()->Enabled());
    // The sheet's line list shows the text its object keeps.
    const FieldUnderTest text{sheet->CustomTextField(), [sheet] {
                                  Platform::DesktopListBox* list = sheet->CustomList();
                                  return list->CellTextAt(list->LastRowIndex(), 1);
                              }};
    ExpectCases(text, {
                          {"a sharp s", "\xc3\x9f",
                           "\"12\xc3\x9f\" holds \"\xc3\x9f\", which a text object does not "
                           "keep: it takes the characters from space to tilde"},
                          {"a euro sign amid kept ones", " \xe2\x82\xac 42",
                           "\"12 \xe2\x82\xac 42\" holds \"\xe2\x82\xac\", which a text object does not keep: it takes "
                           "the characters from space to tilde",
                           true},
                          {"space and tilde", " ~", nullptr},
                          {"letters and digits", "Net wt. 500 g", nullptr},
                      });
    sheet->Close();
}

TEST_F(KeptCharactersFieldsTest, CodabarsValueTakesItsDataCharactersOnly)
{
    auto* editor = dynamic_cast<BarcodeCodabarWin*>(Open(EditorPanel::RecordOf<BarcodeCodabarWin>()));
    ASSERT_NE(editor, nullptr);
    const FieldUnderTest value{editor->ValueField(),
                               [editor] { return EditorPanel::EncoderAs<ZephralCodabar>(*editor->Barcode()).Value(); }};
    const char* takes = "which Codabar does not carry between its start and stop characters: it takes digits and - $ "
                        ": / . +.";
    ExpectCases(
        value,
        {
            {"a start letter", "A", (std::string("\"12A\" holds \"A\", ") + takes).c_str()},
            {"a file name", "cb_cancel.eps", (std::string("\"12cb_cancel.eps\" holds \"c\", ") + takes).c_str(), true},
            {"an underscore", "_", (std::string("\"12_\" holds \"_\", ") + takes).c_str()},
            {"an accented letter", "\xc3\xa9", (std::string("\"12\xc3\xa9\" holds \"\xc3\xa9\", ") + takes).c_str()},
            {"its six signs", "-$:/.+", nullptr},
            {"digits", "40156", nullptr},
        });
}

// A refused key shows its words without a modal loop: the keys typed after
// it reach the field.
TEST_F(KeptCharactersFieldsTest, TheKeysTypedAfterARefusedOneAreTaken)
{
    auto* editor = dynamic_cast<BarcodeCodabarWin*>(Open(EditorPanel::RecordOf<BarcodeCodabarWin>()));
    ASSERT_NE(editor, nullptr);
    DesktopTextField* field = editor->ValueField();
    field->SetText(QString());
    field->setFocus();
    const std::size_t messages = dialogs->Messages().size();
    TypeKeys(field, QStringLiteral("12a-34"));
    clock.Advance(1000);
    EXPECT_EQ(field->Text(), "12-34");
    EXPECT_EQ(EditorPanel::EncoderAs<ZephralCodabar>(*editor->Barcode()).Value(), "12-34");
    ASSERT_EQ(dialogs->Messages().size(), messages + 1);
    EXPECT_TRUE(dialogs->Messages().back().Modeless);
    EXPECT_EQ(dialogs->Messages().back().Message.toStdString(),
              "\"12a\" holds \"a\", which Codabar does not carry between its start and stop characters: it takes "
              "digits and - $ : / . +.");
}

TEST_F(KeptCharactersFieldsTest, Code39AndCode93TakeWhatTheirCharacterSetCarries)
{
    struct Editor {
        EditorPanel::EditorRecord record;
        const char* name;
        std::function<QString(BarcodeBase&)> value;
    };
    const std::vector<Editor> editors = {
        {EditorPanel::RecordOf<BarcodeCode39Win>(), "Code 39",
         [](BarcodeBase& b) { return EditorPanel::EncoderAs<ZephralCode39>(b).Value(); }},
        {EditorPanel::RecordOf<BarcodeCode93Win>(), "Code 93",
         [](BarcodeBase& b) { return EditorPanel::EncoderAs<ZephralCode93>(b).Value(); }},
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.name);
        StandardEditorWindow* editor = Open(e.record);
        ASSERT_NE(editor, nullptr);
        const FieldUnderTest value{editor->ValueField(), [&] { return e.value(*editor->Barcode()); }};
        auto* charset = editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("CharsetMenu"));
        ASSERT_NE(charset, nullptr);

        charset->SetSelectedRowIndex(0);
        const std::string normal = "which the Character Set \"Normal\" does not carry: it takes digits, letters, space "
                                   "and - . $ / + %; \"Full ASCII\" takes ASCII characters only (codes 0 to 127).";
        ExpectCases(value, {
                               {"an asterisk", "*", ("\"12*\" holds \"*\", " + normal).c_str()},
                               {"a sharp s", "\xc3\x9f", ("\"12\xc3\x9f\" holds \"\xc3\x9f\", " + normal).c_str()},
                               {"its signs and upper-case letters", "-. $/+%AZ", nullptr},
                           });

        charset->SetSelectedRowIndex(1);
        const std::string full = std::string("which ") + e.name +
                                 " does not carry: it takes ASCII characters only "
                                 "(codes 0 to 127).";
        ExpectCases(value, {
                               {"a sharp s", "\xc3\x9f", ("\"12\xc3\x9f\" holds \"\xc3\x9f\", " + full).c_str()},
                               {"a euro sign after a kept letter", "a\xe2\x82\xac",
                                ("\"12a\xe2\x82\xac\" holds \"\xe2\x82\xac\", " + full).c_str(), true},
                               {"lower case and an asterisk", "ab*~", nullptr},
                           });
        editor->Close();
    }
}

} // namespace
