// Every text field of every editor, by every way text enters it (typed key by
// key, pasted by Ctrl+V and by the Edit menu's command, by the middle button
// where the platform has a selection, dropped, committed by an input method),
// with texts made from the field's own rule: a valid text, the same with one
// character the field does not take, one character more than it holds, and
// its prefix form where it drops a prefix. The field, the stored value and
// the preview agree: a text taken whole leaves the editor as the same text
// set by the program does; a text refused whole leaves it as it was, with
// the field's words.
#include "editors/support/EditorHarness.h"

#include "controls/FilteringDesktopTextField.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <cstdlib>
#include <iostream>

namespace {

using Platform::DesktopTextField;

// Reaches the field's protected drop handler.
struct Dropping : DesktopTextField {
    using DesktopTextField::dropEvent;
};

enum class Way { Typed, Shortcut, EditMenu, MiddleButton, Dropped, Composed };

const char* Named(Way way)
{
    switch (way) {
    case Way::Typed: return "typed";
    case Way::Shortcut: return "Ctrl+V";
    case Way::EditMenu: return "Edit menu";
    case Way::MiddleButton: return "middle button";
    case Way::Dropped: return "dropped";
    case Way::Composed: return "input method";
    }
    return "";
}

enum class Text { Valid, OneNotTaken, OneTooMany, PrefixForm };

const char* Named(Text text)
{
    switch (text) {
    case Text::Valid: return "valid";
    case Text::OneNotTaken: return "one character not taken";
    case Text::OneTooMany: return "one too many";
    case Text::PrefixForm: return "prefix form";
    }
    return "";
}

// Whether the field takes the character, by its set or its mask.
bool Takes(const DesktopTextField& field, const QString& c)
{
    if (const auto* filtering = dynamic_cast<const Controls::FilteringDesktopTextField*>(&field)) {
        return filtering->Charset().contains(c);
    }
    const QString mask = field.ValidationMask();
    if (mask.isEmpty() || mask.contains(QLatin1Char('C'))) return true;
    return (c.size() == 1 && c.at(0).isDigit() && c.at(0).unicode() < 128) || mask.contains(c);
}

// A character the field takes as typed.
QString TakenCharacter(const DesktopTextField& field)
{
    for (const char* c : {"1", "A", "a"}) {
        const QString character = QString::fromLatin1(c);
        if (Takes(field, character) && !field.KeptCharactersFault(character)) return character;
    }
    return {};
}

// The field's text with one character in its middle that the field does not
// take, or the value below would lose; empty when the field takes them all.
QString WithOneNotTaken(const DesktopTextField& field, const QString& valid)
{
    for (const char* c : {"x", "#", "\xc3\xa9", "\xe2\x82\xac"}) {
        QString text = valid;
        text.insert(valid.size() / 2, QString::fromUtf8(c));
        if (!Takes(field, QString::fromUtf8(c)) || field.KeptCharactersFault(text)) return text;
    }
    return {};
}

// At most how many characters the field holds: its limit, or the places of a
// mask of digits only; 0 for neither.
int Holds(const DesktopTextField& field)
{
    if (field.MaximumCharactersAllowed() > 0) return static_cast<int>(field.MaximumCharactersAllowed());
    const QString mask = field.ValidationMask();
    if (mask.isEmpty()) return 0;
    for (const QChar c : mask) {
        if (c != QLatin1Char('#') && c != QLatin1Char('9') && c != QLatin1Char('0')) return 0;
    }
    return static_cast<int>(mask.size());
}

class EveryWayIntoAFieldTest : public EditorHarness::Harness {
protected:
    struct State {
        QString text;
        QByteArray settings;
        QString error;
    };
    State Now(StandardEditorWindow& editor, const DesktopTextField& field)
    {
        clock.Advance(1000);
        return {field.Text(), editor.GetFinishing()->Settings()->ToString(), editor.ErrorMessage()};
    }

    // Enters the text into the field by the way given, over its whole text.
    void Enter(DesktopTextField& field, Way way, const QString& text)
    {
        field.setFocus();
        field.SelectAll();
        switch (way) {
        case Way::Typed:
            for (const char32_t code : text.toUcs4()) {
                QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString::fromUcs4(&code, 1), Qt::NoModifier);
            }
            break;
        case Way::Shortcut: Paste(&field, text); break;
        case Way::EditMenu:
            QApplication::clipboard()->setText(text);
            field.Paste();
            break;
        case Way::MiddleButton:
            QApplication::clipboard()->setText(text, QClipboard::Selection);
            QTest::mouseClick(&field, Qt::MiddleButton, Qt::NoModifier, QPoint(field.width() - 2, field.height() / 2));
            break;
        case Way::Dropped: {
            QMimeData data;
            data.setText(text);
            QDropEvent drop(QPointF(field.width() - 2, field.height() / 2.0), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier, QEvent::Drop);
            // Handed to the field as the drag ends over it.
            (field.*(&Dropping::dropEvent))(&drop);
            QCoreApplication::processEvents(); // a refusal is told once the drop has ended
            break;
        }
        case Way::Composed: {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(&field, &commit);
            break;
        }
        }
    }
};

TEST_F(EveryWayIntoAFieldTest, EveryFieldTakesATextWholeOrRefusesItWholeWithItsWords)
{
    const bool print = std::getenv("TESSALY_PRINT_FIELD_CELLS") != nullptr;
    QStringList walked, prefixed;
    ForEachEnterableField([&](StandardEditorWindow& editor, DesktopTextField& field) {
        const QString name = editor.PanelDescription().windowClass + QLatin1Char('.') + field.objectName();
        walked << name;
        const State opened = Now(editor, field);
        const QString taken = TakenCharacter(field);
        const QString valid = opened.text.isEmpty() ? taken : opened.text;
        if (valid.isEmpty()) return;
        const auto* filtering = dynamic_cast<const Controls::FilteringDesktopTextField*>(&field);
        const QString prefix = filtering ? filtering->DroppedPrefix() : QString();

        std::vector<std::pair<Text, QString>> texts = {{Text::Valid, valid}};
        if (const QString one = WithOneNotTaken(field, valid); !one.isEmpty())
            texts.push_back({Text::OneNotTaken, one});
        if (const int holds = Holds(field); holds > 0 && holds < 400 && !taken.isEmpty()) {
            texts.push_back(
                {Text::OneTooMany, valid.left(holds) + QString(holds + 1 - valid.left(holds).size(), taken.at(0))});
        }
        if (!prefix.isEmpty()) {
            texts.push_back({Text::PrefixForm, prefix + valid});
            prefixed << name;
        }

        for (const Way way :
             {Way::Typed, Way::Shortcut, Way::EditMenu, Way::MiddleButton, Way::Dropped, Way::Composed}) {
            if (way == Way::MiddleButton && !QApplication::clipboard()->supportsSelection()) continue;
            for (const auto& [kind, text] : texts) {
                SCOPED_TRACE(std::string(Named(kind)) + " \"" + text.toStdString() + "\" " + Named(way));
                // What the field should show: the text whole (its prefix
                // dropped), or, typed key by key, the keys the rule takes.
                const bool refused = kind == Text::OneNotTaken || kind == Text::OneTooMany;
                // A drop and the middle button insert where they land: into the emptied field.
                const bool dropped = way == Way::Dropped || way == Way::MiddleButton;
                field.SetText(dropped ? QString() : opened.text);
                const State before = Now(editor, field);
                QString expected = kind == Text::PrefixForm ? valid : text;
                if (refused) {
                    expected = way != Way::Typed          ? before.text
                               : kind == Text::OneTooMany ? text.left(Holds(field))
                                                          : valid;
                }
                // The oracle: the same text set by the program.
                field.SetText(expected);
                const State oracle = Now(editor, field);
                field.SetText(dropped ? QString() : opened.text);
                Now(editor, field);

                const std::size_t told = dialogs->Messages().size();
                Enter(field, way, text);
                const State after = Now(editor, field);
                const std::size_t messages = dialogs->Messages().size() - told;
                if (print) {
                    const QString whole = kind == Text::PrefixForm ? valid : text;
                    const char* outcome = after.text == whole && messages == 0 ? "taken whole"
                                          : after.text == before.text
                                              ? (messages > 0 ? "refused whole" : "unchanged, no words")
                                          : way == Way::Typed && after.text == expected ? "refused keys left out"
                                                                                        : "filtered or cut";
                    std::cout << "CELL\t" << name.toStdString() << '\t' << Named(way) << '\t' << Named(kind) << '\t'
                              << outcome << '\t' << after.text.toStdString() << '\n';
                }
                EXPECT_EQ(after.text.toStdString(), expected.toStdString());
                EXPECT_EQ(after.settings, oracle.settings) << "the stored value is the field's";
                EXPECT_EQ(after.error.toStdString(), oracle.error.toStdString()) << "the preview is the field's";
                if (!refused) {
                    EXPECT_EQ(messages, 0u);
                    continue;
                }
                ASSERT_EQ(messages, 1u) << "one refusal, in the field's words";
                const Platform::MessageDialogRequest& words = dialogs->Messages().back();
                EXPECT_FALSE(words.Message.isEmpty());
                EXPECT_EQ(words.Modeless, way == Way::Typed || way == Way::Composed)
                    << "a typed refusal leaves the keys after it to the field";
                if (kind == Text::OneTooMany) {
                    EXPECT_TRUE(words.Explanation.contains(QStringLiteral("holds at most %1.").arg(Holds(field))))
                        << words.Explanation.toStdString();
                }
            }
        }
        field.SetText(opened.text);
        clock.Advance(1000);
    });
    // The walk reaches the fields of the editor table, the one with a dropped prefix among them.
    const QString itf14 = QStringLiteral("BarcodeITF14Win.ValueField");
    EXPECT_TRUE(walked.contains(itf14)) << walked.join(' ').toStdString();
    EXPECT_TRUE(prefixed.contains(itf14)) << prefixed.join(' ').toStdString();
}

} // namespace
