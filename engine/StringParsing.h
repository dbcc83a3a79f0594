#pragma once
// Small text functions for checking and cleaning typed values. A character is
// one Unicode code point; positions are 0-based code-point positions and code
// ranges are inclusive at both ends.

#include <QLocale>
#include <QString>
#include <QStringConverter>
#include <cstdint>
#include <optional>

namespace StringParsing {

// Number of consecutive characters from start whose codes lie in low..high.
std::int64_t CharRangeContinuousChars(const QString& text, std::int64_t start, std::int64_t low, std::int64_t high);

// Position of the first character at or after start whose code lies in
// low..high; 0 when there is none.
std::int64_t CharRangeNextPos(const QString& text, std::int64_t start, std::int64_t low, std::int64_t high);

// Whether text contains a non-empty searched text. Mode 0 ignores letter case,
// 1 respects it; a locale, when given, supplies the case rules.
bool ContainsNotEmpty(const QString& text, const QString& searched, std::int64_t mode,
                      const std::optional<QLocale>& locale = std::nullopt);

std::int64_t CountCharset(const QString& text, const QString& charset);
std::int64_t CountDigits(const QString& text);

QString FilterCharset(const QString& text, std::int64_t low, std::int64_t high);
QString FilterCharset(const QString& text, const QString& charset);
QString FilterDigits(const QString& text);

// True when every character of text is in charset (true for an empty text).
bool IsCharsetSubset(const QString& text, const QString& charset);
// True when text holds only the characters 0 to 9 (true for an empty text).
bool IsDigits(const QString& text);

// Compares two texts: mode 0 ignores letter case, 1 respects it, 2 (and any
// other) compares their UTF-8 bytes. Negative, 0 or positive.
std::int64_t StrCompSansEncoding(const QString& first, const QString& second, std::int64_t mode);

// The characters of an encoding for the codes first..last, ascending. Without
// an encoding a non-empty range raises Platform::NilObjectException.
QString StringCharRange(const std::optional<QStringConverter::Encoding>& encoding, std::int64_t first,
                        std::int64_t last);

// Pads with leading (trailing) zeros to at least length, then keeps the last
// (first) length characters.
QString ZeroPadLeft(const QString& text, std::int64_t length);
QString ZeroPadRight(const QString& text, std::int64_t length);

// The longest start of text whose UTF-8 form fits in bytes, never splitting a
// character.
QString FitUTF8(const QString& text, qsizetype bytes);

// count characters "0"; empty for a count of 0 or less.
QString Zeros(std::int64_t count);

// The characters of count code points as they are: unlike QString::fromUcs4,
// which takes a U+FEFF at the start for a byte order mark and drops it.
QString FromCodePoints(const char32_t* codes, qsizetype count);

} // namespace StringParsing
