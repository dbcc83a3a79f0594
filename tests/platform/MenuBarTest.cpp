/*
 * Checks how a tree of menu items behaves once installed as the application's menu bar and shown
 * in windows. The fixture builds the same two menus for each of its tests, then takes down
 * windows, application handlers and bar in that order, since handlers and the installed bar are
 * application-wide and would otherwise reach the next test. Commands are matched to handlers by
 * item name. Enabled states are brought up to date by Refresh, by a window coming to the front or
 * by a menu opening. The shortcut and symbol tests need no bar and run without the fixture.
 */
#include "platform/Errors.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/SystemSymbols.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Passing false for autoEnabled exempts an item from being enabled by whether a handler exists for
// its name. The item is allocated here and handed over through AddMenu; the fixture deletes just
// the bar.
MenuItem* NewItem(const QString& name, const QString& text, const QString& shortcut = {}, bool autoEnabled = true)
{
    auto* item = new MenuItem;
    item->SetName(name);
    item->SetAutoEnabled(autoEnabled);
    item->SetText(text);
    item->SetShortcut(shortcut);
    return item;
}

TEST(MenuShortcutKeys, MapsCommandToCtrlAndOptionToAlt)
{
    // A hyphen separates keys as a plus does, yet a last "+" or "-" is the key itself. A bare "7"
    // gains Ctrl, while an unknown modifier voids the whole shortcut: "Hyper+X" gives an empty
    // sequence, not "X".
    const std::vector<std::pair<QString, QString>> cases = {
        {"Cmd+N", "Ctrl+N"},
        {"Cmd+Shift+1", "Ctrl+Shift+1"},
        {"Cmd+Option+C", "Ctrl+Alt+C"},
        {"Cmd+Shift+Option+S", "Ctrl+Alt+Shift+S"},
        {"Cmd+,", "Ctrl+,"},
        {"Cmd+0", "Ctrl+0"},
        {"Ctrl-Shift-Tab", "Ctrl+Shift+Tab"},
        {"Ctrl-Tab", "Ctrl+Tab"},
        {"7", "Ctrl+7"},
        {"Cmd++", "Ctrl++"},
        {"Cmd+-", "Ctrl+-"},
        {"", ""},
        {"Hyper+X", ""},
    };
    for (const auto& [text, keys] : cases) {
        // Both sides are compared as key sequences, so the order in which modifiers are written
        // does not matter.
        EXPECT_EQ(MenuShortcutKeys(text), QKeySequence::fromString(keys, QKeySequence::PortableText))
            << text.toStdString();
    }
}

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = new DesktopMenuBar;
        auto* file = NewItem("FileMenu", "File", {}, false);
        bar->AddMenu(file);
        file->AddMenu(NewItem("FileNew", "New…", "Cmd+N"));
        file->AddMenu(NewItem("FileSendTo", "Send To"));
        // Shares Cmd+Shift+P with FilePageSetup below on purpose: the shared shortcut test depends
        // on the clash.
        file->Child("FileSendTo")->AddMenu(NewItem("FileSendToPhotoshop", "Photoshop", "Cmd+Shift+P"));
        // The text "-" is what turns an item into a separator.
        file->AddMenu(NewItem("FileSeparator", "-"));
        file->AddMenu(NewItem("FilePageSetup", "Page Setup…", "Cmd+Shift+P"));
        file->AddMenu(NewItem("FileFlag", "Flag", {}, false));
        auto* edit = NewItem("EditMenu", "Edit", {}, false);
        bar->AddMenu(edit);
        edit->AddMenu(NewItem("EditCopy", "Copy", "Cmd+C", false));
        edit->Child("EditCopy")->SetTextCommand(MenuItem::TextCommands::Copy);
        DesktopMenuBar::SetApplicationMenuBar(bar);
    }

    void TearDown() override
    {
        for (DesktopWindow* window : DesktopWindow::Windows()) {
            delete window;
        }
        // Handlers registered by a test capture its local variables by reference, so they must not
        // outlive it.
        for (const char* name : {"FileNew", "FilePageSetup", "FileSendToPhotoshop"}) {
            RemoveApplicationMenuHandler(name);
        }
        SetApplicationMenuBarSelectedHandler({});
        // Uninstalled before it is deleted, so that the application is not left pointing at a
        // freed bar.
        DesktopMenuBar::SetApplicationMenuBar(nullptr);
        delete bar;
    }

    // The window shown last counts as the front one, so the order of Open calls decides which
    // window gets commands.
    DesktopWindow* Open(const QString& title)
    {
        auto* window = DesktopWindow::Create<DesktopWindow>();
        window->SetTitle(title);
        window->Show();
        return window;
    }

    DesktopMenuBar* bar = nullptr;
};

TEST_F(MenuBarTest, TreeIsFoundByNameAtAnyDepth)
{
    EXPECT_EQ(bar->Child("FileMenu")->Name(), "FileMenu");
    EXPECT_EQ(bar->Child("FileSendToPhotoshop"), nullptr) << "Child looks at direct children only";
    // The lower-case spelling shows that Lookup ignores case, and the item sits two levels below
    // the bar.
    MenuItem* photoshop = bar->Lookup("filesendtophotoshop");
    ASSERT_NE(photoshop, nullptr);
    EXPECT_EQ(photoshop->Parent()->Name(), "FileSendTo");
    EXPECT_EQ(photoshop->Bar(), bar);
    EXPECT_THROW(bar->AddMenu(nullptr), NilObjectException);
    // The bar holds two menus, at 0 and 1, so 2 is the first index out of range.
    EXPECT_THROW(bar->MenuAt(2), OutOfBoundsException);

    bar->Lookup("FilePageSetup")->Close();
    EXPECT_EQ(bar->Lookup("FilePageSetup"), nullptr);
    QStringList shown;
    for (QAction* action : bar->Child("FileMenu")->Menu()->actions()) {
        shown << (action->isSeparator() ? "-" : action->text());
    }
    EXPECT_EQ(shown, (QStringList{"New…", "Send To", "-", "Flag"}));

    // A later menu inserted after the first shows in every window's bar.
    DesktopWindow* window = Open("Document");
    // The window is already open here, so its bar has to follow the change; index 1 falls between
    // File and Edit.
    bar->AddMenuAt(1, NewItem("ViewMenu", "View", {}, false));
    QStringList titles;
    for (QAction* action : window->menuBar()->actions()) {
        titles << action->text();
    }
    EXPECT_EQ(titles, (QStringList{"File", "View", "Edit"}));
}

TEST_F(MenuBarTest, CommandsGoToTheFrontWindowThenTheApplication)
{
    QStringList ran;
    DesktopWindow* behind = Open("Behind");
    // The comma operator logs the call and then returns true, meaning handled; false passes the
    // command on.
    behind->AddMenuHandler("FilePageSetup", [&ran] { return ran << "behind", true; });
    DesktopWindow* front = Open("Front");
    AddApplicationMenuHandler("FileNew", [&ran] { return ran << "app", true; });
    AddApplicationMenuHandler("FilePageSetup", [&ran] { return ran << "app setup", false; });

    struct Case {
        const char* name;
        bool handled;
        const char* ran;
    };
    front->AddMenuHandler("FileNew", [&ran] { return ran << "front declines", false; });
    // FileNew is declined by the front window and falls through to the application, logging "front
    // declines,app". FilePageSetup skips the window behind, though that one would handle it, and
    // stays unhandled because the application returns false.
    for (const Case& c : std::vector<Case>{{"FileNew", true, "front declines,app"},
                                           {"FilePageSetup", false, "app setup"},
                                           {"FileFlag", false, ""}}) {
        ran.clear();
        EXPECT_EQ(bar->Lookup(c.name)->Choose(), c.handled) << c.name;
        EXPECT_EQ(ran.join(","), c.ran) << c.name;
    }

    // Enabled exactly while the front window or the application handles the name.
    RemoveApplicationMenuHandler("FilePageSetup");
    bar->Lookup("FileFlag")->SetEnabled(false);
    bar->Refresh();
    EXPECT_TRUE(bar->Lookup("FileNew")->Enabled());
    EXPECT_FALSE(bar->Lookup("FilePageSetup")->Enabled()) << "only the window behind handles it";
    EXPECT_FALSE(bar->Lookup("FileFlag")->Enabled()) << "not auto-enabled: left as code set it";
    EXPECT_TRUE(bar->Lookup("FileSendTo")->Action()->isEnabled()) << "a submenu holder stays reachable";
    EXPECT_TRUE(bar->Lookup("FileSendTo")->Action()->menu() != nullptr);

    // Bringing the other window to the front enables its items by itself.
    behind->Show();
    // No Refresh comes between Show and this check, so the change of front window alone must have
    // updated the item.
    EXPECT_TRUE(bar->Lookup("FilePageSetup")->Enabled());
    EXPECT_TRUE(bar->Lookup("FilePageSetup")->Action()->isEnabled());
}

TEST_F(MenuBarTest, OpeningAMenuSelectsTheBar)
{
    QStringList log;
    DesktopWindow* window = Open("Document");
    SetApplicationMenuBarSelectedHandler([&log] { log << "app"; });
    QObject::connect(window, &DesktopWindow::MenuBarSelected, window, [&log] { log << "window"; });
    window->AddMenuHandler("FilePageSetup", [] { return true; });
    // Disabled by hand although a handler exists, so that finding it enabled at the end proves
    // that opening the menu refreshed it.
    bar->Lookup("FilePageSetup")->SetEnabled(false);

    QMenu* file = bar->Child("FileMenu")->Menu();
    // Unlike exec, popup returns at once, so the test can hide the menu itself.
    file->popup(QPoint(0, 0));
    file->hide();
    // Each is told once for one opening, the application before the window.
    EXPECT_EQ(log, (QStringList{"app", "window"}));
    EXPECT_TRUE(bar->Lookup("FilePageSetup")->Enabled());
}

TEST_F(MenuBarTest, SharedShortcutFiresOneActionUnderTheFrontWindow)
{
    int photoshop = 0;
    int pageSetup = 0;
    DesktopWindow* other = Open("Other");
    DesktopWindow* front = Open("Front");
    for (DesktopWindow* window : {other, front}) {
        window->AddMenuHandler("FileSendToPhotoshop", [&photoshop] { return ++photoshop, true; });
        window->AddMenuHandler("FilePageSetup", [&pageSetup] { return ++pageSetup, true; });
    }
    front->activateWindow();
    // Qt matches shortcuts against the active window, so the key press has to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(front));
    bar->Refresh();
    QTest::keyClick(front, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    // Qt triggers neither of two enabled actions that share a key in the same context, which would
    // give 0; 2 would mean both ran. Which of the two wins is left open.
    EXPECT_EQ(photoshop + pageSetup, 1);

    // With one of the pair disabled the key goes to the other.
    front->RemoveMenuHandler("FileSendToPhotoshop");
    bar->Refresh();
    photoshop = pageSetup = 0;
    QTest::keyClick(front, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pageSetup, 1);
    EXPECT_EQ(photoshop, 0);
}

TEST_F(MenuBarTest, TextCommandsServeTheFocusedField)
{
    DesktopWindow* window = Open("Document");
    auto* field = new QLineEdit(window->ContentArea());
    field->show();
    field->setText("barcode");
    field->setFocus();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    MenuItem* copy = bar->Lookup("EditCopy");
    bar->Refresh();
    EXPECT_FALSE(copy->Enabled()) << "nothing selected";
    // Selects three characters from position 0, the "bar" of "barcode".
    field->setSelection(0, 3);
    bar->Refresh();
    EXPECT_TRUE(copy->Enabled());
    // Cleared first, so that the text found afterwards can only come from Choose. No handler is
    // registered for EditCopy; its text command does the work.
    QApplication::clipboard()->clear();
    EXPECT_TRUE(copy->Choose());
    EXPECT_EQ(QApplication::clipboard()->text(), "bar");
}

TEST_F(MenuBarTest, WindowsShowTheApplicationBarAndKeepTheirContentSize)
{
    auto* document = DesktopWindow::Create<DesktopWindow>();
    document->SetContentSize(300, 200);
    document->Show();
    ASSERT_NE(document->MenuBar(), nullptr);
    EXPECT_EQ(document->MenuBar(), bar);
    // The size asked for is that of the content, so the menu bar must not take its height out of
    // the 200.
    EXPECT_EQ(document->Width(), 300);
    EXPECT_EQ(document->Height(), 200);
    auto* dialog = DesktopWindow::Create<DesktopWindow>();
    dialog->SetType(DesktopWindow::Types::ModalDialog);
    dialog->Show();
    EXPECT_EQ(dialog->MenuBar(), nullptr) << "dialogs show no menu bar";
}

TEST(SystemSymbols, ImagesForKnownNamesOnly)
{
    MenuItem item;
    EXPECT_FALSE(SetSystemSymbol(&item, "no.such.symbol", "Nothing"));
    EXPECT_TRUE(item.Icon().isNull());
    // Names are tried as alternatives: the unknown first one is passed over for "trash".
    EXPECT_TRUE(SetSystemSymbol(&item, QStringList{"no.such.symbol", "trash"}, "Trash"));
    EXPECT_FALSE(item.Icon().isNull());
    EXPECT_THROW(SetSystemSymbol(nullptr, "trash", "Trash"), NilObjectException);

    // An image put straight on the action stays through later changes of the item.
    MenuItem direct;
    direct.Action()->setIcon(SystemSymbolIcon("trash"));
    direct.SetEnabled(false);
    direct.SetText("Delete");
    EXPECT_FALSE(direct.Icon().isNull());
}

} // namespace
