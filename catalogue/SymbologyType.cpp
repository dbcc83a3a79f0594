/*
 * Builds symbology types from table elements and finds them by name. FromDictionary puts the
 * primary name ahead of the alternates in one list, and Lookup depends on that order: it treats
 * the first entry as primary and searches the whole list only afterwards.
 */
#include "catalogue/SymbologyType.h"

#include "platform/Errors.h"

namespace Zephral {

namespace {

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

SymbologyType::SymbologyType(const QStringList& names, const QList<std::shared_ptr<Symbology>>& symbologies)
    : SymbologyMembers(symbologies), mNames(names)
{
}

QString SymbologyType::NameAt(std::int64_t index) const
{
    return TableSupport::ItemAt(mNames, index);
}

std::shared_ptr<SymbologyType> SymbologyType::FromDictionary(const QJsonObject& dictionary)
{
    QStringList names{TableSupport::Text(TableSupport::Required(dictionary, "name"))};
    names << VariantStringArrayValue(TableSupport::Required(dictionary, "alternateNames"));
    const QList<std::shared_ptr<Symbology>> members =
        TableSupport::Members(VariantStringArrayValue(TableSupport::Required(dictionary, "symbologies")));
    return std::make_shared<SymbologyType>(names, members);
}

std::shared_ptr<SymbologyType> SymbologyType::Lookup(const QString& text)
{
    return Lookup(Records(), text);
}

std::shared_ptr<SymbologyType> SymbologyType::Lookup(const QList<std::shared_ptr<SymbologyType>>& list,
                                                     const QString& text)
{
    for (const auto& type : list) {
        // The count is tested first because NameAt raises OutOfBoundsException on an empty list,
        // which would end the search.
        if (type->NameCount() > 0 && Same(type->NameAt(type->NameFirstIndex()), text)) {
            return type;
        }
    }
    // A separate second pass lets a primary name beat an earlier type's alternate: if type 0 has
    // the alternate "X" and type 1 the primary "X", then "x" gives type 1.
    for (const auto& type : list) {
        for (const QString& name : type->Names()) {
            if (Same(name, text)) {
                return type;
            }
        }
    }
    throw Platform::InvalidArgumentException();
}

} // namespace Zephral
