#include "controls/FilteringDesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using Controls::FilteringDesktopTextField;

namespace {

struct Field {
    FilteringDesktopTextField field;
    QStringList keys;
    int changes = 0;
    explicit Field(const QString& charset)
    {
        field.SetCharset(charset);
        field.KeyDownHandler = [this](const QString& key) {
            keys << key;
            return false;
        };
        QObject::connect(&field, &Platform::DesktopTextField::TextChanged, [this] { ++changes; });
        field.show();
        field.setFocus();
    }
};

struct PasteCase {
    const char* Before;
    int Cursor;
    const char* Pasted;
    const char* After;
    int CursorAfter;
    const char* Refusal = nullptr; // the field's words for a paste it cannot hold whole
};

// Each paste (Ctrl+V) into a digits field of five holding Before, at Cursor.
void ExpectPastes(std::initializer_list<PasteCase> cases, const QString& droppedPrefix = {})
{
    const TestSupport::ClipboardKept clipboardKept;
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.Pasted);
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        const Platform::DialogsOverride inUse(dialogs);
        Field f(QStringLiteral("0123456789"));
        f.field.SetMaximumCharactersAllowed(5);
        f.field.SetDroppedPrefix(droppedPrefix);
        f.field.SetText(QString::fromLatin1(c.Before));
        f.field.setCursorPosition(c.Cursor);
        f.changes = 0;
        QStringList refusals;
        QObject::connect(&f.field, &Platform::DesktopTextField::InsertionRefused,
                         [&](const QString& message) { refusals << message; });
        QApplication::clipboard()->setText(QString::fromLatin1(c.Pasted));
        QTest::keyClick(&f.field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.field.Text().toStdString(), c.After);
        EXPECT_EQ(f.field.cursorPosition(), c.CursorAfter);
        if (c.Refusal) {
            EXPECT_EQ(refusals.join("|").toStdString(), c.Refusal);
            ASSERT_EQ(dialogs->Messages().size(), 1u);
            EXPECT_EQ((dialogs->Messages()[0].Message + "\n\n" + dialogs->Messages()[0].Explanation).toStdString(),
                      c.Refusal);
            EXPECT_EQ(f.changes, 0) << "a refused paste changes nothing";
        } else {
            EXPECT_TRUE(refusals.isEmpty());
            EXPECT_TRUE(dialogs->Messages().empty());
        }
    }
}

// A typed key outside the set is refused in the field's words, without a
// modal loop: the keys after it are typed.
TEST(FilteringDesktopTextField, TypedKeysOutsideTheSetAreRefusedCaseSensitively)
{
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    const Platform::DialogsOverride inUse(dialogs);
    Field f(QStringLiteral("0123456789X -"));
    QTest::keyClicks(&f.field, QStringLiteral("97x8X-a 1"));
    EXPECT_EQ(f.field.Text(), "978X- 1");
    EXPECT_EQ(f.keys, (QStringList{"9", "7", "8", "X", "-", " ", "1"}));
    ASSERT_EQ(dialogs->Messages().size(), 2u);
    EXPECT_EQ(dialogs->Messages()[0].Message, "The typed \"x\" was not taken.");
    EXPECT_EQ(dialogs->Messages()[0].Explanation,
              "The field does not take \"x\": it takes digits, \"X\", space and \"-\". The field is unchanged.");
    EXPECT_TRUE(dialogs->Messages()[0].Modeless);
    EXPECT_EQ(dialogs->Messages()[1].Message, "The typed \"a\" was not taken.");
}

TEST(FilteringDesktopTextField, ControlAndNavigationKeysPassWithTheirKeyTexts)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString keyText; // empty: passes without KeyDown
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, QString(QChar(28))},
        {Qt::Key_Right, Qt::NoModifier, QString(QChar(29))},
        {Qt::Key_Up, Qt::NoModifier, QString(QChar(30))},
        {Qt::Key_Down, Qt::NoModifier, QString(QChar(31))},
        {Qt::Key_Delete, Qt::NoModifier, QString()},
        {Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8))},
        {Qt::Key_Return, Qt::NoModifier, QString(QChar(13))},
        {Qt::Key_Enter, Qt::KeypadModifier, QString(QChar(3))},
        {Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))},
        {Qt::Key_Tab, Qt::NoModifier, QString(QChar(9))},
        {Qt::Key_Home, Qt::NoModifier, QString()},
        {Qt::Key_End, Qt::NoModifier, QString()},
        {Qt::Key_A, Qt::ControlModifier, QString()},
    };
    for (const Case& c : cases) {
        Field f{QString()};
        QTest::keyClick(&f.field, c.key, c.modifiers);
        EXPECT_EQ(f.keys, c.keyText.isEmpty() ? QStringList() : QStringList{c.keyText}) << int(c.key);
    }

    // They act on the text as usual; the empty set admits nothing typed.
    Field f{QString()};
    f.field.SetCharset(QStringLiteral("0123456789"));
    f.field.SetText(QStringLiteral("1234"));
    f.field.SetSelectionStart(4);
    QTest::keyClick(&f.field, Qt::Key_Backspace);
    QTest::keyClick(&f.field, Qt::Key_Home);
    QTest::keyClick(&f.field, Qt::Key_Delete);
    QTest::keyClick(&f.field, Qt::Key_End);
    QTest::keyClicks(&f.field, QStringLiteral("a5"));
    EXPECT_EQ(f.field.Text(), "235");
}

TEST(FilteringDesktopTextField, TheDeleteKeyDeletesWhateverTheKeyRuleRefuses)
{
    // A rule that refuses every key it is shown, a DEL character (127) among them.
    Field f(QStringLiteral("0123456789"));
    f.field.KeyDownHandler = [&f](const QString& key) {
        f.keys << key;
        return true;
    };
    f.field.SetText(QStringLiteral("12345"));
    f.field.setCursorPosition(1);
    QTest::keyClick(&f.field, Qt::Key_Delete);
    EXPECT_EQ(f.field.Text(), "1345");
    f.field.setSelection(1, 2);
    QTest::keyClick(&f.field, Qt::Key_Delete);
    EXPECT_EQ(f.field.Text(), "15") << "over a selection";
    EXPECT_TRUE(f.keys.isEmpty()) << "the Delete key is an edit, not a typed character";

    // A DEL character typed by another key meets the rule.
    QTest::sendKeyEvent(QTest::Click, &f.field, Qt::Key_unknown, QString(QChar(127)), Qt::NoModifier);
    EXPECT_EQ(f.keys, QStringList{QString(QChar(127))});
    EXPECT_EQ(f.field.Text(), "15");
}

TEST(FilteringDesktopTextField, HandlerReturningTrueSwallowsAPassedKey)
{
    Field f(QStringLiteral("0123456789"));
    f.field.KeyDownHandler = [](const QString& key) { return key == QLatin1String("5"); };
    QTest::keyClicks(&f.field, QStringLiteral("456"));
    EXPECT_EQ(f.field.Text(), "46");
}

TEST(FilteringDesktopTextField, PastedAndSetTextIsFilteredAndRaisesOneChange)
{
    const TestSupport::ClipboardKept clipboardKept;
    Field f(QStringLiteral("0123456789 "));
    QStringList seen;
    QObject::connect(&f.field, &Platform::DesktopTextField::TextChanged, [&] { seen << f.field.Text(); });
    QApplication::clipboard()->setText(QStringLiteral("12-34-5"));
    f.field.paste();
    EXPECT_EQ(f.field.Text(), "12345");
    EXPECT_EQ(seen, QStringList{"12345"}) << "the window sees the filtered text only";

    seen.clear();
    f.field.SetText(QStringLiteral("9 8"));
    EXPECT_EQ(seen, QStringList{"9 8"}) << "a change that drops nothing still raises";
}

TEST(FilteringDesktopTextField, APasteIsTakenWholeOrRefusedWholeNeverFilteredNorCut)
{
    const char* const notTaken = "The pasted text was not taken.\n\nThe field does not take \"%1\": it takes digits. "
                                 "The field is unchanged.";
    const std::string dash = QString::fromLatin1(notTaken).arg("-").toStdString();
    const std::string a = QString::fromLatin1(notTaken).arg("a").toStdString();
    const std::string blank = QString::fromLatin1(notTaken).arg(" ").toStdString();
    ExpectPastes({
        // Never filtered or cut into another number: refused whole, the text as it was.
        {"", 0, "1-2-3-4-5-6", "", 0, dash.c_str()},
        {"123", 1, "a9b8c7", "123", 1, a.c_str()},
        {"12345", 2, "9", "12345", 2,
         "The pasted text was not taken.\n\nWith it the field would hold 6 characters, and it holds at most 5. The "
         "field is unchanged."},
        {"12", 2, "--3--", "12", 2, dash.c_str()},
        {"12", 2, "3 4", "12", 2, blank.c_str()},
        {"1", 1, "2345", "12345", 5},    // just fits
        {"12", 2, " 345\n", "12345", 5}, // the blanks around it go
    });

    // Typed keys keep to the limit; text set by code is filtered, never cut.
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    const Platform::DialogsOverride inUse(dialogs);
    Field f(QStringLiteral("0123456789"));
    f.field.SetMaximumCharactersAllowed(5);
    QTest::keyClicks(&f.field, QStringLiteral("1234567"));
    EXPECT_EQ(f.field.Text(), "12345");
    EXPECT_EQ(dialogs->Messages().size(), 2u);
    f.field.SetText(QStringLiteral("9-8-7-6-5-4"));
    EXPECT_EQ(f.field.Text(), "987654");
    EXPECT_EQ(f.field.MaximumCharactersAllowed(), 5);
    f.field.end(false);
    QTest::keyClick(&f.field, Qt::Key_Backspace);
    EXPECT_EQ(f.field.Text(), "98765") << "a deletion is taken";
    QTest::keyClick(&f.field, Qt::Key_1);
    EXPECT_EQ(f.field.Text(), "98765");
}

TEST(FilteringDesktopTextField, ALeadingDroppedPrefixGoesHoweverItIsEntered)
{
    const char* const notTaken = "The pasted text was not taken.\n\nThe field does not take \"%1\": it takes digits. "
                                 "The field is unchanged.";
    const std::string x = QString::fromLatin1(notTaken).arg("x").toStdString();
    const std::string parenthesis = QString::fromLatin1(notTaken).arg("(").toStdString();
    ExpectPastes(
        {
            {"", 0, "(01)12345", "12345", 5}, // the prefix goes, the rest fits
            {"", 0, "  (01)123\n", "123", 3}, // blanks before it go with it
            {"", 0, "0112", "0112", 4},       // digits alone are not the prefix
            {"", 0, "0112345", "", 0,         // and count: seven do not fit
             "The pasted text was not taken.\n\nWith it the field would hold 7 characters, and it holds at most 5. "
             "The field is unchanged."},
            {"", 0, "x(01)12", "", 0, x.c_str()},             // nor is it when it does not lead
            {"12", 0, "(01)9", "912", 1},                     // pasted at the start of the text
            {"12", 2, "(01)9", "12", 2, parenthesis.c_str()}, // pasted after text: not leading
        },
        QStringLiteral("(01)"));

    // Typed key by key, it stands as typed until it is whole, then goes.
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    const Platform::DialogsOverride inUse(dialogs);
    Field typed(QStringLiteral("0123456789"));
    typed.field.SetMaximumCharactersAllowed(14);
    typed.field.SetDroppedPrefix(QStringLiteral("(01)"));
    QStringList seen;
    QObject::connect(&typed.field, &Platform::DesktopTextField::TextChanged, [&] { seen << typed.field.Text(); });
    QTest::keyClicks(&typed.field, QStringLiteral("(01)12345678901231"));
    EXPECT_EQ(typed.field.Text(), "12345678901231");
    EXPECT_EQ(seen.mid(0, 4), (QStringList{"(", "(0", "(01", ""}));
    EXPECT_TRUE(dialogs->Messages().empty());
    typed.field.end(false);
    QTest::keyClicks(&typed.field, QStringLiteral("("));
    EXPECT_EQ(typed.field.Text(), "12345678901231") << "not at the start";
    EXPECT_EQ(dialogs->Messages().size(), 1u);

    Field f(QStringLiteral("0123456789"));
    f.field.SetText(QStringLiteral("(01)123"));
    EXPECT_EQ(f.field.Text(), "01123") << "no prefix set: code's text loses the parentheses";
}

// Reaches the field's protected drop handler.
struct Dropping : FilteringDesktopTextField {
    using FilteringDesktopTextField::dropEvent;
};

// The prefix grows only key by key, judged on the text the user ends with
// once it goes; a part of it entered any other way is refused as any
// character outside the set is. Each into a digits field of 14 dropping
// "(01)", at its start.
TEST(FilteringDesktopTextField, OnlyTypedKeysGrowTheDroppedPrefix)
{
    const TestSupport::ClipboardKept clipboardKept;
    enum class Way { Typed, Pasted, Dropped, Composed };
    struct Case {
        Way way;
        const char* before;
        const char* entered;
        const char* after;
        const char* refusal; // null: taken
    };
    const std::string full = "12345678901231";
    const char* const parenthesis = "The field does not take \"(\": it takes digits. The field is unchanged.";
    const std::string over = "The typed \"1\" was not taken.\n\nWith it the field would hold 16 characters, and it "
                             "holds at most 14. The field is unchanged.";
    const std::string pasted = std::string("The pasted text was not taken.\n\n") + parenthesis;
    const std::string dropped = std::string("The dropped text was not taken.\n\n") + parenthesis;
    const std::string composed = std::string("The entered \"(0\" was not taken.\n\n") + parenthesis;
    const std::string typed = std::string("The typed \"(\" was not taken.\n\n") + parenthesis;
    const auto overBy = [](const char* key) {
        return std::string("The typed \"") + key +
               "\" was not taken.\n\nWith it the field would hold 15 characters, and it holds at most 14. The "
               "field is unchanged.";
    };
    // Typed at the start of a full field: each key refused, none held before the digits.
    const std::string prefixBefore = typed + "|" + overBy("0") + "|" + overBy("1") +
                                     "|The typed \")\" was not taken.\n\nThe field does not take \")\": it takes "
                                     "digits. The field is unchanged.";
    const std::vector<Case> cases = {
        {Way::Pasted, "", "(0", "", pasted.c_str()},
        {Way::Dropped, "", "(0", "", dropped.c_str()},
        {Way::Composed, "", "(0", "", composed.c_str()},
        {Way::Pasted, full.c_str(), "(", full.c_str(), pasted.c_str()},
        {Way::Composed, full.c_str(), "(", full.c_str(),
         "The entered \"(\" was not taken.\n\nThe field does not take \"(\": it takes digits. The field is "
         "unchanged."},
        // Typed, a part of the prefix stands only while nothing follows it,
        // until its ")" and goes; before digits it is a character not taken.
        {Way::Typed, "", "(0", "(0", nullptr},
        {Way::Typed, "", "(01)", "", nullptr},
        {Way::Typed, full.c_str(), "(", full.c_str(), typed.c_str()},
        {Way::Typed, full.c_str(), "(01)", full.c_str(), prefixBefore.c_str()},
        // A text above the limit (a document's, as written) takes no key that leaves it so.
        {Way::Typed, "123456789012345", "1", "123456789012345", over.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " + " + c.entered + " by way " + std::to_string(int(c.way)));
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        const Platform::DialogsOverride inUse(dialogs);
        Field f(QStringLiteral("0123456789"));
        f.field.SetMaximumCharactersAllowed(14);
        f.field.SetDroppedPrefix(QStringLiteral("(01)"));
        f.field.ShowText(QString::fromLatin1(c.before));
        f.field.resize(300, 24);
        f.field.setCursorPosition(0);
        QStringList refusals;
        QObject::connect(&f.field, &Platform::DesktopTextField::InsertionRefused,
                         [&](const QString& message) { refusals << message; });
        const QString entered = QString::fromLatin1(c.entered);
        switch (c.way) {
        case Way::Typed: QTest::keyClicks(&f.field, entered); break;
        case Way::Pasted:
            QApplication::clipboard()->setText(entered);
            QTest::keyClick(&f.field, Qt::Key_V, Qt::ControlModifier);
            break;
        case Way::Dropped: {
            QMimeData data;
            data.setText(entered);
            QDropEvent drop(QPointF(1, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // Handed to the field as the drag ends over it.
            (f.field.*(&Dropping::dropEvent))(&drop);
            QCoreApplication::processEvents(); // its refusal is told once the drop has ended
            break;
        }
        case Way::Composed: {
            QInputMethodEvent commit;
            commit.setCommitString(entered);
            QApplication::sendEvent(&f.field, &commit);
            break;
        }
        }
        EXPECT_EQ(f.field.Text().toStdString(), c.after);
        EXPECT_EQ(refusals.join("|").toStdString(), c.refusal ? c.refusal : "");
    }
}

// A key that does not continue the start of the prefix the field shows is
// refused naming that start and the key, as the field still shows it. Into
// a field of 18 digits dropping "(00)".
TEST(FilteringDesktopTextField, AKeyThatDoesNotContinueTheHeldPrefixIsNamedWithIt)
{
    const auto words = [](const char* start, const char* key, const char* why = "does not continue it") {
        return std::string("The typed \"") + key + "\" was not taken.\n\n\"" + start +
               "\" in the field is the start of \"(00)\", which the field drops once it is typed whole at its start, "
               "and \"" +
               key + "\" " + why + ". Besides it the field takes digits. The field is unchanged.";
    };
    struct Case {
        const char* typed;
        bool home; // the last key typed at the start of the field
        const char* after;
        std::vector<std::string> refusals;
    };
    const Case cases[] = {
        {"(09", false, "(0", {words("(0", "9")}},
        {"(00614", false, "(00", {words("(00", "6"), words("(00", "1"), words("(00", "4")}},
        {"(1", false, "(", {words("(", "1")}},
        {"(05", true, "(0", {words("(0", "5", "before it leaves it no longer at the start")}},
        {"(00)0061414", false, "0061414", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        const Platform::DialogsOverride inUse(dialogs);
        Field f(QStringLiteral("0123456789"));
        f.field.SetMaximumCharactersAllowed(18);
        f.field.SetDroppedPrefix(QStringLiteral("(00)"));
        std::vector<std::string> refusals;
        QObject::connect(&f.field, &Platform::DesktopTextField::InsertionRefused,
                         [&](const QString& message) { refusals.push_back(message.toStdString()); });
        const QString typed = QString::fromLatin1(c.typed);
        QTest::keyClicks(&f.field, c.home ? typed.chopped(1) : typed);
        if (c.home) {
            f.field.home(false);
            QTest::keyClicks(&f.field, typed.right(1));
        }
        EXPECT_EQ(f.field.Text().toStdString(), c.after);
        EXPECT_EQ(refusals, c.refusals);
        ASSERT_EQ(dialogs->Messages().size(), c.refusals.size());
        for (std::size_t i = 0; i < c.refusals.size(); ++i) {
            EXPECT_EQ((dialogs->Messages()[i].Message + "\n\n" + dialogs->Messages()[i].Explanation).toStdString(),
                      c.refusals[i]);
        }
    }
}

TEST(FilteringDesktopTextField, ChangingTheSetKeepsTheText)
{
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    const Platform::DialogsOverride inUse(dialogs);
    Field f(QStringLiteral("0123456789X"));
    f.field.SetText(QStringLiteral("12X"));
    f.changes = 0;
    f.field.SetCharset(QStringLiteral("0123456789x"));
    EXPECT_EQ(f.field.Text(), "12X");
    EXPECT_EQ(f.changes, 0);
    ASSERT_EQ(dialogs->Messages().size(), 1u) << "the text the new set refuses is told";
    f.field.end(false);
    QTest::keyClicks(&f.field, QStringLiteral("X3"));
    EXPECT_EQ(f.field.Text(), "12X3") << "the set holds for what is typed next";
    EXPECT_EQ(dialogs->Messages().size(), 2u);
}

// Code changing the field's set, limit, mask or rule judges the text it
// holds as an edit's whole text: refused, the text and the selection stay
// and the field's words say why; a change that takes it says nothing.
TEST(FilteringDesktopTextField, AChangeOfRuleByCodeJudgesTheTextHeld)
{
    using Change = std::function<void(FilteringDesktopTextField&)>;
    const QString headline = QStringLiteral("The field's text is not what it now takes.");
    struct Case {
        const char* name;
        Change change;
        QString message;     // empty: taken
        QString explanation; // empty: not asked
    };
    const std::vector<Case> cases = {
        {"a set without the point", [](auto& f) { f.SetCharset(QStringLiteral("0123456789")); }, headline,
         QStringLiteral("The field does not take \".\": it takes digits. The field is unchanged.")},
        {"a set with it", [](auto& f) { f.SetCharset(QStringLiteral("0123456789.")); }, {}, {}},
        {"a limit below it", [](auto& f) { f.SetMaximumCharactersAllowed(4); }, headline,
         QStringLiteral("With it the field would hold 5 characters, and it holds at most 4. The field is unchanged.")},
        {"a limit at it", [](auto& f) { f.SetMaximumCharactersAllowed(5); }, {}, {}},
        {"a rule refusing it",
         [](auto& f) {
             f.SetKeptCharacters([](const QString& text) -> std::optional<QString> {
                 if (text.contains(u'5')) return QStringLiteral("No fives.");
                 return std::nullopt;
             });
         },
         QStringLiteral("No fives."),
         {}},
        {"a rule taking it",
         [](auto& f) { f.SetKeptCharacters([](const QString&) { return std::optional<QString>(); }); },
         {},
         {}},
        {"a mask it does not fit", [](auto& f) { f.SetValidationMask(QStringLiteral("##")); }, headline, {}},
        {"a mask it fits", [](auto& f) { f.SetValidationMask(QStringLiteral("##.##")); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        const Platform::DialogsOverride inUse(dialogs);
        Field f(QStringLiteral("0123456789."));
        f.field.SetText(QStringLiteral("12.50"));
        f.field.setSelection(1, 2);
        f.changes = 0;
        c.change(f.field);
        EXPECT_EQ(f.field.Text(), "12.50");
        EXPECT_EQ(f.field.selectionStart(), 1);
        EXPECT_EQ(f.field.selectionLength(), 2);
        EXPECT_EQ(f.changes, 0);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs->Messages().empty());
            continue;
        }
        ASSERT_EQ(dialogs->Messages().size(), 1u);
        const Platform::MessageDialogRequest& words = dialogs->Messages()[0];
        EXPECT_TRUE(words.Modeless) << "the keys after it are the field's";
        EXPECT_EQ(words.Message.toStdString(), c.message.toStdString());
        if (!c.explanation.isEmpty()) {
            EXPECT_EQ(words.Explanation.toStdString(), c.explanation.toStdString());
        }
    }
}

// A change of rule by code says nothing of a text shown as given (a
// document's entry, ShowText) until the user edits it, in the filtering
// field and the plain one; within a command (JudgingAfter) the text is
// judged once the command ends, as it then stands: a text the command
// replaced is not told of, one it kept is told once.
TEST(FilteringDesktopTextField, NoChangeOfRuleSpeaksOfAGivenTextOrOfOneTheCommandReplaced)
{
    using Change = std::function<void(Platform::DesktopTextField&)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"a limit below it", [](auto& f) { f.SetMaximumCharactersAllowed(4); }},
        {"a rule refusing it",
         [](auto& f) {
             f.SetKeptCharacters([](const QString& text) -> std::optional<QString> {
                 if (text.contains(u'5')) return QStringLiteral("No fives.");
                 return std::nullopt;
             });
         }},
        {"a set without the point",
         [](auto& f) {
             if (auto* filtering = dynamic_cast<FilteringDesktopTextField*>(&f))
                 filtering->SetCharset(QStringLiteral("0123456789"));
             else
                 f.SetMaximumCharactersAllowed(3);
         }},
    };
    for (const bool filtering : {true, false}) {
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(std::string(name) + (filtering ? ", filtering" : ", plain"));
            auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
            const Platform::DialogsOverride inUse(dialogs);
            // A new field of the kind, its rule not yet changed, each time.
            const auto made = [filtering = filtering] {
                std::unique_ptr<Platform::DesktopTextField> field;
                if (filtering) {
                    auto set = std::make_unique<FilteringDesktopTextField>();
                    set->SetCharset(QStringLiteral("0123456789."));
                    field = std::move(set);
                } else {
                    field = std::make_unique<Platform::DesktopTextField>();
                }
                return field;
            };
            // Shown as given: the change keeps it, and says nothing.
            {
                const auto field = made();
                field->ShowText(QStringLiteral("12.505"));
                change(*field);
                EXPECT_EQ(field->Text(), "12.505");
                EXPECT_TRUE(dialogs->Messages().empty()) << "of a text shown as given";
                // Edited by the user, it is the field's: the next change tells it.
                field->setFocus();
                field->end(false);
                QTest::keyClick(field.get(), Qt::Key_Backspace);
                change(*field);
                EXPECT_EQ(dialogs->Messages().size(), 1u) << "of a text edited since";
            }
            // Set and then replaced within one command: nothing.
            {
                const auto field = made();
                {
                    const Platform::DesktopTextField::JudgingAfter command;
                    field->SetText(QStringLiteral("12.50"));
                    change(*field);
                    field->SetText(QString());
                }
                EXPECT_EQ(dialogs->Messages().size(), 1u) << "of a text the command replaced";
            }
            // Set by code and kept through the command: told once, after it.
            {
                const auto field = made();
                {
                    const Platform::DesktopTextField::JudgingAfter command;
                    field->SetText(QStringLiteral("12.50"));
                    change(*field);
                    change(*field);
                    EXPECT_EQ(dialogs->Messages().size(), 1u) << "while the command runs";
                }
                EXPECT_EQ(dialogs->Messages().size(), 2u) << "of a text the command kept";
            }
            // Set by code outside a command: told at once, as before.
            {
                const auto field = made();
                field->SetText(QStringLiteral("12.50"));
                change(*field);
                EXPECT_EQ(dialogs->Messages().size(), 3u) << "of a text set by code";
            }
        }
    }
}

} // namespace
