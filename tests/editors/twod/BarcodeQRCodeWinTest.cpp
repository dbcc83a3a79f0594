// The QR Code editor on the harness: its first open and form, the 24
// resolution rows and the module sizes, the five content kinds with their
// captions, buttons and catalogue names, the line ends each kind gives the
// encoder, the three content dialogs answering into the field, content beyond
// the symbol's capacity refused like an empty one, UTF-8 read back by
// zxing-cpp, Reset, and the batch rows.
#include "editors/support/EditorHarness.h"

#include "catalogue/Symbology.h"
#include "catalogue/forms/OpenEditor.h"
#include "editor/EditorToolbar.h"
#include "editors/twod/BarcodeQRCodeWin.h"
#include "editors/twod/qrcontent/BarcodeQRCodeAppStoreWin.h"
#include "editors/twod/qrcontent/BarcodeQRCodeContactWin.h"
#include "editors/twod/qrcontent/BarcodeQRCodeTelephoneWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopControl.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QTest>
#include <QTimer>

namespace {

using Applications = BarcodeQRCodeWin::Applications;

// ISO/IEC 18004 byte-mode capacity of version 40 at level M.
constexpr int kCapacityM = 2331;

// Fills only the barcode text; the entry's other members keep their defaults.
EditorBatch::Entry Row(const QString& text)
{
    EditorBatch::Entry entry;
    entry.Barcode = text;
    return entry;
}

// Fixture for the editor's tests. Its helpers wrap the steps that depend on timing or on a modal
// answer, so that the tests can check the encoder straight after them.
class QRCodeEditorTest : public EditorHarness::Harness {
protected:
    // With the default kind of -1 no application is preset, and the one named in the settings
    // decides, or Text if there is none.
    BarcodeQRCodeWin* OpenQR(std::shared_ptr<BarcodeSettings> settings = nullptr, std::int64_t kind = -1)
    {
        return dynamic_cast<BarcodeQRCodeWin*>(
            Open(EditorPanel::RecordOf<BarcodeQRCodeWin>(), std::move(settings), kind));
    }
    // The content pasted into the emptied field, then applied.
    void Enter(BarcodeQRCodeWin* editor, const QString& text)
    {
        // Emptying the field first makes the paste replace the old content instead of adding to
        // it. An empty text skips the paste, which leaves the field empty, and the 50 ms then
        // apply that too.
        editor->ContentField()->SetText(QString());
        if (!text.isEmpty()) Paste(editor->ContentField(), text);
        clock.Advance(50);
    }
    // The enum's values double as the menu's row indexes. No clock step is needed here: the tests
    // read the encoder right after a choice and find it up to date.
    void Choose(BarcodeQRCodeWin* editor, Applications kind)
    {
        editor->ApplicationMenu()->SetSelectedRowIndex(static_cast<std::int64_t>(kind));
    }
    // Presses the kind's button while the script answers the dialog it opens.
    template <class Dialog>
    void PressAnswering(BarcodeQRCodeWin* editor, std::function<void(Dialog&)> script)
    {
        bool seen = false;
        // Registered before the press, because the check right after the press counts on the
        // dialog having been shown and answered by then.
        ActOnceShown<Dialog>([&seen, script](Dialog& dialog) {
            seen = true;
            script(dialog);
        });
        editor->ApplicationBtn()->Press();
        EXPECT_TRUE(seen) << "the button opened its dialog";
    }
};

TEST_F(QRCodeEditorTest, FirstOpenShowsTextEmptyContent200DpiAndFactor3)
{
    BarcodeQRCodeWin* editor = OpenQR();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "QR Code");
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    EXPECT_EQ(editor->ApplicationMenu()->SelectedRowText(), "Text");
    EXPECT_EQ(editor->ContentField()->Text(), "");
    // The new encoder's 200 dpi, read from the empty stored defaults.
    EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "200 dpi");
    EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "3");
    EXPECT_EQ(editor->ContentLabel()->Text(), "Content");
    EXPECT_FALSE(editor->ApplicationBtn()->Visible());
    EXPECT_EQ(editor->ResolutionField(), nullptr) << "no custom resolution";
    EXPECT_EQ(editor->Encoder()->DPI(), 200);
    // The module size is the factor times 0.254 mm, a hundredth of an inch: 3 x 0.254 = 0.762.
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.762);
    EXPECT_EQ(editor->Encoder()->srApplication(), "Text");
    // The error is there from the start, not only after a first edit, and the empty editor still
    // draws its preview once.
    EXPECT_EQ(editor->ErrorMessage(), "\"Value\": the QR Code symbol has no value to draw");
    EXPECT_EQ(Renders(editor), 1);
    EXPECT_EQ(editor->focusWidget(), editor->ContentField());

    Platform::DesktopPopupMenu* resolution = editor->ResolutionMenu();
    ASSERT_EQ(resolution->RowCount(), 24);
    // Row 0 is 100 dpi and row 23 is 24 x 100 = 2400 dpi, so the rows rise in even steps without a
    // gap.
    for (std::int64_t row = 0; row < 24; ++row) {
        EXPECT_EQ(resolution->RowTextAt(row), QString::number((row + 1) * 100) + QStringLiteral(" dpi"));
    }
    ASSERT_EQ(editor->FactorMenu()->RowCount(), 9);
    EXPECT_EQ(editor->FactorMenu()->RowTextAt(0), "1");
    EXPECT_EQ(editor->FactorMenu()->RowTextAt(8), "9");

    // These labels share one name and are told apart by index. Only 1 and 4 exist on this form;
    // the loop after this one checks that 0, 2 and 3 find nothing.
    for (const auto& [index, text] : {std::pair{4, "Application"}, std::pair{1, "Output Device Resolution"}}) {
        auto* label = editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), index);
        ASSERT_NE(label, nullptr) << index;
        EXPECT_EQ(label->Text(), text);
    }
    for (const int index : {0, 2, 3}) {
        EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), index), nullptr) << index;
    }
    EXPECT_EQ(editor->FactorTxt()->Text(), "Factor");

    // The form's places and tab indexes, at the size when created and at the minimum size.
    struct Placed {
        const char* name;
        std::int64_t index;
        int left, top, width, height, tab;
        int minimumTop, minimumHeight;
    };
    // Shrinking from a height of 500 to 312 takes away 188. The content field and the preview lose
    // it in height (279 - 188 = 91), the controls below the field move up by it (373 - 188 = 185),
    // and the top rows stay. The last two numbers of each row hold the result. An index of -1 goes
    // with a name that is not part of a numbered set.
    const Placed placed[] = {
        {"LabelTxt", 4, 20, 14, 100, 16, 13, 14, 16},          {"ApplicationMenu", -1, 20, 32, 130, 20, 14, 32, 20},
        {"ContentLabel", -1, 20, 64, 265, 16, 15, 64, 16},     {"LabelTxt", 1, 20, 389, 150, 16, 17, 201, 16},
        {"ResolutionMenu", -1, 20, 408, 100, 20, 18, 220, 20}, {"Separator1", -1, 20, 373, 265, 4, 21, 185, 4},
        {"FactorTxt", -1, 20, 441, 265, 16, 22, 253, 16},      {"FactorMenu", -1, 20, 460, 60, 20, 23, 272, 20},
        {"Preview", -1, 305, 0, 595, 500, 32, 0, 312},         {"ValueField", -1, 20, 82, 265, 279, 33, 82, 91},
        {"ApplicationBtn", -1, 162, 32, 123, 20, 34, 32, 20},
    };
    const auto control = [editor](const Placed& p) {
        return Platform::AsControl(editor->ControlObject(QString::fromLatin1(p.name), p.index));
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(std::string(p.name) + " " + std::to_string(p.index));
        Platform::DesktopControl* c = control(p);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(std::vector<std::int64_t>({c->Left(), c->Top(), c->Width(), c->Height(), c->TabIndex()}),
                  std::vector<std::int64_t>({p.left, p.top, p.width, p.height, p.tab}));
    }
    EXPECT_EQ(editor->MinimumWidth(), 690);
    EXPECT_EQ(editor->MinimumHeight(), 312);
    // Exactly the minimum size checked above, so this is the tightest layout the form must hold.
    editor->SetContentSize(690, 312);
    for (const Placed& p : placed) {
        SCOPED_TRACE(std::string("minimum size: ") + p.name + " " + std::to_string(p.index));
        // No null check is needed in this pass, since the first loop has already asserted that
        // each control exists.
        Platform::DesktopControl* c = control(p);
        EXPECT_EQ(c->Top(), p.minimumTop);
        EXPECT_EQ(c->Height(), p.minimumHeight);
    }
    // The preview keeps its left edge at 305 and takes the rest of the width: 690 - 305 = 385.
    EXPECT_EQ(editor->Control<Platform::DesktopControl>(QStringLiteral("Preview"))->Width(), 385);
}

TEST_F(QRCodeEditorTest, TypingGivesOneApplyFiftyMsAfterTheLastKeyAndThePreviewLater)
{
    BarcodeQRCodeWin* editor = OpenQR();
    // Taken before the typing, so that a render caused by a key or by the apply would show up as a
    // difference.
    const int renders = Renders(editor);
    // The keys are 20 ms apart, less than the 50 ms wait, so each one must start the wait again;
    // otherwise the encoder would receive a part of the text.
    for (const QChar c : QStringLiteral("abc")) {
        Type(editor->ContentField(), c);
        clock.Advance(20);
    }
    // The loop has already spent 20 ms after the last key. 20 + 29 = 49 ms is still too early, and
    // the next single millisecond completes the 50.
    clock.Advance(29);
    EXPECT_EQ(editor->Encoder()->Value(), "");
    clock.Advance(1);
    EXPECT_EQ(editor->Encoder()->Value(), "abc");
    EXPECT_EQ(editor->ErrorMessage(), "");
    // Applying and drawing are two steps: the encoder holds the new value while the preview has
    // not been drawn again yet.
    EXPECT_EQ(Renders(editor), renders);
    ExpectOneRenderLater(editor);
    // Tab moves the focus on and types nothing.
    QTest::keyClick(editor->ContentField(), Qt::Key_Tab);
    clock.Advance(50);
    EXPECT_EQ(editor->ContentField()->Text(), "abc");
}

// A size no row holds stands in a row of the document's, and the encoder keeps it.
TEST_F(QRCodeEditorTest, LoadedSizesWithoutARowOpenInARowOfTheirOwn)
{
    struct Case {
        const char* lines;
        const char* resolution;
        const char* factor;
        std::int64_t dpi;
        double x;
    };
    // 250 and 3000 dpi match none of the rows from 100 to 2400, so each gets a row of its own.
    // 2.286 mm is 9 x 0.254 and 0.254 mm is 1 x 0.254, the two ends of the factor menu. Where the
    // module size is not given, it stays at 0.762 mm, factor 3.
    for (const Case& c : {
             Case{"% Output DPI: 250\n", "250 dpi", "3", 250, 0.762},
             Case{"% Output DPI: 3000\n", "3000 dpi", "3", 3000, 0.762},
             Case{"% Output DPI: 2400\n% X-Dimension: 2.28600000 mm\n", "2400 dpi", "9", 2400, 2.286},
             Case{"% Output DPI: 100\n% X-Dimension: 0.25400000 mm\n", "100 dpi", "1", 100, 0.254},
             // 0.5 mm in modules of 0.254 mm.
             Case{"% Output DPI: 300\n% X-Dimension: 0.50000000 mm\n", "300 dpi", "1.969", 300, 0.5},
         }) {
        SCOPED_TRACE(c.lines);
        BarcodeQRCodeWin* editor = OpenQR(Settings(QByteArray("% Symbology: QR Code\n") + c.lines));
        EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), c.resolution);
        EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), c.factor);
        EXPECT_EQ(editor->Encoder()->DPI(), c.dpi);
        // The encoder keeps the loaded size, not one worked back from the rounded row: 1.969 x
        // 0.254 would give 0.500126 instead of 0.5.
        EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), c.x);
        editor->close();
    }
}

TEST_F(QRCodeEditorTest, EachKindShowsItsCaptionAndButtonAndIsStoredAsItsText)
{
    BarcodeQRCodeWin* editor = OpenQR();
    // Entered once, before the first choice, so that each pass shows the content surviving another
    // change of kind.
    Enter(editor, QStringLiteral("kept"));
    struct Case {
        Applications kind;
        const char* application;
        const char* label;
        const char* button; // null: hidden
    };
    // The editor opens on Text, so Text comes last; this way each pass is a real change and the
    // return to Text is covered as well.
    for (const Case& c : {
             Case{Applications::URL, "URL", "URL", nullptr},
             Case{Applications::VCard, "vCard", "Content", "Edit vCard\u2026"},
             Case{Applications::Telephone, "Telephone #", "Content", "Edit Phone #\u2026"},
             Case{Applications::AppStore, "App Store", "URL", "Select App\u2026"},
             Case{Applications::Text, "Text", "Content", nullptr},
         }) {
        SCOPED_TRACE(c.application);
        Choose(editor, c.kind);
        EXPECT_EQ(editor->ContentLabel()->Text(), c.label);
        EXPECT_EQ(editor->ApplicationBtn()->Visible(), c.button != nullptr);
        if (c.button) {
            // Read as UTF-8 because the captions end in an ellipsis character, which Latin-1 does
            // not have.
            EXPECT_EQ(editor->ApplicationBtn()->Caption(), QString::fromUtf8(c.button));
        }
        EXPECT_EQ(editor->Encoder()->srApplication(), c.application);
        EXPECT_EQ(editor->Encoder()->Value(), "kept") << "the content stays";
        EXPECT_EQ(editor->ContentField()->Text(), "kept");
        // The layer's settings must follow the encoder at once, as they are what a saved file is
        // written from.
        EXPECT_EQ(editor->GetFinishing()->Settings()->Value(QStringLiteral("Application")), c.application);
    }
}

TEST_F(QRCodeEditorTest, TheFiveCatalogueNamesOpenOnTheirKindsWithTheStoredValueKept)
{
    // Leaves a stored vCard kind and value behind for the loop below. Closing the editor is what
    // stores them, and the assertion after it makes sure that this has happened.
    BarcodeQRCodeWin* first = OpenQR();
    Choose(first, Applications::VCard);
    Enter(first, QStringLiteral("BEGIN:VCARD\nN:Sample;Robin\nEND:VCARD"));
    first->close();
    ASSERT_FALSE(Preferences::Prefs()->StringValue(QStringLiteral("QR Code Settings")).isEmpty());

    struct Case {
        const char* name;
        const char* kind;
        const char* label;
        bool button;
    };
    for (const Case& c :
         {Case{"QR Code", "Text", "Content", false}, Case{"QR Code: URL", "URL", "URL", false},
          Case{"QR Code: vCard", "vCard", "Content", true}, Case{"QR Code: Telephone", "Telephone #", "Content", true},
          Case{"QR Code: App Store", "App Store", "URL", true}}) {
        SCOPED_TRACE(c.name);
        // Opened through the catalogue, as a user would, and not through the fixture. That is why
        // the window has to be added to the harness's list and the clock moved on by hand.
        auto* editor = dynamic_cast<BarcodeQRCodeWin*>(
            Zephral::OpenEditorWindow(Zephral::Symbology::Lookup(QString::fromLatin1(c.name))));
        ASSERT_NE(editor, nullptr);
        windows.emplace_back(editor);
        clock.Advance(50);
        // The catalogue name wins over the stored kind, which is vCard in each pass.
        EXPECT_EQ(editor->ApplicationMenu()->SelectedRowText(), c.kind);
        EXPECT_EQ(editor->ContentLabel()->Text(), c.label);
        EXPECT_EQ(editor->ApplicationBtn()->Visible(), c.button);
        EXPECT_EQ(editor->Encoder()->srApplication(), c.kind);
        // The stored value keeps its line ends under every kind.
        EXPECT_EQ(editor->ContentField()->Text(), "BEGIN:VCARD\r\nN:Sample;Robin\r\nEND:VCARD");
        EXPECT_EQ(editor->Encoder()->Value(), "BEGIN:VCARD\r\nN:Sample;Robin\r\nEND:VCARD");
        // Saved as the name preset it, not as the stored kind.
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("kind.eps"));
        ASSERT_FALSE(eps.isEmpty());
        EXPECT_TRUE(SettingsBlock(eps).contains(QByteArray("% Application: ") + c.kind + "\n"))
            << SettingsBlock(eps).toStdString();
        // The same file name is used in each pass, so a leftover file could otherwise be mistaken
        // for a new save.
        QFile::remove(eps);
        // Closed without a change: the next name starts from the same stored vCard kind.
        editor->ApplicationMenu()->SetSelectedRowIndex(static_cast<std::int64_t>(Applications::VCard));
        editor->close();
    }
}

TEST_F(QRCodeEditorTest, TheApplicationEntryLoadsIgnoringLetterCase)
{
    struct Case {
        const char* line; // empty: no entry
        const char* shown;
    };
    // A name that differs only in letter case is shown and kept in the menu's own spelling.
    // "Telephone" lacks the " #" and " URL" has a second blank after the colon, which counts as
    // part of the name, so neither matches a row.
    for (const Case& c :
         {Case{"% Application: telephone #\n", "Telephone #"}, Case{"% Application: APP STORE\n", "App Store"},
          Case{"% Application: VCARD\n", "vCard"}, Case{"% Application: url\n", "URL"},
          // An application no row names, which the tool draws and keeps, stands in a row of its own.
          Case{"% Application: Telephone\n", "Telephone"}, Case{"% Application:  URL\n", " URL"}, Case{"", "Text"}}) {
        SCOPED_TRACE(c.line);
        BarcodeQRCodeWin* editor = OpenQR(Settings(QByteArray("% Symbology: QR Code\n% Value: dGVs\n") + c.line), -1);
        EXPECT_EQ(editor->ApplicationMenu()->SelectedRowText(), c.shown);
        EXPECT_EQ(editor->Encoder()->srApplication(), c.shown);
        EXPECT_EQ(editor->ContentField()->Text(), "tel");
        editor->close();
    }
    // The kinds are numbered 0 to 4, so 5 and -1 lie just outside on either side and give an empty
    // name instead of failing. In the other direction a null name gives Text.
    EXPECT_EQ(BarcodeQRCodeWin::ApplicationToString(5), "");
    EXPECT_EQ(BarcodeQRCodeWin::ApplicationToString(-1), "");
    EXPECT_EQ(BarcodeQRCodeWin::ApplicationFromString(QString()), Applications::Text);
}

TEST_F(QRCodeEditorTest, VCardContentReachesTheEncoderWithCRLFAndTheOtherKindsAsTheFieldHoldsIt)
{
    BarcodeQRCodeWin* editor = OpenQR();
    // What the field holds of each text (a text area keeps lines, not line-end characters).
    const QString field = QStringLiteral("BEGIN:VCARD\nN:A;B\nTEL:1\n\nEND:VCARD");
    // Three ways to write the same five lines: line feeds, bare carriage returns, and a mixture.
    // In the last one "\r\r\n" counts as two line ends, a CR and then a CR LF, which gives the
    // blank line before the end.
    for (const QString& text : {QStringLiteral("BEGIN:VCARD\nN:A;B\nTEL:1\n\nEND:VCARD"),
                                QStringLiteral("BEGIN:VCARD\rN:A;B\rTEL:1\r\rEND:VCARD"),
                                QStringLiteral("BEGIN:VCARD\r\nN:A;B\nTEL:1\r\r\nEND:VCARD")}) {
        SCOPED_TRACE(text.toStdString());
        // Chosen again in each pass, because the inner loop below leaves the editor on App Store.
        Choose(editor, Applications::VCard);
        Enter(editor, text);
        EXPECT_EQ(editor->ContentField()->Text(), field);
        // The conversion happens on the way to the encoder, blank line included: two line feeds in
        // a row become two CR LF pairs.
        EXPECT_EQ(editor->Encoder()->Value(), "BEGIN:VCARD\r\nN:A;B\r\nTEL:1\r\n\r\nEND:VCARD");
        EXPECT_EQ(editor->ContentField()->Text(), field) << "the field is left as it is";
        // Changing the kind alone encodes the field's text again, without an edit and without a
        // clock step, so the CR LF ends must be gone at once.
        for (const Applications other :
             {Applications::Text, Applications::URL, Applications::Telephone, Applications::AppStore}) {
            Choose(editor, other);
            EXPECT_EQ(editor->Encoder()->Value(), field)
                << BarcodeQRCodeWin::ApplicationToString(static_cast<std::int64_t>(other)).toStdString();
        }
    }
    // Blanks at either end stay, for every kind.
    Choose(editor, Applications::URL);
    Enter(editor, QStringLiteral("  https://example.org/a b  "));
    EXPECT_EQ(editor->Encoder()->Value(), "  https://example.org/a b  ");
    // An existing CR LF counts as one line end and is not doubled, a lone CR becomes CR LF, and so
    // does the final line feed.
    EXPECT_EQ(BarcodeQRCodeWin::WithCRLF(QStringLiteral("a\r\n\rb\n")), "a\r\n\r\nb\r\n");
}

TEST_F(QRCodeEditorTest, EachButtonOpensItsDialogAndANonEmptyAnswerBecomesTheValue)
{
    // The dialogs' state is static and outlives a single dialog, so it is set here to keep other
    // tests' entries out. The contact gets a name in advance, which lets its script press OK
    // without typing.
    BarcodeQRCodeTelephoneWin::SetState(QString());
    BarcodeQRCodeAppStoreWin::SetState(QString());
    BarcodeQRCodeContactWin::SetState(
        BarcodeQRCodeContactWin::Snapshot{{QStringLiteral("FirstName"), QStringLiteral("Robin")},
                                          {QStringLiteral("LastName"), QStringLiteral("Sample")}});
    BarcodeQRCodeWin* editor = OpenQR();
    Enter(editor, QStringLiteral("before"));

    Choose(editor, Applications::Telephone);
    // A number typed with its own "tel:" still gives one.
    for (const char* typed : {"+1 212 555 1212", "tel:+1 212 555 1213", "TEL:+1 212 555 1214"}) {
        SCOPED_TRACE(typed);
        PressAnswering<BarcodeQRCodeTelephoneWin>(editor, [typed](BarcodeQRCodeTelephoneWin& dialog) {
            dialog.PhoneField()->SetText(QString::fromLatin1(typed));
            dialog.OKBtn()->Press();
        });
        // Takes the part after the last colon, or the whole text if there is none, which is the
        // number without its prefix.
        const QString number = QString::fromLatin1(typed).section(QLatin1Char(':'), -1);
        // The answer stands in the field as soon as the dialog closes, but goes through the usual
        // 50 ms wait before it reaches the encoder.
        EXPECT_EQ(editor->ContentField()->Text(), QStringLiteral("tel:") + number);
        clock.Advance(50);
        EXPECT_EQ(editor->Encoder()->Value(), QStringLiteral("tel:") + number);
    }

    Choose(editor, Applications::AppStore);
    const QString link = QStringLiteral("https://apps.apple.com/us/app/tessaly/id1234567890?mt=8");
    PressAnswering<BarcodeQRCodeAppStoreWin>(editor, [link](BarcodeQRCodeAppStoreWin& dialog) {
        dialog.URLField()->SetText(link);
        dialog.OKBtn()->Press();
    });
    clock.Advance(50);
    EXPECT_EQ(editor->Encoder()->Value(), link);

    Choose(editor, Applications::VCard);
    PressAnswering<BarcodeQRCodeContactWin>(editor, [](BarcodeQRCodeContactWin& dialog) { dialog.OKBtn()->Press(); });
    clock.Advance(50);
    // The vCard is built from the preset state alone: last name before first name, and no lines
    // for the fields left empty.
    EXPECT_EQ(editor->Encoder()->Value().toLatin1(), QByteArray("BEGIN:VCARD\r\nN:Sample;Robin\r\nEND:VCARD"));

    // Cancel in each dialog changes nothing and asks for no preview.
    clock.Advance(1000);
    const int renders = Renders(editor);
    PressAnswering<BarcodeQRCodeContactWin>(editor,
                                            [](BarcodeQRCodeContactWin& dialog) { dialog.CancelBtn()->Press(); });
    Choose(editor, Applications::Telephone);
    clock.Advance(1000);
    // A change of kind draws a preview of its own, so the count is taken again after each choice
    // to keep the dialogs' share apart.
    const int afterChoice = Renders(editor);
    PressAnswering<BarcodeQRCodeTelephoneWin>(editor, [](BarcodeQRCodeTelephoneWin& dialog) {
        dialog.PhoneField()->SetText(QStringLiteral("555"));
        dialog.CancelBtn()->Press();
    });
    // "tel:" alone is an empty number.
    PressAnswering<BarcodeQRCodeTelephoneWin>(editor, [](BarcodeQRCodeTelephoneWin& dialog) {
        dialog.PhoneField()->SetText(QStringLiteral("tel:"));
        dialog.OKBtn()->Press();
    });
    Choose(editor, Applications::AppStore);
    clock.Advance(1000);
    const int afterSecondChoice = Renders(editor);
    PressAnswering<BarcodeQRCodeAppStoreWin>(editor,
                                             [](BarcodeQRCodeAppStoreWin& dialog) { dialog.CancelBtn()->Press(); });
    clock.Advance(1000);
    // The vCard dialog's answer stays as it gave it, with its CR LF line ends.
    EXPECT_EQ(editor->ContentField()->Text(), "BEGIN:VCARD\r\nN:Sample;Robin\r\nEND:VCARD");
    EXPECT_EQ(editor->Encoder()->Value(), editor->ContentField()->Text());
    // Each choice accounts for exactly one preview. The second difference also spans the cancelled
    // telephone dialog and the one with an empty number, so a preview from either would make it
    // larger.
    EXPECT_EQ(afterChoice, renders + 1);
    EXPECT_EQ(afterSecondChoice, afterChoice + 1);
    EXPECT_EQ(Renders(editor), afterSecondChoice) << "no preview after a cancelled dialog";
}

TEST_F(QRCodeEditorTest, ContentBeyondTheCapacityIsRefusedLikeNoContent)
{
    BarcodeQRCodeWin* editor = OpenQR();
    // Exactly the limit still fits; the loop below starts one byte above it.
    Enter(editor, QString(kCapacityM, QLatin1Char('a')));
    EXPECT_EQ(editor->ErrorMessage(), "");
    // A width above zero shows that a symbol was really built, beyond there being no error.
    EXPECT_GT(editor->Encoder()->MillimeterWidth(), 0);

    // One byte too many and no byte at all take the same path: only the message differs, and the
    // same commands are refused.
    for (const int length : {kCapacityM + 1, 0}) {
        SCOPED_TRACE(length);
        // Version 40 at level M holds 2,331 bytes.
        const char* error = length == 0 ? "\"Value\": the QR Code symbol has no value to draw"
                                        : "A QR Code holds at most 2,331 bytes at level M; the value has 2,332.";
        Enter(editor, QString(length, QLatin1Char('a')));
        EXPECT_EQ(editor->ErrorMessage(), error);
        clock.Advance(100);
        // Messages from an earlier pass stay in the list, so the four new ones, one for each
        // command, are counted from here.
        const std::size_t messages = dialogs->Messages().size();
        for (const char* command : {"FileSaveAsPNG", "FileSaveAsEPS", "EditCopyPicture", "FilePrint"}) {
            EXPECT_EQ(Save(editor, QString::fromLatin1(command), QStringLiteral("qr.out")), "") << command;
        }
        ASSERT_EQ(dialogs->Messages().size(), messages + 4);
        EXPECT_EQ(dialogs->Messages().back().Message, error);
        // Dragging out of the toolbar is refused as well, by offering nothing to drag; it adds no
        // message.
        EXPECT_TRUE(editor->Toolbar()->MacGetFinishingForDrag() == nullptr);
    }
    // The symbol's value ends at a NUL: a text going on after one is refused, the text without it drawn.
    Enter(editor, QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("c"));
    EXPECT_EQ(editor->ErrorMessage(), "A QR Code's value ends at a NUL character; this one goes on after it.");
    // The refusal leaves nothing behind: valid content clears the error and builds a symbol again.
    Enter(editor, QStringLiteral("abc"));
    EXPECT_EQ(editor->ErrorMessage(), "");
    EXPECT_GT(editor->Encoder()->MillimeterWidth(), 0);
}

TEST_F(QRCodeEditorTest, UTF8ContentReadsBackFromThePNG)
{
    BarcodeQRCodeWin* editor = OpenQR();
    // Written as bytes so that the text does not depend on the source file's encoding. It needs
    // two bytes for the accented letter and three for the euro sign, so a wrong encoding would not
    // read back the same.
    const QString text = QString::fromUtf8("h\xc3\xa9llo \xe2\x82\xac");
    Paste(editor->ContentField(), text);
    clock.Advance(50);
    EXPECT_EQ(editor->Encoder()->Value(), text);
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("utf8.png"));
    ASSERT_FALSE(png.isEmpty());
    const TestSupport::Decoded read = DecodePNG(png);
    EXPECT_TRUE(read.valid);
    EXPECT_EQ(read.format, "QRCode");
    EXPECT_EQ(read.text, text);
    // The suggested name is the content itself, with its blank and its non-Latin-1 character kept.
    EXPECT_EQ(editor->GetSuggestedFileName(), text);
}

TEST_F(QRCodeEditorTest, ResetGivesTextEmpty600DpiFactor3AndANewEncoder)
{
    // The settings are chosen to differ from what Reset gives, so each check below proves a
    // change. The module size, for example, is 5 x 0.254 = 1.27 mm against 0.762 mm afterwards.
    BarcodeQRCodeWin* editor =
        OpenQR(Settings("% Symbology: QR Code\n% Application: URL\n% Value: eA==\n% Output DPI: 1200\n"
                        "% X-Dimension: 1.27000000 mm\n% Error Correction: H\n% Light Margins: No\n% Border: Yes\n"));
    // Makes sure the settings were loaded; if they had been ignored, the checks after the reset
    // could pass without a reset.
    ASSERT_EQ(editor->Encoder()->ErrorCorrection(), ZephralQRCode::QRecLevel::LevelH);
    ASSERT_TRUE(editor->GetFinishing()->Border());
    // Holding the old encoder keeps it alive, so the new one cannot be given the same address and
    // the comparison below stays meaningful.
    const std::shared_ptr<ZephralQRCode> before = editor->Encoder();
    editor->EditResetSettingsAction();
    clock.Advance(50);
    EXPECT_NE(editor->Encoder(), before);
    EXPECT_EQ(editor->ApplicationMenu()->SelectedRowText(), "Text");
    EXPECT_EQ(editor->ContentLabel()->Text(), "Content");
    EXPECT_EQ(editor->ContentField()->Text(), "");
    // Reset gives 600 dpi, not the 200 dpi of a first open with empty stored defaults.
    EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "600 dpi");
    EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "3");
    const ZephralQRCode& qr = *editor->Encoder();
    EXPECT_EQ(qr.DPI(), 600);
    EXPECT_DOUBLE_EQ(qr.XDimension(), 0.762);
    EXPECT_EQ(qr.ErrorCorrection(), ZephralQRCode::QRecLevel::LevelM);
    EXPECT_TRUE(qr.LightMargins());
    EXPECT_FALSE(editor->GetFinishing()->Border()) << "a new layer";
}

TEST_F(QRCodeEditorTest, BatchRowsTakeTheKindsRulesAndTheValueComesBack)
{
    BarcodeQRCodeWin* editor = OpenQR();
    // The editor's own value, which must still be there after each row, whether the row succeeds
    // or fails.
    Enter(editor, QStringLiteral("own value"));
    EditorHarness::RecordingWriter* writer = Writer(editor);
    ASSERT_NE(writer, nullptr);
    // The settings store the value as Base64 over UTF-8, so it is turned back into text before it
    // is compared.
    const auto written = [](const BarcodeSettings& settings) {
        return QString::fromUtf8(QByteArray::fromBase64(settings.Value(QStringLiteral("Value")).toLatin1()));
    };
    struct Case {
        Applications kind;
        const char* row;
        const char* encoded; // null: the row fails
    };
    // Only vCard changes a row's text, here a line feed and a bare CR into CR LF. A URL keeps its
    // trailing line end. A telephone number gets no prefix and keeps the case of the one it has,
    // unlike an answer from the telephone dialog.
    for (const Case& c : {
             Case{Applications::Text, "a\nb", "a\nb"},
             Case{Applications::URL, "https://example.org/\r\n", "https://example.org/\r\n"},
             Case{Applications::VCard, "BEGIN:VCARD\nN:A;B\rEND:VCARD", "BEGIN:VCARD\r\nN:A;B\r\nEND:VCARD"},
             Case{Applications::Telephone, "+1 212 555 1212", "+1 212 555 1212"},
             Case{Applications::Telephone, "tel:+1 212 555 1212", "tel:+1 212 555 1212"},
             Case{Applications::Telephone, "TEL:555", "TEL:555"},
             Case{Applications::Telephone, "", nullptr},
             Case{Applications::AppStore, "https://apps.apple.com/app/id1", "https://apps.apple.com/app/id1"},
         }) {
        SCOPED_TRACE(c.row);
        Choose(editor, c.kind);
        // The writer keeps the records of earlier rows, so this count tells whether the present
        // row added one.
        const std::size_t files = writer->written.size();
        EXPECT_EQ(BatchRow(editor, Row(QString::fromLatin1(c.row))), c.encoded != nullptr);
        if (c.encoded) {
            // Asserted before the last record is read, as there would otherwise be none for this
            // row to compare.
            ASSERT_EQ(writer->written.size(), files + 1);
            EXPECT_EQ(written(*writer->written.back()), c.encoded);
        } else {
            EXPECT_EQ(writer->written.size(), files) << "nothing written for a row without a symbol";
        }
        // Checked after the failing row too: neither its empty value nor its error may stay in the
        // editor.
        EXPECT_EQ(editor->Encoder()->Value(), "own value");
        EXPECT_EQ(editor->ErrorMessage(), "");
    }

    Choose(editor, Applications::Text);
    const std::size_t files = writer->written.size();
    // One byte over the capacity at level M: the row reports failure, writes nothing and, as
    // checked below, tells the user.
    EXPECT_FALSE(BatchRow(editor, Row(QString(kCapacityM + 1, QLatin1Char('a')))));
    EXPECT_EQ(writer->written.size(), files);
    ASSERT_FALSE(dialogs->Messages().empty());
    EXPECT_TRUE(dialogs->Messages().back().Message.contains(QStringLiteral("An error occurred while generating")));
    EXPECT_EQ(editor->Encoder()->Value(), "own value");

    // Now the row's content is good and the writing itself fails, which must bring the editor's
    // value back just the same. The flag stays set, so this has to be the last step.
    writer->fail = true;
    EXPECT_FALSE(BatchRow(editor, Row(QStringLiteral("row"))));
    EXPECT_EQ(editor->Encoder()->Value(), "own value");
    EXPECT_EQ(editor->ContentField()->Text(), "own value");
}

// A value typed under a kind and the same value as a batch row reach the
// encoder alike: a vCard's line ends as CR LF, every other kind's text as it
// is, a telephone number without a "tel:" the editor does not type.
TEST_F(QRCodeEditorTest, ATypedValueAndTheSameBatchRowAreEncodedAlikeInEveryKind)
{
    BarcodeQRCodeWin* editor = OpenQR();
    EditorHarness::RecordingWriter* writer = Writer(editor);
    ASSERT_NE(writer, nullptr);
    const auto written = [](const BarcodeSettings& settings) {
        return QString::fromUtf8(QByteArray::fromBase64(settings.Value(QStringLiteral("Value")).toLatin1()));
    };
    // The rows run from plain digits to a two-line text. Only the last has a line end, so it is
    // the only one that vCard may encode differently from the other kinds.
    const QString rows[] = {QStringLiteral("12345"), QStringLiteral("+4930123"), QStringLiteral("hello world"),
                            QStringLiteral("tel:+4930123"), QStringLiteral("N:A\nTEL:1")};
    // Runs over the enum's values 0 to 4, so each of the five rows is tried under each of the five
    // kinds.
    for (std::int64_t kind = 0; kind <= 4; ++kind) {
        const QString text = BarcodeQRCodeWin::ApplicationToString(kind);
        SCOPED_TRACE(text.toStdString());
        Choose(editor, static_cast<Applications>(kind));
        for (const QString& row : rows) {
            SCOPED_TRACE(row.toStdString());
            Enter(editor, row);
            const QString typed = editor->Encoder()->Value();
            // Under vCard "N:A\nTEL:1" becomes "N:A\r\nTEL:1". The row is copied first because
            // replace changes the string it is called on.
            EXPECT_EQ(typed, static_cast<Applications>(kind) == Applications::VCard
                                 ? QString(row).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
                                 : row);
            const std::size_t files = writer->written.size();
            ASSERT_TRUE(BatchRow(editor, Row(row)));
            ASSERT_EQ(writer->written.size(), files + 1);
            // Compared with what the encoder held after typing, not with a second constant, so the
            // two paths cannot drift apart unnoticed.
            EXPECT_EQ(written(*writer->written.back()), typed) << "the batch row as the typed value";
            // The typed value and the row are the same text here, so this check rules out a value
            // left empty or converted a second time after the batch.
            EXPECT_EQ(editor->Encoder()->Value(), typed) << "the editor's value comes back";
        }
    }
}

} // namespace
