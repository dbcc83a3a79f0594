// Code 128 with the automatic choice of code sets on the longest kind of run
// it looks ahead over: one letter, a run of digits in code set C, then a
// control character and a lower-case letter. The time should grow in step
// with the value's length, up to the longest value a symbol takes.
#include "symbologies/code128/ZephralCode128.h"

#include <benchmark/benchmark.h>

namespace {

QString DigitRunValue(std::int64_t length)
{
    QString value = QStringLiteral("a");
    value.reserve(length);
    for (std::int64_t i = 1; i + 2 < length; ++i) value += QLatin1Char(static_cast<char>('0' + (i * 7) % 10));
    value += QStringLiteral("\tb");
    return value;
}

void AutomaticCodeSets(benchmark::State& state)
{
    ZephralCode128 encoder;
    encoder.SetValue(DigitRunValue(state.range(0)));
    for (auto _ : state) {
        std::vector<std::int64_t> values;
        encoder.SymbolRepresentationAuto(values);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(AutomaticCodeSets)->RangeMultiplier(2)->Range(32, 256)->Complexity();

void ElementWidthsOfLongValue(benchmark::State& state)
{
    ZephralCode128 encoder;
    encoder.SetValue(DigitRunValue(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(encoder.ElementWidths());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ElementWidthsOfLongValue)->RangeMultiplier(2)->Range(32, 256)->Complexity();

} // namespace
