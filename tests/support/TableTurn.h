#pragma once
// The turn of the sampled tables: the regular run of a large table takes a
// sample of its cases that turns with the commit built, so that CI runs
// every case over a few commits while each run takes as long as before. The
// turn is the commit's hash read as a number (written at each build; 0 where
// the source is no git checkout), or TESSALY_TABLE_TURN when it is set, to
// take a sample again or each in turn. Each table's own switch still runs it
// whole.

#include <cstddef>
#include <string>

namespace TestSupport {

// The same in every call of a run. Below 720720, a multiple of every number
// from 1 to 16, so that a sample of period up to 16 turns as the hash does.
std::size_t TableTurn();
// The turn, and how to take its sample again, for a table's trace.
std::string TableTurnTrace();

} // namespace TestSupport
