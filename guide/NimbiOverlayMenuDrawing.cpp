// The overlay menu drawn into one picture: the background, the highlight of
// the hovered row, the visible rows' tinted pictures and the scroll arrows;
// then handed to the overlay window.

#include "guide/NimbiOverlayMenu.h"

#include "guide/OverlayPictures.h"
#include "platform/Picture.h"
#include "platform/forms/Appearance.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

// Returns early, leaving the last picture as it was, when the layout is incomplete or a side of
// the menu is under 1. ImageApply hands over whatever picture is there, so this runs first.
void NimbiOverlayMenu::ImageDraw()
{
    if (!mContentSize || !mContentRectForView || !mScreenRectForMenu || mScreenRectForMenu->width() < 1 ||
        mScreenRectForMenu->height() < 1 || !mMenuPixelSize || mMenuPixelSize->width() < 1 ||
        mMenuPixelSize->height() < 1) {
        return;
    }
    // The picture is kept between calls while its pixel size still matches, so earlier drawing is
    // still in it when painting starts.
    if (!mImage || double(mImage->width()) != mMenuPixelSize->width() ||
        double(mImage->height()) != mMenuPixelSize->height()) {
        QImage image(static_cast<int>(mMenuPixelSize->width()), static_cast<int>(mMenuPixelSize->height()),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // 72 points to the inch and 0.0254 metres to the inch: a scale factor of 2 gives 144 /
        // 0.0254, rounded to 5669 dots per metre.
        const int dotsPerMeter = static_cast<int>(std::round(std::trunc(72 * mScaleFactor) / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        mImage = image;
    }
    QPainter painter(&*mImage);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // From here on coordinates are points, not pixels: a picture 600 pixels wide at scale factor 2
    // is 300 wide.
    painter.scale(mScaleFactor, mScaleFactor);
    const double width = mImage->width() / mScaleFactor;
    const double height = mImage->height() / mScaleFactor;

    const bool dark = Platform::Appearance::IsDarkMode();
    // Painting a transparent colour in the normal mode would change nothing, so Clear mode wipes
    // the old pixels. The normal mode must come back afterwards, or all later drawing would erase
    // too.
    if (dark || HasVisualEffectMaterialBackground) {
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(QRectF(0, 0, width, height), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const QColor background = OverlayPictures::windowBackgroundColor().Value();
    if (!HasVisualEffectMaterialBackground) {
        // The arc is the corner ellipse's diameter.
        const double arc = std::ceil(mScaleFactor * 7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(QRectF(0, 0, width, height), arc / 2, arc / 2);
        // The desktop draws no shadow around this window: a hairline in the
        // separator colour marks its edge instead.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(OverlayPictures::separatorColor().Value(), 1.0 / mScaleFactor));
        // One pixel is 1 / mScaleFactor points. Moving the line in by half of that puts it on the
        // middle of the edge pixels, so it fills them instead of being cut in half by the
        // picture's border. At scale factor 2 the pen is 0.5 wide and the inset 0.25; the radius
        // shrinks equally to keep the curves parallel.
        const double inset = 0.5 / mScaleFactor;
        painter.drawRoundedRect(QRectF(inset, inset, width - 2 * inset, height - 2 * inset), arc / 2 - inset,
                                arc / 2 - inset);
    }

    const QRectF view = *mContentRectForView;
    // The rows are taken to lie in order down the menu: those before the view are skipped, and the
    // first one outside it after a drawn row ends the loop. Rows out of order could be left out.
    bool drawn = false;
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        NimbiOverlayMenuRowAttributes& attributes = *mRows[i];
        const QRectF r = attributes.ContentRectForRow;
        if (!r.intersects(view)) {
            if (drawn) {
                break;
            }
            continue;
        }
        const QRectF v = r.intersected(view);
        const std::shared_ptr<NimbiOverlayMenuRow> row = attributes.Row();
        const QRectF p = row->MenuRowPictureRect();
        const bool hovered = std::int64_t(i) == mHoverRow;
        const bool separator = row->Type() == OverlayMenuRows::RowTypes::Separator;
        // A separator keeps its own colour even under the pointer; the hover colour applies to the
        // other rows only.
        const QColor tint =
            (separator ? OverlayPictures::separatorColor()
                       : (hovered ? OverlayPictures::selectedMenuItemTextColor() : OverlayPictures::controlTextColor()))
                .Value();
        painter.save();
        // The origin moves to the visible part of the row. With the view's top and the scroll
        // position both 200, a row from 190 to 212 shows its part from 200 on at y 0, clipped to a
        // height of 12.
        painter.translate(v.left(), v.top() - double(mScrollPosition));
        painter.setClipRect(QRectF(0, 0, v.width(), v.height()));
        // The whole row seen from that origin. In the same example its top is -10, so highlight
        // and picture keep their full size and the clip cuts them, rather than being squeezed into
        // the visible part.
        const QRectF L(r.left() - v.left(), r.top() - v.top(), r.width(), r.height());
        if (hovered) {
            const double arc = mScaleFactor * 4;
            painter.setPen(Qt::NoPen);
            painter.setBrush(OverlayPictures::selectedContentBackgroundColor().Value());
            painter.drawRoundedRect(L, arc / 2, arc / 2);
        }
        // The hover state picks the cached picture and the second argument is the opaque flag.
        // With no picture the row still keeps its highlight.
        const auto picture = attributes.MenuRowAsPicture(hovered, hovered || separator || dark, background, tint);
        if (picture) {
            painter.drawImage(QRectF(L.left() + p.left(), L.top() + p.top(), p.width(), p.height()), picture->Image());
        }
        // Without this, the next row's shift and clip would be added to this row's.
        painter.restore();
        drawn = true;
    }

    // The arrow strips are in screen coordinates; taking off the menu's corner turns them into
    // picture coordinates. A strip at y 500 in a menu at y 300 is drawn at 200.
    const double x0 = std::trunc(mScreenRectForMenu->left());
    const double y0 = std::trunc(mScreenRectForMenu->top());
    const QColor arrow = OverlayPictures::controlTextColor().Value();
    const auto drawArrow = [&](bool shown, const std::optional<QRectF>& strip, bool up) {
        if (!shown || !strip || strip->width() <= 0 || strip->height() <= 0) {
            return;
        }
        painter.save();
        painter.translate(strip->left() - x0, strip->top() - y0);
        painter.setClipRect(QRectF(0, 0, strip->width(), strip->height()));
        painter.setPen(QPen(arrow, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        DrawScrollArrow(painter, strip->width(), up);
        painter.restore();
    };
    drawArrow(mScrollUpShown, mScreenRectForScrollUp, true);
    drawArrow(mScrollDownShown, mScreenRectForScrollDown, false);
}

// Draws an open chevron, 8 wide and 4 high, centred across the strip and 8 below its top: a width
// of 100 puts it from x 46 to 54 and y 8 to 12. The caller sets the pen, origin and clip.
void NimbiOverlayMenu::DrawScrollArrow(QPainter& painter, double width, bool up)
{
    const QRectF box((width - 8) * 0.5, 8, 8, 4);
    QPainterPath path;
    if (up) {
        path.moveTo(box.left(), box.bottom());
        path.lineTo(box.center().x(), box.top());
        path.lineTo(box.right(), box.bottom());
    } else {
        path.moveTo(box.left(), box.top());
        path.lineTo(box.center().x(), box.bottom());
        path.lineTo(box.right(), box.top());
    }
    // With a brush set, drawPath would fill the open path as a triangle.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void NimbiOverlayMenu::ImageApply()
{
    if (!mImage) {
        return;
    }
    SetPicture(*mImage, mScaleFactor);
    // The focus is taken only when asked for and not already held, so redrawing a focused menu
    // does not request it again.
    if (TakeFocusWhenShown && !mHasFocus) {
        SetFocus();
    }
}
