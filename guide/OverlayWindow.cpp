/*
 * Turns Qt's events into calls of the virtual handlers, with whole-number positions, and paints
 * the stored picture. The default handlers do nothing or answer false, and that answer decides
 * whether a key or mouse press is ignored. SetPicture cuts the window's mask to the size the
 * window has at that moment, so Resize belongs before it, and a later change of size needs the
 * picture set again.
 */
#include "guide/OverlayWindow.h"

#include "guide/grid/SymbologyTileGrid.h"

#include <QBitmap>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>

OverlayWindow::OverlayWindow()
    : QWidget(nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without this the picture's transparent pixels could not show what lies beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing leaves the object alive, so its owner can show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    // Moves arrive even while no button is held.
    setMouseTracking(true);
    resize(1, 1);
}

OverlayWindow::~OverlayWindow() = default;

void OverlayWindow::Show()
{
    show();
}
void OverlayWindow::Hide()
{
    hide();
}
void OverlayWindow::Move(std::int64_t left, std::int64_t top)
{
    move(int(left), int(top));
}
void OverlayWindow::Resize(std::int64_t w, std::int64_t h)
{
    // A width or height of zero or less becomes 1.
    resize(std::max(1, int(w)), std::max(1, int(h)));
}

void OverlayWindow::SetFocus()
{
    // The constructor's policy refuses focus; after this call it stays at StrongFocus.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

void OverlayWindow::SetPicture(const QImage& picture, double scale)
{
    mPicture = picture;
    // A picture 300 pixels wide at scale 1.5 covers 200 points.
    mPicture.setDevicePixelRatio(scale);
    // The shape: every point whose pixels are not all transparent.
    const QImage alpha = picture.convertToFormat(QImage::Format_ARGB32)
                             .scaled(width(), height(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                             .createAlphaMask();
    setMask(QBitmap::fromImage(alpha));
    update();
}

void OverlayWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces old pixels; transparent drawn in the default mode would leave them
    // standing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPointF(0, 0), mPicture);
}

std::int64_t OverlayWindow::KeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return: return kReturnKeyCode;
    case Qt::Key_Enter: return kEnterKeyCode;
    case Qt::Key_Escape: return kEscapeKeyCode;
    case Qt::Key_Up: return kUpKeyCode;
    case Qt::Key_Down: return kDownKeyCode;
    // Keys without a code here are told apart by their text alone.
    default: return -1;
    }
}

bool OverlayWindow::Event_KeyDown(const QString&, std::int64_t, std::int64_t)
{
    return false;
}
bool OverlayWindow::Event_MouseDown(std::int64_t, std::int64_t, std::int64_t)
{
    return false;
}
bool OverlayWindow::Event_MouseUp(std::int64_t, std::int64_t, std::int64_t)
{
    return false;
}
bool OverlayWindow::Event_MouseMoved(std::int64_t, std::int64_t, std::int64_t)
{
    return false;
}
void OverlayWindow::Event_MouseEnter(std::int64_t, std::int64_t, std::int64_t) {}
void OverlayWindow::Event_MouseExit(std::int64_t, std::int64_t, std::int64_t) {}
void OverlayWindow::Event_MouseWheel(std::int64_t, std::int64_t, double, double, std::int64_t) {}

void OverlayWindow::keyPressEvent(QKeyEvent* event)
{
    if (!Event_KeyDown(SymbologyTileGrid::KeyText(event->key(), event->text()), KeyCode(event->key()),
                       std::int64_t(event->modifiers()))) {
        event->ignore();
    }
}

void OverlayWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (!Event_MouseDown(p.x(), p.y(), std::int64_t(event->modifiers()))) {
        event->ignore();
    }
}

void OverlayWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The answer is not used, here or for moves.
    Event_MouseUp(p.x(), p.y(), std::int64_t(event->modifiers()));
}

void OverlayWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Event_MouseMoved(p.x(), p.y(), std::int64_t(event->modifiers()));
}

void OverlayWindow::enterEvent(QEnterEvent* event)
{
    const QPoint p = event->position().toPoint();
    Event_MouseEnter(p.x(), p.y(), 0);
}

void OverlayWindow::leaveEvent(QEvent*)
{
    // A leave event carries no position, so the pointer's is mapped from the screen and may lie
    // outside the window.
    const QPoint p = mapFromGlobal(QCursor::pos());
    Event_MouseExit(p.x(), p.y(), 0);
}

void OverlayWindow::wheelEvent(QWheelEvent* event)
{
    const QPoint p = event->position().toPoint();
    // One notch of a common wheel is 120, giving 1.0; finer devices give fractions.
    const QPointF lines = QPointF(event->angleDelta()) / 120.0;
    Event_MouseWheel(p.x(), p.y(), lines.x(), lines.y(), std::int64_t(event->modifiers()));
}

void OverlayWindow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    Event_GotFocus();
}

void OverlayWindow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    Event_LostFocus();
}

void OverlayWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The handler runs after Qt's own close handling.
    Event_WindowClosed();
}
