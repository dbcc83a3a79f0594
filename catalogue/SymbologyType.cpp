#include "catalogue/SymbologyType.h"

#include "catalogue/CatalogueTables.h"
#include "catalogue/TableSupport.h"
#include "platform/Errors.h"

namespace Zephral {

namespace {

TableSupport::LoadedRecords<SymbologyType>& TheTypes()
{
    static TableSupport::LoadedRecords<SymbologyType> types;
    return types;
}

void EnsureLoaded()
{
    if (!TheTypes().loaded) {
        SymbologyType::LoadTypes();
    }
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

SymbologyType::SymbologyType(const QStringList& names, const QList<std::shared_ptr<Symbology>>& symbologies)
    : mNames(names), mSymbologies(symbologies)
{
}

QString SymbologyType::NameAt(std::int64_t index) const
{
    return TableSupport::ItemAt(mNames, index);
}

std::shared_ptr<Symbology> SymbologyType::SymbologyAt(std::int64_t index) const
{
    return TableSupport::ItemAt(mSymbologies, index);
}

std::shared_ptr<SymbologyType> SymbologyType::FromDictionary(const QJsonObject& dictionary)
{
    QStringList names{TableSupport::Text(TableSupport::Required(dictionary, "name"))};
    names << VariantStringArrayValue(TableSupport::Required(dictionary, "alternateNames"));
    const QList<std::shared_ptr<Symbology>> members =
        TableSupport::Members(VariantStringArrayValue(TableSupport::Required(dictionary, "symbologies")));
    return std::make_shared<SymbologyType>(names, members);
}

void SymbologyType::LoadTypes()
{
    auto& types = TheTypes();
    types.Load(QStringLiteral("types"), QByteArray(CatalogueTables::TypeTable), CatalogueTables::kTypeMinimum,
               [&types](const QJsonObject& element) { types.list.append(FromDictionary(element)); });
}

QList<std::shared_ptr<SymbologyType>> SymbologyType::Types()
{
    EnsureLoaded();
    return TheTypes().list;
}

std::shared_ptr<SymbologyType> SymbologyType::Lookup(const QString& text)
{
    EnsureLoaded();
    const auto& list = TheTypes().list;
    for (const auto& type : list) {
        if (type->NameCount() > 0 && Same(type->NameAt(type->NameFirstIndex()), text)) {
            return type;
        }
    }
    for (const auto& type : list) {
        for (const QString& name : type->Names()) {
            if (Same(name, text)) {
                return type;
            }
        }
    }
    throw Platform::InvalidArgumentException();
}

std::int64_t SymbologyType::CollectionCount()
{
    EnsureLoaded();
    return TheTypes().list.size();
}

std::int64_t SymbologyType::CollectionFirstIndex()
{
    EnsureLoaded();
    return 0;
}

std::int64_t SymbologyType::CollectionLastIndex()
{
    return CollectionCount() - 1;
}

std::shared_ptr<SymbologyType> SymbologyType::TypeAt(std::int64_t index)
{
    return TableSupport::ItemAt(TheTypes().list, index);
}

void SymbologyType::SetTypeTableForTesting(const QByteArray& stored, const QByteArray& key)
{
    TheTypes().SetStored(stored, key);
}

bool SymbologyType::IsLoaded()
{
    return TheTypes().loaded;
}

} // namespace Zephral
