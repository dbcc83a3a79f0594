// Test entry point: a Qt application object exists for every test, so tests may
// use pictures, fonts and timers, and widgets in the programs of the window
// code. A program that links no Widgets runs without them, as tessaly-render
// does. Runs offscreen unless told otherwise, with a home, XDG folders and a
// runtime folder of its own, removed at its end: what the code or the
// libraries below it write for the user (thumbnails, caches, settings, the
// private temporary files) never reaches the user's folders or stays behind.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include "support/TestSupport.h"

#include <optional>

int main(int argc, char** argv)
{
    // Before anything is read or made: the user of a test's unprivileged child.
    if (!TestSupport::BecomeUnprivilegedWhereAsked()) return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A test program started by a test keeps the folders of the one that started it.
    std::optional<QTemporaryDir> home;
    if (qEnvironmentVariableIsEmpty("TESSALY_TEST_HOME")) {
        home.emplace();
    }
    if (home && home->isValid()) {
        const QDir folder(home->path());
        const auto point = [&folder](const char* variable, const QString& name) {
            folder.mkpath(name);
            qputenv(variable, QFile::encodeName(folder.filePath(name)));
        };
        qputenv("HOME", QFile::encodeName(home->path()));
        qputenv("TESSALY_TEST_HOME", QFile::encodeName(home->path()));
        point("XDG_CONFIG_HOME", QStringLiteral(".config"));
        point("XDG_CACHE_HOME", QStringLiteral(".cache"));
        point("XDG_DATA_HOME", QStringLiteral(".local/share"));
        point("XDG_STATE_HOME", QStringLiteral(".local/state"));
        point("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
        QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    TestApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
