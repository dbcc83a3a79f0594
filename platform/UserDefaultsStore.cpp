#include "platform/UserDefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcUserDefaults, "tessaly.userdefaults")

namespace Platform {

// ---------------------------------------------------------------- values

UserDefaultsValue UserDefaultsValue::Boolean(bool value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Boolean;
    v.mBoolean = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::Integer(std::int64_t value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Integer;
    v.mInteger = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::Unsigned(std::uint64_t value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Unsigned;
    v.mInteger = static_cast<std::int64_t>(value);
    return v;
}

UserDefaultsValue UserDefaultsValue::Real(double value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Real;
    v.mReal = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::String(const QString& value)
{
    UserDefaultsValue v;
    v.mKind = Kind::String;
    v.mText = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::Data(const QByteArray& value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Data;
    v.mBytes = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::Date(const QDateTime& value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Date;
    v.mDate = value.toUTC();
    return v;
}

UserDefaultsValue UserDefaultsValue::URL(const QString& value)
{
    UserDefaultsValue v;
    v.mKind = Kind::URL;
    v.mText = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::File(const QString& absolutePath)
{
    UserDefaultsValue v;
    v.mKind = Kind::File;
    v.mText = absolutePath;
    return v;
}

UserDefaultsValue UserDefaultsValue::Array(std::vector<UserDefaultsValue> elements)
{
    UserDefaultsValue v;
    v.mKind = Kind::Array;
    v.mElements = std::move(elements);
    return v;
}

UserDefaultsValue UserDefaultsValue::Dictionary(Entries entries)
{
    UserDefaultsValue v;
    v.mKind = Kind::Dictionary;
    v.mEntries = std::move(entries);
    return v;
}

bool UserDefaultsValue::operator==(const UserDefaultsValue& other) const
{
    if (mKind != other.mKind) {
        return false;
    }
    switch (mKind) {
    case Kind::Null: return true;
    case Kind::Boolean: return mBoolean == other.mBoolean;
    case Kind::Integer:
    case Kind::Unsigned: return mInteger == other.mInteger;
    case Kind::Real: return mReal == other.mReal || (std::isnan(mReal) && std::isnan(other.mReal));
    case Kind::String:
    case Kind::URL:
    case Kind::File: return mText == other.mText;
    case Kind::Data: return mBytes == other.mBytes;
    case Kind::Date: return mDate == other.mDate;
    case Kind::Array: return mElements == other.mElements;
    case Kind::Dictionary: return mEntries == other.mEntries;
    }
    return false;
}

// ---------------------------------------------------------------- file form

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
        auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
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

QByteArray UserDefaultsStore::Serialize(const QMap<QString, UserDefaultsValue>& values)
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

std::optional<QMap<QString, UserDefaultsValue>> UserDefaultsStore::Deserialize(const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<QMap<QString, UserDefaultsValue>> {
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
    if (root.value(QStringLiteral("version")).toInt(-1) != kFormatVersion) {
        return fail(QStringLiteral("unknown version"));
    }
    const QJsonValue content = root.value(QStringLiteral("values"));
    if (!content.isObject()) {
        return fail(QStringLiteral("no values"));
    }
    QMap<QString, UserDefaultsValue> values;
    const QJsonObject o = content.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        auto v = FromJson(it.value());
        if (!v) {
            return fail(QStringLiteral("unreadable value under \"%1\"").arg(it.key()));
        }
        values.insert(it.key(), *v);
    }
    return values;
}

// ---------------------------------------------------------------- backing file

UserDefaultsFile::UserDefaultsFile(QString path) : mPath(std::move(path)) {}

QString UserDefaultsFile::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tessaly/UserDefaults.json");
}

UserDefaultsBacking::ReadResult UserDefaultsFile::Read()
{
    ReadResult result;
    const QFileInfo info(mPath);
    if (!info.exists() && !info.isSymLink()) {
        result.status = ReadStatus::Missing;
        return result;
    }
    QFile file(mPath);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        result.status = ReadStatus::Failed;
        result.error = info.isDir() ? QStringLiteral("is a folder") : file.errorString();
        return result;
    }
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = ReadStatus::Failed;
        result.error = file.errorString();
        return result;
    }
    result.status = ReadStatus::Read;
    return result;
}

bool UserDefaultsFile::Write(const QByteArray& bytes)
{
    const QFileInfo info(mPath);
    if (!QDir().mkpath(info.absolutePath())) {
        return false;
    }
    // QSaveFile writes a temporary file, flushes it to disk and renames it over
    // the old one, so the file on disk is always either the old or the new store.
    QSaveFile file(mPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

QString UserDefaultsFile::MoveAside()
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = mPath + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = mPath + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    return QDir().rename(mPath, target) ? target : QString();
}

// ---------------------------------------------------------------- store

UserDefaultsStore::UserDefaultsStore(std::shared_ptr<UserDefaultsBacking> backing) : mBacking(std::move(backing))
{
    LoadFromBacking();
}

std::shared_ptr<UserDefaultsStore> UserDefaultsStore::OpenDefault()
{
    // One store per file while any user holds it, so that two users never keep
    // separate copies and save over each other's keys.
    static QHash<QString, std::weak_ptr<UserDefaultsStore>> open;
    const QString path = UserDefaultsFile::DefaultPath();
    if (auto store = open.value(path).lock()) {
        return store;
    }
    auto store = std::make_shared<UserDefaultsStore>(std::make_shared<UserDefaultsFile>(path));
    open.insert(path, store);
    return store;
}

void UserDefaultsStore::LoadFromBacking()
{
    const auto read = mBacking->Read();
    if (read.status == UserDefaultsBacking::ReadStatus::Missing) {
        return;
    }
    QString error = read.error;
    if (read.status == UserDefaultsBacking::ReadStatus::Read) {
        if (auto values = Deserialize(read.bytes, &error)) {
            mValues = *values;
            return;
        }
    }
    // Unusable content: keep it, out of the way, and start empty.
    const QString kept = mBacking->MoveAside();
    if (kept.isEmpty()) {
        mBlocked = true;
        qCWarning(lcUserDefaults, "User defaults in %s cannot be used (%s) and could not be moved aside; "
                                  "they will not be overwritten",
                  qUtf8Printable(mBacking->Location()), qUtf8Printable(error));
    } else {
        qCWarning(lcUserDefaults, "User defaults in %s cannot be used (%s); kept as %s, starting empty",
                  qUtf8Printable(mBacking->Location()), qUtf8Printable(error), qUtf8Printable(kept));
    }
}

bool UserDefaultsStore::Synchronize()
{
    if (mBlocked) {
        const QString kept = mBacking->MoveAside();
        if (kept.isEmpty()) {
            return false;
        }
        qCWarning(lcUserDefaults, "Unusable user defaults kept as %s", qUtf8Printable(kept));
        mBlocked = false;
    }
    if (!mDirty) {
        return true;
    }
    if (!mBacking->Write(Serialize(mValues))) {
        qCWarning(lcUserDefaults, "User defaults could not be written to %s", qUtf8Printable(mBacking->Location()));
        return false;
    }
    mDirty = false;
    return true;
}

void UserDefaultsStore::RegisterDefaults(const UserDefaultsValue::Entries& defaults)
{
    for (const auto& [key, value] : defaults) {
        mRegistered.insert(key, value);
    }
}

std::optional<UserDefaultsValue> UserDefaultsStore::Object(const QString& key) const
{
    auto it = mValues.constFind(key);
    if (it != mValues.cend()) {
        return *it;
    }
    it = mRegistered.constFind(key);
    if (it != mRegistered.cend()) {
        return *it;
    }
    return std::nullopt;
}

void UserDefaultsStore::SetObject(const QString& key, const UserDefaultsValue& value)
{
    auto it = mValues.find(key);
    if (it != mValues.end() && *it == value) {
        return;
    }
    mValues.insert(key, value);
    mDirty = true;
}

void UserDefaultsStore::RemoveObject(const QString& key)
{
    if (mValues.remove(key) > 0) {
        mDirty = true;
    }
}

bool UserDefaultsStore::IsForced(const QString&) const
{
    return false;
}

UserDefaultsValue::Entries UserDefaultsStore::Representation() const
{
    QMap<QString, UserDefaultsValue> all = mRegistered;
    for (auto it = mValues.cbegin(); it != mValues.cend(); ++it) {
        all.insert(it.key(), it.value());
    }
    UserDefaultsValue::Entries entries;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        entries.emplace_back(it.key(), it.value());
    }
    return entries;
}

// ---------------------------------------------------------------- typed reads

namespace {

using K = UserDefaultsValue::Kind;

std::optional<double> NumberOf(const UserDefaultsValue& v)
{
    switch (v.ValueKind()) {
    case K::Boolean: return v.BooleanValue() ? 1.0 : 0.0;
    case K::Integer: return static_cast<double>(v.IntegerValue());
    case K::Unsigned: return static_cast<double>(v.UnsignedValue());
    case K::Real: return v.RealValue();
    case K::String: {
        bool ok = false;
        const double d = v.Text().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace

bool UserDefaultsStore::BoolForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v) {
        return false;
    }
    if (v->ValueKind() == K::String) {
        const QString t = v->Text().trimmed();
        if (t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    const auto n = NumberOf(*v);
    return n && *n != 0;
}

std::int64_t UserDefaultsStore::IntegerForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v) {
        return 0;
    }
    switch (v->ValueKind()) {
    case K::Integer:
    case K::Unsigned: return v->IntegerValue();
    case K::String: {
        bool ok = false;
        const qlonglong n = v->Text().trimmed().toLongLong(&ok);
        if (ok) {
            return n;
        }
        break;
    }
    default: break;
    }
    const auto d = NumberOf(*v);
    if (!d || std::isnan(*d)) {
        return 0;
    }
    if (*d >= 9223372036854775807.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (*d <= -9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(*d);
}

double UserDefaultsStore::DoubleForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v) {
        return 0;
    }
    return NumberOf(*v).value_or(0.0);
}

float UserDefaultsStore::FloatForKey(const QString& key) const
{
    return static_cast<float>(DoubleForKey(key));
}

QString UserDefaultsStore::StringForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v) {
        return {};
    }
    switch (v->ValueKind()) {
    case K::String:
    case K::URL: return v->Text();
    case K::Integer: return QString::number(v->IntegerValue());
    case K::Unsigned: return QString::number(v->UnsignedValue());
    case K::Real: return QString::number(v->RealValue(), 'g', QLocale::FloatingPointShortest);
    default: return {};
    }
}

std::optional<QByteArray> UserDefaultsStore::DataForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || v->ValueKind() != K::Data) {
        return std::nullopt;
    }
    return v->Bytes();
}

std::optional<QString> UserDefaultsStore::URLForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || (v->ValueKind() != K::URL && v->ValueKind() != K::String)) {
        return std::nullopt;
    }
    return v->Text();
}

std::optional<QString> UserDefaultsStore::FileForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || v->ValueKind() != K::File) {
        return std::nullopt;
    }
    return v->Text();
}

std::optional<std::vector<UserDefaultsValue>> UserDefaultsStore::ArrayForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || v->ValueKind() != K::Array) {
        return std::nullopt;
    }
    return v->Elements();
}

std::optional<std::vector<QString>> UserDefaultsStore::StringArrayForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || v->ValueKind() != K::Array) {
        return std::nullopt;
    }
    std::vector<QString> texts;
    for (const auto& e : v->Elements()) {
        if (e.ValueKind() != K::String && e.ValueKind() != K::URL) {
            return std::nullopt;
        }
        texts.push_back(e.Text());
    }
    return texts;
}

std::optional<UserDefaultsValue::Entries> UserDefaultsStore::DictionaryForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || v->ValueKind() != K::Dictionary) {
        return std::nullopt;
    }
    return v->DictionaryEntries();
}

} // namespace Platform
