#pragma once
// The drawing threads of a batch run: each entry's file is drawn and encoded
// on a copy of the owner's artwork of its own, a few entries ahead of the
// main thread, which names the files in entry order. A drawing touches only
// its copy and, where the run's folder takes unnamed files, an unnamed file
// of its own there that holds its bytes: it names no file and calls no
// handler, so an entry that is never written leaves nothing behind. The
// written files' icons are drawn from the same copies, beside the run.

#include "batch/LayerCopy.h"
#include "batch/VantrelValue.h"
#include "batch/Writers.h"

#include <QByteArray>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace BarcodeVantrel {

class EntryDrawing {
public:
    // One entry's file as drawn ahead: valid once Wait has returned.
    struct Drawn {
        std::shared_ptr<VantrelValue> entry;
        std::shared_ptr<ArtisticLayer> copy; // none when the entry could not be set up
        LayerDrawing drawing;                // what the copy draws
        QByteArray bytes;                    // the file's content; empty when it gives none or failed
        UnnamedBytes file;                   // the content written ahead, when it could be
        bool failed = false;                 // the drawing raised a failure
        bool done = false;
    };

    // threads: how many draw at most; the entries in flight are a few per
    // thread. The bytes of a format written as they are drawn go ahead into
    // the folder, when given (see UnnamedBytes); it outlives the drawings.
    EntryDrawing(OutputFormats format, int threads, std::shared_ptr<const RunFolder> folder = nullptr);
    // Drops the drawings not started and waits for every job.
    ~EntryDrawing();
    EntryDrawing(const EntryDrawing&) = delete;
    EntryDrawing& operator=(const EntryDrawing&) = delete;

    // The threads a run uses on this machine, beside the main thread and the
    // icons', within the limit on open descriptors: 0 where it leaves none,
    // and the run's writer then draws each entry itself.
    static int ThreadsToUse();

    OutputFormats Format() const { return mFormat; }
    // Entries queued and not yet taken, and how many may be.
    std::size_t InFlight() const { return mInFlight.size(); }
    std::size_t MostInFlight() const { return mMostInFlight; }

    // Queues the entry's drawing on copy (set up for it on the calling thread;
    // none when that failed, and the entry is then drawn by its writer).
    void Add(std::shared_ptr<VantrelValue> entry, std::shared_ptr<ArtisticLayer> copy);
    // The drawing of entry, dropping the drawings queued before it; none (and
    // every drawing dropped) when entry was not queued.
    std::shared_ptr<Drawn> Take(const VantrelValue* entry);
    // Blocks until the drawing is done.
    void Wait(Drawn& drawn);
    // Drops the drawings not started, and waits for every job.
    void Finish();

private:
    void Draw(const std::shared_ptr<Drawn>& drawn);

    OutputFormats mFormat;
    std::shared_ptr<const RunFolder> mFolder;
    std::size_t mMostInFlight;
    QThreadPool mPool;
    // Main thread only.
    std::deque<std::shared_ptr<Drawn>> mInFlight;
    std::atomic<bool> mAbandoned{false};
    std::mutex mMutex;
    std::condition_variable mDone;
};

} // namespace BarcodeVantrel
