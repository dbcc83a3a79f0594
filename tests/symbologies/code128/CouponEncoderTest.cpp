// The coupon symbols: a UPC-A or EAN-13 symbol with a GS1-128 symbol beside it.
#include "EncoderChecks.h"
#include "LinearPictures.h"
#include "engine/BarcodeSettings.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "symbologies/code128/ZephralEAN13PlusGS1128.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"

#include <zint.h>

#include <cmath>
#include <gtest/gtest.h>

using namespace EncoderChecks;

namespace {

// Tests coupons made of a UPC-A or EAN-13 symbol and a GS1-128 symbol, from single setters up to
// reading both symbols off one picture. The helpers turn string lists into element objects and
// back, and cut or sample a picture by module position. Positions in the tests share one layout:
// left margin, 95 modules of the first symbol, the add-on spacing, the GS1-128 symbol, then 10
// modules of margin. Setting elements replaces the list, whereas reading settings appends to it,
// so the tests take care which object they read into.
GS1128CouponBase::Elements ElementsOf(const QList<QStringList>& parts)
{
    GS1128CouponBase::Elements elements;
    for (const QStringList& p : parts) {
        // A list may be shorter than three: value() gives an empty string past the end, so two
        // entries make an element without a display text of its own.
        elements.push_back(std::make_shared<GS1ElementString>(p.value(0), p.value(1), p.value(2)));
    }
    return elements;
}

// The elements are shared pointers, which compare by address. Comparing their strings instead
// tells whether two lists carry the same content.
QList<QStringList> PartsOf(const GS1128CouponBase::Elements& elements)
{
    QList<QStringList> parts;
    for (const auto& e : elements) parts.append({e->ApplicationIdentifier(), e->DataField(), e->DisplayText()});
    return parts;
}

// Modules of the picture's row at height y, read at the centre of every module from
// module first on.
QString ModulesAt(const QImage& image, int y, double pixelsPerModule, int first, int count)
{
    QString modules;
    for (int m = first; m < first + count; ++m) {
        // Half a module is added to land in the middle, away from the edges. At 9 pixels per
        // module, module 9 is read at column 85, since 9.5 * 9 = 85.5.
        const int x = static_cast<int>(std::floor((m + 0.5) * pixelsPerModule));
        modules += qGray(image.pixel(x, y)) < 128 ? QLatin1Char('1') : QLatin1Char('0');
    }
    return modules;
}

// The left part (the UPC-A or EAN-13 symbol) or the right part (the GS1-128 symbol).
QImage Part(const QImage& image, double pixelsPerModule, double splitModule, bool left)
{
    // The cut is rounded down to a whole pixel, and that column belongs to the right part. At 200
    // DPI and 0.33 mm, module 114 gives 296.
    const int split = static_cast<int>(splitModule * pixelsPerModule);
    return left ? image.copy(0, 0, split, image.height()) : image.copy(split, 0, image.width() - split, image.height());
}

} // namespace

TEST(CouponEncoder, ValuesGetTheirCheckDigit)
{
    // Eleven digits get a check digit, and a twelfth character is replaced by it whatever it is,
    // even an X. For 03600029145 the sum is 3 * 14 + 16 = 58, so the check digit is 2. Other
    // lengths, or a letter among the first eleven, give an empty value.
    const struct {
        QString given, upc;
    } upc[] = {
        {"03600029145", "036000291452"},
        {"036000291450", "036000291452"},
        {"03600029145X", "036000291452"},
        {"0360002914", ""},
        {"0360002914A", ""},
        {"", ""},
        {"0360002914512", ""},
    };
    for (const auto& c : upc) {
        ZephralUPCAPlusGS1128 coupon;
        // A valid value goes in first, so an empty result shows that a refused value clears the
        // old one rather than leaving it.
        coupon.SetUPCValue(QStringLiteral("012345678905"));
        coupon.SetUPCValue(c.given);
        EXPECT_EQ(coupon.UPCValue(), c.upc) << c.given.toStdString();
    }
    // The same rule with twelve digits and a thirteenth replaced. Here the weights start with 1:
    // 20 + 3 * 23 = 89, so the check digit is 1. The X in the last case stands in twelfth place,
    // among the digits that count, and the value is refused.
    const struct {
        QString given, ean;
    } ean[] = {
        {"400638133393", "4006381333931"},
        {"4006381333930", "4006381333931"},
        {"40063813339", ""},
        {"40063813339X3", ""},
    };
    for (const auto& c : ean) {
        ZephralEAN13PlusGS1128 coupon;
        coupon.SetEANValue(c.given);
        EXPECT_EQ(coupon.EANValue(), c.ean) << c.given.toStdString();
    }
}

TEST(CouponEncoder, SpacingXDimensionAndBarHeightRanges)
{
    const struct {
        double given, stored;
    } spacing[] = {{9.99, 10}, {12.01, 10}, {10, 10}, {11.5, 11.5}, {12, 12}};
    for (const auto& c : spacing) {
        ZephralUPCAPlusGS1128 coupon;
        // Starting from 11 tells the two possible outcomes apart: an out-of-range spacing falls
        // back to 10 and does not keep the previous 11.
        coupon.SetAddOnSpacing(11);
        coupon.SetAddOnSpacing(c.given);
        EXPECT_DOUBLE_EQ(coupon.AddOnSpacing(), c.stored) << c.given;
    }
    const struct {
        // Both limits, 0.264 and 0.66, are themselves allowed. Anything beyond them becomes 0.33
        // rather than the nearer limit.
        double given, stored;
    } xs[] = {{0.264, 0.264}, {0.66, 0.66}, {0.263, 0.33}, {0.661, 0.33}};
    for (const auto& c : xs) {
        ZephralEAN13PlusGS1128 coupon;
        coupon.SetXDimension(c.given);
        EXPECT_DOUBLE_EQ(coupon.XDimension(), c.stored) << c.given;
    }
    ZephralUPCAPlusGS1128 coupon;
    coupon.SetBarHeight(6.6);
    EXPECT_DOUBLE_EQ(coupon.BarHeight(), 6.6);
    coupon.SetBarHeight(6.5);
    EXPECT_DOUBLE_EQ(coupon.BarHeight(), 0);
    coupon.SetBarHeight(6.6);
    // The bar height is checked against the X-dimension only when it is set. 6.6 mm is 20 modules
    // at 0.33 mm but 10 at 0.66 mm, so the stored height survives the change of X, and setting the
    // same height again turns it to 0, the automatic height.
    coupon.SetXDimension(0.66);
    EXPECT_DOUBLE_EQ(coupon.BarHeight(), 6.6);
    coupon.SetBarHeight(6.6);
    EXPECT_DOUBLE_EQ(coupon.BarHeight(), 0);
    coupon.SetBarHeight(-1);
    EXPECT_DOUBLE_EQ(coupon.BarHeight(), 0);
}

TEST(CouponEncoder, EveryElementButTheLastIsSeparated)
{
    // Values start with 105 (Start C) and 102 (FNC1), then digit pairs. The check is the first
    // value plus each later one times its position, modulo 103: for 8100 and 712345 the sum is
    // 1038, which leaves 8. In the third case the sum 2368 leaves 102, so the check equals the
    // number of FNC1. A further 102 stands between elements, with none after the last.
    const struct {
        QList<QStringList> elements;
        std::vector<std::int64_t> values;
        std::int64_t check;
        double upcWidth;
    } cases[] = {
        {{}, {105, 102}, 1, 56.1},
        {{{"8100", "712345"}}, {105, 102, 81, 0, 71, 23, 45}, 8, 74.25},
        {{{"8100", "712345"}, {"21", "1234"}},
         {105, 102, 81, 0, 71, 23, 45, 102, 21, 12, 34},
         102,
         (104 + 10 + 145 + 10) * 0.33},
    };
    for (const auto& c : cases) {
        ZephralUPCAPlusGS1128 coupon;
        coupon.SetGS1128Value(ElementsOf(c.elements));
        std::vector<std::int64_t> values;
        coupon.GS1SymbolRepresentation(values);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(coupon.GS1Checksum(), c.check);
        // With no elements the GS1-128 symbol has four parts of 11 modules less one, plus a stop
        // of 13: 3 * 11 + 13 = 46. The whole is 104 + 10 + 46 + 10 = 170 modules, or 56.1 mm at
        // 0.33 mm.
        EXPECT_NEAR(coupon.MillimeterWidth(), c.upcWidth, 1e-9);
        ZephralEAN13PlusGS1128 ean;
        ean.SetGS1128Value(ElementsOf(c.elements));
        // The EAN-13 coupon is two modules wider because its left margin is 11 modules where the
        // UPC-A one has 9.
        EXPECT_NEAR(ean.MillimeterWidth(), c.upcWidth + 2 * 0.33, 1e-9);
    }
    ZephralUPCAPlusGS1128 coupon;
    coupon.SetGS1128Value(ElementsOf({{"8100", "712345"}}));
    EXPECT_EQ(coupon.GS1ParseElementStringsToDisplayText(), QStringLiteral("(8100)712345"));
    // The null comes second, after a usable element, and the call must still fail as a whole: the
    // coupon keeps a list of one.
    EXPECT_THROW(coupon.SetGS1128Value({std::make_shared<GS1ElementString>("21", "1"), nullptr}),
                 Platform::NilObjectException);
    EXPECT_EQ(coupon.ElementStrings.size(), 1u);
}

TEST(CouponEncoder, HeightAndMissingValue)
{
    ZephralUPCAPlusGS1128 coupon;
    EXPECT_EQ(coupon.Render(2), nullptr); // no UPC-A value yet
    EXPECT_GT(coupon.MillimeterWidth(), 0);
    // Automatic bars are 24.5 mm at 0.33 mm; text taller than 4 modules adds its excess.
    const double height = coupon.MillimeterHeight();
    EXPECT_GE(height, 24.5);
    EXPECT_LT(height, 24.5 + 1.5);
    // Automatic bars grow with the X-dimension, so doubling it to 0.66 mm doubles 24.5 to 49 and
    // also the room allowed for the text.
    coupon.SetXDimension(0.66);
    EXPECT_GT(coupon.MillimeterHeight(), 49);
    EXPECT_LT(coupon.MillimeterHeight(), 49 + 3);
    coupon.SetXDimension(0.33);
    coupon.SetTextSizeAutomatic(false);
    // Text this small stays within the 4 modules, so nothing is added and the height can be
    // compared exactly.
    coupon.SetTextSize(2);
    EXPECT_NEAR(coupon.MillimeterHeight(), 24.5, 1e-9);
    coupon.SetUPCValue(QStringLiteral("03600029145"));
    // The first symbol's value is enough to draw; the GS1-128 list is still empty here.
    EXPECT_NE(coupon.Render(2), nullptr);
    EXPECT_EQ(coupon.Render(3), nullptr);
    // Without a resolution there is no picture, though the value is now set.
    coupon.SetDPI(0);
    EXPECT_EQ(coupon.Render(1), nullptr);
    EXPECT_EQ(coupon.GeneratePicture(), nullptr);
}

TEST(CouponEncoder, SettingsTextRestoresEveryProperty)
{
    ZephralUPCAPlusGS1128 written;
    written.SetUPCValue(QStringLiteral("03600029145"));
    // The display text differs from the bracketed form built from the identifier and data, so the
    // round trip shows that it is carried as given.
    written.SetGS1128Value(ElementsOf({{"8110", "106141416543213150110120", "8110 106141416543213150110120"}}));
    written.SetXDimension(0.5);
    written.SetBarHeight(30);
    written.SetAddOnSpacing(11.5);
    written.LightMarginIndicator = true;
    const Pairs own = {{"Symbology", "UPC-A Plus GS1-128"},
                       {"Value", "036000291452"},
                       {"Element Application Identifier", "8110"},
                       {"Element Data Field", "106141416543213150110120"},
                       {"Element Display Text", "8110 106141416543213150110120"},
                       {"X-Dimension", "0.50000000 mm"},
                       {"Bar Height", "30.00000000 mm"},
                       {"Add-On Spacing", "11.50000000 X"},
                       {"Light Margin Indicator", "Yes"}};
    EXPECT_EQ(OwnSettings(written), own);

    const auto text = BarcodeSettings::FromString(written.SymbSettings()->ToString());
    ZephralUPCAPlusGS1128 read;
    read.SetSymbSettings(text);
    EXPECT_EQ(read.UPCValue(), QStringLiteral("036000291452"));
    EXPECT_EQ(PartsOf(read.ElementStrings), PartsOf(written.ElementStrings));
    EXPECT_DOUBLE_EQ(read.XDimension(), 0.5);
    EXPECT_DOUBLE_EQ(read.BarHeight(), 30);
    EXPECT_DOUBLE_EQ(read.AddOnSpacing(), 11.5);
    EXPECT_TRUE(read.LightMarginIndicator);
    // Read a second time, the list would carry 56 characters: more than a GS1-128 symbol takes.
    EXPECT_THROW(read.SetSymbSettings(text), Platform::InvalidArgumentException);
    EXPECT_EQ(read.ElementStrings.size(), 1u);

    ZephralEAN13PlusGS1128 ean;
    ean.SetEANValue(QStringLiteral("400638133393"));
    EXPECT_EQ(OwnSettings(ean).mid(0, 2), (Pairs{{"Symbology", "EAN-13 Plus GS1-128"}, {"Value", "4006381333931"}}));
    ZephralEAN13PlusGS1128 eanRead;
    // The first data field comes before any identifier and has nothing to belong to, so it makes
    // no element. The later pair makes one, and its missing display text is built as (8100)712345.
    eanRead.SetSymbSettings(SettingsOf({{"Element Data Field", "1"},
                                        {"Element Application Identifier", "8100"},
                                        {"Element Data Field", "712345"},
                                        {"Value", "4006381333931"}}));
    EXPECT_EQ(eanRead.EANValue(), QStringLiteral("4006381333931"));
    EXPECT_EQ(PartsOf(eanRead.ElementStrings), (QList<QStringList>{{"8100", "712345", "(8100)712345"}}));
    // Read a second time, the list doubles.
    eanRead.SetSymbSettings(SettingsOf({{"Element Application Identifier", "8100"}, {"Element Data Field", "712345"}}));
    EXPECT_EQ(PartsOf(eanRead.ElementStrings),
              (QList<QStringList>{{"8100", "712345", "(8100)712345"}, {"8100", "712345", "(8100)712345"}}));
    EXPECT_THROW(eanRead.SetSymbSettings(nullptr), Platform::NilObjectException);
}

// The GS1-128 part carries what a GS1-128 symbol carries: 48 characters of AIs
// and data, each data field within its AI's length (8110 and 8112: 70, 8100:
// 6, 21: 20). A refused value, given or read, leaves the elements as they were.
TEST(CouponEncoder, TheGS1128PartCarriesWhatAGS1128SymbolCarries)
{
    const auto data = [](qsizetype length, char c = '7') { return QString(length, QLatin1Char(c)); };
    // Each refused row breaks a chosen limit. 45 digits fit 8110 but make 49 characters with the
    // identifier. The 7-digit 8100 and the 21 characters of 21 stay well under 48 in total, so
    // only the length of their own field can refuse them.
    const struct {
        const char* name;
        QList<QStringList> elements;
        bool kept;
    } cases[] = {
        {"48 characters", {{"8110", data(44)}}, true},
        {"48 characters in two elements", {{"8100", data(6)}, {"8112", data(34)}}, true},
        {"49 characters", {{"8110", data(45)}}, false},
        {"71 digits", {{"8110", data(71)}}, false},
        {"100,000 digits", {{"8110", data(100000)}}, false},
        {"100,000 letters", {{"8110", data(100000, 'A')}}, false},
        {"8100 of 7 digits", {{"8100", data(7)}}, false},
        {"21 of 21 characters", {{"8100", data(6)}, {"21", data(21)}}, false},
    };
    const GS1128CouponBase::Elements before = ElementsOf({{"8102", "00"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZephralUPCAPlusGS1128 upc;
        ZephralEAN13PlusGS1128 ean;
        for (GS1128CouponBase* coupon : std::initializer_list<GS1128CouponBase*>{&upc, &ean}) {
            coupon->SetGS1128Value(before);
            // The same elements as settings pairs, so that the setter and the settings reader face
            // the same limits.
            const auto read = std::make_shared<BarcodeSettings>();
            for (const QStringList& e : c.elements) {
                read->Add(QStringLiteral("Element Application Identifier"), e[0]);
                read->Add(QStringLiteral("Element Data Field"), e[1]);
            }
            if (c.kept) {
                coupon->SetGS1128Value(ElementsOf(c.elements));
                EXPECT_EQ(coupon->ElementStrings.size(), std::size_t(c.elements.size()));
                // Reading appends, and this coupon already holds the elements: 48 characters would
                // become 96 and be refused. An empty coupon takes them once.
                ZephralEAN13PlusGS1128 fresh;
                fresh.SetSymbSettings(read);
                EXPECT_EQ(fresh.ElementStrings.size(), std::size_t(c.elements.size()));
                continue;
            }
            // The exception is caught by hand because its message is checked too; reaching the
            // next statement means the elements were wrongly accepted.
            try {
                coupon->SetGS1128Value(ElementsOf(c.elements));
                ADD_FAILURE() << "taken";
            } catch (const Platform::InvalidArgumentException& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("at most"))) << e.Message().toStdString();
            }
            // Checked after each of the two ways in, since a list changed before the failure would
            // show only in its contents.
            EXPECT_EQ(PartsOf(coupon->ElementStrings), PartsOf(before));
            EXPECT_THROW(coupon->SetSymbSettings(read), Platform::InvalidArgumentException);
            EXPECT_EQ(PartsOf(coupon->ElementStrings), PartsOf(before));
        }
    }
}

// An offer code of other data than its digits is refused quoting the data as
// messages quote input: a long one by its first 28 and last 29 characters around "...".
TEST(CouponEncoder, AnOfferCodeOfOtherDataIsRefusedQuotingItShort)
{
    // ABCDEF has the right length but is not digits; the second row is all digits but 200 long.
    // Its quote keeps 28 + 3 + 29 = 60 characters.
    const struct {
        const char* ai;
        QString data;
        const char* reason; // null when taken
    } cases[] = {
        {"8100", QStringLiteral("ABCDEF"), "takes 6 digits: \"ABCDEF\"."},
        {"8101", QStringLiteral("0123456789").repeated(20),
         "takes 10 digits: \"0123456789012345678901234567...12345678901234567890123456789\"."},
        {"8101", QStringLiteral("1234567890"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ai);
        const auto fault = GS1128CouponBase::CouponElementFault(QLatin1String(c.ai), c.data);
        if (!c.reason) {
            EXPECT_FALSE(fault) << fault->reason.toStdString();
            continue;
        }
        // Stops the test here when there is no fault, because the next lines read through it.
        ASSERT_TRUE(fault);
        // The flag is set when the identifier itself is refused. Here the identifier is accepted
        // and only its data is at fault.
        EXPECT_FALSE(fault->applicationIdentifier);
        EXPECT_EQ(fault->reason, QLatin1String(c.reason));
    }
}

TEST(CouponEncoder, ModulesEqualLibzintForBothParts)
{
    // At 600 DPI and 0.381 mm a module is 9 pixels, so module centres can be read.
    const double pixels = 0.381 / 25.4 * 600;
    const QStringList upc = TestSupport::ZintModules(BARCODE_UPCA, "03600029145");
    const QStringList ean = TestSupport::ZintModules(BARCODE_EANX, "400638133393");
    QString error;
    // Square brackets mark the identifiers for libzint in GS1 mode; the coupon gets the same two
    // elements as separate strings.
    const QStringList gs1 =
        TestSupport::ZintModules(BARCODE_GS1_128, "[8110]106141416543[21]1234", -1, -1, -1, GS1_MODE, &error);
    ASSERT_EQ(upc.size(), 1);
    ASSERT_EQ(gs1.size(), 1) << error.toStdString();

    ZephralUPCAPlusGS1128 coupon;
    coupon.SetUPCValue(QStringLiteral("03600029145"));
    coupon.SetGS1128Value(ElementsOf({{"8110", "106141416543"}, {"21", "1234"}}));
    coupon.SetXDimension(0.381);
    coupon.SetDPI(600);
    const QImage a = coupon.GeneratePicture()->Image();
    // The 95 modules of UPC-A follow a margin of 9. The row is near the top, where only bars are.
    EXPECT_EQ(ModulesAt(a, 10, pixels, 9, 95), upc[0]);
    // The GS1-128 symbol begins after 9 + 95 + 10 = 114 modules; its length is taken from
    // libzint's row.
    EXPECT_EQ(ModulesAt(a, 10, pixels, 114, static_cast<int>(gs1[0].size())), gs1[0]);

    ZephralEAN13PlusGS1128 coupon13;
    coupon13.SetEANValue(QStringLiteral("400638133393"));
    coupon13.SetGS1128Value(ElementsOf({{"8110", "106141416543"}, {"21", "1234"}}));
    coupon13.SetXDimension(0.381);
    coupon13.SetAddOnSpacing(12);
    coupon13.SetDPI(600);
    const QImage b = coupon13.GeneratePicture()->Image();
    EXPECT_EQ(ModulesAt(b, 10, pixels, 11, 95), ean[0]);
    // With the spacing set to 12 and a margin of 11 the start moves to 11 + 95 + 12 = 118, which
    // shows that the spacing reaches the picture.
    EXPECT_EQ(ModulesAt(b, 10, pixels, 118, static_cast<int>(gs1[0].size())), gs1[0]);
}

TEST(CouponEncoder, BothPartsReadBackAtEveryResolution)
{
    const QString gs(QChar(29));
    // The menus' resolutions, and a typed one where each symbol's first bar
    // falls at another phase of the pixel grid.
    const struct {
        std::int64_t dpi;
        double x;
    } cells[] = {{200, 0.33}, {300, 0.33}, {600, 0.33}, {100, 0.5}};
    for (const auto& [dpi, x] : cells) {
        // Modules need not be whole pixels here: 0.33 mm at 200 DPI is about 2.6 pixels, and 0.5
        // mm at 100 DPI about 1.97.
        const double pixels = x / 25.4 * static_cast<double>(dpi);
        ZephralUPCAPlusGS1128 coupon;
        coupon.SetXDimension(x);
        coupon.SetUPCValue(QStringLiteral("03600029145"));
        coupon.SetGS1128Value(ElementsOf({{"8100", "712345"}, {"21", "1234"}}));
        coupon.LightMarginIndicator = true;
        coupon.SetDPI(dpi);
        const QImage image = coupon.GeneratePicture()->Image();
        // The left cut ends at module 114, where the GS1-128 symbol starts, and the right cut
        // begins at 104, where the UPC-A bars end. The gap of 10 modules is thus in both parts,
        // and each symbol keeps its blank margin.
        const TestSupport::Decoded upc = TestSupport::DecodeOne(Part(image, pixels, 114, true), false);
        EXPECT_TRUE(upc.valid) << dpi;
        EXPECT_EQ(upc.text, QStringLiteral("036000291452")) << dpi;
        const LinearPictures::Reading gs1 = LinearPictures::ReadWithIdentifier(Part(image, pixels, 104, false));
        EXPECT_TRUE(gs1.valid) << dpi;
        EXPECT_EQ(gs1.symbologyIdentifier, QStringLiteral("]C1"));
        // The leading FNC1 shows as the identifier ]C1 and not in the text. The one between the
        // elements is read as a GS character, and none follows the last.
        EXPECT_EQ(gs1.text, "8100712345" + gs + "211234") << dpi;

        ZephralEAN13PlusGS1128 coupon13;
        coupon13.SetXDimension(x);
        coupon13.SetEANValue(QStringLiteral("400638133393"));
        coupon13.SetGS1128Value(ElementsOf({{"8100", "712345"}}));
        coupon13.SetDPI(dpi);
        const QImage image13 = coupon13.GeneratePicture()->Image();
        // The wider left margin shifts both cuts by two modules, to 116 and 106.
        const TestSupport::Decoded ean = TestSupport::DecodeOne(Part(image13, pixels, 116, true), false);
        EXPECT_TRUE(ean.valid) << dpi;
        EXPECT_EQ(ean.text, QStringLiteral("4006381333931")) << dpi;
        const LinearPictures::Reading gs1b = LinearPictures::ReadWithIdentifier(Part(image13, pixels, 106, false));
        EXPECT_EQ(gs1b.text, QStringLiteral("8100712345")) << dpi;
    }
}

TEST(CouponEncoder, WidthAdjustmentMovesEveryBarAlike)
{
    // The left guard's first bar stands 9 modules in; one pixel at 300 DPI is 0.0847 mm.
    const struct {
        // The first bar runs from 9 * 0.33 = 2.97 to 3.30 mm. An adjustment of 3 pixels puts one
        // on the left and two on the right, giving 2.8853 and 3.4693; -3 takes them away in the
        // same shares. The spaces in the strings make the whole number match.
        std::int64_t adjustment;
        QString left, right;
    } cases[] = {{0, "n 2.9700 ", " 3.3000 "}, {3, "n 2.8853 ", " 3.4693 "}, {-3, "n 3.0547 ", " 3.1307 "}};
    for (const auto& c : cases) {
        ZephralUPCAPlusGS1128 coupon;
        coupon.SetUPCValue(QStringLiteral("03600029145"));
        coupon.SetTransparent(true);
        coupon.SetDPI(300);
        coupon.SetWidthAdjustment(c.adjustment);
        const QStringList fills = FillLines(coupon);
        ASSERT_FALSE(fills.isEmpty());
        EXPECT_TRUE(fills[0].startsWith(c.left)) << fills[0].toStdString();
        EXPECT_TRUE(fills[0].contains(c.right)) << fills[0].toStdString();
    }
}
