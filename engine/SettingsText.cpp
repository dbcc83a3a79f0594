#include "engine/SettingsText.h"

#include "engine/ValueCalculations.h"

#include <QRegularExpression>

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

double LeadingNumber(const QString& text)
{
    // QString::toDouble reads the C locale whatever the user's locale.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const double value = m.captured(0).trimmed().toDouble(&ok);
    return ok ? value : 0;
}

std::int64_t LeadingInteger(const QString& text)
{
    return ValueCalculations::TruncatedInteger(LeadingNumber(text));
}

} // namespace SettingsText
