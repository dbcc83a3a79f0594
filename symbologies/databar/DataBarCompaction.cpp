/*
 * Packs text into a string of bits with three modes of growing character range and cost, switching
 * by latches, and completes it with pad bits. EncodeCompactionField drops what no mode can write,
 * runs the mode loop and then pads; Padding also steers the form of a last single digit.
 * LeastHalfBits searches over paths through the same modes for the lowest cost instead of
 * following one path. Its costs repeat the code lengths of the encoder, so a change to the bit
 * forms or latches of one has to be made in the other.
 */
#include "symbologies/databar/DataBarCompaction.h"

#include "engine/StringParsing.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace DataBar {

namespace {

// FNC1 travels in the data as the character with code 0 and passes IsNumeric, so all three modes
// accept it.
constexpr char16_t kFnc1 = 0;

enum class Mode { Numeric, Alphanumeric, Iso646 };

// QChar::isDigit would also take digits of other scripts, which the arithmetic on ASCII codes
// further down cannot handle.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsNumeric(QChar c)
{
    return c.unicode() == kFnc1 || IsDigit(c);
}

bool IsAlphanumeric(QChar c)
{
    return IsNumeric(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || QStringView(u"*,-./").contains(c);
}

// The characters that only the ISO 646 mode can write; while one of them is near, leaving that
// mode does not pay.
bool IsIso646Only(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || QStringView(u"!\"%&'()+:;<=>?_ ").contains(c);
}

bool IsIso646(QChar c)
{
    return IsAlphanumeric(c) || IsIso646Only(c);
}

// value in base 2, left-padded with "0" to width; a longer form keeps its low bits.
QString Bits(std::int64_t value, std::int64_t width)
{
    return StringParsing::ZeroPadLeft(QString::number(static_cast<qulonglong>(value), 2), width);
}

// FNC1 counts as 10, which makes a numeric pair a two-digit number in base 11.
std::int64_t NumericValue(QChar c)
{
    return c.unicode() == kFnc1 ? 10 : c.unicode() - '0';
}

// Offsets turn the code into its bits: "0" is 48 - 43 = 5, written 00101, and "A" is 65 - 33 = 32,
// written 100000. FNC1 must be handled before the call, as it would end in the default case.
QString AlphanumericBits(QChar c)
{
    const char16_t u = c.unicode();
    if (IsDigit(c)) return Bits(u - 43, 5);
    if (u >= 'A' && u <= 'Z') return Bits(u - 33, 6);
    switch (u) {
    case '*': return QStringLiteral("111010");
    case ',': return QStringLiteral("111011");
    case '-': return QStringLiteral("111100");
    case '.': return QStringLiteral("111101");
    default: return QStringLiteral("111110"); // '/'
    }
}

// Digits keep the 5-bit form of the alphanumeric mode. "A" is 65 - 1 = 64 and "a" is 97 - 7 = 90,
// both in 7 bits; punctuation takes 8, such as "%" with 37 + 197 = 234, written 11101010. As
// above, FNC1 must not get here.
QString Iso646Bits(QChar c)
{
    const char16_t u = c.unicode();
    if (IsDigit(c)) return Bits(u - 43, 5);
    if (u >= 'A' && u <= 'Z') return Bits(u - 1, 7);
    if (u >= 'a' && u <= 'z') return Bits(u - 7, 7);
    if (u >= 37 && u <= 47) return Bits(u + 197, 8);
    if (u >= 58 && u <= 63) return Bits(u + 187, 8);
    switch (u) {
    case '!': return QStringLiteral("11101000");
    case '"': return QStringLiteral("11101001");
    case '_': return QStringLiteral("11111011");
    default: return QStringLiteral("11111100"); // space
    }
}

bool AllNumeric(QStringView text)
{
    for (QChar c : text) {
        if (!IsNumeric(c)) return false;
    }
    return true;
}

bool AnyIso646Only(QStringView text)
{
    for (QChar c : text) {
        if (IsIso646Only(c)) return true;
    }
    return false;
}

} // namespace

// Starts in the numeric mode. Each turn of the loop either writes one or two characters or changes
// the mode, and looks ahead in rest to choose.
QString EncodeCompactionField(const QString& data, std::int64_t bitsBefore, std::int64_t segmentsPerRow)
{
    // No character takes less than 3.5 bits (two digits in 7), so no more than
    // this many can fit; the rest is never looked at.
    const qsizetype most = static_cast<qsizetype>(std::max<std::int64_t>(0, kMaxSymbolBits - bitsBefore) / 3 + 2);
    QString text;
    for (QChar c : data) {
        if (text.size() > most) break;
        // Characters outside the ISO 646 set are left out without notice, so a caller that must
        // not lose any has to check the data beforehand.
        if (IsIso646(c)) text.append(c);
    }
    QStringView rest(text);
    QString bits;
    Mode mode = Mode::Numeric;
    const auto take = [&rest](qsizetype n) { rest = rest.mid(n); };

    // Overflow is tested before each step, so a field that is too long ends just above
    // kMaxSymbolBits in total, and the length shows that it did not fit.
    while (!rest.isEmpty() && bitsBefore + bits.size() <= kMaxSymbolBits) {
        switch (mode) {
        case Mode::Numeric:
            // The numeric mode writes pairs, so both of the next two characters must be numeric;
            // otherwise the latch 0000 leads to the alphanumeric mode.
            if (rest.size() >= 2 && !(IsNumeric(rest[0]) && IsNumeric(rest[1]))) {
                bits += QLatin1String("0000");
                // A lone FNC1 at the end has no numeric form of its own and is written in the
                // alphanumeric mode.
                mode = Mode::Alphanumeric;
            } else if (rest.size() == 1 && !IsDigit(rest[0])) {
                bits += QLatin1String("0000");
                mode = Mode::Alphanumeric;
            } else if (rest.size() == 1) {
                const std::int64_t digit = NumericValue(rest[0]);
                // The space left decides the form of a last digit. With 4 to 6 bits to fill, "7"
                // becomes 7 + 1 = 8 in four bits, 1000. Otherwise it is paired with an FNC1: 11 *
                // 7 + 10 + 8 = 95 in seven bits, 1011111.
                const std::int64_t p = Padding(bitsBefore + bits.size(), segmentsPerRow);
                bits += (p >= 4 && p <= 6) ? Bits(digit + 1, 4) : Bits(11 * digit + 18, 7);
                take(1);
            } else {
                // The pair "12" gives 11 * 1 + 2 + 8 = 21, written 0010101. Adding 8 keeps the
                // first four bits from being 0000, which is the latch.
                bits += Bits(11 * NumericValue(rest[0]) + NumericValue(rest[1]) + 8, 7);
                take(2);
            }
            break;
        case Mode::Alphanumeric:
            // FNC1 itself returns the field to the numeric mode, so no separate latch is written.
            if (rest[0].unicode() == kFnc1) {
                bits += QLatin1String("01111");
                take(1);
                mode = Mode::Numeric;
            } else if (!IsAlphanumeric(rest[0])) {
                bits += QLatin1String("00100");
                mode = Mode::Iso646;
            } else if ((rest.size() >= 6 && AllNumeric(rest.left(6))) || (rest.size() >= 4 && AllNumeric(rest))) {
                bits += QLatin1String("000");
                mode = Mode::Numeric;
            } else {
                bits += AlphanumericBits(rest[0]);
                take(1);
            }
            break;
        case Mode::Iso646: {
            // Looks at the next ten characters, or at what is left of them; a single ISO 646
            // character among them rules out both latches.
            const bool latches = !AnyIso646Only(rest.left(10));
            if (rest[0].unicode() == kFnc1) {
                bits += QLatin1String("01111");
                take(1);
                mode = Mode::Numeric;
            } else if (latches && rest.size() >= 4 && AllNumeric(rest.left(4))) {
                // A latch is taken only where the characters after it pay it
                // back: four digits for the numeric one, five characters for
                // the alphanumeric one; a shorter tail stays in this mode.
                bits += QLatin1String("000");
                mode = Mode::Numeric;
            } else if (latches && rest.size() >= 5) {
                bits += QLatin1String("00100");
                mode = Mode::Alphanumeric;
            } else {
                bits += Iso646Bits(rest[0]);
                take(1);
            }
            break;
        }
        }
    }

    // Padding depends on the mode the data ended in. The numeric mode first needs up to four
    // zeros, its latch, before the repeated 00100 pattern; a pad of 7 bits there is 0000 followed
    // by 001.
    std::int64_t pad = Padding(bitsBefore + bits.size(), segmentsPerRow);
    if (mode == Mode::Numeric) {
        const std::int64_t zeros = std::min<std::int64_t>(4, pad);
        bits += StringParsing::Zeros(zeros);
        pad -= zeros;
    }
    for (std::int64_t i = 1; i <= pad; ++i) {
        // Sets the third bit of each group of five, which spells 00100 and cuts the last group
        // where the pad ends.
        bits += (i % 5 == 3) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return bits;
}

// least[p][mode] is the lowest cost at which the first p characters are written and the field
// stands in that mode. Half bits keep the numbers whole: a numeric pair takes 7 bits, so one
// character of it costs 7 halves. "123" begun in numeric costs 7 + 14 = 21. Without a start mode
// the result stays at kNone.
std::int64_t LeastHalfBits(const QString& data, int startModes)
{
    QString text;
    for (QChar c : data) {
        if (IsIso646(c)) text.append(c);
    }
    // A quarter of the largest value leaves room to add costs to an unreachable state without
    // overflow.
    constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max() / 4;
    enum { N, A, I };
    const auto size = static_cast<std::size_t>(text.size());
    std::vector<std::array<std::int64_t, 3>> least(size + 1, {kNone, kNone, kNone});
    least[0] = {startModes & kStartsNumeric ? 0 : kNone, startModes & kStartsAlphanumeric ? 0 : kNone,
                startModes & kStartsIso646 ? 0 : kNone};
    const auto reach = [&](std::size_t at, int mode, std::int64_t cost) {
        least[at][std::size_t(mode)] = std::min(least[at][std::size_t(mode)], cost);
    };
    // Steps lead one or two characters forward, so a row is final, apart from its latches, when
    // the loop comes to it.
    for (std::size_t p = 0; p <= size; ++p) {
        // The latches, in half bits: numeric to alphanumeric 8, alphanumeric
        // to ISO 646 and back 10, either of them to numeric 6; twice round,
        // as ISO 646 is reached from numeric through alphanumeric.
        auto& here = least[p];
        for (int round = 0; round < 2; ++round) {
            here[A] = std::min({here[A], here[N] + 8, here[I] + 10});
            here[I] = std::min(here[I], here[A] + 10);
            here[N] = std::min({here[N], here[A] + 6, here[I] + 6});
        }
        if (p == size) break;
        const QChar c = text[qsizetype(p)];
        const bool fnc1 = c.unicode() == kFnc1;
        if (here[N] < kNone && IsNumeric(c)) {
            if (p + 1 < size && IsNumeric(text[qsizetype(p) + 1])) reach(p + 2, N, here[N] + 14);
            // A single numeric character is allowed at the ends only, where a neighbour outside
            // the part may be its partner; inside the part it has to be paired.
            if (p == 0 || p + 1 == size) reach(p + 1, N, here[N] + 7);
        }
        if (here[A] < kNone && IsAlphanumeric(c)) {
            const std::int64_t cost = IsNumeric(c) ? 10 : 12;
            reach(p + 1, fnc1 ? N : A, here[A] + cost);
        }
        // No character test is needed, since the filter above kept only what this mode can write.
        if (here[I] < kNone) {
            const char16_t u = c.unicode();
            const std::int64_t cost = IsNumeric(c) ? 10 : (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ? 14 : 16;
            reach(p + 1, fnc1 ? N : I, here[I] + cost);
        }
    }
    return std::min({least[size][N], least[size][A], least[size][I]});
}

// Counts the bits missing to a whole number of 12-bit characters, with 36 as the least total. 30
// bits need 6 more and 10 bits need 26; 48 bits need none in a single row.
std::int64_t Padding(std::int64_t bitsUsed, std::int64_t segmentsPerRow)
{
    // Three data characters at least, then whole characters.
    std::int64_t pad = bitsUsed <= 24 ? 36 - bitsUsed : (12 - bitsUsed % 12) % 12;
    // The last stacked row holds two symbol characters at least; the check
    // character comes before the data characters.
    const std::int64_t symbols = (bitsUsed + pad) / 12 + 1;
    // 48 bits make four data characters and the check character, five in all; in rows of four the
    // fifth would stand alone, so 12 more bits are added. With one segment per row the remainder
    // is 0 and nothing is added.
    if (segmentsPerRow > 0 && symbols % segmentsPerRow == 1) {
        pad += 12;
    }
    return pad;
}

// A short last group still fills bitWidth bits: "12345" in groups of 3 and 10 bits gives 123 as
// 0001111011 and 45 as 0000101101.
QString DigitsToBin(const QString& digits, std::int64_t groupLength, std::int64_t bitWidth)
{
    QString bits;
    // A group length below 1 would keep the loop from moving forward.
    if (groupLength < 1) {
        return bits;
    }
    for (qsizetype start = 0; start <= digits.size() - 1; start += static_cast<qsizetype>(groupLength)) {
        const QString group = digits.mid(start, static_cast<qsizetype>(groupLength));
        bits += Bits(group.toLongLong(), bitWidth);
    }
    return bits;
}

// Empty text passes, as there is no character to refuse.
bool CharsInSet(const QString& set, const QString& text)
{
    for (QChar c : text) {
        if (!set.contains(c, Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}

} // namespace DataBar
