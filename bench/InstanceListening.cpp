// What a launch that finds no instance running does before its first window:
// the instance's lock taken, its socket made and its address written
// (SingleInstance::Listen); and
// what a later launch does before it ends: the holder found, judged, and
// handed a document. In real time, as the start waits for it: much of it can
// be waiting on the system rather than working.
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <optional>

namespace {

// A profile's lock file in a temporary folder.
struct Profile {
    QTemporaryDir folder;
    QString lock = folder.filePath(QStringLiteral("instance.lock"));
    // Whether the folder was made; the benchmark is skipped, saying why, where not.
    bool Made(benchmark::State& state) const
    {
        if (!folder.isValid()) state.SkipWithError("no temporary folder");
        return folder.isValid();
    }
};

void FirstLaunchListens(benchmark::State& state)
{
    const Profile profile;
    if (!profile.Made(state)) return;
    std::optional<SingleInstance> instance;
    for (auto _ : state) {
        instance.emplace(profile.lock, SingleInstance::Options());
        instance->Hold();
        if (!instance->Listen()) {
            state.SkipWithError("the instance did not listen");
            break;
        }
        state.PauseTiming();
        instance.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstLaunchListens)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void LaterLaunchHandsItsDocumentOver(benchmark::State& state)
{
    const Profile profile;
    if (!profile.Made(state)) return;
    SingleInstance holder(profile.lock, SingleInstance::Options());
    if (!holder.Listen()) {
        state.SkipWithError("the holder did not listen");
        return;
    }
    const QStringList document{profile.folder.filePath(QStringLiteral("a.eps"))};
    for (auto _ : state) {
        SingleInstance launch(profile.lock, SingleInstance::Options());
        if (launch.Listen() || !launch.Send(document)) {
            state.SkipWithError("the launch did not hand its document over");
            break;
        }
        state.PauseTiming();
        // The documents received, let go.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(LaterLaunchHandsItsDocumentOver)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
