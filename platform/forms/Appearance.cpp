#include "platform/forms/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace Platform::Appearance {

bool IsDarkMode()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace Platform::Appearance

namespace Platform {

ColorGroup ColorGroup::FromPaletteRole(QPalette::ColorRole role)
{
    ColorGroup group;
    group.mRole = role;
    return group;
}

QColor ColorGroup::Value() const
{
    if (mRole) {
        return QGuiApplication::palette().color(*mRole);
    }
    return Appearance::IsDarkMode() ? mDark : mLight;
}

} // namespace Platform
