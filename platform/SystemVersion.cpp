#include "platform/SystemVersion.h"

namespace Platform::SystemVersion {

namespace {
std::optional<QVersionNumber>& Override()
{
    static std::optional<QVersionNumber> version;
    return version;
}
} // namespace

std::optional<QVersionNumber> MacOS()
{
    return Override();
}

void SetMacOSForTesting(std::optional<QVersionNumber> version)
{
    Override() = std::move(version);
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
