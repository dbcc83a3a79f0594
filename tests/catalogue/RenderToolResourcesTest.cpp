// tessaly-render copied away from its resources refuses to draw, naming where
// it looked or what the folder it found lacks or holds unusable, and draws as
// the build's tool does from a complete folder: an installed tree, a copy
// beside it.

#include "RenderToolRun.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "support/BrokenFaces.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

// A path as a message names it, between its quotes.
QString Inner(const QString& path)
{
    return Platform::PathInMessage(QFile::encodeName(path)).mid(1).chopped(1);
}

const char kEAN13[] = "%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 300\n";
// With every text the faces set: the digits, a text object, the colour bars' labels.
const char kArtwork[] = "%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 300\n"
                        "% Text Object Text: Lot 7\n% CMYK Color Bars: Yes\n";

using RenderToolRun::ToolRun;
const auto RunTool = RenderToolRun::Start;

// The build's tool and its resources folder (in an unprivileged child, their copies).
QString BuildTool()
{
    return TestSupport::UnprivilegedCopy(RenderToolRun::Tool());
}

QString BuildResources()
{
    return TestSupport::UnprivilegedCopy(QCoreApplication::applicationDirPath() + "/../resources");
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
void Install(const QDir& root, const char* text = kEAN13)
{
    ASSERT_TRUE(root.mkpath("bin"));
    ASSERT_TRUE(QFile::copy(BuildTool(), root.filePath("bin/tessaly-render")));
    QFile settings(root.filePath("in.txt"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(text);
}

// The build's resources folder copied to the folder (made), less the items
// named (files or folders, relative to it) and those already there.
void CopyResources(const QString& to, const QStringList& without = {})
{
    const QDir from(BuildResources());
    ASSERT_TRUE(QDir().mkpath(to));
    for (QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString item = from.relativeFilePath(it.next());
        const bool left = std::any_of(without.begin(), without.end(), [&](const QString& out) {
            return item == out || item.startsWith(out + QLatin1Char('/'));
        });
        const QString target = QDir(to).filePath(item);
        if (left || QFileInfo::exists(target)) continue;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        ASSERT_TRUE(QFile::copy(it.filePath(), target)) << target.toStdString();
    }
}

// What the file shows: a PNG as it is, an EPS or PDF through Ghostscript.
QImage Shown(const QString& file)
{
    return file.endsWith(".png") ? QImage(file) : TestSupport::GhostscriptPicture(file, 300);
}

// The tool at <root>/bin refuses the settings in every format with exit 1 and
// the one line expected, and leaves the folder as it was.
void ExpectRefusedInEachFormat(const QDir& root, const QString& expected)
{
    const QStringList before = Entries(root.path());
    for (const char* format : {"png", "eps", "pdf"}) {
        SCOPED_TRACE(format);
        const ToolRun run =
            RunTool(root.filePath("bin/tessaly-render"),
                    {"--settings", root.filePath("in.txt"), "--out", root.filePath(QStringLiteral("out.") + format)});
        EXPECT_EQ(run.exitCode, 1) << run.error.toStdString();
        EXPECT_EQ(run.error, expected);
        EXPECT_EQ(Entries(root.path()), before);
    }
}

// The tool at <root>/bin draws the settings as the build's tool does, in every
// format, and the symbol reads back.
void ExpectDrawnAsByTheBuild(const QDir& root)
{
    for (const char* format : {"png", "eps", "pdf"}) {
        SCOPED_TRACE(format);
        const QString copy = root.filePath(QStringLiteral("copy.") + format);
        const QString build = root.filePath(QStringLiteral("build.") + format);
        const ToolRun run =
            RunTool(root.filePath("bin/tessaly-render"), {"--settings", root.filePath("in.txt"), "--out", copy});
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        const ToolRun reference = RunTool(BuildTool(), {"--settings", root.filePath("in.txt"), "--out", build});
        ASSERT_EQ(reference.exitCode, 0) << reference.error.toStdString();
        const QImage picture = Shown(copy);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture, Shown(build));
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text, "5901234123457");
        ASSERT_TRUE(QFile::remove(copy) && QFile::remove(build));
    }
}

TEST(RenderToolResources, WithoutAResourcesFolderNothingIsDrawnAndTheSearchIsNamed)
{
    TestSupport::ShortTemporaryDir dir;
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
                .arg(Inner(root.filePath("bin/resources")), Inner(root.filePath("resources")),
                     Inner(root.filePath("share/tessaly/resources")));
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
    const QDir fonts(BuildResources() + "/Fonts");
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

// A folder without the faces is refused, naming it and the files it lacks,
// in every format, and nothing is written; completed, it draws.
TEST(RenderToolResources, AnIncompleteFolderIsNamedWithWhatItLacksAndNothingIsDrawn)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QString faceA = QStringLiteral("Fonts/TessalyOCRA.ttf");
    const QString faceB = QStringLiteral("Fonts/TessalyOCRB.ttf");
    struct Folder {
        const char* path;    // under the root; the tool is in bin/
        bool empty;          // else a copy of the build's resources
        QStringList without; // left out of the copy
    };
    struct Case {
        const char* what;
        std::vector<Folder> folders;
        const char* message; // %1, %2, %3: the folders, in order
    };
    const Case cases[] = {
        {"an empty folder",
         {{"bin/resources", true, {}}},
         "incomplete resources folder: \"%1\" lacks Fonts/TessalyOCRA.ttf, Fonts/TessalyOCRB.ttf"},
        {"a folder without its fonts",
         {{"bin/resources", false, {"Fonts"}}},
         "incomplete resources folder: \"%1\" lacks Fonts/TessalyOCRA.ttf, Fonts/TessalyOCRB.ttf"},
        {"a folder without OCR-B",
         {{"resources", false, {faceB}}},
         "incomplete resources folder: \"%1\" lacks Fonts/TessalyOCRB.ttf"},
        {"two incomplete folders, an installed tree's after them",
         {{"bin/resources", true, {}}, {"resources", false, {faceA}}, {"share/tessaly/resources", false, {"Fonts"}}},
         "incomplete resources folders: \"%1\" lacks Fonts/TessalyOCRA.ttf, Fonts/TessalyOCRB.ttf; \"%2\" lacks "
         "Fonts/TessalyOCRA.ttf; \"%3\" lacks Fonts/TessalyOCRA.ttf, Fonts/TessalyOCRB.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ShortTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QDir root(dir.path());
        Install(root, kArtwork);
        QStringList folders;
        for (const Folder& folder : c.folders) {
            folders << root.filePath(QString::fromLatin1(folder.path));
            if (folder.empty) {
                ASSERT_TRUE(root.mkpath(folders.last()));
            } else {
                CopyResources(folders.last(), folder.without);
            }
        }
        QString expected = QStringLiteral("tessaly-render: ") + QString::fromLatin1(c.message) + QLatin1Char('\n');
        for (const QString& folder : folders) {
            expected = expected.arg(Inner(folder));
        }
        ExpectRefusedInEachFormat(root, expected);
        // Completed, the first folder draws.
        CopyResources(folders.first());
        ExpectDrawnAsByTheBuild(root);
    }
}

// A complete folder is used though an incomplete one comes first in the
// search: an empty bin/resources beside the tool, a copy of the build's
// resources in the folder above.
TEST(RenderToolResources, ACompleteFolderAfterAnIncompleteOneDraws)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    Install(root, kArtwork);
    ASSERT_TRUE(root.mkpath("bin/resources"));
    CopyResources(root.filePath("resources"));
    ExpectDrawnAsByTheBuild(root);
}

} // namespace

// A face that is there but cannot draw (judged by loading it) is refused in
// every format, naming the folder, the file and why, and nothing is written;
// beside them the shipped faces draw the digits, the text object and the
// colour bars as the build does.
TEST(RenderToolResources, AFaceThatCannotDrawIsNamedWithItsReasonAndNothingIsDrawn)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QDir built(BuildResources());
    const TestSupport::FacePair faceA{"Fonts/TessalyOCRA.ttf", "Tessaly OCR-A", "Fonts/TessalyOCRB.ttf",
                                      "Tessaly OCR-B"};
    const TestSupport::FacePair faceB{"Fonts/TessalyOCRB.ttf", "Tessaly OCR-B", "Fonts/TessalyOCRA.ttf",
                                      "Tessaly OCR-A"};
    struct Case {
        const TestSupport::FacePair* face;
        const TestSupport::BrokenFace* broken; // none: the shipped face
    };
    std::vector<Case> cases = {{&faceB, nullptr}};
    for (const TestSupport::BrokenFace& broken : TestSupport::BrokenFaces()) cases.push_back({&faceB, &broken});
    // The colour bars' face, in place of which the digits' face is no face.
    for (const TestSupport::BrokenFace& broken : TestSupport::BrokenFaces()) {
        if (std::string(broken.what) == "the other OCR face") cases.push_back({&faceA, &broken});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE((c.broken ? c.broken->what : "the shipped face") + std::string(" as ") +
                     c.face->item.toStdString());
        TestSupport::ShortTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QDir root(dir.path());
        Install(root, kArtwork);
        const QString resources = root.filePath("bin/resources");
        const QString& item = c.face->item;
        CopyResources(resources, {item});
        if (!c.broken) {
            CopyResources(resources);
            ExpectDrawnAsByTheBuild(root);
            continue;
        }
        ASSERT_TRUE(c.broken->make(QDir(resources).filePath(item), TestSupport::Contents(built.filePath(item)),
                                   TestSupport::Contents(built.filePath(c.face->otherItem))));
        const QString expected =
            QStringLiteral("tessaly-render: incomplete resources folder: \"%1\" lacks %2 (it %3)\n")
                .arg(Inner(resources), item,
                     TestSupport::BrokenFaceReason(*c.broken, c.face->family, c.face->otherFamily));
        ExpectRefusedInEachFormat(root, expected);
    }
}

// A face the user cannot read is refused with the system's words.
TEST(RenderToolResources, AFaceThatCannotBeReadIsNamedWithTheSystemsWords)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // The superuser reads every file: as root, the check runs as a user, with
    // the build's tool and resources brought.
    if (TestSupport::RunAsUnprivilegedChild({BuildTool(), BuildResources()})) return;
    TestSupport::ShortTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    Install(root, kArtwork);
    const QString resources = root.filePath("bin/resources");
    CopyResources(resources);
    QFile face(QDir(resources).filePath("Fonts/TessalyOCRB.ttf"));
    const QFile::Permissions readable = face.permissions();
    ASSERT_TRUE(face.setPermissions({}));
    const QStringList before = Entries(root.path());
    const ToolRun run = RunTool(root.filePath("bin/tessaly-render"),
                                {"--settings", root.filePath("in.txt"), "--out", root.filePath("out.eps")});
    EXPECT_EQ(run.exitCode, 1) << run.error.toStdString();
    EXPECT_EQ(run.error, QStringLiteral("tessaly-render: incomplete resources folder: \"%1\" lacks "
                                        "Fonts/TessalyOCRB.ttf (it cannot be read: Permission denied)\n")
                             .arg(Inner(resources)));
    EXPECT_EQ(Entries(root.path()), before);
    // Readable again, it draws.
    ASSERT_TRUE(face.setPermissions(readable));
    ExpectDrawnAsByTheBuild(root);
}

// The face emptied while the tool runs, right after its start judged the
// faces (the tool stopped at the event of that read, the file emptied, the
// tool let go on): what it cannot draw is the face's fault, told with exit 1
// naming the face and why, never as a refusal of "Value", and nothing is
// written. Should the tool have loaded the faces before it was stopped, it
// draws from the bytes it judged, as the build does. Beside it the untouched
// folder draws.
TEST(RenderToolResources, AFaceEmptiedWhileTheToolRunsIsNamedAsTheFacesFault)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    Install(root);
    const QString resources = root.filePath("bin/resources");
    CopyResources(resources);
    ExpectDrawnAsByTheBuild(root);

    const QString face = QDir(resources).filePath("Fonts/TessalyOCRB.ttf");
    const int events = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(events, 0);
    ASSERT_GE(::inotify_add_watch(events, QFile::encodeName(face).constData(), IN_CLOSE_NOWRITE), 0);
    const QStringList before = Entries(root.path());
    QProcess tool;
    tool.start(root.filePath("bin/tessaly-render"),
               {"--settings", root.filePath("in.txt"), "--out", root.filePath("out.png")});
    ASSERT_TRUE(tool.waitForStarted());
    // The guard only keeps a tool that never reads the face from hanging the test.
    pollfd read{events, POLLIN, 0};
    ASSERT_EQ(::poll(&read, 1, 60000), 1);
    ASSERT_EQ(::kill(pid_t(tool.processId()), SIGSTOP), 0);
    ::close(events);
    ASSERT_TRUE(QFile::resize(face, 0));
    ASSERT_EQ(::kill(pid_t(tool.processId()), SIGCONT), 0);
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    const QString error = QString::fromUtf8(tool.readAllStandardError());
    if (tool.exitCode() == 0) {
        const QImage picture(root.filePath("out.png"));
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text, "5901234123457");
        return;
    }
    EXPECT_EQ(tool.exitCode(), 1) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Tessaly OCR-B: %1 is empty").arg(Platform::NameInMessage(face))))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("\"Value\""))) << error.toStdString();
    EXPECT_EQ(Entries(root.path()), before);
}
