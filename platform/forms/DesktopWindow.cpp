/*
 * Runs a top-level window, whose controls live in a separate content widget, from building through
 * showing, modal running and closing. Show opens the window, which builds its controls once, then
 * places it and puts it at the head of a shared front-to-back list; an accepted close or
 * destruction takes it out again. Flags, size limits and content size depend on one another, so
 * the setters reapply what their value touches. The window also finds the default and cancel
 * buttons for the keyboard, passes palette changes on to its controls and works out its own Tab
 * order.
 */
#include "platform/forms/DesktopWindow.h"

#include "platform/Errors.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopControlGroup.h"
#include "platform/forms/DesktopMenuBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMargins>
#include <QScopeGuard>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

namespace Platform {

namespace {

// The content area: applies the edge locks of its controls when it is resized.
class ContentWidget : public QWidget {
public:
    explicit ContentWidget(DesktopWindow* window) : QWidget(window), mWindow(window) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The locks come before the signal, so a Resized handler finds the controls already laid
        // out for the new size.
        ApplyChildLocks(this);
        emit mWindow->Resized();
    }

private:
    DesktopWindow* mWindow;
};

// The application palette's change reaches the application object, not every
// widget: pass it on to every window.
class PaletteWatcher : public QObject {
public:
    static void Install()
    {
        // One watcher serves the application, which owns it. Without an application object nothing
        // is installed, and the next call tries again.
        static PaletteWatcher* watcher = nullptr;
        if (!watcher && qApp) {
            watcher = new PaletteWatcher;
            watcher->setParent(qApp);
            qApp->installEventFilter(watcher);
        }
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == qApp && event->type() == QEvent::ApplicationPaletteChange) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* window = qobject_cast<DesktopWindow*>(widget)) {
                    window->PaletteChanged();
                }
            }
        }
        // The event is watched, not consumed: false lets it go on to the application object.
        return false;
    }
};

constexpr std::int64_t kMaxSize = QWIDGETSIZE_MAX;

// Clamps before narrowing, so a 64-bit value cannot wrap: -5 becomes 0 and 5,000,000,000 becomes
// kMaxSize.
int ClampSize(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, kMaxSize));
}

// Ordered front to back. An entry turns null when its window is destroyed, so readers must check
// each one.
std::vector<QPointer<DesktopWindow>>& WindowList()
{
    static std::vector<QPointer<DesktopWindow>> windows;
    return windows;
}

// Handed to CancelClosing at each close request, so that a window can tell quitting from an
// ordinary close.
bool sApplicationQuitting = false;

DesktopWindow::CloseObserver& Observer()
{
    static DesktopWindow::CloseObserver observer;
    return observer;
}

// Keeps negative values, unlike ClampSize: a move may go left or up.
int ClampPosition(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, -kMaxSize, kMaxSize));
}

// The window manager's decoration around a top-level window, as far as it is known.
QMargins DecorationOf(const QWidget* window)
{
    // QRect's right and bottom are the last pixel inside, for both rectangles, so the differences
    // are true margins. A frame from x = 10 to 109 around an inner area from 12 to 107 gives 2 on
    // each side. Without a known decoration both rectangles agree and the margins are null.
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// A shown window whose decoration is known, its parent first, or null.
const QWidget* DecoratedStandIn(const DesktopWindow* window)
{
    const auto decorated = [window](const QWidget* other) {
        return other && other != window && other->isVisible() && !DecorationOf(other).isNull();
    };
    if (const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        decorated(parent)) {
        return parent;
    }
    for (const DesktopWindow* other : DesktopWindow::Windows()) {
        // A floating window is passed over here, though a floating parent is accepted above.
        if (other->Type() != DesktopWindow::Types::Floating && decorated(other)) {
            return other;
        }
    }
    return nullptr;
}

} // namespace

// ApplyFlags comes last because, for a window that is not resizeable, it fixes the content at the
// size it has by then, here 600 by 400.
DesktopWindow::DesktopWindow(QWidget* parent) : QMainWindow(parent), mContent(new ContentWidget(this))
{
    // An accepted close also deletes the window, so code that runs across a close holds a QPointer
    // to it.
    setAttribute(Qt::WA_DeleteOnClose);
    mDark = Appearance::IsDarkMode();
    PaletteWatcher::Install();
    setCentralWidget(mContent);
    mContent->resize(600, 400);
    ApplyFlags();
}

DesktopWindow::~DesktopWindow()
{
    LeaveWindowList();
    // A window can be destroyed without a close event; the loop in ShowModal would then have
    // nothing to end it.
    if (mModalLoop) {
        mModalLoop->quit();
    }
}

void DesktopWindow::Build()
{
    // mBuilding stops CreateControls from starting itself again, for instance when it calls Open;
    // mBuilt keeps later calls from building twice.
    if (mBuilt || mBuilding) {
        return;
    }
    mBuilding = true;
    CreateControls();
    mBuilding = false;
    mBuilt = true;
}

void DesktopWindow::Open()
{
    Build();
    if (mOpen) {
        return;
    }
    // Set before any handler runs, so a nested Open returns early and AddControl knows that it
    // must open new controls itself.
    mOpen = true;
    if (DesktopMenuBar* bar = DesktopMenuBar::ApplicationMenuBar(); bar && !mMenuBar && mType == Types::Document) {
        // A tool window shows no menu bar. The actions of its kept commands are added to the
        // window instead, which lets their shortcuts work there; names that the bar does not know
        // are skipped.
        if (!mToolWindow) {
            SetMenuBar(bar);
        } else {
            for (const QString& name : mKeptCommands) {
                if (MenuItem* item = bar->Lookup(name)) {
                    addAction(item->Action());
                }
            }
        }
    }
    // Controls added by an Opening handler open at once (AddControl).
    for (std::size_t i = 0; i < mControls.size(); ++i) {
        // Reached by index because opening a control may add others and reallocate mControls,
        // which would invalidate an iterator. Timers have no control and are passed over.
        if (DesktopControl* control = mControls[i].control; control && mControls[i].object) {
            control->Open();
        }
    }
    emit Opening();
    // Comes after the Opening handlers, since they may add controls or change tab indexes.
    ApplyTabOrder();
}

void DesktopWindow::Place()
{
    // Placing happens once. SetLeft and SetTop set mPlaced as well, so a position chosen in code
    // before the first Show is kept.
    if (mPlaced) {
        return;
    }
    mPlaced = true;
    QWidget* parent = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (parent && (mLocation == Locations::ParentWindow || mType == Types::Sheet)) {
        area = parent->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // A document window with the default location is not moved here; its position is left to the
    // window system.
    if (mLocation != Locations::Default || mType != Types::Document) {
        if (area.isValid()) {
            QRect frame = frameGeometry();
            frame.moveCenter(area.center());
            // Kept on the screen with its decoration, its title bar first when
            // it is larger than the screen.
            if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
                const QRect available = screen->availableGeometry();
                frame.setSize(FrameOnScreen().size());
                // The outer max wins, so an oversized frame keeps its left edge visible. With an
                // available area from 0 to 1919 and a frame 2000 wide, the right-hand limit is -81
                // and max brings it back to 0. The next line does the same for the top, where the
                // title bar is.
                frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() - frame.width())));
                frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height())));
            }
            move(frame.topLeft());
        }
    }
}

QRect DesktopWindow::FrameOnScreen() const
{
    QRect frame = frameGeometry();
    if (isVisible() || !isWindow() || windowFlags().testFlag(Qt::FramelessWindowHint)) {
        return frame;
    }
    if (const QWidget* standIn = DecoratedStandIn(this); standIn && DecorationOf(this).isNull()) {
        frame.setSize(frame.size().grownBy(DecorationOf(standIn)));
    }
    return frame;
}

void DesktopWindow::Show()
{
    Open();
    // An Opening handler may have closed the window; it must not be shown after that.
    if (mClosed) {
        return;
    }
    // The frame's size limits are settled before the window manager first
    // sees the window, and before it is placed by its size.
    if (QLayout* frame = layout()) {
        frame->activate();
    }
    Place();
    show();
    raise();
    activateWindow();
    // The list is updated here without waiting for an ActivationChange event.
    MoveToFront();
}

void DesktopWindow::LeaveWindowList()
{
    auto& list = WindowList();
    // Null entries of destroyed windows are swept out along with this one. If there is nothing to
    // remove, no menu bar update is queued.
    const auto end =
        std::remove_if(list.begin(), list.end(), [this](const QPointer<DesktopWindow>& w) { return !w || w == this; });
    if (end == list.end()) {
        return;
    }
    list.erase(end, list.end());
    // The window may be half destroyed: select the menu bar once it has gone.
    if (qApp) {
        QMetaObject::invokeMethod(
            qApp, [] { DesktopMenuBar::FrontmostWindowChanged(); }, Qt::QueuedConnection);
    }
}

void DesktopWindow::MoveToFront()
{
    // A closed window can still receive an activation event before it is deleted, and must not get
    // back into the list.
    if (mClosed) {
        return;
    }
    // Has to be read before LeaveWindowList takes the window out.
    const bool alreadyFront = !WindowList().empty() && WindowList().front() == this;
    LeaveWindowList();
    WindowList().insert(WindowList().begin(), this);
    if (!alreadyFront) {
        DesktopMenuBar::FrontmostWindowChanged();
    }
}

void DesktopWindow::SetMenuBar(DesktopMenuBar* bar)
{
    if (bar == mMenuBar) {
        return;
    }
    // The bar takes height from the window. Restoring the content size afterwards makes the outer
    // window grow or shrink instead of the content.
    const QSize content = mContent->size();
    mMenuBar = bar;
    if (bar) {
        bar->InstallInto(this);
    } else if (QWidget* old = menuWidget()) {
        setMenuWidget(nullptr);
        // Deletion is deferred, so code of the old bar that is still running can return first.
        old->deleteLater();
    }
    SetContentSize(content.width(), content.height());
}

void DesktopWindow::SetToolWindow(const QStringList& keptCommands)
{
    // Open reads both values when it deals with the menu bar, so they have to be set before it; a
    // later call adds no actions.
    mToolWindow = true;
    mKeptCommands = keptCommands;
}

void DesktopWindow::AddMenuHandler(const QString& name, std::function<bool()> handler)
{
    // Keeps one handler per name, compared without regard to case: a new one replaces the old. An
    // empty function may be stored but counts as no handler when looked up.
    RemoveMenuHandler(name);
    mMenuHandlers.emplace_back(name, std::move(handler));
}

void DesktopWindow::RemoveMenuHandler(const QString& name)
{
    std::erase_if(mMenuHandlers,
                  [&name](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

bool DesktopWindow::HasMenuHandler(const QString& name) const
{
    return std::any_of(mMenuHandlers.begin(), mMenuHandlers.end(), [&name](const auto& entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0 && entry.second;
    });
}

// Returns the handler's own answer. False can also mean that there is no handler; HasMenuHandler
// tells the two apart.
bool DesktopWindow::RunMenuHandler(const QString& name)
{
    for (const auto& entry : mMenuHandlers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0 && entry.second) {
            const auto handler = entry.second; // the handler may replace itself
            return handler();
        }
    }
    return false;
}

// Returns a fresh list, front to back, so a caller's loop survives windows moving or leaving the
// shared list. The pointers in it are plain and do not turn null.
std::vector<DesktopWindow*> DesktopWindow::Windows()
{
    std::vector<DesktopWindow*> windows;
    for (const QPointer<DesktopWindow>& window : WindowList()) {
        if (window && !window->mClosed) {
            windows.push_back(window);
        }
    }
    return windows;
}

DesktopWindow* DesktopWindow::FrontmostWindow()
{
    for (DesktopWindow* window : Windows()) {
        if (window->isVisible() && window->mType != Types::Floating) {
            return window;
        }
    }
    return nullptr;
}

bool DesktopWindow::ApplicationQuitting()
{
    return sApplicationQuitting;
}

void DesktopWindow::SetApplicationQuitting(bool quitting)
{
    sApplicationQuitting = quitting;
}

void DesktopWindow::SetCloseObserver(CloseObserver observer)
{
    Observer() = std::move(observer);
}

void DesktopWindow::ShowModal(DesktopWindow* parent)
{
    // Built before the parent and flags are settled, so changes that CreateControls makes to the
    // type or buttons are taken into account.
    Build();
    if (parent) {
        // Changing the parent hides the window. Modality is set while it is hidden because Qt
        // applies it when a window is next shown.
        setParent(parent, windowFlags());
        ApplyFlags();
        setWindowModality(Qt::WindowModal);
    } else {
        setWindowModality(Qt::ApplicationModal);
    }
    // The window may be deleted while the loop runs, so its members are touched afterwards only if
    // self is still set.
    QPointer<DesktopWindow> self(this);
    QEventLoop loop;
    mModalLoop = &loop;
    Show();
    // An Opening handler may have closed or deleted the window already; the loop would then start
    // with nothing left to quit it.
    if (self && !mClosed && isVisible()) {
        loop.exec(QEventLoop::DialogExec);
    }
    if (self) {
        // The loop is a local variable, so the pointer must not outlast this call, or a later
        // close would use a dead loop.
        mModalLoop = nullptr;
    }
}

void DesktopWindow::SetType(Types type)
{
    mType = type;
    ApplyFlags();
}

void DesktopWindow::SetResizeable(bool v)
{
    mResizeable = v;
    ApplyFlags();
}

void DesktopWindow::SetHasCloseButton(bool v)
{
    mHasCloseButton = v;
    ApplyFlags();
}

void DesktopWindow::SetHasMinimizeButton(bool v)
{
    mHasMinimizeButton = v;
    ApplyFlags();
}

void DesktopWindow::SetHasMaximizeButton(bool v)
{
    mHasMaximizeButton = v;
    ApplyFlags();
}

// Rebuilds the complete set of flags from the type and button fields, so the setters can be called
// in any order.
void DesktopWindow::ApplyFlags()
{
    Qt::WindowFlags flags;
    switch (mType) {
    case Types::Document: flags = Qt::Window; break;
    case Types::Floating: flags = Qt::Tool; break;
    case Types::MovableModal:
    case Types::ModalDialog:
    case Types::Sheet: flags = Qt::Dialog; break;
    }
    // Turns off the default window hints, so the title and buttons are those asked for below.
    flags |= Qt::CustomizeWindowHint;
    // A sheet is a window-modal dialog with a title bar, so that the window
    // manager frames it apart from its window and lets the user move it.
    if (mType != Types::ModalDialog) {
        flags |= Qt::WindowTitleHint;
    }
    if (mHasCloseButton) {
        flags |= Qt::WindowCloseButtonHint;
    }
    if (mHasMinimizeButton && mType == Types::Document) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    // Depends on mResizeable too, which is why SetResizeable reapplies the flags. Other types than
    // Document get neither this button nor the minimise button, whatever the fields say.
    if (mHasMaximizeButton && mResizeable && mType == Types::Document) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    // Read first because setWindowFlags hides a shown window, which then has to be shown again.
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    ApplySizeLimits();
    if (wasVisible) {
        show();
    }
}

// Gives the space the menu bar and toolbars need around the content. Size hints are used because
// the layout may not have run yet. A menu bar of 24 and one top toolbar of 36 add 60 to the height
// and nothing to the width.
QSize DesktopWindow::ChromeSize()
{
    int extraHeight = 0;
    int extraWidth = 0;
    if (QWidget* bar = menuWidget(); bar && !bar->isHidden()) {
        extraHeight += bar->sizeHint().height();
    }
    for (QToolBar* toolbar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        // Before the window is shown its toolbars count as hidden as well; those hidden by an
        // explicit call are the ones to leave out.
        if (toolbar->isHidden() && toolbar->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            continue;
        }
        const Qt::ToolBarArea area = toolBarArea(toolbar);
        if (area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea) {
            extraHeight += toolbar->sizeHint().height();
        } else if (area != Qt::NoToolBarArea) {
            extraWidth += toolbar->sizeHint().width();
        }
    }
    return {extraWidth, extraHeight};
}

// Left and Top give the content's place on the screen, without title bar, menu bar or toolbars,
// while move and pos work on the outer frame.
std::int64_t DesktopWindow::Left() const
{
    return mContent->mapToGlobal(QPoint(0, 0)).x();
}

std::int64_t DesktopWindow::Top() const
{
    return mContent->mapToGlobal(QPoint(0, 0)).y();
}

void DesktopWindow::SetLeft(std::int64_t left)
{
    mPlaced = true;
    // Moves by the difference, so the offset between frame and content need not be known. With the
    // frame at 100 and the content at 105, a left of 50 moves the frame to 100 + (50 - 105) = 45.
    move(pos().x() + ClampPosition(left - Left()), pos().y());
}

void DesktopWindow::SetTop(std::int64_t top)
{
    mPlaced = true;
    move(pos().x(), pos().y() + ClampPosition(top - Top()));
}

std::int64_t DesktopWindow::Width() const
{
    return mContent->width();
}

std::int64_t DesktopWindow::Height() const
{
    return mContent->height();
}

void DesktopWindow::SetContentSize(std::int64_t width, std::int64_t height)
{
    const QSize content(ClampSize(width), ClampSize(height));
    // The old fixed size has to give way first, since resize stays within a widget's minimum and
    // maximum.
    if (!mResizeable) {
        // A fixed size holds the user, not the code.
        mContent->setFixedSize(content);
    }
    mContent->resize(content);
    // Must follow the resize: for a fixed window it pins the content at its current size.
    ApplySizeLimits();
    // The outer size is the content plus the bars: 600 by 400 with a menu bar of 24 makes 600 by
    // 424.
    resize(content + ChromeSize());
    // Set again directly, so that Width and Height answer with the new size even if the window's
    // layout has changed the content or not run yet.
    mContent->resize(content);
    // A hidden widget gets its resize event only when it is shown, so the locks are applied here
    // at once.
    ApplyChildLocks(mContent);
}

void DesktopWindow::SetMinimumSize(std::int64_t width, std::int64_t height)
{
    // On a window that is not resizeable the value is stored and takes effect when resizing is
    // turned on. The maximum works the same way.
    mMinimum = QSize(ClampSize(width), ClampSize(height));
    ApplySizeLimits();
}

void DesktopWindow::SetMaximumSize(std::int64_t width, std::int64_t height)
{
    mMaximum = QSize(ClampSize(width), ClampSize(height));
    ApplySizeLimits();
}

void DesktopWindow::ApplySizeLimits()
{
    if (mResizeable) {
        mContent->setMinimumSize(mMinimum);
        mContent->setMaximumSize(mMaximum);
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Takes whatever size the content has now, so the wanted size must be set before this
        // call.
        mContent->setFixedSize(mContent->size());
        // The frame is fixed too: a window manager then offers neither
        // resizing nor maximising, whatever buttons it draws of its own.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
}

void DesktopWindow::SetBackgroundColor(const ColorGroup& color)
{
    // Kept so that PaletteChanged and RefreshAppearance can apply it again. An invalid colour
    // turns the fill off and puts back the application's own window colour.
    mBackground = color;
    mContent->setAutoFillBackground(color.IsValid());
    QPalette palette = mContent->palette();
    palette.setColor(QPalette::Window,
                     color.IsValid() ? color.Value() : QGuiApplication::palette().color(QPalette::Window));
    mContent->setPalette(palette);
}

void DesktopWindow::AddControl(DesktopControl* control)
{
    QWidget* widget = AdoptControl(control, mContent);
    mControls.push_back({widget, control});
    // Qt keeps a child added to a parent that is already shown hidden until it is told to show.
    if (control->Visible()) {
        widget->setVisible(true);
    }
    // Open has already gone through the controls or is doing so, hence a late one is opened here
    // and the tab order redone.
    if (mOpen) {
        control->Open();
        ApplyTabOrder();
    }
}

void DesktopWindow::AddControl(Timer* timer)
{
    if (!timer) {
        throw NilObjectException(QStringLiteral("No timer to add."));
    }
    // The window becomes the timer's owner. The entry has no control, so opening skips it, and
    // closeEvent finds it by its type.
    timer->setParent(this);
    mControls.push_back({timer, nullptr});
}

QObject* DesktopWindow::ControlAt(std::int64_t position) const
{
    // Positions start at 0 and count timers as well as controls.
    if (position < 0 || position >= ControlCount()) {
        throw OutOfBoundsException();
    }
    return mControls[static_cast<std::size_t>(position)].object;
}

QObject* DesktopWindow::ControlObject(const QString& name, std::int64_t index) const
{
    for (const Entry& entry : mControls) {
        if (!entry.object || entry.object->objectName().compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        // Tells apart controls that share a name. A timer has no index of its own and is found
        // with -1.
        const std::int64_t entryIndex = entry.control ? entry.control->Index() : -1;
        if (entryIndex == index) {
            return entry.object;
        }
    }
    return nullptr;
}

DesktopButton* DesktopWindow::FindButton(bool wantDefault) const
{
    // The search goes through nested widgets too, so a button inside a group counts. The first
    // match wins.
    for (DesktopButton* button : mContent->findChildren<DesktopButton*>()) {
        if (wantDefault ? button->Default() : button->Cancel()) {
            return button;
        }
    }
    return nullptr;
}

DesktopButton* DesktopWindow::DefaultButton() const
{
    return FindButton(true);
}

DesktopButton* DesktopWindow::CancelButton() const
{
    return FindButton(false);
}

void DesktopWindow::keyPressEvent(QKeyEvent* event)
{
    // The Enter key of the number pad carries KeypadModifier, so that one modifier is let through.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        DesktopButton* button = nullptr;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            button = DefaultButton();
        } else if (event->key() == Qt::Key_Escape) {
            button = CancelButton();
        }
        if (button) {
            if (button->isEnabled() && button->isVisibleTo(this)) {
                button->Press();
            }
            // The key is used up even when the button is disabled or hidden, so it does not travel
            // on to a parent.
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void DesktopWindow::closeEvent(QCloseEvent* event)
{
    // A second close request, for instance from a Closing handler, is accepted without asking
    // again.
    if (mClosed) {
        event->accept();
        return;
    }
    // The observer as it was when asked is told the answer, whatever the
    // window does meanwhile.
    const CloseObserver observer = Observer();
    if (observer.Asked) observer.Asked(this);
    bool closed = false;
    const QPointer<DesktopWindow> self(this);
    // Runs on both ways out below, after a refusal with closed still false. The window may be
    // deleted by then, in which case the observer is given null.
    const auto answered = qScopeGuard([&] {
        if (observer.Answered) observer.Answered(self, closed);
    });
    // A refusal leaves the window list, the timers and mClosed untouched.
    if (CancelClosing(sApplicationQuitting)) {
        event->ignore();
        return;
    }
    closed = true;
    // Set before the Closing signal, so that its handlers already meet a closed window: Windows
    // leaves it out and MoveToFront ignores it.
    mClosed = true;
    LeaveWindowList();
    // Timers of a closed window fire no more.
    for (const Entry& entry : mControls) {
        if (auto* timer = qobject_cast<Timer*>(entry.object.data())) {
            timer->SetRunMode(Timer::RunModes::Off);
        }
    }
    emit Closing();
    event->accept();
    // Comes after the Closing handlers, so they have finished before ShowModal returns to its
    // caller.
    if (mModalLoop) {
        mModalLoop->quit();
    }
}

void DesktopWindow::PaletteChanged()
{
    // The appearance changes when the palette turns from light to dark or back.
    if (Appearance::IsDarkMode() != mDark) {
        // Flipped before the refresh, so a palette event caused by it, or the same change reported
        // by both PaletteWatcher and changeEvent, does not start a second full refresh.
        mDark = !mDark;
        RefreshAppearance();
        return;
    }
    // Within one appearance, colours taken from the palette still follow it.
    if (mBackground.IsValid()) {
        SetBackgroundColor(mBackground);
    }
    for (QWidget* widget : mContent->findChildren<QWidget*>()) {
        if (DesktopControl* control = AsControl(widget)) {
            control->RefreshColors();
        }
    }
}

void DesktopWindow::RefreshAppearance()
{
    if (mBackground.IsValid()) {
        SetBackgroundColor(mBackground);
    }
    for (QWidget* widget : mContent->findChildren<QWidget*>()) {
        if (DesktopControl* control = AsControl(widget)) {
            control->RefreshAppearance();
        }
    }
    // A window class may implement the handler interface or not; the cast finds out at run time.
    // The controls are refreshed first, so the handler and the signal's receivers see them in the
    // new appearance.
    if (auto* handler = dynamic_cast<AppearanceChangedHandler*>(this)) {
        handler->AppearanceChanged();
    }
    emit AppearanceChanged();
}

void DesktopWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) {
        PaletteChanged();
    } else if (event->type() == QEvent::WindowStateChange && isMinimized() && mType != Types::Document &&
               mType != Types::Floating) {
        // A modal window has no minimise button, but some window managers
        // minimise it all the same and leave its owner blocked with nothing
        // on screen: it comes straight back.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again because the call runs later, when the window may have been
                // restored already. The queued call is dropped if the window is destroyed first.
                if (isMinimized()) {
                    showNormal();
                    raise();
                    activateWindow();
                }
            },
            Qt::QueuedConnection);
    } else if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            MoveToFront();
            emit Activated();
        } else {
            emit Deactivated();
        }
    }
}

void DesktopWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    emit Moved();
}

} // namespace Platform

namespace {

// Can take the focus from the Tab key now.
bool TakesTabFocus(const QWidget* widget, const QWidget* window)
{
    // A widget with a focus proxy is passed over because the focus would land on the proxy.
    // Visibility is judged relative to the window, so this also works before the window is shown.
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() && widget->isEnabled() &&
           widget->isVisibleTo(window);
}

// A control that is no tab stop itself and holds no controls (a segmented
// button's segments): nothing inside it is one either.
bool ClosedToTab(const QWidget* widget)
{
    Platform::DesktopControl* control = Platform::AsControl(const_cast<QWidget*>(widget));
    return control && !dynamic_cast<Platform::DesktopControlGroup*>(control) &&
           (widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus;
}

// The child widgets of holder, the controls among them by their tab indexes
// in the places the controls take in creation order; other widgets keep theirs.
void CollectTabChain(const QWidget* holder, std::vector<QWidget*>& chain)
{
    std::vector<QWidget*> children;
    std::vector<Platform::DesktopControl*> controls;
    for (QObject* object : holder->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // Child windows keep a Tab order of their own.
        if (!widget || widget->isWindow()) continue;
        children.push_back(widget);
        if (Platform::DesktopControl* control = Platform::AsControl(widget)) controls.push_back(control);
    }
    // A stable sort, so controls with equal tab indexes stay in creation order.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const Platform::DesktopControl* a, const Platform::DesktopControl* b) {
                         return a->TabIndex() < b->TabIndex();
                     });
    // Refills the controls' places in sorted order. Children A (index 2), a plain widget and B
    // (index 1) become B, the plain widget, A. The same AsControl test filled controls, so next
    // cannot run past its end.
    std::size_t next = 0;
    for (QWidget*& widget : children) {
        if (Platform::AsControl(widget)) widget = controls[next++]->Widget();
    }
    for (QWidget* widget : children) {
        // Widgets that take the focus by click alone are collected too, so that focusNextPrevChild
        // can tell where the focus stands; TakesTabFocus sorts them out later.
        if (widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy()) chain.push_back(widget);
        // Descends at once, so what a group holds comes before the group's next sibling.
        if (!ClosedToTab(widget)) CollectTabChain(widget, chain);
    }
}

} // namespace

std::vector<QWidget*> Platform::DesktopWindow::TabChain() const
{
    // Worked out afresh on each call, so changed tab indexes and new controls count without any
    // update.
    std::vector<QWidget*> chain;
    CollectTabChain(this, chain);
    return chain;
}

void Platform::DesktopWindow::ApplyTabOrder()
{
    // Qt's own chain follows too: it gives a window its first focus, so what
    // stands inside a control that is no tab stop leaves it.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (!ClosedToTab(widget)) continue;
        for (QWidget* inner : widget->findChildren<QWidget*>()) {
            // ClickFocus still lets the mouse give the focus to the inner widget.
            if ((inner->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) inner->setFocusPolicy(Qt::ClickFocus);
        }
    }
    const std::vector<QWidget*> chain = TabChain();
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

bool Platform::DesktopWindow::focusNextPrevChild(bool next)
{
    const std::vector<QWidget*> chain = TabChain();
    const auto count = static_cast<std::ptrdiff_t>(chain.size());
    // Where the focus stands: the focus widget, or the nearest holder of it in the chain.
    std::ptrdiff_t at = -1;
    // Climbs from the focus widget through its parents, because the focus may sit in an inner
    // widget that is not in the chain.
    for (QWidget* widget = focusWidget(); widget && widget != this && at < 0; widget = widget->parentWidget()) {
        at = std::find(chain.begin(), chain.end(), widget) - chain.begin();
        if (at == count) at = -1;
    }
    // With no starting point, the first step lands on the first widget going forward, or on the
    // last going backward.
    if (at < 0) at = next ? count - 1 : 0;
    // Goes up to count, so the last candidate is the starting place itself. If it is the one tab
    // stop, the focus stays there and the key is still handled. An empty chain skips the loop.
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        // Adding count before the second remainder keeps the index from going negative: with 5
        // widgets, one step back from 0 gives -1, then 4.
        QWidget* candidate = chain[static_cast<std::size_t>(((at + (next ? step : -step)) % count + count) % count)];
        if (TakesTabFocus(candidate, this)) {
            if (candidate != focusWidget()) {
                candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            }
            return true;
        }
    }
    return QMainWindow::focusNextPrevChild(next);
}
