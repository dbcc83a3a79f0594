/*
 * Builds collections from table elements and finds them by name. The inherited record list calls
 * FromDictionary for each element while reading the table, which resolves member names against the
 * symbology catalogue. Lookup goes through Records, so a first call may start that reading.
 */
#include "catalogue/SymbologyCollection.h"

#include "platform/Errors.h"

namespace Zephral {

SymbologyCollection::SymbologyCollection(const QString& name, const QList<std::shared_ptr<Symbology>>& symbologies,
                                         const QStringList& keywords)
    : SymbologyMembers(symbologies), mName(name), mKeywords(keywords)
{
}

std::int64_t SymbologyCollection::IndexOf(const std::shared_ptr<Symbology>& symbology) const
{
    // Compares identity, not names, so another record with the same name is not found. A null
    // argument gives -1 even if the list holds a null.
    for (qsizetype i = 0; i < mSymbologies.size(); ++i) {
        if (mSymbologies[i].get() == symbology.get() && symbology) {
            return i;
        }
    }
    return -1;
}

std::shared_ptr<SymbologyCollection> SymbologyCollection::FromDictionary(const QJsonObject& dictionary)
{
    const QString name = TableSupport::Text(TableSupport::Required(dictionary, "name"));
    const QList<std::shared_ptr<Symbology>> members =
        TableSupport::Members(VariantStringArrayValue(TableSupport::Required(dictionary, "symbologies")));
    const QStringList keywords = VariantStringArrayValue(TableSupport::Required(dictionary, "keywords"));
    return std::make_shared<SymbologyCollection>(name, members, keywords);
}

std::shared_ptr<SymbologyCollection> SymbologyCollection::Lookup(const QString& name)
{
    // Of two names differing only in letter case, the earlier one wins.
    for (const auto& collection : Records()) {
        if (collection->Name().compare(name, Qt::CaseInsensitive) == 0) {
            return collection;
        }
    }
    throw Platform::InvalidArgumentException();
}

} // namespace Zephral
