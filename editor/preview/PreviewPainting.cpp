// The preview's paint cycle: layout, background, barcode or error, the two
// text lines, the border lines; and the click that steps the unit.

#include "editor/preview/ZephralPreview.h"

#include "platform/Picture.h"
#include "platform/forms/DesktopControl.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ZephralPreview {

namespace {

// Halves away from zero, as the layout's whole points are taken.
double RoundPoint(double v)
{
    return std::round(v);
}

QFont SystemFont(double size)
{
    QFont font = Platform::ControlFont(QStringLiteral("System"), size);
    font.setBold(true);
    return font;
}

} // namespace

QFont ZephralPreview::LineFont() const
{
    // The small system font at its standard size, bold.
    QFont font = QApplication::font();
    // A font sized in pixels reports -1 here and keeps its size; one of 10 points becomes 8.5.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 0.85);
    }
    font.setBold(true);
    return font;
}

void ZephralPreview::ComputeRects()
{
    const double w = width();
    const double h = height();
    const double bL = mBorderLeft ? 1 : 0, bT = mBorderTop ? 1 : 0;
    const double bR = mBorderRight ? 1 : 0, bB = mBorderBottom ? 1 : 0;
    const QRectF c(bL, bT, w - bL - bR, h - bT - bB);
    mContentRect = c;
    QRectF view(c.left() + 6, c.top() + 6, c.width() - 12, c.height() - 12);
    if (mShowControls) {
        mControlsRect = QRectF(c.left() + 6, c.top() + 6, c.width() - 12, 24);
        view.setTop(mControlsRect->bottom() + 6);
    } else {
        mControlsRect = QRectF(c.left() + 6, c.top() + 6, 0, 0);
    }
    const QFontMetricsF metrics(LineFont(), this);
    const double t = metrics.height();
    // The height stays 0 while the line is hidden, so it is neither drawn nor hit by the mouse.
    // Its top still counts: the scale line sits above this place either way.
    QRectF dimensions(c.left() + 6, c.bottom() - 6 - t, c.width() - 12, 0);
    if (mShowDimensions) {
        // Not yet told in a scene that draws its own picture: its drawing
        // tells, and the paint lays the line out again after it.
        const QString text = DimensionsText(false);
        if (!text.isEmpty()) {
            // Narrowed to the text, so only the text itself reacts to the pointer; an empty text
            // leaves the full width.
            dimensions.setWidth(metrics.horizontalAdvance(text));
        }
        dimensions.setHeight(t);
        view.setBottom(dimensions.top() - 6);
    }
    mDimensionsRect = dimensions;
    QRectF scale(c.left() + 6, dimensions.top() - t, c.width() - 12, 0);
    if (mShowScale) {
        scale.setHeight(t);
        // Replaces the bottom set for the dimensions line, which lies lower.
        view.setBottom(scale.top() - 6);
    }
    mScaleRect = scale;
    mViewRect = view;
}

void ZephralPreview::paintEvent(QPaintEvent* event)
{
    (void)event;
    // The cached tile was made for one pixel ratio; the change is handled before DrawBackground
    // can use it.
    if (!mCheckerboardBitmap.isNull() && mCheckerboardBitmap.devicePixelRatio() != devicePixelRatioF()) {
        ScaleFactorChangedEvent();
    }
    QPainter painter(this);
    // Reset on each paint, so one that shows an error reports 1 and not the scale of the last
    // barcode.
    mScale = 1;
    const bool symbolTold = mSymbolDrawn.has_value();
    // Must come before the drawing, which reads the content, view and text rectangles.
    ComputeRects();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    DrawBackground(painter);
    if (mErrorMessage.isEmpty()) {
        if (SceneIsActive()) {
            DrawScene(painter);
        } else {
            DrawBarcode(painter);
        }
    } else {
        DrawErrorMessage(painter);
    }
    DrawText(painter);
    DrawBorder(painter);
    // The dimensions line's place follows what the drawing told.
    if (!symbolTold && mSymbolDrawn) {
        ComputeRects();
    }
    // Emitted only when the scale differs from the last one reported, so repeated paints at one
    // scale stay silent.
    if (mScale != mLastScale) {
        emit DrawingScaleChanged(mScale);
        mLastScale = mScale;
    }
}

void ZephralPreview::DrawBarcode(QPainter& painter)
{
    const std::shared_ptr<Platform::Picture> picture = PreviewPicture();
    // In a very small widget the view's width and height can both be negative, and their product
    // positive; hence the separate test of the width.
    if (!mErrorMessage.isEmpty() || !picture || !mViewRect || !(mViewRect->width() * mViewRect->height() > 0) ||
        mViewRect->width() <= 0) {
        return;
    }
    // Only the barcode turns, about the widget's centre, as the background is already painted.
    // Colour index 15 of 60 gives a quarter turn, so one cycle of colours is one full turn.
    const bool rotated = BackgroundIsCheckerboard() && mCheckerboardStyle == CheckerboardStyles::FunPlus;
    if (rotated) {
        painter.save();
        const QPointF centre(width() * 0.5, height() * 0.5);
        painter.translate(centre);
        const std::int64_t count = FunColorCount();
        const double turn = count > 0 ? double(mFunColorsIndex) / double(count) : 0.0;
        painter.rotate(turn * 360.0);
        painter.translate(-centre);
    }
    const QRectF v = *mViewRect;
    const QRectF c = *mContentRect;
    const QSizeF s(picture->Width() / mScaleFactor, picture->Height() / mScaleFactor);
    // Shrinks to fit but never enlarges. A 600 by 300 picture at a scale factor of 2 is 300 by 150
    // points; in a view of 200 by 150 the scale is 2/3 and the result 200 by 100.
    mScale = std::min({1.0, v.width() / s.width(), v.height() / s.height()});
    const QSizeF d(std::max(1.0, s.width() * mScale), std::max(1.0, s.height() * mScale));
    // Centred in the content first, then pushed into the view, so the barcode leaves the middle
    // only when the controls or text need the room. In a content height of 200 with the view from
    // 36 to 156, a height of 100 stays at 50, while one of 120 moves from 40 to 36.
    double left = RoundPoint(c.left() + (c.width() - d.width()) * 0.5);
    double top = RoundPoint(c.top() + (c.height() - d.height()) * 0.5);
    left = std::max(v.left(), std::min(v.right() - d.width(), left));
    top = std::max(v.top(), std::min(v.bottom() - d.height(), top));
    const QRectF destination(left, top, d.width(), d.height());
    // Transparent parts of the picture show white instead of the background.
    painter.fillRect(destination, Qt::white);
    painter.drawImage(destination, picture->Image());
    if (rotated) {
        painter.restore();
    }
}

void ZephralPreview::DrawErrorMessage(QPainter& painter)
{
    if (mErrorMessage.isEmpty() || !mContentRect) {
        return;
    }
    painter.save();
    // The light grey reads on the dark backgrounds only; on the light ones
    // (white, the light checkerboards, the light Fun colours) a dark grey does.
    painter.setPen(BackgroundIsDark() ? QColor(200, 200, 200) : QColor(85, 85, 85));
    const QRectF c = *mContentRect;
    const QFont large = SystemFont(24);
    const QFont small = SystemFont(12);
    const QFontMetricsF largeMetrics(large, this);
    const QFontMetricsF smallMetrics(small, this);
    // The block is centred as a heading and a single message line; further wrapped lines run on
    // downwards without moving the heading.
    QRectF r(c.left() + 6, 0, c.width() - 12, largeMetrics.height() + smallMetrics.height());
    r.moveTop(c.top() + (c.height() - r.height()) * 0.5);
    painter.setFont(large);
    const QString heading = QStringLiteral("ERROR");
    // Drawing text at a point places its baseline there, so the ascent is added to the top.
    painter.drawText(QPointF(r.left() + (r.width() - largeMetrics.horizontalAdvance(heading)) * 0.5,
                             r.top() + largeMetrics.ascent()),
                     heading);
    r.setTop(r.top() + largeMetrics.height());
    painter.setFont(small);
    // A message wider than the preview wraps, each line centred under the heading.
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The large height keeps a long message from being cut, and the width is held to at least 1 in
    // a narrow preview.
    painter.drawText(QRectF(r.left(), r.top(), std::max(1.0, r.width()), 10000), mErrorMessage, option);
    painter.restore();
}

void ZephralPreview::DrawText(QPainter& painter)
{
    const QString scaleText = ScaleDisplayValue();
    const QString dimensionsText = mShowDimensions ? DimensionsDisplayValue() : QString();
    if (scaleText.isEmpty() && dimensionsText.isEmpty()) {
        return;
    }
    painter.setFont(LineFont());
    painter.setPen(TextDrawingColor());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const auto draw = [&](const QString& text, const std::optional<QRectF>& rect) {
        // Skips a hidden line, whose rectangle has no height, even when its text is not empty.
        if (text.isEmpty() || !rect || !(rect->width() * rect->height() > 0)) {
            return;
        }
        // Wide enough for the text itself, so a one-line text never wraps on a rounding.
        QRectF target = *rect;
        target.setHeight(10000);
        target.setWidth(target.width() + 1);
        painter.drawText(target, text, option);
    };
    draw(scaleText, mScaleRect);
    draw(dimensionsText, mDimensionsRect);
}

// Painted last in the cycle, over the background. Antialiasing is off so that each line fills one
// row or column sharply.
void ZephralPreview::DrawBorder(QPainter& painter)
{
    const QColor colour = BackgroundIsDark() ? QColor(17, 17, 17) : QColor(184, 184, 184);
    const int w = width();
    const int h = height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (mBorderLeft) {
        painter.fillRect(QRect(0, 0, 1, h), colour);
    }
    if (mBorderRight) {
        painter.fillRect(QRect(w - 1, 0, 1, h), colour);
    }
    if (mBorderTop) {
        painter.fillRect(QRect(0, 0, w, 1), colour);
    }
    if (mBorderBottom) {
        painter.fillRect(QRect(0, h - 1, w, 1), colour);
    }
    painter.restore();
}

// Goes from millimetres to inches to pixels and back. The unit is set before the signal, so a
// listener reads the new one.
void ZephralPreview::NextUnit()
{
    switch (mUnit) {
    case Units::Millimeters: mUnit = Units::Inches; break;
    case Units::Inches: mUnit = Units::Pixels; break;
    default: mUnit = Units::Millimeters; break;
    }
    Redraw();
    emit UnitChanged();
}

// The handler comes first, and its true stops the click here. A click that steps the unit still
// returns false, as one that hits nothing does.
bool ZephralPreview::MouseDown(double x, double y)
{
    if (MouseDownHandler && MouseDownHandler(x, y)) {
        return true;
    }
    if (mDimensionsRect && mDimensionsRect->contains(QPointF(x, y))) {
        NextUnit();
    }
    return false;
}

void ZephralPreview::MouseMove(double x, double y)
{
    const bool over = mDimensionsRect && mDimensionsRect->contains(QPointF(x, y));
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Called after the cursor is set, so a handler can choose another.
    if (MouseMoveHandler) {
        MouseMoveHandler(x, y);
    }
}

void ZephralPreview::MouseExit()
{
    setCursor(Qt::ArrowCursor);
    if (MouseExitHandler) {
        MouseExitHandler();
    }
}

} // namespace ZephralPreview
