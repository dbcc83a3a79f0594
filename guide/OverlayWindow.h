#pragma once
// A borderless window above the application's windows that shows one picture,
// whose transparency is the window's shape. It never activates and takes the
// keyboard focus only when asked, so the window beneath stays active (a popup
// window would grab the keys and the pointer). Positions and sizes are in
// points; its events come to virtual handlers in window coordinates.

#include <QImage>
#include <QWidget>
#include <cstdint>

class OverlayWindow : public QWidget {
    Q_OBJECT
public:
    OverlayWindow();
    ~OverlayWindow() override;

    bool Visible() const { return isVisible(); }
    std::int64_t Left() const { return x(); }
    std::int64_t Top() const { return y(); }
    std::int64_t Width() const { return width(); }
    std::int64_t Height() const { return height(); }
    void Show();
    void Hide();
    void Move(std::int64_t left, std::int64_t top);
    void Resize(std::int64_t width, std::int64_t height);
    void SetFocus();
    // The desktop draws no shadow for this window: nothing to recompute.
    void InvalidateShadow() {}
    // Shows the picture (pixels at scale pixels per point) with its alpha as the shape.
    void SetPicture(const QImage& picture, double scale);
    const QImage& Picture() const { return mPicture; }
    // The window's shape, in points.
    QRegion Shape() const { return mask(); }

    // The handlers of the window's events (positions in window coordinates).
    virtual bool Event_KeyDown(const QString& key, std::int64_t keyCode, std::int64_t modifiers);
    virtual bool Event_MouseDown(std::int64_t x, std::int64_t y, std::int64_t modifiers);
    virtual bool Event_MouseUp(std::int64_t x, std::int64_t y, std::int64_t modifiers);
    virtual bool Event_MouseMoved(std::int64_t x, std::int64_t y, std::int64_t modifiers);
    virtual void Event_MouseEnter(std::int64_t x, std::int64_t y, std::int64_t modifiers);
    virtual void Event_MouseExit(std::int64_t x, std::int64_t y, std::int64_t modifiers);
    // Deltas in lines; the vertical one positive towards the top of the content.
    virtual void Event_MouseWheel(std::int64_t x, std::int64_t y, double deltaX, double deltaY, std::int64_t modifiers);
    virtual void Event_GotFocus() {}
    virtual void Event_LostFocus() {}
    virtual void Event_WindowClosed() {}

    // The desktop's key codes of the keys the menu tells apart.
    static constexpr std::int64_t kReturnKeyCode = 36;
    static constexpr std::int64_t kEnterKeyCode = 76;
    static constexpr std::int64_t kEscapeKeyCode = 53;
    static constexpr std::int64_t kUpKeyCode = 126;
    static constexpr std::int64_t kDownKeyCode = 125;
    static std::int64_t KeyCode(int qtKey);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QImage mPicture;
};
