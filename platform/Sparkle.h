#pragma once
// The updater's notes of modal windows. A window calls ModalOpened when it
// opens as a modal window and ModalClosed when it closes; the updater takes no
// action on them.

namespace Sparkle {

inline void ModalOpened() {}
inline void ModalClosed() {}

} // namespace Sparkle
