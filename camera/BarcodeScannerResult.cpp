/*
 * Builds one scan result from either of two sources, a detector observation or a fallback reading,
 * and brings both to the same symbologies, values and flags. Lookup tables translate the foreign
 * identifiers; the constructors then refine UPC-A, ITF and add-on readings with the GS1 check
 * digit functions at the end. After that, SameValueAs decides whether two sightings are the same
 * barcode, MergeFrom combines them, and Compare and Hash give a stricter identity that includes
 * the add-on and letter case. The digest is cached, so a change to a field it covers must clear
 * it, as MergeFrom does for the add-on.
 */
#include "camera/BarcodeScannerResult.h"

#include "platform/Errors.h"
#include "platform/MicrosecondClock.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>
#include <array>

namespace {

using Symbologies = BarcodeScannerResult::Symbologies;

// One row per Symbologies number, so the order of the table is part of its meaning: a new
// enumerator needs its row at the matching position. EAN13 is 8 and must stay the ninth row.
struct SymbologyRow {
    const char* displayName;
    double confidence;
};

// Indexed by the Symbologies number.
constexpr std::array<SymbologyRow, 23> kSymbologies{{
    {"Unknown", 0.64},         {"Aztec", 0.95},
    {"Codabar", 0.64},         {"Code 128", 0.64},
    {"Code 39", 0.64},         {"Code 93", 0.95},
    {"Code 93i", 0.95},        {"Data Matrix", 0.95},
    {"EAN-13", 0.95},          {"EAN-8", 0.95},
    {"DataBar", 0.95},         {"DataBar Expanded", 0.95},
    {"DataBar Limited", 0.95}, {"Interleaved 2 of 5", 0.64},
    {"ITF-14", 0.64},          {"Unknown", 0.95}, // MaxiCode
    {"MicroPDF417", 0.95},     {"Micro QR Code", 0.95},
    {"PDF417", 0.95},          {"QR Code", 0.95},
    {"Unknown", 0.95}, // rectangular Micro QR Code
    {"UPC-A", 0.95},           {"UPC-E", 0.95},
}};

// Gives null for a number outside the table; the two public lookups turn that into "Unknown" and
// 0.64 instead of reading past the end.
const SymbologyRow* RowOf(Symbologies symbology)
{
    const auto n = static_cast<std::int64_t>(symbology);
    return n >= 0 && n < static_cast<std::int64_t>(kSymbologies.size()) ? &kSymbologies[n] : nullptr;
}

// Several detector identifiers fold into one symbology, and the two flags keep what the folding
// would lose: Code39FullASCIIChecksum becomes Code39 with both flags set.
struct DetectorRow {
    DetectorObservation::Symbology identifier;
    Symbologies symbology;
    bool checksum;
    bool fullASCII;
};

// UPC-A has no row because the constructor derives it from an EAN-13 observation. An identifier
// without a row leaves the result Unknown with both flags false.
constexpr std::array<DetectorRow, 23> kDetectorSymbologies{{
    {DetectorObservation::Symbology::Aztec, Symbologies::Aztec, false, false},
    {DetectorObservation::Symbology::Codabar, Symbologies::Codabar, false, false},
    {DetectorObservation::Symbology::Code128, Symbologies::Code128, false, false},
    {DetectorObservation::Symbology::Code39, Symbologies::Code39, false, false},
    {DetectorObservation::Symbology::Code39Checksum, Symbologies::Code39, true, false},
    {DetectorObservation::Symbology::Code39FullASCII, Symbologies::Code39, false, true},
    {DetectorObservation::Symbology::Code39FullASCIIChecksum, Symbologies::Code39, true, true},
    {DetectorObservation::Symbology::Code93, Symbologies::Code93, false, false},
    {DetectorObservation::Symbology::Code93i, Symbologies::Code93i, false, false},
    {DetectorObservation::Symbology::DataMatrix, Symbologies::DataMatrix, false, false},
    {DetectorObservation::Symbology::EAN13, Symbologies::EAN13, false, false},
    {DetectorObservation::Symbology::EAN8, Symbologies::EAN8, false, false},
    {DetectorObservation::Symbology::GS1DataBar, Symbologies::DataBar, false, false},
    {DetectorObservation::Symbology::GS1DataBarExpanded, Symbologies::DataBarExpanded, false, false},
    {DetectorObservation::Symbology::GS1DataBarLimited, Symbologies::DataBarLimited, false, false},
    {DetectorObservation::Symbology::I2of5, Symbologies::Interleaved2of5, false, false},
    {DetectorObservation::Symbology::I2of5Checksum, Symbologies::Interleaved2of5, true, false},
    {DetectorObservation::Symbology::ITF14, Symbologies::ITF14, false, false},
    {DetectorObservation::Symbology::MicroPDF417, Symbologies::MicroPDF417, false, false},
    {DetectorObservation::Symbology::MicroQR, Symbologies::MicroQRCode, false, false},
    {DetectorObservation::Symbology::PDF417, Symbologies::PDF417, false, false},
    {DetectorObservation::Symbology::QR, Symbologies::QRCode, false, false},
    {DetectorObservation::Symbology::UPCE, Symbologies::UPCE, false, false},
}};

struct ReaderRow {
    std::int64_t format;
    Symbologies symbology;
};

// ITF is entered as ITF14 only provisionally; the constructor settles the kind from the digits. A
// format without a row stays Unknown.
constexpr std::array<ReaderRow, 19> kReaderFormats{{
    {ReaderResult::None, Symbologies::Unknown},
    {ReaderResult::Aztec, Symbologies::Aztec},
    {ReaderResult::Codabar, Symbologies::Codabar},
    {ReaderResult::Code39, Symbologies::Code39},
    {ReaderResult::Code93, Symbologies::Code93},
    {ReaderResult::Code128, Symbologies::Code128},
    {ReaderResult::DataBar, Symbologies::DataBar},
    {ReaderResult::DataBarExpanded, Symbologies::DataBarExpanded},
    {ReaderResult::DataMatrix, Symbologies::DataMatrix},
    {ReaderResult::EAN8, Symbologies::EAN8},
    {ReaderResult::EAN13, Symbologies::EAN13},
    {ReaderResult::ITF, Symbologies::ITF14},
    {ReaderResult::MaxiCode, Symbologies::MaxiCode},
    {ReaderResult::PDF417, Symbologies::PDF417},
    {ReaderResult::QRCode, Symbologies::QRCode},
    {ReaderResult::UPCA, Symbologies::UPCA},
    {ReaderResult::UPCE, Symbologies::UPCE},
    {ReaderResult::MicroQRCode, Symbologies::MicroQRCode},
    {ReaderResult::RMQRCode, Symbologies::RMQRCode},
}};

bool IsEANUPC(Symbologies s)
{
    return s == Symbologies::EAN13 || s == Symbologies::EAN8 || s == Symbologies::UPCA || s == Symbologies::UPCE;
}

// ITF symbols that do not carry a GTIN-14 are Interleaved 2 of 5: an ITF-14
// generator would make nothing of them.
Symbologies ITFKind(const QString& value)
{
    // "00012345600012" has 14 digits and the right check digit 2, so it is ITF-14; the same text
    // ending in 3, or any 12-digit text, becomes Interleaved 2 of 5.
    return BarcodeScannerResult::IsITF14Value(value) ? Symbologies::ITF14 : Symbologies::Interleaved2of5;
}

int CompareText(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

} // namespace

// Both public constructors delegate here, so each result carries the time of its own construction.
BarcodeScannerResult::BarcodeScannerResult() : mLastDetectionMicroseconds(Platform::MicrosecondClock()) {}

BarcodeScannerResult::BarcodeScannerResult(const DetectorObservation& observation,
                                           std::shared_ptr<Platform::Picture> picture)
    : BarcodeScannerResult()
{
    mValue = observation.payload;
    mSupplementalValue = observation.supplementalPayload;
    for (const DetectorRow& row : kDetectorSymbologies) {
        if (row.identifier == observation.symbology) {
            mSymbology = row.symbology;
            mFlagChecksum = row.checksum;
            mFlagFullASCII = row.fullASCII;
            break;
        }
    }
    // An EAN-13 with a leading zero is a UPC-A symbol, so the zero is dropped: "0036000291452"
    // becomes UPC-A "036000291452". Symbology and value must change together, since both enter the
    // comparisons and the digest.
    if (mSymbology == Symbologies::EAN13 && mValue.size() == 13 && mValue.startsWith(QLatin1Char('0'))) {
        mSymbology = Symbologies::UPCA;
        mValue = mValue.mid(1);
    } else if (mSymbology == Symbologies::ITF14) {
        mSymbology = ITFKind(mValue);
    }
    // The decoded mark has meaning only for Full ASCII, so it is ignored for an observation of
    // another kind.
    mFullASCIIDecoded = mFlagFullASCII && observation.fullASCIIDecoded;
    mBottomLeft = observation.bottomLeft;
    mBottomRight = observation.bottomRight;
    mTopLeft = observation.topLeft;
    mTopRight = observation.topRight;
    // Kept within 0 to 1 because MergeFrom treats confidences as probabilities; a value above 1
    // would make its product negative or raise the sum out of range.
    mConfidence = std::min(1.0, std::max(0.0, observation.confidence));
    mInverted = observation.colorInverted;
    mGS1DataCarrier = observation.gs1DataCarrier;
    mImage = std::move(picture);
}

BarcodeScannerResult::BarcodeScannerResult(const ReaderResult& reading, std::shared_ptr<Platform::Picture> picture)
    : BarcodeScannerResult()
{
    for (const ReaderRow& row : kReaderFormats) {
        if (row.format == reading.format) {
            mSymbology = row.symbology;
            break;
        }
    }
    mValue = reading.text;
    if (mSymbology == Symbologies::ITF14) {
        mSymbology = ITFKind(mValue);
    }
    // Looked up by symbology, so this has to follow the table search and the ITF decision.
    SetDefaultConfidence();
    // The reader delivers main part and add-on as one text with a space. "5901234123457 12" is
    // split into value "5901234123457" and add-on "12"; a text with no space, with more than one,
    // or with a wrong check digit stays whole.
    if (IsEANUPC(mSymbology)) {
        const QStringList fields = mValue.split(QLatin1Char(' '));
        if (fields.size() == 2 && ValidateUPCEANWithAddOn(fields[0], fields[1])) {
            mValue = fields[0];
            mSupplementalValue = fields[1];
        }
    }
    mBottomLeft = QPointF(reading.bottomLeft);
    mBottomRight = QPointF(reading.bottomRight);
    mTopLeft = QPointF(reading.topLeft);
    mTopRight = QPointF(reading.topRight);
    mInverted = reading.inverted;
    mGS1DataCarrier = reading.gs1;
    mImage = std::move(picture);
}

// The age counts from construction; merging another sighting does not renew it.
double BarcodeScannerResult::SecondsSinceDetected() const
{
    return (Platform::MicrosecondClock() - mLastDetectionMicroseconds) / 1000000.0;
}

QString BarcodeScannerResult::SymbologyToDisplayName(Symbologies symbology)
{
    const SymbologyRow* row = RowOf(symbology);
    return QString::fromLatin1(row ? row->displayName : "Unknown");
}

double BarcodeScannerResult::DefaultConfidence(Symbologies symbology)
{
    const SymbologyRow* row = RowOf(symbology);
    return row ? row->confidence : 0.64;
}

// Looser than Compare on purpose of merging: a reading with an add-on and one without it match
// here, which lets the add-on be taken over.
bool BarcodeScannerResult::SameValueAs(const BarcodeScannerResult* other) const
{
    if (!other) {
        throw Platform::NilObjectException();
    }
    return mSymbology == other->mSymbology && CompareText(mValue, other->mValue) == 0 &&
           mFlagChecksum == other->mFlagChecksum && mFlagFullASCII == other->mFlagFullASCII &&
           mGS1DataCarrier == other->mGS1DataCarrier && mInverted == other->mInverted;
}

void BarcodeScannerResult::MergeFrom(const BarcodeScannerResult* other)
{
    // SameValueAs also throws for a null argument, before any field has been touched.
    if (!SameValueAs(other)) {
        return;
    }
    mDetections += other->mDetections;
    // The chance that not both sightings are wrong, taking them as independent: 0.64 and 0.64 give
    // 1 - 0.36 * 0.36 = 0.8704. More sightings approach 1 without passing it.
    mConfidence = 1.0 - (1.0 - mConfidence) * (1.0 - other->mConfidence);
    // An add-on already present is never overwritten. The digest covers the add-on, so the cached
    // one is dropped when it changes; detections and confidence are not part of it.
    if (mSupplementalValue.isEmpty() && !other->mSupplementalValue.isEmpty()) {
        mSupplementalValue = other->mSupplementalValue;
        mHash.clear();
    }
}

std::int64_t BarcodeScannerResult::Compare(const BarcodeScannerResult* other) const
{
    if (!other) {
        return 1;
    }
    // The first difference decides, and its sign is what counts, not its size.
    for (const auto& [mine, theirs] :
         {std::pair{mValue, other->mValue}, std::pair{mSupplementalValue, other->mSupplementalValue},
          std::pair{SymbologyName(), other->SymbologyName()},
          std::pair{BooleanCompareValue(), other->BooleanCompareValue()}}) {
        if (const int c = CompareText(mine, theirs)) {
            return c;
        }
    }
    // The texts above were compared without regard to case, so "abc" and "ABC" arrive here as
    // equal. The digest uses the exact text and separates them; 0 therefore means the same case as
    // well.
    const QByteArray mineHash = Hash();
    const QByteArray theirHash = other->Hash();
    return mineHash == theirHash ? 0 : (mineHash < theirHash ? -1 : 1);
}

// The order of the flags is fixed because the text goes into the digest: a GS1 carrier with no
// other flag gives "0010".
QString BarcodeScannerResult::BooleanCompareValue() const
{
    QString flags;
    for (const bool flag : {mFlagChecksum, mFlagFullASCII, mGS1DataCarrier, mInverted}) {
        flags += flag ? QLatin1Char('1') : QLatin1Char('0');
    }
    return flags;
}

QByteArray BarcodeScannerResult::Hash() const
{
    // A SHA-1 digest is never empty, so an empty array can stand for "not computed yet".
    if (!mHash.isEmpty()) {
        return mHash;
    }
    QByteArray input = SymbologyName().toUtf8();
    // The zero bytes keep field borders apart: without them value "12" with add-on "3" would hash
    // like value "1" with add-on "23".
    input += '\0';
    input += mValue.toUtf8();
    input += '\0';
    input += mSupplementalValue.toUtf8();
    input += '\0';
    input += BooleanCompareValue().toLatin1();
    mHash = QCryptographicHash::hash(input, QCryptographicHash::Sha1);
    return mHash;
}

QJsonObject BarcodeScannerResult::ToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("Symbology"), SymbologyName());
    json.insert(QStringLiteral("Value"), mValue);
    json.insert(QStringLiteral("SupplementalValue"), mSupplementalValue);
    json.insert(QStringLiteral("Confidence"), mConfidence);
    json.insert(QStringLiteral("Checksum"), mFlagChecksum);
    json.insert(QStringLiteral("FullASCII"), mFlagFullASCII);
    json.insert(QStringLiteral("GS1DataCarrier"), mGS1DataCarrier);
    json.insert(QStringLiteral("Inverted"), mInverted);
    QJsonObject bounds;
    const std::pair<const char*, const Corner*> corners[] = {
        {"BottomLeft", &mBottomLeft}, {"BottomRight", &mBottomRight}, {"TopLeft", &mTopLeft}, {"TopRight", &mTopRight}};
    for (const auto& [name, corner] : corners) {
        // Corners that are not set are left out, and without any corner the "Bounds" object is
        // missing altogether. Keys join corner and axis, as in "TopLeftX".
        if (*corner) {
            bounds.insert(QLatin1String(name) + QLatin1Char('X'), (*corner)->x());
            bounds.insert(QLatin1String(name) + QLatin1Char('Y'), (*corner)->y());
        }
    }
    if (!bounds.isEmpty()) {
        json.insert(QStringLiteral("Bounds"), bounds);
    }
    return json;
}

QString BarcodeScannerResult::ToText() const
{
    // Goes through the virtual ToJson, so a subclass that extends the JSON form extends this text
    // too.
    return QString::fromUtf8(QJsonDocument(ToJson()).toJson(QJsonDocument::Indented));
}

// True for an empty text, which the add-on check relies on. Only ASCII 0 to 9 count, not the
// digits of other scripts.
bool BarcodeScannerResult::IsDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Weights alternate 3, 1 from the right, so the length of the text does not matter. "590123412345"
// sums to 83, and 10 - 3 gives "7". The outer modulo turns 10 into 0 when the sum is a multiple of
// ten; an empty text also gives "0".
QString BarcodeScannerResult::GS1CheckDigit(const QString& digits)
{
    std::int64_t sum = 0;
    std::int64_t k = 0;
    for (auto it = digits.crbegin(); it != digits.crend(); ++it, ++k) {
        if (*it < QLatin1Char('0') || *it > QLatin1Char('9')) {
            throw Platform::InvalidArgumentException();
        }
        const int digit = it->unicode() - '0';
        sum += k % 2 == 0 ? digit * 3 : digit;
    }
    return QString::number((10 - sum % 10) % 10);
}

// A non-digit before the last character makes GS1CheckDigit throw, so callers here test IsDigits
// first.
bool BarcodeScannerResult::HasGS1CheckDigit(const QString& text)
{
    if (text.size() < 2) {
        return false;
    }
    return text.endsWith(GS1CheckDigit(text.left(text.size() - 1)));
}

bool BarcodeScannerResult::ValidateUPCEANWithAddOn(const QString& value, const QString& addOn)
{
    const auto length = value.size();
    if (length != 8 && length != 12 && length != 13) {
        return false;
    }
    if (addOn.size() != 0 && addOn.size() != 2 && addOn.size() != 5) {
        return false;
    }
    // The order matters: the digit tests stop the evaluation before the check digit calculation
    // could throw on a letter.
    return IsDigits(value) && IsDigits(addOn) && HasGS1CheckDigit(value);
}

bool BarcodeScannerResult::IsITF14Value(const QString& text)
{
    return text.size() == 14 && IsDigits(text) && HasGS1CheckDigit(text);
}
