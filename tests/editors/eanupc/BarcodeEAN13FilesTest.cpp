/*
 * Takes the EAN-13 editor through files, the editor registry and batch rows. The first fixture
 * saves to a temporary folder with prepared dialog answers, then reads the files back or opens
 * them through the application, with a test editor registered under the real class name so that
 * its panel can be read. The harness fixture uses the production editor record with a recording
 * writer, and checks that batch rows leave the editor's own value in place. Typed text reaches the
 * encoder after a delay on a manual clock, so the tests advance that clock or press a button while
 * the text is still pending.
 */
#include "EAN13EditorSupport.h"
#include "editors/support/EditorHarness.h"

#include "app/App.h"
#include "catalogue/forms/OpenEditor.h"
#include "editor/EditorToolbar.h"
#include "editors/RegisterEditors.h"
#include "editors/eanupc/BarcodeEAN13AdvancedWin.h"
#include "platform/forms/DesktopLabel.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include <QTimer>

#include <QFile>
#include <QImage>

using namespace EAN13Tests;
using Platform::ManualTimerClock;

namespace {

// The panel's controls as one text, to compare two editors.
QString PanelState(TestEAN13Win* editor)
{
    // The order is value, add-on, then menu row and field for resolution, factor and bar height.
    // The expected strings in the tests depend on it.
    return QStringList{editor->ValueField()->Text(),
                       editor->AddOnField()->Text(),
                       editor->ResolutionMenu()->SelectedRowText(),
                       editor->ResolutionField()->Text(),
                       editor->FactorMenu()->SelectedRowText(),
                       editor->FactorField()->Text(),
                       editor->BarHeightMenu()->SelectedRowText(),
                       editor->BarHeightField()->Text()}
        .join('|');
}

// Adds a registered editor factory to the base fixture. Tests that reopen a document call
// RegisterTestEditor first and then find the new window in reopened.
class EAN13FilesTest : public EAN13EditorTest {
protected:
    // The document path makes test editors, so their panels can be read.
    void RegisterTestEditor()
    {
        // The factory captures this fixture, so the registration must not outlive it; TearDown
        // removes it.
        Zephral::RegisterEditor("BarcodeEAN13Win", [this](const Zephral::EditorRequest& request) {
            auto* editor = Platform::DesktopWindow::Create<TestEAN13Win>(request.Settings, request.LoadFromPrefs);
            windows.emplace_back(editor);
            reopened = editor;
            return editor;
        });
    }
    void TearDown() override
    {
        // Removed before the base class tears down, while the fixture the factory points to is
        // still whole.
        Zephral::UnregisterEditor("BarcodeEAN13Win");
        EAN13EditorTest::TearDown();
    }
    // A QPointer turns null by itself when the window is deleted, so a closed editor leaves no
    // dangling pointer.
    QPointer<TestEAN13Win> reopened;
};

TEST_F(EAN13FilesTest, SavedEPSOpensAgainWithEveryControlAndPNGDecodes)
{
    ManualTimerClock clock;
    TestEAN13Win* editor = Open();
    editor->ValueField()->SetText("4006381333931");
    editor->AddOnField()->SetText("12345");
    // No row has to be picked for the resolution: a fresh editor opens on Custom. Factor and bar
    // height open on other rows, so those menus are moved to Custom first.
    editor->ResolutionField()->SetText("450");
    editor->FactorMenu()->SetSelectedRowIndex(editor->FactorMenu()->LastRowIndex());
    editor->FactorField()->SetText("0.35");
    editor->BarHeightMenu()->SetSelectedRowIndex(1);
    editor->BarHeightField()->SetText("25.5");
    // Typed value and add-on reach the encoder 50 ms after the last change.
    clock.Advance(50);

    const QString eps = dir.filePath("ean.eps");
    const QString png = dir.filePath("ean.png");
    // The answer must be waiting before the handler runs, because the file dialog is asked for
    // inside it.
    dialogs->AnswerFile(eps);
    EXPECT_TRUE(editor->RunMenuHandler("FileSaveAsEPS"));
    ASSERT_FALSE(dialogs->FileDialogs().empty());
    // The suggested name is the 13 digits of the value followed directly by the 5 of the add-on.
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "400638133393112345.eps");
    dialogs->AnswerFile(png);
    EXPECT_TRUE(editor->RunMenuHandler("FileSaveAsPNG"));
    EXPECT_TRUE(dialogs->Messages().empty());

    QFile file(eps);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("%SETTINGS"));
    EXPECT_TRUE(text.contains("% Value: 4006381333931"));

    const TestSupport::Decoded decoded = TestSupport::DecodeOne(TestSupport::OnWhite(QImage(png), 20));
    EXPECT_EQ(decoded.text, "4006381333931 12345");

    // Registered after the first editor was opened directly, so reopened can be set by the
    // application's paths alone.
    RegisterTestEditor();
    App app;
    // File > Open and a document named on the command line take the same path.
    ASSERT_NE(app.OpenEditor(eps), nullptr);
    ASSERT_TRUE(reopened);
    reopened->Show();
    // Sizes come back in the editor's own notation: 0.35 typed returns as .3500, four decimals
    // without the leading zero, and 25.5 as 25.500.
    const QString restored = "4006381333931|12345|Custom|450|Custom|.3500|Custom|25.500";
    EXPECT_EQ(PanelState(reopened), restored);
    reopened->close();
    // Cleared so that the next ASSERT proves OpenDocuments built an editor of its own and does not
    // pass on the one just closed.
    reopened = nullptr;
    app.OpenDocuments({eps});
    ASSERT_TRUE(reopened);
    if (!reopened->IsOpen()) reopened->Show();
    EXPECT_EQ(PanelState(reopened), restored);
}

TEST_F(EAN13FilesTest, AResolutionOfZeroCannotBeSaved)
{
    ManualTimerClock clock;
    TestEAN13Win* editor = Open();
    editor->ResolutionField()->SetText("0");
    dialogs->AnswerFile(dir.filePath("zero.png"));
    // The handler returns true although the save is refused, so its result does not tell whether a
    // file was written; the message and the missing file do.
    EXPECT_TRUE(editor->RunMenuHandler("FileSaveAsPNG"));
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_TRUE(dialogs->Messages()[0].Message.startsWith("Cannot save file"))
        << dialogs->Messages()[0].Message.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("zero.png")));
}

TEST_F(EAN13FilesTest, HugeResolutionOrBarHeightInADocumentAllocatesNothingLarge)
{
    // Each is refused as the render tool refuses it, in its words, and nothing is written.
    struct Case {
        const char* lines;
        const char* refusal;
    };
    for (const Case& c : {
             Case{"% Output DPI: 2000000000\n",
                  "The EAN-13 encoder refuses \"Output DPI\": 2000000000 is above 54,546,084 dpi, the largest "
                  "resolution the writers draw."},
             Case{"% Bar Height: 1000000000 mm\n",
                  "The EAN-13 encoder refuses \"Bar Height\": \"1000000000 mm\" is not one the editor gives: it "
                  "takes 0 (automatic), or 6.6 to 1000 mm: at least 20 modules of the X-dimension."},
             Case{"% Output DPI: 9999\n% Bar Height: 99999 mm\n",
                  "The EAN-13 encoder refuses \"Bar Height\": \"99999 mm\" is not one the editor gives: it takes 0 "
                  "(automatic), or 6.6 to 1000 mm: at least 20 modules of the X-dimension."},
         }) {
        const char* lines = c.lines;
        ManualTimerClock clock;
        TestEAN13Win* editor =
            Open(Settings(QByteArray("% Symbology: EAN-13\n% Value: 5901234123457\n") + lines), false);
        // Opening such a document still draws a preview that can be grabbed; the refusal blocks
        // the save.
        EXPECT_FALSE(editor->preview->renders.empty()) << lines;
        EXPECT_FALSE(editor->preview->grab().isNull());
        const QString path = dir.filePath("huge.png");
        // All cases share one path, so a file from an earlier case must not be taken for one this
        // case wrote.
        QFile::remove(path);
        dialogs->AnswerFile(path);
        const std::size_t messages = dialogs->Messages().size();
        EXPECT_TRUE(editor->RunMenuHandler("FileSaveAsPNG"));
        EXPECT_EQ(editor->ErrorMessage().toStdString(), c.refusal) << lines;
        ASSERT_EQ(dialogs->Messages().size(), messages + 1) << lines;
        EXPECT_EQ(dialogs->Messages().back().Message.toStdString(), c.refusal) << lines;
        EXPECT_FALSE(QFile::exists(path)) << lines;
        editor->close();
    }
}

TEST_F(EAN13FilesTest, TheSymbologiesMenuAndDocumentsReachTheRegisteredEditor)
{
    // Registers the production editors, so here the class name leads to the real window and not to
    // the test editor.
    Editors::RegisterBuiltInEditorWindows();
    ManualTimerClock clock;
    Zephral::EditorRequest request;
    Platform::DesktopWindow* window = Zephral::ConstructEditor("BarcodeEAN13Win", request);
    // ConstructEditor returns the base window type. This check also makes the static_cast at the
    // end valid.
    ASSERT_NE(dynamic_cast<BarcodeEAN13Win*>(window), nullptr);
    windows.emplace_back(window);
    EXPECT_EQ(Zephral::EditorClassForMenuItem("SymbologiesEAN13"), "BarcodeEAN13Win");
    EXPECT_EQ(Zephral::EditorClassForSettings(*Settings("% Symbology: EAN-13\n")), "BarcodeEAN13Win");
    window->Show();
    EXPECT_EQ(static_cast<BarcodeEAN13Win*>(window)->Encoder()->Value(), "0000000000000");
}

// Opens editors from their production record, with the harness's recording writer in place of real
// output.
class EAN13HarnessTest : public EditorHarness::Harness {};

TEST_F(EAN13HarnessTest, BatchRowsPutTheEditorsValueBackOnEveryPath)
{
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeEAN13Win>(),
                                        Settings("% Symbology: EAN-13\n% Value: 5901234123457\n% Add-On: 12\n"));
    EditorHarness::RecordingWriter* writer = Writer(editor);
    ASSERT_NE(writer, nullptr);
    // Fetches the encoder anew on each call, so the checks see the one the editor holds after the
    // row and not an earlier copy of the pointer.
    const auto ean = [editor] { return std::dynamic_pointer_cast<ZephralEAN13>(editor->Barcode()); };
    struct Case {
        const char* barcode;
        const char* addOn;
        const char* written; // or, for a row that fails, its reason
        bool refused = false;
    };
    const char* const digits = "EAN-13 takes digits only, at most 13 of them.";
    // An add-on cell is written as it stands: never its first two digits, never none.
    const QString addOnTakes = "The add-on takes 2 or 5 digits: ";
    // These messages are kept in named arrays because the cases store bare pointers from
    // constData(); a temporary would be gone by the time the loop reads it.
    const QByteArray four = (addOnTakes + "\"1234\" has 4 digits.").toUtf8();
    const QByteArray one = (addOnTakes + "\"1\" has 1 digit.").toUtf8();
    const QByteArray six = (addOnTakes + "\"123456\" has 6 digits.").toUtf8();
    const QByteArray other = (addOnTakes + "\"1-2\" holds other characters than digits.").toUtf8();
    // 400638133393: 4+0+0+18+3+8+1+9+3+9+3+27 = 89, check digit 1. A row is
    // read as the field reads it typed: its check digit never replaced, fewer
    // digits filled with zeros (400638133300: 4+0+0+18+3+24+1+9+3+9+0+0 = 71,
    // check digit 9).
    const QString takes = "EAN-13 takes 12 digits, or 13 with its check digit: ";
    const QByteArray wrong = (takes + "\"4006381333939\" ends in 9, but its check digit should be 1.").toUtf8();
    // An empty add-on leaves a trailing space in the expected text, since value and add-on are
    // joined with one. For "abc" with "1" both cells are wrong, and the reason given is the
    // value's.
    for (const Case& c :
         {Case{"4006381333931", "12", "4006381333931 12"}, Case{"400638133393", "12345", "4006381333931 12345"},
          Case{"400638133393", "", "4006381333931 "}, Case{"4006381333931", "1234", four.constData(), true},
          Case{"400638133393", "1", one.constData(), true}, Case{"40-0638 1333", "12345", digits, true},
          Case{"40063813339391", "12", digits, true}, Case{"400638133393", "123456", six.constData(), true},
          Case{"400638133393", "1-2", other.constData(), true}, Case{"abc", "1", digits, true},
          Case{"4006381333939", "12", wrong.constData(), true}, Case{"4006381333", "12", "4006381333009 12"}}) {
        if (c.refused) {
            ExpectRowRefused(editor, {c.barcode, c.addOn, {}}, c.written);
            // A refused row must leave the editor as it was too, not just a written one.
            EXPECT_EQ(ean()->Value(), "5901234123457");
            EXPECT_EQ(ean()->AddOn(), "12");
            continue;
        }
        EXPECT_TRUE(BatchRow(editor, {c.barcode, c.addOn, {}}));
        const auto& settings = writer->written.back();
        EXPECT_EQ(settings->Value("Value") + " " + settings->Value("Add-On"), c.written) << c.barcode;
        EXPECT_EQ(ean()->Value(), "5901234123457");
        EXPECT_EQ(ean()->AddOn(), "12");
    }
    // From here the row itself is valid and the writer fails, which is a different way out of the
    // batch than a refusal.
    writer->fail = true;
    EXPECT_FALSE(BatchRow(editor, {"4006381333931", "99", {}}));
    EXPECT_EQ(ean()->Value(), "5901234123457") << "a failed row is put back too";
    EXPECT_EQ(ean()->AddOn(), "12");
    // Closing stores the editor's settings. A row's value left behind would be saved as the user's
    // own at this point.
    editor->close();
    EXPECT_EQ(Preferences::EAN13_Settings()->Value("Value"), "5901234123457");
    EXPECT_EQ(Preferences::EAN13_Settings()->Value("Add-On"), "12");
}

TEST_F(EAN13HarnessTest, AnAdvancedPressRightAfterTypingShowsTheTypedAddOn)
{
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeEAN13Win>());
    // Value field 1 is the add-on.
    Type(editor->ValueField(1), QStringLiteral("12345"));
    // 10 ms is short of the 50 ms delay, so the add-on is still pending when the button is
    // pressed. Without applying it first, the sheet would open as if there were none.
    clock.Advance(10);
    ASSERT_TRUE(editor->ValueChangePending());
    // Starts as true, the wrong answer, so the check can pass only if the sheet was found and its
    // notice was hidden.
    bool warningShown = true;
    std::int64_t height = 0;
    QPointer<BarcodeEAN13AdvancedWin> sheet = nullptr;
    QTimer::singleShot(0, [&] {
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            if (auto* shown = dynamic_cast<BarcodeEAN13AdvancedWin*>(window)) {
                sheet = shown;
                warningShown = shown->AddOnWarningLabel()->Visible();
                height = shown->Height();
                // Closes the sheet from inside its own event loop, which lets Press return.
                shown->Cancel();
            }
        }
    });
    EXPECT_TRUE(editor->Toolbar()->Press(QStringLiteral("AdvancedButton")));
    // The pointer alone cannot tell, since it is null again if the closed sheet was destroyed. A
    // height other than 0 records that the sheet was seen.
    ASSERT_FALSE(sheet.isNull() && height == 0) << "the sheet opened";
    EXPECT_FALSE(warningShown) << "the sheet knows the 5-digit add-on";
    // 390 is the sheet's height without the notice; with it the height would be 447.
    EXPECT_EQ(height, 390);
}

} // namespace
