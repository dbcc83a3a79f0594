#pragma once
// A flat rectangle seen in perspective: four corners in the pixel coordinates
// of the picture it lies on (x to the right, y downward), numbered 0 top left,
// 1 top right, 2 bottom right, 3 bottom left, with an anchor that rotations
// and scalings turn about when no other point is given, and the real size of
// the rectangle it depicts (0 x 0 when not given).
//
// The corner accessors hand out the stored corner itself: writing through the
// reference moves the corner. Measures compute new values on every read;
// transforms change the corners in place (transform a Clone to keep one).

#include <QJsonObject>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>
#include <array>
#include <cstdint>
#include <memory>

namespace Math {
class PointVector;
}

namespace PhysicalPreview {

class PerspectiveQuadrilateral {
public:
    // Reference points; values 4 to 99 and beyond 102 name none.
    struct Anchors {
        static constexpr std::int64_t TopLeft = 0;
        static constexpr std::int64_t TopRight = 1;
        static constexpr std::int64_t BottomRight = 2;
        static constexpr std::int64_t BottomLeft = 3;
        static constexpr std::int64_t BoundsCenter = 100;
        static constexpr std::int64_t VertexCentroid = 101;
        static constexpr std::int64_t Centroid = 102;
    };

    PerspectiveQuadrilateral() = default;
    PerspectiveQuadrilateral(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3);
    PerspectiveQuadrilateral(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                             const QSizeF& physicalSize, std::int64_t anchor);
    // Exactly four points, else InvalidArgumentException "Quadrilateral requires four points.".
    explicit PerspectiveQuadrilateral(const QVector<QPointF>& points);
    PerspectiveQuadrilateral(const QVector<QPointF>& points, const QSizeF& physicalSize, std::int64_t anchor);
    explicit PerspectiveQuadrilateral(const QRectF& rect);
    PerspectiveQuadrilateral(const QRectF& rect, const QSizeF& physicalSize, std::int64_t anchor);

    std::shared_ptr<PerspectiveQuadrilateral> Clone() const;

    std::int64_t Anchor = Anchors::VertexCentroid;
    QSizeF PhysicalSize{0, 0};

    QPointF& TopLeft() { return mPoints[0]; }
    QPointF& TopRight() { return mPoints[1]; }
    QPointF& BottomRight() { return mPoints[2]; }
    QPointF& BottomLeft() { return mPoints[3]; }
    const QPointF& TopLeft() const { return mPoints[0]; }
    const QPointF& TopRight() const { return mPoints[1]; }
    const QPointF& BottomRight() const { return mPoints[2]; }
    const QPointF& BottomLeft() const { return mPoints[3]; }
    void SetTopLeft(const QPointF& p) { mPoints[0] = p; }
    void SetTopRight(const QPointF& p) { mPoints[1] = p; }
    void SetBottomRight(const QPointF& p) { mPoints[2] = p; }
    void SetBottomLeft(const QPointF& p) { mPoints[3] = p; }
    QPointF TopMiddle() const;
    QPointF BottomMiddle() const;
    QPointF LeftMiddle() const;
    QPointF RightMiddle() const;
    // The corner at the index taken modulo four (-1 is the bottom left).
    QPointF& GetPoint(std::int64_t index);
    const QPointF& GetPoint(std::int64_t index) const;

    // Eight numbers x0, y0 ... x3, y3; writing a shorter list writes what it reaches.
    QVector<double> PointsArrayValue() const;
    void SetPointsArrayValue(const QVector<double>& values);
    QVector<double> PhysicalSizeArrayValue() const;
    void SetPhysicalSizeArrayValue(const QVector<double>& values);

    // The dictionary form: "Points", "PhysicalSize" (when not 0 x 0), "Anchor".
    QJsonObject ToDictionary() const;
    // Nothing for a form that cannot be read; never raises.
    static std::shared_ptr<PerspectiveQuadrilateral> FromDictionary(const QJsonObject* dictionary);

    static double Pi();
    static double Degrees(double radians);
    static double Radians(double degrees);
    // Corner number to anchor ("Invalid quadrilateral corner number." outside 0..3),
    // anchor to corner ("Anchor point is not a quadrilateral corner."), and an
    // integer to a known anchor (101 for any unknown value).
    static std::int64_t AnchorFromCorner(std::int64_t corner);
    static std::int64_t AnchorToCorner(std::int64_t anchor);
    static std::int64_t AnchorFromInteger(std::int64_t value);

    // ---- Measures ----
    double Area() const;
    double AspectRatioEstimate() const;
    Math::PointVector BimedianHorizontal() const;
    Math::PointVector BimedianVertical() const;
    double BimedianHorizontalRotationEstimate() const;
    double BimedianVerticalRotationEstimate() const;
    double BimedianRotationEstimate() const;
    QRectF Bounds() const;
    QPointF BoundsCenter() const;
    QPointF Centroid() const;
    QPointF VertexCentroid() const;
    bool IsAxisAlignedRectangle() const;
    bool IsParallelogram() const;
    bool IsTrapezoid() const;
    bool IsProperTrapezoid() const;
    // "Invalid anchor enumeration." for an anchor that names no point.
    QPointF AnchorPoint() const;
    QPointF AnchorPoint(std::int64_t anchor) const;
    // Raises "Quadrilateral does not represent a valid axis-aligned rectangle."
    // and leaves the outputs untouched when it is not one.
    void AxisAlignedRect(QRectF& rect, std::int64_t& angle, bool clockwise) const;
    QPainterPath GraphicsPathValue(bool closed) const;
    std::int64_t ParallelSidePairs() const;
    static double PolygonArea(const QVector<QPointF>& points);
    static double TriangleArea(double x1, double y1, double x2, double y2, double x3, double y3);
    static double TriangleArea(const QPointF& a, const QPointF& b, const QPointF& c);
    static QPointF TriangleCentroid(double x1, double y1, double x2, double y2, double x3, double y3);
    static QPointF TriangleCentroid(const QPointF& a, const QPointF& b, const QPointF& c);

    // ---- Transforms ----
    void Translate(double dx, double dy);
    void Translate(const QPointF& offset);
    void Rotate(double angle);
    void RotateAnchor(double angle, std::int64_t anchor);
    void RotateCorner(double angle, std::int64_t corner);
    void Rotate(double angle, const QPointF& centre);
    void RotateDegrees(double degrees);
    void RotateDegreesAnchor(double degrees, std::int64_t anchor);
    void RotateDegreesCorner(double degrees, std::int64_t corner);
    void RotateDegrees(double degrees, const QPointF& centre);
    void ScaleRaw(double xFactor, double yFactor);
    void Scale(double factor);
    void ScaleAnchor(double factor, std::int64_t anchor);
    void Scale(double xFactor, double yFactor);
    void ScaleAnchor(double xFactor, double yFactor, std::int64_t anchor);
    void ScaleCorner(double xFactor, double yFactor, std::int64_t corner);
    void ScaleCorner(double factor, std::int64_t corner);
    void ShiftPoints(std::int64_t count);
    void PerspectiveScale(double xFactor, double yFactor);
    void PerspectiveScaleAnchor(double xFactor, double yFactor, std::int64_t anchor);
    // Any integer: taken modulo four.
    void PerspectiveScaleCorner(double xFactor, double yFactor, std::int64_t corner);
    void PerspectiveScaleToSize(const QSizeF& target);
    void PerspectiveScaleToSizeAnchor(const QSizeF& target, std::int64_t anchor);
    void PerspectiveScaleToSizeCorner(const QSizeF& target, std::int64_t corner);
    void TargetSizeToAxisScale(const QSizeF& target, double& xFactor, double& yFactor) const;

    void SetBounds(const QRectF& rect);
    void SetBoundsCenter(const QPointF& point);
    void SetCentroid(const QPointF& point);
    void SetVertexCentroid(const QPointF& point);

private:
    // Both factors above 1 (enlarge) or both at most 1 (shrink).
    void PerspectiveScaleEdges(double xFactor, double yFactor, std::int64_t corner, bool enlarge);
    void SetFromPoints(const QVector<QPointF>& points);

    std::array<QPointF, 4> mPoints{};
};

// Shrinks q uniformly about its anchor so that its area and the area of its
// bounds stay within the limits; a limit of 0 or below is ignored.
void LimitQuadrilateralToArea(PerspectiveQuadrilateral* q, double maximumArea, double maximumBoundsArea);

} // namespace PhysicalPreview
