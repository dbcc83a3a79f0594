#pragma once
// One barcode read by the camera: symbology, value and add-on, the reading
// flags, corner points and picture, a confidence, the number of sightings
// merged into it and when it was read. Made from the detector's observation
// or the fallback reader's result; sightings of the same barcode merge, and
// the identity digest tells repeated reports apart.

#include "platform/BarcodeReadings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace Platform {
class Picture;
}

class BarcodeScannerResult {
public:
    enum class Symbologies : std::int64_t {
        Unknown = 0,
        Aztec = 1,
        Codabar = 2,
        Code128 = 3,
        Code39 = 4,
        Code93 = 5,
        Code93i = 6,
        DataMatrix = 7,
        EAN13 = 8,
        EAN8 = 9,
        DataBar = 10,
        DataBarExpanded = 11,
        DataBarLimited = 12,
        Interleaved2of5 = 13,
        ITF14 = 14,
        MaxiCode = 15,
        MicroPDF417 = 16,
        MicroQRCode = 17,
        PDF417 = 18,
        QRCode = 19,
        RMQRCode = 20,
        UPCA = 21,
        UPCE = 22,
    };

    // From the barcode detector's observation; picture may be none.
    BarcodeScannerResult(const DetectorObservation& observation, std::shared_ptr<Platform::Picture> picture);
    // From the fallback reader's result; picture may be none.
    BarcodeScannerResult(const ReaderResult& reading, std::shared_ptr<Platform::Picture> picture);
    virtual ~BarcodeScannerResult() = default;

    using Corner = std::optional<QPointF>;
    const Corner& BottomLeft() const { return mBottomLeft; }
    const Corner& BottomRight() const { return mBottomRight; }
    const Corner& TopLeft() const { return mTopLeft; }
    const Corner& TopRight() const { return mTopRight; }
    double Confidence() const { return mConfidence; }
    std::int64_t Detections() const { return mDetections; }
    bool FlagChecksum() const { return mFlagChecksum; }
    bool FlagFullASCII() const { return mFlagFullASCII; }
    // A Full ASCII value whose character pairs the reader has already decoded.
    bool FullASCIIDecoded() const { return mFullASCIIDecoded; }
    bool GS1DataCarrier() const { return mGS1DataCarrier; }
    bool Inverted() const { return mInverted; }
    // The identity digest: SHA-1 of the symbology name, value, add-on and flag
    // text joined by zero bytes; 20 raw bytes, computed once and kept.
    QByteArray Hash() const;
    const std::shared_ptr<Platform::Picture>& Image() const { return mImage; }
    double LastDetectionMicroseconds() const { return mLastDetectionMicroseconds; }
    double SecondsSinceDetected() const;
    const QString& SupplementalValue() const { return mSupplementalValue; }
    Symbologies Symbology() const { return mSymbology; }
    QString SymbologyName() const { return SymbologyToDisplayName(mSymbology); }
    const QString& Value() const { return mValue; }

    // "Unknown" for a number without a display name of its own.
    static QString SymbologyToDisplayName(Symbologies symbology);
    // 0.95 for the symbologies a single sighting confirms, 0.64 for the others.
    static double DefaultConfidence(Symbologies symbology);

    // Folds a sighting of the same barcode into this one: sightings added,
    // confidences combined, the add-on taken when this one has none. Nothing
    // changes for another barcode; none is NilObjectException.
    virtual void MergeFrom(const BarcodeScannerResult* other);
    // Same symbology, value ignoring letter case and flags; the add-on is not
    // compared. None is NilObjectException.
    virtual bool SameValueAs(const BarcodeScannerResult* other) const;
    // Three-way comparison by value, add-on, symbology name (ignoring letter
    // case), flag text and digest; 1 for none.
    virtual std::int64_t Compare(const BarcodeScannerResult* other) const;

    // The JSON form: symbology name, value, add-on, confidence, flags and the
    // corners that are set under "Bounds". A new object each call.
    virtual QJsonObject ToJson() const;
    // The JSON form as indented text.
    virtual QString ToText() const;

    // The four reading flags as "0"/"1": check character, Full ASCII, GS1
    // data carrier, inverted.
    QString BooleanCompareValue() const;

    // Value checks of EAN/UPC texts read with an add-on.
    static bool IsDigits(const QString& text);
    // The GS1 modulo-10 check digit; InvalidArgumentException for a non-digit.
    static QString GS1CheckDigit(const QString& digits);
    static bool HasGS1CheckDigit(const QString& text);
    // A main part of 8, 12 or 13 digits ending in its check digit, and an
    // add-on of 0, 2 or 5 digits.
    static bool ValidateUPCEANWithAddOn(const QString& value, const QString& addOn);
    // 14 digits ending in their GS1 check digit: what an ITF-14 carries.
    static bool IsITF14Value(const QString& text);

protected:
    BarcodeScannerResult();

private:
    void SetDefaultConfidence() { mConfidence = DefaultConfidence(mSymbology); }

    Corner mBottomLeft;
    Corner mBottomRight;
    double mConfidence = 0.64;
    std::int64_t mDetections = 1;
    bool mFlagChecksum = false;
    bool mFlagFullASCII = false;
    bool mFullASCIIDecoded = false;
    bool mGS1DataCarrier = false;
    mutable QByteArray mHash;
    std::shared_ptr<Platform::Picture> mImage;
    bool mInverted = false;
    double mLastDetectionMicroseconds = 0;
    QString mSupplementalValue;
    Symbologies mSymbology = Symbologies::Unknown;
    Corner mTopLeft;
    Corner mTopRight;
    QString mValue;
};
