#pragma once
// What a symbol of a fixed count of digits carries of a typed text, and
// whether a value is its symbol's as written. The editors complete fewer
// digits with zeros and their check digit as the user types, so a typed text
// is carried when it holds digits, and the separators its field takes (which
// only the printed text keeps), with no more digits than the symbol has. A
// value as written (a batch row, a settings file's) is the symbol's only with
// all its digits, its check digit computed when it is left out or else its
// own.

#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "platform/MessageText.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>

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

// What a value of digits ending in a check digit takes, in words: "12
// digits, or 13 with its check digit".
inline QString CheckedTakes(qsizetype digits)
{
    return QStringLiteral("%1 digits, or %2 with its check digit").arg(digits - 1).arg(digits);
}

inline bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The fault of a value of too few or too many digits, or of other
// characters: "\"590123\" has 6 digits". shown is the value as the message
// quotes it, where that is not value itself (an ISMN's digits after its "M").
inline QString CountFault(QStringView value, QStringView shown = {})
{
    const QString quoted = Platform::QuotedInMessage(shown.isNull() ? value : shown);
    if (!std::all_of(value.begin(), value.end(), IsDigit)) {
        return QStringLiteral("%1 holds other characters than digits").arg(quoted);
    }
    if (value.isEmpty()) return QStringLiteral("%1 has no digits").arg(quoted);
    return QStringLiteral("%1 has %2 digit%3").arg(quoted).arg(value.size()).arg(value.size() == 1 ? "" : "s");
}

// The fault of a value whose last character is not the check character its
// digits give: "\"5901234123458\" ends in 8, but its check digit should be 7".
inline QString CheckFault(QStringView value, QChar should, QStringView shown = {})
{
    const QChar last = value.back();
    const QString ends = IsDigit(last) ? QString(last) : Platform::CharacterInMessage(last.unicode());
    return QStringLiteral("%1 ends in %2, but its check digit should be %3")
        .arg(Platform::QuotedInMessage(shown.isNull() ? value : shown), ends, QString(should));
}

// Whether the value is of digits - 1 or digits characters, digits but for
// the last: the form CheckedFault and CheckedHolds judge the check of.
inline bool CheckedShape(QStringView value, qsizetype digits)
{
    const QStringView body = value.first(std::min(value.size(), digits - 1));
    return std::all_of(body.begin(), body.end(), IsDigit) && (value.size() == digits - 1 || value.size() == digits);
}

// Why a value is not one of `digits` characters, digits but for the last,
// which is the check character check(the others) gives: nullopt for
// digits - 1 digits (the check character is computed) and for digits - 1
// digits and their own check character; else the fault, which follows
// "<symbol> takes <what>: " and quotes shown, or value without it. check is
// asked only of digits - 1 digits.
template <class Check>
std::optional<QString> CheckedFault(QStringView value, qsizetype digits, Check check, QStringView shown = {})
{
    if (!CheckedShape(value, digits)) return CountFault(value, shown);
    if (value.size() == digits - 1) return std::nullopt;
    const QChar should = check(value.first(digits - 1));
    if (value.back() == should) return std::nullopt;
    return CheckFault(value, should, shown);
}

// Whether CheckedFault finds no fault, asked without its words.
template <class Check>
bool CheckedHolds(QStringView value, qsizetype digits, Check check)
{
    return CheckedShape(value, digits) &&
           (value.size() == digits - 1 || value.back() == check(value.first(digits - 1)));
}

inline bool IsX(QChar c)
{
    return c == u'X' || c == u'x';
}

// CheckedFault of a value whose check character may be X, in either case
// (ISBN-10, ISSN), quoted as written. An X is only the check character: one
// elsewhere is named by its place ("\"12X4567\" has an X at place 3: X is
// only the check digit, at place 8"), and a value going on after its X is
// counted in characters.
template <class Check>
std::optional<QString> CheckedXFault(QStringView value, qsizetype digits, Check check)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (!IsX(value[i]) || i == digits - 1) continue;
        return QStringLiteral("%1 has an X at place %2: X is only the check digit, at place %3")
            .arg(Platform::QuotedInMessage(value))
            .arg(i + 1)
            .arg(digits);
    }
    if (value.size() > digits && IsX(value[digits - 1])) {
        return QStringLiteral("%1 has %2 characters").arg(Platform::QuotedInMessage(value)).arg(value.size());
    }
    QString upper = value.toString();
    upper.replace(u'x', u'X');
    if (!CheckedFault(upper, digits, check)) return std::nullopt;
    return CheckedFault(value, digits, check);
}

// The add-on of the EAN/UPC family and of the book symbols (an ISSN's
// issue): none, or 2 or 5 digits, carried as written. What it takes, in
// words, and why a text is not one ("\"123\" has 3 digits"), nullopt when it
// is. The encoders keep only such an add-on; the batch rows and the render
// tool refuse any other.
inline QString AddOnTakes()
{
    return QStringLiteral("2 or 5 digits");
}
inline std::optional<QString> AddOnFault(QStringView addOn)
{
    if (addOn.isEmpty()) return std::nullopt;
    if ((addOn.size() == 2 || addOn.size() == 5) && std::all_of(addOn.begin(), addOn.end(), IsDigit)) {
        return std::nullopt;
    }
    return CountFault(addOn);
}

// A value of digits - 1 digits, digits only, completed with the check
// character check(value) gives; nullopt for any other text (it has its
// check character already, or is not such a value).
template <class Check>
std::optional<QString> WithCheck(QStringView value, qsizetype digits, Check check)
{
    if (value.size() != digits - 1 || !std::all_of(value.begin(), value.end(), IsDigit)) return std::nullopt;
    return value.toString() + check(value);
}

// The GS1 modulo-10 check digit of digits (each 0 to 9), as a character.
inline QChar GS1Check(QStringView digits)
{
    return QChar(u'0' + int(ValueCalculations::GS1CheckDigit(digits.toString())));
}

// CheckedFault of a value ending in its GS1 check digit (EAN/UPC, GTIN-14,
// SSCC-18).
inline std::optional<QString> GS1Fault(QStringView value, qsizetype digits)
{
    return CheckedFault(value, digits, GS1Check);
}

// WithCheck of a value ending in its GS1 check digit.
inline std::optional<QString> WithGS1Check(QStringView value, qsizetype digits)
{
    return WithCheck(value, digits, GS1Check);
}

// A typed text of fewer digits than digits, completed as the editors complete
// it: zeros to its last place but one, then its check digit.
inline QString Completed(const QString& text, qsizetype digits)
{
    const QString body = StringParsing::ZeroPadRight(text, digits - 1);
    return body + QString::number(ValueCalculations::GS1CheckDigit(body));
}

// The value a typed text of a symbol of digits ending in its GS1 check digit
// gives, as its editor's field completes it: its first digits - 1 digits,
// zeros after them up to digits - 1, then their check digit; nullopt for a
// text Carries refuses or one of all its digits ending in another check
// digit than their own.
inline std::optional<QString> CompletedGS1(QStringView text, qsizetype digits, QStringView separators = {})
{
    if (!Carries(text, digits, separators)) return std::nullopt;
    QString body;
    for (const QChar c : text) {
        if (IsDigit(c)) body += c;
    }
    if (body.size() == digits && !CheckedHolds(body, digits, GS1Check)) return std::nullopt;
    body.truncate(digits - 1);
    return Completed(body, digits);
}

// GS1Fault of a value its symbol's field completes: fewer than digits - 1
// digits (one or more) are taken, as CompletedGS1 completes them.
inline std::optional<QString> CompletedGS1Fault(QStringView value, qsizetype digits)
{
    if (!value.isEmpty() && value.size() < digits - 1 && std::all_of(value.begin(), value.end(), IsDigit)) {
        return std::nullopt;
    }
    return GS1Fault(value, digits);
}

// A written value of fewer than digits - 1 digits completed as its field
// completes them (CompletedGS1); any other text as it is.
inline QString CompletedGS1Value(const QString& value, qsizetype digits)
{
    if (CompletedGS1Fault(value, digits) || value.size() >= digits - 1) return value;
    return CompletedGS1(value, digits).value_or(value);
}

// Why a value is not the one the typed text kept beside it under key gives
// (gives: nullopt for none), in the words of every reader; nullopt when it is.
inline std::optional<SettingsText::EntryFault> TypedTextFault(QStringView value, const QString& key, QStringView typed,
                                                              const std::optional<QString>& gives)
{
    if (gives && *gives == value) return std::nullopt;
    const QString given = gives ? Platform::QuotedInMessage(*gives) : QStringLiteral("no value");
    return SettingsText::EntryFault{
        QStringLiteral("%1 is not what its \"%2\" %3 gives: %4")
            .arg(Platform::QuotedInMessage(value), key, Platform::QuotedInMessage(typed), given),
        {key}};
}

} // namespace DigitValues
