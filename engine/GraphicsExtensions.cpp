/*
 * Measures text with a graphics object's current font and turns the results into segment widths
 * and text block heights. Wrapping is worked out here from measured widths, and the number of
 * lines times the font's line height gives a block's height. The height workarounds wrap a fixed
 * probe text the same way and take an average line height from it to round or scale with. Segment
 * fitting measures on a picture of its own.
 */
#include "engine/GraphicsExtensions.h"

#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace GraphicsExtensions {

namespace {

constexpr int kProbeLines = 10;

const QString& Probe()
{
    static const QString probe = [] {
        QStringList lines;
        for (int i = 0; i < kProbeLines; ++i) {
            lines.append(QStringLiteral("H"));
        }
        return lines.join(QLatin1Char('\n'));
    }();
    return probe;
}

double ProbeHeight(const Platform::Graphics& graphics)
{
    return WrappedTextHeight(graphics, Probe(), graphics.TextWidth(QStringLiteral("H")));
}

// Lines of one paragraph wrapped at width.
std::int64_t ParagraphLines(const Platform::Graphics& graphics, const QString& paragraph, double width)
{
    const QStringList words = paragraph.split(QLatin1Char(' '));
    std::int64_t lines = 1;
    QString line;
    for (const QString& word : words) {
        // With words 30 wide, spaces 5 wide and a wrap width of 70, two words take 65 and share a
        // line, while a third would make 100 and starts a new one.
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || graphics.TextWidth(candidate) <= width) {
            line = candidate;
        } else {
            ++lines;
            line = word;
        }
        // A word wider than the line is broken between characters.
        while (line.size() > 1 && graphics.TextWidth(line) > width) {
            // At least one character is taken even when it is wider than the wrap width, so every
            // pass shortens the line and the loop ends.
            qsizetype fits = 1;
            while (fits < line.size() && graphics.TextWidth(line.left(fits + 1)) <= width) {
                ++fits;
            }
            ++lines;
            line = line.mid(fits);
        }
    }
    return lines;
}

} // namespace

void AutoFitSegments(FittableSegments& segments, bool equalWidths, std::uint8_t sideMargin, std::uint8_t iconSpacing)
{
    Platform::Picture surface(1, 1);
    Platform::Graphics& graphics = surface.Graphics();
    const QFont system = QGuiApplication::font();
    graphics.SetFontName(system.family());
    graphics.SetFontUnit(Platform::Graphics::FontUnits::Point);
    // Qt reports a point size of -1 for a font sized in pixels; 12 is used then.
    graphics.SetFontSize(system.pointSizeF() > 0 ? system.pointSizeF() : 12);

    const std::int64_t last = segments.LastSegmentIndex();
    std::int64_t widest = 0;
    for (std::int64_t i = 0; i <= last; ++i) {
        const std::optional<double> icon = segments.SegmentIconWidth(i);
        const double iconPart = icon ? *icon + iconSpacing : 0;
        const double captionPart = std::ceil(graphics.TextWidth(segments.SegmentCaption(i)));
        const auto needed = static_cast<std::int64_t>(captionPart + iconPart + sideMargin + sideMargin);
        if (equalWidths) {
            widest = std::max(widest, needed);
        } else {
            segments.SetSegmentWidth(i, needed);
        }
    }
    if (equalWidths) {
        for (std::int64_t i = 0; i <= last; ++i) {
            segments.SetSegmentWidth(i, widest);
        }
    }
    segments.ResizeSegmentsToFit();
}

double LineHeightFromProbe(double probeHeight)
{
    return std::ceil(probeHeight / kProbeLines);
}

// A probe of 125 gives L = 12.5 and a factor of 13 / 12.5 = 1.04, so a text height of 50 becomes
// 52.
double TextHeightFromProbe(double probeHeight, double textHeight)
{
    const double line = probeHeight / kProbeLines;
    // Negated so that not-a-number takes this branch as well as zero and negative heights.
    if (!(line > 0)) {
        return std::ceil(textHeight);
    }
    return std::ceil((std::floor(line) + 1) / line * textHeight);
}

double TextHeightWorkaround(Platform::Graphics& graphics)
{
    return LineHeightFromProbe(ProbeHeight(graphics));
}

double TextHeightWorkaround(Platform::Graphics& graphics, const QString& text, double wrapWidth)
{
    return TextHeightFromProbe(ProbeHeight(graphics), WrappedTextHeight(graphics, text, wrapWidth));
}

double WrappedTextHeight(const Platform::Graphics& graphics, const QString& text, double wrapWidth)
{
    // Splitting the empty text would give one empty paragraph, which would count as a line.
    if (text.isEmpty()) {
        return 0;
    }
    // The two-character line end comes first so that it counts once, not twice.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    std::int64_t lines = 0;
    for (const QString& paragraph : text.split(lineEnd)) {
        lines += ParagraphLines(graphics, paragraph, wrapWidth);
    }
    return double(lines) * graphics.TextHeight();
}

} // namespace GraphicsExtensions
