// The start under a limit on open files: raised to the hard limit, and where
// even that leaves too few to run, said in one line before any file is
// touched, by the application and by the render tool.
#include "AppTestSupport.h"

#include "platform/DescriptorLimit.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder for everything a start may touch: home, settings, data, cache,
// runtime and temporary folders, and the folder it starts in.
QProcessEnvironment Confined(const QString& folder)
{
    QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
    environment.insert(QStringLiteral("HOME"), folder);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        environment.insert(QString::fromLatin1(name), folder);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

QStringList Entries(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) found << it.next();
    return found;
}

// Whether the instance of the profile in the folder listens: its lock file
// names the address of its socket.
bool Listens(const QString& folder)
{
    QFile lock(folder + QStringLiteral("/Tessaly/Instance.lock"));
    return lock.open(QIODevice::ReadOnly) && lock.readAll().split(' ').value(1).startsWith("tessaly-");
}

// The soft limit of open files the system shows for the process; -1 unread.
long long SoftLimitOf(qint64 pid)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : limits.readAll().split('\n')) {
        if (!line.startsWith("Max open files")) continue;
        return line.mid(int(qstrlen("Max open files"))).simplified().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

// Limits below what each program runs with, the soft one alone low and both:
// one line on standard error naming the limit the program would have once
// raised, exit 1, and the folder it could have touched left empty. Each soft
// limit leaves the loader a descriptor for the libraries beside what the test
// runner may hand down, so that the program itself meets the limit.
TEST(DescriptorLimitStart, TooFewFilesToRunAreSaidInOneLineBeforeAnyFileIsTouched)
{
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (prlimit.isEmpty()) GTEST_SKIP() << "no prlimit to run a program under a limit";
    const QString application = QString::fromUtf8(TESSALY_EXECUTABLE);
    const QString render = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tessaly-render");
    if (!QFile::exists(render)) GTEST_SKIP() << "no render tool built beside the tests";
    // One below the application's minimum, the soft limit alone low or both.
    const int below = int(Platform::kApplicationDescriptors) - 1;
    const struct {
        std::string what;
        QString program;
        const char* name;
        int soft;
        int hard;
    } cases[] = {
        {"the application, 12 of 12", application, "tessaly", 12, 12},
        {"the application, one below its minimum", application, "tessaly", below, below},
        {"the application, 12 of one below its minimum", application, "tessaly", 12, below},
        {"the render tool, 6 of 6", render, "tessaly-render", 6, 6},
        {"the render tool, 7 of 9", render, "tessaly-render", 7, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ShortTemporaryDir folder;
        // The render tool's input lies apart, so that the folder holds only
        // what the start made.
        QTemporaryDir input;
        QFile settings(input.filePath(QStringLiteral("in.txt")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n");
        settings.close();
        QStringList arguments{QStringLiteral("--nofile=%1:%2").arg(c.soft).arg(c.hard), QStringLiteral("--"),
                              c.program};
        if (c.program == render) {
            arguments << QStringLiteral("--settings") << settings.fileName() << QStringLiteral("--out")
                      << folder.filePath(QStringLiteral("out.png"));
        }
        QProcess process;
        process.setProcessEnvironment(Confined(folder.path()));
        process.setWorkingDirectory(folder.path());
        TestSupport::StartWithOnlyTheStandardStreams(process, prlimit, arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        const QString error = QString::fromLocal8Bit(process.readAllStandardError());
        const QStringList lines = error.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << error.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QString::fromLatin1(c.name) + QStringLiteral(": only %1 files").arg(c.hard)))
            << lines[0].toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        EXPECT_EQ(Entries(folder.path()), QStringList());
    }
}

// A soft limit too low to run under a high hard one (1024, or this
// process's own hard limit where lower: only a privileged process may raise
// it), and both at the application's minimum: the application raises the
// soft limit to the hard one, runs, and ends at a quit signal as it does
// unlimited.
TEST(DescriptorLimitStart, ALowSoftLimitIsRaisedToTheHardOneAndTheMinimumRuns)
{
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (prlimit.isEmpty()) GTEST_SKIP() << "no prlimit to run a program under a limit";
    const int minimum = int(Platform::kApplicationDescriptors) + TestSupport::SanitizerDescriptors();
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    const int high = int(std::min<rlim_t>(own.rlim_max, 1024));
    if (high <= minimum) {
        GTEST_SKIP() << "a hard limit of open files of " << own.rlim_max << ", not above the application's minimum "
                     << minimum;
    }
    const struct {
        std::string what;
        int soft;
        int hard;
    } cases[] = {{"12 of " + std::to_string(high), 12, high}, {"the minimum", minimum, minimum}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ShortTemporaryDir folder;
        QProcess process;
        process.setProcessEnvironment(Confined(folder.path()));
        process.setWorkingDirectory(folder.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        TestSupport::StartWithOnlyTheStandardStreams(process, prlimit,
                                                     {QStringLiteral("--nofile=%1:%2").arg(c.soft).arg(c.hard),
                                                      QStringLiteral("--"), QString::fromUtf8(TESSALY_EXECUTABLE)});
        ASSERT_TRUE(process.waitForStarted(20000));
        // prlimit becomes the application: one process id. Its limit is read
        // as the system shows it, until raised or the process is gone.
        QTimer tick;
        tick.start(5);
        const qint64 pid = process.processId();
        EXPECT_TRUE(AppTest::RunUntil(
            [&] { return process.state() == QProcess::NotRunning || SoftLimitOf(pid) == c.hard; }, 60000));
        ASSERT_EQ(process.state(), QProcess::Running) << process.readAll().toStdString();
        // Running as the instance, listening once the quit signals are caught.
        EXPECT_TRUE(AppTest::RunUntil([&] { return process.state() == QProcess::NotRunning || Listens(folder.path()); },
                                      60000));
        ASSERT_EQ(process.state(), QProcess::Running) << process.readAll().toStdString();
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    }
}

// At the render tool's minimum, both limits there, every format it writes is
// written whole, with what a run sweeps beside the file and in the private
// folder (a killed run's work folders, a stand-in beside one), and read back
// as the symbol asked for; nothing but the file is left beside it.
TEST(DescriptorLimitStart, AtItsMinimumTheRenderToolWritesEveryFormat)
{
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (prlimit.isEmpty()) GTEST_SKIP() << "no prlimit to run a program under a limit";
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QString render = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tessaly-render");
    if (!QFile::exists(render)) GTEST_SKIP() << "no render tool built beside the tests";
    const int minimum = int(Platform::kRenderToolDescriptors) + TestSupport::SanitizerDescriptors();
    QTemporaryDir input;
    ASSERT_TRUE(input.isValid());
    QFile settings(input.filePath(QStringLiteral("in.txt")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 300\n");
    settings.close();
    for (const char* format : {"png", "eps", "pdf", "tiff", "bmp"}) {
        SCOPED_TRACE(format);
        TestSupport::ShortTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString out = QDir(folder.path()).filePath(QStringLiteral("out")) + u'/';
        ASSERT_TRUE(QDir().mkpath(out));
        // A killed run's leftovers, for the sweeps to remove: beside the file,
        // and in the private folder where the PDF is converted.
        const bool converted = qstrcmp(format, "pdf") == 0;
        const QString privateFolder = folder.filePath(QStringLiteral("tessaly-%1").arg(::getuid()));
        ASSERT_EQ(::mkdir(QFile::encodeName(privateFolder).constData(), 0700), 0);
        const QString ended = QString::number(TestSupport::UnusedProcessId());
        const QString stale = out + ".tessaly-render-" + ended + "-Ab12Cd";
        const QString staleConversion = privateFolder + "/pdf-" + ended + "-Ab12Cd";
        for (const QString& kept : {stale, staleConversion}) {
            if (kept == staleConversion && !converted) continue;
            ASSERT_TRUE(QDir().mkpath(kept + "/a/b/c"));
            QFile lock(kept + "/.lock");
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            QFile standIn(kept.left(kept.size() - 6) + "Zz34Yy.lock");
            ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
        }
        const QString written = out + QStringLiteral("barcode.") + QString::fromLatin1(format);
        QProcess process;
        process.setProcessEnvironment(Confined(folder.path()));
        process.setWorkingDirectory(folder.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        TestSupport::StartWithOnlyTheStandardStreams(process, prlimit,
                                                     {QStringLiteral("--nofile=%1:%1").arg(minimum),
                                                      QStringLiteral("--"), render, QStringLiteral("--settings"),
                                                      settings.fileName(), QStringLiteral("--out"), written});
        ASSERT_TRUE(process.waitForFinished(120000));
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(written).fileName()});
        EXPECT_EQ(Entries(privateFolder), QStringList());
        const bool document = qstrcmp(format, "eps") == 0 || qstrcmp(format, "pdf") == 0;
        const QImage picture = document ? TestSupport::GhostscriptPicture(written, 300) : QImage(written);
        if (picture.isNull()) {
            ADD_FAILURE() << "no picture read back";
            continue;
        }
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text, QStringLiteral("5901234123457"));
    }
}
