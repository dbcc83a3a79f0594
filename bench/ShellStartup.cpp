// Start-up of the application shell up to its first window on screen: with a
// fresh profile that window is the welcome window, with a warm one the guide;
// and a warm start whose preferences file an earlier version left past its
// limit, whose values are set aside until the rest fits, with what it kept,
// saved and told, and what a second start on the same profile told.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Updater.h"
#include "app/windows/WelcomeWindow.h"
#include "bench/BenchProfile.h"
#include "platform/UserDefaultsFile.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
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

// Adds to the warm profile's file that many values, written compact or
// indented: texts of that many characters, or with none truth values (each
// entry smaller than the licence's).
qsizetype StoreLargerProfile(qint64 values, qint64 characters, bool indented)
{
    const QString path = Platform::UserDefaultsFile::DefaultPath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject content = root.value(QStringLiteral("values")).toObject();
    const QJsonObject entry =
        characters > 0
            ? QJsonObject{{QStringLiteral("kind"), QStringLiteral("string")},
                          {QStringLiteral("value"), QString(characters, QLatin1Char('v'))}}
            : QJsonObject{{QStringLiteral("kind"), QStringLiteral("boolean")}, {QStringLiteral("value"), true}};
    for (qint64 i = 0; i < values; ++i) {
        content.insert(QStringLiteral("Value %1").arg(i, 7, 10, QLatin1Char('0')), entry);
    }
    root.insert(QStringLiteral("values"), content);
    const QByteArray bytes = QJsonDocument(root).toJson(indented ? QJsonDocument::Indented : QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return 0;
    return qsizetype(values);
}

// What the start kept of a store that had that many values added: those set
// aside, whether the licence was kept, and the bytes of the save that followed.
void CountKept(benchmark::State& state, qsizetype values)
{
    QFile file(Platform::UserDefaultsFile::DefaultPath());
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray saved = file.readAll();
    const QJsonObject kept = QJsonDocument::fromJson(saved).object().value(QStringLiteral("values")).toObject();
    qsizetype left = 0;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        left += it.key().startsWith(QLatin1String("Value ")) ? 1 : 0;
    }
    state.counters["setAside"] = double(values - left);
    state.counters["licence"] =
        kept.value(QStringLiteral("License Agreement 2023")).toObject().value(QStringLiteral("value")).toBool();
    state.counters["saved"] = double(saved.size());
}

// The messages a start showed about its preferences (a profile without the
// application's resources is told of those too).
qsizetype PreferencesNotices(const Platform::ScriptedDialogs& dialogs)
{
    qsizetype count = 0;
    for (const auto& message : dialogs.Messages()) {
        count += message.Message.contains(QLatin1String("preferences")) ? 1 : 0;
    }
    return count;
}

struct LargerStore {
    qint64 values = 0;
    qint64 characters = 0;
    bool indented = false;
};

// One start of the application, up to its closing: the time to its first
// window, and how often it asked for the licence and offered the newsletter
// (a first-run answer). The welcome window is shown, then accepted or
// refused (the start ends there).
struct Started {
    qint64 firstWindowNs = 0;
    int welcomes = 0;
    int offers = 0;
};

Started StartApp(bool acceptLicence)
{
    Started started;
    QElapsedTimer clock;
    FirstShown filter;
    filter.clock = &clock;
    qApp->installEventFilter(&filter);
    clock.start();
    {
        App app;
        app.RegisterMenuHandlers();
        app.WindowProviders().WelcomePrompt = [&started, acceptLicence] {
            ++started.welcomes;
            auto* welcome = Platform::DesktopWindow::Create<WelcomeWindow>();
            welcome->Show();
            // Closed as the confirmation's Quit does.
            auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
            dialogs->AnswerMessage(Platform::MessageDialogButton::Alternate);
            Platform::DialogsOverride answers(dialogs);
            welcome->Close();
            return acceptLicence;
        };
        // The offer of the newsletter, made again when its answer is lost.
        app.WindowProviders().Subscribe = [&started]() -> Platform::DesktopWindow* {
            ++started.offers;
            return nullptr;
        };
        try {
            app.Event_Opening();
        } catch (const EndOfApplication&) {
        }
        started.firstWindowNs = filter.shownNs >= 0 ? filter.shownNs : clock.nsecsElapsed();
        app.Event_Closing();
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            window->Close();
        }
    }
    qApp->removeEventFilter(&filter);
    QCoreApplication::processEvents();
    return started;
}

void StartOnce(benchmark::State& state, bool warm, const LargerStore& larger = {})
{
    QTemporaryDir dir;
    UseProfileFolder(dir);
    if (warm) {
        StoreWarmProfile();
    }
    if (larger.values == 0) {
        const Started started = StartApp(false);
        state.SetIterationTime(std::chrono::duration<double>(started.firstWindowNs / 1e9).count());
        return;
    }
    const qsizetype values = StoreLargerProfile(larger.values, larger.characters, larger.indented);
    const qint64 written = QFileInfo(Platform::UserDefaultsFile::DefaultPath()).size();
    if (values == 0) state.SkipWithError("the profile could not be written");
    // The notice of what was set aside answered, and the licence accepted
    // where it is asked for, as the user does; then a second start.
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Started first;
    {
        Platform::DialogsOverride notices(dialogs);
        first = StartApp(true);
    }
    state.SetIterationTime(std::chrono::duration<double>(first.firstWindowNs / 1e9).count());
    Preferences::Release();
    CountKept(state, values);
    state.counters["file"] = double(written);
    state.counters["notices"] = double(PreferencesNotices(*dialogs));
    state.counters["asks"] = double(first.welcomes + first.offers);
    auto again = std::make_shared<Platform::ScriptedDialogs>();
    Started second;
    {
        Platform::DialogsOverride notices(again);
        second = StartApp(true);
    }
    Preferences::Release();
    state.counters["notices2"] = double(PreferencesNotices(*again));
    state.counters["asks2"] = double(second.welcomes + second.offers);
    const QFileInfo store(Platform::UserDefaultsFile::DefaultPath());
    state.counters["copies"] =
        double(store.absoluteDir().entryList({store.fileName() + QStringLiteral(".damaged-*")}, QDir::Files).size());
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

// Arguments: the values added, their characters, and 1 for an indented file.
void StartWithAStorePastItsLimit(benchmark::State& state)
{
    const LargerStore larger{state.range(0), state.range(1), state.range(2) != 0};
    for (auto _ : state) {
        StartOnce(state, true, larger);
    }
}

BENCHMARK(StartWithFreshProfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(StartWithWarmProfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
// Many truth values (smaller than the licence's entry), compact and indented;
// many texts (larger), compact (17 MB and 53 MB) and indented (30 MB); a few
// large texts and one, of 17 MB.
BENCHMARK(StartWithAStorePastItsLimit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->ArgNames({"values", "characters", "indented"})
    ->Args({200000, 0, 0})
    ->Args({200000, 0, 1})
    ->Args({600000, 0, 0})
    ->Args({200000, 60, 0})
    ->Args({600000, 60, 0})
    ->Args({200000, 60, 1})
    ->Args({3, 6000000, 0})
    ->Args({3, 6000000, 1})
    ->Args({1, 17000000, 0});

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
