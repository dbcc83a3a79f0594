#include "batch/RowJudging.h"

#include "platform/DescriptorLimit.h"
#include "platform/Errors.h"

#include <QThread>

#include <chrono>
#include <limits>

namespace BarcodeVantrel {

namespace {

// Rows to a job: enough that queuing costs nothing beside judging, few
// enough that a short list still spreads over the threads.
constexpr std::size_t kRowsPerJob = 32;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

} // namespace

RowJudging::RowJudging(int threads) : mRefusedRow(kNone)
{
    // Beside the main thread, which reads the rows and answers the window;
    // none where the limit on open descriptors leaves the checks no thread.
    if (threads <= 0) {
        threads =
            Platform::ThreadsForPool(Platform::DescriptorPool::RowChecks, std::max(1, QThread::idealThreadCount() - 1));
    }
    mOnCallingThread = threads <= 0;
    mPool.setMaxThreadCount(std::max(threads, 1));
}

RowJudging::~RowJudging()
{
    Abandon();
    mPool.waitForDone();
}

void RowJudging::Add(std::size_t row, EditorBatch::RowJudgement judgement)
{
    if (!judgement) return;
    // On the calling thread a row to a job, so that a caller that reads the
    // clock between rows keeps its slices.
    const std::size_t rowsPerJob = mOnCallingThread ? 1 : kRowsPerJob;
    if (!mPending) {
        mPending = std::make_shared<Job>();
        mPending->first = row;
        mPending->rows.reserve(rowsPerJob);
    }
    mPending->rows.emplace_back(row, std::move(judgement));
    if (mPending->rows.size() >= rowsPerJob) Flush();
}

void RowJudging::Flush()
{
    LetGoOfFinished();
    if (!mPending) return;
    std::shared_ptr<Job> job = std::move(mPending);
    mPending.reset();
    std::size_t index = 0;
    {
        const std::lock_guard lock(mMutex);
        index = mFirsts.size();
        mFirsts.push_back(job->first);
        mDone.push_back(0);
        if (!job->rows.empty()) mQueuedEnd = job->rows.back().first + 1;
    }
    if (mOnCallingThread) {
        Run(job, index);
        return;
    }
    mPool.start([this, job = std::move(job), index] { Run(job, index); });
}

void RowJudging::Run(const std::shared_ptr<Job>& job, std::size_t index)
{
    for (auto& [row, judgement] : job->rows) {
        if (mAbandoned || row > mRefusedRow) break;
        std::optional<QString> refused;
        bool document = false;
        try {
            judgement();
        } catch (const EditorBatch::DocumentRefused& refusal) {
            refused = refusal.Message();
            document = true;
        } catch (const Platform::InvalidArgumentException& refusal) {
            refused = refusal.Message();
        } catch (...) {
            // Refused without words: the run would fail at this row too.
            refused = QString();
        }
        if (refused) {
            const std::lock_guard lock(mMutex);
            if (!mRefusal || row < mRefusal->row) {
                mRefusal = Refusal{row, *refused, document};
                mRefusedRow = row;
            }
            break;
        }
    }
    {
        const std::lock_guard lock(mMutex);
        mDone[index] = 1;
        while (mDonePrefix < mDone.size() && mDone[mDonePrefix]) ++mDonePrefix;
        mFinished.push_back(job);
    }
    mJudged.notify_all();
}

void RowJudging::LetGoOfFinished()
{
    std::vector<std::shared_ptr<Job>> finished;
    {
        const std::lock_guard lock(mMutex);
        finished.swap(mFinished);
    }
    // The judgements, made on this thread, go on it: freed on the judging
    // threads, each would wait on this thread's allocator.
    finished.clear();
}

bool RowJudging::JudgedBefore(std::size_t end) const
{
    const std::size_t limit = mRefusal ? std::min(end, mRefusal->row) : end;
    return mDonePrefix >= mFirsts.size() || mFirsts[mDonePrefix] >= limit;
}

bool RowJudging::WaitFor(std::size_t end, int ms)
{
    Flush();
    std::unique_lock lock(mMutex);
    return mJudged.wait_for(lock, std::chrono::milliseconds(ms), [&] { return JudgedBefore(end); });
}

std::optional<RowJudging::Refusal> RowJudging::FirstRefusal() const
{
    const std::lock_guard lock(mMutex);
    return mRefusal;
}

std::size_t RowJudging::JudgedPrefix() const
{
    const std::lock_guard lock(mMutex);
    return mDonePrefix < mFirsts.size() ? mFirsts[mDonePrefix] : mQueuedEnd;
}

void RowJudging::Abandon()
{
    mAbandoned = true;
    mPending.reset();
}

} // namespace BarcodeVantrel
