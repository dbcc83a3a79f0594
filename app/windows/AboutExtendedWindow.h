#pragma once
// The About box in its extended form: a large icon beside the name, the
// version and the copyright notice, and a button for each document the About
// box offers. The area above the 48-point bottom band takes the text
// background colour; the labels follow the appearance when the palette changes.

#include "app/windows/AboutWindows.h"
#include "platform/forms/Appearance.h"

namespace Platform {
class DesktopButton;
class DesktopCanvas;
class DesktopLabel;
} // namespace Platform

class AboutExtendedWindow : public AboutWindowBase, public Platform::AppearanceChangedHandler {
    Q_OBJECT
public:
    static constexpr double BandHeight = 48;

    // The open window, else a new one (built, not yet shown).
    static AboutExtendedWindow* Instance();

    Platform::DesktopLabel* ApplicationLabel() const;
    Platform::DesktopButton* AcknowledgmentsButton() const;
    Platform::DesktopButton* LicenseAgreementButton() const;
    Platform::DesktopLabel* VersionLabel() const;
    Platform::DesktopLabel* CopyrightLabel() const;
    Platform::DesktopCanvas* IconCanvas() const;

    // The desktop's named colours, each with its fallback.
    static Platform::ColorGroup labelColor();
    static Platform::ColorGroup secondaryLabelColor();
    static Platform::ColorGroup textBackgroundColor();

    void AppearanceChanged() override;

protected:
    void CreateControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Event_Opening();
    void HideUnusedButtons();
};
