#pragma once
// What a symbol of a fixed count of digits carries of a typed text. The
// editors complete fewer digits with zeros and their check digit, so a text
// is carried when it holds digits, and the separators its field takes (which
// only the printed text keeps), with no more digits than the symbol has.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace DigitValues {

// Whether text holds only digits and the separators given, at most digits of
// them; digits among the separators are counted as digits all the same.
inline bool Carries(QStringView text, qsizetype digits, QStringView separators = {})
{
    qsizetype count = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            if (++count > digits) return false;
        } else if (!separators.contains(c)) {
            return false;
        }
    }
    return true;
}

// What Carries takes, in words: "digits only, at most 13 of them"; with
// spaces or hyphens as separators, "digits and spaces only, at most 14
// digits", "digits, spaces and hyphens only, at most 12 digits".
inline QString Takes(qsizetype digits, QStringView separators = {})
{
    QStringList kinds{QStringLiteral("digits")};
    if (separators.contains(u' ')) kinds << QStringLiteral("spaces");
    if (separators.contains(u'-')) kinds << QStringLiteral("hyphens");
    if (kinds.size() == 1) return QStringLiteral("digits only, at most %1 of them").arg(digits);
    const QString last = kinds.takeLast();
    return QStringLiteral("%1 and %2 only, at most %3 digits").arg(kinds.join(QStringLiteral(", ")), last).arg(digits);
}

} // namespace DigitValues
