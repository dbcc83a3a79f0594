// Opening an editor from its Symbologies menu command, the application started
// as a user starts it (a warm profile, so the guide's window is open), up to
// the editor's preview painted: one case per editor window class. Closing the
// editor is outside the measurement.
#include "app/App.h"
#include "app/FileTypes.h"
#include "bench/BenchProfile.h"
#include "catalogue/EditorTable.h"
#include "catalogue/forms/OpenEditor.h"
#include "editor/EditorPreview.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Notes the first paint of an editor's preview.
class PreviewPainted : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            auto* widget = qobject_cast<QWidget*>(object);
            auto* editor = widget ? dynamic_cast<SymbologyEditorWindow*>(widget->window()) : nullptr;
            painted =
                editor && editor->GetZephralPreview() && dynamic_cast<QWidget*>(editor->GetZephralPreview()) == widget;
        }
        return false;
    }
};

// What the event loop does after a window has gone.
void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void OpenFromMenu(benchmark::State& state, const Zephral::EditorClass& editorClass)
{
    Platform::MenuItem* item =
        editorClass.MenuItem.isEmpty() ? nullptr : MainMenu::MainMenuBar::Instance()->Lookup(editorClass.MenuItem);
    for (auto _ : state) {
        PreviewPainted filter;
        qApp->installEventFilter(&filter);
        QElapsedTimer clock;
        clock.start();
        // A class without an item of its own opens as its item's command does.
        if (item) {
            item->Choose();
        } else {
            Zephral::OpenEditorWindowOfClass(editorClass.WindowClass, -1);
        }
        while (!filter.painted && clock.elapsed() < 60000) {
            QApplication::processEvents();
        }
        const qint64 elapsed = clock.nsecsElapsed();
        qApp->removeEventFilter(&filter);
        state.SetIterationTime(std::chrono::duration<double>(double(elapsed) / 1e9).count());
        if (!filter.painted) {
            state.SkipWithError("no preview painted");
        }
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            if (dynamic_cast<SymbologyEditorWindow*>(window)) {
                window->Close();
            }
        }
        Settle();
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir profile;
    UseProfileFolder(profile);
    QApplication application(argc, argv);
    FileTypes::Initialize();
    StoreWarmProfile();
    {
        App app;
        app.RegisterMenuHandlers();
        app.Event_Opening();
        Settle();
        bool guide = false;
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            guide = guide || (window->isVisible() && app.WindowProviders().IsGuide(window));
        }
        if (!guide) {
            qWarning("The guide's window did not open.");
            return 1;
        }
        for (const Zephral::EditorClass& editorClass : Zephral::EditorClasses()) {
            benchmark::RegisterBenchmark(("OpenFromMenu/" + editorClass.WindowClass).toStdString().c_str(),
                                         OpenFromMenu, editorClass)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        app.Event_Closing();
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            window->Close();
        }
        Settle();
    }
    return 0;
}
