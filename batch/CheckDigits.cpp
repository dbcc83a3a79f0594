#include "batch/CheckDigits.h"

#include "engine/ValueCalculations.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/GS1ElementStringValidator.h"
#include "platform/Errors.h"

namespace BarcodeVantrel {

namespace {

using Validator = Zephral::GS1ElementStringValidator;

[[noreturn]] void Fail()
{
    throw Platform::InvalidArgumentException(QStringLiteral("Could not add check digit to element string."));
}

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
                const QString body = data.chopped(1);
                result += body + Digit(ValueCalculations::GS1CheckDigit(body));
                break;
            }
            case Validator::ValidationErrors::DataFieldTooShort: {
                const std::int64_t minimum = Zephral::ApplicationIdentifierMetadata::DataMinimumLength(ai);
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
        Fail();
    }
}

void CheckDigitsCompute(QStringList& values, bool elementStrings, std::int64_t& failures,
                        const EditorBatch::CheckDigitRule& rule)
{
    for (QString& value : values) {
        if (value.startsWith(u'(')) {
            if (!elementStrings) {
                ++failures;
                continue;
            }
            try {
                value = AddElementStringCheckDigit(value);
            } catch (const Platform::InvalidArgumentException&) {
                ++failures;
            }
            continue;
        }
        if (rule) {
            const std::optional<QString> checked = rule(value);
            if (checked) {
                value = *checked;
            } else {
                ++failures;
            }
            continue;
        }
        const std::int64_t d = ValueCalculations::GS1CheckDigit(value);
        if (d < 0 || d > 9) {
            ++failures;
            continue;
        }
        value += QString::number(d);
    }
}

QString CheckDigitsErrorText(std::int64_t failures)
{
    return QStringLiteral("Error Calculating Check Digit") + (failures >= 2 ? QStringLiteral("s") : QString()) +
           QStringLiteral("\n\nAn error occurred while calculating ") + QString::number(failures) +
           QStringLiteral(" check digit") + (failures != 1 ? QStringLiteral("s") : QString()) +
           QStringLiteral(". Check digits have not been added. GS1 check digits can only be calculated for numeric "
                          "barcode values. Please check the list of barcodes for non-numeric characters and try "
                          "again.");
}

} // namespace BarcodeVantrel
