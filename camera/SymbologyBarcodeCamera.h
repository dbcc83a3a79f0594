#pragma once
// The camera page of the symbology guide: the title "Barcode Camera" with the
// camera menu at its right, the live scanner view, the result pane that slides
// in from the right edge at the first barcodes read, and a status line for
// frame sizes that scan poorly.
//
// The camera runs, with the camera chosen in the menu, exactly while the page
// is visible, not paused by its host and not idle in the background. Every
// change of these three values re-applies that rule once, at the next turn of
// the event loop; the application counts as idle in the background 30 s after
// it stopped being the active application. While paused or idle the page
// draws "Camera Paused" where the video would be.

#include "platform/forms/ApplicationActivation.h"
#include "platform/forms/DesktopContainer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BarcodeScanner;
class BarcodeScannerCamera;
class BarcodeScannerCameraMenu;
class BarcodeScannerResult;
class BarcodeScannerResultViewer;

namespace MBSExtensions {
class LabelMediumWeight;
}

namespace Platform {
class DesktopLabel;
class DesktopSeparator;
class Timer;
} // namespace Platform

class SymbologyBarcodeCamera : public Platform::DesktopContainer, public Platform::ApplicationActivationHandler {
    Q_OBJECT
public:
    using ResultPtr = std::shared_ptr<BarcodeScannerResult>;

    static constexpr std::int64_t DesignWidth = 799;
    static constexpr std::int64_t DesignHeight = 640;
    static constexpr std::int64_t IdleDelayMs = 30000;
    static constexpr std::int64_t AnimationPeriodMs = 15;
    static QString PausedNotice() { return QStringLiteral("Camera Paused"); }

    explicit SymbologyBarcodeCamera(QWidget* parent = nullptr);
    ~SymbologyBarcodeCamera() override;

    // The page's own visibility; every change re-applies the camera rule.
    bool Visible() const { return DesktopContainer::Visible(); }
    void SetVisible(bool value);
    // True while the host window is minimised.
    bool Paused() const { return mPaused; }
    void SetPaused(bool value);
    // True once the application has been in the background for IdleDelayMs.
    bool IdleInBackground() const { return mIdleInBackground; }
    void SetIdleInBackground(bool value);

    // Applies the camera rule now: the menu's camera while wanted, none otherwise.
    void SetCamera();
    void SetCameraLater();
    void SetCameraCancel();
    void SetIdle();
    void SetIdleLater();
    void SetIdleCancel();

    void ApplicationActivated() override;
    void ApplicationDeactivated() override;

    // Centres the result pane on the scanner view's height, then lays out the pane.
    void LayoutControls();

    // The placed controls.
    BarcodeScanner* Scanner() const;
    BarcodeScannerCameraMenu* CameraMenu() const;
    BarcodeScannerResultViewer* Details() const;
    Platform::DesktopSeparator* HeaderSeparator() const;
    Platform::DesktopLabel* TitleLabel() const;
    MBSExtensions::LabelMediumWeight* StatusLabel() const;
    Platform::Timer* AnimationTimer() const { return mAnimationTimer; }

    // Offered every key first (the key as text); true ends the page's handling.
    std::function<bool(const QString& key)> KeyDown;

    // The controls' event handlers.
    virtual void Scanner_Opening(BarcodeScanner* scanner);
    virtual void Scanner_ScanningStarted(BarcodeScanner* scanner);
    virtual void Scanner_ScanningStopped(BarcodeScanner* scanner);
    virtual void Scanner_VideoSizeChanged(BarcodeScanner* scanner, std::int64_t width, std::int64_t height);
    virtual bool Scanner_SuppressScan(BarcodeScanner* scanner, const ResultPtr& result);
    virtual void Scanner_ScansCompleted(BarcodeScanner* scanner, const std::vector<ResultPtr>& results);
    virtual void CameraMenu_Opening(BarcodeScannerCameraMenu* menu);
    virtual void CameraMenu_SelectionChanged(BarcodeScannerCameraMenu* menu,
                                             const std::shared_ptr<BarcodeScannerCamera>& camera);
    virtual void CameraMenu_CameraChosen(BarcodeScannerCameraMenu* menu,
                                         const std::shared_ptr<BarcodeScannerCamera>& camera);
    virtual void CameraMenu_CamerasUnavailable(BarcodeScannerCameraMenu* menu);
    virtual void Details_Opening(BarcodeScannerResultViewer* details);
    virtual void AnimationTimer_Action(Platform::Timer* timer);

    // The page's key handling (the key as text); true when handled.
    bool Event_KeyDown(const QString& key);

signals:
    // At the end of the page's opening and closing.
    void PageOpening();
    void PageClosing();
    // After the page's own layout for a new size.
    void Resized();

protected:
    void RaiseOpening() override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void Event_Closing();
    void RedrawScannerArea();
    // Keeps a state that stops the camera, then redraws and sets the camera.
    void SetStoppingState(bool& state, bool value);

    bool mPaused = false;
    bool mIdleInBackground = false;
    bool mOpened = false;
    bool mClosed = false;
    Platform::Timer* mSetCameraCall;
    Platform::Timer* mSetIdleCall;
    Platform::Timer* mAnimationTimer;
};
