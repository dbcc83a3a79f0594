/*
 * Formats numbers by a pattern and reads them back from text, without consulting the locale.
 * Format picks a section by the value's sign, finds the span of placeholders in it, and copies the
 * rest around the digits FormatField makes from the magnitude. The sign is handled only in Format,
 * so FormatField expects a value that is not negative. Val is independent of both and scans
 * forward once, handing the accepted stretch to Qt.
 */
#include "platform/Numbers.h"

#include <QStringList>
#include <cmath>

namespace Platform {

namespace {

bool IsPlaceholder(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// Splits at each semicolon that no backslash precedes. Escapes are copied with their backslash,
// because Format must still tell a literal character from a placeholder. The list always has at
// least one entry, even for an empty pattern.
QStringList Sections(const QString& pattern)
{
    QStringList sections;
    QString current;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1Char('\\') && i + 1 < pattern.size()) {
            current += pattern[i];
            current += pattern[++i];
        } else if (pattern[i] == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += pattern[i];
        }
    }
    sections << current;
    return sections;
}

// The digits of magnitude by the number field of a section.
QString FormatField(double magnitude, const QString& field)
{
    const int point = static_cast<int>(field.indexOf(QLatin1Char('.')));
    const QString intPattern = point < 0 ? field : field.left(point);
    const QString fracPattern = point < 0 ? QString() : field.mid(point + 1);
    int fracPlaces = 0;
    int requiredFrac = 0;
    for (int i = 0; i < fracPattern.size(); ++i) {
        if (fracPattern[i] == QLatin1Char('#') || fracPattern[i] == QLatin1Char('0')) {
            ++fracPlaces;
            if (fracPattern[i] == QLatin1Char('0')) {
                // The last "0" decides: in "0.0##" one place is required and three are possible,
                // so 0.66 becomes "0.660" and is trimmed to "0.66".
                requiredFrac = fracPlaces;
            }
        }
    }
    const int requiredInt = static_cast<int>(intPattern.count(QLatin1Char('0')));
    const bool grouping = intPattern.contains(QLatin1Char(','));

    // Rounding happens here, before the digits are split, so a carry reaches the integer part:
    // 9.996 at two places gives "10.00".
    const QString digits = QString::number(magnitude, 'f', fracPlaces);
    const int dot = static_cast<int>(digits.indexOf(QLatin1Char('.')));
    QString intDigits = dot < 0 ? digits : digits.left(dot);
    QString fracDigits = dot < 0 ? QString() : digits.mid(dot + 1);

    // A lone zero is dropped so that "#" shows nothing for it; the padding below puts it back
    // where the pattern has a "0".
    if (intDigits == QLatin1String("0")) {
        intDigits.clear();
    }
    while (intDigits.size() < requiredInt) {
        intDigits.prepend(QLatin1Char('0'));
    }
    if (grouping) {
        // Working from the right leaves the positions still to come unchanged: "1234567" takes a
        // comma at 4, then at 1, giving "1,234,567". Padding zeros are grouped too, as they are
        // already in place.
        for (int i = static_cast<int>(intDigits.size()) - 3; i > 0; i -= 3) {
            intDigits.insert(i, QLatin1Char(','));
        }
    }
    while (fracDigits.size() > requiredFrac && fracDigits.endsWith(QLatin1Char('0'))) {
        fracDigits.chop(1);
    }
    return point < 0 ? intDigits : intDigits + QLatin1Char('.') + fracDigits;
}

} // namespace

QString Format(double value, const QString& pattern)
{
    const QStringList sections = Sections(pattern);
    QString section = sections.value(0);
    bool negativeSection = false;
    if (value < 0 && sections.size() > 1) {
        section = sections[1];
        negativeSection = true;
    } else if (value == 0 && sections.size() > 2) {
        section = sections[2];
    }

    double magnitude = std::fabs(value);
    if (section.contains(QLatin1Char('%'))) {
        magnitude *= 100;
    }
    // The number field runs from the first placeholder to the last. Escaped characters are
    // skipped, so a literal "0" or "-" neither widens the field nor counts as a sign.
    int first = -1;
    int last = -1;
    bool hasSign = false;
    for (int i = 0; i < section.size(); ++i) {
        if (section[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (IsPlaceholder(section[i])) {
            if (first < 0) {
                first = i;
            }
            last = i;
        } else if (section[i] == QLatin1Char('-') || section[i] == QLatin1Char('+')) {
            hasSign = true;
        }
    }
    // A section of its own for negative values carries its own marking, so no minus is added
    // there.
    const bool negative = value < 0 && !negativeSection;

    QString out;
    if (negative && !hasSign) {
        out += QLatin1Char('-');
    }
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (i == first) {
            // The whole field is consumed in one step; without a placeholder first stays -1 and no
            // digits are written.
            out += FormatField(magnitude, section.mid(first, last - first + 1));
            i = last;
        } else if (c == QLatin1Char('\\') && i + 1 < section.size()) {
            out += section[++i];
        } else if (c == QLatin1Char('-')) {
            if (negative) {
                out += QLatin1Char('-');
            }
        } else if (c == QLatin1Char('+')) {
            out += negative ? QLatin1Char('-') : QLatin1Char('+');
        } else {
            out += c;
        }
    }
    return out;
}

double Val(const QString& text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) {
        ++i;
    }
    if (i + 1 < n && text[i] == QLatin1Char('&')) {
        const QChar kind = text[i + 1].toLower();
        int base = 0;
        if (kind == QLatin1Char('h')) {
            base = 16;
        } else if (kind == QLatin1Char('o')) {
            base = 8;
        } else if (kind == QLatin1Char('b')) {
            base = 2;
        }
        if (base != 0) {
            double result = 0;
            for (i += 2; i < n; ++i) {
                bool ok = false;
                const int digit = QString(text[i]).toInt(&ok, base);
                if (!ok) {
                    break;
                }
                // Summing in a double lets long digit runs lose precision instead of overflowing
                // an integer. "&hFF" gives 15 * 16 + 15 = 255, and a prefix with no digit after it
                // gives 0.
                result = result * base + digit;
            }
            return result;
        }
    }
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        ++i;
    }
    int mantissaDigits = 0;
    // isDigit also accepts digits of other scripts, hence the ASCII limit.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++mantissaDigits;
        }
    }
    // A sign or point alone is no number, while "5." and ".5" both pass with one digit counted.
    if (mantissaDigits == 0) {
        return 0;
    }
    int end = i;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
            ++j;
        }
        const int digitsStart = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
        }
        // The exponent counts only once a digit follows it, so "2em" reads as 2 and "2e3m" as
        // 2000.
        if (j > digitsStart) {
            end = j;
        }
    }
    bool ok = false;
    const double result = text.mid(start, end - start).toDouble(&ok);
    // A number too large for a double fails the conversion and gives 0, not infinity.
    return ok ? result : 0;
}

} // namespace Platform
