// What camera scanning costs: the detection of one 1920x1080 frame as the
// worker thread runs it, and the main thread's handling of one camera frame
// (counting, size check, drawing it in the view, the detection's results
// through the result pipeline) with the detector's answer delivered at once.
#include "bench/BenchmarkMain.h"
#include "camera/BarcodeScanner.h"
#include "camera/BarcodeScannerCapture.h"
#include "engine/PictureFunctions.h"
#include "platform/BarcodeDetector.h"
#include "platform/CameraService.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopWindow.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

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

class Session : public Platform::CameraSession {
public:
    void Start() override {}
    void Stop() override {}
    void Push(const QImage& frame) { emit FrameArrived(frame); }
};

class Service : public Platform::CameraService {
public:
    Session* session = nullptr;
    bool Available() const override { return true; }
    std::vector<Platform::CameraDevice> Devices() const override { return {{"bench", "Bench Camera"}}; }
    Platform::CameraAccess Access() const override { return Platform::CameraAccess::Authorized; }
    void RequestAccess() override {}
    void NoteAccessDenied() override {}
    std::unique_ptr<Platform::CameraSession> OpenSession(const QString&) override
    {
        auto s = std::make_unique<Session>();
        session = s.get();
        return s;
    }
    QString UserPreferredCamera() const override { return {}; }
    void SetUserPreferredCamera(const QString&) override {}
    QString SystemPreferredCamera() const override { return {}; }
};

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
    auto service = std::make_shared<Service>();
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
    BarcodeScannerCapture::ResetForTesting();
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
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        service->session->Push(frame);
        scanner->CameraView()->render(&screen); // the frame on the screen
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["reports"] = static_cast<double>(reports);
    window->close();
    delete window;
    BarcodeScannerCapture::ResetForTesting();
    Platform::BarcodeDetector::SetFactory(nullptr);
    Platform::CameraService::SetCurrent(nullptr);
}
BENCHMARK(BM_MainThreadFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
