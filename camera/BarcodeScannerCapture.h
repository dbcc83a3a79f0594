#pragma once
// The one shared capture back end of the scanner: every camera frame is
// counted, measured and, when no detection is in flight, handed to the barcode
// detector; its observations become scan results (with the add-on of EAN-13
// symbols read by the fallback reader); frames without detections are read by
// the fallback reader at a limited pace. Results and frame-size changes go out
// as ScansCompleted and VideoSizeChanged. Detection and the fallback reads run
// off the main thread; frames that arrive meanwhile are counted and dropped.
// It also passes camera access answers and device changes on to the handlers
// registered for them.

#include "camera/BarcodeScannerResult.h"
#include "platform/BarcodeDetector.h"
#include "platform/BarcodeReader.h"

#include <QImage>
#include <QObject>
#include <QThread>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BarcodeScannerCapture : public QObject {
    Q_OBJECT
public:
    using ResultPtr = std::shared_ptr<BarcodeScannerResult>;
    using Results = std::vector<ResultPtr>;
    using AuthorizationHandler = std::function<void(bool granted)>;
    using CaptureDeviceHandler = std::function<void()>;

    // Fallback pace by frame height, in microseconds.
    static constexpr double FallbackInterval = 500000;
    static constexpr double TallFrameFallbackInterval = 1000000;
    static constexpr std::int64_t TallFrameHeight = 1080;

    ~BarcodeScannerCapture() override;

    // The one back end, made on first use; none while cameras are unavailable.
    static BarcodeScannerCapture* SharedInstance();
    // Ends the shared back end and forgets the class-level state (handlers,
    // counters, the camera service's notices); the next use starts afresh.
    // The application's quit calls it.
    static void Shutdown();

    // Handlers are told in registration order; an owner registers once.
    static void AddAuthorizationHandler(const void* owner, AuthorizationHandler handler);
    static void RemoveAuthorizationHandler(const void* owner);
    static void AddCaptureDeviceHandler(const void* owner, CaptureDeviceHandler handler);
    static void RemoveCaptureDeviceHandler(const void* owner);
    static std::size_t AuthorizationHandlerCount();

    // Frames received since the start or the last Shutdown, counted before anything else.
    static std::int64_t SampleCounter();
    // Forgets the frame size last reported, so the next frame reports it again.
    static void ResetLastVideoSize();
    static std::int64_t LastVideoWidth();
    static std::int64_t LastVideoHeight();

    // The frame handler: one camera frame, on the main thread.
    void HandleFrame(const QImage& frame);
    // A detection or fallback read is in flight.
    bool RequestRunning() const { return mRequestRunning; }

    // The general fallback reader's options and those of the add-on reader.
    static Platform::ReaderOptions CreateZXingReaderOptions();
    static Platform::ReaderOptions SupplementReaderOptions();
    // Every valid symbol of a whole frame as results without pictures.
    static Results ZXScan(const QImage& picture);
    // Merges into an EAN-13 result the first reading of the same barcode with
    // an add-on among the symbols read.
    static void ZXSupplementEAN13(BarcodeScannerResult* result, const std::vector<Platform::ReadSymbol>& symbols);
    static void ZXSupplementEAN13(BarcodeScannerResult* result, const QImage& picture);
    // Results of read symbols; GS1 content in its "(AI)data" form.
    static Results ResultsOf(const std::vector<Platform::ReadSymbol>& symbols);
    // A result of an observation; GS1 content in its "(AI)data" form.
    static ResultPtr ResultOf(DetectorObservation observation);

signals:
    void ScansCompleted(const BarcodeScannerCapture::Results& results);
    void VideoSizeChanged(std::int64_t width, std::int64_t height);
    // The analysis of a frame has ended; the next frame will be analysed.
    void FrameAnalysed();

private:
    BarcodeScannerCapture();
    void CheckVideoSize(const QImage& frame);
    void RequestCompleted(const Platform::BarcodeDetector::Observations& observations, const QImage& frame, bool error);
    void PerformRequestsCompleted();
    void FinishIfDone();
    void ReadOffThread(const QImage& frame, const Platform::ReaderOptions& options,
                       std::function<void(const std::vector<Platform::ReadSymbol>&)> done);
    void Report(const Results& results);

    std::unique_ptr<Platform::BarcodeDetector> mDetector;
    bool mRequestRunning = false;
    bool mPerformDone = false;
    bool mReading = false;
    QThread mReaderThread;
    QObject* mReaderWorker;
};
