/*
 * Throws exceptions inside TessalyApplication::Guarded and checks what the user would be shown
 * through a scripted dialog recorder. Each row of a table pairs a thrower with its expected code,
 * and the message must carry that code. A second test throws EndOfApplication the same way and
 * expects no message at all.
 */
#include "AppTestSupport.h"

#include "app/ExceptionReport.h"
#include "app/TessalyApplication.h"
#include "platform/Errors.h"

#include <QTimer>

namespace {

using namespace Platform;

// A kind derived from another listed kind takes the higher code.
class CastAndFormat : public UnsupportedFormatException {
public:
    using UnsupportedFormatException::UnsupportedFormatException;
};

// E must be constructible from a QString; the throw happens only when the returned function is
// called, so the table can be built without raising anything.
template <class E>
std::function<void()> Raise()
{
    return [] { throw E(QStringLiteral("message")); };
}

TEST(ExceptionReport, EveryKindHasItsCode)
{
    struct Case {
        std::function<void()> raise;
        std::int64_t code;
    };
    // Code 0 is the fallback for kinds without a code of their own, and std::bad_alloc shares 8
    // with OutOfMemoryException.
    const Case cases[] = {
        {Raise<IllegalCastException>(), 1},
        {Raise<InvalidParentException>(), 2},
        {Raise<KeychainException>(), 3},
        {Raise<KeyNotFoundException>(), 4},
        {Raise<NilObjectException>(), 5},
        {Raise<OLEException>(), 6},
        {Raise<OutOfBoundsException>(), 7},
        {Raise<OutOfMemoryException>(), 8},
        {[] { throw std::bad_alloc(); }, 8},
        {Raise<ScriptAlreadyRunningException>(), 9},
        {Raise<RegExException>(), 10},
        {Raise<RegExSearchPatternException>(), 11},
        {Raise<RegistryAccessErrorException>(), 12},
        {Raise<ShellNotAvailableException>(), 13},
        {Raise<ShellNotRunningException>(), 14},
        {Raise<StackOverflowException>(), 15},
        {Raise<TypeMismatchException>(), 16},
        {Raise<UnsupportedFormatException>(), 17},
        {Raise<CastAndFormat>(), 17},
        {Raise<IOException>(), 0},
        {Raise<InvalidArgumentException>(), 0},
        {Raise<RuntimeException>(), 0},
        {[] { throw std::runtime_error("other"); }, 0},
    };
    App app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new recorder for each case, so the count below covers this case alone.
        auto dialogs = std::make_shared<ScriptedDialogs>();
        DialogsOverride use(dialogs);
        // The guard every event handler runs in reports the failure and goes on.
        EXPECT_TRUE(TessalyApplication::Guarded([&] {
            c.raise();
            // Not reached, since raise() throws: the true expected above can come only from
            // Guarded's handling.
            return false;
        }));
        ASSERT_EQ(dialogs->Messages().size(), 1u);
        // The whole text is compared: KeychainException gives "(type 2-3)", and the exception's
        // own "message" must not appear.
        EXPECT_EQ(dialogs->Messages()[0].Message,
                  QStringLiteral("Exception Capture\n\nAn error occurred during software execution (type 2-") +
                      QString::number(c.code) +
                      QStringLiteral("). Please report this error to Tessaly Technical Support so that it can be "
                                     "fixed."));
        EXPECT_TRUE(dialogs->Messages()[0].Title.isEmpty());
    }
}

TEST(ExceptionReport, EndOfApplicationIsNoFailure)
{
    App app;
    auto dialogs = std::make_shared<ScriptedDialogs>();
    DialogsOverride use(dialogs);
    // A body that only throws would deduce void, hence the explicit bool. Guarded returns true
    // here as for failures, so only the empty message list tells the two apart.
    EXPECT_TRUE(TessalyApplication::Guarded([]() -> bool { throw EndOfApplication(0); }));
    EXPECT_TRUE(dialogs->Messages().empty());
}

} // namespace
