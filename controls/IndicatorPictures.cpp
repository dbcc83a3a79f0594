/*
 * Paints small result symbols with QPainter and hands each out as a shared picture. Each public
 * function owns a static pointer and passes it by reference to Kept, which calls Draw on the first
 * request and returns the stored picture afterwards. Callers therefore hold the same object, and a
 * change one of them makes to its pixels shows for the others.
 */
#include "controls/IndicatorPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace IndicatorPictures {

namespace {

constexpr int kSide = 16;

enum class Kind { Fail, Warning, Pass };

std::shared_ptr<Platform::Picture> Draw(Kind kind)
{
    auto picture = std::make_shared<Platform::Picture>(kSide, kSide);
    QPainter p(&picture->Image());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    QPen mark(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (kind) {
    case Kind::Fail:
        p.setBrush(QColor(0xD9, 0x30, 0x25));
        // The half-pixel inset runs the disc from 0.5 to 15.5, so its smoothed edge stays inside
        // the 16 pixel square. The pen is still off here, which keeps the disc free of an outline.
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setPen(mark);
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case Kind::Warning: {
        QPainterPath triangle;
        triangle.moveTo(8, 0.5);
        triangle.lineTo(15.5, 15);
        triangle.lineTo(0.5, 15);
        triangle.closeSubpath();
        p.setBrush(QColor(0xF2, 0xA9, 0x00));
        p.drawPath(triangle);
        p.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
        // With the round cap this point becomes a dot 2 wide, from 12 to 14; the stroke above ends
        // at 11 with its cap, which leaves a gap of 1.
        p.drawPoint(QPointF(8, 13));
        break;
    }
    case Kind::Pass:
        p.setBrush(QColor(0x2E, 0xA0, 0x43));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setPen(mark);
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
        break;
    }
    return picture;
}

std::shared_ptr<Platform::Picture> Kept(std::shared_ptr<Platform::Picture>& kept, Kind kind)
{
    if (!kept) {
        kept = Draw(kind);
    }
    return kept;
}

} // namespace

std::shared_ptr<Platform::Picture> Symbology_SettingsContrast_Indicator_Fail()
{
    static std::shared_ptr<Platform::Picture> kept;
    return Kept(kept, Kind::Fail);
}

std::shared_ptr<Platform::Picture> Symbology_SettingsContrast_Indicator_Warning()
{
    static std::shared_ptr<Platform::Picture> kept;
    return Kept(kept, Kind::Warning);
}

std::shared_ptr<Platform::Picture> Symbology_SettingsContrast_Indicator_Pass()
{
    static std::shared_ptr<Platform::Picture> kept;
    return Kept(kept, Kind::Pass);
}

} // namespace IndicatorPictures
