// Menu mnemonics: each caption of a menu gets a letter of its own for Alt and
// the letter keys, while the caption the model reports stays as it was given.

#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopWindow.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

// Checks how letters are given out, first on plain lists of captions through MenuMnemonicTexts,
// then on a live menu bar shown in a window. The fixture builds a small tree of items, makes it
// the application's menu bar and opens a window. The tests read the marked texts from the menus'
// QActions and the given captions from the items. Googletest finds PrintTo by the argument's type
// and uses it to show a QString readably in a failure.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace Platform;

namespace {

TEST(MenuMnemonicTexts, GivesEachCaptionAFreeLetter)
{
    struct Case {
        const char* what;
        QStringList captions;
        QStringList texts;
    };
    // Letters go out in list order, but those already marked are set aside first. In "Send To"
    // both S and T are gone to "Save" and "Tools", so the next free letter, e, is marked. "Quit
    // Now" stands before "&Quit" and still gets N, because Q is held for the later caption. "B&-"
    // finds B used by "Books" and stays unmarked, yet its ampersand is doubled so that Qt shows
    // it.
    const Case cases[] = {
        {"word starts first",
         {"File", "Edit", "Symbologies", "Advanced", "Window", "Help"},
         {"&File", "&Edit", "&Symbologies", "&Advanced", "&Window", "&Help"}},
        {"a later word when the first letter is taken",
         {"Save As EPS…", "Save As PNG…", "Save As TIFF…"},
         {"&Save As EPS…", "Save &As PNG…", "Save As &TIFF…"}},
        {"any letter when every word start is taken", {"Save", "Tools", "Send To"}, {"&Save", "&Tools", "S&end To"}},
        {"letters compare without case", {"copy", "Cut"}, {"&copy", "C&ut"}},
        {"digits are no mnemonics", {"Code 128", "Code 39"}, {"&Code 128", "C&ode 39"}},
        {"an apostrophe does not start a word", {"Window", "What’s New"}, {"&Window", "What’s &New"}},
        {"a given mnemonic is kept and reserved first",
         {"Quit Now", "Select All", "&Quit", "Select &All"},
         {"Quit &Now", "&Select All", "&Quit", "Select &All"}},
        {"separators take no letter", {"Copy", "-", "Cut"}, {"&Copy", "-", "C&ut"}},
        {"none left: the caption alone", {"A", "a"}, {"&A", "a"}},
        {"a doubled ampersand shows one", {"Show Start && Stop"}, {"&Show Start && Stop"}},
        {"an ampersand before no letter stays literal",
         {"Books & Periodicals", "R&", "B&-"},
         {"&Books && Periodicals", "&R&&", "B&&-"}},
        {"empty", {""}, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuMnemonicTexts(c.captions), c.texts) << c.what;
    }
}

MenuItem* NewItem(const QString& name, const QString& text)
{
    auto* item = new MenuItem;
    item->SetName(name);
    item->SetText(text);
    return item;
}

QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions) {
        // A separator is written as a dash, as in the captions, so one list shows the order and
        // the marks together.
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

class MenuMnemonics : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = new DesktopMenuBar;
        file = NewItem("FileMenu", "File");
        bar->AddMenu(file);
        file->AddMenu(NewItem("FileNew", "New…"));
        file->AddMenu(NewItem("FileSeparator", "-"));
        file->AddMenu(NewItem("FileQuit", "&Quit"));
        bar->AddMenu(NewItem("FormatMenu", "Format"));
        bar->Child("FormatMenu")->AddMenu(NewItem("FormatFont", "Font"));
        // Set before the window is created, whose own menuBar() then shows this bar's titles.
        DesktopMenuBar::SetApplicationMenuBar(bar);
        window = DesktopWindow::Create<DesktopWindow>();
        window->SetTitle("Document");
        window->Show();
    }
    void TearDown() override
    {
        delete window;
        // Cleared before the bar is deleted, so that the application does not keep a pointer to a
        // dead object.
        DesktopMenuBar::SetApplicationMenuBar(nullptr);
        delete bar;
    }

    DesktopMenuBar* bar = nullptr;
    MenuItem* file = nullptr;
    DesktopWindow* window = nullptr;
};

TEST_F(MenuMnemonics, TitlesAndItemsShowTheirLetterAndKeepTheirCaption)
{
    // "File" holds F, and "Format" has no second word to turn to, so its next letter, o, is
    // marked.
    EXPECT_EQ(Texts(window->menuBar()->actions()), (QStringList{"&File", "F&ormat"}));
    EXPECT_EQ(Texts(file->Menu()->actions()), (QStringList{"&New…", "-", "&Quit"}));
    EXPECT_EQ(file->Text(), "File");
    EXPECT_EQ(bar->Lookup("FileQuit")->Text(), "&Quit");

    // A caption changed or an item added gives the menu's letters out again.
    bar->Lookup("FileNew")->SetText("Quick & New…");
    EXPECT_EQ(bar->Lookup("FileNew")->Text(), "Quick & New…");
    file->AddMenuAt(0, NewItem("FileOpen", "Open…"));
    // Q stays with "&Quit", so "Quick & New…" takes N from its last word. The ampersand before the
    // space is text and comes out doubled.
    EXPECT_EQ(Texts(file->Menu()->actions()), (QStringList{"&Open…", "Quick && &New…", "-", "&Quit"}));
    bar->Lookup("FileOpen")->Close();
    bar->Child("FormatMenu")->Close();
    bar->AddMenu(NewItem("FavouritesMenu", "Favourites"));
    EXPECT_EQ(Texts(window->menuBar()->actions()), (QStringList{"&File", "F&avourites"}));
}

TEST_F(MenuMnemonics, AltAndTheLetterOpenTheMenu)
{
    const TestSupport::KeysLetGo keys;
    window->activateWindow();
    // Qt matches a shortcut against the active window, so the key press means nothing until the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QMenu* format = bar->Child("FormatMenu")->Menu();
    ASSERT_FALSE(format->isVisible());
    QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(format->isVisible()) << "Alt+O opens Format";
    format->hide();
}

} // namespace
