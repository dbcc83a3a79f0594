// Drawing DataBar symbols as the preview and the writers ask for them: an
// Omnidirectional and an Expanded Stacked symbol as pictures at 300 DPI and as
// PostScript documents.
#include "bench/BenchmarkMain.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "gs1/GS1ElementString.h"
#include "platform/Picture.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// Built on the first call and then shared by the picture and PostScript benchmarks, so a setting
// changed through this reference in one would carry over to the other.
DataBar::ZephralDataBarOmnidirectional& Omni()
{
    static DataBar::ZephralDataBarOmnidirectional omni = [] {
        DataBar::ZephralDataBarOmnidirectional e;
        // Thirteen digits, one short of a GTIN-14, whose last digit is a check digit: weights 3
        // and 1 in turn give 47 here, so it would be 3.
        e.SetValue(QStringLiteral("0950110153000"));
        e.SetDPI(300);
        return e;
    }();
    return omni;
}

DataBar::ZephralDataBarExpandedStacked& ExpandedStacked()
{
    static DataBar::ZephralDataBarExpandedStacked stacked = [] {
        DataBar::ZephralDataBarExpandedStacked e;
        // Pairs of application identifier and data, in symbol order. In 3202 the last digit gives
        // two decimals, so 012345 is 123.45 pounds. The batch number (10) varies in length and
        // stands last, where no separator has to follow it.
        const char* const elements[][2] = {
            {"01", "98898765432106"}, {"3202", "012345"}, {"15", "991231"}, {"10", "ABC123"}};
        for (const auto& element : elements) {
            e.ElementStrings.push_back(std::make_shared<GS1ElementString>(QString::fromLatin1(element[0]),
                                                                          QString::fromLatin1(element[1]), QString()));
        }
        e.SetDPI(300);
        return e;
    }();
    return stacked;
}

template <class Encoder>
void Picture(benchmark::State& state, Encoder& encoder)
{
    // An untimed trial drawing: a symbol that yields nothing is reported as an error instead of
    // being timed as a fast run.
    if (!encoder.GeneratePicture()) {
        state.SkipWithError("no picture");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(encoder.GeneratePicture());
}

template <class Encoder>
void PostScript(benchmark::State& state, Encoder& encoder)
{
    // Here an empty document, not a null result, counts as failure.
    if (encoder.GeneratePostScript().isEmpty()) {
        state.SkipWithError("no PostScript");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(encoder.GeneratePostScript());
}

void OmnidirectionalPicture300DPI(benchmark::State& state)
{
    Picture(state, Omni());
}
BENCHMARK(OmnidirectionalPicture300DPI)->Unit(benchmark::kMillisecond);
void OmnidirectionalPostScript(benchmark::State& state)
{
    // The argument is evaluated before the call, so building the symbol stays outside the timed
    // loop.
    PostScript(state, Omni());
}
BENCHMARK(OmnidirectionalPostScript)->Unit(benchmark::kMillisecond);
void ExpandedStackedPicture300DPI(benchmark::State& state)
{
    Picture(state, ExpandedStacked());
}
BENCHMARK(ExpandedStackedPicture300DPI)->Unit(benchmark::kMillisecond);
void ExpandedStackedPostScript(benchmark::State& state)
{
    PostScript(state, ExpandedStacked());
}
BENCHMARK(ExpandedStackedPostScript)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QGuiApplication>(argc, argv);
}
