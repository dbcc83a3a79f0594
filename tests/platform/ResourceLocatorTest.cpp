// The resources folder is found beside the executable, whatever the working
// directory, judged by the faces drawing reads from it (by loading them), and
// can be pointed elsewhere.
#include "platform/MessageText.h"
#include "platform/ResourceLocator.h"

#include "support/BrokenFaces.h"
#include "support/TestSupport.h"
#include "support/UnprivilegedBuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

using Platform::ResourceLocator;

TEST(ResourceLocator, FindsTheFolderBesideTheExecutableNotTheWorkingDirectory)
{
    const QString before = QDir::currentPath();
    QTemporaryDir elsewhere;
    QDir(elsewhere.path()).mkpath(QStringLiteral("resources/Fonts"));
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    ResourceLocator::SetResourcesFolder(QString());
    const QString folder = ResourceLocator::ResourcesFolder();
    QDir::setCurrent(before);

    // The build puts the resources next to the test programs' folder.
    const QString expected =
        QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../resources")))
            .canonicalFilePath();
    EXPECT_EQ(folder, expected);
    EXPECT_TRUE(QFileInfo(ResourceLocator::Item(QStringLiteral("Fonts/TessalyOCRA.ttf"))).isFile());
}

TEST(ResourceLocator, AFolderOfOnesOwnWinsUntilCleared)
{
    QTemporaryDir own;
    ResourceLocator::SetResourcesFolder(own.path());
    EXPECT_EQ(ResourceLocator::ResourcesFolder(), own.path());
    EXPECT_EQ(ResourceLocator::Item(QStringLiteral("Fonts")), QDir(own.path()).filePath(QStringLiteral("Fonts")));
    ResourceLocator::SetResourcesFolder(QString());
    EXPECT_NE(ResourceLocator::ResourcesFolder(), own.path());
}

namespace {

// A path as a message names it, between its quotes.
QString Inner(const QString& path)
{
    return Platform::PathInMessage(QFile::encodeName(path)).mid(1).chopped(1);
}

// The build's resources folder, next to the test programs' folder (in an
// unprivileged child, its copy of the faces).
QDir BuildResources()
{
    return QDir(TestSupport::UnprivilegedCopy(TestSupport::BuildResourcesFolder()));
}

// Makes each file under the folder: an OCR face a copy of the build's, any
// other file empty.
void MakeFiles(const QDir& root, const QStringList& files)
{
    for (const QString& file : files) {
        ASSERT_TRUE(root.mkpath(QFileInfo(root.filePath(file)).path()));
        const QString name = QFileInfo(file).fileName();
        if (name.startsWith(QLatin1String("TessalyOCR"))) {
            ASSERT_TRUE(QFile::copy(BuildResources().filePath(QStringLiteral("Fonts/") + name), root.filePath(file)));
            continue;
        }
        QFile made(root.filePath(file));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
}

const QString kFaceA = QStringLiteral("Fonts/TessalyOCRA.ttf");
const QString kFaceB = QStringLiteral("Fonts/TessalyOCRB.ttf");

} // namespace

// The folder is judged by the OCR faces drawing reads from it; the build's
// folder holds them.
TEST(ResourceLocator, AFolderIsJudgedByTheFacesDrawingReads)
{
    ResourceLocator::SetResourcesFolder(QString());
    EXPECT_EQ(ResourceLocator::MissingItems(ResourceLocator::ResourcesFolder()), QStringList());

    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QDir root(own.path());
    struct Case {
        const char* folder; // under the temporary folder
        QStringList files;  // made in it
        QStringList missing;
    };
    const Case cases[] = {
        {"empty", {"empty/.keep"}, {kFaceA, kFaceB}},
        {"fontless", {"fontless/LICENSE.txt", "fontless/Fonts/LICENSE.txt"}, {kFaceA, kFaceB}},
        {"without-b", {"without-b/" + kFaceA}, {kFaceB}},
        {"without-a", {"without-a/" + kFaceB}, {kFaceA}},
        {"complete", {"complete/" + kFaceA, "complete/" + kFaceB}, {}},
        // A folder in place of a face is no face.
        {"folder-face", {"folder-face/" + kFaceA + "/x", "folder-face/" + kFaceB}, {kFaceA}},
        {"absent", {}, {kFaceA, kFaceB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        MakeFiles(root, c.files);
        EXPECT_EQ(ResourceLocator::MissingItems(root.filePath(QString::fromLatin1(c.folder))), c.missing);
    }
    EXPECT_EQ(ResourceLocator::MissingItems(QString()), (QStringList{kFaceA, kFaceB}));
}

// The search names where it looked when it finds no folder, what the folder
// lacks when it finds one without the faces, and is quiet when it finds a
// complete one.
TEST(ResourceLocator, AMissingFolderIsNamedWithWhereTheSearchLooked)
{
    ResourceLocator::SetResourcesFolder(QString());
    const QDir exe(QCoreApplication::applicationDirPath());
    EXPECT_EQ(ResourceLocator::SearchedFolders(),
              (QStringList{QDir::cleanPath(exe.filePath("resources")), QDir::cleanPath(exe.filePath("../resources")),
                           QDir::cleanPath(exe.filePath("../share/tessaly/resources"))}));
    EXPECT_EQ(ResourceLocator::MissingFolderMessage(), QString());
    EXPECT_TRUE(ResourceLocator::IncompleteFolders().empty());

    TestSupport::ShortTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    MakeFiles(QDir(own.path()),
              {"file", "complete/" + kFaceA, "complete/" + kFaceB, "without-b/" + kFaceA, "empty/.keep"});
    struct Case {
        const char* folder;  // under the temporary folder
        QStringList missing; // what the folder found lacks
        const char* message; // %1 is the folder
    };
    const Case cases[] = {
        {"/complete", {}, ""},
        {"/missing", {}, "no resources folder: looked for \"%1\""},
        {"/file", {}, "no resources folder: looked for \"%1\""},
        {"/empty",
         {kFaceA, kFaceB},
         "incomplete resources folder: \"%1\" lacks Fonts/TessalyOCRA.ttf, Fonts/TessalyOCRB.ttf"},
        {"/without-b", {kFaceB}, "incomplete resources folder: \"%1\" lacks Fonts/TessalyOCRB.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = own.path() + QString::fromLatin1(c.folder);
        ResourceLocator::SetResourcesFolder(folder);
        EXPECT_EQ(ResourceLocator::SearchedFolders(), QStringList{folder});
        // A folder of one's own is used as it is, complete or not.
        EXPECT_EQ(ResourceLocator::ResourcesFolder(), folder);
        const QString message = QString::fromLatin1(c.message);
        EXPECT_EQ(ResourceLocator::MissingFolderMessage(), message.isEmpty() ? QString() : message.arg(Inner(folder)));
        std::vector<ResourceLocator::IncompleteFolder> incomplete;
        if (!c.missing.isEmpty()) incomplete.push_back({folder, c.missing});
        EXPECT_EQ(ResourceLocator::IncompleteFolders(), incomplete);
    }
    ResourceLocator::SetResourcesFolder(QString());
}

// Beside an executable the first folder that holds the faces is used, an
// incomplete one before it passed over; when none holds them, the first that
// exists, so that what it does hold is still found.
TEST(ResourceLocator, TheFirstCompleteFolderIsUsedElseTheFirstThatExists)
{
    struct Case {
        const char* what;
        QStringList files;     // made under a fresh folder; the executable is in "bin"
        const char* resources; // expected
    };
    const Case cases[] = {
        {"an empty folder beside, a complete build tree's",
         {"bin/resources/.keep", "resources/" + kFaceA, "resources/" + kFaceB},
         "resources"},
        {"a build tree's without OCR-B, a complete installed tree's",
         {"bin/tessaly", "resources/" + kFaceA, "share/tessaly/resources/" + kFaceA,
          "share/tessaly/resources/" + kFaceB},
         "share/tessaly/resources"},
        {"two complete: the first",
         {"bin/resources/" + kFaceA, "bin/resources/" + kFaceB, "resources/" + kFaceA, "resources/" + kFaceB},
         "bin/resources"},
        {"none complete: the first that exists",
         {"bin/tessaly", "resources/Sounds/Beep1.wav", "share/tessaly/resources/" + kFaceB},
         "resources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QDir dir(root.path());
        MakeFiles(dir, c.files);
        EXPECT_EQ(ResourceLocator::ResourcesFolderFor(dir.filePath("bin")),
                  QFileInfo(dir.filePath(QString::fromLatin1(c.resources))).canonicalFilePath());
    }
}

namespace {

// Takes away whatever is at the path, file or folder.
bool Remove(const QString& path)
{
    return QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
}

} // namespace

// A face counts only when it loads as a face of its family with a glyph for
// every character the OCR texts draw: one that is there but cannot draw is
// named with its reason, beside the shipped faces, which count, and counts
// again once put back.
TEST(ResourceLocator, AFaceThatCannotDrawIsNamedWithItsReason)
{
    const TestSupport::FacePair faces[] = {
        {kFaceA, QStringLiteral("Tessaly OCR-A"), kFaceB, QStringLiteral("Tessaly OCR-B")},
        {kFaceB, QStringLiteral("Tessaly OCR-B"), kFaceA, QStringLiteral("Tessaly OCR-A")},
    };
    for (const TestSupport::BrokenFace& broken : TestSupport::BrokenFaces()) {
        for (const TestSupport::FacePair& face : faces) {
            SCOPED_TRACE(std::string(broken.what) + " " + face.item.toStdString());
            TestSupport::ShortTemporaryDir own;
            ASSERT_TRUE(own.isValid());
            const QDir root(own.path());
            MakeFiles(root, {kFaceA, kFaceB});
            const QString path = root.filePath(face.item);
            EXPECT_EQ(ResourceLocator::MissingItems(root.path()), QStringList());
            EXPECT_EQ(ResourceLocator::ItemProblem(root.path(), face.item), QString());

            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(broken.make(path, TestSupport::Contents(BuildResources().filePath(face.item)),
                                    TestSupport::Contents(BuildResources().filePath(face.otherItem))));
            const QString reason = TestSupport::BrokenFaceReason(broken, face.family, face.otherFamily);
            EXPECT_EQ(ResourceLocator::MissingItems(root.path()), QStringList{face.item});
            EXPECT_EQ(ResourceLocator::ItemProblem(root.path(), face.item), reason);
            ResourceLocator::SetResourcesFolder(root.path());
            const std::vector<ResourceLocator::IncompleteFolder> incomplete = {
                {root.path(), {face.item}, {{face.item, reason}}}};
            EXPECT_EQ(ResourceLocator::IncompleteFolders(), incomplete);
            EXPECT_EQ(ResourceLocator::MissingFolderMessage(),
                      QStringLiteral("incomplete resources folder: \"%1\" lacks %2 (it %3)")
                          .arg(Inner(root.path()), face.item, reason));
            ResourceLocator::SetResourcesFolder(QString());

            ASSERT_TRUE(Remove(path));
            MakeFiles(root, {face.item});
            EXPECT_EQ(ResourceLocator::MissingItems(root.path()), QStringList());
        }
    }
}

// A face whose family name holds characters that act on the terminal or on
// the order of the text around them is named with each shown as "?". (A
// TrueType name reaches the reason as ASCII; a bitmap face's as it is.)
TEST(ResourceLocator, AFaceOfAnotherFamilyIsNamedWithoutTheCharactersThatWouldAct)
{
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QDir root(own.path());
    MakeFiles(root, {kFaceA, kFaceB});
    // A BDF face of one blank glyph, its family with a right-to-left override and an escape.
    QByteArray face = "STARTFONT 2.1\n"
                      "FONT -Tessaly-Medium-R-Normal--10-100-75-75-C-60-ISO10646-1\n"
                      "SIZE 10 75 75\n"
                      "FONTBOUNDINGBOX 6 10 0 -2\n"
                      "STARTPROPERTIES 3\n"
                      "FAMILY_NAME \"Tessaly\xE2\x80\xAEOCR\x1B-A\"\n"
                      "FONT_ASCENT 8\n"
                      "FONT_DESCENT 2\n"
                      "ENDPROPERTIES\n"
                      "CHARS 1\n"
                      "STARTCHAR A\nENCODING 65\nSWIDTH 600 0\nDWIDTH 6 0\nBBX 6 10 0 -2\nBITMAP\n";
    for (int row = 0; row < 10; ++row) face += "00\n";
    face += "ENDCHAR\nENDFONT\n";
    ASSERT_TRUE(QFile::remove(root.filePath(kFaceA)));
    ASSERT_TRUE(TestSupport::WriteFile(root.filePath(kFaceA), face));
    EXPECT_EQ(ResourceLocator::ItemProblem(root.path(), kFaceA),
              QStringLiteral("is \"Tessaly?OCR?-A\", not Tessaly OCR-A"));
}

// A face the user cannot read is named with the system's words, and counts
// once it can be read.
TEST(ResourceLocator, AFaceThatCannotBeReadIsNamedWithTheSystemsWords)
{
    // The superuser reads every file: as root, the check runs as a user, with
    // the build's faces brought.
    if (TestSupport::RunAsUnprivilegedChild({BuildResources().filePath(kFaceA), BuildResources().filePath(kFaceB)}))
        return;
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QDir root(own.path());
    MakeFiles(root, {kFaceA, kFaceB});
    QFile face(root.filePath(kFaceB));
    const QFile::Permissions readable = face.permissions();
    ASSERT_TRUE(face.setPermissions({}));
    EXPECT_EQ(ResourceLocator::MissingItems(root.path()), QStringList{kFaceB});
    EXPECT_EQ(ResourceLocator::ItemProblem(root.path(), kFaceB), QStringLiteral("cannot be read: Permission denied"));
    ASSERT_TRUE(face.setPermissions(readable));
    EXPECT_EQ(ResourceLocator::MissingItems(root.path()), QStringList());
}
