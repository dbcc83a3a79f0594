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

// The records of one catalogue table, read once per process from the
// built-in text or the stored copy that replaces it.
template <class Record>
struct LoadedRecords {
    QList<std::shared_ptr<Record>> list;
    bool loaded = false;
    CatalogueTables::Source source;

    // Reads the table unless it is loaded, as CatalogueTables::Load does;
    // read adds an element's record to the list.
    void Load(const QString& name, const QByteArray& builtIn, std::int64_t minimum,
              const std::function<void(const QJsonObject&)>& read)
    {
        if (loaded) {
            return;
        }
        loaded = CatalogueTables::Load(
            name, builtIn, source, minimum, [this] { list.clear(); }, read);
    }

    // The stored copy to read at the next use (empty: the built-in text);
    // what was read is dropped.
    void SetStored(const QByteArray& stored, const QByteArray& key)
    {
        source = {stored, key, !stored.isEmpty()};
        list.clear();
        loaded = false;
    }
};

} // namespace Zephral::TableSupport
