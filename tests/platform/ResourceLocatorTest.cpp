// The resources folder is found beside the executable, whatever the working
// directory, and can be pointed elsewhere.
#include "platform/ResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

// The search names where it looked when it finds no folder, and is quiet when
// it finds one.
TEST(ResourceLocator, AMissingFolderIsNamedWithWhereTheSearchLooked)
{
    ResourceLocator::SetResourcesFolder(QString());
    const QDir exe(QCoreApplication::applicationDirPath());
    EXPECT_EQ(ResourceLocator::SearchedFolders(),
              (QStringList{QDir::cleanPath(exe.filePath("resources")), QDir::cleanPath(exe.filePath("../resources")),
                           QDir::cleanPath(exe.filePath("../share/tessaly/resources"))}));
    EXPECT_EQ(ResourceLocator::MissingFolderMessage(), QString());

    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    QFile file(own.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* folder; // under the temporary folder
        bool found;
    };
    for (const Case& c : {Case{"", true}, Case{"/missing", false}, Case{"/file", false}}) {
        SCOPED_TRACE(c.folder);
        const QString folder = own.path() + QString::fromLatin1(c.folder);
        ResourceLocator::SetResourcesFolder(folder);
        EXPECT_EQ(ResourceLocator::SearchedFolders(), QStringList{folder});
        EXPECT_EQ(ResourceLocator::MissingFolderMessage(),
                  c.found ? QString() : QStringLiteral("no resources folder: looked for \"%1\"").arg(folder));
    }
    ResourceLocator::SetResourcesFolder(QString());
}
