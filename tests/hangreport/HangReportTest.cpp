// The hang report every test program is given (support/TestMain.cpp), read
// from this program started again: a suite whose set-up or tear-down never
// ends is named with every thread's stack, and the program ends, a gdb that
// never ends included, and where the system refuses pidfd_open too.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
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

// A test whose child never ends: the child waits for ever, the test for it.
// A child of this threaded program makes only calls safe after fork.
[[noreturn, gnu::noinline]] void WaitForeverInTheChild()
{
    for (;;) ::pause();
}

class ChildNeverEnds : public ::testing::Test {
public:
    void TestBody() override
    {
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        if (child == 0) {
            // Ends with the program, and lets gdb read it whatever ptrace allows.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
            if (::getppid() != parent) ::_exit(1);
            WaitForeverInTheChild();
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }
};

[[maybe_unused]] const bool kHangingSuites = [] {
    if (qEnvironmentVariableIsEmpty("TESSALY_HANGING_SUITES")) return false;
    ::testing::RegisterTest("SetUpNeverEnds", "Runs", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> SetUpNeverEnds* { return new SetUpNeverEnds; });
    ::testing::RegisterTest("TearDownNeverEnds", "Runs", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> TearDownNeverEnds* { return new TearDownNeverEnds; });
    ::testing::RegisterTest("ChildNeverEnds", "Runs", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ChildNeverEnds* { return new ChildNeverEnds; });
    return true;
}();

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArchitecture = 0;
#endif

// In the program the test below starts with TESSALY_REFUSE_PIDFD_OPEN, before
// main: a seccomp filter on the process and every child it starts makes
// pidfd_open fail with ENOSYS, as on a kernel without it. Says on standard
// error whether the call is now refused.
[[maybe_unused]] const bool kPidfdOpenRefused = [] {
    if (qEnvironmentVariableIsEmpty("TESSALY_REFUSE_PIDFD_OPEN") || kArchitecture == 0) return false;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    const bool installed =
        ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
    const bool refused = installed && ::syscall(SYS_pidfd_open, ::getpid(), 0) < 0 && errno == ENOSYS;
    std::fprintf(stderr, refused ? "pidfd_open is refused\n" : "pidfd_open could not be refused\n");
    return refused;
}();

TEST(HangReport, ASuitesSetUpOrTearDownThatNeverEndsIsNamedWithTheThreadsStacksAndTheProgramEnds)
{
    // Stand-ins for gdb: one that never ends, and one that ends at once
    // having said so, each in a folder put first on the path.
    const QTemporaryDir never;
    const QTemporaryDir quick;
    ASSERT_TRUE(never.isValid() && quick.isValid());
    const auto write = [](const QTemporaryDir& folder, const char* script) {
        QFile gdb(folder.filePath(QStringLiteral("gdb")));
        return gdb.open(QIODevice::WriteOnly) && gdb.write(script) > 0 && gdb.flush() &&
               gdb.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    ASSERT_TRUE(write(never, "#!/bin/sh\nexec tail -f /dev/null\n"));
    ASSERT_TRUE(write(quick, "#!/bin/sh\necho the stand-in gdb has ended >&2\n"));
    enum class Gdb { Real, NeverEnds, EndsAtOnce };
    struct Case {
        const char* suite;
        const char* phase; // as the report names it
        Gdb gdb;
        bool refusePidfdOpen;
        int gdbLimit; // seconds
    };
    const char* const setUp = "SetUpNeverEnds's set-up (SetUpTestSuite) has run for 3 s";
    // A real gdb, asked for the stacks, is given all the time a loaded
    // machine may take (each program ends by itself all the same, its gdb
    // ended at the limit); the limit itself is met by the gdb that never ends.
    const int enough = 200;
    const Case cases[] = {
        {"SetUpNeverEnds", setUp, Gdb::Real, false, enough},
        {"TearDownNeverEnds",
         "TearDownNeverEnds's tear-down (TearDownTestSuite), after TearDownNeverEnds.Runs has run for 3 s", Gdb::Real,
         false, enough},
        {"SetUpNeverEnds", setUp, Gdb::NeverEnds, false, 1},
        // Where pidfd_open fails, gdb is waited for all the same: until it
        // ends, or until its limit.
        {"SetUpNeverEnds", setUp, Gdb::NeverEnds, true, 1},
        {"SetUpNeverEnds", setUp, Gdb::EndsAtOnce, true, enough},
        {"SetUpNeverEnds", setUp, Gdb::Real, true, enough},
        // A test held up by its child: the child's stacks too.
        {"ChildNeverEnds", "ChildNeverEnds.Runs has run for 3 s", Gdb::Real, false, enough},
    };
    // All at once: each waits out its own limit.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const Case& c : cases) {
        auto& run = runs.emplace_back(std::make_unique<QProcess>());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSALY_HANGING_SUITES"), QStringLiteral("1"));
        if (c.gdb != Gdb::Real) {
            environment.insert(QStringLiteral("PATH"), (c.gdb == Gdb::NeverEnds ? never : quick).path() +
                                                           QLatin1Char(':') +
                                                           environment.value(QStringLiteral("PATH")));
        }
        if (c.refusePidfdOpen) environment.insert(QStringLiteral("TESSALY_REFUSE_PIDFD_OPEN"), QStringLiteral("1"));
        run->setProcessEnvironment(environment);
        run->setProgram(QCoreApplication::applicationFilePath());
        run->setArguments({QStringLiteral("--gtest_filter=%1.*").arg(QLatin1String(c.suite)),
                           QStringLiteral("--hang-report-after=3"),
                           QStringLiteral("--hang-report-gdb-limit=%1").arg(c.gdbLimit)});
        run->start();
    }
    const bool gdb = !QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty();
    // What this machine cannot show, said once every case has been judged.
    std::string notRun;
    if (kArchitecture == 0) notRun += "No seccomp filter for this architecture: pidfd_open not refused. ";
    if (!gdb) notRun += "No gdb: no stacks read. ";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.suite) +
                     (c.gdb == Gdb::NeverEnds    ? " with a gdb that never ends"
                      : c.gdb == Gdb::EndsAtOnce ? " with a gdb that ends at once"
                                                 : "") +
                     (c.refusePidfdOpen ? ", pidfd_open refused" : ""));
        QProcess& run = *runs[i];
        ASSERT_TRUE(run.waitForStarted());
        // The program ends by itself, its gdb ended at the limit where it
        // had not ended before: a program that does not is reported by this
        // program's own hang report.
        const bool ended = run.waitForFinished(-1);
        if (!ended) run.kill();
        ASSERT_TRUE(ended) << "the program is still running";
        EXPECT_EQ(run.exitStatus(), QProcess::CrashExit);
        const std::string report = run.readAllStandardError().toStdString();
        EXPECT_NE(report.find(c.phase), std::string::npos) << report;
        if (c.refusePidfdOpen && kArchitecture != 0) {
            ASSERT_NE(report.find("pidfd_open is refused"), std::string::npos) << report;
        }
        const std::string overrun = "gdb had not ended after " + std::to_string(c.gdbLimit) + " s and is ended";
        switch (c.gdb) {
        case Gdb::NeverEnds: EXPECT_NE(report.find(overrun), std::string::npos) << report; break;
        case Gdb::EndsAtOnce:
            EXPECT_NE(report.find("the stand-in gdb has ended"), std::string::npos) << report;
            EXPECT_EQ(report.find(overrun), std::string::npos) << report;
            break;
        case Gdb::Real:
            // gdb read the stack of the thread that waits.
            if (gdb) {
                EXPECT_NE(report.find("WaitForever"), std::string::npos) << report;
            }
            if (gdb && std::string(c.suite) == "ChildNeverEnds") {
                EXPECT_NE(report.find("The threads of its child"), std::string::npos) << report;
                EXPECT_NE(report.find("WaitForeverInTheChild"), std::string::npos) << report;
            }
            if (gdb && c.gdbLimit > 1) {
                EXPECT_EQ(report.find(overrun), std::string::npos) << report;
            }
            break;
        }
    }
    if (!notRun.empty()) GTEST_SKIP() << notRun;
}

} // namespace
