/*
 * Holds the placement, font and colours that controls share and applies them to the wrapped
 * widget. SetBounds records the gaps to the parent's right and bottom edges, and ApplyLocks later
 * works out new geometry from them and goes on to the children. Font setters change a design font,
 * from which FitText derives the font the widget gets. Colours are kept by role as ColorGroups, so
 * RefreshAppearance can resolve them again.
 */
#include "platform/forms/DesktopControl.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace Platform {

void DesktopControl::SetBounds(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
{
    mWidget->setGeometry(static_cast<int>(left), static_cast<int>(top),
                         static_cast<int>(std::max<std::int64_t>(0, width)),
                         static_cast<int>(std::max<std::int64_t>(0, height)));
    if (QWidget* parent = mWidget->parentWidget()) {
        // The gaps must match the new geometry, or the next parent resize would place the control
        // by its old one.
        AnchorIn(parent->size());
    }
    ApplyChildLocks(mWidget);
    FitText();
}

void DesktopControl::SetLocks(bool left, bool top, bool right, bool bottom)
{
    mLockLeft = left;
    mLockTop = top;
    mLockRight = right;
    mLockBottom = bottom;
}

void DesktopControl::SetVisible(bool v)
{
    mVisible = v;
    mWidget->setVisible(v);
}

void DesktopControl::SetAllowFocus(bool v)
{
    mWidget->setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus);
}

void DesktopControl::SetFontName(const QString& name)
{
    mFontName = name;
    ApplyFont();
}

void DesktopControl::SetFontSize(double size)
{
    mFontSize = size;
    ApplyFont();
}

void DesktopControl::SetBold(bool v)
{
    DesignFont().setBold(v);
    FitText();
}

void DesktopControl::SetItalic(bool v)
{
    DesignFont().setItalic(v);
    FitText();
}

void DesktopControl::SetUnderline(bool v)
{
    DesignFont().setUnderline(v);
    FitText();
}

QFont& DesktopControl::DesignFont()
{
    // Taken from the widget once. From then on it is the unshrunk reference, so repeated fitting
    // does not shrink the text further and further.
    if (!mHasDesignFont) {
        mDesignFont = mWidget->font();
        mHasDesignFont = true;
    }
    return mDesignFont;
}

void DesktopControl::FitText()
{
    if (!mHasDesignFont && TextOverflow(mWidget->font()) <= 0) {
        return; // the inherited font fits: leave it inherited
    }
    QFont font = DesignFont();
    const bool points = font.pointSizeF() > 0;
    const double design = points ? font.pointSizeF() : font.pixelSize();
    const double step = points ? 0.5 : 1.0;
    // Starts from the design size each time, so text grows back when there is room. It stops at 60
    // percent: 10 points can go down to 6, and 12 pixels to 8, since 7 is below 7.2. Text too long
    // even then keeps overflowing.
    for (double size = design; TextOverflow(font) > 0 && size - step >= design * 0.6;) {
        size -= step;
        points ? font.setPointSizeF(size) : font.setPixelSize(static_cast<int>(size));
    }
    if (font != mWidget->font() || !mWidget->testAttribute(Qt::WA_SetFont)) {
        mWidget->setFont(font);
    }
}

QFont ControlFont(const QString& name, double size)
{
    QFont font = QApplication::font();
    const bool small = name.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0;
    // An empty name, System and SmallSystem, in upper or lower case, keep the application's font
    // family.
    if (!small && name.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0 && !name.isEmpty()) {
        font.setFamily(name);
    }
    if (size > 0) {
        // Rounded to whole pixels, at least 1: 12.5 becomes 13 and 0.3 becomes 1. The upper bound
        // keeps the cast within int. A given size also overrides the SmallSystem reduction, which
        // otherwise turns 10 points into 8.5.
        font.setPixelSize(static_cast<int>(std::max(1.0, std::round(std::min(size, 1e6)))));
    } else if (small && font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 0.85);
    }
    return font;
}

void DesktopControl::ApplyFont()
{
    // ControlFont starts from the application font, so bold, italic and underline have to be
    // carried over from the design font or a new name or size would lose them.
    const QFont current = DesignFont();
    QFont font = ControlFont(mFontName, mFontSize);
    font.setBold(current.bold());
    font.setItalic(current.italic());
    font.setUnderline(current.underline());
    mDesignFont = font;
    FitText();
}

DesktopWindow* DesktopControl::Window() const
{
    // Null while the top-level widget is not a DesktopWindow.
    return qobject_cast<DesktopWindow*>(mWidget->window());
}

void DesktopControl::Open()
{
    if (mOpen) {
        return;
    }
    // Set before RaiseOpening, so an Opening handler that calls Open again returns at once.
    mOpen = true;
    FitText();
    RaiseOpening();
}

void DesktopControl::AnchorIn(const QSize& parentSize)
{
    const QRect r = mWidget->geometry();
    // A control at x 80, 100 wide, in a parent 200 wide has a right gap of 20; one reaching past
    // the edge has a negative gap.
    mRightGap = parentSize.width() - (r.x() + r.width());
    mBottomGap = parentSize.height() - (r.y() + r.height());
}

void DesktopControl::ApplyLocks(const QSize& parentSize)
{
    QRect r = mWidget->geometry();
    if (mLockRight) {
        // With that gap of 20 and the parent now 260 wide, both locks stretch the width to 160,
        // while the right lock alone moves x to 140. The gaps are not rewritten here, so a control
        // squeezed to zero width regains its size later.
        if (mLockLeft) {
            r.setWidth(std::max(0, parentSize.width() - mRightGap - r.x()));
        } else {
            r.moveLeft(parentSize.width() - mRightGap - r.width());
        }
    }
    if (mLockBottom) {
        if (mLockTop) {
            r.setHeight(std::max(0, parentSize.height() - mBottomGap - r.y()));
        } else {
            r.moveTop(parentSize.height() - mBottomGap - r.height());
        }
    }
    if (r != mWidget->geometry()) {
        mWidget->setGeometry(r);
        // Locks applied twice for the same parent size give the same result, so a container whose
        // resizeEvent has already done this is not shifted again.
        ApplyChildLocks(mWidget);
        FitText();
    }
}

namespace {

// A design colour stands for the enabled control, active or not; a disabled
// control keeps the style's colour for that role, so that it looks disabled.
void ApplyDesignColor(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    palette.setColor(QPalette::Disabled, role, QApplication::palette().color(QPalette::Disabled, role));
}

} // namespace

void DesktopControl::SetColorRole(QPalette::ColorRole role, const ColorGroup& color)
{
    mColors[role] = color;
    QPalette palette = mWidget->palette();
    if (color.IsValid()) {
        ApplyDesignColor(palette, role, color.Value());
        mWidget->setPalette(palette);
    } else {
        // An invalid colour means unset: without its entry, RefreshColors no longer touches the
        // role, and the palette Qt holds for this kind of widget supplies the colour.
        mColors.erase(role);
        palette.setColor(role, QApplication::palette(mWidget).color(role));
        mWidget->setPalette(palette);
    }
}

ColorGroup DesktopControl::ColorRole(QPalette::ColorRole role) const
{
    const auto it = mColors.find(role);
    return it == mColors.end() ? ColorGroup() : it->second;
}

void DesktopControl::RefreshColors()
{
    if (!mColors.empty()) {
        QPalette palette = mWidget->palette();
        for (const auto& [role, color] : mColors) {
            ApplyDesignColor(palette, role, color.Value());
        }
        mWidget->setPalette(palette);
    }
}

void DesktopControl::RefreshAppearance()
{
    // The palette is resolved first, so AppearanceRefreshed and AppearanceChanged already see the
    // new colours.
    RefreshColors();
    AppearanceRefreshed();
    if (auto* handler = dynamic_cast<AppearanceChangedHandler*>(this)) {
        handler->AppearanceChanged();
    }
}

void ApplyChildLocks(QWidget* parent)
{
    // Direct children only; deeper ones are reached through ApplyLocks when a child's own geometry
    // changes.
    for (QObject* child : parent->children()) {
        if (DesktopControl* control = AsControl(child)) {
            control->ApplyLocks(parent->size());
        }
    }
}

QWidget* AdoptControl(DesktopControl* control, QWidget* parent)
{
    if (!control) {
        throw NilObjectException(QStringLiteral("No control to add."));
    }
    QWidget* widget = control->Widget();
    if (widget->parentWidget() != parent) {
        // setParent moves the widget to (0, 0) in its new parent, so its geometry is saved and put
        // back. It also hides the widget, and showing it is left to the caller.
        const QRect r = widget->geometry();
        widget->setParent(parent);
        widget->setGeometry(r);
    }
    control->AnchorIn(parent->size());
    return widget;
}

} // namespace Platform
