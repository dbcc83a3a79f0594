// The one sweep every writer runs in a folder of the user's: what any of
// them left there when killed goes, whichever writer comes next.

#include "BatchTestSupport.h"
#include "batch/Naming.h"
#include "output/WorkFolders.h"
#include "support/PreloadedMounts.h"

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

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
// its claim and the empty file that claim names; the tool's and a save's
// work folders, each with its lock free and a claim naming its empty file
// with its identity. A file of the user's, and one a claim names that the
// user wrote, stay.
void LeaveKilledWriters(const QString& folder, qint64 ended)
{
    const QString pid = QString::number(ended);
    const QString part = ".tessaly-" + pid + "-1-k3f9.part";
    Write(QDir(folder).filePath(part), "half");
    Write(QDir(folder).filePath(QFile::decodeName(ClaimName(QFile::encodeName(part)))), QByteArray("R.png", 6));
    Write(QDir(folder).filePath("R.png"), {});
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

} // namespace

// Each writer's first step in a folder (the batch opening its run's folder,
// the tool and a save written in place making their work folders) removes
// what every writer left there, its own and the others', and nothing else.
TEST(OneSweep, EachWriterRemovesWhatAnyKilledWriterLeft)
{
    const qint64 ended = TestSupport::EndedProcessId();
    ASSERT_GT(ended, 0);
    const struct {
        const char* writer;
        std::function<void(const QString&)> begin;
    } writers[] = {
        {"the batch", [](const QString& folder) { const RunFolder run(folder); }},
        {"the tool",
         [](const QString& folder) {
             const BarcodeOutput::DescribedWorkFolder work(folder, BarcodeOutput::RenderFolderPrefix);
             EXPECT_TRUE(work.isValid());
         }},
        {"a save in place",
         [](const QString& folder) {
             const BarcodeOutput::DescribedWorkFolder work(folder, BarcodeOutput::SaveFolderPrefix);
             EXPECT_TRUE(work.isValid());
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.writer);
        TestSupport::ShortTemporaryDir dir;
        LeaveKilledWriters(dir.path(), ended);
        w.begin(dir.path());
        EXPECT_EQ(TestSupport::Entries(dir.path()), QStringList{"user.png"});
        EXPECT_EQ(TestSupport::Read(dir.filePath("user.png")), "user");
    }
}
