// scripts/setup and scripts/run against stand-in tools: what setup asks
// apt-get to do, and that run stops before setting up or building when there
// is no display to show the application on.

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The assertion returns from this helper alone, so after a failed open the caller still goes on,
// with the test marked as failed.
void WriteTool(const QString& path, const QByteArray& body)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    // Closing flushes the script to disk before anything runs it. Linux also refuses to execute a
    // file that is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs scripts/setup with dpkg-query answering every package as installed or
// as missing; returns the argument lists apt-get was called with.
QList<QStringList> AptCalls(bool installed, int* exitCode)
{
    // The folder is deleted when the function returns, so the log has to be read before that.
    QTemporaryDir tools;
    EXPECT_TRUE(tools.isValid());
    const QString log = tools.filePath("apt.log");
    WriteTool(tools.filePath("dpkg-query"), installed ? "printf 'install ok installed'\n" : "exit 1\n");
    // One argument a line, a blank line after each call.
    WriteTool(tools.filePath("apt-get"),
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$APT_LOG\"; echo >> \"$APT_LOG\"\n");
    WriteTool(tools.filePath("sudo"), "exec \"$@\"\n");

    QProcess setup;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", tools.path() + ":/usr/bin:/bin");
    env.insert("APT_LOG", log);
    setup.setProcessEnvironment(env);
    setup.start("/bin/bash", {TestSupport::SourceDir() + "/scripts/setup"});
    EXPECT_TRUE(setup.waitForFinished(60000));
    *exitCode = setup.exitCode();

    QList<QStringList> calls;
    QFile file(log);
    // Without a call to apt-get there is no log. The open then fails and the list stays empty, as
    // the case with all installed expects.
    if (file.open(QIODevice::ReadOnly)) {
        // Arguments "-y" and "cmake" are logged as "-y\ncmake\n\n", so a blank line ends a call.
        // An empty argument would look like such an end and split its call in two.
        for (const QString& call : QString::fromUtf8(file.readAll()).split("\n\n", Qt::SkipEmptyParts)) {
            calls << call.split('\n', Qt::SkipEmptyParts);
        }
    }
    return calls;
}

TEST(SetupScript, WaitsForThePackageLockWhenItInstalls)
{
    struct Case {
        bool installed;
        QStringList commands; // apt-get's sub-commands, in order
    };
    const Case cases[] = {
        {true, {}},
        {false, {"update", "install"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed ? "all installed" : "all missing");
        int exitCode = -1;
        const QList<QStringList> calls = AptCalls(c.installed, &exitCode);
        EXPECT_EQ(exitCode, 0);
        // Stops here on a mismatch, because the loop indexes both lists with i and the check below
        // reads calls[1].
        ASSERT_EQ(calls.size(), c.commands.size());
        for (qsizetype i = 0; i < calls.size(); ++i) {
            const QStringList& args = calls[i];
            const qsizetype command = args.indexOf(c.commands[i]);
            ASSERT_GE(command, 0) << args.join(' ').toStdString();
            const qsizetype option = args.indexOf("DPkg::Lock::Timeout=600");
            // At least 1, not 0, because the element before it is read next: "-o" and its value
            // are two separate arguments.
            ASSERT_GE(option, 1) << args.join(' ').toStdString();
            EXPECT_EQ(args[option - 1], "-o");
            EXPECT_LT(option, command) << "an option of apt-get, before its command";
        }
        if (!c.installed) {
            EXPECT_TRUE(calls[1].contains("-y"));
            EXPECT_TRUE(calls[1].contains("cmake")) << "the missing packages are named";
        }
    }
}

// Runs scripts/run with the display variables given (all others unset) and
// stand-ins for dpkg-query and cmake that log their names; cmake fails, so a
// run that goes on stops at its first build step.
struct RunResult {
    int exitCode = -1;
    QStringList tools; // the stand-ins called, in order, without repeats
    QString errors;
};

RunResult RunScript(const QList<QPair<QString, QString>>& display)
{
    QTemporaryDir tools;
    EXPECT_TRUE(tools.isValid());
    const QString log = tools.filePath("tools.log");
    WriteTool(tools.filePath("dpkg-query"), "echo dpkg-query >> \"$TOOLS_LOG\"; printf 'install ok installed'\n");
    // Status 3 differs from the 1 expected without a display, so the exit code tells how far the
    // run came.
    WriteTool(tools.filePath("cmake"), "echo cmake >> \"$TOOLS_LOG\"; exit 3\n");

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment is copied from the machine running the tests, whose own display would
    // otherwise decide the result.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    for (const auto& [name, value] : display) env.insert(name, value);
    env.insert("PATH", tools.path() + ":/usr/bin:/bin");
    env.insert("TOOLS_LOG", log);
    env.insert("TESSALY_BUILD_DIR", tools.filePath("build"));
    run.setProcessEnvironment(env);
    run.start("/bin/bash", {TestSupport::SourceDir() + "/scripts/run"});
    EXPECT_TRUE(run.waitForFinished(60000));

    RunResult result;
    result.exitCode = run.exitCode();
    result.errors = QString::fromUtf8(run.readAllStandardError());
    QFile file(log);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString& tool : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
            // Drops only neighbouring repeats: dpkg-query, dpkg-query, cmake becomes two entries,
            // but a dpkg-query after cmake would be listed again.
            if (result.tools.isEmpty() || result.tools.last() != tool) result.tools << tool;
        }
    }
    return result;
}

TEST(RunScript, StopsBeforeSettingUpWithoutADisplay)
{
    struct Case {
        QList<QPair<QString, QString>> display;
        bool goesOn;
    };
    // An empty variable counts as no display. QT_QPA_PLATFORM decides which variable matters: xcb
    // with only WAYLAND_DISPLAY stops, as does wayland with only DISPLAY. In a list one usable
    // platform is enough, so "wayland;xcb" goes on with DISPLAY=:0. Options after a colon, as in
    // "xcb:nograb", change nothing, and offscreen needs no display.
    const Case cases[] = {
        {{}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, false},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":0"}}, true},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
    };
    for (const Case& c : cases) {
        QStringList shown;
        for (const auto& [name, value] : c.display) shown << name + "=" + value;
        SCOPED_TRACE(shown.join(' ').toStdString());
        const RunResult result = RunScript(c.display);
        if (c.goesOn) {
            EXPECT_EQ(result.exitCode, 3) << "the stand-in cmake's failure";
            EXPECT_EQ(result.tools, (QStringList{"dpkg-query", "cmake"}));
        } else {
            EXPECT_EQ(result.exitCode, 1);
            // Even dpkg-query must not have been called, which shows that the display is checked
            // before setup begins.
            EXPECT_EQ(result.tools, QStringList()) << "nothing set up or built";
            EXPECT_TRUE(result.errors.contains("no display to show the application on")) << result.errors.toStdString();
            EXPECT_TRUE(result.errors.contains("DISPLAY")) << result.errors.toStdString();
        }
    }
}

} // namespace
