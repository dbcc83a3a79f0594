#pragma once
// A symbology of the catalogue, and the loaded catalogue list with its queries.

#include "catalogue/Generators.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace Zephral {

class Symbology {
public:
    // Raises InvalidArgumentException "Invalid generator name." when generatorName
    // is none of the generator kinds' names.
    static std::shared_ptr<Symbology> Create(const QString& name, const QString& displayName,
                                             const QStringList& alternateNames,
                                             const QString& shortDescription,
                                             const QString& description,
                                             const QStringList& applications,
                                             const QString& previewValue,
                                             const QString& previewSettings,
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

    // Orders records by internal name, ignoring letter case; any record sorts after none.
    int Compare(const Symbology* other) const;
    // The internal name.
    QString ToString() const { return mName; }

    // Catalogue queries; each loads the catalogue first when it is not loaded.
    static void LoadSymbologies();
    // Reads a catalogue table's JSON text into the list, replacing what it held:
    // elements with a generator name that matches no generator, and later
    // elements with an internal name already listed, are passed over. The list
    // counts as loaded once the whole table was read; a faulty table leaves it
    // unloaded with the records read so far.
    static void LoadSymbologiesFrom(const QByteArray& json);
    static std::shared_ptr<Symbology> Lookup(const QString& text);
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
    QString mPreviewSettings;
    QString mPreviewValue;
    QString mShortDescription;
};

// A JSON value as a list of texts: an array's elements as text, a string as a
// one-entry list, anything else as an empty list. Never raises.
QStringList VariantStringArrayValue(const QJsonValue& value);

} // namespace Zephral

Q_DECLARE_METATYPE(std::shared_ptr<Zephral::Symbology>)
