#include "platform/UserDefaultsJson.h"

#include "platform/MessageText.h"

#include <QSet>
#include <QUtf8StringView>

#include <algorithm>
#include <cmath>
#include <cstring>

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
// texts in UTF-8 with the quote, the backslash and the controls escaped (a
// surrogate without its pair, which UserDefaultsJsonRefusal keeps out of the
// store, as a \u escape in lower-case hexadecimal).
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
        // Zero keeps its sign, which the shortest form drops.
        case K::Real:
            Text(value.RealValue() == 0 && std::signbit(value.RealValue())
                     ? QStringLiteral("-0")
                     : QString::number(value.RealValue(), 'g', QLocale::FloatingPointShortest));
            break;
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

// A JSON value as the store's reader reads it, an object's members in their
// order.
struct Json {
    enum class Type : std::uint8_t { Null, Boolean, Number, Text, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    QString text;
    std::vector<Json> elements;
    std::vector<std::pair<QString, Json>> members;

    const Json* Member(QLatin1StringView key) const
    {
        for (const auto& member : members) {
            if (member.first == key) {
                return &member.second;
            }
        }
        return nullptr;
    }
    // The text of a member that is one; empty otherwise.
    QString TextOf(QLatin1StringView key) const
    {
        const Json* member = Member(key);
        return member && member->type == Type::Text ? member->text : QString();
    }
};

// Whether the object has no member but those two: an object with others is
// no value of the store (a line lost can leave members in the wrong object).
bool OnlyMembers(const Json& json, QLatin1StringView first, QLatin1StringView second)
{
    return std::all_of(json.members.cbegin(), json.members.cend(),
                       [&](const auto& member) { return member.first == first || member.first == second; });
}

std::optional<UserDefaultsValue> FromJson(const Json& json)
{
    using V = UserDefaultsValue;
    using T = Json::Type;
    if (json.type != T::Object || !OnlyMembers(json, QLatin1StringView("kind"), QLatin1StringView("value"))) {
        return std::nullopt;
    }
    const QString kind = json.TextOf(QLatin1StringView("kind"));
    const Json* value = json.Member(QLatin1StringView("value"));
    const QString text = json.TextOf(QLatin1StringView("value"));
    const bool isText = value && value->type == T::Text;
    bool ok = false;
    if (kind == QLatin1String("null")) {
        return V();
    }
    if (kind == QLatin1String("boolean")) {
        return value && value->type == T::Boolean ? std::optional<V>(V::Boolean(value->boolean)) : std::nullopt;
    }
    if (kind == QLatin1String("integer")) {
        const qlonglong n = text.toLongLong(&ok);
        return ok ? std::optional<V>(V::Integer(n)) : std::nullopt;
    }
    if (kind == QLatin1String("unsigned")) {
        const qulonglong n = text.toULongLong(&ok);
        return ok ? std::optional<V>(V::Unsigned(n)) : std::nullopt;
    }
    if (kind == QLatin1String("real")) {
        const double d = text.toDouble(&ok);
        return ok ? std::optional<V>(V::Real(d)) : std::nullopt;
    }
    if (kind == QLatin1String("string") || kind == QLatin1String("url") || kind == QLatin1String("file")) {
        if (!isText) {
            return std::nullopt;
        }
        if (kind == QLatin1String("string")) {
            return V::String(text);
        }
        return kind == QLatin1String("url") ? V::URL(text) : V::File(text);
    }
    if (kind == QLatin1String("data")) {
        if (!isText) {
            return std::nullopt;
        }
        auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? std::optional<V>(V::Data(*decoded)) : std::nullopt;
    }
    if (kind == QLatin1String("date")) {
        const QDateTime d = QDateTime::fromString(text, Qt::ISODateWithMs);
        return d.isValid() ? std::optional<V>(V::Date(d)) : std::nullopt;
    }
    if (kind == QLatin1String("array")) {
        if (!value || value->type != T::Array) {
            return std::nullopt;
        }
        std::vector<V> elements;
        elements.reserve(value->elements.size());
        for (const Json& e : value->elements) {
            auto element = FromJson(e);
            if (!element) {
                return std::nullopt;
            }
            elements.push_back(std::move(*element));
        }
        return V::Array(std::move(elements));
    }
    if (kind == QLatin1String("dictionary")) {
        if (!value || value->type != T::Array) {
            return std::nullopt;
        }
        V::Entries entries;
        entries.reserve(value->elements.size());
        for (const Json& e : value->elements) {
            if (!OnlyMembers(e, QLatin1StringView("key"), QLatin1StringView("value"))) {
                return std::nullopt;
            }
            const Json* key = e.Member(QLatin1StringView("key"));
            const Json* entryValue = e.Member(QLatin1StringView("value"));
            if (!key || key->type != T::Text || !entryValue) {
                return std::nullopt;
            }
            auto v = FromJson(*entryValue);
            if (!v) {
                return std::nullopt;
            }
            entries.emplace_back(key->text, std::move(*v));
        }
        return V::Dictionary(std::move(entries));
    }
    return std::nullopt;
}

} // namespace

namespace {

bool HoldsHalfPairAlone(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSurrogate()) {
            continue;
        }
        if (!text[i].isHighSurrogate() || i + 1 == text.size() || !text[i + 1].isLowSurrogate()) {
            return true;
        }
        ++i;
    }
    return false;
}

enum class Unwritable : std::uint8_t { None, HalfPair, TooDeep, Date };

// Whether the date's written form (its UTC time in ISO 8601, which has four
// digits for the year) reads back as the date.
bool DateReadsBack(const QDateTime& date)
{
    return date.isValid() && QDateTime::fromString(date.toUTC().toString(Qt::ISODateWithMs), Qt::ISODateWithMs) == date;
}

// What of the value, its object at level depth of the document, does not
// read back: the walk goes no deeper than the reader reads.
Unwritable FirstUnwritable(const UserDefaultsValue& value, int depth)
{
    using K = UserDefaultsValue::Kind;
    if (depth > UserDefaultsJsonMostDepth) {
        return Unwritable::TooDeep;
    }
    switch (value.ValueKind()) {
    case K::String:
    case K::URL:
    case K::File: return HoldsHalfPairAlone(value.Text()) ? Unwritable::HalfPair : Unwritable::None;
    case K::Date: return DateReadsBack(value.DateValue()) ? Unwritable::None : Unwritable::Date;
    case K::Array:
        // Its list a level down, each element's object two.
        if (depth + 1 > UserDefaultsJsonMostDepth) {
            return Unwritable::TooDeep;
        }
        for (const auto& element : value.Elements()) {
            if (const Unwritable fault = FirstUnwritable(element, depth + 2); fault != Unwritable::None) {
                return fault;
            }
        }
        return Unwritable::None;
    case K::Dictionary:
        // Its list of pairs a level down, each pair two, each pair's value three.
        if (depth + 1 > UserDefaultsJsonMostDepth) {
            return Unwritable::TooDeep;
        }
        for (const auto& [key, entry] : value.DictionaryEntries()) {
            if (depth + 2 > UserDefaultsJsonMostDepth) {
                return Unwritable::TooDeep;
            }
            if (HoldsHalfPairAlone(key)) {
                return Unwritable::HalfPair;
            }
            if (const Unwritable fault = FirstUnwritable(entry, depth + 3); fault != Unwritable::None) {
                return fault;
            }
        }
        return Unwritable::None;
    default: return Unwritable::None;
    }
}

} // namespace

QString UserDefaultsJsonRefusal(const QString& key, const UserDefaultsValue& value)
{
    if (HoldsHalfPairAlone(key)) {
        return QStringLiteral("its key holds half of a surrogate pair alone, which the preferences file cannot hold");
    }
    // The document, its values, then the entry's object.
    switch (FirstUnwritable(value, 3)) {
    case Unwritable::None: return {};
    case Unwritable::HalfPair:
        return QStringLiteral("the value holds half of a surrogate pair alone, which the preferences file cannot hold");
    case Unwritable::TooDeep:
        return QStringLiteral("the value nests deeper than the %1 levels the preferences file holds")
            .arg(CountInMessage(UserDefaultsJsonMostDepth));
    case Unwritable::Date:
        return QStringLiteral("the value holds a date outside the years 1 to 9999 (in UTC), which the preferences "
                              "file cannot hold");
    }
    return {};
}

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

// A fault met in the document and the byte it stands at; one at the end of
// the content is the content cut short.
struct Fault {
    QString what;
    qsizetype at = 0;
};

// Whether a number of JSON's form that no double holds is below every one
// (its first significant digit before the point's place) rather than above.
bool Underflows(QByteArrayView number)
{
    qsizetype i = number.startsWith('-') ? 1 : 0;
    // The place of the first significant digit, in powers of ten.
    qint64 place = 0;
    bool significant = false;
    bool point = false;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        const char c = number[i];
        if (c == '.') {
            point = true;
        } else if (!significant && c != '0') {
            significant = true;
            place += point ? -1 : 0;
        } else if (!significant && point) {
            --place;
        } else if (significant && !point) {
            ++place;
        }
    }
    if (!significant) {
        return true; // zero
    }
    qint64 exponent = 0;
    bool negative = false;
    if (i < number.size()) {
        ++i;
        if (number[i] == '+' || number[i] == '-') {
            negative = number[i++] == '-';
        }
        for (; i < number.size(); ++i) {
            exponent = std::min<qint64>(exponent * 10 + (number[i] - '0'), qint64(1) << 40);
        }
    }
    return place + (negative ? -exponent : exponent) < 0;
}

// Appends the UTF-8 bytes decoded, a U+FEFF they begin with too (which
// QString::fromUtf8 takes for a byte order mark and drops).
void AppendUtf8(QString& text, QByteArrayView bytes)
{
    const QByteArrayView mark = "\xEF\xBB\xBF";
    while (bytes.startsWith(mark)) {
        text += QChar(0xFEFF);
        bytes = bytes.sliced(mark.size());
    }
    if (!bytes.isEmpty()) {
        text += QString::fromUtf8(bytes);
    }
}

// The store document read with a strict JSON reader of its own, one entry of
// its values at a time. An entry that holds a fault or bytes that are not
// UTF-8 is set aside alone and the reading goes on at the next entry; one
// the content ends in is set aside, every entry before it kept. A fault is
// never read as some other value: a key met twice gives neither value.
class StoreReader {
public:
    explicit StoreReader(const QByteArray& bytes) : mIn(bytes.constData()), mSize(bytes.size())
    {
        if (!QUtf8StringView(bytes).isValidUtf8()) {
            mBad.assign(std::size_t(mSize), false);
            for (qsizetype i = 0; i < mSize;) {
                if (char32_t code = 0; const int length = UTF8Character(bytes, i, code)) {
                    i += length;
                } else {
                    mBad[std::size_t(i++)] = true;
                    ++mBadCount;
                }
            }
        }
    }

    std::optional<UserDefaultsReading> Run(QString* error);

private:
    enum class Outcome : std::uint8_t { Kept, NotUtf8, Fault, Unreadable };
    struct Entry {
        QString name;         // the key as read, or as its bytes read
        bool keyRead = false; // name is the key itself
        Outcome outcome = Outcome::Kept;
        UserDefaultsValue value;
        QString why; // of a fault, in words
    };

    bool Bad(qsizetype i) const { return !mBad.empty() && mBad[std::size_t(i)]; }
    char At(qsizetype i) const { return i < mEnd ? mIn[i] : '\0'; }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    QString Described(const Fault& fault) const
    {
        return fault.at >= mSize ? QStringLiteral("the content ends at byte %1").arg(mSize)
                                 : QStringLiteral("%1 at byte %2").arg(fault.what).arg(fault.at);
    }

    bool Fail(const QString& what, qsizetype at)
    {
        mFault = Fault{what, at};
        return false;
    }
    // The end of the reading: of the content, or of an entry at the next one.
    bool Cut()
    {
        return mEnd < mSize ? Fail(QStringLiteral("an entry without its end before the next entry"), mEnd)
                            : Fail({}, mSize);
    }
    bool IsCut() const { return mFault && mFault->at >= mSize; }

    static bool Blank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
    // Past the blanks, and the bytes that are not UTF-8, from mPos.
    void Blanks()
    {
        if (mBad.empty()) {
            while (mPos < mEnd && Blank(mIn[mPos])) {
                ++mPos;
            }
            return;
        }
        for (; mPos < mEnd; ++mPos) {
            const char c = mIn[mPos];
            if (!Bad(mPos) && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                break;
            }
        }
    }

    bool Value(Json& out, int depth);
    bool Container(Json& out, int depth);
    bool Text(QString& out);
    bool Hex4(char16_t& unit, qsizetype escape);
    bool Word(const char* word, Json::Type type, bool boolean, Json& out);
    bool Number(Json& out);

    void Entries();
    void ReadEntry(qsizetype limit);
    // A text scanned from its opening quote: where the scan stopped (its
    // closing quote, or a byte no text on one line holds) and whether an
    // entry's object follows it.
    struct KeyScan {
        qsizetype open = -1;
        qsizetype end = -1;
        bool entryAfter = false;
        qsizetype within = -2; // the quote opening the text an escaped one stands in; -2: not looked for
    };
    bool EntryAt(qsizetype quote, KeyScan& scan) const;
    qsizetype NextEntry(qsizetype from) const;
    qsizetype ValuesEnd(qsizetype from) const;
    qsizetype ValuesFound() const;
    QString RawKey(qsizetype open) const;

    const char* const mIn;
    const qsizetype mSize;
    std::vector<bool> mBad; // empty when every byte is UTF-8
    qsizetype mBadCount = 0;
    qsizetype mBadInEntriesSetAside = 0;
    qsizetype mPos = 0;
    qsizetype mEnd = mSize;     // where the value being read must end
    qsizetype mValuesOpen = -1; // the brace that opens the values
    std::optional<Fault> mFault;
    std::vector<Entry> mEntries;
    QStringList mBetween; // the faults between the entries, in words, in order
};

bool StoreReader::Value(Json& out, int depth)
{
    if (mPos >= mEnd) {
        return Cut();
    }
    switch (mIn[mPos]) {
    case '{':
    case '[': return Container(out, depth + 1);
    case '"': out.type = Json::Type::Text; return Text(out.text);
    case 't': return Word("true", Json::Type::Boolean, true, out);
    case 'f': return Word("false", Json::Type::Boolean, false, out);
    case 'n': return Word("null", Json::Type::Null, false, out);
    default:
        if (mIn[mPos] == '-' || Digit(mIn[mPos])) {
            return Number(out);
        }
        return Fail(QStringLiteral("a character that begins no value"), mPos);
    }
}

// An object or an array, each of its keys once.
bool StoreReader::Container(Json& out, int depth)
{
    if (depth > UserDefaultsJsonMostDepth) {
        return Fail(QStringLiteral("nesting deeper than %1 levels").arg(UserDefaultsJsonMostDepth), mPos);
    }
    const bool object = mIn[mPos++] == '{';
    const char close = object ? '}' : ']';
    out.type = object ? Json::Type::Object : Json::Type::Array;
    // The keys of a large object looked up in a set, of a small one in turn.
    constexpr std::size_t fewMembers = 8;
    QSet<QString> keys;
    Blanks();
    if (At(mPos) == close) {
        ++mPos;
        return true;
    }
    for (;;) {
        Blanks();
        Json* value = nullptr;
        if (object) {
            if (mPos >= mEnd) {
                return Cut();
            }
            const qsizetype keyAt = mPos;
            if (mIn[mPos] != '"') {
                return Fail(QStringLiteral("a character where a key belongs"), mPos);
            }
            QString key;
            if (!Text(key)) {
                return false;
            }
            if (out.members.size() == fewMembers) {
                for (const auto& member : out.members) {
                    keys.insert(member.first);
                }
            }
            const bool repeated = out.members.size() < fewMembers
                                      ? std::any_of(out.members.cbegin(), out.members.cend(),
                                                    [&key](const auto& member) { return member.first == key; })
                                      : keys.contains(key);
            if (repeated) {
                return Fail(QStringLiteral("the key %1 a second time").arg(QuotedInMessage(key)), keyAt);
            }
            if (out.members.size() >= fewMembers) {
                keys.insert(key);
            }
            Blanks();
            if (mPos >= mEnd) {
                return Cut();
            }
            if (mIn[mPos] != ':') {
                return Fail(QStringLiteral("a character where a colon belongs"), mPos);
            }
            ++mPos;
            Blanks();
            value = &out.members.emplace_back(std::move(key), Json()).second;
        } else {
            value = &out.elements.emplace_back();
        }
        if (!Value(*value, depth)) {
            return false;
        }
        Blanks();
        if (mPos >= mEnd) {
            return Cut();
        }
        if (mIn[mPos] == close) {
            ++mPos;
            return true;
        }
        if (mIn[mPos] != ',') {
            return Fail(QStringLiteral("a character where a comma belongs"), mPos);
        }
        const qsizetype comma = mPos++;
        Blanks();
        if (At(mPos) == close && mPos < mEnd) {
            return Fail(QStringLiteral("a comma before the end"), comma);
        }
    }
}

// A text: only the escapes JSON has, a surrogate only in its pair, no control
// character. A byte that is not UTF-8 is taken as U+FFFD, one for a run.
bool StoreReader::Text(QString& out)
{
    QString text;
    qsizetype run = ++mPos; // the plain bytes not yet taken
    const auto take = [&](qsizetype to) { AppendUtf8(text, QByteArrayView(mIn + run, to - run)); };
    const auto replacement = [&](qsizetype at) {
        if (at == 0 || !Bad(at - 1)) {
            text += QChar(QChar::ReplacementCharacter);
        }
    };
    for (;;) {
        if (mPos >= mEnd) {
            return Cut();
        }
        const auto c = static_cast<unsigned char>(mIn[mPos]);
        if (Bad(mPos)) {
            take(mPos);
            replacement(mPos);
            run = ++mPos;
            continue;
        }
        if (c == '"') {
            take(mPos);
            ++mPos;
            out = std::move(text);
            return true;
        }
        if (c < 0x20) {
            return Fail(QStringLiteral("a control character in a text"), mPos);
        }
        if (c != '\\') {
            // The run of plain bytes, at once.
            const auto* const bytes = reinterpret_cast<const unsigned char*>(mIn);
            const auto plain = [bytes](qsizetype i) { return bytes[i] >= 0x20 && bytes[i] != '"' && bytes[i] != '\\'; };
            qsizetype i = mPos + 1;
            if (mBad.empty()) {
                while (i < mEnd && plain(i)) {
                    ++i;
                }
            } else {
                while (i < mEnd && plain(i) && !mBad[std::size_t(i)]) {
                    ++i;
                }
            }
            mPos = i;
            continue;
        }
        take(mPos);
        const qsizetype escape = mPos++;
        if (mPos >= mEnd) {
            return Cut();
        }
        if (Bad(mPos)) {
            replacement(mPos);
            run = ++mPos;
            continue;
        }
        switch (mIn[mPos++]) {
        case '"': text += u'"'; break;
        case '\\': text += u'\\'; break;
        case '/': text += u'/'; break;
        case 'b': text += u'\b'; break;
        case 'f': text += u'\f'; break;
        case 'n': text += u'\n'; break;
        case 'r': text += u'\r'; break;
        case 't': text += u'\t'; break;
        case 'u': {
            char16_t unit = 0;
            if (!Hex4(unit, escape)) {
                return false;
            }
            if (QChar::isLowSurrogate(unit)) {
                return Fail(QStringLiteral("half of a surrogate pair alone"), escape);
            }
            if (QChar::isHighSurrogate(unit)) {
                const qsizetype second = mPos;
                if (mPos + 2 > mEnd && (mPos == mEnd || mIn[mPos] == '\\')) {
                    return Cut();
                }
                char16_t low = 0;
                if (At(mPos) != '\\' || At(mPos + 1) != 'u') {
                    return Fail(QStringLiteral("half of a surrogate pair alone"), escape);
                }
                mPos += 2;
                if (!Hex4(low, second)) {
                    return false;
                }
                if (!QChar::isLowSurrogate(low)) {
                    return Fail(QStringLiteral("half of a surrogate pair alone"), escape);
                }
                text += QChar(unit);
                unit = low;
            }
            text += QChar(unit);
            break;
        }
        default: return Fail(QStringLiteral("an escape that JSON does not have"), escape);
        }
        run = mPos;
    }
}

bool StoreReader::Hex4(char16_t& unit, qsizetype escape)
{
    unit = 0;
    for (int i = 0; i < 4; ++i, ++mPos) {
        if (mPos >= mEnd) {
            return Cut();
        }
        const char c = mIn[mPos];
        int digit = 0;
        if (Digit(c)) {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return Fail(QStringLiteral("a \\u escape without its four hexadecimal digits"), escape);
        }
        unit = char16_t(unit * 16 + digit);
    }
    return true;
}

bool StoreReader::Word(const char* word, Json::Type type, bool boolean, Json& out)
{
    const qsizetype start = mPos;
    for (; *word; ++word, ++mPos) {
        if (mPos >= mEnd) {
            return Cut();
        }
        if (mIn[mPos] != *word) {
            return Fail(QStringLiteral("a word that is not true, false or null"), start);
        }
    }
    out.type = type;
    out.boolean = boolean;
    return true;
}

bool StoreReader::Number(Json& out)
{
    const qsizetype start = mPos;
    const auto digits = [this] {
        const qsizetype first = mPos;
        while (mPos < mEnd && Digit(mIn[mPos])) {
            ++mPos;
        }
        return mPos > first;
    };
    if (mIn[mPos] == '-') {
        ++mPos;
    }
    if (At(mPos) == '0') {
        ++mPos;
    } else if (!digits()) {
        return mPos >= mEnd ? Cut() : Fail(QStringLiteral("a number without digits"), start);
    }
    if (At(mPos) == '.') {
        ++mPos;
        if (!digits()) {
            return mPos >= mEnd ? Cut() : Fail(QStringLiteral("a number without digits after its point"), start);
        }
    }
    if (At(mPos) == 'e' || At(mPos) == 'E') {
        ++mPos;
        if (At(mPos) == '+' || At(mPos) == '-') {
            ++mPos;
        }
        if (!digits()) {
            return mPos >= mEnd ? Cut() : Fail(QStringLiteral("a number without digits in its exponent"), start);
        }
    }
    bool ok = false;
    double number = QByteArray(mIn + start, mPos - start).toDouble(&ok);
    if (!ok && Underflows(QByteArrayView(mIn + start, mPos - start))) {
        // Nearer to zero than any double: zero, of its sign.
        number = mIn[start] == '-' ? -0.0 : 0.0;
        ok = true;
    }
    if (!ok || !std::isfinite(number)) {
        return Fail(QStringLiteral("a number out of range"), start);
    }
    out.type = Json::Type::Number;
    out.number = number;
    return true;
}

// The object of values at mPos, read entry by entry up to its end or the
// content's. Each entry is read from where it begins (EntryAt) up to where
// the next one does at most, so that no fault before it, nor one in it,
// costs another entry; what stands between the entries (a comma missing or
// one too many, a stray bracket, other bytes) sets nothing aside. A quote
// where an entry begins that does not begin one as it should is an entry
// that does not read.
void StoreReader::Entries()
{
    mValuesOpen = mPos++;
    qsizetype next = NextEntry(mPos);
    qsizetype end = -1; // where the values end, once no entry follows
    bool first = true;
    qsizetype comma = -1; // the comma after the last entry, if any
    for (;;) {
        if (next >= mSize && end < 0) {
            end = ValuesEnd(mPos);
        }
        const qsizetype bound = next < mSize ? next : end;
        mEnd = bound;
        Blanks();
        mEnd = mSize;
        // Where no entry follows, the first brace ends the values.
        if (next >= mSize && (mPos >= bound || mIn[mPos] == '}')) {
            if (comma >= 0) {
                mBetween << QStringLiteral("a comma before the end of the values at byte %1").arg(comma);
            }
            if (mPos >= mSize) {
                Cut();
            } else {
                ++mPos;
            }
            return;
        }
        const bool entryFound = mPos >= bound;
        if (!entryFound && mIn[mPos] == ',') {
            if (first || comma >= 0) {
                mBetween << QStringLiteral("a comma without a value before it at byte %1").arg(mPos);
            }
            comma = mPos++;
            continue;
        }
        if (!entryFound && (mIn[mPos] != '"' || (!first && comma < 0))) {
            const qsizetype from = mPos++;
            while (mPos < bound && mIn[mPos] != '"' && mIn[mPos] != ',') {
                ++mPos;
            }
            mBetween << QStringLiteral("bytes that belong to no value at byte %1").arg(from);
            continue;
        }
        if (!first && comma < 0) {
            mBetween << QStringLiteral("no comma before the value at byte %1").arg(mPos);
        }
        const qsizetype start = mPos;
        const qsizetype badBefore = mBadInEntriesSetAside;
        qsizetype limit = bound;
        if (entryFound) {
            next = NextEntry(mPos + 1);
            if (next >= mSize) {
                end = ValuesEnd(mPos);
            }
            limit = next < mSize ? next : end;
        }
        ReadEntry(limit);
        if (IsCut()) {
            return;
        }
        first = false;
        comma = -1;
        if (next >= mSize && limit == end && end < mSize && mEntries.back().outcome == Outcome::Fault &&
            mFault->at == end) {
            // The last entry wants the brace that ends the values: it is its
            // own, the values' lost.
            mEntries.pop_back();
            mBadInEntriesSetAside = badBefore;
            mPos = start;
            ReadEntry(end + 1);
            if (mEntries.back().outcome != Outcome::Fault) {
                mBetween << QStringLiteral("no brace ending the values at byte %1").arg(end + 1);
                return;
            }
            mEntries.pop_back();
            mBadInEntriesSetAside = badBefore;
            mPos = start;
            ReadEntry(end);
        }
    }
}

// One entry of the values, its key at mPos, read up to limit at most; left
// at its end, or at limit after a fault.
void StoreReader::ReadEntry(qsizetype limit)
{
    const qsizetype start = mPos;
    mFault.reset();
    mEnd = limit;
    Entry entry;
    Json json;
    QString key;
    bool read = Text(key);
    if (read) {
        entry.name = key;
        entry.keyRead = true;
        Blanks();
        if (mPos >= mEnd) {
            read = Cut();
        } else if (mIn[mPos] != ':') {
            read = Fail(QStringLiteral("a character where a colon belongs"), mPos);
        } else {
            ++mPos;
            Blanks();
            read = Value(json, 2);
        }
    } else {
        entry.name = RawKey(start);
    }
    mEnd = mSize;
    if (!read && !IsCut()) {
        mPos = limit;
    }
    const qsizetype end = std::min(mPos, mSize);
    qsizetype bad = 0;
    for (qsizetype i = start; i < end && !mBad.empty(); ++i) {
        bad += Bad(i) ? 1 : 0;
    }
    if (bad > 0) {
        entry.outcome = Outcome::NotUtf8;
        mBadInEntriesSetAside += bad;
    } else if (!read) {
        entry.outcome = Outcome::Fault;
        entry.why = QStringLiteral("%1 under %2").arg(Described(*mFault), QuotedInMessage(entry.name));
    } else if (auto value = FromJson(json)) {
        // A value the writer would refuse is set aside as the save would.
        if (const QString refusal = UserDefaultsJsonRefusal(entry.name, *value); !refusal.isEmpty()) {
            entry.outcome = Outcome::Unreadable;
            entry.why = QStringLiteral("under %1, %2").arg(QuotedInMessage(entry.name), refusal);
        } else {
            entry.value = std::move(*value);
        }
    } else {
        entry.outcome = Outcome::Unreadable;
        entry.why = QStringLiteral("unreadable value under %1").arg(QuotedInMessage(entry.name));
    }
    mEntries.push_back(std::move(entry));
}

namespace {

bool RawBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

} // namespace

// Whether an entry begins at the quote: as every entry is written, a key, a
// colon and an object whose first member is "kind". Where that is not all
// the bytes tell, the bytes before the quote do:
// - a quote after a backslash is one in a text when that text stands where
//   a key does (its quote after a line's end, a comma or a brace), and ends
//   a text where a value does (the backslash a fault);
// - a quote that does not stand where a key does, whose key begins as what
//   follows a text (a colon, a comma or a closing bracket), ends the text
//   before it;
// - nested objects that begin so are the "key" and "value" members of a
//   dictionary's pairs: after the pair's own opening brace, or after its
//   key (a text) and a comma.
bool StoreReader::EntryAt(qsizetype quote, KeyScan& scan) const
{
    const QByteArrayView in(mIn, mSize);
    // The key: a text on one line. A quote inside the text last scanned
    // ends where it does (the quotes in it are escaped), so that each text
    // is scanned once however many quotes it holds.
    if (quote <= scan.open || quote >= scan.end) {
        scan.open = quote;
        scan.entryAfter = false;
        scan.within = -2;
        qsizetype at = quote + 1;
        while (at < mSize && mIn[at] != '"' && static_cast<unsigned char>(mIn[at]) >= 0x20) {
            at += mIn[at] == '\\' ? 2 : 1;
        }
        scan.end = std::min(at, mSize);
        if (at >= mSize || mIn[at] != '"') {
            return false;
        }
        const auto skip = [this](qsizetype i) {
            while (i < mSize && RawBlank(mIn[i])) {
                ++i;
            }
            return i;
        };
        at = skip(at + 1);
        if (at >= mSize || mIn[at] != ':') {
            return false;
        }
        at = skip(at + 1);
        if (at >= mSize || mIn[at] != '{') {
            return false;
        }
        at = skip(at + 1);
        if (!in.sliced(at).startsWith("\"kind\"")) {
            return false;
        }
        at = skip(at + 6);
        scan.entryAfter = at < mSize && mIn[at] == ':';
    }
    if (!scan.entryAfter) {
        return false;
    }
    const QByteArrayView key(mIn + quote + 1, scan.end - quote - 1);
    const auto back = [this](qsizetype i) {
        while (i >= 0 && RawBlank(mIn[i])) {
            --i;
        }
        return i;
    };
    // Whether the quote at i stands where a key does.
    const auto keyPlace = [&](qsizetype i) {
        const qsizetype before = back(i - 1);
        return before < 0 || mIn[before] == ',' || mIn[before] == '{' || mIn[before] == '}' ||
               in.sliced(before, i - before).indexOf('\n') >= 0;
    };
    if (quote > 0 && mIn[quote - 1] == '\\') {
        // The text it stands in, found once for the text scanned.
        if (scan.within == -2) {
            qsizetype open = scan.open - 1;
            while (open >= 0 && static_cast<unsigned char>(mIn[open]) >= 0x20 &&
                   (mIn[open] != '"' || (open > 0 && mIn[open - 1] == '\\'))) {
                --open;
            }
            scan.within = open >= 0 && mIn[open] == '"' ? open : -1;
            if (quote > scan.open && mIn[scan.open - 1] != '\\') {
                scan.within = scan.open;
            }
        }
        if (scan.within < 0 || keyPlace(scan.within)) {
            return false;
        }
    } else if (!keyPlace(quote)) {
        const QByteArrayView rest = key.trimmed();
        if (!rest.isEmpty() && QByteArrayView(":,}]").contains(rest.front())) {
            return false;
        }
    }
    if (key != "key" && key != "value") {
        return true;
    }
    const qsizetype before = back(quote - 1);
    if (before < 0) {
        return true;
    }
    if (mIn[before] == '{') {
        return before == mValuesOpen;
    }
    if (key == "value" && mIn[before] == ',') {
        const qsizetype text = back(before - 1);
        return text < 0 || mIn[text] != '"';
    }
    return true;
}

// The quote at or after from where the next entry begins; the content's end
// when none does.
qsizetype StoreReader::NextEntry(qsizetype from) const
{
    KeyScan scan;
    for (qsizetype at = from; at < mSize; ++at) {
        const void* quote = std::memchr(mIn + at, '"', std::size_t(mSize - at));
        if (!quote) {
            break;
        }
        at = static_cast<const char*>(quote) - mIn;
        if (EntryAt(at, scan)) {
            return at;
        }
        if (!scan.entryAfter && scan.end > at) {
            at = scan.end - 1; // no quote inside the text scanned begins an entry
        }
    }
    return mSize;
}

// How far the last entry, at from, may reach: the brace before the
// document's "version", as a save writes them; else the content's end.
qsizetype StoreReader::ValuesEnd(qsizetype from) const
{
    const QByteArrayView in(mIn, mSize);
    const auto back = [this](qsizetype i) {
        while (i >= 0 && (RawBlank(mIn[i]) || Bad(i))) {
            --i;
        }
        return i;
    };
    for (qsizetype v = in.indexOf("\"version\"", from); v >= 0; v = in.indexOf("\"version\"", v + 1)) {
        qsizetype after = v + 9;
        while (after < mSize && RawBlank(mIn[after])) {
            ++after;
        }
        if (At(after) != ':') {
            continue;
        }
        const qsizetype comma = back(v - 1);
        if (comma < 0 || mIn[comma] != ',') {
            continue;
        }
        const qsizetype brace = back(comma - 1);
        if (brace >= from && mIn[brace] == '}') {
            return brace;
        }
    }
    return mSize;
}

// The brace that opens the values in a document whose head does not read:
// the member "values" whose object begins with an entry; -1 when there is
// none. (Entries reads on from the byte after it.)
qsizetype StoreReader::ValuesFound() const
{
    const QByteArrayView in(mIn, mSize);
    for (qsizetype v = in.indexOf("\"values\""); v >= 0; v = in.indexOf("\"values\"", v + 1)) {
        qsizetype at = v + 8;
        while (at < mSize && RawBlank(mIn[at])) {
            ++at;
        }
        if (At(at) != ':') {
            continue;
        }
        ++at;
        while (at < mSize && RawBlank(mIn[at])) {
            ++at;
        }
        if (At(at) != '{' || at >= mSize) {
            continue;
        }
        qsizetype entry = at + 1;
        while (entry < mSize && RawBlank(mIn[entry])) {
            ++entry;
        }
        KeyScan scan;
        if (entry < mSize && mIn[entry] == '"' && EntryAt(entry, scan)) {
            return at;
        }
    }
    return -1;
}

// The key of a text that does not read, as its bytes read: up to the quote
// a colon follows, else the first quote, its line's end or the content's.
QString StoreReader::RawKey(qsizetype open) const
{
    qsizetype end = open + 1;
    qsizetype firstQuote = -1;
    for (; end < mSize && mIn[end] != '\n'; ++end) {
        if (mIn[end] != '"') {
            continue;
        }
        if (firstQuote < 0) {
            firstQuote = end;
        }
        qsizetype after = end + 1;
        while (after < mSize && (mIn[after] == ' ' || mIn[after] == '\t')) {
            ++after;
        }
        if (At(after) == ':') {
            break;
        }
    }
    if (end >= mSize || mIn[end] != '"') {
        end = firstQuote >= 0 ? firstQuote : end;
    }
    QByteArray raw;
    for (qsizetype i = open + 1; i < end; ++i) {
        if (!Bad(i)) {
            raw += mIn[i];
        } else if (i == open + 1 || !Bad(i - 1)) {
            raw += "\xEF\xBF\xBD";
        }
    }
    QString key;
    AppendUtf8(key, raw);
    return key;
}

std::optional<UserDefaultsReading> StoreReader::Run(QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<UserDefaultsReading> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    std::optional<QString> format;
    std::optional<Json> version;
    bool valuesRead = false;
    // A fault outside the values: it costs the whole content when it stands
    // before them.
    std::optional<Fault> outside;
    QSet<QString> members;
    // A byte order mark before the document is no part of it.
    if (QByteArrayView(mIn, mSize).startsWith("\xEF\xBB\xBF")) {
        mPos = 3;
    }
    Blanks();
    if (At(mPos) != '{' || mPos >= mSize) {
        outside = Fault{mPos >= mSize ? QStringLiteral("no content") : QStringLiteral("not a JSON object"), mPos};
    }
    for (bool first = true; !outside; first = false) {
        if (first) {
            ++mPos;
        }
        Blanks();
        if (first && At(mPos) == '}' && mPos < mSize) {
            ++mPos;
            break;
        }
        if (mPos >= mSize || mIn[mPos] != '"') {
            outside = Fault{QStringLiteral("a character where a key belongs"), mPos};
            break;
        }
        const qsizetype keyAt = mPos;
        QString key;
        mFault.reset();
        if (!Text(key)) {
            outside = mFault;
            break;
        }
        Blanks();
        if (At(mPos) != ':' || mPos >= mSize) {
            outside = Fault{QStringLiteral("a character where a colon belongs"), mPos};
            break;
        }
        ++mPos;
        Blanks();
        if (members.contains(key)) {
            outside = Fault{QStringLiteral("the key %1 a second time").arg(QuotedInMessage(key)), keyAt};
            break;
        }
        members.insert(key);
        if (key == QLatin1String("values") && At(mPos) == '{' && mPos < mSize) {
            mFault.reset();
            Entries();
            valuesRead = true;
            if (IsCut()) {
                outside = mFault;
                break;
            }
        } else {
            Json value;
            mFault.reset();
            if (!Value(value, 1)) {
                outside = mFault;
                break;
            }
            if (key == QLatin1String("format") && value.type == Json::Type::Text) {
                format = value.text;
            } else if (key == QLatin1String("version")) {
                version = std::move(value);
            }
        }
        Blanks();
        if (At(mPos) == '}' && mPos < mSize) {
            ++mPos;
            break;
        }
        if (At(mPos) != ',' || mPos >= mSize) {
            outside = Fault{QStringLiteral("a character where a comma belongs"), mPos};
            break;
        }
        const qsizetype comma = mPos++;
        Blanks();
        if (At(mPos) == '}' && mPos < mSize) {
            outside = Fault{QStringLiteral("a comma before the end of the document"), comma};
            break;
        }
    }
    if (!outside) {
        Blanks();
        if (mPos < mSize) {
            outside = Fault{QStringLiteral("bytes after the end of the document"), mPos};
        }
    }
    if (format != QLatin1String(kFormatName) || !valuesRead) {
        // A document whose head does not read is still the store when its
        // values are found and begin with an entry; what it lost is told.
        qsizetype found = ValuesFound();
        bool have = found >= 0;
        if (!have) {
            // The values' name lost too: they begin with the first entry,
            // which may stand at the file's first byte.
            const qsizetype first = NextEntry(0);
            have = first < mSize;
            found = first - 1;
        }
        if (!have) {
            if (format != QLatin1String(kFormatName)) {
                return fail(outside && !format ? Described(*outside) : QStringLiteral("not a user defaults file"));
            }
            return fail(outside ? Described(*outside) : QStringLiteral("no values"));
        }
        if (!valuesRead) {
            mPos = found;
            mFault.reset();
            Entries();
            valuesRead = true;
        }
        if (!outside) {
            outside = Fault{QStringLiteral("no format name of the store before its values"), 0};
        }
    }
    UserDefaultsReading reading;
    // A document whose reading stopped before its version is taken as of
    // this one.
    reading.otherVersion =
        version ? version->type != Json::Type::Number || version->number != kFormatVersion : !outside;
    // The faults in the document's order, those bytes that are not UTF-8 cost
    // named apart.
    QHash<QString, int> times;
    for (const Entry& entry : mEntries) {
        if (entry.keyRead) {
            ++times[entry.name];
        }
    }
    QSet<QString> named;
    QStringList others;
    for (Entry& entry : mEntries) {
        const bool repeated = entry.keyRead && times.value(entry.name) > 1;
        if (entry.outcome == Outcome::NotUtf8) {
            reading.dropped << entry.name;
            named.insert(entry.name);
            continue;
        }
        if (entry.outcome == Outcome::Kept && !repeated) {
            reading.values.insert(entry.name, std::move(entry.value));
            continue;
        }
        if (named.contains(entry.name)) {
            continue;
        }
        named.insert(entry.name);
        others << entry.name;
        reading.faults << (entry.outcome != Outcome::Kept
                               ? entry.why
                               : QStringLiteral("the key %1 for more than one value").arg(QuotedInMessage(entry.name)));
    }
    reading.droppedNotUtf8 = reading.dropped.size();
    reading.dropped << others;
    reading.faults << mBetween;
    if (outside) {
        reading.faults << Described(*outside);
    }
    reading.bytesLeftOut = mBadCount > mBadInEntriesSetAside;
    if (error) {
        *error = reading.otherVersion       ? QStringLiteral("unknown version")
                 : reading.faults.isEmpty() ? QString()
                                            : reading.faults.first();
    }
    return reading;
}

} // namespace

std::optional<UserDefaultsReading> UserDefaultsFromJsonKeeping(const QByteArray& bytes, QString* error)
{
    return StoreReader(bytes).Run(error);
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
