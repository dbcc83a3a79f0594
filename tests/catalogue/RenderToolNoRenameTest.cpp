// The render tool on a file system that renames no file and links none (a
// FUSE mount without rename), stood in for by a library preloaded into it.

#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#ifdef TESSALY_NO_RENAME_SHIM

namespace {

const QByteArray kEAN13 = "%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n";

struct ToolRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString error;
};

// The tool run in folder on the file system without rename; killed as it
// writes a file in place under its name where asked.
ToolRun RenderWithoutRename(const QString& folder, const QStringList& arguments, bool killInPlace = false)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TESSALY_NO_RENAME_SHIM));
    // A sanitized tool takes its runtime after the preloaded library.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + ':') + QStringLiteral("verify_asan_link_order=0"));
    if (killInPlace) environment.insert(QStringLiteral("TESSALY_TEST_KILL_IN_PLACE"), QStringLiteral("1"));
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

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The mode a plain new file takes in folder.
QFile::Permissions FreshMode(const QString& folder)
{
    const QString plain = QDir(folder).filePath("fresh");
    QFile(plain).open(QIODevice::WriteOnly);
    const QFile::Permissions mode = QFileInfo(plain).permissions();
    QFile::remove(plain);
    return mode;
}

} // namespace

// Where nothing is renamed, a new file is made by a create that refuses an
// existing file and written in place, with a new file's mode, and nothing
// else is left; a file already there is not replaced: refused, naming what
// the file system lacks, the old file as it was.
TEST(RenderToolWithoutRename, ANewFileIsWrittenInPlaceAndAnOldOneIsRefused)
{
    QTemporaryDir dir;
    WriteTo(dir.filePath("in.txt"), kEAN13);
    for (const char* format : {"png", "eps", "bmp"}) {
        SCOPED_TRACE(format);
        const QString name = QStringLiteral("new.") + format;
        const ToolRun made = RenderWithoutRename(dir.path(), {"--settings", "in.txt", "--out", name});
        EXPECT_EQ(made.status, QProcess::NormalExit);
        EXPECT_EQ(made.exitCode, 0) << made.error.toStdString();
        const QString out = dir.filePath(name);
        const QImage picture = QString(format) == "eps" ? TestSupport::GhostscriptPicture(out, 300) : QImage(out);
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text, "5901234123457");
        EXPECT_EQ(QFileInfo(out).permissions(), FreshMode(dir.path()));
        EXPECT_EQ(Entries(dir.path()), (QStringList{"in.txt", name}));

        const QByteArray first = Read(out);
        const ToolRun replacing = RenderWithoutRename(dir.path(), {"--settings", "in.txt", "--out", name});
        EXPECT_EQ(replacing.exitCode, 1);
        EXPECT_EQ(replacing.error.toStdString(),
                  QStringLiteral("tessaly-render: Cannot write \"%1\": the file system there renames no file, so the "
                                 "file in its place cannot be replaced whole.\n")
                      .arg(name)
                      .toStdString());
        EXPECT_EQ(Read(out), first);
        EXPECT_EQ(Entries(dir.path()), (QStringList{"in.txt", name}));
        QFile::remove(out);
    }
    // The old file is as it was.
    WriteTo(dir.filePath("old.png"), "old");
    const ToolRun replacing = RenderWithoutRename(dir.path(), {"--settings", "in.txt", "--out", "old.png"});
    EXPECT_EQ(replacing.exitCode, 1) << replacing.error.toStdString();
    EXPECT_EQ(Read(dir.filePath("old.png")), "old");
    EXPECT_EQ(Entries(dir.path()), (QStringList{"in.txt", "old.png"}));
}

// A run killed while it writes the file in place leaves it unfinished under
// its name, in a mode of its own and claimed by the run's work folder: the
// next run removes both and writes the file whole.
TEST(RenderToolWithoutRename, ARunKilledWhileItWritesInPlaceLeavesNothingForTheNext)
{
    QTemporaryDir dir;
    WriteTo(dir.filePath("in.txt"), kEAN13);
    const ToolRun killed = RenderWithoutRename(dir.path(), {"--settings", "in.txt", "--out", "out.png"}, true);
    ASSERT_EQ(killed.status, QProcess::CrashExit) << killed.error.toStdString();
    struct stat left {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir.filePath("out.png")).constData(), &left), 0);
    EXPECT_EQ(left.st_mode & 07777, 0200u);
    EXPECT_EQ(Entries(dir.path()).size(), 3) << Entries(dir.path()).join(", ").toStdString();

    const ToolRun next = RenderWithoutRename(dir.path(), {"--settings", "in.txt", "--out", "out.png"});
    EXPECT_EQ(next.exitCode, 0) << next.error.toStdString();
    EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20)).text, "5901234123457");
    EXPECT_EQ(QFileInfo(dir.filePath("out.png")).permissions(), FreshMode(dir.path()));
    EXPECT_EQ(Entries(dir.path()), (QStringList{"in.txt", "out.png"}));
}

#endif
