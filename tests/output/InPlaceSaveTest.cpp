// The application's save on file systems that rename no file and link none,
// that keep no modes, or both, stood in for by a library preloaded into this
// program started again: each save runs in a child of its own, through the
// writer every save of the application ends in.

#include "output/OutputSupport.h"
#include "platform/Errors.h"
#include "platform/WorkFolders.h"
#include "support/PreloadedMounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#ifdef TESSALY_NO_RENAME_SHIM

namespace {

using TestSupport::Entries;
using TestSupport::FreshMode;
using TestSupport::kMounts;
using TestSupport::Read;
using TestSupport::Renames;

// The bytes a save writes: more than one buffer of the in-place copy.
QByteArray NewBytes()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < (3 << 20); ++i) bytes += "line " + QByteArray::number(i) + '\n';
    return bytes;
}

struct SaveRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString output;
};

enum class Kill { None, InPlace, AfterFill };

// A save of NewBytes() to path in a child on the mount; killed where asked
// (in place: as it writes the file under its name; after the fill: as that
// file is whole, its claim still there).
SaveRun SaveInChild(const QString& path, const char* mount, Kill kill)
{
    QProcessEnvironment environment = TestSupport::MountEnvironment(mount);
    environment.insert(QStringLiteral("TESSALY_SAVE_IN_PLACE"), path);
    if (kill == Kill::InPlace)
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_IN_PLACE"), QFileInfo(path).fileName());
    if (kill == Kill::AfterFill)
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_AFTER_FILL"), QFileInfo(path).fileName());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=InPlaceSave.OneSave")});
    if (!child.waitForFinished(120000)) return {};
    return {child.exitStatus(), QString::fromLocal8Bit(child.readAll())};
}

} // namespace

// On each mount: a new file is saved whole with a new file's mode; a file
// there is replaced where the mount renames, and elsewhere refused whole,
// naming what the file system lacks, the old file as it was. Where it writes
// in place, a save killed while it writes leaves nothing the next save into
// the folder does not remove, and that save writes the file whole; one
// killed once the file is whole leaves it to the user, whom no sweep takes
// it from. Nothing else is left.
TEST(InPlaceSave, EveryMountTakesANewFileRefusesOrReplacesAnOldOneAndSweepsAKilledSave)
{
    const QByteArray bytes = NewBytes();
    for (const char* mount : kMounts) {
        SCOPED_TRACE(mount);
        QTemporaryDir dir;
        const QString path = dir.filePath("saved.png");

        const SaveRun made = SaveInChild(path, mount, Kill::None);
        ASSERT_EQ(made.status, QProcess::NormalExit) << made.output.toStdString();
        EXPECT_FALSE(made.output.contains("error:")) << made.output.toStdString();
        EXPECT_TRUE(Read(path) == bytes);
        EXPECT_EQ(QFileInfo(path).permissions(), FreshMode(dir.path()));
        EXPECT_EQ(Entries(dir.path()), QStringList{"saved.png"});

        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        const SaveRun replacing = SaveInChild(path, mount, Kill::None);
        ASSERT_EQ(replacing.status, QProcess::NormalExit) << replacing.output.toStdString();
        if (Renames(mount)) {
            EXPECT_FALSE(replacing.output.contains("error:")) << replacing.output.toStdString();
            EXPECT_TRUE(Read(path) == bytes);
        } else {
            EXPECT_TRUE(replacing.output.contains(
                "error: Cannot write \"" + path +
                "\": the file system there renames no file, so the file in its place cannot be replaced whole.\n"))
                << replacing.output.toStdString();
            EXPECT_EQ(Read(path), "old");
        }
        EXPECT_EQ(Entries(dir.path()), QStringList{"saved.png"});
        QFile::remove(path);

        // Where the mount renames, the save is no write in place.
        if (Renames(mount)) continue;
        const SaveRun killed = SaveInChild(path, mount, Kill::InPlace);
        ASSERT_EQ(killed.status, QProcess::CrashExit) << killed.output.toStdString();
        const SaveRun next = SaveInChild(path, mount, Kill::None);
        ASSERT_EQ(next.status, QProcess::NormalExit) << next.output.toStdString();
        EXPECT_FALSE(next.output.contains("error:")) << next.output.toStdString();
        EXPECT_TRUE(Read(path) == bytes);
        EXPECT_EQ(QFileInfo(path).permissions(), FreshMode(dir.path()));
        EXPECT_EQ(Entries(dir.path()), QStringList{"saved.png"});
        QFile::remove(path);

        const SaveRun whole = SaveInChild(path, mount, Kill::AfterFill);
        ASSERT_EQ(whole.status, QProcess::CrashExit) << whole.output.toStdString();
        ASSERT_EQ(Entries(dir.path()).size(), 2) << "the file and the killed save's work folder";
        BarcodeOutput::RemoveStaleWorkFolders(dir.path(), ".tessaly-save-");
        EXPECT_TRUE(Read(path) == bytes);
        EXPECT_EQ(QFileInfo(path).permissions(), FreshMode(dir.path()));
        EXPECT_EQ(Entries(dir.path()), QStringList{"saved.png"});
    }
}

// A write in place fails in its own terms and removes only what it made: a
// claim that takes no byte fails the write with the claim's own error
// (EIO), nothing of the new file left; a claim's name already taken in the
// run's work folder fails it with EEXIST and keeps the file there.
TEST(InPlaceSave, AClaimThatCannotBeWrittenOrMadeFailsInItsOwnTerms)
{
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "the claim's name taken" : "the claim takes no byte");
        QTemporaryDir dir;
        const QString work = dir.filePath(".tessaly-render-1-Ab12Cd");
        ASSERT_TRUE(QDir().mkpath(work));
        {
            QFile finished(work + "/out.png");
            ASSERT_TRUE(finished.open(QIODevice::WriteOnly));
            finished.write(NewBytes());
        }
        const QString claim = work + "/" + BarcodeOutput::WorkFolderClaim;
        if (taken) {
            QFile there(claim);
            ASSERT_TRUE(there.open(QIODevice::WriteOnly));
            there.write("kept");
        }
        const QString path = dir.filePath("out.png");
        QProcessEnvironment environment = TestSupport::MountEnvironment(taken ? "rename" : "rename,claim-write");
        environment.insert(QStringLiteral("TESSALY_MOVE_IN_PLACE"), work + "/out.png");
        environment.insert(QStringLiteral("TESSALY_MOVE_IN_PLACE_TO"), path);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=InPlaceSave.OneMove")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_TRUE(output.contains("error: Cannot write \"" + path +
                                    "\": " + QString::fromLocal8Bit(std::strerror(taken ? EEXIST : EIO)) + "\n"))
            << output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(Read(claim), taken ? QByteArray("kept") : QByteArray());
        EXPECT_EQ(QFileInfo::exists(claim), taken);
    }
}

// The move of the test above, in its child; skipped when not started by it.
TEST(InPlaceSave, OneMove)
{
    const QString finished = qEnvironmentVariable("TESSALY_MOVE_IN_PLACE");
    if (finished.isEmpty()) GTEST_SKIP() << "runs only as the child of AClaimThatCannotBeWrittenOrMade...";
    try {
        BarcodeOutput::Support::MoveReplacing(finished, qEnvironmentVariable("TESSALY_MOVE_IN_PLACE_TO"));
    } catch (const Platform::IOException& e) {
        std::printf("error: %s\n", e.Message().toUtf8().constData());
    }
}

// The save of the test above, in its child; skipped when not started by it.
TEST(InPlaceSave, OneSave)
{
    const QString path = qEnvironmentVariable("TESSALY_SAVE_IN_PLACE");
    if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of EveryMountTakesANewFile...";
    try {
        BarcodeOutput::Support::WriteReplacing(path, NewBytes());
    } catch (const Platform::IOException& e) {
        std::printf("error: %s\n", e.Message().toUtf8().constData());
    }
}

#endif
