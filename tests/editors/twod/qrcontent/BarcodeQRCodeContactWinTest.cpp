// The vCard Contact dialog: its 45 controls, the tab order, the contact card
// text, the key rule and the text rule of every field, and when OK can be
// pressed.

#include "editors/twod/qrcontent/BarcodeQRCodeContactWin.h"
#include "editors/twod/qrcontent/QRContentTestSupport.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSeparator.h"

#include <QKeyEvent>
#include <random>
#include <vector>

using namespace QRContentTest;
using Platform::DesktopPopupMenu;
using Platform::DesktopTextField;
using Win = BarcodeQRCodeContactWin;

namespace {

// These are the 19 text fields; the three popup menus are left out because the key and paste rules
// concern text. The random test fills them in this order and gives a starting letter to the names
// that end in "Name", which are FirstName and LastName but not CompanyTitle.
const QStringList kFields = {"FirstName", "LastName",     "Company", "CompanyTitle", "Phone1",
                             "Phone2",    "Fax",          "Email",   "Website",      "WorkAddress",
                             "WorkCity",  "WorkDistrict", "WorkZip", "WorkCountry",  "HomeAddress",
                             "HomeCity",  "HomeDistrict", "HomeZip", "HomeCountry"};

using Entries = std::vector<std::pair<const char*, const char*>>; // control name, text (UTF-8)

// Pastes each text into its field, or selects the row of that text in its menu.
void Enter(Win* w, const Entries& entries)
{
    // Entries are applied in the order given, so a second entry for the same control replaces the
    // first.
    for (const auto& [name, text] : entries) {
        const QString value = QString::fromUtf8(text);
        // The name is first looked up as a menu. This relies on the lookup giving null for a name
        // that belongs to a text field, which then falls through to the branches below.
        if (auto* menu = w->Control<DesktopPopupMenu>(QString::fromLatin1(name))) {
            menu->SelectRowWithText(value);
        } else if (value.isEmpty()) {
            // An empty text goes through TypeOver instead of the clipboard. The step that empties
            // LastName in the OK test takes this branch and expects OK to go disabled.
            TypeOver(w->Control<DesktopTextField>(QString::fromLatin1(name)), value);
        } else {
            auto* field = w->Control<DesktopTextField>(QString::fromLatin1(name));
            // The paste replaces the old text only because all of it is selected; otherwise it
            // would be inserted at the caret. If every pasted character is then dropped, the field
            // ends up empty.
            field->selectAll();
            Paste(field, value);
        }
    }
}

// The line break stands between lines and not after the last, so an expected card ends right after
// END:VCARD.
QString Card(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// The remembered field texts belong to the window class and outlive each window, so every test
// starts and ends with none. CardFor presses OK, so its entries must hold both a first and a last
// name: OK is disabled without them.
class ContactWin : public ::testing::Test {
protected:
    void SetUp() override { Win::SetState(std::nullopt); }
    void TearDown() override { Win::SetState(std::nullopt); }

    // The card that OK gives for the entries.
    static QString CardFor(const Entries& entries)
    {
        // PromptWith opens the window, runs the script in it and returns the answer of the dialog.
        // The script has to end the dialog itself, here with OK.
        return PromptWith<Win>(Win::Instance(), [&](Win* w) {
            Enter(w, entries);
            w->OKBtn()->Press();
        });
    }
};

} // namespace

TEST_F(ContactWin, TheFortyFiveControlsAreFoundByName)
{
    // Each row holds the name, the kind (l label, f text field, m menu, s separator, b button),
    // the text, then left, top, width and height. A menu's text lists its rows parted by "|". The
    // right-hand column ends at 356 + 312 = 668, as do the separator (20 + 648) and the OK button
    // (600 + 68), which leaves a margin of 20 in the width of 688. The rows follow the label
    // numbers, not the tab order.
    const std::vector<FormRow> rows = {
        {"Label1", 'l', "First Name", 20, 62, 100, 16},
        {"FirstName", 'f', "", 20, 80, 150, 22},
        {"Label2", 'l', "Last Name", 182, 62, 100, 16},
        {"LastName", 'f', "", 182, 80, 150, 22},
        {"Label3", 'l', "Company", 20, 350, 100, 16},
        {"Company", 'f', "", 20, 368, 312, 22},
        {"Label4", 'l', "Title", 20, 398, 100, 16},
        {"CompanyTitle", 'f', "", 20, 416, 312, 22},
        {"Label5", 'l', "Phone", 20, 110, 100, 16},
        {"Phone1", 'f', "", 112, 128, 220, 22},
        {"PhoneMenu1", 'm', "Cell|Home|Work", 20, 128, 80, 20},
        {"Label6", 'l', "Phone", 20, 158, 100, 16},
        {"Phone2", 'f', "", 112, 176, 220, 22},
        {"PhoneMenu2", 'm', "Cell|Home|Work", 20, 176, 80, 20},
        {"Label7", 'l', "Fax", 20, 206, 100, 16},
        {"Fax", 'f', "", 112, 224, 220, 22},
        {"FaxMenu", 'm', "Home|Work", 20, 224, 80, 20},
        {"Label8", 'l', "Email", 20, 254, 100, 16},
        {"Email", 'f', "", 20, 272, 312, 22},
        {"Label9", 'l', "Website", 20, 302, 100, 16},
        {"Website", 'f', "", 20, 320, 312, 22},
        {"Label10", 'l', "vCard Contact", 20, 14, 205, 20},
        {"Separator1", 's', "", 20, 46, 648, 4},
        {"CancelBtn", 'b', "Cancel", 520, 450, 68, 20},
        {"OKBtn", 'b', "OK", 600, 450, 68, 20, false},
        {"Label11", 'l', "Work Address", 356, 62, 100, 16},
        {"WorkAddress", 'f', "", 356, 80, 312, 22},
        {"Label12", 'l', "City", 356, 110, 100, 16},
        {"WorkCity", 'f', "", 356, 128, 200, 22},
        {"Label13", 'l', "State/District", 568, 110, 100, 16},
        {"WorkDistrict", 'f', "", 568, 128, 100, 22},
        {"Label14", 'l', "ZIP", 356, 158, 100, 16},
        {"WorkZip", 'f', "", 356, 176, 100, 22},
        {"Label15", 'l', "Country", 468, 158, 100, 16},
        {"WorkCountry", 'f', "", 468, 176, 200, 22},
        {"Label16", 'l', "Home Address", 356, 206, 100, 16},
        {"HomeAddress", 'f', "", 356, 224, 312, 22},
        {"Label17", 'l', "City", 356, 254, 100, 16},
        {"HomeCity", 'f', "", 356, 272, 200, 22},
        {"Label18", 'l', "State/District", 568, 254, 100, 16},
        {"HomeDistrict", 'f', "", 568, 272, 100, 22},
        {"Label19", 'l', "ZIP", 356, 302, 100, 16},
        {"HomeZip", 'f', "", 356, 320, 100, 22},
        {"Label20", 'l', "Country", 468, 302, 100, 16},
        {"HomeCountry", 'f', "", 468, 320, 200, 22},
    };
    // This window is not handed to a prompt, so the test owns it and deletes it.
    std::unique_ptr<Win> w(Win::Instance());
    ExpectForm(*w, "vCard Contact", 688, 490, rows);
    // The other tests lean on these two roles when they end the dialog with Return or Escape.
    EXPECT_TRUE(w->OKBtn()->Default());
    EXPECT_TRUE(w->CancelBtn()->Cancel());
}

TEST_F(ContactWin, TabRunsDownTheLeftColumnThenTheAddressesThenTheButtons)
{
    // The list has 25 names for 24 stops (19 fields, 3 menus, 2 buttons): FirstName comes twice to
    // show that Tab wraps around from the OK button.
    const QStringList expected = {"FirstName", "LastName",     "PhoneMenu1",  "Phone1",   "PhoneMenu2",
                                  "Phone2",    "FaxMenu",      "Fax",         "Email",    "Website",
                                  "Company",   "CompanyTitle", "WorkAddress", "WorkCity", "WorkDistrict",
                                  "WorkZip",   "WorkCountry",  "HomeAddress", "HomeCity", "HomeDistrict",
                                  "HomeZip",   "HomeCountry",  "CancelBtn",   "OKBtn",    "FirstName"};
    PromptWith<Win>(Win::Instance(), [&](Win* w) {
        // Both names are needed here because a disabled button takes no focus. With OK disabled,
        // Tab would skip it and the order would come up one stop short.
        Enter(w, {{"FirstName", "Robin"}, {"LastName", "Sample"}});
        w->FirstName()->setFocus();
        QStringList order = {w->focusWidget()->objectName()};
        // The first name was read before any Tab, so the loop starts at 1 and presses Tab 24
        // times. Each press goes to the widget that has the focus by then, so fields, menus and
        // buttons all have to pass it on.
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
            order << w->focusWidget()->objectName();
        }
        // The names are compared as one string so that a failure shows the whole order at once.
        EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        // After the full round the first field still holds its text, so passing through it with
        // Tab neither typed into it nor cleared it.
        EXPECT_EQ(w->FirstName()->Text().toStdString(), "Robin");
        w->CancelBtn()->Press();
    });
}

TEST_F(ContactWin, TheWorkedExampleGivesItsCardByteForByte)
{
    const QString card = PromptWith<Win>(Win::Instance(), [](Win* w) {
        // These texts are typed key by key, unlike in Enter, which pastes them. WorkDistrict,
        // HomeDistrict, Email and Website stay empty on purpose, to show what the card does
        // without them.
        const std::vector<std::pair<DesktopTextField*, const char*>> typed = {
            {w->FirstName(), "Robin"},       {w->LastName(), "Sample"},
            {w->Phone1(), "555 0100"},       {w->Phone2(), "555 0199"},
            {w->Fax(), "555 0101"},          {w->Company(), "Sample; Sons"},
            {w->CompanyTitle(), "Buyer"},    {w->WorkAddress(), "12 Mill Lane"},
            {w->WorkCity(), "Northby"},      {w->WorkZip(), "12345"},
            {w->WorkCountry(), "Ruritania"}, {w->HomeAddress(), "3 Orchard Row"},
            {w->HomeCity(), "Northby"},      {w->HomeZip(), "12346"},
            {w->HomeCountry(), "Ruritania"},
        };
        for (const auto& [field, text] : typed) {
            Type(field, QString::fromLatin1(text));
        }
        // The menus are set after the numbers, which makes no difference to the card: it reads
        // both when OK is pressed. Cell is the row that PhoneMenu2 already shows on a fresh form,
        // while the other two leave their first row.
        w->PhoneMenu1()->SelectRowWithText(QStringLiteral("Work"));
        w->PhoneMenu2()->SelectRowWithText(QStringLiteral("Cell"));
        w->FaxMenu()->SelectRowWithText(QStringLiteral("Work"));
        // Return in the last field ends the dialog like a press of OK, so this also covers the
        // keyboard way out.
        QTest::keyClick(w->HomeCountry(), Qt::Key_Return);
    });
    // The last name comes first in N. An address has seven parts, of which the first two stay
    // empty, followed by street, city, district, ZIP and country. The untyped district leaves ";;"
    // between Northby and 12345. The semicolon inside the company name gets one backslash, written
    // as two in the literal. Email and Website give no line at all.
    const QByteArray expected = "BEGIN:VCARD\r\n"
                                "N:Sample;Robin\r\n"
                                "TEL;WORK:555 0100\r\n"
                                "TEL;CELL:555 0199\r\n"
                                "TEL;WORK;FAX:555 0101\r\n"
                                "ORG:Sample\\; Sons\r\n"
                                "TITLE:Buyer\r\n"
                                "ADR;WORK:;;12 Mill Lane;Northby;;12345;Ruritania\r\n"
                                "ADR;HOME:;;3 Orchard Row;Northby;;12346;Ruritania\r\n"
                                "END:VCARD";
    // The comparison is made on bytes, so the line breaks and the lack of one at the end count
    // too.
    EXPECT_EQ(card.toLatin1(), expected);
}

TEST_F(ContactWin, EachLineIsWrittenOnlyWhenItsFieldsAreFilled)
{
    // The lines are the whole expected card, frame included, and are joined by Card before the
    // comparison.
    struct Case {
        Entries entries;
        QStringList lines;
    };
    // Most cases build on these two names, since no card can be had from OK without them.
    const Entries names = {{"FirstName", "Robin"}, {"LastName", "Sample"}};
    // The names are copied before the extra entries are appended, so one case cannot change the
    // base of the next.
    const auto with = [&names](Entries more) {
        Entries all = names;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // A menu choice alone writes nothing: PhoneMenu1 set to Work without a Phone1 gives no TEL
    // line. Untouched menus stand at Cell for the phones and at Home for the fax. The order of the
    // card is fixed, so URL comes before TITLE though the title was entered first. One filled
    // address part is enough for a whole ADR line with its six semicolons: a ZIP alone gives five
    // before it and one after. A backslash is left as it is, so a\;b becomes a\\;b.
    const std::vector<Case> cases = {
        {names, {"BEGIN:VCARD", "N:Sample;Robin", "END:VCARD"}},
        {with({{"PhoneMenu1", "Work"}, {"Phone2", "555 0199"}, {"PhoneMenu2", "Home"}}),
         {"BEGIN:VCARD", "N:Sample;Robin", "TEL;HOME:555 0199", "END:VCARD"}},
        {with({{"Phone1", "1"}, {"Phone2", "2"}}),
         {"BEGIN:VCARD", "N:Sample;Robin", "TEL;CELL:1", "TEL;CELL:2", "END:VCARD"}},
        {with({{"Fax", "555 0101"}}), {"BEGIN:VCARD", "N:Sample;Robin", "TEL;HOME;FAX:555 0101", "END:VCARD"}},
        {with({{"CompanyTitle", "Buyer"}, {"Website", "https://example.org"}}),
         {"BEGIN:VCARD", "N:Sample;Robin", "URL:https://example.org", "TITLE:Buyer", "END:VCARD"}},
        {with({{"Company", "Sample"}, {"Email", "robin@example.org"}}),
         {"BEGIN:VCARD", "N:Sample;Robin", "EMAIL:robin@example.org", "ORG:Sample", "END:VCARD"}},
        {with({{"WorkZip", "12345"}}), {"BEGIN:VCARD", "N:Sample;Robin", "ADR;WORK:;;;;;12345;", "END:VCARD"}},
        {with({{"WorkCountry", "Ruritania"}}),
         {"BEGIN:VCARD", "N:Sample;Robin", "ADR;WORK:;;;;;;Ruritania", "END:VCARD"}},
        {with({{"WorkAddress", "12 Mill Lane"}}),
         {"BEGIN:VCARD", "N:Sample;Robin", "ADR;WORK:;;12 Mill Lane;;;;", "END:VCARD"}},
        {with({{"HomeDistrict", "North"}, {"WorkCity", "Northby"}}),
         {"BEGIN:VCARD", "N:Sample;Robin", "ADR;WORK:;;;Northby;;;", "ADR;HOME:;;;;North;;", "END:VCARD"}},
        // Only ";" is escaped, also where it stands in a name or a number.
        {{{"FirstName", "Ro;bin"}, {"LastName", "a\\;b"}, {"Phone1", "1;2"}, {"Company", "A, B: C\\D"}},
         {"BEGIN:VCARD", "N:a\\\\;b;Ro\\;bin", "TEL;CELL:1\\;2", "ORG:A, B: C\\D", "END:VCARD"}},
        // A field of spaces is filled.
        {with({{"Email", "  "}}), {"BEGIN:VCARD", "N:Sample;Robin", "EMAIL:  ", "END:VCARD"}},
        // Characters outside 32 to 126 are dropped when pasted.
        {{{"FirstName", "Jos\xc3\xa9 M\xc3\xbcller"}, {"LastName", "Sample"}, {"WorkCity", "K\xc3\xb6ln"}},
         {"BEGIN:VCARD", "N:Sample;Jos Mller", "ADR;WORK:;;;Kln;;;", "END:VCARD"}},
    };
    for (const Case& c : cases) {
        // OK leaves the texts remembered, and the next window would open with them. Without this
        // reset the fax number of one case would turn up as an extra line in the next card.
        Win::SetState(std::nullopt);
        EXPECT_EQ(CardFor(c.entries).toStdString(), Card(c.lines).toStdString()) << c.lines.join(' ').toStdString();
    }
}

TEST_F(ContactWin, RandomPastesKeepToPrintableAsciiAndTheCardToItsLines)
{
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failing round can be run again. The generator lives outside the loop, which is why the 25
    // rounds differ.
    std::mt19937 random(20261219);
    // The pool mixes printable ASCII with tab, line breaks, control codes, DEL, accented letters
    // and an emoji. That emoji lies above U+FFFF and becomes two UTF-16 units in a QString, both
    // of which have to go. Holding the pool as UTF-32 lets one draw pick one whole character.
    const std::u32string pool = U"abcXYZ019 ;:,\\~\"'\t\n\r\x7f\x01\x1f\u00e9\u00fc\u00df\u20ac\u65e5\U0001F600";
    // Both ends of the distribution are included, hence the size less one.
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    // A length of 0 is allowed, so some fields get an empty paste.
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 25; ++round) {
        const QString card = PromptWith<Win>(Win::Instance(), [&](Win* w) {
            for (const QString& name : kFields) {
                // The two name fields start with a letter that survives the filter. Otherwise a
                // round that drew only dropped characters for one of them would leave OK disabled
                // and give no card.
                std::u32string text = name.endsWith(QLatin1String("Name")) ? U"A" : U"";
                for (int i = length(random); i > 0; --i) text += pool[pick(random)];
                auto* field = w->Control<DesktopTextField>(name);
                field->selectAll();
                Paste(field, QString::fromStdU32String(text));
                // All 19 fields are read again after each paste, not just the one pasted into, so
                // a paste that changed another field would show up as well.
                for (const QString& each : kFields) {
                    for (const QChar c : w->Control<DesktopTextField>(each)->Text()) {
                        // A failure returns from this script only, not from the test body around
                        // it.
                        ASSERT_TRUE(c.unicode() >= 32 && c.unicode() <= 126) << each.toStdString() << " " << round;
                    }
                }
            }
            ASSERT_TRUE(w->OKBtn()->Enabled());
            QTest::keyClick(w->FirstName(), Qt::Key_Return);
        });
        // The next round has to open with empty fields, not with the texts of this one.
        Win::SetState(std::nullopt);
        ASSERT_TRUE(card.startsWith(QStringLiteral("BEGIN:VCARD\r\nN:"))) << round;
        ASSERT_TRUE(card.endsWith(QStringLiteral("\r\nEND:VCARD"))) << round;
        // After splitting at CR LF, a CR or LF left inside a line would be a lone break that came
        // through from a field, and an empty line would mean two breaks in a row.
        const QStringList lines = card.split(QStringLiteral("\r\n"));
        for (const QString& line : lines) {
            EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) << round;
            EXPECT_FALSE(line.isEmpty()) << round;
        }
        EXPECT_EQ(lines.last().toStdString(), "END:VCARD") << round;
    }
}

TEST_F(ContactWin, EveryFieldRefusesTypedKeysAboveCode126AndTheDeleteKeyDeletes)
{
    // Key code and text are given apart, because the rule looks at both. Key_unknown stands for a
    // character that comes without a key of its own.
    struct Key {
        Qt::Key key;
        const char* text; // UTF-8
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    // The flag tells whether the text changed at any point while the keys were sent, which the
    // final text alone would not show.
    struct Case {
        const char* what;
        std::vector<Key> keys;
        const char* after; // the field held "ab" with the caret at its end
        bool changed = true;
    };
    // The Delete key and a typed DEL both carry the text 127, and only the key code tells them
    // apart: the first deletes, the second is refused. Of a longer text the first character
    // decides, so "~é" leaves "ab~" while "é~" leaves "ab". Where a key writes nothing itself, a
    // letter after it shows what it did: Left and then x gives "axb", and Ctrl+A and then z gives
    // "z".
    const std::vector<Case> cases = {
        {"an accented letter", {{Qt::Key_unknown, "\xc3\xa9"}}, "ab", false},
        {"a euro sign", {{Qt::Key_unknown, "\xe2\x82\xac"}}, "ab", false},
        {"a sharp s", {{Qt::Key_unknown, "\xc3\x9f"}}, "ab", false},
        {"a tilde", {{Qt::Key_AsciiTilde, "~"}}, "ab~"},
        {"a space", {{Qt::Key_Space, " "}}, "ab "},
        {"a text of which only the first character counts", {{Qt::Key_unknown, "~\xc3\xa9"}}, "ab~"},
        {"a text beginning outside ASCII", {{Qt::Key_unknown, "\xc3\xa9~"}}, "ab", false},
        {"Backspace (8)", {{Qt::Key_Backspace, "\b"}}, "a"},
        {"the Delete key", {{Qt::Key_Home, ""}, {Qt::Key_Delete, "\x7f"}}, "b"},
        {"the Delete key over a selection", {{Qt::Key_Home, "", Qt::ShiftModifier}, {Qt::Key_Delete, "\x7f"}}, ""},
        {"the Delete key at the end", {{Qt::Key_Delete, "\x7f"}}, "ab", false},
        {"a typed DEL character (127)", {{Qt::Key_unknown, "\x7f"}}, "ab", false},
        {"an arrow", {{Qt::Key_Left, ""}, {Qt::Key_X, "x"}}, "axb"},
        {"a key without text", {{Qt::Key_Home, ""}, {Qt::Key_X, "x"}}, "xab"},
        {"a control key", {{Qt::Key_A, "\x01", Qt::ControlModifier}, {Qt::Key_Z, "z"}}, "z"},
        {"Tab", {{Qt::Key_Tab, "\t"}}, "ab", false},
    };
    PromptWith<Win>(Win::Instance(), [&](Win* w) {
        for (const QString& name : kFields) {
            auto* field = w->Control<DesktopTextField>(name);
            for (const Case& c : cases) {
                // Every case starts from the same text, focus and caret, since the one before may
                // have moved any of them; Tab, for one, takes the focus away.
                field->SetText(QStringLiteral("ab"));
                field->setFocus();
                field->end(false);
                // Counting starts after the text was set, so the reset itself is not taken for a
                // change.
                int changes = 0;
                const QMetaObject::Connection counting =
                    QObject::connect(field, &DesktopTextField::TextChanged, [&changes] { ++changes; });
                for (const Key& key : c.keys) {
                    // The event goes straight to the field with exactly this text, instead of one
                    // worked out from the key code.
                    QTest::sendKeyEvent(QTest::Click, field, key.key, QString::fromUtf8(key.text), key.modifiers);
                }
                // The counter lives for one case only and the slot holds a reference to it, so it
                // must be disconnected before the next SetText sends TextChanged.
                QObject::disconnect(counting);
                EXPECT_EQ(field->Text().toStdString(), c.after) << name.toStdString() << ", " << c.what;
                // A refused key never reaches the text.
                EXPECT_EQ(changes > 0, c.changed) << name.toStdString() << ", " << c.what;
            }
            field->SetText(QString());
        }
        w->CancelBtn()->Press();
    });
}

TEST_F(ContactWin, PastedTextKeepsOnlyCodes32To126InItsOrder)
{
    // Dropped characters leave no gap and no substitute, so "François" becomes "Franois". The
    // third case loses everything, and the paste then adds nothing.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Jos\xc3\xa9 M\xc3\xbcller", "Jos Mller"},
        {"a\tb\nc\r\x7f d\x01~", "abc d~"},
        {"\xc3\x84\xc3\x96\xc3\x9c", ""},
        {"Fran\xc3\xa7ois", "Franois"},
        {"plain; text \\ as it is", "plain; text \\ as it is"},
    };
    PromptWith<Win>(Win::Instance(), [&](Win* w) {
        for (const QString& name : kFields) {
            auto* field = w->Control<DesktopTextField>(name);
            for (const auto& [pasted, kept] : cases) {
                // The paste goes between the two brackets, which shows that it lands at the caret
                // and leaves the text on both sides alone. "Jos Mller" has 9 characters, so the
                // caret ends at 10; a paste that is dropped whole leaves it at 1.
                field->SetText(QStringLiteral("<>"));
                field->setFocus();
                field->setCursorPosition(1);
                Paste(field, QString::fromUtf8(pasted));
                // The kept text is plain ASCII, so its size in bytes is also its number of
                // characters.
                const std::string expected = std::string("<") + kept + ">";
                EXPECT_EQ(field->Text().toStdString(), expected) << name.toStdString() << ", " << pasted;
                // The caret stays after what was kept of the paste.
                EXPECT_EQ(field->cursorPosition(), static_cast<int>(1 + std::string(kept).size()))
                    << name.toStdString() << ", " << pasted;
            }
            field->SetText(QString());
        }
        w->CancelBtn()->Press();
    });
}

TEST_F(ContactWin, OkNeedsAFirstAndALastName)
{
    // The steps build on each other in one window, so the flag is the state of OK after all steps
    // so far.
    struct Step {
        const char* field;
        const char* text; // pasted over the field's text; UTF-8
        bool ok;
    };
    // A space counts as a name, but "éü" does not: the filter drops both letters, the field is
    // left empty and OK goes off until "R" is pasted. Company, Phone1 and Email do not affect OK,
    // whether filled or emptied.
    const std::vector<Step> steps = {
        {"FirstName", "Robin", false}, {"Company", "Sample", false},
        {"LastName", "Sample", true},  {"Phone1", "555", true},
        {"LastName", "", false},       {"LastName", "S", true},
        {"FirstName", " ", true},      {"FirstName", "\xc3\xa9\xc3\xbc", false},
        {"FirstName", "R", true},      {"Email", "", true},
    };
    PromptWith<Win>(Win::Instance(), [&](Win* w) {
        for (const Step& step : steps) {
            // OK is read right after the change, with no key press or focus change in between.
            Enter(w, {{step.field, step.text}});
            EXPECT_EQ(w->OKBtn()->Enabled(), step.ok) << step.field << " \"" << step.text << "\"";
        }
        w->CancelBtn()->Press();
    });
}
