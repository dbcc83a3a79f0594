#pragma once
// The application menu model: a tree of items (menu titles, commands, submenu
// holders, separators) under a menu bar. Each window shows the bar in a
// QMenuBar of its own; the menus and actions themselves are shared, so a
// change to an item shows in every window at once.
//
// A chosen item runs, by its name, the handler of the frontmost window, else
// the application's; items of the standard text-editing commands fall back to
// the focused text control. Each time a menu opens and whenever the frontmost
// window changes, the bar is "selected": auto-enabled commands are enabled
// exactly while a handler exists for their name, every item's own
// Event_MenuBarSelected runs, then the application's menu-bar handler and the
// frontmost window's MenuBarSelected signal.
//
// Captions: "-" is a separator, "&" before a letter or digit marks it as the
// mnemonic, "&&" shows one "&", and any other "&" is shown as it is. A caption
// without a mnemonic of its own is given one among its menu's (or the bar's)
// captions; Text() stays the caption as set.
// Shortcuts: "Cmd+Shift+Option+S" ("Cmd" is Ctrl, "Option" Alt), "Ctrl-Tab";
// a bare digit is Ctrl+digit. When several visible items share a key, the key
// goes to the first enabled one; the others only show it.

#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace Platform {

class DesktopMenuBar;
class DesktopWindow;

// The key sequence of a shortcut text; empty for the empty text.
QKeySequence MenuShortcutKeys(const QString& shortcut);

// The Qt texts of one menu's captions, in order. Marked mnemonics are kept and
// reserved first; every other caption takes the first letter not yet taken
// (ignoring case) that starts one of its words, else any free letter of it,
// else none. Literal ampersands come out doubled; separators ("-") unchanged.
QStringList MenuMnemonicTexts(const QStringList& captions);

class MenuItem : public QObject {
public:
    enum class TextCommands { None, Undo, Cut, Copy, Paste, Delete, SelectAll };

    // A new item without children and with an empty shortcut.
    MenuItem();
    ~MenuItem() override;

    QString Name() const { return mName; }
    void SetName(const QString& name);
    QString Text() const { return mText; }
    void SetText(const QString& text);
    QString Shortcut() const { return mShortcut; }
    void SetShortcut(const QString& shortcut);
    bool AutoEnabled() const { return mAutoEnabled; }
    void SetAutoEnabled(bool v) { mAutoEnabled = v; }
    bool Visible() const { return mVisible; }
    void SetVisible(bool v);
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool v);
    bool HasCheckMark() const { return mChecked; }
    void SetHasCheckMark(bool v);
    // The image lives on the item's action, so an image set there directly stays.
    QIcon Icon() const;
    void SetIcon(const QIcon& icon);

    bool IsSeparator() const { return mText == QLatin1String("-"); }
    // A command is neither a separator nor the holder of a submenu nor a menu title.
    bool IsCommand() const;

    // Served by the focused text control while no handler exists for the name.
    TextCommands TextCommand() const { return mTextCommand; }
    void SetTextCommand(TextCommands command) { mTextCommand = command; }

    // The tree. AddMenu takes ownership; a null item is NilObjectException.
    void AddMenu(MenuItem* item);
    void AddMenuAt(std::int64_t index, MenuItem* item);
    std::int64_t Count() const { return static_cast<std::int64_t>(mChildren.size()); }
    // OutOfBoundsException outside 0 to Count() - 1.
    MenuItem* MenuAt(std::int64_t index) const;
    // The direct child of that name (ignoring letter case), or null.
    MenuItem* Child(const QString& name) const;
    // The item of that name anywhere below, at any depth, or null.
    MenuItem* Lookup(const QString& name) const;
    MenuItem* Parent() const { return mParent; }
    // The bar at the root of the item's tree, or null.
    DesktopMenuBar* Bar() const;
    // Takes the item, with its submenu, out of its parent and deletes it.
    void Close();

    // Chooses the item as the user does: its own selection first, then the
    // handler of its name. True when the command was handled.
    bool Choose();
    // True while a command chosen by its keyboard shortcut runs: a modifier
    // held then is the shortcut's, not a choice made with the pointer.
    static bool ChosenByShortcut();

    // The action shown for the item, and its submenu (null while it has none).
    QAction* Action() const;
    QMenu* Menu() const { return mMenu; }

    // Framework events: Event_MenuBarSelected at every selection of the bar;
    // Event_MenuItemSelected when chosen, true when the item handled itself.
    virtual void Event_MenuBarSelected() {}
    virtual bool Event_MenuItemSelected() { return false; }
    // An item that carries out its own command: auto-enabled, it is enabled
    // without any handler of its name.
    virtual bool ActsByItself() const { return false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Called on the main thread only: ThreadAccessingUIException otherwise.
    static void CheckThread();

private:
    friend class DesktopMenuBar;
    void EnsureMenu();
    void RebuildMenu();
    void ApplyProperties();
    void ApplyKeys(bool ownsKey);
    void AssignMnemonics();
    bool RunTextCommand(bool perform) const;
    void Walk(const std::function<void(MenuItem*)>& visit);
    // Shows the children anew in this item's own menu (the bar: in every
    // window's bar); the menus above are left as they are.
    void ChildrenChanged();

    QString mName;
    QString mText;
    QString mShownText; // mText with its mnemonic, as Qt reads it
    QString mShortcut;
    QKeySequence mKeys;
    bool mAutoEnabled = false;
    bool mVisible = true;
    bool mEnabled = true;
    bool mChecked = false;
    bool mOwnsKey = true;
    TextCommands mTextCommand = TextCommands::None;
    MenuItem* mParent = nullptr;
    std::vector<MenuItem*> mChildren;
    QAction* mAction;
    QMenu* mMenu = nullptr;
};

// The framework's item classes that the menus use like plain items.
class DesktopApplicationMenuItem : public MenuItem {};
class DesktopPreferencesMenuItem : public MenuItem {};
// Quits through the application's handler of its name, else by closing every
// open window, hidden ones included (each may refuse), and ending the event
// loop once none is left.
class DesktopQuitMenuItem : public MenuItem {
public:
    bool Event_MenuItemSelected() override;
    bool ActsByItself() const override { return true; }
};

class DesktopMenuBar : public MenuItem {
public:
    DesktopMenuBar();
    ~DesktopMenuBar() override;

    // The application object's bar: document windows without a bar of their
    // own show it. Null while none is set.
    static DesktopMenuBar* ApplicationMenuBar();
    static void SetApplicationMenuBar(DesktopMenuBar* bar);

    // Shows the bar in a window, in a QMenuBar of its own that follows later changes.
    void InstallInto(QMainWindow* window);

    // The menu that lists the open document windows below its own items.
    void SetWindowListMenu(MenuItem* menu) { mWindowList = menu; }

    // Selects the bar: enabling, the items' events, the application's
    // handler, then the frontmost window's MenuBarSelected.
    void Refresh();

    // Selects the bar of the frontmost window (else the application's);
    // the form layer calls it when the frontmost window changes.
    static void FrontmostWindowChanged();

private:
    friend class MenuItem;
    void RebuildBars();
    void ResolveKeys();
    void FillWindowList();

    std::vector<QPointer<QMenuBar>> mBars;
    QPointer<MenuItem> mWindowList;
    std::vector<QPointer<QAction>> mWindowActions;
    bool mRefreshing = false;
};

// The application object's menu handlers, by item name (ignoring letter case).
using MenuHandler = std::function<bool()>;
void AddApplicationMenuHandler(const QString& name, MenuHandler handler);
void RemoveApplicationMenuHandler(const QString& name);
bool HasApplicationMenuHandler(const QString& name);
// Runs the handler; false when there is none or it did not handle the command.
bool RunApplicationMenuHandler(const QString& name);
// The application object's menu-bar-selected event.
void SetApplicationMenuBarSelectedHandler(std::function<void()> handler);

} // namespace Platform
