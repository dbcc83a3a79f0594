#pragma once
// The Settings window: one per process, reached through Instance. Its toolbar
// switches between the General page (the previews' default view mode,
// checkerboard style and dimension unit, beside two live samples) and the
// Updates page (how the updater looks for updates). Closing it hides it; only
// quitting the application closes it for good.

#include "platform/forms/DesktopWindow.h"

#include <cstdint>
#include <functional>

class QAction;
class SettingsToolbar;

namespace Platform {
class DesktopCheckBox;
class DesktopLabel;
class DesktopMenuItem;
class DesktopPagePanel;
class DesktopPopupMenu;
class DesktopRadioGroup;
} // namespace Platform

namespace ZephralPreview {
class ZephralPreview;
class ZephralViewModeButton;
} // namespace ZephralPreview

// The updater's two switches. With none installed (the updater was not
// started) both read false and writes change nothing. An updater without
// SetAutomaticUpdates cannot install by itself: that choice is shown disabled.
struct UpdateSwitches {
    std::function<bool()> AutomaticChecks;
    std::function<void(bool)> SetAutomaticChecks;
    std::function<bool()> AutomaticUpdates;
    std::function<void(bool)> SetAutomaticUpdates;
};

class SettingsWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    // The Settings window, shown or hidden, else a new one (built, not yet shown).
    static SettingsWindow* Instance();

    // The updater the Updates page talks to.
    static void SetUpdateSwitches(UpdateSwitches switches);

    Platform::DesktopPagePanel* Panel() const;
    Platform::DesktopCheckBox* GeneralCheckForUpdatesWin() const;
    Platform::DesktopRadioGroup* GeneralCheckForUpdatesMac() const;
    ZephralPreview::ZephralPreview* ViewModePreview() const;
    ZephralPreview::ZephralPreview* CheckerboardPreview() const;
    ZephralPreview::ZephralViewModeButton* ViewModeButton() const;
    Platform::DesktopLabel* ViewModeLabel() const;
    Platform::DesktopPopupMenu* PreviewDimensionsUnitMenu() const;
    Platform::DesktopLabel* PreviewDimensionsUnitLabel() const;
    Platform::DesktopPopupMenu* CheckerboardStyleMenu() const;
    Platform::DesktopLabel* CheckerboardStyleLabel() const;
    SettingsToolbar* SettingsToolbar1() const { return mToolbar; }

    // Shows a page (0 General, 1 Updates) and fits the window's height to it;
    // any other number changes nothing.
    void GoToPanel(std::int64_t index);
    // The lowest bottom edge of the page's visible controls, plus 20.
    std::int64_t PanelHeight(std::int64_t index) const;

protected:
    void CreateControls() override;
    bool CancelClosing(bool appQuitting) override;

private:
    SettingsWindow() = default;
    friend class Platform::DesktopWindow;

    void Layout();
    void CreateControls0();
    void AddMenuHandlers();
    void Event_Opening();

    void GeneralCheckForUpdatesMac_Opening();
    void GeneralCheckForUpdatesMac_SelectionChanged(std::int64_t index);
    void ViewModePreview_Opening();
    void CheckerboardPreview_Opening();
    void CheckerboardPreview_UnitChanged();
    void ViewModeButton_Opening();
    void ViewModeButton_Pressed();
    void PreviewDimensionsUnitMenu_Opening();
    void PreviewDimensionsUnitMenu_SelectionChanged(const Platform::DesktopMenuItem& item);
    void CheckerboardStyleMenu_Opening();
    void CheckerboardStyleMenu_SelectionChanged(const Platform::DesktopMenuItem& item);
    void SettingsToolbar1_Pressed(QAction* item);

    void MacPreferencesToolbarStyle();
    void WindowsLayoutSparkleSettings() {}
    void LoadState();

    // Every open window, this one included while it opens.
    std::vector<Platform::DesktopWindow*> OpenWindows();

    SettingsToolbar* mToolbar = nullptr;
};
