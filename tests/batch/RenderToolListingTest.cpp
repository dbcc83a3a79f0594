// tessaly-render whose listing of its work folder, once the picture is
// written there, fails as a failing disk fails it (strace's fault injection
// of that getdents64): the run ends 1 with the failure in its own words,
// never as a file that was not written, the old file whole and nothing of
// the run left beside it.

#include "BatchTestSupport.h"
#include "platform/NameBytes.h"
#include "support/PreloadedMounts.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

using BatchTests::ReadBytes;
using TestSupport::Entries;

struct TracedRun {
    int exitCode = -1;
    QString error;
};

// The tool run under strace with its arguments, each getdents64 it makes
// written to trace with the path of the folder listed.
TracedRun Traced(const QString& strace, const QString& trace, const QStringList& more, const QStringList& arguments)
{
    QProcess process;
    // The leak check cannot run under a tracer; the rest of the sanitizers can.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (sanitizer.isEmpty() ? QString() : sanitizer + u':') + QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(strace, QStringList{"-f", "-qq", "-y", "-e", "trace=getdents64", "-o", trace} + more +
                              QStringList{"--", QCoreApplication::applicationDirPath() + "/../bin/tessaly-render"} +
                              arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// The calls of the trace, one a line (a call another thread cut in two is
// counted at its start).
QStringList CallsOf(const QString& trace)
{
    QStringList calls;
    for (const QString& line : QString::fromUtf8(ReadBytes(trace)).split(u'\n')) {
        if (line.contains(QLatin1String("getdents64(")) && !line.contains(QLatin1String("resumed>"))) calls << line;
    }
    return calls;
}

// The number (from 1) of the first listing of the render's work folder that
// holds more than its lock: the listing of what the writer made there.
std::optional<int> ListingOfWhatWasWritten(const QStringList& calls)
{
    static const QRegularExpression listing(
        QStringLiteral("getdents64\\(\\d+<[^>]*/\\.tessaly-render-[^>/]*>, 0x[0-9a-f]+ /\\* (\\d+) entries \\*/"));
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const QRegularExpressionMatch match = listing.match(calls[i]);
        // ".", "..", the lock and the file written.
        if (match.hasMatch() && match.captured(1).toInt() >= 4) return int(i + 1);
    }
    return std::nullopt;
}

} // namespace

TEST(RenderToolListing, AListingOfItsWorkFolderThatFailsIsToldAsItselfAndLeavesTheOldFile)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
    TestSupport::ShortTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settings = dir.filePath("in.txt");
    QFile in(settings);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("%SETTINGS\n% Symbology: EAN-13\n% Value: 4006381333931\n% Output DPI: 300\n");
    in.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    const QString out = dir.filePath("out/x.png");
    const QStringList arguments{"--settings", settings, "--out", out};

    // The run traced whole first: the number of that listing among its calls.
    const QString trace = dir.filePath("trace.txt");
    const TracedRun traced = Traced(strace, trace, {}, arguments);
    const QStringList calls = CallsOf(trace);
    if (calls.isEmpty())
        GTEST_SKIP() << "strace cannot trace here (ended " << traced.exitCode << "): " << traced.error.toStdString();
    ASSERT_EQ(traced.exitCode, 0) << traced.error.toStdString();
    const std::optional<int> number = ListingOfWhatWasWritten(calls);
    ASSERT_TRUE(number) << calls.join('\n').toStdString();

    // That listing failed, as a failing disk fails it, over an old file.
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("the old file");
    old.close();
    const QString injected = dir.filePath("injected.txt");
    const TracedRun failed =
        Traced(strace, injected, {"-e", QStringLiteral("inject=getdents64:error=EIO:when=%1").arg(*number)}, arguments);
    const QStringList failedCalls = CallsOf(injected);
    if (failedCalls.filter(QStringLiteral("(INJECTED)")).isEmpty())
        GTEST_SKIP() << "strace cannot inject a failure here: " << failed.error.toStdString();
    ASSERT_GE(failedCalls.size(), *number);
    ASSERT_TRUE(failedCalls[*number - 1].contains(QLatin1String("/.tessaly-render-")) &&
                failedCalls[*number - 1].contains(QLatin1String("(INJECTED)")))
        << failedCalls.join('\n').toStdString();
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.error.toStdString(),
              ("tessaly-render: Cannot write " + Platform::NameInMessage(out) +
               ": the folder it was written in cannot be read (" + QString::fromLocal8Bit(std::strerror(EIO)) + ")\n")
                  .toStdString());
    EXPECT_EQ(ReadBytes(out), "the old file");
    EXPECT_EQ(Entries(dir.filePath("out")), QStringList{"x.png"});
}
