/*
 * Tests the menu bar and the symbol pictures its items can show. The menu tests share a fixture
 * that builds a small bar and makes it the application's; commands then travel from an item to the
 * front window's handlers and on to the application's, and the same handlers decide which items
 * are enabled. Handlers, bar, icon theme and palette belong to the whole process, so the fixture
 * and small scope classes put them back for the next test. The symbol tests put a theme of plain
 * coloured squares in force, so that the colour of one pixel tells a theme icon from a drawn one.
 */
#include "platform/Errors.h"
#include "platform/EventGuard.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/SymbolDrawings.h"
#include "platform/forms/SystemSymbols.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Platform;

namespace {

// Returns a bare pointer that the callers hand straight to AddMenu. With autoEnabled the item's
// state follows the handlers found for its name; without it the state stays as code sets it.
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
    // Each text stands beside the keys it must give. A bare "7" gains Ctrl, dashes separate as
    // well as plus signs, and in "Cmd++" and "Cmd+-" the last character is the key itself. An
    // unknown modifier gives no shortcut at all, rather than one for the X alone.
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
        EXPECT_EQ(MenuShortcutKeys(text), QKeySequence::fromString(keys, QKeySequence::PortableText))
            << text.toStdString();
    }
}

// Builds a File and an Edit menu anew for each test and takes everything down afterwards. The
// names, the order and the shortcuts are relied on by the tests below, so a change here can alter
// what several of them expect.
class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = new DesktopMenuBar;
        auto* file = NewItem("FileMenu", "File", {}, false);
        bar->AddMenu(file);
        file->AddMenu(NewItem("FileNew", "New…", "Cmd+N"));
        file->AddMenu(NewItem("FileSendTo", "Send To"));
        // Has the same shortcut as FilePageSetup on purpose: the test of shared shortcuts needs
        // two items that compete for one key.
        file->Child("FileSendTo")->AddMenu(NewItem("FileSendToPhotoshop", "Photoshop", "Cmd+Shift+P"));
        // A single dash as text turns the item into a separator.
        file->AddMenu(NewItem("FileSeparator", "-"));
        file->AddMenu(NewItem("FilePageSetup", "Page Setup…", "Cmd+Shift+P"));
        // Not auto-enabled and without a handler, so it shows what happens to an item that nobody
        // looks after.
        file->AddMenu(NewItem("FileFlag", "Flag", {}, false));
        auto* edit = NewItem("EditMenu", "Edit", {}, false);
        bar->AddMenu(edit);
        edit->AddMenu(NewItem("EditCopy", "Copy", "Cmd+C", false));
        // Ties the item to copying in the focused text field, so it works without a handler for
        // its name.
        edit->Child("EditCopy")->SetTextCommand(MenuItem::TextCommands::Copy);
        DesktopMenuBar::SetApplicationMenuBar(bar);
    }

    // Takes down what refers to the bar before the bar itself: first the windows that show it,
    // then the handlers, and last its place as the application's bar. Deleting it sooner would
    // leave the application with a pointer to a bar that is gone.
    void TearDown() override
    {
        for (DesktopWindow* window : DesktopWindow::Windows()) {
            delete window;
        }
        // Application handlers outlive a test, and one that captured a test's local variables
        // would refer to dead ones. The names are removed after every test, also when none was
        // added.
        for (const char* name : {"FileNew", "FilePageSetup", "FileSendToPhotoshop"}) {
            RemoveApplicationMenuHandler(name);
        }
        // An empty function takes the handler away.
        SetApplicationMenuBarSelectedHandler({});
        DesktopMenuBar::SetApplicationMenuBar(nullptr);
        delete bar;
    }

    // A window opened later comes to the front, and the tests rely on this when they open two.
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
    // The item sits two levels down, inside FileSendTo, so the menu bar's direct children do not
    // include it.
    EXPECT_EQ(bar->Child("FileSendToPhotoshop"), nullptr) << "Child looks at direct children only";
    // Written in small letters to show that Lookup ignores case as well as depth.
    MenuItem* photoshop = bar->Lookup("filesendtophotoshop");
    ASSERT_NE(photoshop, nullptr);
    EXPECT_EQ(photoshop->Parent()->Name(), "FileSendTo");
    EXPECT_EQ(photoshop->Bar(), bar);
    EXPECT_THROW(bar->AddMenu(nullptr), NilObjectException);
    // The bar holds two menus, so 2 is the first index out of range.
    EXPECT_THROW(bar->MenuAt(2), OutOfBoundsException);

    bar->Lookup("FilePageSetup")->Close();
    EXPECT_EQ(bar->Lookup("FilePageSetup"), nullptr);
    QStringList shown;
    for (QAction* action : bar->Child("FileMenu")->Menu()->actions()) {
        shown << (action->isSeparator() ? "-" : action->text());
    }
    // The ampersands come from the menu, not from the names given above: each shown text has its
    // first letter marked as its access key. The submenu appears as one entry and the closed item
    // has left no gap.
    EXPECT_EQ(shown, (QStringList{"&New…", "&Send To", "-", "&Flag"}));

    // A later menu inserted after the first shows in every window's bar.
    DesktopWindow* window = Open("Document");
    // The window is already open, so its bar must follow the change without being built again by
    // the test.
    bar->AddMenuAt(1, NewItem("ViewMenu", "View", {}, false));
    QStringList titles;
    for (QAction* action : window->menuBar()->actions()) {
        titles << action->text();
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Edit"}));
}

TEST_F(MenuBarTest, ItemsComingAndGoingInAMenuLeaveTheBarAsItIs)
{
    DesktopWindow* window = Open("Document");
    QMenuBar* shown = window->menuBar();
    ASSERT_NE(shown, nullptr);
    // Every action the window's bar takes in or gives up.
    struct BarChanges : QObject {
        int count = 0;
        // Counts the event and returns false, so the bar still receives it and behaves as usual.
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved ? 1 : 0;
            return false;
        }
    } changes;
    shown->installEventFilter(&changes);
    auto texts = [](QMenu* menu) {
        QStringList list;
        for (QAction* action : menu->actions()) {
            list << (action->isSeparator() ? "-" : action->text());
        }
        return list;
    };

    MenuItem* edit = bar->Child("EditMenu");
    edit->AddMenu(NewItem("EditPaste", "Paste", "Cmd+V"));
    // Undo goes in front, so the menu reads Undo, Copy, Paste until Copy is closed, and Undo,
    // Paste after that.
    edit->AddMenuAt(0, NewItem("EditUndo", "Undo", "Cmd+Z"));
    edit->Child("EditCopy")->Close();
    EXPECT_EQ(texts(edit->Menu()), (QStringList{"&Undo", "&Paste"}));
    // A command that takes a first item becomes a submenu, shown in its menu in its place.
    MenuItem* paste = edit->Child("EditPaste");
    paste->AddMenu(NewItem("EditPasteStyle", "Paste Style"));
    ASSERT_NE(paste->Menu(), nullptr);
    // Paste was at place 1, and the action found there must now be the one that opens its submenu.
    // An action added at the end would fail this.
    EXPECT_EQ(edit->Menu()->actions().value(1), paste->Menu()->menuAction());
    EXPECT_EQ(texts(paste->Menu()), (QStringList{"&Paste Style"}));
    EXPECT_EQ(changes.count, 0);

    bar->AddMenu(NewItem("HelpMenu", "Help", {}, false));
    EXPECT_GT(changes.count, 0) << "a new title is the bar's own change";
    shown->removeEventFilter(&changes);
}

TEST_F(MenuBarTest, CommandsGoToTheFrontWindowThenTheApplication)
{
    QStringList ran;
    DesktopWindow* behind = Open("Behind");
    // The comma first notes the call and then returns true, which means the command was handled.
    // The other handlers here use the same form.
    behind->AddMenuHandler("FilePageSetup", [&ran] { return ran << "behind", true; });
    DesktopWindow* front = Open("Front");
    AddApplicationMenuHandler("FileNew", [&ran] { return ran << "app", true; });
    AddApplicationMenuHandler("FilePageSetup", [&ran] { return ran << "app setup", false; });

    struct Case {
        const char* name;
        bool handled;
        const char* ran;
    };
    // Returning false hands the command on, so the application's handler for the same name is
    // asked next.
    front->AddMenuHandler("FileNew", [&ran] { return ran << "front declines", false; });
    // The front window has no handler for FilePageSetup, so the application is asked and declines,
    // and the one behind is never tried. FileFlag has no handler anywhere, so nothing runs and
    // Choose returns false.
    for (const Case& c : std::vector<Case>{
             {"FileNew", true, "front declines,app"}, {"FilePageSetup", false, "app setup"}, {"FileFlag", false, ""}}) {
        ran.clear();
        EXPECT_EQ(bar->Lookup(c.name)->Choose(), c.handled) << c.name;
        EXPECT_EQ(ran.join(","), c.ran) << c.name;
    }

    // Enabled exactly while the front window or the application handles the name.
    RemoveApplicationMenuHandler("FilePageSetup");
    bar->Lookup("FileFlag")->SetEnabled(false);
    bar->Refresh();
    // Having a handler is enough: the front window's declines every time, and the item is enabled
    // all the same.
    EXPECT_TRUE(bar->Lookup("FileNew")->Enabled());
    EXPECT_FALSE(bar->Lookup("FilePageSetup")->Enabled()) << "only the window behind handles it";
    EXPECT_FALSE(bar->Lookup("FileFlag")->Enabled()) << "not auto-enabled: left as code set it";
    // No handler is named after FileSendTo itself. Were it disabled for that, the items inside it
    // could not be reached.
    EXPECT_TRUE(bar->Lookup("FileSendTo")->Action()->isEnabled()) << "a submenu holder stays reachable";
    EXPECT_TRUE(bar->Lookup("FileSendTo")->Action()->menu() != nullptr);

    // Bringing the other window to the front enables its items by itself.
    behind->Show();
    // There is no Refresh in between; showing the window has to update the items.
    EXPECT_TRUE(bar->Lookup("FilePageSetup")->Enabled());
    EXPECT_TRUE(bar->Lookup("FilePageSetup")->Action()->isEnabled());
}

TEST_F(MenuBarTest, TheQuitItemIsEnabledWithoutAHandlerAndClosesTheWindows)
{
    auto* quit = new DesktopQuitMenuItem;
    quit->SetName("FileQuit");
    quit->SetAutoEnabled(true);
    quit->SetText("&Quit");
    quit->SetShortcut("Cmd+Q");
    bar->Child("FileMenu")->AddMenu(quit);
    // A window that can refuse to close. CancelClosing returning true keeps it open, and clearing
    // refuse lets it go.
    struct Refusing : DesktopWindow {
        bool refuse = true;
        bool CancelClosing(bool) override { return refuse; }
    };
    // The pointer becomes null if closing deletes the window. The checks below therefore accept a
    // window that is gone as well as one that is merely hidden.
    QPointer<Refusing> document = DesktopWindow::Create<Refusing>();
    document->Show();
    bar->Refresh();
    EXPECT_TRUE(quit->Enabled()) << "it quits by itself";
    EXPECT_FALSE(bar->Lookup("FilePageSetup")->Enabled()) << "other items still need a handler";

    // A hidden window is asked too; one that refuses keeps the application running.
    QPointer<Refusing> hidden = DesktopWindow::Create<Refusing>();
    hidden->Show();
    // Hidden without being closed, so it is still in the list of windows though nothing of it
    // shows.
    hidden->hide();
    // True says that the command was dealt with, not that the windows closed: both refuse here.
    EXPECT_TRUE(quit->Choose());
    EXPECT_TRUE(document && document->isVisible());
    EXPECT_TRUE(hidden);
    const auto open = DesktopWindow::Windows();
    EXPECT_NE(std::find(open.begin(), open.end(), hidden.data()), open.end()) << "the hidden window refused";
    // The windows are released one at a time, to show that a single refusal is enough to keep the
    // application from quitting.
    document->refuse = false;
    EXPECT_TRUE(quit->Choose());
    EXPECT_TRUE(!document || !document->isVisible());
    EXPECT_FALSE(DesktopWindow::Windows().empty()) << "the hidden window still refuses";
    hidden->refuse = false;
    EXPECT_TRUE(quit->Choose());
    EXPECT_TRUE(DesktopWindow::Windows().empty());

    // A handler of the name takes over the quitting.
    int handled = 0;
    AddApplicationMenuHandler("FileQuit", [&handled] { return ++handled, true; });
    EXPECT_TRUE(quit->Choose());
    EXPECT_EQ(handled, 1);
    // The fixture does not remove this name, and the handler holds a reference to a local
    // variable, so it has to go before the test ends.
    RemoveApplicationMenuHandler("FileQuit");
}

TEST_F(MenuBarTest, AFailingCommandGoesToTheGuardNotThroughQt)
{
    AddApplicationMenuHandler("FileNew", []() -> bool { throw IOException(QStringLiteral("Disk full.")); });
    QStringList reported;
    // The guard receives the work as a function and decides itself how to run it. This one catches
    // the exception and keeps its message.
    SetEventGuard([&reported](const std::function<void()>& work) {
        try {
            work();
        } catch (const RuntimeException& error) {
            reported << error.Message();
        }
    });
    bar->Refresh();
    // Triggering the action runs the handler from inside a Qt signal, and exceptions must not pass
    // through Qt's signal code.
    EXPECT_NO_THROW(bar->Lookup("FileNew")->Action()->trigger());
    EXPECT_EQ(reported, QStringList{"Disk full."});
    // Takes the guard away again. It refers to a local list and would otherwise stay in force for
    // later tests.
    SetEventGuard({});
    EXPECT_NO_THROW(bar->Lookup("FileNew")->Action()->trigger()) << "without a guard it is logged and dropped";
    EXPECT_THROW(bar->Lookup("FileNew")->Choose(), IOException) << "a direct choice passes it on";
}

TEST_F(MenuBarTest, OpeningAMenuSelectsTheBar)
{
    QStringList log;
    DesktopWindow* window = Open("Document");
    SetApplicationMenuBarSelectedHandler([&log] { log << "app"; });
    QObject::connect(window, &DesktopWindow::MenuBarSelected, window, [&log] { log << "window"; });
    window->AddMenuHandler("FilePageSetup", [] { return true; });
    // Disabled by hand although the window handles it, so the last check passes only if opening
    // the menu works out the state anew.
    bar->Lookup("FilePageSetup")->SetEnabled(false);

    QMenu* file = bar->Child("FileMenu")->Menu();
    // popup returns at once, unlike exec, so the test can hide the menu itself. Both handlers have
    // been called by then, the application's before the window's.
    file->popup(QPoint(0, 0));
    file->hide();
    EXPECT_EQ(log, (QStringList{"app", "window"}));
    EXPECT_TRUE(bar->Lookup("FilePageSetup")->Enabled());
}

TEST_F(MenuBarTest, SharedShortcutFiresOneActionUnderTheFrontWindow)
{
    const TestSupport::KeysLetGo keys;
    int photoshop = 0;
    int pageSetup = 0;
    // Two windows with the same handlers make sure that the other window's share in the bar
    // neither doubles the command nor blocks it.
    DesktopWindow* other = Open("Other");
    DesktopWindow* front = Open("Front");
    for (DesktopWindow* window : {other, front}) {
        window->AddMenuHandler("FileSendToPhotoshop", [&photoshop] { return ++photoshop, true; });
        window->AddMenuHandler("FilePageSetup", [&pageSetup] { return ++pageSetup, true; });
    }
    front->activateWindow();
    // Shortcuts go by the active window, so the key would have no effect before the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(front));
    bar->Refresh();
    QTest::keyClick(front, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    // Qt runs neither action when two enabled ones claim the same key. The sum allows either item
    // to win, but exactly one of them.
    EXPECT_EQ(photoshop + pageSetup, 1);

    // With one of the pair disabled the key goes to the other.
    front->RemoveMenuHandler("FileSendToPhotoshop");
    // Works out the states again: the front window no longer handles FileSendToPhotoshop, so that
    // item is disabled and its claim on the key falls away.
    bar->Refresh();
    photoshop = pageSetup = 0;
    QTest::keyClick(front, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pageSetup, 1);
    EXPECT_EQ(photoshop, 0);
}

TEST_F(MenuBarTest, TextCommandsServeTheFocusedField)
{
    const TestSupport::ClipboardKept clipboardKept;
    DesktopWindow* window = Open("Document");
    auto* field = new QLineEdit(window->ContentArea());
    field->show();
    field->setText("barcode");
    field->setFocus();
    window->activateWindow();
    // A field has the keyboard focus only while its window is active, and the copy command serves
    // the focused field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    MenuItem* copy = bar->Lookup("EditCopy");
    bar->Refresh();
    EXPECT_FALSE(copy->Enabled()) << "nothing selected";
    // Selects the first three characters of "barcode", which is the "bar" expected on the
    // clipboard.
    field->setSelection(0, 3);
    bar->Refresh();
    EXPECT_TRUE(copy->Enabled());
    // Emptied first, so text left from before cannot make the check pass.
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
    // The bar takes its room from the window around the content, so the size set before showing
    // still holds.
    EXPECT_EQ(document->Width(), 300);
    EXPECT_EQ(document->Height(), 200);
    auto* dialog = DesktopWindow::Create<DesktopWindow>();
    // The type is set before Show, so the window already knows it is a dialog when it first
    // appears.
    dialog->SetType(DesktopWindow::Types::ModalDialog);
    dialog->Show();
    EXPECT_EQ(dialog->MenuBar(), nullptr) << "dialogs show no menu bar";
}

TEST(SystemSymbols, ImagesForKnownNamesOnly)
{
    MenuItem item;
    EXPECT_FALSE(SetSystemSymbol(&item, "no.such.symbol", "Nothing"));
    EXPECT_TRUE(item.Icon().isNull());
    // The first name has no picture, so the second one is used.
    EXPECT_TRUE(SetSystemSymbol(&item, QStringList{"no.such.symbol", "trash"}, "Trash"));
    EXPECT_FALSE(item.Icon().isNull());
    EXPECT_THROW(SetSystemSymbol(nullptr, "trash", "Trash"), NilObjectException);

    // An image put straight on the action stays through later changes of the item.
    MenuItem direct;
    // Set on the action and not through the item. The changes that follow update the same action
    // and must not wipe out its icon.
    direct.Action()->setIcon(SystemSymbolIcon("trash"));
    direct.SetEnabled(false);
    direct.SetText("Delete");
    EXPECT_FALSE(direct.Icon().isNull());
}

// Puts a small icon theme of our own in force: each icon a square of one
// colour. Restores the theme settings of the process when it ends.
class IconThemeScope {
public:
    // The initialisers save the process's settings before the body changes them. The theme is
    // written as files into a temporary folder, one 16 by 16 picture per icon, as Qt loads themes
    // from disk.
    explicit IconThemeScope(const QHash<QString, QColor>& icons)
        : mThemeName(QIcon::themeName()), mFallbackThemeName(QIcon::fallbackThemeName()),
          mSearchPaths(QIcon::themeSearchPaths()), mFallbackPaths(QIcon::fallbackSearchPaths())
    {
        // The counter gives each scope a theme name of its own, so no two themes of one run are
        // confused.
        const QString theme = QStringLiteral("tessaly-test-%1").arg(++sThemes);
        QDir root(mDir.path());
        root.mkpath(theme + "/16x16/actions");
        QFile index(root.filePath(theme + "/index.theme"));
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        // Qt reads this index to learn which folders hold icons and of what size. The folder named
        // here has to match the one made above, or no icon is found.
        index.write("[Icon Theme]\nName=Test\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        for (auto it = icons.begin(); it != icons.end(); ++it) {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(it.value());
            EXPECT_TRUE(image.save(root.filePath(theme + "/16x16/actions/" + it.key() + ".png")));
        }
        // The search is limited to the temporary folder and the fallback paths are emptied, so
        // icons installed on the machine cannot answer for a missing name.
        QIcon::setThemeSearchPaths({mDir.path()});
        QIcon::setFallbackSearchPaths({});
        QIcon::setFallbackThemeName(theme);
        QIcon::setThemeName(theme);
    }
    // Puts the settings back first. The members go after this body, so the folder is deleted when
    // Qt no longer searches it.
    ~IconThemeScope()
    {
        QIcon::setThemeSearchPaths(mSearchPaths);
        QIcon::setFallbackSearchPaths(mFallbackPaths);
        QIcon::setFallbackThemeName(mFallbackThemeName);
        QIcon::setThemeName(mThemeName);
    }

private:
    static inline int sThemes = 0;
    QTemporaryDir mDir;
    QString mThemeName;
    QString mFallbackThemeName;
    QStringList mSearchPaths;
    QStringList mFallbackPaths;
};

// Gives pictures one size and one pixel format, so that two of them can be compared whole and a
// pixel's colour read directly.
QImage Picture(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Four colours that differ clearly, so one pixel shows which theme icon was used.
const QColor kPrinterRed(200, 0, 0);
const QColor kDashedGreen(0, 160, 0);
const QColor kNextBlue(0, 0, 220);
const QColor kBulletGrey(90, 90, 90);

// The keys are theme names, not symbol names. "printer" is looked up as "document-print" and
// "chevron.right" as "go-next", while "made.up.symbol" finds its icon merely by having its dots
// turned into dashes.
QHash<QString, QColor> TestIcons()
{
    return {{"document-print", kPrinterRed},
            {"made-up-symbol", kDashedGreen},
            {"go-next", kNextBlue},
            {"list-bullet", kBulletGrey}};
}

TEST(SystemSymbols, ThemeIconsThenDashedNamesThenOurDrawing)
{
    const IconThemeScope theme(TestIcons());
    // Where the picture must come from. Nothing means a null icon.
    enum class From { Theme, Drawn, Nothing };
    const struct {
        const char* name;
        From from;
        QColor colour = {};
    } cases[] = {
        {"printer", From::Theme, kPrinterRed},
        {"made.up.symbol", From::Theme, kDashedGreen},
        {"chevron.right", From::Theme, kNextBlue},
        {"list.bullet", From::Theme, kBulletGrey}, // the dashed name before our drawing
        {"chevron.left", From::Drawn},
        {"trash", From::Drawn},
        {"info.circle", From::Drawn},
        {"gear", From::Drawn},
        {"scissors", From::Drawn},
        {"no.such.symbol", From::Nothing},
        {"", From::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QIcon icon = SystemSymbolIcon(c.name);
        ASSERT_EQ(icon.isNull(), c.from == From::Nothing);
        if (c.from == From::Theme) {
            // Theme icons are filled squares, so the middle pixel is enough to know them.
            EXPECT_EQ(Picture(icon).pixelColor(8, 8), c.colour);
        } else if (c.from == From::Drawn) {
            const QImage picture = Picture(icon);
            EXPECT_EQ(picture, Picture(DrawnSymbolIcon(c.name)));
            EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << "drawn on a clear ground";
        }
    }
    EXPECT_TRUE(DrawnSymbolIcon("no.such.symbol").isNull());
    EXPECT_TRUE(DrawnSymbolIcon("").isNull());
}

// A menu's symbols are our drawings alone, also where the theme has its own
// icon for them; an item without a symbol keeps none.
TEST(SystemSymbols, AMenuShowsOurDrawingsAlone)
{
    const IconThemeScope theme(TestIcons());
    const std::vector<const char*> symbols = {"printer", "scissors", "chevron.right"};
    MenuItem menu;
    std::vector<MenuItem*> items;
    for (const char* symbol : symbols) {
        auto* item = new MenuItem;
        menu.AddMenu(item);
        ASSERT_TRUE(SetSystemSymbol(item, symbol, "Picture"));
        items.push_back(item);
    }
    // Makes sure the item really starts with the theme's icon; otherwise the change below would
    // prove nothing.
    ASSERT_EQ(Picture(items[0]->Icon()).pixelColor(8, 8), kPrinterRed) << "the theme's, before";
    auto* plain = new MenuItem;
    menu.AddMenu(plain);
    UseOwnSymbolDrawings(&menu);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(symbols[i]);
        // "printer" and "chevron.right" have theme icons and must change, while "scissors" was
        // already drawn and must stay the same.
        EXPECT_EQ(Picture(items[i]->Icon()), Picture(DrawnSymbolIcon(symbols[i])));
    }
    EXPECT_TRUE(plain->Icon().isNull());
    EXPECT_THROW(UseOwnSymbolDrawings(nullptr), NilObjectException);
}

TEST(SystemSymbols, ChevronsAreDrawnWhenTheThemeHasNone)
{
    // An empty theme leaves every name to the drawings.
    const IconThemeScope theme({});
    const QImage left = Picture(SystemSymbolIcon("chevron.left"));
    const QImage right = Picture(SystemSymbolIcon("chevron.right"));
    ASSERT_FALSE(left.isNull());
    ASSERT_FALSE(right.isNull());
    // The two chevrons mirror each other. Among 16 columns the mirror of column 5 is 15 - 5 = 10,
    // so each tip's column must be empty in the other picture.
    EXPECT_GT(left.pixelColor(5, 8).alpha(), 128) << "the tip of the left chevron";
    EXPECT_EQ(left.pixelColor(10, 8).alpha(), 0);
    EXPECT_GT(right.pixelColor(10, 8).alpha(), 128) << "the tip of the right chevron";
    EXPECT_EQ(right.pixelColor(5, 8).alpha(), 0);
}

TEST(SystemSymbols, TheDrawnStarHasFivePoints)
{
    // Drawn on the 16-unit grid round (8, 8.75) with radius 6.75, here at 4 px a unit.
    const QImage star = DrawnSymbolIcon("star").pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(star.size(), QSize(64, 64));
    // The centre falls at (32, 35) and the radius is 27 pixels. The top point therefore reaches up
    // to y 8, and the sample at y 10 lies just inside it. The other samples sit a little inside
    // the tips in the same way, and those for a four-point star would be inked if its side or
    // lower points were there.
    const struct {
        const char* where;
        QPoint at;
        bool inked;
    } cases[] = {
        {"the top point", {32, 10}, true},
        {"the lower right point", {46, 54}, true},
        {"the lower left point", {18, 54}, true},
        {"the upper right point", {55, 28}, true},
        {"the upper left point", {9, 28}, true},
        {"right of the middle, where a four-point star has a point", {57, 35}, false},
        {"the hollow middle", {32, 35}, false},
        {"below the middle, where a four-point star has a point", {32, 60}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(star.pixelColor(c.at).alpha() > 128, c.inked) << star.pixelColor(c.at).alpha();
    }
}

TEST(SystemSymbols, MenuItemsTakeTheFirstNameThatHasAnImage)
{
    const IconThemeScope theme(TestIcons());
    const struct {
        QStringList names;
        bool set;
        QColor colour;
        // Names the drawing expected instead of a theme icon; null where the colour decides.
        const char* drawn = nullptr;
    } cases[] = {
        {{"printer"}, true, kPrinterRed},
        {{"no.such.symbol"}, false, {}},
        {{"no.such.symbol", "printer", "scissors", "made.up.symbol"}, true, kPrinterRed},
        {{"no.such.symbol", "scissors", "printer"}, true, {}, "scissors"},
        {{"made.up.symbol", "printer"}, true, kDashedGreen},
        {{}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(',').toStdString());
        MenuItem item;
        item.Action()->setToolTip("before");
        // One name goes through the call for a single name, several or none through the call for a
        // list, so both are tested by one table.
        const bool set = c.names.size() == 1 ? SetSystemSymbol(&item, c.names.front(), "Picture")
                                             : SetSystemSymbol(&item, c.names, "Picture");
        EXPECT_EQ(set, c.set);
        EXPECT_EQ(item.Icon().isNull(), !c.set);
        // When no name has an image the item is left alone, its tool tip included.
        EXPECT_EQ(item.Action()->toolTip(), c.set ? "Picture" : "before");
        if (c.drawn) {
            EXPECT_EQ(Picture(item.Icon()), Picture(DrawnSymbolIcon(c.drawn)));
        } else if (c.set) {
            EXPECT_EQ(Picture(item.Icon()).pixelColor(8, 8), c.colour);
        }
    }
    EXPECT_THROW(SetSystemSymbol(nullptr, "printer", "Printer"), NilObjectException);
    // A missing item is reported even when the name has no image, so the error does not depend on
    // the name.
    EXPECT_THROW(SetSystemSymbol(nullptr, "no.such.symbol", "Nothing"), NilObjectException);
    EXPECT_THROW(SetSystemSymbol(nullptr, QStringList{"printer"}, "Printer"), NilObjectException);
}

// The names that must have a picture on any machine. A name added here also needs a drawing that
// differs from all the others, or the test below fails.
const char* const kKnownSymbols[] = {
    "info.circle",
    "arrow.trianglehead.2.clockwise.rotate.90",
    "arrow.triangle.2.circlepath",
    "arrow.2.circlepath",
    "gear",
    "plus",
    "arrow.up.right",
    "square.and.arrow.down",
    "square.and.arrow.up",
    "doc",
    "text.page",
    "folder",
    "printer",
    "checkmark.seal.text.page",
    "xmark",
    "arrow.uturn.backward",
    "scissors",
    "document.on.document",
    "photo.on.rectangle",
    "beziercurve",
    "document.on.clipboard",
    "trash",
    "character.textbox",
    "magnifyingglass",
    "text.page.badge.magnifyingglass",
    "arrow.counterclockwise",
    "barcode.viewfinder",
    "list.bullet",
    "safari",
    "numbers.rectangle",
    "square.grid.3x2",
    "minus.rectangle",
    "square.arrowtriangle.4.outward",
    "play.rectangle.fill",
    "envelope.badge",
    "sparkles",
    "book.pages",
    "questionmark.circle",
    "chevron.left",
    "chevron.right",
    "web.camera",
};

// The share of the picture's pixels that are mostly ink.
double InkedShare(const QImage& picture)
{
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            inked += picture.pixelColor(x, y).alpha() > 127;
        }
    }
    // The picture must have pixels, as an empty one would divide by zero; the caller checks its
    // size first.
    return double(inked) / (picture.width() * picture.height());
}

TEST(SystemSymbols, EveryKnownNameHasADrawingOfItsOwnWithoutATheme)
{
    const IconThemeScope theme({});
    // The large pictures so far with their names, so each new one is compared with all before it
    // and a failure can name its double.
    std::vector<std::pair<QString, QImage>> seen;
    for (const char* name : kKnownSymbols) {
        SCOPED_TRACE(name);
        const QIcon icon = SystemSymbolIcon(name);
        ASSERT_FALSE(icon.isNull());
        for (const int side : {16, 32}) {
            const QImage picture = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(picture.size(), QSize(side, side));
            const double inked = InkedShare(picture);
            // Of the 256 pixels at 16 px, at least 13 and at most 191 must be inked. This catches
            // a blank picture and one filled to the edges.
            EXPECT_GT(inked, 0.05) << side << " px: ink";
            EXPECT_LT(inked, 0.75) << side << " px: a drawing, not a block";
        }
        const QImage large = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        for (const auto& [other, picture] : seen) {
            EXPECT_NE(large, picture) << "drawn like " << other.toStdString();
        }
        seen.emplace_back(name, large);
    }
    // A screen with two device pixels to a point gets the picture at full resolution.
    const QPixmap sharp = SystemSymbolIcon("gear").pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(sharp.size(), QSize(32, 32));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
}

// Puts a palette in force for the application; the old one comes back at the end.
class PaletteScope {
public:
    // The old palette is copied before the new one is set, so the destructor has it to give back.
    explicit PaletteScope(const QPalette& palette) : mSaved(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(mSaved); }

private:
    QPalette mSaved;
};

TEST(SystemSymbols, DrawingsTakeTheirInkFromThePaletteForEachMode)
{
    const IconThemeScope theme({});
    const QIcon plus = SystemSymbolIcon("plus"); // made before the palette changes
    const QColor text(10, 20, 30);
    const QColor disabled(150, 150, 160);
    const QColor selected(250, 240, 230);
    // Starts from the palette in force, so colours not set here stay as they are.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, text);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    // A selected item stands on the highlight, so its ink comes from the text colour meant for
    // that ground.
    palette.setColor(QPalette::Active, QPalette::HighlightedText, selected);
    // Set after the icon was made: the right colours below show that the ink is looked up when
    // painting, not fixed when the icon is created.
    const PaletteScope scope(palette);
    const struct {
        QIcon::Mode mode;
        QColor ink;
    } cases[] = {
        {QIcon::Normal, text},
        {QIcon::Active, text},
        {QIcon::Disabled, disabled},
        {QIcon::Selected, selected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const QImage picture = plus.pixmap(32, 32, c.mode).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(picture.pixelColor(16, 16), c.ink) << "where the strokes cross";
        EXPECT_EQ(picture.pixelColor(3, 3).alpha(), 0);

        // Painted straight onto a surface, as menus and buttons do.
        QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
        // Starts out clear, so a pixel the icon leaves free can be told by its zero alpha.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // The icon begins at (4, 4), so its middle (16, 16) lands on (20, 20), and (6, 6) is a
        // clear spot near its corner.
        plus.paint(&painter, QRect(4, 4, 32, 32), Qt::AlignCenter, c.mode);
        // The painter has to let go of the canvas before its pixels are read.
        painter.end();
        EXPECT_EQ(canvas.convertToFormat(QImage::Format_ARGB32).pixelColor(20, 20), c.ink);
        EXPECT_EQ(canvas.pixelColor(6, 6).alpha(), 0);
    }
}

} // namespace
