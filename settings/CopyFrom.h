#pragma once
// Copying every entry of one settings store into another.

#include "settings/IDefaults.h"

namespace Defaults {

// Writes every entry of the source's whole content into the destination
// through the destination's setter for the kind of each value. An entry that
// fails is skipped; after the last entry one UnsupportedFormatException tells
// that at least one failed. A nil source, or a nil content, is a
// NilObjectException before anything is written.
void CopyFrom(IDefaults* destination, IDefaults* source);

} // namespace Defaults
