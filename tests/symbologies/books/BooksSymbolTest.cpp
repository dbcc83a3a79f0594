// ISBN, ISMN and ISSN symbols: module rows equal libzint's, and every picture
// reads back with its add-on at the resolutions of print output.
#include "symbologies/eanupc/EANUPCTestSupport.h"

#include "support/EncoderOracles.h"
#include "support/Oracles.h"
#include "symbologies/books/ZephralISBN.h"
#include "symbologies/books/ZephralISMN.h"
#include "symbologies/books/ZephralISSN.h"

#include <zint.h>

#include <functional>
#include <memory>

namespace {

using namespace EANUPCTest;
using BookSymbols = Fixture;

// One symbol described twice: make builds a fresh encoder, and the zint fields give libzint the
// same content, with the add-on after a plus sign. zintGap is -1 where there is no add-on and
// otherwise has to equal the spacing passed to make.
struct Case {
    const char* name;
    std::function<std::shared_ptr<BarcodeBase>()> make;
    int zintSymbology;
    const char* zintData;
    int zintGap;
    const char* read; // "<13 digits>" or "<13 digits> <add-on>"
};

// zxing-cpp looks for an add-on at most 10.5 modules after the symbol, so
// with the widest gap only the main symbol is read.

std::shared_ptr<BarcodeBase> ISBN(const char* value, const char* addOn, double spacing = 7)
{
    auto e = std::make_shared<ZephralISBN>();
    e->SetValue(QString::fromLatin1(value));
    e->SetAddOn(QString::fromLatin1(addOn));
    e->SetAddOnSpacing(spacing);
    // The title is built from the stored value, so it must follow SetValue: 978030640615 gives the
    // title ISBN 9780306406157, check digit included.
    e->ISBNLine1 = QStringLiteral("ISBN ") + e->Value();
    return e;
}

std::shared_ptr<BarcodeBase> ISMN(const char* value, const char* title)
{
    // Both spellings in the table work, with or without the leading M. M230671187 keeps 23067118,
    // and the symbol becomes 9790, those eight digits and the check digit 7.
    auto e = std::make_shared<ZephralISMN>();
    e->SetValue(QString::fromLatin1(value));
    e->ISMNValue = QString::fromLatin1(title);
    return e;
}

std::shared_ptr<BarcodeBase> ISSN(const char* value, const char* variant, const char* issue, double spacing = 7)
{
    // The symbol holds 977, the first seven digits of the ISSN, the two of the variant and a new
    // check digit. The ISSN's own check character is not drawn: 1234567 with variant 07 gives
    // 977123456707, whose weighted sum of 118 makes the last digit 2. An empty variant counts as
    // 00, so 03178471 becomes 9770317847001.
    auto e = std::make_shared<ZephralISSN>();
    e->SetValue(QString::fromLatin1(value));
    e->SetVariant(QString::fromLatin1(variant));
    e->SetIssue(QString::fromLatin1(issue));
    e->SetAddOnSpacing(spacing);
    return e;
}

// ISBN-10 0-306-40615-2 becomes 978-0-306-40615-7: libzint is given the
// ten-digit form and converts it itself.
const Case Cases[] = {
    {"ISBN 978", [] { return ISBN("9780306406157", ""); }, BARCODE_ISBNX, "9780306406157", -1, "9780306406157"},
    {"ISBN 979", [] { return ISBN("979103000001", ""); }, BARCODE_ISBNX, "9791030000016", -1, "9791030000016"},
    {"ISBN-10 as 13", [] { return ISBN("978030640615", "52495"); }, BARCODE_ISBNX, "0306406152+52495", 7,
     "9780306406157 52495"},
    {"ISBN price 90000", [] { return ISBN("9780201379624", "90000"); }, BARCODE_ISBNX, "9780201379624+90000", 7,
     "9780201379624 90000"},
    {"ISBN 2-digit, gap 12", [] { return ISBN("9791030000016", "12", 12); }, BARCODE_ISBNX, "9791030000016+12", 12,
     "9791030000016"},
    {"ISMN", [] { return ISMN("M230671187", "ISMN M-2306-7118-7"); }, BARCODE_EANX, "9790230671187", -1,
     "9790230671187"},
    {"ISMN without title", [] { return ISMN("345246805", ""); }, BARCODE_EANX, "9790345246805", -1, "9790345246805"},
    {"ISSN", [] { return ISSN("03178471", "", ""); }, BARCODE_EANX, "9770317847001", -1, "9770317847001"},
    {"ISSN variant and issue", [] { return ISSN("1234567", "07", "12"); }, BARCODE_EANX, "9771234567072+12", 7,
     "9771234567072 12"},
    {"ISSN 5-digit issue, gap 10", [] { return ISSN("0000006", "05", "00123", 10); }, BARCODE_EANX,
     "9770000006050+00123", 10, "9770000006050 00123"},
};

TEST_F(BookSymbols, ModuleRowsMatchLibzint)
{
    for (const Case& c : Cases) {
        const auto encoder = c.make();
        encoder->SetTransparent(true);
        QString error;
        const QStringList zint = TestSupport::ZintModules(c.zintSymbology, c.zintData, -1, c.zintGap, -1, 0, &error);
        // This has to stop the test, as first() below needs an entry. When libzint refuses the
        // data, its error text appears in the message.
        ASSERT_EQ(zint.size(), 1) << c.name << ": " << error.toStdString();
        // One string covers the main symbol, the gap and the add-on, so a wrong spacing shows up
        // as well as a wrong bar.
        const QString ours = ModuleRow(Rectangles(Body(*encoder)), encoder->XDimension());
        EXPECT_EQ(ours.toStdString(), zint.first().toStdString()) << c.name;
    }
}

TEST_F(BookSymbols, PicturesReadBackWithTheirAddOns)
{
    for (const Case& c : Cases) {
        const auto encoder = c.make();
        // The default and the smallest X-dimension accepted. At 300 DPI their modules are about
        // 3.9 and 3.1 dots wide, at 600 DPI about 7.8 and 6.2, so no combination gives a whole
        // number of dots.
        for (const double x : {0.33, 0.264}) {
            encoder->SetXDimension(x);
            for (const std::int64_t dpi : {300, 600}) {
                const QImage picture = PictureAt(*encoder, dpi);
                ASSERT_FALSE(picture.isNull()) << c.name;
                const auto read = TestSupport::DecodeOne(picture);
                EXPECT_TRUE(read.valid) << c.name << " X " << x << " at " << dpi;
                // The decoder's text has the add-on after a space, so this also fails when the
                // main symbol reads but an expected add-on is missed.
                EXPECT_EQ(read.text.toStdString(), c.read) << c.name << " X " << x << " at " << dpi;
            }
        }
    }
}

// The PostScript program with its title texts, rendered by Ghostscript at
// 300 DPI, reads as the picture does.
TEST_F(BookSymbols, PostScriptRenderedByGhostscriptReads)
{
    // Without Ghostscript the test is skipped instead of failing.
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    for (const Case& c : Cases) {
        // The X-dimension stays at its default of 0.33 mm here, so the smallest size is read from
        // pictures and not from PostScript.
        const auto encoder = c.make();
        EXPECT_EQ(TestSupport::DecodeThroughGhostscript(*encoder, 300).text.toStdString(), c.read) << c.name;
    }
}

} // namespace
