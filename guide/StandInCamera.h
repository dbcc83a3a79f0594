#pragma once
// Stand-in for the guide's camera page, with the surface the guide window
// uses of it: its own visibility, the pause and the idle-in-background flags,
// the delayed switch that decides whether the camera is wanted, and the keys
// offered to the holder first. It has no camera: the real camera page
// replaces it.

#include "platform/forms/DesktopContainer.h"

#include <functional>

namespace Platform {
class Timer;
}

namespace GuideStandIns {

class SymbologyBarcodeCamera : public Platform::DesktopContainer {
    Q_OBJECT
public:
    explicit SymbologyBarcodeCamera(QWidget* parent = nullptr);

    bool Visible() const { return DesktopContainer::Visible(); }
    void SetVisible(bool v);
    bool Paused() const { return mPaused; }
    void SetPaused(bool v);
    bool IdleInBackground() const { return mIdleInBackground; }
    void SetIdleInBackground(bool v);

    void ApplicationActivated();
    void ApplicationDeactivated();
    void SetIdleLater();
    void SetIdleCancel();
    void SetIdle();
    void SetCameraLater();
    void SetCamera();

    // Whether the last camera switch wanted the camera running.
    bool CameraWanted() const { return mCameraWanted; }

    // Offered every key first (the key as text); true ends the page's handling.
    std::function<bool(const QString& key)> KeyDown;

signals:
    // Raised at the end of the page's own opening.
    void PageOpening();

protected:
    void RaiseOpening() override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool mPaused = false;
    bool mIdleInBackground = false;
    bool mCameraWanted = false;
    Platform::Timer* mIdleTimer;
    Platform::Timer* mCameraTimer;
};

} // namespace GuideStandIns
