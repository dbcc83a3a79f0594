#pragma once
// The build's tessaly-render as the catalogue tests run it: one run, with its
// exit code and what it printed.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace RenderToolRun {

inline QString Tool()
{
    return QCoreApplication::applicationDirPath() + "/../bin/tessaly-render";
}

struct ToolRun {
    int exitCode = -1; // -1: it did not end by itself within two minutes
    QString error;     // what it wrote to its standard error, then to its output
};

inline ToolRun Start(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput())};
}

// The tool run on the settings lines, writing out.<format> in dir.
inline ToolRun Render(const QTemporaryDir& dir, const QByteArray& lines, const QString& format)
{
    QFile file(dir.filePath("in.txt"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%SETTINGS\n" + lines);
    file.close();
    return Start(Tool(), {"--settings", file.fileName(), "--out", dir.filePath("out." + format)});
}

// The run refused the key in one line of its own, quoting the fragment, and
// wrote nothing at out.
inline void ExpectKeyRefused(const ToolRun& run, const char* key, const char* fragment, const QString& out)
{
    EXPECT_EQ(run.exitCode, 2) << run.error.toStdString();
    const QString line = run.error.trimmed();
    EXPECT_TRUE(line.startsWith("tessaly-render: ")) << line.toStdString();
    EXPECT_FALSE(line.contains('\n')) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(" refuses \"%1\": ").arg(key))) << line.toStdString();
    EXPECT_TRUE(line.contains(QString::fromUtf8(fragment))) << fragment << " in " << line.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

} // namespace RenderToolRun
