// Every writer of the application killed at each point of a write on each
// mount, stood in for by the preloaded file system: the batch, the render
// tool and the saves, each in a child of its own, then the next run of
// another writer into the same folder. After it only whole files are left,
// each with a new file's mode: the one sweep of every writer removes what
// another left. Where locks fail, what the sweep cannot judge is kept and
// named by that run in one line.

#include "BatchTestSupport.h"
#include "output/BarcodeOutput.h"
#include "output/OutputSupport.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "support/Oracles.h"
#include "support/PreloadedMounts.h"
#include "support/ReferenceValues.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifdef TESSALY_NO_RENAME_SHIM

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

using TestSupport::Entries;
using TestSupport::FreshMode;
using TestSupport::kMounts;

// The writers, each writing a file of its own name: the batch, the tool, a
// save of bytes, and the application's save of each format.
enum class Writer { Batch, Tool, Save, EPS, PDF, PNG, TIFF, BMP };
constexpr Writer kWriters[] = {Writer::Batch, Writer::Tool, Writer::Save};
// Every path that saves a file the user named through a temporary file of its own.
constexpr Writer kSavers[] = {Writer::EPS, Writer::PDF,  Writer::PNG,  Writer::TIFF,
                              Writer::BMP, Writer::Tool, Writer::Batch};

const char* NameOf(Writer writer)
{
    switch (writer) {
    case Writer::Batch: return "R.png"; // the batch's child names its file "R"
    case Writer::Tool: return "tool.png";
    case Writer::Save: return "saved.eps";
    // The saves' child names its file "k".
    case Writer::EPS: return "k.eps";
    case Writer::PDF: return "k.pdf";
    case Writer::PNG: return "k.png";
    case Writer::TIFF: return "k.tif";
    case Writer::BMP: return "k.bmp";
    }
    return "";
}

const char* WhatOf(Writer writer)
{
    switch (writer) {
    case Writer::Batch: return "batch";
    case Writer::Tool: return "tool";
    case Writer::Save: return "save";
    case Writer::EPS: return "EPS save";
    case Writer::PDF: return "PDF save";
    case Writer::PNG: return "PNG save";
    case Writer::TIFF: return "TIFF save";
    case Writer::BMP: return "BMP save";
    }
    return "";
}

// The format a save of the application's writes.
const char* FormatOf(Writer writer)
{
    switch (writer) {
    case Writer::EPS: return "EPS";
    case Writer::PDF: return "PDF";
    case Writer::PNG: return "PNG";
    case Writer::TIFF: return "TIFF";
    case Writer::BMP: return "BMP";
    default: return nullptr;
    }
}

// The points the preloaded file system kills a writer at, in the order of a
// write in place; none for a run that is not killed.
const char* const kPoints[] = {"claim", "created", "filling", "synced", "whole", "moded"};

const QString kBatchValue = QStringLiteral("4006381333931");
const QString kToolValue = QStringLiteral("5901234123457");
const QString kSaveValue = TestSupport::WithCheck(QStringLiteral("978020137962"));

// The bytes a save writes: more than one buffer of the in-place copy.
QByteArray SavedBytes()
{
    QByteArray bytes = "%!PS-Adobe-3.0 EPSF-3.0\n";
    for (int i = 0; bytes.size() < (3 << 20); ++i) bytes += "% line " + QByteArray::number(i) + '\n';
    return bytes + "%%EOF\n";
}

// Where a run is started: a child of this process, or, as a container
// starts every run, process 2 of a PID namespace of its own (unshare, as
// root), so that every run has the id of the one before.
enum class Start { Here, InANamespace };

// The shell that, as process 1 of a new PID namespace, runs its arguments as
// process 2, with the library of kPreloaded preloaded into that one alone (a
// sanitized one would stop the shell and unshare).
const QString kPreloaded = QStringLiteral("TESSALY_NAMESPACE_PRELOAD");
const QString kAsProcessTwo =
    QStringLiteral("echo 1 > /proc/sys/kernel/ns_last_pid && LD_PRELOAD=\"$TESSALY_NAMESPACE_PRELOAD\" \"$0\" \"$@\"");

QStringList InANamespace(const QString& program, const QStringList& arguments)
{
    return QStringList{QStringLiteral("--pid"),
                       QStringLiteral("--fork"),
                       QStringLiteral("--mount-proc"),
                       QStringLiteral("sh"),
                       QStringLiteral("-c"),
                       kAsProcessTwo,
                       program} +
           arguments;
}

// Whether a run started InANamespace is process 2 there.
bool RunsAsProcessTwo()
{
    if (::geteuid() != 0) return false;
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                InANamespace(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")}));
    return probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0 &&
           probe.readAllStandardOutput() == "2\n";
}

// Runs the writer into folder on the mount, killed at the point where given;
// what it said in output where asked.
QProcess::ExitStatus RunWriter(Writer writer, const QString& folder, const char* mount, const QString& settings,
                               const char* point = nullptr, QString* output = nullptr, Start start = Start::Here)
{
    QProcessEnvironment environment = TestSupport::MountEnvironment(mount);
    if (point) {
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_AT"), QString::fromLatin1(point));
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_NAME"), QString::fromLatin1(NameOf(writer)));
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_UNDER"), QFileInfo(folder).canonicalFilePath());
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
    default:
        environment.insert(QStringLiteral("TESSALY_KILLED_WRITERS_SAVE"), folder);
        environment.insert(QStringLiteral("TESSALY_KILLED_WRITERS_FORMAT"), QString::fromLatin1(FormatOf(writer)));
        arguments = {QStringLiteral("--gtest_filter=KilledWriters.OneSave")};
        break;
    }
    if (start == Start::InANamespace) {
        arguments = InANamespace(program, arguments);
        program = QStringLiteral("unshare");
        environment.insert(kPreloaded, environment.value(QStringLiteral("LD_PRELOAD")));
        environment.remove(QStringLiteral("LD_PRELOAD"));
    }
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return QProcess::CrashExit;
    }
    if (output) *output = QString::fromUtf8(child.readAll());
    // The shell there tells of a run killed by its status.
    if (start == Start::InANamespace && child.exitStatus() == QProcess::NormalExit &&
        child.exitCode() == 128 + SIGKILL) {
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
    default: return DecodeFile(path) == kSaveValue;
    }
}

// The line a run names a leftover by that its sweep kept, locks failing:
// the file alone, or the file a claim names with that claim (a hidden file,
// or a work folder holding it).
QString KeptLine(const QString& kept, const QString& claim = {})
{
    const QString tail = QStringLiteral(
        "unfinished, but locks fail there (No locks available), so whether its writer is gone cannot be told.");
    const auto path = [](const QString& file) { return Platform::PathInMessage(QFile::encodeName(file)); };
    if (claim.isEmpty()) return "Kept " + path(kept) + ": a killed writer may have left it " + tail;
    return "Kept " + path(kept) + " and " + path(claim) + ": a killed writer may have left them " +
           QString(tail).replace(QLatin1String("its writer"), QLatin1String("their writer"));
}

// The lines of a run's output, each without the name of the log it went to
// where the log shows one (the tool's shows none).
QStringList LinesOf(const QString& output)
{
    QStringList lines = output.split(u'\n');
    for (QString& line : lines) {
        if (line.startsWith(QLatin1String("tessaly.output.leftovers: "))) line.remove(0, 26);
    }
    return lines;
}

// The tool's settings text, written into the folder: its path, or empty
// where it could not be written.
QString ToolSettings(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("in.txt"));
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly)) return {};
    const QByteArray text = "%SETTINGS\n% Symbology: EAN-13\n% Value: " + kToolValue.toLatin1() + "\n";
    return file.write(text) == text.size() ? path : QString();
}

// The kill table of the writers started as start gives, the rows of the
// writer killed: for each mount and point, the writer killed there, then
// another writer run into the folder. What is left is only the files of the
// two writers' names, each whole with a new file's mode, the other writer's
// always. Every cell that does not hold is named in what it gives.
std::string InPlaceKillTable(const QString& settings, Start start, Writer killed)
{
    std::string problems;
    for (const char* mount : kMounts)
        for (const char* point : kPoints) {
            const Writer next = killed == Writer::Batch  ? Writer::Tool
                                : killed == Writer::Tool ? Writer::Save
                                                         : Writer::Batch;
            const std::string cell = std::string(WhatOf(killed)) + " on " + mount + " killed at " + point +
                                     ", then the " + WhatOf(next) + ": ";
            TestSupport::ShortTemporaryDir out;
            // Where nothing is renamed the file is written in place, and
            // there every point is reached; elsewhere some are.
            const bool stopped =
                RunWriter(killed, out.path(), mount, settings, point, nullptr, start) == QProcess::CrashExit;
            if (!stopped && !TestSupport::Renames(mount)) problems += cell + "never killed\n";
            QString said;
            if (RunWriter(next, out.path(), mount, settings, nullptr, &said, start) != QProcess::NormalExit)
                problems += cell + "crashed\n";
            const QFile::Permissions fresh = FreshMode(out.path());
            for (const QString& name : Entries(out.path())) {
                const QString path = QDir(out.path()).filePath(name);
                const bool ours = name == NameOf(killed) || name == NameOf(next);
                if (!ours) {
                    problems += cell + "left " + name.toStdString() + "\n";
                    continue;
                }
                // Killed as it made its file, before its claim recorded it:
                // the empty file may be one the writer never made (the
                // user's own), so it is kept, and named by the next run.
                if (name == NameOf(killed) && std::strcmp(point, "created") == 0 && stopped &&
                    ReadBytes(path).isEmpty()) {
                    if (!said.contains("Kept " + Platform::PathInMessage(QFile::encodeName(path)) +
                                       ": a killed writer claimed its name but recorded no file there"))
                        problems += cell + name.toStdString() + " kept unsaid\n";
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
    return problems;
}

// The kill table of the temporary files, of the writers started as start
// gives, the rows of the saver killed (kSavers[saver]): each path that
// saves a file the user named, on a mount that renames
// and one that renames nothing (neither taking unnamed files, so that the
// batch too has a named one), killed before a byte goes into its temporary
// file, midway through it and as it is renamed, with locks working or
// failing; then the next run of another writer into the folder. With locks
// working, only that run's file is left, whole: no file under a name the
// user did not choose. With locks failing, that run's file is whole too, and
// every other entry is a hidden one, kept, that the run names in one line.
// Every cell that does not hold is named in what it gives.
std::string TemporaryFileKillTable(const QString& settings, Start start, std::size_t saver)
{
    const struct {
        const char* point;
        const char* what;
    } points[] = {{"begun", "before its write"}, {"midway", "mid write"}, {"renaming", "before its rename"}};
    std::string problems;
    for (const char* mount : {"tmpfile", "rename,tmpfile"})
        for (const bool locksFail : {false, true})
            for (const auto& point : points) {
                const Writer killed = kSavers[saver];
                const Writer next = kSavers[(saver + 1) % std::size(kSavers)];
                const std::string on = std::string(mount) + (locksFail ? ",locks" : "");
                const std::string cell = std::string(WhatOf(killed)) + " on " + on + " killed " + point.what +
                                         ", then the " + WhatOf(next) + ": ";
                TestSupport::ShortTemporaryDir out;
                if (RunWriter(killed, out.path(), on.c_str(), settings, point.point, nullptr, start) !=
                    QProcess::CrashExit)
                    problems += cell + "never killed\n";
                const QStringList left = Entries(out.path());
                QString said;
                if (RunWriter(next, out.path(), on.c_str(), settings, nullptr, &said, start) != QProcess::NormalExit)
                    problems += cell + "crashed\n";
                const QString nextPath = QDir(out.path()).filePath(NameOf(next));
                if (!Whole(next, nextPath)) problems += cell + "the next writer's file is not whole\n";
                const QStringList lines = LinesOf(said);
                for (const QString& name : Entries(out.path())) {
                    if (name == NameOf(next)) continue;
                    if (!locksFail || !name.startsWith(".tessaly-")) {
                        problems += cell + "left " + name.toStdString() + "\n";
                        continue;
                    }
                    if (!left.contains(name)) problems += cell + "kept " + name.toStdString() + " of its own\n";
                    if (!lines.contains(KeptLine(QDir(out.path()).filePath(name))))
                        problems += cell + "kept " + name.toStdString() + " unsaid\n";
                }
                if (locksFail && said.count(QStringLiteral("Kept ")) != Entries(out.path()).size() - 1)
                    problems += cell + "said otherwise: " + said.toStdString() + "\n";
            }
    return problems;
}

// The rows of one killed writer in one of the tables.
struct TableRows {
    bool inPlace; // of InPlaceKillTable, else of TemporaryFileKillTable
    Writer killed;
};

void PrintTo(const TableRows& rows, std::ostream* out)
{
    *out << (rows.inPlace ? "in place, the " : "temporary files, the ") << WhatOf(rows.killed) << " killed";
}

std::vector<TableRows> EveryTablesRows()
{
    std::vector<TableRows> rows;
    for (const Writer killed : kWriters) rows.push_back({true, killed});
    for (const Writer killed : kSavers) rows.push_back({false, killed});
    return rows;
}

std::string RowsName(const testing::TestParamInfo<TableRows>& info)
{
    std::string writer = FormatOf(info.param.killed) ? FormatOf(info.param.killed) : WhatOf(info.param.killed);
    writer[0] = char(std::toupper(static_cast<unsigned char>(writer[0])));
    return (info.param.inPlace ? "InPlace" : "TemporaryFile") + writer;
}

} // namespace

TEST(KilledWriters, AfterTheNextRunOfAnotherWriterOnlyWholeFilesWithANewFilesModeAreLeft)
{
    QTemporaryDir input;
    const QString settings = ToolSettings(input);
    ASSERT_FALSE(settings.isEmpty());
    for (const Writer killed : kWriters) EXPECT_EQ(InPlaceKillTable(settings, Start::Here, killed), "");
}

TEST(KilledWriters, ATemporaryFileOfAKilledWriterGoesWithTheNextRunOrIsNamedWhereLocksFail)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QTemporaryDir input;
    const QString settings = ToolSettings(input);
    ASSERT_FALSE(settings.isEmpty());
    for (std::size_t saver = 0; saver < std::size(kSavers); ++saver)
        EXPECT_EQ(TemporaryFileKillTable(settings, Start::Here, saver), "");
}

// Both tables where every run is process 2 of a PID namespace of its own:
// the next run has the killed one's id, and still removes what it left.
// Each writer's rows are a test of their own, each run in its time.
class KilledWritersInANamespace : public testing::TestWithParam<TableRows> {};

TEST_P(KilledWritersInANamespace, WhereEveryRunHasTheSameProcessIdTheNextRunRemovesWhatTheKilledOneLeft)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    if (!RunsAsProcessTwo()) GTEST_SKIP() << "no run as process 2 of a PID namespace of its own (root, unshare)";
    QTemporaryDir input;
    const QString settings = ToolSettings(input);
    ASSERT_FALSE(settings.isEmpty());
    const TableRows rows = GetParam();
    if (rows.inPlace) {
        EXPECT_EQ(InPlaceKillTable(settings, Start::InANamespace, rows.killed), "");
    } else {
        const std::size_t saver = std::size_t(std::find(std::begin(kSavers), std::end(kSavers), rows.killed) - kSavers);
        EXPECT_EQ(TemporaryFileKillTable(settings, Start::InANamespace, saver), "");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, KilledWritersInANamespace, testing::ValuesIn(EveryTablesRows()), RowsName);

// Where locks fail and nothing is renamed, a writer killed as it writes a
// file in place under the user's name leaves it beside its claim: the next
// run of another writer keeps both, never removing blindly what it cannot
// judge, writes its own file whole and names each thing kept in one line, a
// file the claim names with that claim.
TEST(KilledWriters, WhereLocksFailAFileKilledInPlaceIsKeptAndNamedByTheNextRun)
{
    QTemporaryDir input;
    const QString settings = ToolSettings(input);
    ASSERT_FALSE(settings.isEmpty());
    const char* mount = "rename,locks";
    std::string problems;
    for (const Writer killed : kWriters)
        for (const char* point : kPoints) {
            const Writer next = killed == Writer::Batch  ? Writer::Tool
                                : killed == Writer::Tool ? Writer::Save
                                                         : Writer::Batch;
            const std::string cell =
                std::string(WhatOf(killed)) + " killed at " + point + ", then the " + WhatOf(next) + ": ";
            TestSupport::ShortTemporaryDir out;
            if (RunWriter(killed, out.path(), mount, settings, point) != QProcess::CrashExit)
                problems += cell + "never killed\n";
            const QStringList left = Entries(out.path());
            QString said;
            if (RunWriter(next, out.path(), mount, settings, nullptr, &said) != QProcess::NormalExit)
                problems += cell + "crashed\n";
            if (!Whole(next, QDir(out.path()).filePath(NameOf(next))))
                problems += cell + "the next writer's file is not whole\n";
            const QStringList lines = LinesOf(said);
            const QString torn = QDir(out.path()).filePath(NameOf(killed));
            const bool tornLeft = QFileInfo::exists(torn) && !Whole(killed, torn);
            bool tornNamed = false;
            int kept = 0;
            for (const QString& name : Entries(out.path())) {
                if (name == NameOf(next) || name == NameOf(killed)) continue;
                const QString path = QDir(out.path()).filePath(name);
                if (!name.startsWith(".tessaly-") || !left.contains(name)) {
                    problems += cell + "left " + name.toStdString() + "\n";
                    continue;
                }
                ++kept;
                const bool withTorn = lines.contains(KeptLine(torn, path));
                tornNamed = tornNamed || withTorn;
                if (!withTorn && !lines.contains(KeptLine(path)))
                    problems += cell + "kept " + name.toStdString() + " unsaid\n";
            }
            if (tornLeft && !tornNamed) problems += cell + "left " + NameOf(killed) + " torn, unsaid\n";
            if (said.count(QStringLiteral("Kept ")) != kept)
                problems += cell + "said otherwise: " + said.toStdString() + "\n";
        }
    EXPECT_EQ(problems, "");
}

// Where nothing is renamed, each writer killed once every byte of its file is
// in (as it syncs) leaves it under the user's name, claimed. Left so, the
// next run of another writer removes it; copied onto by the user (the same
// file, other bytes of its size) or written further, it is kept byte for
// byte.
TEST(KilledWriters, AClaimedFileChangedSinceItsWriterWasKilledIsKeptByTheNextRun)
{
    QTemporaryDir input;
    const QString settings = ToolSettings(input);
    ASSERT_FALSE(settings.isEmpty());
    enum class Change { None, CopiedOnto, WrittenFurther };
    std::string problems;
    for (const Writer killed : kWriters)
        for (const Change change : {Change::None, Change::CopiedOnto, Change::WrittenFurther}) {
            const Writer next = killed == Writer::Batch  ? Writer::Tool
                                : killed == Writer::Tool ? Writer::Save
                                                         : Writer::Batch;
            const std::string cell = std::string(WhatOf(killed)) + " killed as it synced, its file " +
                                     (change == Change::None         ? "left"
                                      : change == Change::CopiedOnto ? "copied onto"
                                                                     : "written further") +
                                     ", then the " + WhatOf(next) + ": ";
            TestSupport::ShortTemporaryDir out;
            if (RunWriter(killed, out.path(), "rename", settings, "synced") != QProcess::CrashExit) {
                problems += cell + "never killed\n";
                continue;
            }
            const QString path = QDir(out.path()).filePath(NameOf(killed));
            QByteArray bytes = ReadBytes(path);
            TestSupport::PassChangeTime(path);
            QFile file(path);
            if (change == Change::CopiedOnto) {
                bytes = QByteArray(bytes.size(), 'u');
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
                    problems += cell + "not copied onto\n";
            } else if (change == Change::WrittenFurther) {
                bytes += "more";
                if (!file.open(QIODevice::Append) || file.write("more") != 4) problems += cell + "not written\n";
            }
            file.close();
            if (RunWriter(next, out.path(), "rename", settings) != QProcess::NormalExit) problems += cell + "crashed\n";
            QStringList left{QString::fromLatin1(NameOf(next))};
            if (change != Change::None) left << QString::fromLatin1(NameOf(killed));
            left.sort();
            if (Entries(out.path()) != left)
                problems += cell + "left " + Entries(out.path()).join(' ').toStdString() + "\n";
            if (change != Change::None && ReadBytes(path) != bytes) problems += cell + "the user's file changed\n";
            if (!Whole(next, QDir(out.path()).filePath(NameOf(next))))
                problems += cell + "the next writer's file is not whole\n";
        }
    EXPECT_EQ(problems, "");
}

// Where nothing is renamed, each writer killed once its claim holds the
// name of its file, before it makes that file, leaves a claim that records
// none: the user's own empty file made at the name since is kept by the next
// run of another writer, and named once, as one that writer may never have
// made.
TEST(KilledWriters, AFileTheUserMadeAtTheNameAKilledWriterClaimedIsKeptAndNamedByTheNextRun)
{
    QTemporaryDir input;
    const QString settings = ToolSettings(input);
    ASSERT_FALSE(settings.isEmpty());
    std::string problems;
    for (const Writer killed : kWriters) {
        const Writer next = killed == Writer::Batch  ? Writer::Tool
                            : killed == Writer::Tool ? Writer::Save
                                                     : Writer::Batch;
        const std::string cell =
            std::string(WhatOf(killed)) + " killed once its claim named its file, then the " + WhatOf(next) + ": ";
        TestSupport::ShortTemporaryDir out;
        if (RunWriter(killed, out.path(), "rename", settings, "named") != QProcess::CrashExit) {
            problems += cell + "never killed\n";
            continue;
        }
        const QString path = QDir(out.path()).filePath(NameOf(killed));
        if (QFileInfo::exists(path)) problems += cell + "its file was made\n";
        QFile user(path);
        if (!user.open(QIODevice::WriteOnly)) problems += cell + "the user's file not made\n";
        user.close();
        QString said;
        if (RunWriter(next, out.path(), "rename", settings, nullptr, &said) != QProcess::NormalExit)
            problems += cell + "crashed\n";
        QStringList left{QString::fromLatin1(NameOf(next)), QString::fromLatin1(NameOf(killed))};
        left.sort();
        if (Entries(out.path()) != left)
            problems += cell + "left " + Entries(out.path()).join(' ').toStdString() + "\n";
        if (!QFileInfo(path).isFile() || QFileInfo(path).size() != 0) problems += cell + "the user's file changed\n";
        const QString named = "Kept " + Platform::PathInMessage(QFile::encodeName(path)) + ": ";
        if (said.count(QStringLiteral("Kept ")) != 1 || !LinesOf(said).filter(named).size())
            problems += cell + "said " + said.toStdString() + "\n";
        if (!Whole(next, QDir(out.path()).filePath(NameOf(next))))
            problems += cell + "the next writer's file is not whole\n";
    }
    EXPECT_EQ(problems, "");
}

// Where nothing is renamed, each writer killed within its one write into
// the file under the user's name leaves it cut there, otherwise than its
// claim records: the next run of another writer keeps it byte for byte and
// names it once.
TEST(KilledWriters, AFileCutByAKillWithinItsWriteIsKeptAndNamedByTheNextRun)
{
    QTemporaryDir input;
    const QString settings = ToolSettings(input);
    ASSERT_FALSE(settings.isEmpty());
    std::string problems;
    for (const Writer killed : kWriters) {
        const Writer next = killed == Writer::Batch  ? Writer::Tool
                            : killed == Writer::Tool ? Writer::Save
                                                     : Writer::Batch;
        const std::string cell =
            std::string(WhatOf(killed)) + " killed within its write, then the " + WhatOf(next) + ": ";
        TestSupport::ShortTemporaryDir out;
        if (RunWriter(killed, out.path(), "rename", settings, "torn") != QProcess::CrashExit) {
            problems += cell + "never killed\n";
            continue;
        }
        const QString path = QDir(out.path()).filePath(NameOf(killed));
        const QByteArray bytes = ReadBytes(path);
        if (bytes.isEmpty()) problems += cell + "nothing written before the kill\n";
        QString said;
        if (RunWriter(next, out.path(), "rename", settings, nullptr, &said) != QProcess::NormalExit)
            problems += cell + "crashed\n";
        const QString named = "Kept " + Platform::PathInMessage(QFile::encodeName(path)) + ": ";
        const QStringList lines = LinesOf(said);
        if (std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(named); }) != 1)
            problems += cell + "not named once: " + said.toStdString() + "\n";
        if (ReadBytes(path) != bytes) problems += cell + "not kept as it was left\n";
        QStringList left{QString::fromLatin1(NameOf(next)), QString::fromLatin1(NameOf(killed))};
        left.sort();
        if (Entries(out.path()) != left)
            problems += cell + "left " + Entries(out.path()).join(' ').toStdString() + "\n";
        if (!Whole(next, QDir(out.path()).filePath(NameOf(next))))
            problems += cell + "the next writer's file is not whole\n";
    }
    EXPECT_EQ(problems, "");
}

// The save of the tests above, in its child: bytes written to the path
// given, or the format's save of the application's into the folder given.
// Skipped when not started by them.
TEST(KilledWriters, OneSave)
{
    const QString path = qEnvironmentVariable("TESSALY_KILLED_WRITERS_SAVE");
    if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of AfterTheNextRunOfAnotherWriter...";
    const QString format = qEnvironmentVariable("TESSALY_KILLED_WRITERS_FORMAT");
    BarcodeOutput::SetDocumentIconsWritten(false);
    try {
        const auto layer = EAN13Layer(kSaveValue);
        const QString name = QStringLiteral("k");
        bool saved = true;
        if (format.isEmpty()) {
            BarcodeOutput::Support::WriteReplacing(path, SavedBytes());
        } else if (format == QLatin1String("EPS")) {
            saved = BarcodeOutput::SaveEPS(layer, name, path);
        } else if (format == QLatin1String("PDF")) {
            saved = BarcodeOutput::SavePDF(layer, name, path);
        } else if (format == QLatin1String("PNG")) {
            saved = BarcodeOutput::SavePNG(layer, name, path);
        } else if (format == QLatin1String("TIFF")) {
            saved = BarcodeOutput::SaveTIFF(layer, name, path);
        } else if (format == QLatin1String("BMP")) {
            saved = BarcodeOutput::SaveBMP(layer, name, path);
        }
        if (!saved) std::printf("error: not saved\n");
    } catch (const Platform::IOException& e) {
        std::printf("error: %s\n", e.Message().toUtf8().constData());
    }
}

#endif
