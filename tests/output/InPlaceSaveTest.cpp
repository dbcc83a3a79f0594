// The application's save on file systems that rename no file and link none,
// that keep no modes, or both, stood in for by a library preloaded into this
// program started again: each save runs in a child of its own, through the
// writer every save of the application ends in.

#include "output/OutputSupport.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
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
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The parts of this program's children: a save of NewBytes() to the
// part's path, and a move of the finished file at the part's path to the
// one TESSALY_MOVE_IN_PLACE_TO names.
enum Part { kSave = 0, kMove = 1 };

// Runs this test's child part, where this process is one, its failure
// written to the descriptor given: whether it is one.
bool RunChildPart()
{
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if (part.part < 0) return false;
    try {
        if (part.part == kMove) {
            BarcodeOutput::Support::MoveReplacing(part.folder, qEnvironmentVariable("TESSALY_MOVE_IN_PLACE_TO"));
        } else {
            BarcodeOutput::Support::WriteReplacing(part.folder, NewBytes());
        }
    } catch (const Platform::IOException& e) {
        const QByteArray line = "error: " + e.Message().toUtf8() + '\n';
        if (part.descriptors.size() == 1) {
            [[maybe_unused]] const ssize_t written =
                ::write(part.descriptors[0], line.constData(), std::size_t(line.size()));
        }
    }
    return true;
}

// Runs the part for path in a child of the environment (a mount's): how it
// ended, and what it said.
SaveRun InChild(Part part, const QString& path, const QProcessEnvironment& environment)
{
    QTemporaryDir reports;
    if (!reports.isValid()) return {};
    const QString report = reports.filePath(QStringLiteral("said"));
    const int fd = ::open(QFile::encodeName(report).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    int status = -1;
    {
        TestSupport::TestChild child(part, path, {fd}, environment);
        ::close(fd);
        status = child.Wait();
    }
    if (status == -1) return {};
    return {WIFEXITED(status) ? QProcess::NormalExit : QProcess::CrashExit, QString::fromUtf8(Read(report))};
}

// A save of NewBytes() to path in a child on the mount; killed where asked
// (in place: as it writes the file under its name; after the fill: as that
// file is whole, its claim still there).
SaveRun SaveInChild(const QString& path, const char* mount, Kill kill)
{
    QProcessEnvironment environment = TestSupport::MountEnvironment(mount);
    if (kill == Kill::InPlace)
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_IN_PLACE"), QFileInfo(path).fileName());
    if (kill == Kill::AfterFill)
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_AFTER_FILL"), QFileInfo(path).fileName());
    return InChild(kSave, path, environment);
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
    if (RunChildPart()) return;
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
                "error: Cannot write " + Platform::PathInMessage(QFile::encodeName(path)) +
                ": the file system there renames no file, so the file in its place cannot be replaced whole.\n"))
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
    if (RunChildPart()) return;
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
        environment.insert(QStringLiteral("TESSALY_MOVE_IN_PLACE_TO"), path);
        const SaveRun moved = InChild(kMove, work + "/out.png", environment);
        ASSERT_EQ(moved.status, QProcess::NormalExit);
        const QString& output = moved.output;
        EXPECT_TRUE(output.contains("error: Cannot write " + Platform::PathInMessage(QFile::encodeName(path)) + ": " +
                                    QString::fromLocal8Bit(std::strerror(taken ? EEXIST : EIO)) + "\n"))
            << output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(Read(claim), taken ? QByteArray("kept") : QByteArray());
        EXPECT_EQ(QFileInfo::exists(claim), taken);
    }
}

#endif
