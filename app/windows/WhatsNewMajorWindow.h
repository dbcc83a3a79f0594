#pragma once
// The What's New window of a major release: the heading, a separator, six
// feature rows (a picture, a bold title and a one-line description) and
// Continue. One window at a time, reached through Instance.

#include "app/windows/WhatsNewWindow.h"

namespace Platform {
class DesktopCanvas;
class DesktopLabel;
} // namespace Platform

class WhatsNewMajorWindow : public WhatsNewWindow {
    Q_OBJECT
public:
    // The open window, else a new one (built, not yet shown).
    static WhatsNewMajorWindow* Instance();

    // Feature rows 1 to 6.
    Platform::DesktopCanvas* Icon(int number) const;
    Platform::DesktopLabel* FeatureTitle(int number) const;

    void AppearanceChanged() override;

protected:
    void CreateControls() override;
    void MoveTopControls() override;
};
