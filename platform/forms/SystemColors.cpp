#include "platform/forms/SystemColors.h"

#include "platform/Errors.h"

#include <QGuiApplication>
#include <QPalette>

namespace Platform {

ColorGroup SystemColorGroup(const QString& name)
{
    const QPalette palette = QGuiApplication::palette();
    if (name == QLatin1String("controlBackgroundColor")) {
        return ColorGroup(palette.color(QPalette::Active, QPalette::Base));
    }
    if (name == QLatin1String("gridColor")) {
        return ColorGroup(palette.color(QPalette::Active, QPalette::Mid));
    }
    throw KeyNotFoundException(QStringLiteral("No system colour named \"%1\".").arg(name));
}

ColorGroup FillColor()
{
    return ColorGroup(QGuiApplication::palette().color(QPalette::Active, QPalette::Window));
}

ColorGroup DisabledTextColor()
{
    return ColorGroup(QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
}

} // namespace Platform
