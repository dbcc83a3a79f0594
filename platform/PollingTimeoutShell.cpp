#include "platform/PollingTimeoutShell.h"

#include "platform/DescriptorLimit.h"
#include "platform/ProcessSignals.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace Platform {

namespace {

// The file program names, found as the start would find it: a name with a
// slash as it stands, another in the folders of the program's PATH; empty
// where that is no executable file.
QString ProgramFile(const QString& program, const QProcessEnvironment& environment)
{
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? program : QString();
    }
    const QString pathName = QStringLiteral("PATH");
    const bool own = environment.contains(pathName);
    if (!own && !qEnvironmentVariableIsSet("PATH")) return QStandardPaths::findExecutable(program);
    const QStringList folders =
        (own ? environment.value(pathName) : qEnvironmentVariable("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return folders.isEmpty() ? QString() : QStandardPaths::findExecutable(program, folders);
}

} // namespace

PollingTimeoutShell::PollingTimeoutShell() = default;

PollingTimeoutShell::~PollingTimeoutShell()
{
    Close();
}

bool PollingTimeoutShell::IsRunning() const
{
    return mProcess && mProcess->state() != QProcess::NotRunning;
}

void PollingTimeoutShell::Start(const QString& program, const QStringList& arguments)
{
    mExitCode = -1;
    mEndingSignal = 0;
    // A program that is not there is not started: a start that fails at its
    // exec keeps one of the toolkit's descriptors open for good (Qt 6.4), one
    // more each time, which the fewest descriptors the application runs with
    // cannot spare.
    if (ProgramFile(program, mEnvironment).isEmpty()) {
        mProcess.reset();
        mFailedToStart = true;
        return;
    }
    mProcess = std::make_unique<QProcess>();
    mProcess->setProcessChannelMode(QProcess::MergedChannels);
    mProcess->setInputChannelMode(QProcess::ForwardedInputChannel);
    // A group of its own, so that stopping it reaches whatever it started.
    mProcess->setChildProcessModifier([] {
        ::setpgid(0, 0);
        RestoreDefaultSignalsInChild();
        RestoreDescriptorLimitInChild();
    });
    if (!mEnvironment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(mEnvironment);
        mProcess->setProcessEnvironment(environment);
    }
    mProcess->start(program, arguments, QIODevice::ReadOnly);
    mFailedToStart = !mProcess->waitForStarted(-1);
}

void PollingTimeoutShell::Collect()
{
    if (!mProcess) return;
    // A plain start's output is not the polled run's: Result keeps what that run left.
    const QByteArray output = mProcess->readAll();
    if (mPolled) mResult.append(output);
}

void PollingTimeoutShell::Finish()
{
    Collect();
    mEndingSignal = 0;
    if (mProcess && mProcess->state() == QProcess::NotRunning && mProcess->error() != QProcess::FailedToStart) {
        const bool exited = mProcess->exitStatus() == QProcess::NormalExit;
        mExitCode = exited ? mProcess->exitCode() : -1;
        // QProcess gives a program's ending signal as its exit code.
        if (!exited) mEndingSignal = mProcess->exitCode();
    } else {
        mExitCode = -1;
    }
}

void PollingTimeoutShell::Close()
{
    if (!IsRunning()) return;
    const qint64 pid = mProcess->processId();
    if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
    mProcess->kill();
    mProcess->waitForFinished(5000);
    Finish();
}

void PollingTimeoutShell::Poll()
{
    if (!mProcess) return;
    mProcess->waitForFinished(10);
    Collect();
}

void PollingTimeoutShell::Execute(const QString& program, const QStringList& arguments)
{
    if (mTimeOut <= 0 || (mExecuteMode != Synchronous && mExecuteMode != Asynchronous)) {
        mPolled = false;
        Start(program, arguments);
        if (mExecuteMode == Synchronous) {
            if (mProcess) mProcess->waitForFinished(-1);
            Finish();
        }
        return;
    }
    if (IsRunning()) Close();
    mPolled = true;
    mDidTimeout = false;
    mResult.clear();
    QElapsedTimer clock;
    clock.start();
    Start(program, arguments);
    for (;;) {
        if (!IsRunning()) break;
        if (clock.elapsed() >= mTimeOut) {
            Close();
            mDidTimeout = true;
            break;
        }
        Poll();
    }
    Finish();
}

// ---- Command lookup ----

namespace {

struct SearchState {
    QStringList path;
    bool useCache = false;
    QHash<QString, QString> cache;
    std::unique_ptr<PollingTimeoutShell> which;
};

SearchState& State()
{
    static SearchState state;
    return state;
}

} // namespace

QStringList& MacCommandPathSearch::Path()
{
    return State().path;
}

bool MacCommandPathSearch::UseCache()
{
    return State().useCache;
}

void MacCommandPathSearch::SetUseCache(bool value)
{
    if (State().useCache == value) return;
    State().useCache = value;
    State().cache.clear();
}

void MacCommandPathSearch::ClearCache()
{
    State().cache.clear();
}

QString MacCommandPathSearch::Lookup(const QString& name)
{
    if (name.isEmpty()) return {};
    try {
        SearchState& state = State();
        if (!state.which) {
            auto shell = std::make_unique<PollingTimeoutShell>();
            shell->SetExecuteMode(PollingTimeoutShell::Synchronous);
            shell->SetTimeOut(500);
            state.which = std::move(shell);
        }
        if (state.useCache) {
            const auto found = state.cache.constFind(name);
            if (found != state.cache.constEnd()) return found.value();
        }
        QString answer = PathLookup(name);
        if (answer.isEmpty()) answer = WhichCommand(name);
        if (state.useCache) state.cache.insert(name, answer);
        return answer;
    } catch (const std::exception&) {
        return {};
    }
}

QString MacCommandPathSearch::PathLookup(const QString& name)
{
    // A name is a single file name, never a path of its own.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String("..")) return {};
    const QStringList& path = Path();
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QFileInfo folder(path[i]);
        if (!folder.exists() || !folder.isDir()) continue;
        const QFileInfo child(QDir(path[i]).filePath(name));
        if (child.exists() && !child.isDir()) return child.absoluteFilePath();
    }
    return {};
}

QString MacCommandPathSearch::WhichCommand(const QString& name)
{
    try {
        PollingTimeoutShell& shell = *State().which;
        shell.Execute(QStringLiteral("which"), {name});
        if (shell.DidTimeout() || shell.ExitCode() != 0) return {};
        const QStringList lines =
            QString::fromLocal8Bit(shell.Result()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        const QString candidate = lines.isEmpty() ? QString() : lines.first();
        if (candidate.startsWith(QLatin1Char('/')) && candidate.section(QLatin1Char('/'), -1) == name) {
            return candidate;
        }
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace Platform
