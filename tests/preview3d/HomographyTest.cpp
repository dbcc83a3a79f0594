/*
 * Checks a warp that draws a picture into four destination corners. The mapping runs backwards,
 * from a destination point to the source pixel it takes its colour from, and is described by eight
 * coefficients found with a linear solver. The tests compare those coefficients with Qt's own quad
 * mapping, then look at the pixels Transform produces, at corner sets that have no solution, at
 * refused input, and finally at whether a warped barcode can still be read. Corners are given as
 * top left, top right, bottom right, bottom left, and HighQuality has to be set before Transform.
 */
#include "WarpPictures.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "preview3d/Homography.h"
#include "support/TestSupport.h"

#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>

using PhysicalPreview::PerspectiveTransformation;

namespace {

// The picture is created at the image's size and then has its image replaced through the reference
// that Image() returns. Premultiplied pixels lose the colour of fully transparent ones, which is
// why the tests compare only alpha there.
std::shared_ptr<Platform::Picture> PictureOf(const QImage& image)
{
    auto picture = std::make_shared<Platform::Picture>(image.width(), image.height());
    picture->Image() = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return picture;
}

// Returns the exception's kind and message joined by a colon, so one comparison covers both. An
// exception of another type is not caught and fails the test.
QString Refusal(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Platform::RuntimeException& e) {
        return QString::fromLatin1(e.KindName()) + QLatin1Char(':') + e.Message();
    }
    return QStringLiteral("(nothing raised)");
}

} // namespace

// The four corner pairs fix all eight coefficients. The first case is a plain rectangle of the
// source's size; the other two are irregular, so the perspective terms matter.
TEST(PerspectiveTransformation, CornersMapToThePixelCentresAsQuadToQuadDoes)
{
    struct Case {
        QPolygonF destination;
        QSize source;
    };
    const Case cases[] = {
        {{QPointF(0, 0), QPointF(399, 0), QPointF(399, 199), QPointF(0, 199)}, {400, 200}},
        {{QPointF(12.5, 30), QPointF(610, 70), QPointF(580, 420), QPointF(40, 390)}, {380, 260}},
        {{QPointF(200, 10), QPointF(900, 140), QPointF(760, 700), QPointF(90, 520)}, {1000, 700}},
    };
    for (const Case& c : cases) {
        PerspectiveTransformation warp(c.destination[0], c.destination[1], c.destination[2], c.destination[3]);
        // Computes the coefficients without drawing anything, which is enough for Map and
        // Coefficients.
        warp.ComputeHomography(QSizeF(c.source));
        // Corners correspond to pixel indices, not outer edges: a source 400 wide maps its right
        // corners to column 399.
        const double w = c.source.width() - 1;
        const double h = c.source.height() - 1;
        const QPolygonF source{QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)};
        for (int k = 0; k < 4; ++k) {
            const QPointF uv = warp.Map(c.destination[k].x(), c.destination[k].y());
            EXPECT_NEAR(uv.x(), source[k].x(), 1e-9) << k;
            EXPECT_NEAR(uv.y(), source[k].y(), 1e-9) << k;
        }
        QTransform oracle;
        ASSERT_TRUE(QTransform::quadToQuad(c.destination, source, oracle));
        const auto& hh = warp.Coefficients();
        const double n = oracle.m33();
        // QTransform computes x' as (m11 x + m21 y + m31) / (m13 x + m23 y + m33), and y' likewise
        // from m12, m22 and m32. Reading the members in this order gives h0 to h7, and dividing by
        // m33 turns the fixed ninth coefficient into 1.
        const double expected[8] = {oracle.m11() / n, oracle.m21() / n, oracle.m31() / n, oracle.m12() / n,
                                    oracle.m22() / n, oracle.m32() / n, oracle.m13() / n, oracle.m23() / n};
        for (int i = 0; i < 8; ++i) {
            // The tolerance is absolute for coefficients up to 1 and relative above that, since a
            // large offset carries a larger rounding error.
            EXPECT_NEAR(hh[std::size_t(i)], expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i]))) << "h" << i;
        }
        // An inner point too, against the oracle's own mapping.
        const QPointF inner = (c.destination[0] + c.destination[2]) * 0.5;
        EXPECT_NEAR(warp.Map(inner.x(), inner.y()).x(), oracle.map(inner).x(), 1e-7);
        EXPECT_NEAR(warp.Map(inner.x(), inner.y()).y(), oracle.map(inner).y(), 1e-7);
    }
}

// The destination corners are exactly the source's corner pixels, so the mapping must be the
// identity and each source pixel must come out unchanged, with either kind of sampling.
TEST(PerspectiveTransformation, IdentityCopiesTheSourceIntoALargerPicture)
{
    QImage source(5, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            source.setPixel(x, y, qRgba(x * 50, y * 60, 7, 255));
        }
    }
    // One transparent pixel among opaque ones shows that alpha is copied as well and that its
    // neighbours do not bleed into it.
    source.setPixel(2, 1, qRgba(0, 0, 0, 0));
    for (bool highQuality : {true, false}) {
        PerspectiveTransformation warp(QPointF(0, 0), QPointF(4, 0), QPointF(4, 3), QPointF(0, 3));
        warp.HighQuality = highQuality;
        const auto out = warp.Transform(PictureOf(source));
        const auto& h = warp.Coefficients();
        EXPECT_NEAR(h[0], 1, 1e-12);
        EXPECT_NEAR(h[4], 1, 1e-12);
        // Coefficients 0 and 4 are the two scales. The rest must vanish: 1 and 3 mix the axes, 2
        // and 5 shift, 6 and 7 bend the perspective.
        for (int i : {1, 2, 3, 5, 6, 7}) {
            EXPECT_NEAR(h[std::size_t(i)], 0, 1e-12) << i;
        }
        // The bounds count both end pixels and the output adds one more: from 0 to 4 gives 5, then
        // 6 columns. The extra column and row lie outside the source and stay transparent.
        ASSERT_EQ(out->Width(), 6);
        ASSERT_EQ(out->Height(), 5);
        const QImage got = out->Image().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const QRgb expected = (x < 5 && y < 4) ? source.pixel(x, y) : qRgba(0, 0, 0, 0);
                if (qAlpha(expected) == 0) {
                    EXPECT_EQ(qAlpha(got.pixel(x, y)), 0) << x << "," << y;
                } else {
                    EXPECT_EQ(got.pixel(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

TEST(PerspectiveTransformation, BoundsAndOutputSize)
{
    QVector<double> xs{10.5, 30, 30, 10.5};
    QVector<double> ys{5, 5, 20, 20};
    const QRectF bounds = PerspectiveTransformation::BoundingRect(xs, ys);
    // Width is 30 - 10.5 + 1 = 20.5 and height is 20 - 5 + 1 = 16, because the last pixel is
    // included.
    EXPECT_EQ(bounds, QRectF(10.5, 5, 20.5, 16));
    PerspectiveTransformation warp(QPointF(10.5, 5), QPointF(30, 5), QPointF(30, 20), QPointF(10.5, 20));
    QImage source(8, 8, QImage::Format_ARGB32);
    source.fill(Qt::red);
    const auto out = warp.Transform(PictureOf(source));
    // The output reaches from the origin, not from the quad's left edge: 10.5 + 20.5 + 1 = 32 and
    // 5 + 16 + 1 = 22. Destination coordinates can therefore be used directly as pixel positions.
    EXPECT_EQ(out->Width(), 32);
    EXPECT_EQ(out->Height(), 22);
    const QImage got = out->Image();
    // Column 9 is left of the edge at 10.5 and row 4 is above the edge at 5, so both are
    // transparent. Point (20, 12) is inside and takes the source's red.
    EXPECT_EQ(qAlpha(got.pixel(9, 10)), 0);
    EXPECT_EQ(qAlpha(got.pixel(20, 4)), 0);
    EXPECT_EQ(got.pixel(20, 12), qRgb(255, 0, 0));

    // Cut off left of and above the origin; the rest is warped.
    PerspectiveTransformation cut(QPointF(-20, -10), QPointF(30, -10), QPointF(30, 20), QPointF(-20, 20));
    const auto part = cut.Transform(PictureOf(source));
    // The right and bottom edges are the same as before, so the size is too: -20 + 51 + 1 = 32.
    // The negative part is dropped rather than shifted into view, which leaves pixel (0, 0) inside
    // the quad.
    EXPECT_EQ(part->Width(), 32);
    EXPECT_EQ(part->Height(), 22);
    EXPECT_EQ(part->Image().pixel(0, 0), qRgb(255, 0, 0));
}

TEST(PerspectiveTransformation, SamplingRules)
{
    // Sources of two equal rows, warped to twice their size: u = x / 2 and v = y / 2.
    const auto rows = [](std::initializer_list<QRgb> row) {
        // Each colour becomes a column, repeated in both rows, so the vertical position has no
        // influence on the sampled colour.
        QImage image(int(row.size()), 2, QImage::Format_ARGB32);
        int x = 0;
        for (QRgb c : row) {
            image.setPixel(x, 0, c);
            image.setPixel(x, 1, c);
            ++x;
        }
        return image;
    };
    // Bilinear: halfway between red 0 and red 255 gives 127 (truncated), and
    // halfway between opaque and transparent keeps 127 of transparency.
    PerspectiveTransformation wide(QPointF(0, 0), QPointF(2, 0), QPointF(2, 2), QPointF(0, 2));
    const QImage got = wide.Transform(PictureOf(rows({qRgba(0, 0, 0, 255), qRgba(255, 0, 0, 255)})))
                           ->Image()
                           .convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qRed(got.pixel(1, 0)), 127);
    const QImage faded = wide.Transform(PictureOf(rows({qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 0)})))
                             ->Image()
                             .convertToFormat(QImage::Format_ARGB32);
    // What is interpolated and truncated is transparency, not alpha: 0 and 255 average to 127.5,
    // cut to 127, so alpha is 128. Interpolating alpha itself would end at 127.
    EXPECT_EQ(qAlpha(faded.pixel(1, 0)), 255 - 127);

    // Nearest: u = 2.5 takes column 3 (halves away from zero), u = 2 column 2.
    PerspectiveTransformation doubled(QPointF(0, 0), QPointF(10, 0), QPointF(10, 2), QPointF(0, 2));
    doubled.HighQuality = false;
    const QImage nearest =
        doubled
            .Transform(PictureOf(rows({qRgba(0, 0, 0, 255), qRgba(40, 0, 0, 255), qRgba(80, 0, 0, 255),
                                       qRgba(120, 0, 0, 255), qRgba(160, 0, 0, 255), qRgba(200, 0, 0, 255)})))
            ->Image();
    // Pixel 5 maps to u = 2.5. Rounding halves to the even number would choose column 2 and give
    // 80, so 120 tells the two rules apart.
    EXPECT_EQ(qRed(nearest.pixel(5, 0)), 120);
    EXPECT_EQ(qRed(nearest.pixel(4, 0)), 80);
}

// Corners on one line, at one point or collapsed into two points leave the equations without a
// unique solution. The solver does not raise an error for this; the outcome shows as coefficients
// that are not finite, and Transform then draws nothing.
TEST(PerspectiveTransformation, SingularSystemsGiveATransparentWarpWithoutFailure)
{
    QImage source(10, 10, QImage::Format_ARGB32);
    source.fill(Qt::black);
    const QPolygonF cases[] = {
        {QPointF(0, 0), QPointF(10, 10), QPointF(20, 20), QPointF(30, 30)},
        {QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)},
        {QPointF(0, 0), QPointF(40, 0), QPointF(40, 0), QPointF(0, 0)},
    };
    for (const QPolygonF& q : cases) {
        PerspectiveTransformation warp(q[0], q[1], q[2], q[3]);
        std::shared_ptr<Platform::Picture> out;
        ASSERT_NO_THROW(out = warp.Transform(PictureOf(source)));
        const QImage image = out->Image();
        bool anyVisible = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                anyVisible = anyVisible || qAlpha(image.pixel(x, y)) != 0;
            }
        }
        EXPECT_FALSE(anyVisible);
        // At least one infinite or NaN coefficient is the sign of a singular system that a caller
        // can test for.
        bool anyNonFinite = false;
        for (double v : warp.Coefficients()) {
            anyNonFinite = anyNonFinite || !std::isfinite(v);
        }
        EXPECT_TRUE(anyNonFinite);
    }
}

TEST(PerspectiveTransformation, SolverAndWarpRefusals)
{
    struct Case {
        int rows;
        int columns;
        int entries;
    };
    // The three refused shapes are a matrix that is not square, an empty one, and a square one
    // whose right side has too few entries.
    for (const Case& c : {Case{3, 2, 3}, Case{0, 0, 0}, Case{3, 3, 2}}) {
        QVector<QVector<double>> a(c.rows, QVector<double>(c.columns, 1.0));
        QVector<double> b(c.entries, 1.0);
        EXPECT_EQ(Refusal([&] { PerspectiveTransformation::SolveLinearEquations(a, b); }),
                  QStringLiteral("InvalidArgumentException:Invalid matrix dimensions."));
    }
    // Equal pivot magnitudes: the upper row is the pivot, so the rows are not exchanged.
    QVector<QVector<double>> a{{2, 1}, {-2, 3}};
    QVector<double> b{3, 1};
    // The system is 2x + y = 3 and -2x + 3y = 1, solved by x = y = 1. The pivots 2 and -2 tie in
    // magnitude; an exchange would have left {-2, 3} as the first row.
    const QVector<double> x = PerspectiveTransformation::SolveLinearEquations(a, b);
    EXPECT_DOUBLE_EQ(x[0], 1);
    EXPECT_DOUBLE_EQ(x[1], 1);
    EXPECT_EQ(a[0], (QVector<double>{2, 1}));

    // The whole quad lies at negative coordinates. Its bounds end at -20 + 1 = -19, so no positive
    // output size remains.
    PerspectiveTransformation away(QPointF(-50, -50), QPointF(-20, -50), QPointF(-20, -20), QPointF(-50, -20));
    QImage source(4, 4, QImage::Format_ARGB32);
    source.fill(Qt::black);
    EXPECT_EQ(Refusal([&] { away.Transform(PictureOf(source)); }),
              QStringLiteral("UnsupportedOperationException:Unable to create output image."));
    // The missing picture is reported first, although this quad could not produce an output
    // either. The exception has no message, so the text ends at the colon.
    EXPECT_EQ(Refusal([&] { away.Transform(std::shared_ptr<Platform::Picture>()); }),
              QStringLiteral("NilObjectException:"));
}

// Twelve digits go in and thirteen are read back, the last being the check digit 7.
TEST(PerspectiveTransformation, AWarpedEan13StillDecodes)
{
    const QImage symbol = WarpPictures::Ean13("590123412345");
    // The symbol has to decode before it is warped; otherwise a failure below would say nothing
    // about the warp.
    ASSERT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(symbol, 0)).text, QStringLiteral("5901234123457"));
    const QPolygonF quads[] = {
        {QPointF(40, 30), QPointF(520, 70), QPointF(500, 330), QPointF(60, 300)},
        {QPointF(20, 60), QPointF(460, 10), QPointF(480, 280), QPointF(30, 250)},
    };
    for (bool highQuality : {true, false}) {
        for (const QPolygonF& q : quads) {
            PerspectiveTransformation warp(q[0], q[1], q[2], q[3]);
            warp.HighQuality = highQuality;
            const QImage warped = warp.Transform(PictureOf(symbol))->Image();
            // The area around the warped quad is transparent, so the result is laid on white to
            // give the decoder a light background.
            const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(warped, 20));
            EXPECT_EQ(read.text, QStringLiteral("5901234123457")) << highQuality;
            EXPECT_EQ(read.format, QStringLiteral("EAN-13"));
        }
    }
}
