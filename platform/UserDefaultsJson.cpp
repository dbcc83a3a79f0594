#include "platform/UserDefaultsJson.h"

#include "platform/MessageText.h"

#include <QSet>
#include <QUtf8StringView>

#include <algorithm>
#include <cctype>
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
        // Written without a value: one beside it would not be written again.
        return value ? std::nullopt : std::optional<V>(V());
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
        // Base64 of 4n+1 characters is none: its last one holds too few bits.
        if (!isText || text.size() % 4 == 1) {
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

bool RawBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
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
        // Most of its texts on lines of their own, not one line with a few
        // breaks put in.
        const QByteArrayView in(bytes);
        const qsizetype breaks = in.count('\n');
        mLines = breaks >= 2 && breaks * 16 >= in.count('"');
        if (mLines) {
            mEntryIndent = EntryIndentation();
        }
    }

    std::optional<UserDefaultsReading> Run(QString* error, bool census);

private:
    enum class Outcome : std::uint8_t { Kept, NotUtf8, Fault, Unreadable };
    struct Entry {
        QString name;         // the key as read, or as its bytes read
        bool keyRead = false; // name is the key itself
        Outcome outcome = Outcome::Kept;
        UserDefaultsValue value;
        QString why;         // of a fault, in words
        bool placed = false; // its key line indented as the entries' are
        bool member = false; // a member of the head of a document JSON whole, no fragment
        QString opener;      // of "values", the key whose object it opens
        // The bytes it was read from (up to where its reading stopped); none
        // for one named without its bytes read.
        qsizetype from = -1;
        qsizetype to = -1;
    };

    // An entry of that key named as lost, for the reason given.
    void LostUnder(const QString& key, QString why)
    {
        Entry entry;
        entry.name = key;
        entry.keyRead = true;
        entry.outcome = Outcome::Fault;
        entry.why = std::move(why);
        mEntries.push_back(std::move(entry));
    }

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
    void EntryAfter(const Json& object, int depth, qsizetype at, bool again);
    bool Text(QString& out);
    bool Hex4(char16_t& unit, qsizetype escape);
    bool Word(const char* word, Json::Type type, bool boolean, Json& out);
    bool Number(Json& out);

    void Entries(bool opened);
    void ReadEntry(qsizetype limit);
    void Settle(Entry& entry, const Json& json);
    bool ReadWhole(qsizetype from, std::optional<QString>& format, std::optional<Json>& version);
    static void EntriesWithin(const Json& json, const QString& outer, std::vector<Entry>& out);
    bool StrayMember(qsizetype bound, bool keyPlace);
    bool StrayHeadMember(const QString& key, qsizetype keyAt, bool valuesBefore);
    bool KeyWithoutQuote(qsizetype bound);
    void NameEntriesWithin(qsizetype from, qsizetype to, qsizetype faultAt = -1, bool braceOnly = false);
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
    qsizetype ValuesEndFrom(qsizetype from) const;
    qsizetype ValuesFound() const;
    QString RawKey(qsizetype open) const;
    bool InTextOnItsLine(qsizetype at) const;
    qsizetype IndentationAt(qsizetype at) const;
    qsizetype LineIndentation(qsizetype at) const;
    bool EndsAPair(qsizetype open) const;
    qsizetype EntryIndentation() const;
    bool PairFollows() const;
    void Census(const QMap<QString, UserDefaultsValue>& read, QStringList& lost, QStringList& why, qsizetype& unnamed);
    bool TextMemberBefore(qsizetype comma, QByteArrayView name, qsizetype* nameAt = nullptr) const;

    const char* const mIn;
    const qsizetype mSize;
    std::vector<bool> mBad; // empty when every byte is UTF-8
    qsizetype mBadCount = 0;
    // A fault JSON's grammar lets stand (a key twice in a nested object, a
    // number above every double, half of a surrogate pair) met in a
    // document read whole.
    bool mWholeHeld = false;
    qsizetype mBadInEntriesSetAside = 0;
    qsizetype mPos = 0;
    qsizetype mEnd = mSize;     // where the value being read must end
    qsizetype mValuesOpen = -1; // the brace that opens the values
    std::optional<Fault> mFault;
    std::vector<Entry> mEntries;
    QStringList mBetween; // the faults between the entries, in words, in order
    // The document's members met among the values, for a head without them.
    std::optional<QString> mStrayFormat;
    std::optional<Json> mStrayVersion;
    qsizetype mStrayFormatFault = -1; // where each is told in mBetween
    qsizetype mStrayVersionFault = -1;
    // Laid out in lines, as the writer writes: a quote at a line's start
    // stands outside every text.
    bool mLines = false;
    qsizetype mEntryIndent = -1; // the blanks before most entries' keys, in lines
    qsizetype mReread = 0;       // the bytes read again past an entry's first end
    qsizetype mLastEnd = -1;     // the end of the last entry that read
    // The bytes before the first entry of a content whose head is cut away.
    qsizetype mRemainsFrom = -1;
    qsizetype mRemainsTo = -1;
    struct LineScan {
        qsizetype from = 0; // the line's first byte
        qsizetype at = 0;   // the next byte to scan
        bool inText = false;
    };
    mutable LineScan mLineScan;
    // The brackets EndsAPair met, each with the one that closes it.
    mutable QHash<qsizetype, qsizetype> mClosing;
    // The last ValuesEnd asked and its answer.
    mutable qsizetype mValuesEndFrom = -1;
    mutable qsizetype mValuesEndAt = -1;
    // The "kind" members met among the values, of no entry read, or the
    // "value" of one without its "kind"; and those of entries whose key line
    // is lost found in an entry that does not read (a "kind" or "value"
    // after its own members read whole).
    std::vector<qsizetype> mStrayKinds;
    QString mStrayGroupName;       // the last of those met among the values
    qsizetype mStrayGroupEnd = -1; // past its value
    // The stray lists whose entries NameEntriesWithin named.
    std::vector<std::pair<qsizetype, qsizetype>> mNamedWithin;
    // The quotes NameEntriesWithin looked at up to mNamedTo.
    qsizetype mNamedTo = -1;
    std::vector<bool> mNamedSeen;
    std::vector<qsizetype> mNamedQuotes;
    // The last scan of KeyWithoutQuote: every byte from mKeyFrom up to
    // mKeyStop (where it stopped, before mKeyBound) is of a text, and
    // whether an entry's key line ends there.
    qsizetype mKeyFrom = -1;
    qsizetype mKeyStop = -1;
    qsizetype mKeyBound = -1;
    bool mKeyLine = false;
    // Reading a document JSON whole: what JSON allows and the store cannot
    // hold (half of a surrogate pair, a number out of range, a key twice in
    // an object) is read on, its first kept as the fault of the entry it
    // stands in, which costs that entry alone.
    bool mLenient = false;
    std::optional<Fault> mHeld;
    void Hold(const QString& what, qsizetype at)
    {
        if (!mHeld) {
            mHeld = Fault{what, at};
        }
    }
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
            // Inside an entry's member; in an entry's own object, a line
            // of another entry moved in it is as likely.
            if (repeated && mLenient && depth > 3) {
                Hold(QStringLiteral("the key %1 a second time").arg(QuotedInMessage(key)), keyAt);
            } else if (repeated) {
                EntryAfter(out, depth, keyAt, true);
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
            EntryAfter(out, depth, mPos, false);
            return Fail(QStringLiteral("a character where a comma belongs"), mPos);
        }
        const qsizetype comma = mPos++;
        Blanks();
        if (At(mPos) == close && mPos < mEnd) {
            return Fail(QStringLiteral("a comma before the end"), comma);
        }
    }
}

// Where an entry's object, read up to at, goes on with a "kind" it has
// already (again), or with a "kind" or "value" without a comma after members
// that are an entry, or a list in it with such a member after an element:
// the members of another entry, whose key line is lost, counted. (Such a
// line written twice reads the same: counted too, since no byte tells it
// from one left of an entry whose lines before it are lost.)
void StoreReader::EntryAfter(const Json& container, int depth, qsizetype at, bool again)
{
    const QByteArrayView rest = QByteArrayView(mIn, mEnd).sliced(at);
    const bool kind = rest.startsWith("\"kind\"");
    const bool value = rest.startsWith("\"value\"");
    if (container.type == Json::Type::Array) {
        qsizetype colon = at + (kind ? 6 : 7);
        while (colon < mEnd && RawBlank(mIn[colon])) {
            ++colon;
        }
        if (depth >= 4 && (kind || value) && colon < mEnd && mIn[colon] == ':') {
            mStrayKinds.push_back(at);
        }
        return;
    }
    // A "value" after a comma and its own is no member the writer leaves
    // there: put in, not another entry's.
    if (depth != 3 || (!kind && (!value || again)) || (!again && !FromJson(container))) {
        return;
    }
    mStrayKinds.push_back(at);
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
            // Read on where held: the half alone taken, the escape after
            // it read as itself.
            const auto alone = [&](qsizetype after) {
                if (!mLenient) {
                    return Fail(QStringLiteral("half of a surrogate pair alone"), escape);
                }
                Hold(QStringLiteral("half of a surrogate pair alone"), escape);
                text += QChar(unit);
                mPos = after;
                return true;
            };
            if (QChar::isLowSurrogate(unit)) {
                if (!alone(mPos)) {
                    return false;
                }
                break;
            }
            if (QChar::isHighSurrogate(unit)) {
                const qsizetype second = mPos;
                if (mPos + 2 > mEnd && (mPos == mEnd || mIn[mPos] == '\\')) {
                    return Cut();
                }
                char16_t low = 0;
                if (At(mPos) != '\\' || At(mPos + 1) != 'u') {
                    if (!alone(mPos)) {
                        return false;
                    }
                    break;
                }
                mPos += 2;
                if (!Hex4(low, second)) {
                    return false;
                }
                if (!QChar::isLowSurrogate(low)) {
                    if (!alone(second)) {
                        return false;
                    }
                    break;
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
    if ((!ok || !std::isfinite(number)) && !mLenient) {
        return Fail(QStringLiteral("a number out of range"), start);
    }
    if (!ok || !std::isfinite(number)) {
        Hold(QStringLiteral("a number out of range"), start);
    }
    out.type = Json::Type::Number;
    out.number = number;
    return true;
}

// The object of values at mPos (or, where its opening is lost, its first
// entry), read entry by entry up to its end or the content's. Each entry is
// read from where it begins (EntryAt) up to where the next one does at most,
// so that no fault before it, nor one in it, costs another entry; one that
// then has no end is read again past that beginning, which its own bytes
// can hold. What stands between the entries (a comma missing or one too
// many, a stray bracket, a member of the document's head or of an entry
// whose key is lost, other bytes) sets nothing aside. A quote where an entry
// begins that does not begin one as it should is an entry that does not read.
void StoreReader::Entries(bool opened)
{
    if (opened) {
        mValuesOpen = mPos++;
    }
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
        // Where no entry follows, the first brace ends the values that the
        // document's next member or its end follows (a text, its comma lost,
        // only where the end found is not past it): one before the bytes of
        // a key is a key's quote replaced.
        const auto ends = [&](qsizetype brace) {
            qsizetype after = brace + 1;
            while (after < mSize && RawBlank(mIn[after])) {
                ++after;
            }
            return brace == end || after >= mSize || mIn[after] == ',' || mIn[after] == '}' ||
                   (mIn[after] == '"' && end >= mSize);
        };
        if (next >= mSize && (mPos >= bound || (mIn[mPos] == '}' && ends(mPos)))) {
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
        // A text after a colon is a value, no key.
        qsizetype before = mPos - 1;
        while (before >= 0 && RawBlank(mIn[before])) {
            --before;
        }
        if (!entryFound && mIn[mPos] == '"' &&
            StrayMember(bound, (first || comma >= 0) && (before < 0 || mIn[before] != ':'))) {
            first = false;
            comma = -1;
            continue;
        }
        if (!entryFound && mIn[mPos] != '"' && KeyWithoutQuote(bound)) {
            first = false;
            comma = -1;
            continue;
        }
        if (!entryFound && (mIn[mPos] != '"' || (!first && comma < 0) || (before >= 0 && mIn[before] == ':'))) {
            // Past a text whole, up to its line's end at most.
            const qsizetype from = mPos++;
            if (mIn[from] == '"') {
                while (mPos < bound && mIn[mPos] != '"' && static_cast<unsigned char>(mIn[mPos]) >= 0x20) {
                    mPos += mIn[mPos] == '\\' && mPos + 1 < bound ? 2 : 1;
                }
                mPos += mPos < bound && mIn[mPos] == '"' ? 1 : 0;
            }
            while (mPos < bound && mIn[mPos] != '"' && mIn[mPos] != ',') {
                ++mPos;
            }
            // A quote right after such bytes closes the text they end.
            if (mPos < bound && mIn[mPos] == '"' && mIn[from] != '"' && !RawBlank(mIn[mPos - 1]) &&
                !QByteArrayView("{}[],:").contains(mIn[mPos - 1])) {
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
        if (mEntries.back().outcome == Outcome::Kept && mEntries.back().name == QLatin1String("values")) {
            qsizetype previous = start - 1;
            while (previous >= 0 && RawBlank(mIn[previous])) {
                --previous;
            }
            // First in the object of a key line, it holds that entry's
            // members when no entry of that key reads (the values' line put
            // in), else it is an entry, that key line a copy; first in a
            // list's object, it is none (but where indented as the entries).
            qsizetype colon = previous - 1;
            while (colon >= 0 && RawBlank(mIn[colon])) {
                --colon;
            }
            if (previous >= 0 && mIn[previous] == '{' && colon >= 0 && (mIn[colon] == '[' || mIn[colon] == ',') &&
                (mEntryIndent <= 0 || IndentationAt(start) != mEntryIndent)) {
                mEntries.back().outcome = Outcome::Unreadable;
                mEntries.back().why = QStringLiteral("the values opened again in a list at byte %1").arg(start);
            }
            qsizetype close = colon - 1;
            while (close >= 0 && RawBlank(mIn[close])) {
                --close;
            }
            if (previous >= 0 && mIn[previous] == '{' && previous != mValuesOpen && colon >= 0 && mIn[colon] == ':' &&
                close > 0 && mIn[close] == '"') {
                qsizetype open = close - 1;
                while (open >= 0 && static_cast<unsigned char>(mIn[open]) >= 0x20 &&
                       (mIn[open] != '"' || (open > 0 && mIn[open - 1] == '\\'))) {
                    --open;
                }
                if (open >= 0 && mIn[open] == '"') {
                    mEntries.back().opener = RawKey(open);
                }
            }
        }
        if (mEntries.back().outcome != Outcome::Kept && mFault && mFault->at < limit) {
            // From the fault, or the quote it follows; at a colon, from the
            // text before it (a key in a list).
            qsizetype from = mFault->at - 1;
            while (from > start && RawBlank(mIn[from])) {
                --from;
            }
            if (from > start && mIn[from] == '"' && mIn[mFault->at] == ':') {
                qsizetype open = from - 1;
                while (open > start && static_cast<unsigned char>(mIn[open]) >= 0x20 &&
                       (mIn[open] != '"' || mIn[open - 1] == '\\')) {
                    --open;
                }
                from = open > start && mIn[open] == '"' ? open : mFault->at - 1;
            } else {
                from = mFault->at - 1;
            }
            NameEntriesWithin(std::max(start + 1, from), limit, mFault->at);
            // Before the fault too: a key holding an object, but a pair's
            // value, is no member the writer puts in an entry (an entry's key
            // line moved into one of its lists), and the members of that key
            // may stand past this entry's bytes. The scan stops at the quotes
            // the one above looked at.
            NameEntriesWithin(start + 1, limit, -1, true);
        } else if (mEntries.back().outcome == Outcome::Fault && mFault) {
            // Its end lost, it holds no key line of its own past its key.
            NameEntriesWithin(start + 1, limit, -1, true);
        }
        if (entryFound && next < mSize && mEntries.back().outcome == Outcome::Fault && mFault && mFault->at == next &&
            mReread <= 2 * mSize) {
            // The next beginning may stand inside this entry: read without
            // it, the entry is kept only whole; the reading again is bounded
            // by the content's size in all.
            Entry alone = std::move(mEntries.back());
            mEntries.pop_back();
            const Fault fault = *mFault;
            const qsizetype bad = mBadInEntriesSetAside;
            const qsizetype stop = mPos;
            mBadInEntriesSetAside = badBefore;
            mPos = start;
            ReadEntry(mSize);
            mReread += (mEntries.back().outcome == Outcome::Fault ? std::min(mFault->at, mSize) : mPos) - next;
            if (mEntries.back().outcome == Outcome::Kept) {
                next = NextEntry(mPos);
                end = -1;
            } else {
                mEntries.back() = std::move(alone);
                mFault = fault;
                mBadInEntriesSetAside = bad;
                mPos = stop;
            }
        }
        if (IsCut()) {
            return;
        }
        // In lines, one indented as the entries are is one.
        const bool indented = mEntryIndent >= 0 && IndentationAt(start) == mEntryIndent;
        bool noEntry = false;
        // On one line, a "value" that no comma follows nor the values' end
        // (a pair's brace, a key), or after a "key" member that follows a
        // value without a comma, is a pair's, moved there.
        const auto pairMoved = [&] {
            if (mLines) {
                return false;
            }
            qsizetype after = mPos;
            while (after < mSize && RawBlank(mIn[after])) {
                ++after;
            }
            if (after < mSize && mIn[after] != ',' && (mIn[after] != '}' || after != ValuesEnd(mPos))) {
                return true;
            }
            const auto back = [this](qsizetype i) {
                while (i >= 0 && RawBlank(mIn[i])) {
                    --i;
                }
                return i;
            };
            // What stands before its "key": a value without a comma, or a
            // brace after one. (Before "value" itself, that is an entry's
            // brace and comma lost as likely.)
            const auto glued = [&](qsizetype i) {
                const qsizetype outer = i >= 0 && mIn[i] == '{' && i != mValuesOpen ? back(i - 1) : -1;
                return (i >= 0 && mIn[i] != ',' && mIn[i] != '{') ||
                       (outer >= 0 && !QByteArrayView(",[:").contains(mIn[outer]));
            };
            const qsizetype before = back(start - 1);
            qsizetype keyAt = -1;
            return before >= 0 && mIn[before] == ',' && TextMemberBefore(before, "\"key\"", &keyAt) &&
                   glued(back(keyAt - 1));
        };
        if (mEntries.back().outcome == Outcome::Kept &&
            (!entryFound ||
             (!indented && mEntries.back().name == QLatin1String("value") && (PairFollows() || pairMoved())))) {
            // Where no entry begins by its bytes before it (in a text, a
            // pair's value) or, after a "value", a pair's key follows, it is
            // no entry.
            // Named by its key, so that an entry so taken is not lost unsaid;
            // after a list's bracket, where no text stands before a colon and
            // an object, one whose key's quote was put there (the bracket
            // before it) is named as lost.
            qsizetype previous = start - 1;
            while (previous >= 0 && RawBlank(mIn[previous])) {
                --previous;
            }
            const QString why = QStringLiteral("a pair of a dictionary or a text among the values at byte %1 under %2")
                                    .arg(start)
                                    .arg(QuotedInMessage(mEntries.back().name));
            const QString name = mEntries.back().name;
            mEntries.pop_back();
            if (!entryFound && previous >= 0 && mIn[previous] == '[') {
                LostUnder(name, why);
            } else {
                mBetween << why;
            }
            noEntry = true;
        }
        first = false;
        comma = -1;
        // Only an entry that failed can want the values' brace.
        if (!noEntry && next >= mSize && limit == end && end < mSize && mEntries.back().outcome == Outcome::Fault &&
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

// The entries an entry that does not read holds from its fault on, whose
// own beginning is lost (a key and a brace that no "kind" follows, a line
// of theirs moved, the brace itself), named as lost: a key, a colon and a
// brace or a member's key where a key stands, none of a pair's value. The
// reading stays where it is. What a quote names depends on it and on to
// alone (and the fault's place), and the scan from it on too: a scan that
// reaches a quote an earlier one up to the same end looked at has named the
// rest already, so that the stray members before one entry name what
// follows them in time linear in their bytes, and each entry once. With
// braceOnly, only a key, a colon and a brace names one.
void StoreReader::NameEntriesWithin(qsizetype from, qsizetype to, qsizetype faultAt, bool braceOnly)
{
    const qsizetype pos = mPos;
    const std::optional<Fault> fault = mFault;
    const auto skip = [this, to](qsizetype i) {
        while (i < to && RawBlank(mIn[i])) {
            ++i;
        }
        return i;
    };
    if (to != mNamedTo) {
        for (const qsizetype at : mNamedQuotes) {
            mNamedSeen[std::size_t(at)] = false;
        }
        mNamedQuotes.clear();
        mNamedTo = to;
    }
    for (qsizetype at = from; at < to; ++at) {
        const void* quote = std::memchr(mIn + at, '"', std::size_t(to - at));
        if (!quote) {
            break;
        }
        at = static_cast<const char*>(quote) - mIn;
        if (mNamedSeen.empty()) {
            mNamedSeen.resize(std::size_t(mSize));
        }
        if (mNamedSeen[std::size_t(at)] && at != faultAt) {
            break;
        }
        mNamedSeen[std::size_t(at)] = true;
        mNamedQuotes.push_back(at);
        qsizetype back = at - 1;
        while (back >= 0 && RawBlank(mIn[back])) {
            --back;
        }
        // Where a key stands, no quote in a text (which would be escaped);
        // or at the fault, where a comma belongs before it; or ending a
        // text, the next key's opening quote lost after the punctuation that
        // follows that text.
        const bool keyPlace = back < 0 || QByteArrayView(",{}[\"").contains(mIn[back]) || at == faultAt;
        const qsizetype inside = keyPlace ? at : skip(at + 1);
        const bool quoteLost = !keyPlace && inside < to && QByteArrayView(",}]").contains(mIn[inside]);
        if ((!keyPlace && !quoteLost) || (at > 0 && mIn[at - 1] == '\\')) {
            continue;
        }
        mPos = at;
        mEnd = to;
        QString key;
        const bool text = Text(key);
        if (quoteLost) {
            key = key.sliced(std::min(key.size(), inside - at)).trimmed();
        }
        const qsizetype end = mPos;
        mEnd = mSize;
        qsizetype after = skip(end);
        const auto opens = [&](qsizetype i) {
            if (i >= to || (mIn[i] != '{' && mIn[i] != '"')) {
                return false;
            }
            if (mIn[i] == '{' || braceOnly) {
                return mIn[i] == '{';
            }
            // Its brace lost: a member's key.
            for (++i; i < to && mIn[i] != '"' && static_cast<unsigned char>(mIn[i]) >= 0x20;) {
                i += mIn[i] == '\\' ? 2 : 1;
            }
            i = i < to ? skip(i + 1) : to;
            return i < to && mIn[i] == ':';
        };
        // Before the fault, a brace after an entry's "kind" or a pair's "key"
        // is one put in, no key line, and "values" the document's.
        const bool own = key == QLatin1String("value") || (braceOnly && key == QLatin1String("values")) ||
                         (braceOnly && (key == QLatin1String("kind") || key == QLatin1String("key")));
        if (text && after < to && mIn[after] == ':' && opens(skip(after + 1)) && !own &&
            (mEntryIndent < 0 || IndentationAt(at) < mEntryIndent + 12) &&
            !(back >= 0 && mIn[back] == ',' && TextMemberBefore(back, {}) &&
              (mIn[skip(after + 1)] != '{' || EndsAPair(skip(after + 1))))) {
            LostUnder(key, QStringLiteral("an entry whose beginning is lost at byte %1 under %2")
                               .arg(at)
                               .arg(QuotedInMessage(key)));
            at = end - 1;
        }
    }
    mPos = pos;
    mFault = fault;
    mEnd = mSize;
}

// An entry at mPos whose key lost its opening quote: bytes of a text up to
// a quote, a colon and a brace. It does not read; it is named by those
// bytes, and the reading goes on at bound.
bool StoreReader::KeyWithoutQuote(qsizetype bound)
{
    // From any byte the last scan passed, it stops where that one did: a
    // line of commas and other bytes is scanned once.
    if (bound != mKeyBound || mPos < mKeyFrom || mPos > mKeyStop) {
        // The key's escapes taken whole.
        qsizetype at = mPos;
        while (at < bound && mIn[at] != '"' && static_cast<unsigned char>(mIn[at]) >= 0x20) {
            at += mIn[at] == '\\' && at + 1 < bound ? 2 : 1;
        }
        at = std::min(at, bound);
        qsizetype after = at + 1;
        while (after < bound && RawBlank(mIn[after])) {
            ++after;
        }
        bool keyLine = at < bound && mIn[at] == '"' && after < bound && mIn[after] == ':';
        if (keyLine) {
            for (++after; after < bound && RawBlank(mIn[after]);) {
                ++after;
            }
            keyLine = after < bound && mIn[after] == '{';
        }
        mKeyFrom = mPos;
        mKeyStop = at;
        mKeyBound = bound;
        mKeyLine = keyLine;
    }
    if (!mKeyLine) {
        return false;
    }
    const qsizetype at = mKeyStop;
    Entry entry;
    entry.outcome = Outcome::Fault;
    qsizetype first = mPos;
    qsizetype bad = 0;
    for (qsizetype i = mPos; i < at; ++i) {
        first = QByteArrayView("{}[],:").contains(mIn[i]) ? i + 1 : first;
        bad += Bad(i) ? 1 : 0;
    }
    if (bad > 0) {
        entry.outcome = Outcome::NotUtf8;
        mBadInEntriesSetAside += bad;
    }
    QByteArray raw;
    for (qsizetype i = first; i < at; ++i) {
        if (!Bad(i)) {
            raw += mIn[i];
        } else if (i == first || !Bad(i - 1)) {
            raw += "\xEF\xBF\xBD";
        }
    }
    AppendUtf8(entry.name, raw);
    if (raw.contains('\\') && bad == 0) {
        // Its escapes read as a text's, from the byte before its first.
        const qsizetype pos = mPos;
        const std::optional<Fault> fault = mFault;
        mPos = first - 1;
        mEnd = at + 1;
        if (QString key; Text(key)) {
            entry.name = key;
        }
        mPos = pos;
        mEnd = mSize;
        mFault = fault;
    }
    entry.why = QStringLiteral("a key without its opening quote at byte %1 under %2")
                    .arg(mPos)
                    .arg(QuotedInMessage(entry.name));
    entry.from = mPos;
    entry.to = bound;
    mEntries.push_back(std::move(entry));
    mPos = bound;
    return true;
}

// A member among the values, at mPos, that is none of their entries: a
// member of an entry's object ("kind", "value") or a pair's ("key") whose
// opening is lost, or
// of the document ("format", "version") out of its place, its value no
// object and followed by a comma, a brace or the bound; or "values" and a
// brace before an entry, the values opened again. Left past it when it is
// one, the document's members kept for a head without them. Standing where
// a key does (keyPlace), one that is neither set aside under its name, as
// any member there is whose value is no entry.
bool StoreReader::StrayMember(qsizetype bound, bool keyPlace)
{
    const qsizetype start = mPos;
    const QByteArrayView in(mIn, mSize);
    const auto named = [&](const char* name) { return in.sliced(start).startsWith(name); };
    const bool values = named("\"values\"");
    if (!values && !named("\"kind\"") && !named("\"value\"") && !named("\"key\"") && !named("\"format\"") &&
        !named("\"version\"")) {
        return false;
    }
    QString key;
    bool stray = false;
    bool setAside = false;
    mEnd = bound;
    mFault.reset();
    if (Text(key)) {
        Blanks();
        if (mPos < mEnd && mIn[mPos] == ':') {
            ++mPos;
            Blanks();
        } else {
            mPos = mEnd;
        }
    }
    if (values && mPos < mEnd && mIn[mPos] == '{') {
        // Before an entry or the values' end.
        const qsizetype brace = mPos++;
        Blanks();
        KeyScan scan;
        stray = mPos < mEnd ? mIn[mPos] == '}' || (mIn[mPos] == '"' && EntryAt(mPos, scan))
                            : mPos == bound && bound < mSize;
        // In lines, an entry's key line is indented as the entries' are,
        // the values' own as the head's members.
        stray = stray && (mEntryIndent < 0 || IndentationAt(start) != mEntryIndent);
        mPos = brace + 1;
    } else if (!values && mPos < mEnd && mIn[mPos] != '{') {
        // A value that is no text is no key of an entry whose brace is lost:
        // set aside whole, or a list up to its fault.
        const bool text = mIn[mPos] == '"';
        const qsizetype valueAt = mPos;
        Json value;
        if (Value(value, 2)) {
            const qsizetype after = mPos;
            Blanks();
            stray = !text || mPos >= mEnd || mIn[mPos] == ',' || mIn[mPos] == '}';
            mPos = after;
            // Where an entry's member holds no such value, or the document
            // has the member already, one standing where a key does is set
            // aside under its name.
            const bool member = key == QLatin1String("kind") || key == QLatin1String("key")
                                    ? value.type == Json::Type::Text
                                    : key == QLatin1String("value");
            if (stray && key == QLatin1String("format") && value.type == Json::Type::Text && !mStrayFormat) {
                mStrayFormat = value.text;
                mStrayFormatFault = keyPlace ? mBetween.size() : -1;
            } else if (stray && key == QLatin1String("version") && !mStrayVersion) {
                mStrayVersion = std::move(value);
                mStrayVersionFault = keyPlace ? mBetween.size() : -1;
            } else {
                setAside = stray && !member && keyPlace;
            }
        } else if (!text && mIn[valueAt] == '[') {
            // The entries it holds, their beginning lost, named; in lines,
            // one standing as the entries do is one, its value damaged.
            stray = true;
            mPos = std::max(mPos, std::min(mFault->at, mEnd));
            mEnd = mSize;
            NameEntriesWithin(valueAt, bound);
            mNamedWithin.emplace_back(valueAt, bound);
            if (mEntryIndent >= 0 && IndentationAt(start) == mEntryIndent) {
                LostUnder(key, QStringLiteral("a list that does not read at byte %1 under %2")
                                   .arg(valueAt)
                                   .arg(QuotedInMessage(key)));
            }
        }
    }
    mEnd = mSize;
    mFault.reset();
    if (!stray) {
        mPos = start;
        return false;
    }
    const QString why =
        values ? QStringLiteral("the values opened again at byte %1").arg(start)
               : QStringLiteral("the member %1 among the values at byte %2").arg(QuotedInMessage(key)).arg(start);
    if (setAside) {
        LostUnder(key, why);
    } else {
        mBetween << why;
        if (key == QLatin1String("kind") || key == QLatin1String("value")) {
            // An entry's "kind" and "value" whose key line is lost: one value,
            // counted once for the two.
            qsizetype between = mStrayGroupEnd;
            while (between >= 0 && between < start && RawBlank(mIn[between])) {
                ++between;
            }
            if (between >= 0 && between < start && mIn[between] == ',') {
                for (++between; between < start && RawBlank(mIn[between]);) {
                    ++between;
                }
            }
            const bool sameEntry = between == start && mStrayGroupName != key;
            if (!sameEntry) {
                mStrayKinds.push_back(start);
            }
            mStrayGroupName = sameEntry ? QString() : key;
            mStrayGroupEnd = sameEntry ? -1 : mPos;
        }
    }
    if (values && mEntryIndent < 0) {
        // On one line it may as well be an entry of that name, its first
        // member lost: named, unless such an entry reads.
        LostUnder(key, QStringLiteral("an entry's opening or the values' at byte %1 under %2")
                           .arg(start)
                           .arg(QuotedInMessage(key)));
    }
    return true;
}

// A member of the document the store does not write, its object at mPos:
// one that reads whole and is no entry, beside the values (read before it,
// or the next member), is set aside under its own name, what it holds none
// of the values. Left past it when it is one.
bool StoreReader::StrayHeadMember(const QString& key, qsizetype keyAt, bool valuesBefore)
{
    const qsizetype start = mPos;
    mFault.reset();
    Json value;
    Entry entry;
    entry.name = key;
    if (Value(value, 1)) {
        Settle(entry, value);
    }
    const qsizetype end = mPos;
    bool beside = !mFault && entry.outcome != Outcome::Kept && valuesBefore;
    if (!mFault && entry.outcome != Outcome::Kept && !valuesBefore) {
        Blanks();
        QString next;
        if (At(mPos) == ',' && mPos < mSize) {
            ++mPos;
            Blanks();
            beside = At(mPos) == '"' && mPos < mSize && Text(next) && next == QLatin1String("values");
            Blanks();
            beside = beside && At(mPos) == ':' && mPos < mSize;
            if (beside) {
                ++mPos;
                Blanks();
                beside = At(mPos) == '{' && mPos < mSize;
            }
        }
    }
    mFault.reset();
    mPos = beside ? end : start;
    if (beside) {
        LostUnder(key, QStringLiteral("the member %1 of the document at byte %2").arg(QuotedInMessage(key)).arg(keyAt));
    }
    return beside;
}

// The entry's value from its object read: kept, or set aside as unreadable
// or as the save would refuse it.
void StoreReader::Settle(Entry& entry, const Json& json)
{
    if (auto value = FromJson(json)) {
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
}

// A document that is JSON whole, in any layout, its head the store's
// ("format" its name, "values" an object, "version", any other member of
// any value told as lost but for an entry out of its place, which is read):
// each member of its values is an entry, whatever its name and value, kept
// when it reads and otherwise named, what it holds none of the values; read
// from the document itself, one entry at a time. False, nothing kept and the
// reading left at from, for any other content, in which the entries are
// then looked for.
bool StoreReader::ReadWhole(qsizetype from, std::optional<QString>& format, std::optional<Json>& version)
{
    if (!mBad.empty()) {
        return false;
    }
    mPos = from;
    mEnd = mSize;
    mFault.reset();
    const auto fail = [this, from] {
        mPos = from;
        mFault.reset();
        mLenient = false;
        mHeld.reset();
        return false;
    };
    // A member's key and its colon.
    const auto key = [this](QString& out) {
        Blanks();
        if (At(mPos) != '"' || mPos >= mSize || !Text(out)) {
            return false;
        }
        Blanks();
        if (At(mPos) != ':' || mPos >= mSize) {
            return false;
        }
        ++mPos;
        Blanks();
        return true;
    };
    // Past the comma before another member or the brace that closes the object.
    const auto next = [this](bool& closed) {
        Blanks();
        closed = At(mPos) == '}';
        if (mPos >= mSize || (!closed && mIn[mPos] != ',')) {
            return false;
        }
        ++mPos;
        return true;
    };
    Blanks();
    if (At(mPos) != '{' || mPos >= mSize) {
        return fail();
    }
    ++mPos;
    std::vector<Entry> entries;
    std::optional<Json> versionRead;
    QSet<QString> members;
    std::vector<Entry> strays; // the members it does not write
    std::vector<Entry> nested; // the entries' objects inside members set aside
    QStringList between;
    for (bool closed = false; !closed;) {
        QString name;
        Blanks();
        const qsizetype memberAt = mPos;
        if (!key(name) || members.contains(name)) {
            return fail();
        }
        members.insert(name);
        if (name == QLatin1String("values")) {
            if (At(mPos) != '{' || mPos >= mSize) {
                return fail();
            }
            ++mPos;
            Blanks();
            bool end = At(mPos) == '}' && mPos < mSize;
            mPos += end ? 1 : 0;
            // A key given twice is no JSON whole: the entries are looked for.
            // (Keys in order, as the store writes them, are told apart from
            // the one before; out of order, from every one before.)
            QSet<QString> keys;
            bool ordered = true;
            while (!end) {
                Entry& entry = entries.emplace_back();
                Json json;
                Blanks();
                const qsizetype entryAt = mPos;
                mLenient = true;
                mHeld.reset();
                if (!key(entry.name)) {
                    return fail();
                }
                if (mHeld) {
                    // A key the store cannot hold, named as its bytes read.
                    entry.name = RawKey(entryAt);
                }
                if (ordered && entries.size() > 1 && !(entries[entries.size() - 2].name < entry.name)) {
                    ordered = false;
                    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
                        keys.insert(entries[i].name);
                    }
                }
                if (!ordered) {
                    const qsizetype before = keys.size();
                    keys.insert(entry.name);
                    if (keys.size() == before) {
                        return fail();
                    }
                }
                if (!Value(json, 2)) {
                    return fail();
                }
                mLenient = false;
                mWholeHeld = mWholeHeld || mHeld.has_value();
                entry.keyRead = true;
                entry.placed = true;
                Settle(entry, json);
                // One that is no entry's object is named as a member the
                // store does not write. (A deletion that leaves the JSON whole
                // keeps the depth of what follows it: no member of an entry
                // or a pair comes to stand among the values by it.)
                const Json* kind = json.Member(QLatin1StringView("kind"));
                if (mHeld) {
                    entry.outcome = Outcome::Fault;
                    entry.why = QStringLiteral("%1 under %2").arg(Described(*mHeld), QuotedInMessage(entry.name));
                } else if (entry.outcome != Outcome::Kept && !(kind && kind->type == Json::Type::Text)) {
                    entry.outcome = Outcome::Fault;
                    entry.why = QStringLiteral("the member %1 among the values at byte %2, no value")
                                    .arg(QuotedInMessage(entry.name))
                                    .arg(entryAt);
                }
                if (entry.outcome != Outcome::Kept) {
                    EntriesWithin(json, entry.name, nested);
                }
                if (!next(end)) {
                    return fail();
                }
            }
        } else if (name == QLatin1String("format") || name == QLatin1String("version")) {
            Json value;
            if (!Value(value, 1) || (name == QLatin1String("format") &&
                                     (value.type != Json::Type::Text || value.text != QLatin1String(kFormatName)))) {
                return fail();
            }
            if (name == QLatin1String("version")) {
                versionRead = std::move(value);
            }
        } else {
            // A member the store does not write: an object is an entry out
            // of its place when it reads as one; any other is set aside
            // under its own name, what it holds none of the values.
            const qsizetype at = memberAt;
            Json value;
            mLenient = true;
            mHeld.reset();
            if (!Value(value, 1)) {
                return fail();
            }
            mLenient = false;
            mWholeHeld = mWholeHeld || mHeld.has_value();
            Entry& entry = strays.emplace_back();
            entry.name = name;
            entry.keyRead = true;
            entry.member = true;
            if (value.type == Json::Type::Object && !mHeld) {
                Settle(entry, value);
            } else {
                entry.outcome = Outcome::Unreadable;
            }
            if (entry.outcome == Outcome::Kept) {
                between << QStringLiteral("a value outside the document's values at byte %1").arg(at);
            } else {
                entry.outcome = Outcome::Fault;
                entry.why =
                    QStringLiteral("the member %1 of the document at byte %2").arg(QuotedInMessage(name)).arg(at);
                EntriesWithin(value, name, nested);
            }
        }
        if (!next(closed)) {
            return fail();
        }
    }
    Blanks();
    if (mPos < mSize || !members.contains(QStringLiteral("values")) || !members.contains(QStringLiteral("format"))) {
        return fail();
    }
    for (Entry& entry : strays) {
        entries.push_back(std::move(entry));
    }
    if (!nested.empty()) {
        // Named unless the document has an entry or member of the name.
        QSet<QString> names;
        for (const Entry& entry : entries) {
            names.insert(entry.name);
        }
        for (Entry& entry : nested) {
            if (!names.contains(entry.name)) {
                names.insert(entry.name);
                entries.push_back(std::move(entry));
            }
        }
    }
    mHeld.reset();
    mBetween << between;
    mEntries = std::move(entries);
    format = QString::fromLatin1(kFormatName);
    version = std::move(versionRead);
    return true;
}

// The objects of entries inside a member set aside (an entry's key line
// moved above others, an entry put into another's object): each member at
// any depth whose value is an object of an entry's members alone (a "kind"
// text, a "value" that is no object, or one of them), but a pair's "value",
// named as lost with the member, never read.
void StoreReader::EntriesWithin(const Json& json, const QString& outer, std::vector<Entry>& out)
{
    for (const auto& [name, value] : json.members) {
        if (value.type == Json::Type::Object && name != QLatin1String("value") && !value.members.empty() &&
            OnlyMembers(value, QLatin1StringView("kind"), QLatin1StringView("value"))) {
            const Json* kind = value.Member(QLatin1StringView("kind"));
            const Json* held = value.Member(QLatin1StringView("value"));
            if ((!kind || kind->type == Json::Type::Text) && (!held || held->type != Json::Type::Object)) {
                Entry& entry = out.emplace_back();
                entry.name = name;
                entry.keyRead = true;
                entry.outcome = Outcome::Fault;
                entry.why = QStringLiteral("an entry inside %1, set aside with it, under %2")
                                .arg(QuotedInMessage(outer), QuotedInMessage(name));
            }
        }
        EntriesWithin(value, outer, out);
    }
    for (const Json& element : json.elements) {
        EntriesWithin(element, outer, out);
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
    const auto before = [this](qsizetype i) {
        while (i >= 0 && RawBlank(mIn[i])) {
            --i;
        }
        return i;
    };
    // Placed as the entries are: after the values' opening (the brace before
    // the first entry), or a comma after an entry that read or a brace, in
    // lines indented as they are.
    const qsizetype previous = before(start - 1);
    const qsizetype last = previous > 0 ? before(previous - 1) : -1;
    entry.placed = (mEntryIndent < 0 || IndentationAt(start) == mEntryIndent) &&
                   (previous < 0 || previous == mValuesOpen || (mIn[previous] == '{' && mEntries.empty()) ||
                    (mIn[previous] == ',' && (last + 1 == mLastEnd || (last >= 0 && mIn[last] == '}'))));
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
    } else {
        Settle(entry, json);
    }
    if (entry.outcome == Outcome::Kept) {
        mLastEnd = mPos;
    }
    entry.from = start;
    entry.to = end;
    mEntries.push_back(std::move(entry));
}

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
    const auto skip = [this](qsizetype i) {
        while (i < mSize && RawBlank(mIn[i])) {
            ++i;
        }
        return i;
    };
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
        at = skip(at + 1);
        if (at >= mSize || mIn[at] != ':') {
            return false;
        }
        at = skip(at + 1);
        if (at >= mSize || mIn[at] != '{') {
            return false;
        }
        at = skip(at + 1);
        const qsizetype member = in.sliced(at).startsWith("\"kind\"")    ? 6
                                 : in.sliced(at).startsWith("\"value\"") ? 7
                                                                         : 0;
        if (member == 0) {
            return false;
        }
        // Which, in an entry, holds no object.
        at = skip(at + member);
        const qsizetype value = at < mSize ? skip(at + 1) : mSize;
        scan.entryAfter = at < mSize && mIn[at] == ':' && (value >= mSize || mIn[value] != '{');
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
        // Laid out in lines, no text reaches past its line: the quote stands
        // in one when its line holds the text's opening before it.
        if (mLines && InTextOnItsLine(quote)) {
            return false;
        }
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
        // The text a value's: opened after a colon or a list's bracket.
        const qsizetype opener = scan.within < 0 ? -1 : back(scan.within - 1);
        if (opener < 0 || (mIn[opener] != ':' && mIn[opener] != '[')) {
            return false;
        }
    } else if (!keyPlace(quote)) {
        const QByteArrayView rest = key.trimmed();
        if (!rest.isEmpty() && QByteArrayView(":,}]").contains(rest.front())) {
            return false;
        }
    }
    // After the document's "format", "values" is the document's own (an
    // entry's key line moved before the head, or the head's into an entry).
    if (const qsizetype before = back(quote - 1);
        key == "values" && before >= 0 && mIn[before] == ',' && TextMemberBefore(before, "\"format\"")) {
        return false;
    }
    // A pair's value is the one member of the store's objects that holds an
    // object: in lines, three levels deeper than the entries, named "value"
    // after a line at most a level shallower (its key's or its brace's);
    // after the pair's key and a comma, whatever its name (which a fault may
    // have changed) where it ends the pair, where that key stands in a pair:
    // in lines deeper than the entries and at most a level shallower than
    // what follows, else after a list's bracket or a brace that no colon
    // comes before, or, the pair's brace lost, after the end of the pair
    // before it (two braces, as no entry ends) and named "value"; or first in
    // the pair, whose brace follows the comma or bracket before it in a list.
    // Else it follows an entry that lost its end, whatever indentation the
    // bytes lost left before it. After a "key" member among the values, its
    // text and a comma stands the next entry.
    const qsizetype before = back(quote - 1);
    if (mEntryIndent >= 0) {
        if (const qsizetype indent = IndentationAt(quote);
            indent >= mEntryIndent + 12 && (before < 0 || (key == "value" && LineIndentation(before) >= indent - 4))) {
            return false;
        } else if (indent >= 0 && indent < mEntryIndent && key == "values") {
            return false; // the document's own, its line moved
        } else if (indent >= 0 && indent <= mEntryIndent) {
            return true;
        }
    }
    if (qsizetype pairKey = -1; before >= 0 && mIn[before] == ',' && TextMemberBefore(before, "\"key\"", &pairKey)) {
        const qsizetype opening = back(pairKey - 1);
        const qsizetype outer = opening >= 0 ? back(opening - 1) : -1;
        const qsizetype indent = mEntryIndent >= 0 ? IndentationAt(pairKey) : -1;
        bool inPair = false;
        if (indent >= 0) {
            inPair = indent > mEntryIndent && IndentationAt(quote) <= indent + 4;
        } else if (opening >= 0 && mIn[opening] == '[') {
            inPair = true;
        } else if (opening >= 0 && mIn[opening] == '{') {
            // On one line, a "value" after a "key" in a member's object is
            // a pair's, its line moved there.
            inPair = opening != mValuesOpen && (outer < 0 || mIn[outer] != ':' || (!mLines && key == "value"));
        } else if (opening >= 0 && mIn[opening] == ',') {
            inPair = key == "value" && outer >= 0 && mIn[outer] == '}' && back(outer - 1) >= 0 &&
                     mIn[back(outer - 1)] == '}';
        }
        if (inPair && key != "value") {
            inPair = EndsAPair(skip(skip(scan.end + 1) + 1));
        }
        if (inPair) {
            return false;
        }
    }
    // The first member of a member's object on one line (after a key, a
    // colon and a brace) is no entry when it is named as the document's
    // values or a pair's value: their line moved into an entry.
    if ((key == "value" || key == "values") && !mLines && before >= 0 && mIn[before] == '{' && before != mValuesOpen &&
        back(before - 1) >= 0 && mIn[back(before - 1)] == ':') {
        return false;
    }
    if ((key != "value" && (key != "values" || mLines)) || before < 0) {
        return true;
    }
    // Nor is "value" (nor, on one line, "values") an entry deeper than the
    // entries (in lines, where one as deep as they are is one).
    if (mEntryIndent >= 0) {
        if (IndentationAt(quote) >= 0) {
            return false; // deeper than the entries
        }
        if (LineIndentation(quote) > mEntryIndent) {
            return false;
        }
    }

    if (mIn[before] == '{') {
        if (before == mValuesOpen) {
            return true;
        }
        const qsizetype outer = back(before - 1);
        // The object of a member named "value" (a pair's, or an entry's own)
        // holds no entry.
        if (const qsizetype name = outer > 0 ? back(outer - 1) : -1;
            outer >= 0 && mIn[outer] == ':' && name >= 6 && in.sliced(name - 6, 7) == "\"value\"") {
            return false;
        }
        const bool onOneLine = in.sliced(before, quote - before).indexOf('\n') < 0;
        return outer < 0 || (mIn[outer] != '[' && mIn[outer] != ',') || (mLines && onOneLine);
    }
    return true;
}

// Whether a member of the name (of any name, the name empty) and its text
// end at the comma: the name, a colon and a text before it; nameAt, when
// asked, is given the name's opening quote.
bool StoreReader::TextMemberBefore(qsizetype comma, QByteArrayView name, qsizetype* nameAt) const
{
    qsizetype at = comma - 1;
    while (at >= 0 && RawBlank(mIn[at])) {
        --at;
    }
    if (at < 0 || mIn[at] != '"') {
        return false;
    }
    // The text's opening: the quote before it that no backslash escapes.
    for (--at; at >= 0 && static_cast<unsigned char>(mIn[at]) >= 0x20; --at) {
        if (mIn[at] != '"') {
            continue;
        }
        qsizetype escapes = 0;
        while (at - 1 - escapes >= 0 && mIn[at - 1 - escapes] == '\\') {
            ++escapes;
        }
        if (escapes % 2 == 0) {
            break;
        }
    }
    if (at < 0 || mIn[at] != '"') {
        return false;
    }
    for (--at; at >= 0 && RawBlank(mIn[at]);) {
        --at;
    }
    if (at < 0 || mIn[at] != ':') {
        return false;
    }
    for (--at; at >= 0 && RawBlank(mIn[at]);) {
        --at;
    }
    if (name.isEmpty()) {
        return at >= 0 && mIn[at] == '"';
    }
    if (nameAt) {
        *nameAt = at + 1 - name.size();
    }
    return at + 1 >= name.size() && QByteArrayView(mIn + at + 1 - name.size(), name.size()) == name;
}

// Whether the byte at stands inside a text, as its line reads from its
// first byte: a text holds no line break.
bool StoreReader::InTextOnItsLine(qsizetype at) const
{
    if (at < mLineScan.from || at < mLineScan.at) {
        qsizetype start = at;
        while (start > 0 && mIn[start - 1] != '\n') {
            --start;
        }
        mLineScan = {start, start, false};
    }
    for (; mLineScan.at < at; ++mLineScan.at) {
        const char c = mIn[mLineScan.at];
        if (c == '\n') {
            mLineScan = {mLineScan.at + 1, mLineScan.at, false};
        } else if (mLineScan.inText && c == '\\') {
            ++mLineScan.at;
        } else if (c == '"') {
            mLineScan.inText = !mLineScan.inText;
        }
    }
    // An escape reaching past the byte asked.
    return mLineScan.inText || mLineScan.at > at;
}

// The blanks before the byte at on its line, in columns (a tab four); -1
// where other bytes stand before it.
qsizetype StoreReader::IndentationAt(qsizetype at) const
{
    qsizetype i = at;
    qsizetype columns = 0;
    while (i > 0 && (mIn[i - 1] == ' ' || mIn[i - 1] == '\t')) {
        columns += mIn[--i] == '\t' ? 4 : 1;
    }
    return i == 0 || mIn[i - 1] == '\n' ? columns : -1;
}

// Whether the object opened at open ends a pair, as a pair's value does:
// the pair's brace after it, then the list's comma and a brace, or its
// bracket. Each bracket met on the way to its end (texts on one line passed
// over) is kept with the one that closes it, so that no bytes are scanned
// again.
bool StoreReader::EndsAPair(qsizetype open) const
{
    if (!mClosing.contains(open)) {
        std::vector<qsizetype> opens;
        for (qsizetype at = open; at < mSize && (at == open || !opens.empty()); ++at) {
            const char c = mIn[at];
            if (c == '"') {
                for (++at; at < mSize && mIn[at] != '"' && static_cast<unsigned char>(mIn[at]) >= 0x20; ++at) {
                    at += mIn[at] == '\\' ? 1 : 0;
                }
            } else if (c == '{' || c == '[') {
                opens.push_back(at);
            } else if (c == '}' || c == ']') {
                mClosing.insert(opens.back(), at);
                opens.pop_back();
            }
        }
        for (const qsizetype unclosed : opens) {
            mClosing.insert(unclosed, mSize);
        }
    }
    const auto skip = [this](qsizetype i) {
        while (i < mSize && RawBlank(mIn[i])) {
            ++i;
        }
        return i;
    };
    const auto byte = [this](qsizetype i) { return i < mSize ? mIn[i] : '\0'; };
    const qsizetype brace = skip(mClosing.value(open) + 1);
    const qsizetype next = skip(brace + 1);
    return byte(brace) == '}' && (byte(next) == ']' || (byte(next) == ',' && byte(skip(next + 1)) == '{'));
}

// The blanks that begin the line of the byte at, in columns.
qsizetype StoreReader::LineIndentation(qsizetype at) const
{
    qsizetype i = at;
    while (i > 0 && mIn[i - 1] != '\n') {
        --i;
    }
    while (mIn[i] == ' ' || mIn[i] == '\t') {
        ++i;
    }
    return IndentationAt(i);
}

// The indentation of most key lines that open an entry's object on a line
// of its own, its first member on the next and deeper (the names "value" and
// "values" left out, which a pair's value and the document's values have
// too); -1 when there is none.
qsizetype StoreReader::EntryIndentation() const
{
    QHash<qsizetype, qsizetype> counts;
    const auto blanks = [this](qsizetype i) {
        while (i < mSize && (mIn[i] == ' ' || mIn[i] == '\t' || mIn[i] == '\r')) {
            ++i;
        }
        return i;
    };
    const QByteArrayView in(mIn, mSize);
    for (qsizetype line = 0; line < mSize;) {
        qsizetype end = in.indexOf('\n', line);
        end = end < 0 ? mSize : end;
        const qsizetype quote = blanks(line);
        qsizetype at = quote + 1;
        while (quote < end && mIn[quote] == '"' && at < end && mIn[at] != '"') {
            at += mIn[at] == '\\' ? 2 : 1;
        }
        const QByteArrayView name = quote < end && at < end ? in.sliced(quote, at + 1 - quote) : QByteArrayView();
        if (quote < end && mIn[quote] == '"' && at < end && name != "\"value\"" && name != "\"values\"") {
            at = blanks(at + 1);
            if (At(at) == ':' && At(blanks(at + 1)) == '{' && blanks(blanks(at + 1) + 1) == end && end < mSize) {
                const qsizetype member = blanks(end + 1);
                const QByteArrayView next = in.sliced(member);
                // Indentation that tells the levels apart: the members deeper.
                if ((next.startsWith("\"kind\"") || next.startsWith("\"value\"")) &&
                    IndentationAt(member) > IndentationAt(quote)) {
                    ++counts[IndentationAt(quote)];
                }
            }
        }
        line = end + 1;
    }
    qsizetype most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (most < 0 || it.value() > counts.value(most) || (it.value() == counts.value(most) && it.key() < most)) {
            most = it.key();
        }
    }
    return most;
}

// Whether, after an object read under "value", a pair's key and its end
// follow at mPos (a comma, "key", a colon, a text and a brace), or the next
// element of a list, or the pair's end and the next pair's beginning or the
// list's end: the object is a pair's value or an element, no entry. (After
// an object of another name such bytes are a stray member, and the object
// an entry.)
bool StoreReader::PairFollows() const
{
    qsizetype at = mPos;
    const auto blanks = [&] {
        while (at < mSize && RawBlank(mIn[at])) {
            ++at;
        }
    };
    blanks();
    if (At(at) == ']') {
        return true; // the last element of a list
    }
    if (At(at) == '}') {
        // A "value" that ends a pair before the next pair or the list's end.
        ++at;
        blanks();
        if (At(at) == ']') {
            return true;
        }
        if (At(at) == ',') {
            ++at;
            blanks();
            return At(at) == '{';
        }
        return false;
    }
    if (At(at) != ',') {
        return false;
    }
    ++at;
    blanks();
    if (At(at) == '{') {
        // An element of a list, or a pair, unless an entry's key line (a key
        // other than "value" holding an object) follows the brace.
        ++at;
        blanks();
        if (QByteArrayView("{}[]").contains(At(at)) || QByteArrayView(mIn, mSize).sliced(at).startsWith("\"value\"")) {
            return true;
        }
        // The key's opening quote may be lost.
        for (at += At(at) == '"' ? 1 : 0;
             at < mSize && mIn[at] != '"' && static_cast<unsigned char>(mIn[at]) >= 0x20;) {
            at += mIn[at] == '\\' ? 2 : 1;
        }
        ++at;
        blanks();
        if (At(at) != ':') {
            return true;
        }
        ++at;
        blanks();
        return At(at) != '{';
    }
    if (!QByteArrayView(mIn, mSize).sliced(at).startsWith("\"key\"")) {
        return false;
    }
    at += 5;
    blanks();
    if (At(at) != ':') {
        return false;
    }
    ++at;
    blanks();
    if (At(at) != '"') {
        return false;
    }
    for (++at; at < mSize && mIn[at] != '"' && static_cast<unsigned char>(mIn[at]) >= 0x20;) {
        at += mIn[at] == '\\' ? 2 : 1;
    }
    ++at;
    blanks();
    return At(at) == '}';
}

// What the bytes that no entry was read from still hold of values: each key
// line (a key, a colon and a brace, but "value" and "values") whose key was
// neither read nor named, named in lost; and each entry's "kind" member, or
// "value" without one beside it (no object), standing in no object of a list
// or of a member, which is of a value whose key line is lost: counted in
// unnamed (with those the reading met), less the keys named here whose line
// holds no such member (a key line moved away from its members). One pass
// over those bytes.
void StoreReader::Census(const QMap<QString, UserDefaultsValue>& read, QStringList& lost, QStringList& why,
                         qsizetype& unnamed)
{
    std::vector<std::pair<qsizetype, qsizetype>> covered = mNamedWithin;
    for (const Entry& entry : mEntries) {
        // A fragment of an entry read holds none of it.
        if (entry.from >= 0 && entry.to > entry.from &&
            (entry.outcome == Outcome::Kept || !entry.keyRead || !read.contains(entry.name))) {
            covered.emplace_back(entry.from, entry.to);
        }
    }
    std::sort(covered.begin(), covered.end());
    // Those the reading met between the entries stand in no entry.
    QSet<qsizetype> kinds(mStrayKinds.cbegin(), mStrayKinds.cend());
    const qsizetype pos = mPos;
    const qsizetype bound = mEnd;
    const std::optional<Fault> fault = mFault;
    QSet<QString> named(lost.cbegin(), lost.cend());
    qsizetype keysAlone = 0;
    // The open brackets of the bytes being looked at: a list, an object of
    // a list, of "value", of "values" or the document, or of another key.
    enum class Open : std::uint8_t { List, Element, Value, Values, Key, NamedKey };
    std::vector<Open> open;
    // The places in open of its lists and of its objects, innermost last:
    // a closing bracket finds what it ends at once, however deep.
    std::vector<std::size_t> lists;
    std::vector<std::size_t> objects;
    const auto push = [&](Open o) {
        (o == Open::List ? lists : objects).push_back(open.size());
        open.push_back(o);
    };
    // The last member found at a key's place, its depth and the brackets
    // met before it, for the "kind" and "value" of one entry.
    qsizetype groupAt = -1;
    QByteArrayView groupName;
    std::size_t groupDepth = 0;
    qsizetype events = 0;
    qsizetype groupEvents = -1;
    QString member; // the last member's name before its colon
    bool colon = false;
    std::size_t next = 0;
    for (qsizetype at = QByteArrayView(mIn, mSize).startsWith("\xEF\xBB\xBF") ? 3 : 0; at < mSize;) {
        while (next < covered.size() && covered[next].second <= at) {
            ++next;
        }
        if (next < covered.size() && covered[next].first <= at) {
            // Past an entry read: what stands open before it is not known.
            at = covered[next].second;
            open.clear();
            lists.clear();
            objects.clear();
            ++events;
            colon = false;
            continue;
        }
        const qsizetype gapEnd = next < covered.size() ? covered[next].first : mSize;
        const char c = mIn[at];
        if (c == '{' || c == '[' || c == '}' || c == ']') {
            ++events;
        }
        if (c == '{' || c == '[') {
            if (c == '[' && !colon && (open.empty() || open.back() != Open::List)) {
                // A bracket where no list stands (a member's value, an
                // element): none the writer wrote.
            } else if (c == '[') {
                push(Open::List);
            } else if (!open.empty() && open.back() == Open::List) {
                push(Open::Element);
            } else if (!colon || member == QLatin1String("values")) {
                push(Open::Values);
            } else if (member == QLatin1String("value")) {
                push(Open::Value);
            } else {
                push(Open::Key);
            }
            colon = false;
            ++at;
            continue;
        }
        if (c == '}' || c == ']') {
            // It ends the innermost object or list of its own kind, and what
            // stands open inside it; one of neither kind ends nothing.
            const std::vector<std::size_t>& kind = c == ']' ? lists : objects;
            if (!kind.empty()) {
                const std::size_t depth = kind.back();
                open.resize(depth);
                while (!lists.empty() && lists.back() >= depth) {
                    lists.pop_back();
                }
                while (!objects.empty() && objects.back() >= depth) {
                    objects.pop_back();
                }
            }
            colon = false;
            ++at;
            continue;
        }
        if (c == ':') {
            colon = true;
            ++at;
            continue;
        }
        if (c == ',') {
            colon = false;
        }
        if (c != '"') {
            ++at;
            continue;
        }
        // A text, on its line and within these bytes.
        qsizetype end = at + 1;
        while (end < gapEnd && mIn[end] != '"' && static_cast<unsigned char>(mIn[end]) >= 0x20) {
            end += mIn[end] == '\\' ? 2 : 1;
        }
        if (end >= gapEnd || mIn[end] != '"') {
            at = end;
            continue;
        }
        qsizetype before = at - 1;
        while (before >= 0 && RawBlank(mIn[before])) {
            --before;
        }
        // In lines, one at a line's start is a key, and one right after a
        // word or a number, though a colon before it lost its value's comma.
        const bool keyAfterValue =
            before >= 0 && ((mLines && QByteArrayView(mIn + before, at - before).contains('\n')) ||
                            std::isalnum(static_cast<unsigned char>(mIn[before])));
        const bool keyPlace = (at == 0 || mIn[at - 1] != '\\') &&
                              (before < 0 || QByteArrayView("{,}]\"").contains(mIn[before]) || keyAfterValue);
        qsizetype after = end + 1;
        while (after < gapEnd && RawBlank(mIn[after])) {
            ++after;
        }
        if ((colon && !keyAfterValue) || !keyPlace || after >= gapEnd || mIn[after] != ':') {
            colon = false;
            at = end + 1;
            continue;
        }
        qsizetype value = after + 1;
        while (value < gapEnd && RawBlank(mIn[value])) {
            ++value;
        }
        const QByteArrayView name(mIn + at + 1, end - at - 1);
        // A "value" right after a "kind" (or before it) at the same place
        // is of the same entry.
        const bool entryMember = name == "kind" || name == "value";
        const bool paired =
            entryMember && groupAt >= 0 && groupDepth == open.size() && groupEvents == events && groupName != name;
        if (name == "kind" && value < gapEnd && mIn[value] == '"') {
            if (open.empty() || open.back() == Open::Values) {
                if (!paired) {
                    kinds.insert(at);
                }
            } else if (open.back() == Open::NamedKey) {
                open.back() = Open::Key;
                --keysAlone;
            }
        } else if (name == "value" && value < gapEnd && mIn[value] != '{' && !paired &&
                   (open.empty() || open.back() == Open::Values)) {
            kinds.insert(at);
        }
        groupAt = entryMember && !paired ? at : -1;
        groupName = name;
        groupDepth = open.size();
        groupEvents = events;
        member.clear();
        if (value < gapEnd && mIn[value] == '{' && name != "value" && name != "values") {
            mPos = at;
            mEnd = end + 1;
            QString key;
            if (Text(key) && !read.contains(key) && !named.contains(key)) {
                named.insert(key);
                lost << key;
                why << QStringLiteral("an entry that does not read at byte %1 under %2")
                           .arg(at)
                           .arg(QuotedInMessage(key));
                ++keysAlone;
                member = key;
                // Its brace opens an object of a key named here.
                push(Open::NamedKey);
                colon = false;
                at = value + 1;
                continue;
            }
            member = key;
        } else {
            member = QString::fromLatin1(name.toByteArray());
        }
        colon = true;
        at = value;
    }
    mPos = pos;
    mEnd = bound;
    mFault = fault;
    unnamed = std::max<qsizetype>(0, kinds.size() - keysAlone);
    // What a head cut inside an entry left of it before the first entry
    // found is a value lost: counted, unless named or counted from there.
    const auto inRemains = [this](qsizetype at) { return at >= mRemainsFrom && at < mRemainsTo; };
    if (mRemainsTo > mRemainsFrom && std::none_of(kinds.cbegin(), kinds.cend(), inRemains) &&
        std::none_of(mEntries.cbegin(), mEntries.cend(), [&](const Entry& entry) { return inRemains(entry.from); })) {
        ++unnamed;
        why << QStringLiteral("the rest of a value whose key is cut away at byte %1").arg(mRemainsFrom);
    }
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
    // From a byte after the last asked and not past its answer, the answer
    // is the same: every "version" it passed ends no values after from.
    if (mValuesEndFrom >= 0 && from >= mValuesEndFrom && from <= mValuesEndAt) {
        return mValuesEndAt;
    }
    mValuesEndFrom = from;
    mValuesEndAt = ValuesEndFrom(from);
    return mValuesEndAt;
}

qsizetype StoreReader::ValuesEndFrom(qsizetype from) const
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
        // The head's version is a number, an entry's an object.
        for (++after; after < mSize && RawBlank(mIn[after]);) {
            ++after;
        }
        if (after >= mSize || (mIn[after] != '-' && !Digit(mIn[after]))) {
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
// the member "values" whose object begins with a key holding an object; -1
// when there is none. (Entries reads on from the byte after it.)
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
        // Before a key whose value is an object, the quote of "values" not
        // escaped (in a text).
        const auto keyLine = [&] {
            qsizetype i = entry + 1;
            while (i < mSize && mIn[i] != '"' && static_cast<unsigned char>(mIn[i]) >= 0x20) {
                i += mIn[i] == '\\' ? 2 : 1;
            }
            for (i = std::min(i + 1, mSize); i < mSize && RawBlank(mIn[i]);) {
                ++i;
            }
            if (At(i) != ':' || i >= mSize) {
                return false;
            }
            for (++i; i < mSize && RawBlank(mIn[i]);) {
                ++i;
            }
            return i < mSize && mIn[i] == '{';
        };
        if (entry < mSize && mIn[entry] == '"' && keyLine() && (v == 0 || mIn[v - 1] != '\\')) {
            return at;
        }
    }
    return -1;
}

// The key of a text that does not read, as its bytes read: up to the quote
// a colon follows, else the first quote, or its line's end or the content's
// (without the colon and brace of a key line there).
QString StoreReader::RawKey(qsizetype open) const
{
    qsizetype end = open + 1;
    qsizetype firstQuote = -1;
    for (; end < mSize && mIn[end] != '\n' && mIn[end] != '\r'; ++end) {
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
        if (firstQuote < 0) {
            // A key line without its closing quote: the key, then ": {".
            qsizetype at = end;
            const auto blanks = [&] {
                while (at > open + 1 && (mIn[at - 1] == ' ' || mIn[at - 1] == '\t')) {
                    --at;
                }
            };
            blanks();
            if (at > open + 1 && mIn[at - 1] == '{') {
                --at;
                blanks();
                if (at > open + 1 && mIn[at - 1] == ':') {
                    --at;
                    blanks();
                    end = at;
                }
            }
        }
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

std::optional<UserDefaultsReading> StoreReader::Run(QString* error, bool census)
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
    const bool whole = ReadWhole(mPos, format, version);
    valuesRead = whole;
    Blanks();
    if (!whole && (At(mPos) != '{' || mPos >= mSize)) {
        outside = Fault{mPos >= mSize ? QStringLiteral("no content") : QStringLiteral("not a JSON object"), mPos};
    }
    for (bool first = true; !whole && !outside; first = false) {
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
        const bool again = members.contains(key);
        members.insert(key);
        const bool object = At(mPos) == '{' && mPos < mSize;
        const bool headMember =
            key == QLatin1String("format") || key == QLatin1String("values") || key == QLatin1String("version");
        // The head's first "values" is the values' own member, where it
        // begins as an entry would too (its first entry's key line lost),
        // unless in lines it stands as the entries do.
        const bool ownValues =
            key == QLatin1String("values") && !again && (mEntryIndent < 0 || IndentationAt(keyAt) != mEntryIndent);
        KeyScan scan;
        if (object && !headMember && StrayHeadMember(key, keyAt, members.contains(QStringLiteral("values")))) {
            // Set aside under its own name.
        } else if (object && (!headMember || (!ownValues && EntryAt(keyAt, scan)))) {
            // Entries standing in the head, the values' opening lost or
            // moved: read as the values are, up to the brace ending them.
            mBetween << QStringLiteral("a value outside the document's values at byte %1").arg(keyAt);
            mPos = keyAt;
            mFault.reset();
            Entries(false);
            valuesRead = true;
            if (IsCut()) {
                outside = mFault;
                break;
            }
        } else if (object && key == QLatin1String("values")) {
            if (again) {
                mBetween << QStringLiteral("the values opened again at byte %1").arg(keyAt);
            }
            mFault.reset();
            Entries(true);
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
            if (again && headMember) {
                mBetween << QStringLiteral("a second member %1 of the document at byte %2")
                                .arg(QuotedInMessage(key))
                                .arg(keyAt);
            } else if (key == QLatin1String("format") && value.type == Json::Type::Text) {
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
    if (!whole && !outside) {
        Blanks();
        if (mPos < mSize) {
            outside = Fault{QStringLiteral("bytes after the end of the document"), mPos};
        }
    }
    // The document's members met among the values stand for those the
    // head lacks; beside the head's own, one is set aside under its name.
    const auto setAside = [this](qsizetype fault, const char* name) {
        LostUnder(QString::fromLatin1(name), mBetween.takeAt(fault));
    };
    const bool formatAside = format && mStrayFormat && mStrayFormatFault >= 0;
    const bool versionAside = version && mStrayVersion && mStrayVersionFault >= 0;
    if (versionAside && mStrayVersionFault > mStrayFormatFault) {
        setAside(mStrayVersionFault, "version");
    }
    if (formatAside) {
        setAside(mStrayFormatFault, "format");
    }
    if (versionAside && mStrayVersionFault < mStrayFormatFault) {
        setAside(mStrayVersionFault, "version");
    }
    if (!format) {
        format = mStrayFormat;
    }
    if (!version) {
        version = std::move(mStrayVersion);
    }
    if (format != QLatin1String(kFormatName) && valuesRead && !mEntries.empty()) {
        // Its values read, their entries found, the format name lost (a
        // document cut short before it).
        if (!outside) {
            outside = Fault{QStringLiteral("no format name of the store"), 0};
        }
    } else if (format != QLatin1String(kFormatName) || !valuesRead) {
        // A document whose head does not read is still the store when its
        // values are found and begin with an entry; what it lost is told.
        qsizetype found = ValuesFound();
        bool have = found >= 0;
        bool fromFirst = false;
        // The values' name lost too, or moved past entries: they begin with
        // the first entry, which may stand at the file's first byte.
        if (const qsizetype first = valuesRead ? mSize : NextEntry(0); first < mSize && (!have || first < found)) {
            have = true;
            found = first - 1;
            fromFirst = true;
        }
        if (!have) {
            if (format != QLatin1String(kFormatName)) {
                return fail(outside && !format ? Described(*outside) : QStringLiteral("not a user defaults file"));
            }
            return fail(outside ? Described(*outside) : QStringLiteral("no values"));
        }
        if (!valuesRead) {
            mPos = found >= 0 && At(found) == '{' ? found : found + 1;
            // A content whose head is cut away, no document's brace nor
            // member of its head before it: what stands before the first
            // entry is of an entry too (a key without its opening quote, the
            // members of one whose key is lost).
            if (qsizetype start = QByteArrayView(mIn, mSize).startsWith("\xEF\xBB\xBF") ? 3 : 0; fromFirst) {
                while (start < mSize && RawBlank(mIn[start])) {
                    ++start;
                }
                QByteArrayView rest = QByteArrayView(mIn, mSize).sliced(start);
                rest = rest.startsWith('"') ? rest.sliced(1) : rest;
                if (start < mPos && mIn[start] != '{' && !rest.startsWith("format\"") && !rest.startsWith("values\"") &&
                    !rest.startsWith("version\"")) {
                    mPos = start;
                    mRemainsFrom = start;
                    mRemainsTo = found + 1;
                }
            }
            mFault.reset();
            Entries(mPos == found);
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
    // A key given to more than one entry that reads gives none of their
    // values, unless they are one value, or one of them alone stands as the
    // entries do (after a comma or the values' opening, indented as they
    // are) and the others are copies of its key line put before another
    // entry's members. An entry that does not read beside one that does is
    // a fragment of it (its key line repeated or copied), which costs it
    // nothing and is no value lost; a member of the head of a document JSON
    // whole is one of its own, named.
    const auto reads = [this](const QString& key) {
        return std::any_of(mEntries.cbegin(), mEntries.cend(), [&](const Entry& entry) {
            return entry.keyRead && entry.outcome == Outcome::Kept && entry.name == key;
        });
    };
    for (Entry& entry : mEntries) {
        if (!entry.opener.isEmpty() && entry.outcome == Outcome::Kept && !reads(entry.opener)) {
            entry.why = QStringLiteral("the values opened again at byte %1 in %2")
                            .arg(entry.from)
                            .arg(QuotedInMessage(entry.opener));
            entry.name = entry.opener;
            entry.outcome = Outcome::Unreadable;
        }
    }
    QHash<QString, int> times;
    for (const Entry& entry : mEntries) {
        if (entry.keyRead && entry.outcome == Outcome::Kept) {
            ++times[entry.name];
        }
    }
    QHash<QString, std::vector<std::size_t>> repeats; // the keys of more than one, rare
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].keyRead && mEntries[i].outcome == Outcome::Kept && times.value(mEntries[i].name) > 1) {
            repeats[mEntries[i].name].push_back(i);
        }
    }
    for (auto it = repeats.cbegin(); it != repeats.cend(); ++it) {
        const auto& all = it.value();
        const Entry& one = mEntries[all.front()];
        const bool alike =
            std::all_of(all.cbegin(), all.cend(), [&](std::size_t i) { return mEntries[i].value == one.value; });
        const auto placed = std::count_if(all.cbegin(), all.cend(), [&](std::size_t i) { return mEntries[i].placed; });
        if (alike || placed == 1) {
            for (std::size_t k = 0; k < all.size(); ++k) {
                Entry& entry = mEntries[all[k]];
                if (alike ? k > 0 : !entry.placed) {
                    entry.outcome = Outcome::Unreadable;
                    entry.why = QStringLiteral("a copy of the key line of %1").arg(QuotedInMessage(entry.name));
                }
            }
            times[it.key()] = 1;
        }
    }
    QSet<QString> named;
    QStringList others;
    QStringList fragments;
    for (Entry& entry : mEntries) {
        const bool repeated = entry.keyRead && times.value(entry.name) > 1;
        if (entry.outcome != Outcome::Kept && entry.keyRead && times.value(entry.name) == 1 && !entry.member) {
            fragments << (entry.outcome == Outcome::NotUtf8
                              ? QStringLiteral("bytes not UTF-8 in a fragment of %1").arg(QuotedInMessage(entry.name))
                              : QStringLiteral("a fragment of %1: %2").arg(QuotedInMessage(entry.name), entry.why));
            continue;
        }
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
    reading.jsonWhole = whole && mBadCount == 0 && !mWholeHeld;
    if (!whole && census) {
        // What no entry read still holds of values: named, or counted.
        QStringList why;
        Census(reading.values, reading.dropped, why, reading.lostWithoutKey);
        reading.faults << why;
    }
    reading.faults << fragments << mBetween;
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

std::optional<UserDefaultsReading> UserDefaultsFromJsonKeeping(const QByteArray& bytes, QString* error, bool census)
{
    return StoreReader(bytes).Run(error, census);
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
