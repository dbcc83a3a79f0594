// tessaly-render copied away from its resources refuses to draw, naming where
// it looked, and draws as the build's tool does from an installed tree.

#include "support/Oracles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char kEAN13[] = "%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 300\n";

QString BuildTool()
{
    return QCoreApplication::applicationDirPath() + "/../bin/tessaly-render";
}

struct ToolRun {
    int exitCode = -1;
    QString error;
};

ToolRun RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput())};
}

// Every entry under the folder, links not followed.
QStringList Entries(const QString& folder)
{
    QStringList entries;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        entries << it.next();
    }
    entries.sort();
    return entries;
}

// The build's tool copied to <root>/bin, with the settings text beside it.
void Install(const QDir& root)
{
    ASSERT_TRUE(root.mkpath("bin"));
    ASSERT_TRUE(QFile::copy(BuildTool(), root.filePath("bin/tessaly-render")));
    QFile settings(root.filePath("in.txt"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(kEAN13);
}

TEST(RenderToolResources, WithoutAResourcesFolderNothingIsDrawnAndTheSearchIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    Install(root);
    const QStringList before = Entries(root.path());
    for (const char* format : {"png", "eps", "pdf"}) {
        SCOPED_TRACE(format);
        const QString out = root.filePath(QStringLiteral("out.") + format);
        const ToolRun run =
            RunTool(root.filePath("bin/tessaly-render"), {"--settings", root.filePath("in.txt"), "--out", out});
        EXPECT_EQ(run.exitCode, 1) << run.error.toStdString();
        const QString expected =
            QStringLiteral("tessaly-render: no resources folder: looked for \"%1\", \"%2\", \"%3\"\n")
                .arg(root.filePath("bin/resources"), root.filePath("resources"),
                     root.filePath("share/tessaly/resources"));
        EXPECT_EQ(run.error, expected);
        EXPECT_EQ(Entries(root.path()), before);
    }
}

// The installed tree's resources are found, and the artwork is the build's.
TEST(RenderToolResources, AnInstalledTreeDrawsAsTheBuildDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    Install(root);
    const QDir fonts(QCoreApplication::applicationDirPath() + "/../resources/Fonts");
    ASSERT_TRUE(root.mkpath("share/tessaly/resources/Fonts"));
    for (const QString& file : fonts.entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(fonts.filePath(file), root.filePath("share/tessaly/resources/Fonts/" + file)));
    }
    const ToolRun installed = RunTool(root.filePath("bin/tessaly-render"),
                                      {"--settings", root.filePath("in.txt"), "--out", root.filePath("installed.png")});
    ASSERT_EQ(installed.exitCode, 0) << installed.error.toStdString();
    const ToolRun build =
        RunTool(BuildTool(), {"--settings", root.filePath("in.txt"), "--out", root.filePath("build.png")});
    ASSERT_EQ(build.exitCode, 0) << build.error.toStdString();

    const QImage picture(root.filePath("installed.png"));
    EXPECT_EQ(picture, QImage(root.filePath("build.png")));
    const TestSupport::Decoded read = TestSupport::DecodeOne(picture);
    EXPECT_EQ(read.text, "5901234123457");
}

} // namespace
