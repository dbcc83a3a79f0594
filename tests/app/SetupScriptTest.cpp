// scripts/setup run against stand-in package tools: what it asks apt-get to do.

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WriteTool(const QString& path, const QByteArray& body)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs scripts/setup with dpkg-query answering every package as installed or
// as missing; returns the argument lists apt-get was called with.
QList<QStringList> AptCalls(bool installed, int* exitCode)
{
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
    if (file.open(QIODevice::ReadOnly)) {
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
        ASSERT_EQ(calls.size(), c.commands.size());
        for (qsizetype i = 0; i < calls.size(); ++i) {
            const QStringList& args = calls[i];
            const qsizetype command = args.indexOf(c.commands[i]);
            ASSERT_GE(command, 0) << args.join(' ').toStdString();
            const qsizetype option = args.indexOf("DPkg::Lock::Timeout=600");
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

} // namespace
