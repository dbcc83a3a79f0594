#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A test's short folder is made in the temporary folder TMPDIR names while
// that path is short enough for messages to show a file in it whole (16
// bytes), and in /tmp only where it is longer.
TEST(ShortTemporaryDir, IsMadeUnderTheTemporaryFolderUnlessItsPathIsTooLong)
{
    const struct {
        QString folder;
        QString base;
    } cases[] = {
        {"/var/tmp/tt", "/var/tmp/tt"},
        {"/tmp", "/tmp"},
        {"/var/tmp/abcdefg", "/var/tmp/abcdefg"},
        {"/var/tmp/abcdefgh", "/tmp"},
        {QString::fromUtf8("/var/tmp/\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), "/tmp"},
        {"/home/user/.cache/tmp", "/tmp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestSupport::ShortTemporaryBase(c.folder), c.base) << c.folder.toStdString();
    }
    QString made;
    {
        TestSupport::ShortTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        made = dir.path();
        EXPECT_EQ(QFileInfo(made).absolutePath(), TestSupport::ShortTemporaryBase(QDir::tempPath()));
        EXPECT_TRUE(QFileInfo(made).fileName().startsWith("t-"));
    }
    EXPECT_FALSE(QFileInfo::exists(made));
}

} // namespace
