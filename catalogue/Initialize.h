#pragma once
// The engine's start-up.

namespace Zephral {

// Rebuilds the font catalogue, then loads the GS1 application identifier
// table, the symbologies, their collections and their types, in that order.
// A failure of a step ends it and passes on; the tables catch their own.
void Initialize();

} // namespace Zephral
