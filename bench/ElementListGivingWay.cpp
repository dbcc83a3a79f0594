// The tool's verdict of an element list past its symbol's capacity, the
// elements that give way found with it (DocumentVerdict::Refusals), in the
// five symbologies of element lists: SSCC-18, GS1-128, the GS1-128 coupon,
// DataBar Expanded and Expanded Stacked. Lists of 3 to 1,000 elements after
// the symbol's own first one, (91) to (99) in turn (the coupon's (21)), of each kind of
// character: digits, capitals and digits, ISO 646 punctuation among small
// letters, short alike elements, and short alike ones with a refused
// element first, in the middle or last; in DataBar, short alike ones after
// a weight and a date that its (01) compresses; up to 5,000 elements each
// refused alone (too long for their identifier) after the symbol's own one;
// and in DataBar a (01) of indicator 9 with dates and a weight between short
// variable elements, more choices than the search for the fewest judges,
// where the greedy choice is taken. The worst shapes go on to 20,000
// elements: the coupon's elements each refused alone for an identifier it
// does not take ((10), each of other data), and DataBar's (01) then (91) to
// (99) of 2 to 4 digits; and in each symbology elements of six
// characters, every tenth of an identifier GS1 does not define, beside a
// refused font, beside it and three other refused entries, or beside a
// colour the layer refuses. Two documents whose identifiers begin one
// apart (the coupons' values differ) take turns, so that each is judged
// anew.
#include "bench/BenchmarkMain.h"
#include "catalogue/DocumentVerdict.h"
#include "engine/BarcodeSettings.h"

#include <QApplication>
#include <QByteArray>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

enum class Symbol { SSCC18, GS1128, Coupon, DataBarExpanded, DataBarExpandedStacked };
enum class Shape {
    Digits,
    Alphanumerics,
    Iso646,
    Alike,
    RefusedFirst,
    RefusedMiddle,
    RefusedLast,
    Compressed,
    EveryRefused,
    FixedBetweenVariable,
    IdentifierRefused,
    FontBeside,
    EntriesBeside,
    ColorBeside
};

QByteArray Data(Shape shape, int i)
{
    switch (shape) {
    case Shape::Digits: return QByteArray::number(10 + i % 90).left(1 + i % 2) + QByteArray::number(i % 100);
    case Shape::Alphanumerics: return QByteArray("A1B2C3D4E5").mid(i % 4, 2 + i % 3);
    case Shape::Iso646: return "a1!a1!a1";
    default: return "a1";
    }
}

std::shared_ptr<BarcodeSettings> ElementList(Symbol symbol, Shape shape, int count, int turn)
{
    QByteArray text;
    const auto element = [&](const QByteArray& identifier, const QByteArray& data) {
        text += "% Element Application Identifier: " + identifier + "\n% Element Data Field: " + data + "\n";
    };
    switch (symbol) {
    case Symbol::SSCC18:
        text = "% Symbology: GS1-128\n% SSCC-18: Yes\n";
        element("00", "106141411234567897");
        break;
    case Symbol::GS1128:
        text = "% Symbology: GS1-128\n% SSCC-18: No\n";
        element("01", "09501101530003");
        break;
    case Symbol::Coupon:
        text = "% Symbology: UPC-A Plus GS1-128\n% Value: " + QByteArray(turn == 0 ? "512345678900" : "512345678917") +
               "\n";
        element("8110", "106141416543213500110000310123196000");
        break;
    case Symbol::DataBarExpanded:
    case Symbol::DataBarExpandedStacked:
        text = symbol == Symbol::DataBarExpanded ? "% Symbology: DataBar Expanded\n"
                                                 : "% Symbology: DataBar Expanded Stacked\n% Segments Per Row: 4\n";
        element("01", shape == Shape::FixedBetweenVariable ? "99501101530006" : "99501101530003");
        break;
    }
    if (shape == Shape::FixedBetweenVariable) {
        static const char* const fixed[][2] = {{"11", "991231"}, {"15", "210630"}, {"3103", "000123"}};
        static const char* const variable[][2] = {{"21", "A1"}, {"240", "AB"}, {"10", "AB1"}};
        for (int i = 1; i < count; ++i) {
            const auto& chosen = i % 2 == 1 ? fixed[(i / 2 + turn) % 3] : variable[(i / 2 - 1) % 3];
            element(chosen[0], chosen[1]);
        }
        return BarcodeSettings::FromString(text);
    }
    if (shape == Shape::IdentifierRefused) {
        for (int i = 1; i < count; ++i) element("10", "AB" + QByteArray::number(2 * i + turn));
        return BarcodeSettings::FromString(text);
    }
    if (shape == Shape::FontBeside || shape == Shape::EntriesBeside || shape == Shape::ColorBeside) {
        // Elements of six characters, every tenth one of an identifier GS1
        // does not define, then entries beside the list the tool refuses:
        // the font, and its size, the bars' height (before the list) and
        // the text's switch; or a colour, which the layer refuses.
        if (shape == Shape::EntriesBeside) text.insert(text.indexOf("% Element"), "% Bar Height: abc\n");
        const QByteArray data = "ABC12" + QByteArray::number(3 + turn);
        for (int i = 1; i < count; ++i) {
            if (i % 10 == 9) {
                element("23", "1");
            } else {
                element(symbol == Symbol::Coupon ? "21" : "10", data);
            }
        }
        text += shape == Shape::ColorBeside ? "% Foreground: notacolour\n" : "% Text Font: ))\n";
        if (shape == Shape::EntriesBeside) text += "% Text Size: -3\n% Human Readable: Maybe\n";
        return BarcodeSettings::FromString(text);
    }
    if (shape == Shape::EveryRefused) {
        for (int i = 1; i < count; ++i)
            element(symbol == Symbol::Coupon ? "21" : "10", QByteArray(21, turn == 0 ? 'X' : 'Y'));
        return BarcodeSettings::FromString(text);
    }
    if (shape == Shape::Compressed) {
        // A weight and a date, which a (01) of indicator 9 compresses with
        // it where they are its only elements.
        element("3103", "000123");
        element("15", turn == 0 ? "261231" : "261230");
        count -= 2;
    }
    const int refused = shape == Shape::RefusedFirst    ? 1
                        : shape == Shape::RefusedMiddle ? count / 2
                        : shape == Shape::RefusedLast   ? count - 1
                                                        : -1;
    for (int i = 1; i < count; ++i) {
        if (i == refused) {
            element("10", "AB\xe2\x82\xac");
            continue;
        }
        // The coupon takes (21) beside its own identifiers.
        element(symbol == Symbol::Coupon ? QByteArray("21") : QByteArray::number(91 + (i + turn) % 9), Data(shape, i));
    }
    return BarcodeSettings::FromString(text);
}

void GiveWayOfElementList(benchmark::State& state, Symbol symbol, Shape shape)
{
    const int count = int(state.range(0));
    const std::shared_ptr<BarcodeSettings> documents[] = {ElementList(symbol, shape, count, 0),
                                                          ElementList(symbol, shape, count, 1)};
    std::size_t gone = 0, refused = 0;
    int turn = 0;
    for (auto _ : state) {
        const std::vector<DocumentVerdict::Judgement> refusals = DocumentVerdict::Refusals(documents[turn]);
        gone = 0;
        refused = 0;
        for (const DocumentVerdict::Judgement& refusal : refusals) {
            refused += !refusal.ofList;
            if (!refusal.ofList) continue;
            for (const std::int64_t entry : refusal.entries)
                gone += documents[turn]->Key(entry) == QLatin1String("Element Application Identifier");
        }
        turn = 1 - turn;
        benchmark::DoNotOptimize(gone);
    }
    state.counters["given way"] = double(gone);
    state.counters["refused"] = double(refused); // entries refused each on its own
}

void Counts(benchmark::internal::Benchmark* benchmark)
{
    for (const int count : {3, 10, 20, 50, 200, 1000}) benchmark->Arg(count);
    benchmark->Unit(benchmark::kMillisecond);
}

void LongCounts(benchmark::internal::Benchmark* benchmark)
{
    for (const int count : {200, 1000, 5000, 20000}) benchmark->Arg(count);
    benchmark->Unit(benchmark::kMillisecond);
}

#define TESSALY_GIVE_WAY(symbol) \
    BENCHMARK_CAPTURE(GiveWayOfElementList, symbol##_Digits, Symbol::symbol, Shape::Digits)->Apply(Counts); \
    BENCHMARK_CAPTURE(GiveWayOfElementList, symbol##_Alphanumerics, Symbol::symbol, Shape::Alphanumerics) \
        ->Apply(Counts); \
    BENCHMARK_CAPTURE(GiveWayOfElementList, symbol##_Iso646, Symbol::symbol, Shape::Iso646)->Apply(Counts); \
    BENCHMARK_CAPTURE(GiveWayOfElementList, symbol##_Alike, Symbol::symbol, Shape::Alike)->Apply(Counts); \
    BENCHMARK_CAPTURE(GiveWayOfElementList, symbol##_RefusedFirst, Symbol::symbol, Shape::RefusedFirst) \
        ->Apply(Counts); \
    BENCHMARK_CAPTURE(GiveWayOfElementList, symbol##_RefusedMiddle, Symbol::symbol, Shape::RefusedMiddle) \
        ->Apply(Counts); \
    BENCHMARK_CAPTURE(GiveWayOfElementList, symbol##_RefusedLast, Symbol::symbol, Shape::RefusedLast)->Apply(Counts); \
    BENCHMARK_CAPTURE(GiveWayOfElementList, symbol##_EveryRefused, Symbol::symbol, Shape::EveryRefused) \
        ->Apply(Counts) \
        ->Arg(5000); \
    BENCHMARK_CAPTURE(GiveWayOfElementList, symbol##_FontBeside, Symbol::symbol, Shape::FontBeside) \
        ->Apply(LongCounts); \
    BENCHMARK_CAPTURE(GiveWayOfElementList, symbol##_EntriesBeside, Symbol::symbol, Shape::EntriesBeside) \
        ->Apply(LongCounts); \
    BENCHMARK_CAPTURE(GiveWayOfElementList, symbol##_ColorBeside, Symbol::symbol, Shape::ColorBeside)->Apply(LongCounts)

TESSALY_GIVE_WAY(SSCC18);
TESSALY_GIVE_WAY(GS1128);
TESSALY_GIVE_WAY(Coupon);
TESSALY_GIVE_WAY(DataBarExpanded);
TESSALY_GIVE_WAY(DataBarExpandedStacked);
BENCHMARK_CAPTURE(GiveWayOfElementList, DataBarExpanded_Compressed, Symbol::DataBarExpanded, Shape::Compressed)
    ->Apply(Counts);
BENCHMARK_CAPTURE(GiveWayOfElementList, DataBarExpandedStacked_Compressed, Symbol::DataBarExpandedStacked,
                  Shape::Compressed)
    ->Apply(Counts);
BENCHMARK_CAPTURE(GiveWayOfElementList, Coupon_IdentifierRefused, Symbol::Coupon, Shape::IdentifierRefused)
    ->Apply(LongCounts);
BENCHMARK_CAPTURE(GiveWayOfElementList, DataBarExpanded_LongDigits, Symbol::DataBarExpanded, Shape::Digits)
    ->Apply(LongCounts);
BENCHMARK_CAPTURE(GiveWayOfElementList, DataBarExpandedStacked_LongDigits, Symbol::DataBarExpandedStacked,
                  Shape::Digits)
    ->Apply(LongCounts);
BENCHMARK_CAPTURE(GiveWayOfElementList, DataBarExpanded_FixedBetweenVariable, Symbol::DataBarExpanded,
                  Shape::FixedBetweenVariable)
    ->Apply(Counts);
BENCHMARK_CAPTURE(GiveWayOfElementList, DataBarExpandedStacked_FixedBetweenVariable, Symbol::DataBarExpandedStacked,
                  Shape::FixedBetweenVariable)
    ->Apply(Counts);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
