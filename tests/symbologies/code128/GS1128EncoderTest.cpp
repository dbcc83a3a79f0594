// The GS1-128 encoder object (also SSCC-18): element strings, settings, sizes, and its
// symbols read back as GS1 data.
#include "EncoderChecks.h"
#include "LinearPictures.h"
#include "engine/BarcodeSettings.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralGS1128.h"

#include <gtest/gtest.h>

using namespace EncoderChecks;

namespace {

// Each inner list holds AI, data field and, optionally, display text. QList::value returns an
// empty string for a missing index, so a two-part list is valid input.
ZephralGS1128::Elements ElementsOf(const QList<QStringList>& parts)
{
    ZephralGS1128::Elements elements;
    for (const QStringList& p : parts) {
        elements.push_back(std::make_shared<GS1ElementString>(p.value(0), p.value(1), p.value(2)));
    }
    return elements;
}

// Elements are held by shared pointer, so comparing the lists directly would compare addresses.
// Unpacking them to strings compares contents.
QList<QStringList> PartsOf(const ZephralGS1128::Elements& elements)
{
    QList<QStringList> parts;
    for (const auto& e : elements) parts.append({e->ApplicationIdentifier(), e->DataField(), e->DisplayText()});
    return parts;
}

} // namespace

TEST(GS1128Encoder, AIsThatNeedNoSeparatorGetNone)
{
    // No rule is passed in here, so the encoder's own separator rule is tested: 01 runs straight
    // into 10, while 10 is followed by FNC1 (102). The elements carry no display text, and the
    // readable line is put together as AI in parentheses plus data.
    ZephralGS1128 gs1;
    gs1.SetValue(ElementsOf({{"01", "01234567890128"}, {"10", "ABC123"}, {"21", "12345"}}));
    std::vector<std::int64_t> values;
    gs1.SymbolRepresentation(values);
    EXPECT_EQ(values, (std::vector<std::int64_t>{105, 102, 1,  1,  23, 45, 67,  89, 1,  28, 10,  100,
                                                 33,  34,  35, 17, 99, 23, 102, 21, 12, 34, 100, 21}));
    EXPECT_EQ(gs1.Checksum(), 84);
    EXPECT_EQ(gs1.ParseElementStringsToDisplayText(), QStringLiteral("(01)01234567890128(10)ABC123(21)12345"));
}

TEST(GS1128Encoder, ValueIsCopiedBothWays)
{
    ZephralGS1128 gs1;
    ZephralGS1128::Elements given = ElementsOf({{"10", "LOT 1", "(10) LOT 1"}});
    gs1.SetValue(given);
    // Changing the caller's element after SetValue, or one returned by Value, must not reach the
    // encoder. The public ElementStrings member, in contrast, gives access to the stored elements
    // themselves.
    given[0]->SetDataField(QStringLiteral("changed"));
    EXPECT_EQ(gs1.ElementStrings[0]->DataField(), QStringLiteral("LOT 1"));
    ZephralGS1128::Elements read = gs1.Value();
    read[0]->SetDataField(QStringLiteral("changed"));
    EXPECT_EQ(PartsOf(gs1.Value()), (QList<QStringList>{{"10", "LOT 1", "(10) LOT 1"}}));
    EXPECT_THROW(gs1.SetValue({nullptr}), Platform::NilObjectException);
}

TEST(GS1128Encoder, SettingsTextRestoresElementsAndProperties)
{
    ZephralGS1128 written;
    written.SetValue(ElementsOf({{"00", "038001234000000018"}, {"10", "ab1", "10 ab1"}}));
    written.SetSSCC18(true);
    written.SetXDimension(0.5);
    written.SetBarHeight(25);
    written.SetQuietZones(false);
    written.SetLightMarginIndicators(true);
    // The three element keys repeat once per element, so order is what ties a data field to its
    // AI. The first element was given no display text and is written with the generated one; the
    // second keeps its own form, 10 ab1.
    const Pairs own = {{"Symbology", "GS1-128"},
                       {"SSCC-18", "Yes"},
                       {"Element Application Identifier", "00"},
                       {"Element Data Field", "038001234000000018"},
                       {"Element Display Text", "(00)038001234000000018"},
                       {"Element Application Identifier", "10"},
                       {"Element Data Field", "ab1"},
                       {"Element Display Text", "10 ab1"},
                       {"X-Dimension", "0.50000000 mm"},
                       {"Bar Height", "25.00000000 mm"},
                       {"Light Margins", "No"},
                       {"Light Margin Indicators", "Yes"}};
    EXPECT_EQ(OwnSettings(written), own);

    ZephralGS1128 read;
    // Going through text, and not just handing over the settings object, also checks that repeated
    // keys and their order survive writing and parsing.
    read.SetSymbSettings(BarcodeSettings::FromString(written.SymbSettings()->ToString()));
    EXPECT_EQ(PartsOf(read.ElementStrings), PartsOf(written.ElementStrings));
    EXPECT_TRUE(read.SSCC18());
    EXPECT_DOUBLE_EQ(read.XDimension(), 0.5);
    EXPECT_DOUBLE_EQ(read.BarHeight(), 25);
    EXPECT_FALSE(read.QuietZones());
    EXPECT_TRUE(read.LightMarginIndicators());

    ZephralGS1128 fresh;
    // An untouched encoder writes no SSCC-18 entry, no element entries and no bar height.
    EXPECT_EQ(OwnSettings(fresh), (Pairs{{"Symbology", "GS1-128"},
                                         {"X-Dimension", "0.25400000 mm"},
                                         {"Light Margins", "Yes"},
                                         {"Light Margin Indicators", "No"}}));
}

TEST(GS1128Encoder, SettingsReadingBuildsOnlyCompleteElements)
{
    // Reading depends on the order of entries. Row one drops data and display text that come
    // before any AI; in row two a second AI replaces one still without data. Row three has an
    // empty data field and builds no element, while a lower-case yes still sets the flag. In row
    // four the display text that does not fit its element gives way to (10)L, and elements without
    // display text get the generated form.
    const struct {
        Pairs pairs;
        QList<QStringList> elements;
        bool sscc;
    } cases[] = {
        {{{"Element Data Field", "X"},
          {"Element Display Text", "(10)X"},
          {"Element Application Identifier", "10"},
          {"Element Data Field", "A1"}},
         {{"10", "A1", "(10)A1"}},
         false},
        {{{"Element Application Identifier", "10"},
          {"Element Application Identifier", "21"},
          {"Element Data Field", "S1"},
          {"Element Display Text", "(21) S1"}},
         {{"21", "S1", "(21) S1"}},
         false},
        {{{"Element Application Identifier", "10"},
          {"Element Data Field", ""},
          {"Element Display Text", "(10)"},
          {"SSCC-18", "yes"}},
         {},
         true},
        {{{"Element Application Identifier", "10"},
          {"Element Data Field", "L"},
          {"Element Display Text", "wrong"},
          {"Element Application Identifier", "17"},
          {"Element Data Field", "261231"},
          {"SSCC-18", "No"}},
         {{"10", "L", "(10)L"}, {"17", "261231", "(17)261231"}},
         false},
    };
    for (const auto& c : cases) {
        ZephralGS1128 gs1; // without the key the flag keeps its value
        gs1.SetSymbSettings(SettingsOf(c.pairs));
        EXPECT_EQ(PartsOf(gs1.ElementStrings), c.elements);
        EXPECT_EQ(gs1.SSCC18(), c.sscc);
    }
    // A null settings pointer is refused with an exception and is not read as empty settings.
    ZephralGS1128 gs1;
    EXPECT_THROW(gs1.SetSymbSettings(nullptr), Platform::NilObjectException);
}

TEST(GS1128Encoder, SSCC18HasSmallerTextAndTallerBars)
{
    ZephralGS1128 gs1;
    // Without the text line the height measured below is that of the bars alone.
    gs1.SetHumanReadable(false);
    gs1.SetValue(ElementsOf({{"00", "038001234000000018"}}));
    EXPECT_DOUBLE_EQ(gs1.TextSize(), 7);
    const double width = gs1.MillimeterWidth();
    // Start, FNC1, ten digit pairs and the check character are 13 characters of 11 modules; the
    // stop has 13 modules and the light margins 20. That makes 176 modules, or 44.704 mm.
    EXPECT_NEAR(width, (11 * 13 + 13 + 20) * 0.254, 1e-9);
    // With no bar height set, the height follows the symbol width without margins: 0.15 * 39.624 =
    // 5.94 mm, just above the 5 mm minimum. The SSCC-18 factor of 0.3 doubles it to 11.89 mm.
    EXPECT_NEAR(gs1.MillimeterHeight(), std::max(5.0, 0.15 * (width - 20 * 0.254)), 1e-9);
    gs1.SetSSCC18(true);
    EXPECT_DOUBLE_EQ(gs1.TextSize(), 6);
    EXPECT_NEAR(gs1.MillimeterHeight(), 0.3 * (width - 20 * 0.254), 1e-9);
}

TEST(GS1128Encoder, SymbolsReadBackAsGS1AtEveryResolution)
{
    // Skips the whole test when gs is absent, including the raster cases that do not use it.
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QString gs(QChar(29));
    const struct {
        QList<QStringList> elements;
        bool sscc;
        QString text;
    } cases[] = {
        {{{"01", "01234567890128"}, {"10", "ABC123"}, {"21", "12345"}},
         false,
         "0101234567890128"
         "10ABC123" +
             gs + "2112345"},
        {{{"00", "038001234000000018"}}, true, "00038001234000000018"},
        {{{"17", "261231"}, {"10", "a/b"}, {"3103", "001250"}},
         false,
         "17261231"
         "10a/b" +
             gs + "3103001250"},
    };
    for (const auto& c : cases) {
        // AI 17 and AI 01 run into the next element without a separator, while the AI 10 field
        // ends with character 29 in the text read back. Each resolution gets a fresh encoder, so
        // no setting carries over.
        for (const std::int64_t dpi : {200, 300, 600}) {
            ZephralGS1128 gs1;
            gs1.SetValue(ElementsOf(c.elements));
            gs1.SetSSCC18(c.sscc);
            gs1.SetDPI(dpi);
            const auto picture = gs1.GeneratePicture();
            // ASSERT ends the test here, before a null picture would be dereferenced.
            ASSERT_NE(picture, nullptr);
            const LinearPictures::Reading r = LinearPictures::ReadWithIdentifier(picture->Image());
            EXPECT_TRUE(r.valid) << c.text.toStdString() << " at " << dpi;
            EXPECT_EQ(r.symbologyIdentifier, QStringLiteral("]C1"));
            EXPECT_EQ(r.text, c.text) << dpi;
        }
    }
    ZephralGS1128 gs1;
    gs1.SetValue(ElementsOf({{"00", "038001234000000018"}}));
    gs1.SetSSCC18(true);
    // The same SSCC-18 symbol also has to survive the Ghostscript route, not just the encoder's
    // own raster picture.
    const TestSupport::Decoded d = TestSupport::DecodeThroughGhostscript(gs1, 300);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.text, QStringLiteral("00038001234000000018"));
}
