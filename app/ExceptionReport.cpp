/*
 * Maps an exception to a number by running a fixed table of type tests, then puts that number into
 * the text for the user.
 */
#include "app/ExceptionReport.h"

#include "platform/Errors.h"

#include <iterator>

namespace ExceptionReport {

namespace {

template <class T>
bool Is(const std::exception& error)
{
    // The pointer form yields null on a mismatch instead of throwing, and classes derived from T
    // match too.
    return dynamic_cast<const T*>(&error) != nullptr;
}

} // namespace

std::int64_t Code(const std::exception& error)
{
    using namespace Platform;
    // Code k is the kth test; a later match wins.
    using Test = bool (*)(const std::exception&);
    // The position is the code, so inserting or moving a row renumbers the reports: std::bad_alloc
    // matches the row at index 7 and gives 8.
    static const Test kinds[] = {
        &Is<IllegalCastException>,
        &Is<InvalidParentException>,
        &Is<KeychainException>,
        &Is<KeyNotFoundException>,
        &Is<NilObjectException>,
        &Is<OLEException>,
        &Is<OutOfBoundsException>,
        [](const std::exception& e) { return Is<OutOfMemoryException>(e) || Is<std::bad_alloc>(e); },
        &Is<ScriptAlreadyRunningException>,
        &Is<RegExException>,
        &Is<RegExSearchPatternException>,
        &Is<RegistryAccessErrorException>,
        &Is<ShellNotAvailableException>,
        &Is<ShellNotRunningException>,
        &Is<StackOverflowException>,
        &Is<TypeMismatchException>,
        &Is<UnsupportedFormatException>,
    };
    std::int64_t code = 0;
    // No early exit: an exception that matches both a base class's row and a later row takes the
    // later one.
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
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
