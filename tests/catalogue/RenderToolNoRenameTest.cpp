// The render tool on file systems that rename no file and link none (a FUSE
// mount without rename), that keep no modes (every change of one refused), or
// both, stood in for by a library preloaded into it.

#include "support/Oracles.h"
#include "support/PreloadedMounts.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#ifdef TESSALY_NO_RENAME_SHIM

namespace {

const QByteArray kEAN13 = "%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n";

struct ToolRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString error;
};

using TestSupport::Entries;
using TestSupport::FreshMode;
using TestSupport::kMounts;
using TestSupport::Read;
using TestSupport::Renames;

// Where the tool is killed: nowhere, as it writes a file in place under its
// name, as it syncs any file, or as the file it wrote in place is whole.
enum class Kill { None, InPlace, AtSync, AfterFill };

// The tool run in folder on the file system that lacks what refused names
// (without rename unless told); killed where asked (in place: as it writes
// the file named by --out).
ToolRun RenderWithoutRename(const QString& folder, const QStringList& arguments, Kill kill = Kill::None,
                            const char* refused = "rename")
{
    QProcessEnvironment environment = TestSupport::MountEnvironment(refused);
    if (kill == Kill::InPlace) {
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_IN_PLACE"),
                           QFileInfo(arguments.value(arguments.indexOf("--out") + 1)).fileName());
    }
    if (kill == Kill::AtSync) environment.insert(QStringLiteral("TESSALY_TEST_KILL_AT_SYNC"), QStringLiteral("1"));
    if (kill == Kill::AfterFill) {
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_AFTER_FILL"),
                           QFileInfo(arguments.value(arguments.indexOf("--out") + 1)).fileName());
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QCoreApplication::applicationDirPath() + "/../bin/tessaly-render", arguments);
    if (!process.waitForFinished(120000)) return {};
    return {process.exitStatus(), process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

void WriteTo(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// On each mount, a new file is written with a new file's mode, and nothing
// else is left. Where nothing is renamed it is made by a create that refuses
// an existing file and written in place, and a file already there is not
// replaced: refused, naming what the file system lacks, the old file as it
// was. Where modes are not kept, a file there is replaced as elsewhere.
TEST(RenderToolWithoutRename, ANewFileIsWrittenInPlaceAndAnOldOneIsRefused)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    for (const char* mount : kMounts)
        for (const char* format : {"png", "eps", "bmp", "tif"}) {
            SCOPED_TRACE(std::string(mount) + ", " + format);
            QTemporaryDir dir;
            WriteTo(dir.filePath("in.txt"), kEAN13);
            const QString name = QStringLiteral("new.") + format;
            const QString out = dir.filePath(name);
            const auto decoded = [&] {
                const QImage picture =
                    QString(format) == "eps" ? TestSupport::GhostscriptPicture(out, 300) : QImage(out);
                return TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text;
            };
            const ToolRun made =
                RenderWithoutRename(dir.path(), {"--settings", "in.txt", "--out", name}, Kill::None, mount);
            EXPECT_EQ(made.status, QProcess::NormalExit);
            EXPECT_EQ(made.exitCode, 0) << made.error.toStdString();
            EXPECT_EQ(decoded(), "5901234123457");
            EXPECT_EQ(QFileInfo(out).permissions(), FreshMode(dir.path()));
            EXPECT_EQ(Entries(dir.path()), (QStringList{"in.txt", name}));

            // Replacing it, and a file of other bytes.
            for (const bool other : {false, true}) {
                if (other) WriteTo(out, "old");
                const QByteArray before = Read(out);
                const ToolRun replacing =
                    RenderWithoutRename(dir.path(), {"--settings", "in.txt", "--out", name}, Kill::None, mount);
                if (Renames(mount)) {
                    EXPECT_EQ(replacing.exitCode, 0) << replacing.error.toStdString();
                    EXPECT_EQ(decoded(), "5901234123457");
                } else {
                    EXPECT_EQ(replacing.exitCode, 1);
                    EXPECT_EQ(replacing.error.toStdString(),
                              QStringLiteral("tessaly-render: Cannot write \"%1\": the file system there renames no "
                                             "file, so the file in its place cannot be replaced whole.\n")
                                  .arg(name)
                                  .toStdString());
                    EXPECT_EQ(Read(out), before);
                }
                EXPECT_EQ(Entries(dir.path()), (QStringList{"in.txt", name}));
            }
        }
}

// On each mount, a run killed while it writes leaves what it wrote in its
// own work folder or, where nothing is renamed, unfinished under its name
// with a new file's mode, which its owner can read, and claimed by that
// folder: the next run removes both and writes the file whole.
TEST(RenderToolWithoutRename, ARunKilledWhileItWritesInPlaceLeavesNothingForTheNext)
{
    for (const char* mount : kMounts)
        for (const char* format : {"png", "tif"}) {
            SCOPED_TRACE(std::string(mount) + ", " + format);
            QTemporaryDir dir;
            WriteTo(dir.filePath("in.txt"), kEAN13);
            const QString name = QStringLiteral("out.") + format;
            const ToolRun killed = RenderWithoutRename(dir.path(), {"--settings", "in.txt", "--out", name},
                                                       Renames(mount) ? Kill::AtSync : Kill::InPlace, mount);
            ASSERT_EQ(killed.status, QProcess::CrashExit) << killed.error.toStdString();
            if (!Renames(mount)) {
                ASSERT_TRUE(QFileInfo::exists(dir.filePath(name)));
                EXPECT_EQ(QFileInfo(dir.filePath(name)).permissions(), FreshMode(dir.path()));
            }
            EXPECT_EQ(Entries(dir.path()).size(), Renames(mount) ? 2 : 3)
                << Entries(dir.path()).join(", ").toStdString();

            const ToolRun next =
                RenderWithoutRename(dir.path(), {"--settings", "in.txt", "--out", name}, Kill::None, mount);
            EXPECT_EQ(next.exitCode, 0) << next.error.toStdString();
            EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath(name)), 20)).text,
                      "5901234123457");
            EXPECT_EQ(QFileInfo(dir.filePath(name)).permissions(), FreshMode(dir.path()));
            EXPECT_EQ(Entries(dir.path()), (QStringList{"in.txt", name}));
        }
}

// Where nothing is renamed, a run killed once the file it wrote in place is
// whole, its claim still there, leaves that file to the user: the next run's
// sweep removes the killed run's work folder and keeps the file.
TEST(RenderToolWithoutRename, ARunKilledOnceItsFileIsWholeLeavesItToTheNextSweep)
{
    for (const char* mount : kMounts)
        for (const char* format : {"png", "tif"}) {
            if (Renames(mount)) continue;
            SCOPED_TRACE(std::string(mount) + ", " + format);
            QTemporaryDir dir;
            WriteTo(dir.filePath("in.txt"), kEAN13);
            const QString name = QStringLiteral("out.") + format;
            const ToolRun killed =
                RenderWithoutRename(dir.path(), {"--settings", "in.txt", "--out", name}, Kill::AfterFill, mount);
            ASSERT_EQ(killed.status, QProcess::CrashExit) << killed.error.toStdString();
            ASSERT_EQ(Entries(dir.path()).size(), 3) << Entries(dir.path()).join(", ").toStdString();

            const QString other = QStringLiteral("other.") + format;
            const ToolRun next =
                RenderWithoutRename(dir.path(), {"--settings", "in.txt", "--out", other}, Kill::None, mount);
            EXPECT_EQ(next.exitCode, 0) << next.error.toStdString();
            for (const QString& written : {name, other}) {
                EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath(written)), 20)).text,
                          "5901234123457")
                    << written.toStdString();
                EXPECT_EQ(QFileInfo(dir.filePath(written)).permissions(), FreshMode(dir.path()));
            }
            EXPECT_EQ(Entries(dir.path()), (QStringList{"in.txt", other, name}));
        }
}

#endif
