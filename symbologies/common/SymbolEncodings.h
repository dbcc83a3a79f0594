#pragma once
// The symbols that the 2-D libraries (libzint, libqrencode) have encoded in
// this process, counted by their encoders, so that what a keystroke or a
// render costs in encodings can be measured.

#include <cstdint>

namespace SymbolEncodings {

// One more encoding; safe from any thread.
void Count();
std::int64_t Total();

} // namespace SymbolEncodings
