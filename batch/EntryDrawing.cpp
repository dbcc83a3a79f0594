/*
 * Draws and encodes batch entries on a thread pool ahead of the thread that writes them. The owner
 * thread queues entries with Add, fetches one with Take and calls Wait before reading its results.
 * Draw runs on the pool and publishes its results under mMutex, while the queue itself has no lock
 * because just the owner thread touches it. Failures travel as a flag in Drawn, never as an
 * exception out of a job.
 */
#include "batch/EntryDrawing.h"

#include "platform/DescriptorLimit.h"

#include <QThread>
#include <algorithm>
#include <exception>
#include <utility>

namespace BarcodeVantrel {

EntryDrawing::EntryDrawing(OutputFormats format, int threads, std::shared_ptr<const RunFolder> folder)
    : mFormat(format), mFolder(std::move(folder)), mMostInFlight(std::size_t(std::max(1, threads)) * 4)
{
    mPool.setMaxThreadCount(std::max(1, threads));
}

EntryDrawing::~EntryDrawing()
{
    // Needed although QThreadPool's destructor waits too: mMutex and mDone are declared after
    // mPool and so are destroyed first, while a running job still uses them.
    Finish();
}

int EntryDrawing::ThreadsToUse()
{
    // Four threads are left to the rest of the program before the descriptor limit is applied: 16
    // ideal threads ask for 8, 6 ask for 2, and 2 ask for 1.
    return Platform::ThreadsForPool(Platform::DescriptorPool::Drawing,
                                    std::clamp(QThread::idealThreadCount() - 4, 1, 8));
}

void EntryDrawing::Add(std::shared_ptr<VantrelValue> entry, std::shared_ptr<ArtisticLayer> copy)
{
    auto drawn = std::make_shared<Drawn>();
    drawn->entry = std::move(entry);
    drawn->copy = std::move(copy);
    mInFlight.push_back(drawn);
    if (!drawn->copy) {
        // Set without the lock, as no job is started that could share this entry.
        drawn->done = true;
        return;
    }
    // The job holds its own reference to drawn, so the entry may leave the queue while it is still
    // being drawn.
    mPool.start([this, drawn] { Draw(drawn); });
}

void EntryDrawing::Draw(const std::shared_ptr<Drawn>& drawn)
{
    LayerDrawing drawing;
    QByteArray bytes;
    UnnamedBytes file;
    bool failed = false;
    if (mAbandoned) {
        failed = true;
    } else {
        try {
            drawing = DrawingOf(*drawn->copy);
            bytes = FileBytes(drawn->copy, mFormat);
            // A PDF's bytes are converted before they are written.
            if (mFolder && mFormat != OutputFormats::PDF) file = WriteUnnamed(*mFolder, bytes);
        } catch (...) {
            // Drawn again by the writer, which meets the failure in its turn.
            failed = true;
        }
    }
    // The lock is taken after the slow work, for the moves alone. Setting done under it keeps Wait
    // from missing the wake-up, and notify_all is used because all entries share one condition.
    const std::lock_guard<std::mutex> lock(mMutex);
    drawn->drawing = std::move(drawing);
    drawn->bytes = std::move(bytes);
    drawn->file = std::move(file);
    drawn->failed = failed;
    drawn->done = true;
    mDone.notify_all();
}

std::shared_ptr<EntryDrawing::Drawn> EntryDrawing::Take(const VantrelValue* entry)
{
    const auto queued = std::find_if(mInFlight.begin(), mInFlight.end(),
                                     [entry](const std::shared_ptr<Drawn>& d) { return d->entry.get() == entry; });
    if (queued == mInFlight.end()) {
        // Out of step with the list: drawn afresh from the next entry on.
        mInFlight.clear();
        return nullptr;
    }
    std::shared_ptr<Drawn> drawn = *queued;
    // Entries before the taken one go too: with A, B and C queued, taking B leaves C.
    mInFlight.erase(mInFlight.begin(), queued + 1);
    return drawn;
}

void EntryDrawing::Wait(Drawn& drawn)
{
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [&] { return drawn.done; });
}

void EntryDrawing::Finish()
{
    // Queued jobs still run, but see the flag and mark their entry failed without drawing, so the
    // wait below is for drawings already begun. The flag is cleared afterwards so that new entries
    // can be added.
    mAbandoned = true;
    mInFlight.clear();
    mPool.waitForDone();
    mAbandoned = false;
}

} // namespace BarcodeVantrel
