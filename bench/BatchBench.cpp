// Batch runs as the user waits for them: the worker posting its steps, the
// entries drawn and written ahead on the drawing threads, the main thread
// naming one EAN-13 file per entry (with its document icons), and the completion at the
// end. The EAN-13 editor's own run, from its batch button to the completion
// message (its handler, each entry applied to its artwork and its value put
// back); the same run through a bare handler of the worker's; each beside
// the zint command making the same symbols in one batch run, timed in turn
// with it. 1,000 EPS; 100 PDF; both drawn in their requests for comparison; a
// handler that writes nothing (the step rate); and the peak memory runs of
// 1,000 and 10,000 entries add, with their files and icons written and
// without.

#include "BenchmarkMain.h"

#include "TemporaryPreferences.h"

#include "batch/BarcodeVantrelWindow.h"
#include "batch/Vantrel.h"
#include "editor/menus/MainMenuBar.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "output/BarcodeOutput.h"
#include "output/PostScriptToPDF.h"
#include "platform/DesktopApplications.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/Dialogs.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <sys/resource.h>
#include <time.h>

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

// The processor time of this process's threads, in seconds.
double ProcessCPUSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The processor time of the child processes waited for, in seconds.
double ChildrenCPUSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The folders a run writes into: its output folder, the document icons' cache
// and the writers' private folder, fresh for each run and removed after it.
class RunFolders {
public:
    RunFolders()
    {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(mCache.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mRuntime.path()));
    }
    QString Out() const { return mOut.path(); }

private:
    QTemporaryDir mOut;
    QTemporaryDir mCache;
    QTemporaryDir mRuntime;
};

// The value window's list of count entries in format, as accept takes it.
ValuePrompt ListOf(int count, const QString& format)
{
    return [count, format](const QString&, bool, bool, Platform::DesktopWindow*, const ListAccepted& accept,
                           const RowCheck&, const EditorBatch::CheckDigitRule&,
                           const EditorBatch::Worker::DocumentCheck&) {
        ValueList list;
        for (int i = 0; i < count; ++i) list.values.push_back(std::make_shared<VantrelValue>(Value(i), QString()));
        list.namingScheme = QStringLiteral("[barcode]");
        list.outputFormat = format;
        return accept(list);
    };
}

// The width and height of the first picture file in a folder.
QSize FirstPictureSize(const QString& folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QSize() : QImageReader(QDir(folder).filePath(files.first())).size();
}

// One run of count entries in format into the empty folder out through a
// handler of the worker's own; writes nothing when write is false, and draws
// each entry in its request (on the main thread) when drawAhead is false.
void RunTo(int count, const QString& format, bool write, const QString& out, bool drawAhead = true)
{
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    dialogs->AnswerFile(out);
    Platform::DialogsOverride inUse(dialogs);
    Platform::DesktopApplications::SetDefaultOpener([](const QString&) { return true; });
    SetValuePrompt(ListOf(count, format));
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
    Platform::DesktopApplications::SetDefaultOpener(nullptr);
}
int Run(int count, const QString& format, bool write, const QString& out, bool drawAhead = true)
{
    RunTo(count, format, write, out, drawAhead);
    return int(QDir(out).entryList(QDir::Files).size());
}

// Notes when the first message (the run's completion) is shown.
class CompletionDialogs : public Platform::ScriptedDialogs {
public:
    explicit CompletionDialogs(const QElapsedTimer& clock) : mClock(clock) {}
    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request, QWidget* parent) override
    {
        if (shownNs < 0) {
            shownNs = mClock.nsecsElapsed();
            message = request.Message;
        }
        return ScriptedDialogs::ShowMessage(request, parent);
    }
    qint64 shownNs = -1;
    QString message;

private:
    const QElapsedTimer& mClock;
};

// The EAN-13 editor of a new profile with the application's batch worker, as
// the application opens it; closed at the end.
class EditorForBatch {
public:
    EditorForBatch()
    {
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        InstallWorkerFactory();
        mEditor = Platform::DesktopWindow::Create<BarcodeEAN13Win>(nullptr, false);
        mEditor->Show();
        QCoreApplication::processEvents();
    }
    ~EditorForBatch()
    {
        if (mEditor) mEditor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EditorBatch::SetWorkerFactory(nullptr);
    }
    EditorForBatch(const EditorForBatch&) = delete;
    EditorForBatch& operator=(const EditorForBatch&) = delete;

    // Runs count entries in format into the empty folder out from the batch
    // button, the value window and the folder dialog answered; the seconds to
    // the completion message, or -1 when the run did not end with that
    // message and the folder opened. Made checks the files.
    double Run(int count, const QString& format, const QString& out)
    {
        QElapsedTimer clock;
        auto dialogs = std::make_shared<CompletionDialogs>(clock);
        dialogs->AnswerFile(out);
        Platform::DialogsOverride inUse(dialogs);
        QEventLoop loop;
        bool opened = false;
        Platform::DesktopApplications::SetDefaultOpener([&](const QString&) {
            opened = true;
            loop.quit();
            return true;
        });
        SetValuePrompt(ListOf(count, format));
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        clock.start();
        mEditor->VantrelStart();
        if (!opened) loop.exec();
        SetValuePrompt(nullptr);
        Platform::DesktopApplications::SetDefaultOpener(nullptr);
        const bool complete = opened && dialogs->message.endsWith(QStringLiteral("All barcodes have been generated."));
        return complete ? double(dialogs->shownNs) / 1e9 : -1;
    }
    // Gives the editor's document the resolution dpi, as opening a document
    // of that resolution does.
    void SetResolution(int dpi)
    {
        auto settings = std::make_shared<BarcodeSettings>(*mEditor->GetFinishing()->Settings());
        settings->SetValue(QStringLiteral("Output DPI"), QString::number(dpi));
        mEditor->LoadSettings(settings);
        QCoreApplication::processEvents();
    }
    // Whether the folder holds count files.
    static bool Made(const QString& out, int count)
    {
        int files = 0;
        for (QDirIterator it(out, QDir::Files); it.hasNext(); it.next()) ++files;
        return files == count;
    }

private:
    TemporaryPreferences mPreferences;
    QPointer<BarcodeEAN13Win> mEditor;
};

// The zint command making the same EAN-13 symbols in one batch run, at the
// pixel size of ours at 300 DPI: 4 pixels a module, and bars of 68.25
// modules, so that its pictures are 452 x 305 pixels against our 441 x 305.
// Gives the seconds, or -1, its processor seconds and the size of its first
// picture.
double ZintSeconds(int count, double* cpu = nullptr, QSize* size = nullptr)
{
    const QString zint = QStandardPaths::findExecutable(QStringLiteral("zint"));
    if (zint.isEmpty()) return -1;
    QTemporaryDir out;
    QFile input(QDir(out.path()).filePath(QStringLiteral("values.txt")));
    if (!input.open(QIODevice::WriteOnly)) return -1;
    for (int i = 0; i < count; ++i) input.write(Value(i).toLatin1() + '\n');
    input.close();
    const double cpuBefore = ChildrenCPUSeconds();
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(zint,
                  {QStringLiteral("--batch"), QStringLiteral("-b"), QStringLiteral("13"), QStringLiteral("--scale=2"),
                   QStringLiteral("--height=68.25"), QStringLiteral("--filetype=PNG"), QStringLiteral("-o"),
                   QDir(out.path()).filePath(QStringLiteral("~~~~.png")), QStringLiteral("-i"), input.fileName()});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return -1;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (cpu) *cpu = ChildrenCPUSeconds() - cpuBefore;
    if (size) *size = FirstPictureSize(out.path());
    return seconds;
}

// The counters of runs timed in turn with the zint command: its mean seconds,
// the ratio of ours to its, both processor times (of all our threads) and
// their ratio, and both pictures' sizes.
struct BesideZint {
    double ours = 0;
    double theirs = 0;
    double oursCPU = 0;
    double theirsCPU = 0;
    bool failed = false;
    QSize oursSize;
    QSize theirsSize;
    void Add(double oursSeconds, double oursCPUSeconds, const QString& out, int count)
    {
        if (oursSize.isEmpty()) oursSize = FirstPictureSize(out);
        ours += oursSeconds;
        oursCPU += oursCPUSeconds;
        double cpu = 0;
        const double zint = ZintSeconds(count, &cpu, theirsSize.isEmpty() ? &theirsSize : nullptr);
        failed = failed || zint < 0;
        theirs += zint;
        theirsCPU += cpu;
    }
    void Report(benchmark::State& state) const
    {
        if (failed) {
            state.counters["zint_s"] = -1;
            return;
        }
        state.counters["zint_s"] = benchmark::Counter(theirs, benchmark::Counter::kAvgIterations);
        state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
        state.counters["cpu_s"] = benchmark::Counter(oursCPU, benchmark::Counter::kAvgIterations);
        state.counters["zint_cpu_s"] = benchmark::Counter(theirsCPU, benchmark::Counter::kAvgIterations);
        state.counters["cpu_ratio"] = theirsCPU > 0 ? oursCPU / theirsCPU : 0;
        state.counters["px_w"] = oursSize.width();
        state.counters["px_h"] = oursSize.height();
        state.counters["zint_px_w"] = theirsSize.width();
        state.counters["zint_px_h"] = theirsSize.height();
    }
};

// One timed run into fresh folders; making and removing them are outside the
// time, as the zint command's figure leaves its clean-up out too.
int TimedRun(benchmark::State& state, int count, const QString& format, bool write, bool drawAhead = true,
             BesideZint* zint = nullptr)
{
    auto folders = std::make_unique<RunFolders>();
    const double cpu = ProcessCPUSeconds();
    QElapsedTimer clock;
    clock.start();
    const int made = Run(count, format, write, folders->Out(), drawAhead);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    state.SetIterationTime(seconds);
    if (zint) zint->Add(seconds, ProcessCPUSeconds() - cpu, folders->Out(), count);
    return made;
}

void Files(benchmark::State& state, const QString& format, int count, bool icons, bool drawAhead = true,
           bool zint = false)
{
    if (format == u"PDF" && !BarcodeOutput::PostScriptToPDF::Available()) {
        state.SkipWithError("no PostScript-to-PDF converter");
        return;
    }
    BarcodeOutput::SetDocumentIconsWritten(icons);
    int made = 0;
    BesideZint beside;
    for (auto _ : state) made = TimedRun(state, count, format, true, drawAhead, zint ? &beside : nullptr);
    BarcodeOutput::SetDocumentIconsWritten(true);
    if (made != count) state.SkipWithError("files missing");
    state.counters["files"] = made;
    state.counters["files/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
    if (zint) beside.Report(state);
}

// The EAN-13 editor's own run of 1,000 PNG files with the defaults (document
// icons written), from its batch button to the completion message.
void EditorBatchPNG1000(benchmark::State& state)
{
    EditorForBatch editor;
    BesideZint beside;
    bool failed = false;
    for (auto _ : state) {
        const RunFolders folders;
        const double cpu = ProcessCPUSeconds();
        const double seconds = editor.Run(1000, QStringLiteral("PNG"), folders.Out());
        failed = failed || seconds < 0 || !EditorForBatch::Made(folders.Out(), 1000);
        state.SetIterationTime(std::max(seconds, 0.0));
        beside.Add(seconds, ProcessCPUSeconds() - cpu, folders.Out(), 1000);
    }
    if (failed) state.SkipWithError("the run did not write every file");
    beside.Report(state);
}

// The editor's run of 200 PNG files at 1,200 DPI, where the human-readable
// digits stand taller than 64 pixels and are filled from outlines.
void EditorBatchPNG200At1200DPI(benchmark::State& state)
{
    EditorForBatch editor;
    editor.SetResolution(1200);
    bool failed = false;
    QSize size;
    for (auto _ : state) {
        const RunFolders folders;
        const double seconds = editor.Run(200, QStringLiteral("PNG"), folders.Out());
        failed = failed || seconds < 0 || !EditorForBatch::Made(folders.Out(), 200);
        state.SetIterationTime(std::max(seconds, 0.0));
        QDirIterator files(folders.Out(), QDir::Files);
        if (files.hasNext()) size = QImageReader(files.next()).size();
    }
    state.counters["px_w"] = size.width();
    state.counters["px_h"] = size.height();
    if (failed) state.SkipWithError("the run did not write every file");
}

// The same run through a bare handler of the worker's (no apply and restore
// in the editor).
void BatchPNG1000(benchmark::State& state)
{
    Files(state, QStringLiteral("PNG"), 1000, state.range(0) != 0, true, true);
}
// The same runs with each entry drawn in its request on the main thread, as a
// handler that draws for itself has them drawn: the figure of one core.
void BatchPNG1000InRequests(benchmark::State& state)
{
    Files(state, QStringLiteral("PNG"), 1000, state.range(0) != 0, false, true);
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

// The peak memory by which runs grow the process, in MB: the editor's own
// runs with the defaults, of the entry count given, beside the same worker
// with a handler that writes nothing. Run alone in its process (a filter of
// one case), the first iteration is the process's first run, as a user's
// first batch after opening the editor is: first_run tells. Each run's time
// is to its end; making, counting and removing its files are outside it.
void BatchPeakMemory(benchmark::State& state, bool written)
{
    const int count = int(state.range(0));
    EditorForBatch editor;
    static bool ranBefore = false;
    state.counters["first_run"] = ranBefore ? 0 : 1;
    ranBefore = true;
    long growth = 0;
    bool failed = false;
    for (auto _ : state) {
        auto folders = std::make_unique<RunFolders>();
        ResetPeak();
        const long before = PeakKilobytes();
        QElapsedTimer clock;
        clock.start();
        bool complete = true;
        if (written) {
            complete = editor.Run(count, QStringLiteral("PNG"), folders->Out()) >= 0;
        } else {
            RunTo(count, QStringLiteral("PNG"), false, folders->Out());
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        growth = PeakKilobytes() - before;
        // Outside the figures: the files counted, then removed.
        failed = failed || !complete || (written && !EditorForBatch::Made(folders->Out(), count));
        folders.reset();
    }
    if (failed) state.SkipWithError("the run did not write every file");
    state.counters["peak_growth_MB"] = double(growth) / 1024.0;
}
void BatchPeakMemoryWritten(benchmark::State& state)
{
    BatchPeakMemory(state, true);
}
void BatchPeakMemoryNothingWritten(benchmark::State& state)
{
    BatchPeakMemory(state, false);
}

// As the cases above were first measured: a run writing nothing, and one
// writing its 10,000 PNG files without icons, the removal of the files in
// its time.
void BatchPeakMemory10000(benchmark::State& state)
{
    long growth = 0;
    for (auto _ : state) {
        ResetPeak();
        const long before = PeakKilobytes();
        RunFolders folders;
        Run(10000, QStringLiteral("PNG"), false, folders.Out());
        growth = PeakKilobytes() - before;
    }
    state.counters["peak_growth_MB"] = double(growth) / 1024.0;
}
void BatchPeakMemory10000Written(benchmark::State& state)
{
    BarcodeOutput::SetDocumentIconsWritten(false);
    long growth = 0;
    int made = 0;
    for (auto _ : state) {
        ResetPeak();
        const long before = PeakKilobytes();
        RunFolders folders;
        made = Run(10000, QStringLiteral("PNG"), true, folders.Out());
        growth = PeakKilobytes() - before;
    }
    BarcodeOutput::SetDocumentIconsWritten(true);
    if (made != 10000) state.SkipWithError("files missing");
    state.counters["peak_growth_MB"] = double(growth) / 1024.0;
}

// The processor time of the calling thread, in seconds.
double ThreadCPUSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Answers the value window's import with a value file and its confirmation
// of a long list with Yes, and notes when the folder prompt is shown (and
// the main thread's processor time then), which it cancels: the window stays
// open with its list for the next press.
class FolderPromptDialogs : public Platform::ScriptedDialogs {
public:
    explicit FolderPromptDialogs(const QElapsedTimer& clock) : mClock(clock) {}
    QString ShowFileDialog(const Platform::FileDialogRequest& request, QWidget* parent) override
    {
        if (request.Kind == Platform::FileDialogRequest::Kinds::SelectFolder && promptNs < 0) {
            promptNs = mClock.nsecsElapsed();
            promptCPU = ThreadCPUSeconds();
            prompt = request.PromptText;
        }
        return ScriptedDialogs::ShowFileDialog(request, parent);
    }
    qint64 promptNs = -1;
    double promptCPU = 0;
    QString prompt;

private:
    const QElapsedTimer& mClock;
};

// A value file of the rows from first on to before end, Code 128 values with
// two merge fields, after a line naming the columns when header is set.
QByteArray ValueFileRows(int first, int end, bool header)
{
    QByteArray bytes = header ? QByteArray("Value\tLot\tPlace\n") : QByteArray();
    for (int i = first; i < end; ++i) {
        bytes +=
            QStringLiteral("ITEM-%1\tL%2\tShelf %3\n").arg(i, 6, 10, QLatin1Char('0')).arg(i % 97).arg(i % 13).toUtf8();
    }
    return bytes;
}

// The Code 128 editor's batch window, as its batch button opens it, with a
// list of count rows and two merge fields imported from two value files (one
// holds at most 100,000 lines, its header line among them): from Generate
// pressed (and the long list confirmed) to the folder prompt shown; main_cpu_ms
// is the main thread's processor time of it, which other processes' load on
// the machine leaves out.
void BatchGenerateToPrompt(benchmark::State& state)
{
    const int count = int(state.range(0));
    TemporaryPreferences preferences;
    Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
    InstallWorkerFactory();
    QPointer<BarcodeCode128Win> editor = Platform::DesktopWindow::Create<BarcodeCode128Win>(nullptr, false);
    editor->Show();
    QCoreApplication::processEvents();
    QTemporaryDir dir;
    const QStringList files{QDir(dir.path()).filePath(QStringLiteral("first.txt")),
                            QDir(dir.path()).filePath(QStringLiteral("second.txt"))};
    const QByteArray halves[] = {ValueFileRows(0, count / 2, true), ValueFileRows(count / 2, count, false)};
    for (int i = 0; i < 2; ++i) {
        QFile file(files[i]);
        if (!file.open(QIODevice::WriteOnly) || file.write(halves[i]) != halves[i].size()) {
            state.SkipWithError("no value file");
            return;
        }
    }
    bool failed = false;
    qsizetype rows = 0;
    double cpu = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        double pressCPU = 0;
        auto dialogs = std::make_shared<FolderPromptDialogs>(clock);
        Platform::DialogsOverride inUse(dialogs);
        for (const QString& file : files) dialogs->AnswerFile(file);
        dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
        // Inside the window's modal loop: the imports, then the press timed.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<BarcodeVantrelWindow*>(QApplication::activeModalWidget());
            if (!window) {
                failed = true;
                return;
            }
            window->ImportButton()->Press();
            window->ImportButton()->Press();
            rows = window->List()->RowCount();
            pressCPU = ThreadCPUSeconds();
            clock.start();
            window->GenerateButton()->Press();
            window->CancelButton()->Press();
        });
        editor->VantrelStart();
        failed = failed || dialogs->promptNs < 0 || dialogs->prompt != u"Choose the Folder for the Barcode Files" ||
                 rows != count;
        state.SetIterationTime(std::max<double>(0, double(dialogs->promptNs) / 1e9));
        cpu += dialogs->promptCPU - pressCPU;
    }
    if (failed) state.SkipWithError("the folder prompt was not shown for the whole list");
    state.counters["main_cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = double(rows);
    state.counters["rows/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
    if (editor) editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EditorBatch::SetWorkerFactory(nullptr);
}

// The operations a user makes on a long list in the batch window.
enum class ListOperation {
    DeleteAll,
    DeleteEveryOther,
    SelectAll,
    ShiftClickRange,
    NewEntryAtEnd,
    Modify,
    TabToFirstCell,
    ImportIntoFullList,
    Export,
    AddCheckDigits,
    ControlSpace,
    Close,
};

void SendKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QString text = key == Qt::Key_A && modifiers == Qt::ControlModifier ? QStringLiteral("\x01")
                         : key == Qt::Key_Space                               ? QStringLiteral(" ")
                                                                              : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

void SendClick(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(widget, &release);
}

// The Code 128 editor's batch window, as its batch button opens it, with a
// list of count rows and two merge fields imported from two value files; one
// operation of a user's on it timed, from the press to the events it posted
// handled (the list laid out and drawn again): wall time, and main_cpu_ms,
// the main thread's processor time, which other processes' load leaves out.
// Import into a full list imports the second half into the first; Close is
// from Cancel pressed to the window deleted.
void BatchListOperations(benchmark::State& state, ListOperation operation)
{
    const int count = int(state.range(0));
    TemporaryPreferences preferences;
    Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
    InstallWorkerFactory();
    QPointer<BarcodeCode128Win> editor = Platform::DesktopWindow::Create<BarcodeCode128Win>(nullptr, false);
    editor->Show();
    QCoreApplication::processEvents();
    QTemporaryDir dir;
    const QStringList files{QDir(dir.path()).filePath(QStringLiteral("first.txt")),
                            QDir(dir.path()).filePath(QStringLiteral("second.txt"))};
    const QString exported = QDir(dir.path()).filePath(QStringLiteral("exported.txt"));
    // Check digits are added to twelve-digit values.
    const auto digits = [](int first, int end) {
        QByteArray bytes;
        for (int i = first; i < end; ++i) bytes += QByteArray::number(590123400000LL + i) + '\n';
        return bytes;
    };
    const QByteArray halves[] = {
        operation == ListOperation::AddCheckDigits ? digits(0, count / 2) : ValueFileRows(0, count / 2, true),
        operation == ListOperation::AddCheckDigits ? digits(count / 2, count) : ValueFileRows(count / 2, count, false)};
    for (int i = 0; i < 2; ++i) {
        QFile file(files[i]);
        if (!file.open(QIODevice::WriteOnly) || file.write(halves[i]) != halves[i].size()) {
            state.SkipWithError("no value file");
            return;
        }
    }
    const char* failure = nullptr;
    double cpu = 0;
    for (auto _ : state) {
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(dialogs);
        for (const QString& file : files) dialogs->AnswerFile(file);
        if (operation == ListOperation::Export) dialogs->AnswerFile(exported);
        if (operation == ListOperation::AddCheckDigits) dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
        QFile::remove(exported);
        QElapsedTimer clock;
        double startCPU = 0;
        double seconds = 0;
        double spentCPU = 0;
        const auto start = [&] {
            QCoreApplication::processEvents();
            startCPU = ThreadCPUSeconds();
            clock.start();
        };
        const auto stop = [&] {
            QCoreApplication::processEvents();
            spentCPU = ThreadCPUSeconds() - startCPU;
            seconds = double(clock.nsecsElapsed()) / 1e9;
        };
        const auto check = [&](bool ok, const char* what) {
            if (!ok && !failure) failure = what;
        };
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<BarcodeVantrelWindow*>(QApplication::activeModalWidget());
            if (!window) {
                check(false, "no batch window");
                return;
            }
            Platform::DesktopListBox* list = window->List();
            window->ImportButton()->Press();
            if (operation != ListOperation::ImportIntoFullList) window->ImportButton()->Press();
            const std::int64_t last = list->LastRowIndex();
            switch (operation) {
            case ListOperation::DeleteAll:
                SendKey(list, Qt::Key_A, Qt::ControlModifier);
                start();
                window->DeleteButton()->Press();
                stop();
                check(list->RowCount() == 0, "rows left");
                break;
            case ListOperation::DeleteEveryOther: {
                QItemSelection rows;
                for (int r = 0; r < count; r += 2) {
                    rows.select(list->model()->index(r, 0), list->model()->index(r, int(list->ColumnCount()) - 1));
                }
                // Whole rows already: expanding them to rows again merges each range with every other.
                list->selectionModel()->select(rows, QItemSelectionModel::Select);
                check(list->SelectedRowCount() == (count + 1) / 2, "not every other row selected");
                start();
                window->DeleteButton()->Press();
                stop();
                check(list->RowCount() == count / 2, "not every other row deleted");
                break;
            }
            case ListOperation::SelectAll:
                start();
                SendKey(list, Qt::Key_A, Qt::ControlModifier);
                stop();
                check(list->SelectedRowCount() == count && window->DeleteButton()->isEnabled(), "not all selected");
                break;
            case ListOperation::ShiftClickRange: {
                list->SetSelectedRowIndex(0);
                list->scrollToBottom();
                QCoreApplication::processEvents();
                const QRect bottom = list->visualItemRect(list->topLevelItem(int(last)));
                start();
                SendClick(list->viewport(), bottom.center(), Qt::ShiftModifier);
                stop();
                check(list->SelectedRowCount() == count, "the range not selected");
                break;
            }
            case ListOperation::NewEntryAtEnd:
                // Room for one: a full list takes no new entry.
                list->SetSelectedRowIndex(last);
                window->DeleteButton()->Press();
                start();
                window->NewButton()->Press();
                stop();
                check(list->RowCount() == count && list->EditedRow() == last, "no new entry edited");
                break;
            case ListOperation::Modify:
                list->SetSelectedRowIndex(last);
                start();
                window->ModifyButton()->Press();
                stop();
                check(list->EditedRow() == last, "the selected row not edited");
                break;
            case ListOperation::TabToFirstCell:
                list->EditCellAt(last, list->ColumnCount() - 1);
                QCoreApplication::processEvents();
                start();
                SendKey(list->CellEditor(), Qt::Key_Tab);
                stop();
                check(list->EditedRow() == 0 && list->EditedColumn() == 0, "Tab did not reach the first cell");
                break;
            case ListOperation::ImportIntoFullList:
                start();
                window->ImportButton()->Press();
                stop();
                check(list->RowCount() == count, "not imported");
                break;
            case ListOperation::Export:
                start();
                window->ExportButton()->Press();
                stop();
                check(QFileInfo(exported).size() > halves[0].size(), "not exported");
                break;
            case ListOperation::AddCheckDigits:
                start();
                window->AddCheckDigitButton()->Press();
                stop();
                check(list->CellTextAt(last, 0).size() == 13 && dialogs->Messages().size() == 1, "no check digits");
                break;
            case ListOperation::ControlSpace: {
                // The middle row made current, then toggled into the selection.
                const int middle = int(last / 2);
                list->setCurrentItem(list->topLevelItem(middle), 0, QItemSelectionModel::NoUpdate);
                start();
                SendKey(list, Qt::Key_Space, Qt::ControlModifier);
                stop();
                check(list->SelectedRowCount() == 1 && list->RowSelectedAt(middle), "the row not toggled");
                break;
            }
            case ListOperation::Close:
                startCPU = ThreadCPUSeconds();
                clock.start();
                break;
            }
            window->CancelButton()->Press();
        });
        editor->VantrelStart();
        if (operation == ListOperation::Close) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            spentCPU = ThreadCPUSeconds() - startCPU;
            seconds = double(clock.nsecsElapsed()) / 1e9;
        }
        state.SetIterationTime(seconds);
        cpu += spentCPU;
    }
    if (failure) state.SkipWithError(failure);
    state.counters["main_cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = count;
    if (editor) editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EditorBatch::SetWorkerFactory(nullptr);
}

} // namespace

// Argument: 1 with the document icons, as the application writes them by
// default (each file's thumbnail), 0 without.
BENCHMARK(EditorBatchPNG1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EditorBatchPNG200At1200DPI)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BatchPNG1000)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BatchEPS1000)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BatchPNG1000InRequests)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BatchEPS1000InRequests)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BatchPDF100)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BatchSteps)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// Argument: the entries of the run.
BENCHMARK(BatchPeakMemoryWritten)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BatchPeakMemoryNothingWritten)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Argument: the rows of the list, up to the batch's limit.
BENCHMARK(BatchGenerateToPrompt)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BatchPeakMemory10000)->Unit(benchmark::kMillisecond)->Iterations(1);
// Argument: the rows of the list.
#define BATCH_LIST_OPERATION(name) \
    BENCHMARK_CAPTURE(BatchListOperations, name, ListOperation::name) \
        ->Arg(1000) \
        ->Arg(10000) \
        ->Arg(100000) \
        ->UseManualTime() \
        ->Unit(benchmark::kMillisecond) \
        ->Iterations(3)
BATCH_LIST_OPERATION(DeleteAll);
BATCH_LIST_OPERATION(DeleteEveryOther);
BATCH_LIST_OPERATION(SelectAll);
BATCH_LIST_OPERATION(ShiftClickRange);
BATCH_LIST_OPERATION(NewEntryAtEnd);
BATCH_LIST_OPERATION(Modify);
BATCH_LIST_OPERATION(TabToFirstCell);
BATCH_LIST_OPERATION(ImportIntoFullList);
BATCH_LIST_OPERATION(Export);
BATCH_LIST_OPERATION(AddCheckDigits);
BATCH_LIST_OPERATION(ControlSpace);
BATCH_LIST_OPERATION(Close);

BENCHMARK(BatchPeakMemory10000Written)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
