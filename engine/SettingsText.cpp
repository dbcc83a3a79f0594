#include "engine/SettingsText.h"

#include "engine/ValueCalculations.h"

#include <QStringView>

namespace SettingsText {

bool SameKey(const QString& key, const QString& expected)
{
    return key.compare(expected, Qt::CaseInsensitive) == 0;
}

bool IsYes(const QString& value)
{
    return SameKey(value, QStringLiteral("Yes"));
}

QString YesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString Fraction(double value, std::int64_t decimals)
{
    QString text = ValueCalculations::FormatPS(value, decimals);
    if (text.startsWith(QLatin1String("0."))) {
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1String("-0."))) {
        text.remove(1, 1);
    }
    return text;
}

QString Millimetres(double value)
{
    return ValueCalculations::FormatPS(value, 8) + QStringLiteral(" mm");
}

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The number at the beginning of text in C notation after ASCII blanks: a
// sign, digits with at most one point (at least one digit), and an exponent
// when it has digits; empty when there is none. It reads what
// ^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)? matches, without the blanks (a
// scan, so that reading settings compiles no regular expression). Like the
// expression, it reads nothing from a text that is not valid UTF-16.
QStringView NumberAtStart(QStringView text)
{
    if (!text.isValidUtf16()) return {};
    const qsizetype size = text.size();
    const auto digitAt = [&](qsizetype i) { return i < size && IsDigit(text[i]); };
    qsizetype i = 0;
    while (i < size && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    const qsizetype start = i;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (digitAt(i)) {
        while (digitAt(i)) ++i;
        if (i < size && text[i] == u'.') ++i;
    } else if (i < size && text[i] == u'.' && digitAt(i + 1)) {
        ++i;
    } else {
        return {};
    }
    while (digitAt(i)) ++i;
    if (i < size && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype exponent = i + 1;
        if (exponent < size && (text[exponent] == u'+' || text[exponent] == u'-')) ++exponent;
        if (digitAt(exponent)) {
            while (digitAt(exponent)) ++exponent;
            i = exponent;
        }
    }
    return text.sliced(start, i - start);
}

} // namespace

double LeadingNumber(const QString& text)
{
    // QString::toDouble reads the C locale whatever the user's locale.
    const QStringView number = NumberAtStart(text);
    if (number.isEmpty()) return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

std::int64_t LeadingInteger(const QString& text)
{
    return ValueCalculations::TruncatedInteger(LeadingNumber(text));
}

} // namespace SettingsText
