/*
 * Plants work folders named for an ended and a live process in the private folder, then writes a
 * single PDF and a grouped one and checks which folders survive. The live process's locks are
 * taken before the first write, since that write already sweeps. The checks follow each write in
 * turn, because the two sweep different name patterns.
 */
#include "BatchTestSupport.h"

#include "batch/PDFBatch.h"
#include "batch/Writers.h"
#include "output/BarcodeOutput.h"
#include "output/PostScriptToPDF.h"
#include "platform/WorkFolders.h"
#include "support/LockHolder.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <vector>

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

class BatchWorkFoldersTest : public BatchFolderTest {};

} // namespace

// The batch's PDF folders in the private folder carry the process id: those
// that killed runs left are removed when the next batch makes its own, those
// whose lock a live run holds stay.
TEST_F(BatchWorkFoldersTest, TheFoldersOfEndedRunsAreSweptAndALiveRunsStay)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter";
    const TestSupport::LiveProcess live;
    ASSERT_GT(live.Id(), 0);
    const QString ended = QString::number(TestSupport::UnusedProcessId());
    const QDir privateFolder(BarcodeOutput::PrivateTemporaryFolder());
    const QStringList stale = {"batch-pdf-" + ended + "-Ab12Cd", "batch-" + ended + "-Ab12Cd"};
    const QStringList kept = {"batch-pdf-" + QString::number(live.Id()) + "-Ab12Cd",
                              "batch-" + QString::number(live.Id()) + "-Ab12Cd"};
    // The inner folder keeps each one from being empty, so a sweep has to delete recursively.
    for (const QString& name : stale + kept) ASSERT_TRUE(privateFolder.mkpath(name + "/inner"));
    std::vector<std::unique_ptr<TestSupport::LockHolder>> runs;
    for (const QString& name : kept) {
        const QString lock = privateFolder.filePath(name + "/" + BarcodeOutput::WorkFolderLock);
        // The temporary QFile creates the lock file and closes it at the end of this statement,
        // before the holder takes it.
        ASSERT_TRUE(QFile(lock).open(QIODevice::WriteOnly));
        runs.push_back(std::make_unique<TestSupport::LockHolder>(QFile::encodeName(lock)));
        ASSERT_TRUE(runs.back()->Held());
    }

    const auto layer = EAN13Layer("4006381333931");
    ASSERT_FALSE(WriteInto(layer, dir.path(), "single", "PDF").isEmpty());
    EXPECT_FALSE(privateFolder.exists(stale[0]));
    EXPECT_TRUE(privateFolder.exists(stale[1])) << "each kind sweeps its own";
    {
        PDFBatch batch;
        ASSERT_TRUE(batch.Add(layer, std::make_shared<const RunFolder>(dir.path()), "grouped"));
        // Checked before Flush: adding the first symbol is enough to sweep.
        EXPECT_FALSE(privateFolder.exists(stale[1]));
        batch.Flush();
    }
    EXPECT_EQ(DecodeFile(dir.filePath("grouped.pdf")), "4006381333931");
    // Listed once the batch is destroyed; the exact match also fails if either write leaves a
    // folder of its own.
    QStringList left = privateFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(left, expected);
}
