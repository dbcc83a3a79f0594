/*
 * Completes batch values with their GS1 check digits, in place. CheckDigitsCompute asks the
 * caller's rule first, sends values that begin with "(" through AddElementStringCheckDigit, and
 * appends a modulo-10 digit to the rest when there is no rule. The element string path fails by
 * exception, which the loop turns into a count and the index of the first failure, so one bad
 * value never stops the others. CheckDigitsLeftText then words that outcome from the count and the
 * first entry left.
 */
#include "batch/CheckDigits.h"

#include "engine/ValueCalculations.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/GS1ElementStringValidator.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"

namespace BarcodeVantrel {

namespace {

using Validator = Zephral::GS1ElementStringValidator;

[[noreturn]] void Fail()
{
    throw Platform::InvalidArgumentException(QStringLiteral("Could not add check digit to element string."));
}

// ASCII digits alone pass: QChar::isDigit would also take the digits of other scripts. Empty text
// fails.
bool IsDigits(const QString& text)
{
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

// The digit as text, or a failure when it is no digit.
QString Digit(std::int64_t d)
{
    if (d < 0 || d > 9) Fail();
    return QString::number(d);
}

} // namespace

// Rebuilds the string from its parsed elements instead of editing it. One element that cannot be
// completed fails the whole string, so no half-completed text reaches the caller. With a minimum
// length of 14 for (01), "(01)0950600013435" becomes "(01)09506000134352".
QString AddElementStringCheckDigit(const QString& value)
{
    if (value.isEmpty()) Fail();
    try {
        const Validator::Validators elements = Validator::ValidateFormattedString(value);
        if (elements.empty()) Fail();
        QString result;
        for (const auto& element : elements) {
            if (!element || element->ApplicationIdentifier().isEmpty() || element->DataField().isEmpty()) Fail();
            const QString& ai = element->ApplicationIdentifier();
            const QString& data = element->DataField();
            result += u'(' + ai + u')';
            if (!element->HasError()) {
                result += data;
                continue;
            }
            if (!IsDigits(data)) Fail();
            switch (element->ValidationError()) {
            case Validator::ValidationErrors::IncorrectCheckDigit: {
                // The last digit is dropped before computing, as the digit covers just the data
                // before it: 09506000134357 is cut to 0950600013435, which gives 2.
                const QString body = data.chopped(1);
                result += body + Digit(ValueCalculations::GS1CheckDigit(body));
                break;
            }
            case Validator::ValidationErrors::DataFieldTooShort: {
                const std::int64_t minimum = Zephral::ApplicationIdentifierMetadata::DataMinimumLength(ai);
                // Exactly one character may be missing. With a minimum of 14, 13 digits are
                // completed, while 12 are refused, since one more digit would still leave them
                // short.
                if (data.size() < 1 || minimum - data.size() != 1) Fail();
                result += data + Digit(ValueCalculations::GS1CheckDigit(data));
                break;
            }
            default: Fail();
            }
        }
        return result;
    } catch (const Platform::InvalidArgumentException&) {
        throw;
    } catch (const std::exception&) {
        // Other failures are changed to the one exception type that CheckDigitsCompute catches for
        // each value.
        Fail();
    }
}

void CheckDigitsCompute(QStringList& values, bool elementStrings, std::int64_t& failures,
                        const EditorBatch::CheckDigitRule& rule, qsizetype* firstFailure)
{
    const auto fail = [&](qsizetype index) {
        // The index is stored when the count was 0 before this failure, so failures must come in
        // as 0 for firstFailure to be set.
        if (failures++ == 0 && firstFailure) *firstFailure = index;
    };
    for (qsizetype i = 0; i < values.size(); ++i) {
        QString& value = values[i];
        if (rule) {
            if (const std::optional<QString> checked = rule(value)) {
                value = *checked;
                continue;
            }
            // A plain value the rule declines is a failure and never falls through to the GS1
            // digit below, which its symbol may not use. One beginning with "(" goes on to be
            // tried as an element string.
            if (!value.startsWith(u'(')) {
                fail(i);
                continue;
            }
        }
        if (value.startsWith(u'(')) {
            if (!elementStrings) {
                fail(i);
                continue;
            }
            try {
                value = AddElementStringCheckDigit(value);
            } catch (const Platform::InvalidArgumentException&) {
                fail(i);
            }
            continue;
        }
        const std::int64_t d = ValueCalculations::GS1CheckDigit(value);
        // A result outside 0 to 9 means no digit could be had, and the value keeps its text.
        // Otherwise 400638133393 gets 1 and becomes 4006381333931.
        if (d < 0 || d > 9) {
            fail(i);
            continue;
        }
        value += QString::number(d);
    }
}

QString CheckDigitsLeftText(std::int64_t left, std::int64_t values, const EditorBatch::Entry& first,
                            const QString& reason)
{
    // The multi-argument arg fills every place in one pass, so a percent sign in an argument is
    // not taken for another place. One value left of five reads "1 of 5 values is left as it
    // stands."
    const QString count =
        left == values && left == 1 ? QStringLiteral("The value is left as it stands.")
        : left == values ? QStringLiteral("All %1 values are left as they stand.").arg(Platform::CountInMessage(left))
                         : QStringLiteral("%1 of %2 values %3 left as %4 stand%5.")
                               .arg(Platform::CountInMessage(left), Platform::CountInMessage(values),
                                    left == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                                    left == 1 ? QStringLiteral("it") : QStringLiteral("they"),
                                    left == 1 ? QStringLiteral("s") : QString());
    const QString which = left == 1 ? QStringLiteral("It is the ") : QStringLiteral("The first is the ");
    return count + QLatin1Char(' ') + which + EditorBatch::EntryNamed(first) + QStringLiteral(": ") + reason;
}

} // namespace BarcodeVantrel
