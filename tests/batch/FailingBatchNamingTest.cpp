// Every call of the batch's naming of a file where the file system has
// neither a refusing rename nor links (a create that reserves the name, then
// a rename over it, or the bytes written in place where nothing is renamed)
// failing in turn, once or from then on, with each way the machine fails (no
// descriptor left to the process or to the system, no memory, a failing
// disk, a refusal, a signal), beside a file of the user's under the first
// name and a live writer's hidden file. The file system is the oracle: those
// two stay as they were; the file either takes its name whole or the row's
// failure gives the failure's own words, never a name taken; a file left at
// the name is said to be kept; one sweep after leaves nothing else.

#include "BatchTestSupport.h"
#include "platform/Errors.h"
#include "platform/WriterFiles.h"
#include "support/PreloadedMounts.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <cerrno>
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

const int kErrors[] = {EMFILE, ENFILE, ENOMEM, EIO, EACCES, EINTR};

enum class Lasting { Once, FromThenOn };
// The reserved file renamed over, or written in place where nothing is renamed.
enum class Way { RenameOver, InPlace };

// More than one buffer of the copy in place, so that the claim records the
// file between two of them.
QByteArray Bytes()
{
    QByteArray bytes((1 << 20) + 4099, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char('a' + i % 23);
    return bytes;
}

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
    Way way = Way::RenameOver;
    int fail = 0;
    int error = 0;
    Lasting lasting = Lasting::Once;
    bool naming = false;
    int calls = 0;
    std::string failed;

    int Next(const std::string& call)
    {
        if (!naming) return 0;
        ++calls;
        if (calls == fail) {
            failed = call;
            return error;
        }
        // A signal interrupts one call: the system's EINTR does not last.
        return fail > 0 && calls > fail && lasting == Lasting::FromThenOn && error != EINTR && failed == call ? error
                                                                                                             : 0;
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
    BarcodeOutput::FileSystemCalls Calls()
    {
        BarcodeOutput::FileSystemCalls calls;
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
    std::optional<QString> Run(Probe& probe) const
    {
        // What the run's sweep keeps is another table's (the failing sweeps').
        const QtMessageHandler previous = qInstallMessageHandler(Quiet);
        SetNamingProbe([&probe](NamingCall call) { return probe.Naming(call); });
        const auto restore = qScopeGuard([previous] {
            SetNamingProbe(nullptr);
            qInstallMessageHandler(previous);
        });
        try {
            const RunFolder folder(mDir.path(), probe.Calls());
            const QString written = WriteNewFile(folder, "R", "bmp", Bytes());
            if (written != Written()) return "written to " + written;
        } catch (const Platform::IOException& e) {
            return e.Message();
        }
        return std::nullopt;
    }

    // What does not hold of the folder after a row that said message (none
    // for a file written), with error the failure's.
    std::string Problems(const std::optional<QString>& message, int error) const
    {
        std::string problems;
        if (ReadBytes(User()) != "the user's own") problems += "the user's file changed; ";
        if (ReadBytes(Live()) != "a live writer's") problems += "the live writer's file changed; ";
        QStringList expected = mBefore;
        const QString name = QFileInfo(Written()).fileName();
        const bool there = QFileInfo(Written()).exists();
        if (!message) {
            if (ReadBytes(Written()) != Bytes()) problems += "ended without its file whole; ";
            expected << name;
        } else {
            if (error != 0 && !message->contains(QString::fromLocal8Bit(std::strerror(error))))
                problems += "said without its failure; ";
            if (message->contains(QString::fromLocal8Bit(std::strerror(EEXIST)))) problems += "said a name is taken; ";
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
        // What the naming left of its own hidden files goes with the next
        // sweep, which keeps the live writer's.
        const QtMessageHandler previous = qInstallMessageHandler(Quiet);
        BarcodeOutput::RemoveLeftovers(mDir.path());
        qInstallMessageHandler(previous);
        if (Entries(mDir.path()) != expected)
            problems += "left after a sweep " + Entries(mDir.path()).join(' ').toStdString() + "; ";
        if (!problems.empty() && message) problems += "said \"" + message->toStdString() + "\"";
        return problems;
    }

private:
    static void Quiet(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (QLatin1String(context.category) != QLatin1String("tessaly.output.leftovers"))
            std::cerr << message.toStdString() << '\n';
    }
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
// them, failed in turn with each error, once or from then on.
TEST(FailingBatchNaming, ACallThatFailsIsToldAsItselfAndWhatItLeavesIsSaid)
{
    const QString pid = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(pid, "0");
    std::string problems;
    int cases = 0;
    int failing = 0;
    for (const Way way : {Way::RenameOver, Way::InPlace}) {
        const std::string wayName = way == Way::RenameOver ? "renamed over the reserved file" : "written in place";
        Probe clean{way, 0, 0, Lasting::Once, false, 0, {}};
        {
            const Folder folder(pid);
            ASSERT_TRUE(folder.Valid());
            const std::optional<QString> said = folder.Run(clean);
            const std::string wrong = folder.Problems(said, 0);
            if (said || !wrong.empty()) problems += wayName + ", no call failing: " + wrong + "\n";
        }
        // Its claim, the reserved file made and recorded, then renamed over or filled.
        EXPECT_GT(clean.calls, way == Way::RenameOver ? 8 : 14) << wayName;
        for (int call = 1; call <= clean.calls; ++call)
            for (const int error : kErrors)
                for (const Lasting lasting : {Lasting::Once, Lasting::FromThenOn}) {
                    if (lasting == Lasting::FromThenOn && error == EINTR) continue;
                    ++cases;
                    const Folder folder(pid);
                    ASSERT_TRUE(folder.Valid());
                    Probe probe{way, call, error, lasting, false, 0, {}};
                    const std::optional<QString> said = folder.Run(probe);
                    const std::string wrong = folder.Problems(said, error);
                    if (wrong.empty()) continue;
                    ++failing;
                    if (failing <= 40)
                        problems += wayName + ": call " + std::to_string(call) + " (" + probe.failed +
                                    ") failing with " + std::strerror(error) +
                                    (lasting == Lasting::Once ? " once" : " from then on") + ": " + wrong + "\n";
                }
    }
    std::cout << "[ CASES    ] " << cases << " namings with a call failing, " << failing << " of them failing\n";
    EXPECT_EQ(failing, 0);
    EXPECT_EQ(problems, "");
}
