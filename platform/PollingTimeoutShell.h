#pragma once
// Runs one outside program with a deadline. The program is started directly
// with an argument vector (no shell, no command string), in a process group of
// its own so that a program stopped at the deadline takes its children with it,
// and with SIGXFSZ and SIGPIPE at their defaults even where this process
// ignores them, as a shell starts a program. Its standard output and error are
// collected together in Result.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace Platform {

class PollingTimeoutShell {
public:
    enum ExecuteModes : std::int64_t { Synchronous = 0, Asynchronous = 1, Interactive = 2 };

    PollingTimeoutShell();
    virtual ~PollingTimeoutShell();
    PollingTimeoutShell(const PollingTimeoutShell&) = delete;
    PollingTimeoutShell& operator=(const PollingTimeoutShell&) = delete;

    // Milliseconds; a positive value with mode 0 or 1 makes Execute wait for the
    // program, up to that long, and stop it at the deadline.
    std::int64_t TimeOut() const { return mTimeOut; }
    void SetTimeOut(std::int64_t milliseconds) { mTimeOut = milliseconds; }
    std::int64_t ExecuteMode() const { return mExecuteMode; }
    void SetExecuteMode(std::int64_t mode) { mExecuteMode = mode; }
    // Variables set for the program on top of this process's environment
    // ("NAME" to its value); none unless set.
    const QProcessEnvironment& Environment() const { return mEnvironment; }
    void SetEnvironment(const QString& name, const QString& value) { mEnvironment.insert(name, value); }

    // Runs program with arguments. With no positive time-out, or mode 2, the
    // program is only started (mode 0 then waits for it without a deadline).
    // A program that cannot be started leaves ExitCode at -1. Only a polled run
    // changes DidTimeout and Result: a plain start leaves them as the last
    // polled run left them.
    virtual void Execute(const QString& program, const QStringList& arguments);

    // True when the last polled run was stopped at its deadline.
    bool DidTimeout() const { return mDidTimeout; }
    // What the program wrote during the last polled run.
    const QByteArray& Result() const { return mResult; }
    // Exit status of the program that ended last; -1 when it did not exit
    // normally or could not be started.
    std::int64_t ExitCode() const { return mExitCode; }
    // The signal that ended the program that ended last; 0 when it exited.
    int EndingSignal() const { return mEndingSignal; }
    // True when the last program could not be started.
    bool FailedToStart() const { return mFailedToStart; }
    bool IsRunning() const;
    // Stops the running program and its process group.
    void Close();
    // Takes what has arrived and notices the program's end.
    void Poll();

private:
    void Start(const QString& program, const QStringList& arguments);
    void Collect();
    void Finish();

    std::unique_ptr<QProcess> mProcess;
    std::int64_t mTimeOut = 0;
    std::int64_t mExecuteMode = Synchronous;
    QProcessEnvironment mEnvironment;
    std::int64_t mExitCode = 0;
    int mEndingSignal = 0;
    bool mDidTimeout = false;
    bool mFailedToStart = false;
    QByteArray mResult;
    // The program running, or ended last, was started by a polled run.
    bool mPolled = false;
};

// Finds outside programs: first in the folders of Path, in order, then by
// asking "which" (half a second at most). Answers are plain absolute paths,
// for use as the program of an argument vector.
class MacCommandPathSearch {
public:
    // Searched first to last; the callers add to it in place.
    static QStringList& Path();
    // The program's absolute path, or empty text. Never raises.
    static QString Lookup(const QString& name);
    static bool HasCommand(const QString& name) { return !Lookup(name).isEmpty(); }
    // The cache of answers is off unless switched on; switching empties it.
    static bool UseCache();
    static void SetUseCache(bool value);
    static void ClearCache();

private:
    static QString PathLookup(const QString& name);
    static QString WhichCommand(const QString& name);
};

} // namespace Platform
