/*
 * Builds scan results along two routes, reader text or a detector observation, and checks which
 * barcode generator ScanGenerator::FromResult makes of each. The first tests reduce the generator
 * to a short text through Describe and compare that with a table row, while others check its
 * colours and the two parsing helpers for GTIN-14 and element strings. The round trip tests go
 * further: they draw the generator to a picture, and one of them decodes that picture and compares
 * it with what was scanned. The tests share no data, so a new case is usually one more table row.
 */
#include "ScanResultTestSupport.h"

#include "camera/ScanGenerator.h"
#include "engine/PictureFunctions.h"
#include "engine/ZephralColor.h"
#include "gs1/GS1ElementString.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"
#include "symbologies/databar/ZephralDataBarLimited.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"
#include "symbologies/twowidth/ZephralITF14.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include <gtest/gtest.h>

using namespace ScanTests;
using Observed = DetectorObservation::Symbology;

namespace {

// Joins the elements as "(AI)data" and appends "[display]" after an element whose display text
// differs from that form. An expected string without the marker therefore also asserts that each
// DisplayText is the plain parenthesised form.
QString Elements(const ScanGenerator::Elements& elements)
{
    QString text;
    for (const auto& e : elements) {
        const QString shown = QStringLiteral("(%1)%2").arg(e->ApplicationIdentifier(), e->DataField());
        text += shown;
        if (e->DisplayText() != shown) text += QStringLiteral("[display]");
    }
    return text;
}

// The encoder class and what it was given, as "<class> <content>".
QString Describe(const std::shared_ptr<ZephralBarcodeGenerator>& g)
{
    // Lets a table row expect "none" where FromResult returns no generator.
    if (!g) return QStringLiteral("none");
    auto* p = g.get();
    // The first cast that succeeds names the generator, so a derived class has to be tried ahead
    // of its base or it would be reported under the base's name. EAN-13 and UPC-A print the "+"
    // even without an add-on, as in "EAN13 9780306406157+", which makes a missing add-on visible
    // in the comparison.
    if (auto* e = dynamic_cast<ZephralEAN13*>(p)) return "EAN13 " + e->Value() + "+" + e->AddOn();
    if (auto* e = dynamic_cast<ZephralUPCA*>(p)) return "UPCA " + e->Value() + "+" + e->AddOn();
    if (auto* e = dynamic_cast<ZephralEAN8*>(p)) return "EAN8 " + e->Value();
    if (auto* e = dynamic_cast<ZephralUPCE*>(p)) return "UPCE " + e->Value();
    if (auto* e = dynamic_cast<ZephralGS1128*>(p)) return "GS1128 " + Elements(e->Value());
    if (auto* e = dynamic_cast<ZephralCode128*>(p)) return "Code128 " + e->Value();
    if (auto* e = dynamic_cast<ZephralCode93*>(p)) return "Code93 " + e->Value();
    if (auto* e = dynamic_cast<ZephralCode39*>(p)) return "Code39 " + e->Value();
    if (auto* e = dynamic_cast<ZephralCodabar*>(p)) return "Codabar " + e->Value();
    if (auto* e = dynamic_cast<ZephralITF14*>(p)) return "ITF14 " + e->Value();
    if (auto* e = dynamic_cast<ZephralInterleaved2of5*>(p)) return "I2of5 " + e->Value();
    if (auto* e = dynamic_cast<DataBar::ZephralDataBarLimited*>(p)) return "Limited " + e->Value();
    if (auto* e = dynamic_cast<DataBar::ZephralDataBarOmnidirectional*>(p)) return "Omni " + e->Value();
    if (auto* e = dynamic_cast<DataBar::ZephralDataBarExpanded*>(p)) return "Expanded " + Elements(e->ElementStrings);
    if (auto* e = dynamic_cast<ZephralDataMatrix*>(p)) {
        // One encoder class serves both kinds of Data Matrix; whether it holds element strings
        // tells a GS1 symbol from plain text.
        return e->Elements().empty() ? "DataMatrix " + e->Value() : "DataMatrix GS1 " + Elements(e->Elements());
    }
    if (auto* e = dynamic_cast<ZephralPDF417*>(p)) return "PDF417 " + e->Value();
    if (auto* e = dynamic_cast<ZephralQRCode*>(p)) return "QR " + e->Value();
    // Matches no expected string, so a generator of an unlisted class fails its row instead of
    // passing as "none".
    return QStringLiteral("other");
}

Result Reader(std::int64_t format, const char* text, bool gs1 = false)
{
    return FromReader(format, QString::fromUtf8(text), false, gs1);
}

// The observation has full confidence, no corners and no picture. Set decoded when the payload
// already holds the final characters, so that "+A" is kept as two characters and not taken as a
// Full ASCII pair.
Result Detector(Observed symbology, const char* payload, const char* supplemental = "", bool decoded = false)
{
    DetectorObservation o;
    o.symbology = symbology;
    o.payload = QString::fromUtf8(payload);
    o.supplementalPayload = QString::fromUtf8(supplemental);
    o.fullASCIIDecoded = decoded;
    o.confidence = 1;
    return std::make_shared<BarcodeScannerResult>(o, nullptr);
}

} // namespace

TEST(ScanGenerator, EachSymbologyMakesItsEncoderWithTheValueRead)
{
    struct Case {
        Result result;
        const char* made;
    };
    // Rows that look odd follow from the data. The add-on "123" is dropped because an add-on has
    // two or five digits. Codabar loses its start and stop letters, A and B. Parentheses alone
    // turn a Data Matrix into GS1, but Code 128 also needs the gs1 flag. For "01095011015300" the
    // first thirteen digits give a weighted sum of 48, so the last digit becomes 2. DataBar
    // Limited takes a GTIN starting with 0 or 1, so 20012345678909 moves to Expanded. Month 13 in
    // (17)261331 is no date, which leaves no generator.
    const Case cases[] = {
        {Reader(ReaderResult::EAN13, "5901234123457 12"), "EAN13 5901234123457+12"},
        {Reader(ReaderResult::EAN13, "5901234123457 12345"), "EAN13 5901234123457+12345"},
        {Detector(Observed::EAN13, "5901234123457", "123"), "EAN13 5901234123457+"},
        {Detector(Observed::EAN13, "9780306406157"), "EAN13 9780306406157+"}, // a book stays EAN-13
        {Reader(ReaderResult::UPCA, "036000291452 12345"), "UPCA 036000291452+12345"},
        {Detector(Observed::EAN13, "0036000291452", "12"), "UPCA 036000291452+12"},
        {Reader(ReaderResult::EAN8, "96385074 01"), "EAN8 96385074"},
        {Reader(ReaderResult::UPCE, "01234565 99"), "UPCE 01234565"},
        {Reader(ReaderResult::Codabar, "A40156B"), "Codabar 40156"},
        {Reader(ReaderResult::Code128, "Hello 128"), "Code128 Hello 128"},
        // A scanned GS1-128 keeps its element strings.
        {Reader(ReaderResult::Code128, "(01)09501101530003(10)ABC", true), "GS1128 (01)09501101530003(10)ABC"},
        {Reader(ReaderResult::Code128,
                "0109501101530003"
                "10ABC",
                true),
         "GS1128 (01)09501101530003(10)ABC"},
        // GS1 data the element strings refuse: a plain Code 128 of the text as read.
        {Reader(ReaderResult::Code128, "HELLO", true), "Code128 HELLO"},
        {Reader(ReaderResult::Code128, "0109501101530004", true), "Code128 0109501101530004"},
        {Reader(ReaderResult::Code128, "(01)09501101530003"), "Code128 (01)09501101530003"},
        // Full ASCII pairs are decoded only where the reader left them as they are.
        {Detector(Observed::Code39FullASCII, "+H+E+L+L+O"), "Code39 hello"},
        {Detector(Observed::Code39FullASCIIChecksum, "%V"), "Code39 @"},
        {Detector(Observed::Code39FullASCII, "+A", "", true), "Code39 +A"},
        {Reader(ReaderResult::Code39, "+A"), "Code39 +A"},
        {Detector(Observed::Code39, "+A"), "Code39 +A"},
        {Detector(Observed::Code39FullASCII, "ab"), "Code39 ab"},
        {Reader(ReaderResult::Code93, "CODE 93"), "Code93 CODE 93"},
        {Detector(Observed::Code93i, "CODE 93"), "Code93 CODE 93"},
        {Reader(ReaderResult::DataMatrix, "Hello DM"), "DataMatrix Hello DM"},
        {Reader(ReaderResult::DataMatrix, "(01)09501101530003(10)ABC123"),
         "DataMatrix GS1 (01)09501101530003(10)ABC123"},
        {Detector(Observed::DataMatrix, "Hello", "12"), "none"},
        {Reader(ReaderResult::DataBar, "(01)09501101530003"), "Omni 09501101530003"},
        {Reader(ReaderResult::DataBar, "0109501101530003"), "Omni 09501101530003"},
        {Reader(ReaderResult::DataBar, "09501101530003"), "Omni 09501101530003"},
        {Reader(ReaderResult::DataBar, "01095011015300"), "Omni 01095011015302"}, // a new check digit
        {Reader(ReaderResult::DataBar, "(01)09501101530003(17)261231"), "Expanded (01)09501101530003(17)261231"},
        {Reader(ReaderResult::DataBar, "(01)09501101530003(17)261331"), "none"},
        {Detector(Observed::GS1DataBarLimited, "(01)00012345678905"), "Limited 00012345678905"},
        {Detector(Observed::GS1DataBarLimited, "(01)20012345678909"), "Expanded (01)20012345678909"},
        {Reader(ReaderResult::DataBarExpanded, "0109501101530003"
                                               "3103000123"),
         "Expanded (01)09501101530003(3103)000123"},
        {Reader(ReaderResult::DataBarExpanded, "HELLO"), "none"},
        {Detector(Observed::I2of5, "12345678"), "I2of5 12345678"},
        {Reader(ReaderResult::ITF, "12345678"), "I2of5 12345678"},
        {Reader(ReaderResult::ITF, "09501101530003"), "ITF14 09501101530003"},
        {Reader(ReaderResult::PDF417, "Hello PDF417"), "PDF417 Hello PDF417"},
        {Reader(ReaderResult::QRCode, "https://example.com/a b"), "QR https://example.com/a b"},
        {Reader(ReaderResult::Aztec, "x"), "none"},
        {Reader(ReaderResult::MaxiCode, "x"), "none"},
        {Detector(Observed::MicroPDF417, "x"), "none"},
        {Reader(ReaderResult::MicroQRCode, "x"), "none"},
        {Reader(ReaderResult::RMQRCode, "x"), "none"},
        {Reader(ReaderResult::None, "x"), "none"},
    };
    for (const Case& c : cases) {
        // The message names the symbology and value because a failure inside the loop would
        // otherwise not tell which row it came from.
        EXPECT_EQ(Describe(ScanGenerator::FromResult(c.result.get())), c.made)
            << c.result->SymbologyName().toStdString() << " " << c.result->Value().toStdString();
    }
    // A null result is accepted and gives a null generator, not an exception.
    EXPECT_EQ(ScanGenerator::FromResult(nullptr), nullptr);
}

TEST(ScanGenerator, AnInvertedSymbolIsRedrawnLightOnDark)
{
    for (const bool inverted : {false, true}) {
        const Result r = FromReader(ReaderResult::QRCode, "inverted", inverted);
        auto qr = std::dynamic_pointer_cast<ZephralQRCode>(ScanGenerator::FromResult(r.get()));
        ASSERT_TRUE(qr);
        // Comparing with the loop variable covers both passes: black background and white bars
        // when inverted, and neither of these when not.
        EXPECT_EQ(*qr->ColorBack() == *ZephralColor::BlackColor(), inverted);
        EXPECT_EQ(*qr->ColorFront() == *ZephralColor::WhiteColor(), inverted);
        // The comparisons above only rule out the swapped colours for a normal symbol; these two
        // fix the actual ones, full black in front and none behind.
        if (!inverted) {
            EXPECT_EQ(qr->ColorFront()->Black(), 1);
            EXPECT_EQ(qr->ColorBack()->Black(), 0);
        }
    }
}

TEST(ScanGenerator, GTIN14OfDataBarValues)
{
    // An empty result means the value is not a lone GTIN-14. Fourteen digits are taken whole, so
    // "01095011015300" does not lose its leading 01 and its wrong check digit passes through
    // unchanged. Sixteen digits starting with 01, or the parenthesised form, lose the identifier.
    // Lengths of 13 and 15, another identifier such as (02), or a further element are refused.
    for (const auto& [value, gtin] :
         {std::pair{"09501101530003", "09501101530003"}, std::pair{"0109501101530003", "09501101530003"},
          std::pair{"(01)09501101530003", "09501101530003"}, std::pair{"01095011015300", "01095011015300"},
          std::pair{"0950110153000", ""}, std::pair{"095011015300031", ""},
          std::pair{"(01)09501101530003(17)261231", ""}, std::pair{"(02)09501101530003", ""},
          std::pair{"0950110153000x", ""}, std::pair{"", ""}}) {
        EXPECT_EQ(ScanGenerator::DataBarGTIN14(QString::fromLatin1(value)), gtin) << value;
    }
}

TEST(ScanGenerator, ElementStringsOfScannedValues)
{
    struct Case {
        const char* value;
        const char* elements; // null: InvalidArgumentException
    };
    // Both written forms are accepted, and a line break between elements is ignored. In the
    // unparenthesised row the (01) field has a fixed fourteen digits, so 17 can start the next
    // element without a separator. 0109501101530004 is refused because the check digit of
    // 0950110153000 is 3, not 4.
    const Case cases[] = {
        {"0109501101530003", "(01)09501101530003"},
        {"(01)09501101530003(10)ABC123", "(01)09501101530003(10)ABC123"},
        {"(01)09501101530003\n(10)ABC123", "(01)09501101530003(10)ABC123"},
        {"0109501101530003"
         "17261231",
         "(01)09501101530003(17)261231"},
        {"0109501101530004", nullptr},
        {"HELLO WORLD", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        if (c.elements) {
            EXPECT_EQ(Elements(ScanGenerator::ValueToElementStrings(QString::fromLatin1(c.value))), c.elements)
                << c.value;
        } else {
            EXPECT_THROW(ScanGenerator::ValueToElementStrings(QString::fromLatin1(c.value)),
                         Platform::InvalidArgumentException)
                << c.value;
        }
    }
    // The elements are compared as pointers: parsing the same text twice has to give separate
    // objects, so a change to one list cannot reach the other.
    const auto first = ScanGenerator::ValueToElementStrings(QStringLiteral("0109501101530003"));
    const auto second = ScanGenerator::ValueToElementStrings(QStringLiteral("0109501101530003"));
    EXPECT_NE(first.front(), second.front());
}

// Result, generator, its picture at 400 DPI, then the symbol read back.
using ScanRoundTrip = TestSupport::ApplicationFontsSuite;

TEST_F(ScanRoundTrip, EverySymbologyRedrawnReadsBackAsScanned)
{
    struct Case {
        Result result;
        const char* format;
        const char* read;
        const char* identifier; // empty: not checked
        // Tells the decoder to resolve Full ASCII pairs. Code 39 draws "hello" as the pairs
        // +H+E+L+L+O, so without this the text read would be those pairs. The "+A" row leaves it
        // off, or the two characters would come back as "a".
        bool extended = false;
    };
    // The text read can differ from the text scanned: GS1-128 and GS1 Data Matrix come back
    // without parentheses. The identifier then proves that the symbol is marked as GS1 data, with
    // ]C1 against ]C0 for Code 128 and ]d2 against ]d1 for Data Matrix.
    const Case cases[] = {
        {Reader(ReaderResult::EAN13, "5901234123457 12"), "EAN-13", "5901234123457 12", ""},
        {Reader(ReaderResult::EAN13, "4006381333931 54321"), "EAN-13", "4006381333931 54321", ""},
        {Reader(ReaderResult::UPCA, "036000291452 12345"), "UPC-A", "036000291452 12345", ""},
        {Detector(Observed::EAN13, "0036000291452"), "UPC-A", "036000291452", ""},
        {Reader(ReaderResult::EAN8, "96385074"), "EAN-8", "96385074", ""},
        {Reader(ReaderResult::UPCE, "01234565"), "UPC-E", "01234565", ""},
        {Reader(ReaderResult::Codabar, "A40156B"), "Codabar", "40156", ""},
        {Reader(ReaderResult::Code128, "Hello 128"), "Code128", "Hello 128", "]C0"},
        {Reader(ReaderResult::Code128, "(01)09501101530003(10)ABC", true), "Code128", "010950110153000310ABC", "]C1"},
        {Detector(Observed::Code39, "CODE-39"), "Code39", "CODE-39", ""},
        {Detector(Observed::Code39FullASCII, "+H+E+L+L+O"), "Code39", "hello", "", true},
        {Reader(ReaderResult::Code39, "+A"), "Code39", "+A", ""},
        {Reader(ReaderResult::Code93, "CODE 93"), "Code93", "CODE 93", ""},
        {Reader(ReaderResult::ITF, "12345678"), "ITF", "12345678", ""},
        {Reader(ReaderResult::ITF, "09501101530003"), "ITF", "09501101530003", ""},
        {Reader(ReaderResult::DataBar, "(01)09501101530003"), "DataBar", "09501101530003", ""},
        // The reader gives DataBar Expanded in its parenthesised form.
        {Reader(ReaderResult::DataBarExpanded, "(01)09501101530003(17)261231"), "DataBarExpanded",
         "(01)09501101530003(17)261231", "]e0"},
        {Reader(ReaderResult::DataMatrix, "Hello DM"), "DataMatrix", "Hello DM", "]d1"},
        {Reader(ReaderResult::DataMatrix, "(01)09501101530003(17)261231"), "DataMatrix", "010950110153000317261231",
         "]d2"},
        {Reader(ReaderResult::PDF417, "Hello PDF417"), "PDF417", "Hello PDF417", ""},
        {Reader(ReaderResult::QRCode, "https://example.com/?q=1"), "QRCode", "https://example.com/?q=1", ""},
        {FromReader(ReaderResult::QRCode, "light on dark", true), "QRCode", "light on dark", ""},
    };
    for (const Case& c : cases) {
        const std::string name = c.result->SymbologyName().toStdString() + " " + c.read;
        const auto generator = ScanGenerator::FromResult(c.result.get());
        // Stops the whole test, since the drawing below needs a generator. The checks on the
        // decoded symbol use EXPECT, so one bad symbology does not hide the rows after it.
        ASSERT_TRUE(generator) << name;
        const auto picture = PictureFunctions::BarcodePicture(generator, 400);
        ASSERT_TRUE(picture) << name;
        QImage image = picture->Image().convertToFormat(QImage::Format_RGB32);
        // An inverted result is drawn light on dark. Turning the pixels over gives the decoder
        // dark bars on a light ground, which also matches the white that OnWhite adds around it.
        if (c.result->Inverted()) image.invertPixels();
        TestSupport::DecodeOptions options;
        options.code39Extended = c.extended;
        const TestSupport::Decoded read = TestSupport::DecodeOneWith(TestSupport::OnWhite(image, 40), options);
        EXPECT_TRUE(read.valid) << name;
        EXPECT_EQ(read.format, c.format) << name;
        EXPECT_EQ(read.text, c.read) << name;
        if (*c.identifier) {
            EXPECT_EQ(read.symbologyIdentifier, c.identifier) << name;
        }
    }
}

// DataBar Limited has no reader here: the generator keeps the GTIN, which its own text shows.
TEST_F(ScanRoundTrip, DataBarLimitedKeepsItsGTIN)
{
    // The value carries its (01) identifier, which the generator has to drop: "(01)00012345678905"
    // becomes 00012345678905.
    const Result r = Detector(Observed::GS1DataBarLimited, "(01)00012345678905");
    const auto generator = ScanGenerator::FromResult(r.get());
    ASSERT_TRUE(generator);
    EXPECT_EQ(Describe(generator), "Limited 00012345678905");
    // Proves only that a picture is made, not that its bars are right.
    EXPECT_TRUE(PictureFunctions::BarcodePicture(generator, 400));
}
