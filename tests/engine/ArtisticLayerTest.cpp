/*
 * Checks how ArtisticLayer puts margins, a border, trim marks, colour bars and text objects around
 * a symbol. A test typically wraps a stub symbol of known size in a layer, switches finishing on,
 * and compares the resulting sizes, text positions, settings entries, pixels or PostScript with
 * figures worked out here. The stub counts how often it is measured and drawn and notes its own
 * background state while drawing, so the tests also see how the layer treats the symbol it is
 * given. Lengths are in millimetres with y running up from the bottom, so pixel lookups have to
 * turn y over. Render takes 1 for a picture and 2 for PostScript.
 */
#include "engine/ArtisticLayer.h"

#include "SystemFonts.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/PictureFunctions.h"
#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "support/Oracles.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A symbol of a given size drawn as one block of its front colour on its
// background, with a settings list of its own.
class BlockSymbol : public BarcodeBase {
public:
    BlockSymbol(double width, double height, bool twoD = false) : mWidth(width), mHeight(height), m2D(twoD) {}
    // The count goes up on each request, so a layer that asks for the size more than once during
    // one layout shows up in OneLayoutMeasuresTheEncoderOnce.
    double MillimeterWidth() override
    {
        ++widthsMeasured;
        return mWidth;
    }
    double MillimeterHeight() override
    {
        ++heightsMeasured;
        return mHeight;
    }
    // The layer gets no notice of the change, so one that kept the earlier size would give itself
    // away on its next measurement.
    void SetSize(double width, double height)
    {
        mWidth = width;
        mHeight = height;
    }
    bool Is2D() const override { return m2D; }
    // The size is read from the fields and not through the measuring methods, so drawing leaves
    // those two counts alone. The block is half as wide and high as the symbol and centred: for 30
    // x 20 it starts at 7.5, 5 and measures 15 x 10.
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override
    {
        ++renders;
        // Noted during the drawing, because the layer is expected to put the symbol's own state
        // back before its Render returns.
        seenTransparent = Transparent();
        // A null background colour counts as not clear.
        seenBackClear = ColorBack() && ColorBack()->IsClear();
        auto surface = std::make_shared<RenderSurface>(type, ColorModel(), mWidth, mHeight, DPI());
        if (HasBackground()) {
            surface->SetDrawingColor(ColorBack());
            surface->FillRectangle(0, 0, mWidth, mHeight, false);
        }
        surface->SetDrawingColor(ColorFront());
        surface->FillRectangle(mWidth / 4, mHeight / 4, mWidth / 2, mHeight / 2, false);
        return surface;
    }
    // Passes through Render, so asking the symbol for its own picture raises the render count as
    // well.
    std::shared_ptr<Platform::Picture> GeneratePicture() override
    {
        const auto s = Render(1);
        return s ? s->Pict() : nullptr;
    }
    QByteArray GeneratePostScript() override
    {
        const auto s = Render(2);
        return s ? s->PostScript(false) : QByteArray();
    }
    // The Symbology entry is part of the encoder's share of the list and is therefore included in
    // what EncoderEntries counts.
    std::shared_ptr<BarcodeSettings> SymbSettings() override
    {
        auto s = BaseSettings();
        s->Add(QStringLiteral("Symbology"), QStringLiteral("Block"));
        return s;
    }
    void SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings) override { SetBaseSettings(settings); }

    int renders = 0;
    int widthsMeasured = 0;
    int heightsMeasured = 0;
    // Both flags describe the latest drawing only; the next one overwrites them.
    bool seenTransparent = false;
    bool seenBackClear = false;

private:
    double mWidth, mHeight;
    bool m2D;
};

class LayerTest : public ::testing::Test {
protected:
    // Text ascents and heights enter the expected sizes, so the fonts are set up before the first
    // test of the suite runs.
    static void SetUpTestSuite() { UseSystemFonts(); }
};

// Order and repeated keys are kept, since text object groups repeat their keys. A start at or past
// the end gives an empty list.
QStringList Entries(const BarcodeSettings& s, std::int64_t from = 0)
{
    QStringList lines;
    for (std::int64_t i = from; i < s.Count(); ++i) lines << s.Key(i) + QStringLiteral(": ") + s.Value(i);
    return lines;
}

// A layer's list begins with the symbol's entries, so this count is also the index of the first
// finishing entry.
std::int64_t EncoderEntries()
{
    BlockSymbol symbol(30, 20);
    return symbol.SymbSettings()->Count();
}

} // namespace

// Whether the layer adds anything and how large it becomes are checked apart, because they can
// differ: margins of zero count as artwork yet leave the size at 30 x 20. An empty text object
// also counts, and still takes its 5 mm offset and the ascent of its font above the symbol.
TEST_F(LayerTest, SizesFollowTheFinishing)
{
    struct Case {
        const char* name;
        double symbolWidth, symbolHeight;
        std::function<void(ArtisticLayer&)> setUp;
        bool adds;
        double width, height;
    };
    // Trim marks stand 6 pt off the artwork by default and are 9.5 mm long;
    // colour bars put them on both sides across and on one side up.
    const double band = 6 * 25.4 / 72 + 9.5;
    // Colour bars need a column of eight patches framed by one rule, and a ramp of
    // ten 5 mm tints with a rule between each two.
    const double patch = 5.27777777, rule = 0.27777777;
    // 8 x 5.27777777 + 0.27777777 is about 42.5 mm. The 30 x 20 symbol with its band reaches only
    // 20 + 11.62 = 31.62 mm up, so the bars decide the height there.
    const double barsHeight = 8 * patch + rule;
    // Ten tints have nine gaps, which makes about 52.5 mm. The 30 mm symbol with a band on both
    // sides is 53.23 mm wide and passes this, while the 10 mm one reaches 33.23 mm and is widened
    // to it.
    const double barsWidth = 10 * 5.0 + 9 * rule;
    const Case cases[] = {
        {"nothing", 30, 20, [](ArtisticLayer&) {}, false, 30, 20},
        {"default margins", 30, 20, [](ArtisticLayer& l) { l.SetMargins(true); }, true, 30 + 2 * 0.25 * 25.4,
         20 + 2 * 0.25 * 25.4},
        {"zero margins", 30, 20,
         [](ArtisticLayer& l) {
             l.SetMargins(true);
             l.SetMarginLeft(0);
             l.SetMarginRight(0);
             l.SetMarginTop(0);
             l.SetMarginBottom(0);
         },
         true, 30, 20},
        {"border of no weight", 30, 20,
         [](ArtisticLayer& l) {
             // The switch alone does not make a border: unless the weight is above zero, it
             // neither counts as artwork nor adds to the size.
             l.SetBorder(true);
             l.SetBorderWeight(0);
         },
         false, 30, 20},
        {"border of negative weight", 30, 20,
         [](ArtisticLayer& l) {
             l.SetBorder(true);
             l.SetBorderWeight(-1);
         },
         false, 30, 20},
        {"border", 30, 20, [](ArtisticLayer& l) { l.SetBorder(true); }, true, 30 + 2 * 25.4 / 72, 20 + 2 * 25.4 / 72},
        {"trim marks", 30, 20, [](ArtisticLayer& l) { l.SetTrimMarks(true); }, true, 30 + 2 * band, 20 + 2 * band},
        {"trim marks, negative offset", 30, 20,
         [](ArtisticLayer& l) {
             // A negative offset counts as zero in the size and does not pull the marks inwards,
             // so 9.5 mm remains on each side: 30 + 19 = 49 mm across.
             l.SetTrimMarks(true);
             l.SetTrimMarksOffset(-3);
         },
         true, 30 + 2 * 9.5, 20 + 2 * 9.5},
        {"colour bars", 30, 20, [](ArtisticLayer& l) { l.SetColorBars(true); }, true, 30 + 2 * band,
         std::max(20 + band, barsHeight)},
        {"colour bars, small symbol", 10, 10, [](ArtisticLayer& l) { l.SetColorBars(true); }, true, barsWidth,
         barsHeight},
        {"empty text object", 30, 20,
         [](ArtisticLayer& l) { l.TextObjects().push_back(std::make_shared<ArtisticTextObject>()); }, true, 30,
         20 + 5 + PictureFunctions::TextAscentAsMeasurement(ArtisticTextObject().TextFont(), 9, 4800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto symbol = std::make_shared<BlockSymbol>(c.symbolWidth, c.symbolHeight);
        ArtisticLayer layer(symbol);
        c.setUp(layer);
        EXPECT_EQ(layer.UsingArtisticLayer(), c.adds);
        // The layer may add the same fractions of inches and points in another order, so the last
        // bits are allowed to differ.
        EXPECT_NEAR(layer.MillimeterWidth(), c.width, 1e-9);
        EXPECT_NEAR(layer.MillimeterHeight(), c.height, 1e-9);
    }
}

// With no finishing on, size, picture and PostScript equal what the symbol gives by itself. With
// no symbol at all, the same questions are answered with zero, empty or null instead of an
// exception.
TEST_F(LayerTest, WithoutArtworkTheEncoderOutputPassesThrough)
{
    auto symbol = std::make_shared<BlockSymbol>(30, 20);
    ArtisticLayer layer(symbol);
    EXPECT_EQ(layer.MillimeterSize(), QSizeF(30, 20));
    EXPECT_EQ(layer.PixelSize(), symbol->PixelSize());
    EXPECT_EQ(layer.GeneratePostScript(), symbol->GeneratePostScript());
    const auto own = symbol->GeneratePicture();
    const auto picture = layer.GeneratePicture();
    ASSERT_TRUE(picture);
    // The two pictures come from separate drawings, so the images are compared by content and not
    // by identity.
    EXPECT_EQ(picture->Image(), own->Image());

    ArtisticLayer empty(nullptr);
    EXPECT_EQ(empty.MillimeterSize(), QSizeF(0, 0));
    EXPECT_EQ(empty.PixelSize(), QSizeF(0, 0));
    EXPECT_FALSE(empty.GeneratePicture());
    EXPECT_TRUE(empty.GeneratePostScript().isEmpty());
    EXPECT_FALSE(empty.GetBase());
    EXPECT_FALSE(empty.Render(1));
}

TEST_F(LayerTest, PixelSizesKeepTheirAxis)
{
    struct Case {
        double width, height;
        std::int64_t dpi, pixelsWide, pixelsHigh;
    };
    // 40 mm at 254 DPI is 40 / 25.4 x 254 = 400 pixels. 30 mm at 200 DPI is 236.2, which becomes
    // 237, so a part of a pixel counts as a whole one. The unequal sides would show width and
    // height swapped.
    const Case cases[] = {{40, 20, 254, 400, 200}, {30, 30, 200, 237, 237}, {25.4, 50.8, 300, 300, 600}};
    for (const Case& c : cases) {
        auto symbol = std::make_shared<BlockSymbol>(c.width, c.height);
        // The resolution belongs to the symbol; the layer has none set here and takes it from
        // there.
        symbol->SetDPI(c.dpi);
        ArtisticLayer layer(symbol);
        EXPECT_EQ(layer.PixelWidth(), c.pixelsWide);
        EXPECT_EQ(layer.PixelHeight(), c.pixelsHigh);
        EXPECT_EQ(layer.PixelSize(), QSizeF(c.pixelsWide, c.pixelsHigh));
    }
}

// Sides 1 to 4 are top, bottom, left and right. Top centred text starts at (30 - 10) / 2 = 10 with
// its baseline at 20 + 5 = 25, and its box begins 1 lower, at 24, because the line height exceeds
// the ascent by 1. Flipped, it starts from its other end at 20, with the baseline 2 higher so that
// the ascent hangs down to 25 and the offset to the symbol stays 5.
TEST_F(LayerTest, TextPlacementBySideJustificationAndFlip)
{
    struct Case {
        const char* name;
        std::int64_t side, justification;
        double adjustment;
        bool flip;
        double x, y, rotation, boundX, boundY, boundWidth, boundHeight;
    };
    // Symbol 30 x 20, offset 5, text 10 long, ascent 2, line height 3.
    const Case cases[] = {
        {"top centred", 1, 2, 0, false, 10, 25, 0, 10, 24, 10, 3},
        {"top centred flipped", 1, 2, 0, true, 20, 27, 180, 10, 25, 10, 3},
        {"bottom left shifted", 2, 1, 1, false, 1, -7, 0, 1, -8, 10, 3},
        {"left top", 3, 1, 0, false, -7, 20, 270, -8, 10, 3, 10},
        {"right end flipped", 4, 3, 0, true, 35, 20, 270, 34, 10, 3, 10},
        {"right start", 4, 1, 0, false, 37, 0, 90, 35, 0, 3, 10},
        {"side out of range", 7, 1, 0, false, 0, 0, 0, 0, 0, 3, 3},
        {"justification out of range", 3, 9, 4, false, -7, 0, 270, -8, -10, 3, 10},
    };
    // Rotation is counter-clockwise, so at 270 the text runs down: on the left it starts at y = 20
    // and its box reaches down to 10. An unknown side gives position zero and a box of 3 x 3. An
    // unknown justification keeps the side's distance of -7 but starts at 0, and the adjustment of
    // 4 is not applied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtisticTextObject object;
        object.SetSide(c.side);
        object.SetJustification(c.justification);
        object.SetPositionAdjustment(c.adjustment);
        object.SetFlip(c.flip);
        // PlaceText needs no layer and no font, since the measurements are handed in; this keeps
        // the expected figures free of the fonts installed.
        const auto p = ArtisticLayer::PlaceText(object, {30, 20, 10, 2, 3});
        EXPECT_DOUBLE_EQ(p.x, c.x);
        EXPECT_DOUBLE_EQ(p.y, c.y);
        EXPECT_DOUBLE_EQ(p.rotation, c.rotation);
        EXPECT_DOUBLE_EQ(p.boundX, c.boundX);
        EXPECT_DOUBLE_EQ(p.boundY, c.boundY);
        EXPECT_DOUBLE_EQ(p.boundWidth, c.boundWidth);
        EXPECT_DOUBLE_EQ(p.boundHeight, c.boundHeight);
    }
}

TEST_F(LayerTest, TextMarginsCollectEveryObject)
{
    auto symbol = std::make_shared<BlockSymbol>(30, 20);
    ArtisticLayer layer(symbol);
    double l, r, t, b;
    // The four variables go in unset, so the call has to write all of them even when there are no
    // text objects.
    layer.TextMargins(l, r, t, b);
    EXPECT_EQ(l + r + t + b, 0);

    auto top = std::make_shared<ArtisticTextObject>();
    top->SetText(QStringLiteral("Net wt. 500 g"));
    auto left = std::make_shared<ArtisticTextObject>();
    left->SetSide(3);
    left->SetText(QStringLiteral("Lot 7"));
    // The null entry in the middle has to be passed over without hiding the object that follows
    // it.
    layer.TextObjects() = {top, nullptr, left};
    const auto font = top->TextFont();
    const double a = PictureFunctions::TextAscentAsMeasurement(font, 9, 4800);
    const double h = PictureFunctions::TextHeightAsMeasurement(font, 9, 4800);
    layer.TextMargins(l, r, t, b);
    // Above the symbol the text needs its offset and ascent, as the descent hangs into the offset.
    // On the left the ascent points towards the symbol, so the whole line height lies beyond the
    // offset.
    EXPECT_NEAR(t, 5 + a, 1e-9);
    EXPECT_NEAR(l, 5 + h, 1e-9);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b, 0);
    EXPECT_NEAR(layer.MillimeterWidth(), 30 + 5 + h, 1e-9);
    EXPECT_NEAR(layer.MillimeterHeight(), 20 + 5 + a, 1e-9);
    // The position is relative to the symbol's own corner: the text on the left widens the layer,
    // yet the top text still starts at 0, with its baseline at 20 + 5 = 25.
    EXPECT_DOUBLE_EQ(layer.TextRelX(top), 0);
    EXPECT_DOUBLE_EQ(layer.TextRelY(top), 25);
    EXPECT_EQ(layer.TextRelX(nullptr), 0);
}

TEST_F(LayerTest, TextFilterMergeFieldsAndClones)
{
    ArtisticTextObject object;
    // These defaults are also what a text object keeps for keys that a settings list does not
    // mention.
    EXPECT_EQ(object.Side(), 1);
    EXPECT_EQ(object.Justification(), 1);
    EXPECT_EQ(object.Offset(), 5);
    EXPECT_EQ(object.TextSize(), 9);
    EXPECT_EQ(object.TextColor()->Settings(), QStringLiteral("#000000"));
    ASSERT_TRUE(object.TextFont());

    // The tab, the line break and the euro sign are dropped when the text is read back, while the
    // space and the printable ASCII characters stay.
    object.SetText(QStringLiteral("Net wt.\t500 g\n\u20ac"));
    EXPECT_EQ(object.Text(), QStringLiteral("Net wt.500 g"));

    // A field matches its placeholder whatever the case of the letters. The second field has no
    // name, and must not fill the empty placeholder.
    object.SetText(QStringLiteral("Batch [[code]] [[Size]] [[]]"));
    auto fields = std::make_shared<ArtisticTextObject::MergeFieldList>(ArtisticTextObject::MergeFieldList{
        {QStringLiteral("Code"), QStringLiteral("A7\n\u00e9")}, {QString(), QStringLiteral("x")}});
    object.SetMergeFields(fields);
    // The line break and the accented letter come from the field's value and survive, so the
    // filter applies to the text typed in and not to merged values. Placeholders without a
    // matching field stay as they are.
    EXPECT_EQ(object.Text(), QStringLiteral("Batch A7\n\u00e9 [[Size]] [[]]"));

    // Every field away from its default before the copy.
    object.SetFlip(true);
    object.SetJustification(3);
    object.SetOffset(2.5);
    object.SetPositionAdjustment(-1.25);
    object.SetSide(4);
    object.SetTextSize(14);
    object.TextColor()->SetSettings(QStringLiteral("#3366CC"));
    // Picks whichever of the two OCR fonts the object does not have, so the copied font is sure to
    // differ from the default.
    const auto otherFont = object.TextFont()->IsOCRA() ? ZephralFont::OCRB() : ZephralFont::OCRA();
    ASSERT_TRUE(otherFont);
    object.SetTextFont(otherFont);

    const auto clone = object.Clone();
    EXPECT_TRUE(clone->Flip());
    EXPECT_EQ(clone->Justification(), 3);
    EXPECT_EQ(clone->Offset(), 2.5);
    EXPECT_EQ(clone->PositionAdjustment(), -1.25);
    EXPECT_EQ(clone->Side(), 4);
    EXPECT_EQ(clone->TextSize(), 14);
    // The raw text keeps its placeholders, so a copy can be merged again with other fields.
    EXPECT_EQ(clone->RawText(), QStringLiteral("Batch [[code]] [[Size]] [[]]"));
    EXPECT_EQ(clone->Text(), QStringLiteral("Batch A7\n\u00e9 [[Size]] [[]]"));
    EXPECT_EQ(clone->TextFont(), otherFont);
    // The font and the list of merge fields are shared with the original; the colour below is the
    // one part that gets an object of its own.
    EXPECT_EQ(clone->MergeFields(), fields);
    ASSERT_TRUE(clone->TextColor());
    EXPECT_NE(clone->TextColor(), object.TextColor()) << "the colour is the copy's own";
    EXPECT_EQ(clone->TextColor()->Settings(), QStringLiteral("#3366CC"));
    // Changing the copy's colour must leave the original's alone, which two objects sharing inner
    // state would fail even though their pointers differ.
    clone->TextColor()->SetSettings(QStringLiteral("#FF0000"));
    EXPECT_EQ(object.TextColor()->Settings(), QStringLiteral("#3366CC"));
}

TEST_F(LayerTest, SettingsWriteTheFinishingThatIsOn)
{
    auto symbol = std::make_shared<BlockSymbol>(30, 20);
    ArtisticLayer layer(symbol);
    // With nothing switched on, the layer adds no entry to the symbol's list.
    EXPECT_EQ(Entries(*layer.Settings()), Entries(*symbol->SymbSettings()));

    layer.SetMargins(true);
    layer.SetBorder(true);
    layer.SetTrimMarks(true);
    layer.SetColorBars(true);
    auto plain = std::make_shared<ArtisticTextObject>();
    // The font is named outright so that the expected list does not depend on the default font of
    // a text object.
    plain->SetTextFont(ZephralFont::OCRB());
    plain->SetText(QStringLiteral("Lot 7"));
    auto flipped = plain->Clone();
    flipped->SetFlip(true);
    // A side out of range is written and read back as it stands; it is not corrected on the way.
    flipped->SetSide(-2);
    // The first object has no text and the second is null, and neither is written, so four entries
    // give two groups in the list. The Flip line appears only in the group where it is on.
    layer.TextObjects() = {std::make_shared<ArtisticTextObject>(), nullptr, plain, flipped};

    // The defaults: margins 0.25 in = 6.35 mm, border 1 pt = 25.4 / 72 mm, trim
    // marks 6 pt off and 0.25 pt wide; sizes in points, offsets in millimetres.
    const QStringList expected = {
        QStringLiteral("Margins: Yes"),
        QStringLiteral("Margin Left: 6.35000000 mm"),
        QStringLiteral("Margin Right: 6.35000000 mm"),
        QStringLiteral("Margin Top: 6.35000000 mm"),
        QStringLiteral("Margin Bottom: 6.35000000 mm"),
        QStringLiteral("Border: Yes"),
        QStringLiteral("Border Color: .000 .000 .000 1.000"),
        QStringLiteral("Border Weight: .35277778 mm"),
        QStringLiteral("Trim Marks: Yes"),
        QStringLiteral("Trim Marks Offset: 2.11666667 mm"),
        QStringLiteral("Trim Marks Weight: .08819444 mm"),
        QStringLiteral("CMYK Color Bars: Yes"),
        QStringLiteral("Text Object Text Font: OCR-B"),
        QStringLiteral("Text Object Text Size: 9.00000000"),
        QStringLiteral("Text Object Side: 1"),
        QStringLiteral("Text Object Justification: 1"),
        QStringLiteral("Text Object Offset: 5.00000000"),
        QStringLiteral("Text Object Position Adjustment: .00000000"),
        QStringLiteral("Text Object Color: #000000"),
        QStringLiteral("Text Object Text: Lot 7"),
        QStringLiteral("Text Object Text Font: OCR-B"),
        QStringLiteral("Text Object Text Size: 9.00000000"),
        QStringLiteral("Text Object Side: -2"),
        QStringLiteral("Text Object Justification: 1"),
        QStringLiteral("Text Object Offset: 5.00000000"),
        QStringLiteral("Text Object Position Adjustment: .00000000"),
        QStringLiteral("Text Object Color: #000000"),
        QStringLiteral("Text Object Flip: Yes"),
        QStringLiteral("Text Object Text: Lot 7"),
    };
    // The order counts as much as the content, since the Text entry comes last in each group and
    // is what completes the object on reading.
    EXPECT_EQ(Entries(*layer.Settings(), EncoderEntries()), expected);

    // Read back into a fresh layer on a fresh symbol.
    ArtisticLayer restored(std::make_shared<BlockSymbol>(30, 20));
    restored.SetSettings(layer.Settings());
    // Writing the restored layer must give the same list again, the symbol's entries included, so
    // nothing may be lost or rounded further on the way round.
    EXPECT_EQ(Entries(*restored.Settings()), Entries(*layer.Settings()));
    ASSERT_EQ(restored.TextObjects().size(), 2u);
    EXPECT_TRUE(restored.TextObjects()[1]->Flip());
    EXPECT_EQ(restored.TextObjects()[1]->Side(), -2);
}

// Each pair is read alone into a fresh layer. Keys and the word yes match in any case, and any
// other value tried here leaves the switch off. A number is taken from the front and its unit is
// ignored, so "12.5 in" gives 12.5 and not 317.5, and text with no number gives 0 in place of the
// default.
TEST_F(LayerTest, SettingsReadingIsLenient)
{
    struct Case {
        const char* key;
        const char* value;
        std::function<bool(const ArtisticLayer&)> check;
    };
    const Case cases[] = {
        {"margins", "yes", [](const ArtisticLayer& l) { return l.Margins(); }},
        {"BORDER", "YES", [](const ArtisticLayer& l) { return l.Border(); }},
        {"Trim Marks", "True", [](const ArtisticLayer& l) { return !l.TrimMarks(); }},
        {"CMYK Color Bars", "", [](const ArtisticLayer& l) { return !l.ColorBars(); }},
        {"Margin Left", "10", [](const ArtisticLayer& l) { return l.MarginLeft() == 10; }},
        {"Margin Right", "12.5 in", [](const ArtisticLayer& l) { return l.MarginRight() == 12.5; }},
        {"Margin Top", "wide", [](const ArtisticLayer& l) { return l.MarginTop() == 0; }},
        {"border weight", ".35277778 mm", [](const ArtisticLayer& l) { return l.BorderWeight() == 0.35277778; }},
        {"Trim Marks Offset", "-1.5 mm", [](const ArtisticLayer& l) { return l.TrimMarksOffset() == -1.5; }},
        {"Unknown Key", "Yes", [](const ArtisticLayer& l) { return !l.Margins() && l.TextObjects().empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ArtisticLayer layer(std::make_shared<BlockSymbol>(30, 20));
        auto settings = std::make_shared<BarcodeSettings>();
        settings->Add(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        layer.SetSettings(settings);
        EXPECT_TRUE(c.check(layer));
    }

    ArtisticLayer layer(std::make_shared<BlockSymbol>(30, 20));
    // A null list is an error for the caller and is not taken as an empty one.
    EXPECT_THROW(layer.SetSettings(nullptr), Platform::NilObjectException);
}

TEST_F(LayerTest, TextObjectGroupsAreAssembledInOrder)
{
    // A text entry closes the group before it, and unrelated entries such as Margins may stand in
    // between. Numbers lose their fraction towards zero: 2.9 becomes 2 and -1.5 becomes -1. The
    // second text is empty but still makes an object, while the offset after it is followed by no
    // text and so reaches no object.
    const QByteArray text = "%SETTINGS\n"
                            "% text object side: 2.9\n"
                            "% Text Object Justification: -1.5\n"
                            "% Margins: Yes\n"
                            "% Text Object Text Font: Missing Face (PostScript: NoSuchFace-Bold)\n"
                            "% Text Object Flip: yes\n"
                            "% Text Object Text: A\tb\xe9\n"
                            "% Text Object Text: \n"
                            "% Text Object Offset: 3\n";
    ArtisticLayer layer(std::make_shared<BlockSymbol>(30, 20));
    layer.SetSettings(BarcodeSettings::FromString(text));
    ASSERT_EQ(layer.TextObjects().size(), 2u);
    const auto& first = layer.TextObjects()[0];
    EXPECT_EQ(first->Side(), 2);
    EXPECT_EQ(first->Justification(), -1);
    EXPECT_TRUE(first->Flip());
    // The tab and the accented byte were in the list, but the filter for text drops them on
    // reading.
    EXPECT_EQ(first->Text(), QStringLiteral("Ab"));
    EXPECT_TRUE(first->TextFont()->IsOCRB());
    // Drawn in OCR-B, the face not installed is written back as it stands.
    EXPECT_EQ(first->TextFont()->SettingsName(), QStringLiteral("Missing Face (PostScript: NoSuchFace-Bold)"));
    EXPECT_EQ(layer.Settings()->Value(QStringLiteral("Text Object Text Font")),
              QStringLiteral("Missing Face (PostScript: NoSuchFace-Bold)"));
    EXPECT_TRUE(layer.Margins());
    EXPECT_EQ(layer.TextObjects()[1]->Text(), QString());
    // Still the default, although an offset of 3 stood at the end of the list.
    EXPECT_EQ(layer.TextObjects()[1]->Offset(), 5);

    // Reading adds to the text objects already there and does not replace them: two from the first
    // reading and two from the second make four.
    layer.SetSettings(BarcodeSettings::FromString(text));
    EXPECT_EQ(layer.TextObjects().size(), 4u);
}

TEST_F(LayerTest, RenderClampsAndRestoresTheSymbol)
{
    auto symbol = std::make_shared<BlockSymbol>(30, 20);
    const auto back = std::make_shared<ZephralColor>(ZephralColor::ColorModels::CMYK);
    // A full yellow background is not clear, so a clear one seen during the drawing can only have
    // been put there by the layer.
    back->SetBlack(0);
    back->SetYellow(1);
    symbol->SetColorBack(back);
    ArtisticLayer layer(symbol);
    layer.SetMargins(true);
    layer.SetMarginLeft(-2);
    layer.SetTrimMarksWeight(-1);
    layer.SetBorderWeight(-1);

    // Types other than 1 and 2 yield no surface.
    EXPECT_FALSE(layer.Render(0));
    EXPECT_FALSE(layer.Render(3));
    const auto surface = layer.Render(2);
    ASSERT_TRUE(surface);
    // The limits are written back into the layer, so after drawing the getters give 0 and not the
    // negative values set above.
    EXPECT_EQ(layer.MarginLeft(), 0);
    EXPECT_EQ(layer.TrimMarksWeight(), 0);
    EXPECT_EQ(layer.BorderWeight(), 0);
    // While the symbol is drawn it is transparent with a clear background; afterwards both
    // settings are back as they were.
    EXPECT_TRUE(symbol->seenTransparent);
    EXPECT_TRUE(symbol->seenBackClear);
    EXPECT_FALSE(symbol->Transparent());
    // Compares pointers: the same colour object is put back, not one that merely looks alike.
    EXPECT_EQ(symbol->ColorBack(), back);

    // No picture can be sized at zero dots per inch, so the result is null.
    symbol->SetDPI(0);
    EXPECT_FALSE(layer.Render(1));
}

TEST_F(LayerTest, RasterGrowthAndTrimMarkWidth)
{
    struct Case {
        std::int64_t dpi;
        bool twoD, textOnly;
        double growth;
    };
    // The default weight is about 0.0882 mm. A pixel at 300 DPI is 0.0847 mm and fits inside it,
    // but at 200 DPI it is 0.127 mm, and the picture grows by the difference of 0.0388 mm. With
    // text only, the growth is expected for the linear symbol and not for the 2D one.
    const double weight = 0.25 * 25.4 / 72;
    const Case cases[] = {
        {300, false, false, 0}, {200, false, false, 25.4 / 200 - weight}, {72, false, false, 25.4 / 72 - weight},
        {200, true, true, 0},   {200, false, true, 25.4 / 200 - weight},
    };
    for (const Case& c : cases) {
        auto symbol = std::make_shared<BlockSymbol>(30, 20, c.twoD);
        symbol->SetDPI(c.dpi);
        ArtisticLayer layer(symbol);
        if (c.textOnly) {
            auto text = std::make_shared<ArtisticTextObject>();
            text->SetText(QStringLiteral("Lot"));
            layer.TextObjects().push_back(text);
        } else {
            layer.SetTrimMarks(true);
        }
        const auto surface = layer.Render(1);
        ASSERT_TRUE(surface && surface->Pict());
        // At 72 DPI the marks make the layer 53.23 mm wide, or 150.90 pixels. The growth of 0.2646
        // mm adds 0.75, giving 151.65, so the picture is 152 pixels wide where it would otherwise
        // be 151.
        const double expected = (layer.MillimeterWidth() + c.growth) / 25.4 * c.dpi;
        // The small amount taken off keeps a width that is whole but for rounding error from
        // gaining a further pixel.
        EXPECT_EQ(surface->Pict()->Width(), std::int64_t(std::ceil(expected - 1e-8))) << c.dpi;
    }
}

TEST_F(LayerTest, TrimMarksAndColourBarsStandAtTheirPlaces)
{
    // 254 DPI: ten pixels per millimetre, and no raster growth.
    auto symbol = std::make_shared<BlockSymbol>(60, 50);
    symbol->SetDPI(254);
    ArtisticLayer layer(symbol);
    layer.SetTrimMarks(true);
    layer.SetColorBars(true);
    // At ten pixels per millimetre this makes the marks three pixels wide, so a sample 0.15 mm
    // from a trim line lands in the middle pixel.
    layer.SetTrimMarksWeight(0.3);
    const auto surface = layer.Render(1);
    ASSERT_TRUE(surface && surface->Pict());
    const QImage& image = surface->Pict()->Image();
    const double W = layer.MillimeterWidth();
    const double H = layer.MillimeterHeight();
    ASSERT_EQ(image.width(), int(std::ceil(W * 10 - 1e-8)));
    // Takes millimetres from the bottom left corner. Image rows count from the top, so the row
    // comes from H - y.
    const auto pixel = [&](double x, double y) { return QColor(image.pixel(int(x * 10), int((H - y) * 10))); };
    // The expected colour goes through the same conversion class as the drawing, so these checks
    // are about where things stand and not about how CMYK is converted.
    const auto rgbOf = [](double c, double m, double y, double k) {
        ZephralColor color(ZephralColor::ColorModels::CMYK);
        color.SetCyan(c);
        color.SetMagenta(m);
        color.SetYellow(y);
        color.SetBlack(k);
        return QColor(color.Red(), color.Green(), color.Blue());
    };
    // The default trim-mark offset, 6 pt, and the 9.5 mm marks make the band.
    const double tmo = 6 * 25.4 / 72;
    const double band = tmo + 9.5;
    // Artwork box: the symbol alone, inside the band.
    const double xL = band, xR = W - band, yB = band, yT = H - band;
    struct Mark {
        double x, y;
    };
    // Two samples belong to each corner of the box, one on its vertical and one on its horizontal
    // mark. Each lies 5 mm along the mark, near the middle of its 9.5 mm, and 0.15 mm outside the
    // trim line, because the marks are drawn on the outer side of it.
    const Mark marks[] = {
        {xL - 0.15, yT + tmo + 5}, {xR + 0.15, yT + tmo + 5}, {xR + tmo + 5, yT + 0.15}, {xR + tmo + 5, yB - 0.15},
        {xR + 0.15, yB - tmo - 5}, {xL - 0.15, yB - tmo - 5}, {xL - tmo - 5, yB - 0.15}, {xL - tmo - 5, yT + 0.15},
    };
    for (const Mark& m : marks) EXPECT_EQ(pixel(m.x, m.y), rgbOf(0, 0, 0, 1)) << m.x << "," << m.y;
    EXPECT_EQ(pixel(xL - tmo / 2, yT + 0.15), QColor(Qt::white)) << "gap before a mark";

    // Patches of the right-hand column (no labels there), top to bottom: eight
    // patches and a rule high, centred in the outer 9.5 mm of the band.
    const double patch = 5.27777777, rule = 0.27777777;
    // The column is centred on the full height: H is 50 + 23.23 = 73.23 mm, so its upper end is at
    // (73.23 + 42.5) / 2 = 57.87 mm.
    const double top = (H + 8 * patch + rule) / 2;
    const double patchX = W - 9.5 / 2;
    const double tints[8][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 1, 0, 0},
                                {0, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {0, 0, 0, 1}};
    for (int k = 0; k < 8; ++k) {
        // Half a rule down is where the first patch begins, and half a patch further is its
        // middle: 57.87 - 0.14 - 2.64 = 55.09 mm for k = 0.
        const double y = top - rule / 2 - patch * (k + 0.5);
        EXPECT_EQ(pixel(patchX, y), rgbOf(tints[k][0], tints[k][1], tints[k][2], tints[k][3])) << k;
    }
    // The tint ramp along the bottom, darkest first: ten 5 mm patches a rule
    // apart, centred across and in the outer 9.5 mm of the band.
    for (int t = 0; t < 10; ++t) {
        // The ramp begins at (83.23 - 52.5) / 2 = 15.37 mm, so the first sample is at 17.87 mm and
        // the following ones 5.28 mm apart.
        const double x = (W - (10 * 5.0 + 9 * rule)) / 2 + t * (5.0 + rule) + 5.0 / 2;
        // Runs from 1.0 for the first patch to 0.1 for the last, with all four inks at the same
        // strength.
        const double tint = 1.0 - 0.1 * t;
        EXPECT_EQ(pixel(x, 9.5 / 2), rgbOf(tint, tint, tint, tint)) << t;
    }
}

// Asking for the width alone still measures the height once, because any of these calls works out
// a whole layout. Only the two drawing calls draw the symbol, and they do so once.
TEST_F(LayerTest, OneLayoutMeasuresTheEncoderOnce)
{
    struct Case {
        const char* name;
        std::function<void(ArtisticLayer&)> call;
        int widths, heights, renders;
    };
    const Case cases[] = {
        {"PostScript", [](ArtisticLayer& l) { EXPECT_TRUE(l.Render(2)); }, 1, 1, 1},
        {"raster", [](ArtisticLayer& l) { EXPECT_TRUE(l.Render(1)); }, 1, 1, 1},
        {"size", [](ArtisticLayer& l) { l.MillimeterSize(); }, 1, 1, 0},
        {"width", [](ArtisticLayer& l) { l.MillimeterWidth(); }, 1, 1, 0},
        {"height", [](ArtisticLayer& l) { l.MillimeterHeight(); }, 1, 1, 0},
        {"text margins",
         [](ArtisticLayer& l) {
             double left, right, top, bottom;
             l.TextMargins(left, right, top, bottom);
         },
         1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto symbol = std::make_shared<BlockSymbol>(30, 20);
        ArtisticLayer layer(symbol);
        layer.SetBorder(true);
        // One text on each side makes the layout need the symbol's width and height in several
        // places, where repeated measuring would show.
        for (std::int64_t side = 1; side <= 4; ++side) {
            auto text = std::make_shared<ArtisticTextObject>();
            text->SetSide(side);
            text->SetText(QStringLiteral("Side %1").arg(side));
            layer.TextObjects().push_back(text);
        }
        layer.TextObjects().push_back(nullptr);
        c.call(layer);
        // The counts run from the symbol's creation, so building the layer and adding the text
        // objects must not measure it either.
        EXPECT_EQ(symbol->widthsMeasured, c.widths);
        EXPECT_EQ(symbol->heightsMeasured, c.heights);
        EXPECT_EQ(symbol->renders, c.renders);
    }
}

TEST_F(LayerTest, SizesAndDrawingFollowEveryChange)
{
    // Each change is made after the layer has been measured and drawn; the layer must
    // then agree with a new layer built in the changed state.
    struct Case {
        const char* name;
        std::function<void(BlockSymbol&, ArtisticLayer&)> change;
    };
    const Case cases[] = {
        {"symbol size", [](BlockSymbol& s, ArtisticLayer&) { s.SetSize(44, 12); }},
        {"text",
         [](BlockSymbol&, ArtisticLayer& l) { l.TextObjects()[0]->SetText(QStringLiteral("Much longer text")); }},
        {"side", [](BlockSymbol&, ArtisticLayer& l) { l.TextObjects()[1]->SetSide(4); }},
        {"size of the text", [](BlockSymbol&, ArtisticLayer& l) { l.TextObjects()[1]->SetTextSize(20); }},
        {"offset", [](BlockSymbol&, ArtisticLayer& l) { l.TextObjects()[0]->SetOffset(-12); }},
        {"text object added",
         [](BlockSymbol&, ArtisticLayer& l) {
             auto text = std::make_shared<ArtisticTextObject>();
             text->SetSide(2);
             text->SetText(QStringLiteral("Below"));
             l.TextObjects().push_back(text);
         }},
        {"text objects removed", [](BlockSymbol&, ArtisticLayer& l) { l.TextObjects().clear(); }},
        {"margins",
         [](BlockSymbol&, ArtisticLayer& l) {
             l.SetMargins(true);
             l.SetMarginLeft(9);
         }},
        {"border", [](BlockSymbol&, ArtisticLayer& l) { l.SetBorder(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto symbol = std::make_shared<BlockSymbol>(30, 20);
        ArtisticLayer layer(symbol);
        // The cases rely on this order: entry 0 stands on top and entry 1 on the left.
        for (std::int64_t side : {1, 3}) {
            auto text = std::make_shared<ArtisticTextObject>();
            text->SetSide(side);
            text->SetText(QStringLiteral("Lot 42"));
            layer.TextObjects().push_back(text);
        }
        // Measuring and drawing first gives the layer the chance to keep results, which the change
        // then has to make void.
        layer.MillimeterSize();
        ASSERT_TRUE(layer.Render(2));
        c.change(*symbol, layer);

        // Shares the symbol and the text objects with the tested layer, so only what that layer
        // remembers can make the two differ. The settings copied over are the ones the cases
        // alter; a case that changes another one needs it copied here too.
        ArtisticLayer fresh(symbol);
        fresh.TextObjects() = layer.TextObjects();
        fresh.SetMargins(layer.Margins());
        fresh.SetMarginLeft(layer.MarginLeft());
        fresh.SetBorder(layer.Border());
        EXPECT_EQ(layer.MillimeterSize(), fresh.MillimeterSize());
        // Sizes alone could agree by chance while a text stands in its old place, so the bounds of
        // the texts are compared as well. After the case that removes the objects there is nothing
        // to loop over.
        for (const auto& text : layer.TextObjects()) {
            EXPECT_EQ(layer.TextBoundRelX(text), fresh.TextBoundRelX(text));
            EXPECT_EQ(layer.TextBoundRelY(text), fresh.TextBoundRelY(text));
        }
        const auto drawn = layer.Render(2);
        const auto expected = fresh.Render(2);
        ASSERT_TRUE(drawn && expected);
        // Comparing the whole PostScript also catches stale positions or text that leave the sizes
        // unchanged.
        EXPECT_EQ(drawn->PostScript(false), expected->PostScript(false));
    }
}

// An opaque artwork is opaque to its last pixel, whether or not its size in
// millimetres is a whole number of pixels.
TEST_F(LayerTest, ThePaperFillsTheWholePicture)
{
    struct Case {
        double width, height;
        std::int64_t dpi;
        double margin;
    };
    const Case cases[] = {
        {30, 20, 300, 0},        // whole pixels: 354.33 x 236.22 -> fractions all the same
        {30.1, 20.3, 300, 1.03}, // fractional width and height
        {10.05, 7.77, 203, 0.4}, {25.4, 25.4, 200, 0.11}, {12.34, 5.67, 600, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " mm at " << c.dpi << " DPI");
        auto symbol = std::make_shared<BlockSymbol>(c.width, c.height);
        symbol->SetDPI(c.dpi);
        ArtisticLayer layer(symbol);
        // A margin of 0 leaves the margins switched off, so the first case covers a layer that
        // adds nothing. In the second, 30.1 + 2 x 1.03 = 32.16 mm is 379.84 pixels at 300 DPI, so
        // the artwork covers only part of the last column, which must be opaque all the same.
        if (c.margin > 0) {
            layer.SetMargins(true);
            layer.SetMarginLeft(c.margin);
            layer.SetMarginRight(c.margin);
            layer.SetMarginTop(c.margin);
            layer.SetMarginBottom(c.margin);
        }
        const auto surface = layer.Render(1);
        ASSERT_TRUE(surface && surface->Pict());
        const QImage image = surface->Pict()->Image();
        // Counts the pixels that are not fully opaque, so a failure gives one message with their
        // number and not one for each pixel.
        std::int64_t clear = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 255) ++clear;
            }
        }
        EXPECT_EQ(clear, 0) << image.width() << " x " << image.height() << " pixels";
    }
}

namespace {

// Whether a pixel carries ink: anything but paper white.
bool Inked(const QImage& image, int x, int y)
{
    // Positions outside the image count as paper, so the search and the fill below can step over
    // the edge without checks of their own.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
    const QRgb p = image.pixel(x, y);
    // One channel below 245 is enough: pure yellow, with no blue, is ink, while a faint grey of
    // 245 or lighter is still paper.
    return qRed(p) < 245 || qGreen(p) < 245 || qBlue(p) < 245;
}

// The bounds, in pixels, of the inked pixels joined (side or corner) to the
// inked pixel nearest to (x, y); empty when none is near.
QRect InkJoinedTo(const QImage& image, int x, int y)
{
    // The negative point stands for nothing found. It cannot be mistaken for a hit, since an inked
    // pixel lies inside the image.
    QPoint start(-1, -1);
    // Looks at the pixel itself, then up to two pixels around it, which absorbs the rounding from
    // millimetres to pixels. The loops stop as soon as a start is set.
    for (int r = 0; r <= 2 && start.x() < 0; ++r) {
        for (int dy = -r; dy <= r && start.x() < 0; ++dy) {
            for (int dx = -r; dx <= r && start.x() < 0; ++dx) {
                if (Inked(image, x + dx, y + dy)) start = QPoint(x + dx, y + dy);
            }
        }
    }
    if (start.x() < 0) return {};
    std::vector<bool> seen(std::size_t(image.width()) * std::size_t(image.height()));
    // A list of pending pixels replaces recursion, which could go very deep on a large inked area.
    std::vector<QPoint> todo{start};
    QRect bounds(start, start);
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        // The index stays in range because only inked pixels get onto the list, and those lie
        // inside the image.
        const std::size_t at = std::size_t(p.y()) * std::size_t(image.width()) + std::size_t(p.x());
        // A pixel can be put on the list by several neighbours before its turn comes, so it is
        // checked when taken off. This also ends the loop, as the step of 0, 0 below puts the
        // pixel itself back.
        if (seen[at]) continue;
        seen[at] = true;
        bounds = bounds.united(QRect(p, p));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (Inked(image, p.x() + dx, p.y() + dy)) todo.emplace_back(p.x() + dx, p.y() + dy);
            }
        }
    }
    return bounds;
}

} // namespace

// With trim marks and colour bars both on, the bars never meet a mark: where
// the box is too small to keep the columns between the horizontal marks or the
// ramp clear of the bottom ones, the bars get a strip of a mark's length
// (9.5 mm) beyond the marks on every side. Each mark, found where the marks'
// arithmetic places it in the preview's picture, in a picture at 72 DPI and in
// Ghostscript's rendering of the PostScript, is inked alone: no pixel of a bar
// joins it.
TEST_F(LayerTest, TrimMarksAndColourBarsStayApart)
{
    // One of the three pictures needs Ghostscript, so without that program the whole test is
    // skipped.
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const double band = 6 * 25.4 / 72 + 9.5;
    // Taken from the layer's own constants, unlike the figures in SizesFollowTheFinishing, which
    // are worked out by hand.
    const double barsWidth = ArtisticLayer::ColorBarsMinimumWidth;
    const double barsHeight = ArtisticLayer::ColorBarsMinimumHeight;
    const struct {
        const char* what;
        double symbolWidth, symbolHeight, margin;
        double strip; // the bars' own strip beyond the marks
    } cases[] = {
        {"small symbol, no margins", 20, 10, 0, 9.5},
        {"small symbol, small margins", 20, 10, 2, 9.5},
        {"wide and short", 80, 20, 2, 9.5},      // the columns would cross the horizontal marks
        {"narrow and tall", 20, 60, 2, 9.5},     // the ramp would cross the bottom vertical marks
        {"box just too low", 60, 43.49, 0, 9.5}, // the columns' frames 1 mm short of the marks
        {"large enough", 60, 44.6, 0, 0},        // 1 mm clear of the columns and of the ramp
        {"large margins", 40, 20, 14, 0},        // a 68 x 48 mm box holds the bars between the marks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto symbol = std::make_shared<BlockSymbol>(c.symbolWidth, c.symbolHeight);
        auto layer = std::make_shared<ArtisticLayer>(symbol);
        layer->SetTrimMarks(true);
        layer->SetColorBars(true);
        layer->SetMargins(true);
        // The same margin on all four sides keeps the symbol centred in its box, and the box size
        // below relies on it.
        for (auto set : {&ArtisticLayer::SetMarginLeft, &ArtisticLayer::SetMarginRight, &ArtisticLayer::SetMarginTop,
                         &ArtisticLayer::SetMarginBottom}) {
            (layer.get()->*set)(c.margin);
        }
        const double boxWidth = c.symbolWidth + 2 * c.margin;
        const double boxHeight = c.symbolHeight + 2 * c.margin;
        // For the first case this is 23.23 + 20 + 19 = 62.23 mm, and the height 23.23 + 10 + 19 =
        // 52.23 mm. The bars' own minimum applies only when the sum is smaller.
        const double W = std::max(2 * band + boxWidth + 2 * c.strip, barsWidth);
        const double H = std::max(2 * band + boxHeight + 2 * c.strip, barsHeight);
        ASSERT_NEAR(layer->MillimeterWidth(), W, 1e-9);
        ASSERT_NEAR(layer->MillimeterHeight(), H, 1e-9);
        EXPECT_EQ(layer->MillimeterSize(), QSizeF(layer->MillimeterWidth(), layer->MillimeterHeight()));

        // The artwork box is centred; each mark lies on a trim line's extension, from 2.1167 to 11.6167 mm beyond it.
        const double xL = (W - boxWidth) / 2, xR = xL + boxWidth, yB = (H - boxHeight) / 2, yT = yB + boxHeight;
        // Half a millimetre inside each end of the mark, from 2.62 to 11.12 mm beyond the corner,
        // so that rounding does not put a point past an end.
        const double near = 6 * 25.4 / 72 + 0.5, far = band - 0.5;
        const struct {
            double x0, y0, x1, y1; // the mark's extent along its length, away from its corner
        } marks[] = {
            {xL - near, yT, xL - far, yT}, {xR + near, yT, xR + far, yT}, {xL - near, yB, xL - far, yB},
            {xR + near, yB, xR + far, yB}, {xL, yT + near, xL, yT + far}, {xR, yT + near, xR, yT + far},
            {xL, yB - near, xL, yB - far}, {xR, yB - near, xR, yB - far},
        };
        QTemporaryDir dir;
        const QString eps = dir.filePath("layer.eps");
        {
            // The block around this closes the file, which writes it out in full before
            // Ghostscript reads it.
            QFile file(eps);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(TestSupport::EpsDocument(layer->GeneratePostScript(), W, H));
        }
        // Resolutions this far apart round the marks differently, and at 72 DPI a gap that is too
        // small between a bar and a mark would close up first.
        const struct {
            const char* what;
            QImage picture;
            double dpi;
        } pictures[] = {
            {"preview", PictureFunctions::BarcodePicture(layer, 262)->Image(), 262},
            {"72 DPI", PictureFunctions::BarcodePicture(layer, 72)->Image(), 72},
            {"PostScript", TestSupport::GhostscriptPicture(eps, 300), 300},
        };
        for (const auto& p : pictures) {
            SCOPED_TRACE(p.what);
            ASSERT_FALSE(p.picture.isNull());
            const double scale = p.dpi / 25.4;
            // From the bottom-left corner: Ghostscript's page is whole points high.
            const auto at = [&](double x, double y) {
                // Image rows count from the top, so y is taken off the picture's own height.
                return QPoint(int(x * scale), int(p.picture.height() - y * scale));
            };
            // The bars are there: the middle of the left column's "C" patch and the first tint.
            EXPECT_TRUE(Inked(p.picture, at(4.75, H / 2 + 18).x(), at(4.75, H / 2 + 18).y()));
            // The ramp starts about 26.25 mm left of the middle and its first tint is 5 mm wide,
            // so 24 mm left lies inside it. Without these two checks the test would also pass if
            // no bars were drawn.
            EXPECT_TRUE(Inked(p.picture, at(W / 2 - 24, 4.75).x(), at(W / 2 - 24, 4.75).y()));
            for (const auto& m : marks) {
                const QPoint a = at(m.x0, m.y0), b = at(m.x1, m.y1);
                // Starts midway between the two points, about 6.87 mm beyond the corner, and
                // collects all the ink connected to that spot.
                const QRect ink = InkJoinedTo(p.picture, (a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
                ASSERT_FALSE(ink.isEmpty()) << "no mark at " << m.x0 << ", " << m.y0;
                // A mark is 9.5 mm long and under 0.4 mm (a pixel at 72 DPI) wide, rounding included.
                const double most = 9.5 * scale + 3;
                // A bar touching the mark would join its ink and push the bounds past one of these
                // limits. At 72 DPI they are about 29.9 pixels along and 4.1 across; at 300 DPI
                // they are about 115.2 and 7.7.
                const double thickest = std::max(0.4 * scale, 1.0) + 3;
                // Both ends of a horizontal mark are given the same y value, so the exact
                // comparison holds.
                const bool across = m.y0 == m.y1;
                EXPECT_LE(across ? ink.width() : ink.height(), most) << m.x0 << ", " << m.y0;
                EXPECT_LE(across ? ink.height() : ink.width(), thickest) << m.x0 << ", " << m.y0;
            }
        }
    }
}
