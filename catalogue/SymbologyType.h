#pragma once
// A named kind of symbology (a primary name and alternate names) with the
// catalogue symbologies of that kind, and the catalogue's list of types, read
// once from the built-in type table.

#include "catalogue/Symbology.h"
#include "catalogue/TableSupport.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace Zephral {

class SymbologyType : public TableSupport::SymbologyMembers, public TableSupport::RecordList<SymbologyType> {
public:
    // The primary name comes first in names; the symbologies are the catalogue's own records.
    SymbologyType(const QStringList& names, const QList<std::shared_ptr<Symbology>>& symbologies);

    std::int64_t NameCount() const { return mNames.size(); }
    std::int64_t NameFirstIndex() const { return 0; }
    std::int64_t NameLastIndex() const { return NameCount() - 1; }

    // OutOfBoundsException outside the names.
    QString NameAt(std::int64_t index) const;
    QStringList Names() const { return mNames; }

    // A type from a table record; a symbology name none answers to is left
    // out. A missing key is KeyNotFoundException.
    static std::shared_ptr<SymbologyType> FromDictionary(const QJsonObject& dictionary);
    // Reads the built-in table unless it was read to its end.
    static void LoadTypes() { Load(); }
    // Each loads the table first when it is not loaded.
    static QList<std::shared_ptr<SymbologyType>> Types() { return Records(); }
    // The first type whose primary name is the text, else the first that bears
    // it among all its names, ignoring letter case; InvalidArgumentException when none.
    static std::shared_ptr<SymbologyType> Lookup(const QString& text);
    // The same look-up in that list.
    static std::shared_ptr<SymbologyType> Lookup(const QList<std::shared_ptr<SymbologyType>>& list,
                                                 const QString& text);
    // The list as it stands, without loading; OutOfBoundsException outside it.
    static std::shared_ptr<SymbologyType> TypeAt(std::int64_t index) { return RecordAt(index); }

private:
    friend TableSupport::RecordList<SymbologyType>;
    static TableText Table()
    {
        return {QStringLiteral("types"), CatalogueTables::TypeTable, CatalogueTables::kTypeMinimum};
    }

    QStringList mNames;
};

} // namespace Zephral
