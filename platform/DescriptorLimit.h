#pragma once
// The limit on open descriptors: raised at start to the most the system
// allows, refused in one line where too low to run, and shared out among the
// thread pools so that none starts a thread the limit cannot hold (each
// thread's event loop holds one descriptor, and the toolkit ends the process
// when it cannot have it).

#include <QString>

namespace Platform {

// The pools fitted to the limit.
enum class DescriptorPool {
    Shared,    // the toolkit's shared thread pool
    RowChecks, // the batch window's judging of rows
    Drawing,   // the batch run's drawing, each thread with the files it writes ahead
};

// The most descriptors a program that runs at all holds: the application
// (its instance and toolkit, one thread of the shared pool, a file) and the
// render tool (its toolkit and a file being written).
constexpr long long kApplicationDescriptors = 16;
constexpr long long kRenderToolDescriptors = 10;

// Raises the soft limit on open descriptors to the hard one. Called once at
// start, before any thread starts.
void RaiseDescriptorLimit();
// A program's start: raises the limit, and where even the raised one allows
// fewer descriptors than needed, says so in one line on standard error,
// naming the program, and answers false, before any file is touched.
bool RaiseDescriptorLimitFor(const char* program, long long needed);

// In a child about to run a program (a QProcess child modifier): puts back
// the soft limit this process had before it raised it, as the program would
// have it from a shell (a program may use select(), or close every
// descriptor up to the limit), or as many as select() takes (FD_SETSIZE)
// where that was fewer and the raised limit allows them. Only calls that are
// safe between fork and exec.
void RestoreDescriptorLimitInChild();

// The soft limit on open descriptors; -1 for none.
long long DescriptorLimit();
// The soft limit the programs this process starts run under; -1 for none.
long long ChildDescriptorLimit();

// Empty where limit (-1 for none) leaves the needed descriptors; else one
// line, without the program's name, saying so.
QString TooFewDescriptors(long long limit, long long needed);

// The threads of pool for a limit (-1 for none), with at most `ideal`: 0
// where the limit leaves the pool none, whose work then runs on the calling
// thread. The shared pool always has one.
int ThreadsForDescriptorLimit(DescriptorPool pool, long long limit, int ideal);
// As above for the current limit.
int ThreadsForPool(DescriptorPool pool, int ideal);

// Keeps the shared thread pool to its share of the limit. Called once,
// before any thread starts.
void FitThreadPoolToDescriptorLimit();

// Whether `count` more descriptors can be opened now.
bool DescriptorsFree(int count);

} // namespace Platform
