/*
 * Keeps an ordered list of tiles and places the visible ones in rows below a header with a title
 * and a sort menu. Changes to the list lead to LayoutGrid, either at once or at the next paint; it
 * positions the tiles, sets the control's own height and signals the owner to adjust its scroll
 * bar. Indexes count hidden tiles too, while rows, columns and the empty state depend on visible
 * ones only. The header's height is measured in RaiseOpening, which repeats the layout for tiles
 * added earlier. Painting also starts a timer that draws pending samples one at a time.
 */
#include "guide/grid/SymbologyTileGridContents.h"

#include "guide/grid/ContainerOpening.h"
#include "guide/grid/EmptyMessage.h"
#include "guide/grid/GridShared.h"
#include "guide/grid/SymbologyTile.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopScrollBar.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/SystemColors.h"

#include <QCollator>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

using Platform::ColorGroup;
using SortMethods = SymbologyTileGridSortMethods;

const QString kHeaderSeparator = QStringLiteral("HeaderSeparator");
const QString kSortMenu = QStringLiteral("SortMenu");
const QString kTitleLabel = QStringLiteral("TitleLabel");
const QString kSortLabel = QStringLiteral("SortLabel");

// Sets the order of the menu's rows and which methods SetSortMethodString can find. A new method
// needs an entry here as well as in the switches below.
constexpr SortMethods kAllMethods[] = {SortMethods::Alphabetical, SortMethods::Popularity, SortMethods::Recent};

template <class T>
T* Child(const Platform::DesktopContainer& contents, const QString& name)
{
    return GuideGrid::RequiredChild<T>(contents, name, QStringLiteral("The grid contents have no control %1."));
}

// Tags are compared as QVariants, so rows are filled and looked up with the same integer type;
// toLongLong reads it back when a row is chosen.
QVariant Tag(SortMethods method)
{
    return QVariant::fromValue<qint64>(static_cast<qint64>(method));
}

} // namespace

SymbologyTileGridContents::SymbologyTileGridContents(QWidget* parent) : DesktopContainer(parent)
{
    setObjectName(QStringLiteral("Contents"));
    SetBounds(0, 0, 784, 640);
    SetLocks(true, true, true, true);
    SetAllowFocus(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // paintEvent uses the timer without a null check, so it has to exist from construction on.
    // Each run is started singly, which lets other events in between two samples.
    mSampleTimer = new Platform::Timer(this);
    mSampleTimer->SetPeriod(0);
    connect(mSampleTimer, &Platform::Timer::Action, this, &SymbologyTileGridContents::DrawNextSample);
    CreateControls();
}

// The relays are lambdas that emit this object's signals. The base destructors delete the tiles
// when this part of the object is already gone, so no relay may be left by then.
SymbologyTileGridContents::~SymbologyTileGridContents()
{
    // Tiles still listed go with their parent; their press relays go first.
    for (SymbologyTile* tile : mTiles) {
        if (tile) {
            disconnect(tile, nullptr, this, nullptr);
        }
    }
}

void SymbologyTileGridContents::CreateControls()
{
    auto* separator = new Platform::DesktopSeparator(this);
    separator->SetName(kHeaderSeparator);
    // These bounds also decide where the tiles start, because RaiseOpening derives the header's
    // height from them.
    separator->SetBounds(20, 70, 744, 20);
    separator->SetLocks(true, true, true, false);
    separator->SetTabIndex(2);
    AddControl(separator);

    auto* menu = new Platform::DesktopPopupMenu(this);
    menu->SetName(kSortMenu);
    menu->SetBounds(664, 38, 100, 20);
    menu->SetLocks(false, true, true, false);
    menu->SetFontName(QStringLiteral("System"));
    menu->SetFontSize(0);
    menu->SetTabIndex(3);
    // The rows are added only when the menu opens; until then it is empty and SetSortMethod does
    // not touch its selection.
    connect(menu, &Platform::DesktopPopupMenu::Opening, this, &SymbologyTileGridContents::SortMenu_Opening);
    connect(menu, &Platform::DesktopPopupMenu::SelectionChanged, this,
            [this](const Platform::DesktopMenuItem& item) { SortMenu_SelectionChanged(item.Tag().toLongLong()); });
    AddControl(menu);

    auto* title = new Platform::DesktopLabel(this);
    title->SetName(kTitleLabel);
    title->SetBounds(20, 20, 543, 50);
    title->SetLocks(true, true, true, false);
    title->SetTextColor(ColorGroup(QColor(Qt::black)));
    title->SetFontName(QStringLiteral("System"));
    title->SetFontSize(36);
    title->SetBold(true);
    title->SetMultiline(true);
    title->SetSelectable(false);
    title->SetText(mTitle);
    title->SetTabIndex(5);
    AddControl(title);

    auto* sortLabel = new Platform::DesktopLabel(this);
    sortLabel->SetName(kSortLabel);
    sortLabel->SetBounds(590, 38, 70, 20);
    sortLabel->SetLocks(false, true, true, false);
    sortLabel->SetTextColor(ColorGroup(QColor(Qt::black)));
    sortLabel->SetFontName(QStringLiteral("System"));
    sortLabel->SetText(QStringLiteral("Sort by:"));
    sortLabel->SetTextAlignment(Platform::DesktopLabel::TextAlignments::Right);
    sortLabel->SetMultiline(false);
    sortLabel->SetSelectable(false);
    sortLabel->SetTabIndex(6);
    AddControl(sortLabel);
}

Platform::DesktopSeparator* SymbologyTileGridContents::HeaderSeparator() const
{
    return Child<Platform::DesktopSeparator>(*this, kHeaderSeparator);
}
Platform::DesktopPopupMenu* SymbologyTileGridContents::SortMenu() const
{
    return Child<Platform::DesktopPopupMenu>(*this, kSortMenu);
}
Platform::DesktopLabel* SymbologyTileGridContents::TitleLabel() const
{
    return Child<Platform::DesktopLabel>(*this, kTitleLabel);
}
Platform::DesktopLabel* SymbologyTileGridContents::SortLabel() const
{
    return Child<Platform::DesktopLabel>(*this, kSortLabel);
}

Platform::DesktopScrollBar* SymbologyTileGridContents::Scroll() const
{
    return mScroll;
}

// Used for wheel motion only. Without a bar the wheel event is ignored and goes on to the parent.
void SymbologyTileGridContents::SetScroll(Platform::DesktopScrollBar* scroll)
{
    mScroll = scroll;
}

// ---------------------------------------------------------------------------
// Opening, closing, appearance

void SymbologyTileGridContents::RaiseOpening()
{
    // Runs before the flag is set, so a sort method set while the children open emits no
    // SortChanged.
    GuideGrid::OpenChildControls(this);
    mOpeningHasOccurred = true;
    Platform::DesktopSeparator* separator = HeaderSeparator();
    // The header ends 1 below the middle of the separator: top 70 and height 20 give 70 + 10 + 1 =
    // 81. An odd height leaves a half, which is cut off.
    mHeaderHeight =
        static_cast<std::int64_t>(std::trunc(double(separator->Top()) + double(separator->Height()) / 2 + 1));
    AppearanceChanged();
    if (Platform::DesktopWindow* window = Window()) {
        // The unique connection keeps a repeated opening from running Event_Closing twice for one
        // close.
        connect(window, &Platform::DesktopWindow::Closing, this, &SymbologyTileGridContents::Event_Closing,
                Qt::UniqueConnection);
    }
    // Tiles laid out before the header had its height stood under it: they move below it now.
    if (!mTiles.empty()) {
        LayoutGrid();
        update();
    }
    emit Opening();
}

void SymbologyTileGridContents::Event_Closing()
{
    // Emitted first, so that receivers can still read the tiles.
    emit Closing();
    RemoveAllTiles();
}

// Replaces the fixed black that CreateControls gives both labels, first on opening and then with
// each change of appearance.
void SymbologyTileGridContents::AppearanceChanged()
{
    TitleLabel()->SetTextColor(labelColor());
    SortLabel()->SetTextColor(labelColor());
}

ColorGroup SymbologyTileGridContents::labelColor()
{
    return Platform::SystemColors::NamedOr(QStringLiteral("labelColor"),
                                           [] { return ColorGroup(Platform::SystemColors::TextColor()); });
}

// ---------------------------------------------------------------------------
// Sorting

QString SymbologyTileGridContents::SortMethodString(SortMethods method)
{
    switch (method) {
    case SortMethods::Alphabetical: return QStringLiteral("Alphabetical");
    case SortMethods::Popularity: return QStringLiteral("Popularity");
    case SortMethods::Recent: return QStringLiteral("Recent");
    }
    // Reached only by a value outside the enumeration, which a cast from an integer can produce.
    return QString();
}

QString SymbologyTileGridContents::SortMethodDisplayName(SortMethods method)
{
    switch (method) {
    case SortMethods::Alphabetical: return QStringLiteral("A-Z");
    case SortMethods::Popularity: return QStringLiteral("Popularity");
    case SortMethods::Recent: return QStringLiteral("Recent");
    }
    return QString();
}

void SymbologyTileGridContents::SortMenu_Opening()
{
    Platform::DesktopPopupMenu* menu = SortMenu();
    // Cleared first, so that a second opening does not list the methods twice.
    menu->RemoveAllRows();
    for (SortMethods method : kAllMethods) {
        menu->AddRow(SortMethodDisplayName(method));
        menu->SetRowTagAt(menu->LastRowIndex(), Tag(method));
    }
    // A method without a row is no error here; the exception is swallowed and the method itself
    // stays as it is.
    try {
        menu->SelectRowWithTag(Tag(mSortMethod));
    } catch (const Platform::InvalidArgumentException&) {
    }
}

void SymbologyTileGridContents::SortMenu_SelectionChanged(std::int64_t tag)
{
    SortBy(static_cast<SortMethods>(tag));
}

// Stores the method, brings the menu into line and reports it, but does not reorder the tiles.
// SortBy sorts only afterwards, so a receiver of SortChanged still finds the old order.
void SymbologyTileGridContents::SetSortMethod(SortMethods method)
{
    mSortMethod = method;
    Platform::DesktopPopupMenu* menu = SortMenu();
    if (menu->RowCount() > 0) {
        const std::int64_t selected = menu->SelectedRowIndex();
        // A negative index means no selection. A row that already matches is left alone, as
        // happens when the user has just chosen it and the call comes from the menu itself.
        if (selected < 0 || menu->RowTagAt(selected) != Tag(method)) {
            try {
                menu->SelectRowWithTag(Tag(method));
            } catch (const Platform::InvalidArgumentException&) {
            }
        }
    }
    if (mOpeningHasOccurred) {
        emit SortChanged();
    }
}

// Text that matches no method changes nothing and emits nothing.
void SymbologyTileGridContents::SetSortMethodString(const QString& text)
{
    for (SortMethods method : kAllMethods) {
        if (text.compare(SortMethodString(method), Qt::CaseInsensitive) == 0) {
            SetSortMethod(method);
            return;
        }
    }
}

void SymbologyTileGridContents::SortBy(SortMethods method)
{
    SetSortMethod(method);
    Sort();
}

// Negative puts a first, positive puts b first. The other two comparers follow the same rule and
// fall back on this one for ties.
std::int64_t SymbologyTileGridContents::TileSortByName(const SymbologyTile& a, const SymbologyTile& b)
{
    // Without regard to letter case or the user's language settings.
    static const QCollator collator = [] {
        QCollator c{QLocale::c()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int byCollator = collator.compare(a.Title(), b.Title());
    // Titles the collator holds equal although they differ in more than letter case are decided by
    // the plain comparison below. Thus 0 is left for titles that both comparisons hold equal.
    if (byCollator != 0 || a.Title().compare(b.Title(), Qt::CaseInsensitive) == 0) {
        return byCollator;
    }
    return a.Title().compare(b.Title(), Qt::CaseInsensitive);
}

std::int64_t SymbologyTileGridContents::TileSortByPopularity(const SymbologyTile& a, const SymbologyTile& b)
{
    // Taken as b minus a to put the higher popularity first: 90 against 40 gives 40 - 90 = -50, so
    // a leads.
    const std::int64_t d = b.Popularity() - a.Popularity();
    return d != 0 ? d : TileSortByName(a, b);
}

std::int64_t SymbologyTileGridContents::TileSortByRecent(const SymbologyTile& a, const SymbologyTile& b)
{
    const auto seconds = [](const SymbologyTile& t) {
        const std::optional<QDateTime> when = t.LastAccess();
        // A symbology that was never opened counts as time 0 and so sorts behind those opened
        // since 1970. Each tile needs a symbology here, because LastAccess throws without one.
        return when ? double(when->toMSecsSinceEpoch()) / 1000.0 : 0.0;
    };
    const std::int64_t d = static_cast<std::int64_t>(std::trunc(seconds(b) - seconds(a)));
    return d != 0 ? d : TileSortByName(a, b);
}

void SymbologyTileGridContents::Sort()
{
    std::int64_t (*comparer)(const SymbologyTile&, const SymbologyTile&) = nullptr;
    switch (mSortMethod) {
    case SortMethods::Alphabetical: comparer = &TileSortByName; break;
    case SortMethods::Popularity: comparer = &TileSortByPopularity; break;
    case SortMethods::Recent: comparer = &TileSortByRecent; break;
    }
    // An unknown method has no comparer: the order stays and only the layout is renewed.
    if (comparer) {
        // Stable, so tiles that compare equal keep their list order. Testing for less than 0 makes
        // equal tiles answer false, as the algorithm requires. The tiles are dereferenced
        // unchecked, which holds because the methods that put tiles in the list refuse null.
        std::stable_sort(mTiles.begin(), mTiles.end(),
                         [comparer](const SymbologyTile* a, const SymbologyTile* b) { return comparer(*a, *b) < 0; });
    }
    LayoutGrid();
    update();
}

void SymbologyTileGridContents::SetTitle(const QString& title)
{
    if (title.compare(mTitle, Qt::CaseInsensitive) == 0) {
        return;
    }
    mTitle = title;
    QString shown = title;
    // Doubled for the label only: "A & B" is set there as "A && B", while mTitle keeps the single
    // character.
    shown.replace(QLatin1String("&"), QLatin1String("&&"));
    TitleLabel()->SetText(shown);
}

// ---------------------------------------------------------------------------
// Tile layout

void SymbologyTileGridContents::TileSizeRequired(std::int64_t& width, std::int64_t& height)
{
    width = TileWidthRequired();
    height = TileHeightRequired();
}

// Counts the columns that fit with gaps of at least 20 on both sides of each. For a width of 784
// and tiles 220 wide, 764 / 240 is 3.18, so 3 columns: they need 3 * 220 + 4 * 20 = 740. The
// result can be 0 or less in a narrow control, so Rows and LayoutGrid raise it to 1.
std::int64_t SymbologyTileGridContents::Columns() const
{
    return static_cast<std::int64_t>(std::floor(double(Width() - 20) / double(TileWidthRequired() + 20)));
}

std::int64_t SymbologyTileGridContents::Rows() const
{
    const std::int64_t c = Columns();
    const std::int64_t n = Count(true);
    if (n == 0) {
        return 0;
    }
    // Narrower than one column: one tile a row.
    return static_cast<std::int64_t>(std::ceil(double(n) / double(std::max<std::int64_t>(1, c))));
}

std::pair<std::int64_t, std::int64_t> SymbologyTileGridContents::Dimensions() const
{
    return {Rows(), Columns()};
}

// Each row brings the gap of 20 above it, and a last 20 closes the grid. A header of 81 and 3 rows
// of tiles 180 tall give 81 + 3 * 200 + 20 = 701; without visible tiles 101 remain.
std::int64_t SymbologyTileGridContents::BodyHeight() const
{
    return mHeaderHeight + Rows() * (TileHeightRequired() + 20) + 20;
}

// A list whose tiles are all hidden is empty too, so a search without hits shows the message.
bool SymbologyTileGridContents::Empty() const
{
    return Count(true) == 0;
}

void SymbologyTileGridContents::LayoutGrid()
{
    std::int64_t w = 0, h = 0;
    TileSizeRequired(w, h);
    const std::int64_t c = std::max<std::int64_t>(1, Dimensions().second);
    // The width left over is shared equally by the gaps between and beside the columns. With a
    // width of 784 and 3 tiles of 220, 124 / 4 = 31, so the tiles start at 31, 282 and 533 and the
    // last gap ends at 784. A control narrower than one tile gets gaps of 0 instead of negative
    // ones.
    const double g = std::max(0.0, double(Width() - c * w) / double(c + 1));
    std::int64_t placed = 0;
    for (std::int64_t i = FirstIndex(); i <= LastIndex(); ++i) {
        SymbologyTile* tile = mTiles[static_cast<std::size_t>(i)];
        if (!tile->Visible()) {
            continue;
        }
        // Counts placed tiles, not list indexes, so hidden tiles leave no hole: with 3 columns the
        // fourth visible tile opens the second row.
        const std::int64_t row = placed / c;
        const std::int64_t column = placed % c;
        const auto left = static_cast<std::int64_t>(std::floor(double(column) * (double(w) + g) + g));
        const std::int64_t top = mHeaderHeight + 20 + row * (h + 20);
        // Tiles already in place are not touched, which spares them needless move and resize
        // events.
        if (tile->geometry() != QRect(int(left), int(top), int(w), int(h))) {
            tile->SetBounds(left, top, w, h);
        }
        ++placed;
    }
    {
        // The height the layout gives itself needs no second layout.
        const QScopedValueRollback<bool> settingHeight(mSettingOwnHeight, true);
        SetHeight(BodyHeight());
    }
    // Comes after the new height, which the receiver reads for the bar's range. The guard must be
    // released by now: the receiver may change the width, and that resize does need another
    // layout.
    emit UpdateScrollbar();
}

void SymbologyTileGridContents::SetEmptyMessage(const QString& message)
{
    if (message.compare(mEmptyMessage, Qt::CaseInsensitive) == 0) {
        return;
    }
    mEmptyMessage = message;
    if (Count(true) == 0) {
        update();
        // The owner may be the one that paints the message, so it has to repaint as well.
        if (QWidget* owner = parentWidget()) {
            owner->update();
        }
    }
}

void SymbologyTileGridContents::paintEvent(QPaintEvent*)
{
    if (mLayoutGridBeforePainting) {
        // Cleared before the layout, so that a request made while it runs is kept for the next
        // paint.
        mLayoutGridBeforePainting = false;
        LayoutGrid();
    }
    // Started from painting, so samples wait until the grid is shown. A timer that is already set
    // is not started again.
    if (mSampleTimer->RunMode() == Platform::Timer::RunModes::Off && SamplesPending()) {
        mSampleTimer->SetRunMode(Platform::Timer::RunModes::Single);
    }
    if (!Empty() || mEmptyMessage.isEmpty()) {
        return;
    }
    // The owner draws the message in its own paintEvent; drawing it here too would put it on
    // screen twice.
    if (mMessagePaintedByOwner) {
        return;
    }
    QPainter painter(this);
    GuideGrid::PaintEmptyMessage(painter, *this, QPointF(0, 0));
}

bool SymbologyTileGridContents::SamplesPending() const
{
    return std::any_of(mTiles.begin(), mTiles.end(), [](const SymbologyTile* t) { return t && t->SamplePending(); });
}

void SymbologyTileGridContents::DrawNextSample()
{
    SymbologyTile* next = nullptr;
    for (SymbologyTile* tile : mTiles) {
        // Takes the first visible tile with a pending sample, or the first hidden one if no
        // visible tile has any. With pending tiles hidden, visible, visible, the first is replaced
        // by the second and the third changes nothing.
        if (tile && tile->SamplePending() && (!next || (tile->Visible() && !next->Visible()))) {
            next = tile;
        }
    }
    // A tile also draws its sample when it paints itself, so nothing may be left when the timer
    // fires.
    if (!next) {
        return;
    }
    next->DrawSample();
    // The chain ends when no sample is pending. It relies on DrawSample clearing the tile's
    // pending state even if the sample cannot be drawn; otherwise the timer would run on without
    // end.
    if (SamplesPending()) {
        mSampleTimer->SetRunMode(Platform::Timer::RunModes::Single);
    }
}

void SymbologyTileGridContents::resizeEvent(QResizeEvent* event)
{
    DesktopContainer::resizeEvent(event);
    if (!mSettingOwnHeight) {
        LayoutGrid();
    }
    emit Resized();
}

// ---------------------------------------------------------------------------
// Tile collection

void SymbologyTileGridContents::CheckIndex(std::int64_t index, std::int64_t last) const
{
    if (index < 0 || index > last) {
        throw Platform::OutOfBoundsException(QStringLiteral("Tile index %1 is outside 0 to %2.").arg(index).arg(last));
    }
}

bool SymbologyTileGridContents::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Qt sends these two events when a tile itself is shown or hidden, even while the grid is not
    // on screen. The parent check leaves out tiles that are not, or no longer, embedded here.
    if ((type == QEvent::ShowToParent || type == QEvent::HideToParent) && watched->parent() == this) {
        ImmediateLayout();
    }
    return DesktopContainer::eventFilter(watched, event);
}

// Several calls before the next paint cost one layout. Until then the height and the tiles'
// positions are still the old ones.
void SymbologyTileGridContents::DeferLayout()
{
    mLayoutGridBeforePainting = true;
    update();
}

void SymbologyTileGridContents::ImmediateLayout()
{
    LayoutGrid();
    update();
}

void SymbologyTileGridContents::TileEmbed(SymbologyTile* tile)
{
    // However a tile is shown or hidden, the grid is laid out again for it.
    tile->installEventFilter(this);
    // The captured pointer tells the receiver which tile was pressed, since the tile's own signal
    // carries only the position.
    connect(tile, &SymbologyTile::Pressed, this, [this, tile](qint64 x, qint64 y) { emit Pressed(tile, x, y); });
    connect(tile, &SymbologyTile::DoublePressed, this,
            [this, tile](qint64 x, qint64 y) { emit DoublePressed(tile, x, y); });
    tile->SetLeft(0);
    tile->SetTop(0);
    AddControl(tile);
}

// The caller must have taken the tile off the list first: hiding it reaches eventFilter, which
// lays out the remaining tiles at once.
void SymbologyTileGridContents::TileDestroy(SymbologyTile* tile)
{
    // A tile reports a single press only after the double-click interval, so one may still be due;
    // it must not be relayed for a removed tile.
    disconnect(tile, &SymbologyTile::Pressed, this, nullptr);
    disconnect(tile, &SymbologyTile::DoublePressed, this, nullptr);
    tile->hide();
    tile->setParent(nullptr);
    // Deleted later because the removal may come from a handler of the tile's own signal, with the
    // tile's code still running.
    tile->deleteLater();
}

void SymbologyTileGridContents::AddAllTiles(const std::vector<SymbologyTile*>* tiles)
{
    if (!tiles) {
        return;
    }
    bool anyVisible = false;
    for (SymbologyTile* tile : *tiles) {
        if (!tile) {
            throw Platform::NilObjectException(QStringLiteral("No tile to add."));
        }
        anyVisible = anyVisible || tile->Visible();
        mTiles.push_back(tile);
        TileEmbed(tile);
    }
    if (anyVisible) {
        DeferLayout();
    }
}

void SymbologyTileGridContents::AddTile(SymbologyTile* tile)
{
    AddTileAt(static_cast<std::int64_t>(mTiles.size()), tile);
}

void SymbologyTileGridContents::AddTileAt(std::int64_t index, SymbologyTile* tile)
{
    if (!tile) {
        throw Platform::NilObjectException(QStringLiteral("No tile to add."));
    }
    CheckIndex(index, static_cast<std::int64_t>(mTiles.size()));
    // Hidden tiles take no place in the grid, so adding one needs no layout.
    const bool visible = tile->Visible();
    mTiles.insert(mTiles.begin() + index, tile);
    TileEmbed(tile);
    if (visible) {
        DeferLayout();
    }
}

void SymbologyTileGridContents::RemoveAllTiles()
{
    bool anyVisible = false;
    while (!mTiles.empty()) {
        SymbologyTile* tile = mTiles.back();
        // Off the list before TileDestroy, so that the layout set off by hiding the tile does not
        // place it again.
        mTiles.pop_back();
        anyVisible = anyVisible || tile->Visible();
        TileDestroy(tile);
    }
    if (anyVisible) {
        ImmediateLayout();
    }
}

void SymbologyTileGridContents::RemoveTileAt(std::int64_t index)
{
    CheckIndex(index, LastIndex());
    SymbologyTile* tile = mTiles[static_cast<std::size_t>(index)];
    // Read first, because TileDestroy hides the tile.
    const bool visible = tile->Visible();
    mTiles.erase(mTiles.begin() + index);
    TileDestroy(tile);
    if (visible) {
        ImmediateLayout();
    }
}

SymbologyTile* SymbologyTileGridContents::TileAt(std::int64_t index) const
{
    CheckIndex(index, LastIndex());
    return mTiles[static_cast<std::size_t>(index)];
}

void SymbologyTileGridContents::SetTileAt(std::int64_t index, SymbologyTile* tile)
{
    if (!tile) {
        throw Platform::NilObjectException(QStringLiteral("No tile to put in the list."));
    }
    CheckIndex(index, LastIndex());
    const bool newVisible = tile->Visible();
    const bool oldVisible = mTiles[static_cast<std::size_t>(index)]->Visible();
    mTiles[static_cast<std::size_t>(index)] = tile;
    if (newVisible != oldVisible) {
        DeferLayout();
    }
}

// Returns a copy of the pointers in list order, so a caller can remove tiles while going through
// it. The tiles stay owned by the grid.
std::vector<SymbologyTile*> SymbologyTileGridContents::Tiles(bool visibleOnly) const
{
    std::vector<SymbologyTile*> result;
    for (SymbologyTile* tile : mTiles) {
        if (!visibleOnly || tile->Visible()) {
            result.push_back(tile);
        }
    }
    return result;
}

std::int64_t SymbologyTileGridContents::Count(bool visibleOnly) const
{
    if (!visibleOnly) {
        return static_cast<std::int64_t>(mTiles.size());
    }
    return std::count_if(mTiles.begin(), mTiles.end(), [](const SymbologyTile* t) { return t->Visible(); });
}

bool SymbologyTileGridContents::TileVisibleAt(std::int64_t index) const
{
    return TileAt(index)->Visible();
}

void SymbologyTileGridContents::SetTileVisibleAt(std::int64_t index, bool visible)
{
    SymbologyTile* tile = TileAt(index);
    if (tile->Visible() != visible) {
        tile->SetVisible(visible);
        DeferLayout();
    }
}

// ---------------------------------------------------------------------------
// Pointer

bool SymbologyTileGridContents::Event_MouseDown(std::int64_t, std::int64_t)
{
    SetFocus();
    // The press is not consumed: mousePressEvent leaves the event unaccepted and Qt offers it to
    // the parent.
    return false;
}

bool SymbologyTileGridContents::Event_MouseWheel(std::int64_t x, std::int64_t y, double deltaX, double deltaY)
{
    if (MouseWheelHandler && MouseWheelHandler(x, y, deltaX, deltaY)) {
        return true;
    }
    Platform::DesktopScrollBar* scroll = mScroll;
    if (!scroll) {
        return false;
    }
    GuideGrid::ScrollForWheel(*scroll, deltaY);
    return true;
}

void SymbologyTileGridContents::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(Event_MouseDown(static_cast<std::int64_t>(event->position().x()),
                                       static_cast<std::int64_t>(event->position().y())));
}

void SymbologyTileGridContents::wheelEvent(QWheelEvent* event)
{
    // Kept in a named variable so that it lasts until the function ends and covers the handlers
    // called below.
    const GuideGrid::ScopedNativeEvent current(GuideGrid::NativeScrollEvent::FromWheelEvent(*event));
    // One notch is 120 in Qt. The turned sign makes a notch towards the user deltaY 1, the same
    // direction as in the grid's own wheelEvent.
    const QPointF lines = QPointF(event->angleDelta()) / 120.0;
    if (!Event_MouseWheel(static_cast<std::int64_t>(event->position().x()),
                          static_cast<std::int64_t>(event->position().y()), -lines.x(), -lines.y())) {
        event->ignore();
    }
}
