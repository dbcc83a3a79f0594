#pragma once
// The About windows' arithmetic, apart from their widgets.

#include <QRect>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>

namespace AboutLayout {

// The icon of pw by ph fitted whole into a surface of gw by gh: scaled up or
// down alike, each side at least 1, centred without rounding. Empty for an
// icon without size.
QRectF FitIcon(double gw, double gh, double pw, double ph);

// The height of one line in the notice's font, and of a text wrapped at a width.
struct TextMeasurer {
    std::function<double()> LineHeight;
    std::function<double(const QString& text, double width)> WrappedHeight;
};
// How much taller the basic window grows for its notice: the wrapped height
// and twice the line height, each truncated toward zero, the one less the
// other; 0 for an empty notice. Never below 0.
std::int64_t CopyrightGrowth(const QString& notice, double width, const TextMeasurer& measurer);

// The icon canvas's left that centres it in the window: half the difference,
// truncated toward zero.
std::int64_t CentredLeft(std::int64_t windowWidth, std::int64_t canvasWidth);

struct ButtonArrangement {
    bool AcknowledgmentsVisible = true;
    bool LicenseAgreementVisible = true;
    // Where the acknowledgments button stands.
    std::int64_t AcknowledgmentsLeft = 0;
};
// A button without its document is hidden; a lone acknowledgments button
// moves so that its right edge is the licence button's.
ButtonArrangement ArrangeButtons(bool hasAcknowledgments, bool hasLicenseAgreement, const QRect& acknowledgments,
                                 const QRect& licenseAgreement);

} // namespace AboutLayout
