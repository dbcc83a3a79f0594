/*
 * Holds four corners with a physical size and an anchor, and converts them to and from flat arrays
 * and JSON. Corners run top left, top right, bottom right, bottom left; the constructors, edge
 * midpoints and corner numbers 0 to 3 rely on that order. The constructors funnel into
 * SetFromPoints, while FromDictionary reads loosely typed values through the local helpers and
 * hands them to the array setters. LimitQuadrilateralToArea works from outside the class and
 * shrinks a quadrilateral in place.
 */
#include "preview3d/Quadrilateral.h"

#include "platform/Errors.h"

#include <QJsonArray>
#include <QJsonValue>
#include <cmath>

namespace PhysicalPreview {

using Q = PerspectiveQuadrilateral;

Q::PerspectiveQuadrilateral(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3)
{
    SetFromPoints({QPointF(x0, y0), QPointF(x1, y1), QPointF(x2, y2), QPointF(x3, y3)});
}

Q::PerspectiveQuadrilateral(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                            const QSizeF& physicalSize, std::int64_t anchor)
    : PerspectiveQuadrilateral(x0, y0, x1, y1, x2, y2, x3, y3)
{
    PhysicalSize = physicalSize;
    Anchor = anchor;
}

Q::PerspectiveQuadrilateral(const QVector<QPointF>& points)
{
    SetFromPoints(points);
}

Q::PerspectiveQuadrilateral(const QVector<QPointF>& points, const QSizeF& physicalSize, std::int64_t anchor)
    : PerspectiveQuadrilateral(points)
{
    PhysicalSize = physicalSize;
    Anchor = anchor;
}

// The far edges are left + width and top + height, with no pixel subtracted: a rectangle at (10,
// 20) sized 100 x 50 gets its bottom right corner at (110, 70).
Q::PerspectiveQuadrilateral(const QRectF& rect)
{
    const double right = rect.left() + rect.width();
    const double bottom = rect.top() + rect.height();
    SetFromPoints({QPointF(rect.left(), rect.top()), QPointF(right, rect.top()), QPointF(right, bottom),
                   QPointF(rect.left(), bottom)});
}

Q::PerspectiveQuadrilateral(const QRectF& rect, const QSizeF& physicalSize, std::int64_t anchor)
    : PerspectiveQuadrilateral(rect)
{
    PhysicalSize = physicalSize;
    Anchor = anchor;
}

void Q::SetFromPoints(const QVector<QPointF>& points)
{
    // Checked before anything is written, so a wrong count leaves the stored corners as they were.
    if (points.size() != 4) {
        throw Platform::InvalidArgumentException(QStringLiteral("Quadrilateral requires four points."));
    }
    for (int i = 0; i < 4; ++i) {
        mPoints[i] = points[i];
    }
}

std::shared_ptr<Q> Q::Clone() const
{
    return std::make_shared<Q>(*this);
}

QPointF Q::TopMiddle() const
{
    return {(mPoints[0].x() + mPoints[1].x()) * 0.5, (mPoints[0].y() + mPoints[1].y()) * 0.5};
}

QPointF Q::BottomMiddle() const
{
    return {(mPoints[3].x() + mPoints[2].x()) * 0.5, (mPoints[3].y() + mPoints[2].y()) * 0.5};
}

QPointF Q::LeftMiddle() const
{
    return {(mPoints[0].x() + mPoints[3].x()) * 0.5, (mPoints[0].y() + mPoints[3].y()) * 0.5};
}

QPointF Q::RightMiddle() const
{
    return {(mPoints[1].x() + mPoints[2].x()) * 0.5, (mPoints[1].y() + mPoints[2].y()) * 0.5};
}

// Indexes wrap around in both directions, so neighbours can be reached with index - 1 or index +
// 1: -1 gives corner 3 and 5 gives corner 1. The second modulo is needed because % keeps the sign
// in C++. The reference is to the stored corner, so writing to it moves the quadrilateral.
QPointF& Q::GetPoint(std::int64_t index)
{
    return mPoints[std::size_t(((index % 4) + 4) % 4)];
}

const QPointF& Q::GetPoint(std::int64_t index) const
{
    return mPoints[std::size_t(((index % 4) + 4) % 4)];
}

QVector<double> Q::PointsArrayValue() const
{
    QVector<double> values;
    for (const QPointF& p : mPoints) {
        values << p.x() << p.y();
    }
    return values;
}

// Takes the x, y pairs in the layout of PointsArrayValue. A short array changes just the leading
// coordinates: five values set corners 0 and 1 and the x of corner 2. Values after the eighth are
// ignored.
void Q::SetPointsArrayValue(const QVector<double>& values)
{
    for (int i = 0; i < values.size() && i < 8; ++i) {
        QPointF& p = mPoints[std::size_t(i / 2)];
        (i % 2 == 0) ? p.setX(values[i]) : p.setY(values[i]);
    }
}

QVector<double> Q::PhysicalSizeArrayValue() const
{
    return {PhysicalSize.width(), PhysicalSize.height()};
}

void Q::SetPhysicalSizeArrayValue(const QVector<double>& values)
{
    if (!values.isEmpty()) {
        PhysicalSize.setWidth(values[0]);
    }
    if (values.size() > 1) {
        PhysicalSize.setHeight(values[1]);
    }
}

QJsonObject Q::ToDictionary() const
{
    QJsonObject dictionary;
    QJsonArray points;
    for (double v : PointsArrayValue()) {
        points.append(v);
    }
    dictionary.insert(QStringLiteral("Points"), points);
    // A size of 0 x 0 is left out; FromDictionary then keeps the size a new quadrilateral starts
    // with.
    if (PhysicalSize.width() != 0 || PhysicalSize.height() != 0) {
        dictionary.insert(QStringLiteral("PhysicalSize"), QJsonArray{PhysicalSize.width(), PhysicalSize.height()});
    }
    dictionary.insert(QStringLiteral("Anchor"), qint64(Anchor));
    return dictionary;
}

namespace {

// A JSON value that is a number (or a numeric text), else nothing.
bool ToDouble(const QJsonValue& value, double& out)
{
    if (value.isDouble()) {
        out = value.toDouble();
        return true;
    }
    if (value.isString()) {
        bool ok = false;
        out = value.toString().toDouble(&ok);
        return ok;
    }
    if (value.isBool()) {
        out = value.toBool() ? 1 : 0;
        return true;
    }
    return false;
}

// Appends to out and stops at the first entry that is not numeric, so after a failure out may hold
// part of the array. Both uses in FromDictionary give up in that case.
bool ReadNumbers(const QJsonValue& value, QVector<double>& out)
{
    if (!value.isArray()) {
        return false;
    }
    for (const QJsonValue& entry : value.toArray()) {
        double v = 0;
        if (!ToDouble(entry, v)) {
            return false;
        }
        out << v;
    }
    return true;
}

// Ignores case in key names; when two keys differ only in case, the first one met wins. Undefined
// marks an absent key, as distinct from a key holding null.
QJsonValue Lookup(const QJsonObject& dictionary, const QString& key)
{
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0) {
            return it.value();
        }
    }
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace

// Returns null for a missing dictionary, for absent or unreadable points, and for a size or anchor
// that is present but unreadable, a JSON null included. An absent size or anchor keeps its initial
// value. The number of points is not checked, so SetPointsArrayValue's rules for short and long
// arrays apply.
std::shared_ptr<Q> Q::FromDictionary(const QJsonObject* dictionary)
{
    if (!dictionary) {
        return nullptr;
    }
    auto q = std::make_shared<Q>();
    QVector<double> points;
    if (!ReadNumbers(Lookup(*dictionary, QStringLiteral("Points")), points)) {
        return nullptr;
    }
    q->SetPointsArrayValue(points);
    const QJsonValue size = Lookup(*dictionary, QStringLiteral("PhysicalSize"));
    if (!size.isUndefined()) {
        QVector<double> values;
        if (!ReadNumbers(size, values)) {
            return nullptr;
        }
        q->SetPhysicalSizeArrayValue(values);
    }
    const QJsonValue anchor = Lookup(*dictionary, QStringLiteral("Anchor"));
    if (!anchor.isUndefined()) {
        double v = 0;
        // The range is tested before the cast because converting NaN or a value beyond 64 bits to
        // an integer is undefined. The limit lies just below 2^63, about 9.22e18.
        if (!ToDouble(anchor, v) || !std::isfinite(v) || std::fabs(v) > 9.2e18) {
            return nullptr;
        }
        // The cast drops the fraction, so 2.9 becomes corner 2, while an unknown number such as 7
        // falls back to the vertex centroid.
        q->Anchor = AnchorFromInteger(std::int64_t(v));
    }
    return q;
}

double Q::Pi()
{
    static const double pi = std::acos(-1.0);
    return pi;
}

double Q::Degrees(double radians)
{
    static const double factor = 180.0 / Pi();
    return radians * factor;
}

double Q::Radians(double degrees)
{
    static const double factor = Pi() / 180.0;
    return degrees * factor;
}

std::int64_t Q::AnchorFromCorner(std::int64_t corner)
{
    if (corner < 0 || corner > 3) {
        throw Platform::InvalidArgumentException(QStringLiteral("Invalid quadrilateral corner number."));
    }
    return corner;
}

// Anchors 100 to 102 are valid but belong to no corner, so they raise here.
std::int64_t Q::AnchorToCorner(std::int64_t anchor)
{
    if (anchor < 0 || anchor > 3) {
        throw Platform::InvalidArgumentException(QStringLiteral("Anchor point is not a quadrilateral corner."));
    }
    return anchor;
}

// Unlike the two corner conversions this one does not raise, which lets stored data with an
// unknown anchor still load.
std::int64_t Q::AnchorFromInteger(std::int64_t value)
{
    if ((value >= 0 && value <= 3) || (value >= 100 && value <= 102)) {
        return value;
    }
    return Anchors::VertexCentroid;
}

// A limit of 0 or less is switched off, and a null quadrilateral is accepted only when both are
// off.
void LimitQuadrilateralToArea(PerspectiveQuadrilateral* q, double maximumArea, double maximumBoundsArea)
{
    if ((maximumArea > 0 || maximumBoundsArea > 0) && !q) {
        throw Platform::NilObjectException();
    }
    double m = 1;
    if (maximumArea > 0) {
        // Area grows with the square of a length, hence the root: an area of 400 against a limit
        // of 100 gives 1 / sqrt(4) = 0.5. An area of 0 gives infinity, which min turns back into
        // 1.
        m = std::min(1.0, 1.0 / std::sqrt(q->Area() / maximumArea));
    }
    if (maximumBoundsArea > 0) {
        const QRectF b = q->Bounds();
        // The smaller factor wins, so that both limits are met.
        m = std::min(m, 1.0 / std::sqrt(b.width() * b.height() / maximumBoundsArea));
    }
    // The factor cannot exceed 1, so a quadrilateral within its limits is left untouched and none
    // is enlarged.
    if (m < 1) {
        q->Scale(m);
    }
}

} // namespace PhysicalPreview
