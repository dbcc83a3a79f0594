/*
 * Measures and draws the single line of text; painting first asks PlaceEmptyMessage for the
 * position, and both use MessageFont, so the measured and the drawn text agree.
 */
#include "guide/grid/EmptyMessage.h"

#include "guide/grid/SymbologyTileGridContents.h"
#include "platform/forms/DesktopControl.h"
#include "platform/forms/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace GuideGrid {

namespace {

QFont MessageFont()
{
    QFont font = Platform::ControlFont(QStringLiteral("System"), 24);
    font.setBold(true);
    return font;
}

} // namespace

EmptyMessagePlacement PlaceEmptyMessage(const SymbologyTileGridContents& contents)
{
    // In the contents' own coordinates, wherever the contents stand in their owner.
    const QFontMetricsF metrics(MessageFont(), &contents);
    const double textHeight = metrics.height();
    const double top = double(contents.HeaderHeight());
    // With a header of 40, a text height of 30 and contents only 50 high, max(80, 10) gives 80, so
    // the centred line stays below the header here too.
    const double height = std::max(top + textHeight + 10, double(contents.Height()) - top);
    EmptyMessagePlacement placement;
    placement.rectangle = QRectF(0, top, double(contents.Width()), height);
    placement.left = (placement.rectangle.width() - metrics.horizontalAdvance(contents.EmptyMessage())) / 2;
    // drawText takes the baseline, not the top of the line, hence the added ascent.
    placement.baseline = top + (height - textHeight) / 2 + metrics.ascent();
    return placement;
}

void PaintEmptyMessage(QPainter& painter, const SymbologyTileGridContents& contents, QPointF origin)
{
    const EmptyMessagePlacement placement = PlaceEmptyMessage(contents);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(MessageFont());
    painter.setPen(Platform::SystemColors::DisabledTextColor().Value());
    painter.drawText(QPointF(origin.x() + placement.left, origin.y() + placement.baseline), contents.EmptyMessage());
    painter.restore();
}

} // namespace GuideGrid
