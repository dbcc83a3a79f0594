// tessaly-render when the system refuses the write midway, as a full disk does.

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

QString Tool()
{
    return QCoreApplication::applicationDirPath() + "/../bin/tessaly-render";
}

QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tool's message carries the system's reason; it exits 1 with the old
// file whole, and no work folder or intermediate file stays.
TEST(RenderTool, AWriteTheSystemRefusesGivesItsReasonAndKeepsTheOldFile)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const bool converter = !QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty();
    const struct {
        const char* extension;
        QString ending; // of the message line
    } cases[] = {
        {"eps", "\": " + reason},
        {"png", " Cannot save file Unable to write to PNG file: " + reason + "."},
        {"bmp", " Cannot save file Unable to write to BMP file: " + reason + "."},
        {"tiff", " Cannot save file Unable to write to TIFF file: " + reason + "."},
        {"pdf", "\": " + reason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        if (QLatin1String(c.extension) == QLatin1String("pdf") && !converter) continue;
        QTemporaryDir dir;
        QTemporaryDir runtime;
        const QString settings = dir.filePath("in.txt");
        const QString out = dir.filePath(QStringLiteral("out.") + c.extension);
        for (const auto& [path, bytes] : {std::pair{settings, QByteArray("%SETTINGS\n% Symbology: EAN-13\n% Value: "
                                                                         "5901234123457\n")},
                                          std::pair{out, QByteArray("the old file")}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        process.setProcessEnvironment(environment);
        process.setChildProcessModifier([] { TestSupport::FileSizeLimit::ApplyInChild(64); });
        process.start(Tool(), {"--settings", settings, "--out", out});
        ASSERT_TRUE(process.waitForFinished(120000));
        const QString error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1) << error.toStdString();
        EXPECT_TRUE(error.startsWith(QLatin1String("tessaly-render: ")) && error.endsWith(c.ending))
            << error.toStdString();
        EXPECT_EQ(error.count(QLatin1Char('\n')), 0) << "one line";
        EXPECT_EQ(Read(out), "the old file");
        EXPECT_EQ(FilesBelow(dir.path()), (QStringList{QStringLiteral("in.txt"), QFileInfo(out).fileName()}));
        QStringList intermediates;
        for (const QString& entry : FilesBelow(runtime.path())) {
            if (QFileInfo(runtime.filePath(entry)).isFile()) intermediates << entry;
        }
        EXPECT_EQ(intermediates, QStringList());
    }
}
