// What camera scanning costs: the detection of one 1920x1080 frame as the
// worker thread runs it; the conversion of a real 1080p camera frame (NV12, as
// a camera's decoder hands it over) into a picture; and the main thread's share
// of one such frame, from the video sink to the frame drawn in the view
// (handing it to the converter, counting, size check, drawing, the detection's
// results through the result pipeline, with the detector's answer delivered
// at once), in CPU time of the main thread, while the conversion runs on its
// own thread.
#include "bench/BenchmarkMain.h"
#include "camera/BarcodeScanner.h"
#include "camera/BarcodeScannerCapture.h"
#include "engine/PictureFunctions.h"
#include "platform/BarcodeDetector.h"
#include "platform/CameraService.h"
#include "platform/Picture.h"
#include "platform/VideoFrameConverter.h"
#include "platform/forms/DesktopWindow.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

namespace {

QImage Symbol(const std::shared_ptr<BarcodeBase>& encoder)
{
    return PictureFunctions::BarcodePicture(std::static_pointer_cast<ZephralBarcodeGenerator>(encoder), 200)->Image();
}

// A 1920x1080 frame with an EAN-13 and its 5-digit add-on beside a QR Code.
QImage Frame1080()
{
    auto ean = std::make_shared<ZephralEAN13>();
    ean->SetValue(QStringLiteral("400638133393"));
    ean->SetAddOn(QStringLiteral("54495"));
    auto qr = std::make_shared<ZephralQRCode>();
    qr->SetValue(QStringLiteral("https://example.com/product/4006381333931"));
    QImage frame(1920, 1080, QImage::Format_RGB32);
    frame.fill(QColor(230, 230, 225));
    QPainter painter(&frame);
    painter.fillRect(QRect(300, 300, 620, 420), Qt::white);
    painter.drawImage(340, 340, Symbol(ean).scaled(540, 340, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    painter.fillRect(QRect(1200, 320, 400, 400), Qt::white);
    painter.drawImage(1240, 360, Symbol(qr).scaled(320, 320, Qt::KeepAspectRatio));
    return frame;
}

void BM_DetectFrameOnWorker(benchmark::State& state)
{
    const QImage frame = state.range(0) ? Frame1080() : [] {
        QImage empty(1920, 1080, QImage::Format_RGB32);
        empty.fill(QColor(230, 230, 225));
        return empty;
    }();
    std::size_t found = 0;
    for (auto _ : state) {
        found = Platform::ZXingBarcodeDetector::Observe(frame).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["symbols"] = static_cast<double>(found);
}
BENCHMARK(BM_DetectFrameOnWorker)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The frame as a camera delivers it: NV12, mapped and filled, in the frame's
// default colours (BT.709, video range, as for high definition).
QVideoFrame CameraFrame(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QVideoFrame frame(QVideoFrameFormat(rgb.size(), QVideoFrameFormat::Format_NV12));
    if (!frame.map(QVideoFrame::WriteOnly)) {
        return {};
    }
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* luma = frame.bits(0) + y * frame.bytesPerLine(0);
        uchar* chroma = frame.bits(1) + (y / 2) * frame.bytesPerLine(1);
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            luma[x] = uchar((47 * r + 157 * g + 16 * b + 128) / 256 + 16);
            if (y % 2 == 0 && x % 2 == 0) {
                chroma[x] = uchar((-26 * r - 87 * g + 112 * b + 128) / 256 + 128);
                chroma[x + 1] = uchar((112 * r - 102 * g - 10 * b + 128) / 256 + 128);
            }
        }
    }
    frame.unmap();
    return frame;
}

// A new frame with the same pixels: a frame keeps its converted picture, so
// each conversion needs a frame of its own.
QVideoFrame Copy(QVideoFrame& source)
{
    QVideoFrame copy(source.surfaceFormat());
    if (!source.map(QVideoFrame::ReadOnly) || !copy.map(QVideoFrame::WriteOnly)) {
        return {};
    }
    for (int plane = 0; plane < source.planeCount(); ++plane) {
        std::memcpy(copy.bits(plane), source.bits(plane), std::size_t(source.mappedBytes(plane)));
    }
    copy.unmap();
    source.unmap();
    return copy;
}

void BM_ConvertCameraFrame(benchmark::State& state)
{
    QVideoFrame original = CameraFrame(Frame1080());
    for (auto _ : state) {
        state.PauseTiming();
        const QVideoFrame frame = Copy(original);
        state.ResumeTiming();
        benchmark::DoNotOptimize(frame.toImage());
    }
}
BENCHMARK(BM_ConvertCameraFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A capture session whose frames go through a video sink, as the Qt Multimedia
// one's do; onMainThread converts them on the main thread instead, as the
// sink's frames were converted before (for comparison).
class Session : public Platform::CameraSession {
public:
    explicit Session(bool onMainThread)
    {
        if (onMainThread) {
            connect(&sink, &QVideoSink::videoFrameChanged, this,
                    [this](const QVideoFrame& frame) { emit FrameArrived(frame.toImage()); });
        } else {
            frames = std::make_unique<Platform::VideoSinkFrames>(&sink);
            connect(frames.get(), &Platform::VideoSinkFrames::FrameArrived, this, &CameraSession::FrameArrived);
        }
    }
    void Start() override {}
    void Stop() override {}
    void Push(const QVideoFrame& frame) { sink.setVideoFrame(frame); }
    QVideoSink sink;
    std::unique_ptr<Platform::VideoSinkFrames> frames;
};

class Service : public Platform::CameraService {
public:
    Session* session = nullptr;
    bool convertOnMainThread = false;
    bool Available() const override { return true; }
    std::vector<Platform::CameraDevice> Devices() const override { return {{"bench", "Bench Camera"}}; }
    Platform::CameraAccess Access() const override { return Platform::CameraAccess::Authorized; }
    void RequestAccess() override {}
    std::unique_ptr<Platform::CameraSession> OpenSession(const QString&) override
    {
        auto s = std::make_unique<Session>(convertOnMainThread);
        session = s.get();
        return s;
    }
    QString UserPreferredCamera() const override { return {}; }
    void SetUserPreferredCamera(const QString&) override {}
    QString SystemPreferredCamera() const override { return {}; }
};

// CPU time of the calling thread.
double MainThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Answers every detection at once with the observations the worker found.
class ImmediateDetector : public Platform::BarcodeDetector {
public:
    Observations answer;
    void Detect(const QImage& frame) override
    {
        emit RequestCompleted(answer, frame, false);
        emit PerformCompleted();
    }
};

void BM_MainThreadFrame(benchmark::State& state)
{
    const QImage frame = Frame1080();
    QVideoFrame original = CameraFrame(frame);
    auto service = std::make_shared<Service>();
    service->convertOnMainThread = state.range(0) == 0;
    Platform::CameraService::SetCurrent(service);
    ImmediateDetector* detector = nullptr;
    Platform::BarcodeDetector::SetFactory([&detector, &frame] {
        auto d = std::make_unique<ImmediateDetector>();
        d->answer = Platform::ZXingBarcodeDetector::Observe(frame);
        // Without its add-on, so that no add-on read is started off the main thread.
        for (auto& o : d->answer) o.supplementalPayload.clear();
        d->answer.erase(std::remove_if(d->answer.begin(), d->answer.end(),
                                       [](const DetectorObservation& o) {
                                           return o.symbology == DetectorObservation::Symbology::EAN13;
                                       }),
                        d->answer.end());
        detector = d.get();
        return std::unique_ptr<Platform::BarcodeDetector>(std::move(d));
    });
    BarcodeScannerCapture::Shutdown();
    auto* window = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    window->SetContentSize(640, 360);
    auto* scanner = new BarcodeScanner;
    scanner->SetBounds(0, 0, 640, 360);
    window->AddControl(scanner);
    window->Show();
    scanner->SetCamera(BarcodeScannerCamera::Cameras().front());
    std::size_t reports = 0;
    QObject::connect(scanner, &BarcodeScanner::ScansCompleted,
                     [&](const BarcodeScanner::Results& r) { reports += r.size(); });
    std::vector<double> times;
    QImage screen(scanner->CameraView()->size(), QImage::Format_ARGB32_Premultiplied);
    QEventLoop wait;
    std::size_t arrived = 0;
    // Connected after the scanner: its handling of the frame is done when this runs.
    QObject::connect(service->session, &Platform::CameraSession::FrameArrived, &wait, [&] {
        ++arrived;
        wait.quit();
    });
    for (auto _ : state) {
        const QVideoFrame cameraFrame = Copy(original); // as the camera's thread hands it over
        const double start = MainThreadMilliseconds();
        const std::size_t before = arrived;
        service->session->Push(cameraFrame);
        if (arrived == before) {
            wait.exec(); // idle while the converter works
        }
        scanner->CameraView()->render(&screen); // the frame on the screen
        times.push_back(MainThreadMilliseconds() - start);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["max_ms"] = times.empty() ? 0 : times.back();
    state.counters["reports"] = static_cast<double>(reports);
    const auto& frames = service->session->frames;
    state.counters["dropped"] = frames ? static_cast<double>(frames->Converter().Dropped()) : 0.0;
    window->close();
    delete window;
    BarcodeScannerCapture::Shutdown();
    Platform::BarcodeDetector::SetFactory(nullptr);
    Platform::CameraService::SetCurrent(nullptr);
}
BENCHMARK(BM_MainThreadFrame)
    ->ArgName("converter_thread")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
