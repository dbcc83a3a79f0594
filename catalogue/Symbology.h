#pragma once
// A symbology of the catalogue, and the loaded catalogue list with its queries.

#include "catalogue/CatalogueTables.h"
#include "catalogue/Generators.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ZephralBarcodeGenerator;
namespace Platform {
class Picture;
}

namespace Zephral {

// Where the user's favourite flags and times of last use live, by internal
// name. The application installs its preferences; until then they are kept in
// memory for the process.
struct SymbologyPreferenceStore {
    std::function<bool(const QString& name)> favorite;
    std::function<void(const QString& name, bool value)> setFavorite;
    std::function<std::optional<QDateTime>(const QString& name)> lastAccess;
    std::function<void(const QString& name, const std::optional<QDateTime>& when)> setLastAccess;
};
// An empty store brings the in-memory one back (emptied).
void SetSymbologyPreferenceStore(SymbologyPreferenceStore store);

class Symbology {
public:
    // Raises InvalidArgumentException "Invalid generator name." when generatorName
    // is none of the generator kinds' names.
    static std::shared_ptr<Symbology> Create(const QString& name, const QString& displayName,
                                             const QStringList& alternateNames, const QString& shortDescription,
                                             const QString& description, const QStringList& applications,
                                             const QString& previewValue, const QString& previewSettings,
                                             const QString& generatorName);
    // A record from a catalogue table element; a missing key is KeyNotFoundException.
    static std::shared_ptr<Symbology> FromDictionary(const QJsonObject& dictionary);
    // The same as Lookup.
    static std::shared_ptr<Symbology> FromString(const QString& text) { return Lookup(text); }

    QString Name() const { return mName; }
    QString DisplayName() const { return mDisplayName; }
    QString ShortDescription() const { return mShortDescription; }
    QString Description() const { return mDescription; }
    QString PreviewValue() const { return mPreviewValue; }
    QString PreviewSettings() const { return mPreviewSettings; }
    Generators Generator() const { return mGenerator; }
    QStringList AlternateNames() const { return mAlternateNames; }
    QStringList Applications() const { return mApplications; }

    // Whether the factory makes the record's encoder now; never raises.
    bool Available() const;
    // Kept in the preferences under the internal name; errors of the store pass on.
    bool Favorite() const;
    void SetFavorite(bool value);
    std::optional<QDateTime> LastAccess() const;
    void SetLastAccess(const std::optional<QDateTime>& when);

    // The sample picture: the preview settings applied to a new encoder,
    // personalised, drawn bare at 400 DPI; made once and kept. None (and
    // nothing kept) for empty settings, for the generic generator's settings
    // that it would draw otherwise than they ask (ZephralZint::SettingsMismatch),
    // or any failure.
    std::shared_ptr<Platform::Picture> Preview();
    // Replaces a greeting or name placeholder of a Code 39, Code 93 or Code 128
    // value by the user's name; anything else is left alone. Never raises.
    static void Personalize(const std::shared_ptr<ZephralBarcodeGenerator>& generator);

    // The light margin to add each side of the generator's symbol of the kind,
    // in modules: across (left and right, the wider of the two) and along (top
    // and bottom); none where the generator draws its own light margins.
    static QSizeF QuietZoneModules(Generators kind, const ZephralBarcodeGenerator& generator);
    // The picture on a margin of the generator's background colour that many
    // pixels wide each side, across and along; the picture itself without a margin.
    static std::shared_ptr<Platform::Picture> WithQuietZone(const std::shared_ptr<Platform::Picture>& picture,
                                                            const ZephralBarcodeGenerator& generator,
                                                            const QSize& pixels);
    // The logged-in user's name when made only of ASCII letters and spaces
    // (trimmed), else empty; asked of the system once per process.
    static QString UserFullName();
    // The first word of UserFullName.
    static QString UserFirstName();
    // Where the user's name comes from: the password database unless replaced.
    // Installing a source (or none, for the system's) forgets the names found.
    static void SetUserNameSource(std::function<QString()> source);

    // Orders records by internal name, ignoring letter case; any record sorts after none.
    int Compare(const Symbology* other) const;
    // The internal name.
    QString ToString() const { return mName; }

    // Reads the built-in table unless it was read to its end.
    static void LoadSymbologies();
    // The records of a symbology table in the stored form of the built-in one,
    // as the catalogue reads its own: elements with a generator name that
    // matches no generator, elements whose encoder cannot be made now
    // (Available), and later elements with an internal name already listed,
    // are passed over; the table is read as CatalogueTables::Load reads.
    static CatalogueTables::Records<Symbology> ReadTable(const CatalogueTables::Source& source);
    static bool IsLoaded();
    // Catalogue queries; each loads the catalogue first when it is not loaded.
    static std::shared_ptr<Symbology> Lookup(const QString& text);
    // The first record of the list with that internal name, else the first
    // with it among its alternate names, ignoring letter case;
    // InvalidArgumentException when none. Lookup asks it of the catalogue.
    static std::shared_ptr<Symbology> Lookup(const QList<std::shared_ptr<Symbology>>& list, const QString& text);
    static QList<std::shared_ptr<Symbology>> Symbologies();
    static std::shared_ptr<Symbology> SymbologyAt(std::int64_t index);
    static std::int64_t Count();
    static std::int64_t FirstIndex() { return 0; }
    static std::int64_t LastIndex() { return Count() - 1; }

private:
    Symbology() = default;

    QStringList mAlternateNames;
    QStringList mApplications;
    QString mDescription;
    QString mDisplayName;
    Generators mGenerator = Generators::None;
    QString mName;
    std::shared_ptr<Platform::Picture> mPreview;
    QString mPreviewSettings;
    QString mPreviewValue;
    QString mShortDescription;
};

// A JSON value as a list of texts: an array's elements as text, a string as a
// one-entry list, anything else as an empty list. Never raises.
QStringList VariantStringArrayValue(const QJsonValue& value);

} // namespace Zephral

Q_DECLARE_METATYPE(std::shared_ptr<Zephral::Symbology>)
