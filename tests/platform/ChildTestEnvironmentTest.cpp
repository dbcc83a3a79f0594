#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr char kChild[] = "TESSALY_CHILD_OF_A_SHARDED_RUN";

// Runs only in the process the next test starts.
TEST(ChildTestEnvironment, RunsInTheChild)
{
    if (!qEnvironmentVariableIsSet(kChild)) GTEST_SKIP() << "runs in a process of its own";
}

// A test that runs this program again for one test, from a run sharded as a
// parallel runner shards it, writing a report and in colour, has that test
// run in the child, whichever shard this run takes, the child's result in
// plain words, and the child writes no report in this run's place.
TEST(ChildTestEnvironment, AChildOfAShardedRunRunsTheTestItNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString report = dir.filePath(QStringLiteral("report.xml"));
    const struct {
        const char* name;
        QByteArray value;
    } given[] = {
        {"GTEST_TOTAL_SHARDS", "3"},
        {"GTEST_SHARD_INDEX", "2"},
        {"GTEST_SHARD_STATUS_FILE", QFile::encodeName(dir.filePath(QStringLiteral("status")))},
        {"GTEST_OUTPUT", "xml:" + QFile::encodeName(report)},
        {"GTEST_COLOR", "yes"},
    };
    // Set here only for the child's start (this run read them as it began),
    // and as they were after.
    std::vector<std::optional<QByteArray>> before;
    const auto restore = qScopeGuard([&] {
        for (std::size_t i = 0; i < before.size(); ++i)
            before[i] ? qputenv(given[i].name, *before[i]) : qunsetenv(given[i].name);
    });
    for (const auto& variable : given) {
        before.push_back(qEnvironmentVariableIsSet(variable.name) ? std::optional(qgetenv(variable.name))
                                                                  : std::nullopt);
        ASSERT_TRUE(qputenv(variable.name, variable.value));
    }
    QProcess child;
    QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
    environment.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ChildTestEnvironment.RunsInTheChild")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(report)) << "the child wrote this run's report";
}

} // namespace
