#pragma once
// The version of the operating system, where a window chooses its look by it.
// The looks tied to macOS versions have no meaning here: this system reports no
// macOS version, so a test "macOS 26 or later" is false. The version comes
// from a provider, the running system's unless another is set.

#include <QString>
#include <QVersionNumber>
#include <functional>
#include <optional>

namespace Platform::SystemVersion {

using MacOSProvider = std::function<std::optional<QVersionNumber>()>;

// The running system's macOS version: none on Linux.
std::optional<QVersionNumber> RunningMacOS();
// The provider MacOS asks from now on; an empty one restores RunningMacOS.
void SetMacOSProvider(MacOSProvider provider);
// The macOS version the provider reports.
std::optional<QVersionNumber> MacOS();

// Whether the macOS version is at or above the version text ("26", "10.15.7"),
// compared number by number with missing numbers as 0; false without a version.
bool MacOSAtLeast(const QString& version);

} // namespace Platform::SystemVersion
