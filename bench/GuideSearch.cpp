// One keyword search of the guide over the real catalogue, as the search
// field runs it after a pause in typing: scoring every symbology, collection
// and type, adding, normalising and sorting.
#include "catalogue/Symbology.h"
#include "guide/SymbologySearch.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_GuideSearch(benchmark::State& state, const char* query)
{
    (void)SymbologySearch::Search(QStringLiteral("warm up")); // loads the catalogue once
    std::size_t results = 0;
    for (auto _ : state) {
        const auto search = SymbologySearch::Search(QString::fromUtf8(query));
        results = search->Results.size();
        benchmark::DoNotOptimize(search);
    }
    state.counters["results"] = double(results);
}

BENCHMARK_CAPTURE(BM_GuideSearch, one_word, "qr")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GuideSearch, three_words, "gs1 shipping label")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GuideSearch, every_keyword, "s")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
