#pragma once
// Texts from input as messages show them: on one line, and with no character
// that would act on the terminal or on the order of the text around it.

#include <QString>
#include <QStringView>

namespace Platform {

// Whether a message shows the character other than as itself: a C0 or C1
// control, DEL, a line or paragraph separator, a bidirectional embedding,
// override or isolate (U+202A to U+202E, U+2066 to U+2069), or half of a
// surrogate pair.
bool HiddenInMessage(char32_t c);

// The text as a message shows it: each line end (LF, CR, NEL, U+2028,
// U+2029) and tab a blank, every other character HiddenInMessage names a
// "?", the rest as it is. Every text quoted from input into a message goes
// through it.
QString MessageText(QStringView text);

// A text from input shortened for a message: MessageText with runs of white
// space as one blank and none at either end; a text longer than `most`
// characters keeps its beginning and "...", a negative `most` keeps it whole.
QString ShortMessageText(QStringView text, qsizetype most = 40);

// The same in double quotes.
QString QuotedInMessage(QStringView text, qsizetype most = 40);

} // namespace Platform
