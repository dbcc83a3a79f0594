// scripts/install-desktop, which scripts/run calls: a fresh user's desktop
// learns to start Tessaly and to open its EPS documents with it.

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the install script in a temporary home and reads back the entry, icons and type description
// it leaves there. The script, the validator and gio are all started through one helper with the
// environment built for the case, so they work on the same home. The last two are optional: where
// one is not found, its checks are left out and the others still count.
struct Result {
    int exitCode = -1;
    QString output;
};

// The exit code stays -1 when the program does not start, crashes or runs past 60 seconds, so a
// check for 0 fails for these too. Standard error is merged into the output, for the failure
// messages.
Result RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Result result;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
    }
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

void Write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Takes the first line that begins with the key and "=", in whichever group it stands. A missing
// file and a missing key both give an empty string.
QString EntryValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key.toUtf8() + '=')) {
            return QString::fromUtf8(line.mid(key.size() + 1));
        }
    }
    return {};
}

TEST(DesktopIntegration, AFreshUserGetsTheEntryTheIconAndTheDocumentType)
{
    struct Case {
        const char* what;
        bool dataHomeSet;       // XDG_DATA_HOME given, or only HOME (without .local/share yet)
        const char* executable; // under the temporary folder
        // This part begins inside the quotes the folder opened and brings the closing quote
        // itself, so the check chops the folder's own closing quote before joining the two.
        const char* exec;       // the Exec line expected, after the folder
    };
    // In the second row "$" becomes two backslashes and "$" in the file: one escapes it within the
    // quoted argument, and the entry file's own string escaping doubles that one. "%" is doubled
    // because a single one begins a field code such as %F.
    const Case cases[] = {
        {"plain path", true, "build/app/tessaly", "/build/app/tessaly\" %F"},
        {"blank, dollar and percent in the path", false, "my $build 100%/tessaly", "/my \\\\$build 100%%/tessaly\" %F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString root = QFileInfo(home.path()).canonicalFilePath();
        const QString data = c.dataHomeSet ? root + "/data" : root + "/.local/share";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root);
        if (c.dataHomeSet) {
            env.insert("XDG_DATA_HOME", data);
        } else {
            // An inherited value would send the script to a folder outside the temporary home.
            env.remove("XDG_DATA_HOME");
        }
        const QString exe = root + "/" + QString::fromUtf8(c.executable);
        const QString script = TestSupport::SourceDir() + "/scripts/install-desktop";
        // The second round meets the files of the first and must succeed as well; the checks below
        // see what both left.
        for (int round = 0; round < 2; ++round) {
            const Result installed = RunProgram("/bin/bash", {script, exe}, env);
            ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
        }

        const QString entry = data + "/applications/tessaly.desktop";
        // The folder as an Exec argument holds it, then the case's own part.
        EXPECT_EQ(EntryValue(entry, "Exec"),
                  TestSupport::InEntryFile(TestSupport::ExecArgument(root)).chopped(1) + QString::fromUtf8(c.exec));
        EXPECT_EQ(EntryValue(entry, "Icon"), "tessaly");
        EXPECT_EQ(EntryValue(entry, "MimeType"), "application/x-tessaly-eps;");
        const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
        if (!validate.isEmpty()) {
            const Result valid = RunProgram(validate, {entry}, env);
            EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();
        }
        // An image that is missing or cannot be decoded has size 0 by 0, so this fails for it too.
        EXPECT_EQ(QImage(data + "/icons/hicolor/48x48/apps/tessaly.png").size(), QSize(48, 48));
        EXPECT_TRUE(QFileInfo(data + "/icons/hicolor/scalable/apps/tessaly.svg").isFile());
        EXPECT_TRUE(QFileInfo(data + "/mime/application/x-tessaly-eps.xml").isFile()) << "the database was updated";

        // What the desktop's type detection makes of a Tessaly document and of another EPS.
        const QString gio = QStandardPaths::findExecutable("gio");
        if (gio.isEmpty()) {
            continue;
        }
        env.insert("XDG_DATA_HOME", data);
        // Both documents end in .eps and begin with the same line, so only the header lines after
        // it can tell them apart.
        Write(root + "/ours.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 95 61\n"
                                  "%%HiResBoundingBox: 0 0 94.50000 60.20000\n%%Creator: (Tessaly 26.2.0)\n");
        Write(root + "/other.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 95 61\n%%Creator: (Draw 1.0)\n");
        const struct {
            const char* file;
            const char* type;
        } documents[] = {{"ours.eps", "application/x-tessaly-eps"}, {"other.eps", "image/x-eps"}};
        for (const auto& document : documents) {
            const Result info =
                RunProgram(gio, {"info", "-a", "standard::content-type", root + "/" + document.file}, env);
            EXPECT_TRUE(info.output.contains(QStringLiteral("standard::content-type: ") + document.type))
                << document.file << ": " << info.output.toStdString();
        }
    }
}

} // namespace
