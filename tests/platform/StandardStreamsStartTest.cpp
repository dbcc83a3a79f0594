// A program started holding only the standard streams, as the tests start a
// program under a limit of open files.
#include "support/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// A descriptor this program holds without close-on-exec does not reach the
// program; one that cannot run is told at once as failing to start, not as
// a start that never ends.
TEST(StandardStreamsStart, OnlyTheStandardStreamsReachTheProgramAndAFailedStartIsToldAsOne)
{
    const int handed = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(handed, 0);
    {
        QProcess process;
        TestSupport::StartWithOnlyTheStandardStreams(
            process, QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("for fd in 0 1 2 %1; do [ -e /proc/self/fd/$fd ] && echo $fd; done; :").arg(handed)});
        ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(process.readAllStandardOutput(), QByteArray("0\n1\n2\n"));
    }
    ::close(handed);

    TestSupport::ShortTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess missing;
    TestSupport::StartWithOnlyTheStandardStreams(missing, folder.filePath(QStringLiteral("missing")), {});
    EXPECT_FALSE(missing.waitForStarted(20000));
    EXPECT_EQ(missing.error(), QProcess::FailedToStart) << missing.errorString().toStdString();
    EXPECT_EQ(missing.state(), QProcess::NotRunning);
}
