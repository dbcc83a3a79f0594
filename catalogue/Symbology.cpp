#include "catalogue/Symbology.h"

#include "platform/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Zephral {

namespace {

struct Catalogue {
    QList<std::shared_ptr<Symbology>> symbologies;
    bool loaded = false;
};

Catalogue& TheCatalogue()
{
    static Catalogue catalogue;
    return catalogue;
}

void EnsureLoaded()
{
    if (!TheCatalogue().loaded) {
        Symbology::LoadSymbologies();
    }
}

QJsonValue Required(const QJsonObject& dictionary, const char* key)
{
    const auto it = dictionary.constFind(QLatin1String(key));
    if (it == dictionary.constEnd()) {
        throw Platform::KeyNotFoundException(QString::fromLatin1(key));
    }
    return *it;
}

QString TextOf(const QJsonValue& value)
{
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        return QString::number(value.toDouble(), 'g', 15);
    }
    if (value.isBool()) {
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

} // namespace

QStringList VariantStringArrayValue(const QJsonValue& value)
{
    QStringList result;
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray()) {
            result << TextOf(element);
        }
    } else if (value.isString()) {
        result << value.toString();
    }
    return result;
}

std::shared_ptr<Symbology> Symbology::Create(const QString& name, const QString& displayName,
                                             const QStringList& alternateNames,
                                             const QString& shortDescription,
                                             const QString& description,
                                             const QStringList& applications,
                                             const QString& previewValue,
                                             const QString& previewSettings,
                                             const QString& generatorName)
{
    std::shared_ptr<Symbology> record(new Symbology);
    record->mName = name;
    record->mDisplayName = displayName;
    record->mAlternateNames = alternateNames;
    record->mShortDescription = shortDescription;
    record->mDescription = description;
    record->mApplications = applications;
    record->mPreviewValue = previewValue;
    record->mPreviewSettings = previewSettings;
    Generators kind = Generators::None;
    StringValue(kind, generatorName);
    if (kind == Generators::None) {
        throw Platform::InvalidArgumentException(QStringLiteral("Invalid generator name."), 0);
    }
    record->mGenerator = kind;
    return record;
}

std::shared_ptr<Symbology> Symbology::FromDictionary(const QJsonObject& dictionary)
{
    const QStringList applications = VariantStringArrayValue(Required(dictionary, "applications"));
    const QStringList alternateNames = VariantStringArrayValue(Required(dictionary, "alternateNames"));
    const QString name = TextOf(Required(dictionary, "name"));
    const QString displayName = TextOf(Required(dictionary, "displayName"));
    const QString shortDescription = TextOf(Required(dictionary, "shortDescription"));
    const QString description = TextOf(Required(dictionary, "description"));
    const QString previewValue = TextOf(Required(dictionary, "previewValue"));
    const QString previewSettings = TextOf(Required(dictionary, "previewSettings"));
    const QString generatorName = TextOf(Required(dictionary, "generatorName"));
    return Create(name, displayName, alternateNames, shortDescription, description, applications,
                  previewValue, previewSettings, generatorName);
}

int Symbology::Compare(const Symbology* other) const
{
    if (!other) {
        return 1;
    }
    return QString::compare(mName, other->mName, Qt::CaseInsensitive);
}

void Symbology::LoadSymbologies()
{
    // The built-in table joins here once the application carries one; until
    // then the catalogue holds what LoadSymbologiesFrom read.
}

void Symbology::LoadSymbologiesFrom(const QByteArray& json)
{
    Catalogue& catalogue = TheCatalogue();
    catalogue.symbologies.clear();
    catalogue.loaded = false;
    try {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError || !document.isArray()) {
            return;
        }
        for (const QJsonValue& element : document.array()) {
            if (!element.isObject()) {
                continue;
            }
            try {
                std::shared_ptr<Symbology> record = FromDictionary(element.toObject());
                for (const auto& listed : catalogue.symbologies) {
                    if (listed->mName.compare(record->mName, Qt::CaseInsensitive) == 0) {
                        throw Platform::InvalidArgumentException(
                            QStringLiteral("Duplicate internal symbology name."));
                    }
                }
                catalogue.symbologies.append(record);
            } catch (const Platform::InvalidArgumentException&) {
                // The element is passed over.
            }
        }
        catalogue.loaded = true;
    } catch (const Platform::RuntimeException&) {
        // A faulty table leaves the catalogue unloaded with what was read.
    }
}

std::shared_ptr<Symbology> Symbology::Lookup(const QString& text)
{
    EnsureLoaded();
    const auto& list = TheCatalogue().symbologies;
    for (const auto& record : list) {
        if (record->mName.compare(text, Qt::CaseInsensitive) == 0) {
            return record;
        }
    }
    for (const auto& record : list) {
        for (const QString& alternate : record->AlternateNames()) {
            if (alternate.compare(text, Qt::CaseInsensitive) == 0) {
                return record;
            }
        }
    }
    throw Platform::InvalidArgumentException();
}

QList<std::shared_ptr<Symbology>> Symbology::Symbologies()
{
    EnsureLoaded();
    return TheCatalogue().symbologies;
}

std::shared_ptr<Symbology> Symbology::SymbologyAt(std::int64_t index)
{
    EnsureLoaded();
    const auto& list = TheCatalogue().symbologies;
    if (index < 0 || index >= list.size()) {
        throw Platform::OutOfBoundsException();
    }
    return list[static_cast<qsizetype>(index)];
}

std::int64_t Symbology::Count()
{
    EnsureLoaded();
    return TheCatalogue().symbologies.size();
}

} // namespace Zephral
