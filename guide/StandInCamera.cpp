/*
 * Keeps one decision, whether the camera is wanted, up to date from the page's visibility, pause
 * and idle flags. Setters that change one of these start mCameraTimer, whose action recomputes the
 * decision, so CameraWanted lags behind them until it fires. Deactivating the application starts
 * mIdleTimer, which sets the idle flag when it runs out; activating cancels it and clears the
 * flag. Keys go to the KeyDown function before the base class.
 */
#include "guide/StandInCamera.h"

#include "controls/FilteringDesktopTextField.h"
#include "platform/Timer.h"

#include <QKeyEvent>
#include <QPainter>

namespace GuideStandIns {

using Platform::Timer;

SymbologyBarcodeCamera::SymbologyBarcodeCamera(QWidget* parent)
    : DesktopContainer(parent), mIdleTimer(new Timer(this)), mCameraTimer(new Timer(this))
{
    SetAllowFocus(true);
    mIdleTimer->SetPeriod(30000);
    // Both timers start switched off; they run only after SetIdleLater or SetCameraLater.
    mIdleTimer->SetRunMode(Timer::RunModes::Off);
    connect(mIdleTimer, &Timer::Action, this, &SymbologyBarcodeCamera::SetIdle);
    mCameraTimer->SetPeriod(0);
    mCameraTimer->SetRunMode(Timer::RunModes::Off);
    connect(mCameraTimer, &Timer::Action, this, &SymbologyBarcodeCamera::SetCamera);
}

void SymbologyBarcodeCamera::SetVisible(bool v)
{
    // Setting the same value again does not restart the timer.
    if (v != Visible()) {
        DesktopContainer::SetVisible(v);
        SetCameraLater();
    }
}

void SymbologyBarcodeCamera::SetPaused(bool v)
{
    if (v != mPaused) {
        mPaused = v;
        update();
        SetCameraLater();
    }
}

void SymbologyBarcodeCamera::SetIdleInBackground(bool v)
{
    if (v != mIdleInBackground) {
        mIdleInBackground = v;
        update();
        SetCameraLater();
    }
}

void SymbologyBarcodeCamera::ApplicationActivated()
{
    // Cancelled first, so a pending timer cannot set the flag again after it is cleared.
    SetIdleCancel();
    SetIdleInBackground(false);
}

void SymbologyBarcodeCamera::ApplicationDeactivated()
{
    SetIdleLater();
}

void SymbologyBarcodeCamera::SetIdleLater()
{
    // Drops a pending run, so the wait counts from the latest call.
    SetIdleCancel();
    mIdleTimer->SetRunMode(Timer::RunModes::Single);
}

void SymbologyBarcodeCamera::SetIdleCancel()
{
    mIdleTimer->SetRunMode(Timer::RunModes::Off);
}

void SymbologyBarcodeCamera::SetIdle()
{
    SetIdleInBackground(true);
}

void SymbologyBarcodeCamera::SetCameraLater()
{
    // Off before Single replaces a pending run, so several quick changes lead to one decision.
    mCameraTimer->SetRunMode(Timer::RunModes::Off);
    mCameraTimer->SetRunMode(Timer::RunModes::Single);
}

void SymbologyBarcodeCamera::SetCamera()
{
    // Reads the flags as they are now, not as they were when the timer started; a visible,
    // unpaused page that is idle gives false.
    mCameraWanted = Visible() && !mPaused && !mIdleInBackground;
}

void SymbologyBarcodeCamera::RaiseOpening()
{
    // The base class opens first, so listeners to PageOpening find that done.
    DesktopContainer::RaiseOpening();
    emit PageOpening();
}

bool SymbologyBarcodeCamera::event(QEvent* event)
{
    // Tab moves the focus before keyPressEvent sees it.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // KeyDown is tested before the call because calling an empty std::function throws.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && KeyDown &&
            KeyDown(Controls::FilteringDesktopTextField::KeyText(key->key(), key->text()))) {
            event->accept();
            return true;
        }
    }
    return DesktopContainer::event(event);
}

void SymbologyBarcodeCamera::keyPressEvent(QKeyEvent* event)
{
    if (KeyDown && KeyDown(Controls::FilteringDesktopTextField::KeyText(event->key(), event->text()))) {
        event->accept();
        return;
    }
    // No barcode has been read: the arrow keys have nothing to step through.
    DesktopContainer::keyPressEvent(event);
}

void SymbologyBarcodeCamera::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Colours are read from the palette on each paint, so a repaint picks up a changed palette.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QFont font = painter.font();
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(16, 20, width() - 32, 40), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Barcode Camera"));
    font.setPixelSize(16);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Reading barcodes with a camera is not available yet."));
}

} // namespace GuideStandIns
