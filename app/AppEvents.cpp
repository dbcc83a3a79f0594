// Application events: activation, appearance changes and the opening of the
// menu bar.

#include "app/App.h"

#include "editor/menus/MenuItems.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopContainer.h"
#include "platform/forms/DesktopWindow.h"

#include <algorithm>
#include <deque>

using Platform::DesktopWindow;

// A handler already in the list is not added again, so each one gets a single call per event
// however often it registers. Pass a real handler: a null entry makes both activation events throw
// when they reach it.
void App::AddActivationHandler(ApplicationActivationHandler* handler)
{
    if (std::find(mActivationHandlers.begin(), mActivationHandlers.end(), handler) == mActivationHandlers.end()) {
        mActivationHandlers.push_back(handler);
    }
}

void App::RemoveActivationHandler(ApplicationActivationHandler* handler)
{
    // Removing a handler that was not registered leaves the list as it was.
    mActivationHandlers.erase(std::remove(mActivationHandlers.begin(), mActivationHandlers.end(), handler),
                              mActivationHandlers.end());
}

void App::Event_Activated()
{
    // The loop goes by index and reads the size afresh each turn, so a handler may register
    // another during its call; the newcomer is then called in the same pass.
    for (std::size_t i = 0; i < mActivationHandlers.size(); ++i) {
        if (!mActivationHandlers[i]) {
            throw Platform::NilObjectException();
        }
        mActivationHandlers[i]->ApplicationActivated();
    }
}

void App::Event_Deactivated()
{
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        // update() only schedules a repaint, so the handlers below are normally told before these
        // windows are drawn again.
        if (window->isVisible() && window->Type() == DesktopWindow::Types::MovableModal) {
            window->update();
        }
    }
    for (std::size_t i = 0; i < mActivationHandlers.size(); ++i) {
        if (!mActivationHandlers[i]) {
            throw Platform::NilObjectException();
        }
        mActivationHandlers[i]->ApplicationDeactivated();
    }
}

void App::Event_AppearanceChanged()
{
    try {
        // Containers go to the front of the queue, so one window's contents are finished before
        // the next window starts. With windows A and B, and containers P and Q in A, the queue
        // after A is Q, P, B.
        std::deque<QObject*> work;
        for (DesktopWindow* window : DesktopWindow::Windows()) {
            work.push_back(window);
        }
        while (!work.empty()) {
            QObject* entry = work.front();
            work.pop_front();
            if (auto* handler = dynamic_cast<AppearanceChangedHandler*>(entry)) {
                handler->AppearanceChanged();
            }
            std::vector<QObject*> controls;
            // A window lists its controls itself, while a container is searched through its direct
            // QObject children, which can include objects that are not controls. Deeper levels are
            // reached when the nested containers come off the queue.
            if (auto* window = qobject_cast<DesktopWindow*>(entry)) {
                for (std::int64_t i = 0; i < window->ControlCount(); ++i) {
                    if (QObject* control = window->ControlAt(i)) {
                        controls.push_back(control);
                    }
                }
            } else if (auto* container = qobject_cast<Platform::DesktopContainer*>(entry)) {
                for (QObject* child : container->children()) {
                    if (dynamic_cast<Platform::DesktopControl*>(child)) {
                        controls.push_back(child);
                    }
                }
            }
            for (QObject* control : controls) {
                // A container is only queued here; its own AppearanceChanged runs when it is taken
                // off the queue, and calling it here as well would tell it twice.
                if (qobject_cast<Platform::DesktopContainer*>(control)) {
                    work.push_front(control);
                } else if (auto* handler = dynamic_cast<AppearanceChangedHandler*>(control)) {
                    handler->AppearanceChanged();
                }
            }
        }
    } catch (const Platform::RuntimeException&) {
        // The walk ends quietly; the windows behind keep their look.
    }
}

// Returns the first window that passes, so the result depends on the order of
// DesktopWindow::Windows(). A RuntimeException on the way gives null, the same answer as no
// matching window.
DesktopWindow* App::FrontmostNonFloatingWindow() const
{
    try {
        for (DesktopWindow* window : DesktopWindow::Windows()) {
            const auto type = static_cast<std::int64_t>(window->Type());
            if (window->isVisible() && type != 3 && type != 7 && !window->isMinimized()) {
                return window;
            }
        }
    } catch (const Platform::RuntimeException&) {
    }
    return nullptr;
}

bool App::SymbologyGuideOpen() const
{
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        // Without an IsGuide test no window counts as the guide. Visibility is not asked, so a
        // hidden guide that is still listed counts as open.
        if (mWindows.IsGuide && mWindows.IsGuide(window)) {
            return true;
        }
    }
    return false;
}

void App::Event_MenuBarSelected()
{
    Platform::MenuItem* guide = MainMenu::WindowSymbologyGuide();
    if (!guide) {
        throw Platform::NilObjectException(QStringLiteral("No menu item WindowSymbologyGuide"));
    }
    // The check mark is worked out anew whenever the menu bar is opened, so showing or closing the
    // guide need not update it.
    guide->SetHasCheckMark(SymbologyGuideOpen());
    Platform::MenuItem* whatsNew = MainMenu::HelpWhatsNew();
    if (!whatsNew) {
        throw Platform::NilObjectException(QStringLiteral("No menu item HelpWhatsNew"));
    }
    DesktopWindow* front = FrontmostNonFloatingWindow();
    // Disabled only while the What's New window is itself in front; with no front window, or no
    // IsWhatsNew test, the item stays enabled.
    whatsNew->SetEnabled(!front || !(mWindows.IsWhatsNew && mWindows.IsWhatsNew(front)));
}
