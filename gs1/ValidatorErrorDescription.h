#pragma once
// The message shown for the first faulty element of an element-string text.

#include "gs1/GS1ElementStringValidator.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class GS1ElementString;

namespace GS1ElementStringMessages {

// The message for a validator's outcome; empty for a valid element, and
// empty when the message cannot be composed.
QString ValidatorErrorDescription(const Zephral::GS1ElementStringValidator& validator);

// The same from the validator's fields: its kind (any number), faulty text,
// AI, the two check digits and the name of the value check that failed.
QString ValidatorErrorDescription(std::int64_t kind, const QString& errorText, const QString& applicationIdentifier,
                                  const QString& checkDigitExpected, const QString& checkDigitActual,
                                  const QString& failedCheck = QString());

// What GS1 validation refuses in one element string, given as its AI and
// data field: whether the AI is at fault (else the data) and the message for
// it on one line; nullopt for an element it takes.
struct ElementFault {
    bool applicationIdentifier = false;
    QString reason;
};
std::optional<ElementFault> ElementStringFault(const QString& applicationIdentifier, const QString& dataField);

// The first of a list of element strings that GS1 validation refuses, as
// "(AI) reason", as the render tool names it; nullopt when it takes them all.
std::optional<QString> ElementStringsFault(const std::vector<std::shared_ptr<GS1ElementString>>& elements);

// "Data field must be ..." for an AI's shortest and longest data field.
QString DataFieldLengthMessage(std::int64_t minimum, std::int64_t maximum);

} // namespace GS1ElementStringMessages
