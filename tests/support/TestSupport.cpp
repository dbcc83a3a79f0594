#include "support/TestSupport.h"

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace TestSupport {

void LetGoOfKeys()
{
    if (!QCoreApplication::instance() || QGuiApplication::keyboardModifiers() == Qt::NoModifier) return;
    // A key event as the window system sends it, no modifier held.
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&released);
    QCoreApplication::instance()->notify(QCoreApplication::instance(), &released);
}

ClipboardKept::ClipboardKept()
{
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
        for (const QString& format : data->formats()) mHeld.append({format, data->data(format)});
    }
}

ClipboardKept::~ClipboardKept()
{
    if (mHeld.isEmpty()) {
        QGuiApplication::clipboard()->clear();
        return;
    }
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : mHeld) data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

bool StandardPathsTestMode()
{
    const QString before = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStandardPaths::setTestModeEnabled(true);
    const bool on = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) == before;
    if (!on) QStandardPaths::setTestModeEnabled(false);
    return on;
}

QString SourceDir()
{
    const QByteArray dir = qgetenv("TESSALY_SOURCE_DIR");
    // ctest passes only the first of the test environment's variables, so the
    // build's own source folder is the fallback.
    return dir.isEmpty() ? QStringLiteral(TESSALY_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(dir);
}

namespace {

// The short base a test hands the program it runs as a child.
constexpr char kShortBaseVariable[] = "TESSALY_TEST_SHORT_BASE";

} // namespace

QString ShortTemporaryBase(const QString& temporaryFolder)
{
    if (QFile::encodeName(temporaryFolder).size() <= kShortBaseBytes) return temporaryFolder;
    // A read-only /tmp (a sandbox's, where TMPDIR is the one folder to write)
    // takes no folder: the first short one this user can write in.
    for (const char* folder : {"/tmp", "/var/tmp", "/dev/shm"}) {
        if (::access(folder, W_OK | X_OK) == 0) return QString::fromLatin1(folder);
    }
    return temporaryFolder;
}

QString ShortTemporaryBase()
{
    const QString given = qEnvironmentVariable(kShortBaseVariable);
    return given.isEmpty() ? ShortTemporaryBase(QDir::tempPath()) : given;
}

namespace {

const char* const kRoomyFolders[] = {"/var/tmp", "/tmp"};

// The bytes this user may still write on the file system of the folder; -1
// where it cannot be told or written.
qint64 FreeBytes(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct statvfs info {};
    if (::access(path.constData(), W_OK | X_OK) != 0 || ::statvfs(path.constData(), &info) != 0) return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

} // namespace

QString FolderWithRoom(qint64 bytes)
{
    QStringList folders{QDir::tempPath()};
    for (const char* folder : kRoomyFolders) folders << QString::fromLatin1(folder);
    for (const QString& folder : folders) {
        if (FreeBytes(folder) >= 2 * bytes) return folder;
    }
    return {};
}

std::string NoFolderWithRoom(qint64 bytes)
{
    std::string reason = "no temporary folder has twice the " + std::to_string(bytes) + " bytes the case writes free:";
    QStringList folders{QDir::tempPath()};
    for (const char* folder : kRoomyFolders) folders << QString::fromLatin1(folder);
    for (const QString& folder : folders)
        reason += " " + folder.toStdString() + " " + std::to_string(FreeBytes(folder)) + ",";
    reason.back() = '.';
    return reason;
}

std::int64_t Differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    std::int64_t n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) n += p[column] != q[column];
    }
    return n;
}

QImage OnWhite(const QImage& picture, int margin)
{
    QImage out(picture.width() + 2 * margin, picture.height() + 2 * margin, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(margin, margin, picture);
    return out;
}

double ThreadCpuMilliseconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

double CpuBound(double milliseconds)
{
#if defined(__SANITIZE_ADDRESS__)
    return 4 * milliseconds;
#else
    return milliseconds;
#endif
}

void StartWithOnlyTheStandardStreams(QProcess& process, const QString& program, const QStringList& arguments)
{
    // Every other descriptor is made close-on-exec rather than closed: the
    // one QProcess reads an exec failure from stays until the exec.
    process.setChildProcessModifier([] {
        if (::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
        rlimit limit{};
        const int most =
            ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536 ? int(limit.rlim_cur) : 65536;
        for (int fd = STDERR_FILENO + 1; fd < most; ++fd) {
            const int flags = ::fcntl(fd, F_GETFD);
            if (flags >= 0 && !(flags & FD_CLOEXEC)) ::close(fd);
        }
    });
    process.start(program, arguments);
}

int SanitizerDescriptors()
{
#if defined(__SANITIZE_ADDRESS__)
    return 4;
#else
    return 0;
#endif
}

void GiveTemporaryFolder(QProcessEnvironment& environment, const QString& folder)
{
    environment.insert(QStringLiteral("TMPDIR"), folder);
    environment.insert(QString::fromLatin1(kShortBaseVariable), folder);
}

QProcessEnvironment ChildTestEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(name));
    // The child's result is read as plain text, whatever colours this run shows.
    environment.insert(QStringLiteral("GTEST_COLOR"), QStringLiteral("no"));
    return environment;
}

void InFreshProcess(const std::function<QString()>& scenario, int index)
{
    static constexpr char kScenario[] = "TESSALY_FRESH_PROCESS_SCENARIO";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    const QString wanted = name + u'#' + QString::number(index);
    if (qEnvironmentVariableIsSet(kScenario)) {
        // The process run for one scenario runs that one alone.
        if (qEnvironmentVariable(kScenario) != wanted) return;
        const QByteArray failures = scenario().toUtf8();
        std::fwrite(failures.constData(), 1, std::size_t(failures.size()), stderr);
        std::fflush(stderr);
        std::_Exit(failures.isEmpty() ? 0 : 1);
    }
    // The child ends without its objects' ends: what it makes in its
    // temporary folder goes with this one.
    ShortTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid()) << temporary.errorString().toStdString();
    QProcess child;
    QProcessEnvironment environment = ChildTestEnvironment();
    GiveTemporaryFolder(environment, temporary.path());
    environment.insert(QString::fromLatin1(kScenario), wanted);
    child.setProcessEnvironment(environment);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {QStringLiteral("--gtest_filter=") + name});
    ASSERT_TRUE(child.waitForFinished(300000)) << wanted.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << wanted.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << wanted.toStdString() << ": " << child.readAllStandardError().toStdString();
}

QByteArray ShellWord(const QString& text)
{
    return "'" + QFile::encodeName(text).replace('\'', "'\\''") + "'";
}

QString ExecArgument(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        } else if (c == u'%') {
            quoted += u'%';
        }
        quoted += c;
    }
    return quoted + u'"';
}

QString InEntryFile(const QString& value)
{
    return QString(value).replace(u'\\', QStringLiteral("\\\\"));
}

QByteArray RecordProcessIdLine(const QByteArray& pidFileWord)
{
    return "echo $$ > " + pidFileWord + ".tmp && mv " + pidFileWord + ".tmp " + pidFileWord + "\n";
}

QByteArray RecordProcessIdLine(const QString& pidFile)
{
    return RecordProcessIdLine(ShellWord(pidFile));
}

void PassChangeTime(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > info.st_ctim.tv_sec ||
            (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec > info.st_ctim.tv_nsec) ||
            std::chrono::steady_clock::now() > deadline) {
            return;
        }
        ::sched_yield();
    }
}

bool WaitForRecordedProcessEnd(const QString& pidFile)
{
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(pidFile); }, 10000)) return false;
    QFile pid(pidFile);
    if (!pid.open(QIODevice::ReadOnly)) return false;
    const QString process = QStringLiteral("/proc/") + QString::fromLatin1(pid.readAll().trimmed());
    if (!QTest::qWaitFor([&] { return !QFileInfo::exists(process); }, 10000)) return false;
    QCoreApplication::processEvents();
    return true;
}

qint64 UnusedProcessId()
{
    // The most pid_max may be set to (PID_MAX_LIMIT of a 64-bit kernel); the
    // ids handed out stay below pid_max.
    constexpr qint64 kMostPidMax = 4 * 1024 * 1024;
    QFile limit(QStringLiteral("/proc/sys/kernel/pid_max"));
    bool read = false;
    const qint64 pidMax = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toLongLong(&read) : 0;
    const qint64 id = std::max(kMostPidMax, read ? pidMax : 0);
    // Asked of the system too: no process here has it.
    return ::kill(pid_t(id), 0) != 0 && errno == ESRCH ? id : 0;
}

LiveProcess::LiveProcess() : mProcess(std::make_unique<QProcess>())
{
    mProcess->start(QStringLiteral("sleep"), {QStringLiteral("3600")});
    mProcess->waitForStarted(10000);
}

LiveProcess::~LiveProcess()
{
    mProcess->kill();
    mProcess->waitForFinished(10000);
}

qint64 LiveProcess::Id() const
{
    return mProcess->state() == QProcess::Running ? mProcess->processId() : 0;
}

FileSizeLimit::FileSizeLimit(long long bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    mOldSoft = static_cast<long long>(limit.rlim_cur);
    // A write beyond the limit then fails instead of ending the process.
    mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(mOldSoft);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, mOldHandler);
}

void FileSizeLimit::ApplyInChild(long long bytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

namespace {

// nobody and nogroup: a user with no rights of its own.
constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;
constexpr char kUnprivilegedVariable[] = "TESSALY_TEST_UNPRIVILEGED";
// The folder that holds the child's copies, each under its absolute path.
constexpr char kCopiesVariable[] = "TESSALY_TEST_UNPRIVILEGED_COPIES";

// The file, or the folder with everything under it, copied to `to`, its
// folders made. False when a part of it cannot be read or written.
bool CopyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(QFileInfo(to).path())) return false;
    if (!QFileInfo(from).isDir()) return QFile::copy(from, to);
    if (!QDir().mkpath(to)) return false;
    const QDir source(from);
    for (QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString entry = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(entry));
        if (!(it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(entry, target))) return false;
    }
    return true;
}

// The folder and everything under it made the unprivileged user's: the
// owner's permissions then let it read them, whatever modes the umask gave.
bool GiveToUnprivilegedUser(const QString& folder)
{
    const auto give = [](const QString& path) {
        return ::chown(QFile::encodeName(path).constData(), kUnprivilegedUser, kUnprivilegedGroup) == 0;
    };
    if (!give(folder)) return false;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        if (!give(it.next())) return false;
    }
    return true;
}

// Whether the unprivileged user can enter the folder: every folder from the
// root to it searchable by that user.
bool ReachableByUnprivilegedUser(const QString& path)
{
    QString folder = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty()) return false;
    for (;;) {
        struct stat info {};
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
        const mode_t search = info.st_uid == kUnprivilegedUser    ? S_IXUSR
                              : info.st_gid == kUnprivilegedGroup ? S_IXGRP
                                                                  : S_IXOTH;
        if ((info.st_mode & search) == 0) return false;
        if (folder == QLatin1String("/")) return true;
        folder = QFileInfo(folder).path();
    }
}

// Where the unprivileged child's folders are made: the short base of the
// temporary folder where that user can enter it, else the first of /tmp and
// /var/tmp it can enter. A private temporary folder (mode 700, as
// libpam-tmpdir gives every user one) is not one it can enter. Empty when
// there is none.
QString UnprivilegedBase()
{
    for (const QString& base : {ShortTemporaryBase(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp")}) {
        if (QFile::encodeName(base).size() <= kShortBaseBytes && ReachableByUnprivilegedUser(base)) return base;
    }
    return {};
}

} // namespace

QString UnprivilegedFolderBase()
{
    return UnprivilegedBase();
}

QString UnprivilegedCopy(const QString& path)
{
    const QString copies = qEnvironmentVariable(kCopiesVariable);
    return copies.isEmpty() ? path : copies + QDir::cleanPath(path);
}

bool RunAsUnprivilegedChild(const QStringList& brought)
{
    if (::geteuid() != 0) return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    // The child's working folder, and its copies of what it reads: the
    // checkout may be in a folder that user cannot enter, and so may the
    // temporary folder.
    const QString base = UnprivilegedBase();
    if (base.isEmpty()) {
        ADD_FAILURE() << "no folder the unprivileged user can enter among the temporary folder, /tmp and /var/tmp";
        return true;
    }
    QTemporaryDir copies(base + QStringLiteral("/u-XXXXXX"));
    if (!copies.isValid()) {
        ADD_FAILURE() << "no folder for the unprivileged child: " << copies.errorString().toStdString();
        return true;
    }
    QProcessEnvironment environment = ChildTestEnvironment();
    // The sanitizers read their suppressions files when they report, in the
    // child as that user: each option naming one names its copy.
    QStringList copied = brought;
    const QLatin1String suppressions("suppressions=");
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString variable = QLatin1String(name);
        if (!environment.contains(variable)) continue;
        QStringList options = environment.value(variable).split(QLatin1Char(':'));
        for (QString& option : options) {
            if (!option.startsWith(suppressions)) continue;
            const QString file = QFileInfo(option.mid(suppressions.size())).absoluteFilePath();
            copied << file;
            option = suppressions + copies.path() + QDir::cleanPath(file);
        }
        environment.insert(variable, options.join(QLatin1Char(':')));
    }
    for (const QString& path : copied) {
        if (!CopyTree(path, copies.path() + QDir::cleanPath(path))) {
            ADD_FAILURE() << "cannot copy " << path.toStdString() << " for the unprivileged child";
            return true;
        }
    }
    // The child's temporary folder (TMPDIR), its own: the one this program
    // was given may take no file of that user's. Its short folders go there too.
    QTemporaryDir temporary(base + QStringLiteral("/t-XXXXXX"));
    if (!temporary.isValid()) {
        ADD_FAILURE() << "no temporary folder for the unprivileged child: " << temporary.errorString().toStdString();
        return true;
    }
    for (const QString& folder : {copies.path(), temporary.path()}) {
        if (!GiveToUnprivilegedUser(folder)) {
            ADD_FAILURE() << "cannot give " << folder.toStdString()
                          << " to the unprivileged user: " << std::strerror(errno);
            return true;
        }
    }
    GiveTemporaryFolder(environment, temporary.path());
    environment.insert(QLatin1String(kUnprivilegedVariable), QStringLiteral("1"));
    environment.insert(QLatin1String(kCopiesVariable), copies.path());
    // This program's folders are the superuser's alone: the child makes its own.
    environment.remove(QStringLiteral("TESSALY_TEST_HOME"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(copies.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished(10000);
        ADD_FAILURE() << "the unprivileged child did not end: " << child.readAll().toStdString();
        return true;
    }
    const std::string output = child.readAll().toStdString();
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                        output.find("[  PASSED  ] 1 test.") != std::string::npos;
    EXPECT_TRUE(passed) << "as user " << kUnprivilegedUser << ", the child ended with "
                        << (child.exitStatus() == QProcess::NormalExit ? "status " : "signal ") << child.exitCode()
                        << ":\n"
                        << output;
    return true;
}

bool BecomeUnprivilegedWhereAsked()
{
    if (qEnvironmentVariableIsEmpty(kUnprivilegedVariable)) return true;
    qunsetenv(kUnprivilegedVariable);
    if (::geteuid() != 0) return true;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGroup) != 0 || ::setuid(kUnprivilegedUser) != 0) {
        std::fprintf(stderr, "cannot become the unprivileged user: %s\n", std::strerror(errno));
        return false;
    }
    // A change of user makes the process undumpable; the leak checker's tracer
    // attaches to it, and a crash should leave its core.
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    return true;
}

namespace {

// What a TestChild is given: the test and its part ("Suite.Name#part"), the
// folder, the descriptors ("5,6") and the id of the test's process.
constexpr char kPartVariable[] = "TESSALY_TEST_CHILD_PART";
constexpr char kFolderVariable[] = "TESSALY_TEST_CHILD_FOLDER";
constexpr char kDescriptorsVariable[] = "TESSALY_TEST_CHILD_DESCRIPTORS";
constexpr char kParentVariable[] = "TESSALY_TEST_CHILD_OF";

QString CurrentTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name()) : QString();
}

struct GivenPart {
    QString test;
    ChildPart part;
};

GivenPart& Given()
{
    static GivenPart given;
    return given;
}

} // namespace

TestChild::TestChild(int part, const QString& folder, const std::vector<int>& descriptors,
                     const QProcessEnvironment& given)
{
    const QString test = CurrentTestName();
    // The child ends with the thread that made it (PR_SET_PDEATHSIG), which
    // must therefore be the one that runs until the program ends.
    if (::gettid() != ::getpid()) {
        ADD_FAILURE() << "a test's child is made on the main thread, not in " << test.toStdString();
        return;
    }
    if (test.isEmpty() || part < 0 || !mTemporary.isValid()) {
        ADD_FAILURE() << "no child for part " << part << " of " << test.toStdString();
        return;
    }
    // The descriptors given take the numbers from 3 on in the child; copies
    // above them first, so that no move overwrites another one given.
    const int first = 3;
    const int past = first + int(descriptors.size());
    std::vector<int> copies;
    QStringList numbers;
    for (const int fd : descriptors) {
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, past);
        if (copy < 0) {
            ADD_FAILURE() << "cannot give descriptor " << fd << " to the child of " << test.toStdString() << ": "
                          << std::strerror(errno);
            for (const int made : copies) ::close(made);
            return;
        }
        numbers << QString::number(first + int(copies.size()));
        copies.push_back(copy);
    }
    QProcessEnvironment environment = given.isEmpty() ? ChildTestEnvironment() : given;
    environment.insert(QLatin1String(kPartVariable), test + u'#' + QString::number(part));
    environment.insert(QLatin1String(kFolderVariable), folder);
    environment.insert(QLatin1String(kDescriptorsVariable), numbers.join(u','));
    environment.insert(QLatin1String(kParentVariable), QString::number(::getpid()));
    GiveTemporaryFolder(environment, mTemporary.path());
    // All the child is given is made here: between the fork and the exec
    // posix_spawn makes only the calls it must.
    const QByteArray program = QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    const QByteArray filter = "--gtest_filter=" + test.toUtf8();
    std::vector<QByteArray> variables;
    for (const QString& variable : environment.toStringList()) variables.push_back(QFile::encodeName(variable));
    std::vector<char*> envp;
    for (QByteArray& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(filter.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    int error = ::posix_spawn_file_actions_init(&actions);
    if (error == 0 && (error = ::posix_spawnattr_init(&attributes)) != 0) ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        ADD_FAILURE() << "no child for " << test.toStdString();
        for (const int made : copies) ::close(made);
        return;
    }
    // Each copy moved to its number is no longer closed on exec; every
    // other descriptor is closed, those not made close-on-exec too.
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (error == 0) error = ::posix_spawn_file_actions_adddup2(&actions, copies[i], first + int(i));
    }
    if (error == 0) error = ::posix_spawn_file_actions_addclosefrom_np(&actions, past);
    // A group of its own, which its end ends whole: what it started goes with it.
    if (error == 0) error = ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    if (error == 0) error = ::posix_spawnattr_setpgroup(&attributes, 0);
    pid_t id = -1;
    if (error == 0) error = ::posix_spawn(&id, program.constData(), &actions, &attributes, argv, envp.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    for (const int made : copies) ::close(made);
    if (error != 0) {
        ADD_FAILURE() << "cannot start the child of " << test.toStdString() << ": " << std::strerror(error);
        return;
    }
    mId = id;
}

TestChild::~TestChild()
{
    if (mId <= 0) return;
    ::kill(-mId, SIGKILL);
    Wait();
}

int TestChild::Wait()
{
    if (mId <= 0) return -1;
    // Left unreaped until its group is ended, so that the group's number
    // can be given to no other process meanwhile.
    siginfo_t ended{};
    int got = 0;
    while ((got = ::waitid(P_PID, id_t(mId), &ended, WEXITED | WNOWAIT)) < 0 && errno == EINTR) {
    }
    ::kill(-mId, SIGKILL);
    int status = 0;
    pid_t reaped = 0;
    while ((reaped = ::waitpid(mId, &status, 0)) < 0 && errno == EINTR) {
    }
    mId = -1;
    return got == 0 && reaped > 0 ? status : -1;
}

const ChildPart& ThisChildPart()
{
    static const ChildPart none;
    const GivenPart& given = Given();
    return !given.test.isEmpty() && given.test == CurrentTestName() ? given.part : none;
}

bool TakeChildPart()
{
    const QByteArray part = qgetenv(kPartVariable);
    if (part.isEmpty()) return true;
    const QByteArray parent = qgetenv(kParentVariable);
    const QByteArray folder = qgetenv(kFolderVariable);
    const QByteArray descriptors = qgetenv(kDescriptorsVariable);
    for (const char* variable : {kPartVariable, kFolderVariable, kDescriptorsVariable, kParentVariable})
        qunsetenv(variable);
    // Made by the test's own thread, which runs until the program ends.
    bool whole = false;
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != pid_t(parent.toLongLong(&whole)) || !whole) {
        std::fprintf(stderr, "the test that started this child has ended\n");
        return false;
    }
    GivenPart& given = Given();
    const qsizetype mark = part.lastIndexOf('#');
    given.part.part = mark > 0 ? part.mid(mark + 1).toInt(&whole) : -1;
    if (mark <= 0 || !whole || given.part.part < 0) {
        std::fprintf(stderr, "not a test's part: %s\n", part.constData());
        return false;
    }
    given.test = QString::fromUtf8(part.left(mark));
    given.part.folder = QFile::decodeName(folder);
    for (const QByteArray& fd : descriptors.split(',')) {
        if (fd.isEmpty()) continue;
        given.part.descriptors.push_back(fd.toInt(&whole));
        if (!whole) {
            std::fprintf(stderr, "not a descriptor: %s\n", fd.constData());
            return false;
        }
    }
    return true;
}

} // namespace TestSupport
