#pragma once
// The About box in its basic form: the icon, the name, the version and the
// copyright notice, 284 wide, growing in height to fit the notice.

#include "app/windows/AboutWindows.h"

namespace Platform {
class DesktopCanvas;
class DesktopLabel;
} // namespace Platform

class AboutBasicWindow : public AboutWindowBase {
    Q_OBJECT
public:
    // The open window, else a new one (built, not yet shown).
    static AboutBasicWindow* Instance();

    Platform::DesktopLabel* ApplicationLabel() const;
    Platform::DesktopLabel* VersionLabel() const;
    Platform::DesktopLabel* CopyrightLabel() const;
    Platform::DesktopCanvas* IconCanvas() const;

protected:
    void CreateControls() override;

private:
    void CopyrightLabel_Opening();
    void CentreIcon();
};
