/*
 * Draws the view-mode pictures in code and keeps the button's segments in step with the view
 * modes' numbers. Opening puts in Blank and Checkerboard, and SetHasScene later appends or takes
 * away Scene as the third. Segments enter with black pictures, which MarkTemplates replaces with
 * ones in the current text colour, and a palette change repeats that step. Since an index is cast
 * straight to a mode and back, segments must be added in the order of the modes' numbers.
 */
#include "editor/preview/ZephralViewModeButton.h"

#include "engine/GraphicsExtensions.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <map>

namespace ZephralPreview {

namespace {

constexpr int PictureSide = 16;
constexpr std::uint8_t SideMargin = 15;
constexpr std::uint8_t IconGap = 5;

// The picture in one colour with transparency, like a template image: the
// button tints it with its text colour.
QPixmap DrawPicture(ViewModes mode, const QColor& ink, qreal ratio)
{
    // The pixmap is sized in device pixels, 32 by 32 at ratio 2, while the ratio set on it lets
    // the drawing below keep to 16-point coordinates at either resolution.
    QPixmap pixmap(static_cast<int>(PictureSide * ratio), static_cast<int>(PictureSide * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(ink, 1.25);
    p.setPen(pen);
    const QRectF frame(1.5, 3.5, 13, 9);
    switch (mode) {
    case ViewModes::Checkerboard:
        p.drawRoundedRect(frame, 1.5, 1.5);
        p.setPen(Qt::NoPen);
        // Four columns of 3 and three rows of 2.67 cover 2 to 14 across and 4 to about 12 down,
        // just inside the frame's outline. Cells with an even row and column sum are inked, six of
        // the twelve.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                if ((row + column) % 2 == 0) {
                    p.fillRect(QRectF(2 + column * 3, 4 + row * 2.67, 3, 2.67), ink);
                }
            }
        }
        break;
    case ViewModes::Scene: {
        QPainterPath cube;
        cube.moveTo(8, 1.5);
        cube.lineTo(14, 4.5);
        cube.lineTo(14, 11.5);
        cube.lineTo(8, 14.5);
        cube.lineTo(2, 11.5);
        cube.lineTo(2, 4.5);
        cube.closeSubpath();
        // The closed outline is the cube's silhouette; this second part adds the three inner edges
        // that meet at its near corner (8, 7.5).
        cube.moveTo(2, 4.5);
        cube.lineTo(8, 7.5);
        cube.lineTo(14, 4.5);
        cube.moveTo(8, 7.5);
        cube.lineTo(8, 14.5);
        p.drawPath(cube);
        break;
    }
    default: p.drawRoundedRect(frame, 1.5, 1.5); break;
    }
    return pixmap;
}

// Adapter through which AutoFitSegments reads the captions and icon widths and hands back a width
// for each segment. The widths are only collected here; what reaches the button is their sum, as
// its total width.
class SegmentFitting : public GraphicsExtensions::FittableSegments {
public:
    explicit SegmentFitting(Platform::DesktopSegmentedButton& button) : mButton(button) {}
    std::int64_t LastSegmentIndex() const override { return mButton.SegmentCount() - 1; }
    QString SegmentCaption(std::int64_t index) const override { return mButton.SegmentCaptionAt(index); }
    std::optional<double> SegmentIconWidth(std::int64_t index) const override
    {
        if (mButton.SegmentIconAt(index).isNull()) {
            return std::nullopt;
        }
        return double(PictureSide);
    }
    void SetSegmentWidth(std::int64_t index, std::int64_t width) override { mWidths[index] = width; }
    void ResizeSegmentsToFit() override
    {
        std::int64_t total = 0;
        for (const auto& [index, width] : mWidths) {
            if (index <= LastSegmentIndex()) {
                total += width;
            }
        }
        mButton.SetWidth(total);
    }

private:
    Platform::DesktopSegmentedButton& mButton;
    std::map<std::int64_t, std::int64_t> mWidths;
};

} // namespace

QIcon ZephralViewModeButton::SegmentPicture(ViewModes mode)
{
    // Loaded once and kept; the button recolours it for its appearance.
    static std::map<ViewModes, QIcon> pictures;
    auto found = pictures.find(mode);
    if (found == pictures.end()) {
        QIcon icon;
        icon.addPixmap(DrawPicture(mode, Qt::black, 1.0));
        icon.addPixmap(DrawPicture(mode, Qt::black, 2.0));
        found = pictures.emplace(mode, icon).first;
    }
    return found->second;
}

ZephralViewModeButton::ZephralViewModeButton(QWidget* parent) : DesktopSegmentedButton(parent) {}

void ZephralViewModeButton::AddHeld(const Segment& segment)
{
    AddSegment(QString(), SegmentPicture(segment.mode));
    if (segment.selected) {
        SetSegmentSelectedAt(SegmentCount() - 1, true);
    }
}

void ZephralViewModeButton::FitSegments()
{
    SegmentFitting fitting(*this);
    GraphicsExtensions::AutoFitSegments(fitting, true, SideMargin, IconGap);
}

// Relies on the segment index being the mode's number, and must run again after segments are
// added, because AddHeld gives them the shared black pictures.
void ZephralViewModeButton::MarkTemplates()
{
    // Template pictures take the button's text colour, so they follow the appearance.
    const QColor ink = palette().color(QPalette::ButtonText);
    for (std::int64_t i = 0; i < SegmentCount(); ++i) {
        const auto mode = static_cast<ViewModes>(i);
        QIcon icon;
        icon.addPixmap(DrawPicture(mode, ink, 1.0));
        icon.addPixmap(DrawPicture(mode, ink, 2.0));
        SetSegmentIconAt(i, icon);
    }
}

void ZephralViewModeButton::RaiseOpening()
{
    // Clearing first keeps a second opening from doubling the segments. The base class opens last,
    // when both segments are in place and Blank is selected.
    RemoveAllSegments();
    AddHeld(mBlankSegment);
    AddHeld(mCheckerboardSegment);
    FitSegments();
    MarkTemplates();
    DesktopSegmentedButton::RaiseOpening();
}

void ZephralViewModeButton::changeEvent(QEvent* event)
{
    DesktopSegmentedButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && SegmentCount() > 0) {
        MarkTemplates();
    }
}

void ZephralViewModeButton::SetHasScene(bool value)
{
    // The exact counts make this do nothing before opening, when there are no segments, and when
    // the button is already in the wanted state.
    if (value && SegmentCount() == 2) {
        const std::int64_t selected = SelectedSegmentIndex();
        AddHeld(Segment{ViewModes::Scene, false});
        SetSelectedSegmentIndex(selected);
        MarkTemplates();
        FitSegments();
    } else if (!value && SegmentCount() == 3) {
        // The Scene segment goes; a selected Scene falls back to Checkerboard.
        const std::int64_t selected = std::min<std::int64_t>(SelectedSegmentIndex(), 1);
        // The selection had to be read before this, since the segments are rebuilt from nothing: a
        // selected index 2 comes back as 1, while 0 and 1 stay as they were.
        RemoveAllSegments();
        AddHeld(Segment{ViewModes::Blank, false});
        AddHeld(Segment{ViewModes::Checkerboard, false});
        SetSelectedSegmentIndex(selected);
        MarkTemplates();
        FitSegments();
    }
}

ViewModes ZephralViewModeButton::ViewMode() const
{
    switch (SelectedSegmentIndex()) {
    case 1: return ViewModes::Checkerboard;
    case 2: return ViewModes::Scene;
    default: return ViewModes::Blank;
    }
}

void ZephralViewModeButton::SetViewMode(ViewModes mode)
{
    const auto index = static_cast<std::int64_t>(mode);
    // Scene on a button with two segments is dropped, not remembered, so SetHasScene(true) has to
    // come before selecting it.
    if (index < 0 || index > 2 || index >= SegmentCount()) {
        return; // not there (yet): ignored
    }
    SetSelectedSegmentIndex(index);
}

} // namespace ZephralPreview
