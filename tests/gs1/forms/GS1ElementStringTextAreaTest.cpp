/*
 * Drives the control as a user would, inside a window with keys, clipboard, menu rows and
 * resizing, and compares what it shows and reports with expected values. Host owns the window,
 * counts the control's events and reads back the marked stretch of the field. A ManualTimerClock
 * stands in for real time: an edit arms the control's update timer, and the check it leads to runs
 * once a test advances the clock by 200 ms. Opening and type changes check without that wait, so
 * tests that count events zero the counter after Open(). The later tests compare marking positions
 * across line ends and pastes, the last one also against the validator itself.
 */
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"

#include "controls/DesktopLabelTruncated.h"
#include "controls/WarningIndicator.h"
#include "gs1/GS1ElementString.h"
#include "gs1/GS1ElementStringValidator.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopWindow.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <QTextEdit>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using Controls::WarningIndicator;
using Platform::DesktopWindow;
using Platform::ManualTimerClock;
using Control = GS1ElementStringTextAreaDesktopControl;
using Types = GS1ElementStringTextAreaDesktopControl::Types;

namespace {

// A window holding one text area, counting the control's events.
struct Host {
    // The window is created first and stays hidden until Open(), so a test can act on the control
    // before its Opening event.
    DesktopWindow* window = DesktopWindow::Create<DesktopWindow>();
    Control* area = new Control;
    int changes = 0;
    int openings = 0;
    int closings = 0;
    // Sampled inside the Opening handler, because a look after Show() could not tell whether the
    // timer was there in time for the handlers.
    bool timerAtOpening = false;

    // The handlers are connected before the control joins the window, so events from joining or
    // opening are counted too. The size of 265 by 236 is the base from which
    // LayoutFollowsTheContainer works out its numbers.
    Host()
    {
        window->SetContentSize(400, 300);
        area->SetBounds(20, 20, 265, 236);
        QObject::connect(area, &Control::ValueChanged, [this] { ++changes; });
        QObject::connect(area, &Control::Opening, [this] {
            ++openings;
            timerAtOpening = area->UpdateTimer() != nullptr;
        });
        QObject::connect(area, &Control::Closing, [this] { ++closings; });
        window->AddControl(area);
    }
    ~Host() { delete window; }
    // A copy would delete the same window a second time, and the connected lambdas hold the
    // address of this very object.
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    void Open() { window->Show(); }
    // The keys go straight to the field widget, whether or not it has the focus, and no clock time
    // passes between them.
    void Type(const QString& keys) { QTest::keyClicks(area->ContentField(), keys); }
    // A paste through the clipboard over the field's selection.
    void Paste(const QString& text)
    {
        // This replaces whatever the clipboard held, so a test that pastes has to keep the
        // clipboard's content itself.
        QApplication::clipboard()->setText(text);
        area->ContentField()->setFocus();
        QTest::keyClick(area->ContentField(), Qt::Key_V, Qt::ControlModifier);
    }

    // The marked stretch as (start, length); (-1, 0) when nothing is marked.
    std::pair<int, int> Marked() const
    {
        const QList<QTextEdit::ExtraSelection> marks = area->ContentField()->extraSelections();
        if (marks.isEmpty()) {
            return {-1, 0};
        }
        // The numbers are document positions, in which a line end counts as one character. The
        // cursor is a live one that Qt moves along with edits, so the result can change between
        // two checks.
        const QTextCursor& c = marks.front().cursor;
        return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }
    // The marked characters, a line end as U+2029; empty when nothing is marked.
    QString MarkedText() const
    {
        const QList<QTextEdit::ExtraSelection> marks = area->ContentField()->extraSelections();
        return marks.isEmpty() ? QString() : marks.front().cursor.selectedText();
    }
};

// The last digit is the right check digit: weights 3 and 1 in turn over 1234567890123 sum to 109,
// and 1 is missing to 110. Ending the value in 2 gives the faulty variant used below.
const QString kValid = QStringLiteral("(01)12345678901231");

} // namespace

TEST(GS1TextArea, OpeningFillsTheMenuSelectsAutoAndChecksOnce)
{
    // Declared before the host, so it is destroyed after it and outlives the control's timer.
    ManualTimerClock clock;
    Host host;
    host.area->SetText(QStringLiteral("(01)"));
    EXPECT_EQ(host.area->UpdateTimer(), nullptr);
    EXPECT_EQ(host.changes, 0) << "a text set before opening starts no update";

    host.Open();
    const Platform::DesktopPopupMenu* menu = host.area->TypeMenu();
    ASSERT_EQ(menu->RowCount(), 3);
    EXPECT_EQ(menu->RowTextAt(0), QStringLiteral("Auto (Recommended)"));
    EXPECT_EQ(menu->RowTextAt(1), QStringLiteral("GS1 Element Strings"));
    EXPECT_EQ(menu->RowTextAt(2), QStringLiteral("Plain Text"));
    EXPECT_EQ(menu->SelectedRowIndex(), 0);
    EXPECT_EQ(host.area->Type(), Types::Auto);
    // This one check comes from the opening itself, since the clock has not moved yet.
    EXPECT_EQ(host.changes, 1);
    EXPECT_EQ(host.openings, 1);
    EXPECT_TRUE(host.timerAtOpening);
    clock.Advance(1000);
    EXPECT_EQ(host.changes, 1) << "the text set before opening arms nothing";
}

// Each keystroke restarts the full wait. With three keys 199 ms apart, at 0, 199 and 398, the
// check comes at 598 and not at 200.
TEST(GS1TextArea, TypingIsCheckedOnce200msAfterTheLastKeystroke)
{
    struct Case {
        int keystrokes;
        int gap;
    };
    // Five keys 100 ms apart span 400 ms, so a timer that was not restarted would fire between
    // them. A gap of 199 is the longest that still falls short of the interval.
    for (const Case c : {Case{1, 0}, Case{5, 100}, Case{3, 199}}) {
        SCOPED_TRACE(testing::Message() << c.keystrokes << " keystrokes " << c.gap << " ms apart");
        ManualTimerClock clock;
        Host host;
        host.Open();
        // Opening has already raised one change, which would spoil the count.
        host.changes = 0;
        for (int i = 0; i < c.keystrokes; ++i) {
            if (i > 0) {
                clock.Advance(c.gap);
            }
            host.Type(QStringLiteral("7"));
        }
        EXPECT_EQ(host.changes, 0);
        // One millisecond short of the interval nothing may have happened; the next step completes
        // it.
        clock.Advance(199);
        EXPECT_EQ(host.changes, 0);
        clock.Advance(1);
        EXPECT_EQ(host.changes, 1);
        EXPECT_EQ(host.area->Text(), QString(c.keystrokes, QLatin1Char('7')));
        // A long further wait shows that the timer fires once and does not repeat.
        clock.Advance(5000);
        EXPECT_EQ(host.changes, 1);
    }
}

// Drawing the marking must not count as an edit. If it did, every check of a faulty text would arm
// the next one, and the events would go on every 200 ms.
TEST(GS1TextArea, MarkingAFaultNeverReArmsTheUpdate)
{
    ManualTimerClock clock;
    Host host;
    host.Open();
    host.area->SetType(Types::GS1ElementStrings);
    host.changes = 0;
    host.Type(QStringLiteral("(01)12345678901232"));
    clock.Advance(200);
    ASSERT_EQ(host.changes, 1);
    // The text has 18 characters, at positions 0 to 17, and the wrong check digit is the last of
    // them.
    EXPECT_EQ(host.Marked(), std::make_pair(17, 1));
    EXPECT_EQ(host.area->UpdateTimer()->RunMode(), Platform::Timer::RunModes::Off);
    clock.Advance(5000);
    EXPECT_EQ(host.changes, 1);

    // Mending the digit clears the marking at the next check, and only then.
    QTest::keyClick(host.area->ContentField(), Qt::Key_Backspace);
    host.Type(QStringLiteral("1"));
    // Backspace removed the marked digit itself, so the stretch has to survive the deletion and
    // cover the character typed in its place until the next check.
    EXPECT_EQ(host.Marked(), std::make_pair(17, 1));
    clock.Advance(200);
    EXPECT_EQ(host.changes, 2);
    EXPECT_EQ(host.Marked(), std::make_pair(-1, 0));
    EXPECT_FALSE(host.area->HasError());
}

TEST(GS1TextArea, ContentIsCheckedAgainstTheInputType)
{
    // The expected state after one check. In these rows hasError is true exactly where the state
    // is Fail; a Warning carries a message but is no error. The intent is true in each
    // GS1ElementStrings row, even for an empty text, and false in each PlainText row; with Auto it
    // depends on the text.
    struct Case {
        Types type;
        QString text;
        std::int64_t state;
        bool indicatorShown;
        QString message;
        bool hasError;
        bool intent;
        std::pair<int, int> marked;
    };
    const QString auto01 = QStringLiteral("Auto: GS1 Element String");
    const QString noParen = QStringLiteral("Element string must start with application identifier in parentheses.");
    const QString checkDigit =
        QStringLiteral("Incorrect GS1 check digit for application identifier (01): expected 1 instead of 2.");
    const QString mightContain = QStringLiteral("Value might contain a GS1 Application Identifier.");
    // The same pair that Marked() returns when the field has no marking.
    const std::pair<int, int> none{-1, 0};
    // Empty text hides the indicator for all three types. With text, Auto shows it even on Pass,
    // to say which reading it chose, while the two explicit types hide it on Pass. In the row with
    // two faulty elements the second starts at 18, so a marking at 17 belongs to the first.
    const Case cases[] = {
        {Types::Auto, QString(), WarningIndicator::Pass, false, QString(), false, false, none},
        {Types::GS1ElementStrings, QString(), WarningIndicator::Pass, false, QString(), false, true, none},
        {Types::PlainText, QString(), WarningIndicator::Pass, false, QString(), false, false, none},
        {Types::Auto, kValid, WarningIndicator::Pass, true, auto01, false, true, none},
        {Types::Auto, QStringLiteral("hello world"), WarningIndicator::Pass, true, QStringLiteral("Auto: Plain Text"),
         false, false, none},
        {Types::Auto, QStringLiteral("(12 34)"), WarningIndicator::Warning, true,
         QStringLiteral("Number in parentheses is not a valid application identifier."), false, false, none},
        // Valid only as a raw element string: reported as its (AI)data reading fails.
        {Types::Auto, QStringLiteral("0112345678901231"), WarningIndicator::Fail, true, noParen, true, true, {0, 16}},
        {Types::GS1ElementStrings, kValid, WarningIndicator::Pass, false, QString(), false, true, none},
        // Two faulty elements: only the first is marked and reported.
        {Types::GS1ElementStrings,
         QStringLiteral("(01)12345678901232(01)12345678901233"),
         WarningIndicator::Fail,
         true,
         checkDigit,
         true,
         true,
         {17, 1}},
        // A fault with an empty stretch is reported without a marking.
        {Types::GS1ElementStrings, QStringLiteral("()ABC"), WarningIndicator::Fail, true,
         QStringLiteral("Application identifier is not recognized."), true, true, none},
        {Types::PlainText, kValid, WarningIndicator::Fail, true,
         QStringLiteral("Plain Text Mode will incorrectly encode GS1 Element Strings."), true, false, none},
        {Types::PlainText, QStringLiteral("Lot: (10)ABC"), WarningIndicator::Warning, true,
         QStringLiteral("Use a different mode for GS1 Element Strings."), false, false, none},
        {Types::PlainText, QStringLiteral("see (01)"), WarningIndicator::Warning, true, mightContain, false, false,
         none},
        {Types::PlainText, QStringLiteral("room (12345)"), WarningIndicator::Warning, true, mightContain, false, false,
         none},
        {Types::PlainText, QStringLiteral("hello"), WarningIndicator::Pass, false, QString(), false, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Control::TypeToString(c.type).toStdString() << " \"" << c.text.toStdString()
                                        << '"');
        ManualTimerClock clock;
        Host host;
        host.Open();
        // The type goes first: its immediate check sees the empty text, and the check 200 ms after
        // SetText then gives the state that is compared.
        host.area->SetType(c.type);
        host.area->SetText(c.text);
        clock.Advance(200);
        const WarningIndicator* indicator = host.area->ContentWarningIndicator();
        EXPECT_EQ(indicator->VisualState(), c.state);
        EXPECT_EQ(indicator->Visible(), c.indicatorShown);
        EXPECT_EQ(indicator->Message(), c.message);
        EXPECT_EQ(host.area->ContentWarningDescription()->Text(), c.message);
        EXPECT_EQ(host.area->HasError(), c.hasError);
        // Only the beginning is compared, because ErrorMessage goes on with the explanation after
        // the message.
        EXPECT_TRUE(host.area->ErrorMessage().startsWith(c.message));
        EXPECT_EQ(host.area->ElementStringIntent(), c.intent);
        EXPECT_EQ(host.Marked(), c.marked);
    }
}

TEST(GS1TextArea, ErrorMessageJoinsMessageAndExplanation)
{
    ManualTimerClock clock;
    Host host;
    host.Open();
    host.area->SetText(QStringLiteral("(12 34)"));
    clock.Advance(200);
    // The text is only a warning, yet ErrorMessage is filled: message, one space, explanation. The
    // valid text further down has no explanation and ends without a trailing space.
    EXPECT_EQ(host.area->ErrorMessage(),
              QStringLiteral("Number in parentheses is not a valid application identifier. The input value contains "
                             "a number enclosed in parentheses. This format is typically used to encode the "
                             "application identifier of a GS1 Element String such as (01)12345678901231. The "
                             "number in the value entered is not recognized as a valid application identifier, so "
                             "the value entered will be encoded as plain text exactly as entered."));
    host.area->SetText(kValid);
    clock.Advance(200);
    EXPECT_EQ(host.area->ErrorMessage(), QStringLiteral("Auto: GS1 Element String"));
}

TEST(GS1TextArea, TypeIndicatorAdvisesAgainstPlainText)
{
    ManualTimerClock clock;
    Host host;
    host.Open();
    const WarningIndicator* indicator = host.area->TypeWarningIndicator();
    EXPECT_EQ(indicator->VisualState(), WarningIndicator::Pass);
    // Row 2 is Plain Text. The choice is made through the menu, and the type and its indicator
    // follow at once, with no clock advance.
    host.area->TypeMenu()->SetSelectedRowIndex(2);
    EXPECT_EQ(host.area->Type(), Types::PlainText);
    EXPECT_EQ(indicator->VisualState(), WarningIndicator::Warning);
    EXPECT_TRUE(indicator->Visible());
    EXPECT_EQ(indicator->Message(),
              QStringLiteral("Plain Text Mode will encode input exactly as entered. This is strongly discouraged as "
                             "it will incorrectly encode GS1 Element Strings such as (01)12345678901231."));
    const QStringList paragraphs = indicator->Explanation().split(QStringLiteral("\n\n"));
    // Stops the test before front() and back() are read from a list of another length.
    ASSERT_EQ(paragraphs.size(), 4);
    EXPECT_EQ(paragraphs.front(), QStringLiteral("Use of Plain Text Mode is strongly discouraged."));
    EXPECT_EQ(paragraphs.back(),
              QStringLiteral("Only use this mode if you are certain it is required for your application."));
    host.area->TypeMenu()->SetSelectedRowIndex(1);
    EXPECT_EQ(host.area->Type(), Types::GS1ElementStrings);
    EXPECT_EQ(indicator->VisualState(), WarningIndicator::Pass);
    EXPECT_TRUE(indicator->Message().isEmpty());
}

// A row the owner adds to the type menu, untagged, is none of the types:
// selected, from any type, the type's indicator fails with no words of its
// own; each type's row chosen after it shows that type's state again.
TEST(GS1TextArea, ARowOfTheOwnersFailsTheTypeIndicator)
{
    ManualTimerClock clock;
    struct Case {
        std::int64_t typeRow;
        std::int64_t state; // of the type's row, chosen after the owner's
    };
    // Rows 0, 1 and 2 are the control's own, in the order Auto, GS1 Element Strings, Plain Text.
    // Only the last of them brings a warning.
    for (const Case& c :
         {Case{0, WarningIndicator::Pass}, Case{1, WarningIndicator::Pass}, Case{2, WarningIndicator::Warning}}) {
        SCOPED_TRACE(c.typeRow);
        Host host;
        host.Open();
        Platform::DesktopPopupMenu* menu = host.area->TypeMenu();
        const WarningIndicator* indicator = host.area->TypeWarningIndicator();
        // The type's row is selected before the owner's, so the way back leads to the type chosen
        // last. The indicator has to be refreshed even then, or it would stay on Fail.
        menu->SetSelectedRowIndex(c.typeRow);
        menu->AddRow(QStringLiteral("7 (refused)"));
        // Opening filled three rows, so the added one is the last, at index 3.
        menu->SetSelectedRowIndex(menu->LastRowIndex());
        EXPECT_EQ(indicator->VisualState(), WarningIndicator::Fail);
        EXPECT_TRUE(indicator->Visible());
        EXPECT_FALSE(indicator->HasWarningMessage());
        menu->SetSelectedRowIndex(c.typeRow);
        EXPECT_EQ(indicator->VisualState(), c.state);
    }
}

// A change of type skips the 200 ms wait; the clock is not advanced anywhere in this test.
TEST(GS1TextArea, ChoosingOrSettingATypeChecksAtOnce)
{
    ManualTimerClock clock;
    {
        Host host;
        host.Open();
        host.changes = 0;
        host.area->TypeMenu()->SetSelectedRowIndex(2);
        EXPECT_EQ(host.changes, 1) << "a choice in the menu checks without the timer";
        host.area->SetType(Types::PlainText);
        EXPECT_EQ(host.changes, 1) << "the type it already has";
        // Two more events on top of the first: 1 + 2 = 3. Code that handles ValueChanged must put
        // up with two events for one SetType on an open control.
        host.area->SetType(Types::GS1ElementStrings);
        EXPECT_EQ(host.changes, 3) << "the menu's selection and the setter each check";
        EXPECT_EQ(host.area->TypeMenu()->SelectedRowIndex(), 1);
    }
    {
        // This control is in no window and was never opened, so its menu has no row to select and
        // the setter's own check is the only one: one event instead of two.
        Control closed;
        int changes = 0;
        QObject::connect(&closed, &Control::ValueChanged, [&changes] { ++changes; });
        closed.SetType(Types::PlainText);
        EXPECT_EQ(changes, 1) << "before the menu has rows";
        EXPECT_EQ(closed.Type(), Types::PlainText);
    }
}

// Elements(false) leaves out faulty elements and Elements(true) keeps them, both in text order.
// The element (21)X9 is therefore at index 2 in the first list and follows the faulty one in the
// second. The text is read at the call, without waiting for a check.
TEST(GS1TextArea, ElementsAreReadFromTheText)
{
    ManualTimerClock clock;
    Host host;
    host.Open();
    host.area->SetText(QStringLiteral("(01)12345678901231(10)ABC(01)12345678901232(21)X9"));
    const auto valid = host.area->Elements(false);
    // The third element's check digit is wrong (1 is right).
    ASSERT_EQ(valid.size(), 3u);
    EXPECT_EQ(valid[0]->ApplicationIdentifier(), QStringLiteral("01"));
    EXPECT_EQ(valid[0]->DataField(), QStringLiteral("12345678901231"));
    EXPECT_EQ(valid[1]->DataField(), QStringLiteral("ABC"));
    EXPECT_EQ(valid[2]->ApplicationIdentifier(), QStringLiteral("21"));
    EXPECT_EQ(valid[2]->DataField(), QStringLiteral("X9"));
    const auto all = host.area->Elements(true);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2]->ApplicationIdentifier(), QStringLiteral("01"));
    EXPECT_EQ(all[2]->DataField(), QStringLiteral("12345678901232"));
    EXPECT_EQ(all[2]->DisplayText(), QStringLiteral("(01)12345678901232"));

    // Characters above 127 are dropped from an element, never turned into "?".
    host.area->SetText(QStringLiteral("(10)\u00C4B1\u20AC"));
    // An element that lost characters counts as faulty even though the rest, B1, could stand
    // alone, so it appears only in the full list.
    EXPECT_TRUE(host.area->Elements(false).empty());
    const auto kept = host.area->Elements(true);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->DataField(), QStringLiteral("B1"));
}

TEST(GS1TextArea, AssigningElementsWritesTheirFormattedForm)
{
    ManualTimerClock clock;
    Host host;
    host.Open();
    // mid(4) cuts off "(01)" and leaves the 14 digits. The second element has a display text
    // without parentheses, which shows that the written form is built from identifier and data
    // field, not from the display text.
    const auto elements = std::vector{
        std::make_shared<GS1ElementString>(QStringLiteral("01"), kValid.mid(4)),
        std::make_shared<GS1ElementString>(QStringLiteral("10"), QStringLiteral("ABC"), QStringLiteral("10 ABC"))};
    host.area->SetElements(elements);
    EXPECT_EQ(host.area->Text(), QStringLiteral("(01)12345678901231(10)ABC"));

    // SetElements has to leave Plain Text, in which element strings are not treated as such, and
    // go back to Auto.
    host.area->SetType(Types::PlainText);
    host.changes = 0;
    host.area->SetElements({elements[1]});
    EXPECT_EQ(host.area->Type(), Types::Auto);
    // Two events, as for SetType on an open control. The new text's own check is still waiting for
    // the clock, which stands still here.
    EXPECT_EQ(host.changes, 2) << "the type's change checks before the text changes";
    EXPECT_EQ(host.area->Text(), QStringLiteral("(10)ABC"));

    // One nil element rejects the whole list: the valid element before it is not written either.
    // An empty list, by contrast, is accepted and clears the text.
    host.area->SetElements({elements[0], nullptr});
    EXPECT_EQ(host.area->Text(), QStringLiteral("(10)ABC")) << "a nil element leaves the text";
    host.area->SetElements({});
    EXPECT_TRUE(host.area->Text().isEmpty());
}

TEST(GS1TextArea, ConversionsOfTheType)
{
    // A null string stands for Auto, and names match whatever their case. The menu's label "Auto
    // (Recommended)" is not a name and is refused below.
    EXPECT_EQ(Control::TypeFromString(QString()), Types::Auto);
    EXPECT_EQ(Control::TypeFromString(QStringLiteral("auto")), Types::Auto);
    EXPECT_EQ(Control::TypeFromString(QStringLiteral("GS1 ELEMENT STRINGS")), Types::GS1ElementStrings);
    EXPECT_EQ(Control::TypeFromString(QStringLiteral("Plain Text")), Types::PlainText);
    EXPECT_EQ(Control::TypeToString(Types::GS1ElementStrings), QStringLiteral("GS1 Element Strings"));
    EXPECT_EQ(Control::TypeFromInteger(2), Types::PlainText);
    EXPECT_EQ(Control::TypeToInteger(Types::GS1ElementStrings), 1);
    // Turns a call into the text of its InvalidArgumentException. A call that does not throw
    // yields "no failure", which matches none of the expected messages, so the comparison fails;
    // an exception of another type escapes and fails the test.
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const Platform::InvalidArgumentException& e) {
            return e.Message();
        }
        return QStringLiteral("no failure");
    };
    EXPECT_EQ(message([] { Control::TypeFromString(QStringLiteral("Auto (Recommended)")); }),
              QStringLiteral("Invalid input type string."));
    EXPECT_EQ(message([] { Control::TypeFromInteger(3); }), QStringLiteral("Invalid input type integer."));
    EXPECT_EQ(message([] { Control::TypeFromInteger(-1); }), QStringLiteral("Invalid input type integer."));
    // The cast makes a value past the last enumerator, which TypeToString must refuse instead of
    // returning some text.
    EXPECT_EQ(message([] { Control::TypeToString(static_cast<Types>(3)); }), QStringLiteral("Invalid type argument."));
}

TEST(GS1TextArea, NumberInParentheses)
{
    // Between the parentheses there must be at least one character, and digits and spaces both
    // count: a lone space matches, an empty pair or a letter does not. The match may stand
    // anywhere in the text, also after a line end.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("( )"), true},   {QStringLiteral("x(7)y"), true},   {QStringLiteral("()"), false},
        {QStringLiteral("(1a)"), false}, {QStringLiteral("a\n(12)"), true}, {QString(), false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Control::StringContainsNumberInParentheses(text), expected) << text.toStdString();
    }
}

TEST(GS1TextArea, ClosingDropsAPendingUpdate)
{
    ManualTimerClock clock;
    Host host;
    host.Open();
    host.changes = 0;
    host.Type(QStringLiteral("1"));
    // Half of the 200 ms has passed, so the update is armed but not yet due when the window
    // closes.
    clock.Advance(100);
    host.window->setAttribute(Qt::WA_DeleteOnClose, false); // the control is looked at afterwards
    host.window->Close();
    EXPECT_EQ(host.closings, 1);
    // The timer goes away with the closing, as it is absent before opening. Code that uses
    // UpdateTimer() has to expect null on both sides.
    EXPECT_EQ(host.area->UpdateTimer(), nullptr);
    clock.Advance(1000);
    // The field still takes keys after closing, and the edit has to do without a timer.
    host.Type(QStringLiteral("2"));
    clock.Advance(1000);
    EXPECT_EQ(host.changes, 0);
    EXPECT_EQ(host.closings, 1);
}

TEST(GS1TextArea, LayoutFollowsTheContainer)
{
    ManualTimerClock clock;
    Host host;
    host.Open();
    const Control* area = host.area;
    EXPECT_EQ(area->ContentField()->Top(), 68);
    EXPECT_EQ(area->ContentField()->Height(), 72);
    const auto* field = area->ContentField();
    const auto* indicator = area->ContentWarningIndicator();
    // Taken before the resize, with the old width of 265. The same distance measured from 295
    // afterwards shows that the indicator keeps to the right edge.
    const std::int64_t rightGap = 265 - indicator->Left() - indicator->Width();
    host.area->SetBounds(20, 20, 265 + 30, 236 + 40);
    EXPECT_EQ(field->Width(), 238 + 30);
    // The field takes up the whole growth in height: 72 + 40 = 112.
    EXPECT_EQ(field->Height(), 112);
    // The indicator is centred on the field. Half a pixel is rounded down, which also holds when
    // the field is the shorter one: a difference of -7 gives 64.5 and so 64, where integer
    // division would give 65.
    EXPECT_EQ(indicator->Top(), static_cast<std::int64_t>(std::floor(68 + (112 - indicator->Height()) * 0.5)));
    EXPECT_EQ(295 - indicator->Left() - indicator->Width(), rightGap);
    EXPECT_EQ(area->TypeWarningIndicator()->Left(), 246);
    EXPECT_EQ(area->ContentWarningDescription()->Height(), 90);
    // The description ends at the container's new bottom, 236 + 40 = 276. Its top is 186, and the
    // field ends at 68 + 112 = 180, so 6 pixels stay free between them.
    EXPECT_EQ(area->ContentWarningDescription()->Top() + 90, 276);

    // A field shorter than the indicator puts the indicator above the field's top.
    host.area->SetBounds(20, 20, 265, 236 - 62);
    // The loss of 62 also falls wholly on the field: 72 - 62 = 10.
    EXPECT_EQ(field->Height(), 10);
    EXPECT_EQ(indicator->Top(), static_cast<std::int64_t>(std::floor(68 + (10 - indicator->Height()) * 0.5)));
    EXPECT_LT(indicator->Top(), 68);
}

TEST(GS1TextArea, TheFaultIsDrawnRedInTheField)
{
    ManualTimerClock clock;
    Host host;
    host.Open();
    // Draws the field's viewport into an image and counts the clearly red pixels. The limits on
    // green and blue keep black text, white ground and pale edge pixels out of the count.
    const auto redPixels = [&host] {
        const QImage image = host.area->ContentField()->viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        }
        return count;
    };
    host.area->SetType(Types::GS1ElementStrings);
    host.area->SetText(QStringLiteral("(01)1234567890123X"));
    clock.Advance(200);
    ASSERT_TRUE(host.area->HasError());
    EXPECT_GT(redPixels(), 5);
    host.area->SetText(kValid);
    clock.Advance(200);
    // No red is left with a valid text, so the pixels counted before came from the marking and not
    // from some other part of the field.
    EXPECT_EQ(redPixels(), 0);
}

TEST(GS1TextArea, FocusGoesToTheContentField)
{
    ManualTimerClock clock;
    Host host;
    host.Open();
    host.window->activateWindow();
    // hasFocus() holds only for a widget in the active window, so the window is made active before
    // the control is asked to pass the focus on.
    QApplication::setActiveWindow(host.window);
    host.area->SetText(kValid);
    host.area->SetFocus();
    host.area->SelectAll();
    EXPECT_TRUE(host.area->ContentField()->hasFocus());
    EXPECT_EQ(host.area->ContentField()->SelectedText(), kValid);
}

// No check runs between the keystrokes, so this is about how the marking follows edits by itself.
// A plain QTextCursor selection would grow when text is inserted at its end; the stretch must not.
TEST(GS1TextArea, CharactersTypedBesideAMarkingStayUnmarked)
{
    ManualTimerClock clock;
    Host host;
    host.Open();
    host.area->SetType(Types::GS1ElementStrings);
    host.area->SetText(QStringLiteral("(01)12345678901232"));
    clock.Advance(200);
    ASSERT_EQ(host.Marked(), std::make_pair(17, 1));
    host.area->ContentField()->SetSelection(18, 0);
    host.Type(QStringLiteral("X"));
    EXPECT_EQ(host.Marked(), std::make_pair(17, 1)) << "typed after the stretch";
    host.area->ContentField()->SetSelection(17, 0);
    host.Type(QStringLiteral("Y"));
    // The insertion at 17 pushes the marked digit to 18, and the stretch moves with it without
    // taking in the new character.
    EXPECT_EQ(host.Marked(), std::make_pair(18, 1)) << "typed before the stretch";
    // The X was added at the end and the Y put in at 17, which gives "(01)1234567890123Y2X".
    EXPECT_EQ(host.area->Text(), QStringLiteral("(01)12345678901232X").insert(17, QLatin1Char('Y')));
}

// The document holds one character for each line end of the text, CR LF
// included: the marking covers the same characters whatever the line ends.
TEST(GS1TextArea, TheMarkingStandsOnTheFaultWhateverTheLineEnds)
{
    struct Case {
        QString lines[3];
        // The marked characters of the document, a line end as U+2029.
        QString marked;
        // A document position. In the second case it is 31, while in the text with CR LF the digit
        // stands at 33, because each of the two line ends takes one character more there.
        int start;
    };
    const QChar end = QChar::ParagraphSeparator;
    const Case cases[] = {
        // Text before the first identifier: it and its line ends are at fault.
        {{QStringLiteral("ab"), QStringLiteral("cd"), QStringLiteral("(01)0950110153000X")},
         QStringLiteral("ab") + end + QStringLiteral("cd") + end,
         0},
        // A wrong check digit after two line ends: the digit alone.
        {{QStringLiteral("(10)AB"), QStringLiteral("(21)CD"), QStringLiteral("(01)09501101530004")},
         QStringLiteral("4"),
         6 + 1 + 6 + 1 + 17},
    };
    // LF needs no conversion of positions, CR LF does, and a lone CR must count as a line end as
    // well.
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        for (const Case& c : cases) {
            const QString text = c.lines[0] + QLatin1String(lineEnd) + c.lines[1] + QLatin1String(lineEnd) + c.lines[2];
            SCOPED_TRACE(QString(text).replace(QLatin1Char('\r'), QLatin1String("\\r")).toStdString());
            ManualTimerClock clock;
            Host host;
            host.Open();
            host.area->SetType(Types::GS1ElementStrings);
            host.area->SetText(text);
            clock.Advance(200);
            ASSERT_TRUE(host.area->HasError());
            // SetText keeps CR LF and CR as given, so offsets into Text() and positions in the
            // document can differ.
            EXPECT_EQ(host.area->Text(), text) << "the line ends are kept";
            EXPECT_EQ(host.Marked(), std::make_pair(c.start, static_cast<int>(c.marked.size())));
            const QList<QTextEdit::ExtraSelection> marks = host.area->ContentField()->extraSelections();
            ASSERT_EQ(marks.size(), 1);
            EXPECT_EQ(marks.front().cursor.selectedText().toStdString(), c.marked.toStdString());
        }
    }
}

namespace {

// The stretch the validator faults first in a text with LF line ends, which
// the document holds character for character; (-1, 0) for none.
std::pair<int, int> ValidatorStretch(const QString& text)
{
    for (const auto& validator : Zephral::GS1ElementStringValidator::ValidateFormattedString(text)) {
        if (validator->HasError()) {
            // A fault without a stretch ends the search: the first fault decides, and a later one
            // must not be marked in its place.
            if (validator->ErrorStart() < 0 || validator->ErrorLength() < 1) {
                break;
            }
            // ErrorStart counts from the start of its element, so the element's offset is added to
            // get a position in the whole text.
            return {static_cast<int>(validator->Offset() + validator->ErrorStart()),
                    static_cast<int>(validator->ErrorLength())};
        }
    }
    return {-1, 0};
}

} // namespace

// A value pasted, then pasted again over a selection with other line ends:
// the paste leaves the marking the validator gives for the resulting text,
// at once when the text is the one last checked, and the one an edit that
// changes nothing (a space typed at the end and taken back) leaves too.
TEST(GS1TextArea, APasteOverASelectionLeavesTheMarkingOfItsText)
{
    // Host::Paste overwrites the clipboard. The object is declared first and lives to the end of
    // the test, after the last paste.
    const TestSupport::ClipboardKept clipboardKept;
    const QStringList lines = {QStringLiteral("(01)09501101530003"), QStringLiteral("(21)SER1"),
                               QStringLiteral("(10)AB~C"), QStringLiteral("(17)251231"), QStringLiteral("(240)X")};
    const auto joined = [&lines](const char* end) { return lines.join(QLatin1String(end)); };
    QStringList mended = lines;
    // Only the tilde is replaced, so the value stays the same length and every line is valid.
    mended[2] = QStringLiteral("(10)AB-C");
    // "~C" stands where an identifier should: it and its line end are at
    // fault, after the first two lines with theirs (18 + 1, 8 + 1) and "(10)AB".
    const int fault = 19 + 9 + 6;
    const QString faulty = QStringLiteral("~C") + QChar::ParagraphSeparator;
    struct Case {
        const char* name;
        QString first;
        // The selection the second paste replaces: start and length in the
        // first paste's characters; start -1 selects all with the keyboard.
        int from;
        int length;
        QString second;
        QString marked;
        int start;
    };
    // In the first five cases the second paste leaves the text as it was once line ends are set
    // aside. Line three starts at 28, so 33 with length 2 is "B~", which cuts the stretch starting
    // at 34. The last two cases change the text, to another fault at the same place and to none.
    const Case cases[] = {
        {"LF over CR LF", joined("\r\n"), -1, 0, joined("\n"), faulty, fault},
        {"CR over LF", joined("\n"), -1, 0, joined("\r"), faulty, fault},
        {"CR LF over CR", joined("\r"), -1, 0, joined("\r\n"), faulty, fault},
        // The faulty line through the next one, its line end CR LF.
        {"CR LF over part", joined("\n"), 28, 8 + 1 + 10, QStringLiteral("(10)AB~C\r\n(17)251231"), faulty, fault},
        // "B~", cutting into the stretch.
        {"into the stretch", joined("\n"), 33, 2, QStringLiteral("B~"), faulty, fault},
        {"another fault", joined("\n"), 32, 4, QStringLiteral("AB~D"), QStringLiteral("~D") + QChar::ParagraphSeparator,
         fault},
        {"a valid value", joined("\r\n"), -1, 0, mended.join(QLatin1Char('\n')), QString(), -1},
    };
    // CR LF is replaced first; in the other order its CR would become an LF of its own and each
    // line end would count twice.
    const auto withLF = [](QString text) {
        return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualTimerClock clock;
        Host host;
        host.Open();
        host.area->SetType(Types::GS1ElementStrings);
        Platform::DesktopTextArea* field = host.area->ContentField();
        host.Paste(c.first);
        clock.Advance(200);
        ASSERT_EQ(host.MarkedText().toStdString(), faulty.toStdString());
        // The starting point for every case: the marking covers "~C" and the line end, three
        // characters.
        ASSERT_EQ(host.Marked(), std::make_pair(fault, 3));

        if (c.from < 0) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        } else {
            field->SetSelection(c.from, c.length);
        }
        const QString before = host.area->Text();
        host.Paste(c.second);
        // The expected text is built on the LF form of the first paste, where an index equals a
        // document position. A paste brings LF line ends into Text(), unlike SetText.
        const QString text =
            c.from < 0 ? withLF(c.second) : withLF(c.first).replace(c.from, c.length, withLF(c.second));
        ASSERT_EQ(host.area->Text(), text);
        const std::pair<int, int> expected{c.start, static_cast<int>(c.marked.size())};
        // The paste removed and rewrote the marked characters, so the marking has to be put back
        // without a check to rely on.
        if (text == before) {
            EXPECT_EQ(host.Marked(), expected) << "no check follows a paste that leaves the text";
        } else {
            // A changed text only arms the timer; its marking is compared after the clock has
            // advanced.
            EXPECT_EQ(host.area->UpdateTimer()->RunMode(), Platform::Timer::RunModes::Single);
        }

        clock.Advance(200);
        EXPECT_EQ(host.Marked(), expected);
        // Compares with the validator directly, so the positions in the table and the validator's
        // result have to agree.
        EXPECT_EQ(host.Marked(), ValidatorStretch(text));
        EXPECT_EQ(host.MarkedText().toStdString(), c.marked.toStdString());
        EXPECT_EQ(host.area->HasError(), !c.marked.isEmpty());

        // The caret goes to the end of the document, away from the stretch. The space and its
        // removal leave the text unchanged, so the marking must be right both before the timer
        // fires and after.
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        host.Type(QStringLiteral(" "));
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(host.Marked(), expected) << "the keystrokes at once";
        clock.Advance(200);
        EXPECT_EQ(host.area->Text(), text);
        EXPECT_EQ(host.Marked(), expected) << "the keystrokes checked";
    }
}
