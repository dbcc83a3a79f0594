#pragma once
// Warps a flat picture onto a quadrilateral in perspective. The homography
// maps each destination point (x, y) back to the source position (u, v) in
// pixel-index units: the destination corners go to the centres of the source's
// corner pixels (0, 0), (W-1, 0), (W-1, H-1), (0, H-1). The warp visits the
// destination pixels and samples the source bilinearly (HighQuality) or by the
// nearest pixel; the result is transparent outside the quadrilateral and has
// its pixel (x, y) at the destination point (x, y).
//
// A singular system (collinear or coinciding corners) is no failure: the
// coefficients are infinite or not numbers and the warp is fully transparent.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>
#include <array>
#include <atomic>
#include <memory>

namespace Platform {
class Picture;
}

namespace PhysicalPreview {

class PerspectiveTransformation {
public:
    PerspectiveTransformation(const QPointF& topLeft, const QPointF& topRight, const QPointF& bottomRight,
                              const QPointF& bottomLeft);

    // The warped picture, (maxX + 2) x (maxY + 2) pixels. yieldInterval in
    // microseconds lets other threads run at row starts when above 0.
    // Raises UnsupportedOperationException "Unable to extract color and alpha
    // channels from image." or "Unable to create output image.", and
    // NilObjectException without a picture.
    std::shared_ptr<Platform::Picture> Transform(const std::shared_ptr<Platform::Picture>& picture,
                                                 double yieldInterval = 0);
    std::shared_ptr<Platform::Picture> Transform(const QImage& image, double yieldInterval = 0);

    bool HighQuality = true;
    // When set and raised, the warp stops at the next row start and gives nothing.
    const std::atomic<bool>* Cancel = nullptr;

    // Fills the coefficients for a source of that size.
    void ComputeHomography(const QSizeF& size);
    const std::array<double, 8>& Coefficients() const { return h; }
    // The source position of a destination point with the current coefficients.
    QPointF Map(double x, double y) const;
    QRectF Bounds() const { return mBounds; }

    // Gaussian elimination with partial pivoting (the upper row wins a tie) and
    // back substitution; a and b are overwritten. "Invalid matrix dimensions."
    // unless a is square with at least one row and b has as many entries.
    static QVector<double> SolveLinearEquations(QVector<QVector<double>>& a, QVector<double>& b);
    // Left and top at the smallest coordinates, width and height counting both
    // extreme pixels (max - min + 1). Sorts the given arrays.
    static QRectF BoundingRect(QVector<double>& xs, QVector<double>& ys);

private:
    std::array<QPointF, 4> mPoints;
    QRectF mBounds;
    std::array<double, 8> h{};
};

} // namespace PhysicalPreview
