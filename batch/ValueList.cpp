/*
 * Free functions that keep no state between calls, so each result follows from the arguments
 * alone. CountRange and RangeValues cover the same range, one by a single division and the other
 * value by value, so a caller can learn the size before any text is built.
 */
#include "batch/ValueList.h"

#include <cmath>

namespace BarcodeVantrel {

QString ListLimitText()
{
    return QStringLiteral("A batch list holds at most %1 values.").arg(MaximumListRows);
}

QString StandardizeMergeFieldName(const QString& name)
{
    QString result = name;
    result.remove(u' ');
    result.remove(u'[');
    result.remove(u']');
    return result;
}

QStringList ColumnHeaders(const QStringList& fields, bool supportsAddOn)
{
    const qsizetype fixed = supportsAddOn ? 2 : 1;
    QStringList headers{QStringLiteral("Barcode Value")};
    if (supportsAddOn) headers << QStringLiteral("Add-On Value");
    qsizetype position = 1;
    // The position advances for named fields too: with an add-on, a third field "[Lot No]" and a
    // blank fourth give "LotNo" and "Field2".
    for (qsizetype i = fixed; i < fields.size(); ++i, ++position) {
        QString name = StandardizeMergeFieldName(fields[i].trimmed());
        if (name.isEmpty()) name = QStringLiteral("Field") + QString::number(position);
        headers << name;
    }
    return headers;
}

std::int64_t FittedColumnWidth(double headerWidth, std::int64_t rows,
                               const std::function<double(std::int64_t)>& cellWidth, std::int64_t rowHeight)
{
    auto width = std::int64_t(std::max(50.0, headerWidth));
    for (std::int64_t row = 0; row < rows && width <= 199; ++row) {
        // Fractions are dropped, so a text 120.9 wide counts as 120.
        width = std::int64_t(std::max(double(width), cellWidth(row)));
    }
    return std::min<std::int64_t>(width, 200) + rowHeight;
}

std::optional<std::uint64_t> ParseUnsigned64(const QString& text)
{
    if (text.isEmpty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const std::uint64_t digit = std::uint64_t(c.unicode() - u'0');
        // Tested before multiplying, which would wrap: after 1844674407370955161 a final 5 still
        // fits, a 6 does not.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

RangeCount CountRange(std::uint64_t from, std::uint64_t to, std::uint64_t step)
{
    // The guard avoids dividing by zero and a wrapped difference, yet its 0 still counts as one
    // value.
    return {to < from || step == 0 ? 0 : (to - from) / step};
}

QString RangeCountText(RangeCount count)
{
    // Adding 1 here would wrap to 0.
    if (count.AfterFirst == UINT64_MAX) return QStringLiteral("18446744073709551616");
    return QString::number(count.AfterFirst + 1);
}

std::int64_t RangePadding(std::uint64_t from, std::uint64_t to)
{
    return std::max<std::int64_t>({1, QString::number(from).size(), QString::number(to).size()});
}

QStringList RangeValues(std::uint64_t from, std::uint64_t to, std::uint64_t step, std::int64_t padding,
                        const QString& prefix, const QString& suffix, qsizetype limit)
{
    QStringList values;
    if (step == 0 || to < from || limit <= 0) return values;
    for (std::uint64_t v = from;;) {
        values << prefix + QStringLiteral("%1").arg(v, int(padding), 10, QLatin1Char('0')) + suffix;
        // Comparing the remaining distance keeps v from passing to or wrapping: for 1 to 10 by 4
        // it ends at 9, as 1 is less than 4.
        if (values.size() >= limit || to - v < step) break;
        v += step;
    }
    return values;
}

} // namespace BarcodeVantrel
