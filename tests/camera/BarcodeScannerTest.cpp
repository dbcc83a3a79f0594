/*
 * Drives a barcode scanner control from camera choice to reported scans, sounds, messages and
 * painted pixels. Most tests open the scanner in a window, choose a camera and push pictures
 * through the session of the fixture's camera service; others hand readings straight to the
 * scanner to test the rules for reporting alone. Intervals such as the repeat throttle are stepped
 * on a manual clock, while waits for analysis or for the event loop use real time with a generous
 * limit. Frame analysis runs in one shared capture object, so its signal is what tells a test that
 * a frame is finished. Two tests do without the fixture and exercise the Qt Multimedia classes
 * directly.
 */
#include "CameraTestSupport.h"
#include "ScanResultTestSupport.h"

#include "platform/Timer.h"
#include "platform/VideoFrameConverter.h"
#include "platform/forms/DesktopWindow.h"
#include "support/ApplicationFonts.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QSignalSpy>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

using namespace CameraTests;
using namespace ScanTests;
using Platform::ManualTimerClock;

namespace {

// GoogleTest builds a new fixture object for each test, so the recorded events and reports start
// empty. Within one test they add up, even when the test opens several scanners in turn.
class ScannerTest : public CameraFixture {
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        clock.Advance(100000); // sighting times well after the clock's zero
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down. Tests that delete their own window
        // set the pointer to null, which makes both of these lines do nothing.
        if (window) window->close();
        delete window;
        CameraFixture::TearDown();
    }
    // A scanner in a shown window, with a counting sound and its events recorded.
    BarcodeScanner* OpenScanner()
    {
        // Overwrites the window and scanner pointers, so a test that opens a second scanner must
        // first close and delete the old window itself.
        window = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
        window->SetContentSize(560, 420);
        scanner = new BarcodeScanner;
        scanner->SoundEffects = true;
        scanner->ScanSound = sound;
        // The scanner is handed to the window here; the tests delete only the window.
        window->AddControl(scanner);
        window->Show();
        // Connected before a camera is set, so that the very first start is recorded too.
        QObject::connect(scanner, &BarcodeScanner::ScanningStarted, [this] { events << "started"; });
        QObject::connect(scanner, &BarcodeScanner::ScanningStopped, [this] { events << "stopped"; });
        QObject::connect(scanner, &BarcodeScanner::ScansCompleted,
                         [this](const BarcodeScanner::Results& r) { reports.push_back(r); });
        return scanner;
    }
    // Pushes a frame and waits until its analysis has ended.
    void PushAndWait(const QImage& frame)
    {
        BarcodeScannerCapture* capture = BarcodeScannerCapture::SharedInstance();
        // The spy has to exist before the frame is pushed, or a quick analysis could end unseen.
        QSignalSpy done(capture, &BarcodeScannerCapture::FrameAnalysed);
        service->Session()->Push(frame);
        // The fake detector reports no finding here, which leaves the reading of the frame to the
        // fallback reader.
        if (fakeDetector) fakeDetector->Complete();
        // Waits only while a request is still open. If the analysis has already ended, its signal
        // has passed and the wait would run to the 20-second limit and fail.
        if (capture->RequestRunning()) {
            // A failure here leaves only this helper; the calling test carries on with its next
            // line.
            ASSERT_TRUE(done.wait(20000));
        }
    }
    // The default height of 720 lines lies in the range where the fallback reader works every 500
    // ms.
    static QImage SymbolFrame(const std::shared_ptr<BarcodeBase>& encoder, QSize size = QSize(1280, 720))
    {
        return Frame(size, {{SymbolPicture(encoder), {}}});
    }

    // Advancing it also runs the timers that fall due, so a test can check their effect on the
    // next line.
    ManualTimerClock clock;
    TestSupport::ApplicationFontsEnvironment fonts;
    // Null while no window is open; otherwise owned by the fixture or by the test that closes it
    // early.
    Platform::DesktopWindow* window = nullptr;
    BarcodeScanner* scanner = nullptr;
    std::shared_ptr<CountingSound> sound = std::make_shared<CountingSound>();
    QStringList events;
    // One entry per ScansCompleted signal, so reports[1][0] is the first result of the second
    // report.
    std::vector<BarcodeScanner::Results> reports;
};

std::shared_ptr<BarcodeBase> QRCode(const char* value)
{
    auto qr = std::make_shared<ZephralQRCode>();
    qr->SetValue(QString::fromLatin1(value));
    return qr;
}

std::shared_ptr<BarcodeBase> Code128(const char* value)
{
    auto e = std::make_shared<ZephralCode128>();
    e->SetValue(QString::fromLatin1(value));
    return e;
}

} // namespace

TEST_F(ScannerTest, AQRFrameGivesOneCompletedScanAndOneSound)
{
    fonts.SetUp();
    // Setting a camera is enough to start scanning; no separate start call is made.
    OpenScanner()->SetCamera(CameraNamed("cam-1"));
    ASSERT_TRUE(scanner->IsScanning());
    EXPECT_EQ(events, QStringList{"started"});
    EXPECT_EQ(service->userPreferred, "") << "only the user's choice in the menu marks the preferred camera";
    const QImage frame = SymbolFrame(QRCode("https://example.com/scan"));
    PushAndWait(frame);
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].size(), 1u);
    EXPECT_EQ(reports[0][0]->Symbology(), BarcodeScannerResult::Symbologies::QRCode);
    EXPECT_EQ(reports[0][0]->Value(), "https://example.com/scan");
    EXPECT_EQ(sound->plays, 1);
    EXPECT_EQ(scanner->LastFrame().size(), QSize(1280, 720));

    // The same reading 999 ms later is held back; at 1000 ms it is reported again.
    clock.Advance(999);
    // Pushes the identical picture, so only the time since the last report can decide whether it
    // is reported.
    PushAndWait(frame);
    EXPECT_EQ(reports.size(), 1u);
    clock.Advance(1);
    PushAndWait(frame);
    EXPECT_EQ(reports.size(), 2u);
    // Counting starts anew after each report: the sighting at 999 ms and the one at 1000 ms make
    // 2. Had the first, already reported sighting been carried over, this would be 3.
    EXPECT_EQ(reports[1][0]->Detections(), 2); // the held-back sighting merged in
    EXPECT_EQ(sound->plays, 2);
}

// A QR code is reported at its first sighting, but a Code 128 has to be seen three times. Until
// then it stays in the pending results with a growing count: 1 after the first frame, 2 after the
// second, reported with 3 after the third.
TEST_F(ScannerTest, ACode128SeenOnlyByTheFallbackReaderIsConfirmedAtTheThirdFrame)
{
    fonts.SetUp();
    UseFakeDetector();
    OpenScanner()->SetCamera(CameraNamed("cam-1"));
    const QImage frame = SymbolFrame(Code128("FALLBACK-128"));
    for (int n = 1; n <= 3; ++n) {
        PushAndWait(frame);
        if (n < 3) {
            EXPECT_TRUE(reports.empty()) << n;
            ASSERT_EQ(scanner->PendingResults().size(), 1u) << n;
            EXPECT_EQ(scanner->PendingResults()[0]->Detections(), n);
        }
        clock.Advance(500); // the fallback reader's pace for frames up to 1079 lines
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0]->Value(), "FALLBACK-128");
    EXPECT_EQ(reports[0][0]->Detections(), 3);
    EXPECT_NEAR(reports[0][0]->Confidence(), 0.953344, 1e-9);
    // Reporting a result takes it out of the pending list.
    EXPECT_TRUE(scanner->PendingResults().empty());
}

TEST_F(ScannerTest, TheFallbackReaderKeepsItsPaceByFrameHeight)
{
    fonts.SetUp();
    UseFakeDetector();
    OpenScanner()->SetCamera(CameraNamed("cam-1"));
    // Each size is tried one millisecond before its interval and exactly at it: 720 lines are read
    // at 0, skipped at 499 and read at 500 ms; 1080 lines are read at 0, skipped at 999 and read
    // at 1000 ms. 1080 is the lowest height with the slower pace.
    for (const auto& [size, interval] : {std::pair{QSize(1280, 720), 500}, std::pair{QSize(1920, 1080), 1000}}) {
        // Stops first, because setting the camera that is already running does nothing: in the
        // second round cam-2 would otherwise just go on.
        scanner->SetCamera(nullptr);
        scanner->SetCamera(CameraNamed("cam-2"));
        // Longer than both reading intervals and than the 5000 ms during which an older sighting
        // can still merge, so nothing from the previous round counts.
        clock.Advance(5001);
        BarcodeScanner::ResetScanHistory();
        const QImage frame = SymbolFrame(Code128("PACE"), size);
        PushAndWait(frame); // read at once: a full interval has passed
        ASSERT_FALSE(scanner->PendingResults().empty());
        // The later checks are relative to this count, so they test only whether a frame was read.
        const std::int64_t first = scanner->PendingResults().back()->Detections();
        clock.Advance(interval - 1);
        PushAndWait(frame); // too soon: not read
        EXPECT_EQ(scanner->PendingResults().back()->Detections(), first) << size.height();
        clock.Advance(1);
        PushAndWait(frame);
        EXPECT_EQ(scanner->PendingResults().back()->Detections(), first + 1) << size.height();
        clock.Advance(interval);
        // The third sighting of this round, the number at which a Code 128 is confirmed and leaves
        // the pending list.
        PushAndWait(frame);
    }
}

TEST_F(ScannerTest, FramesArrivingDuringADetectionAreCountedAndDropped)
{
    // A reference to the pointer, not a copy, so it shows whichever detector is stored there at
    // the time of use, even one set after this line.
    FakeDetector*& detector = UseFakeDetector();
    OpenScanner()->SetCamera(CameraNamed("cam-1"));
    // The counter is static and may already have counted frames, so only its increase is compared.
    const std::int64_t before = BarcodeScannerCapture::SampleCounter();
    QImage first(640, 480, QImage::Format_RGB32);
    first.fill(Qt::white);
    QImage later(800, 600, QImage::Format_RGB32);
    later.fill(Qt::white);
    // The three sizes used in this test work as labels: 640x480 is the frame under detection,
    // 800x600 the ones arriving meanwhile, 1024x768 the one after. The size of a request thus
    // tells which frame reached the detector.
    service->Session()->Push(first);
    service->Session()->Push(later);
    service->Session()->Push(later);
    EXPECT_EQ(BarcodeScannerCapture::SampleCounter(), before + 3);
    ASSERT_EQ(detector->requests.size(), 1u);
    EXPECT_EQ(detector->requests[0].size(), QSize(640, 480));
    detector->Complete({}, true); // an error: nothing reported, no fallback reading
    // The failed detection ends the request at once, without waiting for the event loop; otherwise
    // the next frame would be dropped as well.
    EXPECT_FALSE(BarcodeScannerCapture::SharedInstance()->RequestRunning());
    EXPECT_TRUE(reports.empty());
    QImage next(1024, 768, QImage::Format_RGB32);
    next.fill(Qt::white);
    service->Session()->Push(next);
    ASSERT_EQ(detector->requests.size(), 2u);
    EXPECT_EQ(detector->requests[1].size(), QSize(1024, 768)); // the dropped frames were not queued
}

TEST_F(ScannerTest, VideoSizeIsReportedForTheFirstFrameAndForChanges)
{
    FakeDetector*& detector = UseFakeDetector();
    OpenScanner()->SetCamera(CameraNamed("cam-1"));
    std::vector<QSize> sizes;
    QObject::connect(scanner, &BarcodeScanner::VideoSizeChanged,
                     [&](std::int64_t w, std::int64_t h) { sizes.emplace_back(int(w), int(h)); });
    // The second frame repeats the size and the third is only one pixel wide, so neither is
    // reported. The fourth differs from the last reported size and is, which leaves two entries.
    for (const QSize size : {QSize(640, 480), QSize(640, 480), QSize(1, 480), QSize(1280, 720)}) {
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(Qt::white);
        PushAndWait(frame);
    }
    EXPECT_EQ(sizes, (std::vector<QSize>{QSize(640, 480), QSize(1280, 720)}));
    // A new start reports the same size again.
    scanner->SetCamera(CameraNamed("cam-2"));
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(Qt::white);
    PushAndWait(frame);
    // 1280x720 was the last size reported before the change of camera, so the third entry shows
    // that a start forgets it.
    EXPECT_EQ(sizes.size(), 3u);
    // Four frames from the loop and one after the restart.
    EXPECT_EQ(detector->requests.size(), 5u); // every frame analysed, the 1-pixel one too
}

TEST_F(ScannerTest, ThrottleAndAgeingOfPendingResults)
{
    // No camera is set: the batches go straight to HandleScansCompleted, so only the clock and the
    // content of each batch decide the outcome.
    OpenScanner();
    auto qr = [] { return FromReader(ReaderResult::QRCode, "throttled"); };
    // Reported at once at time 0. The same reading at 999 ms is kept as pending, and the one at
    // 1000 ms brings out both as one report with two sightings.
    scanner->HandleScansCompleted({qr()});
    ASSERT_EQ(reports.size(), 1u);
    clock.Advance(999);
    scanner->HandleScansCompleted({qr()});
    EXPECT_EQ(reports.size(), 1u);
    ASSERT_EQ(scanner->PendingResults().size(), 1u); // confirmed but held back
    clock.Advance(1);
    scanner->HandleScansCompleted({qr()});
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1][0]->Detections(), 2);

    // A Code 128 sighting exactly 5000 ms old still merges; one older starts afresh.
    scanner->HandleScansCompleted({FromReader(ReaderResult::Code128, "AGE")});
    clock.Advance(5000);
    scanner->HandleScansCompleted({FromReader(ReaderResult::Code128, "AGE")});
    ASSERT_EQ(scanner->PendingResults().size(), 1u);
    EXPECT_EQ(scanner->PendingResults()[0]->Detections(), 2);
    clock.Advance(5001);
    scanner->HandleScansCompleted({FromReader(ReaderResult::Code128, "AGE")});
    // Still one entry, so the outdated sighting was removed and not kept beside the new one. The
    // count goes 1, then 2 at 5000 ms, then back to 1 another 5001 ms later.
    ASSERT_EQ(scanner->PendingResults().size(), 1u);
    EXPECT_EQ(scanner->PendingResults()[0]->Detections(), 1);
    // An empty batch ages nothing.
    clock.Advance(60000);
    // Old sightings are dropped only while a batch with readings is handled, so even after a
    // minute an empty batch leaves the pending one in place.
    scanner->HandleScansCompleted({});
    EXPECT_EQ(scanner->PendingResults().size(), 1u);

    // Two sightings in one batch: one report with two sightings.
    scanner->HandleScansCompleted({FromReader(ReaderResult::Code128, "TWICE"),
                                   FromReader(ReaderResult::Code128, "TWICE"),
                                   FromReader(ReaderResult::Code128, "TWICE")});
    // Readings in one batch count as separate sightings. Three of them are enough to confirm a
    // Code 128 without a second frame, and they still make a single report.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2][0]->Detections(), 3);
    // One sound per report, however many sightings went into it.
    EXPECT_EQ(sound->plays, 3);
}

TEST_F(ScannerTest, ReadingsWithAndWithoutAddOnAreThrottledApart)
{
    OpenScanner();
    scanner->HandleScansCompleted({FromReader(ReaderResult::EAN13, "5901234123457")});
    clock.Advance(100);
    // Comes only 100 ms after the same number without an add-on, well inside the 1000 ms throttle.
    // It is reported because the add-on is part of what makes two readings the same. The reader
    // gives the add-on after a space, and the result carries it as a separate value.
    scanner->HandleScansCompleted({FromReader(ReaderResult::EAN13, "5901234123457 12")});
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1][0]->SupplementalValue(), "12");
}

TEST_F(ScannerTest, AWithdrawnScanIsRecordedButNotReported)
{
    OpenScanner();
    // Asked for each result; returning true withdraws that result and leaves the others of the
    // batch in the report.
    scanner->SuppressScan = [](const BarcodeScanner::ResultPtr& r) { return r->Value() == "veto"; };
    scanner->HandleScansCompleted({FromReader(ReaderResult::QRCode, "veto"), FromReader(ReaderResult::QRCode, "kept")});
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].size(), 1u);
    EXPECT_EQ(reports[0][0]->Value(), "kept");
    // With the callback gone, only the throttle can still hold the reading back, so the next check
    // proves that the withdrawn scan was recorded.
    scanner->SuppressScan = nullptr;
    clock.Advance(500);
    scanner->HandleScansCompleted({FromReader(ReaderResult::QRCode, "veto")});
    EXPECT_EQ(reports.size(), 1u); // held back: the withdrawn report counted
    scanner->SuppressScan = [](const BarcodeScanner::ResultPtr&) { return true; };
    clock.Advance(1000);
    scanner->HandleScansCompleted({FromReader(ReaderResult::QRCode, "all withdrawn")});
    // When every result is withdrawn there is no signal at all, not one with an empty list, and no
    // sound. The single sound counted below belongs to "kept".
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(sound->plays, 1);
}

TEST_F(ScannerTest, ASilentCameraIsRestartedOnceAfter2000ms)
{
    OpenScanner()->SetCamera(CameraNamed("cam-1"));
    EXPECT_EQ(service->opens, 1);
    clock.Advance(1999);
    EXPECT_EQ(service->opens, 1);
    clock.Advance(1);
    // The restart appears to the host as an ordinary stop and start, and it opens a new session.
    EXPECT_EQ(events, (QStringList{"started", "stopped", "started"}));
    EXPECT_EQ(service->opens, 2);
    clock.Advance(10000);
    EXPECT_EQ(service->opens, 2); // no second restart

    // One frame within the 2000 ms prevents it.
    UseFakeDetector();
    scanner->SetCamera(CameraNamed("cam-2"));
    // Taken after the camera is set, since that start opens a session of its own.
    const int opens = service->opens;
    QImage frame(64, 64, QImage::Format_RGB32);
    frame.fill(Qt::white);
    clock.Advance(1000);
    // The test does not wait for an analysis: the arrival of the frame is enough to satisfy the
    // watchdog.
    service->Session()->Push(frame);
    clock.Advance(5000);
    EXPECT_EQ(service->opens, opens);

    // Stopping within the 2000 ms cancels the watchdog.
    scanner->SetCamera(CameraNamed("cam-1"));
    scanner->SetCamera(nullptr);
    const int stopped = service->opens;
    clock.Advance(5000);
    EXPECT_EQ(service->opens, stopped);
}

TEST_F(ScannerTest, SettingTheCamera)
{
    OpenScanner();
    // No camera was set, so there is nothing to stop and no event.
    scanner->SetCamera(nullptr);
    EXPECT_TRUE(events.isEmpty());
    scanner->SetCamera(CameraNamed("cam-1"));
    // Emptied so that any write by the following calls would show.
    service->userPreferred.clear();
    // Another object for the same device, its identifier in other letter case: nothing happens.
    scanner->SetCamera(std::make_shared<BarcodeScannerCamera>(Platform::CameraDevice{"CAM-1", "Front", true}));
    EXPECT_EQ(events, QStringList{"started"});
    EXPECT_TRUE(service->userPreferred.isEmpty());
    scanner->SetCamera(CameraNamed("cam-2"));
    // Changing to another camera stops the old one before the new one starts.
    EXPECT_EQ(events, (QStringList{"started", "stopped", "started"}));
    EXPECT_EQ(service->userPreferred, "")
        << "the user's choice in the menu marks the preferred camera, not the scanner";
    EXPECT_TRUE(scanner->MirrorVideoSupported());
    scanner->SetCamera(nullptr);
    EXPECT_EQ(events.back(), "stopped");
    EXPECT_FALSE(scanner->MirrorVideo());
    // Without a camera mirroring reads as off, and switching it on has no effect.
    scanner->SetMirrorVideo(true);
    EXPECT_FALSE(scanner->MirrorVideo());
}

TEST_F(ScannerTest, ACameraThatCannotBeOpenedShowsAMessage)
{
    // Makes opening this camera fail, so the scanner never gets as far as ScanningStarted.
    service->failing.insert("cam-2");
    OpenScanner()->SetCamera(CameraNamed("cam-2"));
    EXPECT_FALSE(scanner->IsScanning());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(scanner->ErrorMessage(), "Cannot Open Camera");
    // A working camera clears it.
    scanner->SetCamera(CameraNamed("cam-1"));
    EXPECT_TRUE(scanner->IsScanning());
    EXPECT_EQ(scanner->ErrorMessage(), "");
    // A camera that fails once running stops with the same message.
    service->Session()->Fail("Input/output error");
    EXPECT_FALSE(scanner->IsScanning());
    EXPECT_EQ(scanner->ErrorMessage(), "Cannot Open Camera");
}

TEST_F(ScannerTest, CameraAccessStates)
{
    using Access = Platform::CameraAccess;
    for (const auto& [access, message] :
         {std::pair{Access::Restricted, "Camera Access Restricted"}, std::pair{Access::Denied, "Camera Access Denied"},
          std::pair{static_cast<Access>(7), "Unknown Camera Access"}}) {
        service->access = access;
        OpenScanner()->SetCamera(CameraNamed("cam-1"));
        EXPECT_FALSE(scanner->IsScanning());
        EXPECT_EQ(scanner->ErrorMessage(), message);
        EXPECT_EQ(BarcodeScanner::AVAuthorizationStatus(), static_cast<std::int64_t>(access));
        // The user is asked only while access is undetermined; these states are final for the
        // scanner and lead straight to a message.
        EXPECT_EQ(service->accessRequests, 0);
        window->close();
        delete window;
        // Each round opens its own window. The pointer is cleared so that TearDown cannot delete
        // the same window twice.
        window = nullptr;
    }

    // Not yet determined: one request, one handler however often it starts.
    service->access = Access::NotDetermined;
    OpenScanner()->SetCamera(CameraNamed("cam-1"));
    scanner->SetCamera(CameraNamed("cam-2"));
    // Each of the two starts asks the service, but the scanner's handler is registered only once.
    // That is why a single answer gives a single "started".
    EXPECT_EQ(service->accessRequests, 2);
    EXPECT_EQ(BarcodeScannerCapture::AuthorizationHandlerCount(), 1u);
    EXPECT_EQ(scanner->ErrorMessage(), "");
    EXPECT_FALSE(scanner->IsScanning());
    service->Answer(true);
    EXPECT_TRUE(scanner->IsScanning());
    EXPECT_EQ(events, QStringList{"started"});

    // Access to this camera taken away while running: the session reports
    // it, and the message names the camera; the application's access stays.
    service->Session()->Deny();
    EXPECT_FALSE(scanner->IsScanning());
    EXPECT_EQ(scanner->ErrorMessage(), "Camera Access Denied\n\"USB Camera\"");
    // 3 is the number for granted access: losing one camera does not change the access of the
    // application.
    EXPECT_EQ(BarcodeScanner::AVAuthorizationStatus(), 3);

    // The user refusing shows the denial.
    service->access = Access::NotDetermined;
    scanner->SetCamera(CameraNamed("cam-1"));
    service->Answer(false);
    EXPECT_FALSE(scanner->IsScanning());
    EXPECT_EQ(scanner->ErrorMessage(), "Camera Access Denied");

    // Closing lets go of the handler; the host's Closing runs before ScanningStopped.
    service->Answer(true);
    // The handler stays registered after a refusal, so a later grant starts scanning without the
    // camera being set again.
    ASSERT_TRUE(scanner->IsScanning());
    QObject::connect(scanner, &BarcodeScanner::Closing, [this] { events << "closing"; });
    scanner->Close();
    // Only the last two events matter here; the list also holds those of the earlier starts and
    // stops.
    EXPECT_EQ(events.mid(events.size() - 2), (QStringList{"closing", "stopped"}));
    EXPECT_EQ(BarcodeScannerCapture::AuthorizationHandlerCount(), 0u);
}

// Two devices, the first refusing this user for lack of permission: it is
// named, the second still opens, and choosing the first again tries it again.
TEST_F(ScannerTest, ACameraThatRefusesThisUserLeavesTheOtherUsable)
{
    OpenScanner();
    const QString refused = QStringLiteral("Camera Access Denied\n\"Front Camera\"");
    struct Step {
        const char* what;
        const char* camera;
        bool firstRefuses;
        int opens; // in all, after the step
        bool scanning;
        QString message;
    };
    // The count of opens includes refused attempts, so it rises by one with each step up to 5. The
    // last step keeps it at 5 because that camera is already running. After a refusal the same
    // camera is no longer running, so choosing it once more does open it again.
    const Step steps[] = {
        {"the refusing camera", "cam-1", true, 1, false, refused},
        {"the other camera", "cam-2", true, 2, true, ""},
        {"the refusing camera again", "cam-1", true, 3, false, refused},
        {"the refusing camera once more, no other between", "cam-1", true, 4, false, refused},
        {"its permission given meanwhile", "cam-1", false, 5, true, ""},
        {"the running camera again", "cam-1", false, 5, true, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The set of refusing cameras is rebuilt for each step, which lets the fifth step give the
        // permission back.
        service->refusing.clear();
        if (step.firstRefuses) service->refusing.insert("cam-1");
        scanner->SetCamera(CameraNamed(step.camera));
        if (!step.scanning) {
            // The refusal comes from the event loop, after the start, and stops the scanner.
            QSignalSpy stopped(scanner, &BarcodeScanner::ScanningStopped);
            ASSERT_TRUE(stopped.wait(5000));
        }
        EXPECT_EQ(service->opens, step.opens);
        EXPECT_EQ(scanner->IsScanning(), step.scanning);
        EXPECT_EQ(scanner->ErrorMessage(), step.message);
        EXPECT_EQ(BarcodeScanner::AVAuthorizationStatus(), 3) << "the application's access stays granted";
        EXPECT_EQ(service->accessRequests, 0);
    }
}

TEST_F(ScannerTest, TheMessageIsPaintedCentredInLightGreyOnBlack)
{
    service->access = Platform::CameraAccess::Denied;
    OpenScanner()->SetCamera(CameraNamed("cam-1"));
    const QImage shown = scanner->CameraView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(shown.width() - 3, shown.height() - 3), qRgb(0, 0, 0));
    // Grows to the smallest rectangle around all light pixels, which stands for the painted text.
    QRect ink;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // The threshold separates the light grey letters from the black ground and leaves out
            // their dimmer smoothed edges.
            if (qGray(shown.pixel(x, y)) > 150) ink |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(ink.isEmpty());
    // The rectangle fits the visible strokes and not the line of text, so its centre may be a few
    // pixels off. Vertically more is allowed, since letters rise and descend unequally.
    EXPECT_NEAR(ink.center().x(), shown.width() / 2.0, 4);
    EXPECT_NEAR(ink.center().y(), shown.height() / 2.0, 8);
    EXPECT_LT(ink.width(), shown.width());
}

// The refusal of one camera is painted on two lines, the name below; a name
// too long for the view keeps its beginning and its end, inside the view.
TEST_F(ScannerTest, ARefusalIsPaintedWithTheCamerasNameInsideTheView)
{
    fonts.SetUp();
    // 142 characters in a window 560 pixels wide would leave less than 4 pixels for each, so this
    // name cannot be painted in full on one line.
    const QString longName =
        QStringLiteral("Integrated Camera ") + QString(120, QLatin1Char('W')) + QStringLiteral(" End");
    for (const QString& name : {QStringLiteral("USB Camera"), longName}) {
        SCOPED_TRACE(name.toStdString());
        service->devices = {{"cam-9", name, true, false, false}};
        service->refusing = {"cam-9"};
        OpenScanner()->SetCamera(CameraNamed("cam-9"));
        // The refusal is delivered through the event loop, so a spy created after SetCamera still
        // catches it.
        QSignalSpy stopped(scanner, &BarcodeScanner::ScanningStopped);
        ASSERT_TRUE(stopped.wait(5000));
        const QImage shown = scanner->CameraView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The rows with ink, in runs: one run per line of text.
        QRect ink;
        int runs = 0;
        bool inRun = false;
        for (int y = 0; y < shown.height(); ++y) {
            bool any = false;
            for (int x = 0; x < shown.width(); ++x) {
                if (qGray(shown.pixel(x, y)) > 150) {
                    ink |= QRect(x, y, 1, 1);
                    any = true;
                }
            }
            // Counts the changes from an empty row to a row with ink. Two lines of text with a
            // blank row between them give 2; a long name wrapped onto a further line would give 3.
            if (any && !inRun) ++runs;
            inRun = any;
        }
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_EQ(runs, 2);
        // The outermost column on each side must stay free of ink; text running out of the view
        // would reach it.
        EXPECT_GT(ink.left(), 0) << "nothing clipped at the left";
        EXPECT_LT(ink.right(), shown.width() - 1) << "nothing clipped at the right";
        EXPECT_NEAR(ink.center().x(), shown.width() / 2.0, 6);
        EXPECT_NEAR(ink.center().y(), shown.height() / 2.0, 8);
        window->close();
        delete window;
        window = nullptr;
    }
}

TEST_F(ScannerTest, LiveFramesAreShownInTheCameraView)
{
    UseFakeDetector();
    OpenScanner()->SetCamera(CameraNamed("cam-1"));
    QImage frame(560, 420, QImage::Format_RGB32);
    // One flat colour, so the pixel in the middle has the same value however the picture is
    // scaled.
    frame.fill(qRgb(200, 30, 30));
    service->Session()->Push(frame);
    // The detection is not completed first: a frame is shown without waiting for its analysis.
    const QImage shown = scanner->CameraView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), qRgb(200, 30, 30));
    scanner->SetCamera(nullptr);
    const QImage stopped = scanner->CameraView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Stopping must also remove the last picture from the view.
    EXPECT_NE(stopped.pixel(stopped.width() / 2, stopped.height() / 2), qRgb(200, 30, 30));
}

// The Qt Multimedia path: frames handed to a video sink arrive as pictures.
TEST(VideoSinkFrames, AFrameSetOnTheSinkArrivesAsAPicture)
{
    QVideoSink sink;
    Platform::VideoSinkFrames frames(&sink);
    std::vector<QImage> arrived;
    QObject::connect(&frames, &Platform::VideoSinkFrames::FrameArrived, [&](const QImage& f) { arrived.push_back(f); });

    QImage picture(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < 48; ++y) {
        // Every pixel carries its own position in its colour, so swapped axes or shifted rows
        // would show. The factors keep the values within a byte: 63 * 4 = 252 and 47 * 5 = 235.
        for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 5, 90));
    }
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_BGRA8888));
    // The pixel memory of a video frame can be written only while it is mapped.
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < picture.height(); ++y) {
        // Copied row by row because a row of the video frame may be longer than its 64 * 4 = 256
        // bytes of pixels. The bytes can be taken as they are: on a little-endian machine ARGB32
        // lies in memory as blue, green, red, alpha.
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), picture.constScanLine(y), 64 * 4);
    }
    frame.unmap();
    QSignalSpy spy(&frames, &Platform::VideoSinkFrames::FrameArrived);
    sink.setVideoFrame(frame);
    EXPECT_TRUE(arrived.empty()) << "converted off the main thread, delivered later";
    ASSERT_TRUE(spy.wait(10000));
    ASSERT_EQ(arrived.size(), 1u);
    const QImage got = arrived[0].convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(got.size(), picture.size());
    // Column 10 and row 20 give 10 * 4 = 40 and 20 * 5 = 100.
    EXPECT_EQ(got.pixel(10, 20), qRgb(40, 100, 90));
    EXPECT_EQ(got.pixel(63, 47), qRgb(252, 235, 90));
    sink.setVideoFrame(QVideoFrame());
    // Gives a delivery that might be waiting in the event loop the chance to arrive before the
    // count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(arrived.size(), 1u);
    EXPECT_FALSE(frames.Converter().Busy()) << "an empty frame is not converted";
}

TEST_F(ScannerTest, CamerasAreListedFilteredAndCompared)
{
    service->devices = {{"a", "Video", true, false, false},
                        {"b", "Muxed", false, true, false},
                        {"c", "Microphone", false, false, false},
                        {"d", "Suspended", true, false, true},
                        {"e", "Third", true, false, false}};
    QStringList names;
    for (const auto& c : BarcodeScannerCamera::Cameras()) names << c->DisplayName();
    // The microphone offers neither video nor a muxed stream and the fourth device is suspended,
    // so both are left out; the rest keep the order of the service.
    EXPECT_EQ(names, (QStringList{"Video", "Muxed", "Third"}));
    EXPECT_EQ(BarcodeScannerCamera::Cameras(2).size(), 2u);
    // A negative limit means no limit.
    EXPECT_EQ(BarcodeScannerCamera::Cameras(-1).size(), 3u);
    EXPECT_TRUE(BarcodeScannerCamera::HasCamera());

    const auto a = BarcodeScannerCamera::Cameras()[0];
    // Any camera sorts after null.
    EXPECT_EQ(a->Compare(nullptr), 1);
    EXPECT_EQ(a->Compare(BarcodeScannerCamera::Cameras()[0].get()), 0);
    // Identifiers are compared without regard to letter case, so "A" and "a" are the same device.
    EXPECT_EQ(a->Compare(std::make_shared<BarcodeScannerCamera>(Platform::CameraDevice{"A", {}}).get()), 0);
    EXPECT_NE(a->Compare(BarcodeScannerCamera::Cameras()[1].get()), 0);

    // The system prefers the user's camera while it is listed, else its default.
    const struct {
        const char* what;
        QString user;
        QString system;
        QStringList preferred;
    } preferences[] = {
        {"the user's camera listed", "A", "e", {"a"}},
        {"the user's camera suspended", "d", "e", {"e"}},
        {"the user's camera not connected", "z", "e", {"e"}},
        {"no choice of the user's", "", "e", {"e"}},
        {"neither", "", "", {}},
    };
    for (const auto& p : preferences) {
        SCOPED_TRACE(p.what);
        // Both choices are set in the service and the list is fetched again, since each row must
        // be judged from the current state. In the first row "A" finds the device "a", again
        // whatever the letter case.
        service->userPreferred = p.user;
        service->systemPreferred = p.system;
        QStringList preferred;
        for (const auto& c : BarcodeScannerCamera::Cameras()) {
            if (c->Preferred()) preferred << c->UniqueID();
        }
        EXPECT_EQ(preferred, p.preferred);
    }
    service->userPreferred = "A";
    service->systemPreferred = "e";
    // IsDefault follows the choice of the system, here "e", even while the user prefers another
    // camera.
    EXPECT_TRUE(BarcodeScannerCamera::Cameras()[2]->IsDefault());
    // Taking the preference from a camera that does not have it must leave the user's choice
    // alone.
    BarcodeScannerCamera::Cameras()[1]->SetPreferred(false);
    EXPECT_EQ(service->userPreferred, "A");
    BarcodeScannerCamera::Cameras()[1]->SetPreferred(true);
    EXPECT_EQ(service->userPreferred, "b");
    service->devices.clear();
    EXPECT_FALSE(BarcodeScannerCamera::HasCamera());
}

TEST_F(ScannerTest, TheAddOnOfAnEAN13IsReadFromTheWholeFrameAndMerged)
{
    // A detector that sees the EAN-13 without its add-on, as a system detector may.
    FakeDetector*& detector = UseFakeDetector();
    fonts.SetUp();
    OpenScanner()->SetCamera(CameraNamed("cam-1"));
    auto ean = std::make_shared<ZephralEAN13>();
    // Twelve digits without the check digit; the symbol carries 5901234123457. The weighted sum is
    // 83, and 7 brings it to 90.
    ean->SetValue("590123412345");
    ean->SetAddOn("12");
    const QImage frame = Frame(QSize(1280, 720), {{SymbolPicture(ean), {}}});
    DetectorObservation o;
    o.symbology = DetectorObservation::Symbology::EAN13;
    o.payload = "5901234123457";
    o.confidence = 1;
    BarcodeScannerCapture* capture = BarcodeScannerCapture::SharedInstance();
    // PushAndWait is not used here because it would complete the detection without an observation.
    QSignalSpy done(capture, &BarcodeScannerCapture::FrameAnalysed);
    service->Session()->Push(frame);
    detector->Complete({o});
    ASSERT_TRUE(done.wait(20000));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0]->Value(), "5901234123457");
    EXPECT_EQ(reports[0][0]->SupplementalValue(), "12");
    // The detector's reading without the add-on and the reader's with it count as two sightings of
    // one result, and the add-on is kept.
    EXPECT_EQ(reports[0][0]->Detections(), 2);
}

// The Qt Multimedia service: a camera that is not there cannot be opened, and
// the scanner tells the user so.
TEST(QtCameraService, ACameraThatIsNotConnectedCannotBeOpened)
{
    auto service = std::make_shared<Platform::QtCameraService>();
    EXPECT_TRUE(service->Available());
    EXPECT_EQ(service->Access(), Platform::CameraAccess::Authorized);
    EXPECT_THROW(service->OpenSession(QStringLiteral("no-such-camera")), Platform::IOException);

    // The capture object is shared, so it is shut down before the service is exchanged and cannot
    // go on using the previous one.
    BarcodeScannerCapture::Shutdown();
    Platform::CameraService::SetCurrent(std::make_shared<Platform::QtCameraService>());
    {
        // The inner block destroys the scanner before the capture is shut down again and the
        // service removed.
        BarcodeScanner scanner;
        scanner.SetCamera(std::make_shared<BarcodeScannerCamera>(Platform::CameraDevice{"no-such-camera", "Gone"}));
        EXPECT_FALSE(scanner.IsScanning());
        EXPECT_EQ(scanner.ErrorMessage(), "Cannot Open Camera");
    }
    BarcodeScannerCapture::Shutdown();
    // The current service is global; clearing it keeps this one from reaching later tests.
    Platform::CameraService::SetCurrent(nullptr);
}
