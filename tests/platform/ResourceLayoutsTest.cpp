// The resources folder of the build tree and of an installed tree, found from
// the executable's folder.
#include "platform/ResourceLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Platform::ResourceLocator;

// Each case gets a fresh temporary folder, so only the folders it lists can be found. They are all
// empty, holding no faces, so the choice rests on which exist and in what order: beside the
// executable, then its parent's, then the parent's share/tessaly.
TEST(ResourceLayouts, BuildTreeAndInstalledTree)
{
    struct Case {
        const char* what;
        QStringList folders; // made under a fresh folder
        const char* executableFolder;
        const char* resources; // expected, or "" for none
    };
    const Case cases[] = {
        {"build tree", {"build/app", "build/resources"}, "build/app", "build/resources"},
        {"installed tree", {"usr/bin", "usr/share/tessaly/resources"}, "usr/bin", "usr/share/tessaly/resources"},
        {"beside the executable", {"portable/resources", "resources"}, "portable", "portable/resources"},
        {"a build tree wins over an installed one",
         {"opt/bin", "opt/resources", "opt/share/tessaly/resources"},
         "opt/bin",
         "opt/resources"},
        {"none", {"usr/bin", "usr/share/other"}, "usr/bin", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QDir dir(root.path());
        for (const QString& folder : c.folders) {
            ASSERT_TRUE(dir.mkpath(folder));
        }
        // canonicalFilePath() gives an empty string for a path that does not exist, so this must
        // come after the folders are made. It also resolves links in the temporary path.
        const QString expected =
            *c.resources ? QFileInfo(dir.filePath(QString::fromLatin1(c.resources))).canonicalFilePath() : QString();
        EXPECT_EQ(ResourceLocator::ResourcesFolderFor(dir.filePath(QString::fromLatin1(c.executableFolder))), expected);
    }
    // QDir reads an empty path as the working directory; no folder may be found from there.
    EXPECT_EQ(ResourceLocator::ResourcesFolderFor(QString()), QString());
}
