#pragma once
// The view that reads barcodes with a camera: it shows the camera's live
// video, paints a message when camera access is not granted or the camera
// cannot be opened, and reports confirmed barcodes to its host. Giving it a
// camera starts scanning, taking the camera away stops it. A camera that
// refuses this user is named in the message; it blocks no other camera. Sightings of the
// same barcode merge until their confidence reaches 0.95; a reading reported
// less than 1000 ms before is held back; a silent camera is restarted once,
// 2000 ms after a start.

#include "camera/BarcodeScannerCamera.h"
#include "camera/BarcodeScannerCapture.h"
#include "platform/Sound.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopContainer.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {
class CameraSession;
class Timer;
} // namespace Platform

class BarcodeScanner : public Platform::DesktopContainer {
    Q_OBJECT
public:
    using ResultPtr = BarcodeScannerCapture::ResultPtr;
    using Results = BarcodeScannerCapture::Results;

    static constexpr double ConfirmationThreshold = 0.95;
    static constexpr double PendingLifetimeMs = 5000;
    static constexpr double ReportIntervalMs = 1000;
    static constexpr double HistoryLifetimeMs = 5000;
    static constexpr std::int64_t WatchdogPeriodMs = 2000;

    explicit BarcodeScanner(QWidget* parent = nullptr);
    ~BarcodeScanner() override;

    const std::shared_ptr<BarcodeScannerCamera>& Camera() const { return mCamera; }
    // A camera equal to the one held changes nothing, unless it refused
    // access: then it is tried again. Another stops scanning and starts; none
    // stops. The user's preferred camera is the camera menu's to mark.
    void SetCamera(std::shared_ptr<BarcodeScannerCamera> camera);
    // The message painted over the view, one line per line of the text.
    const QString& ErrorMessage() const { return mErrorMessage; }
    // "Camera Access Denied" and, on the line below, the camera's name.
    static QString AccessDeniedMessage(const BarcodeScannerCamera& camera);
    bool IsScanning() const { return mIsScanning; }
    // The on-screen video mirrored; only while scanning.
    bool MirrorVideo() const { return mIsScanning && mMirrored; }
    void SetMirrorVideo(bool value);
    bool MirrorVideoSupported() const { return mIsScanning; }
    static bool Available() { return BarcodeScannerCamera::Available(); }

    // The last camera access status read: 0 not determined, 1 restricted,
    // 2 denied, 3 authorised.
    static std::int64_t AVAuthorizationStatus();

    // The sound played at each report while SoundEffects is on.
    std::shared_ptr<Platform::Sound> ScanSound;
    bool SoundEffects = false;
    // Asked for each confirmed result before the report; true withdraws it.
    std::function<bool(const ResultPtr& result)> SuppressScan;

    // One batch of sightings from the back end: merge, confirm, throttle,
    // veto, then report.
    void HandleScansCompleted(const Results& results);
    const Results& PendingResults() const { return mPendingResults; }
    // Forgets the report times shared by every scanner (tests start afresh).
    static void ResetScanHistory();

    // Stops scanning and lets go of the back end; the host's Closing runs
    // before ScanningStopped.
    void Close();

    Platform::DesktopCanvas* CameraView() const { return mCameraView; }
    // The frame on show, as the camera delivered it.
    const QImage& LastFrame() const { return mLastFrame; }

signals:
    void Closing();
    void Resized();
    void ScanningStarted();
    void ScanningStopped();
    void ScansCompleted(const BarcodeScanner::Results& results);
    void VideoSizeChanged(std::int64_t width, std::int64_t height);

protected:
    void RaiseOpening() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartScan(bool restartedByWatchdog);
    void StopScan();
    void AVAuthorizationStatusUpdate();
    void AuthorizationNotificationHandler(bool granted);
    void WatchdogReset();
    void WatchdogAction();
    void WatchdogCancel();
    void SetErrorMessage(const QString& message);
    void Frame(const QImage& frame);
    void SessionFailed(const QString& description);
    void SessionAccessDenied();
    void CameraView_Paint(Platform::Graphics& g);
    void DoSoundEffects();
    static bool ResultThrottle(const BarcodeScannerResult& result);
    static void ResultScanned(const BarcodeScannerResult& result);

    std::shared_ptr<BarcodeScannerCamera> mCamera;
    std::unique_ptr<Platform::CameraSession> mSession;
    QMetaObject::Connection mScansConnection;
    QMetaObject::Connection mSizeConnection;
    bool mIsScanning = false;
    bool mMirrored = true;
    bool mClosed = false;
    // The camera held refused access when it was last started.
    bool mAccessRefused = false;
    QString mErrorMessage;
    Results mPendingResults;
    std::int64_t mWatchdogSampleCounter = 0;
    Platform::Timer* mWatchdog;
    Platform::DesktopCanvas* mCameraView;
    QImage mLastFrame;
};
