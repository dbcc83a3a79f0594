// The build's install into a fresh prefix: the executable, its resources, the
// desktop entry, the icons and the document type land in the standard places,
// and the installed tree's resources are found from its executable. Nothing
// is written in the build folder, which may not be this user's.

#include "platform/ResourceLocator.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Runs a program with an argument vector; its exit code, or -1.
int RunProgram(const QString& program, const QStringList& arguments, QString* output = nullptr,
               const QString& workingFolder = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    if (output) {
        *output = QString::fromUtf8(process.readAll());
    }
    return process.exitCode();
}

// A text as a quoted argument of a CMake script.
QString CMakeQuoted(QString text)
{
    for (const char* special : {"\\", "\"", "$"})
        text.replace(QLatin1String(special), QLatin1Char('\\') + QLatin1String(special));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

TEST(Install, PutsEverythingInTheStandardPlacesUnderThePrefix)
{
    const QString cmake = QStandardPaths::findExecutable("cmake");
    ASSERT_FALSE(cmake.isEmpty());
    const QString build = QFileInfo(QFileInfo(QStringLiteral(TESSALY_EXECUTABLE)).absolutePath()).absolutePath();
    QTemporaryDir prefix, own;
    ASSERT_TRUE(prefix.isValid());
    ASSERT_TRUE(own.isValid());
    // The build's install script writes the list of what it installed into
    // the build folder (as `cmake --install` does): its copy here writes it
    // into this test's folder, and includes the build's scripts as it did.
    QFile script(QDir(build).filePath(QStringLiteral("cmake_install.cmake")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << script.errorString().toStdString();
    QString text = QString::fromUtf8(script.readAll());
    const QRegularExpression manifestLine(QStringLiteral(R"(file\(WRITE "[^"\n]*/\$\{CMAKE_INSTALL_MANIFEST\}")"));
    const QRegularExpressionMatch written = manifestLine.match(text);
    ASSERT_TRUE(written.hasMatch() && !manifestLine.match(text, written.capturedEnd()).hasMatch())
        << "the install script writes its list otherwise: " << script.fileName().toStdString();
    text.replace(written.capturedStart(), written.capturedLength(),
                 QStringLiteral("file(WRITE ") + CMakeQuoted(own.path()).chopped(1) +
                     QStringLiteral("/${CMAKE_INSTALL_MANIFEST}\""));
    QFile copy(own.filePath(QStringLiteral("cmake_install.cmake")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    ASSERT_EQ(copy.write(text.toUtf8()), text.toUtf8().size());
    copy.close();
    const QFileInfo buildManifest(QDir(build).filePath(QStringLiteral("install_manifest.txt")));
    const bool manifestBefore = buildManifest.exists();
    const QDateTime manifestChanged = buildManifest.lastModified();
    QString log;
    ASSERT_EQ(RunProgram(cmake, {"-DCMAKE_INSTALL_PREFIX=" + prefix.path(), "-P", copy.fileName()}, &log, own.path()),
              0)
        << log.toStdString();
    const QFileInfo manifestAfter(buildManifest.filePath());
    EXPECT_EQ(manifestAfter.exists(), manifestBefore);
    EXPECT_EQ(manifestAfter.lastModified(), manifestChanged);
    const QDir tree(prefix.path());

    // The list names every file installed, and only those.
    QFile manifest(own.filePath(QStringLiteral("install_manifest.txt")));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    QStringList listed = QString::fromUtf8(manifest.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QStringList installed;
    for (QDirIterator it(prefix.path(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        installed << it.next();
    listed.sort();
    installed.sort();
    EXPECT_EQ(listed, installed);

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
