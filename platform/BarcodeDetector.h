#pragma once
// The barcode detector of the camera: detection of every symbol in a frame,
// run off the main thread. Each Detect answers with two completions on the
// main thread, in this order: RequestCompleted with the observations (or an
// error), then PerformCompleted, which always comes.

#include "platform/BarcodeReadings.h"

#include <QImage>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class BarcodeDetector : public QObject {
    Q_OBJECT
public:
    using Observations = std::vector<DetectorObservation>;

    explicit BarcodeDetector(QObject* parent = nullptr) : QObject(parent) {}

    // Starts the detection of one frame; returns at once.
    virtual void Detect(const QImage& frame) = 0;

    // The detector the camera uses: zxing-cpp on a worker thread unless one
    // was installed (tests install their own). The caller owns the detector.
    static std::unique_ptr<BarcodeDetector> Make();
    using Factory = std::function<std::unique_ptr<BarcodeDetector>()>;
    static void SetFactory(Factory factory);

signals:
    // The observations of the frame, with the frame itself; error set when the
    // detection failed (then there are no observations).
    void RequestCompleted(const Platform::BarcodeDetector::Observations& observations, const QImage& frame, bool error);
    void PerformCompleted();
};

// zxing-cpp as the detector: every format, add-ons read, Code 39 read in its
// Full ASCII form, light-on-dark symbols found by a pass over the inverted
// frame. Observations carry the detector's identifiers, corners in fractions
// of the frame from its lower left, and confidence 1.
class ZXingBarcodeDetector : public BarcodeDetector {
    Q_OBJECT
public:
    explicit ZXingBarcodeDetector(QObject* parent = nullptr);
    ~ZXingBarcodeDetector() override;

    void Detect(const QImage& frame) override;

    // The detection itself, as the worker runs it.
    static Observations Observe(const QImage& frame);

private:
    QThread mThread;
    QObject* mWorker;
};

} // namespace Platform
