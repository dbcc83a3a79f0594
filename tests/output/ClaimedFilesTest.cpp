// What the one sweep does with the file a killed writer's claim names: the
// application's save, killed as it writes a file in place on a file system
// that renames nothing (the preloaded library), leaves the file and its
// claim; the file is then taken to each state it can reach, and the next
// sweep removes it only while it is what the save left. What the sweep does
// with every name a claim can hold, whoever made what stands there, as the
// machine fails at the judging or not. And what the sweep does where locks
// are taken whoever holds them.

#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/ReplacingFiles.h"
#include "platform/WorkFolders.h"
#include "platform/WriterFiles.h"
#include "support/LockHolder.h"
#include "support/PreloadedMounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <random>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifdef TESSALY_NO_RENAME_SHIM

namespace {

using TestSupport::Entries;
using TestSupport::Read;

// The bytes the save writes.
QByteArray SavedBytes()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < (3 << 19); ++i) bytes += "saved line " + QByteArray::number(i) + '\n';
    return bytes;
}

// A file of the user's, of the size given: bytes the save never writes.
QByteArray UserBytes(qsizetype size)
{
    QByteArray bytes(size, 'u');
    for (qsizetype i = 0; i < size; i += 7) bytes[i] = 'U';
    return bytes;
}

// The parts of this program's children: the save of
// TheNextSweepRemovesAClaimedFile..., written whole or moved from a finished
// file, and the sweep of a folder, or of each folder in it.
enum Part { kSave = 0, kMove = 1, kSweep = 2, kSweepEach = 3 };

// A save of SavedBytes() to path in a child on a mount that renames nothing,
// killed at the point of its write in place (see tests/shims/NoRename.cpp):
// whether it was killed. Killed between two buffers, the save is a move of
// a finished file, copied a buffer at a time.
bool SaveKilledAt(const QString& path, const char* point)
{
    QProcessEnvironment environment = TestSupport::MountEnvironment("rename");
    environment.insert(QStringLiteral("TESSALY_TEST_KILL_AT"), QString::fromLatin1(point));
    environment.insert(QStringLiteral("TESSALY_TEST_KILL_NAME"), QFileInfo(path).fileName());
    TestSupport::TestChild child(std::strcmp(point, "buffered") == 0 ? kMove : kSave, path, {}, environment);
    const int status = child.Wait();
    return status != -1 && WIFSIGNALED(status);
}

// In the child of a save: the save of SavedBytes() to the part's path.
void SaveInChild(const TestSupport::ChildPart& part)
{
    const QString& path = part.folder;
    try {
        if (part.part == kMove) {
            // Finished beside the folder, on its file system.
            const QString finished = QFileInfo(path).absolutePath() + "/../finished.eps";
            QFile file(finished);
            if (!file.open(QIODevice::WriteOnly) || file.write(SavedBytes()) != SavedBytes().size()) return;
            file.close();
            BarcodeOutput::Support::MoveReplacing(finished, path);
        } else {
            BarcodeOutput::Support::WriteReplacing(path, SavedBytes());
        }
    } catch (const Platform::IOException& e) {
        std::printf("error: %s\n", e.Message().toUtf8().constData());
    }
}

// The claim the killed save left in its work folder in folder; empty for none.
QString ClaimIn(const QString& folder)
{
    for (const QString& name : Entries(folder)) {
        if (name.startsWith(QLatin1String(BarcodeOutput::SaveFolderPrefix)))
            return folder + '/' + name + '/' + BarcodeOutput::WorkFolderClaim;
    }
    return {};
}

// Gives the claim at path the identity fields given in place of its own
// first two (device and inode), keeping what follows them unless told.
bool Reclaim(const QString& path, const QByteArray& device, const QByteArray& inode, bool rest)
{
    const QByteArray bytes = Read(path);
    const qsizetype nameEnd = bytes.indexOf('\0');
    const qsizetype end = bytes.indexOf('\0', nameEnd + 1);
    if (nameEnd <= 0 || end <= nameEnd) return false;
    QList<QByteArray> fields = bytes.mid(nameEnd + 1, end - nameEnd - 1).split(':');
    if (fields.size() < 2) return false;
    fields[0] = device;
    fields[1] = inode;
    if (!rest) fields = fields.mid(0, 2);
    QFile claim(path);
    const QByteArray changed = bytes.left(nameEnd + 1) + fields.join(':') + '\0';
    return claim.open(QIODevice::WriteOnly | QIODevice::Truncate) && claim.write(changed) == changed.size();
}

bool WriteFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

QStringList gLeftoverLines;

void CatchLeftoverLines(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) == QLatin1String("tessaly.output.leftovers")) gLeftoverLines << message;
}

// Where the child's lines go, and the folder they are of (empty for one).
int gReportTo = -1;
QByteArray gReportedFolder;

void ReportLeftoverLine(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) != QLatin1String("tessaly.output.leftovers")) return;
    const QByteArray line =
        (gReportedFolder.isEmpty() ? QByteArray() : gReportedFolder + '\t') + message.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(gReportTo, line.constData(), std::size_t(line.size()));
}

// In a child of the sweep: the one sweep of the part's folder, or of each
// folder in it in the order of their names, every line it says written to
// the descriptor given (each after the name of its folder and a tab).
void SweepInChild(const TestSupport::ChildPart& part)
{
    if (part.descriptors.size() != 1) return;
    gReportTo = part.descriptors[0];
    qInstallMessageHandler(ReportLeftoverLine);
    if (part.part == kSweep) {
        BarcodeOutput::RemoveLeftovers(part.folder);
        return;
    }
    for (const QString& name : QDir(part.folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        gReportedFolder = QFile::encodeName(name);
        BarcodeOutput::RemoveLeftovers(part.folder + '/' + name);
    }
}

// Runs this test's child part, where this process is one: whether it is.
bool RunChildPart()
{
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if (part.part < 0) return false;
    if (part.part == kSave || part.part == kMove) SaveInChild(part);
    if (part.part == kSweep || part.part == kSweepEach) SweepInChild(part);
    return true;
}

// The one sweep of folder (each folder in it, where asked) in a child on
// the mount: what it said, or "no sweep".
QString SweptInChild(const QString& folder, const char* mount, bool each = false)
{
    QTemporaryDir reports;
    if (!reports.isValid()) return QStringLiteral("no sweep");
    const QString report = reports.filePath(QStringLiteral("said"));
    const int fd = ::open(QFile::encodeName(report).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return QStringLiteral("no sweep");
    int status = -1;
    {
        TestSupport::TestChild child(each ? kSweepEach : kSweep, folder, {fd}, TestSupport::MountEnvironment(mount));
        ::close(fd);
        status = child.Wait();
    }
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return QStringLiteral("no sweep");
    return QString::fromUtf8(Read(report));
}

// What becomes of the file the killed save left, before the next sweep.
enum class Change {
    None,
    MadeEmpty,
    Appended,
    Cut,
    CopiedOnto,
    CopiedOntoAlike,
    MadeAgain,
    OldClaim,
    Renamed,
    RenamedAndMadeAgain,
    Linked,
    Removed,
    FolderRenamed,
    RemovalRefused,
};

struct Case {
    const char* what;
    const char* point; // where the save was killed
    Change change;
    bool named; // the file kept, named as one a killed writer may have left
};

const Case kCases[] = {
    {"left as it was killed before its create returned, its claim recording no file", "created", Change::None, true},
    {"nothing at its name once killed before its create", "named", Change::None, false},
    {"the user's own empty file made at its name once killed before its create", "named", Change::MadeEmpty, true},
    {"the user's own file made at its name once killed before its create", "named", Change::CopiedOnto, true},
    {"left as it was killed before its first byte", "filling", Change::None, false},
    {"left as it was killed between two buffers", "buffered", Change::None, false},
    {"left as it was killed as it synced, every byte in", "synced", Change::None, false},
    {"left as it was killed within its one write", "torn", Change::None, true},
    {"made again by the user once killed before its create returned", "created", Change::CopiedOnto, true},
    {"copied onto once killed before its first byte", "filling", Change::CopiedOnto, true},
    {"written further", "synced", Change::Appended, true},
    {"cut", "synced", Change::Cut, true},
    {"copied onto (cp: the same file, other bytes of its size)", "synced", Change::CopiedOnto, true},
    {"copied onto with the same bytes", "synced", Change::CopiedOntoAlike, true},
    {"removed and another file given its number", "synced", Change::MadeAgain, true},
    {"claimed by an older build, by number alone", "synced", Change::OldClaim, true},
    {"renamed", "synced", Change::Renamed, false},
    {"renamed, a file of the user's made under its name", "synced", Change::RenamedAndMadeAgain, false},
    {"given a second name", "synced", Change::Linked, true},
    {"removed", "synced", Change::Removed, false},
    {"its folder renamed", "synced", Change::FolderRenamed, false},
    {"its removal refused (a read-only folder), then let be", "synced", Change::RemovalRefused, true},
};

} // namespace

// Every state the file a killed save claimed can reach: the next sweep
// removes it, with the save's work folder, only while it is what the save
// left (its identity, size and times as the claim recorded them); every
// other file is kept byte for byte, and the work folder goes all the same.
// The file the save made, kept so, is named once in the log, and so is any
// file at the name of a claim that records none: one the save may never
// have made (killed before its create, the user's own file made since).
// Where the file cannot be removed, its claim stays for the next sweep.
TEST(ClaimedFiles, TheNextSweepRemovesAClaimedFileOnlyAsItsKilledWriterLeftIt)
{
    if (RunChildPart()) return;
    const QByteArray saved = SavedBytes();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QString folder = dir.filePath("in");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/x.eps";
        ASSERT_TRUE(SaveKilledAt(path, c.point));
        const QString claim = ClaimIn(folder);
        ASSERT_FALSE(claim.isEmpty()) << Entries(folder).join(' ').toStdString();
        const QByteArray left = Read(path);
        ASSERT_TRUE(left == (std::strcmp(c.point, "synced") == 0     ? saved
                             : std::strcmp(c.point, "buffered") == 0 ? saved.left(1 << 20)
                             : std::strcmp(c.point, "torn") == 0     ? saved.left(saved.size() / 2)
                                                                     : QByteArray()));
        // Killed once its claim held the name, before it made the file.
        ASSERT_EQ(QFileInfo::exists(path), std::strcmp(c.point, "named") != 0);
        TestSupport::PassChangeTime(path);

        // The files the sweep is to keep, with their bytes.
        std::map<QString, QByteArray> kept;
        const QByteArray user = UserBytes(left.isEmpty() ? 4096 : left.size());
        BarcodeOutput::FileSystemCalls calls;
        // Cut by its kill within a write: not what its claim records.
        if (c.change == Change::None && c.named) kept["x.eps"] = left;
        switch (c.change) {
        case Change::None:
        case Change::FolderRenamed: break;
        case Change::MadeEmpty:
            ASSERT_TRUE(WriteFile(path, {}));
            kept["x.eps"] = {};
            break;
        case Change::Appended:
            ASSERT_TRUE(WriteFile(path, "more", QIODevice::Append));
            kept["x.eps"] = left + "more";
            break;
        case Change::Cut:
            ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), left.size() / 2), 0);
            kept["x.eps"] = left.left(left.size() / 2);
            break;
        case Change::CopiedOnto:
        case Change::CopiedOntoAlike: {
            const QByteArray bytes = c.change == Change::CopiedOnto ? user : left;
            ASSERT_TRUE(WriteFile(path, bytes, QIODevice::WriteOnly | QIODevice::Truncate));
            kept["x.eps"] = bytes;
            break;
        }
        case Change::MadeAgain: {
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(WriteFile(path, user));
            struct stat made {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &made), 0);
            // The number the file system hands back, as ext4 does within a few tries.
            ASSERT_TRUE(Reclaim(claim, QByteArray::number(quint64(made.st_dev)),
                                QByteArray::number(quint64(made.st_ino)), true));
            kept["x.eps"] = user;
            break;
        }
        case Change::OldClaim: {
            struct stat made {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &made), 0);
            ASSERT_TRUE(Reclaim(claim, QByteArray::number(quint64(made.st_dev)),
                                QByteArray::number(quint64(made.st_ino)), false));
            kept["x.eps"] = left;
            break;
        }
        case Change::Renamed:
        case Change::RenamedAndMadeAgain:
            ASSERT_TRUE(QFile::rename(path, folder + "/moved.eps"));
            kept["moved.eps"] = left;
            if (c.change == Change::RenamedAndMadeAgain) {
                ASSERT_TRUE(WriteFile(path, user));
                kept["x.eps"] = user;
            }
            break;
        case Change::Linked:
            ASSERT_EQ(
                ::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "/linked.eps").constData()), 0);
            kept["x.eps"] = left;
            kept["linked.eps"] = left;
            break;
        case Change::Removed: ASSERT_TRUE(QFile::remove(path)); break;
        case Change::RemovalRefused: calls.removeLeft = [](int, const QByteArray&) { return EROFS; }; break;
        }
        gLeftoverLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(CatchLeftoverLines);
        if (c.change == Change::FolderRenamed) {
            const QString moved = dir.filePath("moved");
            ASSERT_TRUE(QDir().rename(folder, moved));
            // The folder of the old name, gone: nothing to sweep there.
            BarcodeOutput::RemoveLeftovers(folder);
            EXPECT_FALSE(QFileInfo::exists(folder));
            folder = moved;
        }

        BarcodeOutput::RemoveLeftovers(folder, calls);
        if (c.change == Change::RemovalRefused) {
            // Kept, and still claimed: the next sweep that can removes it.
            EXPECT_TRUE(Read(path) == left);
            EXPECT_TRUE(QFileInfo::exists(claim));
            BarcodeOutput::RemoveLeftovers(folder);
        }
        qInstallMessageHandler(previous);
        // Told once, by the file's own name.
        const QString named = "Kept " + Platform::PathInMessage(QFile::encodeName(path)) + ": ";
        EXPECT_EQ(gLeftoverLines.size(), c.named ? 1 : 0) << gLeftoverLines.join('\n').toStdString();
        if (c.named && !gLeftoverLines.isEmpty()) {
            EXPECT_TRUE(gLeftoverLines[0].startsWith(named)) << gLeftoverLines[0].toStdString();
        }
        QStringList names;
        for (const auto& [name, bytes] : kept) {
            names << name;
            EXPECT_TRUE(Read(folder + '/' + name) == bytes) << name.toStdString() << " not kept whole";
        }
        names.sort();
        EXPECT_EQ(Entries(folder), names);
    }
}

namespace {

// A leftover of a writer's beside a user's files, its lock held by a live
// writer elsewhere where asked: the files it is made of, and the one whose
// lock tells.
struct Leftover {
    const char* what;
    QString name;   // in the folder swept: what the sweep names
    QString locked; // the file whose lock its writer holds
    bool live;
};

} // namespace

// Where a lock is taken whoever holds it (a file system whose locks are local
// no-ops), no lock tells a gone writer from a live one: the sweep keeps
// every leftover, a live writer's and a gone one's alike, byte for byte, and
// names each, as where locks fail. Where locks exclude, the same sweep keeps
// the live writers' work, unnamed, and removes the rest.
TEST(ClaimedFiles, WhereLocksExcludeNoOneTheSweepRemovesNothingAndNamesEachLeftover)
{
    if (RunChildPart()) return;
    const QString pid = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(pid, "0");
    for (const char* mount : {"lock-no-op", "rename"}) {
        SCOPED_TRACE(mount);
        const bool noOp = std::strcmp(mount, "lock-no-op") == 0;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path();
        std::map<QString, QByteArray> files;
        const auto make = [&](const QString& name, const QByteArray& bytes) {
            ASSERT_TRUE(WriteFile(folder + '/' + name, bytes));
            files[name] = bytes;
        };
        make("user.eps", "the user's");
        // A claim naming the file of its name, as that file is.
        const auto claimOf = [&](const QString& claimed) {
            struct stat info {};
            EXPECT_EQ(::stat(QFile::encodeName(folder + '/' + claimed).constData(), &info), 0);
            return BarcodeOutput::ClaimOf(QFile::encodeName(claimed)) + BarcodeOutput::ClaimIdentity(info) + '\0';
        };
        std::vector<Leftover> leftovers;
        for (const bool live : {true, false}) {
            const QString tag = live ? "1" : "2";
            const QString part = ".tessaly-" + pid + "-" + tag + "-k3f9.part";
            make(part, "half a part");
            leftovers.push_back({"a part", part, part, live});
            make("b" + tag + ".png", "a batch's file");
            const QString claim = ".tessaly-" + pid + "-" + tag + "-q7.claim";
            make(claim, claimOf("b" + tag + ".png"));
            leftovers.push_back({"a claim", claim, claim, live});
            for (const char* prefix : {BarcodeOutput::RenderFolderPrefix, BarcodeOutput::SaveFolderPrefix}) {
                const QString work = QString::fromLatin1(prefix) + pid + "-Ab12C" + tag;
                ASSERT_TRUE(QDir(folder).mkdir(work));
                make(work + '/' + BarcodeOutput::WorkFolderLock, "");
                const QString claimed = QString::fromLatin1(prefix).mid(9, 4) + tag + ".png";
                make(claimed, "a tool's or save's file");
                make(work + '/' + BarcodeOutput::WorkFolderClaim, claimOf(claimed));
                leftovers.push_back({"a work folder", work, work + '/' + BarcodeOutput::WorkFolderLock, live});
            }
            // A work folder yet to get its lock, held by its stand-in.
            const QString bare = QString::fromLatin1(BarcodeOutput::RenderFolderPrefix) + pid + "-Ef56G" + tag;
            ASSERT_TRUE(QDir(folder).mkdir(bare));
            const QString standIn = bare + ".lock";
            make(standIn, "");
            leftovers.push_back({"a stand-in", standIn, standIn, live});
            leftovers.push_back({"its folder", bare, standIn, live});
        }
        std::vector<std::unique_ptr<TestSupport::LockHolder>> holders;
        for (const Leftover& left : leftovers) {
            if (!left.live || left.what == std::string("its folder")) continue;
            holders.push_back(std::make_unique<TestSupport::LockHolder>(QFile::encodeName(folder + '/' + left.locked)));
            ASSERT_TRUE(holders.back()->Held()) << left.what;
        }
        const QStringList before = Entries(folder);

        const QString said = SweptInChild(folder, mount);
        for (const Leftover& left : leftovers) {
            SCOPED_TRACE(std::string(left.what) + (left.live ? ", live" : ", gone"));
            const bool kept = noOp || left.live;
            EXPECT_EQ(QFileInfo::exists(folder + '/' + left.name), kept);
            const QString named = Platform::PathInMessage(QFile::encodeName(folder + '/' + left.name));
            EXPECT_EQ(said.contains("Kept " + named) || said.contains("and " + named), noOp) << said.toStdString();
        }
        for (const auto& [name, bytes] : files) {
            const bool ofGone = !noOp && !name.startsWith("user") &&
                                (name.contains("-2-") || name.contains("2.png") || name.contains("-Ab12C2") ||
                                 name.contains("-Ef56G2"));
            if (ofGone) continue;
            EXPECT_TRUE(Read(folder + '/' + name) == bytes) << name.toStdString() << " not kept whole";
        }
        // The files the gone writers' claims name go with them.
        for (const char* claimed : {"b2.png", "rend2.png", "save2.png"}) {
            EXPECT_EQ(QFileInfo::exists(folder + '/' + claimed), noOp) << claimed;
        }
        if (noOp) {
            EXPECT_EQ(Entries(folder), before);
        }
    }
}

// A gone writer's leftover whose second lock cannot be asked, every
// descriptor taken as the sweep locks it, is kept and named with that
// reason, as where locks fail, not taken for gone; the next sweep, with
// descriptors to spare, removes it.
TEST(ClaimedFiles, ALeftoverWhoseSecondLockFindsNoDescriptorIsKeptAndNamedWithThatReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString part = ".tessaly-" + QString::number(TestSupport::UnusedProcessId()) + "-1-k3f9.part";
    const QString path = dir.filePath(part);
    ASSERT_TRUE(WriteFile(path, "half a part"));
    // Locks that fail, or no descriptor for the second lock: each told as itself.
    const auto line = [&path](int error) {
        return "Kept " + Platform::PathInMessage(QFile::encodeName(path)) +
               ": a killed writer may have left it unfinished, but " +
               (error == EMFILE ? QStringLiteral("no descriptor was left to judge it (")
                                : QStringLiteral("locks fail there (")) +
               QString::fromLocal8Bit(std::strerror(error)) + "), so whether its writer is gone cannot be told.";
    };
    gLeftoverLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CatchLeftoverLines);
    // Where locks fail, the same line: the line is written before any
    // descriptor runs short, as a sanitized build's checks need some.
    BarcodeOutput::FileSystemCalls failing;
    failing.lock = [](int) { return ENOLCK; };
    BarcodeOutput::RemoveLeftovers(dir.path(), failing);
    EXPECT_EQ(gLeftoverLines, QStringList{line(ENOLCK)});

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    std::vector<int> taken;
    BarcodeOutput::FileSystemCalls calls;
    calls.lock = [&](int fd) {
        const int locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        // No descriptor left above this one, and every one below it taken.
        rlimit lower = limit;
        lower.rlim_cur = rlim_t(fd) + 1;
        if (::setrlimit(RLIMIT_NOFILE, &lower) == 0) {
            for (int copy; (copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) >= 0;) taken.push_back(copy);
        }
        return locked;
    };
    gLeftoverLines.clear();
    BarcodeOutput::RemoveLeftovers(dir.path(), calls);
    qInstallMessageHandler(previous);
    for (const int fd : taken) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

    EXPECT_TRUE(Read(path) == "half a part");
    EXPECT_EQ(gLeftoverLines, QStringList{line(EMFILE)});
    BarcodeOutput::RemoveLeftovers(dir.path());
    EXPECT_EQ(Entries(dir.path()), QStringList{});
}

// A gone run's work folder whose claimed file finds no descriptor to be
// judged through, every one taken but the claim's as the sweep reads it, is
// kept, claim and file, and named with that reason, not taken for one that
// claims nothing; the next sweep, with descriptors to spare, removes both.
TEST(ClaimedFiles, AClaimedFileThatFindsNoDescriptorIsKeptWithItsClaimAndNamedWithThatReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString work = QString::fromLatin1(BarcodeOutput::RenderFolderPrefix) +
                         QString::number(TestSupport::UnusedProcessId()) + "-Ab12Cd";
    ASSERT_TRUE(QDir(dir.path()).mkdir(work));
    ASSERT_TRUE(WriteFile(dir.filePath(work + '/' + BarcodeOutput::WorkFolderLock), ""));
    ASSERT_TRUE(WriteFile(dir.filePath("x.png"), "half a file"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("x.png")).constData(), &info), 0);
    ASSERT_TRUE(WriteFile(dir.filePath(work + '/' + BarcodeOutput::WorkFolderClaim),
                          BarcodeOutput::ClaimOf("x.png") + BarcodeOutput::ClaimIdentity(info) + '\0'));

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Held below every descriptor the sweep opens, and let go as it locks.
    int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(spare, 0);
    BarcodeOutput::FileSystemCalls calls;
    calls.lock = [&](int fd) {
        const int locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        // No descriptor from the lock's up, and one below it, spare's: the
        // second lock's, then, the lock closed, the claim's.
        rlimit lower = limit;
        lower.rlim_cur = rlim_t(fd);
        if (spare >= 0 && ::setrlimit(RLIMIT_NOFILE, &lower) == 0) {
            ::close(spare);
            spare = -1;
        }
        return locked;
    };
    gLeftoverLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CatchLeftoverLines);
    BarcodeOutput::RemoveLeftovers(dir.path(), calls);
    qInstallMessageHandler(previous);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    ASSERT_EQ(spare, -1);

    EXPECT_TRUE(Read(dir.filePath("x.png")) == "half a file");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(work + '/' + BarcodeOutput::WorkFolderClaim)));
    ASSERT_EQ(gLeftoverLines.size(), 1) << gLeftoverLines.join('\n').toStdString();
    EXPECT_TRUE(gLeftoverLines[0].startsWith("Kept " + Platform::PathInMessage(QFile::encodeName(dir.filePath(work)))))
        << gLeftoverLines[0].toStdString();
    EXPECT_TRUE(gLeftoverLines[0].contains(QString::fromLocal8Bit(std::strerror(EMFILE))))
        << gLeftoverLines[0].toStdString();
    // The file by its own name, the failure as itself: the lock was taken.
    EXPECT_TRUE(gLeftoverLines[0].contains(Platform::PathInMessage(QFile::encodeName(dir.filePath("x.png")))))
        << gLeftoverLines[0].toStdString();
    EXPECT_TRUE(gLeftoverLines[0].contains("no descriptor")) << gLeftoverLines[0].toStdString();
    EXPECT_FALSE(gLeftoverLines[0].contains("locks fail")) << gLeftoverLines[0].toStdString();
    BarcodeOutput::RemoveLeftovers(dir.path());
    EXPECT_EQ(Entries(dir.path()), QStringList{});
}

// A gone writer's claim that cannot be read, its disk failing, is kept with
// the file it names and named with that reason, not taken for one that
// names nothing: a claim beside the user's files and one in a work folder.
// The next sweep that reads them removes them with their files.
TEST(ClaimedFiles, AClaimThatCannotBeReadIsKeptWithItsFileAndNamedWithThatReason)
{
    if (RunChildPart()) return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    const QString pid = QString::number(TestSupport::UnusedProcessId());
    const auto claimOf = [&](const QString& claimed) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(folder + '/' + claimed).constData(), &info), 0);
        return BarcodeOutput::ClaimOf(QFile::encodeName(claimed)) + BarcodeOutput::ClaimIdentity(info) + '\0';
    };
    ASSERT_TRUE(WriteFile(folder + "/user.eps", "the user's"));
    ASSERT_TRUE(WriteFile(folder + "/b.png", "a batch's file"));
    const QString claim = ".tessaly-" + pid + "-1-q7.claim";
    ASSERT_TRUE(WriteFile(folder + '/' + claim, claimOf("b.png")));
    const QString work = QString::fromLatin1(BarcodeOutput::SaveFolderPrefix) + pid + "-Ab12Cd";
    ASSERT_TRUE(QDir(folder).mkdir(work));
    ASSERT_TRUE(WriteFile(folder + '/' + work + '/' + BarcodeOutput::WorkFolderLock, ""));
    ASSERT_TRUE(WriteFile(folder + "/s.eps", "a save's file"));
    ASSERT_TRUE(WriteFile(folder + '/' + work + '/' + BarcodeOutput::WorkFolderClaim, claimOf("s.eps")));
    const QStringList before = Entries(folder);

    const QString said = SweptInChild(folder, "claim-read");
    EXPECT_EQ(Entries(folder), before);
    for (const QString& name : {claim, work}) {
        EXPECT_TRUE(said.contains("Kept " + Platform::PathInMessage(QFile::encodeName(folder + '/' + name))))
            << said.toStdString();
    }
    EXPECT_EQ(said.count(QString::fromLocal8Bit(std::strerror(EIO))), 2) << said.toStdString();
    // The read's failure as itself: each lock was taken.
    EXPECT_FALSE(said.contains("locks fail")) << said.toStdString();
    BarcodeOutput::RemoveLeftovers(folder);
    EXPECT_EQ(Entries(folder), QStringList{"user.eps"});
}

namespace {

// What a gone writer's claim holds after the name: nothing yet, a record
// cut by a kill, an older build's record, or a whole one.
enum class Record { None, Partial, OldForm, Full };
// Who made what stands at the claim's name: the writer (the file its record
// holds), the user before the claim or after it (an empty file, or one with
// bytes), another user, or the user's link, folder or FIFO; or nothing.
enum class Maker { Writer, UserBefore, UserAfter, UserAfterWithBytes, AnotherUser, Link, Folder, Fifo, Nobody };
// Where the claim is: beside the user's files (a batch's), or in a save's or
// the render tool's work folder.
enum class Place { Beside, SaveFolder, RenderFolder };
// What the machine does as the sweep judges: nothing amiss, no descriptor
// for the claimed file or for the claim (the limit of open files lowered
// at that open), or a failing read of the claim.
enum class Failure { None, ClaimedDescriptors, ClaimDescriptors, ClaimRead };

const Record kRecords[] = {Record::None, Record::Partial, Record::OldForm, Record::Full};
const Maker kMakers[] = {Maker::Writer,      Maker::UserBefore, Maker::UserAfter, Maker::UserAfterWithBytes,
                         Maker::AnotherUser, Maker::Link,       Maker::Folder,    Maker::Fifo,
                         Maker::Nobody};
const Place kPlaces[] = {Place::Beside, Place::SaveFolder, Place::RenderFolder};
const struct {
    Failure failure;
    const char* mount; // of the child that sweeps; none: swept here
    int error;
} kFailures[] = {{Failure::None, nullptr, 0},
                 {Failure::ClaimedDescriptors, "claimed-descriptors", EMFILE},
                 {Failure::ClaimDescriptors, "claim-descriptors", EMFILE},
                 {Failure::ClaimRead, "claim-read", EIO}};

// One case: its folder holds the claim (the leftover: a claim, or a work
// folder holding one), what stands at the name it claims, "x.bmp", and the
// file its record holds where that is not at the name ("w.keep").
struct ClaimCase {
    Record record;
    Maker maker;
    Place place;
    QString leftover;
    int cut = 0; // the bytes of a partial record
};

std::string WhatOf(const ClaimCase& c)
{
    static const char* const records[] = {"no record", "a partial record", "an old-form record", "a full record"};
    static const char* const makers[] = {
        "the writer", "the user before", "the user after", "the user after, with bytes", "another user", "a link",
        "a folder",   "a FIFO",          "nobody"};
    static const char* const places[] = {"beside the files", "in a save's folder", "in the tool's folder"};
    return std::string(records[int(c.record)]) + " (cut " + std::to_string(c.cut) + "), made by " +
           makers[int(c.maker)] + ", " + places[int(c.place)];
}

// What stands at a path: its kind and bytes ("folder:" and its one file's,
// "fifo", "link:" and its target), or "none".
QByteArray StateOf(const QString& path)
{
    struct stat info {};
    const QByteArray bytes = QFile::encodeName(path);
    if (::lstat(bytes.constData(), &info) != 0) return "none";
    if (S_ISLNK(info.st_mode)) return "link:" + QFile::symLinkTarget(path).toUtf8();
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISDIR(info.st_mode)) return "folder:" + Read(path + "/inner");
    return "file of " + QByteArray::number(quint64(info.st_uid)) + ":" + Read(path);
}

// Makes the case in folder: false, with the reason in problem, where it
// could not be made.
bool MakeCase(const QString& folder, ClaimCase& c, const QString& pid, std::mt19937& draw, std::string& problem)
{
    const auto fail = [&](const char* what) {
        problem = std::string(what) + ": " + std::strerror(errno);
        return false;
    };
    if (!QDir().mkpath(folder)) return fail("folder");
    const QString x = folder + "/x.bmp";
    const QString kept = folder + "/w.keep";
    if (c.maker == Maker::UserBefore && !WriteFile(x, {})) return fail("the user's file before");
    QByteArray record;
    if (c.record != Record::None || c.maker == Maker::Link) {
        const bool atName = c.maker == Maker::Writer;
        const QString recorded = atName ? x : kept;
        if (!WriteFile(recorded, atName ? "written by the writer" : "the writer's, moved")) return fail("recorded");
        struct stat info {};
        if (::stat(QFile::encodeName(recorded).constData(), &info) != 0) return fail("stat");
        const QByteArray identity = BarcodeOutput::ClaimIdentity(info);
        switch (c.record) {
        case Record::None: break;
        case Record::Partial:
            c.cut = std::uniform_int_distribution<int>(1, int(identity.size()))(draw);
            record = identity.left(c.cut);
            break;
        case Record::OldForm: record = BarcodeOutput::ClaimNumber(info) + '\0'; break;
        case Record::Full: record = identity + '\0'; break;
        }
    }
    const QByteArray claim = BarcodeOutput::ClaimOf("x.bmp") + record;
    if (c.place == Place::Beside) {
        c.leftover = ".tessaly-" + pid + "-1-q7.claim";
        if (!WriteFile(folder + '/' + c.leftover, claim)) return fail("claim");
    } else {
        c.leftover = QString::fromLatin1(c.place == Place::SaveFolder ? BarcodeOutput::SaveFolderPrefix
                                                                      : BarcodeOutput::RenderFolderPrefix) +
                     pid + "-Ab12Cd";
        const QString work = folder + '/' + c.leftover;
        if (!QDir().mkdir(work) || !WriteFile(work + '/' + BarcodeOutput::WorkFolderLock, {}) ||
            !WriteFile(work + '/' + BarcodeOutput::WorkFolderClaim, claim)) {
            return fail("work folder");
        }
    }
    const QByteArray xBytes = QFile::encodeName(x);
    switch (c.maker) {
    case Maker::Writer:
        if (c.record == Record::None && !WriteFile(x, {})) return fail("the writer's file");
        break;
    case Maker::UserAfter:
        if (!WriteFile(x, {})) return fail("the user's file");
        break;
    case Maker::UserAfterWithBytes:
        if (!WriteFile(x, UserBytes(100))) return fail("the user's file");
        break;
    case Maker::AnotherUser:
        if (!WriteFile(x, "another user's") || ::chown(xBytes.constData(), 65534, 65534) != 0)
            return fail("another user's file");
        break;
    case Maker::Link:
        if (::symlink("w.keep", xBytes.constData()) != 0) return fail("link");
        break;
    case Maker::Folder:
        if (!QDir().mkdir(x) || !WriteFile(x + "/inner", "in the user's folder")) return fail("the user's folder");
        break;
    case Maker::Fifo:
        if (::mkfifo(xBytes.constData(), 0600) != 0) return fail("FIFO");
        break;
    case Maker::UserBefore:
    case Maker::Nobody: break;
    }
    return true;
}

// The lines the sweep said, by the name of the folder each is of.
std::map<QString, QStringList> LinesByFolder(const QString& said)
{
    std::map<QString, QStringList> lines;
    for (const QString& line : said.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        lines[line.left(tab)] << line.mid(tab + 1);
    }
    return lines;
}

// What does not hold of the case in folder swept as failure gives (lines:
// what the sweep said of it), with before what stood there before.
std::string Judged(const QString& folder, const ClaimCase& c, Failure failure, int error, const QStringList& lines,
                   const std::map<QString, QByteArray>& before)
{
    std::string problems;
    const QString x = folder + "/x.bmp";
    const QString leftover = folder + '/' + c.leftover;
    const bool own = c.maker == Maker::Writer || c.maker == Maker::UserBefore || c.maker == Maker::UserAfter ||
                     c.maker == Maker::UserAfterWithBytes;
    // Removed only as its writer left it, as its whole record holds it,
    // and only where it can be judged.
    const bool removed = failure == Failure::None && c.record == Record::Full && c.maker == Maker::Writer;
    for (const auto& [name, state] : before) {
        const bool goes = (name == "x.bmp" && removed) || (name == c.leftover && failure == Failure::None);
        const QByteArray now = StateOf(folder + '/' + name);
        if (goes && now != "none") problems += name.toStdString() + " left\n";
        if (!goes && now != state) problems += name.toStdString() + " is " + now.toStdString() + "\n";
    }
    const auto quoted = [](const QString& path) { return Platform::PathInMessage(QFile::encodeName(path)); };
    if (failure == Failure::None) {
        // Named where it may be the writer's and is not as that recorded
        // it: a record of none, or of the same file otherwise.
        const bool unrecorded = (c.record == Record::None || c.record == Record::Partial) && own;
        const bool changed = c.record == Record::OldForm && c.maker == Maker::Writer;
        if (lines.size() != ((unrecorded || changed) ? 1 : 0))
            return problems + "said " + lines.join(" | ").toStdString() + "\n";
        if (lines.isEmpty()) return problems;
        if (!lines[0].startsWith("Kept " + quoted(x) + ": ") ||
            !lines[0].contains(unrecorded ? "recorded no file there" : "not as its writer last recorded it"))
            problems += "said " + lines[0].toStdString() + "\n";
        return problems;
    }
    // Kept, each by its own name, the failure told as itself: no
    // descriptor, or the read's error; the lock was taken. The file claimed
    // is named only where it stands.
    if (lines.size() != 1) return problems + "said " + lines.join(" | ").toStdString() + "\n";
    const QString& line = lines[0];
    struct stat there {};
    const bool namesFile =
        failure == Failure::ClaimedDescriptors && ::lstat(QFile::encodeName(x).constData(), &there) == 0;
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    if (!line.startsWith("Kept " + quoted(leftover)) || line.contains(quoted(x)) != namesFile ||
        !line.contains("(" + reason + ")") || line.contains("locks fail") ||
        line.contains("no descriptor") != (error == EMFILE))
        problems += "said " + line.toStdString() + "\n";
    return problems;
}

} // namespace

// Every name a gone writer's claim can hold (none yet, a record cut by a
// kill, an older build's, a whole one), whoever made what stands at it (the
// writer, the user before the claim or after it, another user, a link, a
// folder, a FIFO, nobody), wherever the claim is, as the machine fails at
// the judging or not: the sweep removes only the file the whole record
// holds, as it holds it; what a claim records nothing of may be a file its
// writer never made (the user's own, made once the writer was killed
// before its create): kept, and named by its own name; a file the claim
// could not be judged of, or a claim that could not be read, is kept with
// the claim, named with the machine's own failure (no descriptor, the
// read's error), never as a lock that failed where the lock was taken, and
// the next sweep judges it.
TEST(ClaimedFiles, EveryNameAClaimHoldsIsRemovedOnlyAsItsWriterRecordedItAndEveryFileKeptIsNamedWhy)
{
    if (RunChildPart()) return;
    const QString pid = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(pid, "0");
    const bool root = ::geteuid() == 0;
    if (!root) std::printf("another user's file is left out: only root gives a file to another user\n");
    std::mt19937 draw(195);
    int cases = 0;
    for (const auto& failing : kFailures) {
        SCOPED_TRACE(failing.mount ? failing.mount : "nothing amiss");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        std::vector<ClaimCase> made;
        std::vector<std::map<QString, QByteArray>> before;
        for (const Record record : kRecords)
            for (const Maker maker : kMakers)
                for (const Place place : kPlaces) {
                    if (maker == Maker::AnotherUser && !root) continue;
                    ClaimCase c{record, maker, place, {}};
                    const QString folder = dir.filePath(QString::asprintf("c%03d", int(made.size())));
                    std::string problem;
                    ASSERT_TRUE(MakeCase(folder, c, pid, draw, problem)) << WhatOf(c) << ": " << problem;
                    std::map<QString, QByteArray> states;
                    for (const QString& name : Entries(folder)) states[name] = StateOf(folder + '/' + name);
                    made.push_back(c);
                    before.push_back(states);
                }
        std::map<QString, QStringList> lines;
        if (failing.mount) {
            const QString said = SweptInChild(dir.path(), failing.mount, true);
            ASSERT_NE(said, "no sweep");
            lines = LinesByFolder(said);
        } else {
            const QtMessageHandler previous = qInstallMessageHandler(CatchLeftoverLines);
            for (std::size_t i = 0; i < made.size(); ++i) {
                const QString name = QString::asprintf("c%03d", int(i));
                gLeftoverLines.clear();
                BarcodeOutput::RemoveLeftovers(dir.filePath(name));
                if (!gLeftoverLines.isEmpty()) lines[name] = gLeftoverLines;
            }
            qInstallMessageHandler(previous);
        }
        std::string problems;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const QString name = QString::asprintf("c%03d", int(i));
            const std::string wrong =
                Judged(dir.filePath(name), made[i], failing.failure, failing.error, lines[name], before[i]);
            if (!wrong.empty()) problems += WhatOf(made[i]) + ":\n" + wrong;
            ++cases;
        }
        // A claim kept for a failure is judged by the next sweep.
        if (failing.mount) {
            const QtMessageHandler previous = qInstallMessageHandler(CatchLeftoverLines);
            for (std::size_t i = 0; i < made.size(); ++i) {
                const QString name = QString::asprintf("c%03d", int(i));
                gLeftoverLines.clear();
                BarcodeOutput::RemoveLeftovers(dir.filePath(name));
                const std::string wrong =
                    Judged(dir.filePath(name), made[i], Failure::None, 0, gLeftoverLines, before[i]);
                if (!wrong.empty()) problems += WhatOf(made[i]) + ", the next sweep:\n" + wrong;
            }
            qInstallMessageHandler(previous);
        }
        EXPECT_EQ(problems, "");
    }
    std::printf("%d cases\n", cases);
}

#endif
