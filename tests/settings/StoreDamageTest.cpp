// The store's reader over the application's own saved store, damaged by a
// seeded generator of every kind of fault a disk, an editor or a crash
// leaves: each entry the damage does not touch is read as Qt's JSON reader
// reads that entry's bytes alone, and each entry lost is named.
#include "SettingsTestSupport.h"

#include "engine/BarcodeSettings.h"
#include "platform/UserDefaultsJson.h"
#include "settings/DateTime.h"
#include "settings/FolderItem.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <random>

using SettingsTest::TemporaryConfig;
using V = Platform::UserDefaultsValue;

namespace {

const QString kLicence = QStringLiteral("License Agreement 2023");

// The store as the application saves it: its keys, set through the store's
// own setters, written by its save.
QByteArray ApplicationStore()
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

// The text as Qt writes it in JSON.
QByteArray QtText(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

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

// The pieces a store on one line is made of, as its lines are in the
// indented form: each ends after a comma or an opening bracket, or before a
// closing one, outside the texts.
std::vector<std::pair<qsizetype, qsizetype>> Pieces(const QByteArray& bytes, bool lines)
{
    std::vector<std::pair<qsizetype, qsizetype>> pieces;
    qsizetype start = 0;
    bool inText = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (lines) {
            if (c == '\n') {
                pieces.emplace_back(start, i + 1);
                start = i + 1;
            }
            continue;
        }
        if (inText) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inText = false;
            }
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if ((c == '}' || c == ']') && i > start) {
            pieces.emplace_back(start, i);
            start = i;
        } else if (c == ',' || c == '{' || c == '[') {
            pieces.emplace_back(start, i + 1);
            start = i + 1;
        }
    }
    if (start < bytes.size()) {
        pieces.emplace_back(start, bytes.size());
    }
    return pieces;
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
