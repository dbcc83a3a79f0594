// Batch runs as the user waits for them: the worker posting its steps, the
// entries drawn ahead on the drawing threads, the main thread writing one
// EAN-13 file per entry (with its document icons), and the completion at the
// end. 1,000 PNG files at 300 DPI beside the zint command making the same
// symbols in one batch run; 1,000 EPS; 100 PDF; both drawn in their requests
// for comparison; a handler that writes nothing (the step rate); and the peak
// memory a run of 10,000 entries adds, without and with its files written.

#include "BenchmarkMain.h"

#include "batch/Vantrel.h"
#include "engine/ArtisticLayer.h"
#include "output/BarcodeOutput.h"
#include "output/PostScriptToPDF.h"
#include "platform/DesktopApplications.h"
#include "platform/Picture.h"
#include "platform/forms/Dialogs.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace BarcodeVantrel;

namespace {

QString Value(int i)
{
    return QStringLiteral("59012341%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
}

// Peak resident memory in kB since the last reset.
long PeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// One run of count entries in format into the empty folder out; writes nothing
// when write is false, and draws each entry in its request (on the main
// thread) when drawAhead is false. Gives the files made.
int Run(int count, const QString& format, bool write, const QString& out, bool drawAhead = true)
{
    static QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    dialogs->AnswerFile(out);
    Platform::DialogsOverride inUse(dialogs);
    Platform::DesktopApplications::SetDefaultOpener([](const QString&) { return true; });
    SetValuePrompt([count, format](const QString&, bool, bool, Platform::DesktopWindow*, const ListAccepted& accept) {
        ValueList list;
        for (int i = 0; i < count; ++i) list.values.push_back(std::make_shared<VantrelValue>(Value(i), QString()));
        list.namingScheme = QStringLiteral("[barcode]");
        list.outputFormat = format;
        return accept(list);
    });
    auto symbol = std::make_shared<ZephralEAN13>();
    symbol->SetDPI(300);
    const auto layer = std::make_shared<ArtisticLayer>(symbol);
    Vantrel vantrel;
    // As an editor sets its encoder up for an entry, its own or a copy.
    const auto apply = [](ArtisticLayer& artwork, const VantrelValue& entry) {
        static_cast<ZephralEAN13&>(*artwork.GetBarcode()).SetValue(entry.Barcode() + QStringLiteral("0"));
    };
    vantrel.BarcodeRequested = [&](Vantrel& sender, const QString& folder, const QString& name,
                                   const QString& fileFormat, const VantrelValue& entry) {
        if (!write) return true;
        apply(*layer, entry);
        sender.WriteFile(layer, folder, name, fileFormat);
        return true;
    };
    // The entries drawn ahead, as the editors have them drawn.
    if (write && drawAhead) vantrel.Artwork = {layer, apply};
    QEventLoop loop;
    QObject::connect(&vantrel, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    vantrel.Go(QStringLiteral("EAN-13"), false, false, nullptr);
    if (vantrel.isRunning()) loop.exec();
    SetValuePrompt(nullptr);
    return int(QDir(out).entryList(QDir::Files).size());
}

// A run into a fresh folder, timed without making and removing the folder: the
// zint command's figure leaves its clean-up out too.
int TimedRun(benchmark::State& state, int count, const QString& format, bool write, bool drawAhead = true)
{
    state.PauseTiming();
    auto out = std::make_unique<QTemporaryDir>();
    state.ResumeTiming();
    const int made = Run(count, format, write, out->path(), drawAhead);
    state.PauseTiming();
    out.reset();
    state.ResumeTiming();
    return made;
}

// The zint command making the same 1,000 EAN-13 symbols in one batch run, at
// the pixel size of ours at 300 DPI: 4 pixels a module, and bars of 68.25
// modules, so that its pictures are 452 x 305 pixels against our 441 x 305.
double ZintSeconds(int count)
{
    const QString zint = QStandardPaths::findExecutable(QStringLiteral("zint"));
    if (zint.isEmpty()) return -1;
    QTemporaryDir out;
    QFile input(QDir(out.path()).filePath(QStringLiteral("values.txt")));
    if (!input.open(QIODevice::WriteOnly)) return -1;
    for (int i = 0; i < count; ++i) input.write(Value(i).toLatin1() + '\n');
    input.close();
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(zint,
                  {QStringLiteral("--batch"), QStringLiteral("-b"), QStringLiteral("13"), QStringLiteral("--scale=2"),
                   QStringLiteral("--height=68.25"), QStringLiteral("--filetype=PNG"), QStringLiteral("-o"),
                   QDir(out.path()).filePath(QStringLiteral("~~~~.png")), QStringLiteral("-i"), input.fileName()});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

void Files(benchmark::State& state, const QString& format, int count, bool icons, bool drawAhead = true)
{
    if (format == u"PDF" && !BarcodeOutput::PostScriptToPDF::Available()) {
        state.SkipWithError("no PostScript-to-PDF converter");
        return;
    }
    BarcodeOutput::SetDocumentIconsWritten(icons);
    int made = 0;
    for (auto _ : state) made = TimedRun(state, count, format, true, drawAhead);
    BarcodeOutput::SetDocumentIconsWritten(true);
    if (made != count) state.SkipWithError("files missing");
    state.counters["files"] = made;
    state.counters["files/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}

void BatchPNG1000(benchmark::State& state)
{
    Files(state, QStringLiteral("PNG"), 1000, state.range(0) != 0);
    state.counters["zint_s"] = ZintSeconds(1000);
}
// The same runs with each entry drawn in its request on the main thread, as a
// handler that draws for itself has them drawn: the figure of one core.
void BatchPNG1000InRequests(benchmark::State& state)
{
    Files(state, QStringLiteral("PNG"), 1000, state.range(0) != 0, false);
    state.counters["zint_s"] = ZintSeconds(1000);
}
void BatchEPS1000InRequests(benchmark::State& state)
{
    Files(state, QStringLiteral("EPS"), 1000, state.range(0) != 0, false);
}
void BatchEPS1000(benchmark::State& state)
{
    Files(state, QStringLiteral("EPS"), 1000, state.range(0) != 0);
}
void BatchPDF100(benchmark::State& state)
{
    Files(state, QStringLiteral("PDF"), 100, state.range(0) != 0);
}

void BatchSteps(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) TimedRun(state, count, QStringLiteral("PNG"), false);
    state.counters["steps/s"] = benchmark::Counter(double(count + 4), benchmark::Counter::kIsIterationInvariantRate);
}

void BatchPeakMemory10000(benchmark::State& state)
{
    long growth = 0;
    for (auto _ : state) {
        ResetPeak();
        const long before = PeakKilobytes();
        QTemporaryDir out;
        Run(10000, QStringLiteral("PNG"), false, out.path());
        growth = PeakKilobytes() - before;
    }
    state.counters["peak_growth_MB"] = double(growth) / 1024.0;
}

// The same run writing its 10,000 PNG files (without icons), the writers'
// pictures and encoded bytes included.
void BatchPeakMemory10000Written(benchmark::State& state)
{
    BarcodeOutput::SetDocumentIconsWritten(false);
    long growth = 0;
    int made = 0;
    for (auto _ : state) {
        ResetPeak();
        const long before = PeakKilobytes();
        QTemporaryDir out;
        made = Run(10000, QStringLiteral("PNG"), true, out.path());
        growth = PeakKilobytes() - before;
    }
    BarcodeOutput::SetDocumentIconsWritten(true);
    if (made != 10000) state.SkipWithError("files missing");
    state.counters["peak_growth_MB"] = double(growth) / 1024.0;
}

} // namespace

// Argument: 1 with the document icons, as the application writes them by
// default (each file's normal and large thumbnail), 0 without.
BENCHMARK(BatchPNG1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BatchEPS1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BatchPNG1000InRequests)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BatchEPS1000InRequests)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BatchPDF100)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BatchSteps)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BatchPeakMemory10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BatchPeakMemory10000Written)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
