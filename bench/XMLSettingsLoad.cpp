// Loading an XML settings file of a million keys, within the reader's size cap.
#include "settings/xml/XMLDefaults.h"
#include "settings/xml/XMLDictionary.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void LoadAMillionKeys(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/million.xml");
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmldict version=\"1.1\">";
        for (int i = 0; i < 1000000; ++i) {
            text += "\n\t<key>Key " + QByteArray::number(i) + "</key>\n\t";
            text += (i % 3 == 0)   ? "<integer>" + QByteArray::number(i) + "</integer>"
                    : (i % 3 == 1) ? QByteArray("<true/>")
                                   : "<string>Value " + QByteArray::number(i) + "</string>";
        }
        text += "\n</xmldict>\n";
        if (text.size() > Defaults::XMLDictionary::kMaxFileBytes) {
            state.SkipWithError("the file is above the size cap");
            return;
        }
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        state.counters["bytes"] = static_cast<double>(text.size());
    }
    const auto file = std::make_shared<Defaults::FolderItem>(path);
    for (auto _ : state) {
        auto store = Defaults::XMLDefaults::Open(file);
        benchmark::DoNotOptimize(store);
        if (!store->DefaultsHasKey(QStringLiteral("Key 999999"))) {
            state.SkipWithError("the last key is missing");
        }
    }
}
BENCHMARK(LoadAMillionKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
