/*
 * Runs a perspective warp on a background thread and checks how it reports to the main thread,
 * through the Completed and Error signals. The tests wait on QSignalSpy, whose wait runs an event
 * loop, so a report can be delivered meanwhile. Tests that need control over a run use a subclass
 * whose Warp override counts runs and can block on a semaphore. That override runs on the worker
 * while the test reads the same members, hence atomics and semaphores. Before a request replaces a
 * held run, a helper thread must be started, because the request blocks its caller until that run
 * ends.
 */
#include "WarpPictures.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "preview3d/WarpThread.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using PhysicalPreview::PerspectiveTransformationThread;

namespace {

std::shared_ptr<Platform::Picture> PictureOf(const QImage& image)
{
    auto picture = std::make_shared<Platform::Picture>(image.width(), image.height());
    picture->Image() = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return picture;
}

// A warp that reports where it runs, can be held until released, and can give nothing.
class ProbeThread : public PerspectiveTransformationThread {
public:
    ProbeThread() : PerspectiveTransformationThread(QPointF(0, 0), QPointF(40, 5), QPointF(38, 30), QPointF(2, 28)) {}
    ~ProbeThread() override
    {
        // Permits come before Reset, so that a run still held inside Warp can finish instead of
        // being waited for while nothing wakes it.
        Release.release(100);
        // Stopped here and not left to the base class: the semaphores and counters below are
        // destroyed before the base destructor runs, and a run in progress still uses them.
        Reset();
    }

    std::atomic<bool> Hold{false};
    std::atomic<bool> GiveNothing{false};
    std::atomic<int> Running{0};
    std::atomic<int> MostAtOnce{0};
    std::atomic<int> Runs{0};
    QSemaphore Started;
    QSemaphore Release;
    // Null until a run has entered Warp, so ReleaseWhenStopped needs a run that has already
    // signalled Started.
    std::atomic<QThread*> RanOn{nullptr};

protected:
    std::shared_ptr<Platform::Picture> Warp(const std::shared_ptr<Platform::Picture>& picture) override
    {
        const int now = ++Running;
        MostAtOnce = std::max(MostAtOnce.load(), now);
        ++Runs;
        RanOn = QThread::currentThread();
        const bool hold = Hold; // decided before the test goes on
        // Released only after the counters and RanOn are set, so a test that has acquired Started
        // can rely on them.
        Started.release();
        if (hold) {
            Release.acquire();
        }
        auto result = GiveNothing ? nullptr : PerspectiveTransformationThread::Warp(picture);
        --Running;
        return result;
    }

public:
    // Lets the held run go once the owner has asked it to stop, so that the
    // owner finds it still running until then.
    std::thread ReleaseWhenStopped()
    {
        // Read on the calling thread before the new request is made: the next run overwrites
        // RanOn, and the loop has to watch the thread of the held run.
        QThread* worker = RanOn.load();
        return std::thread([this, worker] {
            // Ends only on an interruption request, so the caller must make a stopping request
            // before it joins the returned thread.
            while (!worker->isInterruptionRequested()) {
                std::this_thread::yield();
            }
            Release.release();
        });
    }
};

} // namespace

TEST(PerspectiveTransformationThread, CompletesOnTheMainThreadWithTheWarpedPicture)
{
    PerspectiveTransformationThread thread(QPointF(40, 30), QPointF(520, 70), QPointF(500, 330), QPointF(60, 300));
    EXPECT_TRUE(thread.HighQuality());
    QSignalSpy completed(&thread, &PerspectiveTransformationThread::Completed);
    QSignalSpy failed(&thread, &PerspectiveTransformationThread::Error);
    QThread* deliveredOn = nullptr;
    std::shared_ptr<Platform::Picture> seen;
    // Connected without a context object, so the lambda runs directly in whichever thread emits;
    // deliveredOn therefore shows where Completed was emitted. Reading the picture inside it shows
    // that the result is stored before the signal goes out.
    QObject::connect(&thread, &PerspectiveTransformationThread::Completed, [&](PerspectiveTransformationThread* t) {
        deliveredOn = QThread::currentThread();
        seen = t->TransformedImage();
    });
    thread.Transform(PictureOf(WarpPictures::Ean13("590123412345")));
    EXPECT_FALSE(thread.TransformedImage()); // stored only when the report arrives
    ASSERT_TRUE(completed.wait(10000));
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen, thread.TransformedImage());
    // Twelve digits went in and thirteen come back: with weights 1, 3, 1, 3 and so on the digits
    // sum to 83, so the check digit is 90 - 83 = 7.
    EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(seen->Image(), 20)).text, QStringLiteral("5901234123457"));
    thread.Reset();
    EXPECT_FALSE(thread.TransformedImage());
}

TEST(PerspectiveTransformationThread, FailuresArriveAsErrorWithTheirTexts)
{
    struct Case {
        bool giveNothing;
        // A null offset selects the probe; any other is the top left corner of a 30 by 30 square
        // for a plain thread. At -500 that square ends at -470, so it lies wholly at negative
        // coordinates.
        QPointF offset;
        const char* message;
    };
    const Case cases[] = {
        {true, QPointF(0, 0), "Unable to transform iamge."},
        {false, QPointF(-500, -500), "Unable to create output image."},
    };
    for (const Case& c : cases) {
        PerspectiveTransformationThread* thread = nullptr;
        ProbeThread probe;
        probe.GiveNothing = c.giveNothing;
        std::unique_ptr<PerspectiveTransformationThread> plain;
        if (c.offset.isNull()) {
            thread = &probe;
        } else {
            plain = std::make_unique<PerspectiveTransformationThread>(
                c.offset, c.offset + QPointF(30, 0), c.offset + QPointF(30, 30), c.offset + QPointF(0, 30));
            thread = plain.get();
        }
        QSignalSpy completed(thread, &PerspectiveTransformationThread::Completed);
        QSignalSpy failed(thread, &PerspectiveTransformationThread::Error);
        thread->Transform(PictureOf(WarpPictures::Ean13("590123412345")));
        ASSERT_TRUE(failed.wait(10000)) << c.message;
        EXPECT_EQ(completed.count(), 0);
        EXPECT_EQ(PerspectiveTransformationThread::Message(failed.at(0).at(0).value<std::exception_ptr>()),
                  QString::fromLatin1(c.message));
        EXPECT_FALSE(thread->TransformedImage());
    }
}

TEST(PerspectiveTransformationThread, ANewRequestStopsTheRunningOneAndOnlyTheLastReports)
{
    ProbeThread probe;
    probe.Hold = true;
    QSignalSpy completed(&probe, &PerspectiveTransformationThread::Completed);
    const auto first = PictureOf(WarpPictures::Ean13("590123412345"));
    probe.Transform(first);
    probe.Started.acquire(); // the first run is inside its warp
    EXPECT_TRUE(probe.IsRunning());
    EXPECT_NE(probe.RanOn.load(), QThread::currentThread());
    // The next request waits for the held run: let it go once the request has stopped it.
    std::thread releaser = probe.ReleaseWhenStopped();
    // The held run has already copied true into its local and stays blocked. The second run reads
    // false and passes straight through; otherwise it would wait for a permit, as the releaser
    // gives just one.
    probe.Hold = false;
    probe.Transform(first);
    releaser.join();
    ASSERT_TRUE(completed.wait(10000));
    // Delivers anything still queued, so that a late report from the stopped run would be counted
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(probe.MostAtOnce.load(), 1);
    EXPECT_EQ(probe.Runs.load(), 2);
}

TEST(PerspectiveTransformationThread, HighQualityRestartsOnlyARunningWarpAndOnlyWhenChanged)
{
    ProbeThread probe;
    probe.SetHighQuality(true); // unchanged: nothing happens
    EXPECT_EQ(probe.Runs.load(), 0);
    probe.SetHighQuality(false); // idle: the setting only
    EXPECT_FALSE(probe.HighQuality());
    EXPECT_FALSE(probe.IsRunning());
    EXPECT_EQ(probe.Runs.load(), 0);

    QSignalSpy completed(&probe, &PerspectiveTransformationThread::Completed);
    probe.Hold = true;
    probe.Transform(PictureOf(WarpPictures::Ean13("590123412345")));
    probe.Started.acquire();
    // No releaser exists yet, so a restart at this point would wait for the held run with nobody
    // to let it go.
    probe.SetHighQuality(false); // same value while running: no restart
    std::thread releaser = probe.ReleaseWhenStopped();
    probe.Hold = false;
    probe.SetHighQuality(true); // a change while running: stop, store, start again
    releaser.join();
    ASSERT_TRUE(completed.wait(10000));
    EXPECT_EQ(probe.Runs.load(), 2);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_TRUE(probe.HighQuality());
}

TEST(PerspectiveTransformationThread, ResetOnAWorkerThatNeverRanOnlyClears)
{
    ProbeThread probe;
    probe.Reset();
    EXPECT_FALSE(probe.TransformedImage());
    EXPECT_FALSE(probe.IsRunning());
    EXPECT_EQ(probe.Runs.load(), 0);
}
