#pragma once
// The version of the operating system, where a window chooses its look by it.
// The looks tied to macOS versions have no meaning here: this system reports no
// macOS version, so a test "macOS 26 or later" is false. Tests may set one.

#include <QString>
#include <QVersionNumber>
#include <optional>

namespace Platform::SystemVersion {

// The macOS version the program runs on; none on Linux unless a test set one.
std::optional<QVersionNumber> MacOS();
// Sets (or with nullopt drops) the version MacOS reports, for tests.
void SetMacOSForTesting(std::optional<QVersionNumber> version);

// Whether the macOS version is at or above the version text ("26", "10.15.7"),
// compared number by number with missing numbers as 0; false without a version.
bool MacOSAtLeast(const QString& version);

} // namespace Platform::SystemVersion
