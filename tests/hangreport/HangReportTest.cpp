// The hang report every test program is given (support/TestMain.cpp), read
// from this program started again: a suite whose set-up or tear-down never
// ends is named with every thread's stack, and the program ends, a gdb that
// never ends included.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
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

// Suites whose set-up or tear-down never ends, registered only in the
// program the test below starts (TESSALY_HANGING_SUITES).
class SetUpNeverEnds : public ::testing::Test {
public:
    static void SetUpTestSuite() { WaitForever(); }
    void TestBody() override {}
};

class TearDownNeverEnds : public ::testing::Test {
public:
    static void TearDownTestSuite() { WaitForever(); }
    void TestBody() override {}
};

[[maybe_unused]] const bool kHangingSuites = [] {
    if (qEnvironmentVariableIsEmpty("TESSALY_HANGING_SUITES")) return false;
    ::testing::RegisterTest("SetUpNeverEnds", "Runs", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> SetUpNeverEnds* { return new SetUpNeverEnds; });
    ::testing::RegisterTest("TearDownNeverEnds", "Runs", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> TearDownNeverEnds* { return new TearDownNeverEnds; });
    return true;
}();

TEST(HangReport, ASuitesSetUpOrTearDownThatNeverEndsIsNamedWithTheThreadsStacksAndTheProgramEnds)
{
    // A gdb that never ends, in place of the real one.
    const QTemporaryDir fake;
    ASSERT_TRUE(fake.isValid());
    {
        QFile gdb(fake.filePath(QStringLiteral("gdb")));
        ASSERT_TRUE(gdb.open(QIODevice::WriteOnly));
        gdb.write("#!/bin/sh\nexec tail -f /dev/null\n");
        gdb.close();
        ASSERT_TRUE(gdb.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    struct Case {
        const char* suite;
        const char* phase; // as the report names it
        bool fakeGdb;
    };
    const Case cases[] = {
        {"SetUpNeverEnds", "SetUpNeverEnds's set-up (SetUpTestSuite) has run for 3 s", false},
        {"TearDownNeverEnds",
         "TearDownNeverEnds's tear-down (TearDownTestSuite), after TearDownNeverEnds.Runs has run for 3 s", false},
        {"SetUpNeverEnds", "SetUpNeverEnds's set-up (SetUpTestSuite) has run for 3 s", true},
    };
    // All at once: each waits out its own limit.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const Case& c : cases) {
        auto& run = runs.emplace_back(std::make_unique<QProcess>());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSALY_HANGING_SUITES"), QStringLiteral("1"));
        if (c.fakeGdb) {
            environment.insert(QStringLiteral("PATH"),
                               fake.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        }
        run->setProcessEnvironment(environment);
        run->setProgram(QCoreApplication::applicationFilePath());
        run->setArguments({QStringLiteral("--gtest_filter=%1.*").arg(QLatin1String(c.suite)),
                           QStringLiteral("--hang-report-after=3"), QStringLiteral("--hang-report-gdb-limit=1")});
        run->start();
    }
    const bool gdb = !QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].suite) + (cases[i].fakeGdb ? " with a gdb that never ends" : ""));
        QProcess& run = *runs[i];
        ASSERT_TRUE(run.waitForStarted());
        // Far past the report's time: the program has ended by itself.
        const bool ended = run.waitForFinished(180000);
        if (!ended) run.kill();
        ASSERT_TRUE(ended) << "the program is still running";
        EXPECT_EQ(run.exitStatus(), QProcess::CrashExit);
        const std::string report = run.readAllStandardError().toStdString();
        EXPECT_NE(report.find(cases[i].phase), std::string::npos) << report;
        if (cases[i].fakeGdb) {
            EXPECT_NE(report.find("gdb had not ended after 1 s and is ended"), std::string::npos) << report;
        } else if (gdb) {
            // gdb read the stack of the thread that waits.
            EXPECT_NE(report.find("WaitForever"), std::string::npos) << report;
        }
    }
}

} // namespace
