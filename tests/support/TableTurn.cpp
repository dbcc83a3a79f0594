/*
 * Works out one turn number per process and uses it to pick which cases of a large table a run
 * takes. The number comes from the environment variable, else the commit count, else the commit's
 * hash, else 0. TableSample numbers cases as its caller walks the table and asks Sampled about
 * each; SampleFault replays that walk over many table sizes to prove the choice even.
 */
#include "support/TableTurn.h"

#include "TableTurnCommit.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

namespace TestSupport {

std::size_t TableTurn()
{
    // Worked out at the first call and kept, so changing the variable later in the process has no
    // effect. Text that does not parse as a number, an unset variable included, falls through to
    // the next source.
    static const std::size_t turn = [] {
        bool given = false;
        const qulonglong set = qgetenv("TESSALY_TABLE_TURN").trimmed().toULongLong(&given);
        if (given) return std::size_t(set);
        bool counted = false;
        const qulonglong commits = QByteArray(TESSALY_TABLE_COMMITS).toULongLong(&counted);
        if (counted) return std::size_t(commits);
        // A shallow clone: the commit's first eight hexadecimal digits, as a number.
        bool read = false;
        const qulonglong commit = QByteArray(TESSALY_TABLE_COMMIT).left(8).toULongLong(&read, 16);
        return read ? std::size_t(commit) : std::size_t(0);
    }();
    return turn;
}

std::string TableTurnTrace()
{
    const std::string turn = std::to_string(TableTurn());
    return "table turn " + turn + " (TESSALY_TABLE_TURN=" + turn + " takes this sample again)";
}

bool Sampled(std::size_t index, std::size_t period, std::size_t turn)
{
    if (period <= 1) return true;
    // With period 3 and turn 1, cases 1, 3 and 8 are taken: case 8 is place 2 in block 2, and (2 +
    // 2) % 3 is 1.
    return (index % period + index / period % period) % period == turn % period;
}

TableSample::TableSample(std::size_t period, bool whole) : TableSample(period, whole, TableTurn()) {}

TableSample::TableSample(std::size_t period, bool whole, std::size_t turn) : mPeriod(period), mWhole(whole), mTurn(turn)
{
}

bool TableSample::Next()
{
    // The number advances for skipped cases too, so a table must call this once for every case, or
    // later cases shift.
    const bool taken = Takes(mCases++);
    mTaken += taken;
    return taken;
}

bool TableSample::Takes(std::size_t index) const
{
    return mWhole || Sampled(index, mPeriod, mTurn);
}

std::string SampleFault(std::size_t period)
{
    // Periods 0 and 1 take everything, so a single turn covers the table.
    const std::size_t turns = std::max<std::size_t>(period, 1);
    for (const std::size_t first : {std::size_t(0), TableTurn(), std::size_t(4294967291u)}) {
        for (std::size_t count = 0; count <= 3 * turns + 2; ++count) {
            const std::string table = "of " + std::to_string(count) + " cases, period " + std::to_string(period) +
                                      ", turns from " + std::to_string(first) + ": ";
            std::vector<std::size_t> times(count, 0);
            for (std::size_t k = 0; k < turns; ++k) {
                const std::size_t turn = first + k;
                TableSample sample(period, false, turn);
                for (std::size_t i = 0; i < count; ++i) times[i] += sample.Next();
                // The floor and ceiling of count / turns: 7 cases over 3 turns allow 2 or 3 each.
                const std::size_t least = count / turns, most = (count + turns - 1) / turns;
                if (sample.Cases() != count || sample.Taken() < least || sample.Taken() > most) {
                    return table + "turn " + std::to_string(turn) + " takes " + std::to_string(sample.Taken()) +
                           " cases";
                }
            }
            const auto wrong = std::find_if(times.begin(), times.end(), [](std::size_t t) { return t != 1; });
            if (wrong != times.end()) {
                return table + "case " + std::to_string(wrong - times.begin()) + " taken " + std::to_string(*wrong) +
                       " times";
            }
        }
    }
    return {};
}

} // namespace TestSupport
