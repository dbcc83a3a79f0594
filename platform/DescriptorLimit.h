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

// What the application holds at once, each counted where the pools' share is
// judged (DescriptorLimit.cpp). Measured on the release build under Xvfb with
// xcb, at limits of 18 to 1024: at rest with one thread of the shared pool, 17
// open; with an editor and the file dialog open, 19, and 21 at the dialog's
// first drawing; at 16 the welcome and at 18 the dialog never drew (the
// toolkit's wait for a reply that brings a descriptor).
// Besides the pools' threads: the standard streams, the instance's lock,
// socket, watch and the table of mounts it watches, the toolkit's (the display's connection and its reader,
// the bus's connection and thread, an icon cache, the signal pipe) and the
// event loops of the main and the instance's threads.
constexpr long long kHeldDescriptors = 17;
// The later launches' connections the instance holds at once at the least
// (its receiver's places for their messages); it takes up to a quarter of the
// limit.
constexpr long long kLaunchDescriptors = 8;
// The file dialog's (its folder watch, the thread that reads folders, and the
// two the display hands over as it draws) and a write's: the file, its
// folder's lock, and the PDF converter's pipes and process; a preferences
// save is one write.
constexpr long long kDialogDescriptors = 4;
constexpr long long kWriteDescriptors = 8;
// The xdg-open programs that open addresses (DesktopApplications.cpp): none
// while they run, each watched by its process id however many run; two, the
// pipe that tells whether its program ran, while one starts; four are kept
// for them.
constexpr long long kOpenerDescriptors = 4;

// The later launches' connections the instance holds at once under limit.
constexpr long long LaunchDescriptors(long long limit)
{
    return limit / 4 > kLaunchDescriptors ? limit / 4 : kLaunchDescriptors;
}

// The descriptors the pools may share under limit (-1 for none): what is left
// once everything above is counted, the launches at their share of it.
constexpr long long SpareDescriptors(long long limit)
{
    return limit - kHeldDescriptors - LaunchDescriptors(limit) - kDialogDescriptors - kWriteDescriptors -
           kOpenerDescriptors;
}

// The fewest descriptors the application runs with: all it holds at once,
// the launches at their share of it, and one more for a batch row's write on
// the calling thread (no pool threads), so that at it every action works.
constexpr long long FewestApplicationDescriptors()
{
    long long limit = 1;
    while (SpareDescriptors(limit) < 1) ++limit;
    return limit;
}
constexpr long long kApplicationDescriptors = FewestApplicationDescriptors();
static_assert(kApplicationDescriptors == 45, "the README gives the fewest open files the application needs");
// The render tool's: its toolkit, its work folder and the file being written
// (10 for PNG, EPS and BMP), the TIFF writer's (13), and a PDF's conversion
// folder with the converter's pipes (14), measured on the release build.
constexpr long long kRenderToolDescriptors = 14;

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
