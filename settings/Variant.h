#pragma once
// The value types that the settings stores carry: a tagged Variant and the
// kinds it can hold (packed colour, currency amount, the two date-and-time
// classes, file reference, byte buffer, keyed collection, dictionary, and
// typed arrays). Objects and arrays are shared references; nil is nullptr.
// Each kind has its own header; this one brings them all.

#include "settings/Collection.h"
#include "settings/Color.h"
#include "settings/Currency.h"
#include "settings/DateTime.h"
#include "settings/Dictionary.h"
#include "settings/FolderItem.h"
#include "settings/MemoryBlock.h"
#include "settings/Object.h"
#include "settings/VariantValue.h"
