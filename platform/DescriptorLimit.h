#pragma once
// The shared thread pool fitted to the limit on open descriptors.

namespace Platform {

// Keeps the shared thread pool to the threads that the descriptors left over
// by the limit on open descriptors can hold, where that limit is low (each
// thread's event loop holds one, and the toolkit ends the process when it
// cannot have it). Called once, before any thread starts.
void FitThreadPoolToDescriptorLimit();

// The pool's threads for a limit of descriptors, with at most `ideal` threads.
int ThreadsForDescriptorLimit(long long limit, int ideal);

} // namespace Platform
