/*
 * Checks the record that holds one scanned barcode: how it is filled from reader output or from a
 * detector observation, and what it does afterwards. Filling settles the symbology, value, add-on,
 * flags, corners and confidence, and the two sources follow different rules, for instance for
 * UPC-A and for confidence. Later tests merge repeated sightings, order and hash records, and
 * write them as JSON. Tests that look at times create a manual clock before the records, because a
 * record takes its detection time when it is constructed. The last test covers the static digit
 * and check digit helpers by themselves.
 */
#include "ScanResultTestSupport.h"

#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/Timer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cmath>

using namespace ScanTests;
using Observed = DetectorObservation::Symbology;

namespace {

// The record before either source has filled it.
class BareResult : public BarcodeScannerResult {
public:
    // Runs the base's default constructor, so the fields keep their initial values and no
    // ReaderResult or DetectorObservation is involved.
    BareResult() = default;
};

// Takes the length explicitly because the text contains zero bytes; a QByteArray built from the
// pointer alone would end at the first one. The size leaves out the literal's own terminating
// zero.
QByteArray Bytes(const char* text, std::size_t size)
{
    return QByteArray(text, static_cast<qsizetype>(size));
}

} // namespace

TEST(ScanResult, BareRecordHasTheDefaults)
{
    Platform::ManualTimerClock clock;
    // Moves the clock before the record exists, so the detection time checked below is 5 ms, or
    // 5000 microseconds, and cannot be mistaken for an unset zero.
    clock.Advance(5);
    BareResult r;
    EXPECT_EQ(r.Detections(), 1);
    EXPECT_DOUBLE_EQ(r.Confidence(), 0.64);
    EXPECT_EQ(r.Symbology(), Symbologies::Unknown);
    EXPECT_EQ(r.SymbologyName(), "Unknown");
    EXPECT_TRUE(r.Value().isEmpty());
    EXPECT_TRUE(r.SupplementalValue().isEmpty());
    // The four characters stand, in order, for checksum, Full ASCII, GS1 data carrier and
    // inverted. Later tests rely on this order, so "0011" means GS1 and inverted.
    EXPECT_EQ(r.BooleanCompareValue(), "0000");
    EXPECT_FALSE(r.BottomLeft() || r.BottomRight() || r.TopLeft() || r.TopRight());
    EXPECT_EQ(r.Image(), nullptr);
    EXPECT_DOUBLE_EQ(r.LastDetectionMicroseconds(), 5000.0);
    clock.Advance(2500);
    // The age is worked out when asked for: 2500 ms pass after construction, which gives 2.5
    // seconds while the stored detection time stays as it was.
    EXPECT_DOUBLE_EQ(r.SecondsSinceDetected(), 2.5);
}

TEST(ScanResult, DisplayNamesAndDefaultConfidences)
{
    struct Case {
        std::int64_t number;
        const char* name;
        double confidence;
    };
    // The rows run one step past the numbers in use at both ends, where the fallback is "Unknown"
    // with 0.64. Numbers 15 and 20 also show as "Unknown" but have 0.95, so a missing display name
    // does not mean an unknown symbology.
    const Case cases[] = {
        {-1, "Unknown", 0.64},
        {0, "Unknown", 0.64},
        {1, "Aztec", 0.95},
        {2, "Codabar", 0.64},
        {3, "Code 128", 0.64},
        {4, "Code 39", 0.64},
        {5, "Code 93", 0.95},
        {6, "Code 93i", 0.95},
        {7, "Data Matrix", 0.95},
        {8, "EAN-13", 0.95},
        {9, "EAN-8", 0.95},
        {10, "DataBar", 0.95},
        {11, "DataBar Expanded", 0.95},
        {12, "DataBar Limited", 0.95},
        {13, "Interleaved 2 of 5", 0.64},
        {14, "ITF-14", 0.64},
        {15, "Unknown", 0.95},
        {16, "MicroPDF417", 0.95},
        {17, "Micro QR Code", 0.95},
        {18, "PDF417", 0.95},
        {19, "QR Code", 0.95},
        {20, "Unknown", 0.95},
        {21, "UPC-A", 0.95},
        {22, "UPC-E", 0.95},
        {23, "Unknown", 0.64},
    };
    for (const Case& c : cases) {
        // Casting from a plain number ties the test to the enum's numeric values, so renumbering
        // or inserting a member fails here even if the names stay right.
        const auto s = static_cast<Symbologies>(c.number);
        EXPECT_EQ(BarcodeScannerResult::SymbologyToDisplayName(s), c.name) << c.number;
        EXPECT_DOUBLE_EQ(BarcodeScannerResult::DefaultConfidence(s), c.confidence) << c.number;
    }
}

TEST(ScanResult, ReaderFormatsMapToSymbologiesWithTheirDefaultConfidence)
{
    struct Case {
        std::int64_t format;
        const char* text;
        Symbologies symbology;
    };
    // ITF is the one format here whose symbology depends on the text: it becomes ITF-14 only with
    // fourteen digits and a correct check digit. 09501101530003 passes, while the same number
    // ending in 4, or with eight or thirteen digits, stays Interleaved 2 of 5. A value with two
    // format bits set matches no single format and gives Unknown, as do DX film edge and DataBar
    // Limited from the reader.
    const Case cases[] = {
        {ReaderResult::None, "x", Symbologies::Unknown},
        {ReaderResult::Aztec, "x", Symbologies::Aztec},
        {ReaderResult::Codabar, "A123B", Symbologies::Codabar},
        {ReaderResult::Code39, "X", Symbologies::Code39},
        {ReaderResult::Code93, "X", Symbologies::Code93},
        {ReaderResult::Code128, "X", Symbologies::Code128},
        {ReaderResult::DataBar, "09501101530003", Symbologies::DataBar},
        {ReaderResult::DataBarExpanded, "0109501101530003", Symbologies::DataBarExpanded},
        {ReaderResult::DataMatrix, "x", Symbologies::DataMatrix},
        {ReaderResult::EAN8, "96385074", Symbologies::EAN8},
        {ReaderResult::EAN13, "0036000291452", Symbologies::EAN13}, // no UPC-A rule on this path
        {ReaderResult::ITF, "09501101530003", Symbologies::ITF14},
        {ReaderResult::ITF, "09501101530004", Symbologies::Interleaved2of5}, // wrong check digit
        {ReaderResult::ITF, "12345678", Symbologies::Interleaved2of5},
        {ReaderResult::ITF, "1234567890123", Symbologies::Interleaved2of5},
        {ReaderResult::MaxiCode, "x", Symbologies::MaxiCode},
        {ReaderResult::PDF417, "x", Symbologies::PDF417},
        {ReaderResult::QRCode, "x", Symbologies::QRCode},
        {ReaderResult::UPCA, "036000291452", Symbologies::UPCA},
        {ReaderResult::UPCE, "01234565", Symbologies::UPCE},
        {ReaderResult::MicroQRCode, "x", Symbologies::MicroQRCode},
        {ReaderResult::RMQRCode, "x", Symbologies::RMQRCode},
        {ReaderResult::DXFilmEdge, "x", Symbologies::Unknown},
        {ReaderResult::DataBarLimited, "x", Symbologies::Unknown},
        {ReaderResult::EAN13 | ReaderResult::UPCA, "x", Symbologies::Unknown},
    };
    for (const Case& c : cases) {
        const Result r = FromReader(c.format, QString::fromLatin1(c.text));
        EXPECT_EQ(r->Symbology(), c.symbology) << c.format << " " << c.text;
        // The text is kept unchanged even for an unknown format, and Codabar keeps its start and
        // stop letters at this stage.
        EXPECT_EQ(r->Value(), c.text) << c.format;
        EXPECT_DOUBLE_EQ(r->Confidence(), BarcodeScannerResult::DefaultConfidence(c.symbology)) << c.format;
        EXPECT_EQ(r->BooleanCompareValue(), "0000") << c.format;
        EXPECT_EQ(r->Detections(), 1);
    }
    // The loop compares one function of the class with another, so these two rows check the
    // confidence against fixed numbers.
    EXPECT_DOUBLE_EQ(FromReader(ReaderResult::Code128, "X")->Confidence(), 0.64);
    EXPECT_DOUBLE_EQ(FromReader(ReaderResult::EAN13, "5901234123457")->Confidence(), 0.95);
}

TEST(ScanResult, ReaderTextSplitsItsAddOnOnlyWhenBothPartsAreWellFormed)
{
    struct Case {
        std::int64_t format;
        const char* text;
        const char* value;
        const char* addOn;
    };
    // The text is split at its space only if the first part has a valid check digit and the second
    // has two or five digits. 590123412345 needs the check digit 7, so "5901234123458 12" stays
    // whole in the value and the add-on is empty. Three digits or a second space also prevent the
    // split, and a QR Code is never split, even when its text looks like an EAN-13 with an add-on.
    const Case cases[] = {
        {ReaderResult::EAN13, "5901234123457 12", "5901234123457", "12"},
        {ReaderResult::EAN13, "5901234123457 12345", "5901234123457", "12345"},
        {ReaderResult::EAN13, "5901234123458 12", "5901234123458 12", ""}, // wrong check digit
        {ReaderResult::EAN13, "5901234123457 123", "5901234123457 123", ""},
        {ReaderResult::EAN13, "5901234123457 12 34", "5901234123457 12 34", ""},
        {ReaderResult::UPCA, "036000291452 54321", "036000291452", "54321"},
        {ReaderResult::EAN8, "96385074 01", "96385074", "01"},
        {ReaderResult::UPCE, "01234565 99", "01234565", "99"},
        {ReaderResult::QRCode, "5901234123457 12", "5901234123457 12", ""},
    };
    for (const Case& c : cases) {
        const Result r = FromReader(c.format, QString::fromLatin1(c.text));
        EXPECT_EQ(r->Value(), c.value) << c.text;
        EXPECT_EQ(r->SupplementalValue(), c.addOn) << c.text;
    }
}

TEST(ScanResult, ReaderCornersAreItsPixelsAndItsFlagsItsOwn)
{
    ReaderResult in;
    in.format = ReaderResult::Code128;
    in.text = QStringLiteral("(01)09501101530003");
    in.topLeft = QPoint(3, 4);
    in.topRight = QPoint(300, 5);
    in.bottomLeft = QPoint(2, 90);
    in.bottomRight = QPoint(301, 91);
    in.inverted = true;
    in.gs1 = true;
    // The picture is far smaller than the corners suggest, which shows that the corners are
    // neither scaled nor limited to its size.
    auto picture = std::make_shared<Platform::Picture>(4, 4);
    BarcodeScannerResult r(in, picture);
    EXPECT_EQ(*r.TopLeft(), QPointF(3, 4));
    EXPECT_EQ(*r.TopRight(), QPointF(300, 5));
    EXPECT_EQ(*r.BottomLeft(), QPointF(2, 90));
    EXPECT_EQ(*r.BottomRight(), QPointF(301, 91));
    // Compares pointers: the record refers to the very picture it was given, not to a copy.
    EXPECT_EQ(r.Image(), picture);
    EXPECT_EQ(r.BooleanCompareValue(), "0011");
}

TEST(ScanResult, DetectorIdentifiersMapToSymbologiesAndFlags)
{
    struct Case {
        Observed identifier;
        const char* payload;
        Symbologies symbology;
        const char* value;
        const char* flags;
    };
    // The detector reports UPC-A as an EAN-13 with a leading zero, so 0036000291452 becomes UPC-A
    // 036000291452. The rule needs all thirteen digits: the twelve-digit payload stays EAN-13. An
    // ITF-14 identifier is not trusted by itself, and "12345678" falls back to Interleaved 2 of 5.
    // The Checksum and Full ASCII variants collapse into one symbology, and their difference
    // survives only in the first two flags.
    const Case cases[] = {
        {Observed::Aztec, "x", Symbologies::Aztec, "x", "0000"},
        {Observed::Codabar, "x", Symbologies::Codabar, "x", "0000"},
        {Observed::Code128, "x", Symbologies::Code128, "x", "0000"},
        {Observed::Code39, "x", Symbologies::Code39, "x", "0000"},
        {Observed::Code39Checksum, "x", Symbologies::Code39, "x", "1000"},
        {Observed::Code39FullASCII, "x", Symbologies::Code39, "x", "0100"},
        {Observed::Code39FullASCIIChecksum, "x", Symbologies::Code39, "x", "1100"},
        {Observed::Code93, "x", Symbologies::Code93, "x", "0000"},
        {Observed::Code93i, "x", Symbologies::Code93i, "x", "0000"},
        {Observed::DataMatrix, "x", Symbologies::DataMatrix, "x", "0000"},
        {Observed::EAN13, "5901234123457", Symbologies::EAN13, "5901234123457", "0000"},
        {Observed::EAN13, "0036000291452", Symbologies::UPCA, "036000291452", "0000"},
        {Observed::EAN13, "036000291452", Symbologies::EAN13, "036000291452", "0000"},
        {Observed::EAN8, "x", Symbologies::EAN8, "x", "0000"},
        {Observed::GS1DataBar, "x", Symbologies::DataBar, "x", "0000"},
        {Observed::GS1DataBarExpanded, "x", Symbologies::DataBarExpanded, "x", "0000"},
        {Observed::GS1DataBarLimited, "x", Symbologies::DataBarLimited, "x", "0000"},
        {Observed::I2of5, "12345678", Symbologies::Interleaved2of5, "12345678", "0000"},
        {Observed::I2of5Checksum, "12345670", Symbologies::Interleaved2of5, "12345670", "1000"},
        {Observed::ITF14, "09501101530003", Symbologies::ITF14, "09501101530003", "0000"},
        {Observed::ITF14, "12345678", Symbologies::Interleaved2of5, "12345678", "0000"},
        {Observed::MicroPDF417, "x", Symbologies::MicroPDF417, "x", "0000"},
        {Observed::MicroQR, "x", Symbologies::MicroQRCode, "x", "0000"},
        {Observed::PDF417, "x", Symbologies::PDF417, "x", "0000"},
        {Observed::QR, "x", Symbologies::QRCode, "x", "0000"},
        {Observed::UPCE, "x", Symbologies::UPCE, "x", "0000"},
        {Observed::Other, "x", Symbologies::Unknown, "x", "0000"},
    };
    for (const Case& c : cases) {
        // A confidence of 0.5 differs from both defaults, 0.64 and 0.95, so a default slipping in
        // would be noticed.
        const Result r = FromDetector(c.identifier, QString::fromLatin1(c.payload), {}, 0.5);
        EXPECT_EQ(r->Symbology(), c.symbology) << static_cast<int>(c.identifier);
        EXPECT_EQ(r->Value(), c.value) << static_cast<int>(c.identifier);
        EXPECT_EQ(r->BooleanCompareValue(), c.flags) << static_cast<int>(c.identifier);
        // The detector's confidence, never the symbology's default.
        EXPECT_DOUBLE_EQ(r->Confidence(), 0.5) << static_cast<int>(c.identifier);
    }
}

TEST(ScanResult, DetectorConfidenceIsClampedAndCornersAreCopiedAsGiven)
{
    // Values outside 0 to 1 are pulled to the nearer end: 1.2 becomes 1 and -0.1 becomes 0.
    for (const auto& [given, kept] : {std::pair{1.2, 1.0}, std::pair{-0.1, 0.0}, std::pair{0.5, 0.5}}) {
        EXPECT_DOUBLE_EQ(FromDetector(Observed::QR, "x", {}, given)->Confidence(), kept) << given;
    }
    DetectorObservation o;
    o.symbology = Observed::EAN13;
    o.payload = QStringLiteral("5901234123457");
    o.supplementalPayload = QStringLiteral("12");
    // Three corners are set and the top right is left out on purpose, to show that a missing
    // corner stays missing and is not worked out from the others. The fractions are kept as they
    // are, without conversion to pixels.
    o.bottomLeft = QPointF(0.1, 0.2);
    o.bottomRight = QPointF(0.9, 0.2);
    o.topLeft = QPointF(0.1, 0.8);
    o.colorInverted = true;
    o.gs1DataCarrier = true;
    BarcodeScannerResult r(o, nullptr);
    EXPECT_EQ(*r.BottomLeft(), QPointF(0.1, 0.2));
    EXPECT_EQ(*r.BottomRight(), QPointF(0.9, 0.2));
    EXPECT_EQ(*r.TopLeft(), QPointF(0.1, 0.8));
    EXPECT_FALSE(r.TopRight());
    EXPECT_EQ(r.SupplementalValue(), "12");
    EXPECT_EQ(r.BooleanCompareValue(), "0011");
    EXPECT_EQ(r.Image(), nullptr);
}

TEST(ScanResult, MergingCombinesSightingsOfTheSameBarcodeOnly)
{
    // The pointer is const but the record is not, so MergeFrom changes the record in place. The
    // second sighting differs only in letter case, which still counts as the same barcode.
    const Result a = FromReader(ReaderResult::Code128, "ABC");
    a->MergeFrom(FromReader(ReaderResult::Code128, "abc").get());
    EXPECT_EQ(a->Detections(), 2);
    // Confidences combine as the chance that not every sighting is wrong: 1 - (1 - 0.64) * (1 -
    // 0.64) = 1 - 0.1296 = 0.8704. A third sighting multiplies the remaining doubt by 0.36 again,
    // which gives 0.953344.
    EXPECT_NEAR(a->Confidence(), 0.8704, 1e-12);
    a->MergeFrom(FromReader(ReaderResult::Code128, "ABC").get());
    EXPECT_EQ(a->Detections(), 3);
    EXPECT_NEAR(a->Confidence(), 1 - 0.36 * 0.36 * 0.36, 1e-12);
    EXPECT_NEAR(a->Confidence(), 0.953344, 1e-12);

    // These records differ from the first in one respect each: symbology, value, inverted flag and
    // GS1 flag. Merging a different barcode is silently ignored, so a caller that needs to know
    // has to ask SameValueAs first.
    for (const Result& other :
         {FromReader(ReaderResult::Code39, "ABC"), FromReader(ReaderResult::Code128, "ABD"),
          FromReader(ReaderResult::Code128, "ABC", true), FromReader(ReaderResult::Code128, "ABC", false, true)}) {
        EXPECT_FALSE(a->SameValueAs(other.get()));
        a->MergeFrom(other.get());
        EXPECT_EQ(a->Detections(), 3);
    }
    // A null argument is an error in both calls, unlike in Compare, which accepts it.
    EXPECT_THROW(a->MergeFrom(nullptr), Platform::NilObjectException);
    EXPECT_THROW(a->SameValueAs(nullptr), Platform::NilObjectException);
}

TEST(ScanResult, MergingTakesAnAddOnOnlyWhenItHasNoneAndRecomputesTheDigest)
{
    // Time starts at 0 here, so the first record is detected at 0 and the second 100 ms later.
    Platform::ManualTimerClock clock;
    const Result plain = FromReader(ReaderResult::EAN13, "5901234123457");
    clock.Advance(100);
    const Result withAddOn = FromReader(ReaderResult::EAN13, "5901234123457 12");
    const QByteArray before = plain->Hash();
    const auto corner = plain->TopLeft();
    plain->MergeFrom(withAddOn.get());
    EXPECT_EQ(plain->SupplementalValue(), "12");
    EXPECT_NE(plain->Hash(), before);
    // Once the add-on is taken over, both records hold the same name, value, add-on and flags, and
    // so the same digest. A digest kept from before the merge would fail here, and one that
    // included detection count, confidence or time would differ.
    EXPECT_EQ(plain->Hash(), withAddOn->Hash());
    EXPECT_EQ(plain->TopLeft(), corner);
    // Merging a later sighting leaves the first record's detection time and corners alone.
    EXPECT_DOUBLE_EQ(plain->LastDetectionMicroseconds(), 0.0);

    // An add-on already present wins: 34 does not replace 12.
    plain->MergeFrom(FromReader(ReaderResult::EAN13, "5901234123457 34").get());
    EXPECT_EQ(plain->SupplementalValue(), "12");
}

TEST(ScanResult, ComparisonOrdersByValueAddOnNameFlagsThenDigest)
{
    const Result r = FromReader(ReaderResult::QRCode, "abc");
    // Any record sorts after null, and no exception is thrown.
    EXPECT_EQ(r->Compare(nullptr), 1);
    EXPECT_EQ(r->Compare(r.get()), 0);
    // Two separate records with the same content compare equal, so identity plays no part.
    EXPECT_EQ(r->Compare(FromReader(ReaderResult::QRCode, "abc").get()), 0);
    EXPECT_LT(r->Compare(FromReader(ReaderResult::QRCode, "abd").get()), 0);
    EXPECT_GT(FromReader(ReaderResult::QRCode, "abd")->Compare(r.get()), 0);

    // Letter case alone: the value step is zero, the digest decides, with opposite signs.
    const Result upper = FromReader(ReaderResult::QRCode, "ABC");
    EXPECT_TRUE(r->SameValueAs(upper.get()));
    const std::int64_t c = r->Compare(upper.get());
    EXPECT_NE(c, 0);
    // The sign has to turn over when the two sides are exchanged, otherwise sorting with Compare
    // would have no consistent order.
    EXPECT_EQ(c > 0, upper->Compare(r.get()) < 0);

    // MaxiCode, rMQR and unknown share the name "Unknown": equal here, yet not the same barcode.
    const Result maxi = FromReader(ReaderResult::MaxiCode, "v");
    const Result rmqr = FromReader(ReaderResult::RMQRCode, "v");
    EXPECT_EQ(maxi->Compare(rmqr.get()), 0);
    // The digest is built from the display name, not from the symbology's number. Three
    // symbologies shown as "Unknown" therefore share a digest for the same value, and even the
    // last step of Compare cannot separate them. SameValueAs looks at the symbology itself and
    // does.
    EXPECT_EQ(maxi->Hash(), FromReader(ReaderResult::None, "v")->Hash());
    EXPECT_FALSE(maxi->SameValueAs(rmqr.get()));
}

TEST(ScanResult, DigestIsSHA1OfNameValueAddOnAndFlagsJoinedByZeroBytes)
{
    struct Case {
        Result result;
        QByteArray input;
        const char* sha1;
    };
    // The literals are broken after "\0" because a digit that follows directly would be read as
    // part of the octal escape. An empty add-on still keeps its separator, which explains the two
    // zero bytes in a row. The first size is 6 for "EAN-13", 13 for the number, 4 for the flags
    // and 3 separators, 26 in all. Any change to a literal needs its size counted again.
    const Case cases[] = {
        {FromReader(ReaderResult::EAN13, "5901234123457"),
         Bytes("EAN-13\0"
               "5901234123457\0\0"
               "0000",
               26),
         "59d59d2e2e2333dc7d38ab08888b335c61a170ed"},
        {FromReader(ReaderResult::EAN13, "5901234123457 12"),
         Bytes("EAN-13\0"
               "5901234123457\0"
               "12\0"
               "0000",
               28),
         "454450538f50c5fdde79b93fcdcb1aabd552c2c5"},
        {FromReader(ReaderResult::None, ""),
         Bytes("Unknown\0\0\0"
               "0000",
               14),
         "cb8148dd92b8116e1a2b93bc444c97cf7aa3e0cc"},
        {FromReader(ReaderResult::QRCode, "abc", true),
         Bytes("QR Code\0"
               "abc\0\0"
               "0001",
               17),
         "31faeb247b1e18d855d0c12c2e24bfce309227b3"},
    };
    for (const Case& c : cases) {
        const QByteArray hash = c.result->Hash();
        EXPECT_EQ(hash.size(), 20);
        // The stored hex text fixes the digest itself, while the computed one below shows which
        // bytes go into it. Asking for the hash once more afterwards checks that reading it does
        // not alter it.
        EXPECT_EQ(hash.toHex(), c.sha1) << c.input.toStdString();
        EXPECT_EQ(hash, QCryptographicHash::hash(c.input, QCryptographicHash::Sha1));
        EXPECT_EQ(c.result->Hash(), hash);
    }
    // Letter case changes the digest although SameValueAs ignores it, so equal digests cannot
    // replace SameValueAs when looking for repeated sightings.
    EXPECT_NE(FromReader(ReaderResult::QRCode, "abc")->Hash(), FromReader(ReaderResult::QRCode, "ABC")->Hash());
}

TEST(ScanResult, JSONHoldsEightMembersAndTheCornersThatAreSet)
{
    const Result none = FromDetector(Observed::EAN13, "5901234123457", {}, 0.875);
    const QJsonObject json = none->ToJson();
    // Value, symbology, add-on, confidence and four flags make eight. Bounds would be a ninth
    // member and is left out entirely when no corner is set.
    EXPECT_EQ(json.size(), 8);
    EXPECT_EQ(json.value("Symbology").toString(), "EAN-13");
    EXPECT_EQ(json.value("Value").toString(), "5901234123457");
    // An absent add-on is written as an empty string, not as null and not left out, so a reader of
    // the JSON can rely on the member being there.
    EXPECT_TRUE(json.value("SupplementalValue").isString());
    EXPECT_EQ(json.value("SupplementalValue").toString(), "");
    EXPECT_DOUBLE_EQ(json.value("Confidence").toDouble(), 0.875);
    for (const char* flag : {"Checksum", "FullASCII", "GS1DataCarrier", "Inverted"}) {
        EXPECT_TRUE(json.value(flag).isBool()) << flag;
        EXPECT_FALSE(json.value(flag).toBool()) << flag;
    }
    EXPECT_FALSE(json.contains("Bounds"));

    DetectorObservation o;
    o.symbology = Observed::Code39FullASCIIChecksum;
    o.payload = QStringLiteral("A");
    o.topLeft = QPointF(0.125, 0.75);
    const QJsonObject one = BarcodeScannerResult(o, nullptr).ToJson();
    EXPECT_TRUE(one.value("Checksum").toBool());
    EXPECT_TRUE(one.value("FullASCII").toBool());
    const QJsonObject bounds = one.value("Bounds").toObject();
    // Each corner adds its own X and Y, so one corner gives two members and the other three leave
    // no trace. QJsonObject returns its keys sorted, which makes the order of this list
    // dependable.
    EXPECT_EQ(bounds.keys(), (QStringList{"TopLeftX", "TopLeftY"}));
    EXPECT_DOUBLE_EQ(bounds.value("TopLeftX").toDouble(), 0.125);
    EXPECT_DOUBLE_EQ(bounds.value("TopLeftY").toDouble(), 0.75);

    const QJsonObject all = FromReader(ReaderResult::MaxiCode, "m")->ToJson();
    EXPECT_EQ(all.value("Symbology").toString(), "Unknown");
    // FromReader sets all four corners, hence eight coordinates.
    EXPECT_EQ(all.value("Bounds").toObject().size(), 8);
    EXPECT_DOUBLE_EQ(all.value("Bounds").toObject().value("BottomRightX").toDouble(), 110);
    EXPECT_DOUBLE_EQ(all.value("Bounds").toObject().value("BottomRightY").toDouble(), 70);

    // Each conversion is a new object.
    QJsonObject first = none->ToJson();
    first.insert("Value", "changed");
    // The edit above went into the caller's own object; neither a later conversion nor the record
    // sees it.
    EXPECT_EQ(none->ToJson().value("Value").toString(), "5901234123457");
    EXPECT_EQ(none->Value(), "5901234123457");
}

TEST(ScanResult, TextFormIsTheIndentedJSON)
{
    const Result r = FromReader(ReaderResult::QRCode, "hello");
    const QString text = r->ToText();
    // Parsing the text again and comparing objects shows that nothing is lost, whatever the
    // layout. The two checks after it fix the layout: four spaces for each level, so a coordinate
    // inside Bounds is indented by eight.
    EXPECT_EQ(QJsonDocument::fromJson(text.toUtf8()).object(), r->ToJson());
    EXPECT_TRUE(text.contains("\n    \"Value\": \"hello\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n        \"TopLeftX\": 10")) << text.toStdString();
}

TEST(ScanValueChecks, DigitsCheckDigitsAndAddOnPairs)
{
    // The empty text counts as digits, so a caller that needs at least one has to check the length
    // itself. Signs, decimal points and spaces are refused, though a number parser might accept
    // them.
    for (const auto& [text, digits] : {std::pair{"", true}, std::pair{"0123456789", true}, std::pair{"1.5", false},
                                       std::pair{"+1", false}, std::pair{"1a", false}, std::pair{" 1", false}}) {
        EXPECT_EQ(BarcodeScannerResult::IsDigits(QString::fromLatin1(text)), digits) << text;
    }
    // Digits are weighted 3, 1, 3 and so on from the right, and the check digit fills the sum up
    // to a multiple of ten. For "12" that is 2 * 3 + 1 = 7, which leaves 3. The empty text has a
    // sum of 0 and gives 0.
    for (const auto& [text, digit] : {std::pair{"", "0"}, std::pair{"5", "5"}, std::pair{"12", "3"},
                                      std::pair{"590123412345", "7"}, std::pair{"0950110153000", "3"}}) {
        EXPECT_EQ(BarcodeScannerResult::GS1CheckDigit(QString::fromLatin1(text)), digit) << text;
    }
    EXPECT_THROW(BarcodeScannerResult::GS1CheckDigit("1a"), Platform::InvalidArgumentException);

    // The last character is compared with the check digit of those before it, so "123" passes
    // because "12" gives 3. A single digit has nothing before it to check and fails.
    for (const auto& [text, has] : {std::pair{"7", false}, std::pair{"00", true}, std::pair{"05", false},
                                    std::pair{"123", true}, std::pair{"12a", false}}) {
        EXPECT_EQ(BarcodeScannerResult::HasGS1CheckDigit(QString::fromLatin1(text)), has) << text;
    }
    // A letter before the last position throws because the check digit cannot be computed from it,
    // whereas in "12a" above the letter is only the character compared, and the answer is simply
    // false.
    EXPECT_THROW(BarcodeScannerResult::HasGS1CheckDigit("1a3"), Platform::InvalidArgumentException);

    struct Pair {
        const char* value;
        const char* addOn;
        bool valid;
    };
    // The value needs 8, 12 or 13 digits with a correct check digit, and the add-on has to be
    // empty or have two or five digits. Eleven digits fail on length, and 5901234123458 fails
    // because 7 is the right last digit. The add-ons "1", "123", "1a" and "123456" each fail
    // beside a value that is valid without them.
    const Pair pairs[] = {
        {"5901234123457", "", true},  {"5901234123458", "", false},   {"59012341234", "", false},
        {"036000291452", "", true},   {"036000291452", "12", true},   {"036000291452", "12345", true},
        {"036000291452", "1", false}, {"036000291452", "123", false}, {"036000291452", "1a", false},
        {"96385074", "", true},       {"01234565", "", true},         {"5901234123457", "123456", false},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(BarcodeScannerResult::ValidateUPCEANWithAddOn(p.value, p.addOn), p.valid)
            << p.value << " " << p.addOn;
    }
}
