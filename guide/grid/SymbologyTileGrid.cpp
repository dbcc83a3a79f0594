/*
 * Scrolls by moving one tall child: the contents stand at minus the bar's value and the grid shows
 * the part within its own height. After each layout the contents emit UpdateScrollbar, which sets
 * the bar's range, then the contents' width, then their position. Keys and wheel motion go to the
 * owner's handler first and otherwise change only the bar, whose ValueChanged moves the contents.
 * Both children are found by name on each use, so they must keep the names given in the
 * constructor.
 */
#include "guide/grid/SymbologyTileGrid.h"

#include "controls/KeyTexts.h"
#include "guide/grid/EmptyMessage.h"
#include "guide/grid/GridShared.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopScrollBar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace {

const QString kScroll = QStringLiteral("Scroll");
const QString kContents = QStringLiteral("Contents");

} // namespace

SymbologyTileGrid::SymbologyTileGrid(QWidget* parent) : DesktopContainer(parent)
{
    setObjectName(QStringLiteral("SymbologyTileGrid"));
    SetBounds(0, 0, 799, 640);
    SetLocks(true, true, true, true);
    SetAllowFocus(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);

    auto* scroll = new Platform::DesktopScrollBar(Qt::Vertical, this);
    scroll->SetName(kScroll);
    scroll->SetBounds(784, 0, 15, 640);
    scroll->SetLocks(false, true, true, true);
    scroll->SetMinimumValue(0);
    // With equal ends there is nothing to scroll until the first UpdateScrollbar sets the real
    // range.
    scroll->SetMaximumValue(0);
    scroll->SetValue(0);
    scroll->SetLineStep(5);
    scroll->SetPageStep(20);
    scroll->SetAllowLiveScrolling(true);
    scroll->SetAllowFocus(true);
    scroll->SetTabIndex(0);
    connect(scroll, &Platform::DesktopScrollBar::ValueChanged, this, &SymbologyTileGrid::Scroll_ValueChanged);
    AddControl(scroll);

    auto* contents = new SymbologyTileGridContents(this);
    contents->SetName(kContents);
    contents->SetBounds(0, 0, 784, 640);
    contents->SetLocks(true, true, true, true);
    contents->SetTitle(QStringLiteral("Symbologies"));
    contents->SetEmptyMessage(QStringLiteral("No Symbologies"));
    contents->SetSortMethod(SortMethods::Alphabetical);
    contents->SetTabIndex(1);
    // A child cannot paint outside its own bounds, and contents without visible tiles are only 20
    // taller than their header, so paintEvent of the grid draws the message.
    contents->SetMessagePaintedByOwner(true);
    connect(contents, &SymbologyTileGridContents::DoublePressed, this, &SymbologyTileGrid::DoublePressed);
    connect(contents, &SymbologyTileGridContents::Pressed, this, &SymbologyTileGrid::Pressed);
    connect(contents, &SymbologyTileGridContents::SortChanged, this, &SymbologyTileGrid::SortChanged);
    connect(contents, &SymbologyTileGridContents::UpdateScrollbar, this, &SymbologyTileGrid::Contents_UpdateScrollbar);
    AddControl(contents);

    contents->SetScroll(scroll);
}

// Throws instead of returning null, so callers use the result without a check.
Platform::DesktopScrollBar* SymbologyTileGrid::Scroll() const
{
    auto* scroll = Control<Platform::DesktopScrollBar>(kScroll);
    if (!scroll) {
        throw Platform::NilObjectException(QStringLiteral("The grid has no scroll bar."));
    }
    return scroll;
}

SymbologyTileGridContents* SymbologyTileGrid::Contents() const
{
    auto* contents = Control<SymbologyTileGridContents>(kContents);
    if (!contents) {
        throw Platform::NilObjectException(QStringLiteral("The grid has no contents."));
    }
    return contents;
}

// Setting the method alone leaves the tiles in their order; Sort moves them.
void SymbologyTileGrid::SortBy(SortMethods method)
{
    SetSortMethod(method);
    Contents()->Sort();
}

void SymbologyTileGrid::Contents_UpdateScrollbar()
{
    // When a child cannot be found, the update is dropped instead of throwing into the layout that
    // signalled it.
    try {
        SymbologyTileGridContents* c = Contents();
        Platform::DesktopScrollBar* bar = Scroll();
        bar->SetMinimumValue(0);
        // The range is the part that does not fit: contents 1000 tall in a grid 640 tall give 360,
        // shorter contents give 0.
        bar->SetMaximumValue(std::max<std::int64_t>(0, c->Height() - Height()));
        bar->SetPageStep(std::max<std::int64_t>(bar->LineStep(), Height() - 20 - c->Top()));
        bar->SetVisible(bar->MinimumValue() < bar->MaximumValue());
        // Without the bar the contents also take its width, 784 + 15 = 799, so visibility must be
        // settled first. A new width makes the contents lay out and signal again.
        c->SetWidth(bar->Left() - c->Left() + (bar->Visible() ? 0 : bar->Width()));
        // After tiles are removed the old value can lie beyond the new maximum.
        const std::int64_t v = GuideGrid::ClampToBar(bar->Value(), *bar);
        if (v != bar->Value()) {
            bar->SetValue(v);
        }
        // Qt keeps the value in range itself; the contents follow it in any case.
        if (c->Top() != -bar->Value()) {
            Scroll_ValueChanged();
        }
        update();
    } catch (const Platform::NilObjectException&) {
    }
}

void SymbologyTileGrid::Scroll_ValueChanged()
{
    try {
        Contents()->SetTop(-Scroll()->Value());
        // The empty message is drawn by the grid at the contents' position, so the grid must
        // repaint when they move.
        update();
    } catch (const Platform::NilObjectException&) {
    }
}

bool SymbologyTileGrid::Event_KeyDown(const QString& key)
{
    if (KeyDownHandler && KeyDownHandler(key)) {
        return true;
    }
    // An empty text goes on as character 0, since at(0) needs at least one character.
    return GuideGrid::ScrollForKey(*Scroll(), key.isEmpty() ? 0 : key.at(0).unicode());
}

bool SymbologyTileGrid::Event_MouseWheel(std::int64_t x, std::int64_t y, double deltaX, double deltaY)
{
    if (MouseWheelHandler && MouseWheelHandler(x, y, deltaX, deltaY)) {
        return true;
    }
    // The turn counts as handled even if the bar is already at its end, so it does not reach the
    // parent.
    GuideGrid::ScrollForWheel(*Scroll(), deltaY);
    return true;
}

QString SymbologyTileGrid::KeyText(int key, const QString& text)
{
    return Controls::KeyText(key, text, true);
}

void SymbologyTileGrid::keyPressEvent(QKeyEvent* event)
{
    if (Event_KeyDown(KeyText(event->key(), event->text()))) {
        event->accept();
    } else {
        event->ignore();
    }
}

void SymbologyTileGrid::wheelEvent(QWheelEvent* event)
{
    const GuideGrid::ScopedNativeEvent current(GuideGrid::NativeScrollEvent::FromWheelEvent(*event));
    // Qt reports 120 for one notch, positive away from the user. The sign is turned below, so one
    // notch towards the user arrives as deltaY 1.
    const QPointF lines = QPointF(event->angleDelta()) / 120.0;
    if (!Event_MouseWheel(static_cast<std::int64_t>(event->position().x()),
                          static_cast<std::int64_t>(event->position().y()), -lines.x(), -lines.y())) {
        event->ignore();
    }
}

void SymbologyTileGrid::paintEvent(QPaintEvent*)
{
    // The contents' empty-state message reaches below their own height.
    SymbologyTileGridContents* c = Control<SymbologyTileGridContents>(kContents);
    if (c && c->Empty() && !c->EmptyMessage().isEmpty()) {
        QPainter painter(this);
        GuideGrid::PaintEmptyMessage(painter, *c, QPointF(c->pos()));
    }
}

bool SymbologyTileGrid::focusNextPrevChild(bool)
{
    // Tab reaches the key handling (and the owner's KeyDown) instead of moving the focus.
    return false;
}
