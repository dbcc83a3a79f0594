#include "symbologies/books/BookSymbol.h"

#include "engine/BarcodeBase.h"
#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"
#include "platform/Errors.h"
#include "engine/SettingsText.h"
#include "symbologies/eanupc/EANUPCDrawing.h"
#include "symbologies/eanupc/EANUPCTables.h"

#include <cmath>

using PictureFunctions::PaddingSides;

namespace Books {

namespace {

constexpr std::int64_t MeasuringDPI = 600;

} // namespace

Digits MeasureDigits(const BarcodeBase& encoder, double x)
{
    Digits d;
    d.font = encoder.TextFont();
    d.size = encoder.TextSize() * Scale(x);
    d.ascent = PictureFunctions::TextAscentMeasurement(DigitProbe, d.font, d.size, MeasuringDPI);
    d.height = PictureFunctions::TextHeightMeasurement(DigitProbe, d.font, d.size, MeasuringDPI);
    return d;
}

bool DrawEAN13(RenderSurface& surface, const BarcodeBase& encoder, const Digits& digits, const Main& main)
{
    const double X = main.x;
    const QString sets = EANUPC::NumberSets(EANUPC::DigitAt(main.code, 0));
    if (sets.size() != 12) return false;
    const qsizetype n = main.addOn.size();

    EANUPC::BarPen pen(surface, encoder.DPI(), encoder.WidthAdjustment());
    EANUPC::TextPen text(surface);
    const bool human = encoder.HumanReadable();
    if (human || main.lightMarginIndicator) text.SetFont(digits.font, digits.size, encoder.TextMetricKerning());
    const auto width = [&](const QString& s) {
        return PictureFunctions::StringWidthAsMeasurement(s, digits.font, digits.size, MeasuringDPI);
    };
    const auto padding = [&](const QString& s, PaddingSides side) {
        return PictureFunctions::TextPaddingMeasurement(s, digits.font, digits.size, side, MeasuringDPI);
    };

    const double c = main.band;
    const double baseline = c - X - digits.ascent;
    const double guardY = c - 5 * X;
    const double guardH = main.top - guardY;
    const double L = main.left;
    if (human) {
        const QString first = main.code.left(1);
        text.Draw(L - 9 * X - padding(first, PaddingSides::Left), baseline, first);
    }
    pen.Bar(L, guardY, X, guardH);
    pen.Bar(L + 2 * X, guardY, X, guardH);
    double p = L + 3 * X;
    for (qsizetype i = 1; i <= 12; ++i) {
        const QString set = sets.mid(i - 1, 1);
        const std::int64_t digit = EANUPC::DigitAt(main.code, i);
        if (human) {
            const QString d = main.code.mid(i, 1);
            text.Draw(p + (7 * X - width(d)) * 0.5, baseline, d);
        }
        p = EANUPC::DrawCharacter(pen, EANUPC::SetPattern(set), set, digit, p, X, c, main.top - c);
        if (i == 6) {
            pen.Bar(p + X, guardY, X, guardH);
            pen.Bar(p + 3 * X, guardY, X, guardH);
            p += 5 * X;
        }
    }
    pen.Bar(p, guardY, X, guardH);
    pen.Bar(p + 2 * X, guardY, X, guardH);
    const double end = p + 3 * X;

    if (n != 2 && n != 5) {
        if (main.lightMarginIndicator) EANUPC::DrawLightMarginIndicator(text, digits, end + 7 * X, baseline);
        return true;
    }
    EANUPC::AddOnPlace place;
    place.digits = main.addOn;
    place.x = X;
    place.left = end + main.spacing * X;
    place.bottom = guardY;
    place.top = main.top;
    place.cellOffset = n == 2 ? 2 : main.fiveDigitCellOffset;
    const std::optional<double> addOnEnd = EANUPC::DrawAddOn(pen, text, digits, place, human);
    if (!addOnEnd) return false;
    if (main.lightMarginIndicator) {
        EANUPC::DrawLightMarginIndicator(text, digits, *addOnEnd + 7 * X, main.top - digits.ascent);
    }
    return true;
}

QString FontText(const ZephralFont::Ptr& font)
{
    if (!font) return {};
    if (font->IsOCRA()) return QStringLiteral("OCR-A");
    if (font->IsOCRB()) return QStringLiteral("OCR-B");
    return font->FullName() + QStringLiteral(" (PostScript: ") + font->PostScriptName() + QLatin1Char(')');
}

void ReadFont(const QString& value, ZephralFont::Ptr& chosen)
{
    if (SettingsText::SameKey(value, QStringLiteral("OCR-A"))) {
        chosen = ZephralFont::OCRA();
        return;
    }
    if (SettingsText::SameKey(value, QStringLiteral("OCR-B"))) {
        chosen = ZephralFont::OCRB();
        return;
    }
    QString postScriptName = value.mid(value.lastIndexOf(QLatin1Char(' ')) + 1);
    const qsizetype marker = postScriptName.indexOf(QLatin1String("(PostScript:"));
    if (marker >= 0) postScriptName.remove(marker, 12);
    if (postScriptName.endsWith(QLatin1Char(')'))) postScriptName.chop(1);
    postScriptName = postScriptName.trimmed();
    const qsizetype split = value.indexOf(QLatin1String(" (PostScript: "));
    const QString fullName = split >= 0 ? value.left(split) : value;
    try {
        chosen = ZephralFont::Match(postScriptName, fullName);
    } catch (const Platform::InvalidArgumentException&) {
        // Not installed here: the chosen font stays.
    }
}

} // namespace Books
