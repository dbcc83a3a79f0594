// Every call of the one sweep failing in turn, once or from then on, with
// each way the machine fails (no descriptor left to the process or to the
// system, no memory, a failing disk, a refusal, a signal), beside a writer
// at each stage of its write: live, its locks held, or killed. The file
// system is the oracle: nothing of a live writer is removed or changed;
// every leftover the sweep keeps is named once, by its own name, with the
// failure's own words; what a killed writer left goes where no call fails,
// and with the next sweep after one that failed.

#include "BatchTestSupport.h"
#include "platform/MessageText.h"
#include "platform/WorkFolders.h"
#include "platform/WriterFiles.h"
#include "support/FailingCalls.h"
#include "support/PreloadedMounts.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using BatchTests::DecodeFile;
using BatchTests::ReadBytes;
using TestSupport::Entries;

const int kErrors[] = {EMFILE, ENFILE, ENOMEM, EIO, EACCES, EINTR};

// How a call fails: that call alone, or it and every later call of its name
// (descriptors that stay short, a disk that stays failing).
enum class Lasting { Once, FromThenOn };

QStringList gLines;

void CatchLines(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) == QLatin1String("tessaly.output.leftovers")) gLines << message;
}

// A sweep of the folder: the calls it made, the one failed first, and what it said.
struct Swept {
    int calls = 0;
    std::string failed;
    QStringList lines;
};

// The sweep of folder with its call number fail (from 1; 0 for none)
// failing with error, alone or from then on.
Swept Sweep(const QString& folder, int fail = 0, int error = 0, Lasting lasting = Lasting::Once)
{
    Swept swept;
    BarcodeOutput::FileSystemCalls calls;
    calls.sweepCall = [&](const char* call) {
        ++swept.calls;
        if (swept.calls == fail) {
            swept.failed = call;
            return error;
        }
        // A signal interrupts one call: the system's EINTR does not last.
        return fail > 0 && swept.calls > fail && lasting == Lasting::FromThenOn && error != EINTR &&
                       swept.failed == call
                   ? error
                   : 0;
    };
    gLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CatchLines);
    BarcodeOutput::RemoveLeftovers(folder, calls);
    qInstallMessageHandler(previous);
    swept.lines = gLines;
    return swept;
}

// What stands in folder, each entry by its path there: its kind, and its
// identity and size where asked, else its bytes (the sweep changes a file
// only by its size, as it marks one).
std::map<QString, QByteArray> StateOf(const QString& folder, bool identities)
{
    std::map<QString, QByteArray> state;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) continue;
        QByteArray entry = S_ISDIR(info.st_mode) ? "folder" : "file ";
        if (identities) {
            entry += QByteArray::number(quint64(info.st_ino)) + ' ' + QByteArray::number(qint64(info.st_size));
        } else if (S_ISREG(info.st_mode)) {
            entry += QCryptographicHash::hash(ReadBytes(path), QCryptographicHash::Sha1).toHex();
        }
        state[QDir(folder).relativeFilePath(path)] = entry;
    }
    return state;
}

std::string Described(const std::map<QString, QByteArray>& state)
{
    std::string text;
    for (const auto& [name, entry] : state) text += (text.empty() ? "" : " ") + name.toStdString();
    return text.empty() ? "nothing" : text;
}

QString Quoted(const QString& path)
{
    return Platform::PathInMessage(QFile::encodeName(path));
}

// The folder as a line names it, without the quotes around it.
QString InLine(const QString& folder)
{
    return Quoted(folder).mid(1).chopped(1);
}

// What does not hold of the lines a sweep of folder said: each is whole
// sentences naming only what stands, each path once, every leftover among
// them (TestSupport::KeptLinesProblems); each that the sweep without a
// failure would not say (clean, its folder written "<folder>") gives the
// failure's own words. named is given the entries named.
std::string LinesProblems(const QString& folder, const QStringList& lines, const QStringList& clean, int error,
                          const QStringList& leftovers, QStringList& named)
{
    std::string problems = TestSupport::KeptLinesProblems(folder, lines, leftovers, named);
    const QString words = '(' + QString::fromLocal8Bit(std::strerror(error)) + ')';
    for (const QString& line : lines) {
        if (!clean.contains(QString(line).replace(InLine(folder), QLatin1String("<folder>"))) && !line.contains(words))
            problems += "said without its failure: " + line.toStdString() + "\n";
    }
    return problems;
}

// A writer's way of writing a file beside the user's, and the stages of it.
enum class Way { WorkFolder, Claim, Part };

struct Stage {
    const char* what;
    Way way;
    int step;
};

const Stage kStages[] = {
    {"a render's stand-in made", Way::WorkFolder, 0},
    {"a render's folder made, yet to be locked", Way::WorkFolder, 1},
    {"a render's lock made, its stand-in still there", Way::WorkFolder, 2},
    {"a render's folder locked", Way::WorkFolder, 3},
    {"a render's work copy written", Way::WorkFolder, 4},
    {"a render's claim naming its file", Way::WorkFolder, 5},
    {"a render's file made, its claim yet to record it", Way::WorkFolder, 6},
    {"a render's file made and recorded", Way::WorkFolder, 7},
    {"a render's file a buffer in, its third record made", Way::WorkFolder, 8},
    {"a render's file whole, its claim emptied", Way::WorkFolder, 9},
    {"a batch's claim made", Way::Claim, 0},
    {"a batch's claim naming its file", Way::Claim, 1},
    {"a batch's file made, its claim yet to record it", Way::Claim, 2},
    {"a batch's file made and recorded", Way::Claim, 3},
    {"a batch's file a buffer in, recorded", Way::Claim, 4},
    {"a batch's file whole, its claim emptied", Way::Claim, 5},
    {"a save's hidden file made", Way::Part, 0},
    {"a save's hidden file written", Way::Part, 1},
};

// What a writer at a stage left: the files whose locks it holds while it
// lives, and the entries of the folder that the sweep keeps once it is
// killed (the user's own aside), with those of them it names.
struct Built {
    QStringList locks;
    QStringList kept;
    QStringList named;
};

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray Bytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char('a' + i % 26);
    return bytes;
}

// The claim of the file at name in folder: its name, and its record where asked.
QByteArray ClaimFor(const QString& folder, const QString& name, bool recorded)
{
    QByteArray claim = BarcodeOutput::ClaimOf(QFile::encodeName(name));
    struct stat info {};
    if (recorded && ::stat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &info) == 0)
        claim += BarcodeOutput::ClaimIdentity(info) + '\0';
    return claim;
}

// Makes in folder what a writer of process pid left at the stage, beside
// the user's own file.
std::optional<Built> Build(const QString& folder, const Stage& stage, const QString& pid)
{
    if (!Write(QDir(folder).filePath("user.txt"), "the user's own")) return std::nullopt;
    Built built;
    const QDir in(folder);
    bool made = true;
    const auto file = [&](const QString& name, const QByteArray& bytes) {
        made = made && Write(in.filePath(name), bytes);
    };
    switch (stage.way) {
    case Way::WorkFolder: {
        const QString work = QString::fromLatin1(BarcodeOutput::RenderFolderPrefix) + pid + "-Ab12Cd";
        const QString standIn = work + BarcodeOutput::WorkFolderLock;
        const QString lock = work + '/' + BarcodeOutput::WorkFolderLock;
        const QString claim = work + '/' + BarcodeOutput::WorkFolderClaim;
        if (stage.step <= 2) {
            file(standIn, {});
            built.locks << standIn;
        }
        if (stage.step >= 1) made = made && in.mkdir(work);
        if (stage.step >= 2) {
            file(lock, {});
            built.locks << lock;
        }
        if (stage.step >= 4) file(work + "/x.bmp", Bytes(20000));
        if (stage.step == 5) file(claim, ClaimFor(folder, "x.bmp", false));
        if (stage.step >= 6)
            file("x.bmp", stage.step == 6 || stage.step == 7 ? QByteArray() : Bytes(stage.step == 8 ? 8192 : 20000));
        if (stage.step >= 6) file(claim, stage.step == 9 ? QByteArray() : ClaimFor(folder, "x.bmp", stage.step >= 7));
        if (stage.step == 6 || stage.step == 9) built.kept << "x.bmp";
        if (stage.step == 6) built.named << "x.bmp";
        break;
    }
    case Way::Claim: {
        const QString claim = ".tessaly-" + pid + "-1-q7.claim";
        if (stage.step >= 2) file("b.png", stage.step <= 3 ? QByteArray() : Bytes(stage.step == 4 ? 8192 : 20000));
        file(claim, stage.step == 0 || stage.step == 5 ? QByteArray() : ClaimFor(folder, "b.png", stage.step >= 3));
        built.locks << claim;
        if (stage.step == 2 || stage.step == 5) built.kept << "b.png";
        if (stage.step == 2) built.named << "b.png";
        break;
    }
    case Way::Part: {
        const QString part = ".tessaly-" + pid + "-2-k3f9.part";
        file(part, stage.step == 0 ? QByteArray() : Bytes(20000));
        built.locks << part;
        break;
    }
    }
    if (!made) return std::nullopt;
    return built;
}

// The locks of a live writer, held through descriptors of their own while the object lives.
class HeldLocks {
public:
    HeldLocks(const QString& folder, const QStringList& files)
    {
        for (const QString& name : files) {
            const int fd = ::open(QFile::encodeName(QDir(folder).filePath(name)).constData(), O_RDWR | O_CLOEXEC);
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                mHeld.push_back(fd);
            } else {
                mFailed = true;
                if (fd >= 0) ::close(fd);
            }
        }
    }
    ~HeldLocks()
    {
        for (const int fd : mHeld) ::close(fd);
    }
    HeldLocks(const HeldLocks&) = delete;
    HeldLocks& operator=(const HeldLocks&) = delete;
    bool Held() const { return !mFailed; }

private:
    std::vector<int> mHeld;
    bool mFailed = false;
};

// The name of a cell of the table.
std::string Cell(const Stage& stage, bool live, int call, const std::string& name, int error, Lasting lasting)
{
    return std::string(stage.what) + (live ? ", live" : ", killed") + ": call " + std::to_string(call) + " (" + name +
           ") failing with " + std::strerror(error) + (lasting == Lasting::Once ? " once" : " from then on") + ": ";
}

} // namespace

// Each call of the sweep of a folder, counted as the sweep without a
// failure makes them, failed in turn with each error, once or from then on,
// beside a writer at each stage of its write (a render's work folder and the
// file it writes in place where nothing is renamed, a batch's claim beside
// its file, a save's hidden file), live or killed.
TEST(FailingSweep, ACallThatFailsKeepsWhatItWouldHaveJudgedAndTellsItAsItself)
{
    const QString pid = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(pid, "0");
    std::string problems;
    int cases = 0;
    int failing = 0;
    // Of those, the sweeps that removed or changed something of a live writer.
    int harmed = 0;
    for (const Stage& stage : kStages) {
        for (const bool live : {true, false}) {
            // The sweep without a failure: what it leaves and says, and its calls.
            TestSupport::ShortTemporaryDir first;
            ASSERT_TRUE(first.isValid());
            const std::optional<Built> built = Build(first.path(), stage, pid);
            ASSERT_TRUE(built) << stage.what;
            std::optional<HeldLocks> held;
            if (live) held.emplace(first.path(), built->locks);
            ASSERT_TRUE(!held || held->Held()) << stage.what;
            const std::map<QString, QByteArray> built0 = StateOf(first.path(), live);
            const Swept clean = Sweep(first.path());
            QStringList cleanLines = clean.lines;
            for (QString& line : cleanLines) line.replace(InLine(first.path()), QLatin1String("<folder>"));
            const std::map<QString, QByteArray> cleanState = StateOf(first.path(), live);
            QStringList left = built->kept;
            left << "user.txt";
            left.sort();
            if (live && cleanState != built0)
                problems += std::string(stage.what) + ", live: changed without a failure\n";
            if (!live && Entries(first.path()) != left)
                problems += std::string(stage.what) + ", killed: left " + Described(cleanState) + "\n";
            QStringList cleanNamed;
            const QStringList none;
            problems += LinesProblems(first.path(), clean.lines, cleanLines, 0, live ? none : built->named, cleanNamed);
            QStringList expected = live ? QStringList() : built->named;
            cleanNamed.sort();
            expected.sort();
            if (cleanNamed != expected || clean.lines.size() != expected.size())
                problems += std::string(stage.what) + (live ? ", live" : ", killed") + ": said " +
                            clean.lines.join(" | ").toStdString() + "\n";
            held.reset();

            // A live writer's folder stands as it was after each failing
            // sweep; one that does not is made again.
            std::optional<TestSupport::ShortTemporaryDir> dir;
            std::optional<std::map<QString, QByteArray>> state;
            for (int call = 1; call <= clean.calls; ++call)
                for (const int error : kErrors)
                    for (const Lasting lasting : {Lasting::Once, Lasting::FromThenOn}) {
                        if (lasting == Lasting::FromThenOn && error == EINTR) continue;
                        ++cases;
                        if (!dir || !live) {
                            held.reset();
                            dir.emplace();
                            ASSERT_TRUE(dir->isValid());
                            ASSERT_TRUE(Build(dir->path(), stage, pid));
                            if (live) held.emplace(dir->path(), built->locks);
                            ASSERT_TRUE(!held || held->Held()) << stage.what;
                            state = StateOf(dir->path(), live);
                        }
                        const QString folder = dir->path();
                        const Swept swept = Sweep(folder, call, error, lasting);
                        const std::string cell = Cell(stage, live, call, swept.failed, error, lasting);
                        std::string wrong;
                        // A killed writer's leftovers: whatever stands but
                        // the user's files and the whole ones the sweep
                        // without a failure keeps unnamed.
                        QStringList leftovers;
                        for (const QString& name : Entries(folder)) {
                            if (!live && (!left.contains(name) || built->named.contains(name))) leftovers << name;
                        }
                        QStringList named;
                        wrong += LinesProblems(folder, swept.lines, live ? none : cleanLines, error, leftovers, named);
                        const std::map<QString, QByteArray> now = StateOf(folder, live);
                        if (live) {
                            if (now != *state) {
                                wrong += "left " + Described(now) + " of " + Described(*state) + "\n";
                                ++harmed;
                                dir.reset();
                            }
                        } else {
                            // The user's files as they were.
                            for (const QString& name : left) {
                                if (now.count(name) == 0 || now.at(name) != state->at(name))
                                    wrong += name.toStdString() + " not kept as it was\n";
                            }
                            // The next sweep without a failure ends what this one left.
                            Sweep(folder);
                            if (Entries(folder) != left)
                                wrong += "the next sweep left " + Described(StateOf(folder, false)) + "\n";
                        }
                        if (!wrong.empty()) {
                            ++failing;
                            if (failing <= 40) problems += cell + wrong;
                        }
                    }
        }
    }
    std::cout << "[ CASES    ] " << cases << " sweeps with a call failing, " << failing << " of them failing, "
              << harmed << " removing or changing a live writer's files\n";
    EXPECT_EQ(failing, 0) << problems;
}

#ifdef TESSALY_NO_RENAME_SHIM

namespace {

// The render tool writing an EAN-13 at 600 DPI into folder where nothing is
// renamed, stopped at the point of its write of x.bmp in place (see the
// preloaded library) until it is continued: a live writer held there.
class HeldRender {
public:
    HeldRender(const QString& folder, const QString& settings, const QString& errors, const char* point)
    {
        QProcessEnvironment environment = TestSupport::MountEnvironment("rename");
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_AT"), QString::fromLatin1(point));
        environment.insert(QStringLiteral("TESSALY_TEST_KILL_NAME"), QStringLiteral("x.bmp"));
        environment.insert(QStringLiteral("TESSALY_TEST_HOLD"), QStringLiteral("1"));
        std::vector<QByteArray> texts;
        for (const QString& entry : environment.toStringList()) texts.push_back(entry.toLocal8Bit());
        std::vector<char*> variables;
        for (QByteArray& text : texts) variables.push_back(text.data());
        variables.push_back(nullptr);
        QByteArray program = QFile::encodeName(QCoreApplication::applicationDirPath() + "/../bin/tessaly-render");
        QByteArray settingsPath = QFile::encodeName(settings);
        QByteArray out = QFile::encodeName(QDir(folder).filePath("x.bmp"));
        QByteArray errorPath = QFile::encodeName(errors);
        char settingsOption[] = "--settings", outOption[] = "--out";
        char* const arguments[] = {program.data(), settingsOption, settingsPath.data(), outOption, out.data(), nullptr};
        posix_spawn_file_actions_t actions;
        if (::posix_spawn_file_actions_init(&actions) != 0) return;
        int error = ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (error == 0)
            error = ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.constData(),
                                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (error == 0) error = ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        pid_t child = -1;
        if (error == 0)
            error = ::posix_spawn(&child, program.constData(), &actions, nullptr, arguments, variables.data());
        ::posix_spawn_file_actions_destroy(&actions);
        if (error != 0) return;
        mChild = child;
        int status = 0;
        while (::waitpid(mChild, &status, WUNTRACED) < 0 && errno == EINTR) {
        }
        mStopped = WIFSTOPPED(status);
        if (!mStopped) mChild = -1;
    }
    ~HeldRender()
    {
        if (mChild > 0) {
            ::kill(mChild, SIGKILL);
            ::kill(mChild, SIGCONT);
            Ended();
        }
    }
    HeldRender(const HeldRender&) = delete;
    HeldRender& operator=(const HeldRender&) = delete;
    bool Stopped() const { return mStopped; }
    // Continued, and waited for: its exit status, -1 for none.
    int Continued()
    {
        if (mChild <= 0) return -1;
        ::kill(mChild, SIGCONT);
        const int status = Ended();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    int Ended()
    {
        int status = 0;
        for (;;) {
            const pid_t got = ::waitpid(mChild, &status, 0);
            if (got < 0 && errno == EINTR) continue;
            break;
        }
        mChild = -1;
        return status;
    }
    pid_t mChild = -1;
    bool mStopped = false;
};

} // namespace

// The render tool where nothing is renamed, writing a picture of 1.6 MB in
// place, held at each point of its write (its claim made, naming its file,
// the file made, before its first byte, a buffer in after its third claim
// record, synced, its claim emptied, closed with its mode): a sweep of
// another writer into the same folder with each of its calls failing in turn
// with each error, once or from then on (a copy of a descriptor, a listing,
// a status, an open, a read, a lock), removes or changes nothing of it, and
// names what it keeps with the failure's own words; continued, the render
// ends as it would have, its file whole.
TEST(FailingSweep, BesideARenderHeldAtEachPointOfItsWriteInPlaceNothingOfItGoesWhateverCallFails)
{
    QTemporaryDir input;
    ASSERT_TRUE(input.isValid());
    const QString settings = input.filePath("in.txt");
    ASSERT_TRUE(Write(settings, "%SETTINGS\n% Symbology: EAN-13\n% Value: 4006381333931\n% Output DPI: 600\n"));
    std::string problems;
    int cases = 0;
    int failing = 0;
    // Of those, the sweeps that removed or changed something of a live writer.
    int harmed = 0;
    for (const char* point : {"claim", "named", "created", "filling", "buffered", "synced", "whole", "moded"}) {
        TestSupport::ShortTemporaryDir out;
        ASSERT_TRUE(out.isValid());
        const QString errors = input.filePath(QStringLiteral("errors-%1.txt").arg(QLatin1String(point)));
        HeldRender render(out.path(), settings, errors, point);
        if (!render.Stopped()) {
            problems += std::string("never held at ") + point + "\n";
            continue;
        }
        const std::map<QString, QByteArray> state = StateOf(out.path(), true);
        const Swept clean = Sweep(out.path());
        QStringList named;
        problems += LinesProblems(out.path(), clean.lines, {}, 0, {}, named);
        if (!clean.lines.isEmpty())
            problems += std::string(point) + ": said " + clean.lines.join(" | ").toStdString() + "\n";
        for (int call = 1; call <= clean.calls; ++call)
            for (const int error : kErrors)
                for (const Lasting lasting : {Lasting::Once, Lasting::FromThenOn}) {
                    if (lasting == Lasting::FromThenOn && error == EINTR) continue;
                    ++cases;
                    const std::map<QString, QByteArray> prior = StateOf(out.path(), true);
                    const Swept swept = Sweep(out.path(), call, error, lasting);
                    std::string wrong;
                    named.clear();
                    wrong += LinesProblems(out.path(), swept.lines, {}, error, {}, named);
                    const std::map<QString, QByteArray> now = StateOf(out.path(), true);
                    if (now != prior) {
                        wrong += "left " + Described(now) + " of " + Described(prior) + "\n";
                        ++harmed;
                    }
                    if (!wrong.empty()) {
                        ++failing;
                        if (failing <= 40)
                            problems += std::string("held at ") + point + ": call " + std::to_string(call) + " (" +
                                        swept.failed + ") failing with " + std::strerror(error) +
                                        (lasting == Lasting::Once ? " once" : " from then on") + ": " + wrong;
                    }
                }
        if (StateOf(out.path(), true) != state) problems += std::string(point) + ": the render's files changed\n";
        const int status = render.Continued();
        const QString said = QString::fromUtf8(ReadBytes(errors));
        if (status != 0)
            problems +=
                std::string(point) + ": the render ended " + std::to_string(status) + ": " + said.toStdString() + "\n";
        if (Entries(out.path()) != QStringList{"x.bmp"})
            problems += std::string(point) + ": left " + Entries(out.path()).join(' ').toStdString() + "\n";
        if (DecodeFile(QDir(out.path()).filePath("x.bmp")) != "4006381333931")
            problems += std::string(point) + ": x.bmp is not whole\n";
    }
    std::cout << "[ CASES    ] " << cases << " sweeps beside a held render, " << failing << " of them failing, "
              << harmed << " removing or changing its files\n";
    EXPECT_EQ(failing, 0);
    EXPECT_EQ(problems, "");
}

#endif

// A killed render's work folder whose listing fails with a failing disk, the
// copy of its descriptor for that listing refused: the folder and the file
// its claim names are kept, named in one line with the failure's own words,
// and the next sweep removes both.
TEST(FailingSweep, AWorkFolderThatCannotBeListedIsKeptWithTheFileItClaimsAndNamedInOneLine)
{
    TestSupport::ShortTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pid = QString::number(TestSupport::UnusedProcessId());
    ASSERT_TRUE(Build(dir.path(), kStages[8], pid));
    const QString work = dir.filePath(QString::fromLatin1(BarcodeOutput::RenderFolderPrefix) + pid + "-Ab12Cd");
    const QStringList before = Entries(dir.path());
    int copies = 0;
    BarcodeOutput::FileSystemCalls calls;
    // The first copy lists the folder swept, the second the work folder.
    calls.sweepCall = [&copies](const char* call) {
        return std::strcmp(call, "fcntl") == 0 && ++copies == 2 ? EIO : 0;
    };
    gLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CatchLines);
    BarcodeOutput::RemoveLeftovers(dir.path(), calls);
    qInstallMessageHandler(previous);
    EXPECT_EQ(Entries(dir.path()), before);
    EXPECT_EQ(gLines, QStringList{"Kept " + Quoted(work) + " and " + Quoted(dir.filePath("x.bmp")) +
                                  ": a killed writer may have left them unfinished, but they cannot be read "
                                  "(Input/output error), so whether their writer is gone cannot be told."});
    BarcodeOutput::RemoveLeftovers(dir.path());
    EXPECT_EQ(Entries(dir.path()), QStringList{"user.txt"});
}
