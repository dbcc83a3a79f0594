// The version history in the preferences and the What's New window it calls for.

#include "app/App.h"
#include "app/AppPrivate.h"
#include "app/AppVersion.h"
#include "app/NimbiVersionNumber.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"
#include "settings/Preferences.h"

using AppPrivate::ShowProvided;

// Widens the stored range of versions to take in the running one. WhatsNewFor compares against the
// stored maximum, so raising it here before ShowWhatsNew(false) has run can hide a new release.
void App::UpdateVersionHistory()
{
    const NimbiVersionNumber running = NimbiVersionNumber::FromApplication();
    const QString text = running.ToString();
    Preferences::SetVersionHistoryLast(text);
    // True when the stored bound lies strictly beyond the running version. An equal or unreadable
    // bound is overwritten: running 26.2 keeps a minimum of 26.1 but rewrites a maximum of 26.2.
    auto keep = [&running](const QString& stored, bool keepWhenLower) {
        try {
            const NimbiVersionNumber value = NimbiVersionNumber::FromString(stored);
            return keepWhenLower ? value < running : value > running;
        } catch (const Platform::InvalidArgumentException&) {
            return false;
        }
    };
    if (!keep(Preferences::VersionHistoryMin(), true)) {
        Preferences::SetVersionHistoryMin(text);
    }
    if (!keep(Preferences::VersionHistoryMax(), false)) {
        Preferences::SetVersionHistoryMax(text);
    }
}

App::WhatsNewKinds App::WhatsNewFor(const QString& highestStored, bool force)
{
    const NimbiVersionNumber major = NimbiVersionNumber::FromString(AppVersion::CurrentMajorRelease);
    const NimbiVersionNumber release = NimbiVersionNumber::FromString(AppVersion::ThisRelease);
    try {
        const NimbiVersionNumber highest = NimbiVersionNumber::FromString(highestStored);
        // Tested first because a stored 26.0 is below both releases; 26.1 goes on to Minor, and
        // 26.2 to the force test.
        if (major > highest) {
            return WhatsNewKinds::Major;
        }
        if (release > highest) {
            return WhatsNewKinds::Minor;
        }
    } catch (const Platform::InvalidArgumentException&) {
    }
    // Also reached when the stored text can't be read. Forced, the later release is chosen: Minor
    // here, as 26.1 is below 26.2.
    if (!force) {
        return WhatsNewKinds::None;
    }
    return major > release ? WhatsNewKinds::Major : WhatsNewKinds::Minor;
}

void App::ShowWhatsNew(bool force)
{
    Platform::DesktopWindow* shown = nullptr;
    switch (WhatsNewFor(Preferences::VersionHistoryMax(), force)) {
    case WhatsNewKinds::Major: shown = ShowProvided(mWindows.WhatsNewMajor()); break;
    case WhatsNewKinds::Minor: shown = ShowProvided(mWindows.WhatsNewMinor()); break;
    case WhatsNewKinds::None: break;
    }
    // An unforced call overwrites the member even with null; a forced one leaves it as it was.
    if (!force) mWhatsNewAtStart = shown;
}
