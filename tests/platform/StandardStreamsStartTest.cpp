// A program started holding only the standard streams, as the tests start a
// program under a limit of open files.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipes this process holds open, each as its descriptor and pipe.
QStringList Pipes()
{
    QStringList pipes;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& descriptor : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(descriptor));
        if (target.contains(QLatin1String("pipe:["))) pipes << descriptor + u' ' + target;
    }
    return pipes;
}

} // namespace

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
    // Qt 6.4 leaves one end of a pipe open for each start that fails, after
    // the process object has gone: this test's own, closed here.
    const QStringList pipesBefore = Pipes();
    {
        QProcess missing;
        TestSupport::StartWithOnlyTheStandardStreams(missing, folder.filePath(QStringLiteral("missing")), {});
        EXPECT_FALSE(missing.waitForStarted(20000));
        EXPECT_EQ(missing.error(), QProcess::FailedToStart) << missing.errorString().toStdString();
        EXPECT_EQ(missing.state(), QProcess::NotRunning);
    }
    for (const QString& descriptor : Pipes()) {
        if (!pipesBefore.contains(descriptor)) ::close(descriptor.section(QLatin1Char(' '), 0, 0).toInt());
    }
}
