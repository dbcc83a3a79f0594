#pragma once
// The What's New window of a minor release: the application icon, the
// heading, a separator, four feature lines each marked by a grey dot, and
// Continue. One window at a time, reached through Instance.

#include "app/windows/WhatsNewWindow.h"

namespace Platform {
class DesktopCanvas;
class DesktopOval;
class DesktopSeparator;
} // namespace Platform

class WhatsNewMinorWindow : public WhatsNewWindow {
    Q_OBJECT
public:
    // The open window, else a new one (built, not yet shown).
    static WhatsNewMinorWindow* Instance();

    Platform::DesktopSeparator* Separator1() const;
    Platform::DesktopCanvas* AppIcon() const;
    // Feature lines and their dots, 1 to 4.
    Platform::DesktopOval* Oval(int number) const;

    void AppearanceChanged() override;

protected:
    void CreateControls() override;
    void MoveTopControls() override;
};
