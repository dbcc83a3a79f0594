#pragma once
// Windows of which there is one at a time.

#include "platform/forms/DesktopWindow.h"

#include <QPointer>

namespace Platform {

// The open window of class T, else a new one (built, not yet shown): a closed
// window is made anew.
template <class T>
T* SingleWindow()
{
    static QPointer<T> window;
    if (!window || window->IsClosed()) {
        window = DesktopWindow::Create<T>();
    }
    return window;
}

} // namespace Platform
