#pragma once
// The application's stored settings: one user-defaults store, its registered
// defaults, a save one second after the last change, the typed preferences,
// each editor window's default barcode settings, the favourite flag and last
// use of each catalogue symbology, and the one-time import of the legacy XML
// preferences file.

#include "settings/IDefaults.h"
#include "settings/PreviewModes.h"

#include "engine/BarcodeSettings.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace Platform {
struct UserDefaultsRefusal;
enum class UserDefaultsWorth : std::uint8_t;
} // namespace Platform

namespace Preferences {

// The store; nil until Load.
std::shared_ptr<Defaults::IDefaults> Prefs();

// Takes store (the application's is UserDefaultsStore()) in place of the one
// before and loads it, imports the legacy file once, registers the defaults
// and repairs the first-run favourite and the version history. Ordinary
// failures are dropped; a nil store is a NilObjectException.
void Load(std::shared_ptr<Defaults::IDefaults> store);
// Lets go of the store: a pending delayed save is cancelled and the store, as
// it goes, writes what it holds unless saving is held. Nil until the next Load.
void Release();
// Writes the store now and cancels a pending delayed save. A failure is
// logged and dropped, the changes kept for the next save; the first failure
// of a run of them (until a save writes, or the next Load) is told through
// the save failure teller.
void Save();
// Saves 1000 ms from now, replacing a save already scheduled.
void SaveLater();
// While held, nothing reaches the disk: neither Save nor the store's own
// saves write, and the changes wait in memory for the release.
void SetSavingHeld(bool held);
// When the store's file could not be read whole at Load, or the legacy file
// to import could not be read: what the user is told (a message and its
// explanation, naming a file that could not be read and the system's
// reason); given once, then empty.
struct LoadNotice {
    QString message;
    QString explanation;
};
// The most values of one reason (unreadable, too large) that the notice
// names, in the order they were set aside; it counts the others.
inline constexpr qsizetype kSetAsideNamed = 20;
std::optional<LoadNotice> TakeLoadNotice();
// What the user is told of a save that failed (the message, and the
// explanation naming the file and the system's reason); none by default.
// It answers whether it told: one that did not (the application is
// quitting, and the quit tells) leaves the failure to be told again.
using SaveFailureTeller = std::function<bool(const LoadNotice& notice)>;
void SetSaveFailureTeller(SaveFailureTeller teller);
// At the quit: writes the store now as Save does, telling no one; when that
// fails, what the user is told before the application ends, whether or not
// the failure was told before.
std::optional<LoadNotice> SaveAtQuit();
void CheckDefaults();
// The one-time import of the legacy preferences file. A file larger than
// settings files are read up to, or one whose values the preferences file
// could not hold, is named in a warning and left unmarked, to be tried again
// at the next start; nothing of it is kept then. So is a file that cannot be
// opened or read (a link that leads nowhere included) or that is no regular
// file (a folder, a FIFO, a device, also through a link), told in the load
// notice. Nothing is imported over a store that could not be read.
void CheckMigration();
// "Tessaly.xml" in "Wendrith, Inc." or "Wendrith, Inc" of the user's
// configuration folder, also one a permission error hides or a link to
// nothing; a folder at the name only where neither holds anything else; nil
// when there is none.
Defaults::FolderItemRef LegacyPreferencesFile();

// Scalar preferences; every setter schedules the delayed save.
#define TESSALY_PREFERENCES_TEXT(X) \
    X(BarcodeVantrelFormat, "Barcode Vantrel Format") \
    X(BarcodeVantrelNamingScheme, "Barcode Vantrel Naming Scheme") \
    X(BarcodeVantrelFrom, "Barcode Vantrel From") \
    X(BarcodeVantrelTo, "Barcode Vantrel To") \
    X(BarcodeVantrelStep, "Barcode Vantrel Step") \
    X(BarcodeVantrelPrefix, "Barcode Vantrel Prefix") \
    X(BarcodeVantrelSuffix, "Barcode Vantrel Suffix") \
    X(BarcodeVantrelPrice, "Barcode Vantrel Price") \
    X(PreferredCamera, "Preferred Camera") \
    X(SymbologySortMethod, "SymbologySortMethod") \
    X(VersionHistoryLast, "VersionHistoryLast") \
    X(VersionHistoryMin, "VersionHistoryMin") \
    X(VersionHistoryMax, "VersionHistoryMax")
#define TESSALY_PREFERENCES_FLAG(X) \
    X(FavoriteDefaultsSet, "Favorite_DefaultsSet") \
    X(LicenseAgreement2023, "License Agreement 2023") \
    X(Subscribe, "Subscribe") \
    X(XMLMigration, "XMLMigration")

#define TESSALY_PREFERENCES_DECLARE_TEXT(Name, Key) \
    QString Name(); \
    void Set##Name(const QString& value);
#define TESSALY_PREFERENCES_DECLARE_FLAG(Name, Key) \
    bool Name(); \
    void Set##Name(bool value);
TESSALY_PREFERENCES_TEXT(TESSALY_PREFERENCES_DECLARE_TEXT)
TESSALY_PREFERENCES_FLAG(TESSALY_PREFERENCES_DECLARE_FLAG)
#undef TESSALY_PREFERENCES_DECLARE_TEXT
#undef TESSALY_PREFERENCES_DECLARE_FLAG

PreviewModes::CheckerboardStyles CheckerboardStyle();
void SetCheckerboardStyle(PreviewModes::CheckerboardStyles style);
PreviewModes::ViewModes ViewMode();
void SetViewMode(PreviewModes::ViewModes mode);
PreviewModes::Units PreviewUnits();
void SetPreviewUnits(PreviewModes::Units unit);
// Never fails: no folder when the store is missing or gives none; a failed
// write is ignored (the delayed save is scheduled all the same).
Defaults::FolderItemRef InitialDirectory();
void SetInitialDirectory(const Defaults::FolderItemRef& folder);

// Stores text under key unless the preferences file could then not hold the
// whole store: then the key keeps what it held and the refusal is given in
// words, naming the limit, and marked when the store passes the limit without
// the text too. No words when stored.
Platform::UserDefaultsRefusal SetTextWithinLimit(const QString& key, const QString& text);

// Default settings of each editor window, as the Base64 form of BarcodeSettings.
#define TESSALY_PREFERENCES_SYMBOLOGY_SETTINGS(X) \
    X(BIPAD_Settings, "BIPAD Settings") \
    X(Codabar_Settings, "Codabar Settings") \
    X(Code128_Settings, "Code 128 Settings") \
    X(Code39_Settings, "Code 39 Settings") \
    X(Code93_Settings, "Code 93 Settings") \
    X(DataBar_Expanded_Settings, "DataBar Expanded Settings") \
    X(DataBar_Expanded_Stacked_Settings, "DataBar Expanded Stacked Settings") \
    X(DataBar_Limited_Settings, "DataBar Limited Settings") \
    X(DataBar_Omnidirectional_Settings, "DataBar Omnidirectional Settings") \
    X(DataBar_Stacked_Omnidirectional_Settings, "DataBar Stacked Omnidirectional Settings") \
    X(DataBar_Stacked_Settings, "DataBar Stacked Settings") \
    X(DataBar_Truncated_Settings, "DataBar Truncated Settings") \
    X(DataMatrix_Settings, "Data Matrix Settings") \
    X(EAN13_Settings, "EAN-13 Settings") \
    X(EAN8_Settings, "EAN-8 Settings") \
    X(GS1_128_Coupon_Settings, "GS1-128 Coupon Settings") \
    X(GS1_128_Settings, "GS1-128 Settings") \
    X(Interleaved_2of5_Settings, "Interleaved 2 of 5 Settings") \
    X(ISBN_Settings, "ISBN Settings") \
    X(ISMN_Settings, "ISMN Settings") \
    X(ISSN_Settings, "ISSN Settings") \
    X(ITF14_Settings, "ITF-14 Settings") \
    X(PDF417_Settings, "PDF417 Settings") \
    X(QRCode_Settings, "QR Code Settings") \
    X(SSCC18_Settings, "SSCC-18 Settings") \
    X(UPCA_NDC_Settings, "UPC-A NDC Settings") \
    X(UPCA_Settings, "UPC-A Settings") \
    X(UPCE_Settings, "UPC-E Settings")

// The getter gives a new list (empty when never written; nil when parsing
// failed); the setter refuses nil and schedules the delayed save.
#define TESSALY_PREFERENCES_DECLARE_SETTINGS(Name, Key) \
    std::shared_ptr<BarcodeSettings> Name(); \
    void Set##Name(const std::shared_ptr<BarcodeSettings>& settings);
TESSALY_PREFERENCES_SYMBOLOGY_SETTINGS(TESSALY_PREFERENCES_DECLARE_SETTINGS)
#undef TESSALY_PREFERENCES_DECLARE_SETTINGS

// Favourite flag and last use of a catalogue symbology, by catalogue name.
// These writes schedule no save: they reach the disk with the next save.
bool Favorite(const QString& name);
void SetFavorite(const QString& name, bool value);
Defaults::DateTimeRef LastAccess(const QString& name);
void SetLastAccess(const QString& name, const Defaults::DateTimeRef& moment);
void LastAccessUpdate(const QString& name);
// For a catalogue record (anything with Name()); nil is a NilObjectException.
template <class SymbologyRef>
requires(!std::is_convertible_v<SymbologyRef, QString>) void LastAccessUpdate(const SymbologyRef& symbology)
{
    if (!symbology) {
        throw Platform::NilObjectException(QStringLiteral("No symbology."));
    }
    LastAccessUpdate(QString(symbology->Name()));
}

// What a key of the store is to the application, from the tables above:
// the licence and the first-run answers (the flags) Required, the editors'
// settings (their table and the keys declared) Setting, the other scalar
// preferences and the catalogue's favourites and last uses Preference, any
// other key Foreign. Load ranks a store past its limit by it.
Platform::UserDefaultsWorth WorthOfKey(const QString& key);
// Keys other parts of the application write, with their worth: declared
// before Load.
void DeclareKeys(const QStringList& keys, Platform::UserDefaultsWorth worth);

// The user's user-defaults store, in its file under the user's configuration
// folder: the one the application loads.
std::shared_ptr<Defaults::IDefaults> UserDefaultsStore();

} // namespace Preferences
