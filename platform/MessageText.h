#pragma once
// Texts from input as messages show them: on one line, short, and with no
// character that would act on the terminal, turn the text around it or hide.

#include <QString>
#include <QStringView>

namespace Platform {

// The most characters a message shows of a text from input; a longer one
// keeps its beginning and its end with "..." between them.
inline constexpr qsizetype kMostShownInMessage = 60;

// Whether a message shows the character other than as itself: a C0 or C1
// control, DEL, a line or paragraph separator, a bidirectional mark,
// embedding, override or isolate (U+200E, U+200F, U+061C, U+202A to U+202E,
// U+2066 to U+2069), a character that draws nothing (U+FEFF, U+200B, U+2060,
// U+180E), or half of a surrogate pair.
bool HiddenInMessage(char32_t c);

// The text as a message shows it: each line end (LF, CR, NEL, U+2028,
// U+2029) and tab a blank, every other character HiddenInMessage names a
// "?", the rest as it is, whatever its length.
QString MessageText(QStringView text);

// A text from input shortened for a message: MessageText with runs of white
// space as one blank and none at either end, at most kMostShownInMessage
// characters.
QString ShortMessageText(QStringView text);

// The same in double quotes. Every text quoted from input into a message of
// the application or the render tool goes through it.
QString QuotedInMessage(QStringView text);

// One character as a message names it: in double quotes ("\"é\""), or by its
// code point ("U+202E") where HiddenInMessage says it would not show.
QString CharacterInMessage(char32_t c);

} // namespace Platform
