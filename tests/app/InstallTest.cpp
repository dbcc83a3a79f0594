// `cmake --install` into a fresh prefix: the executable, its resources, the
// desktop entry, the icons and the document type land in the standard places,
// and the installed tree's resources are found from its executable.

#include "platform/ResourceLocator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Runs a program with an argument vector; its exit code, or -1.
int RunProgram(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    if (output) {
        *output = QString::fromUtf8(process.readAll());
    }
    return process.exitCode();
}

TEST(Install, PutsEverythingInTheStandardPlacesUnderThePrefix)
{
    const QString cmake = QStandardPaths::findExecutable("cmake");
    ASSERT_FALSE(cmake.isEmpty());
    const QString build = QFileInfo(QStringLiteral(TESSALY_EXECUTABLE)).dir().absoluteFilePath("..");
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QString log;
    ASSERT_EQ(RunProgram(cmake, {"--install", build, "--prefix", prefix.path()}, &log), 0) << log.toStdString();
    const QDir tree(prefix.path());

    for (const char* program : {"bin/tessaly", "bin/tessaly-render"}) {
        const QFileInfo executable(tree.filePath(program));
        EXPECT_TRUE(executable.isFile() && executable.isExecutable()) << program;
    }
    for (const char* file :
         {"share/tessaly/resources/Fonts/TessalyOCRA.ttf", "share/tessaly/resources/Fonts/TessalyOCRB.ttf",
          "share/tessaly/resources/icons/hicolor/128x128/apps/tessaly.png", "share/applications/tessaly.desktop",
          "share/icons/hicolor/scalable/apps/tessaly.svg", "share/mime/packages/tessaly.xml"}) {
        EXPECT_TRUE(QFileInfo(tree.filePath(file)).isFile()) << file;
    }
    for (const int side : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QImage icon(tree.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/tessaly.png").arg(side)));
        EXPECT_EQ(icon.size(), QSize(side, side));
    }
    // Every installed file once: the resources reach the theme's icons, not a copy of them.
    EXPECT_EQ(
        QFileInfo(tree.filePath("share/tessaly/resources/icons/hicolor/128x128/apps/tessaly.png")).canonicalFilePath(),
        QFileInfo(tree.filePath("share/icons/hicolor/128x128/apps/tessaly.png")).canonicalFilePath());
    QStringList copies; // the real files, links not followed
    for (QDirIterator it(prefix.path(), {"tessaly.png"}, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
         it.hasNext();) {
        copies << it.next();
    }
    EXPECT_EQ(copies.size(), 8) << copies.join('\n').toStdString();
    // The licence and the notices ship with the resources.
    for (const char* file :
         {"share/tessaly/resources/LICENSE.txt", "share/tessaly/resources/THIRD-PARTY-NOTICES.txt"}) {
        EXPECT_GT(QFileInfo(tree.filePath(file)).size(), 0) << file;
    }

    // The installed executable finds the installed resources.
    EXPECT_EQ(Platform::ResourceLocator::ResourcesFolderFor(tree.filePath("bin")),
              QFileInfo(tree.filePath("share/tessaly/resources")).canonicalFilePath());

    // The desktop entry starts the installed program with the documents given, and is valid.
    QSettings entry(tree.filePath("share/applications/tessaly.desktop"), QSettings::IniFormat);
    entry.beginGroup("Desktop Entry");
    EXPECT_EQ(entry.value("Exec").toString(), "tessaly %F");
    EXPECT_EQ(entry.value("Icon").toString(), "tessaly");
    EXPECT_EQ(entry.value("Type").toString(), "Application");
    EXPECT_TRUE(entry.value("MimeType").toString().split(';').contains("application/x-tessaly-eps"));
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validate.isEmpty()) {
        EXPECT_EQ(RunProgram(validate, {tree.filePath("share/applications/tessaly.desktop")}, &log), 0)
            << log.toStdString();
    }

    // The document type is a kind of EPS and builds into a database.
    QFile mime(tree.filePath("share/mime/packages/tessaly.xml"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&mime);
    QStringList types, parents;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("mime-type")) {
            types << xml.attributes().value("type").toString();
        } else if (xml.name() == QLatin1String("sub-class-of")) {
            parents << xml.attributes().value("type").toString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(types, QStringList{"application/x-tessaly-eps"});
    EXPECT_EQ(parents, QStringList{"image/x-eps"});
}

} // namespace
