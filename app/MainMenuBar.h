#pragma once
// The application's one menu bar. Items are QActions found by name; the
// top-level menus are shared by every window that installs the bar. A chosen
// item runs the handler registered under its name by the frontmost window,
// else the one of the application; an auto-enabled item is enabled exactly
// while one of them has a handler.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace Platform {
class DesktopWindow;
}

class MainMenuBar : public QObject {
    Q_OBJECT
public:
    // The single bar, built on first use.
    static MainMenuBar& Instance();
    // Whether the single bar has been built yet.
    static bool Exists();

    // The item of that name anywhere in the bar (titles and separators too); null when none is.
    QAction* Item(const QString& name) const;
    // The menu of a title or submenu item; null when the item has none.
    QMenu* Menu(const QString& name) const;
    // The top-level titles in bar order.
    std::vector<QAction*> TopLevelItems() const;

    // Builders' tools, also for menus added later.
    QAction* AddTopLevel(const QString& name, const QString& caption);
    // Inserts a title right after the top-level item named after (appended when none is).
    QAction* InsertTopLevelAfter(const QString& after, const QString& name, const QString& caption);
    QAction* AddItem(const QString& parentName, const QString& name, const QString& caption,
                     const QString& shortcut = QString(), bool autoEnabled = true);
    // Takes the item out of its menu.
    void Close(const QString& name);

    // Shows the bar in a window; the window's bar follows later changes.
    void InstallInto(QMainWindow* window);

    // Enables each auto-enabled item by whether a handler exists for it now.
    void UpdateEnabled();
    // Runs the handler for the item: the frontmost window's, then the
    // application's; false when none handled it.
    bool Dispatch(const QString& name);

    // Shortcut text ("Cmd+Shift+S") to a key sequence text ("Ctrl+Shift+S").
    static QString KeySequenceText(const QString& shortcut);

    // Called when a menu of the bar is about to be shown.
    static void SetMenuBarSelectedHandler(std::function<void()> handler);

protected:
    MainMenuBar();
    void FileMenu();
    void EditMenu();
    void SymbologiesMenu();
    void AdvancedMenu();
    void WindowMenu();
    void HelpMenu();

private:
    QAction* MakeItem(const QString& name, const QString& caption, const QString& shortcut, bool autoEnabled,
                      QMenu* owner);
    void Rebuild();
    void MenuAboutToShow();

    std::vector<QAction*> mTopLevel;
    std::vector<QPointer<QMenuBar>> mBars;
};

// Menu handlers by item name, for the application object and each window.
namespace MenuHandlers {
using Handler = std::function<bool()>;
// The owner is a window, or null for the application.
void Register(QObject* owner, const QString& name, Handler handler);
void Unregister(QObject* owner, const QString& name);
// Drops every handler of the owner.
void UnregisterAll(QObject* owner);
bool Has(QObject* owner, const QString& name);
// Runs the owner's handler; false when it has none or it did not handle the item.
bool Run(QObject* owner, const QString& name);
} // namespace MenuHandlers
