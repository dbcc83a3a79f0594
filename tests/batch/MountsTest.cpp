// The batch writer on file systems that rename no file and link none, that
// keep no modes, or both, stood in for by a library preloaded into this
// program started again: each run writes in a child of its own.

#include "BatchTestSupport.h"
#include "support/PreloadedMounts.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#ifdef TESSALY_NO_RENAME_SHIM

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

using TestSupport::Entries;
using TestSupport::FreshMode;
using TestSupport::kMounts;

const QString kValue = QStringLiteral("4006381333931");

struct BatchRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString output;
};

enum class Kill { InPlace, AfterFill };

// A batch run writing the value's file of the format into folder on the
// mount, in a child; killed, where asked, as it writes the file in place
// under the name given, or as that file is whole, its claim still there.
BatchRun WriteInChild(const QString& folder, const char* format, const char* mount, const QString& killAt = {},
                      Kill kill = Kill::InPlace)
{
    QProcessEnvironment environment = TestSupport::MountEnvironment(mount);
    environment.insert(QStringLiteral("TESSALY_BATCH_MOUNT_RUN"), folder);
    environment.insert(QStringLiteral("TESSALY_BATCH_MOUNT_FORMAT"), QString::fromLatin1(format));
    if (!killAt.isEmpty()) {
        environment.insert(kill == Kill::InPlace ? QStringLiteral("TESSALY_TEST_KILL_IN_PLACE")
                                                 : QStringLiteral("TESSALY_TEST_KILL_AFTER_FILL"),
                           killAt);
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BatchMounts.OneRun")});
    if (!child.waitForFinished(120000)) return {};
    return {child.exitStatus(), QString::fromLocal8Bit(child.readAll())};
}

} // namespace

// On each mount a batch file is written whole under its name with a new
// file's mode; a file of the user's under that name is kept and the file
// takes the next; a run killed as it writes a file in place leaves nothing
// the next run does not remove, and that run writes the file whole; a run
// killed once the file is whole leaves it to the user, whom no sweep takes
// it from.
TEST(BatchMounts, EveryMountTakesANewFileKeepsAnOldOneAndSweepsAKilledRun)
{
    for (const char* mount : kMounts)
        for (const char* format : {"PNG", "TIFF"}) {
            SCOPED_TRACE(std::string(mount) + ", " + format);
            TestSupport::ShortTemporaryDir out;
            const QString name = "R." + FormatExtension(format);
            const QString path = QDir(out.path()).filePath(name);

            const BatchRun made = WriteInChild(out.path(), format, mount);
            ASSERT_EQ(made.status, QProcess::NormalExit) << made.output.toStdString();
            EXPECT_TRUE(made.output.contains("written: " + path)) << made.output.toStdString();
            EXPECT_EQ(DecodeFile(path), kValue);
            EXPECT_EQ(QFileInfo(path).permissions(), FreshMode(out.path()));
            EXPECT_EQ(Entries(out.path()), QStringList{name});

            const QString next = QDir(out.path()).filePath("R 2." + FormatExtension(format));
            const BatchRun beside = WriteInChild(out.path(), format, mount);
            EXPECT_TRUE(beside.output.contains("written: " + next)) << beside.output.toStdString();
            EXPECT_EQ(DecodeFile(path), kValue);
            EXPECT_EQ(DecodeFile(next), kValue);
            EXPECT_EQ(Entries(out.path()), (QStringList{QFileInfo(next).fileName(), name}));
            QFile::remove(path);
            QFile::remove(next);

            // Only where nothing is renamed is a file written in place.
            if (TestSupport::Renames(mount)) continue;
            const BatchRun killed = WriteInChild(out.path(), format, mount, name);
            ASSERT_EQ(killed.status, QProcess::CrashExit) << killed.output.toStdString();
            const BatchRun again = WriteInChild(out.path(), format, mount);
            EXPECT_TRUE(again.output.contains("written: " + path)) << again.output.toStdString();
            EXPECT_EQ(DecodeFile(path), kValue);
            EXPECT_EQ(QFileInfo(path).permissions(), FreshMode(out.path()));
            EXPECT_EQ(Entries(out.path()), QStringList{name});
            QFile::remove(path);

            const BatchRun whole = WriteInChild(out.path(), format, mount, name, Kill::AfterFill);
            ASSERT_EQ(whole.status, QProcess::CrashExit) << whole.output.toStdString();
            ASSERT_GT(Entries(out.path()).size(), 1) << "the killed run's claim is left for the sweep";
            {
                const RunFolder swept(out.path());
            }
            EXPECT_EQ(DecodeFile(path), kValue);
            EXPECT_EQ(QFileInfo(path).permissions(), FreshMode(out.path()));
            EXPECT_EQ(Entries(out.path()), QStringList{name});
        }
}

// The run of the test above, in its child; skipped when not started by it.
TEST(BatchMounts, OneRun)
{
    const QString folder = qEnvironmentVariable("TESSALY_BATCH_MOUNT_RUN");
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as the child of EveryMountTakesANewFile...";
    WriteFailure failure;
    const QString written =
        WriteInto(EAN13Layer(kValue), folder, "R", qEnvironmentVariable("TESSALY_BATCH_MOUNT_FORMAT"), &failure);
    std::printf("written: %s\nfailure: %s\n", written.toUtf8().constData(), failure.reason.toUtf8().constData());
}

// The library reaches the child whatever the path the test has for it
// holds: a blank or a colon (where the loader splits LD_PRELOAD), "$ORIGIN"
// (which it expands there), quotes and letters beyond ASCII. The map the
// kernel keeps of the child's memory names the library's file.
TEST(BatchMounts, ThePreloadedLibraryReachesTheChildWhateverItsPathHolds)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString library = QFileInfo(QStringLiteral(TESSALY_NO_RENAME_SHIM)).canonicalFilePath();
    const char* const folders[] = {"plain", "a b", "a:b", "a;b", "$ORIGIN", "tab\there", "\"q\" 'q' é ü 日本"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        const QString name = QString::fromUtf8(folder);
        ASSERT_TRUE(QDir(out.path()).mkpath(name));
        const QString path = QDir(out.path()).filePath(name + QStringLiteral("/libtest_norename.so"));
        ASSERT_TRUE(QFile::link(library, path));
        QProcessEnvironment environment = TestSupport::MountEnvironment("rename");
        environment.insert(QStringLiteral("LD_PRELOAD"), TestSupport::PreloadedPath(path));
        environment.insert(QStringLiteral("TESSALY_BATCH_MOUNT_MAP"), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BatchMounts.MemoryMap")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_FALSE(output.contains(QLatin1String("ld.so"))) << output.toStdString();
        EXPECT_TRUE(output.contains(' ' + library + '\n')) << output.toStdString();
    }
}

// The map of this program's memory, for the test above in its child;
// skipped when not started by it.
TEST(BatchMounts, MemoryMap)
{
    if (!qEnvironmentVariableIsSet("TESSALY_BATCH_MOUNT_MAP"))
        GTEST_SKIP() << "runs only as the child of ThePreloadedLibrary...";
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray map = maps.readAll();
    std::fwrite(map.constData(), 1, std::size_t(map.size()), stdout);
}

#endif
