// The rectangle shape (fill, border inside its bounds, corners) and the scroll
// bar's range, value and change events.

#include "platform/forms/DesktopRectangle.h"
#include "platform/forms/DesktopScrollBar.h"
#include "platform/forms/DesktopWindow.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Paints rectangles into images and reads single pixels to find where border and fill lie, then
// drives a scroll bar through changes of range and value while counting its signals. In the 60 by
// 40 box a border of 3 covers columns 0 to 2, so the fill begins at column 3; with thickness 0 the
// fill reaches the edge. Pixel (59, 39) is the last one inside the bounds and shows that the far
// border is not cut off.
TEST(DesktopRectangle, BorderLiesInsideTheBoundsAroundTheFill)
{
    const struct {
        double thickness;
        double corner;
        QPoint border, fill, corner00;
    } cases[] = {
        {1, 0, {0, 20}, {1, 20}, {0, 0}},
        {3, 0, {2, 20}, {3, 20}, {0, 0}},
        {0, 0, {0, 20}, {0, 20}, {0, 0}},
    };
    for (const auto& c : cases) {
        DesktopRectangle box;
        box.resize(60, 40);
        box.SetFillColor(ColorGroup(QColor(Qt::white)));
        box.SetBorderColor(ColorGroup(QColor(Qt::red)));
        box.SetBorderThickness(c.thickness);
        box.SetCornerSize(c.corner);
        const QImage shot = box.grab().toImage();
        const QColor border = shot.pixelColor(c.border);
        const QColor fill = shot.pixelColor(c.fill);
        EXPECT_EQ(fill, QColor(Qt::white)) << c.thickness;
        EXPECT_EQ(border, c.thickness > 0 ? QColor(Qt::red) : QColor(Qt::white)) << c.thickness;
        EXPECT_EQ(shot.pixelColor(59, 39), c.thickness > 0 ? QColor(Qt::red) : QColor(Qt::white));
    }
    // Rounded corners leave the very corner unpainted.
    DesktopRectangle round;
    round.resize(60, 40);
    // Without this the window background would be painted behind the shape, and the corner would
    // come out opaque.
    round.setAttribute(Qt::WA_TranslucentBackground);
    round.SetCornerSize(16);
    const QImage shot = round.grab().toImage();
    // A limit of half opacity leaves room for smoothing along the curve.
    EXPECT_LT(shot.pixelColor(0, 0).alpha(), 128);
    // No fill colour was set, so white is the default.
    EXPECT_EQ(shot.pixelColor(30, 20), QColor(Qt::white));
}

TEST(DesktopScrollBar, RangeAndValue)
{
    DesktopScrollBar bar;
    QSignalSpy changed(&bar, &DesktopScrollBar::ValueChanged);
    EXPECT_EQ(bar.MinimumValue(), 0);
    EXPECT_EQ(bar.MaximumValue(), 0);
    // Raised before the value is set, since 80 lies outside the initial range of 0 to 0.
    bar.SetMaximumValue(100);
    bar.SetValue(80);
    EXPECT_EQ(changed.count(), 1);
    bar.SetValue(80);
    EXPECT_EQ(changed.count(), 1) << "no change, no event";
    bar.SetMaximumValue(50); // the value follows into the new range
    EXPECT_EQ(bar.Value(), 50);
    // The step from 80 to 50 was made by the range, not by SetValue, and is reported all the same.
    EXPECT_EQ(changed.count(), 2);
    bar.SetMinimumValue(70); // a minimum above the maximum takes the maximum along
    EXPECT_EQ(bar.MaximumValue(), 70);
    EXPECT_EQ(bar.Value(), 70);
    bar.SetLineStep(5);
    bar.SetPageStep(620);
    EXPECT_EQ(bar.LineStep(), 5);
    // The range is now just 70 to 70, and the page step is still kept as given, not cut to fit.
    EXPECT_EQ(bar.PageStep(), 620);
    bar.SetAllowLiveScrolling(false);
    EXPECT_FALSE(bar.AllowLiveScrolling());
}

} // namespace
