#pragma once
// Light and dark appearance, and colours that follow it.
// Qt 6.4 has no colour-scheme query: the appearance is dark when the
// application palette's window colour is dark.

#include <QColor>
#include <QPalette>

#include <optional>

namespace Platform {

namespace Appearance {
bool IsDarkMode();
}

// Implemented by windows and controls that react when the appearance changes;
// a window calls it on itself and on every control of it that implements it.
class AppearanceChangedHandler {
public:
    virtual ~AppearanceChangedHandler() = default;
    virtual void AppearanceChanged() = 0;
};

// A colour for the light appearance and one for the dark; made from one colour
// it is the same in both.
class ColorGroup {
public:
    ColorGroup() = default;
    ColorGroup(const QColor& color) : mLight(color), mDark(color) {}
    ColorGroup(const QColor& light, const QColor& dark) : mLight(light), mDark(dark) {}
    // A colour of the application palette, read afresh each time it is resolved,
    // so it follows the appearance as the desktop's own colours do.
    static ColorGroup FromPaletteRole(QPalette::ColorRole role);
    // A fixed colour in the light appearance and the palette's colour of that
    // role in the dark one, read afresh each time it is resolved.
    static ColorGroup LightOr(const QColor& light, QPalette::ColorRole darkRole);

    bool IsValid() const { return mRole.has_value() || mLight.isValid(); }
    // A palette colour gives its value now for both (the dark one only when
    // the colour is fixed in the light appearance).
    QColor Light() const { return mRole && !mRoleInDarkOnly ? Value() : mLight; }
    QColor Dark() const;
    // The colour for the appearance in force now.
    QColor Value() const;
    std::optional<QPalette::ColorRole> PaletteRole() const { return mRole; }

    bool operator==(const ColorGroup& other) const
    {
        if (mRoleInDarkOnly != other.mRoleInDarkOnly) {
            return false;
        }
        if (mRoleInDarkOnly) {
            return mRole == other.mRole && mLight == other.mLight;
        }
        if (mRole || other.mRole) {
            return mRole == other.mRole;
        }
        return mLight == other.mLight && mDark == other.mDark;
    }

private:
    QColor mLight;
    QColor mDark;
    std::optional<QPalette::ColorRole> mRole;
    bool mRoleInDarkOnly = false;
};

} // namespace Platform
