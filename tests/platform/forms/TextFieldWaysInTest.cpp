// One rule for every way text enters a field: typed key by key, pasted (the
// shortcut, the Edit menu's command, the middle button where the platform has
// a selection), dropped and committed by an input method, each of a table of
// fields and texts, taken whole or refused whole in the field's words with
// the field unchanged. A limit or mask below the text keeps the text.
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "support/WaysIntoAField.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace Platform;

namespace {

using TestSupport::Way;

struct Target : DesktopTextField {
    using DesktopTextField::inputMethodEvent;
};

// Enters text into the field at its end by the way given.
void Enter(Target& field, Way way, const QString& text)
{
    field.setFocus();
    field.end(false);
    TestSupport::Enter(field, way, text);
}

struct FieldCase {
    const char* what;
    std::function<void(Target&)> make;
    const char* before;
    const char* valid;                  // taken whole
    const char* dropped;                // the valid text with one character the field does not take
    const char* refusedBy;              // that character as the words name it
    const char* tooMany;                // one character more than the field holds
    int holds;                          // what the field holds at most, and would hold with tooMany
    const char* counted = "characters"; // what the limit counts
};

const std::vector<FieldCase>& FieldCases()
{
    static const std::vector<FieldCase> cases = {
        {"a mask of four digits", [](Target& f) { f.SetValidationMask(QStringLiteral("####")); }, "", "1200", "12x0",
         "\"x\"", "12005", 4, "digits"},
        {"a limit of eight", [](Target& f) { f.SetMaximumCharactersAllowed(8); }, "", "96385074", nullptr, nullptr,
         "963850741", 8},
        {"a kept-characters rule",
         [](Target& f) {
             f.SetKeptCharacters([](const QString& text) -> std::optional<QString> {
                 if (!text.contains(QLatin1Char('a'))) return std::nullopt;
                 return QStringLiteral("\"%1\" holds \"a\", which the value does not keep").arg(text);
             });
         },
         "", "12-34", "12a-34", nullptr, nullptr, 0},
    };
    return cases;
}

TEST(TextFieldWaysIn, EveryWayInTakesATextWholeOrRefusesItWholeInTheFieldsWords)
{
    for (const FieldCase& c : FieldCases()) {
        for (const Way way : TestSupport::WaysIn()) {
            struct Text {
                const char* text;
                const char* refusal; // null: taken whole
            };
            std::vector<Text> texts = {{c.valid, nullptr}};
            if (c.dropped) texts.push_back({c.dropped, "character"});
            if (c.tooMany) texts.push_back({c.tooMany, "long"});
            for (const Text& t : texts) {
                SCOPED_TRACE(std::string(c.what) + ", " + t.text + " " + TestSupport::Named(way));
                auto dialogs = std::make_shared<ScriptedDialogs>();
                const DialogsOverride inUse(dialogs);
                Target field;
                c.make(field);
                field.resize(200, 24);
                field.show();
                field.SetText(QString::fromLatin1(c.before));
                Enter(field, way, QString::fromLatin1(t.text));
                if (!t.refusal) {
                    EXPECT_EQ(field.Text().toStdString(), t.text);
                    EXPECT_TRUE(dialogs->Messages().empty());
                    continue;
                }
                const QString text = QString::fromLatin1(t.text);
                const bool typed = way == Way::Typed || way == Way::Composed;
                // Typed key by key, the keys the rule takes reach the field.
                if (way == Way::Typed && std::string(t.refusal) == "character") {
                    QString kept = text;
                    kept.remove(QString::fromLatin1(c.refusedBy ? c.refusedBy : "\"a\"").mid(1, 1));
                    EXPECT_EQ(field.Text(), kept);
                } else if (way == Way::Typed) {
                    EXPECT_EQ(field.Text(), text.left(c.holds));
                } else {
                    EXPECT_EQ(field.Text().toStdString(), c.before) << "refused whole";
                }
                ASSERT_EQ(dialogs->Messages().size(), 1u);
                const MessageDialogRequest& told = dialogs->Messages()[0];
                EXPECT_EQ(told.Modeless, typed) << "a typed refusal leaves the keys to the field";
                if (!c.refusedBy && std::string(t.refusal) == "character") {
                    // The rule's own words.
                    const QString seen = way == Way::Typed ? QStringLiteral("12a") : text;
                    EXPECT_EQ(told.Message,
                              QStringLiteral("\"%1\" holds \"a\", which the value does not keep").arg(seen));
                    continue;
                }
                const QString headline =
                    way == Way::Typed
                        ? QStringLiteral("The typed %1 was not taken.")
                              .arg(std::string(t.refusal) == "long" ? QStringLiteral("\"%1\"").arg(text.right(1))
                                                                    : QString::fromLatin1(c.refusedBy))
                    : way == Way::Composed ? QStringLiteral("The entered \"%1\" was not taken.").arg(text)
                    : way == Way::Dropped  ? QStringLiteral("The dropped text was not taken.")
                                           : QStringLiteral("The pasted text was not taken.");
                EXPECT_EQ(told.Message.toStdString(), headline.toStdString());
                const QString explanation =
                    std::string(t.refusal) == "long"
                        ? QStringLiteral("With it the field would hold %1 %2, and it holds at most %3. The "
                                         "field is unchanged.")
                              .arg(c.holds + 1)
                              .arg(QLatin1String(c.counted))
                              .arg(c.holds)
                        : QStringLiteral("The field does not take %1: it takes digits. The field is unchanged.")
                              .arg(QString::fromLatin1(c.refusedBy));
                EXPECT_EQ(told.Explanation.toStdString(), explanation.toStdString());
            }
        }
    }
}

// A text the program sets beyond the field's mask or limit stays, and the
// rule holds for what the user inserts after it: a deletion is taken, a
// character is refused.
TEST(TextFieldWaysIn, ARuleHoldsOnceTheProgramSetsATextBeyondIt)
{
    auto dialogs = std::make_shared<ScriptedDialogs>();
    const DialogsOverride inUse(dialogs);
    Target field;
    field.SetValidationMask(QStringLiteral("####"));
    field.SetText(QStringLiteral("99999"));
    field.setFocus();
    field.end(false);
    QTest::keyClicks(&field, QStringLiteral("x5"));
    EXPECT_EQ(field.Text(), "99999");
    ASSERT_EQ(dialogs->Messages().size(), 2u);
    EXPECT_EQ(dialogs->Messages()[0].Explanation, "The field does not take \"x\": it takes digits. The field is "
                                                  "unchanged.");
    EXPECT_EQ(dialogs->Messages()[1].Explanation, "With it the field would hold 6 digits, and it holds at most "
                                                  "4. The field is unchanged.");
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.Text(), "9999") << "a deletion inserts nothing";
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("600"));
    EXPECT_EQ(field.Text(), "600");
}

TEST(TextFieldWaysIn, ALimitBelowTheTextKeepsItUntilTheUserEditsIt)
{
    auto dialogs = std::make_shared<ScriptedDialogs>();
    const DialogsOverride inUse(dialogs);
    Target field;
    field.SetMaximumCharactersAllowed(10);
    field.SetText(QStringLiteral("1234567890"));
    int changes = 0;
    QObject::connect(&field, &DesktopTextField::TextChanged, [&] { ++changes; });
    field.SetMaximumCharactersAllowed(6);
    EXPECT_EQ(field.Text(), "1234567890");
    EXPECT_EQ(changes, 0);
    // The text the new limit refuses is told in the field's words.
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_EQ(dialogs->Messages()[0].Message, "The field's text is not what it now takes.");
    EXPECT_EQ(dialogs->Messages()[0].Explanation,
              "With it the field would hold 10 characters, and it holds at most 6. The field is unchanged.");
    field.SetMaximumCharactersAllowed(10);
    EXPECT_EQ(field.Text(), "1234567890") << "and the limit back again";
    EXPECT_EQ(dialogs->Messages().size(), 1u) << "a limit that takes the text says nothing";
    field.SetMaximumCharactersAllowed(6);
    field.setFocus();
    field.end(false);
    QTest::keyClick(&field, Qt::Key_1);
    EXPECT_EQ(field.Text(), "1234567890");
    ASSERT_EQ(dialogs->Messages().size(), 3u);
    for (int i = 0; i < 4; ++i) QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.Text(), "123456");
    QTest::keyClick(&field, Qt::Key_7);
    EXPECT_EQ(field.Text(), "123456");
    EXPECT_EQ(dialogs->Messages().size(), 4u);
}

// A refused key beeps and shows its words without a modal loop: the keys
// typed after it are the field's. The Qt dialogs show such a refusal as one
// box over the window that does not take the keyboard.
TEST(TextFieldWaysIn, ARefusedKeyLeavesTheKeysAfterItToTheField)
{
    Target field;
    field.SetKeptCharacters([](const QString& text) -> std::optional<QString> {
        if (!text.contains(QLatin1Char('a'))) return std::nullopt;
        return QStringLiteral("\"%1\" holds \"a\"").arg(text);
    });
    field.resize(200, 24);
    field.show();
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("12a-3a4"));
    EXPECT_EQ(field.Text(), "12-34");
    const QList<QMessageBox*> boxes = field.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1) << "one box, given the latest words";
    EXPECT_EQ(boxes[0]->text(), "\"12-3a\" holds \"a\"");
    EXPECT_TRUE(boxes[0]->isVisible());
    EXPECT_FALSE(boxes[0]->isModal());
    EXPECT_TRUE(boxes[0]->testAttribute(Qt::WA_ShowWithoutActivating));
    boxes[0]->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(field.findChildren<QMessageBox*>().isEmpty()) << "closed, it goes";
}

} // namespace
