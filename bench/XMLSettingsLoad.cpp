// Loading an XML settings file as large as the reader's size cap allows.
#include "settings/xml/XMLDefaults.h"
#include "settings/xml/XMLDictionary.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds and writes the file once, outside the timed loop; a turn times the opening and one key
// lookup.
void LoadAFileAtTheCap(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/full.xml");
    QString lastKey;
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmldict version=\"1.1\">";
        const QByteArray end = "\n</xmldict>\n";
        for (int i = 0;; ++i) {
            QByteArray entry = "\n\t<key>Key " + QByteArray::number(i) + "</key>\n\t";
            entry += (i % 3 == 0)   ? "<integer>" + QByteArray::number(i) + "</integer>"
                     : (i % 3 == 1) ? QByteArray("<true/>")
                                    : "<string>Value " + QByteArray::number(i) + "</string>";
            // The closing tag is counted before an entry is added, so the finished file never
            // exceeds the cap. The first entry that does not fit ends the loop, and lastKey still
            // names the last one written.
            if (text.size() + entry.size() + end.size() > Defaults::XMLDictionary::kMaxFileBytes) break;
            text += entry;
            lastKey = QStringLiteral("Key %1").arg(i);
        }
        text += end;
        // The block ends this object's life before the loading starts, which flushes and closes
        // the file.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        state.counters["bytes"] = static_cast<double>(text.size());
    }
    const auto file = std::make_shared<Defaults::FolderItem>(path);
    for (auto _ : state) {
        auto store = Defaults::XMLDefaults::Open(file);
        benchmark::DoNotOptimize(store);
        // Looking for the last entry shows that the load reached the file's end.
        if (!store->DefaultsHasKey(lastKey)) {
            state.SkipWithError("the last key is missing");
        }
    }
}
BENCHMARK(LoadAFileAtTheCap)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
