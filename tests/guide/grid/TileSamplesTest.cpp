// When the tiles' samples are drawn: a tile made from a record draws nothing;
// the tiles in view draw theirs as they paint, and once the grid has painted
// the samples of the tiles out of view and of hidden tiles follow on the event
// loop.

#include "GridTestSupport.h"
#include "guide/grid/SymbologyTile.h"
#include "guide/grid/SymbologyTileGrid.h"
#include "platform/Picture.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopCanvas.h"
#include "support/Oracles.h"

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Whether the tile's preview area lies at least partly inside the grid's view.
bool InView(SymbologyTileGrid& grid, SymbologyTile& tile)
{
    const QWidget* area = tile.PreviewCanvas()->Widget();
    const QRect inGrid(area->mapTo(&grid, QPoint(0, 0)), area->size());
    return tile.isVisible() && inGrid.intersects(grid.rect());
}

TEST(TileSamples, TilesInViewDrawTheirsAsTheyPaintAndTheRestFollowAfter)
{
    Platform::ManualTimerClock clock;
    auto* grid = new SymbologyTileGrid;
    grid->SetBounds(0, 0, 801, 651);
    const QStringList values = {"5901234123457", "4006381333931", "9780201379624", "4012345678901",
                                "5012345678900", "8711253001202", "7622210449283", "3045140105502",
                                "9501101530003", "6291041500213", "4000417025005", "5449000000996"};
    std::vector<SymbologyTile*> tiles;
    for (int i = 0; i < values.size(); ++i) {
        const auto record = GridTest::Record(QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')), {}, "Retail.",
                                             QStringLiteral("EAN-13"), values[i]);
        SymbologyTile* tile = SymbologyTile::FromSymbology(record, 0);
        ASSERT_TRUE(tile);
        EXPECT_TRUE(tile->SamplePending()) << "made without drawing";
        tile->SetVisible(i % 4 != 3);
        tiles.push_back(tile);
    }
    grid->AddAllTiles(tiles);
    grid->Sort();
    GridTest::HostWindow host(grid, 801, 651);
    QApplication::processEvents();

    std::size_t inView = 0;
    for (SymbologyTile* tile : tiles) {
        const bool shown = InView(*grid, *tile);
        inView += shown ? 1 : 0;
        EXPECT_EQ(tile->SamplePending(), !shown) << tile->Title().toStdString();
    }
    ASSERT_GT(inView, 0u);
    ASSERT_LT(inView, tiles.size()) << "some tiles are out of view or hidden";
    EXPECT_TRUE(grid->Contents()->SamplesPending());

    // The rest are drawn by the grid's own timer, without any paint.
    clock.Advance(0);
    EXPECT_FALSE(grid->Contents()->SamplesPending());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        ASSERT_FALSE(tiles[i]->SamplePending());
        const auto set = tiles[i]->Representations();
        ASSERT_TRUE(set && !set->bitmaps.empty()) << i;
        // Fitted to the preview area the tile was made with.
        EXPECT_LE(set->bitmaps[0]->Image().width(), 195);
        EXPECT_LE(set->bitmaps[0]->Image().height(), 80);
        QImage framed(set->bitmaps[1]->Image().width() + 40, set->bitmaps[1]->Image().height() + 40,
                      QImage::Format_RGB32);
        framed.fill(Qt::white);
        QPainter(&framed).drawImage(20, 20, set->bitmaps[1]->Image());
        const TestSupport::Decoded read = TestSupport::DecodeOne(framed, false);
        EXPECT_EQ(read.text.toStdString(), values[int(i)].toStdString()) << i;
    }
}

} // namespace
