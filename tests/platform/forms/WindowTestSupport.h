#pragma once
// A window a test makes, deleted when the test's scope ends (unless it is
// gone already).

#include "platform/forms/DesktopWindow.h"

#include <QPointer>

struct Closing {
    QPointer<Platform::DesktopWindow> window;
    ~Closing() { delete window.data(); }
};
