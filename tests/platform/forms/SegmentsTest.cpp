#include "platform/Errors.h"
#include "platform/forms/DesktopProgressWheel.h"
#include "platform/forms/DesktopSegmentedButton.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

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
    ASSERT_EQ(buttons.size(), 3);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(pressed, (std::vector<std::int64_t>{2, 2}));
    EXPECT_EQ(segments.SelectedSegmentIndex(), 2);
    EXPECT_FALSE(segments.SegmentSelectedAt(0));
    EXPECT_TRUE(segments.SegmentSelectedAt(2)) << "pressing the selected segment keeps it";
    EXPECT_THROW(segments.SegmentCaptionAt(3), OutOfBoundsException);

    segments.SetSelectionStyle(DesktopSegmentedButton::SelectionStyles::None);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(segments.SelectedSegmentIndex(), -1);
    EXPECT_EQ(pressed.back(), 1);
}

TEST(DesktopProgressWheel, SpinsOnlyWhileShown)
{
    DesktopProgressWheel wheel;
    wheel.resize(16, 16);
    wheel.show();
    const int start = wheel.Phase();
    EXPECT_TRUE(QTest::qWaitFor([&] { return wheel.Phase() != start; }, 2000));
    wheel.hide();
    const int stopped = wheel.Phase();
    QTest::qWait(200);
    EXPECT_EQ(wheel.Phase(), stopped);
}

} // namespace
