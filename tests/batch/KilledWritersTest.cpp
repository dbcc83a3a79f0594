// Every writer of the application killed at each point of a write on each
// mount, stood in for by the preloaded file system: the batch, the render
// tool and a save, each in a child of its own, then the next run of another
// writer into the same folder. After it only whole files are left, each with
// a new file's mode: the one sweep of every writer removes what another left.

#include "BatchTestSupport.h"
#include "output/OutputSupport.h"
#include "platform/Errors.h"
#include "support/PreloadedMounts.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#ifdef TESSALY_NO_RENAME_SHIM

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

using TestSupport::Entries;
using TestSupport::FreshMode;
using TestSupport::kMounts;

// The writers, each writing a file of its own name.
enum class Writer { Batch, Tool, Save };
constexpr Writer kWriters[] = {Writer::Batch, Writer::Tool, Writer::Save};

const char* NameOf(Writer writer)
{
    switch (writer) {
    case Writer::Batch: return "R.png"; // the batch's child names its file "R"
    case Writer::Tool: return "tool.png";
    case Writer::Save: return "saved.eps";
    }
    return "";
}

const char* WhatOf(Writer writer)
{
    switch (writer) {
    case Writer::Batch: return "batch";
    case Writer::Tool: return "tool";
    case Writer::Save: return "save";
    }
    return "";
}

// The points the preloaded file system kills a writer at, in the order of a
// write in place; none for a run that is not killed.
const char* const kPoints[] = {"claim", "created", "filling", "synced", "whole", "moded"};

const QString kBatchValue = QStringLiteral("4006381333931");
const QString kToolValue = QStringLiteral("5901234123457");

// The bytes a save writes: more than one buffer of the in-place copy.
QByteArray SavedBytes()
{
    QByteArray bytes = "%!PS-Adobe-3.0 EPSF-3.0\n";
    for (int i = 0; bytes.size() < (3 << 20); ++i) bytes += "% line " + QByteArray::number(i) + '\n';
    return bytes + "%%EOF\n";
}

// Runs the writer into folder on the mount, killed at the point where given.
QProcess::ExitStatus RunWriter(Writer writer, const QString& folder, const char* mount, const QString& settings,
                               const char* point = nullptr)
{
    QProcessEnvironment environment = TestSupport::MountEnvironment(mount);
    if (point) {
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_AT"), QString::fromLatin1(point));
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_NAME"), QString::fromLatin1(NameOf(writer)));
    }
    const QString path = QDir(folder).filePath(NameOf(writer));
    QProcess child;
    QStringList arguments;
    QString program = QCoreApplication::applicationFilePath();
    switch (writer) {
    case Writer::Batch:
        environment.insert(QStringLiteral("TESSALY_BATCH_MOUNT_RUN"), folder);
        environment.insert(QStringLiteral("TESSALY_BATCH_MOUNT_FORMAT"), QStringLiteral("PNG"));
        arguments = {QStringLiteral("--gtest_filter=BatchMounts.OneRun")};
        break;
    case Writer::Tool:
        program = QCoreApplication::applicationDirPath() + "/../bin/tessaly-render";
        arguments = {QStringLiteral("--settings"), settings, QStringLiteral("--out"), path};
        break;
    case Writer::Save:
        environment.insert(QStringLiteral("TESSALY_KILLED_WRITERS_SAVE"), path);
        arguments = {QStringLiteral("--gtest_filter=KilledWriters.OneSave")};
        break;
    }
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return QProcess::CrashExit;
    }
    return child.exitStatus();
}

// Whether the writer's file at path is whole.
bool Whole(Writer writer, const QString& path)
{
    switch (writer) {
    case Writer::Batch: return DecodeFile(path) == kBatchValue;
    case Writer::Tool: return DecodeFile(path) == kToolValue;
    case Writer::Save: return ReadBytes(path) == SavedBytes();
    }
    return false;
}

} // namespace

// The kill table: for each writer, mount and point, the writer killed there,
// then another writer run into the folder. What is left is only the files of
// the two writers' names, each whole with a new file's mode, the other
// writer's always. Every cell that does not hold is named.
TEST(KilledWriters, AfterTheNextRunOfAnotherWriterOnlyWholeFilesWithANewFilesModeAreLeft)
{
    QTemporaryDir input;
    ASSERT_TRUE(input.isValid());
    const QString settings = input.filePath("in.txt");
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%SETTINGS\n% Symbology: EAN-13\n% Value: " + kToolValue.toLatin1() + "\n");
    }
    std::string problems;
    for (const char* mount : kMounts)
        for (const Writer killed : kWriters)
            for (const char* point : kPoints) {
                const Writer next = killed == Writer::Batch  ? Writer::Tool
                                    : killed == Writer::Tool ? Writer::Save
                                                             : Writer::Batch;
                const std::string cell = std::string(WhatOf(killed)) + " on " + mount + " killed at " + point +
                                         ", then the " + WhatOf(next) + ": ";
                TestSupport::ShortTemporaryDir out;
                // Where nothing is renamed the file is written in place, and
                // there every point is reached; elsewhere some are.
                const bool stopped = RunWriter(killed, out.path(), mount, settings, point) == QProcess::CrashExit;
                if (!stopped && !TestSupport::Renames(mount)) problems += cell + "never killed\n";
                if (RunWriter(next, out.path(), mount, settings) != QProcess::NormalExit)
                    problems += cell + "crashed\n";
                const QFile::Permissions fresh = FreshMode(out.path());
                for (const QString& name : Entries(out.path())) {
                    const QString path = QDir(out.path()).filePath(name);
                    const bool ours = name == NameOf(killed) || name == NameOf(next);
                    if (!ours) {
                        problems += cell + "left " + name.toStdString() + "\n";
                        continue;
                    }
                    if (!Whole(name == NameOf(next) ? next : killed, path))
                        problems += cell + name.toStdString() + " is not whole\n";
                    if (QFileInfo(path).permissions() != fresh)
                        problems += cell + name.toStdString() + " has mode " +
                                    QString::number(int(QFileInfo(path).permissions()), 16).toStdString() + "\n";
                }
                if (!QFileInfo::exists(QDir(out.path()).filePath(NameOf(next))))
                    problems += cell + "the next writer's file is missing\n";
            }
    EXPECT_EQ(problems, "");
}

// The save of the test above, in its child; skipped when not started by it.
TEST(KilledWriters, OneSave)
{
    const QString path = qEnvironmentVariable("TESSALY_KILLED_WRITERS_SAVE");
    if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of AfterTheNextRunOfAnotherWriter...";
    try {
        BarcodeOutput::Support::WriteReplacing(path, SavedBytes());
    } catch (const Platform::IOException& e) {
        std::printf("error: %s\n", e.Message().toUtf8().constData());
    }
}

#endif
