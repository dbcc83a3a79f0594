// The camera page's scanning states: when its camera runs and with which
// camera, the two deferred calls that apply that decision, the application's
// activation notices, and the answers to the events of the scanner view, the
// camera menu and the result pane.

#include "camera/SymbologyBarcodeCamera.h"

#include "camera/BarcodeScanner.h"
#include "camera/BarcodeScannerCameraMenu.h"
#include "camera/BarcodeScannerResultViewer.h"
#include "camera/ScanSound.h"
#include "controls/MBSExtensions.h"
#include "engine/NimbiFont.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopWindow.h"

#include <cmath>
#include <exception>

using Platform::Timer;

namespace {

// Frames outside these proportions or this small scan poorly.
constexpr double kWidestRatio = 4.0;
constexpr double kTallestRatio = 6.0 / 13.0;
constexpr std::int64_t kSmallestSide = 2;
constexpr std::int64_t kLowResolutionHeight = 720;

QString VideoSizeStatus(std::int64_t width, std::int64_t height)
{
    const double ratio = static_cast<double>(width) / static_cast<double>(height);
    // A ratio that is not a number fails both comparisons.
    const bool acceptable =
        ratio <= kWidestRatio && width >= kSmallestSide && height >= kSmallestSide && ratio >= kTallestRatio;
    const QString prefix = NimbiFont::HasEmojiFont() ? QStringLiteral("\u26A0\uFE0F ") : QString();
    if (!acceptable) {
        return prefix + QStringLiteral("Camera settings may produce poor scanning results.");
    }
    if (height <= kLowResolutionHeight) {
        return prefix + QStringLiteral("%1x%2 resolution may be too low for reliable scanning.").arg(width).arg(height);
    }
    return QString();
}

} // namespace

// --- the three flags --------------------------------------------------------------

void SymbologyBarcodeCamera::SetVisible(bool value)
{
    if (value == Visible()) {
        return;
    }
    DesktopContainer::SetVisible(value);
    SetCameraLater();
}

void SymbologyBarcodeCamera::SetStoppingState(bool& state, bool value)
{
    if (value == state) {
        return;
    }
    state = value;
    RedrawScannerArea();
    SetCameraLater();
}

void SymbologyBarcodeCamera::SetPaused(bool value)
{
    SetStoppingState(mPaused, value);
}

void SymbologyBarcodeCamera::SetIdleInBackground(bool value)
{
    SetStoppingState(mIdleInBackground, value);
}

void SymbologyBarcodeCamera::RedrawScannerArea()
{
    if (BarcodeScanner* scanner = Scanner()) {
        update(QRect(static_cast<int>(scanner->Left()), static_cast<int>(scanner->Top()),
                     static_cast<int>(scanner->Width()), static_cast<int>(scanner->Height())));
    }
}

// --- the camera decision ----------------------------------------------------------

void SymbologyBarcodeCamera::SetCamera()
{
    BarcodeScanner* scanner = Scanner();
    BarcodeScannerCameraMenu* menu = CameraMenu();
    if (!scanner || !menu) {
        return;
    }
    try {
        const bool wanted = Visible() && !Paused() && !IdleInBackground();
        // Resuming the menu's updates may change its selection, which comes
        // back here through CameraMenu_SelectionChanged with the same decision.
        menu->SetPauseUpdates(!wanted);
        scanner->SetCamera(wanted ? menu->SelectedCamera() : nullptr);
    } catch (const std::exception&) {
        // What was already set stays set.
    }
}

void SymbologyBarcodeCamera::SetCameraLater()
{
    SetCameraCancel();
    mSetCameraCall->SetRunMode(Timer::RunModes::Single);
}

void SymbologyBarcodeCamera::SetCameraCancel()
{
    mSetCameraCall->SetRunMode(Timer::RunModes::Off);
}

void SymbologyBarcodeCamera::SetIdle()
{
    SetIdleInBackground(true);
}

void SymbologyBarcodeCamera::SetIdleLater()
{
    SetIdleCancel();
    mSetIdleCall->SetRunMode(Timer::RunModes::Single);
}

void SymbologyBarcodeCamera::SetIdleCancel()
{
    mSetIdleCall->SetRunMode(Timer::RunModes::Off);
}

void SymbologyBarcodeCamera::ApplicationActivated()
{
    SetIdleCancel();
    SetIdleInBackground(false);
}

void SymbologyBarcodeCamera::ApplicationDeactivated()
{
    SetIdleLater();
}

// --- opening and closing ----------------------------------------------------------

void SymbologyBarcodeCamera::RaiseOpening()
{
    // The controls open first, in the order they were made.
    DesktopContainer::RaiseOpening();
    LayoutControls();
    Platform::AddApplicationActivationHandler(this);
    if (Platform::DesktopWindow* window = Window()) {
        connect(window, &Platform::DesktopWindow::Closing, this, &SymbologyBarcodeCamera::Event_Closing);
    }
    mOpened = true;
    emit PageOpening();
}

void SymbologyBarcodeCamera::Event_Closing()
{
    if (!mOpened || mClosed) {
        return;
    }
    mClosed = true;
    mAnimationTimer->SetRunMode(Timer::RunModes::Off);
    Platform::RemoveApplicationActivationHandler(this);
    SetCameraCancel();
    SetIdleCancel();
    emit PageClosing();
}

// --- the controls' events ---------------------------------------------------------

void SymbologyBarcodeCamera::Scanner_Opening(BarcodeScanner* scanner)
{
    scanner->ScanSound = ScanSound::Beep1();
}

void SymbologyBarcodeCamera::Scanner_ScanningStarted(BarcodeScanner* scanner)
{
    Q_UNUSED(scanner);
    StatusLabel()->SetText(QString());
}

void SymbologyBarcodeCamera::Scanner_ScanningStopped(BarcodeScanner* scanner)
{
    Q_UNUSED(scanner);
    StatusLabel()->SetText(QString());
}

void SymbologyBarcodeCamera::Scanner_VideoSizeChanged(BarcodeScanner* scanner, std::int64_t width, std::int64_t height)
{
    Q_UNUSED(scanner);
    StatusLabel()->SetText(VideoSizeStatus(width, height));
}

bool SymbologyBarcodeCamera::Scanner_SuppressScan(BarcodeScanner* scanner, const ResultPtr& result)
{
    Q_UNUSED(scanner);
    return !BarcodeScannerResultViewer::ResultSupported(result.get());
}

void SymbologyBarcodeCamera::Scanner_ScansCompleted(BarcodeScanner* scanner, const std::vector<ResultPtr>& results)
{
    Q_UNUSED(scanner);
    BarcodeScannerResultViewer* details = Details();
    for (const ResultPtr& result : results) {
        details->SelectOrAddResult(result);
    }
    if (!details->Visible()) {
        details->SetVisible(true);
        mAnimationTimer->SetRunMode(Timer::RunModes::Multiple);
    }
}

void SymbologyBarcodeCamera::CameraMenu_Opening(BarcodeScannerCameraMenu* menu)
{
    // The desktop's own popup look stands for the toolbar bezel of the design.
    Q_UNUSED(menu);
}

void SymbologyBarcodeCamera::CameraMenu_SelectionChanged(BarcodeScannerCameraMenu* menu,
                                                         const std::shared_ptr<BarcodeScannerCamera>& camera)
{
    Q_UNUSED(menu);
    Q_UNUSED(camera);
    SetCamera();
}

void SymbologyBarcodeCamera::CameraMenu_CameraChosen(BarcodeScannerCameraMenu* menu,
                                                     const std::shared_ptr<BarcodeScannerCamera>& camera)
{
    Q_UNUSED(menu);
    Q_UNUSED(camera);
    // Choosing again the camera that refused access tries it again.
    SetCamera();
}

void SymbologyBarcodeCamera::CameraMenu_CamerasUnavailable(BarcodeScannerCameraMenu* menu)
{
    Q_UNUSED(menu);
    Scanner()->SetCamera(nullptr);
}

void SymbologyBarcodeCamera::Details_Opening(BarcodeScannerResultViewer* details)
{
    details->SetTop(Scanner()->Top());
}
