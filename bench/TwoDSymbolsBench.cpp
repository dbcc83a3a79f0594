// What a preview or a file write of a two-dimensional symbol waits for:
// encoding a fresh value and drawing it, as a 300 DPI picture or as PostScript.
#include "platform/Picture.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// Steps through the 95 printable ASCII characters seven at a time. As 7 and 95 share no factor, 95
// characters in a row are all different before the run repeats. For example, i = 14 gives 98 % 95
// = 3, which is '#'.
QString Text(int length)
{
    QString text;
    for (int i = 0; i < length; ++i) text.append(QLatin1Char(static_cast<char>(' ' + (i * 7) % 95)));
    return text;
}

template <typename Encoder>
void Picture(benchmark::State& state, int length)
{
    const QString value = Text(length);
    for (auto _ : state) {
        // Made anew in each turn, so nothing an encoder may keep from an earlier turn shortens
        // this one. The text is built before the loop and is not timed.
        Encoder encoder;
        encoder.SetValue(value);
        encoder.SetDPI(300);
        const auto picture = encoder.GeneratePicture();
        // SkipWithError does not leave the loop body: the turn runs to its end, and the loop stops
        // after it.
        if (!picture) state.SkipWithError("no picture");
        benchmark::DoNotOptimize(picture.get());
    }
}

template <typename Encoder>
void PostScript(benchmark::State& state, int length)
{
    const QString value = Text(length);
    for (auto _ : state) {
        Encoder encoder;
        encoder.SetValue(value);
        const QByteArray document = encoder.GeneratePostScript();
        if (document.isEmpty()) state.SkipWithError("no PostScript");
        benchmark::DoNotOptimize(document.data());
    }
}

void QRCode1000Picture300(benchmark::State& state)
{
    Picture<ZephralQRCode>(state, 1000);
}
void QRCode1000PostScript(benchmark::State& state)
{
    PostScript<ZephralQRCode>(state, 1000);
}
void DataMatrix500Picture300(benchmark::State& state)
{
    Picture<ZephralDataMatrix>(state, 500);
}
void DataMatrix500PostScript(benchmark::State& state)
{
    PostScript<ZephralDataMatrix>(state, 500);
}

BENCHMARK(QRCode1000Picture300)->Unit(benchmark::kMillisecond);
BENCHMARK(QRCode1000PostScript)->Unit(benchmark::kMillisecond);
BENCHMARK(DataMatrix500Picture300)->Unit(benchmark::kMillisecond);
BENCHMARK(DataMatrix500PostScript)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, whose constructor picks the platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Qt's own options out of argc and argv before the benchmark library reads the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
