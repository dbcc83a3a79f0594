// Every kind of value at its edges through the user-defaults store, from a
// store file that Qt's JSON writer writes: each value is read, saved and read
// again by Qt's reader equal, or, where the writer could not give it back, set
// aside and named at the reading with the old file kept; either way the next
// save is taken. Dates are held when arithmetic places them, with the running
// time zone for a local time, within the years 1 to 9999 in UTC.
#include "SettingsTestSupport.h"

#include "platform/UserDefaultsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <random>

using SettingsTest::LogCapture;
using SettingsTest::SameValue;
using SettingsTest::TimeZoneScope;
using V = Platform::UserDefaultsValue;

namespace {

const char* const kZones[] = {"UTC",           "America/New_York",   "Asia/Kolkata",
                              "Europe/London", "Pacific/Kiritimati", "Pacific/Pago_Pago"};
const QString kMarker = QStringLiteral("Marker");

// Days from 1970-01-01 to that day of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr std::int64_t kDayMs = 86400000;
// The first and the last millisecond of the years 1 to 9999 in UTC.
const std::int64_t kFirstMs = DaysFromCivil(1, 1, 1) * kDayMs;
const std::int64_t kLastMs = DaysFromCivil(10000, 1, 1) * kDayMs - 1;

bool Leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The milliseconds of a fraction's digits, rounded to the nearest (half up).
int Millis(const QByteArray& digits)
{
    const QByteArray four = (digits + "0000").left(4);
    return four.left(3).toInt() + (four[3] >= '5' ? 1 : 0);
}

// ---------------------------------------------------------------- the oracle's JSON

QJsonObject Entry(const char* kind, const QJsonValue& value)
{
    return QJsonObject{{QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("value"), value}};
}

QString RealText(double d)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", d);
    return QString::fromLatin1(text);
}

// The value's entry object as the store's format has it, written by Qt.
QJsonObject ToQt(const V& value)
{
    using K = V::Kind;
    switch (value.ValueKind()) {
    case K::Null: return QJsonObject{{QStringLiteral("kind"), QStringLiteral("null")}};
    case K::Boolean: return Entry("boolean", value.BooleanValue());
    case K::Integer: return Entry("integer", QString::number(value.IntegerValue()));
    case K::Unsigned: return Entry("unsigned", QString::number(value.UnsignedValue()));
    case K::Real: return Entry("real", RealText(value.RealValue()));
    case K::String: return Entry("string", value.Text());
    case K::URL: return Entry("url", value.Text());
    case K::File: return Entry("file", value.Text());
    case K::Data: return Entry("data", QString::fromLatin1(value.Bytes().toBase64()));
    case K::Date: return Entry("date", value.DateValue().toUTC().toString(Qt::ISODateWithMs));
    case K::Array: {
        QJsonArray elements;
        for (const V& e : value.Elements()) {
            elements.append(ToQt(e));
        }
        return Entry("array", elements);
    }
    case K::Dictionary: {
        QJsonArray pairs;
        for (const auto& [key, e] : value.DictionaryEntries()) {
            pairs.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), ToQt(e)}});
        }
        return Entry("dictionary", pairs);
    }
    }
    return {};
}

// A value from its entry object as Qt's reader reads it.
V FromQt(const QJsonObject& entry)
{
    using Read = V (*)(const QJsonValue&);
    static const std::map<QString, Read> scalars = {
        {QStringLiteral("null"), [](const QJsonValue&) { return V(); }},
        {QStringLiteral("boolean"), [](const QJsonValue& v) { return V::Boolean(v.toBool()); }},
        {QStringLiteral("integer"), [](const QJsonValue& v) { return V::Integer(v.toString().toLongLong()); }},
        {QStringLiteral("unsigned"), [](const QJsonValue& v) { return V::Unsigned(v.toString().toULongLong()); }},
        {QStringLiteral("real"), [](const QJsonValue& v) { return V::Real(v.toString().toDouble()); }},
        {QStringLiteral("string"), [](const QJsonValue& v) { return V::String(v.toString()); }},
        {QStringLiteral("url"), [](const QJsonValue& v) { return V::URL(v.toString()); }},
        {QStringLiteral("file"), [](const QJsonValue& v) { return V::File(v.toString()); }},
        {QStringLiteral("data"),
         [](const QJsonValue& v) { return V::Data(QByteArray::fromBase64(v.toString().toLatin1())); }},
        {QStringLiteral("date"),
         [](const QJsonValue& v) { return V::Date(QDateTime::fromString(v.toString(), Qt::ISODateWithMs)); }},
    };
    const QString kind = entry.value(QStringLiteral("kind")).toString();
    const QJsonValue value = entry.value(QStringLiteral("value"));
    if (const auto scalar = scalars.find(kind); scalar != scalars.end()) {
        return scalar->second(value);
    }
    if (kind == QStringLiteral("array")) {
        std::vector<V> elements;
        for (const QJsonValue& e : value.toArray()) {
            elements.push_back(FromQt(e.toObject()));
        }
        return V::Array(std::move(elements));
    }
    if (kind == QStringLiteral("dictionary")) {
        V::Entries pairs;
        for (const QJsonValue& e : value.toArray()) {
            const QJsonObject pair = e.toObject();
            pairs.emplace_back(pair.value(QStringLiteral("key")).toString(),
                               FromQt(pair.value(QStringLiteral("value")).toObject()));
        }
        return V::Dictionary(std::move(pairs));
    }
    return V();
}

QByteArray Document(const std::map<QString, QJsonObject>& entries)
{
    QJsonObject values;
    for (const auto& [key, entry] : entries) {
        values.insert(key, entry);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("Tessaly user defaults")},
                                     {QStringLiteral("values"), values},
                                     {QStringLiteral("version"), 1}})
        .toJson(QJsonDocument::Indented);
}

// The values of a store file as Qt's reader reads it; none when it does not.
std::optional<QJsonObject> QtValues(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        return std::nullopt;
    }
    return document.object().value(QStringLiteral("values")).toObject();
}

// ---------------------------------------------------------------- a store's round

// One value in a store's round: its entry as Qt writes it, and, when the
// store holds it, what it reads as.
struct Case {
    QString key;
    QJsonObject entry;
    std::optional<V> held;
    QString what; // its class, for the table
};

struct Outcome {
    bool read = false;
    bool written = false;
    bool next = false;
};

// A store file of the cases read, saved with one change, then read and saved
// again: for each case whether it was read as it should be (held and equal,
// or set aside and named), written (held and equal in the saved file as Qt
// reads it, or left out and kept in the copy of the old file), and whether
// the next save was taken with it still equal or still out.
std::vector<Outcome> Round(const std::vector<Case>& cases)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("UserDefaults.json"));
    std::map<QString, QJsonObject> entries;
    entries[kMarker] = Entry("string", QStringLiteral("before"));
    for (const Case& c : cases) {
        entries[c.key] = c.entry;
    }
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Document(entries));
    }
    std::vector<Outcome> outcomes(cases.size());
    QString keptAt;
    {
        LogCapture log;
        Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(path));
        const auto& problem = store.Problem();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const auto value = store.Object(cases[i].key);
            outcomes[i].read = cases[i].held ? value && SameValue(*value, *cases[i].held)
                                             : !value && problem && problem->droppedKeys.contains(cases[i].key);
        }
        if (problem) {
            keptAt = problem->keptAt;
        }
        store.SetObject(kMarker, V::String(QStringLiteral("after")));
        const bool saved = store.Synchronize();
        const auto written = QtValues(path);
        const auto kept = keptAt.isEmpty() ? std::nullopt : QtValues(keptAt);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            outcomes[i].written =
                saved && written && FromQt(written->value(kMarker).toObject()) == V::String(QStringLiteral("after")) &&
                (c.held ? SameValue(FromQt(written->value(c.key).toObject()), *c.held)
                        : !written->contains(c.key) && kept && kept->value(c.key).toObject() == c.entry);
        }
    }
    LogCapture log;
    Platform::UserDefaultsStore again(std::make_shared<Platform::UserDefaultsFile>(path));
    again.SetObject(kMarker, V::String(QStringLiteral("again")));
    const bool saved = !again.Problem() && again.Synchronize();
    const auto written = QtValues(path);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        outcomes[i].next =
            saved && written &&
            (c.held ? SameValue(FromQt(written->value(c.key).toObject()), *c.held) : !written->contains(c.key));
    }
    return outcomes;
}

// ---------------------------------------------------------------- dates

struct DateFields {
    int year, month, day, hour, minute, second;
    QByteArray fraction; // the digits after the point; empty: none
    QString zone;        // "Z", "+hh:mm", "-hh:mm"; empty: local time
};

QString DateText(const DateFields& f)
{
    QString text =
        QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
    if (!f.fraction.isEmpty()) {
        text += QLatin1Char('.') + QString::fromLatin1(f.fraction);
    }
    return text + f.zone;
}

// Seconds east of UTC of a written offset.
int OffsetOf(const QString& zone)
{
    if (zone == QStringLiteral("Z")) {
        return 0;
    }
    const int seconds = zone.mid(1, 2).toInt() * 3600 + zone.mid(4, 2).toInt() * 60;
    return zone.startsWith(QLatin1Char('-')) ? -seconds : seconds;
}

// The date's class and, when the store holds it, its moment: by arithmetic
// where it has an offset, as Qt places a local time in the running zone.
std::pair<QString, std::optional<V>> Judged(const DateFields& f)
{
    const QDateTime qt = QDateTime::fromString(DateText(f), Qt::ISODateWithMs);
    if (f.year < 1 || f.year > 9999 || !qt.isValid()) {
        return {QStringLiteral("no date of four-digit years"), std::nullopt};
    }
    std::int64_t ms = qt.toMSecsSinceEpoch();
    if (!f.zone.isEmpty()) {
        ms = (DaysFromCivil(f.year, f.month, f.day) * 86400 + f.hour * 3600 + f.minute * 60 + f.second -
              OffsetOf(f.zone)) *
                 1000 +
             Millis(f.fraction);
        EXPECT_EQ(qt.toMSecsSinceEpoch(), ms) << DateText(f).toStdString();
    }
    if (ms >= kFirstMs && ms <= kLastMs) {
        return {QStringLiteral("within the years"), V::Date(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC))};
    }
    const bool late = ms > kLastMs;
    if (f.zone.isEmpty()) {
        return {late ? QStringLiteral("local, past 9999") : QStringLiteral("local, before 1"), std::nullopt};
    }
    if (f.hour == 24) {
        return {QStringLiteral("hour 24, past 9999"), std::nullopt};
    }
    if (late && ms - Millis(f.fraction) + f.fraction.left(3).toInt() <= kLastMs) {
        return {QStringLiteral("fraction rounding past 9999"), std::nullopt};
    }
    return {late ? QStringLiteral("offset, past 9999") : QStringLiteral("offset, before 1"), std::nullopt};
}

class DateGenerator {
public:
    explicit DateGenerator(std::uint32_t seed) : mRandom(seed) {}

    DateFields Edge(int year, int month, int day, int hour, int minute, int second, QByteArray fraction,
                    QString zone) const
    {
        return {year, month, day, hour, minute, second, std::move(fraction), std::move(zone)};
    }
    DateFields Any()
    {
        static const int years[] = {1, 1, 2, 1969, 1970, 2000, 2024, 9998, 9999, 9999, 0, 10000};
        int year = Pick(16) < 12 ? years[Pick(12)] : 1 + Pick(9999);
        static const int days[][2] = {{1, 1}, {1, 2}, {2, 28}, {2, 29}, {12, 30}, {12, 31}};
        int month = 0;
        int day = 0;
        if (Pick(8) < 7) {
            const auto& d = days[Pick(6)];
            month = d[0];
            day = d[1] == 29 && !Leap(year) ? 28 : d[1];
        } else {
            month = 1 + Pick(12);
            day = 1 + Pick(28);
        }
        static const int times[][3] = {{0, 0, 0},  {0, 0, 1},   {0, 1, 0},    {12, 0, 0},
                                       {23, 0, 0}, {23, 59, 0}, {23, 59, 59}, {24, 0, 0}};
        int hour = 0;
        int minute = 0;
        int second = 0;
        if (Pick(8) < 7) {
            const auto& t = times[Pick(8)];
            hour = t[0];
            minute = t[1];
            second = t[2];
        } else {
            hour = Pick(24);
            minute = Pick(60);
            second = Pick(60);
        }
        const int digits = Pick(14);
        QByteArray fraction;
        const int pattern = hour == 24 ? 0 : Pick(6);
        for (int i = 0; i < digits; ++i) {
            switch (pattern) {
            case 0: fraction += '0'; break;
            case 1: fraction += '9'; break;
            case 2: fraction += i == 3 ? '5' : i < 3 ? '9' : char('0' + Pick(10)); break;
            case 3: fraction += i == 3 ? '4' : '9'; break;
            case 4: fraction += i == 3 ? '5' : i < 3 ? '0' : char('0' + Pick(10)); break;
            default: fraction += char('0' + Pick(10));
            }
        }
        return {year, month, day, hour, minute, second, fraction, Zone()};
    }
    QString Zone()
    {
        static const char* const zones[] = {"",       "Z",      "+00:00", "+00:01", "-00:01", "-05:00",
                                            "+05:30", "+14:00", "-12:00", "+23:59", "-23:59"};
        return QString::fromLatin1(zones[Pick(11)]);
    }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRandom); }

private:
    std::mt19937 mRandom;
};

// The edges of the years and the days, each with every offset and local
// time, then as many generated; arrays and dictionaries of held dates, some
// with one date that is not.
std::vector<Case> DateCases(DateGenerator& generate)
{
    std::vector<DateFields> fields;
    const char* const zones[] = {"", "Z", "+00:00", "+00:01", "-00:01", "-05:00", "+05:30", "+14:00", "-23:59"};
    const int times[][3] = {{0, 0, 0}, {0, 0, 1}, {23, 59, 59}, {24, 0, 0}};
    const char* const fractions[] = {"", "000", "9994", "9995", "9994999", "9999999999999", "0000000000000"};
    for (const int year : {1, 9999}) {
        for (const auto& [month, day] : {std::pair{1, 1}, std::pair{12, 31}}) {
            for (const auto& t : times) {
                for (const char* fraction : fractions) {
                    if (t[0] == 24 && QByteArray(fraction).contains('9')) {
                        continue;
                    }
                    for (const char* zone : zones) {
                        fields.push_back(
                            generate.Edge(year, month, day, t[0], t[1], t[2], fraction, QString::fromLatin1(zone)));
                    }
                }
            }
        }
    }
    for (int i = 0; i < 4000; ++i) {
        fields.push_back(generate.Any());
    }
    std::vector<Case> cases;
    std::vector<QJsonObject> held;
    std::vector<V> heldValues;
    std::vector<QJsonObject> refused;
    for (const DateFields& f : fields) {
        auto [what, value] = Judged(f);
        const QJsonObject entry = Entry("date", DateText(f));
        if (value) {
            held.push_back(entry);
            heldValues.push_back(*value);
        } else if (!what.startsWith(QStringLiteral("no date"))) {
            refused.push_back(entry);
        }
        cases.push_back({QStringLiteral("Date %1 %2").arg(cases.size()).arg(DateText(f)), entry, value, what});
    }
    // Containers of one to four held dates, half of them with a refused one
    // among them; dictionaries nested in arrays too.
    for (int i = 0; i < 120 && !held.empty(); ++i) {
        const int kind = i % 3; // array, dictionary, array of a dictionary
        const bool withRefused = i % 2 == 1 && !refused.empty();
        const int count = 1 + generate.Pick(4);
        const int refusedAt = withRefused ? generate.Pick(count + 1) : -1;
        QJsonArray elements;
        std::vector<V> values;
        V::Entries pairs;
        QJsonArray qtPairs;
        for (int k = 0; k <= count; ++k) {
            if (k == count && k != refusedAt) {
                break;
            }
            const bool bad = k == refusedAt;
            const std::size_t at = std::size_t(generate.Pick(int(bad ? refused.size() : held.size())));
            const QJsonObject element = bad ? refused[at] : held[at];
            const QString key = QStringLiteral("moment %1").arg(k);
            elements.append(element);
            qtPairs.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), element}});
            if (!bad) {
                values.push_back(heldValues[at]);
                pairs.emplace_back(key, heldValues[at]);
            }
        }
        QJsonObject entry;
        V value;
        if (kind == 0) {
            entry = Entry("array", elements);
            value = V::Array(values);
        } else if (kind == 1) {
            entry = Entry("dictionary", qtPairs);
            value = V::Dictionary(pairs);
        } else {
            entry = Entry("array", QJsonArray{ToQt(V()), Entry("dictionary", qtPairs)});
            value = V::Array({V(), V::Dictionary(pairs)});
        }
        const QString what = !withRefused ? QStringLiteral("array or dictionary within")
                             : kind == 1  ? QStringLiteral("dictionary holding one past")
                                          : QStringLiteral("array holding one past");
        cases.push_back(
            {QStringLiteral("Container %1").arg(i), entry, withRefused ? std::nullopt : std::optional<V>(value), what});
    }
    return cases;
}

} // namespace

// The table over the classes of dates and the time zones: each case read as
// the store should (held and equal, or set aside and named), written (equal
// as Qt reads the saved file, or left out and kept in the old file's copy),
// and the next save taken.
TEST(StoreValueEdges, EveryDateIsReadWrittenAndReadBackEqualOrSetAsideAndTheNextSaveIsTaken)
{
    struct Counts {
        int cases = 0, read = 0, written = 0, next = 0;
    };
    std::map<QString, std::map<QString, Counts>> table;
    DateGenerator generate(20270103);
    for (const char* zone : kZones) {
        const TimeZoneScope scope(zone);
        const std::vector<Case> cases = DateCases(generate);
        // One store for each class, so that a class's failure to save is its own.
        std::map<QString, std::vector<Case>> byClass;
        for (const Case& c : cases) {
            byClass[c.what].push_back(c);
        }
        for (const auto& [what, group] : byClass) {
            const std::vector<Outcome> outcomes = Round(group);
            Counts& counts = table[what][QString::fromLatin1(zone)];
            for (std::size_t i = 0; i < group.size(); ++i) {
                ++counts.cases;
                counts.read += outcomes[i].read ? 1 : 0;
                counts.written += outcomes[i].written ? 1 : 0;
                counts.next += outcomes[i].next ? 1 : 0;
                EXPECT_TRUE(outcomes[i].read && outcomes[i].written && outcomes[i].next)
                    << zone << ", " << what.toStdString() << ": " << group[i].key.toStdString() << " read "
                    << outcomes[i].read << " written " << outcomes[i].written << " next " << outcomes[i].next;
            }
        }
    }
    std::printf("%-30s %-20s %6s %6s %8s %6s\n", "class", "time zone", "cases", "read", "written", "next");
    for (const auto& [what, zones] : table) {
        for (const auto& [zone, counts] : zones) {
            std::printf("%-30s %-20s %6d %6d %8d %6d\n", qPrintable(what), qPrintable(zone), counts.cases, counts.read,
                        counts.written, counts.next);
        }
    }
}

namespace {

// Values of every other kind at their edges: texts of controls, escapes,
// U+FEFF, U+FFFE, U+FFFF, U+10FFFF and pairs, integers and reals at their
// limits and random bits, data of every length, nested arrays and
// dictionaries of them.
class ValueGenerator {
public:
    explicit ValueGenerator(std::uint32_t seed) : mRandom(seed) {}

    QString Text()
    {
        static const QString pieces[] = {
            QString(),
            QStringLiteral("a"),
            QStringLiteral("\""),
            QStringLiteral("\\"),
            QStringLiteral("/"),
            QStringLiteral("\n"),
            QStringLiteral("\r\n"),
            QStringLiteral("\t"),
            QString(QChar(0)),
            QString(QChar(0x7f)),
            QStringLiteral("\u00e9"),
            QStringLiteral("\u2028"),
            QStringLiteral("\uFEFF"),
            QStringLiteral("\uFFFE"),
            QStringLiteral("\uFFFF"),
            QString::fromUcs4(U"\U0010FFFF"),
            QString::fromUcs4(U"\U0001F600"),
            QStringLiteral("\\u0000"),
            QStringLiteral("}, \"kind\": \"null\"}"),
        };
        QString text;
        for (int i = Pick(7); i-- > 0;) {
            if (Pick(12) == 0) {
                text += QChar(char16_t(Pick(0x20)));
            } else {
                text += pieces[Pick(int(std::size(pieces)))];
            }
        }
        if (Pick(40) == 0) {
            text += QString(4096 + Pick(3), QLatin1Char('x')) + QString::fromUcs4(U"\U00010000");
        }
        // Qt's reader drops a U+FEFF that begins a text: here none begins
        // with it (the store's own tests read such texts).
        return text.startsWith(QChar(0xFEFF)) ? QLatin1Char('a') + text : text;
    }
    std::int64_t Integer()
    {
        using L = std::numeric_limits<std::int64_t>;
        const std::int64_t edges[] = {
            L::min(),          L::max(),     0,           1, -1, 9007199254740992, 9007199254740993,
            -9007199254740993, L::min() + 1, L::max() - 1};
        return Pick(3) == 0 ? std::int64_t(Bits()) : edges[Pick(int(std::size(edges)))];
    }
    std::uint64_t Unsigned()
    {
        const std::uint64_t edges[] = {
            0, 1, std::numeric_limits<std::uint64_t>::max(), 1ULL << 63, (1ULL << 63) - 1, 18446744073709551614ULL};
        return Pick(3) == 0 ? Bits() : edges[Pick(int(std::size(edges)))];
    }
    double Real()
    {
        using D = std::numeric_limits<double>;
        const double edges[] = {0.0,
                                -0.0,
                                D::denorm_min(),
                                -D::denorm_min(),
                                D::min(),
                                D::max(),
                                -D::max(),
                                0.1,
                                1.0 / 3,
                                1e308,
                                1e-308,
                                D::infinity(),
                                -D::infinity(),
                                D::quiet_NaN(),
                                9007199254740993.0,
                                2.2250738585072009e-308};
        if (Pick(3) == 0) {
            const std::uint64_t bits = Bits();
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            // A NaN's sign and payload are no part of its value.
            return std::isnan(d) ? D::quiet_NaN() : d;
        }
        return edges[Pick(int(std::size(edges)))];
    }
    QByteArray Data()
    {
        QByteArray bytes;
        const int length = Pick(8) == 0 ? 256 + Pick(3) : Pick(70);
        for (int i = 0; i < length; ++i) {
            bytes += char(length >= 256 ? i : Pick(256));
        }
        return bytes;
    }
    V Value(int depth)
    {
        switch (Pick(depth > 0 ? 12 : 10)) {
        case 0: return V();
        case 1: return V::Boolean(Pick(2) == 1);
        case 2: return V::Integer(Integer());
        case 3: return V::Unsigned(Unsigned());
        case 4: return V::Real(Real());
        case 5:
        case 6: return V::String(Text());
        case 7: return V::URL(Text());
        case 8: return V::File(Text());
        case 9: return V::Data(Data());
        case 10: {
            std::vector<V> elements;
            for (int i = Pick(5); i-- > 0;) {
                elements.push_back(Value(depth - 1));
            }
            return V::Array(std::move(elements));
        }
        default: {
            static const char* const names[] = {"key", "value", "kind", "values", "version", ""};
            V::Entries pairs;
            for (int i = Pick(5); i-- > 0;) {
                pairs.emplace_back(Pick(2) == 0 ? QString::fromLatin1(names[Pick(6)]) : Text(), Value(depth - 1));
            }
            return V::Dictionary(std::move(pairs));
        }
        }
    }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRandom); }

private:
    std::uint64_t Bits() { return std::uniform_int_distribution<std::uint64_t>()(mRandom); }

    std::mt19937_64 mRandom;
};

} // namespace

// Every other kind, as Qt writes it, is read equal, written and read back
// equal by Qt's reader, and the next save is taken.
TEST(StoreValueEdges, EveryOtherKindAtItsEdgesIsReadWrittenAndReadBackEqual)
{
    ValueGenerator generate(20270104);
    std::vector<Case> cases;
    for (int i = 0; i < 8000; ++i) {
        const V value = generate.Value(3);
        cases.push_back({QStringLiteral("%1 ").arg(i) + generate.Text(), ToQt(value), value, {}});
    }
    const std::vector<Outcome> outcomes = Round(cases);
    int failed = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (!(outcomes[i].read && outcomes[i].written && outcomes[i].next) && ++failed <= 10) {
            ADD_FAILURE() << QJsonDocument(cases[i].entry).toJson(QJsonDocument::Compact).toStdString() << " read "
                          << outcomes[i].read << " written " << outcomes[i].written << " next " << outcomes[i].next;
        }
    }
    EXPECT_EQ(failed, 0);
}

// A value the file cannot hold given back whole (a date past 9999 in UTC in
// a dictionary) is left out of the save and named; the other values are
// written, the file before kept in a copy, and the next save is taken.
TEST(StoreValueEdges, AValueGivenBackThatTheFileCannotHoldIsLeftOutOfTheSaveAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("UserDefaults.json"));
    Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(path));
    const QString far = QStringLiteral("Window Frames");
    store.SetObject(far, V::Dictionary({{QStringLiteral("Guide"), V::Integer(10)}}));
    store.SetObject(kMarker, V::String(QStringLiteral("before")));
    ASSERT_TRUE(store.Synchronize());
    const auto before = QtValues(path);
    ASSERT_TRUE(before);

    // 23:00 at -05:00 on the last day of 9999: the year 10000 in UTC.
    auto given = store.CurrentValues();
    given.values.insert(
        far,
        V::Dictionary({{QStringLiteral("Guide"), V::Integer(11)},
                       {QStringLiteral("Shown"),
                        V::Date(QDateTime::fromString(QStringLiteral("9999-12-31T23:00:00-05:00"), Qt::ISODate))}}));
    given.values.insert(kMarker, V::String(QStringLiteral("after")));
    given.dirty = true;
    store.RestoreValues(given);
    {
        LogCapture log;
        EXPECT_TRUE(store.Synchronize());
        ASSERT_EQ(log.warnings.size(), 1);
        EXPECT_TRUE(log.warnings[0].contains(QStringLiteral("under \"Window Frames\", the value holds a date outside "
                                                            "the years 1 to 9999")))
            << log.warnings[0].toStdString();
        EXPECT_TRUE(log.warnings[0].contains(QStringLiteral("UserDefaults.json.damaged-")))
            << log.warnings[0].toStdString();
    }
    const auto after = QtValues(path);
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->contains(far));
    EXPECT_EQ(FromQt(after->value(kMarker).toObject()), V::String(QStringLiteral("after")));
    EXPECT_FALSE(store.Object(far));
    const QStringList copies = QDir(folder.path()).entryList({QStringLiteral("UserDefaults.json.damaged-*")});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(QtValues(folder.filePath(copies[0])), before);

    store.SetObject(kMarker, V::String(QStringLiteral("next")));
    EXPECT_TRUE(store.Synchronize());
    const Platform::UserDefaultsStore reread(std::make_shared<Platform::UserDefaultsFile>(path));
    EXPECT_FALSE(reread.Problem());
    EXPECT_EQ(reread.Object(kMarker), V::String(QStringLiteral("next")));
}
