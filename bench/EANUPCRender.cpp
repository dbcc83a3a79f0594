// Drawing one EAN-13 symbol with a 5-digit add-on, as the preview and the
// writers ask for it: a picture at 300 DPI and a PostScript document.
#include "bench/BenchmarkMain.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "platform/Picture.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

ZephralEAN13& Symbol()
{
    static ZephralEAN13 ean = [] {
        ZephralEAN13 e;
        e.SetValue(QStringLiteral("4006381333931"));
        e.SetAddOn(QStringLiteral("52495"));
        e.SetDPI(300);
        return e;
    }();
    return ean;
}

void EAN13WithAddOnPicture300DPI(benchmark::State& state)
{
    ZephralEAN13& ean = Symbol();
    if (!ean.GeneratePicture()) {
        state.SkipWithError("no picture");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ean.GeneratePicture());
}
BENCHMARK(EAN13WithAddOnPicture300DPI)->Unit(benchmark::kMillisecond);

void EAN13WithAddOnPostScript(benchmark::State& state)
{
    ZephralEAN13& ean = Symbol();
    if (ean.GeneratePostScript().isEmpty()) {
        state.SkipWithError("no PostScript");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ean.GeneratePostScript());
}
BENCHMARK(EAN13WithAddOnPostScript)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QGuiApplication>(argc, argv);
}
