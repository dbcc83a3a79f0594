#pragma once
// The application's version data and the notices shown with it.

#include <QString>
#include <cstdint>

namespace AppVersion {

inline constexpr std::int64_t MajorVersion = 26;
inline constexpr std::int64_t MinorVersion = 2;
inline constexpr std::int64_t BugVersion = 0;
// 3: final release.
inline constexpr std::int64_t StageCode = 3;
inline constexpr std::int64_t NonReleaseVersion = 527;
inline const QString Version = QStringLiteral("26.2");
inline const QString Copyright = QStringLiteral("© 2026 The Tessaly developers");
inline const QString AboutCopyright =
    QStringLiteral("© 2026 The Tessaly developers\n"
                   "Free software under the MIT License. All trademarks are the property of their respective "
                   "owners.");

// The releases the What's New windows describe.
inline const QString CurrentMajorRelease = QStringLiteral("26.1");
inline const QString ThisRelease = QStringLiteral("26.2");

} // namespace AppVersion
