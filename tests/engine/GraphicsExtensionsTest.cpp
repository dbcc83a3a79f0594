/*
 * Checks segment fitting and text height measuring against values worked out by hand or measured
 * in the same font. The segment tests run on a fake that records each width set and the order of
 * calls, while the text tests draw their measurements from the graphics of a tiny picture.
 */
#include "engine/GraphicsExtensions.h"

#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace GraphicsExtensions;

struct FakeSegment {
    QString Caption;
    std::optional<double> Icon;
    // Stays at -1 until the fitting sets a width, so a skipped segment is noticed.
    std::int64_t Width = -1;
};

class FakeSegments : public FittableSegments {
public:
    explicit FakeSegments(std::vector<FakeSegment> segments) : Segments(std::move(segments)) {}
    // An empty list gives -1, so a loop from 0 up to this index does not run.
    std::int64_t LastSegmentIndex() const override { return std::int64_t(Segments.size()) - 1; }
    QString SegmentCaption(std::int64_t i) const override { return Segments.at(i).Caption; }
    std::optional<double> SegmentIconWidth(std::int64_t i) const override { return Segments.at(i).Icon; }
    void SetSegmentWidth(std::int64_t i, std::int64_t width) override
    {
        Segments.at(i).Width = width;
        Log.push_back("width");
    }
    void ResizeSegmentsToFit() override { Log.push_back("resize"); }

    std::vector<FakeSegment> Segments;
    std::vector<std::string> Log;
};

// Caption width as the fitting measures it: the interface font, rounded up.
double CaptionWidth(const QString& caption)
{
    // The picture exists only to supply a graphics object to measure with; its size has no effect
    // on the text width.
    Platform::Picture picture(1, 1);
    auto& g = picture.Graphics();
    g.SetFontName(QGuiApplication::font().family());
    g.SetFontUnit(Platform::Graphics::FontUnits::Point);
    g.SetFontSize(QGuiApplication::font().pointSizeF());
    return std::ceil(g.TextWidth(caption));
}

TEST(GraphicsExtensionsTest, FitsSegmentsToTheirContent)
{
    // With equal widths the widest icon decides: 32, plus the gap of 5 and a padding of 15 on both
    // sides, gives 67 for all three. The log holds three width calls and one resize, which must
    // come last.
    FakeSegments icons({{"", 24}, {"", 32}, {"", 16}});
    AutoFitSegments(icons, true, 15, 5);
    for (const FakeSegment& s : icons.Segments) {
        EXPECT_EQ(s.Width, 32 + 35);
    }
    EXPECT_EQ(icons.Log.back(), "resize");
    EXPECT_EQ(icons.Log.size(), 4u);

    // With separate widths, a segment gets its caption plus 30, and the gap of 5 is added with the
    // icon. A segment with neither is left with the padding of 30.
    FakeSegments mixed({{"Blank", std::nullopt}, {"Checkerboard", 20}, {"", std::nullopt}});
    AutoFitSegments(mixed, false, 15, 5);
    const double blank = CaptionWidth("Blank");
    const double checkerboard = CaptionWidth("Checkerboard");
    EXPECT_GT(checkerboard, blank);
    EXPECT_EQ(mixed.Segments[0].Width, blank + 30);
    EXPECT_EQ(mixed.Segments[1].Width, checkerboard + 20 + 5 + 30);
    EXPECT_EQ(mixed.Segments[2].Width, 30);

    AutoFitSegments(mixed, true, 15, 5);
    for (const FakeSegment& s : mixed.Segments) {
        EXPECT_EQ(s.Width, checkerboard + 55);
    }

    // With no segments no width is set, but the resize is still called.
    FakeSegments none({});
    AutoFitSegments(none, true, 15, 5);
    EXPECT_EQ(none.Log, std::vector<std::string>{"resize"});
}

TEST(GraphicsExtensionsTest, RoundsTextHeightsFromTheTenLineProbe)
{
    struct Case {
        double Probe, Line, Text, Scaled;
    };
    // The line height is a tenth of the probe, rounded up: 155 gives 15.5, then 16. Text is scaled
    // by the next whole number above the line height, even when that is already whole: 160 gives
    // 17/16, so 64 becomes 68, and 123 gives 13/12.3, so 24.6 becomes 26.
    const Case cases[] = {{160, 16, 64, 68}, {155, 16, 62, 64}, {160, 16, 0, 0}, {123, 13, 24.6, 26}};
    for (const Case& c : cases) {
        EXPECT_EQ(LineHeightFromProbe(c.Probe), c.Line) << c.Probe;
        EXPECT_EQ(TextHeightFromProbe(c.Probe, c.Text), c.Scaled) << c.Probe << " " << c.Text;
    }
}

TEST(GraphicsExtensionsTest, MeasuresWrappedTextInTheGraphicsFont)
{
    Platform::Picture picture(1, 1);
    auto& g = picture.Graphics();
    g.SetFontName("DejaVu Sans");
    g.SetFontSize(15.5);
    const double line = g.TextHeight();
    const double word = g.TextWidth("Barcode");

    struct Case {
        QString Text;
        double Wrap;
        int Lines;
    };
    // The wrap widths are multiples of the measured word, so the line counts do not depend on the
    // font's metrics. At 1.5 words two words cannot share a line, at 0.8 a single word is split
    // over two, and empty text has no height at all.
    const Case cases[] = {
        {"Barcode", 1000, 1},          {"Barcode Barcode Barcode", 1000, 1}, {"Barcode Barcode Barcode", word * 1.5, 3},
        {"Barcode\nBarcode", 1000, 2}, {"Barcode", word * 0.8, 2},           {"", 1000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(WrappedTextHeight(g, c.Text, c.Wrap), c.Lines * line) << c.Text.toStdString();
    }
    EXPECT_EQ(TextHeightWorkaround(g), std::ceil(line));
    // Two lines are scaled by the same factor as in the probe test and then rounded up.
    EXPECT_EQ(TextHeightWorkaround(g, "Barcode\nBarcode", 1000), std::ceil((std::floor(line) + 1) / line * 2 * line));
}

} // namespace
