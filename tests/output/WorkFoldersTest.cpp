#include "OutputFixture.h"

#include "output/OutputSupport.h"
#include "platform/Descriptor.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/WorkFolders.h"
#include "support/LockHolder.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QStringList Entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// What a folder holds, each entry with its kind and a file's content.
QStringList Tree(const QString& folder)
{
    QStringList tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            tree << name + " -> " + info.symLinkTarget();
        } else if (info.isDir()) {
            tree << name + "/";
        } else {
            QFile file(info.filePath());
            tree << name + " = " + (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "?");
        }
    }
    tree.sort();
    return tree;
}

} // namespace

namespace {

// The claim of the file at path as its writer records it once it is made.
QByteArray ClaimRecording(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    return BarcodeOutput::ClaimOf(QFile::encodeName(QFileInfo(path).fileName())) + BarcodeOutput::ClaimIdentity(info) +
           '\0';
}

} // namespace

// A stale folder's claim names the file its run was writing in place beside
// it: that file goes with the folder while it is what the run made (its
// identity the claim's), whatever its mode, and stays otherwise, as does
// every file a claim that is no name names, and every file at the name of
// a claim that records none (its run may never have made it).
TEST(WorkFolders, AStaleFoldersClaimedFileGoesWithItOnlyWhileItIsTheRunsOwn)
{
    const QString ended = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(ended, "0");
    enum class Claim { Name, Identity, OtherIdentity, Whole, NoNul, APath };
    enum class File { Empty, EmptyBefore, WithBytes, Link };
    const struct {
        const char* what;
        Claim claim;
        File file;
        mode_t mode;
        bool removed;
    } cases[] = {
        {"the file made once its name was claimed", Claim::Name, File::Empty, 0644, false},
        {"the same in a mode its owner alone can write", Claim::Name, File::Empty, 0200, false},
        {"the file of the claim's identity", Claim::Identity, File::WithBytes, 0644, true},
        {"the file of the claim's identity, empty", Claim::Identity, File::Empty, 0600, true},
        {"a file of the user's there before the claim", Claim::Name, File::EmptyBefore, 0644, false},
        {"a file of the user's with bytes in it", Claim::Name, File::WithBytes, 0644, false},
        {"a file of the user's with bytes, in a mode its owner alone can write", Claim::Name, File::WithBytes, 0200,
         false},
        {"another file than the claim's identity", Claim::OtherIdentity, File::WithBytes, 0644, false},
        {"a file the claim let go as whole", Claim::Whole, File::Empty, 0644, false},
        {"a link to a file made once its name was claimed", Claim::Name, File::Link, 0644, false},
        {"a claim without its NUL", Claim::NoNul, File::Empty, 0644, false},
        {"a claim of a path", Claim::APath, File::Empty, 0644, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString stale = dir.filePath(".tessaly-render-" + ended + "-Ab12Cd");
        ASSERT_TRUE(QDir().mkpath(stale));
        const QString out = dir.filePath("out.png");
        const QString reserved = dir.filePath("reserved.png");
        const QString made = c.file == File::Link ? reserved : out;
        const QString claimPath = stale + "/" + BarcodeOutput::WorkFolderClaim;
        const auto makeFile = [&] {
            QFile file(made);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            if (c.file == File::WithBytes) file.write("bytes");
            file.close();
            ASSERT_EQ(::chmod(QFile::encodeName(made).constData(), c.mode), 0);
            if (c.file == File::Link) {
                ASSERT_TRUE(QFile::link("reserved.png", out));
            }
        };
        if (c.file == File::EmptyBefore) makeFile();
        {
            QFile claim(claimPath);
            ASSERT_TRUE(claim.open(QIODevice::WriteOnly));
            claim.write(c.claim == Claim::NoNul   ? QByteArray("out.png")
                        : c.claim == Claim::APath ? QByteArray("../out.png", 11)
                        : c.claim == Claim::Whole ? QByteArray()
                                                  : QByteArray("out.png", 8));
        }
        if (c.file == File::EmptyBefore) {
            // Claimed later than the file was made, whatever the clock's grain.
            const struct timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 10, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(claimPath).constData(), later, 0), 0);
        } else {
            makeFile();
        }
        if (c.claim == Claim::Identity || c.claim == Claim::OtherIdentity) {
            struct stat info {};
            ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &info), 0);
            if (c.claim == Claim::OtherIdentity) ++info.st_ino;
            QFile claim(claimPath);
            ASSERT_TRUE(claim.open(QIODevice::Append));
            claim.write(BarcodeOutput::ClaimIdentity(info) + '\0');
        }
        BarcodeOutput::RemoveStaleWorkFolders(dir.path(), ".tessaly-render-");
        EXPECT_FALSE(QFileInfo::exists(stale));
        EXPECT_EQ(QFileInfo(out).isSymLink() || QFileInfo::exists(out), !c.removed);
        if (c.file == File::Link) {
            EXPECT_TRUE(QFileInfo::exists(reserved));
        }
    }
}

// A folder without its lock is removed only when its name has the form and
// no stand-in beside it is held, whatever process its name gives (a live
// child's, this process's that this process never made, one no process
// has): links, files, other prefixes and near misses stay.
TEST(WorkFolders, OnlyTheFoldersOfTheFormThatNoStandInHoldsAreRemoved)
{
    const TestSupport::LiveProcess live;
    ASSERT_GT(live.Id(), 0);
    const QString ended = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(ended, "0");
    const QString alive = QString::number(live.Id());
    const QString own = QString::number(QCoreApplication::applicationPid());
    QTemporaryDir dir;
    QTemporaryDir target;
    const struct {
        QString name;
        bool folder;
        bool removed;
    } cases[] = {
        {"pdf-" + ended + "-Ab12Cd", true, true},
        {"pdf-0" + ended + "-zZ09aA", true, true},
        {"pdf-" + alive + "-Ab12Cd", true, true},
        {"pdf-" + alive + "-Held12", true, false},
        {"pdf-" + ended + "-Held34", true, false},
        {"pdf-" + own + "-Ab12Cd", true, true},
        {"pdf-" + ended + "-Ab12C", true, false},
        {"pdf-" + ended + "-Ab_2Cd", true, false},
        {"pdf-" + ended + "x-Ab12Cd", true, false},
        {"pdf--Ab12Cd", true, false},
        {"pdf-Ab12Cd", true, false},
        {"batch-pdf-" + ended + "-Ab12Cd", true, false},
        {"pdf-" + ended + "-File12", false, false},
    };
    for (const auto& c : cases) {
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(dir.filePath(c.name + "/inner")));
        } else {
            QFile file(dir.filePath(c.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // A link named as a stale folder: neither it nor what it leads to is removed.
    ASSERT_TRUE(QFile::link(target.path(), dir.filePath("pdf-" + ended + "-Link12")));
    ASSERT_TRUE(QDir().mkpath(target.filePath("kept")));
    // Two folders whose makers hold their stand-ins: they have yet to get their locks.
    std::vector<std::unique_ptr<TestSupport::LockHolder>> makers;
    for (const QString& held : {"pdf-" + alive + "-Held12", "pdf-" + ended + "-Held34"}) {
        const QByteArray standIn = BarcodeOutput::StandInOf(QFile::encodeName(dir.filePath(held)));
        ASSERT_TRUE(QFile(QFile::decodeName(standIn)).open(QIODevice::WriteOnly));
        makers.push_back(std::make_unique<TestSupport::LockHolder>(standIn));
        ASSERT_TRUE(makers.back()->Held());
    }

    BarcodeOutput::RemoveStaleWorkFolders(dir.path(), "pdf-");
    for (const auto& c : cases) {
        EXPECT_NE(QFileInfo::exists(dir.filePath(c.name)), c.removed) << c.name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("pdf-" + ended + "-Link12")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target.filePath("kept")));
}

// Each kind of work folder (the tool's beside its file, the application's
// save in place beside its file, the PDF conversions' and the batch's in the
// private folder) is judged by its lock alone: a run that holds it lives,
// whether its name gives a process that has ended here (a run in another PID
// namespace or on another machine) or one that runs here, and its folder and
// the file its claim names stay; a run whose lock is free is gone, whatever
// process its name gives, and both go. A folder that has yet to get its lock
// stays while the stand-in beside it is held, whatever process its name
// gives, and goes with its stand-in otherwise.
TEST(WorkFolders, AFolderIsRemovedOnlyWhenItsLockShowsItsRunGone)
{
    const TestSupport::LiveProcess live;
    ASSERT_GT(live.Id(), 0);
    const qint64 ended = TestSupport::UnusedProcessId();
    ASSERT_GT(ended, 0);
    enum class Run { Live, Gone, Unlocked, Making, MakerGone };
    const char* const prefixes[] = {".tessaly-render-", ".tessaly-save-", "pdf-", "batch-", "batch-pdf-"};
    for (const char* prefix : prefixes)
        for (const Run run : {Run::Live, Run::Gone, Run::Unlocked, Run::Making, Run::MakerGone})
            for (const qint64 named : {ended, live.Id()}) {
                const bool runsHere = named == live.Id();
                SCOPED_TRACE(
                    std::string(prefix) +
                    (run == Run::Live       ? ", its lock held"
                     : run == Run::Gone     ? ", its lock free"
                     : run == Run::Unlocked ? ", no lock and no stand-in"
                     : run == Run::Making   ? ", no lock yet, its stand-in held"
                                            : ", no lock yet, its stand-in free") +
                    (runsHere ? ", named by a process that runs here" : ", named by an id no process here has"));
                QTemporaryDir dir;
                const QString folder = dir.filePath(prefix + QString::number(named) + "-Ab12Cd");
                ASSERT_TRUE(QDir().mkpath(folder));
                const QByteArray out = QFile::encodeName(dir.filePath("out.png"));
                const int reserved = ::open(out.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                ASSERT_GE(reserved, 0);
                ::close(reserved);
                {
                    QFile claim(folder + "/" + BarcodeOutput::WorkFolderClaim);
                    ASSERT_TRUE(claim.open(QIODevice::WriteOnly));
                    claim.write(ClaimRecording(QFile::decodeName(out)));
                }
                const bool locked = run == Run::Live || run == Run::Gone;
                const QByteArray lock = QFile::encodeName(folder + "/" + BarcodeOutput::WorkFolderLock);
                const QByteArray standIn = BarcodeOutput::StandInOf(QFile::encodeName(folder));
                if (locked) {
                    ASSERT_TRUE(QFile(QFile::decodeName(lock)).open(QIODevice::WriteOnly));
                }
                if (run == Run::Making || run == Run::MakerGone) {
                    ASSERT_TRUE(QFile(QFile::decodeName(standIn)).open(QIODevice::WriteOnly));
                }
                {
                    std::optional<TestSupport::LockHolder> holder;
                    if (run == Run::Live || run == Run::Making) {
                        holder.emplace(run == Run::Live ? lock : standIn);
                        ASSERT_TRUE(holder->Held());
                    }
                    BarcodeOutput::RemoveStaleWorkFolders(dir.path(), prefix);
                }
                const bool kept = run == Run::Live || run == Run::Making;
                EXPECT_EQ(QFileInfo::exists(folder), kept);
                EXPECT_EQ(QFileInfo::exists(QFile::decodeName(out)), kept);
                EXPECT_EQ(QFileInfo::exists(QFile::decodeName(standIn)), run == Run::Making);
                if (kept) {
                    EXPECT_EQ(QFileInfo(QFile::decodeName(lock)).exists(), locked);
                }
            }
}

// A new work folder holds its lock for as long as it lives, so that a sweep
// of another process keeps it; a sweep that reached the folder before its lock
// was taken leaves the run another.
TEST(WorkFolders, ANewFolderHoldsItsLockWhileItLives)
{
    // The sweep of another process: a child of its own for each prefix.
    const char* const prefixes[] = {"pdf-", ".tessaly-render-"};
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if (part.part >= 0) {
        if (std::size_t(part.part) < std::size(prefixes))
            BarcodeOutput::RemoveStaleWorkFolders(part.folder, prefixes[part.part]);
        return;
    }
    QTemporaryDir dir;
    const auto sweptElsewhere = [&](int prefix) {
        TestSupport::TestChild child(prefix, dir.path());
        const int status = child.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the sweep elsewhere";
    };
    {
        const BarcodeOutput::WorkFolder made = BarcodeOutput::NewWorkFolder(dir.path(), "pdf-");
        ASSERT_TRUE(made.isValid());
        sweptElsewhere(0);
        EXPECT_TRUE(QFileInfo::exists(made.filePath(BarcodeOutput::WorkFolderLock)));
        const BarcodeOutput::DescribedWorkFolder described(dir.path(), ".tessaly-render-");
        ASSERT_TRUE(described.isValid());
        sweptElsewhere(1);
        EXPECT_TRUE(QFileInfo::exists(described.filePath(BarcodeOutput::WorkFolderLock)));
        EXPECT_EQ(Entries(dir.path()).size(), 2);
    }
    EXPECT_EQ(Entries(dir.path()), QStringList());
}

// What a work folder reached by its descriptor holds, as the render tool
// finds the file its writer made there: its regular files but its lock, by
// their own names; where a call of the listing, or a status of what it
// lists, fails, none, with that call's error, never an empty folder.
TEST(WorkFolders, AWorkFoldersFilesAreFoundOrTheFailureToFindThemIsTold)
{
    TestSupport::ShortTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BarcodeOutput::DescribedWorkFolder folder(dir.path(), BarcodeOutput::RenderFolderPrefix);
    ASSERT_TRUE(folder.isValid());
    QFile made(folder.filePath(".x 1.bmp"));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    ASSERT_EQ(::mkdir(QFile::encodeName(folder.filePath("inner")).constData(), 0700), 0);
    int error = 0;
    EXPECT_EQ(folder.files(error), std::optional<std::vector<std::string>>({".x 1.bmp"}));
    for (const char* failing : {"fcntl", "fdopendir", "readdir", "fstatat"}) {
        BarcodeOutput::FileSystemCalls calls;
        calls.sweepCall = [failing](const char* call) { return std::strcmp(call, failing) == 0 ? EIO : 0; };
        error = 0;
        EXPECT_EQ(folder.files(error, calls), std::nullopt) << failing;
        EXPECT_EQ(error, EIO) << failing;
    }
    ASSERT_EQ(::rmdir(QFile::encodeName(folder.filePath("inner")).constData()), 0);
}

// A work folder is handed out only with its lock held: with each number of
// descriptors left to the process, each kind of folder is either made with
// its lock, which another open of it cannot take, or refused with the
// system's reason and nothing of it left. The fewest descriptors refuse the
// lock itself. Run in a child, whose descriptors alone are cut.
TEST(WorkFolders, AFolderWhoseLockCannotBeMadeIsRefused)
{
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if (part.part == 0 && part.descriptors.size() == 1) {
        const QString folder = part.folder;
        const int reportTo = part.descriptors[0];
        std::string problems;
        struct rlimit own {};
        ::getrlimit(RLIMIT_NOFILE, &own);
        // The sweep names what it keeps where it cannot open the folder: the
        // undefined-behaviour check of the log's stream needs a descriptor to
        // learn its type, so the stream is used once before the limit is cut.
        {
            QString line;
            QDebug(&line) << 0;
        }
        // The numbers of the first free descriptors, holes among the open
        // ones included: below free[n] exactly n are free.
        std::vector<int> free;
        for (int fd = 0; free.size() < 8 && rlim_t(fd) < own.rlim_cur; ++fd) {
            if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) free.push_back(fd);
        }
        for (const bool described : {false, true}) {
            bool refused = false, made = false;
            for (int left = 0; left <= 6; ++left) {
                const std::string which =
                    std::string(described ? "described" : "plain") + " with " + std::to_string(left) + " left: ";
                struct rlimit cut = own;
                cut.rlim_cur = rlim_t(free.at(std::size_t(left)));
                ::setrlimit(RLIMIT_NOFILE, &cut);
                std::optional<BarcodeOutput::WorkFolder> plain;
                std::optional<BarcodeOutput::DescribedWorkFolder> other;
                if (described) {
                    other.emplace(folder, ".tessaly-render-");
                } else {
                    plain.emplace(BarcodeOutput::NewWorkFolder(folder, "pdf-"));
                }
                ::setrlimit(RLIMIT_NOFILE, &own);
                const bool valid = described ? other->isValid() : plain->isValid();
                const QString error = described ? other->errorString() : plain->errorString();
                if (valid) {
                    made = true;
                    const QString lock = (described ? other->filePath(BarcodeOutput::WorkFolderLock)
                                                    : plain->filePath(BarcodeOutput::WorkFolderLock));
                    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
                    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
                        problems += which + "made without its lock held\n";
                    if (fd >= 0) ::close(fd);
                } else {
                    refused = true;
                    if (error != QString::fromLocal8Bit(std::strerror(EMFILE)))
                        problems += which + "refused with \"" + error.toStdString() + "\"\n";
                    if (!Entries(folder).isEmpty()) problems += which + "refused, its folder left\n";
                }
                plain.reset();
                other.reset();
                if (!Entries(folder).isEmpty()) problems += which + "left behind\n";
            }
            if (!refused) problems += std::string(described ? "described" : "plain") + ": never refused\n";
            if (!made) problems += std::string(described ? "described" : "plain") + ": never made\n";
        }
        problems += "end\n";
        const bool written = ::write(reportTo, problems.data(), problems.size()) == ssize_t(problems.size());
        ::_exit(written ? 0 : 1);
    }
    QTemporaryDir dir;
    int report[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    TestSupport::TestChild child(0, dir.path(), {report[1]});
    ::close(report[1]);
    std::string problems;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        problems.append(buffer, std::size_t(n));
    }
    ::close(report[0]);
    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(problems, "end\n");
}

namespace {

// Starts this program again as the run of the test named, in a PID namespace
// of its own through unshare, with the variables given. The run takes the
// process number after last there: by default one past the namespace's
// first ones, which live here too.
void StartInPIDNamespace(QProcess& run, std::initializer_list<std::pair<const char*, QString>> variables,
                         const char* test, qint64 last = 29990)
{
    QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
    for (const auto& [name, value] : variables) environment.insert(QString::fromLatin1(name), value);
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral("unshare"),
              {"--pid", "--fork", "--mount-proc", "sh", "-c",
               QStringLiteral("echo %1 > /proc/sys/kernel/ns_last_pid && \"$0\" --gtest_filter=%2")
                   .arg(last)
                   .arg(QString::fromLatin1(test)),
               QCoreApplication::applicationFilePath()});
}

// Reads the run's output into output until it holds line; whether it does.
bool ReadUntil(QProcess& run, QByteArray& output, const QByteArray& line)
{
    while (!output.contains(line) && run.waitForReadyRead(60000)) output += run.readAllStandardOutput();
    return output.contains(line);
}

// Ends the run's input and waits for it: it ends well, having held its folder
// to the end, and leaves the folder empty.
void EndRun(QProcess& run, QByteArray& output, const QString& folder)
{
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(60000));
    output += run.readAllStandardOutput();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("held\n")) << output.toStdString();
    EXPECT_EQ(Entries(folder), QStringList());
}

} // namespace

// A run in a PID namespace of its own, whose process number has no process
// here, keeps the work folder it holds from a sweep here for as long as it
// lives, and removes it as it ends. The run is this program started again
// for the test below, as root, through unshare.
TEST(WorkFolders, ALiveRunInAnotherPIDNamespaceKeepsItsFolder)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a PID namespace to test with";
    QTemporaryDir dir;
    QProcess run;
    StartInPIDNamespace(run, {{"TESSALY_NAMESPACE_RUN", dir.path()}}, "WorkFolders.ARunInItsNamespace");
    QByteArray output;
    if (!ReadUntil(run, output, "ready\n")) {
        run.waitForFinished(60000);
        GTEST_SKIP() << "no run in a namespace of its own: " << output.toStdString()
                     << run.readAllStandardError().toStdString();
    }
    const QStringList made = Entries(dir.path());
    ASSERT_EQ(made.size(), 1);
    const qint64 pid = BarcodeOutput::WorkFolderProcess(made.first().toStdString(), ".tessaly-render-");
    ASSERT_GT(pid, 0);
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) {
        run.closeWriteChannel();
        run.waitForFinished(60000);
        GTEST_SKIP() << "process " << pid << " of the namespace runs here too";
    }
    BarcodeOutput::RemoveStaleWorkFolders(dir.path(), ".tessaly-render-");
    EXPECT_EQ(Entries(dir.path()), made);
    EndRun(run, output, dir.path());
}

// The run of the test above, in its namespace: makes its work folder, says
// so, and holds it until its input ends. Skipped when not started by it.
TEST(WorkFolders, ARunInItsNamespace)
{
    const QString folder = qEnvironmentVariable("TESSALY_NAMESPACE_RUN");
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as the child of ALiveRunInAnotherPIDNamespaceKeepsItsFolder";
    const BarcodeOutput::DescribedWorkFolder made(folder, ".tessaly-render-");
    ASSERT_TRUE(made.isValid());
    std::printf("ready\n");
    std::fflush(stdout);
    char end;
    while (::read(STDIN_FILENO, &end, 1) > 0) {
    }
    std::printf("held\n");
    std::fflush(stdout);
}

// A run in a PID namespace of its own, whose process number has no process
// here (or, as every run's there, this process's), paused between the making
// of its work folder and its lock: the sweep here keeps that folder, by the
// stand-in its run holds beside it, and the run, going on, locks it and
// holds it until it ends, for either kind of folder. The run is this program
// started again for the test below, as root, through unshare.
TEST(WorkFolders, ARunPausedBeforeItsLockInAnotherPIDNamespaceKeepsItsFolder)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a PID namespace to test with";
    for (const char* kind : {"described", "plain"}) {
        SCOPED_TRACE(kind);
        QTemporaryDir dir;
        QProcess run;
        StartInPIDNamespace(run,
                            {{"TESSALY_NAMESPACE_PAUSED_RUN", dir.path()},
                             {"TESSALY_NAMESPACE_PAUSED_KIND", QString::fromLatin1(kind)}},
                            "WorkFolders.ARunPausedBeforeItsLock", QCoreApplication::applicationPid() - 1);
        QByteArray output;
        if (!ReadUntil(run, output, "made\n")) {
            run.waitForFinished(60000);
            GTEST_SKIP() << "no run in a namespace of its own: " << output.toStdString()
                         << run.readAllStandardError().toStdString();
        }
        const QStringList made = Entries(dir.path());
        ASSERT_EQ(made.size(), 2);
        const QString name = made.first();
        EXPECT_EQ(made.last(), QFile::decodeName(BarcodeOutput::StandInOf(QFile::encodeName(name))));
        const std::string prefix = std::string(kind) == "plain" ? "pdf-" : ".tessaly-render-";
        // The run has this process's id there.
        EXPECT_EQ(BarcodeOutput::WorkFolderProcess(name.toStdString(), prefix), QCoreApplication::applicationPid());
        BarcodeOutput::RemoveStaleWorkFolders(dir.path(), prefix);
        EXPECT_EQ(Entries(dir.path()), made) << "the sweep took the folder its run was making";
        run.write("\n");
        ASSERT_TRUE(ReadUntil(run, output, "\n.\n")) << output.toStdString();
        EXPECT_TRUE(output.contains("valid\n")) << output.toStdString();
        EXPECT_EQ(Entries(dir.path()), QStringList{name});
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name + "/" + BarcodeOutput::WorkFolderLock)));
        EndRun(run, output, dir.path());
    }
}

// The run of the test above, in its namespace: makes its work folder, says so
// and waits for a line before it locks it; then says whether it holds one,
// and holds it until its input ends. Skipped when not started by it.
TEST(WorkFolders, ARunPausedBeforeItsLock)
{
    const QString folder = qEnvironmentVariable("TESSALY_NAMESPACE_PAUSED_RUN");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of ARunPausedBeforeItsLockInAnotherPIDNamespaceKeepsItsFolder";
    bool paused = false;
    BarcodeOutput::FolderMaking making;
    making.beforeLock = [&paused] {
        if (paused) return;
        paused = true;
        std::printf("made\n");
        std::fflush(stdout);
        char c = 0;
        while (::read(STDIN_FILENO, &c, 1) > 0 && c != '\n') {
        }
    };
    std::optional<BarcodeOutput::DescribedWorkFolder> described;
    std::optional<BarcodeOutput::WorkFolder> plain;
    if (qEnvironmentVariable("TESSALY_NAMESPACE_PAUSED_KIND") == "plain") {
        plain.emplace(BarcodeOutput::NewWorkFolder(folder, "pdf-", making));
    } else {
        described.emplace(folder, ".tessaly-render-", making);
    }
    const bool valid = plain ? plain->isValid() : described->isValid();
    const QString error = plain ? plain->errorString() : described->errorString();
    std::printf("%s\n.\n", valid ? "valid" : ("refused: " + error.toStdString()).c_str());
    std::fflush(stdout);
    char end;
    while (::read(STDIN_FILENO, &end, 1) > 0) {
    }
    std::printf("held\n");
    std::fflush(stdout);
}

// The lock call of a file system that emulates the writer's lock by a
// byte-range lock, which is no bar to its own process.
int ByteRangeLock(int fd)
{
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &range) == 0 ? 0 : errno;
}

// What this process made is its own, told by the folder or file itself: the
// sweep of this process keeps it whatever the lock call answers (a folder
// paused before its lock too), while what a run gone before left under this
// process's id goes, each judged by its lock, with the files its claims name.
// Once this process's own end, only the user's file is left.
TEST(WorkFolders, WhatThisProcessMadeIsToldByItselfNotByTheIdInItsName)
{
    const QString own = QString::number(QCoreApplication::applicationPid());
    for (const bool byteRange : {false, true}) {
        SCOPED_TRACE(byteRange ? "locks emulated by byte-range locks" : "the system's locks");
        BarcodeOutput::FileSystemCalls calls;
        if (byteRange) calls.lock = ByteRangeLock;
        BarcodeOutput::FolderMaking making;
        making.calls = calls;
        QTemporaryDir dir;
        const BarcodeOutput::Descriptor folder(
            ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(folder.Get(), 0);
        const auto Write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
        };
        Write(dir.filePath("user.png"), "user");
        // This process's own, live.
        {
            const BarcodeOutput::WorkFolder plain =
                BarcodeOutput::NewWorkFolder(dir.path(), ".tessaly-render-", making);
            ASSERT_TRUE(plain.isValid());
            const BarcodeOutput::DescribedWorkFolder described(dir.path(), ".tessaly-save-", making);
            ASSERT_TRUE(described.isValid());
            const QByteArray part = BarcodeOutput::NewPartName();
            const int partFd = BarcodeOutput::MakeLocked(folder.Get(), part, 0644, calls);
            ASSERT_GE(partFd, 0);
            const auto closePart = qScopeGuard([partFd] { BarcodeOutput::CloseLocked(partFd); });
            ASSERT_EQ(::write(partFd, "mine", 4), 4);
            QStringList owned = Entries(dir.path());
            ASSERT_EQ(owned.size(), 4);
            // Left by a run gone before with this process's id: a folder with its
            // lock free and a claim naming the file it made, one that never got
            // its lock, a part, and a claim with the file it names.
            const QString locked = dir.filePath(".tessaly-render-" + own + "-Ab12Cd");
            ASSERT_TRUE(QDir().mkpath(locked));
            Write(locked + "/" + BarcodeOutput::WorkFolderLock, "");
            Write(dir.filePath("tool.png"), "");
            Write(locked + "/" + BarcodeOutput::WorkFolderClaim, ClaimRecording(dir.filePath("tool.png")));
            ASSERT_TRUE(QDir().mkpath(dir.filePath(".tessaly-save-" + own + "-Cd34Ef/inner")));
            Write(dir.filePath(".tessaly-" + own + "-1-k3f9.part"), "half");
            Write(dir.filePath("R.png"), "");
            Write(dir.filePath(".tessaly-" + own + "-2-k3f9.claim"), ClaimRecording(dir.filePath("R.png")));

            QStringList seen;
            making.swept = true;
            making.beforeLock = [&] {
                BarcodeOutput::RemoveLeftovers(dir.path(), calls);
                seen = Entries(dir.path());
            };
            const BarcodeOutput::WorkFolder paused =
                BarcodeOutput::NewWorkFolder(dir.path(), ".tessaly-render-", making);
            ASSERT_TRUE(paused.isValid());
            // Paused before its lock: its stand-in beside it.
            const QString pausedName = QFileInfo(paused.path()).fileName();
            owned << pausedName << QFile::decodeName(BarcodeOutput::StandInOf(QFile::encodeName(pausedName)));
            owned.sort();
            EXPECT_EQ(seen, owned);
            char bytes[8] = {};
            EXPECT_EQ(::pread(partFd, bytes, sizeof bytes, 0), 4);
            EXPECT_STREQ(bytes, "mine");
            EXPECT_TRUE(QFileInfo::exists(plain.filePath(BarcodeOutput::WorkFolderLock)));
            EXPECT_TRUE(QFileInfo::exists(described.filePath(BarcodeOutput::WorkFolderLock)));
            ASSERT_EQ(::unlinkat(folder.Get(), part.constData(), 0), 0);
        }
        EXPECT_EQ(Entries(dir.path()), QStringList{"user.png"});
    }
}

// A folder of this process's is its own only under the name it was made
// with: once it is taken from behind its object (its identity left to
// whatever is made next, here another name given to the same folder), the
// sweep judges it by its lock, which this process's byte-range lock does
// not bar, and removes it; one still under its name is kept.
TEST(WorkFolders, AFolderTakenFromBehindItsObjectIsNoLongerThisProcesssOwn)
{
    const QString ended = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(ended, "0");
    BarcodeOutput::FolderMaking making;
    making.calls.lock = ByteRangeLock;
    for (const char* prefix : {".tessaly-render-", ".tessaly-save-"}) {
        for (const bool described : {false, true}) {
            SCOPED_TRACE(std::string(prefix) + (described ? " described" : " plain"));
            QTemporaryDir dir;
            std::optional<BarcodeOutput::WorkFolder> plain;
            std::optional<BarcodeOutput::DescribedWorkFolder> reached;
            QString path;
            if (described) {
                reached.emplace(dir.path(), prefix, making);
                ASSERT_TRUE(reached->isValid());
            } else {
                plain.emplace(BarcodeOutput::NewWorkFolder(dir.path(), prefix, making));
                ASSERT_TRUE(plain->isValid());
                path = plain->path();
            }
            const QStringList own = Entries(dir.path());
            ASSERT_EQ(own.size(), 1);
            if (described) path = dir.filePath(own.front());
            BarcodeOutput::RemoveLeftovers(dir.path(), making.calls);
            EXPECT_EQ(Entries(dir.path()), own);
            const QString other = dir.filePath(QString::fromLatin1(prefix) + ended + "-Ot3er1");
            ASSERT_EQ(::rename(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
            BarcodeOutput::RemoveLeftovers(dir.path(), making.calls);
            EXPECT_EQ(Entries(dir.path()), QStringList{});
        }
    }
}

// The record is not held while a folder is made: a sweep of this process
// meanwhile goes on, and keeps the folder its maker has made but not yet
// given its identity (lockless and named with this process, else removed).
TEST(WorkFolders, ASweepGoesOnWhileAFolderIsMadeAndKeepsIt)
{
    QTemporaryDir dir;
    struct stat parent {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &parent), 0);
    const QByteArray name = ".tessaly-render-" + QByteArray::number(QCoreApplication::applicationPid()) + "-Mk4ng1";
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    std::mutex lock;
    std::condition_variable changed;
    bool made = false;
    bool swept = false;
    struct stat info {};
    std::thread maker([&] {
        BarcodeOutput::RecordMadeFolder(parent, name, false, [&](struct stat& status, QByteArray&) {
            if (::mkdir(path.constData(), 0700) != 0 || ::stat(path.constData(), &status) != 0) return false;
            std::unique_lock<std::mutex> held(lock);
            made = true;
            changed.notify_all();
            changed.wait(held, [&] { return swept; });
            return true;
        });
        ::stat(path.constData(), &info);
    });
    {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [&] { return made; });
    }
    BarcodeOutput::RemoveStaleWorkFolders(dir.path(), ".tessaly-render-");
    const QStringList seen = Entries(dir.path());
    {
        const std::lock_guard<std::mutex> held(lock);
        swept = true;
        changed.notify_all();
    }
    maker.join();
    EXPECT_EQ(seen, QStringList{QString::fromLatin1(name)});
    BarcodeOutput::RemoveStaleWorkFolders(dir.path(), ".tessaly-render-");
    EXPECT_EQ(Entries(dir.path()), QStringList{QString::fromLatin1(name)});
    ASSERT_EQ(::rmdir(path.constData()), 0);
    BarcodeOutput::ForgetMadeFolder(info);
}

// A stale name is removed only as a folder it opened itself: a link of that
// name stays, and links inside a stale folder go with it, never followed, for
// every prefix that is swept.
TEST(WorkFolders, NothingALinkLeadsToIsRemoved)
{
    const QString ended = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(ended, "0");
    for (const char* prefix : {"pdf-", "batch-", "batch-pdf-", ".tessaly-render-"}) {
        SCOPED_TRACE(prefix);
        QTemporaryDir dir;
        QTemporaryDir target;
        ASSERT_TRUE(QDir().mkpath(target.filePath("kept")));
        for (const QString name : {"file", "kept/file"}) {
            QFile file(target.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("root's " + name.toUtf8());
        }
        const QStringList before = Tree(target.path());
        ASSERT_EQ(before.size(), 3);

        const QString stem = QString::fromLatin1(prefix) + ended;
        const QString linked = dir.filePath(stem + "-Link12");
        ASSERT_TRUE(QFile::link(target.path(), linked));
        const QString linkedFile = dir.filePath(stem + "-File12");
        ASSERT_TRUE(QFile::link(target.filePath("file"), linkedFile));
        // A stale folder of this user's holding links out, at its top and deeper.
        const QString holding = dir.filePath(stem + "-Holds1");
        ASSERT_TRUE(QDir().mkpath(holding + "/inner/deeper"));
        ASSERT_TRUE(QFile::link(target.path(), holding + "/out"));
        ASSERT_TRUE(QFile::link(target.filePath("file"), holding + "/file"));
        ASSERT_TRUE(QFile::link(target.filePath("kept"), holding + "/inner/kept"));
        ASSERT_TRUE(QFile::link(target.path(), holding + "/inner/deeper/up"));
        QFile own(holding + "/inner/page.ps");
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.close();

        BarcodeOutput::RemoveStaleWorkFolders(dir.path(), prefix);
        EXPECT_EQ(Tree(target.path()), before);
        EXPECT_EQ(QFileInfo(linked).symLinkTarget(), target.path());
        EXPECT_EQ(QFileInfo(linkedFile).symLinkTarget(), target.filePath("file"));
        EXPECT_EQ(Entries(dir.path()), (QStringList{stem + "-File12", stem + "-Link12"}));
    }
}

// A stale folder of another user is left whole: removing it is not this
// user's business, whoever runs the sweep.
TEST(WorkFolders, AStaleFolderOfAnotherUserIsLeftWhole)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a folder of another user's to test with";
    const uid_t other = 65534;
    ASSERT_NE(other, ::geteuid());
    const QString ended = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(ended, "0");
    QTemporaryDir dir;
    for (const char* prefix : {"pdf-", "batch-", "batch-pdf-", ".tessaly-render-"}) {
        SCOPED_TRACE(prefix);
        const QString theirs = dir.filePath(QString::fromLatin1(prefix) + ended + "-Other1");
        ASSERT_TRUE(QDir().mkpath(theirs + "/inner"));
        QFile file(theirs + "/inner/their.ps");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("theirs");
        file.close();
        for (const QString& path : {theirs, theirs + "/inner", theirs + "/inner/their.ps"}) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), other, other), 0);
        }
        BarcodeOutput::RemoveStaleWorkFolders(dir.path(), prefix);
        EXPECT_EQ(Tree(theirs), (QStringList{"inner/", "inner/their.ps = theirs"}));
    }
}

TEST(WorkFolders, ANewFolderCarriesThisProcessAndSweepsItsPrefix)
{
    const TestSupport::LiveProcess live;
    ASSERT_GT(live.Id(), 0);
    const QString ended = QString::number(TestSupport::UnusedProcessId());
    QTemporaryDir dir;
    for (const QString& name : {"batch-" + ended + "-Ab12Cd", "batch-" + QString::number(live.Id()) + "-Ab12Cd",
                                "pdf-" + ended + "-Ab12Cd"}) {
        ASSERT_TRUE(QDir().mkpath(dir.filePath(name)));
    }
    {
        const BarcodeOutput::WorkFolder made = BarcodeOutput::NewWorkFolder(dir.path(), "batch-");
        ASSERT_TRUE(made.isValid());
        const QString name = QFileInfo(made.path()).fileName();
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^batch-%1-[A-Za-z0-9]{6}$").arg(QCoreApplication::applicationPid()))
                .match(name)
                .hasMatch())
            << name.toStdString();
        EXPECT_EQ(BarcodeOutput::WorkFolderProcess(name.toStdString(), "batch-"), QCoreApplication::applicationPid());
        QStringList expected{name, "pdf-" + ended + "-Ab12Cd"};
        expected.sort();
        EXPECT_EQ(Entries(dir.path()), expected);
    }
    EXPECT_EQ(Entries(dir.path()), (QStringList{"pdf-" + ended + "-Ab12Cd"}));
}

// A PDF's conversion folder in the private folder carries the process id,
// and the folders that killed runs left there are removed; a live run's,
// which holds its lock, stays.
TEST_F(OutputTest, APDFConversionSweepsTheFoldersOfEndedRunsFromThePrivateFolder)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const TestSupport::LiveProcess live;
    ASSERT_GT(live.Id(), 0);
    const QString privateFolder = BarcodeOutput::PrivateTemporaryFolder();
    const QString stale =
        QDir(privateFolder).filePath("pdf-" + QString::number(TestSupport::UnusedProcessId()) + "-Ab12Cd");
    const QString running = QDir(privateFolder).filePath("pdf-" + QString::number(live.Id()) + "-Ab12Cd");
    ASSERT_TRUE(QDir().mkpath(stale));
    ASSERT_TRUE(QDir().mkpath(running));
    Write(stale + "/barcode.ps", "%!PS partial");
    const QByteArray lock = QFile::encodeName(running + "/" + BarcodeOutput::WorkFolderLock);
    Write(QFile::decodeName(lock), "");
    const TestSupport::LockHolder holder(lock);
    ASSERT_TRUE(holder.Held());
    const QString pdf = BarcodeOutput::SaveTempPDF(Layer(QStringLiteral("SWEPT")), mDir.path());
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(RenderAndDecode(pdf).text, QStringLiteral("SWEPT"));
    EXPECT_EQ(Entries(privateFolder), QStringList{QFileInfo(running).fileName()});
}

// The writers' save goes through a link to its target and keeps the mode of
// the file it replaces; a folder, FIFO, socket or device is refused untouched.
// The target lies in a folder beside the link's, on the same file system.
TEST_F(OutputTest, ASaveWritesThroughLinksKeepsTheModeAndRefusesSpecialFiles)
{
    const QString elsewhere = Path("elsewhere");
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    const QString target = QDir(elsewhere).filePath("target.eps");
    Write(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0604), 0);
    const QString link = Path("label.eps");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(BarcodeOutput::Support::ReplacedFile(link), QFile::encodeName(target));
    BarcodeOutput::Support::WriteReplacing(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);

    // A finished file moved into place likewise.
    const QString finished = Path("finished.eps");
    Write(finished, "moved");
    BarcodeOutput::Support::MoveReplacing(finished, link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(target), "moved");
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_FALSE(QFileInfo::exists(finished));

    const QString fifo = Path("fifo.eps");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = Path("device.eps");
    ASSERT_TRUE(QFile::link("/dev/null", device));
    const QString loop = Path("loop.eps");
    ASSERT_TRUE(QFile::link(loop, loop));
    const struct {
        QString path;
        QString reason;
    } refused[] = {
        {fifo, "it is a FIFO, not a regular file"},
        {device, "it is a device, not a regular file"},
        {mDir.path(), "it is a folder, not a regular file"},
        {loop, "its links lead to no file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            BarcodeOutput::Support::WriteReplacing(c.path, "new");
            ADD_FAILURE() << "written";
        } catch (const Platform::IOException& e) {
            EXPECT_TRUE(e.Message().contains(c.reason)) << e.Message().toStdString();
        }
        Write(finished, "moved");
        EXPECT_THROW(BarcodeOutput::Support::MoveReplacing(finished, c.path), Platform::IOException);
    }
    EXPECT_EQ(QFileInfo(fifo).isFile(), false);
    struct stat fifoInfo {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &fifoInfo), 0);
    EXPECT_TRUE(S_ISFIFO(fifoInfo.st_mode));
    EXPECT_TRUE(QFileInfo(device).isSymLink());
    EXPECT_EQ(QFileInfo(device).symLinkTarget(), "/dev/null");
}

// A save through a link writes the file the link leads to by its bytes,
// whether or not they are UTF-8, and never the look-alike its text would
// name (each sequence that is no UTF-8 read as U+FFFD), which keeps its
// bytes or stays absent. Beside it a target in UTF-8.
TEST_F(OutputTest, ASaveThroughALinkWritesItsTargetByItsBytes)
{
    const QByteArray folder = QFile::encodeName(mDir.path()) + '/';
    const struct {
        QByteArray target;
        bool lookAlikeThere;
    } cases[] = {{"m\xFF.eps", true}, {"m\xFF.eps", false}, {"m\xC0\x80.eps", true}, {"m\xC3\xA9.eps", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toHex().toStdString());
        const QByteArray target = folder + c.target;
        const QString lookAlike = QFile::decodeName(target);
        const bool utf8 = QFile::encodeName(lookAlike) == target;
        if (c.lookAlikeThere) Write(lookAlike, "look-alike");
        const QString link = Path("label.eps");
        ASSERT_EQ(::symlink(c.target.constData(), QFile::encodeName(link).constData()), 0);
        BarcodeOutput::Support::WriteReplacing(link, "new");
        QFile written;
        const int fd = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << "the target was not written";
        ASSERT_TRUE(written.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        EXPECT_EQ(written.readAll(), "new");
        if (!utf8) {
            EXPECT_EQ(QFileInfo::exists(lookAlike), c.lookAlikeThere);
            if (c.lookAlikeThere) {
                EXPECT_EQ(Read(lookAlike), "look-alike");
            }
        }
        for (const QByteArray& path : {target, QFile::encodeName(lookAlike), QFile::encodeName(link)})
            ::unlink(path.constData());
    }
}

// The application's save follows a link only where the system's guard for
// shared folders would: a link of another user in a sticky folder others can
// write to is refused, its target untouched, for each link of a chain; this
// user's link there, the folder owner's, and links in other folders are
// written through as before.
TEST_F(OutputTest, ASaveFollowsALinkInASharedFolderOnlyWhereTheSystemWould)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user to test with";
    const uid_t other = 65534;
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("root's.eps");
    const auto folder = [&](const QString& name, mode_t mode, uid_t owner) {
        const QString path = Path(name);
        EXPECT_TRUE(QDir().mkpath(path));
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    };
    const QString shared = folder("shared", 01777, 0);
    const QString theirs = folder("theirs", 01777, other);
    const QString open = folder("open", 0777, 0);
    const QString own = folder("own", 0755, 0);
    const auto link = [](const QString& path, const QString& to, uid_t owner) {
        EXPECT_TRUE(QFile::link(to, path));
        EXPECT_EQ(::lchown(QFile::encodeName(path).constData(), owner, owner), 0);
        return path;
    };
    const QString planted = link(shared + "/planted.eps", target, other);
    const struct {
        const char* what;
        QString path;
        QString refused; // the link named, empty when written through
    } cases[] = {
        {"another user's link in a sticky shared folder", planted, planted},
        {"a chain through another user's link there", link(own + "/chain.eps", planted, 0), planted},
        {"this user's link in a sticky shared folder", link(shared + "/mine.eps", target, 0), {}},
        {"the folder owner's link in a sticky shared folder", link(theirs + "/owner.eps", target, other), {}},
        {"another user's link in a shared folder that is not sticky", link(open + "/open.eps", target, other), {}},
        {"another user's link in this user's folder", link(own + "/given.eps", target, other), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(target, "root's own file");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
        ScriptedDialogsInUse scripted;
        scripted.dialogs->AnswerFile(c.path);
        const auto layer = Layer(QStringLiteral("LINKED"));
        if (!c.refused.isEmpty()) {
            try {
                BarcodeOutput::SaveEPS(layer, QStringLiteral("label"), QString());
                ADD_FAILURE() << "written";
            } catch (const Platform::IOException& e) {
                EXPECT_TRUE(e.Message().contains("the link " + Platform::PathInMessage(QFile::encodeName(c.refused))))
                    << e.Message().toStdString();
                EXPECT_EQ(e.ErrorNumber(), EACCES);
            }
            EXPECT_EQ(Read(target), "root's own file");
            // A picture's save says so in its message.
            scripted.dialogs->AnswerFile(c.path);
            EXPECT_FALSE(BarcodeOutput::SavePNG(layer, QStringLiteral("label"), QString()));
            ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
            EXPECT_TRUE(scripted.dialogs->Messages()[0].Message.startsWith(
                "Cannot save file\n\nUnable to write to PNG file: the link " +
                Platform::PathInMessage(QFile::encodeName(c.refused)) + " belongs to another user"))
                << scripted.dialogs->Messages()[0].Message.toStdString();
            EXPECT_EQ(Read(target), "root's own file");
        } else {
            EXPECT_TRUE(BarcodeOutput::SaveEPS(layer, QStringLiteral("label"), QString()));
            EXPECT_EQ(RenderAndDecode(target).text, QStringLiteral("LINKED"));
        }
        EXPECT_TRUE(QFileInfo(c.path).isSymLink());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(Entries(elsewhere.path()), QStringList{QFileInfo(target).fileName()}) << "nothing beside it";
    }
}

// A path whose folder cannot be read is refused with the system's reason and
// its error number, whatever links lie there; a folder reached through a link
// of this user's is written as before.
TEST_F(OutputTest, AFolderThatCannotBeReadGivesTheSystemsReason)
{
    Write(Path("file.eps"), "a file, not a folder");
    ASSERT_TRUE(QFile::link(Path("loop"), Path("loop")));
    ASSERT_TRUE(QDir().mkpath(Path("real")));
    ASSERT_TRUE(QFile::link(Path("real"), Path("linked")));
    const struct {
        const char* what;
        QString path;
        int error; // 0: written
    } cases[] = {
        {"a file as its folder", Path("file.eps/label.eps"), ENOTDIR},
        {"a folder that is a loop of links", Path("loop/label.eps"), ELOOP},
        {"a folder reached through a link", Path("linked/label.eps"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            BarcodeOutput::Support::WriteReplacing(c.path, "new");
            EXPECT_EQ(c.error, 0) << "written";
            EXPECT_EQ(Read(Path("real/label.eps")), "new");
        } catch (const Platform::IOException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot write %1: %2")
                                       .arg(Platform::PathInMessage(QFile::encodeName(c.path)),
                                            QString::fromLocal8Bit(std::strerror(c.error))));
            EXPECT_EQ(e.ErrorNumber(), c.error);
        }
    }
    EXPECT_EQ(Read(Path("file.eps")), "a file, not a folder");
}

// A new file takes its mode only from the regular file it replaces, never
// through a link: while another user exchanges the name, in a sticky folder
// others can write to, between a file of theirs (0640) and their link to
// root's file (0600), each save either replaces their file, taking its mode
// (or a new file's own, where the link was back by then), or refuses the
// link; none takes root's mode or touches root's file.
TEST_F(OutputTest, ANewFileNeverTakesTheModeOfAFileBehindALinkPutInItsPlace)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user to test with";
    const uid_t other = 65534;
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("root's.eps");
    Write(target, "root's own file");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    const QString shared = Path("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QByteArray name = QFile::encodeName(shared + "/label.eps");
    const QByteArray spare = QFile::encodeName(shared + "/spare");
    // Their file at the name and their link beside it.
    const auto plant = [&] {
        ::unlink(name.constData());
        ::unlink(spare.constData());
        Write(QFile::decodeName(name), "theirs");
        ASSERT_EQ(::chmod(name.constData(), 0640), 0);
        ASSERT_EQ(::chown(name.constData(), other, other), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), spare.constData()), 0);
        ASSERT_EQ(::lchown(spare.constData(), other, other), 0);
    };
    plant();
    if (::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, spare.constData(), RENAME_EXCHANGE) != 0) {
        GTEST_SKIP() << "the file system cannot exchange two names: " << std::strerror(errno);
    }
    // The exchanger runs while a save is made and holds still while it is checked.
    std::mutex mutex;
    std::condition_variable changed;
    bool running = true;
    bool holding = false;
    bool done = false;
    std::thread exchanger([&] {
        std::unique_lock lock(mutex);
        while (!done) {
            if (!running) {
                holding = true;
                changed.notify_all();
                changed.wait(lock, [&] { return running || done; });
                holding = false;
                continue;
            }
            lock.unlock();
            ::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, spare.constData(), RENAME_EXCHANGE);
            lock.lock();
        }
    });
    // The mode of a file that replaces none.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t fresh = 0666 & ~mask;
    int written = 0;
    int refused = 0;
    for (int i = 0; i < 400; ++i) {
        try {
            BarcodeOutput::Support::WriteReplacing(QFile::decodeName(name), "new");
            ++written;
        } catch (const Platform::IOException& e) {
            EXPECT_EQ(e.ErrorNumber(), EACCES) << e.Message().toStdString();
            ++refused;
        }
        std::unique_lock lock(mutex);
        running = false;
        changed.wait(lock, [&] { return holding; });
        for (const QByteArray& path : {name, spare}) {
            struct stat info {};
            if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
                Read(QFile::decodeName(path)) == "new") {
                const mode_t mode = info.st_mode & 07777;
                EXPECT_TRUE(mode == 0640u || mode == fresh) << "save " << i << ": " << std::oct << mode;
            }
        }
        plant();
        running = true;
        changed.notify_all();
    }
    {
        std::unique_lock lock(mutex);
        done = true;
        changed.notify_all();
    }
    exchanger.join();
    EXPECT_GT(written, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(Read(target), "root's own file");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// The sweep stays on the stale folder's own mount: a folder of another place
// bind-mounted inside (the same file system, so the same device) is never
// entered, and it and the folders above it stay; the rest goes. The mounts
// and the sweep are made by this program started again for the test below,
// a process of its own in a private mount namespace, so that the mounts are
// seen nowhere else.
TEST(WorkFolders, AMountInsideAStaleFolderIsNotEntered)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can mount a folder to test with";
    const QString ended = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(ended, "0");
    QTemporaryDir dir;
    QTemporaryDir mounted;
    ASSERT_TRUE(QDir().mkpath(mounted.filePath("kept")));
    for (const QString name : {"file", "kept/file"}) {
        QFile file(mounted.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("behind the mount: " + name.toUtf8());
    }
    const QStringList before = Tree(mounted.path());
    ASSERT_EQ(before.size(), 3);
    const QString stale = dir.filePath(".tessaly-render-" + ended + "-Mount1");
    const QString inner = stale + "/inner/deeper";
    ASSERT_TRUE(QDir().mkpath(inner + "/mount"));
    ASSERT_TRUE(QDir().mkpath(stale + "/other"));
    for (const QString& name : {stale + "/inner/page.ps", stale + "/other/page.ps"}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A stale folder that is itself a mount point is left whole too.
    const QString mountedStale = dir.filePath(".tessaly-render-" + ended + "-Mount2");
    ASSERT_TRUE(QDir().mkpath(mountedStale));

    QProcess child;
    QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
    environment.insert(QStringLiteral("TESSALY_MOUNT_SWEEP"), dir.path());
    environment.insert(QStringLiteral("TESSALY_MOUNT_SOURCE"), mounted.path());
    environment.insert(QStringLiteral("TESSALY_MOUNT_POINTS"), inner + "/mount\n" + mountedStale);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WorkFolders.ASweepInAMountNamespaceOfItsOwn")});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the child ends";
    const QString output = QString::fromLocal8Bit(child.readAll());
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    if (output.contains(QLatin1String("refused: "))) {
        GTEST_SKIP() << "the system refuses a mount namespace of our own: " << output.toStdString();
    }
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("swept\n"))) << output.toStdString();
    EXPECT_EQ(Tree(mounted.path()), before);
    // The mount point and the folders above it could not be emptied; the rest went.
    EXPECT_EQ(Tree(stale), (QStringList{"inner/", "inner/deeper/", "inner/deeper/mount/"}));
    EXPECT_TRUE(QFileInfo(mountedStale).isDir());
}

// The test above in its child: mounts the source on each mount point in a
// mount namespace of its own, sweeps the folder and finds the source's files
// still behind both mounts. Skipped when not started by it.
TEST(WorkFolders, ASweepInAMountNamespaceOfItsOwn)
{
    const QString folder = qEnvironmentVariable("TESSALY_MOUNT_SWEEP");
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as the child of AMountInsideAStaleFolderIsNotEntered";
    const QByteArray source = QFile::encodeName(qEnvironmentVariable("TESSALY_MOUNT_SOURCE"));
    const QStringList points = qEnvironmentVariable("TESSALY_MOUNT_POINTS").split(QLatin1Char('\n'));
    ASSERT_EQ(points.size(), 2);
    // The calling thread takes the namespace; the sweep below runs on it.
    // The test above reads "refused: " for a system that refuses the namespace.
    if (::unshare(CLONE_NEWNS) != 0) {
        if (errno == EPERM) {
            std::printf("refused: unshare: %s\n", std::strerror(errno));
            GTEST_SKIP() << "unshare: " << std::strerror(errno);
        }
        FAIL() << "unshare: " << std::strerror(errno);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        if (errno == EPERM) {
            std::printf("refused: private mounts: %s\n", std::strerror(errno));
            GTEST_SKIP() << "private mounts: " << std::strerror(errno);
        }
        FAIL() << "private mounts: " << std::strerror(errno);
    }
    for (const QString& point : points) {
        ASSERT_EQ(::mount(source.constData(), QFile::encodeName(point).constData(), nullptr, MS_BIND, nullptr), 0)
            << point.toStdString() << ": " << std::strerror(errno);
    }
    BarcodeOutput::RemoveStaleWorkFolders(folder, ".tessaly-render-");
    for (const QString& point : points) {
        EXPECT_TRUE(QFileInfo::exists(point + "/kept/file")) << point.toStdString();
    }
    std::printf("swept\n");
    std::fflush(stdout);
}

namespace {

QStringList gLeftoverLines;

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void CatchLeftoverLines(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) == QLatin1String("tessaly.output.leftovers")) gLeftoverLines << message;
}

// The lines the folder's one sweep names leftovers by, locks failing or not.
QStringList SweepLines(const QString& folder, bool locksFail)
{
    gLeftoverLines.clear();
    BarcodeOutput::FileSystemCalls calls;
    if (locksFail) calls.lock = [](int) { return ENOLCK; };
    const QtMessageHandler previous = qInstallMessageHandler(CatchLeftoverLines);
    BarcodeOutput::RemoveLeftovers(folder, calls);
    qInstallMessageHandler(previous);
    return gLeftoverLines;
}

} // namespace

// A live run removes its work folder as its writer ends: it lets go of its
// lock, removes what the folder holds (its lock among them) and the folder.
// Another run's sweep that comes at any step between puts no file in it, so
// that the run's removal ends it: nothing is left, and no later sweep names
// anything, whether locks work or fail there, whether the run's process lives
// here or elsewhere (its number here an ended one's). Only while its lock is
// there, where locks fail, does a sweep name the folder as one it cannot tell.
TEST(WorkFolders, ALiveRunsRemovalOfItsFolderEndsItWhereverASweepComesBetween)
{
    const TestSupport::LiveProcess live;
    ASSERT_GT(live.Id(), 0);
    const qint64 ended = TestSupport::UnusedProcessId();
    ASSERT_GT(ended, 0);
    // The steps of the run's removal, each done before the sweep at that step.
    enum class Step { LockHeld, LockLetGo, LockRemoved, Emptied };
    const struct {
        const char* what;
        Step step;
    } steps[] = {
        {"its lock held", Step::LockHeld},
        {"its lock let go", Step::LockLetGo},
        {"its lock removed, the rest still there", Step::LockRemoved},
        {"emptied, the folder still there", Step::Emptied},
    };
    for (const auto& s : steps)
        for (const bool locksFail : {false, true})
            for (const qint64 named : {live.Id(), ended}) {
                SCOPED_TRACE(std::string(s.what) + (locksFail ? ", locks failing" : ", locks working") +
                             (named == live.Id() ? ", its process here" : ", its process elsewhere"));
                QTemporaryDir dir;
                const QString folder =
                    dir.filePath(BarcodeOutput::RenderFolderPrefix + QString::number(named) + "-Ab12Cd");
                ASSERT_TRUE(QDir().mkpath(folder));
                const QByteArray bytes = QFile::encodeName(folder);
                const BarcodeOutput::Descriptor opened(::open(bytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                ASSERT_GE(opened.Get(), 0);
                int lock = BarcodeOutput::MakeLocked(opened.Get(), BarcodeOutput::WorkFolderLock, 0600);
                ASSERT_GE(lock, 0);
                WriteFile(folder + "/" + BarcodeOutput::WorkFolderClaim, {}); // emptied: its file is whole
                WriteFile(folder + "/part.png", "part");
                WriteFile(dir.filePath("out.png"), "whole");
                const QStringList held = {BarcodeOutput::WorkFolderClaim, BarcodeOutput::WorkFolderLock, "part.png"};
                // The run's removal, from the step given on.
                const auto removeFrom = [&](Step from) {
                    if (from <= Step::LockHeld && lock >= 0) {
                        BarcodeOutput::CloseLocked(lock);
                        lock = -1;
                    }
                    if (from <= Step::LockLetGo) ::unlinkat(opened.Get(), BarcodeOutput::WorkFolderLock, 0);
                    if (from <= Step::LockRemoved) {
                        for (const QString& name : held) {
                            ::unlinkat(opened.Get(), QFile::encodeName(name).constData(), 0);
                        }
                    }
                    return ::rmdir(bytes.constData()) == 0 ? 0 : errno;
                };
                const Step before[] = {Step::LockHeld, Step::LockLetGo, Step::LockRemoved, Step::Emptied};
                for (const Step done : before) {
                    if (done == s.step) break;
                    if (done == Step::LockHeld) {
                        BarcodeOutput::CloseLocked(lock);
                        lock = -1;
                    } else if (done == Step::LockLetGo) {
                        ASSERT_EQ(::unlinkat(opened.Get(), BarcodeOutput::WorkFolderLock, 0), 0);
                    } else if (done == Step::LockRemoved) {
                        for (const QString& name : held)
                            ::unlinkat(opened.Get(), QFile::encodeName(name).constData(), 0);
                    }
                }
                const QStringList lines = SweepLines(dir.path(), locksFail);
                const bool lockThere = s.step == Step::LockHeld || s.step == Step::LockLetGo;
                EXPECT_EQ(lines.size(), locksFail && lockThere ? 1 : 0) << lines.join(u'\n').toStdString();
                struct stat made {};
                if (!lockThere) {
                    EXPECT_NE(::fstatat(opened.Get(), BarcodeOutput::WorkFolderLock, &made, AT_SYMLINK_NOFOLLOW), 0)
                        << "the sweep made a lock";
                }
                // The run ends its removal: the folder goes with it, or went with the sweep.
                const int removal = removeFrom(s.step);
                EXPECT_TRUE(removal == 0 || removal == ENOENT) << std::strerror(removal);
                EXPECT_EQ(Entries(dir.path()), QStringList{"out.png"});
                EXPECT_EQ(ReadFile(dir.filePath("out.png")), "whole");
                EXPECT_EQ(SweepLines(dir.path(), locksFail), QStringList());
                if (lock >= 0) BarcodeOutput::CloseLocked(lock);
            }
}
