// tessaly-render when the system refuses the write midway, as a full disk or a
// file-size limit does, and when a link at --out is not to be followed.

#include "platform/MessageText.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// The old file at out whole, nothing beside it but the settings, and no
// intermediate file in the private folder under runtime.
void ExpectOldFileAndNothingLeft(const QString& folder, const QString& runtime, const QString& out)
{
    EXPECT_EQ(Read(out), "the old file");
    EXPECT_EQ(FilesBelow(folder), (QStringList{QStringLiteral("in.txt"), QFileInfo(out).fileName()}));
    QStringList intermediates;
    for (const QString& entry : FilesBelow(runtime)) {
        if (QFileInfo(QDir(runtime).filePath(entry)).isFile()) intermediates << entry;
    }
    EXPECT_EQ(intermediates, QStringList());
}

} // namespace

// The tool's message carries the system's reason; it exits 1 with the old
// file whole, and no work folder or intermediate file stays.
TEST(RenderTool, AWriteTheSystemRefusesGivesItsReasonAndKeepsTheOldFile)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const bool converter = !TestSupport::OracleProgram(QStringLiteral("gs")).isEmpty();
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
        ExpectOldFileAndNothingLeft(dir.path(), runtime.path(), out);
    }
}

// Under a file-size limit set as a shell's ulimit sets it, the signal left as
// it comes, a write beyond it fails rather than ending the tool: exit 1 with
// the system's words and the file the user named (not the hidden work file
// where the write stopped), the old file whole and nothing left beside it or
// in the private folder. The same run without the limit reads back.
TEST(RenderTool, AFileSizeLimitStopsTheWriteWithItsReason)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const bool converter = !TestSupport::OracleProgram(QStringLiteral("gs")).isEmpty();
    // Every format of it is larger than the limit, its EPS and the PDF's PostScript too.
    const QByteArray settings = "%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 1200\n"
                                "% Margin Left: 5 mm\n% Margin Right: 5 mm\n% Margin Top: 5 mm\n"
                                "% Margin Bottom: 5 mm\n";
    constexpr long long kLimit = 16 * 1024;
    const struct {
        const char* extension;
        bool limited;
    } cases[] = {
        {"eps", true}, {"pdf", true}, {"png", true}, {"tiff", true}, {"bmp", true}, {"png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + (c.limited ? " under the limit" : " without it"));
        if (QLatin1String(c.extension) == QLatin1String("pdf") && !converter) continue;
        TestSupport::ShortTemporaryDir dir;
        TestSupport::ShortTemporaryDir runtime;
        const QString in = dir.filePath("in.txt");
        const QString out = dir.filePath(QStringLiteral("out.") + c.extension);
        for (const auto& [path, bytes] : {std::pair{in, settings}, std::pair{out, QByteArray("the old file")}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        process.setProcessEnvironment(environment);
        if (c.limited) {
            process.setChildProcessModifier([] {
                TestSupport::FileSizeLimit::ApplyInChild(kLimit);
                std::signal(SIGXFSZ, SIG_DFL);
            });
        }
        process.start(Tool(), {"--settings", in, "--out", out});
        ASSERT_TRUE(process.waitForFinished(120000));
        const QString error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by signal " << process.exitCode();
        if (!c.limited) {
            EXPECT_EQ(process.exitCode(), 0) << error.toStdString();
            EXPECT_GT(QFileInfo(out).size(), kLimit);
            EXPECT_EQ(TestSupport::DecodeOne(QImage(out)).text, QStringLiteral("5901234123457"));
            continue;
        }
        EXPECT_EQ(process.exitCode(), 1) << error.toStdString();
        EXPECT_TRUE(error.startsWith(QLatin1String("tessaly-render: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(reason)) << error.toStdString();
        EXPECT_TRUE(error.contains(Platform::PathInMessage(QFile::encodeName(out)))) << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1String(".tessaly-render-"))) << error.toStdString();
        EXPECT_FALSE(error.contains(runtime.path())) << error.toStdString();
        EXPECT_EQ(error.count(QLatin1Char('\n')), 0) << "one line";
        ExpectOldFileAndNothingLeft(dir.path(), runtime.path(), out);
    }
}

// The tool follows a link at --out only where the system's guard for shared
// folders would: another user's link in a sticky folder others can write to
// is refused with exit 1, naming it, and its target (a file of root's) stays
// byte for byte; this user's link there and a link in a private folder are
// written through, the link kept and its target the new picture.
TEST(RenderTool, ALinkPlantedInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user to test with";
    const uid_t other = 65534;
    TestSupport::ShortTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString shared = dir.filePath("shared");
    const QString own = dir.filePath("own");
    for (const auto& [folder, mode] : {std::pair{shared, mode_t(01777)}, std::pair{own, mode_t(0700)}}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
    }
    const QString settings = dir.filePath("in.txt");
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 300\n");
    }
    const QString target = QDir(elsewhere.path()).filePath("root-only");
    const QByteArray old = "root's own file, mode 0600\n";
    const struct {
        const char* what;
        QString link;
        uid_t owner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky shared folder", shared + "/out.png", other, false},
        {"this user's link in a sticky shared folder", shared + "/mine.png", 0, true},
        {"another user's link in a private folder", own + "/given.png", other, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(old);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(target, c.link));
        ASSERT_EQ(::lchown(QFile::encodeName(c.link).constData(), c.owner, c.owner), 0);
        QProcess process;
        process.start(Tool(), {"--settings", settings, "--out", c.link});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        if (c.followed) {
            EXPECT_EQ(process.exitCode(), 0) << error.toStdString();
            EXPECT_EQ(TestSupport::DecodeOne(QImage(target)).text, QStringLiteral("5901234123457"));
        } else {
            EXPECT_EQ(process.exitCode(), 1) << error.toStdString();
            EXPECT_TRUE(error.startsWith(QLatin1String("tessaly-render: ")) &&
                        error.contains("the link " + Platform::PathInMessage(QFile::encodeName(c.link))))
                << error.toStdString();
            EXPECT_EQ(Read(target), old);
        }
        EXPECT_EQ(FilesBelow(elsewhere.path()), QStringList{QFileInfo(target).fileName()});
        EXPECT_EQ(QDir(QFileInfo(c.link).path()).entryList({".tessaly-render-*"}, QDir::AllEntries | QDir::Hidden),
                  QStringList());
    }
}
