#pragma once
// The popup menu of the camera page from which the camera is chosen. It lists
// the cameras usable now by name (with a webcam icon when ShowIcons is on),
// follows devices as they come and go through the capture back end's device
// notices and its own poll every 1000 ms, keeps the chosen camera across
// rebuilds and then selects the preferred one, and shows a disabled
// "No cameras found" row when there is none. An unchanged list is left alone.
// A camera the user chooses from it becomes the user's preferred camera;
// nothing else marks one.

#include "camera/BarcodeScannerCamera.h"
#include "platform/forms/DesktopPopupMenu.h"

#include <QMetaType>
#include <memory>

namespace Platform {
class Timer;
}

Q_DECLARE_METATYPE(std::shared_ptr<BarcodeScannerCamera>)

class BarcodeScannerCameraMenu : public Platform::DesktopPopupMenu {
    Q_OBJECT
public:
    using CameraPtr = std::shared_ptr<BarcodeScannerCamera>;

    static constexpr std::int64_t UpdatePeriodMs = 1000;
    static QString NoCamerasText() { return QStringLiteral("No cameras found"); }

    explicit BarcodeScannerCameraMenu(QWidget* parent = nullptr);
    ~BarcodeScannerCameraMenu() override;

    // True stops the refresh by the poll and the device notices; back to
    // false the list is refreshed at once.
    bool PauseUpdates() const { return mPauseUpdates; }
    void SetPauseUpdates(bool value);
    // A change rebuilds the listed rows, even while updates are paused.
    bool ShowIcons() const { return mShowIcons; }
    void SetShowIcons(bool value);
    // The camera of the selected row; none while the menu is disabled, shows
    // the placeholder or has no row selected.
    CameraPtr SelectedCamera() const;
    // Selects the row of that very camera; a camera no row holds changes
    // nothing, and so does any camera while the placeholder shows.
    void SetSelectedCamera(const CameraPtr& camera);
    // True while the menu shows "No cameras found".
    bool NoCamerasState() const { return mNoCamerasState; }

    // Brings the rows in line with the cameras; unforced, it does nothing
    // while paused and leaves an unchanged list untouched.
    void UpdateList(bool force);
    void CaptureDeviceUpdateHandler() { UpdateList(false); }
    void UpdateTimerActionHandler(Platform::Timer* timer);

    // Leaves the device notices and drops the poll; the closing of the page's
    // window calls it, and so does the destructor.
    void Close();
    // The poll, from the opening to the closing; none otherwise.
    Platform::Timer* UpdateTimer() const { return mUpdateTimer; }

    // The camera held by a row's tag; none for a row without one.
    static CameraPtr CameraOfTag(const QVariant& tag);

signals:
    // At the end of every rebuild, after the selection is settled.
    void CamerasChanged();
    // Once, when the menu comes to list no camera.
    void CamerasUnavailable();
    // A row holding a camera was selected while the menu is enabled.
    void CameraSelectionChanged(const std::shared_ptr<BarcodeScannerCamera>& camera);
    // The user chose that camera, the one selected or another (then after
    // CameraSelectionChanged); it is already marked preferred.
    void CameraChosen(const std::shared_ptr<BarcodeScannerCamera>& camera);
    void Closing();

protected:
    void RaiseOpening() override;

private:
    void Event_SelectionChanged(const Platform::DesktopMenuItem& item);
    void Event_Activated(int index);
    bool Unchanged(const std::vector<CameraPtr>& cameras) const;
    void GiveLastRowItsIcon(const BarcodeScannerCamera& camera);

    bool mPauseUpdates = false;
    bool mShowIcons = false;
    bool mNoCamerasState = false;
    bool mClosed = false;
    Platform::Timer* mUpdateTimer = nullptr;
};
