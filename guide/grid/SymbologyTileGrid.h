#pragma once
// The scrolling grid of symbology tiles: its contents (header and tiles) and a
// vertical scroll bar at its right edge. It scrolls by moving the whole
// contents, with the bar, the wheel and Page Up, Page Down, Up and Down; every
// list operation and property is the contents'. The owner has the first say
// over keys and wheel motion.

#include "guide/grid/SymbologyTileGridContents.h"
#include "platform/forms/DesktopContainer.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "guide/grid/SymbologyTile.h"

namespace Platform {
class DesktopScrollBar;
}

class SymbologyTileGrid : public Platform::DesktopContainer {
    Q_OBJECT
public:
    using SortMethods = SymbologyTileGridSortMethods;

    explicit SymbologyTileGrid(QWidget* parent = nullptr);

    Platform::DesktopScrollBar* Scroll() const;
    SymbologyTileGridContents* Contents() const;

    QString EmptyMessage() const { return Contents()->EmptyMessage(); }
    void SetEmptyMessage(const QString& v) { Contents()->SetEmptyMessage(v); }
    std::int64_t FirstIndex() const { return Contents()->FirstIndex(); }
    std::int64_t LastIndex() const { return Contents()->LastIndex(); }
    SortMethods SortMethod() const { return Contents()->SortMethod(); }
    void SetSortMethod(SortMethods v) { Contents()->SetSortMethod(v); }
    QString Title() const { return Contents()->Title(); }
    void SetTitle(const QString& v) { Contents()->SetTitle(v); }

    void AddAllTiles(const std::vector<SymbologyTile*>& tiles) { Contents()->AddAllTiles(tiles); }
    void AddAt(std::int64_t index, SymbologyTile* tile) { Contents()->AddTileAt(index, tile); }
    void AddTile(SymbologyTile* tile) { Contents()->AddTile(tile); }
    std::int64_t Count(bool visibleOnly) const { return Contents()->Count(visibleOnly); }
    void RemoveAllTiles() { Contents()->RemoveAllTiles(); }
    void RemoveTileAt(std::int64_t index) { Contents()->RemoveTileAt(index); }
    void Sort() { Contents()->Sort(); }
    void SortBy(SortMethods method);
    QString SortMethodString() const { return Contents()->SortMethodString(); }
    void SetSortMethodString(const QString& text) { Contents()->SetSortMethodString(text); }
    SymbologyTile* TileAt(std::int64_t index) const { return Contents()->TileAt(index); }
    void SetTileAt(std::int64_t index, SymbologyTile* tile) { Contents()->SetTileAt(index, tile); }
    std::vector<SymbologyTile*> Tiles(bool visibleOnly) const { return Contents()->Tiles(visibleOnly); }
    bool TileVisibleAt(std::int64_t index) const { return Contents()->TileVisibleAt(index); }
    void SetTileVisibleAt(std::int64_t index, bool visible) { Contents()->SetTileVisibleAt(index, visible); }

    // Scrolling. The key is its text: character 11 Page Up, 12 Page Down,
    // 30 Up Arrow, 31 Down Arrow.
    void Contents_UpdateScrollbar();
    void Scroll_ValueChanged();
    bool Event_KeyDown(const QString& key);
    bool Event_MouseWheel(std::int64_t x, std::int64_t y, double deltaX, double deltaY);

    // The owner's first say; true when it handled the key or the wheel.
    std::function<bool(const QString& key)> KeyDownHandler;
    std::function<bool(std::int64_t x, std::int64_t y, double deltaX, double deltaY)> MouseWheelHandler;

    // The key text of a key press: control characters for the keys that move
    // or edit, the typed text otherwise.
    static QString KeyText(int key, const QString& text);

signals:
    void DoublePressed(SymbologyTile* tile, qint64 x, qint64 y);
    void Pressed(SymbologyTile* tile, qint64 x, qint64 y);
    void SortChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};
