// Start-up of the application shell up to its first window on screen: with a
// fresh profile that window is the welcome window, with a warm one the guide.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Updater.h"
#include "app/windows/WelcomeWindow.h"
#include "bench/BenchProfile.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Notes the moment the first window is shown.
class FirstShown : public QObject {
public:
    QElapsedTimer* clock = nullptr;
    qint64 shownNs = -1;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && shownNs < 0) {
            if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow()) {
                shownNs = clock->nsecsElapsed();
            }
        }
        return false;
    }
};

void StartOnce(benchmark::State& state, bool warm)
{
    QTemporaryDir dir;
    UseProfileFolder(dir);
    if (warm) {
        StoreWarmProfile();
    }
    QElapsedTimer clock;
    FirstShown filter;
    filter.clock = &clock;
    qApp->installEventFilter(&filter);
    clock.start();
    {
        App app;
        app.RegisterMenuHandlers();
        // The welcome window is shown, then refused, so the start ends there.
        app.WindowProviders().WelcomePrompt = [] {
            auto* welcome = Platform::DesktopWindow::Create<WelcomeWindow>();
            welcome->Show();
            // Closed as the confirmation's Quit does.
            auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
            dialogs->AnswerMessage(Platform::MessageDialogButton::Alternate);
            Platform::DialogsOverride answers(dialogs);
            welcome->Close();
            return false;
        };
        try {
            app.Event_Opening();
        } catch (const EndOfApplication&) {
        }
        const qint64 elapsed = filter.shownNs >= 0 ? filter.shownNs : clock.nsecsElapsed();
        state.SetIterationTime(std::chrono::duration<double>(elapsed / 1e9).count());
        app.Event_Closing();
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            window->Close();
        }
    }
    qApp->removeEventFilter(&filter);
    QCoreApplication::processEvents();
}

void StartWithFreshProfile(benchmark::State& state)
{
    for (auto _ : state) {
        StartOnce(state, false);
    }
}

void StartWithWarmProfile(benchmark::State& state)
{
    for (auto _ : state) {
        StartOnce(state, true);
    }
}

BENCHMARK(StartWithFreshProfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(StartWithWarmProfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    FileTypes::Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
