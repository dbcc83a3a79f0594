// Generate's check of a value list of 100,000 rows, in every editor with a
// batch: the list's rows read and each handed to the check the editor gives
// its batch, as the user waits between pressing Generate and the question
// whether to make that many files. Every row is one the editor takes, so
// each is checked whole. For the 2-D symbols also with one row the check
// refuses, first, in the middle or last, among rows each of its own value
// (the sample and its line number), as a list of serial numbers is: the rows
// before it are checked whole, then the refusal is shown.

#include "BenchmarkMain.h"

#include "TemporaryPreferences.h"

#include "batch/BarcodeVantrelWindow.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editors/RegisterEditors.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

constexpr int Rows = 100000;

// A row each editor takes as it stands.
const std::map<QString, QString>& SampleRows()
{
    static const std::map<QString, QString> rows = {
        {"EAN-13", "590123412345"},
        {"EAN-8", "5512345"},
        {"UPC-A", "01234567890"},
        {"UPC-A National Drug Code", "0123-4567-89"},
        {"BIPAD", "0123456789"},
        {"UPC-E", "0123456"},
        {"Code 128", "ABC-12"},
        {"SSCC-18", "(00)00614141123456789"},
        {"ISBN", "0-8044-2957-X"},
        {"GS1-128", "(01)09501101530003"},
        {"Data Matrix", "Tessaly 1"},
        {"ISMN", "M-2306-7223-8"},
        {"ISSN", "0317-8471"},
        {"Code 93", "CODE 93"},
        {"Code 39", "CODE-39"},
        {"Codabar", "A40156B"},
        {"Interleaved 2 of 5", "12345678"},
        {"ITF-14", "1 23 45678 90123"},
        {"PDF417", "Tessaly 1"},
        {"DataBar Omnidirectional", "(01)0950110153000"},
        {"DataBar Truncated", "(01)0950110153000"},
        {"DataBar Stacked", "(01)0950110153000"},
        {"DataBar Stacked Omnidirectional", "(01)0950110153000"},
        {"DataBar Limited", "(01)0950110153007"},
        {"DataBar Expanded", "(01)09501101530003"},
        {"DataBar Expanded Stacked", "(01)09501101530003"},
        {"QR Code", "Tessaly 1"},
    };
    return rows;
}

// A row each 2-D editor refuses: a QR Code value going on after a NUL, a
// Data Matrix value beyond its largest symbol.
const std::map<QString, QString>& FaultRows()
{
    static const std::map<QString, QString> rows = {
        {"QR Code", QStringLiteral("Tessaly") + QChar(u'\0') + QStringLiteral("1")},
        {"Data Matrix", QString(3117, QChar(u'7'))},
    };
    return rows;
}

// Where in the list the refused row stands.
enum class Fault { None, First, Middle, Last };

// A worker that keeps the check its editor gives it and runs nothing.
class CheckKept : public EditorBatch::Worker {
public:
    static EditorBatch::Worker::RowCheck& Kept()
    {
        static EditorBatch::Worker::RowCheck check;
        return check;
    }
    void Go(const QString&, bool, bool, Platform::DesktopWindow*) override {}
    bool IsRunning() const override { return false; }
    void Stop() override {}
    void WriteFile(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&, const QString&) override {}
    void SetRowCheck(RowCheck check) override { Kept() = std::move(check); }
};

void GenerateCheck(benchmark::State& state, const EditorPanel::EditorRecord& record, const QString& row,
                   Fault fault = Fault::None, const QString& faultRow = {})
{
    TemporaryPreferences preferences;
    Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
    EditorBatch::SetWorkerFactory([] { return std::make_unique<CheckKept>(); });
    CheckKept::Kept() = nullptr;
    Zephral::EditorRequest request;
    request.LoadFromPrefs = false;
    QPointer<SymbologyEditorWindow> editor = dynamic_cast<SymbologyEditorWindow*>(record.make(request));
    if (!editor) {
        state.SkipWithError("no editor window");
        return;
    }
    editor->Show();
    QCoreApplication::processEvents();
    editor->VantrelStart();
    auto* window = Platform::DesktopWindow::Create<BarcodeVantrelWindow>(record.description.catalogueName,
                                                                         record.description.batchTakesAddOn, false);
    window->CheckRow = CheckKept::Kept();
    std::vector<QStringList> rows(Rows, QStringList{row});
    if (fault != Fault::None) {
        for (int line = 0; line < Rows; ++line) rows[std::size_t(line)] = QStringList{row + QString::number(line + 1)};
    }
    switch (fault) {
    case Fault::None: break;
    case Fault::First: rows.front() = QStringList{faultRow}; break;
    case Fault::Middle: rows[Rows / 2] = QStringList{faultRow}; break;
    case Fault::Last: rows.back() = QStringList{faultRow}; break;
    }
    window->List()->AddRows(rows);
    window->FormatMenu()->SelectRowWithText(QStringLiteral("PNG"));
    // The question that follows a list taken whole (where the rows are
    // checked before it), or the refusal of its row: the question, where it
    // comes first, answered Yes and the folder prompt cancelled.
    const QString expected =
        fault == Fault::None ? QStringLiteral("You are about to generate") : QStringLiteral("The value ");
    for (auto _ : state) {
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(dialogs);
        dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
        dialogs->AnswerFile(QString());
        QElapsedTimer clock;
        clock.start();
        window->GenerateButton()->Press();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        const auto& messages = dialogs->Messages();
        const bool told = !messages.empty() &&
                          (fault == Fault::None ? messages.front() : messages.back()).Message.startsWith(expected);
        if (!told) {
            static std::string refused;
            refused = messages.empty() ? "no message" : messages.back().Message.left(300).toStdString();
            state.SkipWithError(refused.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    window->close();
    delete window;
    if (editor) editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EditorBatch::SetWorkerFactory(nullptr);
    CheckKept::Kept() = nullptr;
}

// One benchmark per editor with a batch, by its name.
void RegisterChecks()
{
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!(record.description.toolbarFlags & SymbologyEditorWindow::SupportsBatch)) continue;
        const QString name = record.description.catalogueName;
        const auto sample = SampleRows().find(name);
        const QString row = sample == SampleRows().end() ? QString() : sample->second;
        benchmark::RegisterBenchmark(("GenerateCheck/" + name).toStdString().c_str(),
                                     [&record, row](benchmark::State& state) {
                                         if (row.isEmpty()) {
                                             state.SkipWithError("no sample row");
                                             return;
                                         }
                                         GenerateCheck(state, record, row);
                                     })
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        const auto faulty = FaultRows().find(name);
        if (faulty == FaultRows().end()) continue;
        for (const auto& [where, fault] :
             {std::pair{"first", Fault::First}, std::pair{"middle", Fault::Middle}, std::pair{"last", Fault::Last}}) {
            benchmark::RegisterBenchmark(("GenerateCheck/" + name + "/fault " + where).toStdString().c_str(),
                                         [&record, row, fault, faultRow = faulty->second](benchmark::State& state) {
                                             GenerateCheck(state, record, row, fault, faultRow);
                                         })
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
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
    RegisterChecks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
