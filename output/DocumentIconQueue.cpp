#include "output/DocumentIconQueue.h"

#include "output/BarcodeOutput.h"

#include <QStringList>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace BarcodeOutput {

namespace {

class Queue {
public:
    Queue()
    {
        const int threads = std::clamp(QThread::idealThreadCount() - 4, 1, 8);
        // Room for a batch to write on while its icons are drawn behind it,
        // rather than waiting at each file for a thread to take the last.
        mMostWaiting = std::size_t(threads) * 16;
        for (int i = 0; i < threads; ++i) mThreads.emplace_back([this] { Work(); });
    }

    ~Queue()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mEnding = true;
        }
        mWork.notify_all();
        for (std::thread& thread : mThreads) thread.join();
    }

    void Post(const QString& key, std::function<void()> job)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mRoom.wait(lock, [&] { return mJobs.size() < mMostWaiting && !mKeys.contains(key); });
        mKeys.append(key);
        mJobs.emplace_back(key, std::move(job));
        // A worker that is busy takes the next job when it is done: another is
        // woken only when the jobs waiting outnumber the busy ones.
        const bool wake = mJobs.size() > mBusy;
        lock.unlock();
        if (wake) mWork.notify_one();
    }

private:
    // Runs jobs until the queue is ending and empty.
    void Work()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            mWork.wait(lock, [&] { return mEnding || !mJobs.empty(); });
            if (mJobs.empty()) return;
            auto [key, job] = std::move(mJobs.front());
            mJobs.pop_front();
            ++mBusy;
            lock.unlock();
            mRoom.notify_one();
            try {
                job();
            } catch (...) {
                // A thumbnail can always be made again; the file is written.
            }
            job = nullptr;
            lock.lock();
            --mBusy;
            mKeys.removeOne(key);
            lock.unlock();
            mRoom.notify_one();
            lock.lock();
        }
    }

    std::mutex mMutex;
    // Workers wait for jobs; the one poster (Post is called under the queue's
    // lock) waits for room and for its file's earlier job.
    std::condition_variable mWork;
    std::condition_variable mRoom;
    std::deque<std::pair<QString, std::function<void()>>> mJobs;
    // Keys of the jobs waiting or running.
    QStringList mKeys;
    std::size_t mMostWaiting = 2;
    // Workers running a job.
    std::size_t mBusy = 0;
    bool mEnding = false;
    std::vector<std::thread> mThreads;
};

std::mutex gQueueLock;
Queue* gQueue = nullptr;

} // namespace

DeferredDocumentIcons::DeferredDocumentIcons()
{
    const std::lock_guard<std::mutex> lock(gQueueLock);
    if (gQueue) return; // the one living already serves
    gQueue = new Queue;
    mOwnsQueue = true;
}

DeferredDocumentIcons::~DeferredDocumentIcons()
{
    if (!mOwnsQueue) return;
    Queue* queue = nullptr;
    {
        const std::lock_guard<std::mutex> lock(gQueueLock);
        std::swap(queue, gQueue);
    }
    delete queue; // waits for the jobs
}

bool DocumentIconsDeferred()
{
    const std::lock_guard<std::mutex> lock(gQueueLock);
    return gQueue != nullptr;
}

namespace DocumentIconQueue {

bool Post(const QString& key, std::function<void()> job)
{
    const std::lock_guard<std::mutex> lock(gQueueLock);
    if (!gQueue) return false;
    gQueue->Post(key, std::move(job));
    return true;
}

} // namespace DocumentIconQueue

} // namespace BarcodeOutput
