#include "app/ExceptionReport.h"

#include "platform/Errors.h"

#include <functional>
#include <vector>

namespace ExceptionReport {

std::int64_t Code(const std::exception& error)
{
    using namespace Platform;
    const std::vector<std::function<bool(const std::exception&)>> kinds = {
        [](const std::exception& e) { return dynamic_cast<const IllegalCastException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const InvalidParentException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const KeychainException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const KeyNotFoundException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const NilObjectException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const OLEException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const OutOfBoundsException*>(&e) != nullptr; },
        [](const std::exception& e) {
            return dynamic_cast<const OutOfMemoryException*>(&e) != nullptr ||
                   dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
        },
        [](const std::exception& e) { return dynamic_cast<const ScriptAlreadyRunningException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const RegExException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const RegExSearchPatternException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const RegistryAccessErrorException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const ShellNotAvailableException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const ShellNotRunningException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const StackOverflowException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const TypeMismatchException*>(&e) != nullptr; },
        [](const std::exception& e) { return dynamic_cast<const UnsupportedFormatException*>(&e) != nullptr; },
    };
    std::int64_t code = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i](error)) {
            code = static_cast<std::int64_t>(i) + 1;
        }
    }
    return code;
}

QString Message(std::int64_t code)
{
    return QStringLiteral("Exception Capture\n\nAn error occurred during software execution (type 2-") +
           QString::number(code) +
           QStringLiteral("). Please report this error to Tessaly Technical Support so that it can be fixed.");
}

} // namespace ExceptionReport
