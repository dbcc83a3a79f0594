#pragma once
// A window of the application: document window, modal dialog, sheet or
// floating window, written as a form of controls at absolute places.
//
// A window is made in two phases: Create constructs the object and builds it
// (the subclass's CreateControls lays out the form and binds its handlers);
// Show or ShowModal opens it: every control's Opening runs, in creation order,
// then the window's own Opening, then it is shown. A control added to an open
// window opens at once. Sizes are those of the content area, without menu bar
// and toolbar.

#include "platform/forms/DesktopControl.h"
#include "platform/forms/DesktopMenuBar.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QEventLoop;

namespace Platform {

class DesktopButton;
class Timer;

class DesktopWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class Types : std::int64_t {
        Document = 0,
        MovableModal = 1,
        ModalDialog = 2,
        Floating = 3,
        Sheet = 8,
    };
    enum class Locations : std::int64_t {
        Default = 0,
        ParentWindow = 1,
        MainScreen = 2,
        ParentWindowScreen = 3,
    };

    explicit DesktopWindow(QWidget* parent = nullptr);
    ~DesktopWindow() override;

    // Constructs and builds a window of class T.
    template <class T, class... Args>
    static T* Create(Args&&... args)
    {
        T* window = new T(std::forward<Args>(args)...);
        window->Build();
        return window;
    }

    // Runs CreateControls once; Show and ShowModal build a window not yet built.
    void Build();
    bool IsBuilt() const { return mBuilt; }
    bool IsOpen() const { return mOpen; }
    bool IsClosed() const { return mClosed; }

    void Show();
    // Shows the window modal over parent (window-modal), or over the whole
    // application without one, and returns when the window has closed.
    void ShowModal(DesktopWindow* parent = nullptr);
    void Close() { close(); }

    QString Title() const { return windowTitle(); }
    void SetTitle(const QString& title) { setWindowTitle(title); }
    Types Type() const { return mType; }
    void SetType(Types type);
    bool Resizeable() const { return mResizeable; }
    void SetResizeable(bool v);
    bool HasCloseButton() const { return mHasCloseButton; }
    void SetHasCloseButton(bool v);
    bool HasMinimizeButton() const { return mHasMinimizeButton; }
    void SetHasMinimizeButton(bool v);
    bool HasMaximizeButton() const { return mHasMaximizeButton; }
    void SetHasMaximizeButton(bool v);
    Locations DefaultLocation() const { return mLocation; }
    void SetDefaultLocation(Locations v) { mLocation = v; }

    // The window's frame on the screen, with the window manager's decoration.
    // Until the window is first shown its decoration is not known: that of a
    // shown window (its parent's first) stands in, so that the frame it will
    // have can be kept on the screen before it is shown.
    QRect FrameOnScreen() const;

    // Content-area geometry; Left and Top on the screen.
    std::int64_t Left() const;
    std::int64_t Top() const;
    void SetLeft(std::int64_t left);
    void SetTop(std::int64_t top);
    std::int64_t Width() const;
    std::int64_t Height() const;
    void SetWidth(std::int64_t w) { SetContentSize(w, Height()); }
    void SetHeight(std::int64_t h) { SetContentSize(Width(), h); }
    void SetContentSize(std::int64_t width, std::int64_t height);
    std::int64_t MinimumWidth() const { return mMinimum.width(); }
    std::int64_t MinimumHeight() const { return mMinimum.height(); }
    std::int64_t MaximumWidth() const { return mMaximum.width(); }
    std::int64_t MaximumHeight() const { return mMaximum.height(); }
    void SetMinimumSize(std::int64_t width, std::int64_t height);
    void SetMaximumSize(std::int64_t width, std::int64_t height);
    QWidget* ContentArea() const { return mContent; }

    ColorGroup BackgroundColor() const { return mBackground; }
    void SetBackgroundColor(const ColorGroup& color);

    // Controls: added in creation order, found by name (and index for control sets).
    void AddControl(DesktopControl* control);
    void AddControl(Timer* timer);
    std::int64_t ControlCount() const { return static_cast<std::int64_t>(mControls.size()); }
    QObject* ControlAt(std::int64_t position) const;
    QObject* ControlObject(const QString& name, std::int64_t index = -1) const;
    template <class T>
    T* Control(const QString& name, std::int64_t index = -1) const
    {
        return dynamic_cast<T*>(ControlObject(name, index));
    }
    // The keyboard focus order: every widget of the window that can take the
    // focus, a control before its own controls, and the controls of one holder
    // (the window, a container, a page) by their tab indexes, in creation order
    // among equal ones. Tab and Shift+Tab move through its tab stops forwards
    // and backwards, skipping what is hidden or disabled at that moment; the
    // window applies it when it opens, so no form orders its focus itself.
    std::vector<QWidget*> TabChain() const;

    // Raises AppearanceChanged when the palette turned from light to dark or back.
    void PaletteChanged();

    // Open windows, front to back: a window comes to the front when it is shown
    // or activated and leaves the list when it closes.
    static std::vector<DesktopWindow*> Windows();
    // The frontmost shown window that is not a floating one, or null.
    static DesktopWindow* FrontmostWindow();

    // Set while the application closes its windows to quit; a window's
    // CancelClosing is told so.
    static bool ApplicationQuitting();
    static void SetApplicationQuitting(bool quitting);
    // Told as an open window is asked to close, before it may refuse, and
    // once it has answered (closed or not), so that the application can hold
    // what must wait for the outcome. Empty functions tell nothing.
    struct CloseObserver {
        std::function<void(DesktopWindow*)> Asked;
        std::function<void(DesktopWindow*, bool closed)> Answered;
    };
    static void SetCloseObserver(CloseObserver observer);

    DesktopButton* DefaultButton() const;
    DesktopButton* CancelButton() const;

    // The window's menu bar. A document window opened without one shows the
    // application's bar. Installing a bar keeps the content size.
    DesktopMenuBar* MenuBar() const { return mMenuBar; }
    void SetMenuBar(DesktopMenuBar* bar);
    // A tool window shows no menu bar; the keys of the application bar's
    // commands of these names still act in it.
    void SetToolWindow(const QStringList& keptCommands);
    bool IsToolWindow() const { return mToolWindow; }

    // Menu handlers by item name (ignoring letter case); a handler returns
    // true when it handled the command.
    void AddMenuHandler(const QString& name, std::function<bool()> handler);
    void RemoveMenuHandler(const QString& name);
    bool HasMenuHandler(const QString& name) const;
    // False when there is no handler or it did not handle the command.
    bool RunMenuHandler(const QString& name);

    void Minimize() { showMinimized(); }
    void Maximize() { showMaximized(); }
    bool IsMinimized() const { return isMinimized(); }
    // Left out of the Window menu's list of open windows.
    bool ExcludedFromWindowMenu() const { return mExcludedFromWindowMenu; }
    void SetExcludedFromWindowMenu(bool v) { mExcludedFromWindowMenu = v; }

signals:
    void Opening();
    void Closing();
    void Activated();
    void Deactivated();
    void Resized();
    void Moved();
    void AppearanceChanged();
    // The menu bar was selected while this window was frontmost.
    void MenuBarSelected();

protected:
    // The form: creates the controls, applies their design properties and binds
    // the handlers. Runs once, from Build.
    virtual void CreateControls() {}
    // True keeps the window open.
    virtual bool CancelClosing(bool appQuitting) { return false; }

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    struct Entry {
        QPointer<QObject> object;
        DesktopControl* control;
    };
    void Open();
    void ApplyTabOrder();
    void ApplyFlags();
    void MoveToFront();
    void LeaveWindowList();
    void ApplySizeLimits();
    void Place();
    void RefreshAppearance();
    QSize ChromeSize();
    DesktopButton* FindButton(bool wantDefault) const;

    QWidget* mContent;
    std::vector<Entry> mControls;
    Types mType = Types::Document;
    Locations mLocation = Locations::Default;
    bool mResizeable = true;
    bool mHasCloseButton = true;
    bool mHasMinimizeButton = true;
    bool mHasMaximizeButton = true;
    bool mBuilt = false;
    bool mBuilding = false;
    bool mOpen = false;
    bool mClosed = false;
    bool mPlaced = false;
    bool mDark = false;
    ColorGroup mBackground;
    QSize mMinimum{0, 0};
    QSize mMaximum{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    QEventLoop* mModalLoop = nullptr;
    QPointer<DesktopMenuBar> mMenuBar;
    std::vector<std::pair<QString, std::function<bool()>>> mMenuHandlers;
    bool mExcludedFromWindowMenu = false;
    bool mToolWindow = false;
    QStringList mKeptCommands;
};

} // namespace Platform
