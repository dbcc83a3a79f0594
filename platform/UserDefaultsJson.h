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

// The document, as QJsonDocument indents it.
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

// The values of a store document read one by one: those that read are kept,
// the keys of the others listed. A document of another version is read the
// same way and marked.
struct UserDefaultsReading {
    QMap<QString, UserDefaultsValue> values;
    QStringList dropped;
    bool otherVersion = false;
    bool Complete() const { return dropped.isEmpty() && !otherVersion; }
};
// Nullopt only for content that is not a store document at all.
std::optional<UserDefaultsReading> UserDefaultsFromJsonKeeping(const QByteArray& bytes, QString* error = nullptr);

} // namespace Platform
