// Every call of a write in place, where the file system renames nothing,
// failing in turn, once or from then on, with each way the machine fails (no
// descriptor left to the process or to the system, no memory, a failing
// disk, a refusal, a signal): a render's finished file moved into place
// from its work folder beside the user's, there or through the user's link,
// and a save's bytes written through a work folder of its own; and a save
// over the user's file where the file system renames. The file system is
// the oracle: the user's file and a live writer's beside it stay as they
// were; the write either ends whole or fails in the failure's own words,
// never as a name taken where no other file took it; a file it leaves at
// the name is told as kept; and each line a save's sweep says names only
// what stands, once, in whole sentences.

#include "platform/Errors.h"
#include "platform/ReplacingFiles.h"
#include "platform/WorkFolders.h"
#include "platform/WriterFiles.h"
#include "support/FailingCalls.h"
#include "support/PreloadedMounts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TestSupport::Entries;

using TestSupport::InPlaceBytes;
using TestSupport::kFailingCallErrors;
using TestSupport::QuietLeftovers;

enum class Lasting { Once, FromThenOn };
// A render's finished file moved into place, the same through the user's
// link at the name, and a save's bytes; and a save over the user's own
// file where the file system renames, whose mode the new file takes.
enum class Way { Move, MoveThroughLink, Save, Replace };

bool Write(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush() &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

QByteArray LinkTarget(const QString& path)
{
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target.data(), std::size_t(target.size()));
    return length < 0 ? QByteArray() : target.left(length);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder of the user's: the user's own file and a live writer's hidden
// file, its lock held while the object lives, and for a move, the render's
// work folder holding its finished file.
class Folder {
public:
    Folder(Way way, const QString& pid) : mWay(way)
    {
        mValid = mDir.isValid() && Write(mDir.filePath("user.txt"), "the user's own") &&
                 Write(mDir.filePath(Live(pid)), "a live writer's") &&
                 (way >= Way::Save || (QDir(mDir.path()).mkdir("work") && Write(Finished(), InPlaceBytes(), 0664))) &&
                 (way != Way::Replace || Write(Target(), "the user's old", 0600)) &&
                 (way != Way::MoveThroughLink || ::symlink("real.bmp", QFile::encodeName(Target()).constData()) == 0);
        mLive = ::open(QFile::encodeName(mDir.filePath(Live(pid))).constData(), O_RDWR | O_CLOEXEC);
        mValid = mValid && mLive >= 0 && ::flock(mLive, LOCK_EX | LOCK_NB) == 0;
        mBefore = Entries(mDir.path());
        mLiveName = Live(pid);
    }
    ~Folder()
    {
        if (mLive >= 0) ::close(mLive);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool Valid() const { return mValid; }
    QString Target() const { return mDir.filePath("x.bmp"); }
    // The file written: the one the link leads to.
    QString Written() const { return mDir.filePath(mWay == Way::MoveThroughLink ? "real.bmp" : "x.bmp"); }
    QString Finished() const { return mDir.filePath("work/x.bmp"); }

    // Writes x.bmp: the message of the failure, or nothing.
    std::optional<QString> Run(const BarcodeOutput::FileSystemCalls& calls) const
    {
        // What a save's sweep keeps, judged by Problems.
        TestSupport::KeptLines().clear();
        const QtMessageHandler previous = qInstallMessageHandler(QuietLeftovers);
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        try {
            if (mWay < Way::Save) {
                BarcodeOutput::Support::MoveReplacing(Finished(), Target(), calls);
            } else {
                BarcodeOutput::Support::WriteReplacing(Target(), InPlaceBytes(), calls);
            }
        } catch (const Platform::IOException& e) {
            return e.Message();
        }
        return std::nullopt;
    }

    // What does not hold of the folder after a write that said message
    // (none for a write that ended), with error the failure's (0 for none).
    std::string Problems(const std::optional<QString>& message, int error) const
    {
        std::string problems;
        if (Read(mDir.filePath("user.txt")) != "the user's own") problems += "the user's file changed; ";
        if (Read(mDir.filePath(mLiveName)) != "a live writer's") problems += "the live writer's file changed; ";
        QStringList expected = mBefore;
        // A move's finished file goes once it is moved; until then it is the caller's.
        if (mWay < Way::Save && !message && !Entries(mDir.filePath("work")).isEmpty())
            problems += "the work folder holds something; ";
        if (mWay == Way::MoveThroughLink && LinkTarget(Target()) != "real.bmp") problems += "the user's link changed; ";
        const QString written = QFileInfo(Written()).fileName();
        const bool there = QFileInfo(Written()).isFile();
        if (mWay == Way::Replace) {
            struct stat info {};
            if (::lstat(QFile::encodeName(Target()).constData(), &info) != 0 || (info.st_mode & 07777) != 0600)
                problems += "the user's file lost its mode; ";
            const QByteArray now = Read(Target());
            if (message ? now != "the user's old" : now != InPlaceBytes()) problems += "the user's file is neither; ";
            if (message && error != 0 && !message->contains(QString::fromLocal8Bit(std::strerror(error))))
                problems += "said without its failure; ";
            expected.removeAll(written);
        }
        if (mWay == Way::Replace) {
            expected << written;
        } else if (!message) {
            if (!there || Read(Written()) != InPlaceBytes()) problems += "ended without its file whole; ";
            expected << written;
        } else {
            const QString words = QString::fromLocal8Bit(std::strerror(error));
            if (error != 0 && !message->contains(words)) problems += "said without its failure; ";
            if (message->contains(QString::fromLocal8Bit(std::strerror(EEXIST))))
                problems += "said the name is taken; ";
            if (there) {
                expected << written;
                if (!message->contains(QLatin1String("is kept")))
                    problems += "left " + written.toStdString() + " untold; ";
            }
        }
        expected.sort();
        // Each line of the save's sweep names only what stands, once, in whole sentences.
        QStringList named;
        const std::string lines = TestSupport::KeptLinesProblems(mDir.path(), TestSupport::KeptLines(), {}, named);
        if (!lines.empty()) problems += "its sweep " + lines;
        // What the write left of its own hidden files goes with the next
        // sweep, which keeps the live writer's.
        BarcodeOutput::RemoveLeftovers(mDir.path());
        if (Entries(mDir.path()) != expected)
            problems += "left after a sweep " + Entries(mDir.path()).join(' ').toStdString() + "; ";
        if (!problems.empty() && message) problems += "said \"" + message->toStdString() + "\"";
        return problems;
    }

private:
    static QString Live(const QString& pid) { return ".tessaly-" + pid + "-1-q7.part"; }

    Way mWay;
    TestSupport::ShortTemporaryDir mDir;
    bool mValid = false;
    int mLive = -1;
    QStringList mBefore;
    QString mLiveName;
};

// The calls a write makes: call fail (from 1, 0 for none) failing with
// error, alone or from then on, and, where the file system renames nothing,
// every other rename refused as such a file system refuses it. calls counts
// them, and failed names the one failed.
struct Probe {
    bool renames = false;
    int fail = 0;
    int error = 0;
    Lasting lasting = Lasting::Once;
    int calls = 0;
    std::string failed;

    BarcodeOutput::FileSystemCalls Calls()
    {
        BarcodeOutput::FileSystemCalls calls;
        calls.sweepCall = [this](const char* call) {
            ++this->calls;
            if (this->calls == fail) {
                failed = call;
                return error;
            }
            if (!renames && std::strcmp(call, "rename") == 0) return EPERM;
            // A signal interrupts one call: the system's EINTR does not last.
            return fail > 0 && this->calls > fail && lasting == Lasting::FromThenOn && error != EINTR && failed == call
                       ? error
                       : 0;
        };
        return calls;
    }
};

} // namespace

// Each call of the write in place, counted as the write without a failure
// makes them, failed in turn with each error, once or from then on.
TEST(FailingInPlaceWrite, ACallThatFailsIsToldAsItselfAndNothingOfAnotherIsRemoved)
{
    const QString pid = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(pid, "0");
    std::string problems;
    int cases = 0;
    int failing = 0;
    for (const Way way : {Way::Move, Way::MoveThroughLink, Way::Save, Way::Replace}) {
        const std::string wayName = way == Way::Move              ? "a render's move"
                                    : way == Way::MoveThroughLink ? "a render's move through a link"
                                    : way == Way::Save            ? "a save"
                                                                  : "a save over the user's file";
        Probe clean{way == Way::Replace, 0, 0, Lasting::Once, 0, {}};
        int cleanCalls = 0;
        {
            const Folder folder(way, pid);
            ASSERT_TRUE(folder.Valid());
            const std::optional<QString> said = folder.Run(clean.Calls());
            const std::string wrong = folder.Problems(said, 0);
            if (said || !wrong.empty()) problems += wayName + ", no call failing: " + wrong + "\n";
            cleanCalls = clean.calls;
        }
        // Its claim, its file made, filled and closed; a save's sweep first.
        EXPECT_GT(cleanCalls, 10) << wayName;
        for (int call = 1; call <= cleanCalls; ++call)
            for (const int error : kFailingCallErrors)
                for (const Lasting lasting : {Lasting::Once, Lasting::FromThenOn}) {
                    if (lasting == Lasting::FromThenOn && error == EINTR) continue;
                    ++cases;
                    const Folder folder(way, pid);
                    ASSERT_TRUE(folder.Valid());
                    Probe probe{way == Way::Replace, call, error, lasting, 0, {}};
                    const std::optional<QString> said = folder.Run(probe.Calls());
                    const std::string wrong = folder.Problems(said, error);
                    if (wrong.empty()) continue;
                    ++failing;
                    if (failing <= 40)
                        problems += wayName + ": call " + std::to_string(call) + " (" + probe.failed +
                                    ") failing with " + std::strerror(error) +
                                    (lasting == Lasting::Once ? " once" : " from then on") + ": " + wrong + "\n";
                }
    }
    std::cout << "[ CASES    ] " << cases << " writes in place with a call failing, " << failing
              << " of them failing\n";
    EXPECT_EQ(failing, 0);
    EXPECT_EQ(problems, "");
}

// A render's whole write beside the user's files, as the tool makes it: its
// work folder made (the folder's sweep first), its file written there
// through the folder's descriptor path, found and moved into place, where
// the file system renames and where it renames nothing, each call failing
// in turn with each error, once or from then on. The work folder is the
// run's own, with nothing a killed writer left: never swept, so that no
// line names a path of the run's descriptors; every line the sweep of the
// user's folder says names only what stands there (a live writer's file
// its judging failed of), once, in whole sentences. The user's and the live
// writer's files stay, and what the write left goes with the next sweep.
TEST(FailingInPlaceWrite, ARendersWriteThroughItsOwnWorkFolderSaysNothingOfItWhateverCallFails)
{
    const QString pid = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(pid, "0");
    std::string problems;
    int cases = 0;
    int failing = 0;
    for (const bool renames : {true, false}) {
        // The write: what its sweeps said, and what does not hold after it.
        const auto write = [&](Probe& probe) {
            TestSupport::ShortTemporaryDir dir;
            const QString live = dir.filePath(".tessaly-" + pid + "-1-q7.part");
            if (!dir.isValid() || !Write(dir.filePath("user.txt"), "the user's own") || !Write(live, "a live writer's"))
                return std::string("no folder made\n");
            const int held = ::open(QFile::encodeName(live).constData(), O_RDWR | O_CLOEXEC);
            const auto let = qScopeGuard([held] { ::close(held); });
            if (held < 0 || ::flock(held, LOCK_EX | LOCK_NB) != 0) return std::string("no live writer\n");
            const BarcodeOutput::FileSystemCalls calls = probe.Calls();
            TestSupport::KeptLines().clear();
            const QtMessageHandler previous = qInstallMessageHandler(QuietLeftovers);
            {
                BarcodeOutput::FolderMaking making;
                making.calls = calls;
                const BarcodeOutput::DescribedWorkFolder work(dir.path(), BarcodeOutput::RenderFolderPrefix, making);
                try {
                    if (work.isValid()) {
                        BarcodeOutput::Support::WriteReplacing(work.filePath("x.bmp"), InPlaceBytes(), calls);
                        int error = 0;
                        const std::optional<std::vector<std::string>> files = work.files(error, calls);
                        if (files && files->size() == 1) {
                            BarcodeOutput::Support::MoveReplacing(work.filePath(QString::fromStdString(files->front())),
                                                                  dir.filePath("x.bmp"), calls);
                        }
                    }
                } catch (const Platform::IOException&) {
                }
            }
            qInstallMessageHandler(previous);
            QStringList named;
            std::string wrong = TestSupport::KeptLinesProblems(dir.path(), TestSupport::KeptLines(), {}, named);
            // What the write left of its own hidden files goes with the next
            // sweep, which keeps the live writer's.
            BarcodeOutput::RemoveLeftovers(dir.path());
            for (const QString& name : Entries(dir.path())) {
                if (name != "user.txt" && name != "x.bmp" && dir.filePath(name) != live)
                    wrong += "left " + name.toStdString() + "\n";
            }
            if (Read(dir.filePath("user.txt")) != "the user's own" || Read(live) != "a live writer's")
                wrong += "another's file changed\n";
            return wrong;
        };
        Probe clean{renames, 0, 0, Lasting::Once, 0, {}};
        const std::string cleanWrong = write(clean);
        if (!cleanWrong.empty()) problems += "no call failing: " + cleanWrong;
        for (int call = 1; call <= clean.calls; ++call)
            for (const int error : kFailingCallErrors)
                for (const Lasting lasting : {Lasting::Once, Lasting::FromThenOn}) {
                    if (lasting == Lasting::FromThenOn && error == EINTR) continue;
                    ++cases;
                    Probe probe{renames, call, error, lasting, 0, {}};
                    const std::string wrong = write(probe);
                    if (wrong.empty()) continue;
                    ++failing;
                    if (failing <= 40)
                        problems += std::string(renames ? "renaming" : "renaming nothing") + ": call " +
                                    std::to_string(call) + " (" + probe.failed + ") failing with " +
                                    std::strerror(error) + (lasting == Lasting::Once ? " once" : " from then on") +
                                    ": " + wrong;
                }
    }
    std::cout << "[ CASES    ] " << cases << " renders with a call failing, " << failing << " of them failing\n";
    EXPECT_EQ(failing, 0);
    EXPECT_EQ(problems, "");
}
