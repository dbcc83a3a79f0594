/*
 * Turns the outcome of validating one GS1 element string into an English message. The
 * ValidatorErrorDescription that takes separate fields switches on the error kind and builds the
 * text with the helpers above it; the overload for a validator only unpacks its fields into that
 * call. ElementStringFault validates an AI with its data, fetches the message, puts it on one line
 * and says which half is at fault, and ElementStringsFault repeats this over a list up to the
 * first fault. An empty message can mean either no error or a message that could not be composed,
 * so HasError is what decides validity.
 */
#include "gs1/ValidatorErrorDescription.h"

#include "gs1/GS1ElementString.h"

#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/DataFieldChecks.h"

namespace GS1ElementStringMessages {

namespace {

using Kind = Zephral::GS1ElementStringValidator::ValidationErrors;
using Zephral::ApplicationIdentifierMetadata;

const QString kUnknown = QStringLiteral("Unknown validation error.");
const QString kNotCorrectLength = QStringLiteral("Data field is not the correct length.");

// The sentence ended with one full stop.
QString Ended(const QString& sentence)
{
    // An empty sentence would come back as a lone full stop, which is why FormatMessage tests its
    // detail before passing it here.
    return sentence.endsWith(u'.') ? sentence : sentence + u'.';
}

// The value check that failed, named for the user and as the dictionary names it.
QString CheckPart(const QString& failedCheck)
{
    // No failed check adds nothing, so FormatMessage can append the result unconditionally.
    if (failedCheck.isEmpty()) {
        return {};
    }
    // A check without a description is shown by its name twice, as in "Failed check: yymmd0
    // (yymmd0).". The leading blank line makes this a paragraph of its own, which OnOneLine relies
    // on when it splits the message.
    const QString description = Zephral::DataFieldChecks::Description(failedCheck);
    return QStringLiteral("\n\nFailed check: ") + (description.isEmpty() ? failedCheck : description) +
           QStringLiteral(" (") + failedCheck + QStringLiteral(").");
}

QString FormatMessage(const QString& ai, const QString& failedCheck)
{
    QString detail;
    if (!ai.isEmpty()) {
        const auto record = ApplicationIdentifierMetadata::Lookup(ai);
        // An AI that is given but not in the table yields an empty message, not the general
        // sentence; that sentence is for an empty AI or a record without texts.
        if (!record) {
            return {};
        }
        const QString description = record->Description();
        const QString format = record->DisplayFormatDescription().toLower();
        // The comma is put in only between two texts. Otherwise at least one of them is empty, and
        // joining them gives the other or nothing.
        if (!description.isEmpty() && !format.isEmpty()) {
            detail = description + QStringLiteral(", ") + format;
        } else {
            detail = description + format;
        }
    }
    const QString words = QStringLiteral("Data field is not in the required format");
    if (detail.isEmpty()) {
        return words + QLatin1Char('.') + CheckPart(failedCheck);
    }
    return words + QStringLiteral(":\n\n") + Ended(detail) + CheckPart(failedCheck);
}

// With AI 01, expected 2 and actual 7 this gives "Incorrect GS1 check digit for application
// identifier (01): expected 2 instead of 7.". Each part is left out when its values are empty, and
// the full stop is added last so that it closes either form.
QString CheckDigitMessage(const QString& ai, const QString& expected, const QString& actual)
{
    QString digits;
    if (!actual.isEmpty() && !expected.isEmpty()) {
        digits = QStringLiteral("expected ") + expected + QStringLiteral(" instead of ") + actual;
    }
    QString message = QStringLiteral("Incorrect GS1 check digit");
    if (!ai.isEmpty()) {
        message += QStringLiteral(" for application identifier (") + ai + QLatin1Char(')');
    }
    if (!digits.isEmpty()) {
        message += QStringLiteral(": ") + digits;
    }
    return message + QLatin1Char('.');
}

// The message on one line: each paragraph simplified, one that ends with no
// stop, or with a colon and is the last, ended with a full stop, so that
// every sentence ends once and stays apart from the next.
QString OnOneLine(const QString& message)
{
    // For example "Data field is not in the required format:", "Count, digits." and "Failed check:
    // x (x)." are joined by single spaces; the colon stays because a paragraph follows it.
    QStringList paragraphs;
    for (const QString& paragraph : message.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        QString line = paragraph.simplified();
        if (line.isEmpty()) continue;
        // The previous paragraph is closed only now, when it is known that another follows: a
        // colon then still introduces something and must stay.
        if (!paragraphs.isEmpty() && !paragraphs.last().endsWith(u':')) paragraphs.last() = Ended(paragraphs.last());
        paragraphs << line;
    }
    if (!paragraphs.isEmpty()) {
        QString& last = paragraphs.last();
        // With nothing after it a closing colon would lead nowhere, so it is exchanged for a full
        // stop.
        if (last.endsWith(u':')) last.chop(1);
        last = Ended(last);
    }
    return paragraphs.join(u' ');
}

} // namespace

QString DataFieldLengthMessage(std::int64_t minimum, std::int64_t maximum)
{
    const QString min = QString::number(minimum);
    const QString max = QString::number(maximum);
    // Equality is tested first, so 14 and 14 give "must be 14 characters" and not a range.
    if (minimum == maximum) {
        return QStringLiteral("Data field must be ") + min + QStringLiteral(" characters.");
    }
    // 0x2013 is the en dash: 1 and 20 give "1–20 characters".
    if (minimum > 0 && minimum < maximum) {
        return QStringLiteral("Data field must be ") + min + QChar(0x2013) + max + QStringLiteral(" characters.");
    }
    if (minimum <= 0 && maximum > 0) {
        return QStringLiteral("Data field must be no more than ") + max + QStringLiteral(" characters.");
    }
    // A maximum of zero or less counts as no upper limit: 6 and 0 give "at least 6 characters".
    if (minimum > 0 && maximum <= 0) {
        return QStringLiteral("Data field must be at least ") + min + QStringLiteral(" characters.");
    }
    // Reached when the limits make no sense together, such as 5 and 3, or 0 and -1.
    return kNotCorrectLength;
}

QString ValidatorErrorDescription(std::int64_t kind, const QString& errorText, const QString& applicationIdentifier,
                                  const QString& checkDigitExpected, const QString& checkDigitActual,
                                  const QString& failedCheck)
{
    // Any standard exception, for instance from the metadata calls, becomes an empty message, so
    // composing a message does not itself fail the caller.
    try {
        // The enum has a fixed 64-bit underlying type, so any number may be cast to it; one that
        // matches no case falls out of the switch to kUnknown.
        switch (static_cast<Kind>(kind)) {
        case Kind::None: return {};
        case Kind::Unvalidated: return kUnknown;
        case Kind::NoValue: return QStringLiteral("No value entered.");
        case Kind::NoApplicationIdentifier:
            // Only a faulty text that is not empty and consists wholly of whitespace gets the
            // whitespace message; an empty one gets the general sentence.
            if (!errorText.isEmpty() && errorText.trimmed().isEmpty()) {
                return QStringLiteral("Extra whitespace before application identifier in parentheses.");
            }
            return QStringLiteral("Element string must start with application identifier in parentheses.");
        case Kind::MissingRightParenthesis: return QStringLiteral("Application identifier missing right parenthesis.");
        case Kind::UnrecognizedApplicationIdentifier:
            return QStringLiteral("Application identifier is not recognized.");
        case Kind::DataFieldTooShort:
        case Kind::DataFieldTooLong:
            // Without an AI there are no limits to look up, so the sentence names no numbers.
            if (applicationIdentifier.isEmpty()) {
                return kNotCorrectLength;
            }
            return DataFieldLengthMessage(ApplicationIdentifierMetadata::DataMinimumLength(applicationIdentifier),
                                          ApplicationIdentifierMetadata::DataMaximumLength(applicationIdentifier));
        case Kind::DataFieldFormat: return FormatMessage(applicationIdentifier, failedCheck);
        case Kind::IncorrectCheckDigit:
            return CheckDigitMessage(applicationIdentifier, checkDigitExpected, checkDigitActual);
        }
        return kUnknown;
    } catch (const std::exception&) {
        return {};
    }
}

QString ValidatorErrorDescription(const Zephral::GS1ElementStringValidator& validator)
{
    return ValidatorErrorDescription(static_cast<std::int64_t>(validator.ValidationError()), validator.ErrorText(),
                                     validator.ApplicationIdentifier(), validator.CheckDigitExpected(),
                                     validator.CheckDigitActual(), validator.FailedCheck());
}

std::optional<ElementFault> ElementStringFault(const QString& applicationIdentifier, const QString& dataField)
{
    // The formatted form is rebuilt, so "01" and its data become "(01)" plus the data. Offset 0
    // makes the element its own whole text.
    const auto outcome = Zephral::GS1ElementStringValidator::ValidateElementStringFormatted(
        QLatin1Char('(') + applicationIdentifier + QLatin1Char(')') + dataField, 0);
    if (!outcome->HasError()) {
        return std::nullopt;
    }
    const Kind kind = outcome->ValidationError();
    QString reason = ValidatorErrorDescription(*outcome);
    // A fault must carry a reason even when the message could not be composed, so the empty text
    // is replaced here.
    if (reason.isEmpty()) {
        reason = kUnknown;
    }
    // These three kinds put the blame on the AI; every other kind is reported as a fault of the
    // data.
    return ElementFault{kind == Kind::NoApplicationIdentifier || kind == Kind::MissingRightParenthesis ||
                            kind == Kind::UnrecognizedApplicationIdentifier,
                        OnOneLine(reason)};
}

std::optional<QString> ElementStringsFault(const std::vector<std::shared_ptr<GS1ElementString>>& elements)
{
    for (const auto& element : elements) {
        // Null entries are skipped, so a list that is empty or holds only nulls counts as having
        // no fault.
        if (!element) continue;
        if (const auto fault = ElementStringFault(element->ApplicationIdentifier(), element->DataField())) {
            return QLatin1Char('(') + element->ApplicationIdentifier() + QStringLiteral(") ") + fault->reason;
        }
    }
    return std::nullopt;
}

} // namespace GS1ElementStringMessages
