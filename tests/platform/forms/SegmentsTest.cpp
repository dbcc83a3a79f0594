/*
 * Clicks and paints a segmented button, and watches a progress wheel turn and stop. Presses are
 * sent to the QToolButton children and compared with the Pressed signal and the selected index.
 * The palette test changes the colours of the whole application, compares the segments by their
 * mean colour and puts the old palette back at the end.
 */
#include "platform/Errors.h"
#include "platform/forms/DesktopProgressWheel.h"
#include "platform/forms/DesktopSegmentedButton.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace Platform;

namespace {

TEST(DesktopSegmentedButton, SingleSelectionKeepsOneSegmentAndReportsThePress)
{
    DesktopSegmentedButton segments;
    segments.resize(150, 24);
    for (const char* caption : {"Blank", "Checkerboard", "Scene"}) {
        segments.AddSegment(QString::fromLatin1(caption));
    }
    std::vector<std::int64_t> pressed;
    QObject::connect(&segments, &DesktopSegmentedButton::Pressed,
                     [&](std::int64_t index) { pressed.push_back(index); });
    segments.SetSelectedSegmentIndex(0);
    EXPECT_TRUE(pressed.empty()) << "selecting by code presses nothing";
    segments.show();
    auto buttons = segments.findChildren<QToolButton*>();
    // Ends the test here if the count differs, since the lines below index the list. The buttons
    // come in the order they were added, so their places match the segment indices.
    ASSERT_EQ(buttons.size(), 3);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    // Both clicks are reported, although the second one changes no selection.
    EXPECT_EQ(pressed, (std::vector<std::int64_t>{2, 2}));
    EXPECT_EQ(segments.SelectedSegmentIndex(), 2);
    EXPECT_FALSE(segments.SegmentSelectedAt(0));
    EXPECT_TRUE(segments.SegmentSelectedAt(2)) << "pressing the selected segment keeps it";
    EXPECT_THROW(segments.SegmentCaptionAt(3), OutOfBoundsException);

    // In this style a press is still reported but leaves nothing selected, which reads as index
    // -1.
    segments.SetSelectionStyle(DesktopSegmentedButton::SelectionStyles::None);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(segments.SelectedSegmentIndex(), -1);
    EXPECT_EQ(pressed.back(), 1);
}

// Under a dark palette the selected segment stands out from the others, which
// the style alone draws almost alike; under a light one the style's own look
// is kept (no segment carries a palette of its own).
TEST(DesktopSegmentedButton, TheSelectedSegmentStandsOutUnderADarkPalette)
{
    // Kept for the end of the test, because the palette belongs to the application and would carry
    // over into other tests.
    const QPalette light = QApplication::palette();
    QPalette dark(QColor(60, 60, 60), QColor(45, 45, 45));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Highlight, QColor(53, 132, 228));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    // The mean colour inside a segment, away from its frame.
    const auto mean = [](const QImage& image, const QRect& area) {
        double r = 0, g = 0, b = 0;
        // Four pixels are cut from each side, so a segment must be larger than 8 by 8 for n to be
        // above zero.
        const QRect inner = area.adjusted(4, 4, -4, -4);
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                r += c.red();
                g += c.green();
                b += c.blue();
            }
        }
        const double n = double(inner.width()) * inner.height();
        return std::array<double, 3>{r / n, g / n, b / n};
    };
    for (const bool darkPalette : {false, true}) {
        SCOPED_TRACE(darkPalette ? "dark" : "light");
        // Set before the control is built, so that it starts out under the palette being tested.
        QApplication::setPalette(darkPalette ? dark : light);
        DesktopSegmentedButton segments;
        segments.resize(150, 24);
        for (const char* caption : {"", "", ""}) segments.AddSegment(QString::fromLatin1(caption));
        segments.SetSelectedSegmentIndex(1);
        segments.show();
        QApplication::processEvents();
        const auto buttons = segments.findChildren<QToolButton*>();
        ASSERT_EQ(buttons.size(), 3);
        if (!darkPalette) {
            // A resolve mask of 0 means that the button sets no colour itself and takes them all
            // from its surroundings.
            for (const QToolButton* button : buttons) EXPECT_EQ(button->palette().resolveMask(), 0u);
            continue;
        }
        const QImage image = segments.grab().toImage();
        // geometry() is relative to the button's parent, so it fits the image only while the
        // buttons are direct children of the control.
        const auto selected = mean(image, buttons[1]->geometry());
        for (const int other : {0, 2}) {
            const auto unselected = mean(image, buttons[other]->geometry());
            double distance = 0;
            // The largest difference in one channel counts. Plain highlight (53, 132, 228) against
            // plain button (60, 60, 60) would give 168, from blue, well over the 60 asked for.
            for (int i = 0; i < 3; ++i) distance = std::max(distance, std::abs(selected[i] - unselected[i]));
            EXPECT_GT(distance, 60) << other;
        }
        // Moving the selection must clear the colours of the segment left behind, not just colour
        // the new one.
        segments.SetSelectedSegmentIndex(2);
        EXPECT_EQ(buttons[1]->palette().resolveMask(), 0u) << "a segment no longer selected goes back";
    }
    QApplication::setPalette(light);
}

TEST(DesktopProgressWheel, SpinsOnlyWhileShown)
{
    DesktopProgressWheel wheel;
    wheel.resize(16, 16);
    wheel.show();
    const int start = wheel.Phase();
    // Returns as soon as the phase moves; the 2000 milliseconds are just the limit for a slow
    // machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wheel.Phase() != start; }, 2000));
    wheel.hide();
    const int stopped = wheel.Phase();
    // qWait keeps handling events, so a timer still running would get its chance to move the
    // phase.
    QTest::qWait(200);
    EXPECT_EQ(wheel.Phase(), stopped);
}

} // namespace
