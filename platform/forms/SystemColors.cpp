#include "platform/forms/SystemColors.h"

#include "platform/Errors.h"

#include <QGuiApplication>
#include <QPalette>

namespace Platform::SystemColors {

namespace {

struct NamedRole {
    const char* Name;
    QPalette::ColorRole Role;
};

constexpr NamedRole kNamedRoles[] = {
    {"textColor", QPalette::WindowText},
    {"labelColor", QPalette::WindowText},
    {"secondaryLabelColor", QPalette::PlaceholderText},
    {"linkColor", QPalette::Link},
    {"separatorColor", QPalette::Mid},
    {"windowBackgroundColor", QPalette::Window},
    {"textBackgroundColor", QPalette::Base},
    {"controlAccentColor", QPalette::Highlight},
    {"controlBackgroundColor", QPalette::Base},
    {"gridColor", QPalette::Mid},
    {"shadowColor", QPalette::Shadow},
};

} // namespace

ColorGroup Named(const QString& name)
{
    for (const NamedRole& entry : kNamedRoles) {
        if (name == QLatin1String(entry.Name)) {
            return ColorGroup::FromPaletteRole(entry.Role);
        }
    }
    throw KeyNotFoundException(QStringLiteral("No system colour named ") + name);
}

ColorGroup NamedOr(const QString& name, const std::function<ColorGroup()>& fallback)
{
    try {
        ColorGroup group = Named(name);
        if (group.Value().isValid()) {
            return group;
        }
    } catch (const RuntimeException&) {
    }
    return fallback();
}

ColorGroup FillColor()
{
    return ColorGroup::FromPaletteRole(QPalette::Window);
}

ColorGroup DisabledTextColor()
{
    return ColorGroup(QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
}

QColor TextColor()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QColor FrameColor()
{
    return Appearance::IsDarkMode() ? QColor(53, 53, 53) : QColor(199, 199, 199);
}

} // namespace Platform::SystemColors
