/*
 * Works out placements and one colour choice from plain numbers. LayOutAgreementLine measures the
 * three pieces, finds their common start and sets them end to end; LinkHit later tests a pointer
 * position against the link rectangle of that layout, so drawing and clicking share one geometry.
 */
#include "app/windows/WelcomeLayout.h"

#include "engine/ZephralColor.h"

#include <algorithm>
#include <cmath>

namespace WelcomeLayout {

QRectF ScreenshotPlacement(double width, double height, double w0, double h0)
{
    const double m = PictureMargin;
    // In a canvas of 760 by 350 a picture of 1000 by 640 gets the smallest of 1, 0.73 and 0.5, so
    // it is drawn 500 by 320 at (130, 15).
    const double scale = std::min({1.0, (width - 2 * m) / w0, (height - 2 * m) / h0});
    // A canvas narrower or lower than 30 makes the scale negative; the floor of 1 keeps the size
    // positive.
    const double w = std::max(1.0, w0 * scale);
    const double h = std::max(1.0, h0 * scale);
    return {std::floor((width - w) * 0.5), std::floor((height - h) * 0.5), w, h};
}

bool WantsWhiteBackground(const QColor& textColor)
{
    const double ratio =
        ZephralColor::Contrast(Platform::MakeColorValue(255, 255, 255),
                               Platform::MakeColorValue(textColor.red(), textColor.green(), textColor.blue()));
    return ratio >= ContrastThreshold; // false for a ratio that is not a number
}

const std::array<QString, 3> AgreementPieces = {
    QStringLiteral("By clicking Continue you agree to the terms of the "),
    QStringLiteral("Tessaly License Agreement"),
    QStringLiteral("."),
};

std::int64_t AgreementLineStart(double canvasWidth, double totalWidth)
{
    // With 760 and 500.6 the leftover 259.4 becomes 259 and the start 129. A line wider than the
    // canvas starts left of it: -5.5 becomes -5, then -2.
    const auto leftover = static_cast<std::int64_t>(std::trunc(canvasWidth - totalWidth));
    return leftover / 2;
}

AgreementLine LayOutAgreementLine(double canvasWidth, const TextMeasurer& measurer)
{
    AgreementLine line;
    double total = 0;
    for (std::size_t i = 0; i < AgreementPieces.size(); ++i) {
        line.Width[i] = measurer.Width(AgreementPieces[i], i == LinkPiece);
        total += line.Width[i];
    }
    double x = static_cast<double>(AgreementLineStart(canvasWidth, total));
    for (std::size_t i = 0; i < AgreementPieces.size(); ++i) {
        line.Left[i] = x;
        x += line.Width[i];
    }
    // The top is 0 because the line is drawn with its baseline one ascent below the canvas's top.
    line.Link = QRectF(line.Left[LinkPiece], 0, line.Width[LinkPiece], measurer.LineHeight);
    return line;
}

bool LinkHit(const std::optional<QRectF>& link, double x, double y)
{
    if (!link) {
        return false;
    }
    return link->left() <= x && x <= link->left() + link->width() && link->top() <= y &&
           y <= link->top() + link->height();
}

} // namespace WelcomeLayout
