#pragma once
// Stand-in for the guide's tile grid and its tiles, with the surface the guide
// window uses of them: one tile per symbology showing its display name, single
// and double presses told apart by the double-click interval, the title, the
// empty message and the three sort orders. The real grid replaces it.

#include "catalogue/Symbology.h"
#include "platform/forms/DesktopContainer.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {
class Timer;
}

namespace GuideStandIns {

class SymbologyTileGrid;

class SymbologyTile : public Platform::DesktopContainer {
    Q_OBJECT
public:
    static SymbologyTile* FromSymbology(const std::shared_ptr<Zephral::Symbology>& symbology,
                                        std::int64_t popularity);

    std::shared_ptr<Zephral::Symbology> Symbology() const { return mSymbology; }
    std::int64_t Popularity() const { return mPopularity; }
    void SetPopularity(std::int64_t v) { mPopularity = v; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    SymbologyTile();
    SymbologyTileGrid* Grid() const;

    std::shared_ptr<Zephral::Symbology> mSymbology;
    std::int64_t mPopularity = 0;
    Platform::Timer* mPressTimer;
    QPoint mReleasedAt;
    bool mDoublePressed = false;
};

class SymbologyTileGrid : public Platform::DesktopContainer {
    Q_OBJECT
public:
    enum class SortMethods : std::int64_t { Alphabetical = 0, Popularity = 1, Recent = 2 };

    explicit SymbologyTileGrid(QWidget* parent = nullptr);

    QString Title() const { return mTitle; }
    void SetTitle(const QString& title);
    QString EmptyMessage() const { return mEmptyMessage; }
    void SetEmptyMessage(const QString& message);
    SortMethods SortMethod() const { return mSortMethod; }
    void SetSortMethod(SortMethods method);
    // "Alphabetical", "Popularity" or "Recent"; assigning any other text changes nothing.
    QString SortMethodString() const;
    void SetSortMethodString(const QString& text);

    void RemoveAllTiles();
    void AddAllTiles(const QList<SymbologyTile*>& tiles);
    std::int64_t Count(bool visibleOnly) const;
    QList<SymbologyTile*> Tiles(bool visibleOnly) const;
    // Orders the tiles by the sort method and lays the visible ones out again.
    void Sort();

    // Offered every key first (the key as text); true ends the grid's handling.
    std::function<bool(const QString& key)> KeyDown;

signals:
    void Pressed(SymbologyTile* tile, std::int64_t x, std::int64_t y);
    void DoublePressed(SymbologyTile* tile, std::int64_t x, std::int64_t y);
    void SortChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SymbologyTile;
    void LayOut();

    QList<SymbologyTile*> mTiles;
    QString mTitle;
    QString mEmptyMessage;
    SortMethods mSortMethod = SortMethods::Alphabetical;
};

} // namespace GuideStandIns
