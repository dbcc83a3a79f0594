// tessaly-render names the files it cannot read or write whole: the %b of
// bash's, dash's and the standalone printf each gives back, from between the
// quotes of its one line, the bytes of the path it was given, whatever blanks,
// quotes, backslashes, line breaks or marks the path holds and however long
// it is. Beside each refusal the same folder is read and written.

#include "RenderToolRun.h"
#include "support/NamesToGiveBack.h"
#include "support/Oracles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(RenderToolPathLines, EveryPathALineNamesReadsBackAsItsBytes)
{
    for (const auto& name : TestSupport::NamesToGiveBack()) {
        // The tool refuses an argument that is no UTF-8 before it names a file.
        if (!name.utf8) continue;
        SCOPED_TRACE(name.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.filePath(QString::fromUtf8(name.below));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile settings(folder + QStringLiteral("/in.txt"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("%SETTINGS\n% Symbology: EAN-13\n% Value: 4006381333931\n");
        settings.close();
        const struct {
            const char* what;
            QString settings;
            QString out;
            int exitCode;
            const char* words; // the line's words before the path; null where the file is written
            QString named;     // the path the line names
        } runs[] = {
            {"settings that are not there", folder + QStringLiteral("/missing.txt"),
             folder + QStringLiteral("/out.png"), 2, "tessaly-render: cannot read \"",
             folder + QStringLiteral("/missing.txt")},
            {"an output in a folder that is not there", settings.fileName(), folder + QStringLiteral("/gone/out.png"),
             1, "tessaly-render: no work folder beside \"", folder + QStringLiteral("/gone/out.png")},
            {"settings read and the output written",
             settings.fileName(),
             folder + QStringLiteral("/out.png"),
             0,
             nullptr,
             {}},
        };
        for (const auto& r : runs) {
            SCOPED_TRACE(r.what);
            const RenderToolRun::ToolRun run = RenderToolRun::Start(
                RenderToolRun::Tool(), {QStringLiteral("--settings"), r.settings, QStringLiteral("--out"), r.out});
            EXPECT_EQ(run.exitCode, r.exitCode) << run.error.toStdString();
            if (!r.words) {
                EXPECT_EQ(TestSupport::DecodeOne(QImage(r.out)).text, "4006381333931");
                continue;
            }
            EXPECT_TRUE(run.error.startsWith(QString::fromLatin1(r.words))) << run.error.toStdString();
            EXPECT_EQ(run.error.count(u'\n'), 1) << run.error.toStdString();
            EXPECT_TRUE(run.error.endsWith(u'\n')) << run.error.toStdString();
            const std::vector<QByteArray> named = TestSupport::QuotedInMessageAsPrintfReadsThem(run.error);
            ASSERT_EQ(named.size(), 1u) << run.error.toStdString();
            EXPECT_EQ(named[0], QFile::encodeName(r.named)) << run.error.toStdString();
        }
    }
}
