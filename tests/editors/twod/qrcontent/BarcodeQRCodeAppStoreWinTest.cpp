// The App Store dialog: the link check with its message boxes, the App Store
// domain taken from its setting, and the link-maker button's address.

#include "editor/EditorTestSupport.h"
#include "editor/menus/MenuCommands.h"
#include "editors/twod/qrcontent/BarcodeQRCodeAppStoreWin.h"
#include "editors/twod/qrcontent/QRContentTestSupport.h"
#include "platform/forms/Dialogs.h"
#include "settings/Preferences.h"

#include <QTemporaryDir>
#include <QUrl>
#include <optional>
#include <vector>

using namespace QRContentTest;
using Platform::MessageDialogButton;
using Platform::ScriptedDialogs;
using Win = BarcodeQRCodeAppStoreWin;

namespace {

// Runs the App Store dialog against scripted message boxes and compares the boxes shown, the
// dialog's answer and the text it remembers. The fixture's Check pastes a link and presses OK, and
// the table tests call it or drive the dialog directly through PromptWith. The remembered text,
// the URL opener and the web link base are static and outlive a dialog, so they are reset between
// tests. The list of shown messages grows during a test, so the table tests count from its size
// before the case.
struct Box {
    const char* message;
    const char* explanation;
    const char* action;
    const char* cancel; // nullptr: the box has its action button alone
};

// The cases refer to these boxes by address, and a comparison with &kBoxC decides whether an
// answer is scripted, so a copy of a box would not do in the table.
const Box kBoxA{"Invalid URL", "Please enter a valid URL beginning with \"https://\" or \"http://\".", "OK", nullptr};
const Box kBoxB{"Invalid URL", "Please check the URL and try again.", "OK", nullptr};
const Box kBoxC{
    "URL may be invalid",
    "The specified URL does not appear to be a link to an App Store app. Are you sure you want to continue?",
    "Continue", "Cancel"};

class AppStoreWin : public ::testing::Test {
protected:
    // A new dialog starts with the remembered text, so a link left by an earlier test would
    // otherwise be in the field.
    void SetUp() override { Win::SetState(QString()); }
    void TearDown() override
    {
        Win::SetState(QString());
        // The opener and the base source set by a test capture its local variables by reference,
        // so they must not stay installed after it ends.
        MainMenu::SetUrlOpener({});
        MainMenu::SetWebLinkBaseSource({});
    }
    // Pastes the text and presses OK, answering a message box as told (by
    // default with its cancel button, or the action button of a box without
    // one), then Cancel when the dialog is still open; the dialog's answer.
    QString Check(const QString& text, std::optional<MessageDialogButton> boxAnswer = std::nullopt)
    {
        // The answer has to be in place before OK is pressed, because the box is answered during
        // that press.
        if (boxAnswer) {
            dialogs->AnswerMessage(*boxAnswer);
        }
        return PromptWith<Win>(Win::Instance(), [&](Win* w) {
            Paste(w->URLField(), text);
            EXPECT_EQ(w->URLField()->Text().toStdString(), text.toStdString());
            w->OKBtn()->Press();
            // Still open means that the check refused the text: the field must keep it unchanged
            // and have the focus again, ready for correction.
            if (!w->IsClosed()) {
                EXPECT_EQ(w->URLField()->Text().toStdString(), text.toStdString());
                EXPECT_EQ(w->focusWidget(), w->URLField());
                // A marker that differs from the text, so that the comparison after Cancel proves
                // that Cancel itself stored the field's content.
                Win::SetState(QStringLiteral("(unchanged)"));
                w->CancelBtn()->Press();
                EXPECT_EQ(Win::State().toStdString(), text.toStdString());
                // Set only on this path and never cleared here, so a caller that reads it resets
                // it before calling Check.
                answeredOpen = true;
            }
        });
    }

    // Must stay above dialogsInUse, which is initialised from it; members are initialised in the
    // order of their declaration.
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    Platform::DialogsOverride dialogsInUse{dialogs};
    bool answeredOpen = false;
};

} // namespace

TEST_F(AppStoreWin, OkChecksTheSchemeTheForbiddenCharactersAndTheDomain)
{
    struct Case {
        const char* text; // UTF-8
        const Box* box;   // nullptr: none
        // Read only when box is &kBoxC; in the other rows its value has no effect.
        MessageDialogButton boxCAnswer;
        bool accepted;
    };
    const auto cont = MessageDialogButton::Action;
    const auto stop = MessageDialogButton::Cancel;
    // The scheme is checked first: a text with quotes but no scheme gets box A, not box B. Leading
    // spaces fail the scheme check, while trailing ones pass and stay in the answer. Scheme and
    // domain ignore ASCII letter case, and the domain may stand anywhere in the text, as in the
    // row with from=apple.x in its query.
    const std::vector<Case> cases = {
        {"https://apps.apple.com/us/app/notes/id1234567890", nullptr, stop, true},
        {"http://itunes.apple.com/app/id1", nullptr, stop, true},
        {"HTTPS://APPS.APPLE.COM/APP/ID1", nullptr, stop, true},
        {"hTtP://Apps.Apple.Com/app/id1", nullptr, stop, true},
        {"https://apps.apple.com/app/id1   ", nullptr, stop, true},
        {"https://example.com/?from=apple.x", nullptr, stop, true},
        {"   https://apps.apple.com/app/id1", &kBoxA, stop, false},
        {"   ", &kBoxA, stop, false},
        {"apps.apple.com/app/id1", &kBoxA, stop, false},
        {"ftp://apps.apple.com/app/id1", &kBoxA, stop, false},
        {"apps.apple.com/\"id1\"", &kBoxA, stop, false},
        // Letter case is folded in ASCII only: the long s is no "s".
        {"http\xc5\xbf://apps.apple.com/app/id1", &kBoxA, stop, false},
        {"https://apps.apple.com/app/\"id1\"", &kBoxB, stop, false},
        {"https://apps.apple.com/app\n/id1", &kBoxB, stop, false},
        {"https://apps.apple.com/app\r/id1", &kBoxB, stop, false},
        {"https://example.com/app/id1", &kBoxC, stop, false},
        {"https://example.com/app/id1", &kBoxC, cont, true},
        {"https://apps.appl\xc3\xa9.com/app/id1", &kBoxC, cont, true},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const std::size_t before = dialogs->Messages().size();
        answeredOpen = false;
        const QString answer = Check(text, c.box == &kBoxC ? std::optional(c.boxCAnswer) : std::nullopt);
        // A refused text leaves the dialog open, and Check then cancels it, which gives the empty
        // answer expected below.
        EXPECT_EQ(answeredOpen, !c.accepted) << c.text;
        EXPECT_EQ(answer.toStdString(), c.accepted ? text.toStdString() : "") << c.text;
        // Has to be an ASSERT: with no box shown, back() below could be called on an empty list.
        ASSERT_EQ(dialogs->Messages().size(), before + (c.box ? 1 : 0)) << c.text;
        if (c.box) {
            const Platform::MessageDialogRequest& shown = dialogs->Messages().back();
            EXPECT_EQ(shown.Title.toStdString(), "App Store QR Code") << c.text;
            EXPECT_EQ(shown.Message.toStdString(), c.box->message) << c.text;
            EXPECT_EQ(shown.Explanation.toStdString(), c.box->explanation) << c.text;
            EXPECT_EQ(shown.ActionCaption.toStdString(), c.box->action) << c.text;
            EXPECT_EQ(shown.CancelVisible, c.box->cancel != nullptr) << c.text;
            if (c.box->cancel) {
                EXPECT_EQ(shown.CancelCaption.toStdString(), c.box->cancel) << c.text;
            }
            EXPECT_FALSE(shown.AlternateVisible) << c.text;
            // Counts the visible buttons, the action button being the fixed 1: box C gives 1 + 1 +
            // 0 = 2, boxes A and B give 1.
            EXPECT_EQ(1 + (shown.CancelVisible ? 1 : 0) + (shown.AlternateVisible ? 1 : 0), c.box->cancel ? 2 : 1)
                << c.text;
        }
    }
}

TEST_F(AppStoreWin, TheDomainComesFromItsSetting)
{
    QTemporaryDir folder;
    // Declared after the folder and so destroyed before it, while the directory of prefs.json
    // still exists.
    EditorTests::TestPreferences preferences(folder.filePath(QStringLiteral("prefs.json")));
    const QString apple = QStringLiteral("https://apps.apple.com/app/id1");
    const QString other = QStringLiteral("https://store.example.org/app/id1");
    // Capitals and the final dot are deliberate: the setting must match "example." inside
    // store.example.org without regard to case, and it replaces the built-in domain, so the apple
    // link is now refused.
    Preferences::Prefs()->SetStringValue(Win::AppStoreDomainKey, QStringLiteral("EXAMPLE."));
    EXPECT_EQ(Check(other).toStdString(), other.toStdString());
    EXPECT_EQ(Check(apple).toStdString(), "");
    ASSERT_EQ(dialogs->Messages().size(), 1U);
    EXPECT_EQ(dialogs->Messages().back().Message.toStdString(), "URL may be invalid");
    // Unset, the domain is the built-in one.
    Preferences::Prefs()->SetStringValue(Win::AppStoreDomainKey, QString());
    EXPECT_EQ(Check(apple).toStdString(), apple.toStdString());
    EXPECT_EQ(Check(other).toStdString(), "");
    // One box for each refused link, the apple link under the setting and the other link without
    // it; the two accepted links add none.
    EXPECT_EQ(dialogs->Messages().size(), 2U);
}

TEST_F(AppStoreWin, TheLinkMakerButtonOpensThePageAndLeavesTheDialogAsItWas)
{
    struct Case {
        const char* base; // nullptr: the built-in address of no site
        bool opened;
        bool told; // the box saying that no web site address is configured
    };
    // Only an https base opens the page. An http or file base opens nothing and shows no box,
    // while a host ending in .invalid, in either letter case, is treated like the built-in address
    // and brings the box.
    const std::vector<Case> cases = {
        {"https://links.example.org/app/links/desktop/", true, false},
        {"http://links.example.org/app/links/desktop/", false, false},
        {"file:///tmp/app/links/desktop/", false, false},
        {nullptr, false, true},
        {"https://tessaly.invalid/app/links/desktop/", false, true},
        {"https://links.INVALID/app/links/desktop/", false, true},
    };
    for (const Case& c : cases) {
        std::vector<QString> opened;
        // Records the address instead of handing it to the system.
        MainMenu::SetUrlOpener([&opened](const QUrl& url) { opened.push_back(url.toString()); });
        if (c.base) {
            MainMenu::SetWebLinkBaseSource([&c] { return QString::fromLatin1(c.base); });
        } else {
            MainMenu::SetWebLinkBaseSource({});
        }
        const std::size_t boxes = dialogs->Messages().size();
        const QString answer = PromptWith<Win>(Win::Instance(), [&](Win* w) {
            TypeOver(w->URLField(), QStringLiteral("https://apps"));
            w->URLField()->SetSelectionStart(2);
            w->PushButton1()->Press();
            // The second press shows that the first left the button working, hence 2 boxes or 2
            // opened addresses per case below.
            w->PushButton1()->Press();
            EXPECT_FALSE(w->IsClosed());
            EXPECT_EQ(w->URLField()->Text().toStdString(), "https://apps");
            EXPECT_TRUE(w->OKBtn()->Enabled());
            // The typed text is not remembered while the dialog is open; the Cancel that follows
            // stores it.
            EXPECT_EQ(Win::State().toStdString(), "");
            w->CancelBtn()->Press();
        });
        const std::string base = c.base ? c.base : "(none)";
        EXPECT_EQ(answer.toStdString(), "") << base;
        ASSERT_EQ(dialogs->Messages().size(), boxes + (c.told ? 2 : 0)) << base;
        if (c.told) {
            const Platform::MessageDialogRequest& shown = dialogs->Messages().back();
            EXPECT_EQ(shown.Title.toStdString(), "App Store QR Code");
            EXPECT_EQ(shown.Message.toStdString(), "No web site address is configured.");
            EXPECT_FALSE(shown.CancelVisible);
        }
        // The path is appended to the base as it stands, so the base has to end with a slash.
        const std::string expected = base + "qrcode/apple/linkmaker";
        ASSERT_EQ(opened.size(), c.opened ? 2U : 0U) << base;
        for (const QString& address : opened) {
            EXPECT_EQ(address.toStdString(), expected);
        }
        // Cancel has just stored the typed text, and the next case expects the remembered text to
        // be empty while its dialog is open.
        Win::SetState(QString());
    }
}

TEST_F(AppStoreWin, TheFormHasItsElevenControls)
{
    // No prompt is run on this form, so the test owns it and deletes it at the end.
    std::unique_ptr<Win> w(Win::Instance());
    ExpectForm(
        *w, "App Store", 540, 308,
        {
            {"Label10", 'l', "App Store", 20, 14, 205, 20},
            {"Separator1", 's', "", 20, 46, 500, 4},
            {"CancelBtn", 'b', "Cancel", 372, 268, 68, 20},
            {"OKBtn", 'b', "OK", 452, 268, 68, 20, false},
            {"Label1", 'l', "Step 1: Use the iTunes Link Maker website to locate the desired app.", 20, 62, 500, 20},
            {"PushButton1", 'b', "Open iTunes Link Maker", 179, 94, 183, 20},
            {"Label2", 'l', "Step 2: Control-click the link to the app and choose to copy the link.", 20, 126, 500, 20},
            {"Label3", 'l', "Step 3: Paste the URL into the field below.", 20, 158, 500, 20},
            {"URLField", 'f', "", 20, 208, 500, 22},
            {"Label11", 'l', "Example: https://apps.apple.com/us/app/example-notes/id1234567890", 20, 232, 500, 16,
             false},
            {"Label4", 'l', "URL", 20, 190, 100, 16},
        });
    // The example is a link that the check accepts at once.
    const QString example = w->Label11()->Text().mid(QStringLiteral("Example: ").size());
    // The label's text after its "Example: " prefix goes through the real check, so a new example
    // has to pass the scheme, character and domain checks without a box.
    EXPECT_EQ(Check(example).toStdString(), example.toStdString());
    EXPECT_TRUE(dialogs->Messages().empty());
}

TEST_F(AppStoreWin, ARememberedLinkOutsideAsciiIsSelectedWhole)
{
    // The link has 40 characters but 41 UTF-16 units, because the emoji takes two, and 44 bytes in
    // UTF-8. A selection measured in characters would stop one unit early and miss the final 1.
    const QString link = QString::fromUtf8("https://apps.apple.com/fr/app/caf\xc3\xa9-\xf0\x9f\x98\x80/id1");
    Win::SetState(link);
    PromptWith<Win>(Win::Instance(), [&](Win* w) {
        EXPECT_EQ(w->URLField()->SelectedText().toStdString(), link.toStdString());
        EXPECT_TRUE(w->OKBtn()->Enabled());
        // Typing replaces the selection, so any part of the link left unselected would remain
        // beside the x.
        QTest::keyClick(w->URLField(), Qt::Key_X);
        EXPECT_EQ(w->URLField()->Text().toStdString(), "x");
        w->CancelBtn()->Press();
    });
    EXPECT_EQ(Win::State().toStdString(), "x");
}
