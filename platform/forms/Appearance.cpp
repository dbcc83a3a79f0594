#include "platform/forms/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace Platform::Appearance {

bool IsDarkMode()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace Platform::Appearance
