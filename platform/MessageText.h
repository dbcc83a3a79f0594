#pragma once
// Texts from input as messages show them: on one line, short, and with no
// character that would act on the terminal, turn the text around it or hide.

#include <QString>
#include <QStringView>

#include <cstdint>

namespace Platform {

// The most characters a message shows of a text from input; a longer one
// keeps its beginning and its end with "..." between them.
inline constexpr qsizetype kMostShownInMessage = 60;

// Whether a message shows the character other than as itself, by its Unicode
// properties: a control (C0, DEL, C1), a format character (bidirectional
// marks, embeddings, overrides and isolates, zero-width characters, tags
// ...), a line or paragraph separator, a default-ignorable code point
// (variation selectors, Hangul fillers, the unassigned ones of their ranges
// ...), half of a surrogate pair, or no code point at all.
bool HiddenInMessage(char32_t c);

// The text as a message shows it, code point by code point: each line end
// (LF, CR, NEL, U+2028, U+2029) and tab a blank, every other character
// HiddenInMessage names a "?", the rest as it is, whatever its length. The
// zero-width non-joiner and joiner and the variation selectors, which give
// the characters around them their form (a Persian word, an emoji), stay as
// they are where a run of them stands between a visible character other than
// a blank and a visible character; elsewhere they are "?" too.
QString MessageText(QStringView text);

// A text from input shortened for a message: MessageText with runs of
// blanks as one blank and none at either end (a no-break space and the other
// spaces kept as characters of the text), at most `most` characters; a
// longer one keeps its beginning and its end around "...", each cut between
// user-perceived characters (a surrogate pair or a letter with its combining
// marks stays whole). The one cut of every message.
QString ShortMessageText(QStringView text, qsizetype most = kMostShownInMessage);

// A message as one line, never cut: each run of blanks that holds a line
// end or tab one blank, any other run of blanks kept as it is (a path
// PathInMessage names keeps every blank of its own), none at either end, and
// every character as MessageText shows it.
QString LineInMessage(QStringView text);

// A text from input in double quotes, as MessageText shows it, cut as
// ShortMessageText cuts: its blanks all kept, at either end and in runs, so
// that the quote shows each of them. Every text quoted from input into a
// message of the application or the render tool goes through it.
QString QuotedInMessage(QStringView text);

// A path a message names for the user to act on (a file kept that the user
// may remove), whole and in double quotes, escaped without loss so that the
// file can be found from the line: a backslash as two, a tab, line feed and
// carriage return as "\t", "\n" and "\r", and each byte of a double quote,
// of a character HiddenInMessage names, and each byte that is no part of a
// UTF-8 character, as "\0" and three octal digits; the rest as it is. No
// double quote stands between the quotes. The %b of printf, the shells'
// own (bash, dash) and the standalone one alike, gives back its bytes.
QString PathInMessage(const QByteArray& path);

// The length of the UTF-8 character at bytes[at] (shortest form, no surrogate,
// at most U+10FFFF) and its code point; 0 where no character begins there.
int UTF8Character(const QByteArray& bytes, qsizetype at, char32_t& code);

// One character as a message names it: in double quotes ("\"é\""), or by its
// code point ("U+202E") where HiddenInMessage says it would not show.
QString CharacterInMessage(char32_t c);

// A count as messages write it, its thousands set apart by commas: "2,953",
// "-1,200".
QString CountInMessage(std::int64_t n);

// The length of a text in UTF-16 code units, as a message that measures it
// against a limit in code units says it: "7 characters" where each character
// of the text as a user sees it is one code unit, else "14 UTF-16 code
// units" (an emoji, a letter with a combining mark), so that a count is never
// said in characters it does not count.
QString LengthInMessage(QStringView text);

} // namespace Platform
