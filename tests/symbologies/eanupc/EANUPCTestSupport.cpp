/*
 * Turns an encoder's output into values a test can compare. A PostScript body is parsed back into
 * rectangles, which can be filtered by their lower edge and reduced to a string of modules;
 * pictures take a separate path through the raster output. The parser relies on the exact operator
 * text of a filled rectangle, so a change in that format shows up as missing bars and not as an
 * error.
 */
#include "EANUPCTestSupport.h"

#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralFont.h"
#include "platform/Picture.h"
#include "platform/ResourceLocator.h"
#include "support/ApplicationFonts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace EANUPCTest {

void Fixture::SetUpTestSuite()
{
    TestSupport::LoadApplicationFonts();
}

std::vector<QRectF> Rectangles(const QByteArray& body)
{
    // An edge is a number, or a number and a correction the device rounds to
    // its pixels ("a k px add"): taken whole, as a device of unlimited
    // resolution draws it.
    static const QString edge = QStringLiteral("(\\S+(?: \\S+ px add)?)");
    // The corners run lower left, upper left, upper right, lower right. Captures 1 and 2 are
    // therefore left and bottom, 4 is the top and 5 the right edge. The anchors keep out polygons
    // with another number of corners.
    static const QRegularExpression line(
        QStringLiteral("^n %1 (\\S+) m %1 (\\S+) l %1 (\\S+) l %1 (\\S+) l c f$").arg(edge),
        QRegularExpression::MultilineOption);
    // "1.32 0.01 px add" splits into four parts and gives 1.33; a plain number is converted as it
    // is.
    const auto at = [](const QString& text) {
        const QStringList parts = text.split(QLatin1Char(' '));
        return parts.size() == 4 ? parts[0].toDouble() + parts[1].toDouble() : text.toDouble();
    };
    std::vector<QRectF> out;
    auto it = line.globalMatch(QString::fromLatin1(body));
    while (it.hasNext()) {
        const auto m = it.next();
        const double left = at(m.captured(1)), bottom = m.captured(2).toDouble();
        const double right = at(m.captured(5)), top = m.captured(4).toDouble();
        // PostScript's y axis points up, so y() and top() of these rectangles are the lower edge.
        out.emplace_back(left, bottom, right - left, top - bottom);
    }
    return out;
}

std::vector<QRectF> BarsFrom(const std::vector<QRectF>& bars, double y)
{
    std::vector<QRectF> out;
    for (const QRectF& r : bars) {
        if (std::abs(r.y() - y) < 1e-6) out.push_back(r);
    }
    return out;
}

// With x = 0.33, bars from 3.63 to 3.96 and from 4.29 to 4.62 cover modules 11 to 12 and 13 to 14,
// which gives "101". The bars may come in any order.
QString ModuleRow(const std::vector<QRectF>& bars, double x)
{
    if (bars.empty()) return {};
    int first = INT32_MAX, last = INT32_MIN;
    for (const QRectF& r : bars) {
        first = std::min(first, static_cast<int>(std::lround(r.left() / x)));
        last = std::max(last, static_cast<int>(std::lround(r.right() / x)));
    }
    QString row(last - first, QLatin1Char('0'));
    for (const QRectF& r : bars) {
        const int l = static_cast<int>(std::lround(r.left() / x)) - first;
        const int rr = static_cast<int>(std::lround(r.right() / x)) - first;
        for (int i = l; i < rr; ++i) row[i] = QLatin1Char('1');
    }
    return row;
}

QByteArray Body(BarcodeBase& encoder)
{
    const auto surface = encoder.Render(RenderSurface::PostScriptText);
    return surface ? surface->PostScript(true) : QByteArray();
}

QImage PictureAt(BarcodeBase& encoder, std::int64_t dpi)
{
    const std::int64_t old = encoder.DPI();
    encoder.SetDPI(dpi);
    const auto picture = encoder.GeneratePicture();
    // Restored before returning, so later calls on the same encoder do not inherit this picture's
    // resolution.
    encoder.SetDPI(old);
    return picture ? picture->Image() : QImage();
}

QStringList Lines(const BarcodeSettings& settings)
{
    QStringList lines;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        lines << settings.Key(i) + QStringLiteral(": ") + settings.Value(i);
    }
    return lines;
}

std::string Joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace EANUPCTest
