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

#include "catalogue/DocumentVerdict.h"
#include "controls/FilteringDesktopTextField.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "platform/MessageText.h"
#include "platform/forms/DesktopTextField.h"
#include "support/WaysIntoAField.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMap>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

using Platform::DesktopTextField;

using TestSupport::Way;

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
// mask of digits only, and no more of the taken character than the value
// below keeps; 0 for neither.
int Holds(const DesktopTextField& field, const QString& taken = {})
{
    int holds = static_cast<int>(field.MaximumCharactersAllowed());
    const QString mask = field.ValidationMask();
    if (holds <= 0 && !mask.isEmpty() &&
        std::all_of(mask.begin(), mask.end(), [](QChar c) { return c == u'#' || c == u'9' || c == u'0'; })) {
        holds = static_cast<int>(mask.size());
    }
    if (holds <= 0 || taken.isEmpty()) return holds;
    int kept = 0;
    while (kept < holds && !field.KeptCharactersFault(QString(kept + 1, taken.at(0)))) ++kept;
    return kept;
}

// Whether the field is the editor's value field: the one named so, or the
// value row's first where none is (an editor building its own row names its
// value field so).
bool IsValueField(const StandardEditorWindow& editor, const DesktopTextField& field)
{
    if (editor.findChild<DesktopTextField*>(QStringLiteral("ValueField")))
        return field.objectName() == QStringLiteral("ValueField");
    return &field == editor.ValueField();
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
    static void Enter(DesktopTextField& field, Way way, const QString& text)
    {
        field.setFocus();
        field.SelectAll();
        TestSupport::Enter(field, way, text);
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
        if (const int holds = Holds(field, taken); holds > 0 && holds < 400 && !taken.isEmpty()) {
            texts.push_back(
                {Text::OneTooMany, valid.left(holds) + QString(holds + 1 - valid.left(holds).size(), taken.at(0))});
        }
        if (!prefix.isEmpty()) {
            texts.push_back({Text::PrefixForm, prefix + valid});
            prefixed << name;
        }

        for (const Way way : TestSupport::WaysIn()) {
            for (const auto& [kind, text] : texts) {
                SCOPED_TRACE(std::string(Named(kind)) + " \"" + text.toStdString() + "\" " + TestSupport::Named(way));
                // What the field should show: the text whole (its prefix
                // dropped), or, typed key by key, the keys the rule takes.
                const bool refused = kind == Text::OneNotTaken || kind == Text::OneTooMany;
                // A drop and the middle button insert where they land: into the emptied field.
                const bool dropped = TestSupport::Lands(way);
                field.SetText(dropped ? QString() : opened.text);
                const State before = Now(editor, field);
                QString expected = kind == Text::PrefixForm ? valid : text;
                if (refused) {
                    expected = way != Way::Typed          ? before.text
                               : kind == Text::OneTooMany ? text.left(Holds(field, taken))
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
                    std::cout << "CELL\t" << name.toStdString() << '\t' << TestSupport::Named(way) << '\t'
                              << Named(kind) << '\t' << outcome << '\t' << after.text.toStdString() << '\n';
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
                if (kind == Text::OneTooMany && !field.KeptCharactersFault(text)) {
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

namespace {

// A character the field refuses (its set or mask, or the value below), in
// the text at position; empty when the field takes them all.
QString NotTakenAt(const DesktopTextField& field, const QString& text, int position)
{
    for (const char* c : {"x", "#", "\xc3\xa9", "\xe2\x82\xac", "\xef\xbc\x91"}) {
        const QString character = QString::fromUtf8(c);
        if (!Takes(field, character) || field.KeptCharactersFault(QString(text).insert(position, character)))
            return character;
    }
    return {};
}

struct Position {
    const char* name;
    int start;
    int length; // a selection's
};

} // namespace

// Every field at the start, in the middle, at the end and over a selection,
// by every way in: a character it does not take is refused whole, the text,
// the selection, the stored value and the preview as they were; the text it
// held there entered again is taken whole. An input method's preedit leaves
// the text as it stands until its commit; cancelled, it leaves the text and
// the selection as they were.
TEST_F(EveryWayIntoAFieldTest, EveryPositionIsJudgedOnTheWholeTextTheFieldWouldHold)
{
    const bool print = std::getenv("TESSALY_PRINT_FIELD_CELLS") != nullptr;
    ForEachEnterableField([&](StandardEditorWindow& editor, DesktopTextField& field) {
        const QString name = editor.PanelDescription().windowClass + QLatin1Char('.') + field.objectName();
        const State opened = Now(editor, field);
        const QString valid = opened.text;
        if (valid.size() < 3) return;
        const int n = static_cast<int>(valid.size());
        const auto place = [&](const Position& p) {
            field.setFocus();
            if (p.length > 0) {
                field.setSelection(p.start, p.length);
            } else {
                field.setCursorPosition(p.start);
            }
        };
        for (const Position& p : {Position{"start", 0, 0}, Position{"middle", n / 2, 0}, Position{"end", n, 0},
                                  Position{"over a selection", 1, n - 2}}) {
            const QString bad = NotTakenAt(field, valid, p.start);
            for (const Way way : TestSupport::WaysIn()) {
                if (TestSupport::Lands(way) && p.length > 0) continue;
                SCOPED_TRACE(std::string(p.name) + " " + TestSupport::Named(way) + " \"" + bad.toStdString() + "\"");
                std::string refused = "-";
                if (!bad.isEmpty()) {
                    field.SetText(valid);
                    place(p);
                    const State before = Now(editor, field);
                    const std::size_t told = dialogs->Messages().size();
                    TestSupport::Enter(field, way, bad);
                    const State after = Now(editor, field);
                    EXPECT_EQ(after.text.toStdString(), valid.toStdString()) << "refused whole";
                    EXPECT_EQ(after.settings, before.settings);
                    EXPECT_EQ(after.error.toStdString(), before.error.toStdString());
                    EXPECT_EQ(dialogs->Messages().size(), told + 1) << "in the field's words";
                    if (!TestSupport::Lands(way)) {
                        EXPECT_EQ(field.SelectionStart(), p.start) << "the selection as it was";
                        EXPECT_EQ(field.SelectionLength(), p.length);
                    }
                    refused = after.text == valid && dialogs->Messages().size() == told + 1 &&
                                      field.SelectionStart() == p.start
                                  ? "refused whole, field and selection unchanged"
                                  : "NOT refused whole";
                }
                // The neighbour: the characters the text holds there, taken out
                // by the program and entered again, give the text back whole.
                const int from = p.length > 0 ? p.start : std::min(p.start, n - 1);
                const QString held = valid.mid(from, std::max(p.length, 1));
                const QString without = QString(valid).remove(from, held.size());
                std::string taken = "-";
                field.SetText(p.length > 0 ? valid : without);
                if (field.Text() == (p.length > 0 ? valid : without)) {
                    place(p.length > 0 ? p : Position{p.name, from, 0});
                    const std::size_t told = dialogs->Messages().size();
                    TestSupport::Enter(field, way, held);
                    const State after = Now(editor, field);
                    EXPECT_EQ(after.text.toStdString(), valid.toStdString()) << "taken whole";
                    EXPECT_EQ(dialogs->Messages().size(), told);
                    EXPECT_EQ(after.settings, opened.settings);
                    taken = after.text == valid && dialogs->Messages().size() == told ? "taken whole" : "NOT taken";
                }
                if (print) {
                    std::cout << "CELL\t" << name.toStdString() << '\t' << TestSupport::Named(way) << '\t' << p.name
                              << '\t' << bad.toStdString() << '\t' << refused << '\t' << held.toStdString() << '\t'
                              << taken << '\n';
                }
            }
            // A preedit shows without changing the text; cancelled, it leaves
            // the text and the selection as they were.
            if (bad.isEmpty()) continue;
            SCOPED_TRACE(std::string(p.name) + " preedit then cancel");
            field.SetText(valid);
            place(p);
            const State before = Now(editor, field);
            const std::size_t told = dialogs->Messages().size();
            QInputMethodEvent preedit(bad, {});
            QCoreApplication::sendEvent(&field, &preedit);
            EXPECT_EQ(field.Text().toStdString(), valid.toStdString()) << "the preedit changes no text";
            QInputMethodEvent cancel;
            QCoreApplication::sendEvent(&field, &cancel);
            const State after = Now(editor, field);
            EXPECT_EQ(after.text.toStdString(), valid.toStdString());
            EXPECT_EQ(after.settings, before.settings);
            EXPECT_EQ(field.SelectionStart(), p.start);
            EXPECT_EQ(field.SelectionLength(), p.length);
            EXPECT_EQ(dialogs->Messages().size(), told);
            if (print) {
                std::cout << "CELL\t" << name.toStdString() << "\tpreedit then cancel\t" << p.name << '\t'
                          << bad.toStdString() << '\t'
                          << (after.text == valid && field.SelectionLength() == p.length ? "unchanged" : "CHANGED")
                          << '\n';
            }
        }
        field.SetText(opened.text);
        clock.Advance(1000);
    });
}

// A field that drops a prefix: typed key by key, a leading part of it stands
// while the next key continues it and nothing follows it, and goes once
// whole; a key that does not continue it is refused, the part as it stood; a
// part anywhere but at the start, or before the value, is a character the
// field does not take.
TEST_F(EveryWayIntoAFieldTest, APrefixPartStandsOnlyWhileTheNextKeyContinuesIt)
{
    QStringList walked;
    ForEachEnterableField([&](StandardEditorWindow& editor, DesktopTextField& shown) {
        auto* field = dynamic_cast<Controls::FilteringDesktopTextField*>(&shown);
        if (!field || field->DroppedPrefix().size() < 3) return;
        const QString prefix = field->DroppedPrefix();
        const QString name = editor.PanelDescription().windowClass + QLatin1Char('.') + field->objectName();
        walked << name;
        const QString valid = Now(editor, *field).text;
        const QString digit = TakenCharacter(*field);
        ASSERT_FALSE(digit.isEmpty());
        // A taken character that continues no part of the prefix.
        QString breaking = digit;
        for (const QChar c : field->Charset()) {
            if (!prefix.contains(c) && !c.isSpace()) breaking = c;
        }
        const auto typed = [&](const QString& keys) {
            for (const char32_t code : keys.toUcs4()) {
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUcs4(&code, 1), Qt::NoModifier);
            }
        };
        struct Case {
            QString before; // the field's text, the caret at its start
            QString keys;
            QString after;
            int refusals;
        };
        const std::vector<Case> cases = {
            {"", prefix.left(1), prefix.left(1), 0},
            {"", prefix.left(2), prefix.left(2), 0},
            {"", prefix.left(3), prefix.left(3), 0},
            {"", prefix.left(3) + breaking, prefix.left(3), 1},
            {"", prefix.left(1) + breaking, prefix.left(1), 1},
            {"", prefix + valid, valid, 0},
            // Before a value, no part stands: "(" is refused, a digit after it taken.
            {digit, prefix.left(1), digit, 1},
            {digit, prefix.left(2), prefix.mid(1, 1) + digit, 1},
            {valid, prefix.left(1) + breaking, prefix.left(1) + valid, 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(name.toStdString() + " \"" + c.before.toStdString() + "\" + \"" + c.keys.toStdString() + "\"");
            field->SetText(c.before);
            field->setFocus();
            field->setCursorPosition(0);
            const std::size_t told = dialogs->Messages().size();
            typed(c.keys);
            clock.Advance(1000);
            EXPECT_EQ(field->Text().toStdString(), c.after.toStdString());
            EXPECT_EQ(dialogs->Messages().size(), told + c.refusals);
        }
        // A part typed, then Home and a key before it: the part no longer leads.
        field->SetText(QString());
        field->setFocus();
        typed(prefix.left(2));
        field->home(false);
        const std::size_t told = dialogs->Messages().size();
        typed(digit);
        EXPECT_EQ(field->Text().toStdString(), prefix.left(2).toStdString());
        EXPECT_EQ(dialogs->Messages().size(), told + 1);
        ASSERT_FALSE(dialogs->Messages().empty());
        // The refusal names the part the field shows and the key before it.
        EXPECT_TRUE(dialogs->Messages().back().Explanation.startsWith(Platform::QuotedInMessage(prefix.left(2)) +
                                                                      QStringLiteral(" in the field is the start of ") +
                                                                      Platform::QuotedInMessage(prefix)))
            << dialogs->Messages().back().Explanation.toStdString();
        EXPECT_TRUE(dialogs->Messages().back().Explanation.contains(Platform::QuotedInMessage(digit) +
                                                                    QStringLiteral(" before it")))
            << dialogs->Messages().back().Explanation.toStdString();
        field->SetText(valid);
        clock.Advance(1000);
    });
    EXPECT_TRUE(walked.contains(QStringLiteral("BarcodeITF14Win.ValueField"))) << walked.join(' ').toStdString();
}

// Every editor's value field holds its encoder's rule: a text holding a
// character the symbol does not draw in its current mode, as the encoder
// says, is refused at entry in the encoder's words; its neighbour without
// it is taken.
TEST_F(EveryWayIntoAFieldTest, EveryValueFieldRefusesWhatItsSymbolDoesNotDraw)
{
    QStringList ruled;
    ForEachEnterableField([&](StandardEditorWindow& editor, DesktopTextField& field) {
        if (!IsValueField(editor, field) || !editor.Barcode()) return;
        const QString name = editor.PanelDescription().windowClass;
        const QString valid = Now(editor, field).text;
        for (const char* c : {"\xc3\xa9", "\xef\xbc\x91", "\xe2\x80\x8b", "a", "\xc2\xad"}) {
            const QString text = valid + QString::fromUtf8(c);
            const std::optional<QString> words = editor.Barcode()->ValueCharacterFault(text);
            if (!words) continue;
            SCOPED_TRACE(name.toStdString() + " + " + c);
            ruled << name;
            // The field carries the encoder's rule; its own set, mask or
            // menu may refuse the character first, in its own words.
            const std::optional<QString> fieldWords = field.KeptCharactersFault(text);
            ASSERT_TRUE(fieldWords) << "the field does not hold its encoder's rule";
            const QString character = QString::fromUtf8(c);
            for (const Way way : {Way::Typed, Way::Shortcut}) {
                field.SetText(valid);
                field.setFocus();
                field.end(false);
                const std::size_t told = dialogs->Messages().size();
                TestSupport::Enter(field, way, character);
                clock.Advance(1000);
                EXPECT_EQ(field.Text().toStdString(), valid.toStdString());
                ASSERT_EQ(dialogs->Messages().size(), told + 1);
                const Platform::MessageDialogRequest& told1 = dialogs->Messages().back();
                if (field.Takes(character)) {
                    EXPECT_EQ(told1.Message.toStdString(), fieldWords->toStdString());
                } else {
                    EXPECT_TRUE(told1.Explanation.contains(Platform::CharacterInMessage(character.toUcs4().value(0))))
                        << told1.Explanation.toStdString();
                }
            }
        }
        EXPECT_FALSE(editor.Barcode()->ValueCharacterFault(valid)) << name.toStdString();
        field.SetText(valid);
        EXPECT_EQ(Now(editor, field).error.toStdString(), "") << name.toStdString() << " draws its valid value";
        field.SetText(valid);
        clock.Advance(1000);
    });
    for (const char* name : {"BarcodeCode128Win", "BarcodeISBNWin", "BarcodeCodabarWin"}) {
        EXPECT_TRUE(ruled.contains(QString::fromLatin1(name))) << name << ": " << ruled.join(' ').toStdString();
    }
}

// Every editor's value field that holds a text has its encoder's character
// rule: for one of a few characters no linear symbol draws, the encoder
// refuses the valid text with it. The encoders that draw any character are
// named here, each with its reason, so that a new editor whose encoder gives
// no rule fails until it gives one or is named.
TEST_F(EveryWayIntoAFieldTest, EveryValueFieldHasItsEncodersCharacterRule)
{
    const QMap<QString, const char*> takesAny = {
        {QStringLiteral("BarcodeGS1128Win"), "an element string: its data fields are judged as elements"},
        {QStringLiteral("BarcodeSSCC18Win"), "GS1-128's element string, the field its digits and spaces"},
        {QStringLiteral("BarcodeGS1128CouponWin"), "element strings of the coupon's own fields"},
        {QStringLiteral("BarcodeDataBarExpandedWin"), "an element string: its data fields are judged as elements"},
        {QStringLiteral("BarcodeDataBarExpandedStackedWin"),
         "an element string: its data fields are judged as elements"},
        {QStringLiteral("BarcodeQRCodeWin"), "QR Code carries any text in its byte mode"},
        {QStringLiteral("BarcodeDataMatrixWin"), "Data Matrix carries any text in its byte mode"},
        {QStringLiteral("BarcodePDF417Win"), "PDF417 carries any text in its byte mode"},
    };
    QStringList ruled, ruleless;
    ForEachEnterableField([&](StandardEditorWindow& editor, DesktopTextField& field) {
        if (!IsValueField(editor, field) || !editor.Barcode()) return;
        const QString name = editor.PanelDescription().windowClass;
        const QString valid = Now(editor, field).text;
        bool refuses = false;
        for (const char* c : {"\xc3\xa9", "\xef\xbc\x91", "\xe2\x80\x8b", "\xc2\xad"}) {
            if (editor.Barcode()->ValueCharacterFault(valid + QString::fromUtf8(c))) refuses = true;
        }
        (refuses ? ruled : ruleless) << name;
        EXPECT_FALSE(editor.Barcode()->ValueCharacterFault(valid)) << name.toStdString() << " refuses its own value";
    });
    for (const QString& name : ruleless) {
        EXPECT_TRUE(takesAny.contains(name))
            << name.toStdString() << "'s encoder gives its value field no character rule";
    }
    for (const QString& name : ruled) {
        EXPECT_FALSE(takesAny.contains(name)) << name.toStdString() << " is named as taking any character";
    }
    // The walk reaches the editors of every family.
    for (const char* name :
         {"BarcodeEAN13Win", "BarcodeCode39Win", "BarcodeCodabarWin", "BarcodeITF14Win", "BarcodeISBNWin",
          "BarcodeISMNWin", "BarcodeDataBarOmnidirectionalWin", "BarcodeCode93Win"}) {
        EXPECT_TRUE(ruled.contains(QString::fromLatin1(name))) << name << ": " << ruled.join(' ').toStdString();
    }
}

namespace {

// Where a digit goes after the text's last digit (its end for none).
int AfterLastDigit(const QString& text)
{
    qsizetype at = text.size();
    while (at > 0 && !text.at(at - 1).isDigit()) --at;
    return static_cast<int>(at == 0 ? text.size() : at);
}

QString WithDigitAfterLast(const QString& text, QChar digit)
{
    return QString(text).insert(AfterLastDigit(text), digit);
}

} // namespace

// Every value field that takes digits, typed one by one after the digits it
// holds, takes none past what its symbol holds: the longest text it took,
// of zeros (their GS1 check digit a zero), draws (the render tool's reader
// of the document the editor stores), and the next zero is refused in
// words, typed and pasted, the text as it stood.
TEST_F(EveryWayIntoAFieldTest, EveryValueFieldRefusesADigitPastWhatItsSymbolHolds)
{
    const bool print = std::getenv("TESSALY_PRINT_FIELD_CELLS") != nullptr;
    const auto digits = [](const QString& text) {
        return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    };
    QStringList walked;
    ForEachEnterableField([&](StandardEditorWindow& editor, DesktopTextField& field) {
        if (!IsValueField(editor, field) || !Takes(field, QStringLiteral("0"))) return;
        const QString name = editor.PanelDescription().windowClass;
        const State opened = Now(editor, field);
        SCOPED_TRACE(name.toStdString() + " \"" + opened.text.toStdString() + "\"");
        walked << name;
        field.setFocus();
        std::size_t told = dialogs->Messages().size();
        for (int key = 0; key < 400 && dialogs->Messages().size() == told; ++key) {
            const QString before = field.Text();
            field.setCursorPosition(AfterLastDigit(before));
            QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_0, QStringLiteral("0"), Qt::NoModifier);
            if (digits(field.Text()) != digits(before) + 1) break;
        }
        const QString taken = field.Text();
        // A field whose window handles its keys (ISBN's) swallows one past
        // its capacity without words, as a length limit does a typed key.
        const auto* filtering = dynamic_cast<const Controls::FilteringDesktopTextField*>(&field);
        const bool ownKeys = filtering && filtering->KeyDownHandler;
        ASSERT_EQ(dialogs->Messages().size(), told + (ownKeys ? 0 : 1)) << "the field took " << taken.toStdString();
        QString refusal =
            ownKeys ? QString() : dialogs->Messages().back().Message + dialogs->Messages().back().Explanation;
        // The next digit pasted over the whole text, or committed by an
        // input method, is refused too, with words.
        for (const Way way : {Way::EditMenu, Way::Composed}) {
            SCOPED_TRACE(TestSupport::Named(way));
            told = dialogs->Messages().size();
            const QString entered = WithDigitAfterLast(taken, u'0');
            Enter(field, way, entered);
            EXPECT_EQ(field.Text().toStdString(), taken.toStdString());
            ASSERT_EQ(dialogs->Messages().size(), told + 1);
            // The words name how many the field would hold with it.
            const QString words = dialogs->Messages().back().Message + dialogs->Messages().back().Explanation;
            EXPECT_TRUE(words.contains(QStringLiteral(" %1 ").arg(digits(entered)))) << words.toStdString();
            if (refusal.isEmpty()) refusal = words;
            field.SetText(taken);
        }
        // The longest text taken is one the symbol holds: drawn, with its
        // first digit and its last (a check digit) each in its place; or
        // refused for its digits themselves, never their count.
        const auto toolOn = [&](const QString& text) {
            field.SetText(text);
            Now(editor, field);
            return DocumentVerdict::Refusal(editor.StoredSettings());
        };
        const std::optional<QString> tool = toolOn(taken);
        const int first = static_cast<int>(
            std::find_if(taken.begin(), taken.end(), [](QChar c) { return c.isDigit(); }) - taken.begin());
        const int last = AfterLastDigit(taken) - 1;
        bool drawn = !tool;
        for (const QChar head : QStringLiteral("0123456789")) {
            for (const QChar check : QStringLiteral("0123456789X")) {
                if (drawn || first > last) break;
                QString variant = taken;
                variant[first] = head;
                variant[last] = check;
                drawn = !toolOn(variant);
            }
        }
        const QString bareDigits = StringParsing::FilterDigits(taken);
        const bool ownRule = tool && tool->contains(QLatin1Char('"') + bareDigits + QLatin1Char('"')) &&
                             !tool->contains(QStringLiteral("%1 digits").arg(bareDigits.size()));
        if (print) {
            std::cout << "DIGITS\t" << name.toStdString() << '\t' << taken.toStdString() << '\t'
                      << (drawn ? "drawn" : tool.value_or(QString()).toStdString()) << '\t'
                      << refusal.simplified().toStdString() << '\n';
        }
        EXPECT_TRUE(drawn || ownRule) << "the field takes " << taken.toStdString() << ": "
                                      << tool.value_or(QString()).toStdString();
        field.SetText(opened.text);
        clock.Advance(1000);
    });
    for (const char* name : {"BarcodeITF14Win", "BarcodeUPCAWin", "BarcodeEAN13Win", "BarcodeCode128Win"}) {
        EXPECT_TRUE(walked.contains(QString::fromLatin1(name))) << name << ": " << walked.join(' ').toStdString();
    }
}
