#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The child's status for a part: a number of the part's own.
int StatusOf(int part)
{
    return part % 7 + 1;
}

// Each child runs its part, allocating and freeing in steps of every size,
// while threads of this program allocate and free all the while (as a
// pool's or the hang report's may, holding the allocator's locks as a child
// is made), and ends by itself with its part's status.
TEST(TestChild, RunsItsPartWhileThisProgramsThreadsAllocate)
{
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if (part.part >= 0) {
        for (std::size_t size = 16; size <= (std::size_t(1) << 20); size *= 2) delete[] new char[size];
        std::_Exit(StatusOf(part.part));
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (unsigned seed = 0; seed < 4; ++seed) {
        threads.emplace_back([&stop, seed] {
            std::mt19937 random(seed);
            while (!stop.load()) {
                std::vector<char> block(random() % 65536 + 1);
                block.back() = char(random());
            }
        });
    }
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        TestSupport::TestChild child(round * 3);
        ASSERT_GT(child.Id(), 0);
        const int status = child.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == StatusOf(round * 3)) << status;
    }
    stop = true;
    for (std::thread& thread : threads) thread.join();
}

// Each entry of a folder, whatever it is or names (a link in /proc/self/fd
// names a pipe, a file or a folder).
constexpr QDir::Filters kEveryFile = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;

// The identity of the file open at fd: its device and inode.
std::string Identity(int fd)
{
    struct stat file {};
    return ::fstat(fd, &file) == 0 ? std::to_string(file.st_dev) + ':' + std::to_string(file.st_ino) : std::string();
}

// The child is given its folder and the descriptors named, those made
// close-on-exec included; no other descriptor reaches it, made close-on-exec
// or not (each told by its file, as the child's own may take the same
// numbers): a file left open and locked here is not held by the child. Its temporary folder is its own, and is removed
// with what the child left in it once the child has ended.
TEST(TestChild, TakesItsFolderAndTheDescriptorsGivenAndLeavesNothing)
{
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if (part.part == 1 && part.descriptors.size() == 1) {
        // Says its folder, its temporary folder and the files open in it, a line each.
        QFile left(QDir::temp().filePath(QStringLiteral("left")));
        std::string said = part.folder.toStdString() + '\n' + QDir::tempPath().toStdString() + '\n';
        if (!left.open(QIODevice::WriteOnly)) said += "no file in the temporary folder\n";
        for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(kEveryFile))
            said += Identity(fd.toInt()) + ' ';
        said += '\n';
        const int to = part.descriptors[0];
        std::_Exit(::write(to, said.data(), said.size()) == ssize_t(said.size()) ? 0 : 1);
    }
    int given[2], kept[2];
    ASSERT_EQ(::pipe2(given, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(kept, O_CLOEXEC), 0);
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const int locked = ::open(QFile::encodeName(files.filePath(QStringLiteral("locked"))).constData(),
                              O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    const QString folder = QStringLiteral("/a folder \u00E9, with a comma");
    std::string said;
    QString temporary;
    {
        TestSupport::TestChild child(1, folder, {given[1]});
        ASSERT_GT(child.Id(), 0);
        ::close(given[1]);
        char buffer[512];
        for (ssize_t n; (n = ::read(given[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            said.append(buffer, std::size_t(n));
        }
        const int status = child.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const QStringList lines = QString::fromStdString(said).split(u'\n');
        ASSERT_EQ(lines.size(), 4) << said;
        EXPECT_EQ(lines[0], folder);
        temporary = lines[1];
        EXPECT_TRUE(QFileInfo::exists(temporary + QStringLiteral("/left"))) << said;
        EXPECT_NE(QDir(temporary).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
        const QStringList open = lines[2].split(u' ', Qt::SkipEmptyParts);
        EXPECT_TRUE(open.contains(QString::fromStdString(Identity(given[0])))) << "the descriptor given";
        for (const int fd : {kept[0], kept[1], locked})
            EXPECT_FALSE(open.contains(QString::fromStdString(Identity(fd)))) << fd;
    }
    EXPECT_FALSE(QFileInfo::exists(temporary)) << temporary.toStdString();
    for (const int fd : {given[0], kept[0], kept[1], locked}) ::close(fd);
}

// Reads from fd until its end.
std::string ReadAll(int fd)
{
    std::string read;
    char buffer[64];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        read.append(buffer, std::size_t(n));
    }
    return read;
}

// What a child started ends with it, whether the child is killed as it
// runs or has ended by itself: here cat, which echoes what is sent to it
// while it runs, and ends by itself only once what it reads is closed.
TEST(TestChild, EndsWithWhatItStarted)
{
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if ((part.part == 2 || part.part == 3) && part.descriptors.size() == 2) {
        char cat[] = "cat";
        char* const arguments[] = {cat, nullptr};
        posix_spawn_file_actions_t actions;
        pid_t started = -1;
        const bool made = ::posix_spawn_file_actions_init(&actions) == 0 &&
                          ::posix_spawn_file_actions_adddup2(&actions, part.descriptors[0], STDIN_FILENO) == 0 &&
                          ::posix_spawn_file_actions_adddup2(&actions, part.descriptors[1], STDOUT_FILENO) == 0 &&
                          ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0 &&
                          ::posix_spawnp(&started, cat, &actions, nullptr, arguments, environ) == 0;
        for (const int fd : part.descriptors) ::close(fd);
        if (!made || part.part == 3) std::_Exit(made ? 0 : 1);
        // Runs until it is killed.
        int never[2];
        if (::pipe(never) == 0) ReadAll(never[0]);
        std::_Exit(1);
    }
    for (const bool endsItself : {false, true}) {
        SCOPED_TRACE(endsItself ? "ended by itself" : "killed");
        int talk[2], heard[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, talk), 0);
        ASSERT_EQ(::pipe2(heard, O_CLOEXEC), 0);
        {
            TestSupport::TestChild child(endsItself ? 3 : 2, {}, {talk[1], heard[1]});
            ASSERT_GT(child.Id(), 0);
            ::close(talk[1]);
            ::close(heard[1]);
            EXPECT_EQ(::send(talk[0], "a", 1, MSG_NOSIGNAL), 1);
            char echo = 0;
            EXPECT_EQ(::read(heard[0], &echo, 1), 1);
            EXPECT_EQ(echo, 'a') << "what the child started does not run";
            if (endsItself) {
                const int status = child.Wait();
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            }
        }
        // Once it has gone, nothing echoes.
        ::send(talk[0], "b", 1, MSG_NOSIGNAL);
        ::close(talk[0]);
        EXPECT_EQ(ReadAll(heard[0]), "");
        ::close(heard[0]);
    }
}

// A child ends with the thread that made it: one is made only on the main
// thread, which runs until the program ends.
TEST(TestChild, IsMadeOnlyOnTheMainThread)
{
    if (TestSupport::ThisChildPart().part >= 0) std::_Exit(0);
    pid_t id = 0;
    const auto makeOne = [&id] {
        TestSupport::TestChild child(0);
        id = child.Id();
    };
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread(makeOne).join(), "main thread");
    EXPECT_EQ(id, -1);
}

} // namespace
