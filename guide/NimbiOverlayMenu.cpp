// The overlay menu's rows, showing and closing, measuring and placing on the
// display, hit testing, hover, scrolling and input.

#include "guide/NimbiOverlayMenu.h"

#include "platform/Errors.h"
#include "platform/MicrosecondClock.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

// What may stand in for the screens, the pointer's place and the beep.
struct StandIns {
    // An empty function here, as in the two below, means that the real thing is used.
    std::function<std::vector<NimbiOverlayMenu::DesktopDisplay>()> displays;
    std::function<QPoint()> pointer;
    std::function<void()> beep;
};

// One set serves every menu in the process, which is why the setters are static. It is built on
// first use, so a setter may run at any time.
StandIns& Replaced()
{
    static StandIns standIns;
    return standIns;
}

// False for a missing rectangle as well as a small one. Callers that pass 1e-9 accept any real
// area and reject just the 0 by 0 rectangles that stand for a hidden scroll strip.
bool HasArea(const std::optional<QRectF>& rect, double least = 1)
{
    return rect && rect->width() >= least && rect->height() >= least;
}

// An entry whose row is missing does not count as a separator.
bool IsSeparator(const NimbiOverlayMenuRowAttributes& attributes)
{
    return attributes.Row() && attributes.Row()->Type() == OverlayMenuRows::RowTypes::Separator;
}

// Gives the row or throws, so the measuring loops need no null checks. The reference does not keep
// the row alive; the menu's entry does.
NimbiOverlayMenuRow& RowOf(const std::shared_ptr<NimbiOverlayMenuRowAttributes>& attributes)
{
    if (!attributes || !attributes->Row()) {
        throw Platform::NilObjectException(QStringLiteral("The menu has a missing row."));
    }
    return *attributes->Row();
}

} // namespace

// Sets up two timers that both start idle: one redraws once after Invalidate, the other repeats
// and scrolls while the pointer rests on a scroll strip.
NimbiOverlayMenu::NimbiOverlayMenu()
{
    mInvalidateTimer = new Platform::Timer(this);
    mInvalidateTimer->SetRunMode(Platform::Timer::RunModes::Off);
    mInvalidateTimer->SetPeriod(0);
    connect(mInvalidateTimer, &Platform::Timer::Action, this, &NimbiOverlayMenu::Refresh);
    mMouseMonitor = new Platform::Timer(this);
    mMouseMonitor->SetEnabled(false);
    mMouseMonitor->SetRunMode(Platform::Timer::RunModes::Multiple);
    mMouseMonitor->SetPeriod(50);
    connect(mMouseMonitor, &Platform::Timer::Action, this, &NimbiOverlayMenu::MouseMonitorAction);
}

NimbiOverlayMenu::~NimbiOverlayMenu()
{
    // The timers are child objects and are destroyed after this class's own members, so they are
    // cut off first and cannot call into a half-destroyed menu.
    disconnect(mMouseMonitor, nullptr, this, nullptr);
    disconnect(mInvalidateTimer, nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------
// Rows, showing and closing

void NimbiOverlayMenu::AddRow(std::shared_ptr<NimbiOverlayMenuRow> row)
{
    // The row is wrapped but not measured. Popup does the measuring, so rows have to be added
    // before it is called.
    mRows.push_back(std::make_shared<NimbiOverlayMenuRowAttributes>(std::move(row)));
}

// Unlike PopupClose, this neither hides the window nor records a closing time.
void NimbiOverlayMenu::RemoveAllRows()
{
    mRows.clear();
    PopupResetState();
}

// Forgets what belongs to one showing: geometry, highlight, scrolling and timers. The rows and the
// scale factor stay, so Popup can call this first and still have its rows. With the frame's
// rectangle gone, Scroll and UpdatePosition do nothing until the next placing.
void NimbiOverlayMenu::PopupResetState()
{
    mContentRectForView.reset();
    mContentSize.reset();
    mImage.reset();
    mMenuPixelSize.reset();
    mScreenRectForMenu.reset();
    mScreenRectForMenuMax.reset();
    mScreenRectForScrollUp.reset();
    mScreenRectForScrollDown.reset();
    mContentRowSize = 20;
    mHasFocus = false;
    mScrollUpShown = false;
    mScrollDownShown = false;
    mHoverRow = -1;
    mMouseEventLastX = -1;
    mMouseEventLastY = -1;
    mScrollPosition = 0;
    mScrollMaximum = 0;
    mInvalidateTimer->SetRunMode(Platform::Timer::RunModes::Off);
    mMouseMonitor->SetEnabled(false);
}

// The steps build on each other: content size, then row rectangles, then the frame on the display,
// then the scrolled view. The window is drawn and placed before Show, so it does not appear at its
// former spot. An early return leaves the menu unshown but keeps its rows.
void NimbiOverlayMenu::Popup(std::int64_t x, std::int64_t y, double scale)
{
    PopupResetState();
    if (mRows.empty()) {
        return;
    }
    // Set before placing, because ComputeScreenRects uses the factor for the pixel size.
    SetScaleFactor(scale);
    ComputeContentSize();
    if (!HasArea(mContentSize ? std::optional<QRectF>(QRectF(QPointF(), *mContentSize)) : std::nullopt)) {
        return;
    }
    ComputeContentRects();
    ComputeScreenRects(x, y);
    // Also the way out when no display was found, since both rectangles are then still missing.
    if (!HasArea(mScreenRectForMenu) || !HasArea(mScreenRectForMenuMax) ||
        !mScreenRectForMenuMax->contains(*mScreenRectForMenu)) {
        return;
    }
    UpdateScrollView();
    Refresh();
    Show();
    if (TakeFocusWhenShown) {
        SetFocus();
    }
}

// Change runs while the rows and the geometry still exist, and PopupClose clears them afterwards.
// A handler that fills or pops up this same menu again would therefore see it emptied and hidden
// on return.
void NimbiOverlayMenu::PopupChanged(const std::shared_ptr<NimbiOverlayMenuRow>& row)
{
    mMouseMonitor->SetEnabled(false);
    Hide();
    if (Change) {
        Change(this, row);
    }
    PopupClose();
}

// Drops the rows as well, so the owner has to add them again before the next Popup.
void NimbiOverlayMenu::PopupClose()
{
    Hide();
    PopupResetState();
    mRows.clear();
    mLastClosedMicroseconds = Platform::MicrosecondClock();
}

// The clock counts microseconds: a difference of 1500000 gives 1.5. Before any closing the stored
// time is 0, so the result is then the clock's own reading.
double NimbiOverlayMenu::SecondsSinceClosed() const
{
    return std::fabs(Platform::MicrosecondClock() - mLastClosedMicroseconds) / 1000000.0;
}

// Without a highlighted row nothing is chosen and the menu stays open.
void NimbiOverlayMenu::DidPressReturnOrEnter()
{
    if (mHoverRow >= 0) {
        PopupChanged(mRows.at(std::size_t(mHoverRow))->Row());
    }
}

void NimbiOverlayMenu::SetScaleFactor(double scale)
{
    // Written as a negation so that NaN is turned away together with factors below 1.
    if (!(scale >= 1) || scale == mScaleFactor) {
        return;
    }
    mScaleFactor = scale;
    if (mScreenRectForMenu) {
        // A frame of 200 by 100 points at factor 2 gives 400 by 200 pixels.
        mMenuPixelSize = QSizeF(mScreenRectForMenu->width() * scale, mScreenRectForMenu->height() * scale);
    }
    Refresh();
}

// Row caches are cleared even while the menu is hidden, so that the next showing does not use
// pictures made for the former appearance.
void NimbiOverlayMenu::AppearanceChanged()
{
    for (const auto& attributes : mRows) {
        if (!attributes) {
            throw Platform::NilObjectException(QStringLiteral("The menu has a missing row."));
        }
        attributes->CacheClear();
    }
    if (Visible()) {
        Refresh();
        InvalidateShadow();
    }
}

// ---------------------------------------------------------------------------
// Measuring and placing

void NimbiOverlayMenu::ComputeContentSize()
{
    // The 12 added below is the 6-point margin on both sides. Rows of 150 by 22 and 40 by 9 give a
    // content of 162 by 43 and a row size of 22. The row size, at least 20, is also the step for
    // the wheel and the scroll strips.
    std::int64_t widest = 0, total = 0, tallest = 0;
    for (const auto& attributes : mRows) {
        NimbiOverlayMenuRow& row = RowOf(attributes);
        widest = std::max(widest, row.Width());
        const std::int64_t h = row.Height();
        total += h;
        tallest = std::max(tallest, h);
    }
    mContentSize = QSizeF(double(widest + 12), double(total + 12));
    mContentRowSize = std::max<std::int64_t>(20, tallest);
}

void NimbiOverlayMenu::ComputeContentRects()
{
    if (!mContentSize) {
        return;
    }
    // Starts below the top margin and stacks without gaps: heights of 22 and 9 put the rows at 6
    // and 28. Each rectangle has its row's own width; RowAtXY widens it for hit testing.
    double top = 6;
    for (const auto& attributes : mRows) {
        NimbiOverlayMenuRow& row = RowOf(attributes);
        attributes->ContentRectForRow = QRectF(6, top, double(row.Width()), double(row.Height()));
        top += double(row.Height());
    }
}

// Finds two frames: the one to show now, and the largest one the menu may grow to by scrolling.
// The latter moves up over the anchor as far as needed to fit.
void NimbiOverlayMenu::ComputeScreenRects(std::int64_t x, std::int64_t y)
{
    if (!mContentSize) {
        return;
    }
    QRectF menu(double(x), double(y), mContentSize->width(), mContentSize->height());
    QRectF maximum = menu;
    try {
        std::optional<DesktopDisplay> display = DisplayAtXY(x, y);
        if (!display) {
            // An anchor outside the displays falls back to the first one, which is the primary
            // screen when there is one.
            const auto displays = Displays();
            if (!displays.empty()) {
                display = displays.front();
            }
        }
        if (!display) {
            return;
        }
        const QRectF available = DisplayAvailableRect(display);
        maximum.setHeight(std::min(available.height(), mContentSize->height()));
        maximum.moveTop(std::min(double(y), available.top() + available.height() - maximum.height()));
        // Take an available bottom of 994, a content height of 400, rows of 22 and y = 700. The
        // maximum then starts at 594 and the room below the anchor is 294. That is at least 3 * 22
        // + 32 = 98, so the menu opens at 700 with height 294 and can grow up by 106. At y = 950
        // the room is 44, so the menu takes the whole maximum at once.
        const auto room = static_cast<std::int64_t>(maximum.top() + maximum.height() - double(y));
        if (double(room) >= mContentSize->height() || room >= 3 * mContentRowSize + 32) {
            menu.setHeight(double(room));
        } else {
            menu = maximum;
        }
    } catch (const Platform::RuntimeException&) {
    }
    // If the displays could not be read, both frames are the full content at the anchor.
    mScreenRectForMenu = menu;
    mScreenRectForMenuMax = maximum;
    mMenuPixelSize = QSizeF(std::ceil(menu.width() * mScaleFactor), std::ceil(menu.height() * mScaleFactor));
}

void NimbiOverlayMenu::SetDisplaySource(std::function<std::vector<DesktopDisplay>()> source)
{
    Replaced().displays = std::move(source);
}

std::vector<NimbiOverlayMenu::DesktopDisplay> NimbiOverlayMenu::Displays()
{
    if (Replaced().displays) {
        return Replaced().displays();
    }
    std::vector<DesktopDisplay> displays;
    // The primary screen first, as the desktop's main display.
    QList<QScreen*> screens = QGuiApplication::screens();
    // Prepended only if it was taken out of the list, so the primary screen is not listed twice.
    if (QScreen* primary = QGuiApplication::primaryScreen(); primary && screens.removeOne(primary)) {
        screens.prepend(primary);
    }
    for (const QScreen* screen : screens) {
        const QRect bounds = screen->geometry();
        const QRect available = screen->availableGeometry();
        displays.push_back({bounds.left(), bounds.top(), bounds.width(), bounds.height(), available.left(),
                            available.top(), available.height()});
    }
    return displays;
}

std::optional<NimbiOverlayMenu::DesktopDisplay> NimbiOverlayMenu::DisplayAtXY(std::int64_t x, std::int64_t y)
{
    // QRectF counts its edges as inside, so a point on the border of two displays goes to the one
    // listed first.
    for (const DesktopDisplay& display : Displays()) {
        if (DisplayRect(display).contains(QPointF(double(x), double(y)))) {
            return display;
        }
    }
    return std::nullopt;
}

QRectF NimbiOverlayMenu::DisplayRect(const std::optional<DesktopDisplay>& d)
{
    if (!d) {
        return QRectF(0, 0, 0, 0);
    }
    return QRectF(double(d->Left), double(d->Top), double(d->Width), double(d->Height));
}

QRectF NimbiOverlayMenu::DisplayAvailableRect(const std::optional<DesktopDisplay>& d)
{
    if (!d) {
        return QRectF(0, 0, 0, 0);
    }
    // The height is reckoned from the display's top, which puts the bottom 6 points above the end
    // of the available area. With Top 0, AvailableTop 25 and AvailableHeight 935, the rectangle
    // runs from 6 to 954, against an area ending at 960.
    return QRectF(double(d->AvailableLeft + 6), double(d->Top + 6), double(d->Width - 12),
                  double(d->AvailableTop + d->AvailableHeight - d->Top - 12));
}

// ---------------------------------------------------------------------------
// The view, hit testing, hover and scrolling

void NimbiOverlayMenu::UpdateScrollView()
{
    // Derives the scroll limits, the two strips and the visible part of the content from the frame
    // and the scroll position. It has to run after a change to either.
    if (!mContentSize || !mScreenRectForMenu) {
        return;
    }
    const QRectF menu = *mScreenRectForMenu;
    mScrollMaximum = static_cast<std::int64_t>(mContentSize->height() - menu.height());
    // The position is clamped again because a frame that has grown leaves less to scroll.
    mScrollPosition = std::max<std::int64_t>(0, std::min(mScrollMaximum, mScrollPosition));
    mScrollUpShown = mScrollPosition > 0;
    mScrollDownShown = mScrollPosition < mScrollMaximum;
    QRectF view(0, double(mScrollPosition), mContentSize->width(), menu.height());
    if (mScrollUpShown) {
        mScreenRectForScrollUp = QRectF(menu.left(), menu.top(), menu.width(), 20);
        // setTop keeps the bottom edge and setHeight keeps the top, so each strip cuts off its own
        // end. With a frame height of 294 and position 50 the view is 50 to 344, and with both
        // strips shown 70 to 324.
        view.setTop(view.top() + 20);
    } else {
        mScreenRectForScrollUp = QRectF(menu.left(), menu.top(), 0, 0);
    }
    if (mScrollDownShown) {
        mScreenRectForScrollDown = QRectF(menu.left(), menu.top() + menu.height() - 20, menu.width(), 20);
        view.setHeight(view.height() - 20);
    } else {
        mScreenRectForScrollDown = QRectF(menu.left(), menu.top() + menu.height() - 20, 0, 0);
    }
    mContentRectForView = view;
}

// Takes a window point and answers with the index of a selectable row, or -1 for margins above and
// below, separators and the scroll strips.
std::int64_t NimbiOverlayMenu::RowAtXY(std::int64_t x, std::int64_t y) const
{
    try {
        if (!mContentRectForView || !mContentSize) {
            return -1;
        }
        const QPointF probe(double(x), double(y + mScrollPosition));
        // The view leaves out the strips, so a row hidden beneath one cannot be hit.
        if (!mContentRectForView->contains(probe)) {
            return -1;
        }
        const auto band = [&](const NimbiOverlayMenuRowAttributes& attributes) {
            QRectF hit = attributes.ContentRectForRow;
            // Stretches the row over the full content width, so that the side margins belong to
            // it.
            hit.setLeft(0);
            hit.setWidth(mContentSize->width());
            return hit;
        };
        const auto count = static_cast<std::int64_t>(mRows.size());
        // The row found last is tried first. Neighbouring rows share an edge, and a point right on
        // it thus stays with the former row. The index outlives a change of rows, hence the check
        // against the count.
        if (mLastReturnValue >= 0 && mLastReturnValue < count) {
            const auto& attributes = *mRows[std::size_t(mLastReturnValue)];
            if (!IsSeparator(attributes) && band(attributes).contains(probe)) {
                return mLastReturnValue;
            }
        }
        for (std::int64_t i = 0; i < count; ++i) {
            const auto& attributes = *mRows[std::size_t(i)];
            if (!IsSeparator(attributes) && band(attributes).contains(probe)) {
                mLastReturnValue = i;
                return i;
            }
        }
    } catch (const Platform::RuntimeException&) {
    }
    return -1;
}

void NimbiOverlayMenu::UpdateHoverRow(std::int64_t x, std::int64_t y, bool force)
{
    const std::int64_t before = mHoverRow;
    mHoverRow = RowAtXY(x, y);
    if (force || mHoverRow != before) {
        Refresh();
    }
    // While no row is under the pointer it may be resting on a scroll strip, so the monitor runs;
    // over a row it stops.
    mMouseMonitor->SetEnabled(mHoverRow < 0);
}

// Moves the highlight to the next selectable row, past separators and without wrapping. With no
// highlight, up starts at the last row and down at the first. At either end it beeps and the
// highlight stays.
void NimbiOverlayMenu::UpdateHoverUpOrDown(bool up)
{
    try {
        const auto count = static_cast<std::int64_t>(mRows.size());
        std::int64_t target = -1;
        if (up) {
            for (std::int64_t i = (mHoverRow >= 0 ? mHoverRow : count) - 1; i >= 0; --i) {
                if (!IsSeparator(*mRows.at(std::size_t(i)))) {
                    target = i;
                    break;
                }
            }
        } else {
            for (std::int64_t i = (mHoverRow >= 0 ? mHoverRow + 1 : 0); i < count; ++i) {
                if (!IsSeparator(*mRows.at(std::size_t(i)))) {
                    target = i;
                    break;
                }
            }
        }
        if (target < 0) {
            if (Replaced().beep) {
                Replaced().beep();
            } else {
                QApplication::beep();
            }
            return;
        }
        mHoverRow = target;
        if (mContentRectForView) {
            const QRectF r = mRows.at(std::size_t(target))->ContentRectForRow;
            const QRectF v = *mContentRectForView;
            double step = 0;
            // Scrolls just far enough to bring the row into view. A row from 330 to 352 in a view
            // from 70 to 324 gives a step of 28.
            if (r.top() < v.top()) {
                step = r.top() - v.top();
            } else if (r.top() + r.height() > v.top() + v.height()) {
                step = (r.top() + r.height()) - (v.top() + v.height());
            }
            const auto delta = static_cast<std::int64_t>(step);
            if (delta != 0) {
                const QPoint pointer = PointerPosition();
                // Scroll expects a window point, so the window's corner is taken off the pointer's
                // screen position.
                Scroll(pointer.x() - Left(), pointer.y() - Top(), delta);
                // The keys keep their highlight, wherever the pointer rests.
                mHoverRow = target;
            }
        }
        Refresh();
    } catch (const Platform::NilObjectException&) {
    } catch (const Platform::OutOfBoundsException&) {
    } catch (const std::out_of_range&) {
    }
}

// A positive delta moves toward the end of the content. The step is clamped to what is left to
// scroll, and one that changes nothing returns without redrawing.
void NimbiOverlayMenu::Scroll(std::int64_t x, std::int64_t y, std::int64_t delta)
{
    if (!mScreenRectForMenu || !mScreenRectForMenuMax) {
        return;
    }
    const std::int64_t target = std::max<std::int64_t>(0, std::min(mScrollMaximum, mScrollPosition + delta));
    const std::int64_t change = target - mScrollPosition;
    if (change == 0) {
        return;
    }
    if (change < 0) {
        mScrollPosition = target;
    } else {
        // The menu first grows upward while the display has room above it; the
        // content then moves by the rest of the step, so that on the screen it
        // moves by the whole step.
        const auto room = std::max<std::int64_t>(
            0, static_cast<std::int64_t>(mScreenRectForMenu->top() - mScreenRectForMenuMax->top()));
        const std::int64_t growth = std::min(change, room);
        if (growth > 0) {
            // setTop keeps the bottom edge, so the frame grows taller. With a top of 700, a
            // maximum top of 594 and a step of 22, the top becomes 678 and the scroll position
            // stays as it was; UpdateScrollView then lowers the scroll maximum by 22.
            mScreenRectForMenu->setTop(mScreenRectForMenu->top() - double(growth));
            mMenuPixelSize =
                QSizeF(mScreenRectForMenu->width() * mScaleFactor, mScreenRectForMenu->height() * mScaleFactor);
        }
        mScrollPosition = std::min(mScrollMaximum, mScrollPosition + change - growth);
    }
    UpdateScrollView();
    UpdateHoverRow(x, y, false);
    // Needed even if the highlighted row is the same, because the content or the frame has moved.
    Refresh();
}

// Scrolls by one row size on each tick. The upper strip has no upper limit and the lower strip no
// lower one, so resting above or below the menu, within its width, scrolls too. Pointer and strips
// are both in screen coordinates.
void NimbiOverlayMenu::MouseMonitorAction()
{
    const QPoint pointer = PointerPosition();
    const double px = pointer.x();
    const double py = pointer.y();
    int direction = 0;
    const auto within = [&](const QRectF& strip) { return strip.left() <= px && px <= strip.left() + strip.width(); };
    if (HasArea(mScreenRectForScrollUp, 1e-9) && within(*mScreenRectForScrollUp) &&
        py <= mScreenRectForScrollUp->top() + mScreenRectForScrollUp->height()) {
        direction = -1;
    } else if (HasArea(mScreenRectForScrollDown, 1e-9) && within(*mScreenRectForScrollDown) &&
               py >= mScreenRectForScrollDown->top()) {
        direction = 1;
    }
    if (direction != 0) {
        Scroll(pointer.x() - Left(), pointer.y() - Top(), direction * mContentRowSize);
    }
}

void NimbiOverlayMenu::SetPointerSource(std::function<QPoint()> source)
{
    Replaced().pointer = std::move(source);
}
void NimbiOverlayMenu::SetBeep(std::function<void()> beep)
{
    Replaced().beep = std::move(beep);
}

QPoint NimbiOverlayMenu::PointerPosition()
{
    return Replaced().pointer ? Replaced().pointer() : QCursor::pos();
}

// Defers the drawing to the timer, so that requests made before it fires share one Refresh.
void NimbiOverlayMenu::Invalidate()
{
    mInvalidateTimer->SetRunMode(Platform::Timer::RunModes::Single);
    mInvalidateTimer->Reset();
}

// Draws first, then fits the window to the frame, then applies the picture. If drawing throws one
// of the caught exceptions, the window keeps its place and its former picture.
void NimbiOverlayMenu::Refresh()
{
    try {
        ImageDraw();
        UpdatePosition();
        ImageApply();
    } catch (const Platform::RuntimeException&) {
    } catch (const std::out_of_range&) {
    }
}

void NimbiOverlayMenu::UpdatePosition()
{
    if (!mScreenRectForMenu) {
        return;
    }
    // The window takes whole points, so fractions are cut off before comparing; otherwise a
    // fractional frame would look moved on every refresh.
    const auto left = static_cast<std::int64_t>(mScreenRectForMenu->left());
    const auto top = static_cast<std::int64_t>(mScreenRectForMenu->top());
    const auto width = static_cast<std::int64_t>(mScreenRectForMenu->width());
    const auto height = static_cast<std::int64_t>(mScreenRectForMenu->height());
    if (left != Left() || top != Top()) {
        Move(left, top);
    }
    if (width != Width() || height != Height()) {
        Resize(width, height);
    }
    InvalidateShadow();
}

// ---------------------------------------------------------------------------
// Input

bool NimbiOverlayMenu::Event_KeyDown(const QString& key, std::int64_t keyCode, std::int64_t)
{
    if (!Visible()) {
        return false;
    }
    if (KeyDown && KeyDown(this, key, keyCode)) {
        return true;
    }
    // The first character or the key code is enough to recognize a key. An empty text gives 0,
    // which matches none of the characters below.
    const int c = key.isEmpty() ? 0 : key.at(0).unicode();
    const std::int64_t k = keyCode;
    try {
        if (k == kEnterKeyCode || c == 3 || k == kReturnKeyCode || c == 13) {
            DidPressReturnOrEnter();
            return true;
        }
        if (k == kEscapeKeyCode || c == 27) {
            PopupClose();
            return true;
        }
        const bool up = c == 30 || c == 0xF700 || k == kUpKeyCode;
        const bool down = c == 31 || c == 0xF701 || k == kDownKeyCode;
        if (up || down) {
            UpdateHoverUpOrDown(up);
            return true;
        }
    } catch (const Platform::RuntimeException&) {
        return false;
    } catch (const std::out_of_range&) {
        return false;
    }
    return false;
}

// Only tells whether the press lies in the frame. The choice is made on release, in Event_MouseUp.
bool NimbiOverlayMenu::Event_MouseDown(std::int64_t x, std::int64_t y, std::int64_t)
{
    if (!Visible()) {
        return false;
    }
    if (!HasArea(mScreenRectForMenu, 1e-9)) {
        return false;
    }
    return x >= 0 && double(x) < mScreenRectForMenu->width() && y >= 0 && double(y) <= mScreenRectForMenu->height();
}

bool NimbiOverlayMenu::Event_MouseUp(std::int64_t x, std::int64_t y, std::int64_t)
{
    // The row is looked up from the release point and not taken from the highlight, which the
    // arrow keys may have moved elsewhere. A release off the rows leaves the menu open.
    const std::int64_t r = RowAtXY(x, y);
    if (r >= 0 && r < static_cast<std::int64_t>(mRows.size())) {
        PopupChanged(mRows[std::size_t(r)]->Row());
    }
    return true;
}

bool NimbiOverlayMenu::Event_MouseMoved(std::int64_t x, std::int64_t y, std::int64_t)
{
    if (!Visible()) {
        return false;
    }
    // A repeated event for a resting pointer must not take the highlight away from a row reached
    // by the arrow keys.
    if (x == mMouseEventLastX && y == mMouseEventLastY) {
        return true;
    }
    mMouseEventLastX = x;
    mMouseEventLastY = y;
    UpdateHoverRow(x, y, false);
    return true;
}

void NimbiOverlayMenu::Event_MouseEnter(std::int64_t x, std::int64_t y, std::int64_t)
{
    if (!Visible()) {
        return;
    }
    if (x != mMouseEventLastX || y != mMouseEventLastY) {
        mMouseEventLastX = x;
        mMouseEventLastY = y;
        UpdateHoverRow(x, y, false);
    }
}

void NimbiOverlayMenu::Event_MouseExit(std::int64_t x, std::int64_t y, std::int64_t modifiers)
{
    if (!Visible()) {
        return;
    }
    Event_MouseEnter(x, y, modifiers);
    // Turned on whatever the exit point hit, since a pointer that left above or below the menu
    // should keep it scrolling.
    mMouseMonitor->SetEnabled(true);
}

void NimbiOverlayMenu::Event_MouseWheel(std::int64_t x, std::int64_t y, double, double deltaY, std::int64_t)
{
    // The finite check protects the conversion to an integer below, which is undefined for
    // infinity and NaN.
    if (!Visible() || !std::isfinite(deltaY) || deltaY == 0) {
        return;
    }
    // Whole rows, rounded away from zero: a small motion either way scrolls one row.
    const auto rows = static_cast<std::int64_t>(std::ceil(std::fabs(deltaY)));
    // A positive motion scrolls toward the top. With rows of 22, a motion of -2.4 becomes 3 rows,
    // or 66 points down.
    Scroll(x, y, (deltaY > 0 ? -rows : rows) * mContentRowSize);
}

void NimbiOverlayMenu::Event_GotFocus()
{
    mHasFocus = Visible();
}

void NimbiOverlayMenu::Event_LostFocus()
{
    mHasFocus = false;
}

void NimbiOverlayMenu::Event_WindowClosed()
{
    // Records the time for a window that closes without PopupClose, so that SecondsSinceClosed
    // holds in that case too.
    mLastClosedMicroseconds = Platform::MicrosecondClock();
}
