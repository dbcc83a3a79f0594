// The one sweep every writer runs in a folder of the user's: what any of
// them left there when killed goes, whichever writer comes next.

#include "BatchTestSupport.h"
#include "batch/Naming.h"
#include "output/OutputSupport.h"
#include "platform/MessageText.h"
#include "platform/WorkFolders.h"
#include "support/PreloadedMounts.h"
#include "support/TemporaryFolders.h"

#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace BarcodeVantrel;

namespace {

// A file at path with the bytes.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What killed writers of an ended process leave in folder: a batch's part,
// its claim and the empty file that claim names with its identity; the tool's and a save's
// work folders, each with its lock free and a claim naming its empty file
// with its identity. A file of the user's, and one a claim names that the
// user wrote, stay.
void LeaveKilledWriters(const QString& folder, qint64 ended)
{
    const QString pid = QString::number(ended);
    const QString part = ".tessaly-" + pid + "-1-k3f9.part";
    Write(QDir(folder).filePath(part), "half");
    Write(QDir(folder).filePath("R.png"), {});
    struct stat reserved {};
    ASSERT_EQ(::stat(QFile::encodeName(QDir(folder).filePath("R.png")).constData(), &reserved), 0);
    Write(QDir(folder).filePath(QFile::decodeName(ClaimName(QFile::encodeName(part)))),
          QByteArray("R.png", 6) + BarcodeOutput::ClaimIdentity(reserved) + '\0');
    for (const char* prefix : {BarcodeOutput::RenderFolderPrefix, BarcodeOutput::SaveFolderPrefix}) {
        const QString work = QDir(folder).filePath(prefix + pid + "-Ab12Cd");
        ASSERT_TRUE(QDir().mkpath(work));
        Write(work + "/" + BarcodeOutput::WorkFolderLock, {});
        const QString name = prefix == QLatin1String(BarcodeOutput::RenderFolderPrefix) ? "tool.png" : "saved.eps";
        Write(QDir(folder).filePath(name), {});
        struct stat made {};
        ASSERT_EQ(::stat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &made), 0);
        Write(work + "/" + BarcodeOutput::WorkFolderClaim,
              BarcodeOutput::ClaimOf(name.toUtf8()) + BarcodeOutput::ClaimIdentity(made) + '\0');
    }
    Write(QDir(folder).filePath("user.png"), "user");
}

// Each writer's first step in a folder: the batch opening its run's folder,
// the tool and a save written in place making their work folders, a save
// writing its file (the one it leaves there, if any).
// Each is given the file system's calls where its writer or work folder is made.
BarcodeOutput::FolderMaking MakingWith(const BarcodeOutput::FileSystemCalls& calls)
{
    BarcodeOutput::FolderMaking making;
    making.calls = calls;
    return making;
}

const struct {
    const char* writer;
    std::function<void(const QString&, const BarcodeOutput::FileSystemCalls&)> begin;
    const char* made;
} kWriters[] = {
    {"the batch",
     [](const QString& folder, const BarcodeOutput::FileSystemCalls& calls) { const RunFolder run(folder, calls); },
     nullptr},
    {"the tool",
     [](const QString& folder, const BarcodeOutput::FileSystemCalls& calls) {
         const BarcodeOutput::DescribedWorkFolder work(folder, BarcodeOutput::RenderFolderPrefix, MakingWith(calls));
         EXPECT_TRUE(work.isValid());
     },
     nullptr},
    {"a save in place",
     [](const QString& folder, const BarcodeOutput::FileSystemCalls& calls) {
         const BarcodeOutput::DescribedWorkFolder work(folder, BarcodeOutput::SaveFolderPrefix, MakingWith(calls));
         EXPECT_TRUE(work.isValid());
     },
     nullptr},
    {"a save",
     [](const QString& folder, const BarcodeOutput::FileSystemCalls& calls) {
         BarcodeOutput::Support::WriteReplacing(folder + "/k.eps", "%!PS\n", calls);
     },
     "k.eps"},
};

QStringList gWarnings;

void Catch(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gWarnings << message;
}

// The lock call as a file system gives it whose lock of the files named by
// process ended is held by another (EWOULDBLOCK), or where no lock is taken
// (ENOLCK, every file's).
BarcodeOutput::WriterLockProbe LocksAnswering(int error, qint64 ended)
{
    const QByteArray named = '-' + QByteArray::number(ended) + '-';
    return [error, named](int fd) {
        const QByteArray path = QFile::encodeName(QFileInfo("/proc/self/fd/" + QString::number(fd)).symLinkTarget());
        if (error == ENOLCK || path.contains(named)) return error;
        return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    };
}

} // namespace

// Each writer's first step in a folder removes what every writer left there,
// its own and the others', and nothing else: whatever process id their names
// give, this process's own too (a run gone before had it, as every run in a
// PID namespace of its own has the same).
TEST(OneSweep, EachWriterRemovesWhatAnyKilledWriterLeft)
{
    const qint64 unused = TestSupport::UnusedProcessId();
    ASSERT_GT(unused, 0);
    for (const qint64 named : {unused, QCoreApplication::applicationPid()})
        for (const auto& w : kWriters) {
            SCOPED_TRACE(std::string(w.writer) +
                         (named == unused ? ", left by an id no process has" : ", left by this process's id"));
            TestSupport::ShortTemporaryDir dir;
            LeaveKilledWriters(dir.path(), named);
            w.begin(dir.path(), {});
            QStringList expected{"user.png"};
            if (w.made) expected.prepend(w.made);
            EXPECT_EQ(TestSupport::Entries(dir.path()), expected);
            EXPECT_EQ(TestSupport::Read(dir.filePath("user.png")), "user");
        }
}

// Where locks fail, each writer's sweep keeps what killed writers left, since
// it cannot tell whether their writers are gone, and names each in one line
// of the log: a hidden file, or the file a claim names with that claim (a
// hidden file, or a work folder holding it). A lock another holds keeps them
// too, but as a live writer's, unsaid. Either way the writer goes on.
TEST(OneSweep, WhereLocksFailEachWriterKeepsWhatKilledWritersLeftAndNamesItInOneLine)
{
    const qint64 ended = TestSupport::UnusedProcessId();
    ASSERT_GT(ended, 0);
    for (const int error : {ENOLCK, EWOULDBLOCK})
        for (const auto& w : kWriters) {
            SCOPED_TRACE(std::string(w.writer) + (error == ENOLCK ? ", locks failing" : ", locks held by another"));
            TestSupport::ShortTemporaryDir dir;
            LeaveKilledWriters(dir.path(), ended);
            const QStringList left = TestSupport::Entries(dir.path());
            gWarnings.clear();
            const QtMessageHandler previous = qInstallMessageHandler(Catch);
            w.begin(dir.path(), {LocksAnswering(error, ended), {}});
            qInstallMessageHandler(previous);
            QStringList expected = left;
            if (w.made) expected << w.made;
            QStringList entries = TestSupport::Entries(dir.path());
            expected.sort();
            entries.sort();
            EXPECT_EQ(entries, expected);
            const auto quoted = [&dir](const QString& name) {
                return Platform::PathInMessage(QFile::encodeName(dir.filePath(name)));
            };
            const QString pid = QString::number(ended);
            const QString them = QStringLiteral(": a killed writer may have left them unfinished, but locks fail "
                                                "there (No locks available), so whether their writer is gone cannot "
                                                "be told.");
            QStringList lines;
            if (error == ENOLCK) {
                lines << "Kept " + quoted(".tessaly-" + pid + "-1-k3f9.part") +
                             ": a killed writer may have left it unfinished, but locks fail there (No locks "
                             "available), so whether its writer is gone cannot be told."
                      << "Kept " + quoted("R.png") + " and " + quoted(".tessaly-" + pid + "-1-k3f9.claim") + them
                      << "Kept " + quoted("tool.png") + " and " +
                             quoted(BarcodeOutput::RenderFolderPrefix + pid + "-Ab12Cd") + them
                      << "Kept " + quoted("saved.eps") + " and " +
                             quoted(BarcodeOutput::SaveFolderPrefix + pid + "-Ab12Cd") + them;
            }
            lines.sort();
            gWarnings.sort();
            EXPECT_EQ(gWarnings, lines);
        }
}

// Where locks fail, the line that names a kept leftover names the whole path
// of each file, so that the user finds it from the line: a path longer than a
// message's quote, a folder or a file whose name holds a line end, a tab, a
// quote, a backslash or a direction override, and a file whose name is no
// UTF-8 (a folder reached by a path given as text has a name of UTF-8).
TEST(OneSweep, TheLineNamingAKeptLeftoverNamesEachPathWholeAndWithoutLoss)
{
    const qint64 ended = TestSupport::UnusedProcessId();
    ASSERT_GT(ended, 0);
    const QByteArray pid = QByteArray::number(ended);
    const struct {
        const char* what;
        QByteArray folder;  // the folder swept, below the test's own
        QByteArray claimed; // the file the claim names
    } cases[] = {
        {"a long path", QByteArray("deep/").repeated(12) + QByteArray(200, 'f'), QByteArray(240, 'k') + ".png"},
        {"a line end in the file's name", "plain", "R\nC.png"},
        {"a line end, a tab and a quote in the folder's name", "a\nb\tc\"d", "R.png"},
        {"a backslash and a direction override", "back\\slash", "R\xE2\x80\xAEgnp.exe"},
        {"bytes that are no UTF-8 in the file's name", "plain",
         "\xFE\xFF"
         "R\xC3.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::RemovedByBytes<TestSupport::ShortTemporaryDir> dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + '/' + c.folder;
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
        const QByteArray part = ".tessaly-" + pid + "-1-k3f9.part";
        const QByteArray claim = ClaimName(part);
        for (const auto& [name, bytes] : {std::pair(claim, c.claimed + '\0'), std::pair(c.claimed, QByteArray())}) {
            const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << std::strerror(errno);
            ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
            ::close(fd);
        }
        gWarnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(Catch);
        BarcodeOutput::RemoveLeftovers(QFile::decodeName(folder), {[](int) { return ENOLCK; }, {}});
        qInstallMessageHandler(previous);
        ASSERT_EQ(gWarnings.size(), 1) << gWarnings.join(u'\n').toStdString();
        const QString& line = gWarnings.front();
        EXPECT_EQ(line.count(u'\n'), 0) << line.toStdString();
        const std::vector<QByteArray> named = TestSupport::QuotedInMessageAsPrintfReadsThem(line);
        EXPECT_EQ(named, std::vector<QByteArray>({folder + '/' + c.claimed, folder + '/' + claim}))
            << line.toStdString();
        for (const QByteArray& path : named) {
            struct stat info {};
            EXPECT_EQ(::lstat(path.constData(), &info), 0) << path.toStdString();
        }
    }
}
