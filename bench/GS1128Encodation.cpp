// GS1-128 encodation of one long numeric data field, and the whole encoder's
// module pattern for the same element string: the time should grow in step with
// the number of digits.
#include "symbologies/code128/GS1128Encodation.h"
#include "symbologies/code128/ZephralGS1128.h"

#include <benchmark/benchmark.h>

namespace {

QString Digits(std::int64_t count)
{
    QString digits;
    digits.reserve(count);
    for (std::int64_t i = 0; i < count; ++i) digits += QLatin1Char(static_cast<char>('0' + (i * 7) % 10));
    return digits;
}

void SymbolValuesOfLongField(benchmark::State& state)
{
    std::vector<std::int64_t> codes;
    GS1128Encodation::AppendCodeSequence(codes, {{QStringLiteral("90"), Digits(state.range(0))}}, nullptr);
    for (auto _ : state) {
        std::vector<std::int64_t> values;
        GS1128Encodation::AppendSymbolValues(values, codes);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SymbolValuesOfLongField)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void ElementWidthsOfLongField(benchmark::State& state)
{
    ZephralGS1128 encoder;
    encoder.ElementStrings.push_back(std::make_shared<GS1ElementString>(QStringLiteral("90"), Digits(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(encoder.ElementWidths());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ElementWidthsOfLongField)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
