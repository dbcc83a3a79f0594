#include "settings/Preferences.h"

#include "settings/CopyFrom.h"
#include "settings/NSUserDefaults.h"
#include "settings/xml/XMLDefaults.h"
#include "settings/xml/XMLDictionary.h"

#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/RegularFile.h"
#include "platform/Timer.h"
#include "platform/UserDefaultsStore.h"

#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcPreferences, "tessaly.preferences")

namespace Preferences {

using Defaults::DateTimeRef;
using Defaults::FolderItemRef;
using Defaults::IDefaults;

namespace {

std::shared_ptr<IDefaults>& Store()
{
    static std::shared_ptr<IDefaults> store;
    return store;
}

// The pending delayed save.
Platform::Timer& SaveTimer()
{
    static Platform::Timer* timer = [] {
        auto* t = new Platform::Timer();
        t->SetName(QStringLiteral("PreferencesSaveTimer"));
        t->SetPeriod(1000);
        QObject::connect(t, &Platform::Timer::Action, [] { Save(); });
        return t;
    }();
    return *timer;
}

void CancelSave()
{
    SaveTimer().SetRunMode(Platform::Timer::RunModes::Off);
}

IDefaults& Required()
{
    if (!Store()) {
        throw Platform::NilObjectException(QStringLiteral("The preferences are not loaded."));
    }
    return *Store();
}

bool& SavingHeld()
{
    static bool held = false;
    return held;
}

// The user-defaults store under the preferences, when they are kept there.
std::shared_ptr<Platform::UserDefaultsStore> UserStore()
{
    const auto ns = std::dynamic_pointer_cast<Defaults::NSUserDefaults>(Store());
    return ns ? ns->Store() : nullptr;
}

SaveFailureTeller& Teller()
{
    static SaveFailureTeller teller;
    return teller;
}

// Whether the failure of the saves failing since the last that wrote was told.
bool& SaveFailureTold()
{
    static bool told = false;
    return told;
}

const QString kNotSaved = QStringLiteral("Your preferences could not be saved.");

// Why the save failed, as a sentence naming the file and the system's reason.
QString SaveFailureSentence(const Platform::RuntimeException& failure)
{
    const auto user = UserStore();
    QString words = user && !user->WriteFailure().isEmpty() ? user->WriteFailure() : failure.Message();
    if (!words.isEmpty()) {
        words[0] = words[0].toUpper();
    }
    if (!words.endsWith(QLatin1Char('.'))) {
        words += QLatin1Char('.');
    }
    return words;
}

// Writes the store now; why it could not be written, or empty.
QString SaveNow()
{
    if (SavingHeld()) {
        CancelSave();
        return {};
    }
    try {
        CancelSave();
        Required().Save();
        SaveFailureTold() = false;
    } catch (const Platform::NilObjectException&) {
        // Not loaded yet: nothing to write.
    } catch (const Platform::RuntimeException& e) {
        // The unsaved changes stay for the next save.
        qCWarning(lcPreferences, "The preferences could not be saved: %s",
                  qUtf8Printable(Platform::MessageText(e.Message())));
        return SaveFailureSentence(e);
    }
    return {};
}

bool& LoadNoticeGiven()
{
    static bool given = false;
    return given;
}

// What the user is told of a legacy file that could not be read at Load.
std::optional<LoadNotice>& LegacyNotice()
{
    static std::optional<LoadNotice> notice;
    return notice;
}

// The notice of a store that could not be read.
std::optional<LoadNotice> UnreadNotice(const std::shared_ptr<Platform::UserDefaultsStore>& store)
{
    if (store && store->Problem() && !store->Problem()->unreadable.isEmpty()) {
        const auto& problem = *store->Problem();
        return LoadNotice{
            QStringLiteral("Your preferences file could not be read."),
            QStringLiteral("Tessaly could not read %1: %2. It starts with its default preferences and leaves the "
                           "file as it is, without saving over it, and reads it again at its next start.")
                .arg(Platform::NameInMessage(problem.keptAt), problem.unreadable)};
    }
    return std::nullopt;
}

// Whether anything may be at the path: only the system's "nothing there"
// says no (a folder that cannot be entered hides what it holds).
bool MayBeThere(const QString& path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// Why the file cannot be read (the system's words, or what it is when it is
// no regular file: a folder, a FIFO, a device, as its descriptor shows it),
// or empty when it can be, or when it is larger than the reader takes (the
// reader refuses it).
QString ReadFailure(const QString& path)
{
    const auto contents = Platform::RegularFile::Read(path, Defaults::XMLDictionary::kMaxFileBytes);
    const auto throughLink = [&path](const QString& why) {
        return QFileInfo(path).isSymLink() ? QStringLiteral("%1 (the link leads to %2)")
                                                 .arg(why, Platform::NameInMessage(QFile::symLinkTarget(path)))
                                           : why;
    };
    switch (contents.status) {
    case Platform::RegularFile::Status::Failed: return contents.error;
    case Platform::RegularFile::Status::NotRegular: return throughLink(contents.kind);
    case Platform::RegularFile::Status::Missing:
        return QFileInfo(path).isSymLink() ? throughLink(QString::fromLocal8Bit(std::strerror(ENOENT))) : QString();
    case Platform::RegularFile::Status::Read:
    case Platform::RegularFile::Status::TooLarge: break;
    }
    return {};
}

// Version texts: one to four numbers separated by ".", then an optional "-" and a tag.
struct Version {
    std::array<std::int64_t, 4> numbers{};
};

Version ParseVersion(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?(?:\\.(\\d+))?(?:-[A-Za-z0-9-]+)?$"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch()) {
        throw Platform::InvalidArgumentException(QStringLiteral("Invalid version string."));
    }
    Version v;
    for (int i = 0; i < 4; ++i) {
        v.numbers[static_cast<std::size_t>(i)] = match.captured(i + 1).toLongLong();
    }
    return v;
}

int Compare(const Version& a, const Version& b)
{
    for (std::size_t i = 0; i < 4; ++i) {
        if (a.numbers[i] != b.numbers[i]) {
            return a.numbers[i] > b.numbers[i] ? 1 : -1;
        }
    }
    return 0;
}

const char* const kKeyCase[] = {
    "Barcode Vantrel Format",
    "Barcode Vantrel From",
    "Barcode Vantrel Naming Scheme",
    "Barcode Vantrel Prefix",
    "Barcode Vantrel Price",
    "Barcode Vantrel Step",
    "Barcode Vantrel Suffix",
    "Barcode Vantrel To",
    "EditorPreviewBackground",
    "Favorite_DefaultsSet",
    "InitialDirectory",
    "License Agreement 2019",
    "License Agreement 2023",
    "PreviewUnits",
    "SelectedGroup",
    "SettingsPreviewBackground",
    "Subscribe",
    "SymbologySortMethod",
    "Tutorial",
    "XMLMigration",
    "Favorite_UPC-A",
    "Favorite_UPC-A National Drug Code",
    "Favorite_BIPAD",
    "Favorite_UPC-E",
    "Favorite_EAN-13",
    "Favorite_EAN-8",
    "Favorite_ITF-14",
    "Favorite_Code 39",
    "Favorite_Code 93",
    "Favorite_Code 128",
    "Favorite_GS1-128",
    "Favorite_GS1-128 Coupon",
    "Favorite_GS1-128 Coupon 99",
    "Favorite_SSCC-18",
    "Favorite_Codabar",
    "Favorite_ISBN",
    "Favorite_ISMN",
    "Favorite_ISSN",
    "Favorite_Interleaved 2 of 5",
    "Favorite_POSTNET",
    "Favorite_Code 128 Asset Tag",
    "Favorite_QR Code",
    "Favorite_DataBar Omnidirectional",
    "Favorite_DataBar Truncated",
    "Favorite_DataBar Stacked",
    "Favorite_DataBar Stacked Omnidirectional",
    "Favorite_DataBar Limited",
    "Favorite_DataBar Expanded",
    "Favorite_DataBar Expanded Stacked",
};
const char* const kDropped[] = {"EditorPreviewBackground", "SettingsPreviewBackground"};

using Platform::UserDefaultsWorth;

// The preferences' keys outside the tables of the header.
constexpr std::initializer_list<const char*> kOtherPreferenceKeys = {"CheckerboardStyle", "ViewMode", "PreviewUnits",
                                                                     "InitialDirectory"};
const char* const kCatalogueKeyPrefixes[] = {"Favorite_", "LastAccess_"};

QHash<QString, UserDefaultsWorth>& DeclaredKeys()
{
    static QHash<QString, UserDefaultsWorth> keys;
    return keys;
}

const QHash<QString, UserDefaultsWorth>& OwnKeys()
{
    static const QHash<QString, UserDefaultsWorth> keys = [] {
        QHash<QString, UserDefaultsWorth> own;
        const auto add = [&own](std::initializer_list<const char*> names, UserDefaultsWorth worth) {
            for (const char* key : names) {
                own.insert(QString::fromLatin1(key), worth);
            }
        };
#define TESSALY_PREFERENCES_KEY_OF(Name, Key) Key,
        add({TESSALY_PREFERENCES_TEXT(TESSALY_PREFERENCES_KEY_OF)}, UserDefaultsWorth::Preference);
        add({TESSALY_PREFERENCES_FLAG(TESSALY_PREFERENCES_KEY_OF)}, UserDefaultsWorth::Required);
        add({TESSALY_PREFERENCES_SYMBOLOGY_SETTINGS(TESSALY_PREFERENCES_KEY_OF)}, UserDefaultsWorth::Setting);
#undef TESSALY_PREFERENCES_KEY_OF
        add(kOtherPreferenceKeys, UserDefaultsWorth::Preference);
        return own;
    }();
    return keys;
}

} // namespace

UserDefaultsWorth WorthOfKey(const QString& key)
{
    if (const auto own = OwnKeys().constFind(key); own != OwnKeys().cend()) {
        return *own;
    }
    if (const auto declared = DeclaredKeys().constFind(key); declared != DeclaredKeys().cend()) {
        return *declared;
    }
    for (const char* prefix : kCatalogueKeyPrefixes) {
        if (key.startsWith(QLatin1String(prefix))) {
            return UserDefaultsWorth::Preference;
        }
    }
    return UserDefaultsWorth::Foreign;
}

void DeclareKeys(const QStringList& keys, UserDefaultsWorth worth)
{
    for (const QString& key : keys) {
        DeclaredKeys().insert(key, worth);
    }
}

std::shared_ptr<IDefaults> Prefs()
{
    return Store();
}

std::shared_ptr<IDefaults> UserDefaultsStore()
{
    // Read past its limit, the store keeps what the application needs: the
    // worth of its keys is known before it reads its file.
    Platform::UserDefaultsStore::SetWorthOfKeys(&WorthOfKey);
    return std::make_shared<Defaults::NSUserDefaults>();
}

void Release()
{
    CancelSave();
    Store().reset();
}

// ---------------------------------------------------------------- loading and saving

void Load(std::shared_ptr<IDefaults> store)
{
    if (!store) {
        throw Platform::NilObjectException(QStringLiteral("No preferences store."));
    }
    try {
        // A store past its limit keeps what the application needs.
        Platform::UserDefaultsStore::SetWorthOfKeys(&WorthOfKey);
        // The store before, as it goes, writes what it holds: its pending
        // delayed save is not made to the new one.
        CancelSave();
        Store() = std::move(store);
        LoadNoticeGiven() = false;
        SaveFailureTold() = false;
        LegacyNotice().reset();
        if (const auto store = UserStore()) {
            store->SetWritesHeld(SavingHeld());
        }
        Store()->Load();
        CheckMigration();
        CheckDefaults();
    } catch (const Platform::RuntimeException& e) {
        qCWarning(lcPreferences, "Loading the preferences stopped: %s",
                  qUtf8Printable(Platform::MessageText(e.Message())));
    }
}

void Save()
{
    // Dropped, as the callers expect: the first failure of a run is told.
    const QString failure = SaveNow();
    if (failure.isEmpty() || SaveFailureTold() || !Teller()) {
        return;
    }
    SaveFailureTold() = Teller()(LoadNotice{kNotSaved, failure + QStringLiteral(" Tessaly keeps your changes and tries "
                                                                                "again at your next change and when it "
                                                                                "quits.")});
}

std::optional<LoadNotice> SaveAtQuit()
{
    const QString failure = SaveNow();
    if (failure.isEmpty()) {
        return std::nullopt;
    }
    return LoadNotice{
        kNotSaved, failure + QStringLiteral(" The changes made since they were last saved are lost as Tessaly quits.")};
}

void SetSaveFailureTeller(SaveFailureTeller teller)
{
    Teller() = std::move(teller);
}

void SetSavingHeld(bool held)
{
    SavingHeld() = held;
    if (const auto store = UserStore()) {
        store->SetWritesHeld(held);
    }
    if (held) {
        CancelSave();
    }
}

namespace {

// The notice of the store's own problem, when it has one.
std::optional<LoadNotice> StoreNotice(const std::shared_ptr<Platform::UserDefaultsStore>& store)
{
    if (auto unread = UnreadNotice(store)) {
        return unread;
    }
    if (!store || !store->Problem()) {
        return std::nullopt;
    }
    const auto& problem = *store->Problem();
    // The box names the first few keys of a kind and counts the rest, so
    // that it stays within the screen however many there are; the old file
    // keeps them.
    const auto named = [](const QStringList& keys) {
        const qsizetype shown = std::min(keys.size(), kSetAsideNamed);
        QStringList quoted;
        for (qsizetype i = 0; i < shown; ++i) {
            quoted << Platform::QuotedInMessage(keys[i]);
        }
        QString list = quoted.join(QStringLiteral(", "));
        if (const qsizetype others = keys.size() - shown; others > 0) {
            list += QStringLiteral(" and %1 other %2")
                        .arg(Platform::CountInMessage(others),
                             others == 1 ? QStringLiteral("value") : QStringLiteral("values"));
        }
        return list;
    };
    LoadNotice notice;
    if (problem.wholeContent) {
        notice.message = QStringLiteral("Your preferences could not be read.");
        notice.explanation = QStringLiteral("Tessaly starts with its default preferences.");
    } else if (problem.fromRecord && (!problem.givenBack.isEmpty() || !problem.unrecordedKeys.isEmpty())) {
        // Given back from the record of what Tessaly last saved or read whole.
        notice.message = QStringLiteral("Some of your preferences could not be read.");
        notice.explanation = QStringLiteral("Tessaly keeps every value as it last saved the file.");
        if (!problem.givenBack.isEmpty()) {
            notice.explanation +=
                QStringLiteral(" Given back as Tessaly last saved it: %1.").arg(named(problem.givenBack));
        }
        if (!problem.unrecordedKeys.isEmpty()) {
            notice.explanation += QStringLiteral(" Set aside, since only the damaged file holds them: %1.")
                                      .arg(named(problem.unrecordedKeys));
        }
    } else if (problem.droppedKeys.isEmpty() && problem.lostWithoutKey == 0 && problem.setAsideKeys.isEmpty()) {
        // Faults that cost no value (between the entries, around them, of
        // another version): known of content given back from the record or
        // read as JSON whole; of other damage, only what could be read.
        notice.message = QStringLiteral("Your preferences file is not as Tessaly writes it.");
        notice.explanation =
            problem.fromRecord || problem.jsonWhole
                ? QStringLiteral("Tessaly keeps every value in it.")
                : QStringLiteral("Tessaly keeps every value it could read in it, and cannot tell whether the "
                                 "damaged part held others.");
    } else {
        notice.message = QStringLiteral("Some of your preferences could not be read.");
        notice.explanation = QStringLiteral("Tessaly uses its defaults for those and keeps the others.");
        // Values whose key line is lost are counted, as they cannot be named.
        const qsizetype withoutKeyCount = problem.lostWithoutKey;
        const QString withoutKey =
            withoutKeyCount == 0 ? QString()
                                 : QStringLiteral("%1 %2 whose key is lost")
                                       .arg(Platform::CountInMessage(withoutKeyCount),
                                            withoutKeyCount == 1 ? QStringLiteral("value") : QStringLiteral("values"));
        if (!problem.droppedKeys.isEmpty() || !withoutKey.isEmpty()) {
            QString unreadable = problem.droppedKeys.isEmpty() ? withoutKey : named(problem.droppedKeys);
            if (!problem.droppedKeys.isEmpty() && !withoutKey.isEmpty()) {
                unreadable += QStringLiteral("; and ") + withoutKey;
            }
            notice.explanation += QStringLiteral(" Set aside as unreadable: %1.").arg(unreadable);
        }
        if (!problem.setAsideKeys.isEmpty()) {
            notice.explanation +=
                QStringLiteral(" Set aside as too large for the %1 bytes the preferences file holds: %2.")
                    .arg(Platform::CountInMessage(Platform::UserDefaultsFile::MaxBytes), named(problem.setAsideKeys));
        }
    }
    notice.explanation +=
        problem.keptAt.isEmpty()
            ? (problem.keptFailure.isEmpty()
                   ? QStringLiteral(" The old preferences file could not be kept.")
                   : QStringLiteral(" The old preferences file could not be kept: %1.").arg(problem.keptFailure))
            : QStringLiteral(" The old preferences file is kept as %1.").arg(Platform::NameInMessage(problem.keptAt));
    return notice;
}

} // namespace

std::optional<LoadNotice> TakeLoadNotice()
{
    if (LoadNoticeGiven()) {
        return std::nullopt;
    }
    // The store's problem first; a legacy file that could not be read as well
    // is told in the same notice.
    auto notice = StoreNotice(UserStore());
    if (const auto& legacy = LegacyNotice()) {
        if (notice) {
            notice->explanation += QLatin1Char(' ') + legacy->message + QLatin1Char(' ') + legacy->explanation;
        } else {
            notice = legacy;
        }
    }
    LoadNoticeGiven() = notice.has_value();
    return notice;
}

void SaveLater()
{
    if (SavingHeld()) {
        return;
    }
    try {
        CancelSave();
        SaveTimer().SetRunMode(Platform::Timer::RunModes::Single);
    } catch (const Platform::RuntimeException&) {
    }
}

void CheckDefaults()
{
    auto defaults = std::make_shared<Defaults::Dictionary>();
    defaults->SetValue(QStringLiteral("CheckerboardStyle"),
                       Defaults::Variant(PreviewModes::IntegerValue(PreviewModes::CheckerboardStyles::Auto)));
    defaults->SetValue(QStringLiteral("ViewMode"),
                       Defaults::Variant(PreviewModes::IntegerValue(PreviewModes::ViewModes::Scene)));
    Required().RegisterDefaults(defaults);

    if (!FavoriteDefaultsSet()) {
        SetFavorite(QStringLiteral("UPC-A"), true);
        SetFavoriteDefaultsSet(true);
    }
    if (XMLMigration()) {
        if (VersionHistoryLast().isEmpty()) {
            SetVersionHistoryLast(QStringLiteral("6"));
        }
        if (VersionHistoryMin().isEmpty()) {
            SetVersionHistoryMin(QStringLiteral("6"));
        }
        if (VersionHistoryMax().isEmpty()) {
            SetVersionHistoryMax(QStringLiteral("6"));
        }
    }
    try {
        if (Compare(ParseVersion(VersionHistoryMin()), ParseVersion(VersionHistoryMax())) > 0) {
            SetVersionHistoryMax(VersionHistoryMin());
        }
    } catch (const Platform::InvalidArgumentException&) {
    }
    try {
        if (XMLMigration() && ParseVersion(VersionHistoryMin()).numbers[0] > 6) {
            SetVersionHistoryMin(QStringLiteral("6"));
        }
    } catch (const Platform::InvalidArgumentException&) {
    }
}

FolderItemRef LegacyPreferencesFile()
{
    const QString preferences = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (preferences.isEmpty()) {
        return nullptr;
    }
    // A folder at the name is taken only where no other name holds a file,
    // so that it is told rather than passed over in silence.
    FolderItemRef folderAtName;
    for (const char* folder : {"Wendrith, Inc.", "Wendrith, Inc"}) {
        try {
            auto file = std::make_shared<Defaults::FolderItem>(preferences)
                            ->Child(QString::fromLatin1(folder))
                            ->Child(QStringLiteral("Tessaly.xml"));
            if (!MayBeThere(file->NativePath())) {
                continue;
            }
            if (!file->IsFolder()) {
                return file;
            }
            if (!folderAtName) {
                folderAtName = file;
            }
        } catch (const Platform::RuntimeException&) {
        }
    }
    return folderAtName;
}

void CheckMigration()
{
    try {
        // A store that could not be read may hold the import's mark.
        const auto user = UserStore();
        if (XMLMigration() || (user && user->Problem() && !user->Problem()->unreadable.isEmpty())) {
            return;
        }
        const FolderItemRef file = LegacyPreferencesFile();
        if (!file) {
            return;
        }
        // A file that cannot be read is not imported, nor marked as imported:
        // the user is told, and it is read again at the next start.
        const auto unreadable = [&file](const QString& why) {
            LegacyNotice() = LoadNotice{
                QStringLiteral("Your earlier preferences could not be imported."),
                QStringLiteral("Tessaly could not read %1: %2. It starts without them, and imports them at a "
                               "later start once the file can be read.")
                    .arg(Platform::NameInMessage(file->NativePath()), why)};
            qCWarning(lcPreferences, "The legacy preferences file %s could not be read (%s); it is imported later",
                      qUtf8Printable(Platform::NameInMessage(file->NativePath())),
                      qUtf8Printable(Platform::MessageText(why)));
        };
        if (const QString why = ReadFailure(file->NativePath()); !why.isEmpty()) {
            unreadable(why);
            return;
        }
        // A file larger than the import reads would be taken as nothing: it is
        // named, and looked at again at the next start.
        if (const QString refusal = Defaults::XMLDictionary::SizeRefusal(QFileInfo(file->NativePath()).size());
            !refusal.isEmpty()) {
            qCWarning(lcPreferences, "The legacy preferences file %s is not imported: %s",
                      qUtf8Printable(Platform::NameInMessage(file->NativePath())), qUtf8Printable(refusal));
            return;
        }
        // The import is undone whole when the store it makes, with what this
        // start adds, could not be written.
        const auto before = user ? std::optional(user->CurrentValues()) : std::nullopt;
        try {
            auto legacy = Defaults::XMLDefaults::Open(file);
            auto names = Defaults::MakeArray<QString>();
            for (const char* name : kKeyCase) {
                names->push_back(QString::fromLatin1(name));
            }
            legacy->ChangeKeyCase(names);
            for (const char* name : kDropped) {
                if (legacy->DefaultsHasKey(QString::fromLatin1(name))) {
                    legacy->RemoveKey(QString::fromLatin1(name));
                }
            }
            // A value the store holds (its own, not a registered default) was
            // set since an import put off: it is newer than the legacy file's.
            const auto held = user ? nullptr : Store()->DictionaryRepresentation();
            const auto content = legacy->DictionaryRepresentation();
            QStringList newer;
            for (const auto& [key, value] : content->Entries()) {
                if (user ? before->values.contains(key) : held && held->HasKey(key)) {
                    newer << key;
                }
            }
            for (const QString& key : newer) {
                legacy->RemoveKey(key);
            }
            try {
                Defaults::CopyFrom(Store().get(), legacy.get());
            } catch (const Platform::UnsupportedFormatException& e) {
                // An entry, or an element, the store cannot hold is left and
                // named, the others copied.
                qCWarning(lcPreferences, "The legacy preferences file %s is imported without some values: %s",
                          qUtf8Printable(Platform::NameInMessage(file->NativePath())),
                          qUtf8Printable(Platform::MessageText(e.Message())));
            }
        } catch (const Defaults::XMLDictionary::ReadFailure& failure) {
            // One that could not be read (since it was looked at) is tried
            // again at the next start.
            unreadable(failure.Reason());
            return;
        } catch (const Platform::RuntimeException&) {
            // A file the reader refuses is not tried again. A value the reader
            // cannot convert is passed over by it, named in the log.
        }
        SetXMLMigration(true);
        if (user) {
            CheckDefaults();
            if (const QString refusal = user->SizeRefusal(); !refusal.isEmpty()) {
                user->RestoreValues(*before);
                qCWarning(lcPreferences, "The legacy preferences file %s is not imported: %s",
                          qUtf8Printable(Platform::NameInMessage(file->NativePath())), qUtf8Printable(refusal));
            }
        }
    } catch (const Platform::RuntimeException&) {
    }
}

// ---------------------------------------------------------------- scalar preferences

#define TESSALY_PREFERENCES_DEFINE_TEXT(Name, Key) \
    QString Name() \
    { \
        return Required().StringValue(QStringLiteral(Key)); \
    } \
    void Set##Name(const QString& value) \
    { \
        Required().SetStringValue(QStringLiteral(Key), value); \
        SaveLater(); \
    }
#define TESSALY_PREFERENCES_DEFINE_FLAG(Name, Key) \
    bool Name() \
    { \
        return Required().BooleanValue(QStringLiteral(Key)); \
    } \
    void Set##Name(bool value) \
    { \
        Required().SetBooleanValue(QStringLiteral(Key), value); \
        SaveLater(); \
    }
TESSALY_PREFERENCES_TEXT(TESSALY_PREFERENCES_DEFINE_TEXT)
TESSALY_PREFERENCES_FLAG(TESSALY_PREFERENCES_DEFINE_FLAG)
#undef TESSALY_PREFERENCES_DEFINE_TEXT
#undef TESSALY_PREFERENCES_DEFINE_FLAG

PreviewModes::CheckerboardStyles CheckerboardStyle()
{
    return PreviewModes::CheckerboardStyleFromInteger(Required().IntegerValue(QStringLiteral("CheckerboardStyle")));
}

void SetCheckerboardStyle(PreviewModes::CheckerboardStyles style)
{
    Required().SetIntegerValue(QStringLiteral("CheckerboardStyle"), PreviewModes::IntegerValue(style));
    SaveLater();
}

PreviewModes::ViewModes ViewMode()
{
    return PreviewModes::ViewModeFromInteger(Required().IntegerValue(QStringLiteral("ViewMode")));
}

void SetViewMode(PreviewModes::ViewModes mode)
{
    Required().SetIntegerValue(QStringLiteral("ViewMode"), PreviewModes::IntegerValue(mode));
    SaveLater();
}

PreviewModes::Units PreviewUnits()
{
    return PreviewModes::UnitFromString(Required().StringValue(QStringLiteral("PreviewUnits")));
}

void SetPreviewUnits(PreviewModes::Units unit)
{
    Required().SetStringValue(QStringLiteral("PreviewUnits"), PreviewModes::StringValue(unit));
    SaveLater();
}

Platform::UserDefaultsRefusal SetTextWithinLimit(const QString& key, const QString& text)
{
    if (const auto user = UserStore()) {
        auto refusal = user->SetObjectWithinLimit(key, Platform::UserDefaultsValue::String(text));
        if (refusal.words.isEmpty()) {
            SaveLater();
        }
        return refusal;
    }
    Required().SetStringValue(key, text);
    SaveLater();
    return {};
}

FolderItemRef InitialDirectory()
{
    try {
        return Required().FileValue(QStringLiteral("InitialDirectory"));
    } catch (const Platform::RuntimeException&) {
        return nullptr;
    }
}

void SetInitialDirectory(const FolderItemRef& folder)
{
    try {
        Required().SetFileValue(QStringLiteral("InitialDirectory"), folder);
    } catch (const Platform::RuntimeException&) {
    }
    SaveLater();
}

// ---------------------------------------------------------------- per-symbology preferences

#define TESSALY_PREFERENCES_DEFINE_SETTINGS(Name, Key) \
    std::shared_ptr<BarcodeSettings> Name() \
    { \
        return BarcodeSettings::FromBase64(Required().StringValue(QStringLiteral(Key)).toLatin1()); \
    } \
    void Set##Name(const std::shared_ptr<BarcodeSettings>& settings) \
    { \
        IDefaults& store = Required(); \
        if (!settings) { \
            throw Platform::NilObjectException(QStringLiteral("No settings to store.")); \
        } \
        store.SetStringValue(QStringLiteral(Key), QString::fromLatin1(settings->ToBase64())); \
        SaveLater(); \
    }
TESSALY_PREFERENCES_SYMBOLOGY_SETTINGS(TESSALY_PREFERENCES_DEFINE_SETTINGS)
#undef TESSALY_PREFERENCES_DEFINE_SETTINGS

bool Favorite(const QString& name)
{
    return Required().BooleanValue(QStringLiteral("Favorite_") + name);
}

void SetFavorite(const QString& name, bool value)
{
    Required().SetBooleanValue(QStringLiteral("Favorite_") + name, value);
}

DateTimeRef LastAccess(const QString& name)
{
    return Required().DateTimeValue(QStringLiteral("LastAccess_") + name);
}

void SetLastAccess(const QString& name, const DateTimeRef& moment)
{
    Required().SetDateTimeValue(QStringLiteral("LastAccess_") + name, moment);
}

void LastAccessUpdate(const QString& name)
{
    SetLastAccess(name, Defaults::DateTime::Now());
}

} // namespace Preferences
