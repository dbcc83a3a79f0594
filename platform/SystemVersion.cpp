/*
 * Routes each version question through one replaceable function kept for the whole process, so a
 * provider set later changes the answers from then on.
 */
#include "platform/SystemVersion.h"

namespace Platform::SystemVersion {

namespace {
MacOSProvider& Provider()
{
    static MacOSProvider provider = &RunningMacOS;
    return provider;
}
} // namespace

std::optional<QVersionNumber> RunningMacOS()
{
    return std::nullopt;
}

void SetMacOSProvider(MacOSProvider provider)
{
    // Calling an empty std::function throws, so the default takes its place and MacOS can call
    // without a check.
    Provider() = provider ? std::move(provider) : MacOSProvider(&RunningMacOS);
}

std::optional<QVersionNumber> MacOS()
{
    return Provider()();
}

bool MacOSAtLeast(const QString& version)
{
    const std::optional<QVersionNumber> running = MacOS();
    if (!running) {
        return false;
    }
    // Without trailing zeros a missing number counts as 0 ("26" equals "26.0.0").
    return QVersionNumber::compare(running->normalized(), QVersionNumber::fromString(version).normalized()) >= 0;
}

} // namespace Platform::SystemVersion
