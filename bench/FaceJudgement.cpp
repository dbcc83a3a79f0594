// Judging the two OCR faces as every start of the application and every run
// of the render tool does: each file read and loaded, each printable ASCII
// character's glyph looked up, loaded and its outline's area taken. The
// judgement is kept while a file stays as it was; here each round changes
// both files' times first, so that each is judged again, beside a round that
// finds them unchanged.
#include "platform/ResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A resources folder of the build's two faces, copied.
QString CopiedFaces(const QTemporaryDir& own)
{
    const QDir from(Platform::ResourceLocator::ResourcesFolder());
    const QDir to(own.path());
    to.mkpath(QStringLiteral("Fonts"));
    for (const QString& item : Platform::ResourceLocator::RequiredItems()) {
        QFile::copy(from.filePath(item), to.filePath(item));
    }
    return to.path();
}

void BM_FaceJudgement(benchmark::State& state, bool changed)
{
    QTemporaryDir own;
    const QString folder = CopiedFaces(own);
    QList<QByteArray> files;
    for (const QString& item : Platform::ResourceLocator::RequiredItems()) {
        files << QFile::encodeName(QDir(folder).filePath(item));
    }
    if (!Platform::ResourceLocator::MissingItems(folder).isEmpty()) {
        state.SkipWithError("the build's faces cannot be used");
        return;
    }
    long round = 0;
    for (auto _ : state) {
        if (changed) {
            ++round;
            const timespec times[2] = {{round, 0}, {round, 0}};
            for (const QByteArray& file : files) ::utimensat(AT_FDCWD, file.constData(), times, 0);
        }
        benchmark::DoNotOptimize(Platform::ResourceLocator::MissingItems(folder));
    }
}

BENCHMARK_CAPTURE(BM_FaceJudgement, both_faces_judged, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FaceJudgement, both_faces_unchanged, false)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
