#include "app/windows/WelcomeLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace WelcomeLayout;

TEST(WelcomeLayout, TheScreenshotFitsInsideTheMarginCentredAndNeverEnlarged)
{
    struct Case {
        double W, H, w0, h0;
        double left, top, width, height;
    };
    // The canvas of the form is 760 by 350: 730 by 320 inside the margin of 15.
    const Case cases[] = {
        {760, 350, 1460, 640, 15, 15, 730, 320},                  // scale 0.5
        {760, 350, 1920, 1080, 95, 15, 1920 * 320.0 / 1080, 320}, // height limits: 568.89 wide, left floor(95.56)
        {760, 350, 2000, 640, 15, 58, 730, 233.6},                // width limits: scale 0.365, top floor(58.2)
        {760, 350, 701, 301, 29, 24, 701, 301},                   // smaller: its own size, floor(29.5), floor(24.5)
        {20, 20, 1000, 800, 9, 9, 1, 1},                          // no room: 1 by 1 at the centre
        {30, 300, 1000, 800, 14, 149, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " picture " << c.w0 << "x" << c.h0);
        const QRectF place = ScreenshotPlacement(c.W, c.H, c.w0, c.h0);
        EXPECT_DOUBLE_EQ(place.left(), c.left);
        EXPECT_DOUBLE_EQ(place.top(), c.top);
        EXPECT_NEAR(place.width(), c.width, 1e-9);
        EXPECT_NEAR(place.height(), c.height, 1e-9);
    }
}

TEST(WelcomeLayout, WhiteBackgroundOnlyWithAContrastOfSevenOrMore)
{
    struct Case {
        QColor text;
        bool white;
    };
    // White against grey 89 is 7.005, against grey 90 6.897; black gives 21.
    const Case cases[] = {
        {QColor(0, 0, 0), true},        {QColor(89, 89, 89), true}, {QColor(90, 90, 90), false},
        {QColor(255, 255, 255), false}, {QColor(0, 0, 255), true}, // 8.59
        {QColor(255, 0, 0), false},                                // 4.0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.name().toStdString());
        EXPECT_EQ(WantsWhiteBackground(c.text), c.white);
    }
}

TEST(WelcomeLayout, TheAgreementLineStartsOnAWholePointWithTheLeftoverOnTheRight)
{
    struct Case {
        double canvas, total;
        std::int64_t start;
    };
    const Case cases[] = {
        {760, 401.5, 179},                   // 358.5 truncated to 358, halved
        {760, 401, 179},                     // 359 halved toward zero
        {760, 760, 0},     {760, 765.5, -2}, // -5.5 truncated to -5, halved toward zero
        {760, 767, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(AgreementLineStart(c.canvas, c.total), c.start);
    }
}

// Widths that tell the pieces and the underline apart.
TextMeasurer FakeMeasurer()
{
    return {[](const QString& text, bool underline) {
                if (text == AgreementPieces[0]) {
                    return underline ? -1000.0 : 300.0;
                }
                if (text == AgreementPieces[1]) {
                    return underline ? 100.0 : -1000.0;
                }
                return underline ? -1000.0 : 1.5;
            },
            16};
}

TEST(WelcomeLayout, TheLinkStandsAfterThePlainTextMeasuredUnderlined)
{
    const AgreementLine line = LayOutAgreementLine(760, FakeMeasurer());
    // 300 + 100 + 1.5 = 401.5: the line starts at 179.
    EXPECT_DOUBLE_EQ(line.Left[0], 179);
    EXPECT_DOUBLE_EQ(line.Left[1], 479);
    EXPECT_DOUBLE_EQ(line.Left[2], 579);
    EXPECT_EQ(line.Link, QRectF(479, 0, 100, 16));
    EXPECT_EQ(AgreementPieces[0], QStringLiteral("By clicking Continue you agree to the terms of the "));
    EXPECT_EQ(AgreementPieces[1], QStringLiteral("Tessaly License Agreement"));
    EXPECT_EQ(AgreementPieces[2], QStringLiteral("."));

    // A line wider than the canvas starts left of it, and the link follows.
    const AgreementLine wide = LayOutAgreementLine(40, FakeMeasurer());
    EXPECT_DOUBLE_EQ(wide.Left[0], -180); // 40 - 401.5 = -361.5, -361 halved
    EXPECT_DOUBLE_EQ(wide.Link.left(), 120);
}

TEST(WelcomeLayout, TheLinkHitTestIncludesAllFourEdges)
{
    const std::optional<QRectF> link = LayOutAgreementLine(760, FakeMeasurer()).Link;
    struct Case {
        double x, y;
        bool hit;
    };
    const Case cases[] = {
        {479, 8, true},      {579, 8, true},      {500, 0, true},       {500, 16, true},
        {478.999, 8, false}, {579.001, 8, false}, {500, -0.001, false}, {500, 16.001, false},
        {200, 8, false},     {579.5, 8, false}, // the plain words and the full stop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(LinkHit(link, c.x, c.y), c.hit);
    }
    EXPECT_FALSE(LinkHit(std::nullopt, 500, 8)) << "nothing is a link before the line is drawn";
}

} // namespace
