// The resources folder is found beside the executable, whatever the working
// directory, and can be pointed elsewhere.
#include "platform/ResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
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
