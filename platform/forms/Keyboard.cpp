/*
 * Each key query tests one flag of a modifier set taken from the shared override, or from the
 * system when none is set.
 */
#include "platform/forms/Keyboard.h"

#include <QGuiApplication>

namespace Platform::Keyboard {

namespace {
std::optional<Qt::KeyboardModifiers>& Override()
{
    static std::optional<Qt::KeyboardModifiers> modifiers;
    return modifiers;
}

Qt::KeyboardModifiers Modifiers()
{
    // An override of Qt::NoModifier still counts as set: every query then answers false.
    return Override() ? *Override() : QGuiApplication::queryKeyboardModifiers();
}
} // namespace

bool AsyncShiftKey()
{
    return Modifiers().testFlag(Qt::ShiftModifier);
}

bool AsyncOptionKey()
{
    return Modifiers().testFlag(Qt::AltModifier);
}

bool AsyncCommandKey()
{
    return Modifiers().testFlag(Qt::ControlModifier);
}

bool AsyncControlKey()
{
    // The same flag as AsyncCommandKey, so both always agree.
    return Modifiers().testFlag(Qt::ControlModifier);
}

void SetModifiersOverride(std::optional<Qt::KeyboardModifiers> modifiers)
{
    Override() = modifiers;
}

} // namespace Platform::Keyboard
