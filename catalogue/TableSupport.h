#pragma once
// Reading helpers shared by the record readers of the catalogue tables.

#include "catalogue/CatalogueTables.h"
#include "catalogue/Symbology.h"
#include "platform/Errors.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace Zephral::TableSupport {

// The value of a key; KeyNotFoundException naming the key when it is absent.
QJsonValue Required(const QJsonObject& dictionary, const char* key);
// A scalar's text: strings as they are, numbers and booleans written out,
// anything else empty.
QString Text(const QJsonValue& value);
// The catalogue records the names answer to, in order; a name none answers
// to is left out. Other faults of the look-up pass on.
QList<std::shared_ptr<Symbology>> Members(const QStringList& names);

// The item at index; outside the list is OutOfBoundsException.
template <class Item>
const Item& ItemAt(const QList<Item>& list, std::int64_t index)
{
    if (index < 0 || index >= list.size()) {
        throw Platform::OutOfBoundsException();
    }
    return list[static_cast<qsizetype>(index)];
}

// The records of one catalogue table, read from its built-in table until it
// is read to its end.
template <class Record>
struct LoadedRecords {
    explicit LoadedRecords(const char* builtIn) : source(CatalogueTables::BuiltIn(builtIn)) {}

    QList<std::shared_ptr<Record>> list;
    bool loaded = false;
    const CatalogueTables::Source source;

    // Reads the table from its source with readTable unless it is loaded,
    // keeping the records it gives.
    void Load(const std::function<CatalogueTables::Records<Record>(const CatalogueTables::Source&)>& readTable)
    {
        if (loaded) {
            return;
        }
        CatalogueTables::Records<Record> read = readTable(source);
        list = std::move(read.list);
        loaded = read.complete;
    }
};

// The catalogue symbologies a record groups, in their order.
class SymbologyMembers {
public:
    std::int64_t SymbologyCount() const { return mSymbologies.size(); }
    std::int64_t SymbologyFirstIndex() const { return 0; }
    std::int64_t SymbologyLastIndex() const { return SymbologyCount() - 1; }
    QList<std::shared_ptr<Symbology>> Symbologies() const { return mSymbologies; }
    // OutOfBoundsException outside the members.
    std::shared_ptr<Symbology> SymbologyAt(std::int64_t index) const { return ItemAt(mSymbologies, index); }

protected:
    // The members are the catalogue's own records.
    explicit SymbologyMembers(const QList<std::shared_ptr<Symbology>>& symbologies) : mSymbologies(symbologies) {}

    QList<std::shared_ptr<Symbology>> mSymbologies;
};

// The catalogue's list of one kind of record, read once per process from its
// table, with the functions on the list that the record classes share. The
// record gives its table as a static Table() and reads an element with a
// static FromDictionary.
template <class Record>
class RecordList {
public:
    // These load the table first when it is not loaded.
    static std::int64_t CollectionCount() { return Records().size(); }
    static std::int64_t CollectionFirstIndex()
    {
        Records();
        return 0;
    }
    static std::int64_t CollectionLastIndex() { return CollectionCount() - 1; }
    static bool IsLoaded() { return Loaded().loaded; }
    // The records of a table in the stored form of the built-in ones, read as
    // CatalogueTables::Load reads, each element by the record's FromDictionary.
    static CatalogueTables::Records<Record> ReadTable(const CatalogueTables::Source& source)
    {
        const TableText table = Record::Table();
        CatalogueTables::Records<Record> records;
        records.complete = CatalogueTables::Load(
            table.name, source, table.minimum, [&records] { records.list.clear(); },
            [&records](const QJsonObject& element) { records.list.append(Record::FromDictionary(element)); });
        return records;
    }

protected:
    struct TableText {
        QString name;
        const char* builtIn;
        std::int64_t minimum;
    };

    static LoadedRecords<Record>& Loaded()
    {
        static LoadedRecords<Record> records(Record::Table().builtIn);
        return records;
    }
    // Reads the table unless it was read to its end.
    static void Load() { Loaded().Load(&RecordList::ReadTable); }
    // The list, loaded first when it is not loaded.
    static const QList<std::shared_ptr<Record>>& Records()
    {
        if (!Loaded().loaded) Load();
        return Loaded().list;
    }
    // The list as it stands, without loading; OutOfBoundsException outside it.
    static std::shared_ptr<Record> RecordAt(std::int64_t index) { return ItemAt(Loaded().list, index); }
};

} // namespace Zephral::TableSupport
