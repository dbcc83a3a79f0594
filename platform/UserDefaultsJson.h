#pragma once
// The file form of a whole user-defaults store: a JSON document that names its
// format and version and keeps every value with its kind, exactly.

#include "platform/UserDefaultsValue.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace Platform {

// The deepest a store document nests its objects and arrays, the document
// itself the first level, its values the second and each entry's object the
// third: a value nested deeper is not written, and does not read.
inline constexpr int UserDefaultsJsonMostDepth = 1024;

// Why the value under key has no form in a store document that reads back (a
// text or key in it holding half of a surrogate pair alone, a date outside
// the years 1 to 9999 in UTC, or nesting past UserDefaultsJsonMostDepth), in
// words; empty when it has one. A date has one when its moment, written in
// UTC to the millisecond, reads back as that moment. The store's reader sets
// aside, and its writer leaves out, every value that this refuses, so that
// nothing it writes is refused.
QString UserDefaultsJsonRefusal(const QString& key, const UserDefaultsValue& value);

// The document, as QJsonDocument indents it, of values that
// UserDefaultsJsonRefusal takes.
QByteArray UserDefaultsToJson(const QMap<QString, UserDefaultsValue>& values);
// That document with each value's share of its bytes: the value's entry, its
// indentation and the separator after it (",\n") included, the last entry
// counted as if it had one too. The document without some of its values is
// the sum of their shares shorter; without every value, one byte less short.
struct UserDefaultsJsonShares {
    QByteArray json;
    std::vector<std::pair<QString, qint64>> shares; // in the document's order
};
UserDefaultsJsonShares UserDefaultsToJsonWithShares(const QMap<QString, UserDefaultsValue>& values);
// Nullopt for content that is not such a document, or that holds a value that
// cannot be read; error, when given, says why.
std::optional<QMap<QString, UserDefaultsValue>> UserDefaultsFromJson(const QByteArray& bytes, QString* error = nullptr);

// The values of a store document read one by one, each entry of "values" on
// its own, from where it begins up to where the next one does at most: those
// that read are kept, the keys of the others listed. An entry begins, on one
// line or many, with its key, a colon and an object whose first member is
// "kind" or "value", its members in either order (the bytes before it
// telling such a key from the end of a text, or from a dictionary's pair; in
// a document laid out in lines, no text reaches past its line, and a pair's
// value stands deeper than the entries). An entry read up to the next one
// that does not end there is read again past it, which its own bytes can
// hold. An entry holding a fault of JSON (an escape JSON does not have, a
// surrogate without its pair, a control character in a text, a number
// above every double, nesting past UserDefaultsJsonMostDepth, a key twice in
// one object, no end before the next entry), members the store does not
// write (a data text that is no Base64) or a value that
// UserDefaultsJsonRefusal refuses (a date past the years the writer writes,
// at any depth) does not read, and the reading goes
// on at the next entry; an entry whose key lost its quote, or that another
// one holds from its fault on, is named. A key given to more than one entry
// that reads gives none of their values, unless they are one value or one
// of them alone stands where the entries do; an entry that does not read
// beside one that does is a fragment of it (a key line repeated or copied)
// and costs it nothing. The content cut short keeps every entry before the
// cut. A fault between the entries (a comma missing or one too many, a
// stray bracket or line, a member of the document or of an entry whose key
// line is lost, bytes that are no part of an entry) costs no value, nor does
// a fault in the document's head when its values are found; entries that
// stand in the head (the values' opening lost or moved) are read as the
// values are. A byte order mark before the document is skipped; U+FEFF
// elsewhere is a character like any other; a number nearer zero than any
// double reads as zero. A document of another version is read the same way
// and marked.
// Content with bytes that are not UTF-8 is read the same way too: a value
// whose entry (its key, its value, or the blanks between them) holds such
// bytes does not read, and such bytes between the entries and around the
// document hold no value and are left out.
struct UserDefaultsReading {
    QMap<QString, UserDefaultsValue> values;
    // The values not read: first those with bytes that are not UTF-8, in the
    // document's order, each key as it reads with one U+FFFD for each run of
    // such bytes; then the others, in the document's order (a key that does
    // not read as its bytes read).
    QStringList dropped;
    qsizetype droppedNotUtf8 = 0; // how many of dropped come first for such bytes
    // The values lost whose key the content no longer holds: an entry's
    // members (its "kind", or its "value" alone) standing in no entry, or
    // after another entry's own in its object or list, its key line deleted
    // or moved; or the rest of one that a cut of the content's head leaves
    // before the first entry; counted, since they cannot be named.
    qsizetype lostWithoutKey = 0;
    bool bytesLeftOut = false; // such bytes outside every value were left out
    bool otherVersion = false;
    // The content is JSON whole, in UTF-8, no key twice in an object at any
    // depth, no number above every double nor half of a surrogate pair: read
    // as it stands, each member of its values an entry kept or named.
    bool jsonWhole = false;
    // Each fault but those bytes, in words with the byte it stands at: those
    // of the values not read, in their order, then those between the entries,
    // then one around the values.
    QStringList faults;
    bool Complete() const
    {
        return dropped.isEmpty() && lostWithoutKey == 0 && !otherVersion && !bytesLeftOut && faults.isEmpty();
    }
    // Whether every value the content holds was read: every key it names at
    // an entry's place, and every entry's members, are of a value read.
    bool EveryValueRead() const { return dropped.isEmpty() && lostWithoutKey == 0; }
};
// A document that is JSON whole (no key twice in an object) is read as it
// stands: each member of its values an entry, kept or named, whatever its
// name and what it holds, and none of the objects nested in it read as one.
// Nullopt only for content that is not a store document at all (neither the
// format read with the values after it, nor an entry found). The error names
// the first fault or the other version; those bytes the reading itself tells.
// Without census, what the bytes no entry was read from still show of values
// (their key lines, their members) is not looked for: where a record of
// the content stands, it tells what the damage cost.
std::optional<UserDefaultsReading> UserDefaultsFromJsonKeeping(const QByteArray& bytes, QString* error = nullptr,
                                                               bool census = true);

} // namespace Platform
