// The store's reader over stores its writer wrote, each in every layout and
// edited once where an edit costs a neighbour most: a value deleted with the
// line after it, a key's opening quote replaced, a text left open before a
// key, the head or the tail cut at every byte, a key line moved to the
// file's first byte or into the head, the bytes from a member through an
// object's end deleted, runs of lines moved. Python's json module on what
// the edit leaves, and the store before it, are the oracle.
#include "SettingsTestSupport.h"

#include "platform/UserDefaultsJson.h"
#include "support/Oracles.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>

using SettingsTest::KeyStands;
using SettingsTest::Pieces;
using V = Platform::UserDefaultsValue;
using Values = QMap<QString, V>;

namespace {

Values ThreeEntries()
{
    return {{QStringLiteral("AAA Marker"), V::Boolean(true)},
            {QStringLiteral("AAB Second"), V::String(QStringLiteral("mine"))},
            {QStringLiteral("License Agreement 2023"), V::Boolean(true)}};
}

// Every kind the writer nests, keys holding escapes (one of them the last),
// and entries named as the members the writer writes.
Values ManyKinds(bool membersNamed)
{
    Values values = ThreeEntries();
    values.insert(QStringLiteral("Barcode Format"), V::String(QStringLiteral("%s-%04d \"final\" }]")));
    values.insert(QStringLiteral("Window \"Main\" \\ 2"), V::Boolean(false));
    values.insert(QStringLiteral("Recent Documents"), V::Array({V::String(QStringLiteral("/tmp/a.eps")), V::Array({}),
                                                                V::Data(QByteArray("\x00\xFF{", 3))}));
    values.insert(QStringLiteral("Window Frames"),
                  V::Dictionary({{QStringLiteral("key"), V::Boolean(true)},
                                 {QStringLiteral("value"), V::Dictionary({{QStringLiteral("kind"), V()}})},
                                 {QStringLiteral("Guide"), V::Array({V::Integer(10), V::Real(-0.5)})}}));
    values.insert(QStringLiteral("Empty"), V());
    values.insert(QStringLiteral("VersionHistoryMin"), V::String(QStringLiteral("3.0")));
    values.insert(QStringLiteral("Window Serial"), V::Unsigned(18446744073709551615ULL));
    values.insert(QStringLiteral("Zz \"last\" \\ q"), V::String(QStringLiteral("x")));
    if (membersNamed) {
        values.insert(QStringLiteral("kind"), V::String(QStringLiteral("boolean")));
        values.insert(QStringLiteral("key"), V::Dictionary({{QStringLiteral("kind"), V::Integer(2)}}));
        values.insert(QStringLiteral("version"), V::Integer(2));
    }
    return values;
}

enum class Layout { Indented, Unindented, Compact, Spaced };
const char* const kLayoutNames[] = {"indented", "unindented", "on one line", "on one line with blanks"};

// The writer's document in the layout: its own, each line without its
// indentation, or on one line (with a blank after each colon and comma).
QByteArray Relaid(const QByteArray& written, Layout layout)
{
    if (layout == Layout::Indented) {
        return written;
    }
    QByteArray out;
    bool inText = false;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (inText) {
            out += c;
            if (c == '\\') {
                out += written[++i];
            } else if (c == '"') {
                inText = false;
            }
            continue;
        }
        if (c == ' ' || c == '\n') {
            continue;
        }
        if (layout == Layout::Unindented && (c == '}' || c == ']')) {
            out += '\n';
        }
        out += c;
        inText = c == '"';
        if (c == ':' && layout != Layout::Compact) {
            out += ' ';
        } else if (c == ',' && layout == Layout::Spaced) {
            out += ' ';
        } else if (layout == Layout::Unindented && (c == ',' || c == '{' || c == '[')) {
            out += '\n';
        }
    }
    return layout == Layout::Unindented ? out + '\n' : out;
}

// Each entry's key quote and the end of its object, in the document's order.
std::vector<std::pair<qsizetype, qsizetype>> EntrySpans(const QByteArray& bytes)
{
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    int depth = 0;
    char before = 0; // the last byte outside the texts that is no blank
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"') {
            if (depth == 2 && (before == '{' || before == ',')) {
                spans.emplace_back(i, -1);
            }
            for (++i; bytes[i] != '"'; ++i) {
                i += bytes[i] == '\\' ? 1 : 0;
            }
            before = '"';
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 2) {
                spans.back().second = i + 1;
            }
        }
        if (c != ' ' && c != '\n') {
            before = c;
        }
    }
    return spans;
}

struct Case {
    std::string what;
    std::size_t store;
    Layout layout;
    QByteArray content;
    // Of a cut: the bytes kept begin (the head cut) or end (the tail) there.
    qsizetype headCut = -1;
    qsizetype tailCut = -1;
    // Of a run deleted: its bytes (an entry whose key they hold is told
    // by another test where the rest of its bytes stays).
    qsizetype runFrom = -1;
    qsizetype runTo = -1;
};

using Stores_ = std::vector<std::pair<const char*, Values>>;

Stores_ Stores()
{
    return {
        {"three entries", ThreeEntries()},
        {"one entry", {{QStringLiteral("X"), V::Boolean(true)}}},
        {"many kinds", ManyKinds(false)},
        {"many kinds, members' names among the keys", ManyKinds(true)},
    };
}

// Each case's reading against the store before the edit and Python's json on
// what it leaves: every entry whose key line the edit leaves standing is
// kept as the store held it (or as the file holds it, where Python reads it
// whole) or named; no entry is read that neither holds; and every entry lost
// that left bytes behind is named or counted. Without readsJudged, what is
// read is not held against the file: lines moved inside a value can leave
// an object that reads as an entry's.
void Judge(const std::vector<Case>& cases, const Stores_& stores, bool readsJudged = true)
{
    std::vector<QByteArray> documents;
    documents.reserve(cases.size());
    for (const Case& c : cases) {
        documents.push_back(c.content);
    }
    QString pythonWhy;
    const auto whole = TestSupport::PythonJsonStores(documents, &pythonWhy);
    if (!whole) {
        GTEST_SKIP() << "Python's json module is the oracle here: " << pythonWhy.toStdString();
    }
    std::map<std::string, std::pair<int, int>> ofKind; // cases, those failing
    int failing = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Values& before = stores[c.store].second;
        auto& [count, failed] = ofKind[c.what + ", " + kLayoutNames[int(c.layout)]];
        ++count;
        const auto reading = Platform::UserDefaultsFromJsonKeeping(c.content);
        if (!reading) {
            continue; // the whole file told as unreadable, kept aside
        }
        // The values of the file read whole, each as the store reads its
        // entry alone.
        std::optional<Values> file;
        if ((*whole)[i]) {
            file.emplace();
            for (const auto& [key, object] : (*whole)[i]->values) {
                const QByteArray one =
                    "{\"format\":\"Tessaly user defaults\",\"values\":{\"k\":" + object + "},\"version\":1}";
                if (auto read = Platform::UserDefaultsFromJson(one)) {
                    file->insert(key, read->value(QStringLiteral("k")));
                }
            }
        }
        QStringList faults;
        const QSet<QString> dropped(reading->dropped.cbegin(), reading->dropped.cend());
        for (auto it = reading->values.cbegin(); it != reading->values.cend(); ++it) {
            const bool asFileHolds = file && file->contains(it.key()) && file->value(it.key()) == it.value();
            const bool asStoreHeld = before.contains(it.key()) && before.value(it.key()) == it.value();
            if (readsJudged && !asFileHolds && !asStoreHeld) {
                faults << QStringLiteral("%1 read, which the file does not hold").arg(it.key());
            }
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (KeyStands(c.content, it.key()) && !reading->values.contains(it.key()) && !dropped.contains(it.key())) {
                faults << QStringLiteral("%1 lost untold, its key line standing").arg(it.key());
            }
        }
        if ((*whole)[i]) {
            for (const auto& member : (*whole)[i]->values) {
                // The head's own members moved among the values hold no value.
                const bool head =
                    (member.first == QStringLiteral("format") || member.first == QStringLiteral("version")) &&
                    !member.second.startsWith('{');
                if (!head && !reading->values.contains(member.first) && !dropped.contains(member.first)) {
                    faults << QStringLiteral("%1, a member of the values, neither kept nor named").arg(member.first);
                }
            }
        } else {
            // Those lost that left some of their bytes: as many named or counted.
            const QByteArray written = Relaid(Platform::UserDefaultsToJson(before), c.layout);
            const auto spans = EntrySpans(written);
            qsizetype lost = 0;
            qsizetype told = reading->lostWithoutKey;
            std::size_t n = 0;
            for (auto it = before.cbegin(); it != before.cend(); ++it, ++n) {
                const auto [from, to] = spans[n];
                const bool left = (c.headCut < 0 || c.headCut < to) && (c.tailCut < 0 || c.tailCut > from) &&
                                  (c.runFrom < 0 || c.runFrom > from || c.runTo <= from);
                const bool kept = reading->values.contains(it.key()) && reading->values.value(it.key()) == it.value();
                lost += left && !kept ? 1 : 0;
                told += dropped.contains(it.key()) && !kept ? 1 : 0;
            }
            for (const QString& name : dropped) {
                told += before.contains(name) ? 0 : 1; // an entry named as its damaged key reads
            }
            if (lost > told) {
                faults << QStringLiteral("%1 lost, %2 named or counted").arg(lost).arg(told);
            }
        }
        if (!faults.isEmpty()) {
            ++failed;
            if (++failing <= 12) {
                ADD_FAILURE() << c.what << " of the store of " << stores[c.store].first << ", "
                              << kLayoutNames[int(c.layout)] << ": " << faults.join(u"; ").toStdString()
                              << "\nnamed: " << reading->dropped.join(u'|').toStdString() << ", counted "
                              << reading->lostWithoutKey << "\n"
                              << c.content.left(600).toStdString();
            }
        }
    }
    std::printf("%zu edits, %d failing\n", cases.size(), failing);
    for (const auto& [what, counts] : ofKind) {
        std::printf("  %-75s %6d %6d\n", what.c_str(), counts.first, counts.second);
    }
    EXPECT_EQ(failing, 0);
}

const std::vector<Layout> kEveryLayout = {Layout::Indented, Layout::Unindented, Layout::Compact, Layout::Spaced};

std::mt19937 Seeded(unsigned seed)
{
    std::printf("seed %u\n", seed);
    return std::mt19937(seed);
}

// The cases that generate(store, layout, document, add) makes of each
// store's document in each layout, add(what, content) answering the case.
template <typename Generate>
std::vector<Case> Generated(const Stores_& stores, const std::vector<Layout>& layouts, Generate generate)
{
    std::vector<Case> cases;
    for (std::size_t store = 0; store < stores.size(); ++store) {
        const QByteArray written = Platform::UserDefaultsToJson(stores[store].second);
        for (const Layout layout : layouts) {
            generate(store, layout, Relaid(written, layout), [&](std::string what, QByteArray content) -> Case& {
                return cases.emplace_back(Case{std::move(what), store, layout, std::move(content)});
            });
        }
    }
    return cases;
}

using Spans = std::vector<std::pair<qsizetype, qsizetype>>;

// The whole lines from..to moved before each key line outside them.
template <typename Add>
void MovedBeforeKeyLines(const QByteArray& original, const Spans& lines, const Spans& entries, qsizetype from,
                         qsizetype to, const char* what, Add& add)
{
    const QByteArray moved = original.mid(from, to - from);
    const QByteArray rest = original.left(from) + original.mid(to);
    for (const auto& [quote, end] : entries) {
        const qsizetype at = std::find_if(lines.cbegin(), lines.cend(), [quote = quote](const auto& l) {
                                 return l.second > quote;
                             })->first;
        if (at < from || at >= to) {
            const qsizetype in = at < from ? at : at - (to - from);
            add(what, rest.left(in) + moved + rest.mid(in));
        }
    }
}

} // namespace

// Each edit over each store in each layout.
TEST(StoreEdits, AnEntryLostIsNamedOrCountedAndNoneIsReadThatTheFileDoesNotHold)
{
    const auto stores = Stores();
    std::mt19937 random = Seeded(20270104);
    const auto cases =
        Generated(stores, kEveryLayout, [&](std::size_t store, Layout layout, const QByteArray& original, auto add) {
            const auto lines = Pieces(original, layout == Layout::Indented || layout == Layout::Unindented);
            const auto spans = EntrySpans(original);
            ASSERT_EQ(spans.size(), std::size_t(stores[store].second.size())) << original.toStdString();
            // Each entry's value and the line after it deleted.
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                if (original.mid(lines[i].first).trimmed().startsWith("\"value\"")) {
                    add("a value and the line after it deleted",
                        original.left(lines[i].first) + original.mid(lines[i + 1].second));
                }
            }
            const qsizetype valuesOpen = original.indexOf('{', original.indexOf("\"values\"")) + 1;
            // Each line moved after the values' opening, and the values'
            // opening line put before it.
            const auto opensAt =
                std::find_if(lines.cbegin(), lines.cend(), [&](const auto& l) { return l.second >= valuesOpen; });
            const QByteArray opening = original.mid(opensAt->first, opensAt->second - opensAt->first);
            for (const auto& [from, to] : lines) {
                const QByteArray line = original.mid(from, to - from);
                const QByteArray rest = original.left(from) + original.mid(to);
                if (from >= valuesOpen) {
                    add("a line moved after the values' opening", rest.left(valuesOpen) + line + rest.mid(valuesOpen));
                }
                MovedBeforeKeyLines(original, lines, spans, from, to, "a line moved before a key line", add);
                add("the values' opening put before a line", original.left(from) + opening + original.mid(from));
            }
            for (const auto& [quote, end] : spans) {
                const auto replaced = [&](const char* what, const QByteArray& bytes) {
                    add(what, original.left(quote) + bytes + original.mid(quote + 1));
                };
                // Its opening quote in a punctuation's place, or after a
                // text left open and punctuation.
                for (const char c : QByteArray("{}[],:")) {
                    replaced("a key's opening quote replaced by punctuation", QByteArray(1, c));
                }
                for (const char c : QByteArray(":,}]")) {
                    replaced("a key's opening quote after a text left open", "xb\"" + QByteArray(1, c) + ' ');
                    replaced("a key's opening quote after a text left open", "}\"a\": xb\"" + QByteArray(1, c) + ' ');
                }
                // Its key line moved to the file's first byte, after the
                // document's opening brace, after the values' opening.
                const auto line = *std::find_if(lines.cbegin(), lines.cend(),
                                                [quote = quote](const auto& l) { return l.second > quote; });
                const QByteArray moved = original.mid(line.first, line.second - line.first);
                QByteArray rest = original.left(line.first) + original.mid(line.second);
                add("a key line moved to the first byte", moved + rest);
                add("a key line moved after the document's opening", rest.left(1) + moved + rest.mid(1));
                if (line.first >= valuesOpen) {
                    add("a key line moved after the values' opening",
                        rest.left(valuesOpen) + moved + rest.mid(valuesOpen));
                }
            }
            // The head cut at every byte through the first two entries; the
            // tail at every byte after the first entry's key on a small
            // store, at bytes drawn by the seed on a larger one.
            const qsizetype third = spans.size() > 2 ? spans[2].first : original.size();
            for (qsizetype at = 1; at <= third; ++at) {
                add("the head cut", original.mid(at)).headCut = at;
            }
            for (qsizetype n = 0; n < std::min<qsizetype>(400, original.size() - spans[0].first); ++n) {
                const qsizetype at =
                    original.size() < 400
                        ? spans[0].first + n
                        : std::uniform_int_distribution<qsizetype>(spans[0].first, original.size() - 1)(random);
                add("the tail cut", original.left(at)).tailCut = at;
            }
        });
    Judge(cases, stores);
}

// The bytes from a member's name through the end of an object after it
// deleted (its comma, the line's end and the next line's indentation with
// it or not), so that the run ends anywhere on a line and whatever
// indentation stood before the member stays before what follows: every
// member of each store in each layout, through every object's end after
// it on a small store, through ends drawn by the seed on a larger one.
TEST(StoreEdits, AnEntryAfterOneThatLostItsEndIsKeptOrNamed)
{
    const auto stores = Stores();
    std::mt19937 random = Seeded(20270105);
    const auto cases = Generated(stores, kEveryLayout, [&](std::size_t, Layout, const QByteArray& original, auto add) {
        // The members' names and the objects' ends, outside the texts.
        std::vector<qsizetype> members;
        std::vector<qsizetype> ends;
        for (qsizetype i = 0; i < original.size(); ++i) {
            if (original[i] == '}') {
                ends.push_back(i);
            } else if (original[i] == '"') {
                const qsizetype open = i;
                for (++i; original[i] != '"'; ++i) {
                    i += original[i] == '\\' ? 1 : 0;
                }
                const QByteArray text = original.mid(open, i + 1 - open);
                if ((text == "\"kind\"" || text == "\"value\"") && original.indexOf(':', i) == i + 1) {
                    members.push_back(open);
                }
            }
        }
        std::set<std::pair<qsizetype, qsizetype>> runs;
        for (const qsizetype from : members) {
            const auto first = std::upper_bound(ends.cbegin(), ends.cend(), from);
            const std::size_t count = std::size_t(ends.cend() - first);
            for (std::size_t n = 0; n < std::min<std::size_t>(count, 24); ++n) {
                const qsizetype end =
                    count <= 24 ? first[qsizetype(n)]
                                : first[std::uniform_int_distribution<qsizetype>(0, qsizetype(count) - 1)(random)];
                qsizetype to = end + 1;
                to += to < original.size() && original[to] == ',' ? 1 : 0;
                runs.emplace(from, to);
                if (to < original.size() && (original[to] == '\n' || original[to] == ' ')) {
                    runs.emplace(from, ++to);
                    while (to < original.size() && original[to] == ' ') {
                        ++to;
                    }
                    runs.emplace(from, to);
                }
            }
        }
        for (const auto& [from, to] : runs) {
            Case& c = add("a member through an object's end deleted", original.left(from) + original.mid(to));
            c.runFrom = from;
            c.runTo = to;
        }
    });
    Judge(cases, stores);
}

// Runs of two to four lines moved before each key line, in the layouts in
// lines: every entry whose key line stands is kept or named, every one lost
// that left bytes is named or counted.
TEST(StoreEdits, AnEntryWhoseKeyLineStandsIsKeptOrNamedWhateverLinesMovedBeforeIt)
{
    const auto stores = Stores();
    const auto cases = Generated(
        stores, {Layout::Indented, Layout::Unindented}, [](std::size_t, Layout, const QByteArray& original, auto add) {
            const auto lines = Pieces(original, true);
            const auto spans = EntrySpans(original);
            for (std::size_t first = 0; first < lines.size(); ++first) {
                for (std::size_t n = 2; n <= 4 && first + n <= lines.size(); ++n) {
                    MovedBeforeKeyLines(original, lines, spans, lines[first].first, lines[first + n - 1].second,
                                        "a run moved before a key line", add);
                }
            }
        });
    Judge(cases, stores, false);
}
