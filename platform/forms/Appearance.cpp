/*
 * Resolves a colour pair or a palette role to one concrete colour at the moment of the call;
 * nothing resolved is kept.
 */
#include "platform/forms/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace Platform::Appearance {

bool IsDarkMode()
{
    // Lightness runs from 0 to 255: 127 counts as dark, 128 as light.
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

ColorGroup ColorGroup::LightOr(const QColor& light, QPalette::ColorRole darkRole)
{
    ColorGroup group(light);
    group.mRole = darkRole;
    group.mRoleInDarkOnly = true;
    return group;
}

QColor ColorGroup::Dark() const
{
    if (mRole) {
        return QGuiApplication::palette().color(*mRole);
    }
    return mDark;
}

QColor ColorGroup::Value() const
{
    // Tested before mRole, which LightOr sets too; otherwise its fixed light colour would never be
    // returned.
    if (mRoleInDarkOnly) {
        return Appearance::IsDarkMode() ? Dark() : mLight;
    }
    if (mRole) {
        return QGuiApplication::palette().color(*mRole);
    }
    return Appearance::IsDarkMode() ? mDark : mLight;
}

} // namespace Platform
