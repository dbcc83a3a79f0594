// The store's reader over the application's own saved store, damaged by a
// seeded generator of every kind of fault a disk, an editor or a crash
// leaves: each entry the damage does not touch is read as Qt's JSON reader
// reads that entry's bytes alone, and each entry lost is named.
#include "SettingsTestSupport.h"

#include "engine/BarcodeSettings.h"
#include "platform/UserDefaultsJson.h"
#include "settings/DateTime.h"
#include "settings/FolderItem.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <tuple>

// The entries Python's json module finds in each document, or a skip.
#define PYTHON_JSON_STORES(stores, documents) \
    QString pythonWhy; \
    const auto stores = TestSupport::PythonJsonStores(documents, &pythonWhy); \
    if (!stores) { \
        GTEST_SKIP() << "Python's json module is the oracle here: " << pythonWhy.toStdString(); \
    }

using SettingsTest::KeyStands;
using SettingsTest::Pieces;
using SettingsTest::QtText;
using SettingsTest::TemporaryConfig;
using V = Platform::UserDefaultsValue;

namespace {

const QString kLicence = QStringLiteral("License Agreement 2023");

// The store as the application saves it: its keys, set through the store's
// own setters, written by its save; with membersNamed, beside entries named
// as the document's and the entries' members, and a text holding a store's
// lines escaped.
QByteArray ApplicationStore(bool membersNamed = false)
{
    TemporaryConfig config;
    {
        Defaults::NSUserDefaults defaults;
        defaults.SetBooleanValue(kLicence, true);
        defaults.SetBooleanValue(QStringLiteral("License Agreement 2019"), true);
        defaults.SetBooleanValue(QStringLiteral("Favorite_DefaultsSet"), true);
        defaults.SetBooleanValue(QStringLiteral("Subscribe"), false);
        defaults.SetBooleanValue(QStringLiteral("XMLMigration"), true);
        defaults.SetStringValue(QStringLiteral("SymbologySortMethod"), QStringLiteral("Name"));
        defaults.SetStringValue(QStringLiteral("Barcode Vantrel Format"), QStringLiteral("%s-%04d \"final\""));
        defaults.SetStringValue(QStringLiteral("Barcode Vantrel Prefix"), QStringLiteral("C:\\labels\\\tA\nB"));
        defaults.SetStringValue(QStringLiteral("Barcode Vantrel Suffix"),
                                QStringLiteral("Gr\u00FC\u00DFe \U0001F600 }]"));
        defaults.SetStringValue(QStringLiteral("Preferred Camera"), QStringLiteral("USB {HD} Camera, \"rear\""));
        defaults.SetStringValue(QStringLiteral("VersionHistoryLast"), QStringLiteral("3.2.1.0"));
        defaults.SetIntegerValue(QStringLiteral("PreviewUnits"), 2);
        defaults.SetIntegerValue(QStringLiteral("EditorPreviewBackground"), -7);
        defaults.SetUInt64Value(QStringLiteral("Window Serial"), 18446744073709551615ULL);
        defaults.SetDoubleValue(QStringLiteral("Zoom"), 1.25);
        const char* const symbologies[] = {"UPC-A", "EAN-13",  "EAN-8",       "Code 128", "GS1-128", "SSCC-18",
                                           "ISBN",  "QR Code", "Data Matrix", "PDF417",   "Codabar", "ITF-14"};
        int n = 0;
        for (const char* name : symbologies) {
            const QString symbology = QString::fromLatin1(name);
            defaults.SetBooleanValue(QStringLiteral("Favorite_") + symbology, n % 3 == 0);
            defaults.SetDateTimeValue(QStringLiteral("LastAccess_") + symbology,
                                      std::make_shared<Defaults::DateTime>(QDateTime(
                                          QDate(2026, 1 + n % 12, 1 + n), QTime(n, 2 * n, 3, 4 * n), Qt::UTC)));
            BarcodeSettings settings;
            settings.Add(QStringLiteral("Bar Height"), QString::number(12.5 + n));
            settings.Add(QStringLiteral("Text Font"), QStringLiteral("Helvetica"));
            settings.Add(QStringLiteral("Value"), QStringLiteral("0036000%1").arg(n));
            defaults.SetStringValue(symbology + QStringLiteral(" Settings"), QString::fromLatin1(settings.ToBase64()));
            ++n;
        }
        defaults.SetFileValue(QStringLiteral("InitialDirectory"),
                              std::make_shared<Defaults::FolderItem>(QStringLiteral("/home/someone/Labels")));
        defaults.Save();
    }
    // The kinds the writer nests, beside those.
    {
        Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(config.StoreFile()));
        store.SetObject(QStringLiteral("Recent Documents"),
                        V::Array({V::String(QStringLiteral("/tmp/a.eps")), V::File(QStringLiteral("/tmp/b \"c\".eps")),
                                  V::Array({}), V::Data(QByteArray("\x00\xFF{", 3))}));
        store.SetObject(QStringLiteral("Window Frames"),
                        V::Dictionary({{QStringLiteral("key"), V::Boolean(true)},
                                       {QStringLiteral("value"), V::Dictionary({{QStringLiteral("kind"), V()}})},
                                       {QStringLiteral("Guide"), V::Array({V::Integer(10), V::Real(-0.5)})}}));
        store.SetObject(QStringLiteral("Empty"), V());
        if (membersNamed) {
            store.SetObject(QStringLiteral("key"),
                            V::Dictionary({{QStringLiteral("kind"), V::String(QStringLiteral("value"))}}));
            store.SetObject(QStringLiteral("kind"), V::String(QStringLiteral("boolean")));
            store.SetObject(QStringLiteral("value"), V::Array({V::Boolean(false), V::Integer(3)}));
            store.SetObject(QStringLiteral("values"), V::Dictionary({{QStringLiteral("version"), V::Integer(1)}}));
            store.SetObject(QStringLiteral("version"), V::Integer(2));
            store.SetObject(QStringLiteral("Notes"),
                            V::String(QStringLiteral("},\n        \"Y\": {\n            \"kind\": \"boolean\",\n   "
                                                     "         \"value\": false\n        },\n")));
        }
        EXPECT_TRUE(store.Synchronize());
    }
    QFile file(config.StoreFile());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A value of the store from its entry's object as Qt's reader reads it.
std::optional<V> FromQt(const QJsonObject& object)
{
    const QString kind = object.value(QStringLiteral("kind")).toString();
    const QJsonValue value = object.value(QStringLiteral("value"));
    const QString text = value.toString();
    bool ok = true;
    if (kind == QStringLiteral("null")) {
        return V();
    }
    if (kind == QStringLiteral("boolean")) {
        return V::Boolean(value.toBool());
    }
    if (kind == QStringLiteral("integer")) {
        return V::Integer(text.toLongLong(&ok));
    }
    if (kind == QStringLiteral("unsigned")) {
        return V::Unsigned(text.toULongLong(&ok));
    }
    if (kind == QStringLiteral("real")) {
        return V::Real(text.toDouble(&ok));
    }
    if (kind == QStringLiteral("string")) {
        return V::String(text);
    }
    if (kind == QStringLiteral("url")) {
        return V::URL(text);
    }
    if (kind == QStringLiteral("file")) {
        return V::File(text);
    }
    if (kind == QStringLiteral("data")) {
        return V::Data(QByteArray::fromBase64(text.toLatin1()));
    }
    if (kind == QStringLiteral("date")) {
        return V::Date(QDateTime::fromString(text, Qt::ISODateWithMs));
    }
    std::vector<V> elements;
    V::Entries entries;
    for (const QJsonValue& element : value.toArray()) {
        const QJsonObject inner = element.toObject();
        auto read = FromQt(kind == QStringLiteral("array") ? inner : inner.value(QStringLiteral("value")).toObject());
        if (!read) {
            return std::nullopt;
        }
        if (kind == QStringLiteral("array")) {
            elements.push_back(std::move(*read));
        } else {
            entries.emplace_back(inner.value(QStringLiteral("key")).toString(), std::move(*read));
        }
    }
    if (kind == QStringLiteral("array")) {
        return V::Array(std::move(elements));
    }
    if (kind == QStringLiteral("dictionary")) {
        return V::Dictionary(std::move(entries));
    }
    return std::nullopt;
}

// An entry of a store's bytes: its key, where it stands, and its value as
// Qt's reader reads the entry's bytes alone.
struct Span {
    QString key;
    qsizetype start;  // the key's opening quote
    qsizetype keyEnd; // past the key's closing quote
    qsizetype end;    // past the entry's closing brace
    V value;
};

// One damage: the bytes from..to replaced by inserted.
struct Damage {
    qsizetype from;
    qsizetype to;
    QByteArray inserted;
    bool Touches(qsizetype start, qsizetype end) const
    {
        return to > from ? from < end && to > start : start <= from && from < end;
    }
};

// Members among the values that are no entry: named as the document's and
// the entries' members, as one of the store's entries, and otherwise, each
// with a value that is no object.
const char* const kStrayNames[] = {"key", "kind", "value", "values", "format", "version", "Zoom", "x"};
const char* const kStrayValues[] = {
    R"("x")", R"("")", R"("Tessaly user defaults")", "1", "-2.5e3", "true", "false", R"([1, "a"])", "null", "[]"};

// Whether the notice of the reading says that every value is kept: it names
// no value lost and counts none.
bool SaysEveryValueKept(const Platform::UserDefaultsReading& reading)
{
    return reading.dropped.isEmpty() && reading.lostWithoutKey == 0;
}

} // namespace

// Thousands of damaged stores, each kind of damage over the store's saved
// form and over the same store on one line: no entry the damage leaves
// whole is lost, and every entry lost whose key is whole is named (and none
// named is kept, so that the notice's words are true).
TEST(StoreDamage, EveryEntryTheDamageDoesNotTouchIsKeptAndEveryOneLostIsNamed)
{
    const QByteArray saved = ApplicationStore();
    const QJsonDocument parsed = QJsonDocument::fromJson(saved);
    ASSERT_TRUE(parsed.isObject());
    const QJsonObject values = parsed.object().value(QStringLiteral("values")).toObject();
    ASSERT_GE(values.size(), 50);
    ASSERT_TRUE(values.contains(kLicence));
    const QByteArray oneLine = parsed.toJson(QJsonDocument::Compact);

    // Where each entry stands: in the saved form by its lines, on one line
    // by the bytes Qt writes for it.
    const auto spansOf = [&](const QByteArray& bytes, bool lines) {
        std::vector<Span> spans;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            const QByteArray key = QtText(it.key());
            qsizetype start = -1;
            qsizetype end = -1;
            if (lines) {
                start = bytes.indexOf("\n        " + key + ": {\n") + 9;
                end = bytes.indexOf("\n        }", start) + 10;
            } else {
                const QByteArray alone =
                    QJsonDocument(QJsonObject{{it.key(), it.value()}}).toJson(QJsonDocument::Compact);
                start = bytes.indexOf(alone.mid(1, alone.size() - 2));
                end = start + alone.size() - 2;
            }
            EXPECT_TRUE(start > 8 && end > start) << it.key().toStdString();
            // The entry's bytes alone, read by Qt.
            const QJsonDocument entry = QJsonDocument::fromJson('{' + bytes.mid(start, end - start) + '}');
            const auto value = FromQt(entry.object().value(it.key()).toObject());
            EXPECT_TRUE(value.has_value()) << it.key().toStdString();
            spans.push_back({it.key(), start, start + key.size(), end, value.value_or(V())});
        }
        return spans;
    };

    enum class Kind {
        LineRepeated,
        LineDeleted,
        BytesDeleted,
        BytesInserted,
        ByteFlipped,
        Cut,
        HeadCut,
        BracketAdded,
        BracketDeleted,
        BackslashEndingText
    };
    const struct {
        Kind kind;
        const char* what;
    } kinds[] = {
        {Kind::LineRepeated, "a line repeated"},     {Kind::LineDeleted, "a line deleted"},
        {Kind::BytesDeleted, "1-20 bytes deleted"},  {Kind::BytesInserted, "1-3 bytes inserted"},
        {Kind::ByteFlipped, "a byte flipped"},       {Kind::Cut, "a cut"},
        {Kind::HeadCut, "the head cut off"},         {Kind::BracketAdded, "a bracket added"},
        {Kind::BracketDeleted, "a bracket deleted"}, {Kind::BackslashEndingText, "a backslash ending a text"},
    };
    constexpr int casesPerKind = 600;
    std::mt19937 random(20270102);
    const auto below = [&random](qsizetype n) {
        return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(random));
    };
    const QByteArray significant = "{}[],:\"\\ \n0e-";

    // The table: cases, those losing an entry left whole, such entries,
    // entries lost and not named, cases losing the licence left whole.
    std::printf("%-28s %-9s %6s %12s %10s %9s %13s\n", "damage", "form", "cases", "cases losing", "lost", "unnamed",
                "licence lost");
    for (const bool lines : {true, false}) {
        const QByteArray& original = lines ? saved : oneLine;
        const std::vector<Span> spans = spansOf(original, lines);
        const auto pieces = Pieces(original, lines);
        std::vector<qsizetype> brackets;
        std::vector<qsizetype> closingQuotes;
        for (qsizetype i = 0; i < original.size(); ++i) {
            const char c = original[i];
            if (c == '{' || c == '}' || c == '[' || c == ']') {
                brackets.push_back(i);
            }
        }
        for (const auto& piece : pieces) {
            // A text ends a piece's bytes before its comma, colon or line end.
            const QByteArray bytes = original.mid(piece.first, piece.second - piece.first);
            for (qsizetype i = bytes.size() - 1; i > 0; --i) {
                if (bytes[i] == '"' && bytes[i - 1] != '\\') {
                    closingQuotes.push_back(piece.first + i);
                    break;
                }
            }
        }
        for (const auto& k : kinds) {
            int cases = 0;
            int casesLosing = 0; // cases that lose an entry they leave whole
            int lost = 0;        // entries left whole and lost
            int unnamed = 0;     // entries lost, their key whole, and not named
            int licenceLost = 0; // cases that lose the licence left whole
            int namedYetKept = 0;
            int told = 0; // failures described
            for (int turn = 0; turn < casesPerKind; ++turn) {
                Damage damage{0, 0, {}};
                switch (k.kind) {
                case Kind::LineRepeated: {
                    const auto& piece = pieces[std::size_t(below(qsizetype(pieces.size())))];
                    damage = {piece.second, piece.second, original.mid(piece.first, piece.second - piece.first)};
                    break;
                }
                case Kind::LineDeleted: {
                    const auto& piece = pieces[std::size_t(below(qsizetype(pieces.size())))];
                    damage = {piece.first, piece.second, {}};
                    break;
                }
                case Kind::BytesDeleted: {
                    const qsizetype from = below(original.size());
                    damage = {from, std::min(original.size(), from + 1 + below(20)), {}};
                    break;
                }
                case Kind::BytesInserted: {
                    const qsizetype at = below(original.size() + 1);
                    QByteArray bytes;
                    for (qsizetype n = 1 + below(3); n > 0; --n) {
                        bytes += below(2) ? significant[below(significant.size())] : char(below(256));
                    }
                    damage = {at, at, bytes};
                    break;
                }
                case Kind::ByteFlipped: {
                    const qsizetype at = below(original.size());
                    damage = {at, at + 1, QByteArray(1, char(original[at] ^ (1 << below(8))))};
                    break;
                }
                case Kind::Cut: damage = {below(original.size()), original.size(), {}}; break;
                case Kind::HeadCut: {
                    // Up to the first entry's opening quote, that quote the file's first byte at most.
                    qsizetype first = original.size();
                    for (const Span& span : spans) first = std::min(first, span.start);
                    damage = {0, 1 + below(first), {}};
                    break;
                }
                case Kind::BracketAdded: {
                    const qsizetype at = below(original.size() + 1);
                    damage = {at, at, QByteArray(1, "{}[]"[below(4)])};
                    break;
                }
                case Kind::BracketDeleted: {
                    const qsizetype at = brackets[std::size_t(below(qsizetype(brackets.size())))];
                    damage = {at, at + 1, {}};
                    break;
                }
                case Kind::BackslashEndingText: {
                    const qsizetype at = closingQuotes[std::size_t(below(qsizetype(closingQuotes.size())))];
                    damage = {at, at, "\\"};
                    break;
                }
                }
                const QByteArray content = original.left(damage.from) + damage.inserted + original.mid(damage.to);
                if (content == original) {
                    continue;
                }
                ++cases;
                const auto reading = Platform::UserDefaultsFromJsonKeeping(content);
                const auto describe = [&](const Span& span, const char* how) {
                    if (++told <= 10) {
                        ADD_FAILURE() << k.what << (lines ? " in the saved form" : " on one line") << " at byte "
                                      << damage.from << ": \"" << span.key.toStdString() << "\" " << how
                                      << "; the damaged bytes there: "
                                      << content.mid(std::max<qsizetype>(0, damage.from - 40), 80).toStdString()
                                      << "\nfaults: "
                                      << (reading ? reading->faults.join(u'|').toStdString() : "not read");
                    }
                };
                bool losing = false;
                for (const Span& span : spans) {
                    const V* kept = nullptr;
                    if (reading) {
                        const auto it = reading->values.constFind(span.key);
                        kept = it != reading->values.cend() ? &*it : nullptr;
                    }
                    const bool named = reading && reading->dropped.contains(span.key);
                    namedYetKept += kept && named ? 1 : 0;
                    if (!damage.Touches(span.start, span.end) && (!kept || !(*kept == span.value))) {
                        ++lost;
                        losing = true;
                        licenceLost += span.key == kLicence ? 1 : 0;
                        describe(span, "lost though left whole");
                    }
                    if (!kept && !named && !damage.Touches(span.start, span.keyEnd)) {
                        ++unnamed;
                        describe(span, "lost and not named");
                    }
                }
                casesLosing += losing ? 1 : 0;
            }
            std::printf("%-28s %-9s %6d %12d %10d %9d %13d\n", k.what, lines ? "saved" : "one line", cases, casesLosing,
                        lost, unnamed, licenceLost);
            EXPECT_EQ(namedYetKept, 0) << k.what;
            EXPECT_EQ(lost, 0) << k.what;
            EXPECT_EQ(unnamed, 0) << k.what;
        }
    }
}

namespace {

// How a store document is laid out: as the writer writes it, on one line as
// Qt writes it compact, with CR LF line ends, indented by tabs, or in lines
// without indentation (as Python's writer does at indent=0).
enum class Layout { Saved, OneLine, Crlf, Tabs, Unindented };
constexpr int kLayouts = int(Layout::Unindented) + 1;

// A store document written again from Qt's reading of it, in a layout, its
// objects' members in their order or in the other, and where each entry of
// its values stands.
class Rewriter {
public:
    // With entriesInOrder, the document's members and its entries stay in
    // their order, the members of each entry's object and below reversed.
    Rewriter(Layout layout, bool reversed, bool entriesInOrder = false)
        : mLayout(layout), mReversed(reversed), mEntriesInOrder(entriesInOrder)
    {
    }
    QByteArray Document(const QJsonObject& document, std::vector<Span>& spans)
    {
        mOut.clear();
        mSpans = &spans;
        Value(document, 0, false);
        if (mLayout != Layout::OneLine) {
            Break(-1);
        }
        return mOut;
    }

private:
    void Break(int level)
    {
        if (mLayout == Layout::OneLine) {
            return;
        }
        mOut += mLayout == Layout::Crlf ? "\r\n" : "\n";
        if (mLayout != Layout::Unindented) {
            mOut += mLayout == Layout::Tabs ? QByteArray(std::max(level, 0), '\t')
                                            : QByteArray(4 * std::max(level, 0), ' ');
        }
    }
    void Value(const QJsonValue& value, int level, bool entries)
    {
        if (value.isObject() || value.isArray()) {
            const bool object = value.isObject();
            const QJsonObject members = value.toObject();
            const QJsonArray elements = value.toArray();
            QStringList keys = members.keys();
            if (mReversed && !(mEntriesInOrder && level < 2)) {
                std::reverse(keys.begin(), keys.end());
            }
            const qsizetype count = object ? keys.size() : elements.size();
            mOut += object ? '{' : '[';
            for (qsizetype i = 0; i < count; ++i) {
                Break(level + 1);
                const qsizetype start = mOut.size();
                if (object) {
                    mOut += QtText(keys[i]);
                }
                const qsizetype keyEnd = mOut.size();
                if (object) {
                    mOut += mLayout == Layout::OneLine ? ":" : ": ";
                }
                const QJsonValue member = object ? members.value(keys[i]) : elements[i];
                Value(member, level + 1, object && level == 0 && keys[i] == QStringLiteral("values"));
                if (entries) {
                    mSpans->push_back({keys[i], start, keyEnd, mOut.size(), V()});
                }
                if (i + 1 < count) {
                    mOut += ',';
                }
            }
            if (count > 0 || mLayout != Layout::OneLine) {
                Break(level);
            }
            mOut += object ? '}' : ']';
        } else if (value.isString()) {
            mOut += QtText(value.toString());
        } else if (value.isBool()) {
            mOut += value.toBool() ? "true" : "false";
        } else {
            mOut += QByteArray::number(value.toInteger());
        }
    }

    const Layout mLayout;
    const bool mReversed;
    const bool mEntriesInOrder;
    QByteArray mOut;
    std::vector<Span>* mSpans = nullptr;
};

// One edit of a damage: the bytes from..to replaced by inserted.
struct Edit {
    qsizetype from;
    qsizetype to;
    QByteArray inserted;
};

// A damage of one or two edits, in the order of the bytes they stand at.
struct Damages {
    std::vector<Edit> edits;
    bool Touches(qsizetype start, qsizetype end) const
    {
        return std::any_of(edits.cbegin(), edits.cend(), [&](const Edit& e) {
            return Damage{e.from, e.to, e.inserted}.Touches(start, end);
        });
    }
    QByteArray Applied(const QByteArray& original) const
    {
        QByteArray content = original;
        for (auto it = edits.crbegin(); it != edits.crend(); ++it) {
            content.replace(it->from, it->to - it->from, it->inserted);
        }
        return content;
    }
    // Where the original byte at stands in the damaged content; -1 where an
    // edit removed it.
    qsizetype Moved(qsizetype at) const
    {
        qsizetype shift = 0;
        for (const Edit& e : edits) {
            if (at >= e.from && at < e.to) {
                return -1;
            }
            if (at >= e.to) {
                shift += e.inserted.size() - (e.to - e.from);
            }
        }
        return at + shift;
    }
    // Whether the damaged bytes from..to touch bytes an edit put there or
    // the place of bytes it removed.
    bool Near(qsizetype from, qsizetype to) const
    {
        qsizetype shift = 0;
        for (const Edit& e : edits) {
            const qsizetype at = e.from + shift;
            if (from <= at + e.inserted.size() && to >= at) {
                return true;
            }
            shift += e.inserted.size() - (e.to - e.from);
        }
        return false;
    }
};

} // namespace

// Every kind of damage over the application's store and one whose entries
// are named as the document's members, over each layout, with the members
// of each object in the writer's order and in the other: no entry the
// damage leaves whole is lost or given another value, every entry lost
// whose key is whole is named, none named is kept, and every key read or
// named is one the store holds or the damaged key of an entry the damage
// touched; where two edits leave a store JSON whole (Python's json the
// judge), each member of its values is kept as it stands or named, and
// nothing else is read.
TEST(StoreDamage, EveryKindOfDamageOverEveryLayoutAndMemberOrderKeepsTheEntriesItLeavesWhole)
{
    enum class Kind {
        LineRepeated,
        LineDeleted,
        LineMoved,
        LineAdded,
        KeyLineCopied,
        BytesDeleted,
        BytesInserted,
        ByteFlipped,
        Cut,
        HeadCut,
        BracketAdded,
        BracketDeleted,
        BackslashEndingText,
        KeyQuoteDeleted,
        StrayMember,
        TwoFaults
    };
    const char* const kindNames[] = {"a line repeated",
                                     "a line deleted",
                                     "a line moved",
                                     "a line added",
                                     "a key line copied",
                                     "1-20 bytes deleted",
                                     "1-3 bytes inserted",
                                     "a byte flipped",
                                     "a cut",
                                     "the head cut off",
                                     "a bracket added",
                                     "a bracket deleted",
                                     "a backslash ending a text",
                                     "a key's quote deleted",
                                     "a stray member",
                                     "two faults at once"};
    constexpr int kinds = int(Kind::TwoFaults) + 1;
    const char* const layoutNames[] = {"saved", "one line", "CRLF", "tabs", "unindented"};
    constexpr int casesPerRow = 90;
    std::mt19937 random(20270103);
    const auto below = [&random](qsizetype n) {
        return qsizetype(std::uniform_int_distribution<qsizetype>(0, std::max<qsizetype>(n, 1) - 1)(random));
    };
    const QByteArray significant = "{}[],:\"\\ \n0e-";

    // The table's cells: kind x layout, over the stores and the orders.
    struct Cell {
        int cases = 0;
        int lost = 0;        // entries left whole and lost, or read with another value
        int unnamed = 0;     // entries lost, their key whole, and not named
        int licenceLost = 0; // cases losing the licence left whole
        int phantoms = 0;    // keys read that no entry of the damaged bytes has
        int misnamed = 0;    // names in the notice that are no entry's, or an entry's kept
        int untrue = 0;      // cases whose notice says every value is kept, losing an entry
        int keyLeft = 0;     // of those, cases whose lost key still stands in the bytes
        int whole = 0;       // cases that leave JSON whole, read as the file stands
    };
    std::vector<Cell> table(std::size_t(4 * kinds * kLayouts));
    int told = 0;
    int readOtherwise = 0; // stores left whole not read as they stand
    QString withoutPython; // why Python's json cannot judge those
    // The cases shared among children run side by side, each judging every
    // parts-th case: the parent runs none itself and adds their tables up.
    const int part = TestSupport::ThisChildPart().part;
    const int parts = SettingsTest::ChildParts();
    std::size_t index = 0;
    if (part < 0) {
        const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/cells-XXXXXX"));
        ASSERT_TRUE(folder.isValid());
        SettingsTest::RunInParts(parts, folder.path());
        for (int p = 0; p < parts; ++p) {
            QFile file(folder.path() + QStringLiteral("/cells-%1").arg(p));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "child " << p << " told nothing";
            const QList<QByteArray> lines = file.readAll().split('\n');
            ASSERT_GE(lines.size(), qsizetype(table.size()) + 2);
            for (std::size_t i = 0; i < table.size(); ++i) {
                const QList<QByteArray> f = lines[qsizetype(i)].split(' ');
                ASSERT_EQ(f.size(), 9);
                Cell& cell = table[i];
                int* const fields[] = {&cell.cases,    &cell.lost,   &cell.unnamed, &cell.licenceLost, &cell.phantoms,
                                       &cell.misnamed, &cell.untrue, &cell.keyLeft, &cell.whole};
                for (int k = 0; k < 9; ++k) {
                    *fields[k] += f[k].toInt();
                }
            }
            readOtherwise += lines[qsizetype(table.size())].toInt();
            if (!lines[qsizetype(table.size()) + 1].isEmpty()) {
                withoutPython = QString::fromUtf8(lines[qsizetype(table.size()) + 1]);
            }
        }
    }

    // The layouts without indentation after the others, each case of those
    // as it was.
    for (const bool unindented : part < 0 ? std::vector<bool>{} : std::vector<bool>{false, true}) {
        for (const bool membersNamed : {false, true}) {
            const QByteArray saved = ApplicationStore(membersNamed);
            const QJsonDocument parsed = QJsonDocument::fromJson(saved);
            ASSERT_TRUE(parsed.isObject());
            QSet<QString> originalKeys;
            for (const QString& key : parsed.object().value(QStringLiteral("values")).toObject().keys()) {
                originalKeys.insert(key);
            }
            ASSERT_TRUE(originalKeys.contains(kLicence));
            for (const bool reversed : {false, true}) {
                for (int layout = unindented ? int(Layout::Unindented) : 0;
                     layout < (unindented ? kLayouts : int(Layout::Unindented)); ++layout) {
                    std::vector<Span> spans;
                    const QByteArray original = Rewriter(Layout(layout), reversed).Document(parsed.object(), spans);
                    if (!reversed && Layout(layout) == Layout::Saved) {
                        ASSERT_EQ(original, saved) << "the rewriter writes the writer's layout";
                    }
                    if (!reversed && Layout(layout) == Layout::OneLine) {
                        ASSERT_EQ(original, parsed.toJson(QJsonDocument::Compact));
                    }
                    ASSERT_EQ(qsizetype(spans.size()), originalKeys.size());
                    for (Span& span : spans) {
                        // The entry's bytes alone, read by Qt.
                        const QJsonDocument entry =
                            QJsonDocument::fromJson('{' + original.mid(span.start, span.end - span.start) + '}');
                        const auto value = FromQt(entry.object().value(span.key).toObject());
                        ASSERT_TRUE(value.has_value()) << span.key.toStdString();
                        span.value = *value;
                    }
                    const auto pieces = Pieces(original, Layout(layout) != Layout::OneLine);
                    std::vector<std::pair<qsizetype, qsizetype>> headPieces;
                    std::vector<std::pair<qsizetype, qsizetype>> keyPieces;
                    for (const auto& piece : pieces) {
                        bool inEntry = false;
                        for (const Span& span : spans) {
                            inEntry = inEntry || (piece.first < span.end && piece.second > span.start);
                            if (span.start >= piece.first && span.start < piece.second) {
                                keyPieces.push_back(piece);
                            }
                        }
                        if (!inEntry) {
                            headPieces.push_back(piece);
                        }
                    }
                    std::vector<qsizetype> brackets;
                    std::vector<qsizetype> closingQuotes;
                    for (qsizetype i = 0; i < original.size(); ++i) {
                        if (QByteArrayView("{}[]").contains(original[i])) {
                            brackets.push_back(i);
                        }
                    }
                    for (const auto& piece : pieces) {
                        for (qsizetype i = piece.second - 1; i > piece.first; --i) {
                            if (original[i] == '"' && original[i - 1] != '\\') {
                                closingQuotes.push_back(i);
                                break;
                            }
                        }
                    }
                    qsizetype firstEntry = original.size();
                    for (const Span& span : spans) {
                        firstEntry = std::min(firstEntry, span.start);
                    }
                    const auto pick = [&](const std::vector<std::pair<qsizetype, qsizetype>>& from) {
                        return from[std::size_t(below(qsizetype(from.size())))];
                    };
                    // A line, from the head's lines a third of the time.
                    const auto line = [&] { return below(3) == 0 ? pick(headPieces) : pick(pieces); };
                    const auto boundary = [&] { return below(2) ? pick(pieces).first : pick(pieces).second; };
                    const std::function<std::vector<Edit>(Kind)> edits = [&](Kind kind) -> std::vector<Edit> {
                        switch (kind) {
                        case Kind::LineRepeated: {
                            const auto piece = pick(pieces);
                            return {
                                {piece.second, piece.second, original.mid(piece.first, piece.second - piece.first)}};
                        }
                        case Kind::LineDeleted: {
                            const auto piece = line();
                            return {{piece.first, piece.second, {}}};
                        }
                        case Kind::LineMoved:
                        case Kind::LineAdded:
                        case Kind::KeyLineCopied: {
                            const auto piece = kind == Kind::KeyLineCopied ? pick(keyPieces) : line();
                            const QByteArray bytes = original.mid(piece.first, piece.second - piece.first);
                            qsizetype at = boundary();
                            while (kind == Kind::LineMoved && at >= piece.first && at <= piece.second) {
                                at = boundary();
                            }
                            std::vector<Edit> result{{at, at, bytes}};
                            if (kind == Kind::LineMoved) {
                                result.push_back({piece.first, piece.second, {}});
                            }
                            return result;
                        }
                        case Kind::BytesDeleted: {
                            const qsizetype from = below(original.size());
                            return {{from, std::min(original.size(), from + 1 + below(20)), {}}};
                        }
                        case Kind::BytesInserted: {
                            const qsizetype at = below(original.size() + 1);
                            QByteArray bytes;
                            for (qsizetype n = 1 + below(3); n > 0; --n) {
                                bytes += below(2) ? significant[below(significant.size())] : char(below(256));
                            }
                            return {{at, at, bytes}};
                        }
                        case Kind::ByteFlipped: {
                            const qsizetype at = below(original.size());
                            return {{at, at + 1, QByteArray(1, char(original[at] ^ (1 << below(8))))}};
                        }
                        case Kind::Cut: return {{below(original.size()), original.size(), {}}};
                        case Kind::HeadCut: return {{0, 1 + below(firstEntry), {}}};
                        case Kind::BracketAdded: {
                            const qsizetype at = below(original.size() + 1);
                            return {{at, at, QByteArray(1, "{}[]"[below(4)])}};
                        }
                        case Kind::BracketDeleted: {
                            const qsizetype at = brackets[std::size_t(below(qsizetype(brackets.size())))];
                            return {{at, at + 1, {}}};
                        }
                        case Kind::BackslashEndingText: {
                            const qsizetype at = closingQuotes[std::size_t(below(qsizetype(closingQuotes.size())))];
                            return {{at, at, "\\"}};
                        }
                        case Kind::KeyQuoteDeleted: {
                            const Span& span = spans[std::size_t(below(qsizetype(spans.size())))];
                            const qsizetype at = below(2) ? span.start : span.keyEnd - 1;
                            return {{at, at + 1, {}}};
                        }
                        case Kind::StrayMember: {
                            // A name and a value, one of the store's keys a third of the time.
                            const QByteArray name =
                                below(3) == 0
                                    ? QtText(spans[std::size_t(below(qsizetype(spans.size())))].key)
                                    : '"' + QByteArray(kStrayNames[below(qsizetype(std::size(kStrayNames)))]) + '"';
                            const QByteArray value = kStrayValues[below(qsizetype(std::size(kStrayValues)))];
                            const QByteArray colon = Layout(layout) == Layout::OneLine ? ":" : ": ";
                            const qsizetype at = boundary();
                            return {{at, at, name + colon + value + ','}};
                        }
                        case Kind::TwoFaults: {
                            for (;;) {
                                auto first = edits(Kind(below(kinds - 1)));
                                auto second = edits(Kind(below(kinds - 1)));
                                first.insert(first.end(), second.begin(), second.end());
                                std::sort(first.begin(), first.end(), [](const Edit& a, const Edit& b) {
                                    return a.from != b.from ? a.from < b.from : a.to < b.to;
                                });
                                bool apart = true;
                                for (std::size_t i = 1; i < first.size(); ++i) {
                                    apart = apart && first[i].from >= first[i - 1].to &&
                                            (first[i].from > first[i - 1].from || first[i - 1].to > first[i - 1].from);
                                }
                                if (apart) {
                                    return first;
                                }
                            }
                        }
                        }
                        return {};
                    };
                    // The damages of two edits that leave JSON whole, as
                    // Python reads them: made first from the same state.
                    const std::mt19937 state = random;
                    // (This child's share of them alone.)
                    std::vector<QByteArray> candidates;
                    std::size_t candidateIndex = index;
                    for (int kind = 0; kind < kinds; ++kind) {
                        for (int turn = 0; turn < casesPerRow; ++turn) {
                            Damages damage{edits(Kind(kind))};
                            std::sort(damage.edits.begin(), damage.edits.end(),
                                      [](const Edit& a, const Edit& b) { return a.from < b.from; });
                            const QByteArray content = damage.Applied(original);
                            if (content == original || candidateIndex++ % std::size_t(parts) != std::size_t(part)) {
                                continue;
                            }
                            if ((Kind(kind) == Kind::LineMoved || Kind(kind) == Kind::TwoFaults) &&
                                QJsonDocument::fromJson(content).isObject()) {
                                candidates.push_back(content);
                            }
                        }
                    }
                    random = state;
                    // (Without Python, those are left unjudged and the others judged.)
                    const auto read = TestSupport::PythonJsonStores(candidates, &withoutPython);
                    QHash<QByteArray, std::optional<TestSupport::PythonJsonStore>> whole;
                    for (std::size_t i = 0; i < candidates.size(); ++i) {
                        if (!read || (*read)[i]) {
                            whole.insert(candidates[i], read ? (*read)[i] : std::nullopt);
                        }
                    }
                    for (int kind = 0; kind < kinds; ++kind) {
                        Cell& cell =
                            table[std::size_t(((membersNamed ? 2 : 0) + (reversed ? 1 : 0)) * kinds * kLayouts +
                                              kind * kLayouts + layout)];
                        for (int turn = 0; turn < casesPerRow; ++turn) {
                            Damages damage{edits(Kind(kind))};
                            std::sort(damage.edits.begin(), damage.edits.end(),
                                      [](const Edit& a, const Edit& b) { return a.from < b.from; });
                            const QByteArray content = damage.Applied(original);
                            if (content == original || index++ % std::size_t(parts) != std::size_t(part)) {
                                continue;
                            }
                            ++cell.cases;
                            const auto reading = Platform::UserDefaultsFromJsonKeeping(content);
                            // Two edits that leave JSON whole (a key line moved
                            // past entries) leave a store read as it stands:
                            // each member of its values, as Python reads it,
                            // kept as it stands or named, and nothing kept but
                            // those and the members of its head.
                            if (const auto found = whole.constFind(content); found != whole.cend()) {
                                ++cell.whole;
                                if (!*found) {
                                    continue;
                                }
                                const auto& file = *found;
                                QStringList faults;
                                QSet<QString> members;
                                // (But for the format's line moved among the
                                // values, which is written again in its place.)
                                const bool formatMoved =
                                    !QJsonDocument::fromJson(content).object().contains(QStringLiteral("format"));
                                for (const auto& [key, written] : file->values) {
                                    members.insert(key);
                                    if (formatMoved && key == QStringLiteral("format") &&
                                        written == "\"Tessaly user defaults\"") {
                                        continue;
                                    }
                                    const auto kept =
                                        reading ? reading->values.constFind(key) : QMap<QString, V>::const_iterator();
                                    if (!reading || kept == reading->values.cend()) {
                                        if (!reading || !reading->dropped.contains(key)) {
                                            faults << key + QStringLiteral(" neither kept nor named");
                                        }
                                        continue;
                                    }
                                    // As it stands, or as the member of its name
                                    // in the head stands (an entry out of its place).
                                    const QJsonValue read =
                                        QJsonDocument::fromJson(Platform::UserDefaultsToJson({{key, *kept}}))
                                            .object()
                                            .value(QStringLiteral("values"))[key];
                                    const auto stands = [&](const QByteArray& bytes) {
                                        return read == QJsonDocument::fromJson("[" + bytes + "]").array().at(0);
                                    };
                                    if (!stands(written) &&
                                        std::none_of(file->head.cbegin(), file->head.cend(), [&](const auto& member) {
                                            return member.first == key && stands(member.second);
                                        })) {
                                        faults << key + QStringLiteral(" kept other than it stands");
                                    }
                                }
                                for (const auto& member : file->head) {
                                    members.insert(member.first);
                                }
                                for (const QString& key : reading ? reading->values.keys() : QStringList()) {
                                    if (!members.contains(key)) {
                                        faults << key + QStringLiteral(" kept, no member of the file");
                                    }
                                }
                                if (!faults.isEmpty() && ++readOtherwise <= 5) {
                                    ADD_FAILURE()
                                        << kindNames[kind] << ": " << faults.join(u'|').toStdString()
                                        << "; faults: " << (reading ? reading->faults.join(u'|').toStdString() : "")
                                        << " in\n"
                                        << content.toStdString();
                                }
                                continue;
                            }
                            const auto describe = [&](const QString& key, const char* how) {
                                if (++told <= 12) {
                                    const qsizetype at = damage.edits.front().from;
                                    ADD_FAILURE()
                                        << kindNames[kind] << " in the " << layoutNames[layout] << " layout"
                                        << (membersNamed ? " of the store with members' names" : "")
                                        << (reversed ? ", members reversed" : "") << ", at byte " << at << ": \""
                                        << key.toStdString() << "\" " << how << "; the damaged bytes there: "
                                        << content.mid(std::max<qsizetype>(0, at - 60), 140).toStdString()
                                        << "\nfaults: "
                                        << (reading ? reading->faults.join(u'|').toStdString() : "not read");
                                }
                            };
                            // Whether a key read or named stands in the damaged
                            // bytes where an entry's key began, or where the damage
                            // put its opening quote.
                            // A key read or named that no entry has is the key of
                            // an entry the damage touched, its bytes as they stand:
                            // its opening quote where an entry's was, or its bytes
                            // at the damage and in no entry the damage left whole
                            // (a name may be the bytes of a key that does not read).
                            const auto damagedKey = [&](const QString& key, bool closed) {
                                for (const QByteArray& bytes :
                                     {closed ? QtText(key) : QtText(key).chopped(1), '"' + key.toUtf8(),
                                      closed ? QByteArray() : key.toUtf8()}) {
                                    if (bytes.isEmpty()) {
                                        continue;
                                    }
                                    for (qsizetype at = content.indexOf(bytes); at >= 0;
                                         at = content.indexOf(bytes, at + 1)) {
                                        const auto at_ = [&](const Span& s) { return damage.Moved(s.start) == at; };
                                        const auto inWhole = [&](const Span& s) {
                                            return !damage.Touches(s.start, s.end) && damage.Moved(s.start) < at &&
                                                   at < damage.Moved(s.end);
                                        };
                                        qsizetype from = at;
                                        while (from > 0 && QByteArrayView(" \t\r\n").contains(content[from - 1])) {
                                            --from;
                                        }
                                        if (std::any_of(spans.cbegin(), spans.cend(), at_) ||
                                            (damage.Near(from, at + bytes.size()) &&
                                             std::none_of(spans.cbegin(), spans.cend(), inWhole))) {
                                            return true;
                                        }
                                    }
                                }
                                return false;
                            };
                            // An entry read under a key its damaged key line gives
                            // it keeps its value.
                            const auto renamed = [&](const Span& span) {
                                if (!reading || !damage.Touches(span.start, span.keyEnd)) {
                                    return false;
                                }
                                for (auto it = reading->values.cbegin(); it != reading->values.cend(); ++it) {
                                    if (!originalKeys.contains(it.key()) && *it == span.value) {
                                        return true;
                                    }
                                }
                                return false;
                            };
                            QStringList headMembers = QJsonDocument::fromJson(content).object().keys();
                            bool licence = false;
                            bool losing = false;
                            bool keyLeft = false;
                            for (const Span& span : spans) {
                                const V* kept = nullptr;
                                if (reading) {
                                    const auto it = reading->values.constFind(span.key);
                                    kept = it != reading->values.cend() ? &*it : nullptr;
                                }
                                // Lost where the bytes still hold its key line or its members.
                                qsizetype members = original.indexOf('{', span.keyEnd) + 1;
                                while (QByteArrayView(" \t\r\n").contains(original[members])) {
                                    ++members;
                                }
                                const bool keyStands = KeyStands(content, span.key);
                                if (!kept && !renamed(span) && (keyStands || !damage.Touches(members, span.end))) {
                                    losing = true;
                                    keyLeft = keyLeft || keyStands;
                                }
                                const bool named = reading && reading->dropped.contains(span.key);
                                // But for a member of that name in the head of a
                                // document JSON whole, which is not written again.
                                if (kept && named && !headMembers.contains(span.key)) {
                                    ++cell.misnamed;
                                    describe(span.key, "named though kept");
                                }
                                if (!damage.Touches(span.start, span.end) && (!kept || !(*kept == span.value))) {
                                    ++cell.lost;
                                    licence = licence || span.key == kLicence;
                                    describe(span.key, "lost though left whole");
                                }
                                if (!kept && !named && !damage.Touches(span.start, span.keyEnd)) {
                                    ++cell.unnamed;
                                    describe(span.key, "lost and not named");
                                }
                            }
                            cell.licenceLost += licence ? 1 : 0;
                            if (!reading) {
                                continue;
                            }
                            if (SaysEveryValueKept(*reading) && losing) {
                                ++cell.untrue;
                                cell.keyLeft += keyLeft ? 1 : 0;
                                if (Kind(kind) != Kind::LineMoved && Kind(kind) != Kind::TwoFaults) {
                                    describe(QString(), "the notice says every value is kept, losing an entry");
                                }
                            }
                            for (auto it = reading->values.cbegin(); it != reading->values.cend(); ++it) {
                                if (!originalKeys.contains(it.key()) && !damagedKey(it.key(), true)) {
                                    ++cell.phantoms;
                                    describe(it.key(), "read though no entry has it");
                                }
                            }
                            for (qsizetype i = reading->droppedNotUtf8; i < reading->dropped.size(); ++i) {
                                const QString& name = reading->dropped[i];
                                if (!originalKeys.contains(name) && !damagedKey(name, false)) {
                                    ++cell.misnamed;
                                    describe(name, "named though no entry has it");
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    if (part >= 0) {
        QByteArray cells;
        for (const Cell& cell : table) {
            for (const int n : {cell.cases, cell.lost, cell.unnamed, cell.licenceLost, cell.phantoms, cell.misnamed,
                                cell.untrue, cell.keyLeft, cell.whole}) {
                cells += QByteArray::number(n) + ' ';
            }
            cells.chop(1);
            cells += '\n';
        }
        cells += QByteArray::number(readOtherwise) + '\n' + withoutPython.toUtf8() + '\n';
        QFile file(TestSupport::ThisChildPart().folder + QStringLiteral("/cells-%1").arg(part));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(cells), cells.size());
        return;
    }
    // Kind x layout, then each store's shape, over the others.
    const char* const shapeNames[] = {"the application's store", "  its members reversed", "members' names",
                                      "  their members reversed"};
    const auto print = [](const char* what, const char* layout, const Cell& cell) {
        std::printf("%-26s %-10s %6d %6d %8d %8d %9d %9d %7d %8d %6d\n", what, layout, cell.cases, cell.lost,
                    cell.unnamed, cell.licenceLost, cell.phantoms, cell.misnamed, cell.untrue, cell.keyLeft,
                    cell.whole);
    };
    const auto add = [](Cell& to, const Cell& cell) {
        to.cases += cell.cases;
        to.lost += cell.lost;
        to.unnamed += cell.unnamed;
        to.licenceLost += cell.licenceLost;
        to.phantoms += cell.phantoms;
        to.misnamed += cell.misnamed;
        to.untrue += cell.untrue;
        to.keyLeft += cell.keyLeft;
        to.whole += cell.whole;
    };
    std::printf("%-26s %-10s %6s %6s %8s %8s %9s %9s %7s %8s %6s\n", "damage", "layout", "cases", "lost", "unnamed",
                "licence", "phantoms", "misnamed", "untrue", "key left", "whole");
    Cell total;
    for (int kind = 0; kind < kinds; ++kind) {
        for (int layout = 0; layout < kLayouts; ++layout) {
            Cell cell;
            for (int shape = 0; shape < 4; ++shape) {
                add(cell, table[std::size_t((shape * kinds + kind) * kLayouts + layout)]);
            }
            print(kindNames[kind], layoutNames[layout], cell);
            add(total, cell);
        }
    }
    for (int shape = 0; shape < 4; ++shape) {
        Cell cell;
        for (int i = 0; i < kinds * kLayouts; ++i) {
            add(cell, table[std::size_t(shape * kinds * kLayouts + i)]);
        }
        print(shapeNames[shape], "every", cell);
    }
    print("every kind", "every", total);
    EXPECT_EQ(total.lost, 0);
    EXPECT_EQ(total.unnamed, 0);
    EXPECT_EQ(total.licenceLost, 0);
    EXPECT_EQ(total.phantoms, 0);
    EXPECT_EQ(total.misnamed, 0);
    // The notice true to what was kept after every damage of one edit (those
    // of two at once, a line moved among them, are counted in the table).
    int untrueOfOneEdit = 0;
    for (int kind = 0; kind < kinds; ++kind) {
        for (int i = 0; i < 4 * kLayouts && Kind(kind) != Kind::LineMoved && Kind(kind) != Kind::TwoFaults; ++i) {
            untrueOfOneEdit += table[std::size_t((i / kLayouts * kinds + kind) * kLayouts + i % kLayouts)].untrue;
        }
    }
    EXPECT_EQ(untrueOfOneEdit, 0);
    EXPECT_EQ(readOtherwise, 0);
    if (!withoutPython.isEmpty()) {
        GTEST_SKIP() << "the stores left whole unjudged; Python's json module is the oracle for them: "
                     << withoutPython.toStdString();
    }
}

// A member that is no entry, of each name and with each value, at every
// place among the values of the application's store and of the one whose
// entries are named as the members: in the saved layout on a line of its
// own, before the next entry's key on its line, after the previous entry's
// end on its line, and on one line. No entry is lost or read with another
// value, none is read that the store does not hold, and the notice (which
// says every value is kept where the reading names none lost) is true.
TEST(StoreDamage, AStrayMemberOfAnyNameAmongTheValuesCostsNoEntry)
{
    const char* const placeNames[] = {"own line", "next entry's line", "previous entry's line", "one line"};
    struct Cell {
        int cases = 0;
        int lost = 0;        // entries lost or read with another value
        int unnamed = 0;     // entries lost and not named
        int licenceLost = 0; // cases losing the licence
        int phantoms = 0;    // keys read that the store does not hold
        int everyValue = 0;  // cases whose notice says every value is kept
        int untrue = 0;      // of those, cases that lose an entry
    };
    const std::size_t names = std::size(kStrayNames);
    std::vector<Cell> table(names * 4);
    int told = 0;
    for (const bool membersNamed : {false, true}) {
        const QByteArray saved = ApplicationStore(membersNamed);
        const QJsonDocument parsed = QJsonDocument::fromJson(saved);
        ASSERT_TRUE(parsed.isObject());
        for (const bool lines : {true, false}) {
            std::vector<Span> spans;
            const QByteArray original =
                Rewriter(lines ? Layout::Saved : Layout::OneLine, false).Document(parsed.object(), spans);
            ASSERT_EQ(original, lines ? saved : parsed.toJson(QJsonDocument::Compact));
            QSet<QString> keys;
            for (Span& span : spans) {
                const QJsonDocument entry =
                    QJsonDocument::fromJson('{' + original.mid(span.start, span.end - span.start) + '}');
                const auto value = FromQt(entry.object().value(span.key).toObject());
                ASSERT_TRUE(value.has_value()) << span.key.toStdString();
                span.value = *value;
                keys.insert(span.key);
            }
            const QByteArray indent = "\n        ";
            for (std::size_t place = 0; place <= spans.size(); ++place) {
                const bool last = place == spans.size();
                for (int variant = lines ? 0 : 3; variant < (lines ? 3 : 4); ++variant) {
                    if (last && variant == 2) {
                        continue; // after the last entry's end, as on the next entry's line
                    }
                    for (std::size_t n = 0; n < names; ++n) {
                        for (const char* value : kStrayValues) {
                            const QByteArray member =
                                '"' + QByteArray(kStrayNames[n]) + '"' + (lines ? ": " : ":") + value;
                            QByteArray content = original;
                            if (last) {
                                content.insert(spans.back().end, (variant == 0 ? ',' + indent
                                                                  : lines      ? QByteArray(", ")
                                                                               : QByteArray(",")) +
                                                                     member);
                            } else if (variant == 2) {
                                const qsizetype at = spans[place].start - indent.size();
                                ASSERT_EQ(original.mid(at, indent.size()), indent);
                                content.insert(at, ' ' + member + ',');
                            } else {
                                content.insert(spans[place].start, member + (variant == 0 ? ',' + indent
                                                                             : lines      ? QByteArray(", ")
                                                                                          : QByteArray(",")));
                            }
                            Cell& cell = table[n * 4 + std::size_t(variant)];
                            ++cell.cases;
                            const auto reading = Platform::UserDefaultsFromJsonKeeping(content);
                            ASSERT_TRUE(reading.has_value());
                            const auto describe = [&](const QString& key, const char* how) {
                                if (++told <= 12) {
                                    const qsizetype at = last ? spans.back().end : spans[place].start;
                                    ADD_FAILURE() << member.toStdString() << " on the " << placeNames[variant]
                                                  << (membersNamed ? " of the store with members' names" : "") << ": \""
                                                  << key.toStdString() << "\" " << how << "; the bytes: "
                                                  << content.mid(std::max<qsizetype>(0, at - 60), 160).toStdString()
                                                  << "\nfaults: " << reading->faults.join(u'|').toStdString();
                                }
                            };
                            int lost = 0;
                            bool licence = false;
                            for (const Span& span : spans) {
                                const auto it = reading->values.constFind(span.key);
                                if (it != reading->values.cend() && *it == span.value) {
                                    continue;
                                }
                                ++lost;
                                licence = licence || span.key == kLicence;
                                describe(span.key, "lost");
                                if (!reading->dropped.contains(span.key)) {
                                    ++cell.unnamed;
                                    describe(span.key, "lost and not named");
                                }
                            }
                            for (auto it = reading->values.cbegin(); it != reading->values.cend(); ++it) {
                                if (!keys.contains(it.key())) {
                                    ++cell.phantoms;
                                    describe(it.key(), "read though the store does not hold it");
                                }
                            }
                            cell.lost += lost;
                            cell.licenceLost += licence ? 1 : 0;
                            const bool everyValue = reading->dropped.isEmpty();
                            cell.everyValue += everyValue ? 1 : 0;
                            cell.untrue += everyValue && lost > 0 ? 1 : 0;
                            // The fault is told, so that the file is kept aside.
                            EXPECT_FALSE(reading->Complete()) << content.toStdString();
                        }
                    }
                }
            }
        }
    }
    std::printf("%-10s %-22s %6s %6s %8s %8s %9s %12s %7s\n", "member", "place", "cases", "lost", "unnamed", "licence",
                "phantoms", "every value", "untrue");
    Cell total;
    for (std::size_t n = 0; n < names; ++n) {
        for (int variant = 0; variant < 4; ++variant) {
            const Cell& cell = table[n * 4 + std::size_t(variant)];
            std::printf("%-10s %-22s %6d %6d %8d %8d %9d %12d %7d\n", kStrayNames[n], placeNames[variant], cell.cases,
                        cell.lost, cell.unnamed, cell.licenceLost, cell.phantoms, cell.everyValue, cell.untrue);
            total.cases += cell.cases;
            total.lost += cell.lost;
            total.unnamed += cell.unnamed;
            total.licenceLost += cell.licenceLost;
            total.phantoms += cell.phantoms;
            total.untrue += cell.untrue;
        }
    }
    std::printf("%-33s %6d %6d %8d %8d %9d %12s %7d\n", "every member, every place", total.cases, total.lost,
                total.unnamed, total.licenceLost, total.phantoms, "", total.untrue);
    EXPECT_EQ(total.lost, 0);
    EXPECT_EQ(total.unnamed, 0);
    EXPECT_EQ(total.licenceLost, 0);
    EXPECT_EQ(total.phantoms, 0);
    EXPECT_EQ(total.untrue, 0);
}

namespace {

// A value of every kind the store holds, nested up to depth more levels,
// its texts and keys drawn from names.
V RandomValue(std::mt19937& random, const QStringList& names, int depth)
{
    const auto below = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    const auto text = [&] { return names[below(int(names.size()))]; };
    switch (below(depth > 0 ? 12 : 10)) {
    case 0: return V();
    case 1: return V::Boolean(below(2) == 0);
    case 2: return V::Integer(std::int64_t(random()) - std::int64_t(random()) * 3);
    case 3: return V::Unsigned(std::uint64_t(random()) << 32 | random());
    case 4: return V::Real((double(random()) - 2e9) / double(1 + below(1000)));
    case 5: return V::String(text());
    case 6: {
        QByteArray bytes;
        for (int i = below(9); i > 0; --i) {
            bytes += char(random());
        }
        return V::Data(bytes);
    }
    case 7: return V::Date(QDateTime::fromMSecsSinceEpoch(std::int64_t(random()) * 1000 + below(1000), Qt::UTC));
    case 8: return V::URL(QStringLiteral("https://example.org/") + text());
    case 9: return V::File(QStringLiteral("/home/") + text());
    case 10: {
        std::vector<V> elements;
        for (int i = below(4); i > 0; --i) {
            elements.push_back(RandomValue(random, names, depth - 1));
        }
        return V::Array(std::move(elements));
    }
    default: {
        V::Entries entries;
        for (int i = below(4); i > 0; --i) {
            entries.emplace_back(text(), RandomValue(random, names, depth - 1));
        }
        return V::Dictionary(std::move(entries));
    }
    }
}

const QStringList kAwkwardNames = {QStringLiteral("value"),
                                   QStringLiteral("key"),
                                   QStringLiteral("kind"),
                                   QStringLiteral("values"),
                                   QStringLiteral("format"),
                                   QStringLiteral("version"),
                                   QStringLiteral(""),
                                   QStringLiteral("Zoom"),
                                   QStringLiteral("a \"b\""),
                                   QStringLiteral("}, {"),
                                   QStringLiteral("\\\n\t"),
                                   QStringLiteral("\u00FC\U0001F600"),
                                   QStringLiteral("\"value\": {\"kind\": \"null\"}")};

// A document in every layout JSON allows: as Qt writes it compact and
// indented, compact with a blank after each comma and colon (as Python's
// writer does), and as the rewriter writes it in each of its layouts and
// orders.
std::vector<QByteArray> EveryLayout(const QJsonObject& document)
{
    const QByteArray compact = QJsonDocument(document).toJson(QJsonDocument::Compact);
    QByteArray spaced;
    bool inText = false;
    for (qsizetype i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        spaced += c;
        if (inText && c == '\\') {
            spaced += compact[++i];
        } else if (c == '"') {
            inText = !inText;
        } else if (!inText && (c == ',' || c == ':')) {
            spaced += ' ';
        }
    }
    std::vector<QByteArray> layouts = {compact, QJsonDocument(document).toJson(QJsonDocument::Indented), spaced};
    for (int layout = 0; layout < kLayouts; ++layout) {
        for (const bool reversed : {false, true}) {
            std::vector<Span> spans;
            layouts.push_back(Rewriter(Layout(layout), reversed).Document(document, spans));
            layouts.push_back(Rewriter(Layout(layout), reversed, true).Document(document, spans));
        }
    }
    return layouts;
}

} // namespace

// Seeded stores of every kind of value under keys named as the document's
// and the entries' members and others, the first of them often "value",
// written by the store's writer and again in every layout JSON allows (as
// Qt writes it compact and indented, on one line, with CR LF, with tabs,
// each object's members in the other order): each reads whole, exactly as
// Qt's reader reads it, no entry added and none lost whatever its name.
TEST(StoreDamage, AValidStoreReadsExactlyInEveryLayout)
{
    const QStringList& names = kAwkwardNames;
    std::mt19937 random(20270105);
    for (int round = 0; round < 300; ++round) {
        QMap<QString, V> values;
        for (int i = 1 + int(random() % 8); i > 0; --i) {
            values.insert(names[qsizetype(random() % std::uint32_t(names.size()))], RandomValue(random, names, 3));
        }
        const QByteArray written = Platform::UserDefaultsToJson(values);
        const QJsonDocument parsed = QJsonDocument::fromJson(written);
        ASSERT_TRUE(parsed.isObject()) << written.toStdString();
        // What Qt reads is what was written.
        QMap<QString, V> qt;
        const QJsonObject entries = parsed.object().value(QStringLiteral("values")).toObject();
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            qt.insert(it.key(), FromQt(it.value().toObject()).value());
        }
        ASSERT_EQ(qt, values) << written.toStdString();
        std::vector<QByteArray> layouts = EveryLayout(parsed.object());
        layouts.insert(layouts.begin(), written);
        for (const QByteArray& content : layouts) {
            QString error;
            const auto reading = Platform::UserDefaultsFromJsonKeeping(content, &error);
            ASSERT_TRUE(reading.has_value()) << content.toStdString();
            EXPECT_TRUE(reading->Complete() && error.isEmpty())
                << error.toStdString() << '|' << reading->faults.join(u'|').toStdString() << '\n'
                << content.toStdString();
            EXPECT_EQ(reading->values.keys(), qt.keys()) << content.toStdString();
            EXPECT_TRUE(reading->values == qt) << content.toStdString();
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// The seeded valid stores with a member the store does not write, of any
// name and with a value of any shape (a plain value, a list, an object,
// entries, an entry), in the head or among the values, in every layout: each
// entry Qt's reader finds among the values is kept with its value, none of
// the member's own is taken for one, "values" is never named, and the member
// is named unless an entry of its name is kept (one standing in the head as
// an entry does may be read as an entry out of its place), whatever its
// name and the shape of its value, so that the notice does not say every
// value is kept and the file is kept aside.
TEST(StoreDamage, AValidStoreWithAMemberItDoesNotWriteKeepsEveryValueAndNamesTheMember)
{
    const QStringList& names = kAwkwardNames;
    std::mt19937 random(20270107);
    const auto below = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    // The object a store holds its entries in, as the writer writes it.
    const auto entries = [&](int count) {
        QMap<QString, V> values;
        for (int i = 0; i < count; ++i) {
            values.insert(names[below(int(names.size()))], RandomValue(random, names, 2));
        }
        return std::pair{QJsonDocument::fromJson(Platform::UserDefaultsToJson(values))
                             .object()
                             .value(QStringLiteral("values"))
                             .toObject(),
                         values};
    };
    for (int round = 0; round < 200; ++round) {
        QJsonObject document =
            QJsonDocument::fromJson(Platform::UserDefaultsToJson(entries(1 + below(6)).second)).object();
        const bool inHead = below(2) == 0;
        QString name = below(3) == 0 ? QStringLiteral("x") : names[below(int(names.size()))];
        if (inHead && (name == QStringLiteral("format") || name == QStringLiteral("values") ||
                       name == QStringLiteral("version"))) {
            name = QStringLiteral("x");
        }
        QJsonObject values = document.value(QStringLiteral("values")).toObject();
        if (!inHead && values.contains(name)) {
            name += QStringLiteral(" x");
        }
        QJsonValue stray;
        const int shape = below(5);
        bool entry = false;
        switch (shape) {
        case 0:
            stray = QJsonDocument::fromJson(QByteArray("[") + kStrayValues[below(int(std::size(kStrayValues)))] + ']')
                        .array()
                        .at(0);
            break;
        case 1: stray = QJsonObject(); break;
        case 2: stray = entries(1 + below(3)).first; break;
        case 3: stray = QJsonArray{entries(1).first.begin().value()}; break;
        default: {
            const QJsonObject one = entries(1).first;
            stray = one.begin().value();
            entry = true;
        }
        }
        if (inHead) {
            document.insert(name, stray);
        } else {
            values.insert(name, stray);
            document.insert(QStringLiteral("values"), values);
        }
        for (const QByteArray& content : EveryLayout(document)) {
            SCOPED_TRACE(content.toStdString());
            const QJsonDocument qt = QJsonDocument::fromJson(content);
            ASSERT_TRUE(qt.isObject());
            const QJsonObject found = qt.object().value(QStringLiteral("values")).toObject();
            QString error;
            const auto reading = Platform::UserDefaultsFromJsonKeeping(content, &error);
            ASSERT_TRUE(reading.has_value());
            const QString faults = reading->faults.join(u'|');
            for (auto it = found.constBegin(); it != found.constEnd(); ++it) {
                if (it.key() == name && !inHead && !entry) {
                    continue;
                }
                EXPECT_EQ(reading->values.value(it.key()), FromQt(it.value().toObject()).value())
                    << it.key().toStdString() << " | " << faults.toStdString();
            }
            const bool kept = reading->values.contains(name);
            for (auto it = reading->values.cbegin(); it != reading->values.cend(); ++it) {
                EXPECT_TRUE(found.contains(it.key()) || (entry && inHead && it.key() == name))
                    << "read though no entry has it: " << it.key().toStdString();
            }
            // The member, and the entries' objects inside it (set aside with
            // it, never read).
            for (const QString& dropped : reading->dropped) {
                EXPECT_TRUE(dropped == name ||
                            (shape == 2 && stray.toObject().contains(dropped) && !found.contains(dropped)))
                    << dropped.toStdString() << " named: " << faults.toStdString();
            }
            // The document is JSON whole: a member among the values named as
            // an entry's or a pair's is no fragment of an entry, but named.
            if (!kept || (!inHead && !entry)) {
                EXPECT_TRUE(reading->dropped.contains(name) || (inHead && found.contains(name)))
                    << name.toStdString() << " not named: " << faults.toStdString();
            }
            // An entry among the values is one of them.
            EXPECT_EQ(reading->Complete(), !inHead && entry) << faults.toStdString();
            if (!entry && !(inHead && found.contains(name))) {
                EXPECT_FALSE(reading->EveryValueRead()) << faults.toStdString();
            }
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// The faults between entries that the generated damage reaches only by
// chance, each on the application's store: every entry left whole is read
// as Qt reads it, no key is made up, the notice names only entries of the
// store, and the reading says it is not whole, so that a copy is kept.
TEST(StoreDamage, NamedFaultsBetweenTheEntriesCostNoEntryLeftWhole)
{
    const QByteArray saved = ApplicationStore(true);
    const QJsonDocument parsed = QJsonDocument::fromJson(saved);
    ASSERT_TRUE(parsed.isObject());
    QMap<QString, V> original;
    const QJsonObject values = parsed.object().value(QStringLiteral("values")).toObject();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        original.insert(it.key(), FromQt(it.value().toObject()).value());
    }
    const QByteArray oneLine = parsed.toJson(QJsonDocument::Compact);
    const QByteArray licenceLine = "        \"" + kLicence.toUtf8() + "\": {\n";
    const QByteArray valuesLine = "    \"values\": {\n";
    const qsizetype licence = saved.indexOf(licenceLine);
    const qsizetype afterLicence = saved.indexOf("        },\n", licence) + 11;
    const qsizetype notes = saved.indexOf("        \"Notes\": {\n");
    const qsizetype zoom = saved.indexOf("        \"Zoom\": {\n");
    const qsizetype head = saved.indexOf('\n' + valuesLine) + 1;
    ASSERT_TRUE(licence > 0 && notes > 0 && zoom > 0 && head > 0 && saved.count('\n' + valuesLine) == 1);
    std::vector<Span> reversedSpans;
    const QByteArray reversed = Rewriter(Layout::Saved, true).Document(parsed.object(), reversedSpans);
    const QByteArray membersReversed = Rewriter(Layout::Saved, true, true).Document(parsed.object(), reversedSpans);
    QByteArray moved = saved;
    moved.remove(head, valuesLine.size());
    moved.insert(afterLicence - valuesLine.size(), valuesLine);
    // On one line: a text ending in a comma before a key that lost its
    // opening quote.
    QByteArray comma = oneLine;
    const QByteArray before = R"(}]"},"Codabar Settings":{)";
    ASSERT_EQ(comma.count(before), 1);
    comma.replace(before, R"(}],"},Codabar Settings":{)");
    // That text is the suffix's, a comma longer.
    QMap<QString, V> commaValues = original;
    const QString suffixKey = QStringLiteral("Barcode Vantrel Suffix");
    commaValues[suffixKey] = V::String(original.value(suffixKey).Text() + u',');
    const struct {
        const char* what;
        QByteArray content;
        QStringList lost;                         // the entries the fault touches
        bool whole;                               // the reading is complete
        const QMap<QString, V>* values = nullptr; // the values left whole, when not the store's
    } cases[] = {
        {"the licence's key line written twice", QByteArray(saved).insert(licence, licenceLine), {}, false},
        {"the licence's key line before another entry", QByteArray(saved).insert(zoom, licenceLine), {}, false},
        {"the values' line moved below the licence", moved, {}, false},
        {"the key line of an entry deleted", QByteArray(saved).remove(zoom, 18), {QStringLiteral("Zoom")}, false},
        {"a byte before the key of an entry whose text holds a store's lines",
         QByteArray(saved).insert(notes + 8, 'x'),
         {QStringLiteral("Notes")},
         false},
        {"a text ending in a comma before a key without its quote, on one line",
         comma,
         {QStringLiteral("Codabar Settings")},
         false,
         &commaValues},
        {"members in the other order, entries named as them", reversed, {}, true},
        {"entries' members in the other order, the last entry named \"version\"", membersReversed, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reading = Platform::UserDefaultsFromJsonKeeping(c.content);
        ASSERT_TRUE(reading.has_value());
        const QMap<QString, V>& kept = c.values ? *c.values : original;
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            if (!c.lost.contains(it.key())) {
                EXPECT_TRUE(reading->values.contains(it.key()) && reading->values.value(it.key()) == it.value())
                    << it.key().toStdString() << ": " << reading->faults.join(u'|').toStdString();
            }
        }
        for (const QString& key : reading->values.keys()) {
            EXPECT_TRUE(original.contains(key)) << key.toStdString();
        }
        for (const QString& name : reading->dropped) {
            EXPECT_TRUE(c.lost.contains(name)) << name.toStdString();
        }
        EXPECT_EQ(reading->Complete(), c.whole) << reading->faults.join(u'|').toStdString();
    }
}

// A data text of every length near the data's own, padded, unpadded and one
// character longer: what Qt decodes as Base64 reads as those bytes, and a
// text of 4n+1 characters, which no Base64 has, is set aside and named.
TEST(StoreDamage, ADataTextThatIsNoBase64IsSetAsideAndNamed)
{
    std::mt19937 random(20270104);
    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    int refused = 0;
    for (int length = 0; length < 40; ++length) {
        QByteArray data;
        for (int i = 0; i < length; ++i) {
            data += char(random() & 0xff);
        }
        const QByteArray padded = data.toBase64();
        const QByteArray longer = padded + alphabet[qsizetype(random() % 64)];
        for (const QByteArray& text : {padded, data.toBase64(QByteArray::OmitTrailingEquals), longer, longer + '=',
                                       padded.left(padded.size() - 1)}) {
            SCOPED_TRACE(text.toStdString());
            const QByteArray content = R"({"format": "Tessaly user defaults", "values": {"A": {"kind": "boolean", )"
                                       R"("value": true}, "D": {"kind": "data", "value": ")" +
                                       text + R"("}}, "version": 1})";
            const auto reading = Platform::UserDefaultsFromJsonKeeping(content);
            ASSERT_TRUE(reading.has_value());
            EXPECT_EQ(reading->values.value(QStringLiteral("A")), V::Boolean(true));
            const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
            if (text.size() % 4 == 1 || !decoded) {
                ++refused;
                EXPECT_FALSE(reading->values.contains(QStringLiteral("D")));
                EXPECT_EQ(reading->dropped, QStringList{QStringLiteral("D")});
            } else {
                EXPECT_EQ(reading->values.value(QStringLiteral("D")), V::Data(*decoded));
                EXPECT_TRUE(reading->dropped.isEmpty());
            }
        }
    }
    EXPECT_GE(refused, 40);
}

// A member the store does not write standing before the document's only
// entries, on one line: every entry Qt reads there is kept with its value or
// named, whatever member stands before it.
TEST(StoreDamage, AStrayMemberBeforeTheOnlyEntriesLeavesThemKeptOrNamed)
{
    const QByteArray strays[] = {R"("key":"q",)", R"("kind":"string",)", R"("value":1,)",
                                 R"("x":[1,2],)", R"("values":{},)",     R"("version":1,)"};
    const QByteArray entries[] = {R"("b":{"kind":"string","value":"y"})",
                                  R"("b":{"kind":"string","value":"y"},"c":{"kind":"integer","value":2})"};
    for (const QByteArray& stray : strays) {
        for (const QByteArray& entry : entries) {
            const QByteArray document =
                R"({"format":"Tessaly user defaults","values":{)" + stray + entry + R"(},"version":1})";
            SCOPED_TRACE(document.toStdString());
            const auto reading = Platform::UserDefaultsFromJsonKeeping(document);
            ASSERT_TRUE(reading.has_value());
            const QJsonObject values =
                QJsonDocument::fromJson(document).object().value(QStringLiteral("values")).toObject();
            for (const QString& key : {QStringLiteral("b"), QStringLiteral("c")}) {
                if (!values.contains(key)) continue;
                const bool kept = reading->values.contains(key) &&
                                  reading->values.value(key) == FromQt(values.value(key).toObject()).value();
                const bool named = reading->dropped.contains(key) ||
                                   reading->faults.join(u'|').contains(QLatin1Char('"') + key + QLatin1Char('"'));
                EXPECT_TRUE(kept || named)
                    << key.toStdString() << " neither kept nor named: " << reading->faults.join(u'|').toStdString();
            }
        }
    }
}

// Brackets that close none of their own kind, after as many opened of the
// other (every kind of bracket the reading tells apart: an object where no
// key stands, of a key, of "value", of a list, a list): the store is read in
// processor time linear in its bytes, and the entries around them kept.
TEST(StoreDamage, BracketsClosingNoneOfTheirKindAreReadInTimeLinearInTheirBytes)
{
    const std::array<std::pair<QByteArray, QByteArray>, 7> runs{{{"{", "]"},
                                                                 {R"("a": {)", "]"},
                                                                 {R"("value": {)", "]"},
                                                                 {"[{", "]"},
                                                                 {"[[", "}"},
                                                                 {R"("v": [ )", "}"},
                                                                 {"[", "}"}}};
    for (const auto& [opening, closing] : runs) {
        const qsizetype count = (qsizetype(1) << 19) / (opening.size() + closing.size());
        const QByteArray document = R"({"format": "Tessaly user defaults", "values": {"A": {"kind": "boolean", )"
                                    R"("value": true}, )" +
                                    opening.repeated(count) + closing.repeated(count) +
                                    R"(, "B": {"kind": "integer", "value": "7"}}, "version": 1})";
        SCOPED_TRACE((opening + closing).toStdString());
        const double start = TestSupport::ThreadCpuMilliseconds();
        const auto reading = Platform::UserDefaultsFromJsonKeeping(document);
        EXPECT_LT(TestSupport::ThreadCpuMilliseconds() - start, TestSupport::CpuBound(1000));
        ASSERT_TRUE(reading.has_value());
        EXPECT_EQ(reading->values.value(QStringLiteral("A")), V::Boolean(true));
        EXPECT_EQ(reading->values.value(QStringLiteral("B")), V::Integer(7));
        EXPECT_FALSE(reading->Complete());
    }
}

// Stray lists among the values before objects that are no entries, some of
// whose keys a whole entry holds too: every whole entry is kept as Qt reads
// its bytes alone, every key of those objects that no entry holds is named,
// and the notice tells each fault once.
TEST(StoreDamage, StrayListsBeforeLostEntriesNameEachOnce)
{
    std::mt19937 random(20270103);
    for (int round = 0; round < 60; ++round) {
        const int strays = 1 + int(random() % 12);
        const int lost = 1 + int(random() % 6);
        const bool oneLine = random() % 2 == 0;
        QByteArray values = R"("A": {"kind": "boolean", "value": true}, )";
        for (int i = 0; i < strays; ++i) {
            values += random() % 2 == 0 ? R"("kind": [ )" : R"("value": [ )";
        }
        QStringList keys;
        for (int i = 0; i < lost; ++i) {
            keys << QStringLiteral("N%1").arg(i);
            values += '"' + keys.back().toUtf8() + R"(": {}, )";
        }
        // The entries whole after them: "B", and some of the lost keys.
        QStringList whole{QStringLiteral("B")};
        for (const QString& key : keys) {
            if (random() % 2 == 0) {
                whole << key;
            }
        }
        QByteArray entries;
        for (const QString& key : whole) {
            entries += (entries.isEmpty() ? "" : ", ") + QByteArray(oneLine ? "" : "\n        ") + '"' + key.toUtf8() +
                       R"(": {"kind": "integer", "value": ")" + QByteArray::number(round) + R"("})";
        }
        const QByteArray document =
            R"({"format": "Tessaly user defaults", "values": {)" + values + entries + R"(}, "version": 1})";
        SCOPED_TRACE(document.toStdString());
        const auto reading = Platform::UserDefaultsFromJsonKeeping(document);
        ASSERT_TRUE(reading.has_value());
        const QJsonObject qt = QJsonDocument::fromJson("{" + entries + "}").object();
        ASSERT_EQ(qt.size(), whole.size());
        for (auto it = qt.constBegin(); it != qt.constEnd(); ++it) {
            EXPECT_EQ(reading->values.value(it.key()), FromQt(it.value().toObject()).value()) << it.key().toStdString();
        }
        EXPECT_EQ(reading->values.value(QStringLiteral("A")), V::Boolean(true));
        for (const QString& key : keys) {
            if (!whole.contains(key)) {
                EXPECT_TRUE(reading->dropped.contains(key)) << key.toStdString();
            }
        }
        const QSet<QString> distinct(reading->faults.cbegin(), reading->faults.cend());
        EXPECT_EQ(qsizetype(distinct.size()), reading->faults.size()) << reading->faults.join(u'|').toStdString();
        EXPECT_FALSE(reading->Complete());
    }
}

namespace {

// A JSON value with its object's members in their order, to put members
// anywhere in a store and write it in either layout.
struct Node {
    enum class Type : std::uint8_t { Null, True, False, Number, Text, List, Object, Raw };
    Type type = Type::Null;
    QByteArray number; // of a Raw one, its bytes
    QString text;
    std::vector<Node> elements;
    std::vector<std::pair<QString, Node>> members;

    static Node From(const QJsonValue& value)
    {
        Node node;
        if (value.isObject()) {
            node.type = Type::Object;
            const QJsonObject object = value.toObject();
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                node.members.emplace_back(it.key(), From(it.value()));
            }
        } else if (value.isArray()) {
            node.type = Type::List;
            for (const QJsonValue& element : value.toArray()) {
                node.elements.push_back(From(element));
            }
        } else if (value.isString()) {
            node.type = Type::Text;
            node.text = value.toString();
        } else if (value.isBool()) {
            node.type = value.toBool() ? Type::True : Type::False;
        } else if (value.isDouble()) {
            node.type = Type::Number;
            node.number = QByteArray::number(value.toDouble(), 'g', 17);
        }
        return node;
    }
    // In lines as the store's writer lays them out, or on one line; with
    // escaped, each member's name begins with a \u escape.
    QByteArray Written(bool lines, int level = 0, bool escaped = false) const
    {
        const auto indent = [&](int to) { return lines ? '\n' + QByteArray(4 * to, ' ') : QByteArray(); };
        const auto name = [&](const QString& key) {
            QByteArray text = QtText(key);
            if (escaped && text.size() > 2 && text[1] != '\\' && uchar(text[1]) < 0x80) {
                text.replace(1, 1, QByteArray("\\u00") + QByteArray::number(uchar(text[1]), 16).rightJustified(2, '0'));
            }
            return text;
        };
        switch (type) {
        case Type::Null: return "null";
        case Type::True: return "true";
        case Type::False: return "false";
        case Type::Number:
        case Type::Raw: return number;
        case Type::Text: return QtText(text);
        case Type::List:
        case Type::Object: {
            const bool object = type == Type::Object;
            const qsizetype count = object ? qsizetype(members.size()) : qsizetype(elements.size());
            QByteArray out(1, object ? '{' : '[');
            for (qsizetype i = 0; i < count; ++i) {
                out += indent(level + 1);
                if (object) {
                    out += name(members[std::size_t(i)].first) + (lines ? ": " : ":");
                }
                out += (object ? members[std::size_t(i)].second : elements[std::size_t(i)])
                           .Written(lines, level + 1, escaped);
                out += i + 1 < count ? "," : "";
            }
            out += count > 0 ? indent(level) : QByteArray();
            return out + (object ? '}' : ']');
        }
        }
        return {};
    }
    // Every object at or below this one.
    void Objects(std::vector<Node*>& out)
    {
        if (type == Type::Object) {
            out.push_back(this);
        }
        for (Node& element : elements) {
            element.Objects(out);
        }
        for (auto& member : members) {
            member.second.Objects(out);
        }
    }
    bool Has(const QString& key) const
    {
        return std::any_of(members.cbegin(), members.cend(), [&](const auto& m) { return m.first == key; });
    }
    // Every text, number and word at or below this one.
    void Leaves(std::vector<Node*>& out)
    {
        if (type != Type::Object && type != Type::List) {
            out.push_back(this);
        }
        for (Node& element : elements) {
            element.Leaves(out);
        }
        for (auto& member : members) {
            member.second.Leaves(out);
        }
    }
    // The names of the members below this one whose value may be an
    // entry's object (one with a "kind" or a "value"), but a pair's "value".
    void EntryObjectNames(QSet<QString>& out) const
    {
        for (const auto& [name, value] : members) {
            if (value.type == Type::Object && name != QStringLiteral("value") &&
                (value.Has(QStringLiteral("kind")) || value.Has(QStringLiteral("value")))) {
                out.insert(name);
            }
            value.EntryObjectNames(out);
        }
        for (const Node& element : elements) {
            element.EntryObjectNames(out);
        }
    }
};

// The names and texts the store's writer writes beside its values' own:
// every member name (but the entries' keys, the members of "values") and
// every text of a "kind" in the documents it wrote.
void WritersVocabulary(const Node& node, QSet<QString>& names, QSet<QString>& kinds, bool entries = false)
{
    for (const auto& [name, value] : node.members) {
        if (!entries) {
            names.insert(name);
        }
        if (name == QStringLiteral("values") && !entries) {
            WritersVocabulary(value, names, kinds, true);
            continue;
        }
        if (name == QStringLiteral("kind") && value.type == Node::Type::Text) {
            kinds.insert(value.text);
        }
        WritersVocabulary(value, names, kinds);
    }
    for (const Node& element : node.elements) {
        WritersVocabulary(element, names, kinds);
    }
}

} // namespace

// Seeded valid stores, each with a member put into an object at any depth
// and place (the document, its values, an entry's object, a list's element,
// a pair, a pair's value) or with a member's value replaced, the names drawn
// from those the store's writer writes (and others, and a key of the store),
// the values of every shape JSON has, in lines and on one line: with
// Python's json reading the whole file as the oracle, each entry of its
// values is kept exactly (written again as it stands) or named, nothing is
// kept that is none of its entries (but an entry standing in the head, read
// as one out of its place), and every member of the head not written again
// is named.
TEST(StoreDamage, EveryMemberOfAValidStoreAtAnyDepthIsAnEntryKeptOrNamedAndNoneIsMadeUp)
{
    std::mt19937 random(20270201);
    const auto below = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    const QStringList keys = {QStringLiteral("A"), QStringLiteral("ZZ Marker"), QStringLiteral("Zoom"),
                              QStringLiteral("Inner A")};
    std::vector<Node> bases;
    QSet<QString> writersNames;
    QSet<QString> kinds;
    for (int i = 0; i < 200; ++i) {
        QMap<QString, V> values;
        for (int n = 1 + below(4); n > 0; --n) {
            values.insert(keys[below(int(keys.size()))], RandomValue(random, kAwkwardNames, 2));
        }
        bases.push_back(Node::From(QJsonDocument::fromJson(Platform::UserDefaultsToJson(values)).object()));
        WritersVocabulary(bases.back(), writersNames, kinds);
    }
    ASSERT_EQ(writersNames,
              (QSet<QString>{QStringLiteral("format"), QStringLiteral("values"), QStringLiteral("version"),
                             QStringLiteral("kind"), QStringLiteral("value"), QStringLiteral("key")}));
    ASSERT_EQ(kinds.size(), 12);
    QStringList names(writersNames.cbegin(), writersNames.cend());
    std::sort(names.begin(), names.end());
    names << QStringLiteral("n") << keys;
    QStringList texts(kinds.cbegin(), kinds.cend());
    std::sort(texts.begin(), texts.end());
    texts << QStringLiteral("Tessaly user defaults") << QStringLiteral("q") << QString() << QStringLiteral("1");
    const QStringList kindTexts = texts.mid(0, 12);
    // A value of any shape, an entry's object among them.
    std::function<Node(int)> randomNode = [&](int depth) {
        Node node;
        switch (below(depth > 0 ? 9 : 6)) {
        case 0: break;
        case 1: node.type = Node::Type::True; break;
        case 2: node.type = Node::Type::False; break;
        case 3:
            node.type = Node::Type::Number;
            node.number = QByteArray("0 5 -2.5 1e3").split(' ')[below(4)];
            break;
        case 4:
        case 5:
            node.type = Node::Type::Text;
            node.text = texts[below(int(texts.size()))];
            break;
        case 6:
            node.type = Node::Type::List;
            for (int i = below(3); i > 0; --i) {
                node.elements.push_back(randomNode(depth - 1));
            }
            break;
        case 7:
            node.type = Node::Type::Object;
            for (int i = below(3); i > 0; --i) {
                const QString name = names[below(int(names.size()))];
                if (!node.Has(name)) {
                    node.members.emplace_back(name, randomNode(depth - 1));
                }
            }
            break;
        default: {
            node.type = Node::Type::Object;
            Node kind;
            kind.type = Node::Type::Text;
            kind.text = kindTexts[below(int(kindTexts.size()))];
            node.members.emplace_back(QStringLiteral("kind"), kind);
            if (below(4) > 0) {
                node.members.emplace_back(QStringLiteral("value"), randomNode(depth - 1));
            }
        }
        }
        return node;
    };
    std::vector<QByteArray> documents;
    std::vector<Node> trees; // of each document
    for (int round = 0; round < 1000; ++round) {
        Node document = bases[std::size_t(below(int(bases.size())))];
        for (int edits = 1 + below(2); edits > 0; --edits) {
            std::vector<Node*> objects;
            document.Objects(objects);
            // The document, its values, or any object in them, alike.
            const int place = below(3);
            Node* object = place == 0   ? objects[0]
                           : place == 1 ? objects[1]
                                        : objects[std::size_t(below(int(objects.size())))];
            if (below(3) > 0 || object->members.empty()) {
                // In the head, no key of an entry: one member of a name.
                const QString name = names[below(int(names.size()))];
                if (!object->Has(name) && !(object == objects[0] && keys.contains(name))) {
                    object->members.insert(object->members.begin() + below(int(object->members.size()) + 1),
                                           {name, randomNode(2)});
                }
            } else if (object != objects[0]) {
                object->members[std::size_t(below(int(object->members.size())))].second = randomNode(2);
            }
        }
        documents.push_back(document.Written(true));
        documents.push_back(document.Written(false));
        trees.push_back(document);
        trees.push_back(document);
    }
    // Two stores of the kind once misread: an object of entries under "value", beside an entry of
    // one of its keys; an entry with a member it does not write.
    documents.push_back(R"({"format": "Tessaly user defaults", "values": {"value": {"Inner A": {"kind": "string", )"
                        R"("value": "q"}, "ZZ Marker": {"kind": "string", "value": "other"}}, "ZZ Marker": )"
                        R"({"kind": "string", "value": "keep-me"}}, "version": 1})");
    documents.push_back(R"({"format": "Tessaly user defaults", "values": {"A": {"kind": "unsigned", "n": )"
                        R"({"kind": "string", "value": "q"}}}, "version": 1})");
    for (std::size_t i = trees.size(); i < documents.size(); ++i) {
        trees.push_back(Node::From(QJsonDocument::fromJson(documents[i]).object()));
    }
    // The bases again, each with one edit a store's own entries live through
    // (what the store cannot hold put in one entry; an entry moved into any
    // other object) and, one in three, its names spelt with escapes: every
    // other entry of the base is kept as it stands, the one moved is kept or
    // named.
    struct Drawn {
        std::size_t base = 0;
        QString moved;  // the entry moved into another object
        QString faulty; // the entry that holds what the store cannot hold
    };
    std::vector<std::optional<Drawn>> drawn(documents.size());
    // Half of a surrogate pair alone (at the end, before another escape, a
    // low one first), numbers out of range.
    const char* const unholdable[] = {R"("\ud800")", R"("a\udbff\u0041")", R"("\udc00b")", "1e400",
                                      "-1E+999",     "123456789e999"};
    for (int round = 0; round < 600; ++round) {
        Drawn one;
        one.base = std::size_t(below(int(bases.size())));
        Node document = bases[one.base];
        Node& values = document.members[1].second;
        const std::size_t entry = std::size_t(below(int(values.members.size())));
        std::vector<Node*> objects;
        values.members[entry].second.Objects(objects);
        const int edit = below(3);
        if (edit == 0) {
            // An entry moved into an object at any depth (into the values:
            // to the head, out of its place).
            auto moved = values.members[entry];
            values.members.erase(values.members.begin() + std::ptrdiff_t(entry));
            objects.clear();
            document.Objects(objects);
            Node* into = objects[std::size_t(below(int(objects.size())))];
            into = into == &document.members[1].second ? &document : into;
            if (into->Has(moved.first)) {
                continue;
            }
            into->members.insert(into->members.begin() + below(int(into->members.size()) + 1), moved);
            one.moved = moved.first;
        } else if (edit == 1 || objects.size() < 2) {
            // One text, number or word in the entry made one the store cannot hold.
            std::vector<Node*> leaves;
            values.members[entry].second.Leaves(leaves);
            Node* leaf = leaves[std::size_t(below(int(leaves.size())))];
            *leaf = Node();
            leaf->type = Node::Type::Raw;
            leaf->number = unholdable[below(int(std::size(unholdable)))];
            one.faulty = values.members[entry].first;
        } else {
            // A key twice in an object inside one of the entry's members.
            Node* object = objects[1 + std::size_t(below(int(objects.size()) - 1))];
            if (object->members.empty()) {
                continue;
            }
            auto again = object->members[std::size_t(below(int(object->members.size())))];
            again.second = below(2) == 0 ? again.second : randomNode(1);
            object->members.insert(object->members.begin() + below(int(object->members.size()) + 1), again);
            one.faulty = values.members[entry].first;
        }
        const bool escaped = below(3) == 0;
        for (const bool lines : {true, false}) {
            documents.push_back(document.Written(lines, 0, escaped));
            trees.push_back(document);
            drawn.push_back(one);
        }
    }
    std::vector<std::optional<Platform::UserDefaultsReading>> readings;
    const std::size_t read = documents.size();
    for (std::size_t i = 0; i < read; ++i) {
        readings.push_back(Platform::UserDefaultsFromJsonKeeping(documents[i]));
        // What is kept, written again.
        documents.push_back(readings.back() ? Platform::UserDefaultsToJson(readings.back()->values) : QByteArray());
    }
    for (const Node& base : bases) {
        documents.push_back(base.Written(false));
    }
    QString pythonWhy;
    const auto stores = TestSupport::PythonJsonStores(documents, &pythonWhy, true);
    if (!stores) {
        GTEST_SKIP() << "Python's json module is the oracle here: " << pythonWhy.toStdString();
    }
    int named = 0;
    int told = 0;
    for (std::size_t i = 0; i < read; ++i) {
        const auto& file = (*stores)[i];
        const auto& reading = readings[i];
        ASSERT_TRUE(file.has_value()) << documents[i].toStdString();
        std::vector<std::string> faults;
        const auto fail = [&](const QString& what) { faults.push_back(what.toStdString()); };
        if (!reading) {
            fail(QStringLiteral("not read"));
        } else {
            const auto& again = (*stores)[read + i];
            const auto writtenAgain = [&](const QString& key) {
                for (const auto& [k, json] : again->values) {
                    if (k == key) {
                        return json;
                    }
                }
                return QByteArray();
            };
            QSet<QString> members;
            QSet<QString> inHead;
            for (const auto& member : file->head) {
                inHead.insert(member.first);
            }
            // An entry is kept as it stands or named; a member of the head
            // is named, or kept as an entry out of its place. A name of
            // both may be kept and named.
            for (const auto* list : {&file->values, &file->head}) {
                for (const auto& [key, json] : *list) {
                    members.insert(key);
                    const bool kept = reading->values.contains(key);
                    const bool isNamed = reading->dropped.contains(key);
                    const bool both = list == &file->values && inHead.contains(key);
                    if (kept && writtenAgain(key) != json && !both && !(list == &file->head && isNamed)) {
                        fail(QStringLiteral("%1 kept as %2").arg(key, QString::fromUtf8(writtenAgain(key))));
                    }
                    if (!kept && !isNamed) {
                        fail(QStringLiteral("%1 neither kept nor named").arg(key));
                    }
                    if (kept && isNamed && !both && list == &file->values && !inHead.contains(key)) {
                        fail(QStringLiteral("%1 kept and named").arg(key));
                    }
                    named += isNamed ? 1 : 0;
                }
            }
            for (auto it = reading->values.cbegin(); it != reading->values.cend(); ++it) {
                if (!members.contains(it.key())) {
                    fail(QStringLiteral("%1 made up").arg(it.key()));
                }
            }
            // Beside the members, the entries' objects inside them may be named.
            QSet<QString> within;
            for (const auto& [name, value] : trees[i].members) {
                if (name == QStringLiteral("values")) {
                    for (const auto& member : value.members) {
                        member.second.EntryObjectNames(within);
                    }
                } else {
                    value.EntryObjectNames(within);
                }
            }
            for (const QString& key : reading->dropped) {
                if (!members.contains(key) && !within.contains(key)) {
                    fail(QStringLiteral("%1 named, no member").arg(key));
                }
            }
            if (const auto& one = drawn[i]) {
                // The base's entries: each the edit left as it was kept as it stands.
                const auto& base = (*stores)[documents.size() - bases.size() + one->base];
                const auto now = [&](const QString& key) {
                    for (const auto& [k, json] : file->values) {
                        if (k == key) {
                            return json;
                        }
                    }
                    return QByteArray();
                };
                for (const auto& [key, json] : base->values) {
                    if (key == one->moved) {
                        if (!reading->values.contains(key) && !reading->dropped.contains(key)) {
                            fail(QStringLiteral("%1 moved, neither kept nor named").arg(key));
                        }
                    } else if (key != one->faulty && !inHead.contains(key) && now(key) == json &&
                               (!reading->values.contains(key) || writtenAgain(key) != json)) {
                        fail(QStringLiteral("%1 not kept beside the edit of another entry").arg(key));
                    }
                }
                if (!one->faulty.isEmpty() && !reading->dropped.contains(one->faulty)) {
                    fail(QStringLiteral("%1 holds what the store cannot hold, not named").arg(one->faulty));
                }
            }
        }
        if (!faults.empty() && ++told <= 10) {
            ADD_FAILURE() << ::testing::PrintToString(faults) << " in\n"
                          << documents[i].toStdString()
                          << "\nfaults: " << (reading ? reading->faults.join(u'|').toStdString() : std::string());
        }
    }
    std::printf("%zu valid stores (%zu with one entry's fault or an entry moved), %d members named, %d misread\n", read,
                std::size_t(std::count_if(drawn.cbegin(), drawn.cend(), [](const auto& d) { return d.has_value(); })),
                named, told);
    EXPECT_EQ(told, 0);
}

namespace {

// Where each entry of a store's values stands in its bytes (JSON whole):
// its key's text, and the names of its object's own members.
struct EntryPlaces {
    QString key;
    std::pair<qsizetype, qsizetype> keyText;
    std::vector<std::pair<qsizetype, qsizetype>> memberNames;
};

std::vector<EntryPlaces> PlacesOfEntries(const QByteArray& bytes)
{
    std::vector<EntryPlaces> places;
    qsizetype at = 0;
    const auto blanks = [&] {
        while (at < bytes.size() && QByteArrayView(" \t\r\n").contains(bytes[at])) {
            ++at;
        }
    };
    const auto text = [&] {
        const qsizetype open = at++;
        while (bytes[at] != '"') {
            at += bytes[at] == '\\' ? 2 : 1;
        }
        ++at;
        return std::pair{open, at};
    };
    // depth: of the value at `at`, the document 0; members of the values
    // are at 2, those of an entry's object at 3.
    std::function<void(int, bool)> value = [&](int depth, bool inValues) {
        blanks();
        const char c = bytes[at];
        if (c == '"') {
            text();
            return;
        }
        if (c != '{' && c != '[') {
            while (at < bytes.size() && !QByteArrayView(",}] \t\r\n").contains(bytes[at])) {
                ++at;
            }
            return;
        }
        ++at;
        for (blanks(); bytes[at] != '}' && bytes[at] != ']'; blanks()) {
            if (c == '{') {
                const auto name = text();
                const QByteArray key = bytes.mid(name.first, name.second - name.first);
                if (depth == 1 && inValues) {
                    places.push_back({QJsonDocument::fromJson('[' + key + ']').array().at(0).toString(), name, {}});
                } else if (depth == 2 && inValues && !places.empty()) {
                    places.back().memberNames.push_back(name);
                }
                blanks();
                ++at; // the colon
                value(depth + 1, depth == 0 ? key == "\"values\"" : inValues);
            } else {
                value(depth + 1, false);
            }
            blanks();
            at += bytes[at] == ',' ? 1 : 0;
        }
        ++at;
    };
    value(0, false);
    return places;
}

} // namespace

// One edit over the application's own store, saved and on one line, at
// every place of its kind: each line (on one line, each piece) deleted, two
// and three of them deleted at once, bytes deleted within each, each
// repeated, each moved (to just after the values' opening, into an object
// of a list, and elsewhere),
// runs of them moved, bytes inserted, each key's quote replaced by JSON's
// punctuation, the content cut at every byte of its head and at every
// bracket, quote, comma and colon after it, and the head cut away up to
// each of those. Python's json reads the store whole as the oracle of its
// entries; every entry lost whose key or a member's name the edit leaves
// whole (a move leaves every byte) is named or counted (a key read that the
// store does not hold is an entry renamed by the edit, one lost less),
// whether or not the edit leaves JSON whole; none of the names the writer
// writes is read as an entry, and an edit that leaves JSON whole is read as
// that file stands.
TEST(StoreDamage, AfterAnyOneEditTheNoticeNamesOrCountsEveryEntryLost)
{
    // The application's store, beside keys that hold escapes (one of them
    // the last entry).
    QByteArray saved = ApplicationStore();
    if (auto values = Platform::UserDefaultsFromJson(saved)) {
        values->insert(QStringLiteral("Window \"Main\" \\ 2"), V::Boolean(true));
        values->insert(QStringLiteral("Zz \"last\" \\ q"), V::String(QStringLiteral("x")));
        saved = Platform::UserDefaultsToJson(*values);
    }
    ASSERT_TRUE(saved.contains(R"("Zz \"last\" \\ q": {)"));
    const QByteArray oneLine = QJsonDocument::fromJson(saved).toJson(QJsonDocument::Compact);
    const QSet<QString> writers = {QStringLiteral("format"), QStringLiteral("values"), QStringLiteral("version"),
                                   QStringLiteral("kind"),   QStringLiteral("value"),  QStringLiteral("key")};
    std::mt19937 random(20270203);
    std::mt19937 into(20270204); // of the lines moved into a list's object
    const auto below = [&random](qsizetype n) {
        return qsizetype(std::uniform_int_distribution<qsizetype>(0, std::max<qsizetype>(n, 1) - 1)(random));
    };
    struct Case {
        const char* what;
        bool lines;
        Damage edit;
        QByteArray content;
        bool moved = false; // every byte left, some moved
    };
    const std::vector<EntryPlaces> places[] = {PlacesOfEntries(saved), PlacesOfEntries(oneLine)};
    std::vector<Case> cases;
    for (const bool lines : {true, false}) {
        const QByteArray& original = lines ? saved : oneLine;
        const auto pieces = Pieces(original, lines);
        const auto edited = [&](const char* what, qsizetype from, qsizetype to, const QByteArray& inserted) {
            cases.push_back({what, lines, {from, to, inserted}, original.left(from) + inserted + original.mid(to)});
        };
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const auto [from, to] = pieces[i];
            edited("a line deleted", from, to, {});
            for (std::size_t n = 1; n < 3 && i + n < pieces.size(); ++n) {
                edited("lines deleted", from, pieces[i + n].second, {});
            }
            for (int k = 0; k < 3; ++k) {
                const qsizetype start = from + below(to - from);
                edited("bytes deleted within a line", start, start + 1 + below(to - start), {});
            }
            edited("a line repeated", to, to, original.mid(from, to - from));
        }
        const QByteArray significant = "{}[],:\"\\ \n";
        for (int k = 0; k < 300; ++k) {
            const qsizetype at = below(original.size() + 1);
            QByteArray bytes;
            for (qsizetype n = 1 + below(3); n > 0; --n) {
                bytes += significant[below(significant.size())];
            }
            edited("bytes inserted", at, at, bytes);
        }
        for (qsizetype at = 0; at < original.size(); ++at) {
            if (at < 300 || QByteArrayView("{}[],:\"").contains(original[at])) {
                edited("a cut", at, original.size(), {});
                edited("the head cut", 0, at + 1, {});
            }
        }
        // The pieces first..last moved to after the piece after.
        const auto moved = [&](const char* what, std::size_t first, std::size_t last, std::size_t after) {
            const qsizetype from = pieces[first].first;
            const qsizetype to = pieces[last].second;
            const qsizetype place = pieces[after].second;
            if (place >= from && place <= to) {
                return;
            }
            QByteArray content = original.left(from) + original.mid(to);
            const qsizetype at = place < from ? place : place - (to - from);
            content.insert(at, original.mid(from, to - from));
            cases.push_back({what, lines, {at, at, {}}, content, true});
        };
        std::size_t valuesOpen = 0;
        while (valuesOpen < pieces.size() &&
               !original.mid(pieces[valuesOpen].first, pieces[valuesOpen].second - pieces[valuesOpen].first)
                    .contains("\"values\"")) {
            ++valuesOpen;
        }
        ASSERT_LT(valuesOpen, pieces.size());
        // The pieces that open an object of a list (a dictionary's pair, an
        // array's element): its brace after the list's bracket or a comma.
        std::vector<std::size_t> elementOpens;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const QByteArray piece = original.mid(pieces[i].first, pieces[i].second - pieces[i].first).trimmed();
            const QByteArray before = original.left(pieces[i].second).trimmed().chopped(1).trimmed();
            if (piece.endsWith('{') && (before.endsWith('[') || before.endsWith(','))) {
                elementOpens.push_back(i);
            }
        }
        ASSERT_FALSE(elementOpens.empty());
        // Each entry's key line into each of them.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            for (const EntryPlaces& entry : places[lines ? 0 : 1]) {
                if (entry.keyText.first >= pieces[i].first && entry.keyText.first < pieces[i].second) {
                    for (const std::size_t open : elementOpens) {
                        moved("a key line moved into an object of a list", i, i, open);
                    }
                }
            }
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            moved("a line moved after the values' opening", i, i, valuesOpen);
            for (int k = 0; k < 2; ++k) {
                moved("a line moved into an object of a list", i, i,
                      elementOpens[std::uniform_int_distribution<std::size_t>(0, elementOpens.size() - 1)(into)]);
            }
            for (int k = 0; k < 2; ++k) {
                moved("a line moved", i, i, std::size_t(below(qsizetype(pieces.size()))));
            }
            moved("lines moved", i, std::min(pieces.size() - 1, i + 1 + std::size_t(below(3))),
                  std::size_t(below(qsizetype(pieces.size()))));
        }
        // Each key's opening quote (and, less often, its closing one) in JSON's
        // punctuation's place.
        const QByteArray punctuation = "{}[],:\"";
        for (const EntryPlaces& entry : places[lines ? 0 : 1]) {
            const qsizetype quote = entry.keyText.first;
            edited("a key's opening quote replaced", quote, quote + 1, "[[,}");
            for (int k = 0; k < 3; ++k) {
                QByteArray bytes;
                for (qsizetype n = 1 + below(4); n > 0; --n) {
                    bytes += punctuation[below(punctuation.size())];
                }
                edited("a key's opening quote replaced", quote, quote + 1, bytes);
                if (k == 0) {
                    edited("a key's closing quote replaced", entry.keyText.second - 1, entry.keyText.second, bytes);
                }
            }
        }
    }
    std::vector<QByteArray> documents{saved, oneLine};
    PYTHON_JSON_STORES(stores, documents);
    QSet<QString> keys;
    for (const auto& member : (*stores)[0]->values) {
        keys.insert(member.first);
    }
    ASSERT_GE(keys.size(), 50);
    for (std::size_t form = 0; form < 2; ++form) {
        QSet<QString> found;
        for (const EntryPlaces& entry : places[form]) {
            found.insert(entry.key);
            ASSERT_FALSE(entry.memberNames.empty()) << entry.key.toStdString();
        }
        ASSERT_EQ(found, keys);
    }
    // The cases whose notice fails, unless they leave JSON whole, asked of Python.
    std::vector<std::tuple<std::size_t, Platform::UserDefaultsReading, QStringList>> doubtful;
    int refused = 0;
    int madeUp = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const auto reading = Platform::UserDefaultsFromJsonKeeping(c.content);
        if (!reading) {
            ++refused;
            continue;
        }
        // Bytes the edit leaves whole: none deleted, nothing put inside.
        const auto left = [&](const std::pair<qsizetype, qsizetype>& bytes) {
            return c.moved || (c.edit.to > c.edit.from ? bytes.second <= c.edit.from || bytes.first >= c.edit.to
                                                       : c.edit.from <= bytes.first || c.edit.from >= bytes.second);
        };
        QStringList lost;
        for (const EntryPlaces& entry : places[c.lines ? 0 : 1]) {
            if (reading->values.contains(entry.key) || reading->dropped.contains(entry.key)) {
                continue;
            }
            if (left(entry.keyText) || std::any_of(entry.memberNames.cbegin(), entry.memberNames.cend(), left)) {
                lost << entry.key;
            }
        }
        qsizetype renamed = 0;
        for (auto it = reading->values.cbegin(); it != reading->values.cend(); ++it) {
            renamed += keys.contains(it.key()) ? 0 : 1;
            if (writers.contains(it.key()) && ++madeUp <= 5) {
                ADD_FAILURE() << c.what << ": " << it.key().toStdString() << " read as an entry in\n"
                              << c.content.toStdString();
            }
        }
        for (const QString& key : reading->dropped) {
            renamed += keys.contains(key) ? 0 : 1;
        }
        if (lost.size() > reading->lostWithoutKey + renamed) {
            doubtful.emplace_back(i, *reading, lost);
        }
    }
    documents.clear();
    for (const auto& one : doubtful) {
        documents.push_back(cases[std::get<0>(one)].content);
    }
    const auto whole = TestSupport::PythonJsonStores(documents, &pythonWhy);
    ASSERT_TRUE(whole.has_value()) << pythonWhy.toStdString();
    int untold = 0;
    int untrueNotices = 0; // of those, saying every value is kept
    int asItStands = 0;
    std::map<std::string, int> untoldOfKind;
    for (std::size_t d = 0; d < doubtful.size(); ++d) {
        const auto& [i, reading, lost] = doubtful[d];
        const Case& c = cases[i];
        if (const auto& file = (*whole)[d]) {
            // Whole, its every entry kept: a store the writer could have
            // written, no byte telling the edit (an entry's key line and the
            // members of the one before it deleted). Otherwise its entries are
            // those of its values, each kept or named, and those it holds of
            // the store before the edit too.
            if (reading.dropped.isEmpty() && reading.lostWithoutKey == 0 &&
                std::all_of(file->values.cbegin(), file->values.cend(),
                            [&](const auto& m) { return reading.values.contains(m.first); })) {
                ++asItStands;
                continue;
            }
        }
        const bool untrue = reading.dropped.isEmpty() && reading.lostWithoutKey == 0;
        untrueNotices += untrue ? 1 : 0;
        ++untoldOfKind[c.what];
        if (++untold <= 10 || untrue) {
            ADD_FAILURE() << c.what << (c.lines ? " in lines" : " on one line") << " at byte " << c.edit.from << "-"
                          << c.edit.to << ": " << lost.join(u'|').toStdString() << " lost, " << reading.lostWithoutKey
                          << " counted; faults: " << reading.faults.join(u'|').toStdString()
                          << "\nthere: " << c.content.mid(std::max<qsizetype>(0, c.edit.from - 80), 200).toStdString();
        }
    }
    std::printf("%zu edits: %d refused whole, %d leaving a store the writer could have written, %d losing one untold, "
                "%d of them saying every value is kept\n",
                cases.size(), refused, asItStands, untold, untrueNotices);
    for (const auto& [what, count] : untoldOfKind) {
        std::printf("  %s: %d untold\n", what.c_str(), count);
    }
    EXPECT_EQ(untold, 0);
    EXPECT_EQ(madeUp, 0);
}
