/*
 * Runs a perspective warp on a worker thread and hands the outcome back through the owner's event
 * loop. Start numbers each run and gives the worker its picture; the worker posts a report with
 * that number, and Deliver accepts it only if the number is still current. Stop raises the number,
 * sets the cancel flag and waits, so settings and pictures are changed only while no warp is
 * running. The run counter has no lock and belongs to the owner's thread alone.
 */
#include "preview3d/WarpThread.h"

#include "platform/Errors.h"
#include "platform/Picture.h"
#include "preview3d/Homography.h"

namespace PhysicalPreview {

// The worker's body: one warp per start, its report posted to the owner's thread.
class PerspectiveTransformationThread::Worker : public QThread {
public:
    explicit Worker(PerspectiveTransformationThread* owner) : mOwner(owner) {}

    // Run and Source are written by the owner only while the thread is idle and read once it has
    // started, so they need no lock.
    std::uint64_t Run = 0;
    std::shared_ptr<Platform::Picture> Source;

protected:
    void run() override
    {
        const std::uint64_t run = Run;
        std::shared_ptr<Platform::Picture> result;
        std::exception_ptr failure;
        try {
            result = mOwner->Warp(Source);
            // Tested before the check for an empty result, because a stopped warp returns nothing
            // and would otherwise be taken for a failure.
            if (isInterruptionRequested()) {
                return;
            }
            if (!result) {
                throw Platform::UnsupportedOperationException(QStringLiteral("Unable to transform iamge."));
            }
        } catch (...) {
            if (isInterruptionRequested()) {
                return;
            }
            // An exception that left run() would end the program, so it travels to the owner's
            // thread as a pointer.
            failure = std::current_exception();
            result.reset();
        }
        PerspectiveTransformationThread* owner = mOwner;
        // The owner is also the context object, so Qt discards a report still queued when the
        // owner is destroyed.
        QMetaObject::invokeMethod(
            owner, [owner, run, result, failure] { owner->Deliver(run, result, failure); }, Qt::QueuedConnection);
    }

private:
    PerspectiveTransformationThread* mOwner;
};

PerspectiveTransformationThread::PerspectiveTransformationThread(const QPointF& topLeft, const QPointF& topRight,
                                                                 const QPointF& bottomRight, const QPointF& bottomLeft,
                                                                 QObject* parent)
    : QObject(parent),
      mTransformation(std::make_unique<PerspectiveTransformation>(topLeft, topRight, bottomRight, bottomLeft)),
      mWorker(std::make_unique<Worker>(this))
{
    mTransformation->Cancel = &mCancel;
}

PerspectiveTransformationThread::~PerspectiveTransformationThread()
{
    // The worker uses mTransformation and mCancel through its owner, so it must have ended before
    // the members are destroyed.
    Stop();
}

bool PerspectiveTransformationThread::IsRunning() const
{
    return mWorker->isRunning();
}

void PerspectiveTransformationThread::Stop()
{
    // If run 3 has queued its report, this makes the counter 4, and Deliver drops the report.
    ++mRun; // a report already queued by the stopped run no longer matches
    if (mWorker->isRunning()) {
        mWorker->requestInterruption();
        mCancel.store(true);
        mWorker->wait();
    }
}

void PerspectiveTransformationThread::Start()
{
    // Clears the flag a previous Stop may have left set, which would cancel the new warp too.
    mCancel.store(false);
    mWorker->Run = ++mRun;
    mWorker->Source = mImage;
    // QThread::start does nothing while the thread is still running, so callers stop or wait for
    // the old run first.
    mWorker->start();
}

std::shared_ptr<Platform::Picture> PerspectiveTransformationThread::Warp(
    const std::shared_ptr<Platform::Picture>& picture)
{
    return mTransformation->Transform(picture, 0);
}

void PerspectiveTransformationThread::Reset()
{
    Stop();
    mImage.reset();
    mTransformedImage.reset();
    // The worker holds its own reference to the source, which would keep the picture in memory.
    mWorker->Source.reset();
}

void PerspectiveTransformationThread::Transform(const std::shared_ptr<Platform::Picture>& picture)
{
    Reset();
    mImage = picture;
    Start();
}

bool PerspectiveTransformationThread::HighQuality() const
{
    return mTransformation->HighQuality;
}

void PerspectiveTransformationThread::SetHighQuality(bool value)
{
    if (value == mTransformation->HighQuality) {
        return;
    }
    // Without a run the value waits for the next Transform; a picture already warped is not
    // redone.
    if (!mWorker->isRunning()) {
        mTransformation->HighQuality = value;
        return;
    }
    Stop();
    mTransformation->HighQuality = value;
    Start();
}

void PerspectiveTransformationThread::Deliver(std::uint64_t run, const std::shared_ptr<Platform::Picture>& picture,
                                              const std::exception_ptr& failure)
{
    if (run != mRun) {
        return;
    }
    // The run has posted its report, so it is ending; let it end before the next one.
    mWorker->wait();
    if (failure) {
        emit Error(failure);
        return;
    }
    // Stored before the signal so that handlers of Completed can read TransformedImage.
    mTransformedImage = picture;
    emit Completed(this);
}

// Rethrows the stored exception to learn its type. A null pointer or an unknown type gives an
// empty text.
QString PerspectiveTransformationThread::Message(const std::exception_ptr& failure)
{
    try {
        if (failure) {
            std::rethrow_exception(failure);
        }
    } catch (const Platform::RuntimeException& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return {};
}

} // namespace PhysicalPreview
