#pragma once
// A toolbar item that is dragged rather than clicked: it paints an optional
// background and one picture centred, and turns a primary-button press into
// Drag (once per press, when the pointer has moved the drag distance with the
// button held) or Pressed (released without a drag). It starts no drag itself.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

class DragToolbarButtonView : public QWidget {
    Q_OBJECT
public:
    explicit DragToolbarButtonView(QWidget* parent = nullptr);

    // No colour (invalid) paints no background.
    QColor FillColor() const { return mFillColor; }
    void SetFillColor(const QColor& color) { mFillColor = color; }
    // Drawn at its own size, centred.
    QImage Icon() const { return mIcon; }
    void SetIcon(const QImage& icon) { mIcon = icon; }

    QSize sizeHint() const override;

protected:
    // The pointer's position in the view; true when a drag was started.
    virtual bool Drag(const QPoint& position) { return false; }
    virtual void Pressed() {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor mFillColor;
    QImage mIcon;
    QPoint mPressPosition;
    bool mPressed = false;
    bool mClickStartedDrag = false;
};
