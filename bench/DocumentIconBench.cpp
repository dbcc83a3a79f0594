// The document icon of one saved EAN-13 at 300 DPI, whole and by its steps:
// the artwork drawn for the icon, the 128 x 128 canvas, the PNG bytes, and
// storing them in the thumbnail cache; beside them, the canvas made by
// shrinking the 300 DPI picture a raster file holds; and what a batch's main
// thread does instead of drawing the icon picture: copying the layer for the
// background threads.

#include "BenchmarkMain.h"

#include "batch/LayerCopy.h"
#include "engine/ArtisticLayer.h"
#include "output/BarcodeOutput.h"
#include "output/OutputSupport.h"
#include "output/PNGEncoder.h"
#include "platform/Picture.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    Fixture()
    {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        auto symbol = std::make_shared<ZephralEAN13>();
        symbol->SetValue(QStringLiteral("5901234123457"));
        symbol->SetDPI(300);
        layer = std::make_shared<ArtisticLayer>(symbol);
        file = cache.filePath(QStringLiteral("label.eps"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly)) out.write("%!PS-Adobe-3.0 EPSF-3.0\n");
    }
    QTemporaryDir cache;
    std::shared_ptr<ArtisticLayer> layer;
    QString file;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// A batch writes each icon anew: a thumbnail replaced would cost the file
// system more than a new one.
void Forget(benchmark::State& state, const Fixture& f)
{
    state.PauseTiming();
    QFile::remove(BarcodeOutput::DocumentIconFile(f.file));
    state.ResumeTiming();
}

void IconAttached(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        BarcodeOutput::Support::AttachDocumentIcon(f.file, f.layer);
        Forget(state, f);
    }
}

void IconPicture(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(BarcodeOutput::Support::DocumentIconPicture(f.layer));
}

void IconLayerCopy(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(BarcodeVantrel::IndependentCopy(f.layer));
    if (!BarcodeVantrel::IndependentCopy(f.layer)) state.SkipWithError("no copy");
}

void IconCanvas(benchmark::State& state)
{
    Fixture& f = Shared();
    const auto picture = BarcodeOutput::Support::DocumentIconPicture(f.layer);
    for (auto _ : state) benchmark::DoNotOptimize(BarcodeOutput::DocumentIconImage(picture));
}

// The canvas made from the picture a 300 DPI raster file holds instead.
void IconCanvasFromRaster(benchmark::State& state)
{
    Fixture& f = Shared();
    const auto picture = f.layer->GeneratePicture();
    for (auto _ : state) benchmark::DoNotOptimize(BarcodeOutput::DocumentIconImage(picture));
}

// The thumbnail's bytes as the cache stores them (a palette where the icon
// has at most 256 colours, compressed fast); argument 1 as stored, 0 at
// zlib's default level instead.
void IconEncoded(benchmark::State& state)
{
    Fixture& f = Shared();
    const auto compression =
        state.range(0) != 0 ? BarcodeOutput::PNG::Compression::Fast : BarcodeOutput::PNG::Compression::Default;
    const QImage icon = BarcodeOutput::DocumentIconImage(BarcodeOutput::Support::DocumentIconPicture(f.layer));
    const QList<BarcodeOutput::PNG::Text> texts = {{QStringLiteral("Thumb::URI"), QStringLiteral("file:///tmp/x.eps")},
                                                   {QStringLiteral("Thumb::MTime"), QStringLiteral("1700000000")}};
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray png =
            BarcodeOutput::PNG::Encoded(icon, texts, BarcodeOutput::PNG::Transparency::Palette, compression);
        bytes = png.size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes"] = double(bytes);
}

void IconStored(benchmark::State& state)
{
    Fixture& f = Shared();
    const auto picture = BarcodeOutput::Support::DocumentIconPicture(f.layer);
    for (auto _ : state) {
        BarcodeOutput::SetDocumentIcon(f.file, picture);
        Forget(state, f);
    }
}

} // namespace

BENCHMARK(IconAttached)->Unit(benchmark::kMicrosecond);
BENCHMARK(IconPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(IconLayerCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(IconCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(IconCanvasFromRaster)->Unit(benchmark::kMicrosecond);
BENCHMARK(IconEncoded)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(IconStored)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QGuiApplication>(argc, argv);
}
