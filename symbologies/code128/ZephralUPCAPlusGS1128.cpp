/*
 * Draws the leading twelve digits itself, placing them in modules of f.x, and leaves the rest of
 * the row to the base class's DrawCouponPart. Render needs a full value from SetUPCValue and gives
 * no surface for an empty one.
 */
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"

#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"
#include "symbologies/code128/CouponDigits.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/eanupc/ZephralUPCA.h"

using PictureFunctions::PaddingSides;

const QString ZephralUPCAPlusGS1128::Name = QStringLiteral("UPC-A Plus GS1-128");

ZephralUPCAPlusGS1128::ZephralUPCAPlusGS1128() = default;

void ZephralUPCAPlusGS1128::SetUPCValue(const QString& value)
{
    pUPCValue = EANUPC::WithCheckDigit(value, 12);
}

QString ZephralUPCAPlusGS1128::UPCSetPattern(const QString& set)
{
    return EANUPC::SetPattern(set);
}

std::shared_ptr<RenderSurface> ZephralUPCAPlusGS1128::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    if (pUPCValue.size() != 12 || !InRange()) return nullptr;
    const Frame f = MakeFrame();
    if (!(f.width > 0) || !(f.height > 0)) return nullptr;
    const ZephralFont::Ptr font = TextFont();
    const double x = f.x;

    auto surface = NewSurface(type, f);
    if (HumanReadable()) {
        // The first and the check digit stand small in the light margin and the gap.
        const double small = PictureFunctions::TextSizeForMaxCharWidth(QStringLiteral("0123456789"), font, 4 * x);
        const QString numerals = QStringLiteral("0123456789");
        const double smallBaseline = f.band - x - f.inkHeight +
                                     PictureFunctions::TextHeightMeasurement(numerals, font, small, 600) -
                                     PictureFunctions::TextAscentMeasurement(numerals, font, small, 600);
        surface->SetFont(font, small, TextMetricKerning());
        const QString first = pUPCValue.left(1), last = pUPCValue.right(1);
        // Subtracting the left padding puts the digit's ink, not its advance box, at the left
        // edge.
        surface->DrawText(-PictureFunctions::TextPaddingMeasurement(first, font, small, PaddingSides::Left, 600),
                          smallBaseline, first, 0);
        // The check digit starts 2 modules past the symbol's end at 104, in the space before the
        // coupon part.
        surface->DrawText(106 * x -
                              PictureFunctions::TextPaddingMeasurement(last, font, small, PaddingSides::Left, 600),
                          smallBaseline, last, 0);
    }
    // The surface still holds the small font here, so the normal size has to be set before
    // anything else is drawn.
    if (HumanReadable() || LightMarginIndicator) {
        surface->SetFont(font, f.size, TextMetricKerning());
    }

    // The light margin takes 9 modules, so the left guard's bars stand at 9 and 11 and the digits
    // start at 12. With the 95 modules of a UPC-A symbol the end is at 9 + 95 = 104, as
    // LeadingModules returns.
    FillBar(*surface, f, 9 * x, x, true);
    FillBar(*surface, f, 11 * x, x, true);
    // The sets are fixed, six A then six C, since no digit is carried by the choice of sets; all
    // twelve digits are drawn as bars.
    const QString sets = QStringLiteral("AAAAAACCCCCC");
    DrawCharacters(*surface, f, 12 * x, sets, pUPCValue, true);

    if (!DrawCouponPart(*surface, f, (104 + pAddOnSpacing) * x)) return nullptr;
    return surface;
}

std::optional<BarcodeBase::ValueRule> ZephralUPCAPlusGS1128::WrittenValueRule() const
{
    return RuleOf<ZephralUPCA>();
}
