#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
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

// The identity of the file open at fd: its device and inode.
std::string Identity(int fd)
{
    struct stat file {};
    return ::fstat(fd, &file) == 0 ? std::to_string(file.st_dev) + ':' + std::to_string(file.st_ino) : std::string();
}

// The child is given its folder and, under their numbers, the descriptors
// named, those made close-on-exec included; no other descriptor made
// close-on-exec reaches it (each told by its file, as the child's own may
// take the same numbers). Its temporary folder is its own, and is removed
// with what the child left in it once the child has ended.
TEST(TestChild, TakesItsFolderAndTheDescriptorsGivenAndLeavesNothing)
{
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    if (part.part == 1 && part.descriptors.size() == 1) {
        // Says its folder, its temporary folder and the files open in it, a line each.
        QFile left(QDir::temp().filePath(QStringLiteral("left")));
        std::string said = part.folder.toStdString() + '\n' + QDir::tempPath().toStdString() + '\n';
        if (!left.open(QIODevice::WriteOnly)) said += "no file in the temporary folder\n";
        for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot))
            said += Identity(fd.toInt()) + ' ';
        said += '\n';
        const int to = part.descriptors[0];
        std::_Exit(::write(to, said.data(), said.size()) == ssize_t(said.size()) ? 0 : 1);
    }
    int given[2], kept[2];
    ASSERT_EQ(::pipe2(given, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(kept, O_CLOEXEC), 0);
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
        for (const int fd : kept) EXPECT_FALSE(open.contains(QString::fromStdString(Identity(fd)))) << fd;
    }
    EXPECT_FALSE(QFileInfo::exists(temporary)) << temporary.toStdString();
    for (const int fd : {given[0], kept[0], kept[1]}) ::close(fd);
}

} // namespace
