#pragma once
// A picture's rows read as bars and spaces, and the pixels a module of
// libzint's raster, whose scale goes in half pixels.

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace PixelRuns {

inline bool Dark(QRgb c)
{
    return qAlpha(c) > 128 && qGray(c) < 128;
}

// Pixels a module in zint's raster steps.
inline double ZintPixels(double pixels)
{
    return std::max(0.5, std::round(pixels * 2) / 2);
}

// Whether zint's raster has the same pixels a module: 0.254 mm at 150 DPI is
// 1.5000000000000002 pixels.
inline bool ZintDrawsSamePixels(double pixels)
{
    return std::abs(ZintPixels(pixels) - pixels) < 1e-9;
}

// Dark and light runs along the picture's row, from the first dark pixel:
// their edges, in pixels.
inline std::vector<int> Edges(const QImage& image, int row)
{
    std::vector<int> edges;
    bool dark = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool d = Dark(image.pixel(x, row));
        if (d != dark) edges.push_back(x);
        dark = d;
    }
    if (dark) edges.push_back(image.width());
    return edges;
}

// The widths of those runs, from the first dark pixel to the last.
inline std::vector<int> Runs(const QImage& image, int row)
{
    const std::vector<int> edges = Edges(image, row);
    std::vector<int> runs;
    for (std::size_t i = 1; i < edges.size(); ++i) runs.push_back(edges[i] - edges[i - 1]);
    return runs;
}

} // namespace PixelRuns
