#include "BatchTestSupport.h"

#include "batch/PDFBatch.h"
#include "output/BarcodeOutput.h"
#include "output/PostScriptToPDF.h"
#include "platform/Errors.h"
#include "support/ReferenceValues.h"

#include <QCoreApplication>
#include <QProcess>

#include <cerrno>
#include <cstring>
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
// written (0 for no limit).
Batch RunBatch(const QString& folder, long long limit = 0)
{
    Batch run;
    PDFBatch batch;
    const auto layer = EAN13Layer(TestSupport::WithCheck("400638133300"));
    for (int i = 1; i <= kFiles; ++i) {
        const QString value = TestSupport::WithCheck(QStringLiteral("4006381333%1").arg(i, 2, 10, QLatin1Char('0')));
        run.values << value;
        std::static_pointer_cast<ZephralEAN13>(layer->GetBarcode())->SetValue(value);
        try {
            if (!batch.Add(layer, folder, QStringLiteral("V%1").arg(i))) ++run.missing;
        } catch (const Platform::IOException& e) {
            ++run.missing;
            if (run.firstFailure.isEmpty()) run.firstFailure = e.Message();
        }
    }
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

// Under a file-size limit Ghostscript stops with its PDF cut off at the
// limit, ended by the signal or, where the signal is ignored, exiting 0: in
// the group run and in the single conversions after it. No such file is
// written; each is counted missing with the system's reason. A limit above
// every PDF and the converter's own files writes them all, as no limit does.
TEST_F(PDFBatchTest, UnderAFileSizeLimitEveryPDFIsWholeOrCountedMissingWithTheReason)
{
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter";
    constexpr long long kBelow = 1024;
    const struct {
        const char* what;
        long long limit; // bytes while the files are converted and written; 0 for none
        bool written;
    } cases[] = {
        {"no limit", 0, true},
        {"a limit above every PDF", 1024 * 1024, true},
        {"a limit below every PDF", kBelow, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const Batch run = RunBatch(folder.path(), c.limit);
        EXPECT_EQ(ExpectWholeOrMissing(run, folder.path()), c.written ? kFiles : 0);
        EXPECT_EQ(PrivateFiles(), QStringList());
        for (const QString& path : run.written) EXPECT_GT(QFileInfo(path).size(), kBelow);
        if (c.written) {
            EXPECT_EQ(run.firstFailure, QString());
        } else {
            EXPECT_EQ(run.firstFailure, QStringLiteral("Cannot convert \"%1\" to PDF in \"%2\": %3")
                                            .arg(QDir(folder.path()).filePath(QStringLiteral("V1.pdf")),
                                                 BarcodeOutput::PrivateTemporaryFolder(), SystemWords(EFBIG)));
        }
    }
}

} // namespace
