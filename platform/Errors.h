/*
 * Carries a message and an error number from a throw to its handler, where a virtual call tells
 * the kind. The text is converted to UTF-8 once, on construction, so what() only hands out stored
 * bytes. Handlers must catch by reference, since a copy into the base type loses the kind's name.
 */
#pragma once
// Error kinds raised by the application. Every kind derives from
// RuntimeException so a single handler can catch them and tell them apart.

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace Platform {

class RuntimeException : public std::exception {
public:
    explicit RuntimeException(QString message = {}, std::int64_t errorNumber = 0)
        : mMessage(std::move(message)), mErrorNumber(errorNumber), mWhat(mMessage.toStdString())
    {
    }

    const QString& Message() const { return mMessage; }
    std::int64_t ErrorNumber() const { return mErrorNumber; }
    const char* what() const noexcept override { return mWhat.c_str(); }

    // Name of the kind, for reports and logs.
    virtual const char* KindName() const { return "RuntimeException"; }

private:
    // Must stay declared before mWhat: members are initialized in declaration order, and mWhat is
    // converted from this one because the constructor's parameter has been moved from by then.
    QString mMessage;
    std::int64_t mErrorNumber;
    std::string mWhat;
};

// The inherited constructors keep both default arguments, and #Name turns the class name into the
// returned text, so IOException answers "IOException".
#define TESSALY_ERROR_KIND(Name) \
    class Name : public RuntimeException { \
    public: \
        using RuntimeException::RuntimeException; \
        const char* KindName() const override { return #Name; } \
    };

TESSALY_ERROR_KIND(IOException)
TESSALY_ERROR_KIND(InvalidArgumentException)
TESSALY_ERROR_KIND(OutOfBoundsException)
TESSALY_ERROR_KIND(NilObjectException)
TESSALY_ERROR_KIND(IllegalCastException)
TESSALY_ERROR_KIND(UnsupportedFormatException)
TESSALY_ERROR_KIND(UnsupportedOperationException)
TESSALY_ERROR_KIND(KeyNotFoundException)
TESSALY_ERROR_KIND(TypeMismatchException)
TESSALY_ERROR_KIND(InvalidParentException)
TESSALY_ERROR_KIND(KeychainException)
TESSALY_ERROR_KIND(OLEException)
TESSALY_ERROR_KIND(OutOfMemoryException)
TESSALY_ERROR_KIND(ScriptAlreadyRunningException)
TESSALY_ERROR_KIND(RegExException)
TESSALY_ERROR_KIND(RegExSearchPatternException)
TESSALY_ERROR_KIND(RegistryAccessErrorException)
TESSALY_ERROR_KIND(ShellNotAvailableException)
TESSALY_ERROR_KIND(ShellNotRunningException)
TESSALY_ERROR_KIND(StackOverflowException)
TESSALY_ERROR_KIND(ThreadAccessingUIException)

#undef TESSALY_ERROR_KIND

} // namespace Platform
