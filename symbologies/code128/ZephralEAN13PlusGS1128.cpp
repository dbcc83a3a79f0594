/*
 * Draws the leading digits itself, placing them in modules of f.x, and leaves the rest of the row
 * to the base class's DrawCouponPart. The first of the thirteen digits gets no bars: it only picks
 * the number sets of the other twelve. SetEANValue has to store a full value before Render gives a
 * surface.
 */
#include "symbologies/code128/ZephralEAN13PlusGS1128.h"

#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"
#include "symbologies/code128/CouponDigits.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/eanupc/ZephralEAN13.h"

using PictureFunctions::PaddingSides;

const QString ZephralEAN13PlusGS1128::Name = QStringLiteral("EAN-13 Plus GS1-128");

ZephralEAN13PlusGS1128::ZephralEAN13PlusGS1128() = default;

void ZephralEAN13PlusGS1128::SetEANValue(const QString& value)
{
    pEANValue = EANUPC::WithCheckDigit(value, 13);
}

QString ZephralEAN13PlusGS1128::EANNumberSets(std::int64_t leadingDigit)
{
    return EANUPC::NumberSets(leadingDigit);
}

QString ZephralEAN13PlusGS1128::EANSetPattern(const QString& set)
{
    return EANUPC::SetPattern(set);
}

std::shared_ptr<RenderSurface> ZephralEAN13PlusGS1128::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    if (pEANValue.size() != 13 || !InRange()) return nullptr;
    const Frame f = MakeFrame();
    if (!(f.width > 0) || !(f.height > 0)) return nullptr;
    const QString sets = EANNumberSets(CouponDigits::DigitAt(pEANValue, 0));
    if (sets.size() != 12) return nullptr;
    const ZephralFont::Ptr font = TextFont();
    const double x = f.x;

    auto surface = NewSurface(type, f);
    if (HumanReadable() || LightMarginIndicator) {
        surface->SetFont(font, f.size, TextMetricKerning());
    }
    if (HumanReadable()) {
        const QString leading = pEANValue.left(1);
        surface->DrawText(2 * x -
                              PictureFunctions::TextPaddingMeasurement(leading, font, f.size, PaddingSides::Left, 600),
                          f.baseline, leading, 0);
    }

    // The left guard's bars stand at modules 11 and 13, after a light margin of 11, and the digits
    // start at 14. An EAN-13 symbol is 95 modules wide, so it ends at 11 + 95 = 106, the value
    // LeadingModules returns.
    FillBar(*surface, f, 11 * x, x, true);
    FillBar(*surface, f, 13 * x, x, true);
    DrawCharacters(*surface, f, 14 * x, sets, pEANValue.mid(1), false);

    // A coupon part that cannot be drawn discards the leading symbol too.
    if (!DrawCouponPart(*surface, f, (106 + pAddOnSpacing) * x)) return nullptr;
    return surface;
}

std::optional<BarcodeBase::ValueRule> ZephralEAN13PlusGS1128::WrittenValueRule() const
{
    return RuleOf<ZephralEAN13>();
}
