#include "platform/UserDefaultsJson.h"

#include "platform/MessageText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Platform {

namespace {

const char* const kFormatName = "Tessaly user defaults";
const int kFormatVersion = 1;

QString KindName(UserDefaultsValue::Kind kind)
{
    using K = UserDefaultsValue::Kind;
    switch (kind) {
    case K::Null: return QStringLiteral("null");
    case K::Boolean: return QStringLiteral("boolean");
    case K::Integer: return QStringLiteral("integer");
    case K::Unsigned: return QStringLiteral("unsigned");
    case K::Real: return QStringLiteral("real");
    case K::String: return QStringLiteral("string");
    case K::Data: return QStringLiteral("data");
    case K::Date: return QStringLiteral("date");
    case K::URL: return QStringLiteral("url");
    case K::File: return QStringLiteral("file");
    case K::Array: return QStringLiteral("array");
    case K::Dictionary: return QStringLiteral("dictionary");
    }
    return {};
}

QJsonValue ToJson(const UserDefaultsValue& value)
{
    using K = UserDefaultsValue::Kind;
    QJsonObject o;
    o.insert(QStringLiteral("kind"), KindName(value.ValueKind()));
    switch (value.ValueKind()) {
    case K::Null: break;
    case K::Boolean: o.insert(QStringLiteral("value"), value.BooleanValue()); break;
    // 64-bit integers and reals as text, so that every value comes back exactly.
    case K::Integer: o.insert(QStringLiteral("value"), QString::number(value.IntegerValue())); break;
    case K::Unsigned: o.insert(QStringLiteral("value"), QString::number(value.UnsignedValue())); break;
    case K::Real:
        o.insert(QStringLiteral("value"), QString::number(value.RealValue(), 'g', QLocale::FloatingPointShortest));
        break;
    case K::String:
    case K::URL:
    case K::File: o.insert(QStringLiteral("value"), value.Text()); break;
    case K::Data: o.insert(QStringLiteral("value"), QString::fromLatin1(value.Bytes().toBase64())); break;
    case K::Date: o.insert(QStringLiteral("value"), value.DateValue().toUTC().toString(Qt::ISODateWithMs)); break;
    case K::Array: {
        QJsonArray a;
        for (const auto& e : value.Elements()) {
            a.append(ToJson(e));
        }
        o.insert(QStringLiteral("value"), a);
        break;
    }
    case K::Dictionary: {
        // A list of pairs keeps the order of the entries.
        QJsonArray a;
        for (const auto& [k, v] : value.DictionaryEntries()) {
            QJsonObject entry;
            entry.insert(QStringLiteral("key"), k);
            entry.insert(QStringLiteral("value"), ToJson(v));
            a.append(entry);
        }
        o.insert(QStringLiteral("value"), a);
        break;
    }
    }
    return o;
}

std::optional<UserDefaultsValue> FromJson(const QJsonValue& json)
{
    using V = UserDefaultsValue;
    if (!json.isObject()) {
        return std::nullopt;
    }
    const QJsonObject o = json.toObject();
    const QString kind = o.value(QStringLiteral("kind")).toString();
    const QJsonValue value = o.value(QStringLiteral("value"));
    bool ok = false;
    if (kind == QLatin1String("null")) {
        return V();
    }
    if (kind == QLatin1String("boolean")) {
        return value.isBool() ? std::optional<V>(V::Boolean(value.toBool())) : std::nullopt;
    }
    if (kind == QLatin1String("integer")) {
        const qlonglong n = value.toString().toLongLong(&ok);
        return ok ? std::optional<V>(V::Integer(n)) : std::nullopt;
    }
    if (kind == QLatin1String("unsigned")) {
        const qulonglong n = value.toString().toULongLong(&ok);
        return ok ? std::optional<V>(V::Unsigned(n)) : std::nullopt;
    }
    if (kind == QLatin1String("real")) {
        const double d = value.toString().toDouble(&ok);
        return ok ? std::optional<V>(V::Real(d)) : std::nullopt;
    }
    if (kind == QLatin1String("string") || kind == QLatin1String("url") || kind == QLatin1String("file")) {
        if (!value.isString()) {
            return std::nullopt;
        }
        if (kind == QLatin1String("string")) {
            return V::String(value.toString());
        }
        return kind == QLatin1String("url") ? V::URL(value.toString()) : V::File(value.toString());
    }
    if (kind == QLatin1String("data")) {
        if (!value.isString()) {
            return std::nullopt;
        }
        auto decoded =
            QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? std::optional<V>(V::Data(*decoded)) : std::nullopt;
    }
    if (kind == QLatin1String("date")) {
        const QDateTime d = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        return d.isValid() ? std::optional<V>(V::Date(d)) : std::nullopt;
    }
    if (kind == QLatin1String("array")) {
        if (!value.isArray()) {
            return std::nullopt;
        }
        std::vector<V> elements;
        for (const auto& e : value.toArray()) {
            auto element = FromJson(e);
            if (!element) {
                return std::nullopt;
            }
            elements.push_back(*element);
        }
        return V::Array(std::move(elements));
    }
    if (kind == QLatin1String("dictionary")) {
        if (!value.isArray()) {
            return std::nullopt;
        }
        V::Entries entries;
        for (const auto& e : value.toArray()) {
            const QJsonObject entry = e.toObject();
            auto v = FromJson(entry.value(QStringLiteral("value")));
            if (!entry.value(QStringLiteral("key")).isString() || !v) {
                return std::nullopt;
            }
            entries.emplace_back(entry.value(QStringLiteral("key")).toString(), *v);
        }
        return V::Dictionary(std::move(entries));
    }
    return std::nullopt;
}

} // namespace

QByteArray UserDefaultsToJson(const QMap<QString, UserDefaultsValue>& values)
{
    QJsonObject content;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        content.insert(it.key(), ToJson(it.value()));
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), QString::fromLatin1(kFormatName));
    root.insert(QStringLiteral("version"), kFormatVersion);
    root.insert(QStringLiteral("values"), content);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<UserDefaultsReading> UserDefaultsFromJsonKeeping(const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<UserDefaultsReading> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (doc.isNull()) {
        return fail(parseError.errorString());
    }
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName)) {
        return fail(QStringLiteral("not a user defaults file"));
    }
    const QJsonValue content = root.value(QStringLiteral("values"));
    if (!content.isObject()) {
        return fail(QStringLiteral("no values"));
    }
    UserDefaultsReading reading;
    reading.otherVersion = root.value(QStringLiteral("version")).toInt(-1) != kFormatVersion;
    const QJsonObject o = content.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (auto v = FromJson(it.value())) {
            reading.values.insert(it.key(), *v);
        } else {
            reading.dropped << it.key();
        }
    }
    if (error) {
        *error = reading.otherVersion ? QStringLiteral("unknown version")
                 : reading.dropped.isEmpty()
                     ? QString()
                     : QStringLiteral("unreadable value under %1").arg(QuotedInMessage(reading.dropped.first()));
    }
    return reading;
}

std::optional<QMap<QString, UserDefaultsValue>> UserDefaultsFromJson(const QByteArray& bytes, QString* error)
{
    auto reading = UserDefaultsFromJsonKeeping(bytes, error);
    if (!reading || !reading->Complete()) {
        return std::nullopt;
    }
    return std::move(reading->values);
}

} // namespace Platform
