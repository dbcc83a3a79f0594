#pragma once
// Reading helpers shared by the record readers of the catalogue tables.

#include "catalogue/Symbology.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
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

} // namespace Zephral::TableSupport
