#pragma once
// Helpers that several parts of the application object share.

#include <QString>

namespace Platform {
class DesktopWindow;
}

namespace AppPrivate {

// Shows the window the provider gave, with no parent; no window is NilObjectException.
Platform::DesktopWindow* ShowProvided(Platform::DesktopWindow* window);

// A message box without an icon, with no parent.
void ShowText(const QString& message, const QString& explanation = QString());

} // namespace AppPrivate
