#include "symbologies/twowidth/TwoWidth.h"

#include "engine/RenderSurface.h"
#include "symbologies/common/LinearBars.h"

namespace TwoWidth {

QString InterleavedDigitPattern(QChar digit)
{
    static const char* const patterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                             "10100", "01100", "00011", "10010", "01010"};
    if (digit < QLatin1Char('0') || digit > QLatin1Char('9')) return {};
    return QString::fromLatin1(patterns[digit.unicode() - '0']);
}

QString InterleavedElements(const QString& digits)
{
    QString elements = QStringLiteral("0000");
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const QString bars = InterleavedDigitPattern(digits[i]);
        const QString spaces = InterleavedDigitPattern(digits[i + 1]);
        if (bars.isEmpty() || spaces.isEmpty()) continue;
        for (int j = 0; j < 5; ++j) {
            elements += bars[j];
            elements += spaces[j];
        }
    }
    return elements + QStringLiteral("100");
}

double Modules(const QString& elements, double ratio)
{
    double modules = 0;
    for (const QChar c : elements) modules += c == QLatin1Char('1') ? ratio : 1.0;
    return modules;
}

double DrawBars(RenderSurface& surface, const QString& elements, double x, double y0, double height,
                double xDimension, double ratio, std::int64_t widthAdjustment, std::int64_t dpi)
{
    const LinearBars::Adjustment adjustment = LinearBars::WidthAdjustment(widthAdjustment, dpi);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const double width = elements[i] == QLatin1Char('1') ? ratio * xDimension : xDimension;
        // Bars rounded up to whole pixels (spaces take the rest) read best for
        // the two-width symbologies: every narrow bar keeps the same width.
        if (i % 2 == 0) surface.FillRectangle(x + adjustment.shift, y0, width + adjustment.widen, height, true);
        x += width;
    }
    return x;
}

} // namespace TwoWidth
