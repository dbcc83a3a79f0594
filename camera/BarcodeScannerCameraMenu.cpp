/*
 * Keeps a popup menu's rows in step with the cameras that can be used now. Opening, the poll,
 * device notices and the end of a pause all lead to UpdateList, which compares the fresh list with
 * the rows, rebuilds them on a difference and then settles the selection. Selections travel out
 * through Event_SelectionChanged, whether code or the user made them, while Event_Activated
 * handles just the user's own pick. RaiseOpening registers the device handler and starts the poll,
 * and Close undoes both. mNoCamerasState tells the single placeholder row from real camera rows,
 * and most methods test it first.
 */
#include "camera/BarcodeScannerCameraMenu.h"

#include "camera/BarcodeScannerCapture.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/SystemSymbols.h"

#include <exception>

BarcodeScannerCameraMenu::BarcodeScannerCameraMenu(QWidget* parent) : DesktopPopupMenu(parent)
{
    connect(this, &DesktopPopupMenu::SelectionChanged, this, &BarcodeScannerCameraMenu::Event_SelectionChanged);
    // Only the user's own choice: selections made by code do not activate.
    connect(this, &QComboBox::activated, this, &BarcodeScannerCameraMenu::Event_Activated);
}

BarcodeScannerCameraMenu::~BarcodeScannerCameraMenu()
{
    Close();
}

BarcodeScannerCameraMenu::CameraPtr BarcodeScannerCameraMenu::CameraOfTag(const QVariant& tag)
{
    // The placeholder row is added without a tag, so its variant does not convert and gives null.
    return tag.canConvert<CameraPtr>() ? tag.value<CameraPtr>() : nullptr;
}

// --- properties -------------------------------------------------------------------

void BarcodeScannerCameraMenu::SetPauseUpdates(bool value)
{
    if (value == mPauseUpdates) {
        return;
    }
    // Stored before the refresh, because UpdateList reads the flag and would return at once if it
    // were still true.
    mPauseUpdates = value;
    if (!value) {
        UpdateList(false);
    }
}

void BarcodeScannerCameraMenu::SetShowIcons(bool value)
{
    if (value == mShowIcons) {
        return;
    }
    mShowIcons = value;
    // Forced, since Unchanged compares names and devices but not icons and would leave the rows as
    // they are. With the placeholder showing or no rows yet, the new setting takes effect when
    // rows are next filled.
    if (!mNoCamerasState && RowCount() > 0) {
        UpdateList(true);
    }
}

BarcodeScannerCameraMenu::CameraPtr BarcodeScannerCameraMenu::SelectedCamera() const
{
    try {
        if (!Enabled() || mNoCamerasState || SelectedRowIndex() < 0) {
            return nullptr;
        }
        return CameraOfTag(RowTagAt(SelectedRowIndex()));
    } catch (const std::exception&) {
        return nullptr;
    }
}

void BarcodeScannerCameraMenu::SetSelectedCamera(const CameraPtr& camera)
{
    if (mNoCamerasState) {
        return;
    }
    try {
        SelectRowWithTag(QVariant::fromValue(camera));
    } catch (const Platform::InvalidArgumentException&) {
        // No row holds that camera: the selection stays.
    }
}

// --- the list ---------------------------------------------------------------------

bool BarcodeScannerCameraMenu::Unchanged(const std::vector<CameraPtr>& cameras) const
{
    // Rows are compared by position, so the same cameras in another order count as a change. A
    // name differing only in letter case does not.
    if (RowCount() != static_cast<std::int64_t>(cameras.size())) {
        return false;
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const auto row = static_cast<std::int64_t>(i);
        const CameraPtr listed = CameraOfTag(RowTagAt(row));
        if (!listed || RowTextAt(row).compare(cameras[i]->DisplayName(), Qt::CaseInsensitive) != 0 ||
            listed->Compare(cameras[i].get()) != 0) {
            return false;
        }
    }
    return true;
}

void BarcodeScannerCameraMenu::GiveLastRowItsIcon(const BarcodeScannerCamera& camera)
{
    try {
        QIcon icon;
        if (camera.MacContinuityCamera()) {
            icon = Platform::SystemSymbolIcon(QStringLiteral("iphone.rear.camera"));
        }
        // Also the path for a continuity camera whose own symbol yields no icon.
        if (icon.isNull()) {
            icon = Platform::SystemSymbolIcon(QStringLiteral("web.camera"));
        }
        if (!icon.isNull()) {
            // Acts on the last row, so it has to be called straight after AddRow, before another
            // row follows.
            setItemIcon(static_cast<int>(LastRowIndex()), icon);
        }
    } catch (const std::exception&) {
        // The row keeps its text and tag.
    }
}

void BarcodeScannerCameraMenu::UpdateList(bool force)
{
    if (!force && mPauseUpdates) {
        return;
    }
    const std::vector<CameraPtr> cameras = BarcodeScannerCamera::Cameras(0);
    if (cameras.empty()) {
        // The placeholder already shows. Returning here keeps CamerasUnavailable to one signal per
        // loss of all cameras instead of one per poll.
        if (mNoCamerasState) {
            return;
        }
        // Disabled first, so that selecting the placeholder reports nothing.
        SetEnabled(false);
        RemoveAllRows();
        AddRow(NoCamerasText());
        SetSelectedRowIndex(0);
        mNoCamerasState = true;
        emit CamerasUnavailable();
        return;
    }
    // Leaving the placeholder: its row goes and the menu is enabled before the rebuild, so that
    // the selection made below is reported by Event_SelectionChanged. With no rows left and at
    // least one camera found, Unchanged is false and the rebuild follows.
    if (mNoCamerasState) {
        RemoveAllRows();
        SetEnabled(true);
        mNoCamerasState = false;
    }
    if (!force && Unchanged(cameras)) {
        return;
    }
    // Taken before the rows go; the shared pointer keeps the camera alive after its row's tag is
    // removed.
    const CameraPtr previous = SelectedRowIndex() < 0 ? nullptr : CameraOfTag(RowTagAt(SelectedRowIndex()));
    RemoveAllRows();
    for (const CameraPtr& camera : cameras) {
        AddRow(camera->DisplayName(), QVariant::fromValue(camera));
        if (mShowIcons) {
            GiveLastRowItsIcon(*camera);
        }
    }
    if (previous) {
        for (std::int64_t row = 0; row < RowCount(); ++row) {
            const CameraPtr listed = CameraOfTag(RowTagAt(row));
            // Matched by device and not by pointer, because each listing creates new camera
            // objects.
            if (listed && listed->Compare(previous.get()) == 0) {
                SetSelectedRowIndex(row);
                break;
            }
        }
    }
    // The preferred camera wins over the previous choice.
    for (std::int64_t row = 0; row < RowCount(); ++row) {
        // With B selected before and A preferred, B is selected first and then A, so a rebuild
        // ends on A. The first preferred row in list order is taken.
        const CameraPtr listed = CameraOfTag(RowTagAt(row));
        if (listed && listed->Preferred()) {
            SetSelectedRowIndex(row);
            break;
        }
    }
    // Neither the former nor a preferred camera is listed, so the first row stands in.
    if (SelectedRowIndex() < 0 && RowCount() > 0) {
        SetSelectedRowIndex(0);
    }
    emit CamerasChanged();
}

void BarcodeScannerCameraMenu::UpdateTimerActionHandler(Platform::Timer* timer)
{
    Q_UNUSED(timer);
    UpdateList(false);
}

void BarcodeScannerCameraMenu::Event_SelectionChanged(const Platform::DesktopMenuItem& item)
{
    // The disabled state is what silences the selection of the placeholder.
    if (!Enabled() || item.IsNull()) {
        return;
    }
    if (const CameraPtr camera = CameraOfTag(item.Tag())) {
        emit CameraSelectionChanged(camera);
    }
}

void BarcodeScannerCameraMenu::Event_Activated(int index)
{
    if (!Enabled() || mNoCamerasState || index < 0 || index >= RowCount()) {
        return;
    }
    if (const CameraPtr camera = CameraOfTag(RowTagAt(index))) {
        // Marked before the signal and before any later rebuild: UpdateList selects the preferred
        // camera, so an unmarked choice would give way to the earlier preferred one at the next
        // change of the list.
        camera->SetPreferred(true);
        emit CameraChosen(camera);
    }
}

// --- opening and closing ----------------------------------------------------------

void BarcodeScannerCameraMenu::RaiseOpening()
{
    UpdateList(false);
    // The handler captures this menu, which is also the key for its removal; Close must remove it
    // before the menu is gone.
    BarcodeScannerCapture::AddCaptureDeviceHandler(this, [this] { CaptureDeviceUpdateHandler(); });
    mUpdateTimer = new Platform::Timer(this);
    mUpdateTimer->SetName(QStringLiteral("UpdateTimer"));
    mUpdateTimer->SetPeriod(UpdatePeriodMs);
    connect(mUpdateTimer, &Platform::Timer::Action, this, [this] { UpdateTimerActionHandler(mUpdateTimer); });
    mUpdateTimer->SetRunMode(Platform::Timer::RunModes::Multiple);
    if (Platform::DesktopWindow* window = Window()) {
        connect(window, &Platform::DesktopWindow::Closing, this, &BarcodeScannerCameraMenu::Close);
    }
    DesktopPopupMenu::RaiseOpening();
}

void BarcodeScannerCameraMenu::Close()
{
    // Does nothing for a menu that never opened, and only once for one that did, so the window's
    // closing followed by the destructor emits Closing a single time.
    if (mClosed || !IsOpen()) {
        return;
    }
    mClosed = true;
    BarcodeScannerCapture::RemoveCaptureDeviceHandler(this);
    if (mUpdateTimer) {
        mUpdateTimer->SetRunMode(Platform::Timer::RunModes::Off);
        mUpdateTimer->disconnect(this);
        delete mUpdateTimer;
        mUpdateTimer = nullptr;
    }
    emit Closing();
}
