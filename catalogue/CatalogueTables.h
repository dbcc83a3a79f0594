#pragma once
// The three built-in catalogue tables (symbologies, collections, types) and
// the loading routine they share.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace Zephral::CatalogueTables {

// Packed from resources/data/catalogue at build time.
extern const char SymbologyTable[];
extern const char CollectionTable[];
extern const char TypeTable[];

// Smallest output limits of the decompression; a table may always grow to
// ten times its deciphered size.
constexpr std::int64_t kSymbologyMinimum = 100000;
constexpr std::int64_t kCollectionMinimum = 10000;
constexpr std::int64_t kTypeMinimum = 10000;

// Where a table is read from: a stored text and the key it was packed with.
struct Source {
    QByteArray stored;
    QByteArray key;
    bool operator==(const Source&) const = default;
};
// A built-in table with the built-in key.
Source BuiltIn(const char* table);

// What a table gave: its records in order, and whether it was read to its end.
template <class Record>
struct Records {
    QList<std::shared_ptr<Record>> list;
    bool complete = false;
};

// The shared routine: unpacks the source's text within the limit, then calls
// clear, parses the JSON, which must be an array, and hands every object
// element to read in order (null elements are passed over). True when the
// table was read to its end; a fault is written to the log and gives false,
// leaving what read had kept so far.
bool Load(const QString& name, const Source& source, std::int64_t minimum, const std::function<void()>& clear,
          const std::function<void(const QJsonObject&)>& read);

} // namespace Zephral::CatalogueTables
