/*
 * Turns four destination corners into eight projective coefficients and resamples a picture
 * through them. The constructor fixes the corners and their bounds. Transform then sizes the
 * output from those bounds, has ComputeHomography fit the coefficients to the source's size, and
 * scans the output rows. ComputeHomography states the fit as eight linear equations and leaves
 * them to SolveLinearEquations. The coefficients are state of the object which a warp overwrites,
 * so one object can run one warp at a time, and Map answers for the size computed last.
 */
#include "preview3d/Homography.h"

#include "platform/Errors.h"
#include "platform/MicrosecondClock.h"
#include "platform/Picture.h"

#include <QThread>
#include <algorithm>
#include <cmath>

namespace PhysicalPreview {

// The corner order must match the source corners listed in ComputeHomography. The bounds do not
// depend on that order, so BoundingRect may sort these local copies.
PerspectiveTransformation::PerspectiveTransformation(const QPointF& topLeft, const QPointF& topRight,
                                                     const QPointF& bottomRight, const QPointF& bottomLeft)
    : mPoints{topLeft, topRight, bottomRight, bottomLeft}
{
    QVector<double> xs;
    QVector<double> ys;
    for (const QPointF& p : mPoints) {
        xs << p.x();
        ys << p.y();
    }
    mBounds = BoundingRect(xs, ys);
}

// Coordinates 3 and 9 give a left edge of 3 and a width of 7. Empty arrays give a 1 x 1 rectangle
// at the origin.
QRectF PerspectiveTransformation::BoundingRect(QVector<double>& xs, QVector<double>& ys)
{
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const double minX = xs.isEmpty() ? 0 : xs.first();
    const double maxX = xs.isEmpty() ? 0 : xs.last();
    const double minY = ys.isEmpty() ? 0 : ys.first();
    const double maxY = ys.isEmpty() ? 0 : ys.last();
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

QVector<double> PerspectiveTransformation::SolveLinearEquations(QVector<QVector<double>>& a, QVector<double>& b)
{
    const qsizetype n = a.size();
    bool square = n >= 1 && b.size() == n;
    for (const QVector<double>& row : a) {
        square = square && row.size() == n;
    }
    if (!square) {
        throw Platform::InvalidArgumentException(QStringLiteral("Invalid matrix dimensions."));
    }
    for (qsizetype i = 0; i < n; ++i) {
        qsizetype p = i;
        for (qsizetype r = i + 1; r < n; ++r) {
            if (std::fabs(a[r][i]) > std::fabs(a[p][i])) {
                p = r;
            }
        }
        if (p != i) {
            // Columns left of i were eliminated in earlier rounds and are not read again, so the
            // swap can start at i.
            for (qsizetype k = i; k < n; ++k) {
                std::swap(a[i][k], a[p][k]);
            }
            std::swap(b[i], b[p]);
        }
        for (qsizetype r = i + 1; r < n; ++r) {
            const double f = a[r][i] / a[i][i];
            // A column with nothing but zeros from the pivot down makes this 0 / 0. Skipping it
            // keeps the rows below intact instead of spreading NaN through them.
            if (f == 0 || std::isnan(f)) {
                continue;
            }
            for (qsizetype k = i; k < n; ++k) {
                a[r][k] = a[r][k] - a[i][k] * f;
            }
            b[r] = b[r] - f * b[i];
        }
    }
    QVector<double> x(n);
    // Runs from the bottom up because row r needs the unknowns after it. A zero pivot is not
    // caught here: the division yields infinity or NaN, which the caller receives.
    for (qsizetype r = n - 1; r >= 0; --r) {
        x[r] = b[r];
        for (qsizetype j = r + 1; j < n; ++j) {
            x[r] = x[r] - a[r][j] * x[j];
        }
        x[r] = x[r] / a[r][r];
    }
    return x;
}

void PerspectiveTransformation::ComputeHomography(const QSizeF& size)
{
    const double w = size.width();
    const double hgt = size.height();
    const QPointF source[4] = {{0, 0}, {w - 1, 0}, {w - 1, hgt - 1}, {0, hgt - 1}};
    QVector<QVector<double>> a(8, QVector<double>(8, 0.0));
    QVector<double> b(8, 0.0);
    for (int k = 0; k < 4; ++k) {
        const double x = mPoints[k].x();
        const double y = mPoints[k].y();
        const double u = source[k].x();
        const double v = source[k].y();
        // From u = (h0 x + h1 y + h2) / (h6 x + h7 y + 1), multiplying out the divisor gives h0 x
        // + h1 y + h2 - u x h6 - u y h7 = u, which is linear in h. The next row does the same for
        // v with h3 to h5.
        a[2 * k] = {x, y, 1, 0, 0, 0, -u * x, -u * y};
        b[2 * k] = u;
        a[2 * k + 1] = {0, 0, 0, x, y, 1, -v * x, -v * y};
        b[2 * k + 1] = v;
    }
    const QVector<double> solution = SolveLinearEquations(a, b);
    if (solution.size() != 8) {
        throw Platform::InvalidArgumentException(QStringLiteral("Unable to solve system of linear equations."));
    }
    for (int i = 0; i < 8; ++i) {
        h[std::size_t(i)] = solution[i];
    }
}

// Uses the same formula as the loop in Transform. Before the first ComputeHomography the
// coefficients are all zero, so the result is (0, 0).
QPointF PerspectiveTransformation::Map(double x, double y) const
{
    const double d = h[6] * x + h[7] * y + 1;
    return {(h[0] * x + h[1] * y + h[2]) / d, (h[3] * x + h[4] * y + h[5]) / d};
}

std::shared_ptr<Platform::Picture> PerspectiveTransformation::Transform(
    const std::shared_ptr<Platform::Picture>& picture, double yieldInterval)
{
    if (!picture) {
        throw Platform::NilObjectException();
    }
    return Transform(picture->Image(), yieldInterval);
}

std::shared_ptr<Platform::Picture> PerspectiveTransformation::Transform(const QImage& image, double yieldInterval)
{
    if (image.isNull()) {
        throw Platform::NilObjectException();
    }
    // Colour channels unassociated from the alpha, as separate colour and mask reads.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    if (source.isNull()) {
        throw Platform::UnsupportedOperationException(
            QStringLiteral("Unable to extract color and alpha channels from image."));
    }
    // The bounds count both extreme pixels, so right is the largest x plus 1. Corners from x = 10
    // to 109 give right = 110 and an output 111 pixels wide, whose last column is 110.
    const double right = mBounds.left() + mBounds.width();
    const double bottom = mBounds.top() + mBounds.height();
    const double outWidth = std::trunc(right + 1);
    const double outHeight = std::trunc(bottom + 1);
    // Written as a negated condition so that NaN sizes are refused too. A quadrilateral far enough
    // left of or above the origin also ends here: a largest x of -5 gives a width of -3.
    if (!(outWidth >= 1 && outHeight >= 1 &&
          Platform::Picture::SizeAllowed(std::int64_t(outWidth), std::int64_t(outHeight)))) {
        throw Platform::UnsupportedOperationException(QStringLiteral("Unable to create output image."));
    }
    QImage output(int(outWidth), int(outHeight), QImage::Format_ARGB32);
    if (output.isNull()) {
        throw Platform::UnsupportedOperationException(QStringLiteral("Unable to create output image."));
    }
    // A new QImage holds undefined pixels, and the loop below skips those that fall outside the
    // source.
    output.fill(Qt::transparent);

    const int w = source.width();
    const int hgt = source.height();
    ComputeHomography(QSizeF(w, hgt));

    const bool yielding = yieldInterval > 0;
    double nextYield = 0;
    // Parts at negative coordinates are cut off, since the output starts at (0, 0). A top of 10.7
    // starts at row 10; the test on u and v discards surplus pixels.
    const int firstRow = int(std::max(0.0, mBounds.top()));
    const int lastRow = int(std::min(bottom, outHeight - 1));
    const int firstColumn = int(std::max(0.0, mBounds.left()));
    const int lastColumn = int(std::min(right, outWidth - 1));
    const double maxU = w - 1;
    const double maxV = hgt - 1;
    const auto* pixels = reinterpret_cast<const QRgb*>(source.constBits());
    const qsizetype stride = source.bytesPerLine() / 4;
    const auto at = [&](int x, int y) { return pixels[y * stride + x]; };

    for (int y = firstRow; y <= lastRow; ++y) {
        // Checked once a row, so a raised flag still lets the current row finish.
        if (Cancel && Cancel->load(std::memory_order_relaxed)) {
            return nullptr;
        }
        if (yielding) {
            const double now = Platform::MicrosecondClock();
            if (now >= nextYield) {
                QThread::yieldCurrentThread();
                // The clock is read again after yielding, so time spent in other threads does not
                // count towards the interval.
                nextYield = Platform::MicrosecondClock() + yieldInterval;
            }
        }
        auto* line = reinterpret_cast<QRgb*>(output.scanLine(y));
        const double yy = y;
        for (int x = firstColumn; x <= lastColumn; ++x) {
            const double d = h[6] * x + h[7] * yy + 1;
            const double v = (h[3] * x + h[4] * yy + h[5]) / d;
            const double u = (h[0] * x + h[1] * yy + h[2]) / d;
            // This test cuts the quadrilateral out of its bounding rectangle and keeps the pixel
            // reads inside the source. NaN fails the comparisons, so a singular system or a zero
            // divisor leaves the pixel transparent.
            if (!(u >= 0 && u <= maxU && v >= 0 && v <= maxV)) {
                continue;
            }
            if (HighQuality) {
                const int x0 = int(std::floor(u));
                // With ceil, a whole u gives x1 = x0, so u = W - 1 does not read past the row. For
                // u = 2.25 the columns are 2 and 3 with fx = 0.25, and values 100 and 200 mix to
                // 125.
                const int x1 = int(std::ceil(u));
                const int y0 = int(std::floor(v));
                const int y1 = int(std::ceil(v));
                const double fx = u - x0;
                const double fy = v - y0;
                const QRgb c00 = at(x0, y0);
                const QRgb c10 = at(x1, y0);
                const QRgb c01 = at(x0, y1);
                const QRgb c11 = at(x1, y1);
                const auto mix = [&](int a00, int a10, int a01, int a11) {
                    return int((a11 * fx + a01 * (1 - fx)) * fy + (a10 * fx + a00 * (1 - fx)) * (1 - fy));
                };
                // The mask holds the transparency (0 opaque), mixed and truncated as such.
                const int transparency =
                    mix(255 - qAlpha(c00), 255 - qAlpha(c10), 255 - qAlpha(c01), 255 - qAlpha(c11));
                // Truncating the transparency rounds alpha up: halfway between opaque and clear,
                // 127.5 becomes 127 and alpha 128, where mixing alpha itself would give 127.
                line[x] = qRgba(mix(qRed(c00), qRed(c10), qRed(c01), qRed(c11)),
                                mix(qGreen(c00), qGreen(c10), qGreen(c01), qGreen(c11)),
                                mix(qBlue(c00), qBlue(c10), qBlue(c01), qBlue(c11)), 255 - transparency);
            } else {
                line[x] = at(int(std::round(u)), int(std::round(v)));
            }
        }
    }
    auto result = std::make_shared<Platform::Picture>(output.width(), output.height());
    result->Image() = output.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return result;
}

} // namespace PhysicalPreview
