#include "OutputFixture.h"

#include "output/OutputSupport.h"
#include "output/WorkFolders.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QRegularExpression>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList Entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// What a folder holds, each entry with its kind and a file's content.
QStringList Tree(const QString& folder)
{
    QStringList tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            tree << name + " -> " + info.symLinkTarget();
        } else if (info.isDir()) {
            tree << name + "/";
        } else {
            QFile file(info.filePath());
            tree << name + " = " + (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "?");
        }
    }
    tree.sort();
    return tree;
}

} // namespace

// A folder is removed only when its name has the form and its process has
// ended: a live child's stays, as do this process's, links, files, other
// prefixes and near misses.
TEST(WorkFolders, OnlyTheFoldersOfEndedProcessesAreRemoved)
{
    const TestSupport::LiveProcess live;
    ASSERT_GT(live.Id(), 0);
    const QString ended = QString::number(TestSupport::EndedProcessId());
    ASSERT_NE(ended, "0");
    const QString alive = QString::number(live.Id());
    const QString own = QString::number(QCoreApplication::applicationPid());
    QTemporaryDir dir;
    QTemporaryDir target;
    const struct {
        QString name;
        bool folder;
        bool removed;
    } cases[] = {
        {"pdf-" + ended + "-Ab12Cd", true, true},
        {"pdf-0" + ended + "-zZ09aA", true, true},
        {"pdf-" + alive + "-Ab12Cd", true, false},
        {"pdf-" + own + "-Ab12Cd", true, false},
        {"pdf-" + ended + "-Ab12C", true, false},
        {"pdf-" + ended + "-Ab_2Cd", true, false},
        {"pdf-" + ended + "x-Ab12Cd", true, false},
        {"pdf--Ab12Cd", true, false},
        {"pdf-Ab12Cd", true, false},
        {"batch-pdf-" + ended + "-Ab12Cd", true, false},
        {"pdf-" + ended + "-File12", false, false},
    };
    for (const auto& c : cases) {
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(dir.filePath(c.name + "/inner")));
        } else {
            QFile file(dir.filePath(c.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // A link named as a stale folder: neither it nor what it leads to is removed.
    ASSERT_TRUE(QFile::link(target.path(), dir.filePath("pdf-" + ended + "-Link12")));
    ASSERT_TRUE(QDir().mkpath(target.filePath("kept")));

    BarcodeOutput::RemoveStaleWorkFolders(dir.path(), "pdf-");
    for (const auto& c : cases) {
        EXPECT_NE(QFileInfo::exists(dir.filePath(c.name)), c.removed) << c.name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("pdf-" + ended + "-Link12")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target.filePath("kept")));
}

// A stale name is removed only as a folder it opened itself: a link of that
// name stays, and links inside a stale folder go with it, never followed, for
// every prefix that is swept.
TEST(WorkFolders, NothingALinkLeadsToIsRemoved)
{
    const QString ended = QString::number(TestSupport::EndedProcessId());
    ASSERT_NE(ended, "0");
    for (const char* prefix : {"pdf-", "batch-", "batch-pdf-", ".tessaly-render-"}) {
        SCOPED_TRACE(prefix);
        QTemporaryDir dir;
        QTemporaryDir target;
        ASSERT_TRUE(QDir().mkpath(target.filePath("kept")));
        for (const QString name : {"file", "kept/file"}) {
            QFile file(target.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("root's " + name.toUtf8());
        }
        const QStringList before = Tree(target.path());
        ASSERT_EQ(before.size(), 3);

        const QString stem = QString::fromLatin1(prefix) + ended;
        const QString linked = dir.filePath(stem + "-Link12");
        ASSERT_TRUE(QFile::link(target.path(), linked));
        const QString linkedFile = dir.filePath(stem + "-File12");
        ASSERT_TRUE(QFile::link(target.filePath("file"), linkedFile));
        // A stale folder of this user's holding links out, at its top and deeper.
        const QString holding = dir.filePath(stem + "-Holds1");
        ASSERT_TRUE(QDir().mkpath(holding + "/inner/deeper"));
        ASSERT_TRUE(QFile::link(target.path(), holding + "/out"));
        ASSERT_TRUE(QFile::link(target.filePath("file"), holding + "/file"));
        ASSERT_TRUE(QFile::link(target.filePath("kept"), holding + "/inner/kept"));
        ASSERT_TRUE(QFile::link(target.path(), holding + "/inner/deeper/up"));
        QFile own(holding + "/inner/page.ps");
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.close();

        BarcodeOutput::RemoveStaleWorkFolders(dir.path(), prefix);
        EXPECT_EQ(Tree(target.path()), before);
        EXPECT_EQ(QFileInfo(linked).symLinkTarget(), target.path());
        EXPECT_EQ(QFileInfo(linkedFile).symLinkTarget(), target.filePath("file"));
        EXPECT_EQ(Entries(dir.path()), (QStringList{stem + "-File12", stem + "-Link12"}));
    }
}

// A stale folder of another user is left whole: removing it is not this
// user's business, whoever runs the sweep.
TEST(WorkFolders, AStaleFolderOfAnotherUserIsLeftWhole)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a folder of another user's to test with";
    const uid_t other = 65534;
    ASSERT_NE(other, ::geteuid());
    const QString ended = QString::number(TestSupport::EndedProcessId());
    ASSERT_NE(ended, "0");
    QTemporaryDir dir;
    for (const char* prefix : {"pdf-", "batch-", "batch-pdf-", ".tessaly-render-"}) {
        SCOPED_TRACE(prefix);
        const QString theirs = dir.filePath(QString::fromLatin1(prefix) + ended + "-Other1");
        ASSERT_TRUE(QDir().mkpath(theirs + "/inner"));
        QFile file(theirs + "/inner/their.ps");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("theirs");
        file.close();
        for (const QString& path : {theirs, theirs + "/inner", theirs + "/inner/their.ps"}) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), other, other), 0);
        }
        BarcodeOutput::RemoveStaleWorkFolders(dir.path(), prefix);
        EXPECT_EQ(Tree(theirs), (QStringList{"inner/", "inner/their.ps = theirs"}));
    }
}

TEST(WorkFolders, ANewFolderCarriesThisProcessAndSweepsItsPrefix)
{
    const TestSupport::LiveProcess live;
    ASSERT_GT(live.Id(), 0);
    const QString ended = QString::number(TestSupport::EndedProcessId());
    QTemporaryDir dir;
    for (const QString& name : {"batch-" + ended + "-Ab12Cd", "batch-" + QString::number(live.Id()) + "-Ab12Cd",
                                "pdf-" + ended + "-Ab12Cd"}) {
        ASSERT_TRUE(QDir().mkpath(dir.filePath(name)));
    }
    {
        const QTemporaryDir made = BarcodeOutput::NewWorkFolder(dir.path(), "batch-");
        ASSERT_TRUE(made.isValid());
        const QString name = QFileInfo(made.path()).fileName();
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^batch-%1-[A-Za-z0-9]{6}$").arg(QCoreApplication::applicationPid()))
                .match(name)
                .hasMatch())
            << name.toStdString();
        EXPECT_EQ(BarcodeOutput::WorkFolderProcess(name.toStdString(), "batch-"), QCoreApplication::applicationPid());
        QStringList expected{"batch-" + QString::number(live.Id()) + "-Ab12Cd", name, "pdf-" + ended + "-Ab12Cd"};
        expected.sort();
        EXPECT_EQ(Entries(dir.path()), expected);
    }
    EXPECT_EQ(Entries(dir.path()),
              (QStringList{"batch-" + QString::number(live.Id()) + "-Ab12Cd", "pdf-" + ended + "-Ab12Cd"}));
}

// A PDF's conversion folder in the private folder carries the process id,
// and the folders that killed runs left there are removed.
TEST_F(OutputTest, APDFConversionSweepsTheFoldersOfEndedRunsFromThePrivateFolder)
{
    const TestSupport::LiveProcess live;
    ASSERT_GT(live.Id(), 0);
    const QString privateFolder = BarcodeOutput::PrivateTemporaryFolder();
    const QString stale =
        QDir(privateFolder).filePath("pdf-" + QString::number(TestSupport::EndedProcessId()) + "-Ab12Cd");
    const QString running = QDir(privateFolder).filePath("pdf-" + QString::number(live.Id()) + "-Ab12Cd");
    ASSERT_TRUE(QDir().mkpath(stale));
    ASSERT_TRUE(QDir().mkpath(running));
    Write(stale + "/barcode.ps", "%!PS partial");
    const QString pdf = BarcodeOutput::SaveTempPDF(Layer(QStringLiteral("SWEPT")), mDir.path());
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(RenderAndDecode(pdf).text, QStringLiteral("SWEPT"));
    EXPECT_EQ(Entries(privateFolder), QStringList{QFileInfo(running).fileName()});
}

// The writers' save goes through a link to its target and keeps the mode of
// the file it replaces; a folder, FIFO, socket or device is refused untouched.
TEST_F(OutputTest, ASaveWritesThroughLinksKeepsTheModeAndRefusesSpecialFiles)
{
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("target.eps");
    Write(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0604), 0);
    const QString link = Path("label.eps");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(BarcodeOutput::Support::ReplacedFile(link), target);
    BarcodeOutput::Support::WriteReplacing(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);

    // A finished file moved into place likewise.
    const QString finished = Path("finished.eps");
    Write(finished, "moved");
    BarcodeOutput::Support::MoveReplacing(finished, link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(target), "moved");
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_FALSE(QFileInfo::exists(finished));

    const QString fifo = Path("fifo.eps");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = Path("device.eps");
    ASSERT_TRUE(QFile::link("/dev/null", device));
    const QString loop = Path("loop.eps");
    ASSERT_TRUE(QFile::link(loop, loop));
    const struct {
        QString path;
        QString reason;
    } refused[] = {
        {fifo, "it is a FIFO, not a regular file"},
        {device, "it is a device, not a regular file"},
        {mDir.path(), "it is a folder, not a regular file"},
        {loop, "its links lead to no file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            BarcodeOutput::Support::WriteReplacing(c.path, "new");
            ADD_FAILURE() << "written";
        } catch (const Platform::IOException& e) {
            EXPECT_TRUE(e.Message().contains(c.reason)) << e.Message().toStdString();
        }
        Write(finished, "moved");
        EXPECT_THROW(BarcodeOutput::Support::MoveReplacing(finished, c.path), Platform::IOException);
    }
    EXPECT_EQ(QFileInfo(fifo).isFile(), false);
    struct stat fifoInfo {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &fifoInfo), 0);
    EXPECT_TRUE(S_ISFIFO(fifoInfo.st_mode));
    EXPECT_TRUE(QFileInfo(device).isSymLink());
    EXPECT_EQ(QFileInfo(device).symLinkTarget(), "/dev/null");
}
