/*
 * Turns font metrics and ink padding into the geometry of the strip under the bars, then places
 * the text and indicators with the same measurements. Measure picks the band height by two
 * thread-local pointers: Least is looked at first, then Bounding through RowHeight. Guards of
 * either kind nest, each saving the pointer it replaces and restoring it when destroyed, so they
 * must end in reverse order on the thread that made them.
 */
#include "symbologies/common/LinearText.h"

#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"

using PictureFunctions::PaddingSides;

namespace LinearText {

namespace {
constexpr std::int64_t InkDPI = 600;
constexpr std::int64_t MetricDPI = 4800;
const QString LeftIndicator = QStringLiteral("<");
const QString RightIndicator = QStringLiteral(">");
thread_local InkBound* Bounding = nullptr;
thread_local LeastBand* Least = nullptr;
} // namespace

LeastBand::LeastBand() : mOuter(Least)
{
    Least = this;
}

LeastBand::~LeastBand()
{
    Least = mOuter;
}

InkBound::InkBound() : mOuter(Bounding)
{
    Bounding = this;
}

InkBound::~InkBound()
{
    Bounding = mOuter;
}

bool InkBound::Taken() const
{
    return mTaken;
}

Band Measure(bool humanReadable, bool indicators, const ZephralFont::Ptr& font, double size, const QString& text)
{
    Band band;
    band.present = humanReadable || indicators;
    if (!band.present) return band;
    band.size = size;
    // Joined so that the deepest ink of either the text or the indicators decides the height.
    const QString measured = indicators ? LeftIndicator + RightIndicator + text : text;
    band.ascent = PictureFunctions::TextAscentAsMeasurement(font, size, MetricDPI);
    // Takes precedence over an InkBound: Height is called directly, so Taken is not set here.
    if (Least) {
        // Ink only lowers a line's lowest ink: none (a space) leaves the
        // least, and the indicators' own wherever they are drawn.
        band.height = Height(indicators ? LeftIndicator + RightIndicator : QStringLiteral(" "), font, size);
    } else {
        band.height = RowHeight(measured, font, size);
    }
    return band;
}

double RowHeight(const QString& text, const ZephralFont::Ptr& font, double size)
{
    // An empty text is measured by Height even under a bound. Only the innermost bound is marked.
    if (Bounding && !text.isEmpty()) {
        Bounding->mTaken = true;
        return PictureFunctions::TextHeightAsMeasurement(font, size, MetricDPI);
    }
    return Height(text, font, size);
}

double Height(const QString& text, const ZephralFont::Ptr& font, double size)
{
    return PictureFunctions::TextHeightAsMeasurement(font, size, MetricDPI) -
           PictureFunctions::TextPaddingMeasurement(text, font, size, PaddingSides::Bottom, InkDPI);
}

double Width(const QString& text, const ZephralFont::Ptr& font, double size)
{
    return PictureFunctions::StringWidthAsMeasurement(text, font, size, InkDPI);
}

void DrawLeftIndicator(RenderSurface& surface, const ZephralFont::Ptr& font, double size, double baseline)
{
    // The blank before the ink is taken off the origin: with 0.2 mm of it, drawing at -0.2 puts
    // the ink at 0.
    const double padding =
        PictureFunctions::TextPaddingMeasurement(LeftIndicator, font, size, PaddingSides::Left, InkDPI);
    surface.DrawText(-padding, baseline, LeftIndicator, 0);
}

void DrawRightIndicator(RenderSurface& surface, const ZephralFont::Ptr& font, double size, double baseline,
                        double right)
{
    const double padding =
        PictureFunctions::TextPaddingMeasurement(RightIndicator, font, size, PaddingSides::Right, InkDPI);
    // With right 50, advance 2 and padding 0.3 the text starts at 48.3 and its ink ends at 50.
    surface.DrawText(right - Width(RightIndicator, font, size) + padding, baseline, RightIndicator, 0);
}

void DrawCentred(RenderSurface& surface, const QString& text, const ZephralFont::Ptr& font, double size, double left,
                 double width, double baseline)
{
    // A text wider than the space overhangs both sides equally: 34 in 30 starts at left - 2.
    surface.DrawText(left + (width - Width(text, font, size)) / 2, baseline, text, 0);
}

} // namespace LinearText
