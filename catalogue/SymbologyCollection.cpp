#include "catalogue/SymbologyCollection.h"

#include "catalogue/CatalogueTables.h"
#include "catalogue/TableSupport.h"
#include "platform/Errors.h"

namespace Zephral {

namespace {

TableSupport::LoadedRecords<SymbologyCollection>& TheCollections()
{
    static TableSupport::LoadedRecords<SymbologyCollection> collections;
    return collections;
}

void EnsureLoaded()
{
    if (!TheCollections().loaded) {
        SymbologyCollection::LoadCollections();
    }
}

} // namespace

SymbologyCollection::SymbologyCollection(const QString& name, const QList<std::shared_ptr<Symbology>>& symbologies,
                                         const QStringList& keywords)
    : mName(name), mSymbologies(symbologies), mKeywords(keywords)
{
}

std::int64_t SymbologyCollection::IndexOf(const std::shared_ptr<Symbology>& symbology) const
{
    for (qsizetype i = 0; i < mSymbologies.size(); ++i) {
        if (mSymbologies[i].get() == symbology.get() && symbology) {
            return i;
        }
    }
    return -1;
}

std::shared_ptr<Symbology> SymbologyCollection::SymbologyAt(std::int64_t index) const
{
    return TableSupport::ItemAt(mSymbologies, index);
}

std::shared_ptr<SymbologyCollection> SymbologyCollection::FromDictionary(const QJsonObject& dictionary)
{
    const QString name = TableSupport::Text(TableSupport::Required(dictionary, "name"));
    const QList<std::shared_ptr<Symbology>> members =
        TableSupport::Members(VariantStringArrayValue(TableSupport::Required(dictionary, "symbologies")));
    const QStringList keywords = VariantStringArrayValue(TableSupport::Required(dictionary, "keywords"));
    return std::make_shared<SymbologyCollection>(name, members, keywords);
}

void SymbologyCollection::LoadCollections()
{
    auto& collections = TheCollections();
    collections.Load(QStringLiteral("collections"), QByteArray(CatalogueTables::CollectionTable),
                     CatalogueTables::kCollectionMinimum,
                     [&collections](const QJsonObject& element) { collections.list.append(FromDictionary(element)); });
}

QList<std::shared_ptr<SymbologyCollection>> SymbologyCollection::Collections()
{
    EnsureLoaded();
    return TheCollections().list;
}

std::shared_ptr<SymbologyCollection> SymbologyCollection::Lookup(const QString& name)
{
    EnsureLoaded();
    for (const auto& collection : TheCollections().list) {
        if (collection->Name().compare(name, Qt::CaseInsensitive) == 0) {
            return collection;
        }
    }
    throw Platform::InvalidArgumentException();
}

std::int64_t SymbologyCollection::CollectionCount()
{
    EnsureLoaded();
    return TheCollections().list.size();
}

std::int64_t SymbologyCollection::CollectionFirstIndex()
{
    EnsureLoaded();
    return 0;
}

std::int64_t SymbologyCollection::CollectionLastIndex()
{
    return CollectionCount() - 1;
}

std::shared_ptr<SymbologyCollection> SymbologyCollection::CollectionAt(std::int64_t index)
{
    return TableSupport::ItemAt(TheCollections().list, index);
}

void SymbologyCollection::SetCollectionTableForTesting(const QByteArray& stored, const QByteArray& key)
{
    TheCollections().SetStored(stored, key);
}

bool SymbologyCollection::IsLoaded()
{
    return TheCollections().loaded;
}

} // namespace Zephral
