// Opening the guide's all-symbologies view: one tile per catalogue symbology,
// all shown and sorted in the grid, and the grid painted, which draws the
// samples of the tiles in view (counter first_paint_ms, from the start), then
// the samples of every other tile drawn after it (counter rest_ms); the time
// is the whole. The first opening in a process draws the samples; a second
// guide in the same process finds them kept on the catalogue records.
#include "bench/BenchmarkMain.h"
#include "catalogue/Symbology.h"
#include "guide/grid/SymbologyTile.h"
#include "guide/grid/SymbologyTileGrid.h"
#include "guide/grid/SymbologyTileGridContents.h"
#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

struct Opened {
    std::size_t tiles = 0;
    std::size_t samples = 0; // tiles whose sample was drawn as the grid first painted
    double firstPaintMs = 0; // from the start to the window painted
    double restMs = 0;       // from then until every sample is drawn
};

Opened OpenAllSymbologies()
{
    QElapsedTimer clock;
    clock.start();
    auto* window = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    window->SetContentSize(801, 651);
    auto* grid = new SymbologyTileGrid;
    grid->SetBounds(0, 0, 801, 651);
    window->AddControl(grid);
    window->Show();
    std::vector<SymbologyTile*> tiles;
    for (const auto& symbology : Zephral::Symbology::Symbologies()) {
        if (SymbologyTile* tile = SymbologyTile::FromSymbology(symbology, 0)) {
            tile->SetVisible(false);
            tiles.push_back(tile);
        }
    }
    grid->AddAllTiles(tiles);
    grid->SetTitle(QStringLiteral("All Symbologies"));
    for (SymbologyTile* tile : tiles) {
        tile->SetVisible(true);
    }
    grid->Sort();
    // The window as it first shows: the event loop lays out and paints it.
    QApplication::processEvents();
    Opened opened{tiles.size(), 0, double(clock.nsecsElapsed()) / 1e6, 0};
    for (const SymbologyTile* tile : tiles) {
        opened.samples += tile->SamplePending() ? 0 : 1;
    }
    while (grid->Contents()->SamplesPending()) {
        QApplication::processEvents();
    }
    opened.restMs = double(clock.nsecsElapsed()) / 1e6 - opened.firstPaintMs;
    window->Close();
    delete window;
    return opened;
}

// What the event loop does after a window has gone, outside the measurement.
void Settle(benchmark::State& state)
{
    state.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    state.ResumeTiming();
}

void Open(benchmark::State& state)
{
    for (auto _ : state) {
        const Opened opened = OpenAllSymbologies();
        state.counters["tiles"] = double(opened.tiles);
        state.counters["samples"] = double(opened.samples);
        state.counters["first_paint_ms"] = opened.firstPaintMs;
        state.counters["rest_ms"] = opened.restMs;
        Settle(state);
    }
}

void GuideOpeningFreshProcess(benchmark::State& state)
{
    Open(state);
}
// One iteration: only the first opening in the process draws the samples.
BENCHMARK(GuideOpeningFreshProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void GuideOpeningSecondGuide(benchmark::State& state)
{
    Open(state);
}
BENCHMARK(GuideOpeningSecondGuide)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OCRFonts::Load();
    ZephralFont::Reload();
    Zephral::Symbology::LoadSymbologies(); // the catalogue is loaded at start-up, before any guide
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
