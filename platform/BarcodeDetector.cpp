/*
 * Runs symbol reading on a worker thread and hands the results back through two signals. A frame
 * passed to Detect is queued to the worker and read there by Observe, which turns the reader's
 * symbols into observations. The outcome is then posted to the thread the detector lives in, where
 * the signals are emitted. Frames are handled one after another in the order they were queued. A
 * factory slot shared by the process decides which detector Make hands out.
 */
#include "platform/BarcodeDetector.h"

#include "platform/BarcodeReader.h"

#include <QMetaObject>
#include <QPointer>
#include <exception>

namespace Platform {

namespace {

// The function-local static is built on first use, so a factory can be set even while other
// globals are still being initialised.
BarcodeDetector::Factory& FactorySlot()
{
    static BarcodeDetector::Factory factory;
    return factory;
}

using Observed = DetectorObservation::Symbology;

// The detector's identifier of a read symbol; UPC-A is reported as EAN-13
// with its leading zero, as the identifiers have no UPC-A of their own.
Observed Identifier(const ReadSymbol& s, QString& payload)
{
    switch (s.result.format) {
    case ReaderResult::Aztec: return Observed::Aztec;
    case ReaderResult::Codabar: return Observed::Codabar;
    case ReaderResult::Code39:
        // Modifiers 4 to 7 mark a symbol read with Full ASCII pairs.
        return s.identifierModifier >= '4' && s.identifierModifier <= '7' ? Observed::Code39FullASCII
                                                                          : Observed::Code39;
    case ReaderResult::Code93: return Observed::Code93;
    case ReaderResult::Code128: return Observed::Code128;
    case ReaderResult::DataBar: return Observed::GS1DataBar;
    case ReaderResult::DataBarExpanded: return Observed::GS1DataBarExpanded;
    case ReaderResult::DataMatrix: return Observed::DataMatrix;
    case ReaderResult::EAN8: return Observed::EAN8;
    case ReaderResult::EAN13: return Observed::EAN13;
    case ReaderResult::ITF: return Observed::ITF14;
    case ReaderResult::PDF417: return Observed::PDF417;
    case ReaderResult::QRCode: return Observed::QR;
    case ReaderResult::MicroQRCode: return Observed::MicroQR;
    // The text 012345678905 becomes 0012345678905. The zero goes in front of the whole text, so an
    // add-on behind a space is still there for Observe to split off.
    case ReaderResult::UPCA: payload.prepend(QLatin1Char('0')); return Observed::EAN13;
    case ReaderResult::UPCE: return Observed::UPCE;
    default: return Observed::Other;
    }
}

QPointF Fraction(const QPoint& p, const QSize& size)
{
    // Image y grows downwards, so it is flipped: (160, 120) in a 640 x 480 frame gives (0.25,
    // 0.75). A null frame yields no symbols, so the size is not zero here.
    return QPointF(static_cast<double>(p.x()) / size.width(), 1.0 - static_cast<double>(p.y()) / size.height());
}

} // namespace

std::unique_ptr<BarcodeDetector> BarcodeDetector::Make()
{
    if (FactorySlot()) {
        return FactorySlot()();
    }
    return std::make_unique<ZXingBarcodeDetector>();
}

void BarcodeDetector::SetFactory(Factory factory)
{
    FactorySlot() = std::move(factory);
}

ZXingBarcodeDetector::ZXingBarcodeDetector(QObject* parent) : BarcodeDetector(parent), mWorker(new QObject)
{
    // Qt moves only objects without a parent to another thread, so the worker is created without
    // one and deleted by hand.
    mWorker->moveToThread(&mThread);
    mThread.setObjectName(QStringLiteral("Barcode detection"));
    mThread.start();
}

// The worker is deleted here once its thread has ended: a deferred deletion
// posted as the thread finishes is never carried out when the detector outlives
// the QApplication (a static owner destroyed at exit).
ZXingBarcodeDetector::~ZXingBarcodeDetector()
{
    // A detection in progress runs to its end and wait blocks until then, so no call is running on
    // the worker when it is deleted.
    mThread.quit();
    mThread.wait();
    delete mWorker;
}

void ZXingBarcodeDetector::Detect(const QImage& frame)
{
    QPointer<ZXingBarcodeDetector> self(this);
    QMetaObject::invokeMethod(
        mWorker,
        [self, frame] {
            Observations observations;
            bool error = false;
            try {
                observations = Observe(frame);
            } catch (const std::exception&) {
                // The throw skipped the assignment, so observations is still empty.
                error = true;
            }
            // Back on the main thread, the request's completion first.
            if (self) {
                QMetaObject::invokeMethod(
                    self,
                    [self, observations, frame, error] {
                        if (!self) return;
                        // A slot may delete the detector, so self is tested again before the
                        // second signal.
                        emit self->RequestCompleted(observations, frame, error);
                        if (self) emit self->PerformCompleted();
                    },
                    Qt::QueuedConnection);
            }
        },
        Qt::QueuedConnection);
}

BarcodeDetector::Observations ZXingBarcodeDetector::Observe(const QImage& frame)
{
    ReaderOptions options;
    options.returnCodabarStartEnd = false;
    Observations observations;
    for (const ReadSymbol& s : ReadBarcodes(frame, options)) {
        DetectorObservation o;
        QString text = s.result.text;
        o.symbology = Identifier(s, text);
        // EAN and UPC text such as "9781234567897 51234" is split into payload and add-on. In
        // other symbologies a space is data and stays in the payload.
        const bool eanUpc =
            o.symbology == Observed::EAN13 || o.symbology == Observed::EAN8 || o.symbology == Observed::UPCE;
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        if (eanUpc && space > 0) {
            o.payload = text.left(space);
            o.supplementalPayload = text.mid(space + 1);
        } else {
            o.payload = text;
        }
        o.fullASCIIDecoded = o.symbology == Observed::Code39FullASCII;
        o.bottomLeft = Fraction(s.result.bottomLeft, frame.size());
        o.bottomRight = Fraction(s.result.bottomRight, frame.size());
        o.topLeft = Fraction(s.result.topLeft, frame.size());
        o.topRight = Fraction(s.result.topRight, frame.size());
        o.confidence = 1.0;
        o.colorInverted = s.result.inverted;
        o.gs1DataCarrier = s.result.gs1;
        observations.push_back(std::move(o));
    }
    return observations;
}

} // namespace Platform
