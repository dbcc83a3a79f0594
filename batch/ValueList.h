#pragma once
// The model of the batch value list that the window and its tests share: the
// column headers an imported line gives, merge-field names, fitted column
// widths, and the rows of a numeric range.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace BarcodeVantrel {

// The most rows a batch list holds (typed, imported and ranges together).
inline constexpr qsizetype MaximumListRows = 100000;
// What a list at that limit tells: "A batch list holds at most 100000 values."
QString ListLimitText();

// The name without spaces, "[" and "]"; nothing else changes.
QString StandardizeMergeFieldName(const QString& name);

// Every header of the list an imported line names: "Barcode Value", with an
// add-on "Add-On Value", then one merge-field name per further field (trimmed
// and standardized, "Field" + its position among the merge fields when
// nothing is left). At least the fixed columns.
QStringList ColumnHeaders(const QStringList& fields, bool supportsAddOn);

// A fitted column width: the widest of 50 and the texts' widths (measured
// until one reaches 200), at most 200, plus the row height.
std::int64_t FittedColumnWidth(double headerWidth, std::int64_t rows,
                               const std::function<double(std::int64_t)>& cellWidth, std::int64_t rowHeight);

// A decimal number from 0 to 2^64 - 1 written with digits only; none otherwise.
std::optional<std::uint64_t> ParseUnsigned64(const QString& text);

// How many values a range yields (to is not below from, step not 0):
// (to - from) / step + 1, exactly. It reaches 2^64 for the whole unsigned
// range in steps of 1, one past what 64 bits hold, so it is kept as the
// values after the first.
struct RangeCount {
    std::uint64_t AfterFirst = 0;

    // Whether the range yields more than n values.
    bool Exceeds(std::uint64_t n) const { return n == 0 || AfterFirst >= n; }
};
RangeCount CountRange(std::uint64_t from, std::uint64_t to, std::uint64_t step);
// The count as the user reads it: whole decimal digits.
QString RangeCountText(RangeCount count);

// The digits of the longer of from and to, at least 1.
std::int64_t RangePadding(std::uint64_t from, std::uint64_t to);

// The barcode texts of the range, prefix + number zero-padded + suffix, from
// from in steps of step up to the last value not above to; at most limit of them.
QStringList RangeValues(std::uint64_t from, std::uint64_t to, std::uint64_t step, std::int64_t padding,
                        const QString& prefix, const QString& suffix, qsizetype limit);

} // namespace BarcodeVantrel
