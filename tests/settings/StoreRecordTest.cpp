// A damaged store given back as Tessaly last saved it: the record its save,
// or its whole reading, keeps of its content in the state folder. One and
// two edits over every layout of a store, each applied to a store Tessaly
// wrote or read whole (its record as that left it) and to one it never
// saw; the store before the edit and Python's json on what the edit leaves
// are the oracle.
#include "SettingsTestSupport.h"

#include "platform/MessageText.h"
#include "platform/RegularFile.h"
#include "platform/StoreRecord.h"
#include "platform/UserDefaultsJson.h"
#include "settings/Preferences.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using SettingsTest::Pieces;
using SettingsTest::TemporaryConfig;
using V = Platform::UserDefaultsValue;
namespace P = Preferences;

namespace {

const QString kLicence = QStringLiteral("License Agreement 2023");
const QString kEveryValueKept = QStringLiteral("Tessaly keeps every value in it.");

// Points the user's state folder at a fresh temporary folder for the life of
// the object.
class TemporaryState {
public:
    TemporaryState()
        : mDir(QDir::tempPath() + QStringLiteral("/state-XXXXXX")), mOld(qgetenv("XDG_STATE_HOME")),
          mHadOld(qEnvironmentVariableIsSet("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", QFile::encodeName(mDir.path()));
    }
    ~TemporaryState()
    {
        if (mHadOld) {
            qputenv("XDG_STATE_HOME", mOld);
        } else {
            qunsetenv("XDG_STATE_HOME");
        }
    }
    QString Path() const { return mDir.path(); }
    // The record's file of the user's store, as the store keeps it.
    QString Record() const
    {
        return Platform::StoreRecords::Path(
            Platform::UserDefaultsFile(Platform::UserDefaultsFile::DefaultPath()).RecordedStore());
    }

private:
    QTemporaryDir mDir;
    QByteArray mOld;
    bool mHadOld;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The store's file at its own path, its content given: nothing is written,
// moved or copied, so that thousands of starts cost no file but the record.
class GivenContent : public Platform::UserDefaultsFile {
public:
    GivenContent(const QString& path, QByteArray content) : UserDefaultsFile(path), mContent(std::move(content)) {}
    ReadResult Read() override { return {ReadStatus::Read, mContent, {}}; }
    QString Write(const QByteArray& bytes) override
    {
        mContent = bytes;
        return {};
    }
    QString MoveAside() override { return Location() + QStringLiteral(".damaged-moved"); }
    QString CopyAside() override { return Location() + QStringLiteral(".damaged-copy"); }
    const QByteArray& Content() const { return mContent; }

private:
    QByteArray mContent;
};

// What a start over the content tells: whether the store had a problem,
// whether nothing of it could be used, the notice's words, and the values
// the store holds after it.
struct Told {
    bool problem = false;
    bool wholeContent = false;
    QString words;
    QMap<QString, V> values{};
};

Told Start(const std::shared_ptr<Platform::UserDefaultsBacking>& backing)
{
    Platform::UserDefaultsStore::SetWorthOfKeys(&P::WorthOfKey);
    auto store = std::make_shared<Platform::UserDefaultsStore>(backing);
    Told told{store->Problem().has_value(),
              store->Problem() && store->Problem()->wholeContent,
              {},
              store->CurrentValues().values};
    P::Load(std::make_shared<Defaults::NSUserDefaults>(store));
    if (const auto notice = P::TakeLoadNotice()) {
        told.words = notice->message + QLatin1Char(' ') + notice->explanation;
    }
    P::Release();
    return told;
}

// A store of every kind of value, the licence among them, keys holding
// escapes and the names of the document's members (within the keys a
// notice names, so that it names every one lost).
QMap<QString, V> StoreValues()
{
    QMap<QString, V> values;
    values.insert(QStringLiteral("AAA Marker"), V::Boolean(true));
    values.insert(QStringLiteral("AAB Second"), V::String(QStringLiteral("mine")));
    values.insert(kLicence, V::Boolean(true));
    values.insert(QStringLiteral("Barcode Vantrel Format"), V::String(QStringLiteral("%s-%04d \"final\"")));
    values.insert(QStringLiteral("Barcode Vantrel Suffix"), V::String(QStringLiteral("Gr\u00FC\u00DFe }], {")));
    values.insert(QStringLiteral("EAN-13 Settings"), V::String(QStringLiteral("QmFyIEhlaWdodA==")));
    values.insert(QStringLiteral("Empty"), V());
    values.insert(QStringLiteral("Favorite_UPC-A"), V::Boolean(false));
    values.insert(QStringLiteral("InitialDirectory"), V::File(QStringLiteral("/home/someone/Labels")));
    values.insert(QStringLiteral("LastAccess_EAN-13"),
                  V::Date(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 8), Qt::UTC)));
    values.insert(QStringLiteral("PreviewUnits"), V::Integer(-2));
    values.insert(QStringLiteral("Recent Documents"), V::Array({V::String(QStringLiteral("/tmp/a.eps")), V::Array({}),
                                                                V::Data(QByteArray("\x00\xFF{", 3))}));
    values.insert(QStringLiteral("VersionHistoryMin"), V::String(QStringLiteral("3.2.1.0")));
    values.insert(QStringLiteral("Window \"Main\" \\ 2"), V::Boolean(true));
    values.insert(QStringLiteral("Window Frames"),
                  V::Dictionary({{QStringLiteral("key"), V::Boolean(true)},
                                 {QStringLiteral("value"), V::Dictionary({{QStringLiteral("kind"), V()}})}}));
    values.insert(QStringLiteral("Window Serial"), V::Unsigned(18446744073709551615ULL));
    values.insert(QStringLiteral("Zoom"), V::Real(1.25));
    values.insert(QStringLiteral("Zz \"last\" \\ q"), V::String(QStringLiteral("x")));
    return values;
}

// The layouts of a store document: as the writer writes it, on one line as
// Qt writes it compact, with CR LF line ends, indented by tabs, in lines
// without indentation.
const char* const kLayoutNames[] = {"saved", "one line", "CRLF", "tabs", "unindented"};

QByteArray InLayout(const QByteArray& saved, int layout)
{
    if (layout == 0) {
        return saved;
    }
    if (layout == 1) {
        return QJsonDocument::fromJson(saved).toJson(QJsonDocument::Compact);
    }
    if (layout == 2) {
        return QByteArray(saved).replace("\n", "\r\n");
    }
    QByteArray out;
    for (const QByteArray& line : saved.split('\n')) {
        qsizetype blanks = 0;
        while (blanks < line.size() && line[blanks] == ' ') {
            ++blanks;
        }
        out += (layout == 3 ? QByteArray(blanks / 4, '\t') : QByteArray()) + line.mid(blanks) + '\n';
    }
    out.chop(1);
    return out;
}

// One edit: the bytes from..to replaced by inserted.
struct Edit {
    qsizetype from;
    qsizetype to;
    QByteArray inserted;
};

QByteArray Applied(const QByteArray& original, std::vector<Edit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from > b.from; });
    QByteArray content = original;
    for (const Edit& e : edits) {
        content.replace(e.from, e.to - e.from, e.inserted);
    }
    return content;
}

// The edits a store can suffer, at every place of their kind (one at a
// time), and two of them drawn at random apart from each other.
class Edits {
public:
    Edits(const QByteArray& original, std::mt19937& random)
        : mOriginal(original), mPieces(Pieces(original, original.count('\n') > 2)), mRandom(random)
    {
        for (qsizetype at = original.indexOf("\"kind\""); at >= 0; at = original.indexOf("\"kind\"", at + 1)) {
            // The entry's key: the text before its object's brace.
            const qsizetype brace = original.lastIndexOf('{', at);
            const qsizetype close = original.lastIndexOf('"', brace);
            qsizetype open = close - 1;
            while (open > 0 && !(original[open] == '"' && original[open - 1] != '\\')) {
                --open;
            }
            if (original.mid(brace).startsWith("{")) {
                mKeyQuotes.emplace_back(open, close);
            }
        }
        for (qsizetype i = 0; i < original.size(); ++i) {
            if (QByteArrayView("{}[]").contains(original[i])) {
                mBrackets.push_back(i);
            }
        }
    }

    // Every edit of one kind at every place: each piece deleted, two and
    // three at once, bytes within it deleted, it repeated, moved; bytes of
    // JSON's punctuation inserted; a cut and a head cut at every byte of the
    // head and at each punctuation after; each key's quotes replaced.
    std::vector<std::pair<const char*, std::vector<Edit>>> OneEach()
    {
        std::vector<std::pair<const char*, std::vector<Edit>>> cases;
        const auto add = [&cases](const char* what, std::vector<Edit> edits) {
            cases.emplace_back(what, std::move(edits));
        };
        for (std::size_t i = 0; i < mPieces.size(); ++i) {
            const auto [from, to] = mPieces[i];
            add("a line deleted", {{from, to, {}}});
            for (std::size_t n = 1; n < 3 && i + n < mPieces.size(); ++n) {
                add("lines deleted", {{from, mPieces[i + n].second, {}}});
            }
            for (int k = 0; k < 2; ++k) {
                const qsizetype start = from + Below(to - from);
                add("bytes deleted within a line", {{start, start + 1 + Below(to - start), {}}});
            }
            add("a line repeated", {{to, to, mOriginal.mid(from, to - from)}});
            const qsizetype place = mPieces[std::size_t(Below(qsizetype(mPieces.size())))].second;
            if (place < from || place > to) {
                add("a line moved", {{from, to, {}}, {place, place, mOriginal.mid(from, to - from)}});
            }
        }
        for (int k = 0; k < 200; ++k) {
            const qsizetype at = Below(mOriginal.size() + 1);
            add("bytes inserted", {{at, at, Punctuation(1 + Below(3))}});
        }
        for (qsizetype at = 0; at < mOriginal.size(); ++at) {
            if (at < 200 || QByteArrayView("{}[],:\"").contains(mOriginal[at])) {
                add("a cut", {{at, mOriginal.size(), {}}});
                add("the head cut", {{0, at + 1, {}}});
            }
        }
        for (const auto& [open, close] : mKeyQuotes) {
            add("a key's opening quote replaced", {{open, open + 1, "}"}});
            add("a key's opening quote replaced", {{open, open + 1, Punctuation(1 + Below(3))}});
            add("a key's closing quote replaced", {{close, close + 1, Punctuation(1 + Below(3))}});
        }
        return cases;
    }

    // Two edits of kinds drawn at random, apart.
    std::vector<Edit> Two()
    {
        for (;;) {
            std::vector<Edit> edits = One(Below(kKinds));
            const std::vector<Edit> second = One(Below(kKinds));
            edits.insert(edits.end(), second.begin(), second.end());
            std::sort(edits.begin(), edits.end(),
                      [](const Edit& a, const Edit& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
            bool apart = true;
            for (std::size_t i = 1; i < edits.size(); ++i) {
                apart = apart && edits[i].from > edits[i - 1].to;
            }
            if (apart) {
                return edits;
            }
        }
    }
    // The edits of a damage's halves: those of the first kind drawn, then
    // the others (a moved line is one damage of two edits).
    static constexpr int kKinds = 14;

private:
    qsizetype Below(qsizetype n)
    {
        return std::uniform_int_distribution<qsizetype>(0, std::max<qsizetype>(n, 1) - 1)(mRandom);
    }
    QByteArray Punctuation(qsizetype n)
    {
        static const QByteArray significant = "{}[],:\"\\ \n";
        QByteArray bytes;
        for (; n > 0; --n) {
            bytes += significant[Below(significant.size())];
        }
        return bytes;
    }
    std::pair<qsizetype, qsizetype> Piece() { return mPieces[std::size_t(Below(qsizetype(mPieces.size())))]; }
    std::vector<Edit> One(qsizetype kind)
    {
        const qsizetype size = mOriginal.size();
        switch (kind) {
        case 0: { // a line repeated
            const auto [from, to] = Piece();
            return {{to, to, mOriginal.mid(from, to - from)}};
        }
        case 1: { // a line deleted
            const auto [from, to] = Piece();
            return {{from, to, {}}};
        }
        case 2: { // a line added elsewhere
            const auto [from, to] = Piece();
            const qsizetype at = Piece().first;
            return {{at, at, mOriginal.mid(from, to - from)}};
        }
        case 3: { // 1-20 bytes deleted
            const qsizetype from = Below(size);
            return {{from, std::min(size, from + 1 + Below(20)), {}}};
        }
        case 4: { // 1-3 bytes inserted
            const qsizetype at = Below(size + 1);
            return {{at, at, Punctuation(1 + Below(3))}};
        }
        case 5: { // a byte flipped
            const qsizetype at = Below(size);
            return {{at, at + 1, QByteArray(1, char(mOriginal[at] ^ (1 << Below(8))))}};
        }
        case 6: return {{Below(size), size, {}}};      // a cut
        case 7: return {{0, 1 + Below(size / 4), {}}}; // the head cut
        case 8: {                                      // a bracket added
            const qsizetype at = Below(size + 1);
            return {{at, at, QByteArray(1, "{}[]"[Below(4)])}};
        }
        case 9: { // a bracket deleted
            const qsizetype at = mBrackets[std::size_t(Below(qsizetype(mBrackets.size())))];
            return {{at, at + 1, {}}};
        }
        case 10: { // a key's quote deleted
            const auto [open, close] = mKeyQuotes[std::size_t(Below(qsizetype(mKeyQuotes.size())))];
            const qsizetype at = Below(2) ? open : close;
            return {{at, at + 1, {}}};
        }
        case 11: { // a stray member
            const qsizetype at = Piece().second;
            return {{at, at, Below(2) ? "\"value\": true," : "\"AAB Second\": \"x\","}};
        }
        case 12: { // a key line's quote replaced by punctuation
            const auto [open, close] = mKeyQuotes[std::size_t(Below(qsizetype(mKeyQuotes.size())))];
            return {{open, open + 1, Punctuation(1 + Below(3))}};
        }
        default: { // a backslash ending a text
            const auto [open, close] = mKeyQuotes[std::size_t(Below(qsizetype(mKeyQuotes.size())))];
            return {{close, close, "\\"}};
        }
        }
    }

    const QByteArray& mOriginal;
    std::vector<std::pair<qsizetype, qsizetype>> mPieces;
    std::vector<std::pair<qsizetype, qsizetype>> mKeyQuotes;
    std::vector<qsizetype> mBrackets;
    std::mt19937& mRandom;
};

bool Names(const QString& words, const QString& key)
{
    return words.contains(Platform::QuotedInMessage(key));
}

} // namespace

// The file each child's counts are kept in (the starts are shared among
// children, each in a process of its own: a start's preferences and record
// are its process's).
QString CountsFile(const QString& folder, int part)
{
    return folder + QStringLiteral("/counts-%1").arg(part);
}

// Every edit of one kind at every place, and thousands of two edits at
// once, over every layout of a store, applied to the store as Tessaly wrote
// or read it whole (its record as that left it) and to the same store never
// seen. Where Python's json does not read what the edit leaves as a store
// (damage, not the user's own edits): with the record, the store holds
// every value of the store before the edit and nothing else, and is written
// back so at once; without, the notice never says every value is kept.
TEST(StoreRecord, ADamagedStoreIsGivenBackWholeFromItsRecordAndClaimsNothingWithoutIt)
{
    const int part = TestSupport::ThisChildPart().part;
    const int parts = SettingsTest::ChildParts();
    const QMap<QString, V> values = StoreValues();
    const QByteArray saved = Platform::UserDefaultsToJson(values);
    constexpr int kTwoEditsPerLayout = 500;
    const unsigned seed = 20270104;
    std::mt19937 random(seed);

    struct Case {
        int layout;
        const char* what;
        std::vector<Edit> edits;
        QByteArray content;
    };
    std::vector<QByteArray> originals;
    std::vector<Case> cases;
    for (int layout = 0; layout < int(std::size(kLayoutNames)); ++layout) {
        originals.push_back(InLayout(saved, layout));
        Edits edits(originals.back(), random);
        for (auto& [what, one] : edits.OneEach()) {
            cases.push_back({layout, what, one, Applied(originals.back(), one)});
        }
        for (int k = 0; k < kTwoEditsPerLayout; ++k) {
            const auto two = edits.Two();
            cases.push_back({layout, "two edits", two, Applied(originals.back(), two)});
        }
    }
    // Each row's counts: the starts, those over a store Python reads whole
    // (the user's own edits, read as they stand), and those failing.
    struct Count {
        int cases = 0;
        int stores = 0;
        int lost = 0;      // with the record, a value of the store before not held as it was
        int invented = 0;  // with the record, a key the store before did not hold
        int unwritten = 0; // with the record, the store not written back at once
        int untrue = 0;    // without, every value said kept
    };
    std::map<std::string, Count> table;
    if (part < 0) {
        std::printf("seed %u, %zu edited stores, %d children\n", seed, cases.size(), parts);
        const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/counts-XXXXXX"));
        ASSERT_TRUE(folder.isValid());
        SettingsTest::RunInParts(parts, folder.path());
        for (int p = 0; p < parts; ++p) {
            const QByteArray counts = ReadAll(CountsFile(folder.path(), p));
            if (counts.startsWith("skip ")) {
                GTEST_SKIP() << "Python's json module is the oracle here: " << counts.mid(5).toStdString();
            }
            for (const QByteArray& line : counts.split('\n')) {
                const QList<QByteArray> fields = line.split('\t');
                if (fields.size() != 7) {
                    continue;
                }
                Count& count = table[fields[0].toStdString()];
                count.cases += fields[1].toInt();
                count.stores += fields[2].toInt();
                count.lost += fields[3].toInt();
                count.invented += fields[4].toInt();
                count.unwritten += fields[5].toInt();
                count.untrue += fields[6].toInt();
            }
        }
        Count total;
        std::printf("%-44s %6s %6s %6s %8s %9s %6s\n", "record, layout, edit", "cases", "stores", "lost", "invented",
                    "unwritten", "untrue");
        for (const auto& [row, count] : table) {
            std::printf("%-44s %6d %6d %6d %8d %9d %6d\n", row.c_str(), count.cases, count.stores, count.lost,
                        count.invented, count.unwritten, count.untrue);
            total.cases += count.cases;
            total.stores += count.stores;
            total.lost += count.lost;
            total.invented += count.invented;
            total.unwritten += count.unwritten;
            total.untrue += count.untrue;
        }
        std::printf("%d starts: %d over a store read whole; %d losing a value, %d inventing a key, %d not written back "
                    "with the record; %d untrue of every value kept without\n",
                    total.cases, total.stores, total.lost, total.invented, total.unwritten, total.untrue);
        EXPECT_EQ(total.cases, 2 * int(cases.size()));
        EXPECT_EQ(total.lost, 0);
        EXPECT_EQ(total.invented, 0);
        EXPECT_EQ(total.unwritten, 0);
        EXPECT_EQ(total.untrue, 0);
        return;
    }

    // This child's share of the cases.
    TemporaryConfig config;
    TemporaryState state;
    P::SetSavingHeld(true);
    const auto restore = qScopeGuard([] {
        P::Release();
        P::SetSavingHeld(false);
    });
    const QString storePath = config.StoreFile();
    std::vector<std::size_t> share;
    std::vector<QByteArray> shared;
    for (std::size_t i = std::size_t(part); i < cases.size(); i += std::size_t(parts)) {
        share.push_back(i);
        shared.push_back(cases[i].content);
    }
    QString pythonWhy;
    const auto python = TestSupport::PythonJsonStores(shared, &pythonWhy);
    if (!python) {
        WriteAll(CountsFile(TestSupport::ThisChildPart().folder, part), "skip " + pythonWhy.toUtf8());
        return;
    }
    int failures = 0;
    for (const bool recorded : {true, false}) {
        for (int layout = 0; layout < int(std::size(kLayoutNames)); ++layout) {
            // The store as Tessaly read it whole (the record its start keeps)
            // or wrote it (its save's), or never saw it.
            QFile::remove(state.Record());
            QByteArray record;
            if (recorded) {
                if (layout == 0) {
                    Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(storePath));
                    store.RestoreValues({values, true});
                    ASSERT_TRUE(store.Synchronize());
                    ASSERT_EQ(ReadAll(storePath), saved);
                } else {
                    WriteAll(storePath, originals[std::size_t(layout)]);
                    Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(storePath));
                    ASSERT_FALSE(store.Problem().has_value());
                }
                record = ReadAll(state.Record());
                ASSERT_FALSE(record.isEmpty());
            }
            for (std::size_t s = 0; s < share.size(); ++s) {
                const Case& c = cases[share[s]];
                if (c.layout != layout) {
                    continue;
                }
                Count& count =
                    table[std::string(recorded ? "record, " : "none, ") + kLayoutNames[layout] + ", " + c.what];
                ++count.cases;
                if ((*python)[s]) {
                    ++count.stores;
                    continue;
                }
                const auto backing = std::make_shared<GivenContent>(storePath, c.content);
                const Told told = Start(backing);
                // Each start over a record of the store before the edit, as
                // Tessaly left it: its whole reading, or a start that gave
                // it back (and wrote it again as a save writes it).
                if (recorded) {
                    const auto now =
                        Platform::StoreRecords::Read(Platform::UserDefaultsFile(storePath).RecordedStore());
                    const auto held = now ? Platform::UserDefaultsFromJson(now->content) : std::nullopt;
                    if (!held || !SettingsTest::SameValues(*held, values)) {
                        WriteAll(state.Record(), record);
                    }
                } else {
                    QFile::remove(state.Record());
                }
                const auto fail = [&](const char* how) {
                    if (++failures <= 12) {
                        ADD_FAILURE() << (recorded ? "with the record, " : "without a record, ") << c.what << " in the "
                                      << kLayoutNames[layout] << " layout at byte " << c.edits[0].from << ": " << how
                                      << "\ntold: " << told.words.toStdString() << "\nthere: "
                                      << c.content.mid(std::max<qsizetype>(0, c.edits[0].from - 60), 160).toStdString();
                    }
                };
                if (recorded) {
                    const bool lost = std::any_of(values.keyValueBegin(), values.keyValueEnd(), [&](const auto& entry) {
                        return !told.values.contains(entry.first) ||
                               !SettingsTest::SameValue(told.values.value(entry.first), entry.second);
                    });
                    const bool invented = std::any_of(told.values.keyBegin(), told.values.keyEnd(),
                                                      [&](const QString& key) { return !values.contains(key); });
                    count.lost += lost ? 1 : 0;
                    count.invented += invented ? 1 : 0;
                    if (lost || invented) {
                        fail(lost ? "a value not given back" : "a key invented");
                    }
                    if (backing->Content() != saved) {
                        ++count.unwritten;
                        fail("not written back at once");
                    }
                } else if (told.words.contains(kEveryValueKept)) {
                    ++count.untrue;
                    fail("every value said kept");
                }
            }
        }
    }
    QByteArray counts;
    for (const auto& [row, count] : table) {
        counts += QByteArray::fromStdString(row) + '\t' + QByteArray::number(count.cases) + '\t' +
                  QByteArray::number(count.stores) + '\t' + QByteArray::number(count.lost) + '\t' +
                  QByteArray::number(count.invented) + '\t' + QByteArray::number(count.unwritten) + '\t' +
                  QByteArray::number(count.untrue) + '\n';
    }
    WriteAll(CountsFile(TestSupport::ThisChildPart().folder, part), counts);
}

// The faults of the kind that costs no value or hides what it cost, each
// started over with the record of the store as its save left it and
// without one: with the record, every value comes back as saved, those the
// file no longer shows named; without, the notice never says every value is
// kept.
TEST(StoreRecord, ACutAfterTheFirstEntryIsGivenBackFromTheRecordAndNeverToldAsKeepingEveryValue)
{
    TemporaryConfig config;
    TemporaryState state;
    const auto release = qScopeGuard([] { P::Release(); });
    QMap<QString, V> values;
    for (int i = 0; i < 36; ++i) {
        values.insert(QStringLiteral("Key %1").arg(i, 2, 10, QLatin1Char('0')), V::Boolean(i % 2 == 0));
    }
    values.insert(kLicence, V::Boolean(true));
    const QByteArray saved = Platform::UserDefaultsToJson(values);
    struct Case {
        const char* what;
        QByteArray content;
        const char* withRecord;    // what the notice says with the record
        const char* withoutRecord; // and without one (null: anything but every value kept)
    };
    const qsizetype firstEnd = saved.indexOf("\n        },\n") + 12;
    const qsizetype secondKey = saved.indexOf("\"Key 01\"");
    const Case cases[] = {
        {"a cut after the first entry", saved.left(firstEnd), "Given back as Tessaly last saved it: ", nullptr},
        {"a cut inside the second entry's key", saved.left(secondKey + 3),
         "Given back as Tessaly last saved it: ", nullptr},
        // (Without the record, a stray brace may be all an entry left.)
        {"the line ending the first entry repeated", QByteArray(saved).insert(firstEnd, "        },\n"),
         "Tessaly keeps every value in it.", nullptr},
        {"the first entry's lines but the last deleted",
         QByteArray(saved).remove(saved.indexOf("        \"Key 00\""),
                                  firstEnd - 11 - saved.indexOf("        \"Key 00\"")),
         "Given back as Tessaly last saved it: ", nullptr},
        {"a comma missing between two entries", QByteArray(saved).remove(firstEnd - 2, 1),
         "Tessaly keeps every value in it.", "Tessaly keeps every value it could read in it"},
        {"the document's closing brace cut", saved.left(saved.lastIndexOf('}')), "Tessaly keeps every value in it.",
         "Tessaly keeps every value it could read in it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reading = Platform::UserDefaultsFromJsonKeeping(c.content);
        ASSERT_TRUE(reading.has_value());
        for (const bool recorded : {true, false}) {
            SCOPED_TRACE(recorded ? "with the record" : "without a record");
            QFile::remove(state.Record());
            QFile::remove(config.StoreFile());
            {
                Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(config.StoreFile()));
                store.RestoreValues({values, true});
                ASSERT_TRUE(store.Synchronize());
            }
            EXPECT_TRUE(QFileInfo::exists(state.Record())) << "the save keeps the record";
            if (!recorded) {
                QFile::remove(state.Record());
            }
            const Told told = Start(std::make_shared<GivenContent>(config.StoreFile(), c.content));
            ASSERT_TRUE(told.problem);
            if (recorded || c.withoutRecord) {
                EXPECT_TRUE(told.words.contains(QString::fromUtf8(recorded ? c.withRecord : c.withoutRecord)))
                    << told.words.toStdString();
            } else {
                EXPECT_FALSE(told.words.contains(kEveryValueKept)) << told.words.toStdString();
            }
            if (recorded) {
                EXPECT_TRUE(SettingsTest::SameValues(told.values, values));
                for (auto it = values.cbegin(); it != values.cend(); ++it) {
                    // The notice names twenty and counts the others.
                    if (!reading->values.contains(it.key()) && it.key() < QStringLiteral("Key 20")) {
                        EXPECT_TRUE(Names(told.words, it.key())) << it.key().toStdString();
                    }
                }
            }
        }
    }
}

// The record giving up, at the save that keeps it or at the start that reads
// it: a state folder read-only or full (as its calls fail), a file in the
// folder's place, the record gone, of another store, damaged, a link. The
// start and the save go on, and a damaged store's notice is that of a store
// never seen: no worse than without the record, and never a key named from a
// record that is not of the content Tessaly last wrote.
TEST(StoreRecord, ARecordThatCannotBeKeptOrReadTellsNoWorseThanNone)
{
    TemporaryConfig config;
    TemporaryState state;
    const auto release = qScopeGuard([] {
        P::Release();
        Platform::StoreRecords::SetFailureForTests(0);
    });
    QMap<QString, V> values;
    for (int i = 0; i < 6; ++i) {
        values.insert(QStringLiteral("Key %1").arg(i), V::Boolean(true));
    }
    values.insert(kLicence, V::Boolean(true));
    const QByteArray saved = Platform::UserDefaultsToJson(values);
    // Damage that hides what it cost (a cut after the first entry), and
    // damage shown to cost nothing (a comma missing).
    const qsizetype firstEnd = saved.indexOf("\n        },\n") + 12;
    const QByteArray damages[] = {saved.left(firstEnd), QByteArray(saved).remove(firstEnd - 2, 1)};
    const auto save = [&](const QMap<QString, V>& with) {
        Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(config.StoreFile()));
        store.RestoreValues({with, true});
        return store.Synchronize();
    };
    const QString folder = state.Path() + QStringLiteral("/Tessaly");
    struct Case {
        const char* what;
        std::function<void()> before; // before the save
        std::function<void()> after;  // after it, before the start
    };
    const Case cases[] = {
        {"the folder read-only", [] { Platform::StoreRecords::SetFailureForTests(EROFS); }, [] {}},
        {"the folder full", [] { Platform::StoreRecords::SetFailureForTests(ENOSPC); }, [] {}},
        {"a file in the folder's place",
         [&] {
             QDir(folder).removeRecursively();
             WriteAll(folder, "not a folder");
         },
         [] {}},
        {"the record gone", [] {}, [&] { ASSERT_TRUE(QFile::remove(state.Record())); }},
        {"the record of another store at its name", [] {},
         [&] {
             const QString ours = state.Record();
             // The user's store in another configuration folder, its record
             // put at this one's name.
             TemporaryConfig other;
             Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(other.StoreFile()));
             store.SetObject(QStringLiteral("Other"), V::Boolean(true));
             ASSERT_TRUE(store.Synchronize());
             ASSERT_NE(state.Record(), ours);
             ASSERT_TRUE(QFile::remove(ours));
             ASSERT_TRUE(QFile::rename(state.Record(), ours));
         }},
        {"the record damaged", [] {},
         [&] {
             QByteArray record = ReadAll(state.Record());
             ASSERT_FALSE(record.isEmpty()) << "the save keeps the record";
             record[record.size() / 2] = char(record[record.size() / 2] ^ 0x20);
             WriteAll(state.Record(), record);
         }},
        {"the record cut", [] {},
         [&] {
             const QByteArray record = ReadAll(state.Record());
             ASSERT_GT(record.size(), 20) << "the save keeps the record";
             WriteAll(state.Record(), record.chopped(20));
         }},
        {"the record a link to a record", [] {},
         [&] {
             const QString elsewhere = state.Path() + QStringLiteral("/elsewhere");
             ASSERT_TRUE(QFile::rename(state.Record(), elsewhere));
             ASSERT_TRUE(QFile::link(elsewhere, state.Record()));
         }},
        // A save whose record fails after one was kept: the record before
        // is emptied, never read as this content's.
        {"a later save's record failing", [] {},
         [&] {
             Platform::StoreRecords::SetFailureForTests(ENOSPC);
             QMap<QString, V> fewer = values;
             fewer.remove(QStringLiteral("Key 5"));
             ASSERT_TRUE(save(fewer));
             Platform::StoreRecords::SetFailureForTests(0);
         }},
    };
    for (const QByteArray& damaged : damages) {
        // The notice of the store never seen.
        QDir(state.Path()).removeRecursively();
        QDir().mkpath(state.Path());
        const Told none = Start(std::make_shared<GivenContent>(config.StoreFile(), damaged));
        ASSERT_TRUE(none.problem);
        EXPECT_FALSE(none.words.contains(QStringLiteral("Lost since")));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            QFile::remove(folder);
            QDir(state.Path()).removeRecursively();
            QDir().mkpath(state.Path());
            c.before();
            EXPECT_TRUE(save(values)) << "the save goes on";
            EXPECT_EQ(ReadAll(config.StoreFile()), saved);
            c.after();
            Platform::StoreRecords::SetFailureForTests(0);
            const Told told = Start(std::make_shared<GivenContent>(config.StoreFile(), damaged));
            EXPECT_EQ(told.words.toStdString(), none.words.toStdString());
            // The start over the store itself goes on.
            EXPECT_FALSE(Start(std::make_shared<GivenContent>(config.StoreFile(), saved)).problem);
        }
    }
}

// The record as it is kept: of the user's store alone, private, replacing
// no link planted at its name nor entering a folder at the folder's name
// that is a link, and read by the next start of the store as its save left
// it.
TEST(StoreRecord, TheRecordIsPrivateAndNeverFollowsALink)
{
    TemporaryConfig config;
    TemporaryState state;
    const auto release = qScopeGuard([] { P::Release(); });
    const auto save = [&] {
        Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(config.StoreFile()));
        store.SetObject(QStringLiteral("A"), V::Boolean(true));
        store.SetObject(QStringLiteral("B"), V::Boolean(false));
        return store.Synchronize();
    };
    ASSERT_TRUE(save());
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(state.Record()).constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const auto record = Platform::StoreRecords::Read(Platform::UserDefaultsFile(config.StoreFile()).RecordedStore());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->content, ReadAll(config.StoreFile()));
    EXPECT_EQ(record->digest, Platform::StoreRecord::DigestOf(ReadAll(config.StoreFile())));
    ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(state.Record()).absolutePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    // A store in another file (a tool's) keeps none in its place.
    {
        const QByteArray before = ReadAll(state.Record());
        Platform::UserDefaultsStore tool(
            std::make_shared<Platform::UserDefaultsFile>(config.Path() + QStringLiteral("/Tool.json")));
        tool.SetObject(QStringLiteral("C"), V::Boolean(true));
        ASSERT_TRUE(tool.Synchronize());
        EXPECT_EQ(ReadAll(state.Record()), before);
    }
    // A link at the record's name, and the folder a link: neither followed.
    const QString target = state.Path() + QStringLiteral("/target");
    WriteAll(target, "the user's");
    ASSERT_TRUE(QFile::remove(state.Record()));
    ASSERT_TRUE(QFile::link(target, state.Record()));
    EXPECT_TRUE(save());
    EXPECT_EQ(ReadAll(target), QByteArray("the user's"));
    const QString folder = state.Path() + QStringLiteral("/Tessaly");
    const QString elsewhere = state.Path() + QStringLiteral("/elsewhere");
    QDir(folder).removeRecursively();
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    EXPECT_TRUE(save());
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

namespace {

int gCopyReads = 0;
// Fails the second opening of the store's file (the copy's), as a failing disk fails it.
int FailTheCopysRead(const QByteArray& path, Platform::RegularFile::Step step)
{
    return path.endsWith("UserDefaults.json") && step == Platform::RegularFile::Step::Open && ++gCopyReads == 2 ? EIO
                                                                                                                : 0;
}

} // namespace

// The copy of a damaged store kept beside it: where it cannot be made, the
// notice says so with the system's reason, nothing is taken for a copy, and
// the store is not saved over the file until a copy is kept (the save
// failing meanwhile says why).
TEST(StoreRecord, ACopyAsideThatFailsIsToldAsItself)
{
    TemporaryConfig config;
    TemporaryState state;
    const auto release = qScopeGuard([] {
        P::Release();
        Platform::RegularFile::SetFailureForTests(nullptr);
    });
    QMap<QString, V> values;
    values.insert(QStringLiteral("A"), V::Boolean(true));
    values.insert(kLicence, V::Boolean(true));
    QByteArray damaged = Platform::UserDefaultsToJson(values);
    damaged.replace("\"value\": true\n        },\n", "\"value\": true\n        }\n");
    WriteAll(config.StoreFile(), damaged);
    gCopyReads = 0;
    Platform::RegularFile::SetFailureForTests(&FailTheCopysRead);
    auto backing = std::make_shared<Platform::UserDefaultsFile>(config.StoreFile());
    auto store = std::make_shared<Platform::UserDefaultsStore>(backing);
    Platform::RegularFile::SetFailureForTests(nullptr);
    ASSERT_TRUE(store->Problem().has_value());
    EXPECT_TRUE(store->Problem()->keptAt.isEmpty());
    P::Load(std::make_shared<Defaults::NSUserDefaults>(store));
    const auto notice = P::TakeLoadNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->explanation.endsWith(QStringLiteral(" The old preferences file could not be kept: %1.")
                                                 .arg(QString::fromLocal8Bit(std::strerror(EIO)))))
        << notice->explanation.toStdString();
    const QString folder = QFileInfo(config.StoreFile()).absolutePath();
    gCopyReads = 0;
    Platform::RegularFile::SetFailureForTests(&FailTheCopysRead);
    P::Save();
    Platform::RegularFile::SetFailureForTests(nullptr);
    EXPECT_EQ(ReadAll(config.StoreFile()), damaged) << "not saved over without its copy";
    EXPECT_TRUE(store->WriteFailure().contains(QString::fromLocal8Bit(std::strerror(EIO))))
        << store->WriteFailure().toStdString();
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files).isEmpty());
    // Once a copy can be kept, the save goes on beside it.
    P::Save();
    const QStringList kept = QDir(folder).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(ReadAll(folder + QLatin1Char('/') + kept.first()), damaged);
    EXPECT_NE(ReadAll(config.StoreFile()), damaged);
}

namespace {

// A start of the application over the user's store in its file: the values
// the store holds, the file's bytes right after it, the notice's words and
// whether the licence stands accepted.
struct Started {
    QMap<QString, V> values;
    QByteArray file;
    QString words;
    bool licence = false;
};

Started StartOverTheFile(const QString& path)
{
    Platform::UserDefaultsStore::SetWorthOfKeys(&P::WorthOfKey);
    auto store = std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(path));
    Started started{store->CurrentValues().values, ReadAll(path), {}, false};
    P::Load(std::make_shared<Defaults::NSUserDefaults>(store));
    if (const auto notice = P::TakeLoadNotice()) {
        started.words = notice->message + QLatin1Char(' ') + notice->explanation;
    }
    started.licence = P::LicenseAgreement2023();
    P::Release();
    return started;
}

// The damaged copies kept beside the store's file.
QStringList DamagedCopies(const QString& path)
{
    const QFileInfo file(path);
    return QDir(file.absolutePath()).entryList({file.fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
}

} // namespace

// Damage the record answers, each over a store Tessaly saved or read whole:
// a run deleted inside a nested dictionary, a delete that joins a member's
// name to the next key's, a key beginning with U+FEFF beside a damaged
// entry, the store cut after its first entry, a second profile's store on
// the same state folder saved between. Every value comes back as it was,
// written back at once with the damaged file kept beside it, the licence
// accepted; the values the file held otherwise are named and those it
// kept are not; no key that only the damage made is stored.
TEST(StoreRecord, TheDamageTheRecordAnswersGivesBackEveryValueAsTessalyLastSavedIt)
{
    TemporaryState state;
    const auto release = qScopeGuard([] { P::Release(); });
    const QString kZy = QStringLiteral("Zy Dict");
    const QString kMarked = QStringLiteral("\uFEFFMarked");
    const auto valuesWith = [&](std::initializer_list<std::pair<QString, V>> more) {
        QMap<QString, V> values;
        values.insert(kLicence, V::Boolean(true));
        values.insert(QStringLiteral("AAA First"), V::String(QStringLiteral("first")));
        values.insert(QStringLiteral("Key B"), V::Boolean(true));
        for (const auto& [key, value] : more) {
            values.insert(key, value);
        }
        return values;
    };
    struct Case {
        const char* what;
        QMap<QString, V> values;
        bool readWhole; // the record kept by a start over the file, else by a save
        std::function<QByteArray(const QByteArray&)> damage;
        QStringList named;   // given back
        QStringList unnamed; // kept as the file holds them
        QString invented;    // a key the damage shows and the store must not hold
    };
    const Case cases[] = {
        {"a run deleted inside a nested dictionary",
         valuesWith({{kZy, V::Dictionary({{QStringLiteral("key"),
                                           V::Dictionary({{QStringLiteral("a"), V::Boolean(true)},
                                                          {QStringLiteral("b"), V::String(QStringLiteral("x"))}})},
                                          {QStringLiteral("z"), V::Integer(3)}})}}),
         true,
         [&](const QByteArray& saved) {
             const qsizetype from = saved.indexOf("\"key\": \"key\"", saved.indexOf("\"Zy Dict\""));
             const qsizetype to =
                 saved.indexOf('{', saved.indexOf("\"value\": [", saved.indexOf("\"kind\": \"dictionary\"", from))) + 1;
             return QByteArray(saved).remove(from, to - from);
         },
         {kZy},
         {kLicence, QStringLiteral("AAA First"), QStringLiteral("Key B")},
         {}},
        {"a member's name joined to the next key",
         valuesWith({{QStringLiteral("VersionHistoryLast"), V::String(QStringLiteral("3.2.1.0"))},
                     {QStringLiteral("VersionHistoryMax"), V::String(QStringLiteral("3.2.1.0"))},
                     {QStringLiteral("VersionHistoryMin"), V::String(QStringLiteral("3.2.1.0"))}}),
         true,
         [](const QByteArray& saved) {
             const qsizetype from = saved.indexOf("\"value", saved.indexOf("\"VersionHistoryLast\"")) + 6;
             const qsizetype to = saved.indexOf("\"Ver", from) + 4;
             QByteArray damaged = QByteArray(saved).remove(from, to - from);
             EXPECT_TRUE(damaged.contains("\"valuesionHistoryMax\": {"));
             return damaged;
         },
         {QStringLiteral("VersionHistoryLast"), QStringLiteral("VersionHistoryMax")},
         {kLicence, QStringLiteral("VersionHistoryMin")},
         QStringLiteral("valuesionHistoryMax")},
        {"a key beginning with U+FEFF beside a damaged entry",
         valuesWith({{kMarked, V::Boolean(true)}}),
         false,
         [](const QByteArray& saved) {
             const qsizetype key = saved.indexOf("\"Key B\"");
             const qsizetype line = saved.indexOf("\"value\": true", key);
             return QByteArray(saved).remove(line, 13);
         },
         {QStringLiteral("Key B")},
         // (Nor under the key without its U+FEFF, as Qt's JSON reader reads it.)
         {kMarked, QStringLiteral("Marked"), kLicence, QStringLiteral("AAA First")},
         {}},
        {"the store cut after its first entry",
         StoreValues(),
         true,
         [](const QByteArray& saved) { return saved.left(saved.indexOf("\n        },\n") + 12); },
         {kLicence, QStringLiteral("Zoom")},
         {QStringLiteral("AAA Marker")},
         {}},
    };
    for (const Case& c : cases) {
        for (const bool otherProfile : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (otherProfile ? ", another profile's store saved since" : ""));
            TemporaryConfig config;
            const QByteArray saved = Platform::UserDefaultsToJson(c.values);
            if (c.readWhole) {
                WriteAll(config.StoreFile(), saved);
                ASSERT_FALSE(
                    Platform::UserDefaultsStore(std::make_shared<Platform::UserDefaultsFile>(config.StoreFile()))
                        .Problem()
                        .has_value());
            } else {
                Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(config.StoreFile()));
                store.RestoreValues({c.values, true});
                ASSERT_TRUE(store.Synchronize());
                ASSERT_EQ(ReadAll(config.StoreFile()), saved);
            }
            if (otherProfile) {
                // The second profile's own configuration folder, the state
                // folder the same.
                TemporaryConfig other;
                Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(other.StoreFile()));
                store.SetObject(QStringLiteral("Other"), V::Boolean(true));
                ASSERT_TRUE(store.Synchronize());
            }
            const QByteArray damaged = c.damage(saved);
            ASSERT_FALSE(QJsonDocument::fromJson(damaged).isObject()) << "damage, not an edit";
            WriteAll(config.StoreFile(), damaged);
            const Started started = StartOverTheFile(config.StoreFile());
            EXPECT_TRUE(SettingsTest::SameValues(started.values, c.values)) << started.words.toStdString();
            EXPECT_EQ(started.file, saved) << "written back at once";
            const QStringList copies = DamagedCopies(config.StoreFile());
            ASSERT_EQ(copies.size(), 1);
            EXPECT_EQ(ReadAll(QFileInfo(config.StoreFile()).absolutePath() + QLatin1Char('/') + copies.first()),
                      damaged);
            EXPECT_TRUE(started.licence) << "the licence window comes again";
            EXPECT_TRUE(started.words.contains(QStringLiteral("Given back as Tessaly last saved it: ")))
                << started.words.toStdString();
            for (const QString& key : c.named) {
                EXPECT_TRUE(Names(started.words, key)) << key.toStdString() << ": " << started.words.toStdString();
            }
            for (const QString& key : c.unnamed) {
                EXPECT_FALSE(Names(started.words, key)) << key.toStdString() << ": " << started.words.toStdString();
            }
            if (!c.invented.isEmpty()) {
                EXPECT_FALSE(started.values.contains(c.invented));
                EXPECT_FALSE(
                    Platform::UserDefaultsFromJson(started.file).value_or(QMap<QString, V>{}).contains(c.invented));
            }
        }
    }
}

// Without a record, the last entry deleted whole and its comma left: every
// value the file shows is kept, and the notice says no more than that.
TEST(StoreRecord, WithoutARecordTheLastEntryDeletedIsNeverToldAsKeepingEveryValue)
{
    TemporaryState state;
    TemporaryConfig config;
    const auto release = qScopeGuard([] { P::Release(); });
    QMap<QString, V> values;
    values.insert(kLicence, V::Boolean(true));
    values.insert(QStringLiteral("Key B"), V::String(QStringLiteral("b")));
    values.insert(QStringLiteral("Zz Last"), V::Boolean(true));
    const QByteArray saved = Platform::UserDefaultsToJson(values);
    const qsizetype from = saved.lastIndexOf("\n        \"Zz Last\"") + 1;
    const qsizetype to = saved.indexOf("\n        }\n", from) + 11;
    const QByteArray damaged = QByteArray(saved).remove(from, to - from);
    ASSERT_TRUE(damaged.contains("},\n    },"));
    WriteAll(config.StoreFile(), damaged);
    ASSERT_FALSE(QFileInfo::exists(state.Record()));
    const Started started = StartOverTheFile(config.StoreFile());
    EXPECT_FALSE(started.words.contains(kEveryValueKept)) << started.words.toStdString();
    EXPECT_TRUE(started.words.contains(QStringLiteral("Tessaly keeps every value it could read in it")))
        << started.words.toStdString();
    EXPECT_EQ(started.values.keys(), (QStringList{QStringLiteral("Key B"), kLicence}));
}
