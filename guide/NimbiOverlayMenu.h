#pragma once
// The floating menu that lists the search field's results: an overlay window
// whose whole content is one picture the menu draws. The owner adds rows and
// pops the menu up at a screen point; the menu measures its rows, places its
// frame on the display (moving up over the anchor when there is no room
// below), highlights the row under the pointer or moved to by the arrow keys,
// scrolls by the wheel, the arrow keys and by resting over its scroll arrows
// (growing upward first while the display has room), and reports the row
// chosen by a release or Return through Change.
//
// Coordinates, in points: screen; window (the overlay's top-left corner; every
// pointer event); content (all rows stacked with a 6-point margin; window
// point (x, y) is content point (x, y + ScrollPosition)).

#include "guide/NimbiOverlayMenuRowAttributes.h"
#include "guide/OverlayWindow.h"
#include "platform/forms/Appearance.h"

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class Timer;
}

class NimbiOverlayMenu : public OverlayWindow, public Platform::AppearanceChangedHandler {
    Q_OBJECT
public:
    // One display: its bounds and its available area (points, screen coordinates).
    struct DesktopDisplay {
        std::int64_t Left = 0, Top = 0, Width = 0, Height = 0;
        std::int64_t AvailableLeft = 0, AvailableTop = 0, AvailableHeight = 0;
    };

    NimbiOverlayMenu();
    ~NimbiOverlayMenu() override;

    // Rows and showing.
    void AddRow(std::shared_ptr<NimbiOverlayMenuRow> row);
    void RemoveAllRows();
    void Popup(std::int64_t x, std::int64_t y, double scale);
    void PopupClose();
    void DidPressReturnOrEnter();
    void UpdateHoverUpOrDown(bool up);
    void Refresh();
    void Invalidate();
    double SecondsSinceClosed() const;
    void AppearanceChanged() override;

    bool TakeFocusWhenShown = true;
    bool HasVisualEffectMaterialBackground = false;

    // The chosen row, raised after the menu hid and before it closes.
    std::function<void(NimbiOverlayMenu* menu, const std::shared_ptr<NimbiOverlayMenuRow>& row)> Change;
    // Offered each key first; true ends the menu's handling.
    std::function<bool(NimbiOverlayMenu* menu, const QString& key, std::int64_t keyCode)> KeyDown;

    // The overlay window's events.
    bool Event_KeyDown(const QString& key, std::int64_t keyCode, std::int64_t modifiers) override;
    bool Event_MouseDown(std::int64_t x, std::int64_t y, std::int64_t modifiers) override;
    bool Event_MouseUp(std::int64_t x, std::int64_t y, std::int64_t modifiers) override;
    bool Event_MouseMoved(std::int64_t x, std::int64_t y, std::int64_t modifiers) override;
    void Event_MouseEnter(std::int64_t x, std::int64_t y, std::int64_t modifiers) override;
    void Event_MouseExit(std::int64_t x, std::int64_t y, std::int64_t modifiers) override;
    void Event_MouseWheel(std::int64_t x, std::int64_t y, double deltaX, double deltaY,
                          std::int64_t modifiers) override;
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    void Event_WindowClosed() override;

    // State, read by the owner and by tests.
    const std::vector<std::shared_ptr<NimbiOverlayMenuRowAttributes>>& Rows() const { return mRows; }
    std::int64_t HoverRow() const { return mHoverRow; }
    std::int64_t ScrollPosition() const { return mScrollPosition; }
    std::int64_t ScrollMaximum() const { return mScrollMaximum; }
    bool ScrollUpShown() const { return mScrollUpShown; }
    bool ScrollDownShown() const { return mScrollDownShown; }
    std::int64_t ContentRowSize() const { return mContentRowSize; }
    std::optional<QSizeF> ContentSize() const { return mContentSize; }
    std::optional<QRectF> ContentRectForView() const { return mContentRectForView; }
    std::optional<QRectF> ScreenRectForMenu() const { return mScreenRectForMenu; }
    std::optional<QRectF> ScreenRectForMenuMax() const { return mScreenRectForMenuMax; }
    std::optional<QRectF> ScreenRectForScrollUp() const { return mScreenRectForScrollUp; }
    std::optional<QRectF> ScreenRectForScrollDown() const { return mScreenRectForScrollDown; }
    std::optional<QSizeF> MenuPixelSize() const { return mMenuPixelSize; }
    const QImage* Image() const { return mImage ? &*mImage : nullptr; }
    bool HasFocus() const { return mHasFocus; }
    double ScaleFactor() const { return mScaleFactor; }
    void SetScaleFactor(double scale);
    Platform::Timer* MouseMonitor() const { return mMouseMonitor; }

    // Measuring and placing (run by Popup).
    void ComputeContentSize();
    void ComputeContentRects();
    void ComputeScreenRects(std::int64_t x, std::int64_t y);
    std::int64_t RowAtXY(std::int64_t x, std::int64_t y) const;
    void Scroll(std::int64_t x, std::int64_t y, std::int64_t delta);

    // The displays: the desktop's screens unless replaced (tests; an empty
    // function brings the screens back).
    static void SetDisplaySource(std::function<std::vector<DesktopDisplay>()> source);
    static std::vector<DesktopDisplay> Displays();
    static std::optional<DesktopDisplay> DisplayAtXY(std::int64_t x, std::int64_t y);
    static QRectF DisplayRect(const std::optional<DesktopDisplay>& display);
    static QRectF DisplayAvailableRect(const std::optional<DesktopDisplay>& display);
    // The pointer's screen position and the system beep, replaceable for tests.
    static void SetPointerSource(std::function<QPoint()> source);
    static void SetBeep(std::function<void()> beep);

private:
    void PopupResetState();
    void PopupChanged(const std::shared_ptr<NimbiOverlayMenuRow>& row);
    void UpdateHoverRow(std::int64_t x, std::int64_t y, bool force);
    void UpdatePosition();
    void UpdateScrollView();
    void MouseMonitorAction();
    void ImageDraw();
    void ImageApply();
    static void DrawScrollArrow(QPainter& painter, double width, bool up);
    static QPoint PointerPosition();

    std::vector<std::shared_ptr<NimbiOverlayMenuRowAttributes>> mRows;
    std::optional<QRectF> mContentRectForView;
    std::int64_t mContentRowSize = 20;
    std::optional<QSizeF> mContentSize;
    bool mHasFocus = false;
    std::int64_t mHoverRow = -1;
    std::optional<QImage> mImage;
    Platform::Timer* mInvalidateTimer = nullptr;
    std::optional<QSizeF> mMenuPixelSize;
    double mLastClosedMicroseconds = 0;
    std::int64_t mMouseEventLastX = -1;
    std::int64_t mMouseEventLastY = -1;
    Platform::Timer* mMouseMonitor = nullptr;
    double mScaleFactor = 1.0;
    std::optional<QRectF> mScreenRectForMenu;
    std::optional<QRectF> mScreenRectForMenuMax;
    std::optional<QRectF> mScreenRectForScrollDown;
    std::optional<QRectF> mScreenRectForScrollUp;
    bool mScrollDownShown = false;
    std::int64_t mScrollMaximum = 0;
    std::int64_t mScrollPosition = 0;
    bool mScrollUpShown = false;
    mutable std::int64_t mLastReturnValue = -1;
};
