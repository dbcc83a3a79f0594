#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A test's short folder is made in the temporary folder TMPDIR names while
// that path is short enough for messages to show a file in it whole (16
// bytes), and elsewhere in a short folder this user can write in.
TEST(ShortTemporaryDir, IsMadeUnderTheTemporaryFolderUnlessItsPathIsTooLong)
{
    const struct {
        QString folder;
        bool isShort;
    } cases[] = {
        {"/var/tmp/tt", true},
        {"/tmp", true},
        {"/var/tmp/abcdefg", true},
        {"/var/tmp/abcdefgh", false},
        {QString::fromUtf8("/var/tmp/\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), false},
        {"/home/user/.cache/tmp", false},
    };
    for (const auto& c : cases) {
        const QString base = TestSupport::ShortTemporaryBase(c.folder);
        if (c.isShort) {
            EXPECT_EQ(base, c.folder);
        } else if (base != c.folder) {
            EXPECT_LE(QFile::encodeName(base).size(), TestSupport::kShortBaseBytes) << base.toStdString();
            EXPECT_EQ(::access(QFile::encodeName(base).constData(), W_OK | X_OK), 0) << base.toStdString();
        }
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

constexpr char kReadOnlyTmp[] = "TESSALY_TEST_READ_ONLY_TMP";

// Run below with /tmp read-only and a long TMPDIR: a short folder is made,
// short, and a test program given it as its temporary folder takes it for
// the base of its own.
TEST(ShortTemporaryDir, WithTmpReadOnlyIsMadeWhereThisUserCanWrite)
{
    if (!qEnvironmentVariableIsSet(kReadOnlyTmp)) GTEST_SKIP() << "runs in the program started again";
    ASSERT_GT(QFile::encodeName(QDir::tempPath()).size(), TestSupport::kShortBaseBytes);
    ASSERT_NE(::access("/tmp", W_OK), 0);
    TestSupport::ShortTemporaryDir dir;
    ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    const QString base = QFileInfo(dir.path()).absolutePath();
    if (base != QDir::tempPath()) {
        EXPECT_LE(QFile::encodeName(base).size(), TestSupport::kShortBaseBytes);
    }
    QFile file(dir.filePath(QStringLiteral("f")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    QProcessEnvironment given;
    TestSupport::GiveTemporaryFolder(given, dir.path());
    EXPECT_EQ(given.value(QStringLiteral("TMPDIR")), dir.path());
    const auto restore = [](const char* name, const QByteArray& value) {
        return qScopeGuard([name, value] { value.isNull() ? qunsetenv(name) : qputenv(name, value); });
    };
    const auto temporaryKept = restore("TMPDIR", qgetenv("TMPDIR"));
    const auto baseKept = restore("TESSALY_TEST_SHORT_BASE", qgetenv("TESSALY_TEST_SHORT_BASE"));
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    qputenv("TESSALY_TEST_SHORT_BASE", QFile::encodeName(given.value(QStringLiteral("TESSALY_TEST_SHORT_BASE"))));
    TestSupport::ShortTemporaryDir inner;
    EXPECT_TRUE(inner.isValid()) << inner.errorString().toStdString();
    EXPECT_EQ(QFileInfo(inner.path()).absolutePath(), dir.path());
}

// A sandbox's machine, where TMPDIR is long and /tmp cannot be written (a
// mount namespace of its own, as root): the test above in this program
// started again there.
TEST(ShortTemporaryDir, IsMadeWhereTheTemporaryFolderIsLongAndTmpReadOnly)
{
    if (qEnvironmentVariableIsSet(kReadOnlyTmp)) GTEST_SKIP() << "the program started again";
    if (::geteuid() != 0) GTEST_SKIP() << "a mount namespace of its own needs root";
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QString temporary = own.filePath(QStringLiteral("a-temporary-folder-past-any-short-base"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.remove(QStringLiteral("TESSALY_TEST_SHORT_BASE"));
    environment.insert(QString::fromLatin1(kReadOnlyTmp), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // 99: no mount namespace or no read-only /tmp here. The bind takes the
    // file systems mounted below /tmp with it (a TMPDIR may be one of them),
    // and only /tmp itself is made read-only.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("{ mount --rbind /tmp /tmp && mount -o remount,ro,bind /tmp; } 2>/dev/null || exit 99; "
                                "exec \"$0\" \"$@\""),
                 QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                 QStringLiteral("--gtest_filter=ShortTemporaryDir.WithTmpReadOnlyIsMadeWhereThisUserCanWrite")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string said = child.readAll().toStdString();
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 99)
        GTEST_SKIP() << "no mount namespace with a read-only /tmp here: " << said;
    EXPECT_EQ(child.exitCode(), 0) << said;
    EXPECT_NE(said.find("[  PASSED  ] 1 test."), std::string::npos) << said;
}

// A text a script is written with is one word there, given back byte for
// byte by the shell, whatever it holds: the shell's own quotes, what it
// expands, blanks and line ends, letters beyond ASCII. Beside it, what the
// shell expands is still of the same word.
TEST(ShellWord, EveryTextIsOneWordTheShellGivesBackWhole)
{
    const char* const texts[] = {"",          "plain",    "a b\tc",   "it's",          "\"q\"",
                                 "'",         "''\\'",    "$HOME",    "`id` $(id)",    "a\\b\\",
                                 "line\nend", "é ü 日本", "*?[a]~#;", "-n first dash", "%s %%"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString given = QString::fromUtf8(text);
        for (const QByteArray& line : {"printf '%s|' " + TestSupport::ShellWord(given),
                                       "x=b; printf '%s|' " + TestSupport::ShellWord(given) + "\"$x\""}) {
            QProcess shell;
            shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromUtf8(line)});
            ASSERT_TRUE(shell.waitForFinished(60000));
            EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
            const QByteArray expected = QByteArray(text) + (line.endsWith("\"$x\"") ? "b|" : "|");
            EXPECT_EQ(shell.readAllStandardOutput(), expected) << line.toStdString();
        }
    }
}

} // namespace
