#pragma once
// Copying every entry of one settings store into another.

#include "settings/IDefaults.h"

namespace Defaults {

// Writes every entry of the source's whole content into the destination
// through the destination's setter for the kind of each value. An entry that
// fails is skipped, and an array the destination refuses whole is copied
// without the elements it refuses alone, or set aside whole (the key left as
// it was) where it refuses those together; after the last entry one
// UnsupportedFormatException names each value and element not copied, and
// why. A nil source, or a nil content, is a NilObjectException before
// anything is written.
void CopyFrom(IDefaults* destination, IDefaults* source);

} // namespace Defaults
