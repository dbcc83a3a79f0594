// One EAN-13 with its digits as a PNG at 300 and 2400 dpi: the file written as
// tessaly-render writes it (no document icon), and its bytes made from the
// picture drawn in 8-bit gray, as the writer draws it, against the same bytes
// made from the picture drawn in 32 bits. Counters: the picture's pixel bytes
// and the process's peak resident set, which is one benchmark's own when a
// run selects one (--benchmark_filter).

#include "BenchmarkMain.h"
#include "engine/ArtisticLayer.h"
#include "engine/RenderSurface.h"
#include "output/BarcodeOutput.h"
#include "output/PNGEncoder.h"
#include "platform/Picture.h"
#include "platform/forms/Dialogs.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>
#include <sys/resource.h>

namespace {

std::shared_ptr<ArtisticLayer> EAN13(std::int64_t dpi)
{
    auto symbol = std::make_shared<ZephralEAN13>();
    symbol->SetValue(QStringLiteral("4006381333931"));
    symbol->SetDPI(dpi);
    return std::make_shared<ArtisticLayer>(symbol);
}

void Count(benchmark::State& state, const QImage& pixels)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pictureMB"] = double(pixels.sizeInBytes()) / 1e6;
    state.counters["peakRSSMB"] = double(usage.ru_maxrss) / 1e3;
}

void WriteEAN13PNG(benchmark::State& state)
{
    const auto layer = EAN13(state.range(0));
    QTemporaryDir dir;
    for (auto _ : state) {
        if (!BarcodeOutput::SavePNG(layer, QStringLiteral("bench"), dir.path())) state.SkipWithError("not written");
        state.PauseTiming();
        QFile::remove(QDir(dir.path()).filePath(QStringLiteral("bench.png")));
        state.ResumeTiming();
    }
    const RenderSurface::GrayPictures gray;
    Count(state, layer->GeneratePicture()->Pixels());
}

template <bool Gray>
void EAN13PNGBytes(benchmark::State& state)
{
    const auto layer = EAN13(state.range(0));
    QImage last;
    for (auto _ : state) {
        std::shared_ptr<Platform::Picture> picture;
        {
            std::optional<RenderSurface::GrayPictures> gray;
            if (Gray) gray.emplace();
            picture = layer->GeneratePicture();
        }
        if (!picture) {
            state.SkipWithError("no picture");
            break;
        }
        const QImage& pixels = Gray ? picture->Pixels() : picture->Image();
        const QByteArray png = BarcodeOutput::PNG::Encoded(pixels);
        if (png.isEmpty()) state.SkipWithError("no PNG");
        benchmark::DoNotOptimize(png.constData());
        last = pixels;
    }
    Count(state, last);
}

void EAN13PNGBytesGray(benchmark::State& state)
{
    EAN13PNGBytes<true>(state);
}
void EAN13PNGBytesColour(benchmark::State& state)
{
    EAN13PNGBytes<false>(state);
}

} // namespace

int main(int argc, char** argv)
{
    Platform::Dialogs::SetCurrent(std::make_shared<Platform::ScriptedDialogs>());
    BarcodeOutput::SetDocumentIconsWritten(false);
    return RunDrawingBenchmarks<QGuiApplication>(argc, argv);
}

BENCHMARK(WriteEAN13PNG)->Arg(300)->Arg(2400)->Unit(benchmark::kMillisecond);
BENCHMARK(EAN13PNGBytesGray)->Arg(300)->Arg(600)->Arg(1200)->Arg(2400)->Unit(benchmark::kMillisecond);
BENCHMARK(EAN13PNGBytesColour)->Arg(300)->Arg(600)->Arg(1200)->Arg(2400)->Unit(benchmark::kMillisecond);
