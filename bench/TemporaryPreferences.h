#pragma once
// Preferences in a file of a temporary folder for as long as it lives: a new
// profile, as a first start has it.

#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <memory>

class TemporaryPreferences {
public:
    TemporaryPreferences()
    {
        const QString prefsFile = mDir.filePath("prefs.json");
        Preferences::Load(std::make_shared<Defaults::NSUserDefaults>(
            std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(prefsFile))));
    }
    ~TemporaryPreferences()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Preferences::Release();
    }
    TemporaryPreferences(const TemporaryPreferences&) = delete;
    TemporaryPreferences& operator=(const TemporaryPreferences&) = delete;

private:
    QTemporaryDir mDir;
};
