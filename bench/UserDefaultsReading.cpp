// Reading a store's content with the store's reader, from a few entries to
// the file's limit: as a save writes it, on one line, with a fault between
// its first entries, as one long text full of escaped quotes, with a
// stray member after its last entry (JSON whole, read as it stands), and
// with a number out of range in its first entry (JSON whole, that entry
// set aside alone) or every entry moved into its last (named); and
// damaged stores made to make the reader look at bytes again: many stray
// lists before objects that are no entries, a long line of bytes and
// commas where entries belong, and pairs whose values open lists never
// closed. Then the user's store opened at a start and saved with one value
// changed, its record (its content) kept beside it; and a start over the
// store cut after its first entry, given back from its record.
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsJson.h"
#include "platform/UserDefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using V = Platform::UserDefaultsValue;

enum Shape : std::int64_t { Saved, OneLine, Damaged, LongText, StrayLast, FaultFirst, MovedIntoLast };

QByteArray Content(Shape shape, qsizetype entries)
{
    QMap<QString, V> values;
    if (shape == LongText) {
        // One text of escaped quotes and backslashes as large as the entries would be.
        values.insert(QStringLiteral("Text"), V::String(QString(entries * 40, u'"') + QString(entries * 40, u'\\')));
    } else {
        for (qsizetype i = 0; i < entries; ++i) {
            const QString key = QStringLiteral("Key %1").arg(i);
            values.insert(key, i % 3 == 0   ? V::Boolean(true)
                               : i % 3 == 1 ? V::String(QStringLiteral("Value \"%1\"").arg(i))
                                            : V::Array({V::Integer(i), V::Dictionary({{key, V()}})}));
        }
    }
    QByteArray bytes = Platform::UserDefaultsToJson(values);
    if (shape == OneLine) {
        bytes = QJsonDocument::fromJson(bytes).toJson(QJsonDocument::Compact);
    } else if (shape == Damaged) {
        // The line that ends the first entry, twice.
        const qsizetype end = bytes.indexOf("\n        },\n") + 1;
        bytes.insert(end, "        },\n");
    } else if (shape == StrayLast) {
        bytes.insert(bytes.lastIndexOf("\n        }\n") + 10, R"(, "key": "x")");
    } else if (shape == FaultFirst) {
        // The first entry's boolean a number no double holds.
        const qsizetype value = bytes.indexOf("\"value\": true");
        bytes.replace(value + 9, 4, "1e400");
    } else if (shape == MovedIntoLast) {
        // The last entry's key line moved to just after the values' opening.
        const qsizetype last = bytes.lastIndexOf("\n        \"Key ") + 1;
        const qsizetype end = bytes.indexOf('\n', last) + 1;
        const QByteArray line = bytes.mid(last, end - last);
        bytes.remove(last, end - last);
        bytes.insert(bytes.indexOf("\"values\": {\n") + 12, line);
    }
    return bytes;
}

void ReadTheStore(benchmark::State& state)
{
    const auto shape = static_cast<Shape>(state.range(0));
    const QByteArray content = Content(shape, state.range(1));
    state.counters["bytes"] = static_cast<double>(content.size());
    for (auto _ : state) {
        auto reading = Platform::UserDefaultsFromJsonKeeping(content);
        benchmark::DoNotOptimize(reading);
        if (!reading || (reading->values.isEmpty() && shape != MovedIntoLast) ||
            (shape == MovedIntoLast && qsizetype(reading->dropped.size()) != state.range(1))) {
            state.SkipWithError("the store was not read");
        }
    }
    state.SetBytesProcessed(state.iterations() * content.size());
}
BENCHMARK(ReadTheStore)
    ->ArgsProduct({{Saved, OneLine, Damaged, LongText, StrayLast, FaultFirst, MovedIntoLast}, {100, 10000, 200000}})
    ->Unit(benchmark::kMillisecond);

enum Damage : std::int64_t { StrayLists, CommaLine, OpenPairs };

// A store of two entries with about size bytes of the damage between them.
QByteArray DamagedStore(Damage damage, qsizetype size)
{
    QByteArray between;
    if (damage == StrayLists) {
        // Each list's fault leaves the objects after it to be named.
        while (between.size() < size * 9 / 10) {
            between += R"("kind": [ )";
        }
        for (int i = 0; between.size() < size; ++i) {
            between += "\"N" + QByteArray::number(i) + R"(": {}, )";
        }
    } else if (damage == CommaLine) {
        while (between.size() < size) {
            between += "x,";
        }
    } else {
        // Pairs whose value, under another name, opens a list never closed.
        between = R"("L": {"kind": "array", "value": [)";
        for (int i = 0; between.size() < size; ++i) {
            between += R"({"key": "x", "N)" + QByteArray::number(i) + R"(": {"kind": "array", "value": [)";
        }
    }
    return R"({"format": "Tessaly user defaults", "values": {"A": {"kind": "boolean", "value": true}, )" + between +
           R"("B": {"kind": "boolean", "value": true}}, "version": 1})";
}

void ReadADamagedStore(benchmark::State& state)
{
    const QByteArray content = DamagedStore(static_cast<Damage>(state.range(0)), state.range(1));
    state.counters["bytes"] = static_cast<double>(content.size());
    for (auto _ : state) {
        auto reading = Platform::UserDefaultsFromJsonKeeping(content);
        benchmark::DoNotOptimize(reading);
        if (!reading || reading->values.size() != 2) {
            state.SkipWithError("the entries were not kept");
        }
    }
    state.SetBytesProcessed(state.iterations() * content.size());
}
BENCHMARK(ReadADamagedStore)
    ->ArgsProduct({{StrayLists, CommaLine, OpenPairs}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The user's store of that many entries in folders of the benchmark's own,
// saved once (its record kept beside it, where one is kept).
class SavedStore {
public:
    explicit SavedStore(qsizetype entries)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(mConfig.path()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(mState.path()));
        Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(Path()));
        for (qsizetype i = 0; i < entries; ++i) {
            store.SetObject(QStringLiteral("Key %1").arg(i), V::String(QStringLiteral("Value \"%1\"").arg(i)));
        }
        mSaved = store.Synchronize();
    }
    ~SavedStore()
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_STATE_HOME");
    }
    static QString Path() { return Platform::UserDefaultsFile::DefaultPath(); }
    bool Saved() const { return mSaved; }

private:
    QTemporaryDir mConfig;
    QTemporaryDir mState;
    bool mSaved = false;
};

// A start over the user's store as its last save left it: the file read
// whole (and held against its record, where one is kept).
void StartOverTheStore(benchmark::State& state)
{
    const SavedStore saved(state.range(0));
    for (auto _ : state) {
        Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(SavedStore::Path()));
        if (!saved.Saved() || store.Problem()) {
            state.SkipWithError("the store was not read whole");
        }
    }
}
BENCHMARK(StartOverTheStore)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A save of one value changed (and of the store's record, where one is kept).
void SaveTheStore(benchmark::State& state)
{
    const SavedStore saved(state.range(0));
    Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(SavedStore::Path()));
    bool flag = false;
    for (auto _ : state) {
        store.SetObject(QStringLiteral("Changed"), V::Boolean(flag = !flag));
        if (!store.Synchronize()) {
            state.SkipWithError("the store was not saved");
        }
    }
}
BENCHMARK(SaveTheStore)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A start over the store cut after its first entry, its record standing:
// the store given back from the record and written back (each turn over the
// cut file again).
void StartOverTheCutStore(benchmark::State& state)
{
    const SavedStore saved(state.range(0));
    QFile file(SavedStore::Path());
    if (!saved.Saved() || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the store was not saved");
        return;
    }
    const QByteArray whole = file.readAll();
    const QByteArray cut = whole.left(whole.indexOf("\n        },\n") + 12);
    file.close();
    for (auto _ : state) {
        state.PauseTiming();
        QFile damaged(SavedStore::Path());
        if (!damaged.open(QIODevice::WriteOnly | QIODevice::Truncate) || damaged.write(cut) != cut.size()) {
            state.SkipWithError("the store could not be cut");
        }
        damaged.close();
        state.ResumeTiming();
        Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(SavedStore::Path()));
        if (!store.Problem() || store.CurrentValues().values.size() < 1) {
            state.SkipWithError("the store was not read");
        }
        state.PauseTiming();
        for (const QString& name : QDir(QFileInfo(SavedStore::Path()).absolutePath())
                                       .entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files)) {
            QFile::remove(QFileInfo(SavedStore::Path()).absolutePath() + QLatin1Char('/') + name);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(StartOverTheCutStore)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
