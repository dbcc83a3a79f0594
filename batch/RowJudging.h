#pragma once
// The tool's judgements of a value list's rows (EditorBatch::RowJudgement),
// run over the machine's cores while the main thread reads the list and asks
// for the folder: the rows are queued in list order, a few dozen to a job,
// and the refused row told is the first of the list, whichever thread judged
// it first. A row after one known refused is not judged.

#include "editor/BatchRowJudgement.h"

#include <QString>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace BarcodeVantrel {

class RowJudging {
public:
    struct Refusal {
        std::size_t row = 0;   // the place given with its judgement
        QString reason;        // the tool's words; empty for a refusal without words
        bool document = false; // the document's refusal, which the row leaves standing
    };

    // threads: how many judge at once; 0 for the machine's cores but one, as
    // many as the limit on open descriptors leaves, and where it leaves none
    // each row is judged on the calling thread as it is added.
    explicit RowJudging(int threads = 0);
    // Drops the rows not judged and waits for the threads.
    ~RowJudging();
    RowJudging(const RowJudging&) = delete;
    RowJudging& operator=(const RowJudging&) = delete;

    // Main thread. Adds the judgement of the row at its place, places given
    // in increasing order; rows are queued a job at a time.
    void Add(std::size_t row, EditorBatch::RowJudgement judgement);
    // Queues the rows added and not yet queued.
    void Flush();
    // Waits at most ms milliseconds until every row added before place end
    // is judged, or the rows before a refused one before it; true once they
    // are. Queues the rows not yet queued first.
    bool WaitFor(std::size_t end, int ms);
    // The first row refused of those before the end WaitFor was last true of.
    std::optional<Refusal> FirstRefusal() const;
    // The place of the first row queued and not yet judged, or the end of
    // those queued: how far the judging has come, from the first row on.
    std::size_t JudgedPrefix() const;
    // Drops the rows not yet judged.
    void Abandon();

private:
    struct Job {
        std::size_t first = 0;
        std::vector<std::pair<std::size_t, EditorBatch::RowJudgement>> rows;
    };
    void Run(const std::shared_ptr<Job>& job, std::size_t index);
    // Main thread. Lets go of the jobs judged, their rows' settings with them.
    void LetGoOfFinished();
    bool JudgedBefore(std::size_t end) const; // mMutex held

    QThreadPool mPool;
    bool mOnCallingThread = false;
    std::shared_ptr<Job> mPending;
    std::atomic<bool> mAbandoned{false};
    // The first row refused so far; SIZE_MAX for none.
    std::atomic<std::size_t> mRefusedRow;
    mutable std::mutex mMutex;
    std::condition_variable mJudged;
    std::vector<std::size_t> mFirsts; // each queued job's first row
    std::vector<char> mDone;          // whether each queued job is done
    std::size_t mDonePrefix = 0;      // the jobs done from the first on
    std::size_t mQueuedEnd = 0;       // the place after the last row queued
    std::optional<Refusal> mRefusal;
    // The jobs judged, let go of on the main thread (LetGoOfFinished).
    std::vector<std::shared_ptr<Job>> mFinished;
};

} // namespace BarcodeVantrel
