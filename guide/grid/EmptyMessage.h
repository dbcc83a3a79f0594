#pragma once
// The message the grid contents show while no tile is visible: one line of
// 24-point bold system text in the disabled-text colour, centred below the
// header.

#include <QPointF>
#include <QRectF>

class QPainter;
class SymbologyTileGridContents;

namespace GuideGrid {

struct EmptyMessagePlacement {
    QRectF rectangle; // in the contents' coordinates
    double left = 0;
    double baseline = 0;
};

EmptyMessagePlacement PlaceEmptyMessage(const SymbologyTileGridContents& contents);

// Draws the contents' message with the contents' top-left corner at origin.
void PaintEmptyMessage(QPainter& painter, const SymbologyTileGridContents& contents, QPointF origin);

} // namespace GuideGrid
