#include "BatchTestSupport.h"

#include "batch/PDFBatch.h"
#include "batch/Writers.h"
#include "output/BarcodeOutput.h"
#include "output/PostScriptToPDF.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/PollingTimeoutShell.h"
#include "support/CommandSearchKept.h"
#include "support/Oracles.h"
#include "support/ReferenceValues.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

constexpr int kFiles = 20;

QString SystemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a batch of kFiles EAN-13 PDFs ("V1" to "V20" in folder) came to, as a
// run counts it: a file Add refuses is missing with its reason too.
struct Batch {
    QStringList values;
    std::vector<QString> written;
    int missing = 0;
    QString firstFailure;
};

// limit: bytes a file may grow to while the kept PostScript is converted and
// written (0 for no limit); beforeFlush runs once every file is kept.
Batch RunBatch(const QString& folder, long long limit = 0, const std::function<void()>& beforeFlush = {})
{
    Batch run;
    PDFBatch batch;
    const auto out = std::make_shared<const RunFolder>(folder);
    const auto layer = EAN13Layer(TestSupport::WithCheck("400638133300"));
    for (int i = 1; i <= kFiles; ++i) {
        const QString value = TestSupport::WithCheck(QStringLiteral("4006381333%1").arg(i, 2, 10, QLatin1Char('0')));
        run.values << value;
        std::static_pointer_cast<ZephralEAN13>(layer->GetBarcode())->SetValue(value);
        try {
            if (!batch.Add(layer, out, QStringLiteral("V%1").arg(i))) ++run.missing;
        } catch (const Platform::IOException& e) {
            ++run.missing;
            if (run.firstFailure.isEmpty()) run.firstFailure = e.Message();
        }
    }
    if (beforeFlush) beforeFlush();
    PDFBatch::Outcome outcome;
    {
        std::optional<TestSupport::FileSizeLimit> limited;
        if (limit > 0) limited.emplace(limit);
        outcome = batch.Flush();
    }
    run.written = outcome.written;
    run.missing += outcome.missing;
    if (run.firstFailure.isEmpty()) run.firstFailure = outcome.firstFailure;
    return run;
}

// Checks that each file of the folder is one the batch counts as written, a
// whole PDF that reads back as its entry's value, and that every entry is
// written or missing; the count of whole files.
int ExpectWholeOrMissing(const Batch& run, const QString& folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    EXPECT_EQ(int(files.size()), int(run.written.size())) << files.join(", ").toStdString();
    EXPECT_EQ(int(run.written.size()) + run.missing, kFiles);
    int whole = 0;
    for (const QString& path : run.written) {
        SCOPED_TRACE(path.toStdString());
        const int entry = QFileInfo(path).completeBaseName().mid(1).toInt();
        EXPECT_TRUE(BarcodeOutput::PostScriptToPDF::Complete(path));
        EXPECT_GE(entry, 1);
        if (entry < 1 || entry > kFiles) continue;
        EXPECT_EQ(DecodeFile(path), run.values[entry - 1]);
        ++whole;
    }
    return whole;
}

class PDFBatchTest : public BatchFolderTest {};

// Converters standing in for Ghostscript and ps2pdf as Debian's behave with
// the file-size limit's signal ignored: each PDF is written past any limit,
// its writes failing unchecked, and the run exits 0.
void WriteCarelessConverters(const QString& folder)
{
    const QByteArray write =
        "write() { { printf '%%PDF-1.4\\n'; head -c 100000 /dev/zero; printf '%%%%EOF\\n'; } > \"$1\"; }\n";
    const struct {
        const char* name;
        QByteArray body;
    } tools[] = {
        {"gs", "n=0; for a in \"$@\"; do case \"$a\" in -sOutputFile=*) out=${a#-sOutputFile=} ;; -*) ;; "
               "*) n=$((n + 1)); write \"$(printf \"$out\" $n)\" ;; esac; done\n"},
        {"ps2pdf", "for out in \"$@\"; do :; done; write \"$out\"\n"},
    };
    for (const auto& tool : tools) {
        QFile file(QDir(folder).filePath(QLatin1String(tool.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\ntrap '' XFSZ\n" + write + tool.body + "exit 0\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
}

// Under a file-size limit the converters stop with their PDFs cut off at the
// limit: Ghostscript ended by the signal, or, where the signal is ignored,
// exiting 0, in the group run and in the single conversions after it. No
// such file is written; each is counted missing with the system's reason. A
// limit above every PDF and the converter's own files writes them all, as no
// limit does.
TEST_F(PDFBatchTest, UnderAFileSizeLimitEveryPDFIsWholeOrCountedMissingWithTheReason)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter";
    constexpr long long kBelow = 1024;
    QTemporaryDir careless;
    WriteCarelessConverters(careless.path());
    const struct {
        const char* what;
        long long limit; // bytes while the files are converted and written; 0 for none
        bool careless;   // the converters above first on the search path
        bool written;
    } cases[] = {
        {"no limit", 0, false, true},
        {"a limit above every PDF", 1024 * 1024, false, true},
        {"a limit below every PDF", kBelow, false, false},
        {"converters that exit 0 with their PDFs cut off at the limit", kBelow, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<TestSupport::CommandSearchKept> search(std::in_place);
        if (c.careless) Platform::MacCommandPathSearch::Path().prepend(careless.path());
        Platform::MacCommandPathSearch::ClearCache();
        TestSupport::ShortTemporaryDir folder;
        const Batch run = RunBatch(folder.path(), c.limit);
        search.reset();
        EXPECT_EQ(ExpectWholeOrMissing(run, folder.path()), c.written ? kFiles : 0);
        EXPECT_EQ(PrivateFiles(), QStringList());
        for (const QString& written : run.written) EXPECT_GT(QFileInfo(written).size(), kBelow);
        if (c.written) {
            EXPECT_EQ(run.firstFailure, QString());
        } else {
            EXPECT_EQ(run.firstFailure, QStringLiteral("Cannot convert \"%1\" to PDF in \"%2\": %3")
                                            .arg(Inner(QDir(folder.path()).filePath(QStringLiteral("V1.pdf"))),
                                                 Inner(BarcodeOutput::PrivateTemporaryFolder()), SystemWords(EFBIG)));
        }
    }
}

// A private folder the PDFs cannot be converted in counts each file missing
// with the system's reason, naming the folder (ENOTDIR, which stops root
// too): the group's folder, where the batch's own folder was replaced by a
// file once the files were kept, and the private folder itself, where the
// temporary folder it is made in lies in a file, which the single writer
// meets too. The same batch with its folders left alone writes every file
// whole.
TEST_F(PDFBatchTest, APrivateFolderThatCannotBeMadeCountsEachFileWithTheSystemsReason)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter";
    enum class Broken { None, GroupFolder, PrivateFolder };
    TestSupport::ShortTemporaryDir owned;
    const QString aFile = QDir(owned.path()).filePath(QStringLiteral("file"));
    ASSERT_TRUE(QFile(aFile).open(QIODevice::WriteOnly));
    const QString temporary = QDir(aFile).filePath(QStringLiteral("tmp"));
    const QString inTemporary = QDir(temporary).filePath(QStringLiteral("tessaly-%1").arg(::getuid()));
    const struct {
        const char* what;
        Broken broken;
    } cases[] = {
        {"the folders left alone", Broken::None},
        {"the batch's folder replaced by a file", Broken::GroupFolder},
        {"the temporary folder in a file", Broken::PrivateFolder},
    };
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ShortTemporaryDir folder;
        const QString first = QDir(folder.path()).filePath(QStringLiteral("V1.pdf"));
        const QString privateFolder = BarcodeOutput::PrivateTemporaryFolder();
        if (c.broken == Broken::PrivateFolder) {
            // No runtime folder: the temporary folder is asked.
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(aFile));
            qputenv("TMPDIR", QFile::encodeName(temporary));
        }
        QStringList replaced;
        const Batch run = RunBatch(folder.path(), 0, [&] {
            if (c.broken != Broken::GroupFolder) return;
            const QDir batches(privateFolder);
            for (const QString& name : batches.entryList({QStringLiteral("batch-*")}, QDir::Dirs)) {
                const QString path = batches.filePath(name);
                ASSERT_TRUE(QDir(path).removeRecursively());
                ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
                replaced << path;
            }
        });
        TestSupport::ShortTemporaryDir singleFolder;
        WriteFailure single;
        const QString written = WriteInto(EAN13Layer(TestSupport::WithCheck("400638133300")), singleFolder.path(),
                                          "single", "PDF", &single);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        if (oldTemporary.isNull()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", oldTemporary);
        }
        EXPECT_EQ(replaced.size(), c.broken == Broken::GroupFolder ? 1 : 0);
        for (const QString& path : replaced) EXPECT_TRUE(QFile::remove(path));
        const bool broken = c.broken != Broken::None;
        EXPECT_EQ(ExpectWholeOrMissing(run, folder.path()), broken ? 0 : kFiles);
        EXPECT_EQ(PrivateFiles(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("tessaly-%1").arg(::getuid()))) << "none in the current folder";
        switch (c.broken) {
        case Broken::None:
            EXPECT_EQ(run.firstFailure, QString());
            EXPECT_EQ(DecodeFile(written), TestSupport::WithCheck("400638133300"));
            break;
        case Broken::GroupFolder:
            EXPECT_EQ(run.firstFailure.toStdString(), QStringLiteral("Cannot convert \"%1\" to PDF in \"%2\": %3")
                                                          .arg(Inner(first), Inner(privateFolder), SystemWords(ENOTDIR))
                                                          .toStdString());
            break;
        case Broken::PrivateFolder:
            const QString reason = QStringLiteral("Cannot make the temporary folder \"%1\": %2")
                                       .arg(Inner(inTemporary), SystemWords(ENOTDIR));
            EXPECT_EQ(run.firstFailure.toStdString(), reason.toStdString());
            EXPECT_EQ(written, QString());
            EXPECT_EQ(single.reason.toStdString(), reason.toStdString());
            EXPECT_TRUE(single.endsRun) << "no later file can be converted either";
            break;
        }
    }
}

// A private folder that takes no new folder (its write permission taken
// away, which binds a user other than root) counts each file missing with
// the system's reason, naming the file and the folder, in the batch and the
// single writer alike; with its permission it takes them all.
TEST_F(PDFBatchTest, APrivateFolderThatTakesNoFolderCountsEachFileWithTheSystemsReason)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter";
    if (TestSupport::RunAsUnprivilegedChild()) return;
    const QString privateFolder = BarcodeOutput::PrivateTemporaryFolder();
    const QString value = TestSupport::WithCheck("400638133300");
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "read-only");
        TestSupport::ShortTemporaryDir folder;
        TestSupport::ShortTemporaryDir singleFolder;
        if (!writable) {
            ASSERT_TRUE(QFile::setPermissions(privateFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const Batch run = RunBatch(folder.path());
        WriteFailure single;
        const QString written = WriteInto(EAN13Layer(value), singleFolder.path(), "single", "PDF", &single);
        QFile::setPermissions(privateFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(ExpectWholeOrMissing(run, folder.path()), writable ? kFiles : 0);
        EXPECT_EQ(PrivateFiles(), QStringList());
        if (writable) {
            EXPECT_EQ(run.firstFailure, QString());
            EXPECT_EQ(DecodeFile(written), value);
            continue;
        }
        const auto failure = [&](const QString& folderOfFile, const char* name) {
            return QStringLiteral("Cannot convert \"%1\" to PDF in \"%2\": %3")
                .arg(Inner(QDir(folderOfFile).filePath(QLatin1String(name))), Inner(privateFolder), SystemWords(EACCES))
                .toStdString();
        };
        EXPECT_EQ(run.firstFailure.toStdString(), failure(folder.path(), "V1.pdf"));
        EXPECT_EQ(written, QString());
        EXPECT_EQ(single.reason.toStdString(), failure(singleFolder.path(), "single.pdf"));
    }
}

// The cases on a full file system run in a child of the test below, in a
// mount namespace of its own: a small file system mounted there is seen
// nowhere else and goes with the child.
constexpr const char* kFullDiskChild = "TESSALY_FULL_DISK_CHILD";
constexpr int kNoNamespace = 77;

QByteArray MountNamespace()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/ns/mnt")).toUtf8();
}

// On a file system too small for the batch, holding the output folder or the
// private folder the PDFs are converted in (too small for their PostScript,
// or with room for the PostScript alone), each file is written whole or
// counted missing with the system's reason, naming the file, and for the
// private folder its conversion there. The same batch on a file system with
// room writes every file.
TEST_F(PDFBatchTest, OnAFullFileSystemEveryPDFIsWholeOrCountedMissingWithTheReason)
{
    const QByteArray parent = qgetenv(kFullDiskChild);
    if (parent.isEmpty()) GTEST_SKIP() << "runs in the process the test below starts";
    // Only in a mount namespace of its own, never over the one it came from.
    ASSERT_NE(MountNamespace(), parent);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
    const QString noRoom = QStringLiteral(": ") + SystemWords(ENOSPC);
    // The pages the PostScript of the batch takes, each file whole pages.
    const long page = ::sysconf(_SC_PAGESIZE);
    long long sources = 0;
    const auto layer = EAN13Layer(TestSupport::WithCheck("400638133300"));
    for (int i = 1; i <= kFiles; ++i) {
        std::static_pointer_cast<ZephralEAN13>(layer->GetBarcode())
            ->SetValue(TestSupport::WithCheck(QStringLiteral("4006381333%1").arg(i, 2, 10, QLatin1Char('0'))));
        sources += (PDFSource(layer).size() + page - 1) / page * page;
    }
    const QByteArray onlySources = "size=" + QByteArray::number(sources);
    const struct {
        const char* what;
        QByteArray size;
        bool privateFolder; // the private folder on the small file system, else the output folder
        bool all;           // every file written
    } cases[] = {
        {"the output folder full", "size=24k", false, false},
        {"the private folder too small for the PostScript", "size=24k", true, false},
        {"the private folder with room for the PostScript alone", onlySources, true, false},
        {"room for every file", "size=4m", false, true},
        {"room for every conversion", "size=4m", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ShortTemporaryDir disk;
        TestSupport::ShortTemporaryDir other;
        const QByteArray point = QFile::encodeName(disk.path());
        ASSERT_EQ(::mount("tmpfs", point.constData(), "tmpfs", 0, c.size.constData()), 0) << std::strerror(errno);
        const QString folder = c.privateFolder ? other.path() : disk.path();
        if (c.privateFolder) qputenv("XDG_RUNTIME_DIR", point);
        const Batch run = RunBatch(folder);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const int whole = ExpectWholeOrMissing(run, folder);
        if (c.all) {
            EXPECT_EQ(whole, kFiles);
            EXPECT_EQ(run.firstFailure, QString());
        } else {
            EXPECT_LT(whole, kFiles);
            EXPECT_TRUE(run.firstFailure.endsWith(noRoom)) << run.firstFailure.toStdString();
            // The quote and the start of the path, as a message names it.
            EXPECT_TRUE(run.firstFailure.contains(
                Platform::PathInMessage(QFile::encodeName(QDir(folder).filePath("V"))).chopped(1)))
                << run.firstFailure.toStdString();
        }
        if (c.privateFolder && !c.all) {
            EXPECT_TRUE(run.firstFailure.startsWith("Cannot convert \"") &&
                        run.firstFailure.contains(
                            "to PDF in " + Platform::PathInMessage(QFile::encodeName(disk.path() + "/")).chopped(1)))
                << run.firstFailure.toStdString();
        }
        if (c.privateFolder) {
            QStringList left;
            QDirIterator it(disk.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) left << it.next();
            EXPECT_EQ(left, QStringList()) << "nothing left in the private folder";
        }
        ASSERT_EQ(::umount(point.constData()), 0) << std::strerror(errno);
    }
    // The test below reads this: every case ran to its end.
    std::printf("every case run\n");
    std::fflush(stdout);
}

// Starts the test above in a child of its own, in a new mount namespace.
TEST_F(PDFBatchTest, AFullFileSystemGivesEachPDFWholeOrMissing)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    if (::geteuid() != 0) GTEST_SKIP() << "only root can mount a small file system to test with";
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter";
    QProcess child;
    QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
    environment.insert(QString::fromLatin1(kFullDiskChild), QString::fromUtf8(MountNamespace()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier([] {
        if (::unshare(CLONE_NEWNS) != 0) ::_exit(kNoNamespace);
    });
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=PDFBatchTest.OnAFullFileSystemEveryPDFIsWholeOrCountedMissingWithTheReason")});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    if (child.exitCode() == kNoNamespace) GTEST_SKIP() << "the system refuses a mount namespace of our own";
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("every case run\n")) << output.toStdString();
}

} // namespace
