// Every call of the batch's naming of a file where the file system has
// neither a refusing rename nor links (a create that reserves the name, then
// a rename over it, or the bytes written in place where nothing is renamed)
// failing in turn, once, from then on or with every call after it, with each
// way the machine fails (no descriptor left to the process or to the system,
// no memory, a failing disk, a refusal, a signal), beside a file of the
// user's under the first name and a live writer's hidden file. The file
// system is the oracle: those two stay as they were; the file either takes
// its name whole or the row's failure gives the failure's own words, never a
// name taken; a file left at the name is said to be kept; each line the
// run's sweep says names only what stands, once, in whole sentences; one
// sweep after leaves nothing else.

#include "BatchTestSupport.h"
#include "platform/Errors.h"
#include "platform/WriterFiles.h"
#include "support/FailingCalls.h"
#include "support/PreloadedMounts.h"
#include "support/TestSupport.h"

#include <QFile>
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
#include <unistd.h>

namespace {

using namespace BarcodeVantrel;
using BatchTests::ReadBytes;
using TestSupport::Entries;
using TestSupport::InPlaceBytes;
using TestSupport::kFailingCallErrors;
using TestSupport::QuietLeftovers;

// How a call fails: alone, it and every later call of its name, or every
// later call of any name (a disk gone bad, no descriptor left for any).
enum class Lasting { Once, FromThenOn, Everything };
// The reserved file renamed over, or written in place where nothing is renamed.
enum class Way { RenameOver, InPlace };

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The calls of the naming, numbered from the first the naming itself makes:
// each call of the file system asked of the run folder's calls, and each of
// the batch's own naming calls of the create's way. Call fail (from 1, 0 for
// none) fails with error, alone or from then on; the calls the file system
// lacks are refused as it refuses them.
struct Probe {
    explicit Probe(Way way, int fail = 0, int error = 0, Lasting lasting = Lasting::Once)
        : way(way), fail(fail), error(error), lasting(lasting)
    {
    }
    Way way;
    int fail;
    int error;
    Lasting lasting;
    bool naming = false;
    int calls = 0;
    std::string failed;
    std::string asked; // the calls' names, in turn

    int Next(const std::string& call)
    {
        if (!naming) return 0;
        ++calls;
        asked += (asked.empty() ? "" : ", ") + call;
        if (calls == fail) {
            failed = call;
            return error;
        }
        // A signal interrupts one call: the system's EINTR does not last.
        const bool lasts = lasting == Lasting::Everything || (lasting == Lasting::FromThenOn && failed == call);
        return fail > 0 && calls > fail && error != EINTR && lasts ? error : 0;
    }
    int Naming(NamingCall call)
    {
        switch (call) {
        case NamingCall::UnnamedFile: return EOPNOTSUPP;
        case NamingCall::LinkUnnamed: return EPERM;
        case NamingCall::RefusingRename:
            // The naming begins: what came before is the run's sweep and the hidden file.
            naming = true;
            return EINVAL;
        case NamingCall::Link: return EPERM;
        case NamingCall::Reserve: return Next("the reserving create");
        case NamingCall::RenameHidden: {
            const int failing = Next("the rename of the hidden file");
            return failing != 0 ? failing : way == Way::InPlace ? EPERM : 0;
        }
        case NamingCall::Rename: return Next("the rename over the reserved file");
        case NamingCall::WriteNamed: return Next("the write in place");
        }
        return 0;
    }
    BarcodeOutput::FileSystemCalls Calls(const BarcodeOutput::WriterLockProbe& locks = {})
    {
        BarcodeOutput::FileSystemCalls calls;
        calls.lock = locks;
        calls.sweepCall = [this](const char* call) { return Next(call); };
        return calls;
    }
};

// A folder of the user's: the user's file under the first name the batch
// would take, and a live writer's hidden file, its lock held while the
// object lives.
class Folder {
public:
    explicit Folder(const QString& pid) : mLiveName(".tessaly-" + pid + "-1-q7.part")
    {
        mValid = mDir.isValid() && Write(User(), "the user's own") && Write(Live(), "a live writer's");
        mLive = ::open(QFile::encodeName(Live()).constData(), O_RDWR | O_CLOEXEC);
        mValid = mValid && mLive >= 0 && ::flock(mLive, LOCK_EX | LOCK_NB) == 0;
        mBefore = Entries(mDir.path());
    }
    ~Folder()
    {
        if (mLive >= 0) ::close(mLive);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool Valid() const { return mValid; }

    // Writes the row's file as the batch does: its failure, or nothing.
    std::optional<QString> Run(Probe& probe, const BarcodeOutput::WriterLockProbe& locks = {}) const
    {
        // What the run's sweep keeps, judged by Problems.
        TestSupport::KeptLines().clear();
        const QtMessageHandler previous = qInstallMessageHandler(QuietLeftovers);
        SetNamingProbe([&probe](NamingCall call) { return probe.Naming(call); });
        const auto restore = qScopeGuard([previous] {
            SetNamingProbe(nullptr);
            qInstallMessageHandler(previous);
        });
        try {
            const RunFolder folder(mDir.path(), probe.Calls(locks));
            const QString written = WriteNewFile(folder, "R", "bmp", InPlaceBytes());
            if (written != Written()) return "written to " + written;
        } catch (const Platform::IOException& e) {
            return e.Message();
        }
        return std::nullopt;
    }

    // What does not hold of the folder after a row that said message (none
    // for a file written), with error the failure's (which may be EEXIST
    // where it is of no name of the batch's).
    std::string Problems(const std::optional<QString>& message, int error) const
    {
        std::string problems;
        if (ReadBytes(User()) != "the user's own") problems += "the user's file changed; ";
        if (ReadBytes(Live()) != "a live writer's") problems += "the live writer's file changed; ";
        QStringList expected = mBefore;
        const QString name = QFileInfo(Written()).fileName();
        const bool there = QFileInfo(Written()).exists();
        if (!message) {
            if (ReadBytes(Written()) != InPlaceBytes()) problems += "ended without its file whole; ";
            expected << name;
        } else {
            if (error != 0 && !message->contains(QString::fromLocal8Bit(std::strerror(error))))
                problems += "said without its failure; ";
            if (error != EEXIST && message->contains(QString::fromLocal8Bit(std::strerror(EEXIST))))
                problems += "said a name is taken; ";
            if (!message->contains(name)) problems += "said without its file's name; ";
            const bool said = message->contains(QLatin1String("is kept"));
            if (there) {
                expected << name;
                if (!said) problems += "left " + name.toStdString() + " untold; ";
            } else if (said) {
                problems += "said a file is kept where none is; ";
            }
        }
        expected.sort();
        // Each line of the run's sweep names only what stands, once, in whole sentences.
        QStringList named;
        const std::string lines = TestSupport::KeptLinesProblems(mDir.path(), TestSupport::KeptLines(), {}, named);
        if (!lines.empty()) problems += "its sweep " + lines;
        // What the naming left of its own hidden files goes with the next
        // sweep, which keeps the live writer's.
        const QtMessageHandler previous = qInstallMessageHandler(QuietLeftovers);
        BarcodeOutput::RemoveLeftovers(mDir.path());
        qInstallMessageHandler(previous);
        if (Entries(mDir.path()) != expected)
            problems += "left after a sweep " + Entries(mDir.path()).join(' ').toStdString() + "; ";
        if (!problems.empty() && message) problems += "said \"" + message->toStdString() + "\"";
        return problems;
    }

private:
    QString User() const { return mDir.filePath("R.bmp"); }
    QString Live() const { return mDir.filePath(mLiveName); }
    QString Written() const { return mDir.filePath("R 2.bmp"); }

    TestSupport::ShortTemporaryDir mDir;
    QString mLiveName;
    bool mValid = false;
    int mLive = -1;
    QStringList mBefore;
};

} // namespace

// Each call of the naming, counted as the naming without a failure makes
// them, failed in turn with each error: once, from then on, or with every
// call after it.
TEST(FailingBatchNaming, ACallThatFailsIsToldAsItselfAndWhatItLeavesIsSaid)
{
    const QString pid = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(pid, "0");
    std::string problems;
    int cases = 0;
    int failing = 0;
    for (const Way way : {Way::RenameOver, Way::InPlace}) {
        const std::string wayName = way == Way::RenameOver ? "renamed over the reserved file" : "written in place";
        Probe clean(way);
        {
            const Folder folder(pid);
            ASSERT_TRUE(folder.Valid());
            const std::optional<QString> said = folder.Run(clean);
            const std::string wrong = folder.Problems(said, 0);
            if (said || !wrong.empty()) problems += wayName + ", no call failing: " + wrong + "\n";
        }
        std::cout << "[ CALLS    ] " << wayName << ": " << clean.asked << '\n';
        // Its claim, the reserved file made and recorded, then renamed over or filled.
        EXPECT_GT(clean.calls, way == Way::RenameOver ? 8 : 14) << wayName;
        for (int call = 1; call <= clean.calls; ++call)
            for (const int error : kFailingCallErrors)
                for (const Lasting lasting : {Lasting::Once, Lasting::FromThenOn, Lasting::Everything}) {
                    if (lasting != Lasting::Once && error == EINTR) continue;
                    ++cases;
                    const Folder folder(pid);
                    ASSERT_TRUE(folder.Valid());
                    Probe probe(way, call, error, lasting);
                    const std::optional<QString> said = folder.Run(probe);
                    const std::string wrong = folder.Problems(said, error);
                    if (wrong.empty()) continue;
                    ++failing;
                    if (failing <= 40)
                        problems += wayName + ": call " + std::to_string(call) + " (" + probe.failed +
                                    ") failing with " + std::strerror(error) +
                                    (lasting == Lasting::Once         ? " once"
                                     : lasting == Lasting::FromThenOn ? " from then on"
                                                                      : ", every call from then on") +
                                    ": " + wrong + "\n";
                }
    }
    std::cout << "[ CASES    ] " << cases << " namings with a call failing, " << failing << " of them failing\n";
    EXPECT_EQ(failing, 0);
    EXPECT_EQ(problems, "");
}

// Where every claim's lock is another's (a sweep of another machine's
// reaching each first), the naming ends with what the system said of the
// claims, never an error it did not give, and takes no other name.
TEST(FailingBatchNaming, EveryClaimTakenIsToldAsSuch)
{
    const QString pid = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(pid, "0");
    for (const Way way : {Way::RenameOver, Way::InPlace}) {
        const Folder folder(pid);
        ASSERT_TRUE(folder.Valid());
        Probe probe(way);
        int claims = 0;
        const BarcodeOutput::WriterLockProbe locks = [&claims](int fd) {
            char path[PATH_MAX + 1];
            const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, PATH_MAX);
            if (n > 6 && std::string(path, std::size_t(n)).ends_with(".claim")) {
                ++claims;
                return EWOULDBLOCK;
            }
            return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        };
        const std::optional<QString> said = folder.Run(probe, locks);
        ASSERT_TRUE(said.has_value());
        EXPECT_GT(claims, 1);
        EXPECT_FALSE(said->contains(QString::fromLocal8Bit(std::strerror(EIO)))) << said->toStdString();
        EXPECT_EQ(folder.Problems(said, EEXIST), "");
    }
}
