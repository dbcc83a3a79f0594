/*
 * Lays symbologies out as rows of tiles under a title and reports presses on them. A tile catches
 * its own mouse events, holds a single press back until a double press is ruled out, and raises
 * the signals on the grid that is its parent. The grid keeps the tiles in one list whose order is
 * the display order; sorting reorders that list and then places the visible tiles again. Adding
 * tiles does not sort them, so Sort has to follow when the order matters.
 */
#include "guide/StandInTileGrid.h"

#include "controls/FilteringDesktopTextField.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace GuideStandIns {

namespace {

constexpr int kTileWidth = 178;
constexpr int kTileHeight = 44;
constexpr int kGap = 12;
constexpr int kHeaderHeight = 81;

// The wait before a release counts as a single press: 400 stays 400, 8000 is cut to 5000, and zero
// or less becomes 500.
std::int64_t DoublePressInterval()
{
    const int interval = QApplication::doubleClickInterval();
    return interval > 0 ? std::min(interval, 5000) : 500;
}

// Strict "comes before" order, also used to break ties in the other sort methods. Both tiles must
// have a symbology, since the pointers are used unchecked.
bool ByName(const SymbologyTile* a, const SymbologyTile* b)
{
    return a->Symbology()->Compare(b->Symbology().get()) < 0;
}

} // namespace

SymbologyTile::SymbologyTile() : mPressTimer(new Platform::Timer(this))
{
    SetBounds(0, 0, kTileWidth, kTileHeight);
    mPressTimer->SetRunMode(Platform::Timer::RunModes::Off);
    connect(mPressTimer, &Platform::Timer::Action, this, [this] {
        // Reached when the interval has run out with no second press. The position is the one
        // saved at the release, because the mouse may have moved since.
        if (SymbologyTileGrid* grid = Grid()) {
            emit grid->Pressed(this, mReleasedAt.x(), mReleasedAt.y());
        }
    });
}

SymbologyTile* SymbologyTile::FromSymbology(const std::shared_ptr<Zephral::Symbology>& symbology,
                                            std::int64_t popularity)
{
    // The tile has no parent until AddAllTiles hands it to a grid. The symbology must not be null:
    // its description is read here for the tooltip.
    auto* tile = new SymbologyTile;
    tile->mSymbology = symbology;
    tile->mPopularity = popularity;
    tile->setToolTip(symbology->ShortDescription());
    return tile;
}

SymbologyTileGrid* SymbologyTile::Grid() const
{
    // Null while the tile is not a direct child of a grid; the press handlers then report nothing.
    return qobject_cast<SymbologyTileGrid*>(parentWidget());
}

void SymbologyTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(palette().color(QPalette::Text));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QRect text = rect().adjusted(10, 0, -10, 0);
    const QString name = mSymbology ? mSymbology->DisplayName() : QString();
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(name, Qt::ElideRight, text.width()));
}

void SymbologyTile::mousePressEvent(QMouseEvent* event)
{
    // Stops a single press still waiting from an earlier click, so two quick clicks cannot both be
    // reported as single presses.
    mPressTimer->SetRunMode(Platform::Timer::RunModes::Off);
    mDoublePressed = false;
    event->accept();
}

void SymbologyTile::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends press, release, double click, release. This is the last of these; without the flag
    // it would start the timer again and a single press would follow the double one.
    if (mDoublePressed) {
        mDoublePressed = false;
        return;
    }
    // Dragging off the tile before letting go abandons the press.
    if (!rect().contains(event->position().toPoint())) {
        return;
    }
    mReleasedAt = event->position().toPoint();
    mPressTimer->SetPeriod(DoublePressInterval());
    mPressTimer->SetRunMode(Platform::Timer::RunModes::Single);
}

void SymbologyTile::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double press: no single press follows.
    mPressTimer->SetRunMode(Platform::Timer::RunModes::Off);
    mDoublePressed = true;
    const QPoint at = event->position().toPoint();
    if (SymbologyTileGrid* grid = Grid()) {
        emit grid->DoublePressed(this, at.x(), at.y());
    }
}

SymbologyTileGrid::SymbologyTileGrid(QWidget* parent) : DesktopContainer(parent)
{
    SetAllowFocus(true);
}

void SymbologyTileGrid::SetTitle(const QString& title)
{
    mTitle = title;
    update();
}

void SymbologyTileGrid::SetEmptyMessage(const QString& message)
{
    mEmptyMessage = message;
    update();
}

void SymbologyTileGrid::SetSortMethod(SortMethods method)
{
    mSortMethod = method;
    // Before the grid is open the method is just stored. Once open, SortChanged goes out before
    // the tiles move, so a handler still sees the old order, though SortMethod already gives the
    // new method.
    if (IsOpen()) {
        emit SortChanged();
        Sort();
    }
}

QString SymbologyTileGrid::SortMethodString() const
{
    switch (mSortMethod) {
    case SortMethods::Alphabetical:
        return QStringLiteral("Alphabetical");
    case SortMethods::Popularity:
        return QStringLiteral("Popularity");
    case SortMethods::Recent:
        return QStringLiteral("Recent");
    }
    return {};
}

void SymbologyTileGrid::SetSortMethodString(const QString& text)
{
    const std::pair<const char*, SortMethods> names[] = {{"Alphabetical", SortMethods::Alphabetical},
                                                         {"Popularity", SortMethods::Popularity},
                                                         {"Recent", SortMethods::Recent}};
    for (const auto& [name, method] : names) {
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            SetSortMethod(method);
            return;
        }
    }
}

void SymbologyTileGrid::RemoveAllTiles()
{
    // The grid deletes its tiles here, so pointers held elsewhere become invalid. Each tile leaves
    // the list before it is deleted, so the list does not hold a dead one.
    while (!mTiles.isEmpty()) {
        delete mTiles.takeLast();
    }
    LayOut();
}

void SymbologyTileGrid::AddAllTiles(const QList<SymbologyTile*>& tiles)
{
    // The grid takes the tiles over: they become its controls and RemoveAllTiles deletes them.
    for (SymbologyTile* tile : tiles) {
        mTiles.append(tile);
        AddControl(tile);
    }
    LayOut();
}

std::int64_t SymbologyTileGrid::Count(bool visibleOnly) const
{
    return Tiles(visibleOnly).size();
}

QList<SymbologyTile*> SymbologyTileGrid::Tiles(bool visibleOnly) const
{
    QList<SymbologyTile*> tiles;
    for (SymbologyTile* tile : mTiles) {
        if (!visibleOnly || tile->Visible()) {
            tiles.append(tile);
        }
    }
    return tiles;
}

void SymbologyTileGrid::Sort()
{
    switch (mSortMethod) {
    case SortMethods::Alphabetical:
        std::stable_sort(mTiles.begin(), mTiles.end(), ByName);
        break;
    case SortMethods::Popularity:
        std::stable_sort(mTiles.begin(), mTiles.end(), [](const SymbologyTile* a, const SymbologyTile* b) {
            // Most popular first, equal ones by name: popularities 5, 9, 9 give the two nines in
            // name order, then the 5.
            return a->Popularity() != b->Popularity() ? a->Popularity() > b->Popularity() : ByName(a, b);
        });
        break;
    case SortMethods::Recent:
        std::stable_sort(mTiles.begin(), mTiles.end(), [](const SymbologyTile* a, const SymbologyTile* b) {
            // A symbology never accessed gets an invalid date. Qt orders that before valid dates,
            // so with the newest first it ends up last.
            const QDateTime first = a->Symbology()->LastAccess().value_or(QDateTime());
            const QDateTime second = b->Symbology()->LastAccess().value_or(QDateTime());
            return first != second ? first > second : ByName(a, b);
        });
        break;
    }
    LayOut();
}

void SymbologyTileGrid::LayOut()
{
    // A grid 801 wide fits (801 - 12) / 190 = 4 columns. Below 202 the division gives 0, and the
    // minimum of 1 keeps the modulo below from dividing by zero.
    const int columns = std::max(1, (width() - kGap) / (kTileWidth + kGap));
    int index = 0;
    for (SymbologyTile* tile : mTiles) {
        // Hidden tiles use up no cell, so the visible ones close the gaps.
        if (!tile->Visible()) {
            continue;
        }
        // With 4 columns, index 5 falls in column 1, row 1, which is x = 12 + 190 = 202 and y = 81
        // + 56 = 137.
        const int column = index % columns;
        const int row = index / columns;
        tile->SetBounds(kGap + column * (kTileWidth + kGap), kHeaderHeight + row * (kTileHeight + kGap), kTileWidth,
                        kTileHeight);
        ++index;
    }
    update();
}

bool SymbologyTileGrid::event(QEvent* event)
{
    // Tab moves the focus before keyPressEvent sees it.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // If the callback declines the key, the base class gets it and can move the focus as
        // usual.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && KeyDown &&
            KeyDown(Controls::FilteringDesktopTextField::KeyText(key->key(), key->text()))) {
            event->accept();
            return true;
        }
    }
    return DesktopContainer::event(event);
}

void SymbologyTileGrid::keyPressEvent(QKeyEvent* event)
{
    if (KeyDown && KeyDown(Controls::FilteringDesktopTextField::KeyText(event->key(), event->text()))) {
        event->accept();
        return;
    }
    DesktopContainer::keyPressEvent(event);
}

void SymbologyTileGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QFont font = painter.font();
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(kGap, 20, width() - 2 * kGap, 40), Qt::AlignVCenter | Qt::AlignLeft, mTitle);
    // Counts visible tiles, so the message also shows when tiles exist but are all hidden.
    if (Count(true) == 0) {
        font.setPixelSize(16);
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(rect(), Qt::AlignCenter, mEmptyMessage);
    }
}

void SymbologyTileGrid::resizeEvent(QResizeEvent* event)
{
    DesktopContainer::resizeEvent(event);
    LayOut();
}

} // namespace GuideStandIns
