#pragma once
// Test doubles of the camera: a camera service with scripted devices and
// sessions whose frames the test pushes by hand, a detector whose completions
// the test delivers, a counting sound, and camera frames composed from our own
// encoders' symbols.

#include "camera/BarcodeScanner.h"
#include "camera/BarcodeScannerCapture.h"
#include "engine/BarcodeBase.h"
#include "engine/PictureFunctions.h"
#include "platform/BarcodeDetector.h"
#include "platform/CameraService.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/Sound.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QTransform>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace CameraTests {

class FakeSession : public Platform::CameraSession {
public:
    int starts = 0;
    int stops = 0;
    // Its device refuses this user: each start is answered with AccessDenied,
    // from the event loop, as the Qt Multimedia session answers.
    bool refuses = false;
    // The service's counts of all its sessions, which outlive each session.
    int* allStarts = nullptr;
    int* allStops = nullptr;
    void Start() override
    {
        ++starts;
        if (allStarts) ++*allStarts;
        if (refuses) {
            QTimer::singleShot(0, this, [this] { emit AccessDenied(); });
        }
    }
    void Stop() override
    {
        ++stops;
        if (allStops) ++*allStops;
    }
    void Push(const QImage& frame) { emit FrameArrived(frame); }
    void Fail(const QString& text) { emit Failed(text); }
    void Deny() { emit AccessDenied(); }
};

class FakeCameraService : public Platform::CameraService {
public:
    std::vector<Platform::CameraDevice> devices{{"cam-1", "Front Camera", true, false, false},
                                                {"cam-2", "USB Camera", true, false, false}};
    Platform::CameraAccess access = Platform::CameraAccess::Authorized;
    std::set<QString> failing;
    // Devices that refuse this user for lack of permission.
    std::set<QString> refusing;
    int accessRequests = 0;
    int opens = 0;
    // Starts and stops of every session opened.
    int starts = 0;
    int stops = 0;
    QString userPreferred;
    QString systemPreferred;
    std::vector<QPointer<FakeSession>> sessions;

    bool Available() const override { return true; }
    std::vector<Platform::CameraDevice> Devices() const override { return devices; }
    Platform::CameraAccess Access() const override { return access; }
    void RequestAccess() override { ++accessRequests; }
    std::unique_ptr<Platform::CameraSession> OpenSession(const QString& id) override
    {
        ++opens;
        if (failing.count(id)) {
            throw Platform::IOException(QStringLiteral("Device or resource busy"));
        }
        auto session = std::make_unique<FakeSession>();
        session->refuses = refusing.count(id) > 0;
        session->allStarts = &starts;
        session->allStops = &stops;
        sessions.emplace_back(session.get());
        return session;
    }
    QString UserPreferredCamera() const override { return userPreferred; }
    void SetUserPreferredCamera(const QString& id) override { userPreferred = id; }
    QString SystemPreferredCamera() const override { return systemPreferred; }

    // The user's answer to an access request.
    void Answer(bool granted)
    {
        access = granted ? Platform::CameraAccess::Authorized : Platform::CameraAccess::Denied;
        emit AccessAnswered(granted);
    }
    FakeSession* Session() const { return sessions.empty() ? nullptr : sessions.back().data(); }
};

// A detector that answers only when the test says so.
class FakeDetector : public Platform::BarcodeDetector {
public:
    std::vector<QImage> requests;
    void Detect(const QImage& frame) override { requests.push_back(frame); }
    void Complete(const Observations& observations = {}, bool error = false)
    {
        const QImage frame = requests.empty() ? QImage() : requests.back();
        emit RequestCompleted(observations, frame, error);
        emit PerformCompleted();
    }
};

class CountingSound : public Platform::Sound {
public:
    int plays = 0;
    void Play() override { ++plays; }
};

// How a symbol is placed in a frame.
struct Placement {
    double rotation = 0;   // degrees, clockwise
    double shear = 0;      // a perspective-like slant
    int noise = 0;         // amplitude of random grey noise, 0 to 255
    bool inverted = false; // light symbol on a dark ground
    double scale = 1;
    QPointF centre{0.5, 0.5}; // fraction of the frame
};

// The encoder's symbol drawn at dpi.
inline QImage SymbolPicture(const std::shared_ptr<BarcodeBase>& encoder, std::int64_t dpi = 200)
{
    const auto picture =
        PictureFunctions::BarcodePicture(std::static_pointer_cast<ZephralBarcodeGenerator>(encoder), dpi);
    EXPECT_TRUE(picture);
    return picture ? picture->Image().convertToFormat(QImage::Format_ARGB32) : QImage();
}

// A camera frame of that size, light grey, with the symbols placed on it.
inline QImage Frame(QSize size, const std::vector<std::pair<QImage, Placement>>& symbols, int noise = 0,
                    bool inverted = false, quint32 seed = 7)
{
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(QColor(235, 235, 230));
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& [symbol, place] : symbols) {
        QImage onWhite(symbol.size() + QSize(60, 60), QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        QPainter(&onWhite).drawImage(30, 30, symbol);
        QTransform t;
        t.translate(place.centre.x() * size.width(), place.centre.y() * size.height());
        t.rotate(place.rotation);
        t.shear(place.shear, 0);
        t.scale(place.scale, place.scale);
        t.translate(-onWhite.width() / 2.0, -onWhite.height() / 2.0);
        painter.setTransform(t);
        painter.drawImage(0, 0, onWhite);
    }
    painter.end();
    if (noise > 0) {
        QRandomGenerator random(seed);
        for (int y = 0; y < frame.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                const int d = random.bounded(2 * noise + 1) - noise;
                const int g = std::clamp(qGray(line[x]) + d, 0, 255);
                line[x] = qRgb(g, g, g);
            }
        }
    }
    if (inverted) {
        frame.invertPixels();
    }
    return frame;
}

// The user chooses that row of the camera menu as with the keyboard in its
// open list: the row already selected too.
inline void ChooseRow(QComboBox* menu, int row)
{
    menu->showPopup();
    QAbstractItemView* list = menu->view();
    list->setCurrentIndex(list->model()->index(row, menu->modelColumn(), menu->rootModelIndex()));
    QTest::keyClick(list, Qt::Key_Return);
    menu->hidePopup();
}

// Fresh camera state for every test: the fake service, the shared back end
// made anew, no report history.
class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        BarcodeScannerCapture::Shutdown();
        BarcodeScanner::ResetScanHistory();
        Platform::CameraService::SetCurrent(service);
    }
    void TearDown() override
    {
        BarcodeScannerCapture::Shutdown();
        BarcodeScanner::ResetScanHistory();
        Platform::BarcodeDetector::SetFactory(nullptr);
        Platform::CameraService::SetCurrent(nullptr);
    }
    // Installs a fake detector for the back end made next.
    FakeDetector*& UseFakeDetector()
    {
        Platform::BarcodeDetector::SetFactory([this] {
            auto detector = std::make_unique<FakeDetector>();
            fakeDetector = detector.get();
            return std::unique_ptr<Platform::BarcodeDetector>(std::move(detector));
        });
        return fakeDetector;
    }
    std::shared_ptr<BarcodeScannerCamera> CameraNamed(const QString& id)
    {
        for (const auto& c : BarcodeScannerCamera::Cameras()) {
            if (c->UniqueID() == id) return c;
        }
        return nullptr;
    }

    std::shared_ptr<FakeCameraService> service = std::make_shared<FakeCameraService>();
    FakeDetector* fakeDetector = nullptr;
};

} // namespace CameraTests
