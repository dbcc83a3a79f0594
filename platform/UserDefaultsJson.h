#pragma once
// The file form of a whole user-defaults store: a JSON document that names its
// format and version and keeps every value with its kind, exactly.

#include "platform/UserDefaultsValue.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace Platform {

QByteArray UserDefaultsToJson(const QMap<QString, UserDefaultsValue>& values);
// Nullopt for content that is not such a document; error, when given, says why.
std::optional<QMap<QString, UserDefaultsValue>> UserDefaultsFromJson(const QByteArray& bytes, QString* error = nullptr);

} // namespace Platform
