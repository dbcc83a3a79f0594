#pragma once
// Ranges shared by the Code 128 family, Code 93 and the two-width encoders.

#include "platform/Errors.h"

#include <QString>
#include <QtGlobal>

namespace LinearLimits {

// Longest value of Code 128, Code 93, Code 39, Codabar and Interleaved 2 of 5, whose
// standards set no limit: more than any reader takes in one scan, and the artwork
// stays under about a metre wide.
inline constexpr qsizetype ValueCharacters = 256;

// A value of more characters than ValueCharacters is refused whole, never cut:
// InvalidArgumentException naming the symbology and the limit.
inline void RequireValueCharacters(const QString& symbology, qsizetype characters)
{
    if (characters > ValueCharacters) {
        throw Platform::InvalidArgumentException(
            QStringLiteral("A %1 value holds at most %2 characters; this one has %3.")
                .arg(symbology)
                .arg(ValueCharacters)
                .arg(characters));
    }
}

// What carries codes 0 to 127 (Code 128 in its automatic code set, Code 93,
// Code 39 in Full ASCII) takes, in words.
inline QString ASCIITakes()
{
    return QStringLiteral("ASCII characters only (codes 0 to 127)");
}

// Most data characters (application identifiers and data fields, the FNC1
// separators not counted) one GS1-128 symbol carries.
inline constexpr qsizetype GS1128DataCharacters = 48;

inline constexpr double DefaultXDimension = 0.254;

} // namespace LinearLimits
