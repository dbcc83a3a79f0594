/*
 * Takes camera frames one at a time, has the detector look for barcodes and hands the results on
 * through ScansCompleted. HandleFrame starts the detector, whose answer reaches RequestCompleted;
 * that reports at once, first reads EAN-13 add-ons, or lets the fallback reader try when nothing
 * was found. Those extra reads run on a separate reader thread and return to the capture object. A
 * frame ends, with FrameAnalysed, when both the detector and any such read are done; frames
 * arriving before that are dropped. Handler lists, counters and the last video size live in one
 * static state beside the shared instance, and Shutdown resets them together.
 */
#include "camera/BarcodeScannerCapture.h"

#include "camera/GS1ReadText.h"
#include "platform/CameraService.h"
#include "platform/MicrosecondClock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <cmath>
#include <exception>

using Platform::ReaderOptions;
using Platform::ReadSymbol;

namespace {

// The owner is a key compared by address and is never dereferenced, so it may be any object's
// pointer. An owner has to remove its entry before it is destroyed if its handler refers to it.
template <class Handler>
struct Entry {
    const void* owner;
    Handler handler;
};

// Kept apart from the instance, so handlers can be registered and counters read while no instance
// exists.
struct ClassState {
    std::unique_ptr<BarcodeScannerCapture> shared;
    std::vector<Entry<BarcodeScannerCapture::AuthorizationHandler>> authorization;
    std::vector<Entry<BarcodeScannerCapture::CaptureDeviceHandler>> devices;
    std::int64_t sampleCounter = 0;
    std::int64_t lastWidth = 0;
    std::int64_t lastHeight = 0;
    // When the fallback reader last read, or the detector last reported.
    double zxTime = 0;
    // Guards against a second pair of connections, which would call each handler twice per notice.
    // Shutdown clears it so that later use connects again.
    bool connected = false;
    QMetaObject::Connection accessAnswered;
    QMetaObject::Connection devicesChanged;
};

// Built on first use, which avoids depending on the initialisation order of other statics.
ClassState& State()
{
    static ClassState state;
    return state;
}

// The first registration of an owner wins: adding again keeps the old handler and drops the new
// one. To replace a handler, remove the owner first.
template <class Handler>
void Add(std::vector<Entry<Handler>>& list, const void* owner, Handler handler)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].owner == owner) return;
    }
    list.push_back({owner, std::move(handler)});
}

template <class Handler>
void Remove(std::vector<Entry<Handler>>& list, const void* owner)
{
    // Runs from the end, so an erase shifts only entries already visited. The decrement inside the
    // test suits the unsigned index: three entries give 2, 1, 0, and an empty list gives no pass.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i].owner == owner) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Connects the camera service's notices to the handler lists, once.
void ConnectService()
{
    ClassState& s = State();
    if (s.connected) return;
    s.connected = true;
    Platform::CameraService& service = Platform::CameraService::Current();
    // These connections have no receiver object whose end would break them, so they are stored for
    // Shutdown to disconnect.
    s.accessAnswered = QObject::connect(&service, &Platform::CameraService::AccessAnswered, [](bool granted) {
        auto& list = State().authorization;
        // The size is read again on each pass, so a handler appended during a notice is called in
        // that same notice.
        for (std::size_t i = 0; i < list.size(); ++i) list[i].handler(granted);
    });
    s.devicesChanged = QObject::connect(&service, &Platform::CameraService::DevicesChanged, [] {
        auto& list = State().devices;
        for (std::size_t i = 0; i < list.size(); ++i) list[i].handler();
    });
}

} // namespace

BarcodeScannerCapture::BarcodeScannerCapture()
    : mDetector(Platform::BarcodeDetector::Make()), mReaderWorker(new QObject)
{
    connect(mDetector.get(), &Platform::BarcodeDetector::RequestCompleted, this,
            &BarcodeScannerCapture::RequestCompleted);
    connect(mDetector.get(), &Platform::BarcodeDetector::PerformCompleted, this,
            &BarcodeScannerCapture::PerformRequestsCompleted);
    // The worker has no parent because Qt refuses to move a parented object to another thread.
    // Calls queued to it run on the reader thread, one after another.
    mReaderWorker->moveToThread(&mReaderThread);
    mReaderThread.setObjectName(QStringLiteral("Fallback barcode reader"));
    mReaderThread.start();
}

// The reader worker is deleted here once its thread has ended, as the detector's
// is: the shared instance may outlive the QApplication (it is a static's).
BarcodeScannerCapture::~BarcodeScannerCapture()
{
    // A read in progress finishes first, since quit only ends the event loop. The wait has to come
    // before the delete and before the thread member itself is destroyed, as destroying a running
    // QThread aborts the program.
    mReaderThread.quit();
    mReaderThread.wait();
    delete mReaderWorker;
}

BarcodeScannerCapture* BarcodeScannerCapture::SharedInstance()
{
    ClassState& s = State();
    if (s.shared) {
        return s.shared.get();
    }
    try {
        // Null means no camera capture here, or a failed construction. Nothing is stored in either
        // case, so a later call tries again.
        if (!Platform::CameraService::Current().Available()) {
            return nullptr;
        }
        ConnectService();
        s.shared.reset(new BarcodeScannerCapture);
        // Its reader threads end with the application, not at static destruction.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            // The instance is the connection's context, so the connection ends with it. An
            // instance made after a Shutdown gets its own and none pile up.
            QObject::connect(app, &QCoreApplication::aboutToQuit, s.shared.get(), [] { Shutdown(); });
        }
    } catch (const std::exception&) {
        return nullptr;
    }
    return s.shared.get();
}

void BarcodeScannerCapture::Shutdown()
{
    ClassState& s = State();
    // The instance goes first, and its destructor waits for the reader thread; the state it uses
    // is reset only afterwards. Registered handlers are forgotten too, so owners that live on must
    // add themselves again.
    s.shared.reset();
    QObject::disconnect(s.accessAnswered);
    QObject::disconnect(s.devicesChanged);
    s.authorization.clear();
    s.devices.clear();
    s.sampleCounter = 0;
    s.lastWidth = s.lastHeight = 0;
    s.zxTime = 0;
    s.connected = false;
}

void BarcodeScannerCapture::AddAuthorizationHandler(const void* owner, AuthorizationHandler handler)
{
    // Registering does not connect the service. Answers arrive only once SharedInstance or
    // AddCaptureDeviceHandler has done so.
    Add(State().authorization, owner, std::move(handler));
}

void BarcodeScannerCapture::RemoveAuthorizationHandler(const void* owner)
{
    Remove(State().authorization, owner);
}

void BarcodeScannerCapture::AddCaptureDeviceHandler(const void* owner, CaptureDeviceHandler handler)
{
    // Connected here as well, so that device notices reach an owner even when no shared instance
    // was ever made.
    ConnectService();
    Add(State().devices, owner, std::move(handler));
}

void BarcodeScannerCapture::RemoveCaptureDeviceHandler(const void* owner)
{
    Remove(State().devices, owner);
}

std::size_t BarcodeScannerCapture::AuthorizationHandlerCount()
{
    return State().authorization.size();
}

std::int64_t BarcodeScannerCapture::SampleCounter()
{
    return State().sampleCounter;
}

void BarcodeScannerCapture::ResetLastVideoSize()
{
    // No accepted frame measures zero, so after this the next usable frame emits VideoSizeChanged
    // even if its size is the same as before.
    State().lastWidth = 0;
    State().lastHeight = 0;
}

std::int64_t BarcodeScannerCapture::LastVideoWidth()
{
    return State().lastWidth;
}

std::int64_t BarcodeScannerCapture::LastVideoHeight()
{
    return State().lastHeight;
}

// --- one frame --------------------------------------------------------------------

void BarcodeScannerCapture::HandleFrame(const QImage& frame)
{
    // Counted before the drop test: the counter shows that frames are arriving, even null ones or
    // those that come while the reader is busy.
    ++State().sampleCounter;
    if (frame.isNull() || mRequestRunning) {
        return; // dropped, never queued
    }
    try {
        // Comes before detection because RequestCompleted picks its fallback interval from the
        // stored height.
        CheckVideoSize(frame);
        mPerformDone = false;
        mReading = false;
        // The flags are set before Detect so that a completion arriving during the call finds this
        // frame's state. Set afterwards, they could mark a finished frame as running and block
        // every later one.
        mRequestRunning = true;
        mDetector->Detect(frame);
    } catch (const std::exception&) {
        // A detection that failed to start must not leave the frame marked as running, or all
        // following frames would be dropped.
        mRequestRunning = false;
    }
}

void BarcodeScannerCapture::CheckVideoSize(const QImage& frame)
{
    try {
        // A side of 0 or 1 pixel becomes 0 and fails the test below: a 1 by 720 frame emits
        // nothing and leaves the last size in place.
        const std::int64_t width = frame.width() > 1 ? frame.width() : 0;
        const std::int64_t height = frame.height() > 1 ? frame.height() : 0;
        ClassState& s = State();
        if (width >= 2 && height >= 2 && (width != s.lastWidth || height != s.lastHeight)) {
            // Stored before the signal, so a slot that asks for LastVideoWidth already gets the
            // new value.
            s.lastWidth = width;
            s.lastHeight = height;
            emit VideoSizeChanged(width, height);
        }
    } catch (const std::exception&) {
    }
}

// The observation is a copy, so its GS1 payload can be rewritten as readable text without touching
// the detector's data.
BarcodeScannerCapture::ResultPtr BarcodeScannerCapture::ResultOf(DetectorObservation observation)
{
    if (observation.gs1DataCarrier) {
        observation.payload = GS1ReadText::HumanReadable(observation.payload);
    }
    return std::make_shared<BarcodeScannerResult>(observation, nullptr);
}

BarcodeScannerCapture::Results BarcodeScannerCapture::ResultsOf(const std::vector<ReadSymbol>& symbols)
{
    Results results;
    // Each symbol is copied for the same reason: the text is rewritten while the caller's list
    // keeps the raw one.
    for (ReadSymbol symbol : symbols) {
        if (symbol.result.gs1) {
            symbol.result.text = GS1ReadText::HumanReadable(symbol.result.text);
        }
        results.push_back(std::make_shared<BarcodeScannerResult>(symbol.result, nullptr));
    }
    return results;
}

void BarcodeScannerCapture::RequestCompleted(const Platform::BarcodeDetector::Observations& observations,
                                             const QImage& frame, bool error)
{
    // A failed request neither reports nor tries the fallback; the frame still ends through
    // PerformRequestsCompleted.
    if (error) {
        return;
    }
    try {
        Results results;
        bool ean13 = false;
        for (const DetectorObservation& o : observations) {
            results.push_back(ResultOf(o));
            ean13 = ean13 || o.symbology == DetectorObservation::Symbology::EAN13;
        }
        const double now = Platform::MicrosecondClock();
        if (!results.empty()) {
            // A detection also restarts the fallback's interval, so the slower path stays idle
            // while the detector keeps finding barcodes.
            State().zxTime = now;
            if (ean13 && !frame.isNull()) {
                // The add-ons of EAN-13 symbols, from the whole frame.
                ReadOffThread(frame, SupplementReaderOptions(), [this, results](const std::vector<ReadSymbol>& read) {
                    for (const ResultPtr& r : results) {
                        if (r->Symbology() == BarcodeScannerResult::Symbologies::EAN13 ||
                            r->Symbology() == BarcodeScannerResult::Symbologies::UPCA) {
                            ZXSupplementEAN13(r.get(), read);
                        }
                    }
                    Report(results);
                });
            } else {
                Report(results);
            }
            return;
        }
        const double interval = State().lastHeight >= TallFrameHeight ? TallFrameFallbackInterval : FallbackInterval;
        if (!frame.isNull() && now - State().zxTime >= interval) {
            // Set when the read starts, not when it ends, so the interval runs from start to
            // start. A gap exactly equal to the interval is enough.
            State().zxTime = now;
            ReadOffThread(frame, CreateZXingReaderOptions(),
                          [this](const std::vector<ReadSymbol>& read) { Report(ResultsOf(read)); });
        }
    } catch (const std::exception&) {
    }
}

void BarcodeScannerCapture::Report(const Results& results)
{
    try {
        // Receivers of ScansCompleted can count on at least one result.
        if (!results.empty()) {
            emit ScansCompleted(results);
        }
    } catch (const std::exception&) {
        // A failing handler costs this frame only.
    }
}

void BarcodeScannerCapture::PerformRequestsCompleted()
{
    // The detector may finish while an off-thread read is still going; then the read's return ends
    // the frame instead.
    mPerformDone = true;
    FinishIfDone();
}

void BarcodeScannerCapture::FinishIfDone()
{
    // Whichever of the two parts ends last passes this test, and clearing mRequestRunning lets it
    // pass once per frame. It relies on RequestCompleted having run before PerformCompleted,
    // because mReading must already be set if a read was started.
    if (mPerformDone && !mReading && mRequestRunning) {
        mRequestRunning = false;
        emit FrameAnalysed();
    }
}

void BarcodeScannerCapture::ReadOffThread(const QImage& frame, const ReaderOptions& options,
                                          std::function<void(const std::vector<ReadSymbol>&)> done)
{
    // Set before the work is queued; otherwise FinishIfDone could end the frame while its read was
    // still waiting.
    mReading = true;
    QPointer<BarcodeScannerCapture> self(this);
    QMetaObject::invokeMethod(
        mReaderWorker,
        [self, frame, options, done] {
            // Stays empty if the read throws, and is sent back all the same, since the return trip
            // is what clears mReading.
            std::vector<ReadSymbol> read;
            try {
                read = Platform::ReadBarcodes(frame, options);
            } catch (const std::exception&) {
            }
            if (!self) return;
            // Goes back to the capture object's thread, so done and the frame flags are not
            // touched from the reader thread.
            QMetaObject::invokeMethod(
                self,
                [self, read, done] {
                    if (!self) return;
                    try {
                        done(read);
                    } catch (const std::exception&) {
                    }
                    // Cleared after done, so FrameAnalysed follows the frame's report, and outside
                    // the try, so a throwing done cannot leave the scanner busy for good.
                    self->mReading = false;
                    self->FinishIfDone();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

// --- the fallback reader ------------------------------------------------------------

// The reader's own defaults are the scanner's: every format with add-ons,
// extended Code 39 and Codabar's start and end, no check digits demanded.
ReaderOptions BarcodeScannerCapture::CreateZXingReaderOptions()
{
    return ReaderOptions();
}

ReaderOptions BarcodeScannerCapture::SupplementReaderOptions()
{
    ReaderOptions o;
    // Only the formats whose add-ons are wanted; the other options keep their defaults.
    o.formats = ReaderResult::EAN13 | ReaderResult::UPCA;
    return o;
}

BarcodeScannerCapture::Results BarcodeScannerCapture::ZXScan(const QImage& picture)
{
    if (picture.isNull()) {
        return {};
    }
    try {
        // Reads on the calling thread and leaves the frame flags, the counter and the fallback
        // time alone. An empty list can mean no barcode, a null picture or a failed read.
        return ResultsOf(Platform::ReadBarcodes(picture, CreateZXingReaderOptions()));
    } catch (const std::exception&) {
        return {};
    }
}

void BarcodeScannerCapture::ZXSupplementEAN13(BarcodeScannerResult* result, const std::vector<ReadSymbol>& symbols)
{
    if (!result) {
        return;
    }
    try {
        for (const ResultPtr& candidate : ResultsOf(symbols)) {
            // Both conditions matter: if the same value was read twice, first without and then
            // with an add-on, the first is passed over and the second merged. With no such
            // candidate the result stays unchanged.
            if (result->SameValueAs(candidate.get()) && !candidate->SupplementalValue().isEmpty()) {
                result->MergeFrom(candidate.get());
                return;
            }
        }
    } catch (const std::exception&) {
    }
}

void BarcodeScannerCapture::ZXSupplementEAN13(BarcodeScannerResult* result, const QImage& picture)
{
    if (!result || picture.isNull()) {
        return;
    }
    try {
        // Reads on the calling thread, unlike the add-on read in RequestCompleted, so the caller
        // waits for it.
        ZXSupplementEAN13(result, Platform::ReadBarcodes(picture, SupplementReaderOptions()));
    } catch (const std::exception&) {
    }
}
