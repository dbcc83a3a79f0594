#pragma once
// Fitting of control captions and text blocks: segment widths of a segmented
// control, and text heights rounded so that text blocks never clip.

#include <QString>
#include <cstdint>
#include <optional>

namespace Platform {
class Graphics;
}

namespace GraphicsExtensions {

// What fitting needs of a segmented control; window code adapts its control.
class FittableSegments {
public:
    virtual ~FittableSegments() = default;
    // Index of the last segment; -1 when there are none.
    virtual std::int64_t LastSegmentIndex() const = 0;
    virtual QString SegmentCaption(std::int64_t index) const = 0;
    // Width of the segment's icon; none when it has no icon.
    virtual std::optional<double> SegmentIconWidth(std::int64_t index) const = 0;
    virtual void SetSegmentWidth(std::int64_t index, std::int64_t width) = 0;
    // Lays the control out for the widths set.
    virtual void ResizeSegmentsToFit() = 0;
};

// Sets every segment's width to its caption (in the system interface font,
// rounded up), icon and icon spacing, and two side margins; with equalWidths
// every segment gets the largest such width. Ends with ResizeSegmentsToFit.
void AutoFitSegments(FittableSegments& segments, bool equalWidths, std::uint8_t sideMargin, std::uint8_t iconSpacing);

// Line height of the graphics' current font: a probe of ten one-letter lines,
// measured and divided by ten, rounded up.
double TextHeightWorkaround(Platform::Graphics& graphics);
// Height of the text wrapped at wrapWidth, scaled by (floor(L) + 1) / L with
// L the probe's line height, rounded up: never less than the text needs.
double TextHeightWorkaround(Platform::Graphics& graphics, const QString& text, double wrapWidth);

// The arithmetic of the two forms, from the probe's measured height.
double LineHeightFromProbe(double probeHeight);
double TextHeightFromProbe(double probeHeight, double textHeight);

// Height of a text wrapped at wrapWidth in the graphics' current font: its
// lines (at line ends, then between words, a word wider than the wrap width
// broken between characters) times the line height. 0 for the empty text.
double WrappedTextHeight(const Platform::Graphics& graphics, const QString& text, double wrapWidth);

} // namespace GraphicsExtensions
