// The one sweep of a folder against writers of other processes at the same
// moment: what it changes or removes it judges through the descriptor it
// locked, and only while that is still the hidden file under its name, so
// that every file a writer says it wrote is whole.

#include "platform/Errors.h"
#include "platform/ReplacingFiles.h"
#include "platform/WorkFolders.h"
#include "platform/WriterFiles.h"
#include "support/TableTurn.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <random>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture as the window's save writes one.
QByteArray PictureBytes(int width, int height, quint32 seed)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, random() & 1 ? 0xff000000 : 0xffffffff);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

bool Tell(int fd, char c)
{
    for (;;) {
        const ssize_t n = ::write(fd, &c, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

// The next byte from fd, waited for up to a minute; 0 at its end or past that.
char Heard(int fd)
{
    pollfd ready{fd, POLLIN, 0};
    for (;;) {
        const int n = ::poll(&ready, 1, 60000);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        return got == 1 ? c : 0;
    }
}

// A pipe whose ends this process closes on exec: a child is given its end by number.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            read = ends[0];
            write = ends[1];
        }
    }
    ~Pipe()
    {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
};

const QByteArray& SavedPicture()
{
    static const QByteArray bytes = PictureBytes(48, 40, 7);
    return bytes;
}

} // namespace

// A save of another process, held between the make of its hidden file and its
// lock, while the sweep here has that file open and empty, held just before
// its own lock: whichever lock comes first, the save says it saved, its file
// is whole, byte for byte, and nothing else is left.
TEST(SweepRaces, ASweepThatLocksAfterTheSaveFinishedLeavesItsFileWhole)
{
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if (part.part == 0 && part.descriptors.size() == 2) {
        // The save: says when its hidden file is made, and locks it once told.
        const int toTest = part.descriptors[0];
        const int fromTest = part.descriptors[1];
        bool held = false;
        BarcodeOutput::FileSystemCalls calls;
        calls.lock = [&](int fd) {
            if (!held) {
                held = true;
                if (!Tell(toTest, 'm') || Heard(fromTest) != 'g') ::_exit(3);
            }
            return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        };
        try {
            BarcodeOutput::Support::WriteReplacing(part.folder + "/k.png", SavedPicture(), calls);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(Tell(toTest, 's') ? 0 : 4);
    }
    for (const bool sweepFirst : {false, true}) {
        SCOPED_TRACE(sweepFirst ? "the sweep locks first" : "the save finishes first");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        Pipe fromChild, toChild;
        ASSERT_GE(fromChild.read, 0);
        ASSERT_GE(toChild.read, 0);
        TestSupport::TestChild save(0, dir.path(), {fromChild.write, toChild.read});
        ASSERT_GT(save.Id(), 0);
        ASSERT_EQ(Heard(fromChild.read), 'm');
        const QStringList made = Entries(dir.path());
        ASSERT_EQ(made.size(), 1);
        ASSERT_TRUE(made.front().endsWith(".part"));
        int locks = 0;
        char said = 0;
        BarcodeOutput::FileSystemCalls calls;
        calls.lock = [&](int fd) {
            ++locks;
            const int locked = sweepFirst ? (::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno) : 0;
            if (!Tell(toChild.write, 'g')) return EIO;
            said = Heard(fromChild.read);
            return sweepFirst ? locked : (::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno);
        };
        BarcodeOutput::RemoveLeftovers(dir.path(), calls);
        EXPECT_EQ(locks, 1);
        EXPECT_EQ(said, 's');
        const int status = save.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const QByteArray saved = Read(dir.filePath("k.png"));
        EXPECT_EQ(saved.size(), SavedPicture().size());
        EXPECT_TRUE(saved == SavedPicture()) << "the saved file was cut";
        EXPECT_EQ(QImage::fromData(saved, "PNG").size(), QSize(48, 40));
        EXPECT_EQ(Entries(dir.path()), QStringList{"k.png"});
    }
}

namespace {

constexpr int kWriters = 4;
constexpr int kWrites = 60;

// The bytes writer's write number k puts in its file of the seed: sizes
// differ, so that a file cut or another's shows.
QByteArray WrittenBytes(quint32 seed, int writer, int k)
{
    std::mt19937 random(seed * 7919u + quint32(writer) * 131u + quint32(k));
    const int side = 8 + int(random() % 40);
    return PictureBytes(side, side + int(random() % 8), random());
}

// The name of writer's file of write k: some names are shared by all, so that
// writers replace each other's files too.
QString WrittenName(quint32 seed, int writer, int k)
{
    std::mt19937 random(seed * 104729u + quint32(writer) * 31u + quint32(k));
    if (random() % 4 == 0) return QStringLiteral("shared-%1.png").arg(random() % 3);
    return QStringLiteral("w%1-%2.png").arg(writer).arg(k);
}

} // namespace

// Several writers of their own processes save into one folder at once, each
// sweeping it before each save: every file a writer said it wrote holds the
// bytes of one whole save of that name, and only those files are left.
TEST(SweepRaces, EveryFileSeveralWritersSaidTheyWroteIsWhole)
{
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if (part.part >= 1 && part.part <= kWriters && part.descriptors.size() == 2) {
        const int writer = part.part - 1;
        const int toTest = part.descriptors[0];
        const quint32 seed = quint32(qEnvironmentVariableIntValue("TESSALY_SWEEP_RACES_SEED"));
        std::mt19937 random(seed + quint32(writer));
        BarcodeOutput::FileSystemCalls calls;
        calls.lock = [&random](int fd) {
            // The sweep's lock (of a file it opened, without waiting), at
            // times put off until the file's writer has written it: where the
            // writer has locked it by then, it is taken only once the writer
            // let go, the moment a sweep may act on a file no longer its.
            if ((::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0 && random() % 2 == 0) {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                struct stat own {};
                while (::fstat(fd, &own) == 0 && own.st_size == 0 && std::chrono::steady_clock::now() < deadline) {
                    ::sched_yield();
                }
                if (own.st_size > 0) ::flock(fd, LOCK_EX);
            }
            // A writer's lock of its new file, at times after others ran:
            // its file stands empty meanwhile, for the others' sweeps to open.
            if ((::fcntl(fd, F_GETFL) & O_NONBLOCK) == 0 && random() % 2 == 0) {
                for (int turn = 0; turn < 50; ++turn) ::sched_yield();
            }
            return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        };
        if (Heard(part.descriptors[1]) != 'g') ::_exit(3);
        // Each save told as it ends: the test waits on a writer that stopped,
        // not on a slow machine.
        for (int k = 0; k < kWrites; ++k) {
            char said = 'w';
            try {
                BarcodeOutput::Support::WriteReplacing(part.folder + '/' + WrittenName(seed, writer, k),
                                                       WrittenBytes(seed, writer, k), calls);
            } catch (...) {
                said = 'f';
            }
            if (!Tell(toTest, said)) ::_exit(4);
        }
        ::_exit(0);
    }
    const quint32 seed = quint32(TestSupport::TableTurn() % 100000);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (" + TestSupport::TableTurnTrace() + ")");
    QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
    environment.insert(QStringLiteral("TESSALY_SWEEP_RACES_SEED"), QString::number(seed));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Pipe start;
    std::vector<std::unique_ptr<Pipe>> reports;
    std::vector<std::unique_ptr<TestSupport::TestChild>> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        reports.push_back(std::make_unique<Pipe>());
        writers.push_back(std::make_unique<TestSupport::TestChild>(
            writer + 1, dir.path(), std::vector<int>{reports.back()->write, start.read}, environment));
        ASSERT_GT(writers.back()->Id(), 0);
        ::close(reports.back()->write);
        reports.back()->write = -1;
    }
    // All at once.
    for (int writer = 0; writer < kWriters; ++writer) ASSERT_TRUE(Tell(start.write, 'g'));
    // Each name's possible contents, and which of them were said written.
    QHash<QString, std::vector<QByteArray>> saves;
    QSet<QString> said;
    for (int writer = 0; writer < kWriters; ++writer) {
        std::string report;
        for (char c; (c = Heard(reports[std::size_t(writer)]->read)) != 0;) report += c;
        const int status = writers[std::size_t(writer)]->Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << writer << ": " << status;
        ASSERT_EQ(report.size(), std::size_t(kWrites)) << "writer " << writer;
        for (int k = 0; k < kWrites; ++k) {
            const QString name = WrittenName(seed, writer, k);
            saves[name].push_back(WrittenBytes(seed, writer, k));
            EXPECT_EQ(report[std::size_t(k)], 'w') << "writer " << writer << " write " << k << " failed";
            if (report[std::size_t(k)] == 'w') said.insert(name);
        }
    }
    int torn = 0;
    for (const QString& name : said) {
        const QByteArray bytes = Read(dir.filePath(name));
        const auto& possible = saves[name];
        if (std::find(possible.begin(), possible.end(), bytes) == possible.end()) {
            ++torn;
            ADD_FAILURE() << name.toStdString() << " is no whole save: " << bytes.size() << " bytes";
        }
    }
    EXPECT_EQ(torn, 0);
    QStringList expected = QStringList(said.begin(), said.end());
    expected.sort();
    EXPECT_EQ(Entries(dir.path()), expected);
}

// A save whose folder is renamed while it writes, and which then fails (the
// user's name no longer reached, or a write refused at the file size limit),
// removes its temporary file from the folder it made it in, wherever that
// folder is now: the folder is left as it was.
TEST(SweepRaces, AFailedSaveLeavesNothingInAFolderRenamedWhileItWrote)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "a write refused" : "its name not reached");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("a"));
        const QString moved = dir.filePath("b");
        BarcodeOutput::FileSystemCalls calls;
        calls.lock = [&](int fd) {
            if (::rename(QFile::encodeName(dir.filePath("a")).constData(), QFile::encodeName(moved).constData()) != 0)
                return errno;
            return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        };
        std::optional<TestSupport::FileSizeLimit> limit;
        if (refused) limit.emplace(SavedPicture().size() / 2);
        bool failed = false;
        try {
            BarcodeOutput::Support::WriteReplacing(dir.filePath("a/k.png"), SavedPicture(), calls);
        } catch (const Platform::IOException& error) {
            failed = true;
            EXPECT_EQ(error.ErrorNumber(), refused ? EFBIG : ENOENT) << error.what();
        }
        limit.reset();
        EXPECT_TRUE(failed);
        EXPECT_TRUE(Entries(moved).isEmpty()) << "left: " << Entries(moved).join(' ').toStdString();
        EXPECT_EQ(Entries(dir.path()), QStringList{"b"});
    }
}

// A hidden file this process made is its own only until its descriptor is
// closed: once it is, another descriptor that takes the same number, open on
// the same file (as a sweep's open of it may be), keeps nothing, and the
// sweep takes the file's lock and removes it.
TEST(SweepRaces, AHiddenFileIsNoLongerThisProcesssOnceItsDescriptorIsClosed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const QByteArray part = BarcodeOutput::NewPartName();
    const int fd = BarcodeOutput::MakeLocked(folder, part, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "half", 4), 4);
    BarcodeOutput::RemoveLeftovers(dir.path());
    EXPECT_EQ(Entries(dir.path()), QStringList{QString::fromLatin1(part)}) << "its own, while it is open";
    ASSERT_EQ(BarcodeOutput::CloseLocked(fd), 0);
    // The number now leads to the same file again, through another open.
    const int again = ::openat(folder, part.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(again, 0);
    if (again != fd) {
        ASSERT_EQ(::dup3(again, fd, O_CLOEXEC), fd);
        ::close(again);
    }
    BarcodeOutput::RemoveLeftovers(dir.path());
    EXPECT_EQ(Entries(dir.path()), QStringList()) << "kept as this process's through a number taken again";
    ::close(fd);
    ::close(folder);
}

namespace {

constexpr int kMakers = 4;
constexpr int kMakings = 150;

// Counts the warnings Qt gives (a removal that failed among them).
std::atomic<int> gWarnings{0};
void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtDebugMsg && type != QtInfoMsg) ++gWarnings;
}

} // namespace

// Several processes make and remove work folders of both kinds in one folder
// at once, each making's sweep judging the others' folders: every folder is
// made with its lock, none goes before its run removes it, each run's removal
// says nothing, and nothing is left.
TEST(SweepRaces, WorkFoldersMadeAndSweptAtOnceAreEachTheirRunsUntilItRemovesThem)
{
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if (part.part >= 1 && part.part <= kMakers && part.descriptors.size() == 2) {
        qInstallMessageHandler(CountWarnings);
        if (Heard(part.descriptors[1]) != 'g') ::_exit(3);
        int refused = 0, lost = 0;
        for (int k = 0; k < kMakings; ++k) {
            const bool described = (k + part.part) % 2 == 0;
            std::optional<BarcodeOutput::WorkFolder> plain;
            std::optional<BarcodeOutput::DescribedWorkFolder> reached;
            QString lock;
            if (described) {
                reached.emplace(part.folder, BarcodeOutput::RenderFolderPrefix);
                if (!reached->isValid()) ++refused;
                lock = reached->isValid() ? reached->filePath(BarcodeOutput::WorkFolderLock) : QString();
            } else {
                plain.emplace(BarcodeOutput::NewWorkFolder(part.folder, BarcodeOutput::RenderFolderPrefix));
                if (!plain->isValid()) ++refused;
                lock = plain->isValid() ? plain->filePath(BarcodeOutput::WorkFolderLock) : QString();
            }
            // Still there, its lock in it, as its run writes into it.
            if (!lock.isEmpty() && !QFileInfo::exists(lock)) ++lost;
        }
        const std::string report =
            std::to_string(refused) + ' ' + std::to_string(lost) + ' ' + std::to_string(gWarnings.load()) + '\n';
        ::_exit(::write(part.descriptors[0], report.data(), report.size()) == ssize_t(report.size()) ? 0 : 4);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Pipe start;
    std::vector<std::unique_ptr<Pipe>> reports;
    std::vector<std::unique_ptr<TestSupport::TestChild>> makers;
    for (int maker = 0; maker < kMakers; ++maker) {
        reports.push_back(std::make_unique<Pipe>());
        makers.push_back(std::make_unique<TestSupport::TestChild>(maker + 1, dir.path(),
                                                                  std::vector<int>{reports.back()->write, start.read}));
        ASSERT_GT(makers.back()->Id(), 0);
        ::close(reports.back()->write);
        reports.back()->write = -1;
    }
    for (int maker = 0; maker < kMakers; ++maker) ASSERT_TRUE(Tell(start.write, 'g'));
    for (int maker = 0; maker < kMakers; ++maker) {
        std::string report;
        for (char c; (c = Heard(reports[std::size_t(maker)]->read)) != 0;) report += c;
        const int status = makers[std::size_t(maker)]->Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "maker " << maker << ": " << status;
        // Refused, lost before their run removed them, warnings.
        EXPECT_EQ(report, "0 0 0\n") << "maker " << maker;
    }
    EXPECT_EQ(Entries(dir.path()), QStringList());
}
