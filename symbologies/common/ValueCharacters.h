#pragma once
// The words an encoder's ValueCharacterFault gives: a value text refused at
// its first character the symbol does not draw.

#include "platform/MessageText.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace ValueCharacters {

// The first character of text that carried (given the character as a text of
// its own) refuses, in words: "... holds ..., which Code 39 does not draw: it
// takes ASCII characters only (codes 0 to 127)."; nothing when carried takes
// them all.
template <class Carried>
std::optional<QString> Fault(const QString& symbology, const QString& text, Carried carried, const QString& takes)
{
    for (const char32_t c : text.toUcs4()) {
        if (carried(QString::fromUcs4(&c, 1))) continue;
        return QStringLiteral("%1 holds %2, which %3 does not draw: it takes %4.")
            .arg(Platform::QuotedInMessage(text), Platform::CharacterInMessage(c), symbology, takes);
    }
    return std::nullopt;
}

// The text refused for more digits than the symbol's value holds, in words:
// "... holds 15 digits: ITF-14 takes 13 digits, or 14 with its check
// digit."; nothing for at most digits of them.
inline std::optional<QString> DigitCountFault(const QString& symbology, const QString& text, qsizetype digits,
                                              const QString& takes)
{
    const qsizetype count = std::count_if(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (count <= digits) return std::nullopt;
    return QStringLiteral("%1 holds %2 digits: %3 takes %4.")
        .arg(Platform::QuotedInMessage(text))
        .arg(count)
        .arg(symbology, takes);
}

} // namespace ValueCharacters
