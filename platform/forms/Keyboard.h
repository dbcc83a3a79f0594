#pragma once
// The modifier keys held down now. Command is Ctrl and Option is Alt here.
// Offscreen the system reports no keys, so tests put the keys they want in
// force with ModifiersOverride.

#include <Qt>
#include <optional>

namespace Platform::Keyboard {

bool AsyncShiftKey();
bool AsyncOptionKey();
bool AsyncCommandKey();
bool AsyncControlKey();

// The keys reported while set; none set reads the system again.
void SetModifiersOverride(std::optional<Qt::KeyboardModifiers> modifiers);

} // namespace Platform::Keyboard
