#pragma once
// A row of the search field's floating result menu, as the menu sees it: its
// size in points, where its picture goes, its kind, and its content as a
// picture with the ink in opaque black on a transparent ground, at its own
// scale factor (pixels per point).

#include <QRectF>
#include <QString>
#include <cstdint>
#include <memory>

namespace Platform {
class Picture;
}

namespace OverlayMenuRows {

enum class RowTypes : std::int64_t { Normal = 0, Separator = 1 };

} // namespace OverlayMenuRows

class NimbiOverlayMenuRow {
public:
    virtual ~NimbiOverlayMenuRow() = default;

    virtual std::shared_ptr<NimbiOverlayMenuRow> Clone() const = 0;
    virtual std::int64_t Height() const = 0;
    virtual void SetHeight(std::int64_t height) = 0;
    virtual std::int64_t HeightToFit() const = 0;
    virtual std::int64_t Width() const = 0;
    virtual void SetWidth(std::int64_t width) = 0;
    virtual std::int64_t WidthToFit() const = 0;
    virtual std::int64_t MinimumWidth() const = 0;
    virtual QString Name() const = 0;
    virtual double ScaleFactor() const = 0;
    virtual void SetScaleFactor(double scale) = 0;
    virtual OverlayMenuRows::RowTypes Type() const = 0;
    // In the row's own coordinates, points.
    virtual QRectF MenuRowPictureRect() const = 0;
    // The untinted content; none when it cannot be made.
    virtual std::shared_ptr<Platform::Picture> MenuRowAsPicture(bool opaque, bool flag) const = 0;
};
