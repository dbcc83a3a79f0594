// What a preview or a file write waits for: making a surface and drawing a
// symbol's worth of bars on it, on each back end.
#include "engine/RenderSurface.h"
#include "engine/ZephralColor.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// A 37.29 x 25.93 mm symbol (an EAN-13 at 100 %) with 100 bars of 0.33 mm.
constexpr double Width = 37.29, Height = 25.93;

void DrawBars(RenderSurface& s)
{
    s.SetDrawingColor(ZephralColor::WhiteColor());
    s.FillRectangle(0, 0, Width, Height, true);
    s.SetDrawingColor(ZephralColor::BlackColor());
    for (int i = 0; i < 100; ++i) {
        s.FillRectangle(3.63 + i * 0.33, 1.5, 0.33 * (1 + i % 3) / 2, 22.85, false);
    }
}

void RasterSurface100Bars(benchmark::State& state)
{
    for (auto _ : state) {
        RenderSurface s(1, OutputColorModels::CMYK, Width, Height, 300);
        DrawBars(s);
        benchmark::DoNotOptimize(s.Pict().get());
    }
}
BENCHMARK(RasterSurface100Bars)->Unit(benchmark::kMicrosecond);

void PostScriptSurface100Bars(benchmark::State& state)
{
    for (auto _ : state) {
        RenderSurface s(2, OutputColorModels::CMYK, Width, Height, 300);
        DrawBars(s);
        QByteArray document = s.PostScript(false);
        benchmark::DoNotOptimize(document.data());
    }
}
BENCHMARK(PostScriptSurface100Bars)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
