/*
 * Completes typed digits to a fixed-length GS1 number and decides why a field's text or a batch
 * row is refused. RowText strips a leading "(01)" for the row functions and Refusal; Value,
 * DisplayValue, WholeFault and TextRefusal take their text as given, so an identifier left in it
 * would count as two digits of data. Nothing is kept between calls: a refusal travels as optional
 * words, which Require turns into an exception.
 */
#include "editor/panel/GS1DigitsField.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/BatchRows.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "symbologies/common/DigitValues.h"

namespace EditorPanel::GS1Digits {

// With length 14, "123" becomes "1230000000000" and then check digit 6 (1*3 + 2*1 + 3*3 = 14, and
// 6 more make 20).
QString Value(const QString& text, int length)
{
    // The encoders' own completion, of the digits before a check digit.
    const QString digits = StringParsing::FilterDigits(text).left(length - 1);
    return DigitValues::CompletedGS1(digits, length).value_or(QString());
}

std::optional<QString> WholeFault(const QString& text, int length)
{
    return WholeValue::FaultOf(StringParsing::FilterDigits(text), length,
                               [length](QStringView digits) { return DigitValues::GS1Fault(digits, length); });
}

std::function<void(const BarcodeSettings& settings, const Values& values)> WrittenWhole(const QString& field,
                                                                                        int length,
                                                                                        const QString& typedKey)
{
    return WholeValue::ShowWritten(
        field, [length, typedKey](const QString& written, const BarcodeSettings& settings) -> std::optional<QString> {
            if (!typedKey.isEmpty() && !DocumentVerdict::Reading(settings, typedKey).isEmpty()) return std::nullopt;
            // A value with any other character, or one whose check digit is right, is not
            // overridden here.
            if (!StringParsing::IsDigits(written) || !WholeFault(written, length)) return std::nullopt;
            return written;
        });
}

QString DisplayValue(const QString& text, int length)
{
    QString shown;
    int taken = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            // Spaces do not count towards the digits and are kept even after the last digit taken;
            // a typed check digit is skipped, since taken has then reached length - 1.
            shown += c;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && taken < length - 1) {
            shown += c;
            ++taken;
        }
    }
    // "12 3" at length 14 has three digits taken, so ten zeros follow and then Value's check digit
    // 6.
    return shown + StringParsing::Zeros(length - 1 - taken) + Value(text, length).right(1);
}

QString RowText(const QString& row)
{
    QString rest = row.trimmed();
    // The second trim drops blanks between the identifier and the number.
    if (rest.startsWith(QLatin1String(GTINIdentifier))) rest = rest.mid(4).trimmed();
    return rest;
}

std::optional<QString> TextRefusal(const QString& symbology, QStringView text, int length, QStringView separators)
{
    // Characters and digit count are tested first, on the unfiltered text: WholeFault looks at the
    // digits alone and would overlook a stray letter.
    if (!DigitValues::Carries(text, length, separators)) {
        return QStringLiteral("%1 takes %2.").arg(symbology, DigitValues::Takes(length, separators));
    }
    return BatchRows::TakenRefusal(symbology, WholeFault(text.toString(), length),
                                   [length] { return DigitValues::CheckedTakes(length); });
}

std::optional<QString> Refusal(const QString& symbology, const QString& text, int length, QStringView separators)
{
    return TextRefusal(symbology, RowText(text), length, separators);
}

void Require(const QString& symbology, const QString& row, int length, QStringView separators)
{
    if (const std::optional<QString> refusal = Refusal(symbology, row, length, separators))
        throw Platform::InvalidArgumentException(*refusal);
}

QString RowDigits(const QString& row)
{
    return StringParsing::FilterDigits(RowText(row));
}

QString RequireRow(const QString& symbology, const QString& row, int length, QStringView separators)
{
    const QString text = RowText(row);
    BatchRows::RequireDigits(symbology, text, length, separators);
    return StringParsing::FilterDigits(text);
}

std::optional<QString> RowWithCheck(const QString& row, int length, QStringView separators)
{
    const QString text = RowText(row);
    if (!DigitValues::Carries(text, length, separators)) return std::nullopt;
    const QString number = StringParsing::FilterDigits(text);
    // The untouched row goes along with the bare number, so that the digit is computed without the
    // identifier while the row keeps it.
    return BatchRows::CheckedAsWritten(row, number, DigitValues::WithGS1Check(number, length));
}

void RequireWhole(const QString& symbology, QStringView digits, int length)
{
    BatchRows::RequireTaken(symbology, DigitValues::GS1Fault(digits, length),
                            [length] { return DigitValues::CheckedTakes(length); });
}

} // namespace EditorPanel::GS1Digits
