#pragma once
// The profile of the benchmark programs that start the application: its
// configuration and data folders in a temporary folder, and preferences that
// have seen this release (no welcome window, no What's New, the guide at start).

#include "app/Updater.h"
#include "settings/Preferences.h"

#include <QByteArray>
#include <QTemporaryDir>

inline void UseProfileFolder(const QTemporaryDir& dir)
{
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (dir.path() + "/data").toLocal8Bit());
    Preferences::Release();
    Sparkle::Cleanup();
}

inline void StoreWarmProfile()
{
    // A start refused at the welcome window (a fresh profile's run before)
    // leaves saving held.
    Preferences::SetSavingHeld(false);
    Preferences::Load(Preferences::UserDefaultsStore());
    Preferences::SetLicenseAgreement2023(true);
    Preferences::SetSubscribe(true);
    Preferences::SetVersionHistoryMax(QStringLiteral("26.2.0.527"));
    Preferences::Save();
    Preferences::Release();
}
