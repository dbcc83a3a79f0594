#pragma once
// The tall inner container of the tile grid: a header (title, "Sort by:" and
// the sort popup, a separator) above the visible tiles in rows of fixed-size
// tiles. It owns the tiles it is given, sorts them by name, popularity or
// recent use, makes itself as tall as its rows need and paints a message
// while no tile is visible. The grid scrolls it by moving it.

#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopContainer.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "guide/grid/SymbologyTile.h"

#include "platform/forms/DesktopScrollBar.h"

namespace Platform {
class DesktopLabel;
class Timer;
class DesktopPopupMenu;
class DesktopSeparator;
} // namespace Platform

enum class SymbologyTileGridSortMethods : std::int64_t { Alphabetical = 0, Popularity = 1, Recent = 2 };

class SymbologyTileGridContents : public Platform::DesktopContainer, public Platform::AppearanceChangedHandler {
    Q_OBJECT
public:
    using SortMethods = SymbologyTileGridSortMethods;

    explicit SymbologyTileGridContents(QWidget* parent = nullptr);
    ~SymbologyTileGridContents() override;

    // Header and sorting.
    QString Title() const { return mTitle; }
    void SetTitle(const QString& title);
    SortMethods SortMethod() const { return mSortMethod; }
    void SetSortMethod(SortMethods method);
    void Sort();
    void SortBy(SortMethods method);
    QString SortMethodString() const { return SortMethodString(mSortMethod); }
    void SetSortMethodString(const QString& text);
    static QString SortMethodString(SortMethods method);
    static QString SortMethodDisplayName(SortMethods method);
    static std::int64_t TileSortByName(const SymbologyTile& a, const SymbologyTile& b);
    static std::int64_t TileSortByPopularity(const SymbologyTile& a, const SymbologyTile& b);
    static std::int64_t TileSortByRecent(const SymbologyTile& a, const SymbologyTile& b);
    std::int64_t HeaderHeight() const { return mHeaderHeight; }
    bool OpeningHasOccurred() const { return mOpeningHasOccurred; }
    void AppearanceChanged() override;

    Platform::DesktopSeparator* HeaderSeparator() const;
    Platform::DesktopPopupMenu* SortMenu() const;
    Platform::DesktopLabel* TitleLabel() const;
    Platform::DesktopLabel* SortLabel() const;

    // The grid's scroll bar, which the contents' wheel handling moves.
    Platform::DesktopScrollBar* Scroll() const;
    void SetScroll(Platform::DesktopScrollBar* scroll);

    // Tile layout.
    static constexpr std::int64_t TileWidthRequired() { return 235; }
    static constexpr std::int64_t TileHeightRequired() { return 255; }
    static void TileSizeRequired(std::int64_t& width, std::int64_t& height);
    std::int64_t Columns() const;
    std::int64_t Rows() const;
    std::pair<std::int64_t, std::int64_t> Dimensions() const;
    void LayoutGrid();
    std::int64_t BodyHeight() const;
    bool Empty() const;
    QString EmptyMessage() const { return mEmptyMessage; }
    void SetEmptyMessage(const QString& message);
    bool LayoutGridBeforePainting() const { return mLayoutGridBeforePainting; }
    static Platform::ColorGroup labelColor();
    // The message reaches below the contents' own height: an owner that lies
    // beneath them may paint it in their place.
    void SetMessagePaintedByOwner(bool v) { mMessagePaintedByOwner = v; }

    // Tile collection.
    void AddAllTiles(const std::vector<SymbologyTile*>* tiles);
    void AddAllTiles(const std::vector<SymbologyTile*>& tiles) { AddAllTiles(&tiles); }
    void AddTile(SymbologyTile* tile);
    void AddTileAt(std::int64_t index, SymbologyTile* tile);
    void RemoveAllTiles();
    void RemoveTileAt(std::int64_t index);
    SymbologyTile* TileAt(std::int64_t index) const;
    void SetTileAt(std::int64_t index, SymbologyTile* tile);
    std::vector<SymbologyTile*> Tiles(bool visibleOnly) const;
    std::int64_t Count(bool visibleOnly) const;
    bool TileVisibleAt(std::int64_t index) const;
    void SetTileVisibleAt(std::int64_t index, bool visible);
    // Once the contents have painted, the samples of the tiles not drawn yet
    // (out of view, or of other sections) are drawn one per pass of the event
    // loop, shown tiles first.
    bool SamplesPending() const;
    std::int64_t FirstIndex() const { return 0; }
    std::int64_t LastIndex() const { return static_cast<std::int64_t>(mTiles.size()) - 1; }

    // Closes the contents: raises Closing, then removes every tile.
    void Event_Closing();
    bool Event_MouseDown(std::int64_t x, std::int64_t y);
    bool Event_MouseWheel(std::int64_t x, std::int64_t y, double deltaX, double deltaY);
    // The owner's first say over wheel motion; true when it handled it.
    std::function<bool(std::int64_t x, std::int64_t y, double deltaX, double deltaY)> MouseWheelHandler;

signals:
    void Closing();
    void DoublePressed(SymbologyTile* tile, qint64 x, qint64 y);
    void Pressed(SymbologyTile* tile, qint64 x, qint64 y);
    void Resized();
    void Resizing();
    void SortChanged();
    void UpdateScrollbar();

protected:
    void RaiseOpening() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SortMenu_Opening();
    void SortMenu_SelectionChanged(std::int64_t tag);
    void DeferLayout();
    void ImmediateLayout();
    void TileEmbed(SymbologyTile* tile);
    void TileDestroy(SymbologyTile* tile);
    void CheckIndex(std::int64_t index, std::int64_t last) const;
    void DrawNextSample();

    std::int64_t mHeaderHeight = 0;
    bool mLayoutGridBeforePainting = false;
    QString mEmptyMessage;
    SortMethods mSortMethod = SortMethods::Alphabetical;
    std::vector<SymbologyTile*> mTiles;
    QString mTitle = QStringLiteral("Symbologies");
    bool mOpeningHasOccurred = false;
    bool mMessagePaintedByOwner = false;
    bool mSettingOwnHeight = false;
    Platform::Timer* mSampleTimer = nullptr;
    QPointer<Platform::DesktopScrollBar> mScroll;
};
