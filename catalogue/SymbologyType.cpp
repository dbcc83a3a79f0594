#include "catalogue/SymbologyType.h"

#include "catalogue/CatalogueTables.h"
#include "catalogue/TableSupport.h"
#include "platform/Errors.h"

namespace Zephral {

namespace {

struct TypeList {
    QList<std::shared_ptr<SymbologyType>> list;
    bool loaded = false;
    CatalogueTables::Source source;
};

TypeList& TheTypes()
{
    static TypeList types;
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
    if (index < 0 || index >= NameCount()) {
        throw Platform::OutOfBoundsException();
    }
    return mNames[static_cast<qsizetype>(index)];
}

std::shared_ptr<Symbology> SymbologyType::SymbologyAt(std::int64_t index) const
{
    if (index < 0 || index >= SymbologyCount()) {
        throw Platform::OutOfBoundsException();
    }
    return mSymbologies[static_cast<qsizetype>(index)];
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
    TypeList& types = TheTypes();
    if (types.loaded) {
        return;
    }
    types.loaded = CatalogueTables::Load(
        QStringLiteral("types"), QByteArray(CatalogueTables::TypeTable), types.source, CatalogueTables::kTypeMinimum,
        [&types] { types.list.clear(); },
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
    const auto& list = TheTypes().list;
    if (index < 0 || index >= list.size()) {
        throw Platform::OutOfBoundsException();
    }
    return list[static_cast<qsizetype>(index)];
}

void SymbologyType::SetTypeTableForTesting(const QByteArray& stored, const QByteArray& key)
{
    TypeList& types = TheTypes();
    types.source = {stored, key, !stored.isEmpty()};
    types.list.clear();
    types.loaded = false;
}

bool SymbologyType::IsLoaded()
{
    return TheTypes().loaded;
}

} // namespace Zephral
