/*
 * Counts, filters, compares, pads and builds strings by character rather than by UTF-16 unit. Most
 * functions expand the text to code points, test each against a range or a set, and rebuild a
 * string through FromCodePoints. The filters skip that conversion when no surrogates are present,
 * since units and code points are then the same. The functions share no changing state and can be
 * called in any order.
 */
#include "engine/StringParsing.h"

#include "platform/Errors.h"

#include <QByteArray>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace StringParsing {

namespace {

// Code points, as QString::toUcs4 gives them.
using Codes = QList<uint>;

const QString kDigits = QStringLiteral("0123456789");

// Both ends belong to the range, and a low above high matches nothing.
bool InRange(uint code, std::int64_t low, std::int64_t high)
{
    const auto c = static_cast<std::int64_t>(code);
    return c >= low && c <= high;
}

// Searches linearly, so a caller's cost grows with the text length times the set length.
bool InSet(uint code, const Codes& set)
{
    return std::find(set.begin(), set.end(), code) != set.end();
}

// Does no bounds check: from and count must lie within codes, as the callers' length tests ensure.
QString FromCodes(const Codes& codes, qsizetype from, qsizetype count)
{
    return FromCodePoints(reinterpret_cast<const char32_t*>(codes.constData()) + from, count);
}

// Whether the text holds a UTF-16 surrogate: only then are its code points
// other than its units.
bool HasSurrogate(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// The units of a text without surrogates that keep() keeps; the text itself
// when it keeps them all.
template <class Keep>
QString KeptUnits(const QString& text, const Keep& keep)
{
    const QChar* units = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && keep(units[i].unicode())) ++i;
    // Returning the text itself shares its data, so input that needs no filtering costs no new
    // string.
    if (i == size) return text;
    QString kept;
    // At least one unit is dropped by now, so size - 1 is the most that can remain.
    kept.reserve(size - 1);
    kept.append(units, i);
    // Starts past the unit that was just refused. For digits in "12-3", "12" is copied in one go,
    // "-" is skipped and "3" is appended.
    for (++i; i < size; ++i) {
        if (keep(units[i].unicode())) kept.append(units[i]);
    }
    return kept;
}

} // namespace

std::int64_t CharRangeContinuousChars(const QString& text, std::int64_t start, std::int64_t low, std::int64_t high)
{
    // A negative start counts nothing, while CharRangeNextPos moves it to 0. A start past the end
    // also gives 0, as the loop does not run.
    if (start < 0) {
        return 0;
    }
    const Codes codes = text.toUcs4();
    std::int64_t count = 0;
    while (start + count < codes.size() && InRange(codes[start + count], low, high)) {
        ++count;
    }
    return count;
}

// A result of 0 stands both for a match at position 0 and for no match, so a caller that must tell
// them apart has to look at the first character.
std::int64_t CharRangeNextPos(const QString& text, std::int64_t start, std::int64_t low, std::int64_t high)
{
    const Codes codes = text.toUcs4();
    for (std::int64_t pos = std::max<std::int64_t>(start, 0); pos < codes.size(); ++pos) {
        if (InRange(codes[pos], low, high)) {
            return pos;
        }
    }
    return 0;
}

bool ContainsNotEmpty(const QString& text, const QString& searched, std::int64_t mode,
                      const std::optional<QLocale>& locale)
{
    if (searched.isEmpty()) {
        return false;
    }
    // The locale matters only in mode 0; any other mode compares the texts as they are.
    if (mode != 0) {
        return text.contains(searched, Qt::CaseSensitive);
    }
    if (locale) {
        // Both sides are lowered by the same locale's rules, so the search itself can be
        // case-sensitive.
        return locale->toLower(text).contains(locale->toLower(searched), Qt::CaseSensitive);
    }
    return text.contains(searched, Qt::CaseInsensitive);
}

// Counts characters of the text, not of the set: "banana" with "an" gives 5, and repeating a
// letter in charset changes nothing.
std::int64_t CountCharset(const QString& text, const QString& charset)
{
    const Codes set = charset.toUcs4();
    std::int64_t count = 0;
    for (uint code : text.toUcs4()) {
        count += InSet(code, set) ? 1 : 0;
    }
    return count;
}

std::int64_t CountDigits(const QString& text)
{
    // A digit is one UTF-16 unit, never half of a surrogate pair.
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString FilterCharset(const QString& text, std::int64_t low, std::int64_t high)
{
    if (!HasSurrogate(text)) return KeptUnits(text, [&](char16_t c) { return InRange(c, low, high); });
    Codes kept;
    for (uint code : text.toUcs4()) {
        if (InRange(code, low, high)) {
            kept.append(code);
        }
    }
    return FromCodes(kept, 0, kept.size());
}

// Kept characters stay in the text's order with their repeats; charset only decides membership.
QString FilterCharset(const QString& text, const QString& charset)
{
    if (!HasSurrogate(text) && !HasSurrogate(charset))
        return KeptUnits(text, [&](char16_t c) { return charset.contains(QChar(c)); });
    const Codes set = charset.toUcs4();
    Codes kept;
    for (uint code : text.toUcs4()) {
        if (InSet(code, set)) {
            kept.append(code);
        }
    }
    return FromCodes(kept, 0, kept.size());
}

QString FilterDigits(const QString& text)
{
    if (!HasSurrogate(text)) return KeptUnits(text, [](char16_t c) { return c >= u'0' && c <= u'9'; });
    // Text with surrogates goes by code point, with the same ten digits as the set.
    return FilterCharset(text, kDigits);
}

// With an empty charset only an empty text passes.
bool IsCharsetSubset(const QString& text, const QString& charset)
{
    const Codes set = charset.toUcs4();
    for (uint code : text.toUcs4()) {
        if (!InSet(code, set)) {
            return false;
        }
    }
    return true;
}

bool IsDigits(const QString& text)
{
    // Units suffice here, because both halves of a surrogate pair lie above '9' and are refused.
    for (QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

std::int64_t StrCompSansEncoding(const QString& first, const QString& second, std::int64_t mode)
{
    if (mode == 0 || mode == 1) {
        const int r = QString::compare(first, second, mode == 0 ? Qt::CaseInsensitive : Qt::CaseSensitive);
        // QString::compare promises only the sign, so the result is reduced to -1, 0 or 1.
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    // UTF-8 bytes sort in code point order, which UTF-16 units do not: U+E000 comes before U+10000
    // here, but its unit is greater than the surrogate 0xD800 that starts the other.
    const QByteArray a = first.toUtf8();
    const QByteArray b = second.toUtf8();
    const int r = std::memcmp(a.constData(), b.constData(), std::size_t(std::min(a.size(), b.size())));
    if (r != 0) {
        return r < 0 ? -1 : 1;
    }
    // The common bytes are equal, so the shorter text sorts first: "ab" before "abc".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

QString StringCharRange(const std::optional<QStringConverter::Encoding>& encoding, std::int64_t first,
                        std::int64_t last)
{
    // Comes before the encoding test, so an empty range gives an empty text even without an
    // encoding.
    if (first > last) {
        return {};
    }
    if (!encoding) {
        throw Platform::NilObjectException(QStringLiteral("No text encoding given."));
    }
    // For Latin1 and System a code is one byte to decode; for the other encodings it is taken as a
    // Unicode code point.
    const bool unicode = *encoding != QStringConverter::Latin1 && *encoding != QStringConverter::System;
    QString result;
    for (std::int64_t code = std::max<std::int64_t>(first, 0); code <= last; ++code) {
        if (unicode) {
            // Stops at the last code point, so a very large last does not keep the loop running.
            if (code > 0x10FFFF) {
                break;
            }
            if (code >= 0xD800 && code <= 0xDFFF) {
                continue; // surrogates are no characters
            }
            const char32_t cp = char32_t(code);
            result += FromCodePoints(&cp, 1);
        } else {
            if (code > 0xFF) {
                break; // single-byte encodings end at 255
            }
            const char byte = char(code);
            // A new decoder for each byte keeps any state left by one code from affecting the
            // next.
            QStringDecoder decoder(*encoding);
            result += decoder.decode(QByteArrayView(&byte, 1));
        }
    }
    return result;
}

QString FitUTF8(const QString& text, qsizetype bytes)
{
    if (text.toUtf8().size() <= bytes) return text;
    QString fitted;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is measured and copied as one step, so the cut cannot fall between its
        // halves.
        const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString character = text.mid(i, length);
        const qsizetype size = character.toUtf8().size();
        // Stops at the first character that does not fit, even if a later one would, so the result
        // stays a start of the text. With 2 bytes, "aéb" gives "a", as é needs two more.
        if (used + size > bytes) break;
        fitted += character;
        used += size;
        i += length;
    }
    return fitted;
}

// Keeps the end of a long text: for length 3, "7" becomes "007" and "12345" becomes "345".
QString ZeroPadLeft(const QString& text, std::int64_t length)
{
    if (length <= 0) {
        return {};
    }
    const Codes codes = text.toUcs4();
    if (codes.size() >= length) {
        return FromCodes(codes, codes.size() - length, length);
    }
    return Zeros(length - codes.size()) + text;
}

// Keeps the start instead: for length 3, "7" becomes "700" and "12345" becomes "123".
QString ZeroPadRight(const QString& text, std::int64_t length)
{
    if (length <= 0) {
        return {};
    }
    // Length is counted in code points, so a surrogate pair takes one place, not two.
    const Codes codes = text.toUcs4();
    if (codes.size() >= length) {
        return FromCodes(codes, 0, length);
    }
    return text + Zeros(length - codes.size());
}

QString Zeros(std::int64_t count)
{
    return count > 0 ? QString(qsizetype(count), u'0') : QString();
}

QString FromCodePoints(const char32_t* codes, qsizetype count)
{
    QString text;
    // Only a first estimate: a code above 0xFFFF adds two units, and the string grows as needed.
    text.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const char32_t code = codes[i];
        // U+1F600, for example, becomes the pair 0xD83D 0xDE00.
        if (QChar::requiresSurrogates(code)) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(char16_t(code));
        }
    }
    return text;
}

} // namespace StringParsing
