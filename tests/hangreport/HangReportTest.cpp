// The hang report every test program is given (support/TestMain.cpp), read
// from this program started again: a suite whose set-up or tear-down never
// ends is named with every thread's stack, and the program ends.
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Waits on a condition that never comes, as a hang on a lost event does.
[[noreturn, gnu::noinline]] void WaitForever()
{
    std::mutex mutex;
    std::condition_variable never;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) never.wait(lock);
}

// Run only by the test below, in a program of their own.
class DISABLED_SetUpNeverEnds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WaitForever(); }
};
TEST_F(DISABLED_SetUpNeverEnds, Runs) {}

class DISABLED_TearDownNeverEnds : public ::testing::Test {
protected:
    static void TearDownTestSuite() { WaitForever(); }
};
TEST_F(DISABLED_TearDownNeverEnds, Runs) {}

TEST(HangReport, ASuitesSetUpOrTearDownThatNeverEndsIsNamedWithTheThreadsStacksAndTheProgramEnds)
{
    struct Case {
        const char* suite;
        const char* phase; // as the report names it
    };
    const Case cases[] = {
        {"DISABLED_SetUpNeverEnds", "DISABLED_SetUpNeverEnds's set-up (SetUpTestSuite) has run for 3 s"},
        {"DISABLED_TearDownNeverEnds",
         "DISABLED_TearDownNeverEnds's tear-down (TearDownTestSuite), after DISABLED_TearDownNeverEnds.Runs has "
         "run for 3 s"},
    };
    // Both at once: each waits out its own limit.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const Case& c : cases) {
        auto& run = runs.emplace_back(std::make_unique<QProcess>());
        run->setProgram(QCoreApplication::applicationFilePath());
        run->setArguments({QStringLiteral("--gtest_also_run_disabled_tests"),
                           QStringLiteral("--gtest_filter=%1.*").arg(QLatin1String(c.suite)),
                           QStringLiteral("--hang-report-after=3")});
        run->start();
    }
    const bool gdb = !QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].suite);
        QProcess& run = *runs[i];
        ASSERT_TRUE(run.waitForStarted());
        // Far past the report's time: the program has ended by itself.
        const bool ended = run.waitForFinished(180000);
        if (!ended) run.kill();
        ASSERT_TRUE(ended) << "the program is still running";
        EXPECT_EQ(run.exitStatus(), QProcess::CrashExit);
        const std::string report = run.readAllStandardError().toStdString();
        EXPECT_NE(report.find(cases[i].phase), std::string::npos) << report;
        // gdb read the stack of the thread that waits.
        if (gdb) {
            EXPECT_NE(report.find("WaitForever"), std::string::npos) << report;
        }
    }
}

} // namespace
