/*
 * Checks the window that takes an Application Identifier and its data, either created directly and
 * filled by Setup, or run modally through the static Prompt overloads. Prompt does not return
 * until its sheet closes, so each modal test first queues an action with WhileShown and then calls
 * Prompt, which runs that action from inside its own event loop. The direct tests read labels,
 * fields and the OK button right after a call. The last test compares rendered pixels under
 * several application palettes.
 */
#include "gs1/forms/ApplicationIdentifierValueWindow.h"

#include "gs1/GS1ElementString.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "support/DarkAppearance.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The caret in kAll gets past the field filter on purpose: a field that dropped it could never
// show the format warning expected for "AB^C".
const QString kDigits = QStringLiteral("0123456789");
const QString kAll = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-./^");

// Runs action on the sheet once it is shown modally.
void WhileShown(std::function<void(ApplicationIdentifierValueWindow&)> action)
{
    // A zero-delay timer fires only once an event loop runs, here the one inside Prompt, so
    // WhileShown has to be called before Prompt. The action is captured by copy because this
    // function has returned by then. The action must also close the sheet, or Prompt keeps
    // waiting.
    QTimer::singleShot(0, [action] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The cast gives null for other kinds of top-level widget, and the visibility test
            // passes over a sheet that exists but is not shown.
            if (auto* sheet = qobject_cast<ApplicationIdentifierValueWindow*>(w); sheet && sheet->isVisible()) {
                action(*sheet);
                // Stops at the first sheet, because the action usually closes it and the remaining
                // pointers in the list may no longer be valid.
                return;
            }
        }
        ADD_FAILURE() << "no sheet shown";
    });
}

// Plain copies that outlive the window. Readings fills them by position, so reordering the four
// strings would still compile but mix up the readings.
struct Shown {
    QString warning, format, description, value;
    bool okEnabled = false;
};

// The sheet's live readings for one AI and data, filled with the character set.
Shown Readings(const QString& charset, const QString& ai, const QString& data)
{
    auto* window = Platform::DesktopWindow::Create<ApplicationIdentifierValueWindow>();
    window->Setup(charset, ai, data);
    // The window is never shown and no events are processed, so the readings have to be right as
    // soon as Setup returns.
    Shown shown{window->DataWarningLabel()->Text(), window->FormatField()->Text(), window->DescriptionField()->Text(),
                window->ValueField()->Text(), window->OKButton()->isEnabled()};
    delete window;
    return shown;
}

} // namespace

// Reads a window on which Setup has not been called, so these are the values it has from creation,
// including a disabled OK button.
TEST(AIValueWindow, LayoutTitleAndControls)
{
    auto* window = Platform::DesktopWindow::Create<ApplicationIdentifierValueWindow>();
    EXPECT_EQ(window->Title(), QStringLiteral("DataBar Expanded Value"));
    EXPECT_EQ(window->Width(), 500);
    EXPECT_EQ(window->Height(), 408);
    EXPECT_FALSE(window->Resizeable());
    EXPECT_EQ(window->IdentifierLabel()->Text(), QStringLiteral("Application Identifier:"));
    EXPECT_EQ(window->AddCheckDigitButton()->text(), QStringLiteral("Add GS1 Check Digit"));
    // An Application Identifier has at most four digits, and the longest GS1 data fields take 90
    // characters.
    EXPECT_EQ(window->IdentifierField()->MaximumCharactersAllowed(), 4);
    EXPECT_EQ(window->DataField()->MaximumCharactersAllowed(), 90);
    EXPECT_FALSE(window->OKButton()->isEnabled());
    EXPECT_EQ(window->DataWarningLabel()->TextColor().Light(), QColor(136, 0, 0));
    delete window;
}

TEST(AIValueWindow, LiveReadings)
{
    const QString dash = QString(QChar(0x2013));
    // A wrong length disables OK, while a format mismatch only warns and leaves OK enabled. An
    // empty identifier or empty data gives "N/A" with no warning. The check digit weights digits
    // 3, 1, 3 and so on from the right: 0950110153000 sums to 47, and 3 more reach 50, so the
    // value ends in 3 whether that digit is absent or was typed as 9. With "123" nothing is
    // appended.
    const struct {
        QString ai, data, warning, value;
        bool ok;
    } cases[] = {
        {"", "", "", "N/A", false}, // no text change, shown all the same
        {"", "123", "", "N/A", false},
        {"01", "", "", "N/A", false},
        {"01", "0950110153000", "Data must be 14 digits!", "(01)09501101530003", false}, // check digit shown
        {"01", "09501101530009", "", "(01)09501101530003", true},                        // a wrong one replaced
        {"01", "123", "Data must be 14 digits!", "(01)123", false},
        {"00", "12345678901234567", "Data must be 18 digits!", "(00)123456789012345675", false},
        {"10", "ABC123", "", "(10)ABC123", true},
        {"10", "ABCDEFGHIJKLMNOPQRSTU", "Data must be 1" + dash + "20 characters!", "(10)ABCDEFGHIJKLMNOPQRSTU", false},
        {"10", "AB^C", "Data does not match required format!", "(10)AB^C", true},     // "^" is outside CSET 82
        {"11", "131313", "Data does not match required format!", "(11)131313", true}, // month 13
        {"426", "987", "Data does not match required format!", "(426)987", true},     // no such country
        {"426", "276", "", "(426)276", true},
    };
    for (const auto& c : cases) {
        const Shown shown = Readings(kAll, c.ai, c.data);
        EXPECT_EQ(shown.warning, c.warning) << c.ai.toStdString() << " " << c.data.toStdString();
        EXPECT_EQ(shown.value, c.value) << c.ai.toStdString() << " " << c.data.toStdString();
        EXPECT_EQ(shown.okEnabled, c.ok) << c.ai.toStdString() << " " << c.data.toStdString();
    }
    const Shown known = Readings(kAll, "01", "09501101530003");
    // Compares only against "Unknown", so the wording of the real description can change without
    // breaking the test.
    EXPECT_NE(known.description, QStringLiteral("Unknown"));
    EXPECT_FALSE(known.format.isEmpty());
    const Shown unknown = Readings(kAll, "9999", "X");
    EXPECT_EQ(unknown.description, QStringLiteral("Unknown"));
    const Shown empty = Readings(kAll, "", "");
    EXPECT_EQ(empty.description, QStringLiteral("Unknown"));
    EXPECT_EQ(empty.format, QStringLiteral("Unknown"));
}

// Putting empty text into an empty field changes nothing, so the opening readings cannot depend on
// a text change being signalled. Cancelling leaves both strings empty.
TEST(AIValueWindow, ANewValueOpensWithItsReadings)
{
    QString ai, data;
    WhileShown([](ApplicationIdentifierValueWindow& sheet) {
        EXPECT_EQ(sheet.FormatField()->Text(), QStringLiteral("Unknown"));
        EXPECT_EQ(sheet.DescriptionField()->Text(), QStringLiteral("Unknown"));
        EXPECT_EQ(sheet.ValueField()->Text(), QStringLiteral("N/A"));
        EXPECT_EQ(sheet.DataWarningLabel()->Text(), QString());
        EXPECT_FALSE(sheet.OKButton()->isEnabled());
        sheet.CancelButton()->click();
    });
    EXPECT_FALSE(ApplicationIdentifierValueWindow::Prompt(kAll, ai, data));
    EXPECT_TRUE(ai.isEmpty());
    EXPECT_TRUE(data.isEmpty());
}

TEST(AIValueWindow, FieldsKeepToTheCharacterSet)
{
    auto* window = Platform::DesktopWindow::Create<ApplicationIdentifierValueWindow>();
    // Characters outside the set are dropped one by one and the rest kept in order: "1A0" becomes
    // "10". The same filter applies to text set later, not only to what Setup passes in.
    window->Setup(kDigits, "1A0", "12-34x5");
    EXPECT_EQ(window->IdentifierField()->Text(), QStringLiteral("10"));
    EXPECT_EQ(window->DataField()->Text(), QStringLiteral("12345"));
    window->DataField()->SetText(QStringLiteral("9a8"));
    EXPECT_EQ(window->DataField()->Text(), QStringLiteral("98"));
    delete window;
}

TEST(AIValueWindow, OKReturnsTheAnswerCancelAndEscapeReturnNothing)
{
    // The last digit is deliberately wrong. On OK, Prompt writes the corrected 14 digits back
    // through its reference arguments.
    QString ai = "01", data = "09501101530009";
    WhileShown([](ApplicationIdentifierValueWindow& sheet) { sheet.OKButton()->click(); });
    EXPECT_TRUE(ApplicationIdentifierValueWindow::Prompt(kDigits, ai, data));
    EXPECT_EQ(ai, QStringLiteral("01"));
    EXPECT_EQ(data, QStringLiteral("09501101530003"));

    WhileShown([](ApplicationIdentifierValueWindow& sheet) { sheet.CancelButton()->click(); });
    EXPECT_FALSE(ApplicationIdentifierValueWindow::Prompt(kDigits, ai, data));
    EXPECT_EQ(data, QStringLiteral("09501101530003"));

    // This overload edits the shared element in place, so the caller's own pointer shows whether
    // Escape left it alone and whether Return stored the new data.
    auto element = std::make_shared<GS1ElementString>();
    element->SetApplicationIdentifier("10");
    element->SetDataField("LOT7");
    WhileShown([](ApplicationIdentifierValueWindow& sheet) { QTest::keyClick(&sheet, Qt::Key_Escape); });
    EXPECT_FALSE(ApplicationIdentifierValueWindow::Prompt(kAll, element));
    EXPECT_EQ(element->DataField(), QStringLiteral("LOT7"));

    WhileShown([](ApplicationIdentifierValueWindow& sheet) {
        EXPECT_EQ(sheet.IdentifierField()->SelectedText(), QStringLiteral("10"));
        sheet.DataField()->SetText(QStringLiteral("LOT8"));
        QTest::keyClick(&sheet, Qt::Key_Return);
    });
    EXPECT_TRUE(ApplicationIdentifierValueWindow::Prompt(kAll, element));
    EXPECT_EQ(element->DataField(), QStringLiteral("LOT8"));

    // Return does nothing while OK is disabled; a fresh sheet starts empty.
    QString newAi, newData;
    WhileShown([](ApplicationIdentifierValueWindow& sheet) {
        EXPECT_TRUE(sheet.IdentifierField()->Text().isEmpty());
        QTest::keyClick(&sheet, Qt::Key_Return);
        // Still being visible proves that Return was ignored; Cancel is then needed to let Prompt
        // return.
        EXPECT_TRUE(sheet.isVisible());
        sheet.CancelButton()->click();
    });
    EXPECT_FALSE(ApplicationIdentifierValueWindow::Prompt(kAll, newAi, newData));
    // No action is queued, since the null element has to be refused before a sheet opens.
    EXPECT_THROW(ApplicationIdentifierValueWindow::Prompt(kAll, std::shared_ptr<GS1ElementString>()),
                 Platform::NilObjectException);
}

TEST(AIValueWindow, AddCheckDigit)
{
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    // The current dialogs object is shared by the whole program, so the previous one is kept and
    // put back at the end. The scripted one records messages for the test to read.
    const auto previous = Platform::Dialogs::SetCurrent(dialogs);
    auto* window = Platform::DesktopWindow::Create<ApplicationIdentifierValueWindow>();
    window->Setup(kAll, "01", "");
    window->AddCheckDigitButton_Pressed();
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_EQ(dialogs->Messages()[0].Message, QStringLiteral("Data Field is Blank"));
    window->DataField()->SetText(QStringLiteral("0950110153000"));
    window->AddCheckDigitButton_Pressed();
    EXPECT_EQ(window->DataField()->Text(), QStringLiteral("09501101530003"));
    // Position 14 is just after the last of the 14 digits, where typing would continue.
    EXPECT_EQ(window->DataField()->SelectionStart(), 14);
    window->DataField()->SetText(QStringLiteral("12A"));
    window->AddCheckDigitButton_Pressed();
    // A count of two also shows that the successful calculation in between raised no message. The
    // letter passes kAll but cannot be weighted, and the rejected text ends up selected.
    ASSERT_EQ(dialogs->Messages().size(), 2u);
    EXPECT_EQ(dialogs->Messages()[1].Message, QStringLiteral("Error Calculating Check Digit"));
    EXPECT_EQ(window->DataField()->SelectedText(), QStringLiteral("12A"));
    delete window;
    Platform::Dialogs::SetCurrent(previous);
}

// The warning and the captions read on the window in each desktop's palette,
// measured from the window's pixels with each text and without it, in a window
// opened in that palette and in one opened in the light palette and switched
// to it; the light appearance keeps the window's own dark red and black.
TEST(AIValueWindow, TextsReadUnderEachDesktopsPalette)
{
    DarkAppearance::PaletteRestore restore;
    const auto themes = DarkAppearance::DesktopPalettes();
    const auto open = [] {
        auto* window = Platform::DesktopWindow::Create<ApplicationIdentifierValueWindow>();
        // Thirteen digits are one short, which makes the warning appear; an empty label would
        // leave nothing to measure.
        window->Setup(kAll, "01", "0950110153000");
        return window;
    };
    const auto expectLegible = [](ApplicationIdentifierValueWindow* window) {
        ASSERT_EQ(window->DataWarningLabel()->Text(), QStringLiteral("Data must be 14 digits!"));
        for (Platform::DesktopLabel* label :
             {window->DataWarningLabel(), window->IdentifierLabel(), window->DataLabel(), window->FormatLabel(),
              window->FormatField(), window->DescriptionLabel(), window->DescriptionField(), window->ValueLabel(),
              window->ValueField()}) {
            SCOPED_TRACE(label->Name().toStdString());
            const QString text = label->Text();
            // The label's rectangle is mapped into window coordinates because the grab is taken
            // from the window, background included.
            const QRect place(label->mapTo(window, QPoint(0, 0)), label->size());
            // Blanking the text for one grab and restoring it for the next leaves the drawn glyphs
            // as the difference between the two images.
            label->SetText(QString());
            const QImage without = window->grab(place).toImage();
            label->SetText(text);
            const QImage with = window->grab(place).toImage();
            EXPECT_GE(DarkAppearance::DrawnContrast(without, with), DarkAppearance::kLegible);
        }
    };
    QApplication::setPalette(themes[0].second);
    auto* switched = open();
    EXPECT_EQ(switched->DataWarningLabel()->palette().color(QPalette::WindowText), QColor(136, 0, 0));
    for (Platform::DesktopLabel* label : {switched->DataLabel(), switched->ValueField()}) {
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0)) << label->Name().toStdString();
    }
    for (const auto& [name, palette] : themes) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        // Lets the window that is already open handle the palette change before it is measured.
        QApplication::processEvents();
        expectLegible(switched);
        auto* window = open();
        expectLegible(window);
        delete window;
    }
    delete switched;
}
