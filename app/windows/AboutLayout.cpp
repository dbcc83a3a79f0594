/*
 * Works on plain numbers and rectangles without any state, and receives text measuring as
 * functions, so each result depends only on what the caller passes in.
 */
#include "app/windows/AboutLayout.h"

#include <algorithm>
#include <cmath>

namespace AboutLayout {

QRectF FitIcon(double gw, double gh, double pw, double ph)
{
    if (pw <= 0 || ph <= 0) {
        return {};
    }
    // The smaller ratio keeps both sides within the surface: 100 by 50 in 220 by 220 gives
    // min(2.2, 4.4) = 2.2, so 220 by 110 at left 0, top 55.
    const double scale = std::min(gw / pw, gh / ph);
    const double w = std::max(1.0, pw * scale);
    const double h = std::max(1.0, ph * scale);
    return {(gw - w) * 0.5, (gh - h) * 0.5, w, h};
}

std::int64_t CopyrightGrowth(const QString& notice, double width, const TextMeasurer& measurer)
{
    if (notice.isEmpty()) {
        return 0;
    }
    const double line = measurer.LineHeight();
    const double wrapped = measurer.WrappedHeight(notice, width);
    // With a line of 13.6 and a wrapped height of 55.9 this is 55 - 27 = 28. A notice of one line
    // gives a negative number, which becomes 0 below.
    const auto growth =
        static_cast<std::int64_t>(std::trunc(wrapped)) - static_cast<std::int64_t>(std::trunc(2 * line));
    return std::max<std::int64_t>(0, growth);
}

std::int64_t CentredLeft(std::int64_t windowWidth, std::int64_t canvasWidth)
{
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(windowWidth - canvasWidth) * 0.5));
}

ButtonArrangement ArrangeButtons(bool hasAcknowledgments, bool hasLicenseAgreement, const QRect& acknowledgments,
                                 const QRect& licenseAgreement)
{
    ButtonArrangement arrangement;
    arrangement.AcknowledgmentsLeft = acknowledgments.left();
    arrangement.AcknowledgmentsVisible = hasAcknowledgments;
    arrangement.LicenseAgreementVisible = hasLicenseAgreement;
    if (hasAcknowledgments && !hasLicenseAgreement) {
        // The right edge is computed as left plus width because QRect::right() is one less than
        // that.
        arrangement.AcknowledgmentsLeft = licenseAgreement.left() + licenseAgreement.width() - acknowledgments.width();
    }
    return arrangement;
}

} // namespace AboutLayout
