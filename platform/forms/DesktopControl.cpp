#include "platform/forms/DesktopControl.h"

#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <algorithm>

namespace Platform {

void DesktopControl::SetBounds(std::int64_t left, std::int64_t top, std::int64_t width,
                               std::int64_t height)
{
    mWidget->setGeometry(static_cast<int>(left), static_cast<int>(top),
                         static_cast<int>(std::max<std::int64_t>(0, width)),
                         static_cast<int>(std::max<std::int64_t>(0, height)));
    if (QWidget* parent = mWidget->parentWidget()) {
        AnchorIn(parent->size());
    }
    ApplyChildLocks(mWidget);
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
    QFont font = mWidget->font();
    font.setBold(v);
    mWidget->setFont(font);
}

void DesktopControl::SetItalic(bool v)
{
    QFont font = mWidget->font();
    font.setItalic(v);
    mWidget->setFont(font);
}

void DesktopControl::SetUnderline(bool v)
{
    QFont font = mWidget->font();
    font.setUnderline(v);
    mWidget->setFont(font);
}

void DesktopControl::ApplyFont()
{
    const QFont current = mWidget->font();
    QFont font = QApplication::font();
    const bool small = mFontName.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0;
    if (!small && mFontName.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0 &&
        !mFontName.isEmpty()) {
        font.setFamily(mFontName);
    }
    if (mFontSize > 0) {
        font.setPointSizeF(mFontSize);
    } else if (small && font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 0.85);
    }
    font.setBold(current.bold());
    font.setItalic(current.italic());
    font.setUnderline(current.underline());
    mWidget->setFont(font);
}

DesktopWindow* DesktopControl::Window() const
{
    return qobject_cast<DesktopWindow*>(mWidget->window());
}

void DesktopControl::Open()
{
    if (mOpen) {
        return;
    }
    mOpen = true;
    RaiseOpening();
}

void DesktopControl::AnchorIn(const QSize& parentSize)
{
    const QRect r = mWidget->geometry();
    mRightGap = parentSize.width() - (r.x() + r.width());
    mBottomGap = parentSize.height() - (r.y() + r.height());
}

void DesktopControl::ApplyLocks(const QSize& parentSize)
{
    QRect r = mWidget->geometry();
    if (mLockRight) {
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
        ApplyChildLocks(mWidget);
    }
}

void DesktopControl::SetColorRole(QPalette::ColorRole role, const ColorGroup& color)
{
    mColors[role] = color;
    QPalette palette = mWidget->palette();
    if (color.IsValid()) {
        palette.setColor(role, color.Value());
        mWidget->setPalette(palette);
    } else {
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

void DesktopControl::RefreshAppearance()
{
    if (!mColors.empty()) {
        QPalette palette = mWidget->palette();
        for (const auto& [role, color] : mColors) {
            palette.setColor(role, color.Value());
        }
        mWidget->setPalette(palette);
    }
    AppearanceRefreshed();
    if (auto* handler = dynamic_cast<AppearanceChangedHandler*>(this)) {
        handler->AppearanceChanged();
    }
}

void ApplyChildLocks(QWidget* parent)
{
    for (QObject* child : parent->children()) {
        if (DesktopControl* control = AsControl(child)) {
            control->ApplyLocks(parent->size());
        }
    }
}

} // namespace Platform
