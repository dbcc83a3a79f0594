#pragma once
// The build's tessaly-render as the catalogue tests run it: one run, with its
// exit code and what it printed, and one settings text judged: refused naming
// its key, or drawn and read back.

#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace RenderToolRun {

// A number form's words as the refusal gives them.
inline constexpr char kWhole[] =
    "is not a whole number as settings files write it: digits after an optional minus sign";
inline constexpr char kMillimetres[] =
    "is not a number as settings files write it: digits after an optional minus sign, "
    "with a point before any decimals, then \" mm\"";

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

// A settings text and what the tool makes of it as a png picture.
struct Case {
    QByteArray lines;       // the settings with the entry judged
    const char* key;        // the key refused; null when drawn
    const char* fragment;   // in the refusal: the text quoted and what the key takes
    const char* decoded;    // what zxing-cpp reads of the drawing; null when it is judged otherwise
    double widthPixels = 0; // the picture's width by arithmetic at its resolution; 0 unchecked
};

// The case run: refused as it says, or drawn, read back as it says and as
// wide as it says. The picture drawn, null for a refusal.
inline QImage Expect(const Case& c)
{
    SCOPED_TRACE(c.lines.toStdString());
    QTemporaryDir dir;
    const ToolRun run = Render(dir, c.lines, "png");
    const QString out = dir.filePath("out.png");
    if (c.key) {
        ExpectKeyRefused(run, c.key, c.fragment, out);
        return {};
    }
    EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
    const QImage picture(out);
    EXPECT_FALSE(picture.isNull());
    if (picture.isNull()) return {};
    if (c.decoded) {
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text.toStdString(), c.decoded);
    }
    if (c.widthPixels > 0) {
        EXPECT_EQ(picture.width(), int(std::ceil(c.widthPixels - 1e-6)));
    }
    return picture;
}

} // namespace RenderToolRun
