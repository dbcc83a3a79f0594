#pragma once
// Light and dark appearance, and colours that follow it.
// Qt 6.4 has no colour-scheme query: the appearance is dark when the
// application palette's window colour is dark.

#include <QColor>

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

    bool IsValid() const { return mLight.isValid(); }
    QColor Light() const { return mLight; }
    QColor Dark() const { return mDark; }
    // The colour for the appearance in force now.
    QColor Value() const { return Appearance::IsDarkMode() ? mDark : mLight; }

    bool operator==(const ColorGroup& other) const
    {
        return mLight == other.mLight && mDark == other.mDark;
    }

private:
    QColor mLight;
    QColor mDark;
};

} // namespace Platform
