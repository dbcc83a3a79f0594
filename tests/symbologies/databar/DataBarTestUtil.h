#pragma once
// Helpers shared by the DataBar tests: seeded GTIN tables and width/module text.

#include <QString>
#include <QStringList>

#include <QByteArray>
#include <QDir>
#include <QRegularExpression>

#include <zint.h>

#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "platform/ResourceLocator.h"
#include "support/ApplicationFonts.h"
#include "support/EncoderOracles.h"
#include "support/TestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace DataBarTest {

// The shipped OCR faces, loaded once per process.
inline void LoadFonts()
{
    static const bool loaded = [] {
        TestSupport::LoadApplicationFonts();
        return true;
    }();
    (void)loaded;
}

using Widths = std::vector<std::int64_t>;

// GS1 mod-10 check digit of a digit string.
inline int CheckDigit(const QString& digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digits[digits.size() - 1 - i].unicode() - '0';
        sum += (i % 2 == 0) ? 3 * d : d;
    }
    return (10 - sum % 10) % 10;
}

// count random 13-digit bodies from a fixed seed; the first digit limited to
// 0..maxFirst.
inline QStringList RandomBodies(int count, unsigned seed, int maxFirst = 9)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> digit(0, 9), first(0, maxFirst);
    QStringList out;
    for (int n = 0; n < count; ++n) {
        QString body = QString::number(first(rng));
        for (int i = 1; i < 13; ++i) body += QString::number(digit(rng));
        out << body;
    }
    return out;
}

inline QString WithCheckDigit(const QString& body)
{
    return body + QString::number(CheckDigit(body));
}

// Module row text ('1' dark) of widths starting with a light element (or dark
// when firstDark is set).
inline QString Modules(const Widths& widths, std::size_t first, std::size_t last, bool firstDark = false)
{
    QString out;
    for (std::size_t i = first; i <= last; ++i) {
        const bool dark = ((i - first) % 2 == 1) != firstDark;
        out += QString(static_cast<qsizetype>(widths[i]), dark ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return out;
}

inline QString Modules(const Widths& widths)
{
    return widths.empty() ? QString() : Modules(widths, 0, widths.size() - 1);
}

inline Widths Parse(const char* text)
{
    Widths out;
    for (const QString& part : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        out.push_back(part.toLongLong());
    }
    return out;
}

// Module rows of a libzint composite symbol (a small 2-D component over the
// linear one, which then carries the linkage flag).
inline QStringList ZintCompositeRows(int symbology, const QString& primary)
{
    QStringList rows;
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    std::strncpy(symbol->primary, primary.toLatin1().constData(), sizeof(symbol->primary) - 1);
    const char component[] = "[21]A1";
    if (ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(component), 6) < ZINT_ERROR) {
        for (int r = 0; r < symbol->rows; ++r) {
            QString row;
            for (int c = 0; c < symbol->width; ++c) {
                row += ((symbol->encoded_data[r][c / 8] >> (c % 8)) & 1) ? QLatin1Char('1') : QLatin1Char('0');
            }
            rows << row;
        }
    }
    ZBarcode_Delete(symbol);
    return rows;
}

// True when modules occur in row with only light modules around them.
inline bool HoldsAlone(const QString& row, const QString& modules)
{
    const qsizetype at = row.indexOf(modules);
    if (modules.isEmpty() || at < 0) return false;
    return !row.left(at).contains(QLatin1Char('1')) && !row.mid(at + modules.size()).contains(QLatin1Char('1'));
}

// The symbols are rendered with a light margin of 10 points around them.
inline const TestSupport::EpsFrame EpsMargin{10, false};

struct Rect {
    double x, y, right, top;
};

// The filled rectangles of a PostScript body, in drawing order.
inline std::vector<Rect> Rectangles(const QByteArray& postScript)
{
    static const QRegularExpression fill(
        QStringLiteral("^n (\\S+) (\\S+) m \\S+ (\\S+) l (\\S+) \\S+ l \\S+ \\S+ l c f$"));
    std::vector<Rect> out;
    for (const QByteArray& line : postScript.split('\n')) {
        const QRegularExpressionMatch m = fill.match(QString::fromLatin1(line));
        if (m.hasMatch()) {
            out.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(4).toDouble(),
                           m.captured(3).toDouble()});
        }
    }
    return out;
}

// A width adjustment of n dots at 300 DPI widens every bar by n dots and moves it
// left by n / 2 dots, rounded toward zero; at 0 DPI nothing is adjusted. made()
// gives a fresh encoder, already given its value, without text and transparent.
inline void ExpectBarsAdjustedInDots(const std::function<std::unique_ptr<BarcodeBase>()>& made)
{
    const double dot = 25.4 / 300;
    struct Case {
        std::int64_t adjustment;
        double grow, shift;
    };
    const Case cases[] = {{3, 3 * dot, -dot}, {1, dot, 0}, {-1, -dot, 0}, {-3, -3 * dot, dot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adjustment);
        const std::unique_ptr<BarcodeBase> e = made();
        const std::vector<Rect> plain = Rectangles(e->GeneratePostScript());
        e->SetDPI(300);
        e->SetWidthAdjustment(c.adjustment);
        const std::vector<Rect> adjusted = Rectangles(e->GeneratePostScript());
        ASSERT_EQ(plain.size(), adjusted.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            EXPECT_NEAR(adjusted[i].x - plain[i].x, c.shift, 1e-4);
            EXPECT_NEAR((adjusted[i].right - adjusted[i].x) - (plain[i].right - plain[i].x), c.grow, 2e-4);
        }
        e->SetDPI(0);
        const std::vector<Rect> none = Rectangles(e->GeneratePostScript());
        ASSERT_EQ(none.size(), plain.size());
        EXPECT_DOUBLE_EQ(none[0].x, plain[0].x);
        EXPECT_DOUBLE_EQ(none[0].right, plain[0].right);
    }
}

} // namespace DataBarTest
