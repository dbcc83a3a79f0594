#pragma once
// The build's tessaly-render as the catalogue tests run it: one run, with its
// exit code and what it printed.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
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

} // namespace RenderToolRun
