// Whether a camera's device file refuses this user: only the permission
// error of the system counts, not the words of a camera's error text.

#include "support/TestSupport.h"

#include "platform/CameraService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DeviceFileAccess, OnlyAPermissionErrorIsARefusal)
{
    // The superuser passes every permission check: as root, the check runs as a user.
    if (TestSupport::RunAsUnprivilegedChild()) return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("closed")));

    using P = QFileDevice::Permission;
    struct Case {
        const char* what;
        QString path;
        bool made;
        QFileDevice::Permissions permissions;
        bool refused;
    };
    const Case cases[] = {
        {"read and write", folder.filePath(QStringLiteral("video0")), true, P::ReadOwner | P::WriteOwner, false},
        {"no permission at all", folder.filePath(QStringLiteral("video1")), true, {}, true},
        {"read only", folder.filePath(QStringLiteral("video2")), true, P::ReadOwner, true},
        {"write only", folder.filePath(QStringLiteral("video3")), true, P::WriteOwner, true},
        {"in a folder this user cannot search", folder.filePath(QStringLiteral("closed/video4")), true,
         P::ReadOwner | P::WriteOwner, true},
        {"no such file", folder.filePath(QStringLiteral("video5")), false, {}, false},
        {"a camera's error text", QStringLiteral("Permission denied: access to the camera"), false, {}, false},
        {"a relative path, to a file that refuses", QStringLiteral("video1"), false, {}, false},
    };
    for (const Case& c : cases) {
        if (c.made) {
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.what;
            file.close();
            ASSERT_TRUE(file.setPermissions(c.permissions)) << c.what;
        }
    }
    const QString closed = folder.filePath(QStringLiteral("closed"));
    ASSERT_TRUE(QFile::setPermissions(closed, P::ReadOwner | P::WriteOwner));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::DeviceFileRefusesAccess(c.path), c.refused) << c.what;
    }
    QDir::setCurrent(before);
    // Searchable again, so that the folder can be removed.
    QFile::setPermissions(closed, P::ReadOwner | P::WriteOwner | P::ExeOwner);
}

} // namespace
