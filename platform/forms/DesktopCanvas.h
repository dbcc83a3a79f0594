#pragma once
// A control that draws itself. Paint draws with a Graphics; MouseDown returns
// true to take the press, and only then do MouseDrag and MouseUp follow.
// Subclasses override the hooks; owners may bind the handlers instead.

#include "platform/forms/DesktopControl.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace Platform {

class Graphics;

class DesktopCanvas : public QWidget, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopCanvas(QWidget* parent = nullptr);

    // Redraws now, or at the next turn of the event loop (several requests, one paint).
    void Refresh(bool immediately = false);
    void Refresh(double x, double y, double width, double height, bool immediately = false);

    // A picture drawn at its own size at the top left, under what Paint draws.
    QImage Backdrop() const { return mBackdrop; }
    void SetBackdrop(const QImage& picture);

    std::function<void(Graphics& g, const QRect& area)> PaintHandler;
    std::function<bool(double x, double y)> MouseDownHandler;
    std::function<void(double x, double y)> MouseDragHandler;
    std::function<void(double x, double y)> MouseUpHandler;
    std::function<void(double x, double y)> MouseMoveHandler;
    std::function<void()> MouseEnterHandler;
    std::function<void()> MouseExitHandler;
    std::function<void(double x, double y)> DoublePressedHandler;
    std::function<bool(double x, double y, double deltaX, double deltaY)> MouseWheelHandler;

signals:
    void Opening();

protected:
    void RaiseOpening() override { emit Opening(); }

    virtual void Paint(Graphics& g, const QRect& area);
    virtual bool MouseDown(double x, double y);
    virtual void MouseDrag(double x, double y);
    virtual void MouseUp(double x, double y);
    virtual void MouseMove(double x, double y);
    virtual void MouseEnter();
    virtual void MouseExit();
    virtual void DoublePressed(double x, double y);
    virtual bool MouseWheel(double x, double y, double deltaX, double deltaY);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool mTracking = false;
    QImage mBackdrop;
};

} // namespace Platform
