// The preview's backgrounds: the plain Blank fill, the checkerboard of each
// style from a cached tile, and the animated Fun colours.

#include "editor/preview/ZephralPreview.h"

#include "engine/ZephralColor.h"
#include "platform/Timer.h"
#include "platform/forms/Appearance.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ZephralPreview {

namespace {

constexpr double SquareSize = 8;
// The period FunStart gives the timer; a full cycle of the Fun colours takes FunEntries such
// periods.
constexpr int FunPeriod = 33;
constexpr std::int64_t FunEntries = 60;

struct FunTables {
    std::int64_t count = 0;
    std::vector<QColor> light;
    std::vector<QColor> dark;
};

// One set of tables shared by every preview. It stays empty, count 0, until FunColorsPopulate has
// run, so readers must allow for empty vectors.
FunTables& Fun()
{
    static FunTables tables;
    return tables;
}

// Lab colours of pure hues at these lightnesses fall outside sRGB: each channel
// is limited to 0..255, since QColor takes no other value.
QColor FromLab(double l, double a, double b)
{
    std::int64_t red = 0, green = 0, blue = 0;
    ZephralColor::LabToRGB(l, a, b, red, green, blue);
    // The clamp runs on the 64-bit values before the narrowing to int, so a channel of 300 gives
    // 255 and one of -20 gives 0.
    const auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, 255)); };
    return QColor(clamp(red), clamp(green), clamp(blue));
}

// The tile side: six pairs of squares, so that it repeats without a seam.
int BitmapSize()
{
    // floor(6.25) is 6, so the side is 6 * 2 * 8 = 96. An even number of squares, 12, makes the
    // square after the edge take the colour of square 0.
    static const int size = static_cast<int>(std::max(1.0, std::floor(6.25)) * 2 * SquareSize);
    return size;
}

} // namespace

// Fills both tables once; a later call returns at the count check. The 60 entries step evenly
// round the hue circle, entry 15 being hue 0.25, or 90 degrees. Each hue keeps its Lab a and b and
// only its lightness is replaced, by 100 for the light table and 20 for the dark one.
void ZephralPreview::FunColorsPopulate()
{
    FunTables& tables = Fun();
    if (tables.count > 0) {
        return;
    }
    tables.count = FunEntries;
    tables.light.assign(FunEntries, QColor());
    tables.dark.assign(FunEntries, QColor());
    for (std::int64_t i = 0; i < FunEntries; ++i) {
        const QColor hue = QColor::fromHsvF(double(i) / double(FunEntries), 1.0, 1.0);
        double l = 0, a = 0, b = 0;
        ZephralColor::RGBToLab(hue.red(), hue.green(), hue.blue(), l, a, b);
        tables.light[std::size_t(i)] = FromLab(100.0, a, b);
        tables.dark[std::size_t(i)] = FromLab(20.0, a, b);
    }
}

std::int64_t ZephralPreview::FunColorCount()
{
    return Fun().count;
}

const std::vector<QColor>& ZephralPreview::FunColorsLight()
{
    return Fun().light;
}

const std::vector<QColor>& ZephralPreview::FunColorsDark()
{
    return Fun().dark;
}

QColor ZephralPreview::BlankColor() const
{
    switch (mBackgroundColor) {
    case BackgroundColors::Dark: return QColor(0x20, 0x20, 0x20);
    case BackgroundColors::Light: return QColor(0xFF, 0xFF, 0xFF);
    default: return Platform::Appearance::IsDarkMode() ? QColor(0x20, 0x20, 0x20) : QColor(0xFF, 0xFF, 0xFF);
    }
}

std::pair<QColor, QColor> ZephralPreview::CheckerboardColors() const
{
    const bool dark = Platform::Appearance::IsDarkMode();
    const std::pair<QColor, QColor> light(QColor(0xFF, 0xFF, 0xFF), QColor(0xEE, 0xEE, 0xEE));
    const std::pair<QColor, QColor> darkPair(QColor(0x20, 0x20, 0x20), QColor(0x30, 0x30, 0x30));
    switch (mCheckerboardStyle) {
    case CheckerboardStyles::Light: return light;
    case CheckerboardStyles::Dark: return darkPair;
    case CheckerboardStyles::LightMedium: return {QColor(0xFF, 0xFF, 0xFF), QColor(0xCC, 0xCC, 0xCC)};
    case CheckerboardStyles::Fun:
    case CheckerboardStyles::FunPlus: {
        const FunTables& tables = Fun();
        // An index past the table, as any is while the tables are empty, falls back to the plain
        // second colour below. A negative index becomes a huge unsigned one and falls back too.
        const std::size_t index = std::size_t(mFunColorsIndex);
        if (dark) {
            return {darkPair.first, index < tables.dark.size() ? tables.dark[index] : darkPair.second};
        }
        return {light.first, index < tables.light.size() ? tables.light[index] : light.second};
    }
    default: return dark ? darkPair : light;
    }
}

void ZephralPreview::DrawCheckerboard(QPainter& painter, const QSizeF& area, const QColor& first, const QColor& second,
                                      double size, QPointF origin)
{
    // A size of 0 would never advance the loops below, and one under 1 would make the whole-number
    // divisor zero.
    if (size < 1) {
        return;
    }
    if (origin.x() < 0 || origin.y() < 0) {
        // The remainder keeps the sign: with squares of 8, -20 becomes -4, so drawing starts at
        // most one square outside the area instead of far off it.
        const auto whole = static_cast<std::int64_t>(size);
        origin = QPointF(double(static_cast<std::int64_t>(origin.x()) % whole),
                         double(static_cast<std::int64_t>(origin.y()) % whole));
    }
    // The first colour is laid as one fill and only the squares of the second are drawn over it;
    // equal colours need nothing more.
    painter.fillRect(QRectF(origin.x(), origin.y(), area.width() - origin.x(), area.height() - origin.y()), first);
    if (second == first) {
        return;
    }
    const double lastX = area.width() - 1;
    const double lastY = area.height() - 1;
    for (double y = origin.y(); y <= lastY; y += size) {
        // k counts rows from 1, and odd rows start one square in. With size 8 and origin 0, row 0
        // draws at x = 8, 24, 40 and row 1 at 0, 16, 32, so the top left square has the first
        // colour.
        const auto k = static_cast<std::int64_t>((y - origin.y()) / size + 1);
        for (double x = origin.x() + size * double(k % 2); x <= lastX; x += 2 * size) {
            painter.fillRect(QRectF(x, y, size, size), second);
        }
    }
}

void ZephralPreview::DrawBackground(QPainter& painter)
{
    // The pattern starts inside a left or top border line, whereas the Blank fill covers the whole
    // widget and relies on DrawBorder coming later.
    const QPointF origin(mBorderLeft ? 1 : 0, mBorderTop ? 1 : 0);
    const QSizeF area(width(), height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (mViewMode == ViewModes::Blank) {
        painter.fillRect(QRectF(QPointF(0, 0), area), BlankColor());
    } else if (BackgroundIsCheckerboard()) {
        // The tile is built once and reused until it is null again. Whatever changes the colour
        // pair has to clear it, as FunNext does, or the old colours stay on screen.
        if (mCheckerboardBitmap.isNull()) {
            const auto [first, second] = CheckerboardColors();
            if (!Window()) {
                DrawCheckerboard(painter, area, first, second, SquareSize, origin);
                painter.restore();
                return;
            }
            // A tile at the backing scale, so the squares stay sharp.
            const double ratio = devicePixelRatioF();
            const int side = BitmapSize();
            // At a ratio of 1.5 the tile has 144 pixels a side, yet its painter still works in 96
            // points because the ratio is set before the painter opens.
            QPixmap tile(static_cast<int>(std::ceil(side * ratio)), static_cast<int>(std::ceil(side * ratio)));
            tile.setDevicePixelRatio(ratio);
            QPainter tilePainter(&tile);
            DrawCheckerboard(tilePainter, QSizeF(side, side), first, second, SquareSize);
            // The painter ends before the pixmap is copied, so the member never shares a pixmap
            // that is still being painted.
            tilePainter.end();
            mCheckerboardBitmap = tile;
        }
        painter.drawTiledPixmap(QRectF(origin.x(), origin.y(), area.width() - origin.x(), area.height() - origin.y()),
                                mCheckerboardBitmap);
    }
    painter.restore();
}

void ZephralPreview::DrawControlBackgroundToWindow(QPainter& windowPainter)
{
    if (!mControlsRect) {
        return;
    }
    static const double clipHeight = mControlsRect->bottom();
    windowPainter.save();
    // DrawBackground paints from (0, 0), so the window's painter is first moved by the preview's
    // position.
    windowPainter.translate(Left(), Top());
    windowPainter.setClipRect(QRectF(0, 0, Width(), clipHeight));
    DrawBackground(windowPainter);
    windowPainter.restore();
}

void ZephralPreview::FunStart()
{
    // The timer pointer doubles as the running flag: a second start changes nothing, and FunStop
    // sets it back to null.
    if (mFunTimer) {
        return;
    }
    mFunTimer = new Platform::Timer(this);
    mFunTimer->SetPeriod(FunPeriod);
    connect(
        mFunTimer, &Platform::Timer::Action, this, [this] { FunNext(); }, Qt::DirectConnection);
    mFunTimer->SetRunMode(Platform::Timer::RunModes::Multiple);
}

void ZephralPreview::FunStop()
{
    if (!mFunTimer) {
        return;
    }
    mFunTimer->SetRunMode(Platform::Timer::RunModes::Off);
    mFunTimer->disconnect(this);
    // Deletion waits for the event loop, so a stop made from within the timer's own Action does
    // not destroy the object that is still emitting. The colour index is kept, and a new start
    // goes on from it.
    mFunTimer->deleteLater();
    mFunTimer = nullptr;
}

void ZephralPreview::FunNext()
{
    const std::int64_t count = FunColorCount();
    // Wraps from 59 to 0, and stays at 0 while the tables are empty, which also avoids a remainder
    // by zero.
    mFunColorsIndex = count > 0 ? (mFunColorsIndex + 1) % count : 0;
    mCheckerboardBitmap = QPixmap();
    Redraw();
}

} // namespace ZephralPreview
