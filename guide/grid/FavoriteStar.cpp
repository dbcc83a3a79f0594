/*
 * Tracks a press through three mouse states and flips the value when the button is released inside
 * the outline. Path gives both the hit area and the drawn shape, so a press in the empty corners
 * of the widget does not count. Changes of state or value lead to a Refresh, and paintEvent works
 * out the look from the two together.
 */
#include "guide/grid/FavoriteStar.h"

#include "platform/forms/SystemColors.h"

#include <QGuiApplication>

#include <QPainter>
#include <cmath>

FavoriteStar::FavoriteStar(QWidget* parent) : DesktopCanvas(parent)
{
    setObjectName(QStringLiteral("FavoriteStar"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void FavoriteStar::SetValue(bool v)
{
    if (v == mValue) {
        return;
    }
    mValue = v;
    Refresh(false);
}

const QPainterPath& FavoriteStar::Path()
{
    const QSizeF size{double(Width()), double(Height())};
    if (mPath && mSize && *mSize == size) {
        return *mPath;
    }
    // Halves away from zero, as the framework rounds.
    const double cx = std::round(size.width() * 0.5);
    const double cy = std::round(size.height() * 0.5);
    QPainterPath path;
    // Even steps are tips at radius 15, odd ones notches at 6.75, starting at 18 degrees; step 2
    // is at 90 degrees, the upper tip, since the sine is subtracted from cy. Step 10 (378, so 18)
    // returns to the start, and step 11 repeats the first edge, so the starting tip gets a join
    // and not two line caps.
    for (int i = 0; i <= 11; ++i) {
        const double a = std::fmod(std::trunc(i * 36.0 + 18.0), 360.0);
        const double r = i % 2 == 0 ? Radius : Radius * 0.45;
        const QPointF vertex(cx + std::cos(a * DegToRad) * r, cy - std::sin(a * DegToRad) * r);
        if (i == 0) {
            path.moveTo(vertex);
        } else {
            path.lineTo(vertex);
        }
    }
    path.setFillRule(Qt::WindingFill);
    mSize = size;
    mPath = path;
    return *mPath;
}

bool FavoriteStar::Inside(double x, double y)
{
    return Path().contains(QPointF(x, y));
}

Platform::ColorGroup FavoriteStar::controlAccentColor()
{
    return Platform::SystemColors::NamedOr(QStringLiteral("controlAccentColor"), [] {
        return Platform::ColorGroup(QGuiApplication::palette().color(QPalette::Highlight));
    });
}

Platform::ColorGroup FavoriteStar::controlTextColor()
{
    return Platform::SystemColors::NamedOr(QStringLiteral("controlTextColor"),
                                           [] { return Platform::ColorGroup(Platform::SystemColors::TextColor()); });
}

void FavoriteStar::AppearanceChanged()
{
    Refresh(false);
}

void FavoriteStar::SetMouseState(MouseStates state)
{
    mMouseState = state;
    Refresh(false);
}

bool FavoriteStar::MouseDown(double x, double y)
{
    if (!Inside(x, y)) {
        return false;
    }
    SetMouseState(MouseStates::PressedInside);
    return true;
}

void FavoriteStar::MouseDrag(double x, double y)
{
    const bool inside = Inside(x, y);
    // Acts only when the pointer crosses the outline, and not at all when no press began inside
    // it.
    if (!inside && mMouseState == MouseStates::PressedInside) {
        SetMouseState(MouseStates::PressedOutside);
    } else if (inside && mMouseState == MouseStates::PressedOutside) {
        SetMouseState(MouseStates::PressedInside);
    }
}

void FavoriteStar::MouseUp(double x, double y)
{
    const bool inside = Inside(x, y);
    // Set directly, not through SetMouseState, so that one Refresh covers state and value; the
    // signal comes last, when Value already returns the new setting.
    mMouseState = MouseStates::Normal;
    if (inside) {
        mValue = !mValue;
    }
    Refresh(false);
    if (inside) {
        emit ValueChanged();
    }
}

void FavoriteStar::BackToNormal()
{
    if (mMouseState != MouseStates::Normal) {
        SetMouseState(MouseStates::Normal);
    }
}

void FavoriteStar::MouseMove(double, double)
{
    BackToNormal();
}
void FavoriteStar::MouseEnter()
{
    BackToNormal();
}
void FavoriteStar::MouseExit()
{
    BackToNormal();
}
void FavoriteStar::DoublePressed(double, double) {}

void FavoriteStar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath& path = Path();
    // PressedOutside counts as not pressed. Off and idle: false == false, outline; off and pressed
    // inside: true == false, filled; on and idle: filled; on and pressed inside: outline.
    const bool outline = (mMouseState == MouseStates::PressedInside) == mValue;
    const QColor color = outline ? controlTextColor().Value() : controlAccentColor().Value();
    QPen pen(color, 2.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::BevelJoin);
    if (!outline) {
        painter.fillPath(path, color);
    }
    painter.strokePath(path, pen);
}
