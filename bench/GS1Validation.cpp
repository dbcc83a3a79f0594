// Validating element strings as the text area does on every pause in typing.
#include "gs1/GS1ElementStringValidator.h"

#include <benchmark/benchmark.h>

using Zephral::GS1ElementStringValidator;

namespace {

const QString kTenElements = QStringLiteral("(01)09501101530003(17)250101(10)ABC123(21)SERIAL0001(3103)001250"
                                            "(11)240615(400)ORDER-4711(8008)24061512(412)9501101530003(90)INTERNAL");

// Variable-length numeric elements that can be cut in many ways, ended by a
// character no element takes: 81 characters in all.
const QString kWorstRaw = QString(QStringLiteral("30")).repeated(40) + QLatin1Char('X');

void ValidateTenElements(benchmark::State& state)
{
    if (!GS1ElementStringValidator::StringIsValidFormatted(kTenElements) ||
        GS1ElementStringValidator::ValidateFormattedString(kTenElements).size() != 10) {
        state.SkipWithError("the sample is not ten valid elements");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(GS1ElementStringValidator::StringIsValidFormatted(kTenElements));
        benchmark::DoNotOptimize(GS1ElementStringValidator::ValidateFormattedString(kTenElements));
    }
}
BENCHMARK(ValidateTenElements)->Unit(benchmark::kMicrosecond);

void WorstCaseRawInput(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(GS1ElementStringValidator::StringIsValid(kWorstRaw));
        benchmark::DoNotOptimize(GS1ElementStringValidator::ValidateRawString(kWorstRaw));
    }
}
BENCHMARK(WorstCaseRawInput)->Unit(benchmark::kMicrosecond);

} // namespace
