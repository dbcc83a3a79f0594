#pragma once
// A named, ordered group of catalogue symbologies with search keywords, and
// the catalogue's list of them, read once from the built-in collection table.

#include "catalogue/Symbology.h"
#include "catalogue/TableSupport.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace Zephral {

class SymbologyCollection : public TableSupport::SymbologyMembers,
                            public TableSupport::RecordList<SymbologyCollection> {
public:
    // The members are the catalogue's own records.
    SymbologyCollection(const QString& name, const QList<std::shared_ptr<Symbology>>& symbologies,
                        const QStringList& keywords);

    QString Name() const { return mName; }
    std::int64_t KeywordCount() const { return mKeywords.size(); }
    std::int64_t KeywordsFirstIndex() const { return 0; }
    std::int64_t KeywordsLastIndex() const { return KeywordCount() - 1; }

    // The position of the first member that is that very record; -1 when none.
    std::int64_t IndexOf(const std::shared_ptr<Symbology>& symbology) const;
    bool Contains(const std::shared_ptr<Symbology>& symbology) const { return IndexOf(symbology) >= 0; }
    QStringList Keywords() const { return mKeywords; }

    // A collection from a table record: members named by internal or
    // alternate name, a name no symbology answers to left out. A missing key
    // is KeyNotFoundException.
    static std::shared_ptr<SymbologyCollection> FromDictionary(const QJsonObject& dictionary);
    // Reads the built-in table unless it was read to its end.
    static void LoadCollections() { Load(); }
    // Each loads the table first when it is not loaded.
    static QList<std::shared_ptr<SymbologyCollection>> Collections() { return Records(); }
    // The first collection of that name, ignoring letter case;
    // InvalidArgumentException when none.
    static std::shared_ptr<SymbologyCollection> Lookup(const QString& name);
    // The list as it stands, without loading; OutOfBoundsException outside it.
    static std::shared_ptr<SymbologyCollection> CollectionAt(std::int64_t index) { return RecordAt(index); }

private:
    friend TableSupport::RecordList<SymbologyCollection>;
    static TableText Table()
    {
        return {QStringLiteral("collections"), CatalogueTables::CollectionTable, CatalogueTables::kCollectionMinimum};
    }

    QString mName;
    QStringList mKeywords;
};

} // namespace Zephral
