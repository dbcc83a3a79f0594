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

class QProcess;

namespace TestSupport {

// Root of the source tree (for fixtures and resources).
QString SourceDir();

// The most bytes of the base ShortTemporaryDir takes from the temporary
// folder: a folder made there is short enough for a message to name whole.
inline constexpr qsizetype kShortBaseBytes = 16;
// The base of ShortTemporaryDir for the temporary folder (QDir::tempPath,
// from TMPDIR): that folder where its path is at most kShortBaseBytes long,
// else /tmp.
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

// Runs the scenario in a process of its own, where nothing of the test
// program has run but its start: the program run again for the current test
// alone, in which this call with the same index runs the scenario and ends
// with its failures (text, empty when all holds). A test that runs several
// numbers each. Unlike a death test it takes no file under /tmp.
void InFreshProcess(const std::function<QString()>& scenario, int index = 0);

// A shell line that records its script's process id in pidFile, written whole.
QByteArray RecordProcessIdLine(const QString& pidFile);
// Runs the event loop until a script has recorded its id in pidFile and that
// process is gone: reaped, so this process has handled its end. False when
// that takes over 10 s.
bool WaitForRecordedProcessEnd(const QString& pidFile);

// fork(), once the threads of Qt's global pool have ended and every thread
// Qt started has left the process: a child holds only the calling thread, so
// work it hands an idle thread of the pool (QImage converts a large picture
// in parts there) would wait for it for ever, and a lock an ending thread
// held would stay held in it.
// One still running after the bound fails the test.
int ForkWithoutPoolThreads(std::chrono::milliseconds bound = std::chrono::seconds(30));

// For a test whose children are forked: false where the program runs this
// test alone; elsewhere (the program run whole) it runs the test again in a
// process of its own, whose outcome it records, and gives true, for the
// caller to return. A thread that earlier tests left, holding a lock as the
// fork is made, would leave the child waiting on that lock for ever.
bool RanInAProcessOfItsOwn();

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
// Called by the program's entry point first: in that child, becomes the
// unprivileged user. False, with the reason on standard error, when it
// cannot.
bool BecomeUnprivilegedWhereAsked();

} // namespace TestSupport
