#include "platform/UserDefaultsJson.h"

#include "platform/MessageText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUtf8StringView>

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

// The document written straight from the values, in the form QJsonDocument
// gives it indented: four blanks a level, a blank after each colon, an
// object's keys in order, an empty object or array still over two lines,
// texts in UTF-8 with the quote, the backslash and the controls escaped (and
// a surrogate without its pair as a \u escape in lower-case hexadecimal).
class IndentedWriter {
public:
    explicit IndentedWriter(QByteArray& out) : mOut(out) {}

    void Indent(int level) { mOut.append(qsizetype(4 * level), ' '); }
    void Text(QStringView text)
    {
        static const char hex[] = "0123456789abcdef";
        mOut += '"';
        const char16_t* at = text.utf16();
        const char16_t* const end = at + text.size();
        // A piece at a time, written in place: at most six bytes a unit.
        constexpr qsizetype piece = 4096;
        while (at != end) {
            const char16_t* const stop = end - at > piece ? at + piece : end;
            const qsizetype from = mOut.size();
            mOut.resize(from + 6 * (stop - at) + 6);
            char* const first = mOut.data() + from;
            char* cursor = first;
            while (at < stop) {
                const char16_t u = *at++;
                if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\') {
                    *cursor++ = char(u);
                    continue;
                }
                if (u < 0x80) {
                    *cursor++ = '\\';
                    switch (u) {
                    case '"': *cursor++ = '"'; break;
                    case '\\': *cursor++ = '\\'; break;
                    case 0x08: *cursor++ = 'b'; break;
                    case 0x0c: *cursor++ = 'f'; break;
                    case 0x0a: *cursor++ = 'n'; break;
                    case 0x0d: *cursor++ = 'r'; break;
                    case 0x09: *cursor++ = 't'; break;
                    default:
                        *cursor++ = 'u';
                        *cursor++ = '0';
                        *cursor++ = '0';
                        *cursor++ = hex[u >> 4];
                        *cursor++ = hex[u & 0xf];
                    }
                    continue;
                }
                char32_t code = u;
                // A pair split between pieces is still read whole.
                if (QChar::isHighSurrogate(u) && at != end && QChar::isLowSurrogate(*at)) {
                    code = QChar::surrogateToUcs4(u, *at++);
                } else if (QChar::isSurrogate(u)) {
                    *cursor++ = '\\';
                    *cursor++ = 'u';
                    for (int shift = 12; shift >= 0; shift -= 4) {
                        *cursor++ = hex[(u >> shift) & 0xf];
                    }
                    continue;
                }
                if (code < 0x800) {
                    *cursor++ = char(0xc0 | (code >> 6));
                } else if (code < 0x10000) {
                    *cursor++ = char(0xe0 | (code >> 12));
                    *cursor++ = char(0x80 | ((code >> 6) & 0x3f));
                } else {
                    *cursor++ = char(0xf0 | (code >> 18));
                    *cursor++ = char(0x80 | ((code >> 12) & 0x3f));
                    *cursor++ = char(0x80 | ((code >> 6) & 0x3f));
                }
                *cursor++ = char(0x80 | (code & 0x3f));
            }
            mOut.resize(from + (cursor - first));
        }
        mOut += '"';
    }
    void Key(QStringView key, int level)
    {
        Indent(level);
        Text(key);
        mOut += ": ";
    }
    // A value's object, its key already written at level.
    void Value(const UserDefaultsValue& value, int level)
    {
        using K = UserDefaultsValue::Kind;
        mOut += "{\n";
        Key(u"kind", level + 1);
        Text(KindName(value.ValueKind()));
        if (value.ValueKind() != K::Null) {
            mOut += ",\n";
            Key(u"value", level + 1);
        }
        switch (value.ValueKind()) {
        case K::Null: break;
        case K::Boolean: mOut += value.BooleanValue() ? "true" : "false"; break;
        // 64-bit integers and reals as text, so that every value comes back exactly.
        case K::Integer: Text(QString::number(value.IntegerValue())); break;
        case K::Unsigned: Text(QString::number(value.UnsignedValue())); break;
        case K::Real: Text(QString::number(value.RealValue(), 'g', QLocale::FloatingPointShortest)); break;
        case K::String:
        case K::URL:
        case K::File: Text(value.Text()); break;
        case K::Data: Text(QString::fromLatin1(value.Bytes().toBase64())); break;
        case K::Date: Text(value.DateValue().toUTC().toString(Qt::ISODateWithMs)); break;
        case K::Array: {
            mOut += "[\n";
            const auto& elements = value.Elements();
            for (std::size_t i = 0; i < elements.size(); ++i) {
                Indent(level + 2);
                Value(elements[i], level + 2);
                mOut += i + 1 < elements.size() ? ",\n" : "\n";
            }
            Indent(level + 1);
            mOut += ']';
            break;
        }
        case K::Dictionary: {
            // A list of pairs keeps the order of the entries.
            mOut += "[\n";
            const auto& entries = value.DictionaryEntries();
            for (std::size_t i = 0; i < entries.size(); ++i) {
                Indent(level + 2);
                mOut += "{\n";
                Key(u"key", level + 3);
                Text(entries[i].first);
                mOut += ",\n";
                Key(u"value", level + 3);
                Value(entries[i].second, level + 3);
                mOut += '\n';
                Indent(level + 2);
                mOut += '}';
                mOut += i + 1 < entries.size() ? ",\n" : "\n";
            }
            Indent(level + 1);
            mOut += ']';
            break;
        }
        }
        mOut += '\n';
        Indent(level);
        mOut += '}';
    }

private:
    QByteArray& mOut;
};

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

namespace {

// The document, and each value's share of it when asked.
QByteArray WriteDocument(const QMap<QString, UserDefaultsValue>& values,
                         std::vector<std::pair<QString, qint64>>* shares)
{
    QByteArray json;
    IndentedWriter writer(json);
    json += "{\n";
    writer.Key(u"format", 1);
    writer.Text(QString::fromLatin1(kFormatName));
    json += ",\n";
    writer.Key(u"values", 1);
    json += "{\n";
    if (shares) {
        shares->reserve(std::size_t(values.size()));
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype start = json.size();
        writer.Key(it.key(), 2);
        writer.Value(it.value(), 2);
        json += ",\n";
        if (shares) {
            shares->emplace_back(it.key(), json.size() - start);
        }
    }
    if (!values.isEmpty()) {
        // The last entry ends its line without the separator.
        json.chop(2);
        json += '\n';
    }
    writer.Indent(1);
    json += "},\n";
    writer.Key(u"version", 1);
    json += QByteArray::number(kFormatVersion);
    json += "\n}\n";
    return json;
}

} // namespace

QByteArray UserDefaultsToJson(const QMap<QString, UserDefaultsValue>& values)
{
    return WriteDocument(values, nullptr);
}

UserDefaultsJsonShares UserDefaultsToJsonWithShares(const QMap<QString, UserDefaultsValue>& values)
{
    UserDefaultsJsonShares result;
    result.json = WriteDocument(values, &result.shares);
    return result;
}

namespace {

// A store document whose bytes are not all UTF-8, made one the JSON reader
// takes: the entries of "values" that hold such bytes cut out and their keys
// given, such bytes outside the texts read as blanks, and in the texts
// outside those entries as "?". The structure is followed as the reader
// follows it; what it does not make of the rest is left for the reader to say.
class NotUtf8Mending {
public:
    struct Result {
        QByteArray json;
        QStringList cut;      // the keys of the entries cut out, in order
        bool leftOut = false; // such bytes outside the entries cut out
    };

    explicit NotUtf8Mending(const QByteArray& bytes) : mIn(bytes), mOut(bytes) {}

    // Nullopt when every byte is UTF-8, or when the structure around the
    // values cannot be followed.
    std::optional<Result> Run()
    {
        const qsizetype n = mIn.size();
        mBad.assign(std::size_t(n), false);
        bool any = false;
        for (qsizetype i = 0; i < n;) {
            if (char32_t code = 0; const int length = UTF8Character(mIn, i, code)) {
                i += length;
            } else {
                mBad[std::size_t(i++)] = true;
                any = true;
            }
        }
        if (!any) {
            return std::nullopt;
        }
        qsizetype i = Blanks(0);
        if (At(i) != '{') {
            return std::nullopt;
        }
        i = Blanks(i + 1);
        if (At(i) == '}') {
            ++i;
        } else {
            for (;;) {
                const qsizetype keyStart = i;
                i = Text(i);
                if (i < 0) {
                    return std::nullopt;
                }
                const QString key = KeyText(keyStart, i);
                i = Blanks(i);
                if (At(i) != ':') {
                    return std::nullopt;
                }
                i = Blanks(i + 1);
                i = key == QLatin1String("values") && At(i) == '{' ? Entries(i) : Value(i);
                if (i < 0) {
                    return std::nullopt;
                }
                i = Blanks(i);
                if (At(i) == ',') {
                    i = Blanks(i + 1);
                    continue;
                }
                if (At(i) != '}') {
                    return std::nullopt;
                }
                ++i;
                break;
            }
        }
        Blanks(i);
        // The entries cut out, from the last so that the places before stay.
        for (auto it = mSplices.crbegin(); it != mSplices.crend(); ++it) {
            mOut.replace(it->from, it->to - it->from, it->with);
        }
        return Result{std::move(mOut), std::move(mCut), mMet > mMetInCut};
    }

private:
    struct Splice {
        qsizetype from;
        qsizetype to;
        QByteArray with;
    };

    char At(qsizetype i) const { return i < mIn.size() ? mIn[i] : '\0'; }
    bool Bad(qsizetype i) const { return mBad[std::size_t(i)]; }

    // Past the blanks and the bytes that are not UTF-8 from i.
    qsizetype Blanks(qsizetype i)
    {
        for (; i < mIn.size(); ++i) {
            const char c = mIn[i];
            if (Bad(i)) {
                mOut[i] = ' ';
                ++mMet;
            } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                break;
            }
        }
        return i;
    }
    // Past the text that opens at i; -1 when none does or it does not close.
    qsizetype Text(qsizetype i)
    {
        if (At(i) != '"') {
            return -1;
        }
        for (++i; i < mIn.size(); ++i) {
            if (Bad(i)) {
                mOut[i] = '?';
                ++mMet;
                continue;
            }
            const char c = mIn[i];
            if (c == '"') {
                return i + 1;
            }
            if (c == '\\' && i + 1 < mIn.size()) {
                ++i;
                if (Bad(i)) {
                    mOut[i] = '?';
                    ++mMet;
                }
            }
        }
        return -1;
    }
    // Past the value at i; -1 when it cannot be followed.
    qsizetype Value(qsizetype i)
    {
        const char first = At(i);
        if (first == '"') {
            return Text(i);
        }
        if (first != '{' && first != '[') {
            // A number or a word, for the reader to judge.
            const qsizetype start = i;
            for (; i < mIn.size() && !Bad(i); ++i) {
                const char c = mIn[i];
                if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"') {
                    break;
                }
            }
            return i > start ? i : -1;
        }
        int depth = 0;
        while (i < mIn.size()) {
            const char c = mIn[i];
            if (Bad(i)) {
                i = Blanks(i);
            } else if (c == '"') {
                i = Text(i);
                if (i < 0) {
                    return -1;
                }
            } else {
                ++i;
                if (c == '{' || c == '[') {
                    ++depth;
                } else if ((c == '}' || c == ']') && --depth == 0) {
                    return i;
                }
            }
        }
        return -1;
    }
    // Past the object of values that opens at i, each entry that holds bytes
    // that are not UTF-8 cut out.
    qsizetype Entries(qsizetype open)
    {
        std::vector<std::pair<qsizetype, qsizetype>> kept;
        bool anyCut = false;
        qsizetype i = Blanks(open + 1);
        if (At(i) != '}') {
            for (;;) {
                const qsizetype start = i;
                const qsizetype before = mMet;
                i = Text(i);
                if (i < 0) {
                    return -1;
                }
                const qsizetype keyEnd = i;
                i = Blanks(i);
                if (At(i) != ':') {
                    return -1;
                }
                i = Value(Blanks(i + 1));
                if (i < 0) {
                    return -1;
                }
                if (mMet > before) {
                    mCut << KeyText(start, keyEnd);
                    mMetInCut += mMet - before;
                    anyCut = true;
                } else {
                    kept.emplace_back(start, i);
                }
                i = Blanks(i);
                if (At(i) == ',') {
                    i = Blanks(i + 1);
                    continue;
                }
                if (At(i) != '}') {
                    return -1;
                }
                break;
            }
        }
        if (anyCut) {
            Splice splice{open + 1, i, {}};
            for (const auto& [from, to] : kept) {
                if (!splice.with.isEmpty()) {
                    splice.with += ", ";
                }
                splice.with += QByteArrayView(mIn).sliced(from, to - from);
            }
            mSplices.push_back(std::move(splice));
        }
        return i + 1;
    }
    // The key of the text between from and to as it reads, with one U+FFFD
    // for each run of bytes that are not UTF-8.
    QString KeyText(qsizetype from, qsizetype to) const
    {
        QByteArray text = "[";
        for (qsizetype i = from; i < to; ++i) {
            if (!Bad(i)) {
                text += mIn[i];
            } else if (i == from || !Bad(i - 1)) {
                text += "\xEF\xBF\xBD";
            }
        }
        text += ']';
        const QJsonDocument read = QJsonDocument::fromJson(text);
        if (read.isArray() && read.array().size() == 1 && read.array().first().isString()) {
            return read.array().first().toString();
        }
        // A key the reader refuses for another reason, as its bytes read.
        return QString::fromUtf8(text.sliced(2, text.size() - 4));
    }

    const QByteArray& mIn;
    QByteArray mOut;
    std::vector<bool> mBad;
    std::vector<Splice> mSplices;
    QStringList mCut;
    qsizetype mMet = 0;      // bytes that are not UTF-8 met so far
    qsizetype mMetInCut = 0; // of those, in the entries cut out
};

} // namespace

std::optional<UserDefaultsReading> UserDefaultsFromJsonKeeping(const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<UserDefaultsReading> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    // Bytes that are not UTF-8 cost only the values that hold them, those
    // the reader would take too (after a backslash, as a character of Latin-1).
    QJsonParseError parseError;
    std::optional<NotUtf8Mending::Result> mended;
    if (!QUtf8StringView(bytes).isValidUtf8()) {
        mended = NotUtf8Mending(bytes).Run();
        if (!mended) {
            const bool read = !QJsonDocument::fromJson(bytes, &parseError).isNull();
            return fail(read ? QStringLiteral("bytes not UTF-8 outside the values") : parseError.errorString());
        }
    }
    const QJsonDocument doc = QJsonDocument::fromJson(mended ? mended->json : bytes, &parseError);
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
    if (mended) {
        reading.dropped = std::move(mended->cut);
        reading.droppedNotUtf8 = reading.dropped.size();
        reading.bytesLeftOut = mended->leftOut;
    }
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
                 : reading.dropped.size() == reading.droppedNotUtf8
                     ? QString()
                     : QStringLiteral("unreadable value under %1")
                           .arg(QuotedInMessage(reading.dropped.at(reading.droppedNotUtf8)));
    }
    return reading;
}

std::optional<QMap<QString, UserDefaultsValue>> UserDefaultsFromJson(const QByteArray& bytes, QString* error)
{
    auto reading = UserDefaultsFromJsonKeeping(bytes, error);
    if (!reading || !reading->Complete()) {
        if (reading && error && error->isEmpty()) {
            *error = reading->droppedNotUtf8 > 0
                         ? QStringLiteral("bytes not UTF-8 under %1").arg(QuotedInMessage(reading->dropped.first()))
                         : QStringLiteral("bytes not UTF-8 outside the values");
        }
        return std::nullopt;
    }
    return std::move(reading->values);
}

} // namespace Platform
