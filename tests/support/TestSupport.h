#pragma once
// Shared helpers for the test programs.

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <vector>

class QProcess;

namespace TestSupport {

// Root of the source tree (for fixtures and resources).
QString SourceDir();

// Lets go of every key modifier the application holds as pressed, as the
// keyboard leaves them once each key is up: the last event of QTest's click
// with modifiers (their own release) still carries them, and the
// application keeps them held until another key event comes.
void LetGoOfKeys();
// The clipboard put back as it was when it goes: held by a test that copies,
// cuts or sets the clipboard to paste.
class ClipboardKept {
public:
    ClipboardKept();
    ~ClipboardKept();
    ClipboardKept(const ClipboardKept&) = delete;
    ClipboardKept& operator=(const ClipboardKept&) = delete;

private:
    QList<QPair<QString, QByteArray>> mHeld;
};

// Whether QStandardPaths' test mode is on, which Qt cannot tell: its
// writable folders move once the mode is set on.
bool StandardPathsTestMode();

// Lets go of them when it goes: held by a test that clicks keys with modifiers.
class KeysLetGo {
public:
    KeysLetGo() = default;
    ~KeysLetGo() { LetGoOfKeys(); }
    KeysLetGo(const KeysLetGo&) = delete;
    KeysLetGo& operator=(const KeysLetGo&) = delete;
};

// The most bytes of the base ShortTemporaryDir takes from the temporary
// folder: a folder made there is short enough for a message to name whole.
inline constexpr qsizetype kShortBaseBytes = 16;
// The base of ShortTemporaryDir for the temporary folder (QDir::tempPath,
// from TMPDIR): that folder where its path is at most kShortBaseBytes long,
// else the first of /tmp, /var/tmp and /dev/shm this user can write in, else
// that folder all the same.
QString ShortTemporaryBase(const QString& temporaryFolder);
// The base ShortTemporaryDir takes: the one a parent test gave this program
// (see RunAsUnprivilegedChild), else ShortTemporaryBase of the temporary
// folder.
QString ShortTemporaryBase();

// A temporary folder of the test's own, "<base>/t-XXXXXX" under
// ShortTemporaryBase: a message cuts a long path it names, and a path the
// test makes here that is short enough for a message to show whole is shown
// whole wherever the tests run. Removed with everything in it when the
// object ends.
class ShortTemporaryDir : public QTemporaryDir {
public:
    ShortTemporaryDir() : QTemporaryDir(ShortTemporaryBase() + QStringLiteral("/t-XXXXXX")) {}
};

// The first of the temporary folder, /var/tmp and /tmp where this user can
// write and twice `bytes` are free: room for a test's large files and as
// much again for the tests run beside it, so that a small temporary folder
// (a tmpfs of 64 MB) takes none of them. Empty where none has that room.
QString FolderWithRoom(qint64 bytes);
// Why no folder has that room, with each one's free bytes: a skip's reason.
std::string NoFolderWithRoom(qint64 bytes);

// The picture flattened onto white with a light margin of that many pixels around it.
QImage OnWhite(const QImage& picture, int margin);

// The pixels of two pictures that differ as opaque colours; -1 when their sizes differ.
std::int64_t Differing(const QImage& a, const QImage& b);

// Processor time the calling thread has used, in milliseconds: a measure of
// work that the other processes on the machine do not change.
double ThreadCpuMilliseconds();
// A bound of processor time for work a plain build does within milliseconds:
// four times as much under the sanitizers, for their own work.
double CpuBound(double milliseconds);

// This program's environment for a child that runs a test program (this
// one again, for a test in a process of its own): without what gtest gives
// this run alone, the shard of a sharded run it takes (which would leave the
// child's test out) and the report it writes (which the child would write
// over), and in plain text, whatever colours this run shows, so that its
// result reads as "[  PASSED  ] 1 test".
QProcessEnvironment ChildTestEnvironment();
// Gives a test program run as a child the folder as its temporary folder
// (TMPDIR) and as the base of its short folders, whatever its length.
void GiveTemporaryFolder(QProcessEnvironment& environment, const QString& folder);
// The descriptors a sanitized build's checks take for themselves, to be left
// to them beside those a test leaves its program (0 in a plain build): the
// check of an object's dynamic type makes a pipe to read it, and without one
// reports it as of no type ("invalid vptr", "memory cannot be printed").
int SanitizerDescriptors();
// Starts the program holding only the standard streams of the process:
// descriptors the test program was handed without close-on-exec would take
// numbers from a program run under a limit of open files.
void StartWithOnlyTheStandardStreams(QProcess& process, const QString& program, const QStringList& arguments);

// Runs the scenario in a process of its own, where nothing of the test
// program has run but its start: the program run again for the current test
// alone, in which this call with the same index runs the scenario and ends
// with its failures (text, empty when all holds). A test that runs several
// numbers each. Its temporary folder (TMPDIR) is one of this call's,
// removed with what the scenario left there once it has ended. Unlike a
// death test it takes no file under /tmp.
void InFreshProcess(const std::function<QString()>& scenario, int index = 0);

// The text as one word of a shell line, whatever it holds (blanks, quotes,
// "$", any letters): in single quotes, each quote in it ended, escaped and
// begun again. What the shell is to expand may stand beside it in double
// quotes, still one word: ShellWord(folder + "/ran-") + "\"$name\"".
QByteArray ShellWord(const QString& text);
// The text as one argument of a desktop entry's Exec value: in double
// quotes, each of " ` $ \ after a backslash, a percent sign as two.
QString ExecArgument(const QString& text);
// A string value of a desktop entry as its file holds it: each backslash
// doubled, the escape of every string value there.
QString InEntryFile(const QString& value);
// A shell line that records its script's process id in the file the shell
// word names (see ShellWord), written whole.
QByteArray RecordProcessIdLine(const QByteArray& pidFileWord);
// The same for the file at pidFile.
QByteArray RecordProcessIdLine(const QString& pidFile);
// Runs the event loop until a script has recorded its id in pidFile and that
// process is gone: reaped, so this process has handled its end. False when
// that takes over 10 s.
bool WaitForRecordedProcessEnd(const QString& pidFile);

// Waits until the clock the file system stamps files with has passed the
// file's change time: a change from then on gives it another (10 s at most).
void PassChangeTime(const QString& path);

// A test's child that runs code of the test: the test program started again
// for the current test alone, where ThisChildPart() names the part it runs.
// A child forked from a test program, whose hang report and Qt run threads
// of their own (any of which may hold a lock of the allocator as the fork is
// made), may make only calls that are safe after fork until it execs: the
// start itself only execs (posix_spawn). Made on the main thread: the child
// ends with the thread that made it, as with this program. It leads a
// process group of its own, which its end (Wait, or this object's) ends
// whole, so that nothing it started outlives it. Its temporary folder
// (TMPDIR, and the base of its short folders) is this object's, removed
// with everything the child left in it once it has ended.
class TestChild {
public:
    // The descriptors are open in the child under the numbers from 3 on, in
    // their order (ThisChildPart() names them), those made close-on-exec
    // included; no other descriptor reaches it but 0, 1 and 2. Its
    // environment is ChildTestEnvironment(), or the one given in its place
    // (one made from it, with a library preloaded).
    explicit TestChild(int part, const QString& folder = {}, const std::vector<int>& descriptors = {},
                       const QProcessEnvironment& environment = {});
    // Kills the child and its group where they still run, and reaps it.
    ~TestChild();
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;
    // Its process id, and its group's; -1 where it could not be started (a
    // failure of the test).
    pid_t Id() const { return mId; }
    // Waits for its end, then kills what is left of its group: its status as
    // waitpid() gives it; -1 where it was not started or was waited for already.
    int Wait();

private:
    ShortTemporaryDir mTemporary;
    pid_t mId = -1;
};

// In a TestChild: the part it was started for, with the folder and the
// descriptors it was given. In the test itself (and in any other test of a
// child's program) the part is -1.
struct ChildPart {
    int part = -1;
    QString folder;
    std::vector<int> descriptors;
};
const ChildPart& ThisChildPart();

// Run by main first, before any thread starts: takes the part this program
// was started for out of its environment, and makes it end with the test
// that started it. False where the part given is not whole, or that test
// has ended already.
bool TakeChildPart();

// A process id no process here has or can be given: at or above the most
// the system hands out (an ended process's id may be given again at once);
// 0 where the system says otherwise.
qint64 UnusedProcessId();
// A child process that lives until the object ends (it is then killed and reaped).
class LiveProcess {
public:
    LiveProcess();
    ~LiveProcess();
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;
    // Its id; 0 when it could not be started.
    qint64 Id() const;

private:
    std::unique_ptr<QProcess> mProcess;
};

// While the object lives, this process's files end at that many bytes: a
// write beyond fails with EFBIG ("File too large"), as a full disk fails one
// with ENOSPC, root's writes too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Sets the limit in a child about to run a program (a QProcess child
    // modifier): only calls that are safe there.
    static void ApplyInChild(long long bytes);

private:
    long long mOldSoft;
    void (*mOldHandler)(int);
};

// For a test whose check needs a user the file permissions bind (root reads
// and opens every file). As root: runs the calling test again in a child of
// this program that has become an unprivileged user (nobody, 65534), with a
// home, XDG folders and a temporary folder (TMPDIR) of its own, reports the
// child's outcome as this test's, and answers true: the caller then returns.
// Otherwise answers false, and the test runs its check here. The child runs
// in a folder of its own and needs no file of the checkout to be open to it:
// what its check reads of the build (the build's tool, its resources) is
// named in `brought`, files or folders copied first, as root, into a folder
// that user can read, and removed after; the check names them through
// UnprivilegedCopy. The sanitizers' suppressions files go with them. The
// child's folders are made where that user can enter them: the temporary
// folder, else /tmp or /var/tmp where it is private to this user.
bool RunAsUnprivilegedChild(const QStringList& brought = {});
// The file or folder at the absolute path as the check reads it: in the
// unprivileged child, its copy (what lies under a brought folder lies under
// its copy, as in the build); elsewhere the path itself.
QString UnprivilegedCopy(const QString& path);
// Where a folder for that child is made: one the unprivileged user can
// enter (as RunAsUnprivilegedChild makes its own); empty when there is none.
QString UnprivilegedFolderBase();
// Called by the program's entry point first: in that child, becomes the
// unprivileged user. False, with the reason on standard error, when it
// cannot.
bool BecomeUnprivilegedWhereAsked();

} // namespace TestSupport
