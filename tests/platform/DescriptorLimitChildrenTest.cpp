// The programs this process starts, by every way it starts them, get the soft
// limit of open files it had before raising it.
#include "platform/DescriptorLimit.h"
#include "platform/DesktopApplications.h"
#include "platform/PollingTimeoutShell.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A script that writes its soft limit of open files to out, whole.
QByteArray LimitRecorder(const QString& out)
{
    const QByteArray file = TestSupport::ShellWord(out);
    return "#!/bin/sh\nulimit -Sn > " + file + ".tmp && mv " + file + ".tmp " + file + "\nexit 1\n";
}

bool WriteProgram(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// What the recorder wrote to out, once it has; empty after 10 s.
QByteArray Recorded(const QString& out)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(out); }, 10000)) return {};
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

} // namespace

// In a process of its own whose soft limit starts below the hard one and is
// raised: the shell's program, a desktop entry's and xdg-open by every way an
// address is opened, more at once than the openers are counted included, each report the
// soft limit from before, or as many as select() takes (1024) where that was
// fewer and the hard limit allows them; while they run, none holds more
// descriptors than the openers are counted.
TEST(DescriptorLimitChildren, EveryStartedProgramGetsTheSoftLimitFromBeforeTheRaise)
{
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_max < 128) GTEST_SKIP() << "a hard limit of open files too low to leave a lower soft one";
    for (const rlim_t wanted : {rlim_t(200), rlim_t(2000)}) {
        const rlim_t low = std::min<rlim_t>(own.rlim_max - 1, wanted);
        SCOPED_TRACE(testing::Message() << "soft limit " << low << " of " << own.rlim_max);
        const rlim_t expectedLimit = std::max<rlim_t>(low, std::min<rlim_t>(own.rlim_max, 1024));
        TestSupport::InFreshProcess([low, expectedLimit]() -> QString {
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = low;
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return QStringLiteral("soft limit not lowered");
            Platform::RaiseDescriptorLimit();
            if (Platform::DescriptorLimit() != static_cast<long long>(limit.rlim_max)) {
                return QStringLiteral("soft limit not raised");
            }
            const QByteArray expected = QByteArray::number(qulonglong(expectedLimit));
            QString failures;
            const auto check = [&](const char* way, const QByteArray& got) {
                if (got == expected) return;
                failures += QStringLiteral("%1: %2 for %3\n")
                                .arg(QString::fromLatin1(way), QString::fromLatin1(got), QString::fromLatin1(expected));
            };
            QTemporaryDir dir;

            Platform::PollingTimeoutShell shell;
            shell.SetTimeOut(60000);
            shell.Execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("ulimit -Sn")});
            check("shell", shell.Result().trimmed());

            const QString viewer = dir.filePath(QStringLiteral("viewer"));
            if (!WriteProgram(viewer, LimitRecorder(dir.filePath(QStringLiteral("viewer.out"))))) {
                return QStringLiteral("no viewer");
            }
            Platform::DesktopEntry entry;
            entry.File = dir.filePath(QStringLiteral("viewer.desktop"));
            entry.Name = QStringLiteral("Viewer");
            entry.Exec = TestSupport::ExecArgument(viewer) + QStringLiteral(" %f");
            if (!Platform::DesktopApplications::Open(entry, dir.filePath(QStringLiteral("a.pdf")))) {
                return QStringLiteral("not opened");
            }
            check("desktop entry", Recorded(dir.filePath(QStringLiteral("viewer.out"))));

            // Every way an address goes to xdg-open: the batch's folder
            // opener (nothing told), Send To's file and a window's link (told
            // when not opened), a page with nothing told; then more pages at
            // once than are watched, held running until released. The
            // recorder first on the path records its id and writes its limit
            // to the file named by the letters its argument ends in.
            if (!QDir(dir.path()).mkdir(QStringLiteral("bin"))) return QStringLiteral("no folder");
            const QString records = dir.filePath(QStringLiteral("xdg-open-"));
            const QString release = dir.filePath(QStringLiteral("release"));
            if (::mkfifo(QFile::encodeName(release).constData(), 0600) != 0) return QStringLiteral("no release");
            // Read and written by this process, so that a line written is
            // there for a recorder whether it opens it before or after.
            const int releaseEnd = ::open(QFile::encodeName(release).constData(), O_RDWR | O_CLOEXEC);
            if (releaseEnd < 0) return QStringLiteral("release not opened");
            const auto closeRelease = qScopeGuard([releaseEnd] { ::close(releaseEnd); });
            const QByteArray out = TestSupport::ShellWord(records) + "\"${1##*[!a-z]}\"";
            if (!WriteProgram(dir.filePath(QStringLiteral("bin/xdg-open")),
                              "#!/bin/sh\nout=" + out + "\n" +
                                  TestSupport::RecordProcessIdLine(QByteArrayLiteral("\"$out.pid\"")) +
                                  "ulimit -Sn > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n"
                                  "case \"$1\" in *held*) read line < " +
                                  TestSupport::ShellWord(release) + ";; esac\nexit 0\n")) {
                return QStringLiteral("no xdg-open");
            }
            qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("bin"))) + ':' + qgetenv("PATH"));
            if (!QDir(dir.path()).mkdir(QStringLiteral("folder"))) return QStringLiteral("no folder");
            bool told = false;
            const struct {
                const char* way;
                std::function<bool()> open;
            } openers[] = {
                {"the batch's folder opener",
                 [&] {
                     return Platform::DesktopApplications::OpenWithDefault(dir.filePath(QStringLiteral("folder")));
                 }},
                {"a file, told when not opened",
                 [&] {
                     return Platform::DesktopApplications::OpenWithDefault(dir.filePath(QStringLiteral("file")),
                                                                           [&told] { told = true; });
                 }},
                {"a page, told when not opened",
                 [&] {
                     return Platform::DesktopApplications::OpenUrlWithDefault(
                         QUrl(QStringLiteral("https://tessaly.example/releases")), [&told] { told = true; });
                 }},
                {"a page, nothing told",
                 [] {
                     return Platform::DesktopApplications::OpenUrlWithDefault(
                         QUrl(QStringLiteral("https://tessaly.example/page")));
                 }},
            };
            const char* const names[] = {"folder", "file", "releases", "page"};
            for (int i = 0; i < 4; ++i) {
                if (!openers[i].open()) failures += QStringLiteral("%1: not opened\n").arg(openers[i].way);
                check(openers[i].way, Recorded(records + QString::fromLatin1(names[i])));
            }
            // Told or not once each has ended and its end been handled.
            for (const char* name : names) {
                if (!TestSupport::WaitForRecordedProcessEnd(records + QString::fromLatin1(name) +
                                                            QStringLiteral(".pid"))) {
                    failures += QStringLiteral("%1: no end seen\n").arg(QString::fromLatin1(name));
                }
            }
            if (told) failures += QStringLiteral("an opened address told as not opened\n");

            // More than the openers are counted run too, with the same limit,
            // and the descriptors held while all run are within the count.
            const auto held = [] {
                return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
            };
            const qsizetype before = held();
            QStringList heldNames;
            for (int i = 0; i < int(Platform::kOpenerDescriptors) + 2; ++i) {
                heldNames << QStringLiteral("held") + QChar(u'a' + i);
                if (!Platform::DesktopApplications::OpenUrlWithDefault(
                        QUrl(QStringLiteral("https://tessaly.example/") + heldNames.back()),
                        [&told] { told = true; })) {
                    failures += QStringLiteral("%1: not opened\n").arg(heldNames.back());
                }
            }
            for (const QString& name : heldNames) check("pages open at once", Recorded(records + name));
            const qsizetype running = held() - before;
            if (running > Platform::kOpenerDescriptors) {
                failures += QStringLiteral("%1 descriptors held with %2 running, %3 watched\n")
                                .arg(running)
                                .arg(heldNames.size())
                                .arg(Platform::kOpenerDescriptors);
            }
            const QByteArray lines(heldNames.size(), '\n');
            if (::write(releaseEnd, lines.constData(), std::size_t(lines.size())) != lines.size()) {
                failures += QStringLiteral("not released\n");
            }
            // The ends of the first ones handled.
            for (const QString& name : heldNames.first(Platform::kOpenerDescriptors)) {
                if (!TestSupport::WaitForRecordedProcessEnd(records + name + QStringLiteral(".pid"))) {
                    failures += QStringLiteral("%1: no end seen\n").arg(name);
                }
            }
            if (told) failures += QStringLiteral("an opened address told as not opened\n");
            return failures;
        });
    }
}
