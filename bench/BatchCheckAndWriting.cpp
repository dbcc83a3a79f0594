// Generate's check of a list of distinct rows beside the run that writes
// them, in the EAN-13, QR Code and Data Matrix editors, as a new profile opens
// them with the application's batch worker, at 10,000 and 100,000 rows, every
// row one the editor and the tool take (serial numbers; a short text and its
// line number):
//  - Check: the rows put in the value window, PNG chosen, Generate pressed,
//    the long list's question answered Yes and the folder prompt cancelled,
//    so that Generate ends once every row is checked; from the press to its
//    end. held_ms is the longest the event loop went without a turn meanwhile.
//  - Writing: the run handed the same rows without the window (no check),
//    from the batch button to the completion message.
//  - Both: the window's Generate with the folder chosen, from the press to
//    the completion message.
// prompt_ms is the time from the press to the folder prompt.

#include "BenchmarkMain.h"

#include "TemporaryPreferences.h"

#include "batch/BarcodeVantrelWindow.h"
#include "batch/Vantrel.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "editors/twod/BarcodeQRCodeWin.h"
#include "platform/DesktopApplications.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace BarcodeVantrel;

namespace {

enum class Symbol { EAN13, QRCode, DataMatrix };
enum class Part { Check, Writing, Both };

QString Row(Symbol symbol, int i)
{
    if (symbol == Symbol::EAN13) return QStringLiteral("5%1").arg(i, 11, 10, QLatin1Char('0'));
    return QStringLiteral("Tessaly %1").arg(i + 1);
}

SymbologyEditorWindow* OpenEditor(Symbol symbol)
{
    switch (symbol) {
    case Symbol::EAN13: return Platform::DesktopWindow::Create<BarcodeEAN13Win>(nullptr, false);
    case Symbol::QRCode: return Platform::DesktopWindow::Create<BarcodeQRCodeWin>(nullptr, false);
    case Symbol::DataMatrix: return Platform::DesktopWindow::Create<BarcodeDataMatrixWin>(nullptr, false);
    }
    return nullptr;
}

// The longest time between two turns of the event loop since Start.
class Turns : public QObject {
public:
    Turns()
    {
        mClock.start();
        mTimer.setInterval(0);
        connect(&mTimer, &QTimer::timeout, this, [this] {
            const qint64 now = mClock.nsecsElapsed();
            mLongest = std::max(mLongest, now - mLast);
            mLast = now;
        });
        mTimer.start();
    }
    void Start()
    {
        mLongest = 0;
        mLast = mClock.nsecsElapsed();
    }
    qint64 LongestNs() const { return mLongest; }

private:
    QElapsedTimer mClock;
    QTimer mTimer;
    qint64 mLast = 0;
    qint64 mLongest = 0;
};

// Answers the folder prompt with folder (none cancels it) and notes when it
// is shown and the first message after it; every question answered Yes.
class RunDialogs : public Platform::ScriptedDialogs {
public:
    RunDialogs(const QElapsedTimer& clock, QString folder) : mClock(clock), mFolder(std::move(folder)) {}
    QString ShowFileDialog(const Platform::FileDialogRequest& request, QWidget*) override
    {
        if (request.Kind == Platform::FileDialogRequest::Kinds::SelectFolder && promptNs < 0) {
            promptNs = mClock.nsecsElapsed();
        }
        return mFolder;
    }
    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request, QWidget*) override
    {
        messages << request.Message;
        lastNs = mClock.nsecsElapsed();
        return Platform::MessageDialogButton::Action;
    }
    qint64 promptNs = -1;
    qint64 lastNs = -1;
    QStringList messages;

private:
    const QElapsedTimer& mClock;
    QString mFolder;
};

void CheckAndWriting(benchmark::State& state, Symbol symbol, Part part)
{
    const int count = int(state.range(0));
    TemporaryPreferences preferences;
    Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
    InstallWorkerFactory();
    QPointer<SymbologyEditorWindow> editor = OpenEditor(symbol);
    editor->Show();
    QCoreApplication::processEvents();
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) rows.push_back({Row(symbol, i)});
    const char* failure = nullptr;
    double held = 0, prompt = 0;
    for (auto _ : state) {
        QTemporaryDir out;
        QElapsedTimer clock;
        auto dialogs = std::make_shared<RunDialogs>(clock, part == Part::Check ? QString() : out.path());
        Platform::DialogsOverride inUse(dialogs);
        QEventLoop loop;
        bool opened = false;
        Platform::DesktopApplications::SetDefaultOpener([&](const QString&) {
            opened = true;
            loop.quit();
            return true;
        });
        Turns turns;
        qint64 checkNs = -1;
        if (part == Part::Writing) {
            SetValuePrompt([&rows](const QString&, bool, bool, Platform::DesktopWindow*, const ListAccepted& accept,
                                   const RowCheck&, const EditorBatch::CheckDigitRule&,
                                   const EditorBatch::Worker::DocumentCheck&) {
                ValueList list;
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    list.values.push_back(std::make_shared<VantrelValue>(rows[i][0], QString()));
                    list.values.back()->SetLine(std::int64_t(i + 1));
                }
                list.namingScheme = QStringLiteral("[barcode]");
                list.outputFormat = QStringLiteral("PNG");
                return accept(list);
            });
        } else {
            SetValuePrompt(&BarcodeVantrelWindow::PromptForValues);
            QTimer::singleShot(0, [&] {
                auto* window = qobject_cast<BarcodeVantrelWindow*>(QApplication::activeModalWidget());
                if (!window) {
                    failure = "no value window";
                    return;
                }
                window->List()->AddRows(rows);
                Platform::DesktopPopupMenu* format = window->FormatMenu();
                for (std::int64_t i = 0; i < format->RowCount(); ++i) {
                    if (format->RowTextAt(i) == u"PNG") format->SetSelectedRowIndex(i);
                }
                QCoreApplication::processEvents();
                turns.Start();
                clock.start();
                window->GenerateButton()->Press();
                checkNs = clock.nsecsElapsed();
                held += double(turns.LongestNs()) / 1e6;
                if (part == Part::Check) window->CancelButton()->Press();
            });
        }
        if (part == Part::Writing) clock.start();
        QTimer::singleShot(1800000, &loop, &QEventLoop::quit);
        editor->VantrelStart();
        if (part != Part::Check && !opened) loop.exec();
        SetValuePrompt(nullptr);
        Platform::DesktopApplications::SetDefaultOpener(nullptr);
        const bool asked = !dialogs->messages.isEmpty() &&
                           dialogs->messages.front().startsWith(QStringLiteral("You are about to generate"));
        if (!asked && part != Part::Writing && !failure) failure = "the long list's question was not asked";
        if (part == Part::Check) {
            if (dialogs->messages.size() != 1 && !failure) failure = "a row was refused";
            state.SetIterationTime(std::max<double>(0, double(checkNs) / 1e9));
        } else {
            const bool complete =
                opened && dialogs->messages.back().endsWith(QStringLiteral("All barcodes have been generated.")) &&
                QDir(out.path()).entryList(QDir::Files).size() == count;
            if (!complete && !failure) failure = "the run did not write every file";
            state.SetIterationTime(std::max<double>(0, double(dialogs->lastNs) / 1e9));
        }
        if (part != Part::Writing) prompt += double(dialogs->promptNs) / 1e6;
    }
    if (failure) state.SkipWithError(failure);
    if (part != Part::Writing) {
        state.counters["held_ms"] = benchmark::Counter(held, benchmark::Counter::kAvgIterations);
        state.counters["prompt_ms"] = benchmark::Counter(prompt, benchmark::Counter::kAvgIterations);
    }
    state.counters["rows/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
    if (editor) editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EditorBatch::SetWorkerFactory(nullptr);
}

void Register()
{
    for (const auto& [name, symbol] : {std::pair{"EAN-13", Symbol::EAN13}, std::pair{"QR Code", Symbol::QRCode},
                                       std::pair{"Data Matrix", Symbol::DataMatrix}}) {
        for (const auto& [partName, part] :
             {std::pair{"Check", Part::Check}, std::pair{"Writing", Part::Writing}, std::pair{"Both", Part::Both}}) {
            benchmark::RegisterBenchmark(
                (std::string(partName) + "/" + name).c_str(),
                [symbol = symbol, part = part](benchmark::State& state) { CheckAndWriting(state, symbol, part); })
                ->Arg(10000)
                ->Arg(100000)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OCRFonts::Load();
    ZephralFont::Reload();
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
