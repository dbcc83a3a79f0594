/*
 * Turns JSON values and lists of names into the texts and shared symbology records that table
 * records are built from.
 */
#include "catalogue/TableSupport.h"

#include "platform/Errors.h"

namespace Zephral::TableSupport {

QJsonValue Required(const QJsonObject& dictionary, const char* key)
{
    const auto it = dictionary.constFind(QLatin1String(key));
    // Only absence raises; a key holding a JSON null returns that null, which Text makes empty.
    if (it == dictionary.constEnd()) {
        throw Platform::KeyNotFoundException(QString::fromLatin1(key));
    }
    return *it;
}

QString Text(const QJsonValue& value)
{
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        // Keeps up to 15 significant digits and drops trailing zeros, so 12.0 gives "12".
        return QString::number(value.toDouble(), 'g', 15);
    }
    if (value.isBool()) {
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

QList<std::shared_ptr<Symbology>> Members(const QStringList& names)
{
    QList<std::shared_ptr<Symbology>> members;
    for (const QString& name : names) {
        // Catching inside the loop makes an unknown name cost only itself; two names of one record
        // add it twice.
        try {
            members.append(Symbology::Lookup(name));
        } catch (const Platform::InvalidArgumentException&) {
            // No symbology answers to the name.
        }
    }
    return members;
}

} // namespace Zephral::TableSupport
