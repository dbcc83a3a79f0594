// The Telephone # dialog: what each field text answers, the keys the field
// does not take, pasted text, and the form.

#include "editors/twod/qrcontent/BarcodeQRCodeTelephoneWin.h"
#include "editors/twod/qrcontent/QRContentTestSupport.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopSeparator.h"

#include <vector>

using namespace QRContentTest;
using Win = BarcodeQRCodeTelephoneWin;

namespace {

// The dialog remembers its text in the window class, beyond the life of any one window. An empty
// string stands for nothing remembered, and it is set on both sides of each test so that no text
// reaches the next one.
class TelephoneWin : public ::testing::Test {
protected:
    void SetUp() override { Win::SetState(QString()); }
    void TearDown() override { Win::SetState(QString()); }
};

} // namespace

TEST_F(TelephoneWin, AnswersTheTypedTextLessOneLeadingTelPrefix)
{
    // The typed text is also what the field and the remembered state must hold; only the answer
    // may differ from it.
    struct Case {
        const char* typed; // UTF-8
        const char* answer;
    };
    // One prefix is taken off, in any mix of cases, and only at the very start: "tel:tel:5" keeps
    // its second prefix and " tel:5" keeps everything because of the space. The last literal is
    // split since a hex escape takes in every hex digit after it, and the 5 would become part of
    // it.
    const std::vector<Case> cases = {
        {"+12125551212", "+12125551212"},
        {"tel:+12125551212", "+12125551212"},
        {"TEL:+12125551212", "+12125551212"},
        {"tEl:+1", "+1"},
        {"tel:", ""},
        {"tel:tel:5", "tel:5"},
        {" tel:5", " tel:5"},
        {"tel", "tel"},
        {"   ", "   "},
        {"call 555 0100; ask for Robin", "call 555 0100; ask for Robin"},
        {"t\xc3\xa9l:5", "t\xc3\xa9l:5"},
        {"tel:\xe2\x98\x8e"
         "5",
         "\xe2\x98\x8e"
         "5"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const QString answer = PromptWith<Win>(Win::Instance(), [&](Win* w) {
            Type(w->PhoneField(), typed);
            // The prefix is still in the field at this point; it is taken off only for the answer.
            EXPECT_EQ(w->PhoneField()->Text().toStdString(), typed.toStdString());
            // Any text at all lets Return press OK, even "tel:" alone or spaces.
            QTest::keyClick(w->PhoneField(), Qt::Key_Return);
        });
        // For "tel:" the answer is empty although OK was pressed, the same string that a cancel
        // gives.
        EXPECT_EQ(answer.toStdString(), std::string(c.answer)) << c.typed;
        // The field's whole text is what the next opening shows, prefix and all.
        EXPECT_EQ(Win::State().toStdString(), typed.toStdString()) << c.typed;
        // Without this the next case would open with the text of this one in its field.
        Win::SetState(QString());
    }
}

TEST_F(TelephoneWin, TabReturnAndEscapeAreNeverTyped)
{
    const QString answer = PromptWith<Win>(Win::Instance(), [](Win* w) {
        Platform::DesktopTextField* field = w->PhoneField();
        // Return with an empty field presses nothing.
        QTest::keyClick(field, Qt::Key_Return);
        // The dialog must still be open here, because the rest of the script goes on in it.
        EXPECT_FALSE(w->IsClosed());
        QTest::keyClicks(field, QStringLiteral("555"));
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(field->Text().toStdString(), "555");
        // Tab leaves no character behind and moves on to Cancel, which then gets the Escape, so
        // Escape is shown to work from a button as well.
        EXPECT_EQ(w->focusWidget(), w->CancelBtn());
        QTest::keyClick(w->CancelBtn(), Qt::Key_Escape);
    });
    // Escape gives an empty answer but still keeps the typed text for the next opening.
    EXPECT_EQ(answer.toStdString(), "");
    EXPECT_EQ(Win::State().toStdString(), "555");
}

TEST_F(TelephoneWin, PastedTextIsTakenAsItIsLessThePrefix)
{
    // The line breaks go before the prefix is looked for, which is why "\ntel:+1 555" gives "+1
    // 555". Line breaks here are CR, LF and the Unicode separators U+2028 and U+2029; a tab stays.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("+1 (212) 555-1212"), QStringLiteral("+1 (212) 555-1212")},
        {QStringLiteral("tel:+44 20 7946 0018"), QStringLiteral("+44 20 7946 0018")},
        {QStringLiteral("Robin: 555 0100, ext. 9"), QStringLiteral("Robin: 555 0100, ext. 9")},
        // The number is not checked; only its line breaks go, which a dial link cannot carry.
        {QStringLiteral("555\n0100\t9"), QStringLiteral("5550100\t9")},
        {QStringLiteral("555\r\n0100"), QStringLiteral("5550100")},
        {QStringLiteral("tel:555\r0100\n"), QStringLiteral("5550100")},
        {QStringLiteral("\ntel:+1 555"), QStringLiteral("+1 555")},
        {QStringLiteral("555\u2028"
                        "0100\u2029"),
         QStringLiteral("5550100")},
    };
    for (const auto& [pasted, answer] : cases) {
        const QString got = PromptWith<Win>(Win::Instance(), [&](Win* w) {
            Paste(w->PhoneField(), pasted);
            // Pasting has to enable OK just as typing does.
            EXPECT_TRUE(w->OKBtn()->Enabled());
            w->OKBtn()->Press();
        });
        EXPECT_EQ(got.toStdString(), answer.toStdString());
        // The state is compared with the breaks still in it, as they are removed from the answer
        // alone.
        EXPECT_EQ(Win::State(), pasted) << "the field keeps what was pasted";
        Win::SetState(QString());
    }
}

TEST_F(TelephoneWin, TheFormHasItsSevenControls)
{
    // The window is not prompted, so the test deletes it. The OK button ends at 212 + 68 = 280,
    // which leaves a margin of 20 in the width of 300, as the separator and the field do.
    std::unique_ptr<Win> w(Win::Instance());
    ExpectForm(*w, "Telephone #", 300, 172,
               {
                   {"Label1", 'l', "Phone", 20, 62, 100, 16},
                   {"PhoneField", 'f', "", 20, 80, 260, 22},
                   {"Label10", 'l', "Telephone #", 20, 14, 205, 20},
                   {"Separator1", 's', "", 20, 46, 260, 4},
                   {"CancelBtn", 'b', "Cancel", 132, 132, 68, 20},
                   {"OKBtn", 'b', "OK", 212, 132, 68, 20, false},
                   {"Label11", 'l', "Example: +12125551212", 20, 104, 260, 16, false},
               });
    EXPECT_TRUE(w->OKBtn()->Default());
    EXPECT_TRUE(w->CancelBtn()->Cancel());
    EXPECT_TRUE(w->Label10()->Bold());
    EXPECT_TRUE(w->Label1()->Bold());
}
