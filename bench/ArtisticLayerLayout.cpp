// The artwork layer around a GS1-128 symbol with a text object on each side and
// a border: its size, as the preview asks for it, and its PostScript page; and
// the size of a symbol whose one text is measured anew.
#include "bench/BenchmarkMain.h"
#include "engine/ArtisticLayer.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralGS1128.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

ArtisticLayer& Layer()
{
    static ArtisticLayer layer = [] {
        auto encoder = std::make_shared<ZephralGS1128>();
        encoder->ElementStrings = {
            std::make_shared<GS1ElementString>(QStringLiteral("01"), QStringLiteral("09501101530003")),
            std::make_shared<GS1ElementString>(QStringLiteral("10"), QStringLiteral("ABC123")),
            std::make_shared<GS1ElementString>(QStringLiteral("21"), QStringLiteral("12345678")),
        };
        ArtisticLayer l(encoder);
        l.SetBorder(true);
        for (std::int64_t side = 1; side <= 4; ++side) {
            auto text = std::make_shared<ArtisticTextObject>();
            text->SetSide(side);
            text->SetJustification(2);
            text->SetText(QStringLiteral("Pallet label, side %1").arg(side));
            l.TextObjects().push_back(text);
        }
        return l;
    }();
    return layer;
}

void LayerSizeWithFourTexts(benchmark::State& state)
{
    ArtisticLayer& layer = Layer();
    for (auto _ : state) benchmark::DoNotOptimize(layer.MillimeterSize());
}
BENCHMARK(LayerSizeWithFourTexts)->Unit(benchmark::kMicrosecond);

void LayerPostScriptWithFourTexts(benchmark::State& state)
{
    ArtisticLayer& layer = Layer();
    if (layer.GeneratePostScript().isEmpty()) {
        state.SkipWithError("no PostScript");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(layer.GeneratePostScript());
}
BENCHMARK(LayerPostScriptWithFourTexts)->Unit(benchmark::kMicrosecond);

// The size of a Code 128 symbol with one text object whose text is new on
// every iteration, so that its width is measured each time: a label's length,
// and a text of range(0) characters.
void LayerSizeWithNewText(benchmark::State& state)
{
    auto encoder = std::make_shared<ZephralCode128>();
    encoder->SetValue(QStringLiteral("ABC"));
    ArtisticLayer layer(encoder);
    auto text = std::make_shared<ArtisticTextObject>();
    layer.TextObjects().push_back(text);
    const QString filler(state.range(0) - 8, QLatin1Char('A'));
    std::int64_t count = 0;
    for (auto _ : state) {
        text->SetText(filler + QStringLiteral("%1").arg(++count, 8, 10, QLatin1Char('0')));
        benchmark::DoNotOptimize(layer.MillimeterSize());
    }
}
BENCHMARK(LayerSizeWithNewText)->Arg(24)->Arg(1000)->Arg(23000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QGuiApplication>(argc, argv);
}
