// Writing one Code 128 barcode with its finishing: EPS with the settings
// block, PNG at 300 DPI and TIFF, each into a fresh file with its document
// icon, as the application saves; the PDF path (ps2pdf) on its own. Then one
// EAN-13 as tessaly-render writes it, without the icon, and one Data Matrix
// without light margins in a border, whose quiet zone the layer keeps.

#include "engine/ArtisticLayer.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "output/BarcodeOutput.h"
#include "output/PNGEncoder.h"
#include "output/PostScriptToPDF.h"
#include "platform/Picture.h"
#include "platform/forms/Dialogs.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twod/ZephralDataMatrix.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Each benchmark takes a layer from one of the Make functions and hands it either to a loop that
// saves it to a temporary folder or to one that encodes it in memory. The layer is built before
// the loop, so only drawing, encoding and saving are timed. Set-up runs when a Make function is
// first called, because each holds its own static Setup. The constructor can therefore run up to
// three times in a process, sharing one application and one cache folder.
struct Setup {
    Setup()
    {
        // Static because QGuiApplication keeps a reference to argc and uses argv for as long as it
        // lives, which is past the end of this constructor.
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        // Must come before the application is made, since Qt picks its platform plugin while
        // constructing it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The icons go into a cache of the run's own, not the user's.
        static QTemporaryDir cache;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        // A second Setup finds the application already there; Qt allows only one at a time. It is
        // not deleted, so it lasts until the process ends.
        if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
        OCRFonts::Load();
        ZephralFont::Reload();
        Platform::Dialogs::SetCurrent(std::make_shared<Platform::ScriptedDialogs>());
    }
};

std::shared_ptr<ArtisticLayer> MakeLayer()
{
    static Setup setup;
    auto symbol = std::make_shared<ZephralCode128>();
    symbol->SetValue(QStringLiteral("TESSALY-0123456789"));
    symbol->SetQuietZones(true);
    symbol->SetDPI(300);
    auto layer = std::make_shared<ArtisticLayer>(symbol);
    layer->SetMargins(true);
    layer->SetBorder(true);
    layer->SetTrimMarks(true);
    return layer;
}

std::shared_ptr<ArtisticLayer> MakeEAN13Layer()
{
    static Setup setup;
    auto symbol = std::make_shared<ZephralEAN13>();
    // The last digit is the check digit: the first twelve, weighted 1 and 3 in turn, give 20 + 3 *
    // 23 = 89, and 1 brings that to 90.
    symbol->SetValue(QStringLiteral("4006381333931"));
    symbol->SetDPI(300);
    return std::make_shared<ArtisticLayer>(symbol);
}

std::shared_ptr<ArtisticLayer> MakeDataMatrixBorderLayer()
{
    static Setup setup;
    auto symbol = std::make_shared<ZephralDataMatrix>();
    symbol->SetValue(QStringLiteral("TESSALY-0123456789"));
    symbol->SetXDimension(0.5);
    symbol->SetLightMargins(false);
    symbol->SetDPI(300);
    auto layer = std::make_shared<ArtisticLayer>(symbol);
    layer->SetBorder(true);
    layer->SetBorderWeight(0.5);
    return layer;
}

// Save is a template argument, so each writer gets its own instance of the loop. A save that
// returns false marks the benchmark as failed.
template <bool (*Save)(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&)>
void WriteFile(benchmark::State& state, const std::shared_ptr<ArtisticLayer>& layer)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        if (!Save(layer, QStringLiteral("bench"), dir.path())) state.SkipWithError("not written");
        state.PauseTiming();
        // Deletes whatever the save left, with the clock stopped. The next pass uses the same
        // name, and would otherwise meet the earlier file.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(QDir(dir.path()).filePath(f));
        state.ResumeTiming();
    }
}

void WriteEPS(benchmark::State& state)
{
    WriteFile<BarcodeOutput::SaveEPS>(state, MakeLayer());
}
void WritePNG300(benchmark::State& state)
{
    WriteFile<BarcodeOutput::SavePNG>(state, MakeLayer());
}
void WriteTIFF300(benchmark::State& state)
{
    WriteFile<BarcodeOutput::SaveTIFF>(state, MakeLayer());
}
void WritePDF(benchmark::State& state)
{
    // Checked before the layer is made, so a machine without the converter reports a skip instead
    // of a failed save.
    if (!BarcodeOutput::PostScriptToPDF::Available()) {
        state.SkipWithError("no PostScript-to-PDF converter");
        return;
    }
    WriteFile<BarcodeOutput::SavePDF>(state, MakeLayer());
}

template <bool (*Save)(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&),
          std::shared_ptr<ArtisticLayer> (*Make)() = MakeEAN13Layer>
void WriteWithoutIcon(benchmark::State& state)
{
    const auto layer = Make();
    // This switch is shared by the whole process, so it is turned back on after the loop;
    // benchmarks that run later would otherwise save without the icon.
    BarcodeOutput::SetDocumentIconsWritten(false);
    WriteFile<Save>(state, layer);
    BarcodeOutput::SetDocumentIconsWritten(true);
}

// The file's bytes alone: drawing and encoding, no file system.
template <std::shared_ptr<ArtisticLayer> (*Make)()>
void PNG300Bytes(benchmark::State& state)
{
    const auto layer = Make();
    for (auto _ : state) {
        // Generated anew in each pass, so the time covers drawing as well as encoding.
        const auto picture = layer->GeneratePicture();
        // A null picture becomes an empty array, so a failed drawing and a failed encoding are
        // both caught by the one check below.
        const QByteArray png = picture ? BarcodeOutput::PNG::Encoded(picture->Image()) : QByteArray();
        if (png.isEmpty()) state.SkipWithError("no PNG");
        benchmark::DoNotOptimize(png.constData());
    }
}

void EAN13PNG300Bytes(benchmark::State& state)
{
    PNG300Bytes<MakeEAN13Layer>(state);
}
void DataMatrixBorderPNG300Bytes(benchmark::State& state)
{
    PNG300Bytes<MakeDataMatrixBorderLayer>(state);
}

void WriteEAN13PNG300(benchmark::State& state)
{
    WriteWithoutIcon<BarcodeOutput::SavePNG>(state);
}
void WriteEAN13EPS(benchmark::State& state)
{
    WriteWithoutIcon<BarcodeOutput::SaveEPS>(state);
}
void WriteDataMatrixBorderPNG300(benchmark::State& state)
{
    WriteWithoutIcon<BarcodeOutput::SavePNG, MakeDataMatrixBorderLayer>(state);
}

} // namespace

BENCHMARK(WriteEPS)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePNG300)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTIFF300)->Unit(benchmark::kMillisecond);
// A fixed count of five passes, in place of the number the library would work out from the running
// time.
BENCHMARK(WritePDF)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EAN13PNG300Bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteEAN13PNG300)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteEAN13EPS)->Unit(benchmark::kMillisecond);
BENCHMARK(DataMatrixBorderPNG300Bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteDataMatrixBorderPNG300)->Unit(benchmark::kMillisecond);
