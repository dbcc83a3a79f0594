#include "platform/ProcessSignals.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// With the file-size limit's signal caught and let pass, this process's write
// beyond the limit fails with EFBIG, and a program it starts by any means,
// detached too, gets the signal's default: stopped by it beyond the limit.
TEST(ProcessSignals, WritesBeyondTheLimitFailHereAndProgramsGetTheSignalsDefault)
{
    struct sigaction old {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &old), 0);
    Platform::FailWritesBeyondFileSizeLimit();
    QTemporaryDir dir;
    {
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlim_t soft = limit.rlim_cur;
        limit.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        const int fd =
            ::open(QFile::encodeName(dir.filePath("here")).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray bytes(4096, 'x');
        const ssize_t first = ::write(fd, bytes.constData(), std::size_t(bytes.size()));
        const ssize_t second = ::write(fd, bytes.constData(), std::size_t(bytes.size()));
        const int error = errno;
        ::close(fd);
        limit.rlim_cur = soft;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        EXPECT_EQ(first, 1024);
        EXPECT_EQ(second, -1);
        EXPECT_EQ(error, EFBIG);
    }
    // The detached program reports its shell's status through a pipe it inherits.
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    const bool started = QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("exec 2>/dev/null; ulimit -f 1; head -c 4096 /dev/zero > \"$0\"; printf %s $? > /dev/fd/$1"),
         dir.filePath("there"), QString::number(ends[1])});
    ::close(ends[1]);
    QByteArray status;
    char buffer[16];
    for (ssize_t n = 0; started && (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) status.append(buffer, n);
        if (n < 0 && errno != EINTR) break;
    }
    ::close(ends[0]);
    ::sigaction(SIGXFSZ, &old, nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(status, QByteArray::number(128 + SIGXFSZ));
}
