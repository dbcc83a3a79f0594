/*
 * Checks the ISBN check-digit calculator at two levels: the validation function by itself, then
 * the window that runs it. A fixed table and a seeded run of 4000 texts call Validate directly,
 * the second comparing each verdict with the ISBN encoder's own rule. The window tests send real
 * key events through an OpenCalculator, which shows the single shared window and closes it again,
 * and then read the status and check-digit labels. They rely on each test starting with a new,
 * empty window, so a test that opens a second one has to close it itself.
 */
#include "app/reference/ISBNCheckDigit.h"
#include "app/reference/ISBNCheckDigitWin.h"
#include "controls/FilteringDesktopTextField.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/Dialogs.h"
#include "support/TestSupport.h"
#include "symbologies/books/ZephralISBN.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const char* const kIncomplete = "ISBN is incomplete!";
const char* const kInvalid = "ISBN is invalid!";
const char* const kIncorrect = "Check digit incorrect.";
const char* const kValid10 = "Valid 10-Digit ISBN.";
const char* const kValid13 = "Valid 13-Digit ISBN.";

// CheckDigit is the character the text should end in, not the one it does end in: "0804429579"
// gives X. It is "-" where no digit can be worked out, because the length or prefix is wrong or an
// X stands before the last place. The expected X is a capital even for a typed small x.
struct Case {
    const char* Isbn;
    const char* Status;
    const char* CheckDigit;
};

// Check digits worked out by hand: ISBN-13 weights 1,3,... mod 10, ISBN-10
// weights 10..2 mod 11 with X for ten.
const Case kCases[] = {
    {"", kIncomplete, "-"},
    {"978030640", kIncomplete, "-"},
    {"9780306406", kIncorrect, "4"}, // ten characters are an ISBN-10, prefix or not
    {"97803064061", kIncomplete, "-"},
    {"978030640615", kIncomplete, "-"},
    {"9780306406157", kValid13, "7"},
    {"9780306406158", kIncorrect, "7"},
    {"978030640615X", kIncorrect, "7"},
    {"97803064X6157", kIncorrect, "-"},
    {"1234567890123", kInvalid, "-"},
    {"97X0306406157", kInvalid, "-"},
    {"9791234567896", kValid13, "6"},
    {"0306406152", kValid10, "2"},
    {"080442957X", kValid10, "X"},
    {"080442957x", kValid10, "X"},
    {"0804429579", kIncorrect, "X"},
    {"03064X6152", kIncorrect, "-"},
    {"97801234567890", kIncomplete, "-"},
};

TEST(ISBNCheckDigit, StatusAndCheckDigitOfATable)
{
    for (const Case& c : kCases) {
        const ISBNCheckDigit::Outcome outcome = ISBNCheckDigit::Validate(QString::fromLatin1(c.Isbn));
        EXPECT_EQ(outcome.Status, QLatin1String(c.Status)) << c.Isbn;
        EXPECT_EQ(outcome.CheckDigit, QLatin1String(c.CheckDigit)) << c.Isbn;
    }
}

// The calculator asks the ISBN encoder's rule: a text of 10 or 13 characters
// is valid exactly when the ISBN editor's batch takes it as written, an
// ISBN-10 after the prefix 978 or an ISBN-13 with its own prefix. Half the
// texts end in their check character, worked out here by its weights.
TEST(ISBNCheckDigit, ValidExactlyWhenTheISBNRuleTakesTheNumber)
{
    // The fixed seed makes each run draw the same texts, so a failure can be repeated.
    QRandomGenerator random(13);
    // The order matters to the draws below: places 0 to 9 are the digits, 10 and 11 the two forms
    // of X. bounded(10) therefore picks a digit, and bounded(12) any of them.
    const QString characters = QStringLiteral("0123456789Xx");
    // The first two entries are the prefixes an ISBN-13 may have, and first(2) further down relies
    // on that. 977 is a wrong prefix, and the empty entry leaves the first three characters to
    // chance.
    const QStringList prefixes = {QStringLiteral("978"), QStringLiteral("979"), QStringLiteral("977"), QString()};
    int valid = 0;
    for (int i = 0; i < 4000; ++i) {
        // Even rounds build an ISBN-10 and odd ones an ISBN-13. The check character is added where
        // i % 4 is 0 or 1, so both lengths get both kinds of ending.
        const bool ten = i % 2 == 0;
        QString text = ten ? QString() : prefixes[random.bounded(4)];
        // Stops one short of the full length, at 9 or 12 characters, to leave room for the last
        // one.
        while (text.size() < (ten ? 9 : 12)) {
            // Mostly digits, an X now and then.
            text += random.bounded(10) ? characters[random.bounded(10)] : characters[10 + random.bounded(2)];
        }
        int sum = 0;
        bool digits = true;
        for (qsizetype k = 0; k < text.size(); ++k) {
            digits = digits && text[k].isDigit();
            // For an X this is no digit value ('X' - '0' is 40), which spoils the sum. That does
            // no harm, as check is used only where digits is still true.
            const int d = text[k].unicode() - '0';
            sum += ten ? d * int(10 - k) : d * (k % 2 ? 3 : 1);
        }
        // The outer modulo handles a remainder of 0, where the subtraction gives 11 or 10 and the
        // check digit is 0. For 030640615 the sum is 130, 130 % 11 is 9 and the digit 2; for
        // 978030640615 the sum is 93 and the digit 7.
        const int check = ten ? (11 - sum % 11) % 11 : (10 - sum % 10) % 10;
        if (i % 4 < 2 && digits) {
            text += check == 10 ? QStringLiteral("X") : QString::number(check);
        } else {
            text += characters[random.bounded(12)];
        }
        // BookNumberFault reports a fault, so a result that tests false means the number is taken.
        // An ISBN-10 gets 978 put in front before it is asked about; an ISBN-13 must first pass
        // IsPrefix with its own three characters.
        const bool taken = ten ? !ZephralISBN::BookNumberFault(QStringLiteral("978") + text, false)
                               : ZephralISBN::IsPrefix(text.first(3)) && !ZephralISBN::BookNumberFault(text, true);
        const ISBNCheckDigit::Outcome outcome = ISBNCheckDigit::Validate(text);
        // The trailing space keeps the match to the two "Valid ..." statuses, whichever length
        // they name.
        EXPECT_EQ(outcome.Status.startsWith(QLatin1String("Valid ")), taken) << text.toStdString();
        if (i % 4 < 2 && digits && (ten || prefixes.first(2).contains(text.first(3)))) {
            // Its own check character, by the weights above: the rule takes it.
            EXPECT_TRUE(taken) << text.toStdString();
            EXPECT_EQ(outcome.CheckDigit, check == 10 ? QStringLiteral("X") : QString::number(check))
                << text.toStdString();
        }
        valid += taken;
    }
    // Guards the comparison itself: if nearly all texts were valid, or nearly none, the two rules
    // could agree without being put to the test.
    EXPECT_GT(valid, 500);
    EXPECT_LT(valid, 3500);
}

// Shows the shared window for one test and leaves it closed. The window pointer is set by its
// initializer, so it is ready when the constructor body runs.
struct OpenCalculator {
    ISBNCheckDigitWin* window = ISBNCheckDigitWin::Instance();
    OpenCalculator()
    {
        window->Show();
        window->Field()->setFocus();
    }
    ~OpenCalculator()
    {
        // A test may have closed the window already, so this still reads the object after Close.
        // It relies on the object living until the deferred deletes below are run.
        if (!window->IsClosed()) {
            window->Close();
        }
        // Carries out pending deleteLater calls now, as no event loop runs between the tests to do
        // it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString Text() const { return window->Field()->Text(); }
    QString Status() const { return window->StatusField()->Text(); }
    QString Digit() const { return window->CheckDigitField()->Text(); }
};

TEST(ISBNCheckDigitWin, OpensWithItsFormAndTheEmptyFieldsOutcome)
{
    OpenCalculator c;
    ISBNCheckDigitWin* w = c.window;
    EXPECT_EQ(w->Title(), "ISBN Check Digit Calculator");
    EXPECT_EQ(w->Width(), 322);
    EXPECT_EQ(w->Height(), 106);
    EXPECT_FALSE(w->Resizeable());
    EXPECT_FALSE(w->HasMaximizeButton());
    EXPECT_TRUE(w->HasMinimizeButton());
    EXPECT_EQ(w->ContentArea()->minimumSize(), QSize(322, 106)) << "the user cannot resize it";
    EXPECT_EQ(w->ContentArea()->maximumSize(), QSize(322, 106));

    struct Control {
        QWidget* Widget;
        QString Text;
        bool Bold;
        QRect Place;
    };
    const Control controls[] = {
        {w->StaticText1(), "What is the ISBN?", true, {20, 15, 120, 20}},
        {w->Field(), "", false, {152, 14, 150, 22}},
        {w->StatusField(), kIncomplete, true, {152, 38, 150, 16}},
        {w->StaticText2(), "Check Digit:", true, {20, 66, 120, 20}},
        {w->CheckDigitField(), "-", false, {152, 66, 120, 20}},
    };
    for (const Control& control : controls) {
        EXPECT_EQ(control.Widget->geometry(), control.Place) << control.Text.toStdString();
        EXPECT_EQ(control.Widget->font().bold(), control.Bold) << control.Text.toStdString();
        // Text and selectability are compared only for controls that are labels; any other control
        // is checked for place and weight alone.
        if (auto* label = qobject_cast<Platform::DesktopLabel*>(control.Widget)) {
            EXPECT_EQ(label->Text(), control.Text);
            EXPECT_FALSE(label->Selectable());
        }
    }
    // QFontInfo gives the size of the font in use. QFont's own pointSizeF is -1 when the size was
    // set in pixels.
    EXPECT_LT(QFontInfo(w->StatusField()->font()).pointSizeF(), QFontInfo(w->StaticText2()->font()).pointSizeF())
        << "the status is in the small system font";
    EXPECT_EQ(w->Field()->Charset(), "0123456789Xx");
    EXPECT_EQ(w->Field()->MaximumCharactersAllowed(), 13);
}

TEST(ISBNCheckDigitWin, EveryTypedKeyOfAnIsbnUpdatesTheLabels)
{
    OpenCalculator c;
    const QString isbn = QStringLiteral("9780306406157");
    for (int typed = 1; typed <= isbn.size(); ++typed) {
        QTest::keyClick(c.window->Field(), isbn.at(typed - 1).toLatin1());
        // At ten characters the text is judged as an ISBN-10, although it is only part of a longer
        // number: 9780306406 has the sum 271, 271 % 11 is 7, and so its digit should be 4, not 6.
        // One more key makes it incomplete again.
        const ISBNCheckDigit::Outcome expected = typed == 10   ? ISBNCheckDigit::Outcome{kIncorrect, "4"}
                                                 : typed == 13 ? ISBNCheckDigit::Outcome{kValid13, "7"}
                                                               : ISBNCheckDigit::Outcome{kIncomplete, "-"};
        EXPECT_EQ(c.Status(), expected.Status) << typed;
        EXPECT_EQ(c.Digit(), expected.CheckDigit) << typed;
    }
    // A fourteenth character does not fit.
    QTest::keyClick(c.window->Field(), '1');
    EXPECT_EQ(c.Text(), isbn);

    // Backspace runs the validation again.
    QTest::keyClick(c.window->Field(), Qt::Key_Backspace);
    EXPECT_EQ(c.Status(), kIncomplete);
    EXPECT_EQ(c.Digit(), "-");
}

TEST(ISBNCheckDigitWin, KeysOutsideTheIsbnCharactersChangeNothing)
{
    OpenCalculator c;
    QTest::keyClicks(c.window->Field(), QStringLiteral("0306406152"));
    ASSERT_EQ(c.Status(), kValid10);
    // Labels written by hand would show if the validation ran on a swallowed key.
    c.window->StatusField()->SetText(QStringLiteral("unchanged"));
    // Puts the cursor before the first digit, so that the x typed at the end lands in front. That
    // makes eleven characters, hence the incomplete status.
    QTest::keyClick(c.window->Field(), Qt::Key_Home);
    QTest::keyClicks(c.window->Field(), QStringLiteral("- aY#"));
    EXPECT_EQ(c.Text(), "0306406152");
    EXPECT_EQ(c.Status(), "unchanged");

    // X and x are taken anywhere.
    QTest::keyClicks(c.window->Field(), QStringLiteral("x"));
    EXPECT_EQ(c.Text(), "x0306406152");
    EXPECT_EQ(c.Status(), kIncomplete);
}

// A paste loses the hyphens and spaces an ISBN is written with, and is
// otherwise taken whole or refused whole.
TEST(ISBNCheckDigitWin, PastedTextLosesItsSeparatorsAndIsNeverCutToThirteen)
{
    const TestSupport::ClipboardKept clipboardKept;
    struct Paste {
        const char* Clipboard;
        const char* Text;
        const char* Status;
        const char* CheckDigit;
    };
    const Paste pastes[] = {
        {"978-0-306-40615-7", "9780306406157", kValid13, "7"},
        {"0-8044-2957-x", "080442957x", kValid10, "X"},
        {" 0 306 40615 2\n", "0306406152", kValid10, "2"},
        // Other characters, or fifteen digits, are refused whole, never
        // filtered or cut into another ISBN.
        {"ISBN 0-306-40615-2", "55", kIncomplete, "-"},
        {"978 0 306 40615 7 12", "55", kIncomplete, "-"},
        {"--", "", kIncomplete, "-"},
    };
    for (const Paste& p : pastes) {
        // Created before the window, and so still in place while the window is closed at the end
        // of the round. The messages a refused paste shows are read from it below.
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        const Platform::DialogsOverride inUse(dialogs);
        OpenCalculator c;
        c.window->Field()->SetText(QStringLiteral("55"));
        // With "55" selected, a paste replaces it instead of adding to it. So "--", which is empty
        // without its hyphens, clears the field, and the fifteen digits are counted as 15 and not
        // 17. A refused paste leaves "55" standing.
        c.window->Field()->SelectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(p.Clipboard));
        QTest::keyClick(c.window->Field(), Qt::Key_V, Qt::ControlModifier);
        TestSupport::LetGoOfKeys();
        EXPECT_EQ(c.Text(), QLatin1String(p.Text)) << p.Clipboard;
        EXPECT_EQ(c.Status(), QLatin1String(p.Status)) << p.Clipboard;
        EXPECT_EQ(c.Digit(), QLatin1String(p.CheckDigit)) << p.Clipboard;
        // "55" as the expected text marks the refused pastes, which must show exactly one message;
        // the others must show none.
        if (QLatin1String(p.Text) == u"55") {
            ASSERT_EQ(dialogs->Messages().size(), 1u);
            EXPECT_EQ(dialogs->Messages()[0].Explanation,
                      QLatin1String(p.Clipboard).startsWith(u"ISBN")
                          ? "The field does not take \"I\": it takes digits, \"X\" and \"x\". The field is unchanged."
                          : "With it the field would hold 15 characters, and it holds at most 13. The field is "
                            "unchanged.");
        } else {
            EXPECT_TRUE(dialogs->Messages().empty()) << p.Clipboard;
        }
    }
}

TEST(ISBNCheckDigitWin, OneWindowKeepsItsTextUntilClosed)
{
    ISBNCheckDigitWin* first = nullptr;
    {
        OpenCalculator c;
        first = c.window;
        QTest::keyClicks(first->Field(), QStringLiteral("123"));
        EXPECT_EQ(ISBNCheckDigitWin::Instance(), first);
        EXPECT_EQ(ISBNCheckDigitWin::Instance()->Field()->Text(), "123");
        EXPECT_TRUE(first->RunMenuHandler(QStringLiteral("FileClose")));
        EXPECT_TRUE(first->IsClosed());
        // The first window is closed but not yet deleted, since no deferred delete has run. Its
        // address can therefore not be reused, and the comparison below is meaningful.
        ISBNCheckDigitWin* second = ISBNCheckDigitWin::Instance();
        EXPECT_NE(second, first);
        EXPECT_EQ(second->Field()->Text(), "");
        EXPECT_EQ(second->StatusField()->Text(), kIncomplete);
        EXPECT_EQ(second->CheckDigitField()->Text(), "-");
        // The destructor of c knows only the first window, so this one must be closed here or the
        // next test would find it open.
        second->Close();
    }
}

} // namespace
