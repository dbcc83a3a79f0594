#pragma once
// The engine's start-up.

namespace Zephral {

// Rebuilds the font catalogue, starts loading the GS1 application identifier
// table on a pool thread, then loads the built-in symbologies, their
// collections and their types, in that order.
// A failure of a step ends it and passes on; the tables catch their own.
void Initialize();

} // namespace Zephral
