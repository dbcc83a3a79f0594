/*
 * Maps PDF417's columns, rows and error correction onto zint's numbered options, and its module
 * size onto the X-dimension, in both directions. The key table stores some options through the raw
 * setters, so a stored option can lie outside the symbol's range and the getters apply the range
 * again when they read it. Column counts of a finished symbol are worked back from its width in
 * modules, and two of zint's error codes get wording of their own.
 */
#include "symbologies/twod/ZephralPDF417.h"

#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "symbologies/common/SettingsTable.h"

#include <cmath>

const QString ZephralPDF417::SymbologyName = QStringLiteral("PDF417");

namespace {

// A width may miss a whole number of columns by 1.1 modules.
double ColumnTolerance()
{
    // A column is 17 modules wide, so this is 1.1 modules expressed in columns, about 0.065.
    static const double tolerance = 1.1 / 17;
    return tolerance;
}

constexpr std::int64_t LargestFactor = 9;

} // namespace

QString ZephralPDF417::ErrorCorrectionLevelText(std::int64_t level)
{
    if (level == -1) return QStringLiteral("Automatic");
    if (level < 0 || level > 8) return {};
    // Level 0 gives 2 and level 8 gives 512.
    return QString::number(std::int64_t(1) << (level + 1)) + QStringLiteral(" codewords");
}

ZephralPDF417::ZephralPDF417()
{
    SetSymbology(PDF417Symbology);
    SetBarHeight(0);
    SetFactor(3);
    SetHumanReadable(false);
}

std::int64_t ZephralPDF417::OptionColumns() const
{
    const std::int64_t columns = Option2();
    // The "Option 2" entry is stored through SetOption2 unfiltered; a stored 45 therefore reads as
    // 0, automatic.
    return (columns >= 1 && columns <= 30) ? columns : 0;
}

void ZephralPDF417::SetOptionColumns(std::int64_t columns)
{
    if (columns == 0 || (columns >= 1 && columns <= 30)) SetOption2(columns);
}

std::int64_t ZephralPDF417::OptionRows() const
{
    const std::int64_t rows = Option3();
    return (rows >= 3 && rows <= 90) ? rows : 0;
}

void ZephralPDF417::SetOptionRows(std::int64_t rows)
{
    if (rows == 0 || (rows >= 3 && rows <= 90)) SetOption3(rows);
}

std::int64_t ZephralPDF417::ErrorCorrectionLevel() const
{
    const std::int64_t level = Option1();
    return (level >= -1 && level <= 8) ? level : 0;
}

void ZephralPDF417::SetErrorCorrectionLevel(std::int64_t level)
{
    // Stored without a check; ErrorCorrectionLevel applies the range when it reads.
    SetOption1(level);
}

std::int64_t ZephralPDF417::ErrorCorrectionCodewords() const
{
    const std::int64_t level = Option1();
    if (level < 0) return 0;
    // Level 61 gives 2^62, the largest power of two a signed 64-bit number holds; the shift for
    // level 62 would overflow.
    if (level > 61) return INT64_MAX;
    return std::int64_t(1) << (level + 1);
}

void ZephralPDF417::SetErrorCorrectionCodewords(std::int64_t codewords)
{
    if (codewords < 2 || codewords > 512) {
        SetOption1(-1);
        return;
    }
    // Doubles from 2 until the count is reached: 100 passes 64 (level 5) and stops at 128, level
    // 6, while 64 itself stays at level 5. The limit of 512 above ends the search at level 8 at
    // the latest.
    std::int64_t level = 0;
    while ((std::int64_t(1) << (level + 1)) < codewords) ++level;
    SetOption1(level);
}

std::int64_t ZephralPDF417::Factor() const
{
    const double factor = std::round(XDimension() / 0.254);
    // Written as a negation so that NaN also gives 1. Both limits are tested before the cast,
    // which is undefined for a double beyond the integer's range.
    if (!(factor >= 1)) return 1;
    if (factor > LargestFactor) return LargestFactor;
    return static_cast<std::int64_t>(factor);
}

void ZephralPDF417::SetFactor(std::int64_t factor)
{
    // Multiplied as a double, so that a huge factor is held to 2.286 mm (9 steps) instead of
    // overflowing.
    double x = static_cast<double>(factor) * 0.254;
    if (x < 0.254) x = 0.254;
    if (x > 2.286) x = 2.286;
    SetXDimension(x);
}

std::int64_t ZephralPDF417::ColumnsOfWidth(std::int64_t modules)
{
    // Start, stop and the two row indicators take 69 modules, four columns and one module. 120
    // modules give 119 / 17 - 4 = 3 columns; 121 give 3.06, still within the tolerance; 122 give
    // 3.12 and so 0.
    const double columns = (static_cast<double>(modules) - 1) / 17 - 4;
    const double nearest = std::round(columns);
    if (nearest >= 1 && nearest <= 30 && std::fabs(nearest - columns) <= ColumnTolerance())
        return static_cast<std::int64_t>(nearest);
    return 0;
}

std::int64_t ZephralPDF417::ActualColumns()
{
    return ColumnsOfWidth(Width());
}

std::int64_t ZephralPDF417::ActualRows()
{
    return Rows();
}

QString ZephralPDF417::OversizeText()
{
    return QStringLiteral("Input is too long. A PDF417 symbol holds at most 925 data codewords (2,710 digits, 1,850 "
                          "text characters or 1,108 bytes), fewer with more error correction or a size chosen.");
}

QString ZephralPDF417::ErrorText()
{
    const std::int64_t code = LastError();
    const bool empty = ZintData().isEmpty();
    // Emptiness is tested first because code 5 also occurs without data and would then be worded
    // as too long. Code 6 with data falls through to the general text.
    if ((code == 5 || code == 6) && empty) return NoValueRefusal();
    if (code == 5) return OversizeText();
    return ZephralZint::ErrorText();
}

// Written in place of the entries of the same keys.
const ZephralPDF417::KeyTable& ZephralPDF417::Keys()
{
    using C = ZephralPDF417;
    static const KeyTable keys = {
        SettingsText::XDimensionBesideFactor<C>(),
        KeyTable::Integer(QStringLiteral("Factor"), &C::Factor, &C::SetFactorRead)
            .Within(1, LargestFactor, [](const C&) { return QStringLiteral("1 to %1").arg(LargestFactor); }),
        // Columns beyond 30 are drawn as automatic.
        KeyTable::Integer(QStringLiteral("Option 2"), &C::OptionColumns, &C::SetOption2).Takes([](const C&) {
            return QStringLiteral("0 (automatic) or 1 to 30 columns");
        }),
        // The error correction levels of the sheet's menu, -1 automatic.
        KeyTable::Integer(QStringLiteral("Option 1"), &C::Option1, &C::SetOption1)
            .Within(-1, 8, [](const C&) { return QStringLiteral("-1 (automatic) or 0 to 8"); })
            .ReadElsewhere(),
        KeyTable::Integer(QStringLiteral("Option 3"), &C::Option3, &C::SetOption3)
            .Rule([](const C&, const QString& value) {
                // Accepts the same numbers as SetOptionRows, so 1, 2 and 91 are turned down; the
                // two ranges must be changed together.
                return SettingsText::WholeNumberNotTaken(
                    value, [](std::int64_t rows) { return rows == 0 || (rows >= 3 && rows <= 90); },
                    QStringLiteral("0 (automatic) or 3 to 90 rows"));
            })
            .ReadElsewhere(),
        SettingsText::AsMadeKeys<C>({"Bar Height", "Border Width", "Dot Size", "ECI", "Guard Descent", "Input Mode",
                                     "Output Options", "Warn Level", "Whitespace Height", "Whitespace Width"}),
        // The generator's module shape, which the editor shows nowhere.
        KeyTable::Kept(QStringLiteral("Module Shape")),
    };
    return keys;
}
