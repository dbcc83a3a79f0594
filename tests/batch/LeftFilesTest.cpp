// What a killed run leaves in a batch folder, and what the next run's sweep
// removes of it, with the locks and removals of the file systems a shared
// folder may be on.

#include "BatchTestSupport.h"

#include "batch/Naming.h"
#include "batch/Writers.h"
#include "platform/WriterFiles.h"
#include "support/LockHolder.h"
#include "support/Oracles.h"
#include "support/ReferenceValues.h"

#include <QScopeGuard>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

class LeftFilesTest : public BatchFolderTest {
protected:
    void TearDown() override
    {
        SetNamingProbe(nullptr);
        BatchFolderTest::TearDown();
    }
    QByteArray Path(const QByteArray& name) const { return QFile::encodeName(dir.path()) + '/' + name; }
    void TheSweepRemovesOnlyWhatItCanTellItsWriterLeftNamedBy(pid_t named);
};

// The id of a process that has ended.
pid_t GoneProcess()
{
    // The child only ends: nothing else runs in a child of this threaded program.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    if (gone > 0) ::waitpid(gone, nullptr, 0);
    return gone;
}

// Whether a descriptor of this process is open on the file at path.
bool OpenHere(const QByteArray& path)
{
    struct stat file {};
    if (::lstat(path.constData(), &file) != 0) return false;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat open {};
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) == 0 && open.st_dev == file.st_dev &&
            open.st_ino == file.st_ino) {
            return true;
        }
    }
    return false;
}

// A lock as a Linux NFS client gives it: emulated by a byte-range lock, for
// which an exclusive lock needs a descriptor open for writing.
int NFSLock(int fd)
{
    if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) return EBADF;
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

// A removal as a FUSE file system without rename gives it: the unlink of a
// file this process holds open is a rename to a hidden name, which that file
// system refuses.
int FUSERemoval(int folder, const QByteArray& name)
{
    if (OpenHere("/proc/self/fd/" + QByteArray::number(folder) + '/' + name)) return EPERM;
    return ::unlinkat(folder, name.constData(), 0) == 0 ? 0 : errno;
}

enum class Locks { Local, NFS, None };

// The sweep of a gone writer's hidden files: a part, or a claim with the file
// it reserved. A file is removed only where its lock, taken on a descriptor
// open for writing, shows its writer gone; any other answer keeps it,
// whatever process its name gives: one that has ended here (a writer in
// another PID namespace, or on another machine, holds the lock) or one that
// runs here (a number given again). A reserved file goes with its claim only
// while it is what the writer made.
TEST_F(LeftFilesTest, TheSweepRemovesOnlyWhatItCanTellItsWriterLeft)
{
    const pid_t gone = GoneProcess();
    ASSERT_GT(gone, 0);
    const TestSupport::LiveProcess live;
    ASSERT_GT(live.Id(), 0);
    for (const pid_t named : {gone, pid_t(live.Id())}) TheSweepRemovesOnlyWhatItCanTellItsWriterLeftNamedBy(named);
}

void LeftFilesTest::TheSweepRemovesOnlyWhatItCanTellItsWriterLeftNamedBy(pid_t named)
{
    SCOPED_TRACE(::kill(named, 0) == 0 ? "named by a process that runs here" : "named by a process ended here");
    const QByteArray part = ".tessaly-" + QByteArray::number(named) + "-1-k3f9.part";
    const QByteArray claim = ClaimName(part);
    const struct {
        const char* what;
        Locks locks;
        bool heldByAnother;
        bool openRemovalRefused; // FUSE without rename
        bool claimed;            // a claim naming "R.png" instead of a part
        mode_t reservedMode;
        bool removed;         // the hidden file
        bool reservedRemoved; // the file the claim names
    } cases[] = {
        {"a part", Locks::Local, false, false, false, 0, true, false},
        {"a part another process holds", Locks::Local, true, false, false, 0, false, false},
        {"a part on NFS", Locks::NFS, false, false, false, 0, true, false},
        {"a part on NFS that another process holds", Locks::NFS, true, false, false, 0, false, false},
        {"a part where no lock is taken", Locks::None, false, false, false, 0, false, false},
        {"a part where an open file is not removed", Locks::Local, false, true, false, 0, true, false},
        {"a part another process holds where an open file is not removed", Locks::Local, true, true, false, 0, false,
         false},
        {"a claim and its reserved file", Locks::Local, false, false, true, 0644, true, true},
        {"a claim and its reserved file in a mode its owner alone can write", Locks::Local, false, false, true, 0200,
         true, true},
        {"a claim and its reserved file where an open file is not removed", Locks::Local, false, true, true, 0644, true,
         true},
        {"a claim and its reserved file on NFS", Locks::NFS, false, false, true, 0644, true, true},
        {"a claim another process holds", Locks::NFS, true, false, true, 0644, false, false},
        {"a claim naming a file of the user's", Locks::Local, false, false, true, 0644, true, false},
        {"a claim naming a file the user cannot read", Locks::Local, false, false, true, 0600, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray hidden = c.claimed ? claim : part;
        // The claim holds the name, with its NUL, and what the writer made
        // there as it recorded it.
        QByteArray claimed("R.png", 6);
        if (c.claimed) {
            const int fd = ::open(Path("R.png").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::fchmod(fd, c.reservedMode), 0);
            struct stat made {};
            ASSERT_EQ(::fstat(fd, &made), 0);
            claimed += BarcodeOutput::ClaimIdentity(made) + '\0';
            // A file of the user's holds what the user wrote; the writer's is as it was made.
            if (!c.reservedRemoved) {
                ASSERT_EQ(::write(fd, "user", 4), 4);
            }
            ::close(fd);
        }
        {
            const int fd = ::open(Path(hidden).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            ASSERT_GE(fd, 0);
            if (c.claimed) {
                ASSERT_EQ(::write(fd, claimed.constData(), std::size_t(claimed.size())), claimed.size());
            }
            ::close(fd);
        }
        const BarcodeOutput::FileSystemCalls calls{c.locks == Locks::NFS    ? PartLockProbe(NFSLock)
                                                   : c.locks == Locks::None ? PartLockProbe([](int) { return ENOLCK; })
                                                                            : PartLockProbe(),
                                                   c.openRemovalRefused ? PartRemovalProbe(FUSERemoval)
                                                                        : PartRemovalProbe()};
        {
            std::optional<TestSupport::LockHolder> holder;
            if (c.heldByAnother) {
                holder.emplace(Path(hidden));
                ASSERT_TRUE(holder->Held());
            }
            const RunFolder folder(dir.path(), calls);
        }
        EXPECT_EQ(QFile::exists(QFile::decodeName(Path(hidden))), !c.removed);
        if (c.claimed) {
            EXPECT_EQ(QFile::exists(dir.filePath("R.png")), !c.reservedRemoved);
        }
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(dir.filePath(name));
    }
}

// Where a name can be made only by a create and a rename over it (neither
// links nor a refusing rename), or by writing the bytes into the reserved
// file (no rename either), a run killed in between leaves no file of the
// batch's for the next: the next run's sweep removes what it reserved, and
// the next file takes the plain name. A file of the user's that takes the
// name first is kept.
TEST_F(LeftFilesTest, AKillBetweenTheReservingCreateAndTheNameLeavesTheNameFree)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    const QString value = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(value);
    const struct {
        const char* what;
        NamingCall killedAt;
        int rename;              // the plain rename's error, 0 where it renames
        bool userFileFirst;      // a file of the user's made under the name before the create
        bool openRemovalRefused; // FUSE without rename
    } cases[] = {
        {"killed before the rename", NamingCall::Rename, 0, false, false},
        {"killed before the rename, where an open file is not removed", NamingCall::Rename, 0, false, true},
        {"killed before the bytes are written in place", NamingCall::WriteNamed, EPERM, false, false},
        {"killed before the bytes are written in place, where an open file is not removed", NamingCall::WriteNamed,
         EPERM, false, true},
        {"killed after the claim, a file of the user's under the name", NamingCall::Reserve, 0, true, false},
    };
    const char* const formats[] = {"PNG", "TIFF", "EPS"};
    for (std::size_t i = 0; i < std::size(cases) * std::size(formats); ++i) {
        const auto& c = cases[i / std::size(formats)];
        const char* const format = formats[i % std::size(formats)];
        // The child runs the killed write alone, into the test's folder.
        if (part.part >= 0 && part.part != int(i)) continue;
        SCOPED_TRACE(std::string(c.what) + ", " + format);
        TestSupport::ShortTemporaryDir made;
        const QString folder = part.part >= 0 ? part.folder : made.path();
        const QString extension = FormatExtension(format);
        const QString file = "R000." + extension;
        const QByteArray user = QFile::encodeName(QDir(folder).filePath(file));
        const auto lack = [&c, &user](NamingCall call) {
            switch (call) {
            case NamingCall::UnnamedFile: return EOPNOTSUPP;
            case NamingCall::RefusingRename: return EINVAL;
            case NamingCall::Link: return EPERM;
            case NamingCall::RenameHidden:
            case NamingCall::Rename: return c.rename;
            default: return 0;
            }
        };
        SetNamingProbe([&](NamingCall call) {
            if (call == c.killedAt) {
                if (c.userFileFirst) {
                    const int fd = ::open(user.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                    if (fd < 0 || ::write(fd, "user", 4) != 4) ::_exit(3);
                    ::close(fd);
                }
                ::raise(SIGKILL);
            }
            return lack(call);
        });
        if (part.part >= 0) {
            WriteInto(layer, folder, "R000", format);
            SetNamingProbe(nullptr);
            return;
        }
        TestSupport::TestChild child(int(i), folder);
        ASSERT_GT(child.Id(), 0);
        const int status = child.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write was not killed";
        // The next run, on the same file system.
        SetNamingProbe(lack);
        const QString written =
            WriteInto(layer, folder, "R000", format, nullptr,
                      {{}, c.openRemovalRefused ? PartRemovalProbe(FUSERemoval) : PartRemovalProbe()});
        SetNamingProbe(nullptr);
        const QString expected = c.userFileFirst ? "R000 2." + extension : file;
        EXPECT_EQ(written, QDir(folder).filePath(expected));
        EXPECT_EQ(DecodeFile(written), value);
        QStringList left = {expected};
        if (c.userFileFirst) {
            EXPECT_EQ(ReadBytes(QFile::decodeName(user)), "user");
            left << file;
        }
        left.sort();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), left);
    }
}

// The reserved file is made empty with a new file's mode, which its owner can
// read on a file system that refuses to change one, and is closed before the
// whole file is renamed over it (a FUSE file system parks an open file it
// replaces under a hidden name of its own); the bytes written in place keep
// the mode of a new file; no claim is left.
TEST_F(LeftFilesTest, TheReservedFileIsClosedBeforeTheRenameAndTheWholeFileHasANewFilesMode)
{
    const QString value = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(value);
    for (const int rename : {0, EPERM}) {
        SCOPED_TRACE(rename == 0 ? "renamed" : "written in place");
        TestSupport::ShortTemporaryDir out;
        const QByteArray reserved = QFile::encodeName(QDir(out.path()).filePath("C.png"));
        const mode_t umask = ::umask(0);
        ::umask(umask);
        const mode_t freshMode = 0666 & ~umask;
        bool openAtRename = false;
        bool reservedAtRename = false;
        SetNamingProbe([&](NamingCall call) {
            switch (call) {
            case NamingCall::UnnamedFile: return EOPNOTSUPP;
            case NamingCall::RefusingRename: return EINVAL;
            case NamingCall::Link: return EPERM;
            case NamingCall::RenameHidden: return rename;
            case NamingCall::Rename:
            case NamingCall::WriteNamed: {
                struct stat info {};
                reservedAtRename = ::lstat(reserved.constData(), &info) == 0 && info.st_size == 0 &&
                                   (info.st_mode & 0777) == freshMode;
                if (call == NamingCall::Rename) openAtRename = OpenHere(reserved);
                return call == NamingCall::Rename ? rename : 0;
            }
            default: return 0;
            }
        });
        const QString written = WriteInto(layer, out.path(), "C", "PNG");
        SetNamingProbe(nullptr);
        EXPECT_TRUE(reservedAtRename);
        EXPECT_FALSE(openAtRename);
        EXPECT_EQ(DecodeFile(written), value);
        // The mode a plain new file takes here.
        const QString plain = QDir(out.path()).filePath("plain");
        ASSERT_TRUE(QFile(plain).open(QIODevice::WriteOnly));
        EXPECT_EQ(QFileInfo(written).permissions(), QFileInfo(plain).permissions());
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                  (QStringList{"C.png", "plain"}));
    }
}

// Where nothing is renamed, a file that another process puts in place of the
// reserved one while the bytes are written into it is kept as it is: the
// file takes the next free name, and nothing else is left.
TEST_F(LeftFilesTest, AFileThatTakesTheReservedNameDuringTheWriteInPlaceIsKept)
{
    const QString value = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(value);
    const QByteArray reserved = QFile::encodeName(dir.filePath("W.png"));
    bool replaced = false;
    SetNamingProbe([&](NamingCall call) {
        switch (call) {
        case NamingCall::UnnamedFile: return EOPNOTSUPP;
        case NamingCall::RefusingRename: return EINVAL;
        case NamingCall::Link:
        case NamingCall::RenameHidden:
        case NamingCall::Rename: return EPERM;
        case NamingCall::WriteNamed:
            if (!replaced) {
                replaced = true;
                ::unlink(reserved.constData());
                const int fd = ::open(reserved.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd < 0 || ::write(fd, "other", 5) != 5) return EIO;
                ::close(fd);
            }
            return 0;
        default: return 0;
        }
    });
    const QString written = WriteInto(layer, dir.path(), "W", "PNG");
    SetNamingProbe(nullptr);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(written, dir.filePath("W 2.png"));
    EXPECT_EQ(DecodeFile(written), value);
    EXPECT_EQ(ReadBytes(dir.filePath("W.png")), "other");
    EXPECT_EQ(Files(), (QStringList{"W 2.png", "W.png"}));
}

// A hidden file that a sweep removes while its writer lives (one on another
// machine of a shared folder mounted with local locks only, where its lock
// does not show): the writer holds its bytes open and puts them into a new
// one, and the file still takes its name whole, on each way of naming it.
TEST_F(LeftFilesTest, AHiddenFileRemovedUnderItsLiveWriterIsMadeAgainFromTheBytesItHolds)
{
    const QString value = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(value);
    const struct {
        const char* what;
        NamingCall removedAt;
        int refusingRename;
        int link;
        int rename;
    } cases[] = {
        {"named by a refusing rename", NamingCall::RefusingRename, 0, 0, 0},
        {"named by a link", NamingCall::Link, EINVAL, 0, 0},
        {"named by a create and a rename over it", NamingCall::Reserve, EINVAL, EPERM, 0},
        {"named by a create and written in place", NamingCall::Reserve, EINVAL, EPERM, EPERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ShortTemporaryDir out;
        bool removed = false;
        SetNamingProbe([&](NamingCall call) {
            if (call == c.removedAt && !removed) {
                for (const QString& name : QDir(out.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden))
                    removed = QFile::remove(QDir(out.path()).filePath(name));
            }
            switch (call) {
            case NamingCall::UnnamedFile: return EOPNOTSUPP;
            case NamingCall::RefusingRename: return c.refusingRename;
            case NamingCall::Link: return c.link;
            case NamingCall::RenameHidden:
            case NamingCall::Rename: return c.rename;
            default: return 0;
            }
        });
        WriteFailure failure;
        const QString written = WriteInto(layer, out.path(), "R", "PNG", &failure);
        SetNamingProbe(nullptr);
        EXPECT_TRUE(removed);
        EXPECT_EQ(failure.reason, QString());
        EXPECT_EQ(written, QDir(out.path()).filePath("R.png"));
        EXPECT_EQ(DecodeFile(written), value);
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"R.png"});
    }
}

// The name of the file open at fd.
QByteArray OpenName(int fd)
{
    char path[PATH_MAX + 1];
    const ssize_t n = ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, PATH_MAX);
    return n > 0 ? QByteArray(path, n) : QByteArray();
}

// A sweep of another machine's that reaches a new claim between its create
// and its writer's lock (as a shared folder on NFS allows), and removes it
// only once the writer holds its lock, leaves the writer claimed all the
// same: the writer finds the sweep's mark in it, leaves it to the sweep and
// takes another, which names the reserved file while the bytes are written
// into it, and the file is whole with nothing else left.
TEST_F(LeftFilesTest, AClaimASweepReachedBeforeItsWritersLockIsMadeAgain)
{
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if (part.part == 0 && part.descriptors.size() == 2) {
        // The sweep, in a child of its own: each file it took is held here,
        // its lock let go, until the writer has locked its own.
        const int held = part.descriptors[0];
        const int ready = part.descriptors[1];
        const RunFolder folder(part.folder, {{}, [held, ready](int folder, const QByteArray& name) {
                                                 char step = 'r';
                                                 if (::write(ready, &step, 1) != 1 || ::read(held, &step, 1) != 1)
                                                     ::_exit(2);
                                                 return ::unlinkat(folder, name.constData(), 0) == 0 ? 0 : errno;
                                             }});
        return;
    }
    const QString value = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(value);
    TestSupport::ShortTemporaryDir out;
    // Each end the sweep takes is closed here once it runs: a sweep that
    // ends early is read as ended.
    int toSweep[2], fromSweep[2];
    ASSERT_EQ(::pipe2(toSweep, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(fromSweep, O_CLOEXEC), 0);
    std::optional<TestSupport::TestChild> sweep;
    const PartLockProbe writerLocks = [&](int fd) {
        if (!sweep && OpenName(fd).endsWith(".claim")) {
            sweep.emplace(0, out.path(), std::vector<int>{toSweep[0], fromSweep[1]});
            ::close(std::exchange(toSweep[0], -1));
            ::close(std::exchange(fromSweep[1], -1));
            char step = 0;
            if (sweep->Id() < 0 || ::read(fromSweep[0], &step, 1) != 1) return EIO;
        }
        return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    };
    bool claimed = false;
    pid_t swept = -1;
    SetNamingProbe([&](NamingCall call) {
        switch (call) {
        case NamingCall::UnnamedFile: return EOPNOTSUPP;
        case NamingCall::RefusingRename: return EINVAL;
        case NamingCall::Link:
        case NamingCall::RenameHidden:
        case NamingCall::Rename: return EPERM;
        case NamingCall::Reserve:
            // The sweep removes what it took, and ends.
            if (sweep && sweep->Id() > 0) {
                const char go = 'g';
                if (::write(toSweep[1], &go, 1) != 1) return EIO;
                swept = sweep->Id();
                const int status = sweep->Wait();
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) swept = 0;
            }
            return 0;
        case NamingCall::WriteNamed:
            for (const QString& name : QDir(out.path()).entryList({"*.claim"}, QDir::Files | QDir::Hidden))
                claimed = claimed || ReadBytes(QDir(out.path()).filePath(name)).startsWith(QByteArray("R.png", 6));
            return 0;
        default: return 0;
        }
    });
    WriteFailure failure;
    const QString written = WriteInto(layer, out.path(), "R", "PNG", &failure, {writerLocks, {}});
    SetNamingProbe(nullptr);
    for (const int fd : {toSweep[0], toSweep[1], fromSweep[0], fromSweep[1]}) {
        if (fd >= 0) ::close(fd);
    }
    EXPECT_GT(swept, 0) << "the sweep did not run to its end";
    EXPECT_TRUE(claimed) << "the reserved file was written unclaimed";
    EXPECT_EQ(failure.reason, QString());
    EXPECT_EQ(written, QDir(out.path()).filePath("R.png"));
    EXPECT_EQ(DecodeFile(written), value);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"R.png"});
}

// A gone writer's part that this user cannot open for writing is kept: the
// sweep cannot take the lock that would show its writer gone. Root opens
// every file, so as root the check runs as an unprivileged user.
TEST_F(LeftFilesTest, APartThatCannotBeOpenedForWritingIsKept)
{
    if (TestSupport::RunAsUnprivilegedChild()) return;
    const pid_t gone = GoneProcess();
    ASSERT_GT(gone, 0);
    TestSupport::ShortTemporaryDir out;
    const QByteArray part = QFile::encodeName(out.path()) + "/.tessaly-" + QByteArray::number(gone) + "-1-a.part";
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(::open(part.constData(), O_RDWR | O_CLOEXEC), -1);
    EXPECT_EQ(errno, EACCES);
    {
        const RunFolder folder(out.path());
    }
    EXPECT_TRUE(QFile::exists(QFile::decodeName(part)));
    ::unlink(part.constData());
}

} // namespace
