// The book, music and serial numbers' rules as a batch row asks them, once a
// row, and the ISBN check digit calculator's judgement of its field, once a
// keystroke: 1,000 rows of each, taken and refused ones mixed as a list holds
// them.
#include "app/reference/ISBNCheckDigit.h"
#include "editors/books/BarcodeISBNWin.h"
#include "symbologies/books/ZephralISBN.h"
#include "symbologies/books/ZephralISMN.h"
#include "symbologies/books/ZephralISSN.h"

#include <QRandomGenerator>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QString Digits(QRandomGenerator& random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(u'0' + random.bounded(10));
    return text;
}

// Rows of the lengths the rules tell apart, an X here and there.
QStringList Rows(int lengths[], int kinds, bool x)
{
    QRandomGenerator random(1000);
    QStringList rows;
    for (int i = 0; i < 1000; ++i) {
        QString row = Digits(random, lengths[i % kinds]);
        if (x && i % 7 == 0) row[random.bounded(int(row.size()))] = u'X';
        rows << row;
    }
    return rows;
}

void ISBNRows(benchmark::State& state)
{
    int lengths[] = {9, 10, 12, 13, 11};
    const QStringList rows = Rows(lengths, 5, true);
    const QString prefix = QStringLiteral("978");
    for (auto _ : state) {
        int taken = 0;
        // The editor's batch rule, with the menu's 978.
        for (const QString& row : rows) taken += !BarcodeISBNWin::BatchRowRefusal(row, prefix);
        benchmark::DoNotOptimize(taken);
    }
    state.SetItemsProcessed(state.iterations() * rows.size());
}

void ISMNRows(benchmark::State& state)
{
    int lengths[] = {8, 9, 12, 13, 10};
    QStringList rows = Rows(lengths, 5, false);
    for (qsizetype i = 0; i < rows.size(); i += 2) {
        if (rows[i].size() >= 12) rows[i].replace(0, 4, QStringLiteral("9790"));
    }
    for (auto _ : state) {
        int taken = 0;
        for (const QString& row : rows) taken += !ZephralISMN::NumberFault(row);
        benchmark::DoNotOptimize(taken);
    }
    state.SetItemsProcessed(state.iterations() * rows.size());
}

void ISSNRows(benchmark::State& state)
{
    int lengths[] = {7, 8, 9, 10, 13};
    const QStringList rows = Rows(lengths, 5, true);
    for (auto _ : state) {
        int taken = 0;
        for (const QString& row : rows) taken += !ZephralISSN::NumberFault(row);
        benchmark::DoNotOptimize(taken);
    }
    state.SetItemsProcessed(state.iterations() * rows.size());
}

void ISBNCalculatorField(benchmark::State& state)
{
    int lengths[] = {10, 13, 12};
    QStringList rows = Rows(lengths, 3, true);
    for (auto _ : state) {
        int valid = 0;
        for (const QString& row : rows) valid += ISBNCheckDigit::Validate(row).Status.startsWith(u'V');
        benchmark::DoNotOptimize(valid);
    }
    state.SetItemsProcessed(state.iterations() * rows.size());
}

} // namespace

BENCHMARK(ISBNRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(ISMNRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(ISSNRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(ISBNCalculatorField)->Unit(benchmark::kMicrosecond);
