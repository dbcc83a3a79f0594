#pragma once
// The welcome window's arithmetic, apart from its widgets: where the
// screenshot goes, whether the window takes a white background, and where
// the agreement line and its link stand.

#include <QColor>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace WelcomeLayout {

// Room left free around the screenshot for its shadow: the larger shadow
// offset (0 across, 5 down) plus the blur (10), rounded up.
constexpr int PictureMargin = 15;

// The screenshot of w0 by h0 in a canvas of width by height: scaled to fit
// inside the margin, never enlarged, at least 1 by 1, centred with its left
// and top edges brought down to whole points.
QRectF ScreenshotPlacement(double width, double height, double w0, double h0);

// A white background only when white against the text colour has a contrast
// ratio of 7 or more.
constexpr double ContrastThreshold = 7.0;
bool WantsWhiteBackground(const QColor& textColor);

// The agreement line: plain text, the link, a full stop.
extern const std::array<QString, 3> AgreementPieces;
constexpr std::size_t LinkPiece = 1;

// Widths of texts in the line's font (underlined or not), and its line height.
struct TextMeasurer {
    std::function<double(const QString& text, bool underline)> Width;
    double LineHeight = 0;
};

struct AgreementLine {
    std::array<double, 3> Left{};
    std::array<double, 3> Width{};
    // Where the link stands: its left, top 0, its width, the line height.
    QRectF Link;
};

// Where the line starts in a canvas of that width: the leftover truncated
// toward zero, then halved by integer division (toward zero).
std::int64_t AgreementLineStart(double canvasWidth, double totalWidth);
AgreementLine LayOutAgreementLine(double canvasWidth, const TextMeasurer& measurer);

// Whether (x, y) is on the link; its four edges belong to it. Off before the
// line has been drawn once.
bool LinkHit(const std::optional<QRectF>& link, double x, double y);

} // namespace WelcomeLayout
