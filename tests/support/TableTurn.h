#pragma once
// The turn of the sampled tables: the regular run of a large table takes a
// sample of its cases that turns with the commit built, so that CI runs
// every case over a few commits while each run takes as long as before. The
// turn is the number of commits on the commit's first-parent line (written
// at each build), so that each commit turns it by one; in a shallow clone
// the commit's hash read as a number; 0 where the source is no git checkout.
// TESSALY_TABLE_TURN, when set, is the turn, to take a sample again or each
// in turn. Each table's own switch still runs it whole.
//
// A table numbers its cases from 0 in an order that does not depend on the
// turn and takes those TableSample takes: of every `period` cases one after
// another exactly one, which one turning with the turn, so that any `period`
// turns one after another take every case of the table once, and each run
// about one in `period` of them.

#include <cstddef>
#include <string>

namespace TestSupport {

// The same in every call of a run.
std::size_t TableTurn();
// The turn, and how to take its sample again, for a table's trace.
std::string TableTurnTrace();

// Whether the sample of that turn takes the case of that number: in the
// block of `period` cases it stands in (index / period), the one at the
// turn's place, moved by one from block to block so that a table whose
// inner loop runs `period` times takes each of its rows in turn. Every case
// where period is 0 or 1.
bool Sampled(std::size_t index, std::size_t period, std::size_t turn);

// A table's cases numbered as it meets them, and the sample it takes.
class TableSample {
public:
    // The sample of this run's turn; every case where whole.
    explicit TableSample(std::size_t period, bool whole = false);
    TableSample(std::size_t period, bool whole, std::size_t turn);

    // Numbers the next case of the table: whether this run takes it.
    bool Next();
    // Whether this run takes the case of that number.
    bool Takes(std::size_t index) const;
    std::size_t Period() const { return mPeriod; }
    // The cases numbered so far, and of them those taken.
    std::size_t Cases() const { return mCases; }
    std::size_t Taken() const { return mTaken; }

private:
    std::size_t mPeriod;
    bool mWhole;
    std::size_t mTurn;
    std::size_t mCases = 0;
    std::size_t mTaken = 0;
};

// What is wrong with the samples of `period` turns one after another, from
// each of a few first turns (0, this run's, a large one), over tables of
// every size up to a few periods (past which a table is whole blocks and
// what they leave): a case taken other than once, or a turn taking other
// than about one case in `period`. Empty where nothing is; for each table's
// test of its own period.
std::string SampleFault(std::size_t period);

} // namespace TestSupport
