// Every symbol, with and without add-ons, drawn as a picture and read back by
// the reader at the resolutions the editors offer and at three X-dimensions.
#include "EANUPCTestSupport.h"

#include "support/EncoderOracles.h"
#include "support/Oracles.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"

#include <memory>

namespace {

using namespace EANUPCTest;
using Decoding = Fixture;

struct Case {
    QString name;
    std::shared_ptr<BarcodeBase> encoder;
    QString expected; // "<digits>" or "<digits> <add-on>"
};

std::vector<Case> Symbols()
{
    std::vector<Case> cases;
    for (const QString& addOn : {QString(), QStringLiteral("12"), QStringLiteral("05"), QStringLiteral("52495")}) {
        auto ean = std::make_shared<ZephralEAN13>();
        ean->SetValue(QStringLiteral("4006381333931"));
        ean->SetAddOn(addOn);
        const QString tail = addOn.isEmpty() ? QString() : QLatin1Char(' ') + addOn;
        cases.push_back({QStringLiteral("EAN-13+") + addOn, ean, QStringLiteral("4006381333931") + tail});
        auto upc = std::make_shared<ZephralUPCA>();
        upc->SetValue(QStringLiteral("036000291452"));
        upc->SetAddOn(addOn);
        // The reader gives UPC-A with the leading 0 of its EAN-13 form.
        cases.push_back({QStringLiteral("UPC-A+") + addOn, upc, QStringLiteral("036000291452") + tail});
    }
    auto ean8 = std::make_shared<ZephralEAN8>();
    ean8->SetValue(QStringLiteral("12345670"));
    cases.push_back({QStringLiteral("EAN-8"), ean8, QStringLiteral("12345670")});
    auto upce = std::make_shared<ZephralUPCE>();
    upce->SetValue(QStringLiteral("01234565"));
    cases.push_back({QStringLiteral("UPC-E"), upce, QStringLiteral("01234565")});
    return cases;
}

void ExpectReads(Case& c, double x, std::int64_t dpi)
{
    c.encoder->SetXDimension(x);
    const QImage picture = PictureAt(*c.encoder, dpi);
    ASSERT_FALSE(picture.isNull()) << c.name.toStdString();
    const auto read = TestSupport::DecodeOne(picture);
    EXPECT_TRUE(read.valid) << c.name.toStdString() << " X " << x << " at " << dpi << " DPI";
    EXPECT_EQ(read.text.toStdString(), c.expected.toStdString()) << c.name.toStdString() << " X " << x << " at " << dpi;
}

TEST_F(Decoding, EverySymbolReadsAtThreeXDimensions)
{
    auto cases = Symbols();
    for (Case& c : cases) {
        for (const double x : {0.33, 0.264, 0.66}) {
            for (const std::int64_t dpi : {200, 300, 600}) ExpectReads(c, x, dpi);
        }
    }
}

// Down to two pixels a module: 150 DPI at 0.33 mm, and 203 DPI, where rounding
// bar widths one by one used to lose the ratio of bars and spaces, and where
// the width corrections of the digits 1, 2, 7 and 8 (a seventh of a pixel
// there) used to move whole edges.
TEST_F(Decoding, EverySymbolReadsAtEveryOfferedResolution)
{
    auto cases = Symbols();
    for (const char* value : {"09012345", "01111118", "07777772"}) {
        auto upce = std::make_shared<ZephralUPCE>();
        upce->SetValue(QString::fromLatin1(value));
        cases.push_back({QStringLiteral("UPC-E ") + upce->Value(), upce, upce->Value()});
    }
    for (const char* value : {"1111118888882", "2222222222222", "7777777777777"}) {
        auto ean = std::make_shared<ZephralEAN13>();
        ean->SetValue(QString::fromLatin1(value));
        cases.push_back({QStringLiteral("EAN-13 ") + ean->Value(), ean, ean->Value()});
    }
    for (Case& c : cases) {
        for (const std::int64_t dpi : {150, 203, 1200}) ExpectReads(c, 0.33, dpi);
        ExpectReads(c, 0.3, 150);
        ExpectReads(c, 0.3, 203);
    }
}

} // namespace

namespace {

// The PostScript document, wrapped as EPS with its bounding box, rendered by
// Ghostscript and read back.
TEST_F(Decoding, PostScriptRenderedByGhostscriptReads)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    auto cases = Symbols();
    auto strippable = std::make_shared<ZephralUPCA>();
    strippable->SetValue(QStringLiteral("03600029145"));
    strippable->SetAddOn(QStringLiteral("12"));
    strippable->StrippableIndicator = strippable->Strippable = true;
    strippable->NDC = true;
    cases.push_back({QStringLiteral("UPC-A strippable"), strippable, QStringLiteral("036000291452 12")});
    for (Case& c : cases) {
        c.encoder->SetXDimension(0.33);
        const auto read = TestSupport::DecodeThroughGhostscript(*c.encoder, 300);
        EXPECT_EQ(read.text.toStdString(), c.expected.toStdString()) << c.name.toStdString();
    }
}

} // namespace
