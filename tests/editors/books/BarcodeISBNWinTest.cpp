// The ISBN editor on the harness: first opening, typing and pasting the ISBN,
// the price controls, the text menu, stored defaults, files (the PNG read by
// zxing-cpp), Reset and batch rows. Check digits are the published ISBN
// arithmetic (0-306-40615-2 is 978-0-306-40615-7) and GS1 arithmetic by hand.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/panel/EditorDocument.h"
#include "editors/books/BarcodeISBNAdvancedWin.h"
#include "editors/books/BarcodeISBNWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/WaysIntoAField.h"
#include "symbologies/books/ZephralISBN.h"

#include <QFile>
#include <QTest>

#include <random>

namespace {

using Platform::DesktopPopupMenu;
using Platform::DesktopTextField;

// Reads the rows by index in menu order without changing the selection, so a test can compare the
// whole list with TextTemplates.
QStringList RowsOf(const DesktopPopupMenu* menu)
{
    QStringList rows;
    for (std::int64_t row = 0; row < menu->RowCount(); ++row) rows << menu->RowTextAt(row);
    return rows;
}

// Finds the controls by their panel names. Time is the harness clock's: a typed entry is applied
// and its preview drawn when a test advances the clock, not by waiting. The written-document tests
// further down build on the same helpers.
class ISBNEditorTest : public EditorHarness::Harness {
protected:
    BarcodeISBNWin* OpenISBN(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        // With no settings the editor opens on the defaults stored by an earlier close, or on its
        // first state when there are none. Another window's record would make the cast null, which
        // a caller has to check itself.
        return dynamic_cast<BarcodeISBNWin*>(Open(EditorPanel::RecordOf<BarcodeISBNWin>(), std::move(settings)));
    }
    static DesktopPopupMenu* Menu(const BarcodeISBNWin* editor, const char* name)
    {
        // The name must be one of the panel's, as callers use the result unchecked.
        return editor->Control<DesktopPopupMenu>(QString::fromLatin1(name));
    }
    static DesktopTextField* Field(const BarcodeISBNWin* editor, const char* name)
    {
        return editor->Control<DesktopTextField>(QString::fromLatin1(name));
    }
    static void Choose(const BarcodeISBNWin* editor, const char* menu, const QString& row)
    {
        // Chooses by the row's text, so the row must be in the menu at that moment: an ISBN-10
        // template, for one, is not there under prefix 979.
        Menu(editor, menu)->SelectRowWithText(row);
    }
    // Empties the field, types the text key by key and lets the value timer fire.
    void Retype(DesktopTextField* field, const QString& text)
    {
        // Emptied first, or a full field would refuse the new digits as digits past its tenth.
        field->SetText(QString());
        Type(field, text);
        // 50 ms is the delay after which a typed text is applied to the encoder. The preview
        // follows 100 ms after that, so a test that counts previews has to advance the clock
        // further.
        clock.Advance(50);
    }
    // Every control away from its first state. The value field holds the
    // text an ISBN-13 text gives back (its EAN-13 check digit in place of a
    // typed one), the bar height as "#.000".
    void ChangeEveryControl(const BarcodeISBNWin* editor)
    {
        // The order matters: the prefix decides which text rows exist, and the price, resolution
        // and bar height fields are off until their menus stand on a row that uses them.
        Choose(editor, "PrefixMenu", QStringLiteral("979"));
        Retype(Field(editor, "ValueField"), QStringLiteral("0-306-40615-6"));
        Choose(editor, "PriceTypeMenu", QStringLiteral("Custom"));
        Retype(Field(editor, "PriceField"), QStringLiteral("12"));
        Choose(editor, "ISBNTextMenu", QStringLiteral("ISBN: [ISBN13]"));
        Choose(editor, "ResolutionMenu", QStringLiteral("Custom"));
        Retype(Field(editor, "ResolutionField"), QStringLiteral("2400"));
        Choose(editor, "FactorMenu", QStringLiteral("120%"));
        Choose(editor, "BarHeightMenu", QStringLiteral("Custom"));
        Retype(Field(editor, "BarHeightField"), QStringLiteral("25.500"));
    }
};

TEST_F(ISBNEditorTest, FirstOpenWithAnEmptyStore)
{
    BarcodeISBNWin* editor = OpenISBN();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "ISBN");
    EXPECT_EQ(editor->Width(), 900);
    EXPECT_EQ(editor->Height(), 500);
    EXPECT_EQ(editor->MinimumWidth(), 717);
    EXPECT_EQ(editor->MinimumHeight(), 352);
    ASSERT_NE(editor->Toolbar(), nullptr);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    EXPECT_EQ(EditorHarness::PanelState(*editor).toStdString(),
              "TypeMenu=ISBN 13\nPrefixMenu=978\nPriceTypeMenu=None\nValueField=\nPriceField= (off)\n"
              "ISBNTextMenu=ISBN-13: [ISBN13]\nResolutionMenu=Custom\nResolutionField=200\nFactorMenu=100%\n"
              "FactorField=.3300 (off)\nBarHeightMenu=Auto\nBarHeightField= (off)\n=Book Cover");
    EXPECT_EQ(Renders(editor), 1) << "one immediate preview";
    const auto isbn = editor->Encoder();
    // An empty field still draws a book, its nine digits taken as zeros: 978000000000 weighs
    // 9+21+8 = 38, check 2.
    EXPECT_EQ(isbn->Value(), "9780000000002");
    // Keeps the hyphen after the prefix, which the text lines show, while Value is the bare
    // digits.
    EXPECT_EQ(isbn->srISBN13, "978-0000000002");
    EXPECT_EQ(isbn->AddOn(), "");
    EXPECT_EQ(isbn->ISBNLine1, "ISBN-13: 978-0000000002");
    EXPECT_EQ(isbn->ISBNLine2, "");
    EXPECT_EQ(Field(editor, "ValueField")->Hint(), "ISBN Value");
    EXPECT_EQ(Field(editor, "PriceField")->Hint(), "Price Value");
    EXPECT_EQ(editor->focusWidget(), Field(editor, "ValueField"));
    // A second on the clock would fire an apply or preview timer left over from the opening; the
    // count must stay at 1.
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), 1);
}

// The tenth character may be either check character under 978. 0306406152 carries the ISBN-10's:
// 0+27+0+42+24+0+24+3+10 = 130, remainder 9, check 2. 0306406157 carries the ISBN-13's:
// 978030640615 weighs 93, check 7. Both mean 9780306406157.
TEST_F(ISBNEditorTest, TypedAndPastedISBNsGiveTheirValue)
{
    BarcodeISBNWin* editor = OpenISBN();
    // field is what the text field keeps, prefix the row the prefix menu moves to, and value the
    // encoder's number. For 9780306406157 the field keeps 0306406157, the menu shows 978, and the
    // two joined give the number back.
    struct Case {
        const char* how;
        const char* text;
        bool paste;
        const char* field;
        const char* prefix;
        const char* value;
    };
    for (const Case& c : {
             Case{"typed 13 digits", "9780306406157", false, "0306406157", "978", "9780306406157"},
             Case{"typed with hyphens", "978-0-306-40615-7", false, "0-306-40615-7", "978", "9780306406157"},
             Case{"pasted 13 digits", "9780306406157", true, "0306406157", "978", "9780306406157"},
             Case{"pasted with hyphens", "978-0-306-40615-7", true, "0-306-40615-7", "978", "9780306406157"},
             Case{"pasted 979", "9791234567896", true, "1234567896", "979", "9791234567896"},
             Case{"typed ISBN-10", "0-306-40615-2", false, "0-306-40615-2", "978", "9780306406157"},
             // 978978123456: 9+21+8+27+7+24+1+6+3+12+5+18 = 141, check 9.
             Case{"an ISBN-10 body beginning 978", "9781234569", false, "9781234569", "978", "9789781234569"},
             // Nor is 7 the ISBN-10's check character of 978123456 (294, remainder 8: 3): no value.
             Case{"a body ending in neither check character", "9781234567", false, "9781234567", "978", ""},
             Case{"letters never reach it", "03a06.40615", false, "030640615", "978", "9780306406157"},
             // 080442957: 0+72+0+28+24+10+36+15+14 = 199, remainder 1, check X;
             // 978080442957: 9+21+8+0+8+0+4+12+2+27+5+21 = 117, check 3.
             Case{"an ISBN-10's check character typed as x", "0-8044-2957-x", false, "0-8044-2957-X", "978",
                  "9780804429573"},
             Case{"an ISBN-10's check character pasted as x", "0-8044-2957-x", true, "0-8044-2957-X", "978",
                  "9780804429573"},
         }) {
        SCOPED_TRACE(c.how);
        // The 979 case leaves the menu on 979, under which the ISBN-10 typed next would become
        // another book.
        Choose(editor, "PrefixMenu", QStringLiteral("978"));
        Field(editor, "ValueField")->SetText(QString());
        // Typing hands the field one character at a time and a paste the whole text; the prefix
        // has to be split off with the same outcome either way.
        if (c.paste) {
            Paste(Field(editor, "ValueField"), QString::fromLatin1(c.text));
        } else {
            Type(Field(editor, "ValueField"), QString::fromLatin1(c.text));
        }
        clock.Advance(50);
        EXPECT_EQ(Field(editor, "ValueField")->Text().toStdString(), c.field);
        EXPECT_EQ(Menu(editor, "PrefixMenu")->SelectedRowText().toStdString(), c.prefix);
        EXPECT_EQ(editor->Encoder()->Value().toStdString(), c.value);
    }
}

TEST_F(ISBNEditorTest, TheFieldTakesTenCharactersOfABodyAndOneApply50msAfterTheLastKey)
{
    BarcodeISBNWin* editor = OpenISBN();
    DesktopTextField* field = Field(editor, "ValueField");
    Retype(field, QStringLiteral("0306406152"));
    // Taken before the first value has been drawn. Its apply is followed by another 50 ms later,
    // which puts the preview off, so both values together add one preview below.
    const int renders = Renders(editor);
    Type(field, QStringLiteral("9X"));
    EXPECT_EQ(field->Text(), "0306406152") << "an eleventh digit or X is refused";
    Type(field, QStringLiteral("- "));
    EXPECT_EQ(field->Text(), "0306406152- ") << "separators are not counted";
    // Takes the hyphen and the space off again, leaving the ten digits.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    // With one digit selected the key replaces it and the count stays at ten; without a selection
    // the field would refuse it.
    field->SetSelectionStart(0);
    field->SetSelectionLength(1);
    Type(field, QStringLiteral("1"));
    EXPECT_EQ(field->Text(), "1306406152") << "a selection is replaced";
    // The delay runs from the last key: at 49 ms the encoder still has the first value, at 50 ms
    // the new text is applied.
    clock.Advance(49);
    EXPECT_EQ(editor->Encoder()->Value(), "9780306406157");
    clock.Advance(1);
    // 130640615: 10+27+0+42+24+0+24+3+10 = 140, remainder 8, check 3; 978130640615:
    // 9+21+8+3+3+0+6+12+0+18+1+15 = 96, check 4. A body ending in 2 is no value.
    EXPECT_EQ(editor->Encoder()->Value(), "");
    // The preview is due 100 ms after the apply, so the first 99 show none and the next one draws
    // it.
    clock.Advance(99);
    EXPECT_EQ(Renders(editor), renders);
    clock.Advance(1);
    EXPECT_EQ(Renders(editor), renders + 1);
}

// A digit pasted, dropped or committed past the ten the field holds (or an
// ISBN-13's thirteen) is refused whole with words, the field as it was; the
// same text within them is taken and drawn.
TEST_F(ISBNEditorTest, ADigitEnteredPastWhatTheFieldHoldsIsRefusedWithWords)
{
    BarcodeISBNWin* editor = OpenISBN();
    DesktopTextField* field = Field(editor, "ValueField");
    // Builds the expected refusal from the whole text the entry would have made and its digit
    // count. What is taken comes from the encoder's own wording, so a change of that wording needs
    // no change here.
    const auto words = [](const char* text, int digits) {
        return QStringLiteral("\"%1\" holds %2 digits: ISBN takes %3.")
            .arg(QString::fromLatin1(text))
            .arg(digits)
            .arg(ZephralISBN::BookNumberTakes());
    };
    // refusedText is held and entered joined, as the entry goes in at the end. Hyphens do not
    // count as digits but an X does: 0-306-40615-2X makes 11. A text that is written as an ISBN-13
    // is measured against thirteen, so 97803064061570 is refused at 14.
    const struct {
        const char* held;
        const char* entered;
        const char* refusedText; // "" where taken
        int digits;
    } cases[] = {
        {"0306406152", "1", "03064061521", 11},
        {"0-306-40615-2", "X", "0-306-40615-2X", 11},
        {"", "97803064061570", "97803064061570", 14},
        {"030640615", "2", "", 10},
    };
    for (const auto& c : cases) {
        for (const TestSupport::Way way : TestSupport::WaysIn()) {
            // Keys are left out: a key past the tenth character is refused by itself and leaves
            // the field unchanged, as the test above shows.
            if (way == TestSupport::Way::Typed) continue;
            SCOPED_TRACE(std::string(c.held) + " + " + c.entered + ", " + TestSupport::Named(way));
            Choose(editor, "PrefixMenu", QStringLiteral("978"));
            field->SetText(QString::fromLatin1(c.held));
            field->setFocus();
            // At the end, so that the entry is appended to what the field holds.
            field->setCursorPosition(static_cast<int>(field->Text().size()));
            const std::size_t told = dialogs->Messages().size();
            TestSupport::Enter(*field, way, QString::fromLatin1(c.entered));
            clock.Advance(50);
            if (*c.refusedText) {
                EXPECT_EQ(field->Text().toStdString(), c.held);
                // A refusal must put the caret back at the end too, not just the text.
                EXPECT_EQ(field->cursorPosition(), field->Text().size());
                ASSERT_EQ(dialogs->Messages().size(), told + 1);
                // The words may be divided between message and explanation, so the two are joined
                // before comparing.
                EXPECT_EQ((dialogs->Messages().back().Message + dialogs->Messages().back().Explanation).toStdString(),
                          words(c.refusedText, c.digits).toStdString());
            } else {
                EXPECT_EQ(dialogs->Messages().size(), told);
                EXPECT_EQ(field->Text().toStdString(), std::string(c.held) + c.entered);
                EXPECT_EQ(editor->Encoder()->Value().toStdString(), "9780306406157");
            }
        }
    }
}

TEST_F(ISBNEditorTest, TheSizeRowsAndTheirLimits)
{
    BarcodeISBNWin* editor = OpenISBN();
    DesktopPopupMenu* factor = editor->FactorMenu();
    EXPECT_EQ(factor->RowCount(), 26);
    EXPECT_EQ(factor->RowTextAt(0), "80%");
    EXPECT_EQ(factor->RowTextAt(24), "200%");
    EXPECT_EQ(factor->RowTextAt(25), "Custom");
    EXPECT_EQ(factor->SelectedRowText(), "100%");
    Choose(editor, "FactorMenu", QStringLiteral("Custom"));
    // The limits are those of the outer percentages at 0.33 mm: 80% is 0.264 and 200% is 0.66.
    EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.264 - 0.66)");
    const QColor black(Qt::black);
    const QColor darkRed(0xAA, 0x00, 0x00);
    // x and barHeight are what the encoder holds after the two texts. A width outside its limits
    // counts as 0.33, and a height below 20 X as 0, the automatic height; each refusal turns its
    // own field dark red. An empty height also gives 0 but stays black.
    struct Case {
        const char* factor;
        const char* height;
        double x;
        double barHeight;
        QColor factorColor;
        QColor heightColor;
    };
    // A custom bar height is kept from 19.999999 X on: 6.59999967 mm at 0.33 mm.
    for (const Case& c :
         {Case{"0.2", "6.6", 0.33, 6.6, darkRed, black}, Case{"0.6601", "6.599", 0.33, 0, darkRed, darkRed},
          Case{"0.264", "", 0.264, 0, black, black}, Case{"0.66", "13.199", 0.66, 0, black, darkRed},
          Case{"0.66", "13.2", 0.66, 13.2, black, black}}) {
        SCOPED_TRACE(std::string(c.factor) + " / " + c.height);
        Choose(editor, "BarHeightMenu", QStringLiteral("Custom"));
        // The width goes in first because the height's limit is measured by it: at 0.66 mm the
        // limit is 13.2, so 13.2 passes and 13.199 does not.
        editor->FactorField()->SetText(QString::fromLatin1(c.factor));
        editor->BarHeightField()->SetText(QString::fromLatin1(c.height));
        EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), c.x);
        EXPECT_DOUBLE_EQ(editor->Encoder()->BarHeight(), c.barHeight);
        EXPECT_EQ(editor->FactorField()->TextColor().Light(), c.factorColor);
        EXPECT_EQ(editor->BarHeightField()->TextColor().Light(), c.heightColor);
    }
    // Draws what the loop left pending, so that the count below starts from rest.
    clock.Advance(1000);
    const int renders = Renders(editor);
    Choose(editor, "ResolutionMenu", QStringLiteral("Custom"));
    editor->ResolutionField()->SetText(QString());
    EXPECT_EQ(editor->Encoder()->DPI(), 0);
    // Set without advancing the clock after the empty text, so the two changes share one preview.
    // Both stand for a resolution of 0.
    editor->ResolutionField()->SetText(QStringLiteral("0"));
    EXPECT_EQ(editor->Encoder()->DPI(), 0);
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), renders + 1) << "a resolution of 0 still draws";
}

// A US dollar price below $100 is written as 5 and four digits of cents, so 19.95 becomes 51995
// and 0.05 becomes 50005; no price gives 90000. A custom price goes through as its digits, and
// three of them, no add-on's width, are cut to two: 123 gives 12.
TEST_F(ISBNEditorTest, PriceTypesAndPrices)
{
    BarcodeISBNWin* editor = OpenISBN();
    auto* label = editor->Control<Platform::DesktopLabel>(QStringLiteral("PriceLabel"));
    DesktopTextField* price = Field(editor, "PriceField");
    struct Case {
        const char* type;
        const char* typed;
        const char* field;
        const char* addOn;
        const char* caption;
    };
    for (const Case& c : {
             Case{"USD", "19.95", "19.95", "51995", "Price ($USD)"},
             Case{"USD", "0.05", "0.05", "50005", "Price ($USD)"},
             Case{"USD", "99.98", "99.98", "59998", "Price ($USD)"},
             // $99.99 and from $500 on are no price; $100 to $499.99 are their cents.
             Case{"USD", "99.99", "99.99", "90000", "Price ($USD)"},
             Case{"USD", "100", "100", "10000", "Price ($USD)"},
             Case{"USD", "150", "150", "15000", "Price ($USD)"},
             Case{"USD", "499.99", "499.99", "49999", "Price ($USD)"},
             Case{"USD", "500", "500", "90000", "Price ($USD)"},
             Case{"USD", "", "", "90000", "Price ($USD)"},
             Case{"USD", "$19.95a", "19.95", "51995", "Price ($USD)"},
             Case{"Custom", "01499", "01499", "01499", "Price"},
             Case{"Custom", "1.2345", "12345", "12345", "Price"},
             Case{"Custom", "123", "123", "12", "Price"},
         }) {
        SCOPED_TRACE(std::string(c.type) + " " + c.typed);
        // The type comes before the price: under None the field is off, and the type decides which
        // characters the field keeps. The point of 1.2345 is dropped under Custom, that of 19.95
        // stays under USD.
        Choose(editor, "PriceTypeMenu", QString::fromLatin1(c.type));
        EXPECT_TRUE(price->Enabled());
        EXPECT_EQ(label->Text().toStdString(), c.caption);
        Retype(price, QString::fromLatin1(c.typed));
        EXPECT_EQ(price->Text().toStdString(), c.field);
        EXPECT_EQ(editor->Encoder()->AddOn().toStdString(), c.addOn);
    }

    // What the field and the encoder must show after the type is switched with no price typed
    // anew.
    struct Switch {
        const char* type;
        const char* field;
        const char* addOn;
    };
    // Each step starts from the state the one before it left, so the order of a list is part of
    // the test.
    const auto follow = [&](std::initializer_list<Switch> steps) {
        for (const Switch& s : steps) {
            SCOPED_TRACE(s.type);
            const std::size_t told = dialogs->Messages().size();
            Choose(editor, "PriceTypeMenu", QString::fromLatin1(s.type));
            // Gives the switched price the time a typed one needs to be applied.
            clock.Advance(50);
            EXPECT_EQ(dialogs->Messages().size(), told) << "the price in its new form is the new type's";
            EXPECT_EQ(price->Text().toStdString(), s.field);
            EXPECT_EQ(editor->Encoder()->AddOn().toStdString(), s.addOn);
        }
    };
    Choose(editor, "PriceTypeMenu", QStringLiteral("USD"));
    Retype(price, QStringLiteral("19.95"));
    // 19.95 and 51995 are the same price in two notations, converted both ways. None empties the
    // add-on but leaves the field's text, from which the price comes back when USD is chosen
    // again.
    follow({{"Custom", "51995", "51995"}, {"USD", "19.95", "51995"}, {"None", "19.95", ""}, {"USD", "19.95", "51995"}});
    Choose(editor, "PriceTypeMenu", QStringLiteral("Custom"));
    // The leading zero must survive None and the way back, which a price kept as a number would
    // lose.
    Retype(price, QStringLiteral("01499"));
    follow({{"None", "01499", ""}, {"Custom", "01499", "01499"}});
    Choose(editor, "PriceTypeMenu", QStringLiteral("None"));
    EXPECT_FALSE(price->Enabled());
    EXPECT_FALSE(label->Enabled());
}

TEST_F(ISBNEditorTest, TheTextMenuFollowsThePrefix)
{
    BarcodeISBNWin* editor = OpenISBN();
    DesktopPopupMenu* text = Menu(editor, "ISBNTextMenu");
    EXPECT_EQ(RowsOf(text), BarcodeISBNWin::TextTemplates(true));
    EXPECT_EQ(RowsOf(text).size(), 9);
    Retype(Field(editor, "ValueField"), QStringLiteral("0-306-40615-2"));
    // shown and index give the row selected after the prefix changes. The row is followed by its
    // text, not its place: ISBN [ISBN13] is row 3 of four under 979 and row 5 of nine under 978. A
    // row the new list lacks falls back to None, row 0, and both lines go empty.
    struct Case {
        const char* chosen;
        const char* prefix;
        int rows;
        const char* shown;
        int index;
        const char* line1;
        const char* line2;
    };
    for (const Case& c : {
             Case{"ISBN [ISBN13]", "979", 4, "ISBN [ISBN13]", 3, "ISBN 979-0-306-40615-6", ""},
             Case{"ISBN [ISBN13]", "978", 9, "ISBN [ISBN13]", 5, "ISBN 978-0-306-40615-7", ""},
             Case{"ISBN-10: [ISBN10]", "979", 4, "None", 0, "", ""},
             Case{"None", "978", 9, "None", 0, "", ""},
             Case{"ISBN-10: [ISBN10] && ISBN-13: [ISBN13]", "978", 9, "ISBN-10: [ISBN10] && ISBN-13: [ISBN13]", 2,
                  "ISBN-10: 0-306-40615-2", "ISBN-13: 978-0-306-40615-7"},
         }) {
        SCOPED_TRACE(std::string(c.chosen) + " then " + c.prefix);
        // Back to 978 before the template is chosen, as the ISBN-10 rows are not in the menu under
        // 979.
        Choose(editor, "PrefixMenu", QStringLiteral("978"));
        Choose(editor, "ISBNTextMenu", QString::fromLatin1(c.chosen));
        // The number was typed with the ISBN-10's check digit 2, yet the line under 979 ends in 6
        // and the one under 978 in 7: the check digit is worked out for the prefix in force.
        Choose(editor, "PrefixMenu", QString::fromLatin1(c.prefix));
        EXPECT_EQ(text->RowCount(), c.rows);
        EXPECT_EQ(text->SelectedRowText().toStdString(), c.shown);
        EXPECT_EQ(text->SelectedRowIndex(), c.index);
        EXPECT_EQ(editor->Encoder()->ISBNLine1.toStdString(), c.line1);
        EXPECT_EQ(editor->Encoder()->ISBNLine2.toStdString(), c.line2);
    }
    Choose(editor, "PrefixMenu", QStringLiteral("979"));
    // An ISBN-10 stands for a 978 book, so this type moves the prefix back to 978 and locks its
    // menu; ISBN 13 unlocks it again.
    Choose(editor, "TypeMenu", QStringLiteral("ISBN 10"));
    EXPECT_EQ(Menu(editor, "PrefixMenu")->SelectedRowText(), "978");
    EXPECT_FALSE(Menu(editor, "PrefixMenu")->Enabled());
    EXPECT_EQ(Field(editor, "ValueField")->Text(), "0-306-40615-2");
    Choose(editor, "TypeMenu", QStringLiteral("ISBN 13"));
    EXPECT_TRUE(Menu(editor, "PrefixMenu")->Enabled());
}

TEST_F(ISBNEditorTest, ClosingStoresTheDefaultsAndTheEPSRestoresEveryControl)
{
    BarcodeISBNWin* editor = OpenISBN();
    ChangeEveryControl(editor);
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("isbn.eps"));
    ASSERT_FALSE(eps.isEmpty());
    // 979030640615: 9+21+9+0+3+0+6+12+0+18+1+15 = 94, check 6.
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "979030640615612.eps");
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeISBNWin");
    // The first editor is still open, so the two panels are compared live, as they stand.
    EXPECT_EQ(EditorHarness::PanelState(*reopened).toStdString(), EditorHarness::PanelState(*editor).toStdString());

    // Changed after the EPS was saved, so the stored add-on 51995 comes from the close and not
    // from the file, which has 12.
    Choose(editor, "PriceTypeMenu", QStringLiteral("USD"));
    Retype(Field(editor, "PriceField"), QStringLiteral("19.95"));
    editor->close();
    // The defaults are kept as Base64 text under the editor's own preference key, and the next
    // window opened without settings starts from them.
    const auto stored =
        BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(QStringLiteral("ISBN Settings")).toLatin1());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Value(QStringLiteral("Value")), "9790306406156");
    EXPECT_EQ(stored->Value(QStringLiteral("ISBN 13")), "979-0-306-40615-6");
    EXPECT_EQ(stored->Value(QStringLiteral("Add-On")), "51995");
    BarcodeISBNWin* next = OpenISBN();
    EXPECT_EQ(Menu(next, "PrefixMenu")->SelectedRowText(), "979");
    EXPECT_EQ(Menu(next, "PriceTypeMenu")->SelectedRowText(), "USD");
    EXPECT_EQ(Field(next, "PriceField")->Text(), "19.95");
    EXPECT_EQ(Menu(next, "ISBNTextMenu")->SelectedRowText(), "ISBN: [ISBN13]");
}

TEST_F(ISBNEditorTest, LoadedListsOpenWithTheirNumberAndPrice)
{
    // The four middle texts are read right after opening, before the clock moves; value and addOn
    // are the encoder's.
    struct Case {
        QByteArray lines;
        const char* prefix;
        const char* field;
        const char* priceType;
        const char* price;
        const char* value; // after the first apply
        const char* addOn;
    };
    // An ISBN 13 text gives the field its hyphens; without one the bare digits show. 12345 lies in
    // 10000 to 49999, so it reads as $123.45, and 90000 reads as USD with an empty price.
    for (const Case& c : {
             Case{"% Value: 9780306406157\n", "978", "0306406157", "None", "", "9780306406157", ""},
             Case{"% Value: 9790306406156\n% Add-On: 12345\n", "979", "0306406156", "USD", "123.45", "9790306406156",
                  "12345"},
             // 59999 is no US dollar price: the add-on shows as it stands.
             Case{"% Value: 9780306406157\n% ISBN 13: 978-0-306-40615-7\n% Add-On: 59999\n", "978", "0-306-40615-7",
                  "Custom", "59999", "9780306406157", "59999"},
             Case{"% Value: 9780306406157\n% Add-On: 90000\n", "978", "0306406157", "USD", "", "9780306406157",
                  "90000"},
         }) {
        SCOPED_TRACE(c.lines.toStdString());
        BarcodeISBNWin* editor = OpenISBN(Settings("% Symbology: ISBN\n" + c.lines));
        EXPECT_EQ(Menu(editor, "TypeMenu")->SelectedRowText(), "ISBN 13");
        EXPECT_EQ(Menu(editor, "PrefixMenu")->SelectedRowText().toStdString(), c.prefix);
        EXPECT_EQ(Field(editor, "ValueField")->Text().toStdString(), c.field);
        EXPECT_EQ(Menu(editor, "PriceTypeMenu")->SelectedRowText().toStdString(), c.priceType);
        EXPECT_EQ(Field(editor, "PriceField")->Text().toStdString(), c.price);
        // From here the encoder holds what was applied from the controls, so a number or price
        // taken up wrongly would show; the loaded values must come out unchanged.
        clock.Advance(50);
        EXPECT_EQ(editor->Encoder()->Value().toStdString(), c.value);
        EXPECT_EQ(editor->Encoder()->AddOn().toStdString(), c.addOn);
        editor->close();
    }
    // An EAN-13 of no ISBN prefix is refused as the render tool refuses it,
    // never drawn as another number under the prefix menu's 978.
    BarcodeISBNWin* editor = OpenISBN(Settings("% Symbology: ISBN\n% Value: 4006381333931\n"));
    clock.Advance(50);
    EXPECT_EQ(editor->Encoder()->Value().toStdString(), "");
    EXPECT_EQ(editor->ErrorMessage().toStdString(),
              "The ISBN encoder refuses \"Value\": \"4006381333931\" begins with 400, where an ISBN-13 begins with "
              "978 or 979: it takes 12 digits, or 13 with its check digit, or an ISBN-10 with its check character.");
    editor->close();
}

// A US dollar price typed, stored on closing and shown by the next window as
// its add-on maps back: a price where it is one, none for no price.
TEST_F(ISBNEditorTest, PricesAreStoredAndReopenedAsTheirAddOnsMapBack)
{
    // typed goes in, addOn is its written form, and shown is what the next window makes of that
    // form: 99.99 and 500 both become 90000 and so come back as an empty price.
    struct Case {
        const char* typed;
        const char* addOn;
        const char* shown;
    };
    for (const Case& c : {Case{"99.98", "59998", "99.98"}, Case{"99.99", "90000", ""}, Case{"100", "10000", "100"},
                          Case{"500", "90000", ""}}) {
        SCOPED_TRACE(c.typed);
        // Opened with 51995, which none of the cases expects, so a typed price that never reached
        // the encoder would fail the test.
        BarcodeISBNWin* editor = OpenISBN(
            Settings("% Symbology: ISBN\n% Value: 9780306406157\n% ISBN 13: 978-0-306-40615-7\n% Add-On: 51995\n"));
        Choose(editor, "PriceTypeMenu", QStringLiteral("USD"));
        Retype(Field(editor, "PriceField"), QString::fromLatin1(c.typed));
        clock.Advance(50);
        EXPECT_EQ(editor->Encoder()->AddOn().toStdString(), c.addOn);
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("price.png"));
        ASSERT_FALSE(png.isEmpty());
        // The decoder gives the book's number first and the add-on after a blank.
        EXPECT_EQ(DecodePNG(png).text.toStdString(), std::string("9780306406157 ") + c.addOn);
        editor->close();

        // No settings are given, so this window opens on what the close just stored.
        BarcodeISBNWin* next = OpenISBN();
        EXPECT_EQ(Menu(next, "PriceTypeMenu")->SelectedRowText(), "USD");
        EXPECT_EQ(Field(next, "PriceField")->Text().toStdString(), c.shown);
        clock.Advance(50);
        EXPECT_EQ(next->Encoder()->AddOn().toStdString(), c.addOn) << "stored again as it was";
        next->close();
    }
}

TEST_F(ISBNEditorTest, ResetPutsTheControlsBackWithOnePreview)
{
    BarcodeISBNWin* editor = OpenISBN();
    ChangeEveryControl(editor);
    // The previews of the changes above are drawn first, so the one counted below is Reset's.
    clock.Advance(1000);
    const int renders = Renders(editor);
    editor->EditResetSettingsAction();
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), renders + 1);
    // Not the state of a first opening: Reset gives USD with no price, hence the add-on 90000
    // below, and 600 dpi, where a first opening shows None and a custom 200.
    EXPECT_EQ(EditorHarness::PanelState(*editor).toStdString(),
              "TypeMenu=ISBN 13\nPrefixMenu=978\nPriceTypeMenu=USD\nValueField=\nPriceField=\n"
              "ISBNTextMenu=ISBN-13: [ISBN13]\nResolutionMenu=600 dpi\nResolutionField= (off)\nFactorMenu=100%\n"
              "FactorField=.3300 (off)\nBarHeightMenu=Auto\nBarHeightField= (off)\n=Book Cover");
    EXPECT_EQ(editor->Encoder()->Value(), "9780000000002");
    EXPECT_EQ(editor->Encoder()->AddOn(), "90000");
    EXPECT_EQ(editor->Encoder()->DPI(), 600);
    EXPECT_EQ(editor->Encoder()->ISBNLine1, "ISBN-13: 978-0000000002");
}

TEST_F(ISBNEditorTest, BatchRowsAndTheirRestore)
{
    BarcodeISBNWin* editor = OpenISBN();
    Choose(editor, "PrefixMenu", QStringLiteral("979"));
    Retype(Field(editor, "ValueField"), QStringLiteral("1234567896"));
    Choose(editor, "PriceTypeMenu", QStringLiteral("USD"));
    Retype(Field(editor, "PriceField"), QStringLiteral("5"));
    Choose(editor, "ISBNTextMenu", QStringLiteral("ISBN [ISBN13]"));
    const auto isbn = editor->Encoder();
    // The five texts a batch row replaces while it is written. The encoder must hold these again
    // after each row, whether the row is written or fails. 50500 is the typed 5 as $5.00.
    const QStringList kept = {isbn->Value(), isbn->srISBN13, isbn->AddOn(), isbn->ISBNLine1, isbn->ISBNLine2};
    EXPECT_EQ(kept, QStringList({"9791234567896", "979-1234567896", "50500", "ISBN 979-1234567896", ""}));
    // barcode and addOn are the row's columns; the rest are entries of the file written for it.
    // isbn13 keeps the digits as the row gives them, so 03064061 stands there as 97903064061,
    // while value is filled with a zero and gets its check digit.
    struct Row {
        const char* barcode;
        const char* addOn;
        const char* value;
        const char* isbn13;
        const char* written;
        const char* line;
    };
    // One row has a character the encoder does not take, the other 14 digits; both get the same
    // words.
    for (const QString& row : {QStringLiteral("978-0-306-40615/7"), QStringLiteral("97803064061571")}) {
        ExpectRowRefused(editor, {row, {}, {}},
                         "ISBN takes digits, spaces and hyphens only, and X as the check digit of an ISBN-10, at most "
                         "13 digits.");
    }
    // A book number written whole with a check digit that is not its own
    // (after 979 the ISBN-13's: 979030640615 gives 6), or of more digits than
    // the field holds after the prefix but not an ISBN-13's; fewer digits are
    // completed as the field completes them typed.
    const QString takes = "ISBN takes 9 digits after the prefix, or 10 with the ISBN-10 check digit after 978 or the "
                          "ISBN-13 check digit after 979, or an ISBN-13 of 12 digits beginning with 978 or 979, or 13 "
                          "with its check digit: ";
    // The prefix menu stands on 979, which is why 0306406152 is refused although 2 is its ISBN-10
    // check digit: after 979 the tenth digit must be the ISBN-13's.
    for (const auto& [row, fault] :
         {std::pair("9780306406158", "\"9780306406158\" ends in 8, but its check digit "
                                     "should be 7."),
          std::pair("0306406152", "\"0306406152\" ends in 2, but its check digit should be "
                                  "6."),
          std::pair("97803064061", "\"97803064061\" has 11 digits."), std::pair("", "\"\" has no digits.")}) {
        ExpectRowRefused(editor, {QString::fromLatin1(row), {}, {}}, takes + QString::fromLatin1(fault));
    }
    // A row that is a whole ISBN-13 brings its own prefix in place of the menu's 979, while up to
    // ten digits take the menu's. 978030640 has nine digits and so is a body, not a prefix with
    // six more. 12.99 is turned into 51299 as USD is chosen; 51299 and 12 are add-ons already and
    // pass as they are.
    for (const Row& r : {
             Row{"9780306406157", "12.99", "9780306406157", "9780306406157", "51299", "ISBN 978-0306406157"},
             Row{"0306406156", "51299", "9790306406156", "9790306406156", "51299", "ISBN 979-0306406156"},
             // 979978030640: 9+21+9+27+7+24+0+9+0+18+4+0 = 128, check 2.
             Row{"978030640", "12", "9799780306402", "979978030640", "12", "ISBN 979-9780306402"},
             // 979030640610: 9+21+9+0+3+0+6+12+0+18+1+0 = 79, check 1.
             Row{"03064061", "", "9790306406101", "97903064061", "", "ISBN 979-0306406101"},
             Row{" 9780306406157", "", "9780306406157", "9780306406157", "", "ISBN 978-0306406157"},
             Row{"ISBN 978-0-306-40615-7", "19.95", "9780306406157", "978-0-306-40615-7", "51995",
                 "ISBN 978-0-306-40615-7"},
         }) {
        SCOPED_TRACE(r.barcode);
        // Fatal, as written.back() below needs a file to have been written.
        ASSERT_TRUE(BatchRow(editor, {QString::fromLatin1(r.barcode), QString::fromLatin1(r.addOn), {}}));
        const auto& written = Writer(editor)->written.back();
        EXPECT_EQ(written->Value(QStringLiteral("Value")).toStdString(), r.value);
        EXPECT_EQ(written->Value(QStringLiteral("ISBN 13")).toStdString(), r.isbn13);
        EXPECT_EQ(written->Value(QStringLiteral("Add-On")).toStdString(), r.written);
        EXPECT_EQ(written->Value(QStringLiteral("ISBN Line 1")).toStdString(), r.line);
        // Checked after each row, since a text left behind would change what the editor itself
        // draws and stores.
        EXPECT_EQ(QStringList({isbn->Value(), isbn->srISBN13, isbn->AddOn(), isbn->ISBNLine1, isbn->ISBNLine2}), kept);
    }
    // A row whose file cannot be written must restore the encoder just like one that was written.
    Writer(editor)->fail = true;
    EXPECT_FALSE(BatchRow(editor, {QStringLiteral("9780306406157"), QStringLiteral("1.00"), {}}));
    EXPECT_EQ(QStringList({isbn->Value(), isbn->srISBN13, isbn->AddOn(), isbn->ISBNLine1, isbn->ISBNLine2}), kept);
    EXPECT_EQ(Field(editor, "PriceField")->Text(), "5");
}

// The field and a batch row take an ISBN-10's check character X in either
// case, the field showing it as "X"; the symbol is the book's.
TEST_F(ISBNEditorTest, ALowerCaseXIsShownAsTheCheckCharacterXAndDrawsItsBook)
{
    BarcodeISBNWin* editor = OpenISBN();
    DesktopTextField* field = Field(editor, "ValueField");
    Type(field, QStringLiteral("0-8044-2957"));
    // Puts the caret inside the number with nothing selected, between 0-80 and 44. The letter is
    // changed to X on its way in, and that must not throw the caret to the end.
    field->SetSelectionStart(4);
    field->SetSelectionLength(0);
    Type(field, QStringLiteral("x"));
    EXPECT_EQ(field->Text(), "0-80X44-2957");
    EXPECT_EQ(field->SelectionStart(), 5) << "the caret stays after the character typed";
    Retype(field, QStringLiteral("0-8044-2957-x"));
    EXPECT_EQ(field->Text(), "0-8044-2957-X");
    // 978080442957: 9+21+8+0+8+0+4+12+2+27+5+21 = 117, check 3.
    EXPECT_EQ(editor->Encoder()->Value(), "9780804429573");
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("isbn.png"));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(DecodePNG(png).text, "9780804429573");
    // A batch row's text does not go through the field's typing, so the small x needs a check of
    // its own here.
    ASSERT_TRUE(BatchRow(editor, {QStringLiteral("0-8044-2957-x"), {}, {}}));
    EXPECT_EQ(Writer(editor)->written.back()->Value(QStringLiteral("Value")), "9780804429573");
    // A tenth character that is no ISBN-10's check character is refused, beside X.
    for (const char* typed : {"0-8044-2957-y", "0-8044-2957-*"}) {
        SCOPED_TRACE(typed);
        // The refused character alone is dropped; the nine digits and the hyphen before it stay.
        Retype(field, QString::fromLatin1(typed));
        EXPECT_EQ(field->Text(), "0-8044-2957-");
    }
}

// A refused ISBN-10 written with spaces or hyphens shows in the field as
// written, with or without an ISBN-13 text beside it, in the render tool's
// words; its neighbour written without them, with the same ISBN-13 text,
// draws its book. 0-400-14735: 0*10+4*9+0+0+1*6+4*5+7*4+3*3+5*2 = 109, check
// 1, so a written 2 is refused.
TEST_F(ISBNEditorTest, ARefusedISBN10WrittenWithSeparatorsIsShownAsWritten)
{
    // An empty isbn13 means that the document has no such entry, not that it has an empty one.
    struct Case {
        QByteArray value;
        QByteArray isbn13;
    };
    // 0 306 40615 2 ends in the right check digit and is refused all the same as written with
    // spaces beside that ISBN 13 text. 0400147352 has no separators and shows that the refusal
    // does not hang on them alone.
    for (const Case& c : {Case{"0400 1473 52", ""}, Case{"0400 1473 52", "978-0-400-14735-2"},
                          Case{"0400 1473 52", "978-0400147352"}, Case{"0-400-14735-2", "978-0-400-14735-2"},
                          Case{"0 306 40615 2", "978-0-306-40615-7"}, Case{"0400147352", ""}}) {
        SCOPED_TRACE(c.value.toStdString() + " beside \"" + c.isbn13.toStdString() + "\"");
        const QByteArray lines = "% Symbology: ISBN\n% Value: " + c.value + "\n" +
                                 (c.isbn13.isEmpty() ? QByteArray() : "% ISBN 13: " + c.isbn13 + "\n");
        // The tool's verdict comes first: the editor is measured by its words, and a document the
        // tool drew would leave nothing to compare.
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        ASSERT_EQ(tool.exitCode, 2) << tool.message.toStdString();
        BarcodeISBNWin* editor = OpenISBN(Settings(lines));
        clock.Advance(50);
        EXPECT_EQ(Menu(editor, "PrefixMenu")->SelectedRowText(), "978");
        // The written value shows even where the ISBN 13 entry offers a hyphenated text the field
        // could load.
        EXPECT_EQ(Field(editor, "ValueField")->Text().toStdString(), c.value.toStdString());
        EXPECT_EQ(editor->ErrorMessage().toStdString(),
                  EditorPanel::EditorDocument::AsShown(tool.message).toStdString());
        editor->close();
    }
    const QByteArray lines = "% Symbology: ISBN\n% Value: 0306406152\n% ISBN 13: 978-0-306-40615-7\n";
    EXPECT_EQ(Tool("%SETTINGS\n" + lines).exitCode, 0);
    BarcodeISBNWin* editor = OpenISBN(Settings(lines));
    clock.Advance(50);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    // Here the field takes its text from the ISBN 13 entry, ending in 7, and not from Value,
    // ending in 2; both name the same book.
    EXPECT_EQ(Field(editor, "ValueField")->Text().toStdString(), "0-306-40615-7");
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("isbn.png"));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(DecodePNG(png).text, "9780306406157");
    editor->close();
}

TEST_F(ISBNEditorTest, ThePNGReadsAsTheBookAndItsPrice)
{
    BarcodeISBNWin* editor = OpenISBN();
    Choose(editor, "PriceTypeMenu", QStringLiteral("USD"));
    // Pasted with its prefix, which goes to the menu, so the symbol read back below must have it
    // joined on again.
    Paste(Field(editor, "ValueField"), QStringLiteral("978-0-306-40615-7"));
    Retype(Field(editor, "PriceField"), QStringLiteral("19.95"));
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("isbn.png"));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(DecodePNG(png).text, "9780306406157 51995");
}

// A document's value the encoder refuses shows whole in the field, as
// written, under the render tool's refusal; lines no template row gives show
// in a row of their own, written as the document writes them, and draw as
// the render tool draws the document. Their neighbours: a book's value and
// the lines a template gives.
class ISBNWrittenDocumentTest : public ISBNEditorTest {
protected:
    // The pictures are compared with the render tool's pixel for pixel, so the application's fonts
    // are loaded anew before the first test of the suite draws text.
    static void SetUpTestSuite() { TestSupport::ReloadApplicationFonts(); }
    // The document opened from an EPS of its lines, shown.
    BarcodeISBNWin* OpenWritten(const QByteArray& lines)
    {
        // One path serves each opening: the file is truncated on writing and removed once it has
        // been opened, so no document carries over to the next. It holds the settings header and
        // the lines, with no drawing.
        const QString path = dir.filePath(QStringLiteral("written.eps"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("%SETTINGS\n" + lines);
        file.close();
        // Null where the file opens as another window; the callers assert on the result before
        // they use it.
        auto* editor = dynamic_cast<BarcodeISBNWin*>(Reopen(path));
        QFile::remove(path);
        // A full second covers the apply and the preview after it, so the editor is at rest when
        // it is returned.
        clock.Advance(1000);
        return editor;
    }
    // The editor's picture as its PNG saves it.
    QImage Saved(BarcodeISBNWin* editor)
    {
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("written.png"));
        // A failed save gives a null picture, which equals no drawn one. The format is brought to
        // one kind because QImage counts pictures of different formats as unequal.
        const QImage picture = png.isEmpty() ? QImage() : QImage(png).convertToFormat(QImage::Format_RGB32);
        QFile::remove(png);
        return picture;
    }
};

TEST_F(ISBNWrittenDocumentTest, ARefusedValueShowsWholeAsWritten)
{
    // Three ways to be no book: thirteen digits beginning with 123, the prefix 977, and fourteen
    // digits. The field shows them whole, with no prefix split off; the valid neighbour gives its
    // 978 to the menu.
    const struct {
        const char* value;
        const char* field; // the field's text
        bool refused;
    } cases[] = {
        {"1230306406157", "1230306406157", true},
        {"9770306406157", "9770306406157", true},
        {"12303064061579", "12303064061579", true},
        {"9780306406157", "0306406157", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray lines = QByteArray("% Symbology: ISBN\n% Value: ") + c.value + "\n";
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        ASSERT_EQ(tool.exitCode, c.refused ? 2 : 0) << tool.message.toStdString();
        BarcodeISBNWin* editor = OpenWritten(lines);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(Field(editor, "ValueField")->Text().toStdString(), c.field);
        if (c.refused) {
            // AsShown gives the tool's message the form the editor shows it in, so the two texts
            // can be compared whole.
            EXPECT_EQ(editor->ErrorMessage().toStdString(),
                      EditorPanel::EditorDocument::AsShown(tool.message).toStdString());
            EXPECT_TRUE(tool.message.contains(QStringLiteral("refuses \"Value\""))) << tool.message.toStdString();
            EXPECT_EQ(editor->Encoder()->Value().toStdString(), "") << "no other book is drawn";
        } else {
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
            EXPECT_EQ(Saved(editor), tool.picture) << "drawn as the render tool draws it";
        }
        editor->close();
    }
}

// A value shown whole beyond what the field holds: a digit pasted into it
// is refused with words, the text kept whole; a deletion is no refusal.
TEST_F(ISBNWrittenDocumentTest, ADigitPastedIntoAValueShownWholeIsRefusedAndADeletionIsNot)
{
    BarcodeISBNWin* editor = OpenWritten("% Symbology: ISBN\n% Value: 12303064061579\n");
    ASSERT_NE(editor, nullptr);
    DesktopTextField* field = Field(editor, "ValueField");
    ASSERT_EQ(field->Text(), "12303064061579");
    field->setFocus();
    // Behind the fourteenth digit, so the pasted 1 makes the fifteen digits the message counts.
    field->setCursorPosition(14);
    std::size_t told = dialogs->Messages().size();
    TestSupport::Enter(*field, TestSupport::Way::EditMenu, QStringLiteral("1"));
    EXPECT_EQ(field->Text(), "12303064061579");
    ASSERT_EQ(dialogs->Messages().size(), told + 1);
    EXPECT_EQ((dialogs->Messages().back().Message + dialogs->Messages().back().Explanation).toStdString(),
              QStringLiteral("\"123030640615791\" holds 15 digits: ISBN takes %1.")
                  .arg(ZephralISBN::BookNumberTakes())
                  .toStdString());
    // Counted anew, as the paste has added a message. The thirteen digits a backspace leaves are
    // still no book number, but an edit that shortens the text must go through without words.
    told = dialogs->Messages().size();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(dialogs->Messages().size(), told);
    EXPECT_NE(field->Text(), "12303064061579");
    editor->close();
}

// Written lines show in their row whatever the value, one the encoder holds
// nothing of too; the value typed anew, the document draws with them as written.
TEST_F(ISBNWrittenDocumentTest, WrittenLinesShowInTheirRowBesideARefusedValue)
{
    // No template gives these lines, so the menu shows them in a row that joins the entries' names
    // and texts.
    const QByteArray written = "% ISBN Line 1: Paperback\n% ISBN Line 2: 12345\n";
    for (const char* value : {"12303064061579", "1230306406157", "9780306406157"}) {
        SCOPED_TRACE(value);
        const QByteArray lines = QByteArray("% Symbology: ISBN\n% Value: ") + value + "\n" + written;
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        // Two of the values are refused and one is a book, so the same lines are seen with the
        // encoder empty and with it filled.
        const bool refused = QByteArray(value) != "9780306406157";
        ASSERT_EQ(tool.exitCode, refused ? 2 : 0) << tool.message.toStdString();
        BarcodeISBNWin* editor = OpenWritten(lines);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(Menu(editor, "ISBNTextMenu")->SelectedRowText().toStdString(),
                  "ISBN Line 1: Paperback, ISBN Line 2: 12345");
        EXPECT_EQ(editor->ErrorMessage().toStdString(),
                  refused ? EditorPanel::EditorDocument::AsShown(tool.message).toStdString() : std::string());
        if (refused) {
            DesktopTextField* field = Field(editor, "ValueField");
            field->SetFocus();
            // With the whole text selected the first key replaces the refused value; digits typed
            // behind it would be past what the field holds.
            field->SelectAll();
            Type(field, QStringLiteral("0306406157"));
            clock.Advance(1000);
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        }
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("lines.eps"));
        ASSERT_FALSE(eps.isEmpty());
        const QByteArray block = SettingsBlock(eps);
        QFile::remove(eps);
        // Searched as one piece, so both entries must stand next to each other, in this order and
        // byte for byte.
        EXPECT_TRUE(block.contains(written)) << block.toStdString();
        const ToolVerdict saved = Tool("%SETTINGS\n" + block);
        EXPECT_EQ(saved.exitCode, 0) << saved.message.toStdString();
        EXPECT_TRUE(Saved(editor) == saved.picture) << "drawn as the render tool draws the saved document";
        editor->close();
    }
}

// A fitted title size written for a refused add-on (three digits, no
// add-on's width) follows the fitting once the add-on is typed anew: the
// saved document is drawn as the tool draws it, and an entry the layer
// writes in another form stays as written.
TEST_F(ISBNWrittenDocumentTest, AFittedSizeFollowsTheAddOnTypedAnew)
{
    const QByteArray book =
        "% Symbology: ISBN\n% Value: 9780306406157\n% X-Dimension: .33 mm\n% ISBN Line 1: ISBN 978-0-306-40615-7\n"
        "% ISBN Text Auto Width: 1\n";
    // The size the tool fits without an add-on, as a drawn document writes it.
    QByteArray size;
    {
        BarcodeISBNWin* plain = OpenWritten(book);
        ASSERT_NE(plain, nullptr);
        const QString eps = Save(plain, QStringLiteral("FileSaveAsEPS"), QStringLiteral("plain.eps"));
        ASSERT_FALSE(eps.isEmpty());
        const QByteArray block = SettingsBlock(eps);
        QFile::remove(eps);
        ASSERT_EQ(Tool("%SETTINGS\n" + block).exitCode, 0);
        // Picks the whole entry line, without its line break, out of the saved file, so the size
        // is one the program has worked out and not a number written into the test.
        for (const QByteArray& line : block.split('\n')) {
            if (line.startsWith("% ISBN Text Size: ")) size = line;
        }
        ASSERT_FALSE(size.isEmpty()) << block.toStdString();
        plain->close();
    }
    // The add-on before the fitting, where the layer writes it.
    QByteArray lines = book + size + "\n";
    // Puts the new entry in front of the X-Dimension by replacing the start of that line with
    // both.
    lines.replace("% X-Dimension", "% Add-On: 123\n% X-Dimension");
    const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
    ASSERT_EQ(tool.exitCode, 2) << "the add-on is refused";
    ASSERT_TRUE(tool.message.contains(QStringLiteral("\"Add-On\""))) << tool.message.toStdString();
    // Two digits beside the size written for none: the tool refuses the size.
    QByteArray stale = lines;
    // Proves that the old size is wrong beside a two-digit add-on, so typing 12 below has to bring
    // a new size with it.
    stale.replace("% Add-On: 123", "% Add-On: 12");
    ASSERT_EQ(Tool("%SETTINGS\n" + stale).exitCode, 2) << stale.toStdString();
    BarcodeISBNWin* editor = OpenWritten(lines);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), EditorPanel::EditorDocument::AsShown(tool.message).toStdString());
    DesktopTextField* price = Field(editor, "PriceField");
    // The price type is left as the document opened it. The typed 12 must reach the file as the
    // add-on 12; taken as US dollars it would be 51200.
    price->SetText(QString());
    Type(price, QStringLiteral("12"));
    clock.Advance(1000);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("fitted.eps"));
    ASSERT_FALSE(eps.isEmpty()) << "saved once the add-on is typed anew";
    const QByteArray block = SettingsBlock(eps);
    QFile::remove(eps);
    EXPECT_TRUE(block.contains("% Add-On: 12\n")) << block.toStdString();
    // The size fitted without an add-on must be gone, while the X-Dimension, which no control
    // changed, must keep its written form .33 mm.
    EXPECT_FALSE(block.contains(size)) << block.toStdString();
    EXPECT_TRUE(block.contains("% X-Dimension: .33 mm\n")) << block.toStdString();
    const ToolVerdict saved = Tool("%SETTINGS\n" + block);
    EXPECT_EQ(saved.exitCode, 0) << saved.message.toStdString();
    EXPECT_TRUE(Saved(editor) == saved.picture) << "drawn as the render tool draws the saved document";
    editor->close();
}

// A fitting the tool refuses shows in the Advanced sheet's menu and its
// box, the refusal naming the menu; the "Automatic Text Size" box unticked
// writes 0 (no fitting) and ends the refusal at OK, the saved document drawn as the tool
// draws it. Its valid neighbour, a fitting the menu offers, unticked alike.
TEST_F(ISBNWrittenDocumentTest, TheAutomaticTextSizeBoxUntickedEndsARefusedFitting)
{
    const QByteArray book = "% Symbology: ISBN\n% Value: 9780306406157\n% ISBN 13: 978-0306406157\n";
    // 5 is a fitting with no row in the menu; 2 is Main Barcode.
    for (const char* fitting : {"5", "2"}) {
        SCOPED_TRACE(fitting);
        const QByteArray lines = book + "% ISBN Text Auto Width: " + fitting + "\n";
        const bool refused = QByteArray(fitting) == "5";
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        ASSERT_EQ(tool.exitCode, refused ? 2 : 0) << tool.message.toStdString();
        BarcodeISBNWin* editor = OpenWritten(lines);
        ASSERT_NE(editor, nullptr);
        if (refused) {
            // The editor adds a hint to the tool's words, naming the sheet's menu as the place
            // where the refusal can be ended.
            EXPECT_EQ(editor->ErrorMessage().toStdString(),
                      (EditorPanel::EditorDocument::AsShown(tool.message) +
                       EditorPanel::EditorDocument::DropHint(
                           QStringLiteral("a row of the Advanced sheet's \"Automatic Text Size\" menu")))
                          .toStdString());
        } else {
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        }
        // The sheet is driven inside the call. The pointer it returns is checked below, because
        // the expectations in here would pass unnoticed if no sheet had opened.
        const QPointer<BarcodeISBNAdvancedWin> shown =
            WithSheet<BarcodeISBNAdvancedWin>(editor, [&](BarcodeISBNAdvancedWin& sheet) {
                Platform::DesktopCheckBox* box = sheet.TextAutoWidthBox();
                EXPECT_EQ(sheet.TextAutoWidthMenu()->SelectedRowText().toStdString(),
                          refused ? "5 (refused)" : "Main Barcode");
                EXPECT_TRUE(sheet.TextAutoWidthMenu()->Enabled());
                // Marked as written where the fitting is refused: a click ticks it, the next unticks it.
                EXPECT_EQ(box->ShowsRefused(), refused);
                if (refused) {
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                    EXPECT_FALSE(box->ShowsRefused());
                }
                // From here both fittings stand alike, ticked with the menu on, so one click
                // unticks either.
                EXPECT_TRUE(box->Value());
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                EXPECT_FALSE(box->Value());
                EXPECT_FALSE(sheet.TextAutoWidthMenu()->Enabled());
                sheet.Accept();
            });
        EXPECT_TRUE(shown);
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("fitting.eps"));
        ASSERT_FALSE(eps.isEmpty()) << "saved";
        const QByteArray block = SettingsBlock(eps);
        QFile::remove(eps);
        // No fitting is written out as 0; the entry is not just dropped from the file.
        EXPECT_TRUE(block.contains("% ISBN Text Auto Width: 0\n")) << block.toStdString();
        const ToolVerdict saved = Tool("%SETTINGS\n" + block);
        EXPECT_EQ(saved.exitCode, 0) << saved.message.toStdString();
        EXPECT_TRUE(Saved(editor) == saved.picture) << "drawn as the render tool draws the saved document";
        editor->close();
    }
}

TEST_F(ISBNWrittenDocumentTest, WrittenLinesNoTemplateGivesShowInARowOfTheirOwnAndDraw)
{
    // The ISBN 13 text has a single hyphen, after the prefix, so the template ISBN-13: [ISBN13]
    // gives exactly the line of the last case.
    const QByteArray book = "% Symbology: ISBN\n% Value: 9780306406157\n% ISBN 13: 978-0306406157\n";
    const struct {
        const char* what;
        QByteArray lines;
        const char* row; // the text menu's row chosen
    } cases[] = {
        {"a second line of its own", "% ISBN Line 1: ISBN-13: 978-0306406157\n% ISBN Line 2: 12345\n",
         "ISBN Line 1: ISBN-13: 978-0306406157, ISBN Line 2: 12345"},
        {"the second line alone", "% ISBN Line 2: 12345\n", "ISBN Line 2: 12345"},
        {"a first line of its own", "% ISBN Line 1: Paperback\n", "ISBN Line 1: Paperback"},
        {"a template's line", "% ISBN Line 1: ISBN-13: 978-0306406157\n", "ISBN-13: [ISBN13]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray lines = book + c.lines;
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
        BarcodeISBNWin* editor = OpenWritten(lines);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        // A line that a template gives is shown as that template's row; other lines get a row made
        // of their own entries, and an entry the document lacks is left out of its text.
        EXPECT_EQ(Menu(editor, "ISBNTextMenu")->SelectedRowText().toStdString(), c.row);
        const QImage drawn = Saved(editor);
        // Checked before the comparisons, so a failed save is told as such. The sizes are compared
        // apart from the pixels to tell a wrong measure from a wrong drawing.
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn.size(), tool.picture.size());
        EXPECT_TRUE(drawn == tool.picture) << "drawn as the render tool draws the document";
        // Saved again, the lines stand as written.
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("again.eps"));
        ASSERT_FALSE(eps.isEmpty());
        const auto saved = BarcodeSettings::FromString(SettingsBlock(eps));
        QFile::remove(eps);
        const auto written = Settings(lines);
        // Both sides are parsed alike, so a line the document does not have must read the same
        // from the saved file as from the document.
        for (const char* key : {"ISBN Line 1", "ISBN Line 2"}) {
            EXPECT_EQ(saved->Value(QString::fromLatin1(key)), written->Value(QString::fromLatin1(key))) << key;
        }
        editor->close();
    }
    // The row of its own stays while the prefix changes, and goes once another row is chosen.
    BarcodeISBNWin* editor = OpenWritten(book + cases[0].lines);
    ASSERT_NE(editor, nullptr);
    DesktopPopupMenu* text = Menu(editor, "ISBNTextMenu");
    // Choosing the type already shown must leave the written row alone too.
    Choose(editor, "TypeMenu", QStringLiteral("ISBN 13"));
    Choose(editor, "PrefixMenu", QStringLiteral("979"));
    EXPECT_EQ(text->SelectedRowText().toStdString(), cases[0].row);
    // The templates for 979 and the written row beside them.
    EXPECT_EQ(text->RowCount(), BarcodeISBNWin::TextTemplates(false).size() + 1);
    EXPECT_EQ(editor->Encoder()->ISBNLine2, "12345");
    editor->close();
    // A batch row's file carries them as written too; the chosen template gives each row its own.
    editor = OpenISBN(Settings(book + cases[0].lines));
    text = Menu(editor, "ISBNTextMenu");
    clock.Advance(1000);
    // The written lines are fixed text and go into another book's file unchanged, even the first,
    // which names 978-0306406157.
    ASSERT_TRUE(BatchRow(editor, {QStringLiteral("0-8044-2957-X"), {}, {}}));
    EXPECT_EQ(Writer(editor)->written.back()->Value(QStringLiteral("ISBN Line 1")), "ISBN-13: 978-0306406157");
    EXPECT_EQ(Writer(editor)->written.back()->Value(QStringLiteral("ISBN Line 2")), "12345");
    EXPECT_EQ(editor->Encoder()->ISBNLine2, "12345");
    // A template is filled for each row instead: its one line carries the row's own number, and
    // the 12345 of the second line is gone.
    Choose(editor, "ISBNTextMenu", QStringLiteral("ISBN [ISBN13]"));
    ASSERT_TRUE(BatchRow(editor, {QStringLiteral("0-8044-2957-X"), {}, {}}));
    // 978080442957: 9+21+8+0+8+0+4+12+2+27+5+21 = 117, check 3.
    EXPECT_EQ(Writer(editor)->written.back()->Value(QStringLiteral("ISBN Line 1")), "ISBN 978-0-8044-2957-3");
    EXPECT_EQ(Writer(editor)->written.back()->Value(QStringLiteral("ISBN Line 2")), "");
    Choose(editor, "PrefixMenu", QStringLiteral("978"));
    Choose(editor, "ISBNTextMenu", QStringLiteral("ISBN [ISBN13]"));
    clock.Advance(1000);
    // Nothing of the written row is left; the menu is the plain list for 978 again.
    EXPECT_EQ(RowsOf(text), BarcodeISBNWin::TextTemplates(true));
    // The line belongs to the editor's own book, not to the batch row written last.
    EXPECT_EQ(editor->Encoder()->ISBNLine1, "ISBN 978-0306406157");
    EXPECT_EQ(editor->Encoder()->ISBNLine2, "");
}

// Add-ons of every kind the price controls tell apart, drawn from a seeded
// generator beside the edges: US dollar prices (5 then 0001-9998, $19.95
// among them), the five-digit prices of $100 and more (10000-49999), 90000
// for no price, other five digits, two digits, and none.
QStringList GeneratedAddOns()
{
    // A fixed seed, so an add-on that fails comes up again in the next run.
    std::mt19937 random(40615);
    // Padded with zeros to the width, since an add-on is text of two or five digits: a 7 drawn for
    // two digits becomes 07.
    const auto between = [&random](int low, int high, int width) {
        return QString::number(std::uniform_int_distribution<int>(low, high)(random)).rightJustified(width, u'0');
    };
    // The edges stand in pairs around the US dollar range: 50001 and 59998 are its ends, while
    // 50000 and 59999 lie just outside and are no prices.
    QStringList addOns = {QString(),
                          QStringLiteral("51995"),
                          QStringLiteral("50001"),
                          QStringLiteral("59998"),
                          QStringLiteral("50000"),
                          QStringLiteral("59999"),
                          QStringLiteral("90000"),
                          QStringLiteral("10000"),
                          QStringLiteral("49999"),
                          QStringLiteral("00000"),
                          QStringLiteral("99999"),
                          QStringLiteral("00"),
                          QStringLiteral("99")};
    // Two rounds of the five kinds add ten add-ons to the thirteen fixed ones. Each call moves the
    // generator on, so a call added or moved changes the values drawn after it.
    for (int i = 0; i < 2; ++i) {
        addOns << between(50001, 59998, 5) << between(10000, 49999, 5) << between(0, 9999, 5)
               << between(60000, 99999, 5) << between(0, 99, 2);
    }
    return addOns;
}

// The editor's own save of a book with an add-on, opened from its file as
// it is and with an entry the tool refuses beside it, that refusal ended by
// Drop Refused Entry or by the Advanced sheet's OK: the price controls show
// the add-on alike either way, and the saved PNG reads as the book and the
// add-on written (zxing-cpp), its EPS carries that add-on, and the render
// tool draws that EPS as the PNG.
TEST_F(ISBNWrittenDocumentTest, AnAddOnDrawsAsWrittenBesideARefusedEntry)
{
    // The book with the add-on typed as a custom price (none for none), as the editor saves it.
    const auto ownSave = [this](const QString& addOn) {
        BarcodeISBNWin* editor = OpenISBN();
        Paste(Field(editor, "ValueField"), QStringLiteral("978-0-306-40615-7"));
        // Custom takes the digits as add-on digits, so even 90000 or 59999 gets into the file
        // unconverted.
        Choose(editor, "PriceTypeMenu", addOn.isEmpty() ? QStringLiteral("None") : QStringLiteral("Custom"));
        if (!addOn.isEmpty()) Retype(Field(editor, "PriceField"), addOn);
        clock.Advance(1000);
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("book.eps"));
        const QByteArray block = eps.isEmpty() ? QByteArray() : SettingsBlock(eps);
        QFile::remove(eps);
        // The next call opens on the defaults this close stores, so the price type is chosen in
        // each call, None included.
        editor->close();
        return BarcodeSettings::FromString(block);
    };
    const QStringList addOns = GeneratedAddOns();
    for (qsizetype i = 0; i < addOns.size(); ++i) {
        const QString& addOn = addOns[i];
        const auto book = ownSave(addOn);
        // Makes sure that the book really carries the add-on; otherwise the checks below would
        // start from another one.
        ASSERT_EQ(book->Value(QStringLiteral("Add-On")).toStdString(), addOn.toStdString());
        // The shown price of the document the tool draws, to compare the refused one's with.
        QString shownType;
        QString shownPrice;
        // The accepted document runs first, as it sets the type and price the refused one is
        // compared with.
        for (const bool refused : {false, true}) {
            // The index decides how a refusal is ended: even ones by Drop Refused Entry, odd ones
            // by the sheet's OK.
            const bool bySheet = refused && i % 2 == 1;
            SCOPED_TRACE(QStringLiteral("Add-On \"%1\"%2")
                             .arg(addOn, refused ? (bySheet ? QStringLiteral(", refused, the sheet's OK")
                                                            : QStringLiteral(", refused, Drop"))
                                                 : QString())
                             .toStdString());
            // A copy for each pass, so the refused entry is not added to the book itself.
            BarcodeSettings document = *book;
            if (refused) document.Add(QStringLiteral("Strippable Indicator Literal"), QStringLiteral("Maybe"));
            const ToolVerdict given = Tool("%SETTINGS\n" + document.ToString());
            ASSERT_EQ(given.exitCode, refused ? 2 : 0)
                << given.message.toStdString() << document.ToString().toStdString();
            BarcodeISBNWin* editor = OpenWritten(document.ToString());
            ASSERT_NE(editor, nullptr);
            const QString type = Menu(editor, "PriceTypeMenu")->SelectedRowText();
            const QString price = Field(editor, "PriceField")->Text();
            if (!refused) {
                shownType = type;
                shownPrice = price;
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
            } else {
                EXPECT_EQ(type.toStdString(), shownType.toStdString());
                EXPECT_EQ(price.toStdString(), shownPrice.toStdString()) << "the price shown as without the refusal";
                ASSERT_NE(editor->ErrorMessage().toStdString(), "");
                if (bySheet) {
                    // The refused entry's box ticked, and OK.
                    bool ticked = false;
                    EXPECT_TRUE(
                        ActOnSheet(editor, QStringLiteral("AdvancedButton"), [&](SymbologySettingsWindow& sheet) {
                            // The box is looked up by the entry it stands for and not by its name
                            // or caption, with the case of the key ignored.
                            for (QWidget* widget : SheetKeys::ControlsOf(sheet)) {
                                auto* box = qobject_cast<Platform::DesktopCheckBox*>(widget);
                                if (box && SheetKeys::KeysOf(widget).contains(
                                               QStringLiteral("Strippable Indicator Literal"), Qt::CaseInsensitive)) {
                                    // Ticking gives the entry a proper value in place of Maybe,
                                    // which ends the refusal once the sheet is accepted.
                                    box->SetValue(true);
                                    ticked = true;
                                }
                            }
                            sheet.Accept();
                        }));
                    // Fails where the sheet has no such box; the loop would otherwise pass over
                    // its controls in silence.
                    EXPECT_TRUE(ticked);
                } else {
                    EXPECT_TRUE(editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry")));
                }
                clock.Advance(1000);
                // Fatal, since the checks below are meant for a document whose refusal has ended.
                ASSERT_EQ(editor->ErrorMessage().toStdString(), "");
            }
            const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("price.png"));
            const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("price.eps"));
            ASSERT_FALSE(png.isEmpty());
            ASSERT_FALSE(eps.isEmpty());
            const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB32);
            // Read and decoded before the files are removed below; the next pass saves under the
            // same names.
            const TestSupport::Decoded decoded = DecodePNG(png);
            const QByteArray block = SettingsBlock(eps);
            QFile::remove(png);
            QFile::remove(eps);
            // With no add-on the text is the book alone, without a blank behind it.
            EXPECT_EQ(decoded.text.toStdString(),
                      ("9780306406157" + (addOn.isEmpty() ? QString() : QLatin1Char(' ') + addOn)).toStdString());
            EXPECT_EQ(BarcodeSettings::FromString(block)->Value(QStringLiteral("Add-On")).toStdString(),
                      addOn.toStdString())
                << block.toStdString();
            // The tool draws the saved EPS, so the PNG and the EPS of one state are held against
            // each other.
            const ToolVerdict tool = Tool("%SETTINGS\n" + block);
            ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
            EXPECT_TRUE(picture == tool.picture) << "drawn as the render tool draws the saved file";
            editor->close();
        }
    }
}

} // namespace
