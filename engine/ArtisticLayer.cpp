/*
 * Draws margins, a border, trim marks, colour bars and text objects around the symbol of one
 * barcode generator. Measure collects the sizes into a Pass, WidthOf and HeightOf add them up,
 * PlaceOf finds where the symbol stands, and Render draws from those results, so the reported size
 * and the drawing rest on the same figures. Places are in millimetres with y growing upward from
 * the bottom of the page. Settings and SetSettings turn the layer into text entries and back, with
 * Keys as their table of names and ranges. With nothing of the layer switched on, GeneratePicture
 * and GeneratePostScript hand the work to the generator itself.
 */
#include "engine/ArtisticLayer.h"

#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/Picture.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

using SettingsText::IsYes;
using SettingsText::LeadingInteger;
using SettingsText::LeadingNumber;

namespace {

// Eight decimals with no digit before the point when the whole part is 0
// (.35277778, -.50000000), as the settings have always been written.
QString Number(double value)
{
    return SettingsText::Fraction(value, 8);
}

// EntryNotWritten derives the unit it expects from Length(0), so a change to the suffix here also
// changes what is accepted there.
QString Length(double millimetres)
{
    return Number(millimetres) + QStringLiteral(" mm");
}

// A face that is not installed reads as OCR-B.
std::shared_ptr<ZephralFont> FontFromText(const QString& value)
{
    try {
        return ZephralFont::FromSettingsName(value);
    } catch (const Platform::InvalidArgumentException&) {
        return ZephralFont::OCRBStandingFor(value);
    }
}

// Puts a symbol's transparency and back colour back however the nested
// rendering ends.
class BackgroundSwap {
public:
    // The old flag and colour are saved in the initialiser list, before the body overwrites them.
    explicit BackgroundSwap(BarcodeBase& base)
        : mBase(base), mTransparent(base.Transparent()), mColorBack(base.ColorBack())
    {
        auto clear = ZephralColor::WhiteColor();
        clear->SetColorModel(ZephralColor::ColorModels::CMYK);
        clear->SetAlpha(0);
        mBase.SetTransparent(true);
        mBase.SetColorBack(clear);
    }
    ~BackgroundSwap()
    {
        mBase.SetTransparent(mTransparent);
        mBase.SetColorBack(mColorBack);
    }
    // A copy would put the same values back a second time, at the end of its own life, so copying
    // is ruled out.
    BackgroundSwap(const BackgroundSwap&) = delete;
    BackgroundSwap& operator=(const BackgroundSwap&) = delete;

private:
    // Held by reference, so the symbol has to outlive the swap.
    BarcodeBase& mBase;
    bool mTransparent;
    std::shared_ptr<ZephralColor> mColorBack;
};

// Each value is the index of its row in ArtisticLayer::Keys(), so the two lists must keep the same
// order and length. The text object keys run without a gap from KeyTextFont to KeyText, and
// several methods test that range with comparisons; a new text key belongs between the two.
enum SettingKeys {
    KeyMargins,
    KeyMarginLeft,
    KeyMarginRight,
    KeyMarginTop,
    KeyMarginBottom,
    KeyBorder,
    KeyBorderColor,
    KeyBorderWeight,
    KeyTrimMarks,
    KeyTrimMarksOffset,
    KeyTrimMarksWeight,
    KeyColorBars,
    KeyTextFont,
    KeyTextSize,
    KeyTextSide,
    KeyTextJustification,
    KeyTextOffset,
    KeyTextPositionAdjustment,
    KeyTextColor,
    KeyTextFlip,
    KeyText,
    KeyCount
};

// The border and trim marks' weight sliders: 0 to 25 points.
constexpr double kMostWeight = 25 * 25.4 / 72;

// Built once, on the first call, from the table in Keys(), so an index into this list is also a
// SettingKeys value.
const QStringList& KeyNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const ArtisticLayer::Key& key : ArtisticLayer::Keys()) list.append(key.key);
        return list;
    }();
    return names;
}

// Upper and lower case count as equal. An unknown name, such as one of the encoder's own keys,
// gives -1, which callers let fall through their range tests or to the default of a switch.
int KeyIndex(const QString& key)
{
    const QStringList& names = KeyNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

} // namespace

const std::vector<ArtisticLayer::Key>& ArtisticLayer::Keys()
{
    using F = Key::Forms;
    const auto length = [](double most) { return QStringLiteral("0 to %1 mm").arg(most, 0, 'g', 9); };
    const QString distance = QStringLiteral("%1 to %2 mm").arg(-Limits::MaxLength).arg(Limits::MaxLength);
    // One row per SettingKeys value, in that order: the name, the form of the value, the lowest
    // and highest number and the words for a message. Both bounds are inclusive, so the text size
    // starts at the smallest double above 0, which shuts out 0 itself.
    static const std::vector<Key> keys = {
        {QStringLiteral("Margins"), F::YesNo, 0, 0, {}},
        {QStringLiteral("Margin Left"), F::Length, 0, Limits::MaxLength, length(Limits::MaxLength)},
        {QStringLiteral("Margin Right"), F::Length, 0, Limits::MaxLength, length(Limits::MaxLength)},
        {QStringLiteral("Margin Top"), F::Length, 0, Limits::MaxLength, length(Limits::MaxLength)},
        {QStringLiteral("Margin Bottom"), F::Length, 0, Limits::MaxLength, length(Limits::MaxLength)},
        {QStringLiteral("Border"), F::YesNo, 0, 0, {}},
        {QStringLiteral("Border Color"), F::Color, 0, 0, {}},
        {QStringLiteral("Border Weight"), F::Length, 0, kMostWeight, length(kMostWeight) + QStringLiteral(" (25 pt)")},
        {QStringLiteral("Trim Marks"), F::YesNo, 0, 0, {}},
        {QStringLiteral("Trim Marks Offset"), F::Length, 0, Limits::MaxLength, length(Limits::MaxLength)},
        {QStringLiteral("Trim Marks Weight"), F::Length, 0, kMostWeight,
         length(kMostWeight) + QStringLiteral(" (25 pt)")},
        {QStringLiteral("CMYK Color Bars"), F::YesNo, 0, 0, {}},
        {QStringLiteral("Text Object Text Font"), F::Font, 0, 0, {}},
        {QStringLiteral("Text Object Text Size"), F::Number, std::nextafter(0.0, 1.0), Limits::MaxTextSize,
         QStringLiteral("more than 0 to %1 points").arg(Limits::MaxTextSize)},
        {QStringLiteral("Text Object Side"), F::Whole, 1, 4,
         QStringLiteral("1 (top), 2 (bottom), 3 (left) or 4 (right)")},
        {QStringLiteral("Text Object Justification"), F::Whole, 1, 3,
         QStringLiteral("1 (left), 2 (centre) or 3 (right)")},
        {QStringLiteral("Text Object Offset"), F::Number, -Limits::MaxLength, Limits::MaxLength, distance},
        {QStringLiteral("Text Object Position Adjustment"), F::Number, -Limits::MaxLength, Limits::MaxLength, distance},
        {QStringLiteral("Text Object Color"), F::Color, 0, 0, {}},
        {QStringLiteral("Text Object Flip"), F::YesNo, 0, 0, {}},
        {QStringLiteral("Text Object Text"), F::Text, 0, 0, {}},
    };
    return keys;
}

namespace {

// Colour-bar geometry, mm.
constexpr double kPatch = 5.27777777;
// Eight patches of kPatch, the height of one column.
constexpr double kColumnPatches = 42.22222216;
constexpr double kInset = 2.111111115;
constexpr double kRule = 0.27777777;
// Half of kRule: the outline's line is centred on the column's edge, so half its width lies above
// the first patch.
constexpr double kColumnTopGap = 0.138888885;
constexpr double kTint = 5.0;
// Height of the tint ramp's lower edge above the bottom of the page.
constexpr double kRampBottom = 2.25;
constexpr double kLabelSize = 4.0;
// The least distance between the colour bars and the trim marks: apart in
// pixels too at any usual resolution.
constexpr double kBarsClearance = 1.0;

// Left edge of the symbol in PostScript: the place nearest to ox that is a
// whole number of modules from the page's left edge, so that wherever X is a
// whole number of device pixels the bars lie on the device's pixel grid (a RIP
// inks every pixel a fill touches, and a bar edge inside a pixel widens the
// bar). The symbol moves by less than a module and only into its own margin
// (room to the left or right of it); ox itself when neither way has room.
double WholeModulesLeft(double ox, double module, double roomLeft, double roomRight)
{
    // The negated comparisons also catch a value that is not a number, which would otherwise reach
    // the division.
    if (!(module > 0) || !(ox > 0)) return ox;
    // With ox 10.1 and a module of 0.33, down is 9.9 and up is 10.23, so the steps are 0.2 to the
    // left and 0.13 to the right. With room on both sides the symbol goes to 10.23; with only 0.1
    // of room on the right it goes to 9.9.
    const double down = std::floor(ox / module) * module;
    const double up = down + module;
    const double left = ox - down, right = up - ox;
    // The small allowance keeps a rounding error from refusing a step that fits exactly, as when
    // ox already lies on a module.
    const bool leftFits = left <= roomLeft + 1e-9, rightFits = right <= roomRight + 1e-9;
    if (leftFits && (left <= right || !rightFits)) return down;
    if (rightFits) return up;
    return ox;
}

// The room a symbol has to move into on one side: its margin, less what of
// it the quiet zone needs beyond the text margin.
double Room(double margin, double text, double light)
{
    // A margin of 5 with no text and a quiet zone of 3 leaves 2. Text reaching out 10 already
    // covers that quiet zone, and the outer min then holds the room to the margin. A margin
    // smaller than the need gives 0.
    return std::max(0.0, std::min(margin, margin + text - light));
}

} // namespace

// A null generator is accepted: ResetKey makes such a layer just to read the default values.
ArtisticLayer::ArtisticLayer(std::shared_ptr<ZephralBarcodeGenerator> barcode)
    : mBarcode(std::move(barcode)), mBorderColor(ZephralColor::FromCMYK(0, 0, 0, 1))
{
}

ArtisticLayer::~ArtisticLayer() = default;

// Null when there is no generator or when it is not a BarcodeBase, so callers test the result
// before they use it.
std::shared_ptr<BarcodeBase> ArtisticLayer::GetBase() const
{
    return std::dynamic_pointer_cast<BarcodeBase>(mBarcode);
}

// A border counts only with a weight above 0, while margins count by their switch even when they
// are all 0. The last test looks at the list's size, so a null entry or one with empty text counts
// as well.
bool ArtisticLayer::UsingArtisticLayer() const
{
    if (mBorder && mBorderWeight > 0) return true;
    if (mColorBars) return true;
    if (mMargins) return true;
    if (mTrimMarks) return true;
    return !mTextObjects.empty();
}

// The layer's picture is null when Render has nothing to draw, for example at a resolution below 1
// dpi.
std::shared_ptr<Platform::Picture> ArtisticLayer::GeneratePicture()
{
    if (UsingArtisticLayer()) {
        const auto surface = Render(RenderSurface::Raster);
        return surface ? surface->Pict() : nullptr;
    }
    return mBarcode ? mBarcode->GeneratePicture() : nullptr;
}

QByteArray ArtisticLayer::GeneratePostScript()
{
    if (UsingArtisticLayer()) {
        const auto surface = Render(RenderSurface::PostScriptText);
        return surface ? surface->PostScript(false) : QByteArray();
    }
    return mBarcode ? mBarcode->GeneratePostScript() : QByteArray();
}

// Measures the symbol, then how far the text objects reach beyond it, and then the margins, which
// need those overhangs. When withHeight is false and there is no text, the height is not asked for
// and keeps its initial value, so such a pass serves widths only. With picture set, the symbol's
// picture sizes are used instead of its nominal ones.
ArtisticLayer::Pass ArtisticLayer::Measure(bool withHeight, bool picture) const
{
    Pass pass;
    if (!mBarcode) return pass;
    // Inside a border on a picture the symbol takes its picture's whole pixels.
    const auto base = GetBase();
    const bool framed = FramesPicture(picture);
    const auto drawn = [&](double millimetres) {
        // A framed pass implies a base with at least 1 dpi, so base is touched only after this
        // test. The size then goes to whole pixels and back to millimetres.
        if (!framed) return millimetres;
        const std::int64_t dpi = base->DPI();
        return static_cast<double>(BarcodeBase::PixelsOf(millimetres, dpi)) / (static_cast<double>(dpi) / 25.4);
    };
    pass.symbolWidth = drawn(picture ? mBarcode->PictureMillimeterWidth() : mBarcode->MillimeterWidth());
    const bool anyText =
        std::any_of(mTextObjects.begin(), mTextObjects.end(),
                    [](const std::shared_ptr<ArtisticTextObject>& object) { return object != nullptr; });
    if (withHeight || anyText) {
        pass.symbolHeight = drawn(picture ? mBarcode->PictureMillimeterHeight() : mBarcode->MillimeterHeight());
    }
    if (!anyText) {
        LayMargins(pass, picture);
        return pass;
    }

    pass.placements.reserve(mTextObjects.size());
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& object : mTextObjects) {
        if (!object) {
            // An empty place keeps this list in step with mTextObjects, because Render pairs the
            // two by index.
            pass.placements.emplace_back();
            continue;
        }
        const TextPlacement p = PlacementOn(*object, pass.symbolWidth, pass.symbolHeight);
        pass.placements.emplace_back(p);
        minX = std::min(minX, p.boundX);
        minY = std::min(minY, p.boundY);
        maxX = std::max(maxX, p.boundX + p.boundWidth);
        maxY = std::max(maxY, p.boundY + p.boundHeight);
    }
    const double W = pass.symbolWidth;
    const double H = pass.symbolHeight;
    // The bounds start at 0, so text lying within the symbol adds nothing. On a symbol 40 wide,
    // text from -3 to 45 gives 3 on the left and 5 on the right.
    pass.textLeft = std::max(0.0, std::abs(std::min(0.0, minX)));
    pass.textRight = std::max(0.0, std::max(W, maxX) - W);
    pass.textTop = std::max(0.0, std::max(H, maxY) - H);
    pass.textBottom = std::max(0.0, std::abs(std::min(0.0, minY)));
    LayMargins(pass, picture);
    return pass;
}

// Starts from the margins as set, or 0 when they are switched off, and then only widens them. A
// visible border pushes them out to the quiet zone; after that PostScript aligns the symbol to
// whole modules and a picture aligns the frame to whole pixels. The text overhangs in pass must be
// filled in beforehand.
void ArtisticLayer::LayMargins(Pass& pass, bool picture) const
{
    const auto margin = [this](double value) { return mMargins ? std::max(0.0, value) : 0.0; };
    pass.marginLeft = margin(mMarginLeft);
    pass.marginRight = margin(mMarginRight);
    pass.marginTop = margin(mMarginTop);
    pass.marginBottom = margin(mMarginBottom);
    pass.border = mBorder ? std::max(0.0, mBorderWeight) : 0;
    if (!mBarcode || !mBorder || !(mBorderWeight > 0)) return;
    // A reader needs the symbol's quiet zone light: the border lies beyond it.
    const ZephralBarcodeGenerator::Light light = mBarcode->LightOutside(picture);
    pass.light = light;
    // Space taken by text counts toward the quiet zone. With a zone of 10, an overhang of 3 and a
    // margin of 2, the margin becomes 7.
    pass.marginLeft = std::max(pass.marginLeft, light.left - pass.textLeft);
    pass.marginRight = std::max(pass.marginRight, light.right - pass.textRight);
    pass.marginTop = std::max(pass.marginTop, light.top - pass.textTop);
    pass.marginBottom = std::max(pass.marginBottom, light.bottom - pass.textBottom);
    if (!picture) {
        // Where the symbol cannot reach whole modules from the page's left
        // edge without moving into its quiet zone, the left margin grows until
        // the place the drawing gives it is the next whole module. Centred
        // between colour bars, the place moves by half the growth.
        const double x = GetBase() ? GetBase()->XDimension() : 0;
        // Without a quiet zone at the left or right, or without a module width, there is nothing
        // to align to.
        if (!(light.left > 0 || light.right > 0) || !(x > 0)) return;
        // Each round places the symbol, measures what is missing and corrects the margin. The
        // number of rounds is bounded, as a wider margin can change the page width and with it the
        // place.
        for (int step = 0; step < 4; ++step) {
            const Place place = PlaceOf(pass, false);
            const double left = place.ox - std::floor(place.ox / x + 1e-9) * x;
            // Done when the remainder is next to 0 or next to a full module, both of which mean
            // aligned. A difference between sx and ox means that PlaceOf found room to move the
            // symbol by itself.
            if (left <= 1e-9 || left >= x - 1e-9 || place.sx != place.ox) return;
            const double wanted = x - left;
            Pass grown = pass;
            grown.marginLeft += wanted;
            const double moved = PlaceOf(grown, false).ox - place.ox;
            // Growth is scaled by how far a trial step really moved the place. With 0.2 wanted and
            // a trial that moved 0.1, the margin grows by 0.2 * (0.2 / 0.1) = 0.4. A trial without
            // movement adds the plain amount and avoids the division by 0.
            pass.marginLeft += std::abs(moved - wanted) < 1e-12 || !(moved > 0) ? wanted : wanted * (wanted / moved);
        }
        return;
    }
    if (!FramesPicture(picture)) return;
    const double p = static_cast<double>(GetBase()->DPI()) / 25.4;
    // Rounds up, as rounding down would cut into the quiet zone; the tolerance keeps a value a
    // hair above a whole pixel from gaining another one.
    const auto whole = [p](double millimetres) {
        return std::ceil(millimetres * p - RenderSurface::EdgeTolerance) / p;
    };
    // A visible border keeps at least one pixel, however thin it was set.
    pass.border = std::max(1.0, RenderSurface::PixelEdge(mBorderWeight * p)) / p;
    // Margin and overhang are rounded as a sum because the overhang alone is seldom a whole number
    // of pixels. At 10 pixels per mm, a margin of 1 and an overhang of 0.35 make 13.5 pixels,
    // rounded up to 14, and the margin becomes 1.05.
    pass.marginLeft = whole(pass.marginLeft + pass.textLeft) - pass.textLeft;
    pass.marginRight = whole(pass.marginRight + pass.textRight) - pass.textRight;
    pass.marginTop = whole(pass.marginTop + pass.textTop) - pass.textTop;
    pass.marginBottom = whole(pass.marginBottom + pass.textBottom) - pass.textBottom;
}

// Gives the page size and the symbol's lower left corner, (ox, oy), with sx as the corner moved to
// the module grid. Without a base the default Place is returned. LayMargins also calls it on trial
// passes, so it must not change the layer.
ArtisticLayer::Place ArtisticLayer::PlaceOf(const Pass& pass, bool picture) const
{
    Place place;
    const auto base = GetBase();
    if (!base) return place;
    const double Lm = pass.marginLeft, Rm = pass.marginRight, Tm = pass.marginTop, Bm = pass.marginBottom;
    const double Lt = pass.textLeft, Rt = pass.textRight, Tt = pass.textTop, Bt = pass.textBottom;
    const double sw = pass.symbolWidth, sh = pass.symbolHeight;
    const double e = picture ? RasterGrowth() : 0;
    place.width = WidthOf(pass) + e;
    place.height = HeightOf(pass) + e;
    // The band outside the border is kept for trim marks and for colour bars alike.
    const double band = (mTrimMarks || mColorBars) ? std::max(0.0, mTrimMarksOffset) + TrimMarkLength : 0;
    const double f = band + pass.border;
    // Spare width, from the colour bars' minimum size, their strip or the raster growth, is split
    // evenly: a page of 60 around content of 50 gives 5 on each side.
    const double cx = std::max(0.0, (place.width - (2 * f + Lm + Rm + Lt + Rt + sw)) / 2);
    // With colour bars and no trim marks, HeightOf counts one band while f stands for one at each
    // end. The difference is then negative unless the minimum height adds room, and the clamp
    // leaves the single band at the bottom.
    const double cy = std::max(0.0, (place.height - (2 * f + Bm + Tm + Bt + Tt + sh)) / 2);
    place.ox = cx + f + Lm + Lt;
    place.oy = cy + f + Bm + Bt;
    if (FramesPicture(picture)) {
        // The border's outer edges on the pixel boundaries nearest them, and
        // everything inside at its whole pixels from there.
        const double p = static_cast<double>(base->DPI()) / 25.4;
        // These two are pixel positions, the second counted down from the top of the page; the
        // lines after them turn the symbol's corner back into millimetres from the bottom.
        const double left = RenderSurface::PixelEdge(p * (cx + band));
        const double bottom = RenderSurface::PixelEdge(p * place.height - p * (cy + band));
        place.ox = (left + std::round(p * (pass.border + Lm + Lt))) / p;
        place.oy = (p * place.height - (bottom - std::round(p * (pass.border + Bm + Bt)))) / p;
    }
    // The symbol moves only into the margin beyond the light it needs.
    place.sx = picture ? place.ox
                       : WholeModulesLeft(place.ox, base->XDimension(), Room(Lm, Lt, pass.light.left),
                                          Room(Rm, Rt, pass.light.right));
    return place;
}

// True for a picture with a visible border and a usable resolution. Callers rely on it to mean
// that GetBase() is not null and that dividing by the DPI is allowed.
bool ArtisticLayer::FramesPicture(bool picture) const
{
    const auto base = GetBase();
    return picture && mBorder && mBorderWeight > 0 && base && base->DPI() >= 1;
}

// What PixelWidth and PixelHeight add to the measured size, so that they agree with the page
// PlaceOf gives Render. A bare symbol gets nothing.
double ArtisticLayer::PictureGrowth() const
{
    return UsingArtisticLayer() ? RasterGrowth() : 0;
}

// Extra room on a raster page, in each direction, for marks drawn at least one pixel wide. At 300
// dpi a pixel is about 0.085 mm: a mark weight of 0.05 leaves a growth of about 0.035, and a
// weight of 0.1 leaves none.
double ArtisticLayer::RasterGrowth() const
{
    const auto base = GetBase();
    if (!base || base->DPI() < 1) return 0;
    const double px = 25.4 / static_cast<double>(base->DPI());
    const bool anyMargin = mMargins && (mMarginLeft > 0 || mMarginRight > 0 || mMarginTop > 0 || mMarginBottom > 0);
    // A border on a picture is its edge: nothing lies beyond it but marks or bars.
    if (FramesPicture(true) && !mTrimMarks && !mColorBars) return 0;
    // A 2D symbol with nothing but text objects around it does not grow.
    const bool grows = !base->Is2D() || anyMargin || mBorder || mTrimMarks || mColorBars;
    return grows ? std::max(0.0, px - std::max(0.0, mTrimMarksWeight)) : 0;
}

// The width up to the border's outer edge, with no band for marks or bars; the trim marks are laid
// around this box.
double ArtisticLayer::BoxWidth(const Pass& pass) const
{
    double width = 2 * pass.border;
    width += pass.marginLeft + pass.marginRight;
    width += pass.textLeft + pass.textRight;
    if (mBarcode) width += pass.symbolWidth;
    return width;
}

double ArtisticLayer::BoxHeight(const Pass& pass) const
{
    double height = 2 * pass.border;
    height += pass.marginTop + pass.marginBottom;
    height += pass.textTop + pass.textBottom;
    if (mBarcode) height += pass.symbolHeight;
    return height;
}

// Tells how much to add on each side when the colour bars would come too close to the trim marks,
// and 0 when they keep clear or when either is off. It works out the page without the strip, since
// WidthOf and HeightOf call this method and using them here would never end.
double ArtisticLayer::ColorBarsStrip(const Pass& pass) const
{
    if (!mTrimMarks || !mColorBars) return 0;
    const double band = std::max(0.0, mTrimMarksOffset) + TrimMarkLength;
    const double boxWidth = BoxWidth(pass);
    const double boxHeight = BoxHeight(pass);
    const double width = std::max(2 * band + boxWidth, ColorBarsMinimumWidth);
    const double height = std::max(2 * band + boxHeight, ColorBarsMinimumHeight);
    const Box box{(width - boxWidth) / 2, (width + boxWidth) / 2, (height - boxHeight) / 2, (height + boxHeight) / 2};
    const auto marks = TrimMarkRectangles(box, std::max(0.0, mTrimMarksOffset), std::max(0.0, mTrimMarksWeight));
    for (const Rectangle& bar : ColorBarRectangles(width, height)) {
        // The bar is enlarged by the clearance on all sides, so a plain overlap test finds marks
        // that are merely too near. The comparisons are strict: a mark exactly at the clearance
        // passes.
        const Rectangle near{bar.x - kBarsClearance, bar.y - kBarsClearance, bar.width + 2 * kBarsClearance,
                             bar.height + 2 * kBarsClearance};
        for (const Rectangle& mark : marks) {
            if (near.x < mark.x + mark.width && mark.x < near.x + near.width && near.y < mark.y + mark.height &&
                mark.y < near.y + near.height) {
                return TrimMarkLength;
            }
        }
    }
    return 0;
}

double ArtisticLayer::WidthOf(const Pass& pass) const
{
    double width = 0;
    if (mTrimMarks || mColorBars) width += 2 * (std::max(0.0, mTrimMarksOffset) + TrimMarkLength);
    width += BoxWidth(pass) + 2 * ColorBarsStrip(pass);
    if (mColorBars) width = std::max(width, ColorBarsMinimumWidth);
    return width;
}

// Trim marks need a band above and below. Colour bars alone need just the lower one, where the
// tint ramp lies. The minimum height is applied last, so that it covers the whole sum.
double ArtisticLayer::HeightOf(const Pass& pass) const
{
    double height = 0;
    if (mTrimMarks) {
        height += 2 * (std::max(0.0, mTrimMarksOffset) + TrimMarkLength);
    } else if (mColorBars) {
        height += std::max(0.0, mTrimMarksOffset) + TrimMarkLength;
    }
    height += BoxHeight(pass) + 2 * ColorBarsStrip(pass);
    if (mColorBars) height = std::max(height, ColorBarsMinimumHeight);
    return height;
}

double ArtisticLayer::MillimeterWidth()
{
    // Whether the colour bars need a strip of their own depends on the height.
    return WidthOf(Measure(mTrimMarks && mColorBars));
}

double ArtisticLayer::MillimeterHeight()
{
    return HeightOf(Measure(true));
}

// One pass serves both figures, so the symbol and the text are measured once.
QSizeF ArtisticLayer::MillimeterSize()
{
    const Pass pass = Measure(true);
    return QSizeF(WidthOf(pass), HeightOf(pass));
}

// Measures the layer as a picture and adds the raster growth before turning the result into
// pixels. Gives 0 when there is no base to supply a resolution.
std::int64_t ArtisticLayer::PixelWidth()
{
    const auto base = GetBase();
    return base
               ? BarcodeBase::MeasuredPixels(
                     [this] { return WidthOf(Measure(mTrimMarks && mColorBars, true)) + PictureGrowth(); }, base->DPI())
               : 0;
}

std::int64_t ArtisticLayer::PixelHeight()
{
    const auto base = GetBase();
    return base ? BarcodeBase::MeasuredPixels([this] { return HeightOf(Measure(true, true)) + PictureGrowth(); },
                                              base->DPI())
                : 0;
}

QSizeF ArtisticLayer::PixelSize()
{
    const double width = static_cast<double>(PixelWidth());
    return QSizeF(width, static_cast<double>(PixelHeight()));
}

// ---- Text geometry ----

ArtisticLayer::TextPlacement ArtisticLayer::PlaceText(const ArtisticTextObject& object, const TextMetrics& m)
{
    // Text is placed relative to the symbol's lower left corner. x and y are the start of the
    // baseline and rotation counts anticlockwise in degrees; the bound figures are the upright
    // rectangle around the turned text. The offset o runs from the symbol to the near edge of the
    // band between baseline and ascent, so on some sides descenders reach into it.
    const double W = m.symbolWidth, H = m.symbolHeight;
    const double w = m.width, a = m.ascent, h = m.height;
    const double o = object.Offset(), p = object.PositionAdjustment();
    const bool F = object.Flip();

    // Where the text starts along its side: xA for top and bottom, yL for the left side, read
    // downward, and yR for the right, read upward. With W 40, w 10 and p 1, xA is 1, 16 or 31 for
    // the three justifications. p is subtracted in yL because reading runs down there, so a
    // positive value moves the text along its reading direction on each side.
    double xA = 0, yL = 0, yR = 0;
    switch (object.Justification()) {
    case 1:
        xA = p;
        yL = H - p;
        yR = p;
        break;
    case 2:
        xA = (W - w) / 2 + p;
        yL = (H + w) / 2 - p;
        yR = (H - w) / 2 + p;
        break;
    case 3:
        xA = W - w + p;
        yL = w - p;
        yR = H - w + p;
        break;
    default: break;
    }

    TextPlacement r;
    // Flipped text is turned by 180 degrees within the same band, so its start moves to the
    // opposite corner. On top with H 20, o 2 and a 3, the baseline lies at 22 and, when flipped,
    // at 25.
    switch (object.Side()) {
    case 1:
        r.x = F ? xA + w : xA;
        r.y = F ? H + o + a : H + o;
        r.rotation = F ? 180 : 0;
        break;
    case 2:
        r.x = F ? xA + w : xA;
        r.y = F ? -o : -o - a;
        r.rotation = F ? 180 : 0;
        break;
    case 3:
        r.x = F ? -o : -o - a;
        r.y = F ? yL - w : yL;
        r.rotation = F ? 90 : 270;
        break;
    case 4:
        r.x = F ? W + o : W + o + a;
        r.y = F ? yR + w : yR;
        r.rotation = F ? 270 : 90;
        break;
    default: break;
    }

    // The descent, h - a, lies on the far side of the baseline from the ascent. With h 4 the plain
    // text above spans 21 to 25 and the flipped one 22 to 26. On the left and right sides width
    // and height change places.
    switch (object.Side()) {
    case 1:
    case 2:
        r.boundWidth = w;
        r.boundHeight = h;
        r.boundX = F ? r.x - w : r.x;
        r.boundY = F ? r.y - a : r.y + a - h;
        break;
    case 3:
        r.boundWidth = h;
        r.boundHeight = w;
        r.boundX = F ? r.x - a : r.x + a - h;
        r.boundY = F ? r.y : r.y - w;
        break;
    case 4:
        r.boundWidth = h;
        r.boundHeight = w;
        r.boundX = F ? r.x + a - h : r.x - a;
        r.boundY = F ? r.y - w : r.y;
        break;
    default:
        r.boundWidth = h;
        r.boundHeight = h;
        r.boundX = r.x;
        r.boundY = r.y;
        break;
    }
    return r;
}

// Fills the metrics from the object's own font, size and text and leaves the arithmetic to
// PlaceText. Measure and the single-figure getters both come through here, so they place an object
// by the same rules.
ArtisticLayer::TextPlacement ArtisticLayer::PlacementOn(const ArtisticTextObject& object, double symbolWidth,
                                                        double symbolHeight)
{
    TextMetrics m;
    m.symbolWidth = symbolWidth;
    m.symbolHeight = symbolHeight;
    const auto& font = object.TextFont();
    m.width = PictureFunctions::StringWidthAsMeasurement(object.Text(), font, object.TextSize(), 600);
    m.ascent = PictureFunctions::TextAscentAsMeasurement(font, object.TextSize(), 4800);
    m.height = PictureFunctions::TextHeightAsMeasurement(font, object.TextSize(), 4800);
    return PlaceText(object, m);
}

// The member pointer selects which figure of the placement is returned. A missing object or
// generator gives 0. The symbol's nominal millimetre sizes are used here, not those of its
// picture.
double ArtisticLayer::Placed(const std::shared_ptr<ArtisticTextObject>& object, double TextPlacement::*figure) const
{
    if (!object || !mBarcode) return 0;
    const double width = mBarcode->MillimeterWidth();
    return PlacementOn(*object, width, mBarcode->MillimeterHeight()).*figure;
}

double ArtisticLayer::TextRelX(const std::shared_ptr<ArtisticTextObject>& object) const
{
    return Placed(object, &TextPlacement::x);
}

double ArtisticLayer::TextRelY(const std::shared_ptr<ArtisticTextObject>& object) const
{
    return Placed(object, &TextPlacement::y);
}

double ArtisticLayer::TextRotation(const std::shared_ptr<ArtisticTextObject>& object) const
{
    if (!object) return 0;
    // Rotation depends on side and flip alone, so empty metrics are enough and no generator is
    // needed.
    return PlaceText(*object, TextMetrics{}).rotation;
}

double ArtisticLayer::TextBoundRelX(const std::shared_ptr<ArtisticTextObject>& object) const
{
    return Placed(object, &TextPlacement::boundX);
}

double ArtisticLayer::TextBoundRelY(const std::shared_ptr<ArtisticTextObject>& object) const
{
    return Placed(object, &TextPlacement::boundY);
}

double ArtisticLayer::TextBoundWidth(const std::shared_ptr<ArtisticTextObject>& object) const
{
    return Placed(object, &TextPlacement::boundWidth);
}

double ArtisticLayer::TextBoundHeight(const std::shared_ptr<ArtisticTextObject>& object) const
{
    return Placed(object, &TextPlacement::boundHeight);
}

// Although the pass is asked for without a height, Measure takes the height itself as soon as
// there is a text object, so top and bottom are valid too.
void ArtisticLayer::TextMargins(double& left, double& right, double& top, double& bottom) const
{
    const Pass pass = Measure(false);
    left = pass.textLeft;
    right = pass.textRight;
    top = pass.textTop;
    bottom = pass.textBottom;
}

// ---- Rendering ----

std::shared_ptr<RenderSurface> ArtisticLayer::Render(std::int64_t type)
{
    // For callers that do not need to know whether the encoder drew its symbol.
    std::optional<bool> symbolDrawn;
    return Render(type, symbolDrawn);
}

// Draws from back to front: background, symbol, text objects, trim marks, colour bars and the
// border. Returns null for a missing base, another surface type, a raster below 1 dpi or an empty
// size. symbolDrawn is left as it was until the encoder is asked, and then tells whether it gave a
// symbol.
std::shared_ptr<RenderSurface> ArtisticLayer::Render(std::int64_t type, std::optional<bool>& symbolDrawn)
{
    const auto base = GetBase();
    if (!base) return nullptr;
    if (type != RenderSurface::Raster && type != RenderSurface::PostScriptText) return nullptr;
    if (type == RenderSurface::Raster && base->DPI() < 1) return nullptr;

    // Negative values are cleared in the layer itself, not just for this drawing. The measuring
    // methods clamp on their own, but DrawTrimMarks uses the stored offset as it is.
    mBorderWeight = std::max(0.0, mBorderWeight);
    mMarginLeft = std::max(0.0, mMarginLeft);
    mMarginRight = std::max(0.0, mMarginRight);
    mMarginTop = std::max(0.0, mMarginTop);
    mMarginBottom = std::max(0.0, mMarginBottom);
    mTrimMarksOffset = std::max(0.0, mTrimMarksOffset);
    mTrimMarksWeight = std::max(0.0, mTrimMarksWeight);

    const Pass pass = Measure(true, type == RenderSurface::Raster);
    const double Lm = pass.marginLeft, Rm = pass.marginRight, Tm = pass.marginTop, Bm = pass.marginBottom;
    const double Lt = pass.textLeft, Rt = pass.textRight, Tt = pass.textTop, Bt = pass.textBottom;
    const double W = WidthOf(pass);
    const double H = HeightOf(pass);
    const double sw = pass.symbolWidth;
    const double sh = pass.symbolHeight;
    if (W <= 0 || H <= 0 || sw <= 0 || sh <= 0) return nullptr;

    const double Bw = pass.border;
    double tw = mTrimMarksWeight;
    // A mark thinner than a pixel is widened to one; RasterGrowth makes the page larger to match.
    if (type == RenderSurface::Raster) tw = std::max(25.4 / static_cast<double>(base->DPI()), mTrimMarksWeight);
    const bool framed = FramesPicture(type == RenderSurface::Raster);
    const Place place = PlaceOf(pass, type == RenderSurface::Raster);
    const double W2 = place.width, H2 = place.height;
    const double ox = place.ox, oy = place.oy;
    // The symbol and the text objects placed by it; frame, background and
    // marks stay at ox.
    const double sx = place.sx;

    // A raster symbol whose opaque pixels cover the whole picture leaves
    // nothing of the page and background beneath it: its picture is taken.
    std::shared_ptr<RenderSurface> symbol;
    // Whether the encoder drew its symbol, each time it is asked to.
    const auto drawSymbol = [&] {
        symbol = mBarcode->Render(type);
        symbolDrawn = symbol != nullptr;
    };
    // A raster symbol has to exist before the surface, whose constructor receives it. For
    // PostScript the pointer is still null there, and the symbol is drawn further down, once the
    // background is settled.
    if (type == RenderSurface::Raster) drawSymbol();
    const auto surface = std::make_shared<RenderSurface>(type, base->ColorModel(), W2, H2, base->DPI(), sx, oy, symbol);
    if (!surface->TookChildPicture()) {
        const auto back = base->ColorBack();
        // An opaque background first gets a white page; the colour itself fills just the box
        // within the border.
        if (back && !back->IsClear() && !base->Transparent()) {
            surface->SetDrawingColor(ZephralColor::FromCMYK(0, 0, 0, 0));
            surface->FillPage(W2, H2);
        }
        const bool coloured = back && !back->IsClear() && !back->IsWhite();
        if (coloured) {
            // The fill runs on to the middle of the border's line, so no light seam shows between
            // the two; the border, drawn last, covers the overlap.
            const double grow = mBorder ? Bw / 2 : 0;
            surface->SetDrawingColor(back);
            surface->FillRectangle(ox - Lt - Lm - grow, oy - Bt - Bm - grow, Lt + Lm + sw + Rm + Rt + 2 * grow,
                                   Bt + Bm + sh + Tm + Tt + 2 * grow, false);
        }
        // The layer has already painted the colour, so the symbol is drawn with a clear background
        // and does not paint its own over it. The swap ends with this block, which restores the
        // symbol's settings before anything else is drawn.
        if (coloured && type == RenderSurface::PostScriptText) {
            BackgroundSwap swap(*base);
            drawSymbol();
        } else if (type != RenderSurface::Raster) {
            drawSymbol();
        }
        surface->DrawRenderSurface(sx, oy, symbol, 1.0);
    }

    // placements is empty when there is no text object, and otherwise has one entry for each
    // element of mTextObjects. Text is set from sx, so it moves together with a symbol shifted to
    // the module grid.
    for (std::size_t i = 0; i < pass.placements.size(); ++i) {
        const auto& object = mTextObjects[i];
        const auto& placement = pass.placements[i];
        if (!object || !placement) continue;
        surface->SetDrawingColor(object->TextColor());
        surface->SetFont(object->TextFont(), object->TextSize(), base->TextMetricKerning());
        surface->DrawText(sx + placement->x, oy + placement->y, object->Text(), placement->rotation);
    }

    // The border's outer edge, which the trim marks point to.
    const Box artwork{ox - Lt - Lm - Bw, ox + sw + Rt + Rm + Bw, oy - Bt - Bm - Bw, oy + sh + Tt + Tm + Bw};
    if (mTrimMarks) DrawTrimMarks(*surface, artwork, tw);
    if (mColorBars) DrawColorBars(*surface, W2, H2);

    // A border of no weight reserves no room and is not drawn.
    if (framed) {
        // Four bands of its whole pixels, meeting without overlap.
        const double p = static_cast<double>(base->DPI()) / 25.4;
        // Everything here is in whole pixels, with rows counted down from the top of the page;
        // fill turns a band back into millimetres from the bottom.
        const double b = std::round(p * Bw);
        const double left = std::round(p * artwork.left), right = std::round(p * artwork.right);
        const double bottom = std::round(p * H2 - p * artwork.bottom), top = std::round(p * H2 - p * artwork.top);
        const auto fill = [&](double x, double y, double width, double height) {
            surface->FillRectangle(x / p, (p * H2 - y - height) / p, width / p, height / p, false);
        };
        surface->SetDrawingColor(mBorderColor);
        fill(left, top, right - left, b);
        fill(left, bottom - b, right - left, b);
        // The side bands leave out the corners, which the upper and lower bands have filled. With
        // b 3, top 10 and bottom 110 they run from 13 to 107.
        fill(left, top + b, b, bottom - top - 2 * b);
        fill(right - b, top + b, b, bottom - top - 2 * b);
    } else if (mBorder && Bw > 0) {
        surface->SetDrawingColor(mBorderColor);
        // The line is centred on its rectangle, which therefore lies half a weight outside the
        // margins. A weight of 1 puts it 0.5 out and covers 0 to 1, so the border takes nothing
        // from the margin.
        surface->SetLineWidth(Bw);
        surface->DrawRectangle(ox - Lm - Lt - Bw / 2, oy - Bm - Bt - Bw / 2, Lt + Lm + sw + Rt + Rm + Bw,
                               Bt + Bm + sh + Tt + Tm + Bw, true);
    }
    return surface;
}

// Two marks at each corner, starting at offset from the box and len long. Their weight lies
// outside the box's edge lines: with left at 10 and tw 0.1, an upright mark covers 9.9 to 10.
// ColorBarsStrip tests these same rectangles, so a change here reaches both the drawing and the
// test.
std::array<ArtisticLayer::Rectangle, 8> ArtisticLayer::TrimMarkRectangles(const Box& box, double offset, double tw)
{
    const double len = TrimMarkLength;
    return {{
        {box.left - tw, box.top + offset, tw, len},
        {box.right, box.top + offset, tw, len},
        {box.right + offset, box.top, len, tw},
        {box.right + offset, box.bottom - tw, len, tw},
        {box.right, box.bottom - offset - len, tw, len},
        {box.left - tw, box.bottom - offset - len, tw, len},
        {box.left - offset - len, box.bottom - tw, len, tw},
        {box.left - offset - len, box.top, len, tw},
    }};
}

// The outer bounds of the left column, the right column and the tint ramp, with half a rule added
// beside each column for its outline. These stand for what DrawColorBars paints, so a change of
// geometry there has to be made here too.
std::array<ArtisticLayer::Rectangle, 3> ArtisticLayer::ColorBarRectangles(double width, double height)
{
    const double columnWidth = kPatch + kRule;
    const double columnBottom = (height - ColorBarsMinimumHeight) / 2;
    return {{
        {kInset - kRule / 2, columnBottom, columnWidth, ColorBarsMinimumHeight},
        {width - kInset - kPatch - kRule / 2, columnBottom, columnWidth, ColorBarsMinimumHeight},
        {(width - ColorBarsMinimumWidth) / 2, kRampBottom, ColorBarsMinimumWidth, kTint},
    }};
}

// The weight comes from the caller, as Render may have widened it to a full pixel, while the
// offset is the stored one.
void ArtisticLayer::DrawTrimMarks(RenderSurface& surface, const Box& box, double tw) const
{
    surface.SetDrawingColor(ZephralColor::FromCMYK(0, 0, 0, 1));
    for (const Rectangle& mark : TrimMarkRectangles(box, mTrimMarksOffset, tw)) {
        surface.FillRectangle(mark.x, mark.y, mark.width, mark.height, false);
    }
}

void ArtisticLayer::DrawColorBars(RenderSurface& surface, double width, double height) const
{
    struct Patch {
        const char* label;
        double c, m, y, k;
    };
    static const Patch patches[8] = {
        {"C", 1, 0, 0, 0},  {"M", 0, 1, 0, 0},  {"Y", 0, 0, 1, 0},   {"CM", 1, 1, 0, 0},
        {"MY", 0, 1, 1, 0}, {"CY", 1, 0, 1, 0}, {"CMY", 1, 1, 1, 0}, {"K", 0, 0, 0, 1},
    };
    const double top = (height + ColorBarsMinimumHeight) / 2;
    const double leftX = kInset;
    const double rightX = width - kInset - kPatch;
    double y[8];
    // The columns are stacked from the top down without gaps, each patch directly under the one
    // before.
    y[0] = top - kColumnTopGap - kPatch;
    for (int k = 1; k < 8; ++k) y[k] = y[k - 1] - kPatch;

    // One colour object is refilled for each patch and tint, so SetDrawingColor is called again
    // after every change.
    auto color = std::make_shared<ZephralColor>(ZephralColor::ColorModels::CMYK);
    for (int k = 0; k < 8; ++k) {
        color->SetCyan(patches[k].c);
        color->SetMagenta(patches[k].m);
        color->SetYellow(patches[k].y);
        color->SetBlack(patches[k].k);
        surface.SetDrawingColor(color);
        surface.FillRectangle(leftX, y[k], kPatch, kPatch, false);
        surface.FillRectangle(rightX, y[k], kPatch, kPatch, false);
    }

    surface.SetDrawingColor(ZephralColor::FromCMYK(0, 0, 0, 1));
    const auto ocra = ZephralFont::OCRA();
    surface.SetFont(ocra, kLabelSize, false);
    // Measured once on a fixed sample, so that the labels share one height and sit at the same
    // level in their patches.
    const double ascent = PictureFunctions::TextAscentMeasurement(QStringLiteral("CMYK"), ocra, kLabelSize, 600);
    for (int k = 0; k < 8; ++k) {
        const QString label = QString::fromLatin1(patches[k].label);
        const double w = PictureFunctions::StringWidthAsMeasurement(label, ocra, kLabelSize, 600);
        // Centred across and up the patch; just the left column carries labels.
        surface.DrawText(kInset + (kPatch - w) / 2, y[k] + (kPatch - ascent) / 2, label, 0);
    }

    for (int i = 1; i <= 7; ++i) {
        // Each rule is centred on the joint of two patches: its middle is top - kRule / 2 - i *
        // kPatch, which equals y[i - 1] because the top gap is half a rule.
        const double ry = top - kRule - i * kPatch;
        surface.FillRectangle(leftX, ry, kPatch, kRule, false);
        surface.FillRectangle(rightX, ry, kPatch, kRule, false);
    }

    surface.SetLineWidth(kRule);
    surface.DrawRectangle(leftX, (height - kColumnPatches) / 2, kPatch, kColumnPatches, true);
    surface.DrawRectangle(rightX, (height - kColumnPatches) / 2, kPatch, kColumnPatches, true);

    // Each step uses the same share of all four inks, from full strength down to a tenth.
    static const double tints[10] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
    double x = (width - ColorBarsMinimumWidth) / 2;
    for (double tint : tints) {
        color->SetCyan(tint);
        color->SetMagenta(tint);
        color->SetYellow(tint);
        color->SetBlack(tint);
        surface.SetDrawingColor(color);
        surface.FillRectangle(x, kRampBottom, kTint, kTint, false);
        // Ten tints of 5 mm with nine gaps of kRule between them take up about 52.5 mm.
        x += kTint + kRule;
    }
}

// ---- Settings ----

std::shared_ptr<BarcodeSettings> ArtisticLayer::SavedSettings()
{
    // If the layer still writes the text that was stamped when the document was shown, a copy of
    // that document is returned in place of newly built entries. The caller gets a copy, so its
    // changes do not reach the kept document.
    std::shared_ptr<BarcodeSettings> settings = Settings();
    if (mShownDocument && settings && settings->ToString() == mShownStamp) {
        return std::make_shared<BarcodeSettings>(*mShownDocument);
    }
    return settings;
}

// The stamp is compared with the ToString() of Settings(), so it has to be that same text. A null
// document turns the comparison off.
void ArtisticLayer::SetShownDocument(std::shared_ptr<const BarcodeSettings> document, QByteArray stamp)
{
    mShownDocument = std::move(document);
    mShownStamp = std::move(stamp);
}

// The encoder's entries come first and the layer's are added after them. The figures of margins,
// border and trim marks are written only while their switch is on, so those of a switched-off part
// are not kept in the text.
std::shared_ptr<BarcodeSettings> ArtisticLayer::Settings()
{
    std::shared_ptr<BarcodeSettings> settings;
    if (mBarcode) settings = mBarcode->SymbSettings();
    if (!settings) settings = std::make_shared<BarcodeSettings>();
    const QStringList& key = KeyNames();
    const QString yes = QStringLiteral("Yes");
    if (mMargins) {
        settings->Add(key[KeyMargins], yes);
        settings->Add(key[KeyMarginLeft], Length(mMarginLeft));
        settings->Add(key[KeyMarginRight], Length(mMarginRight));
        settings->Add(key[KeyMarginTop], Length(mMarginTop));
        settings->Add(key[KeyMarginBottom], Length(mMarginBottom));
    }
    if (mBorder) {
        if (!mBorderColor) throw Platform::NilObjectException(QStringLiteral("The border colour is not set."));
        settings->Add(key[KeyBorder], yes);
        settings->Add(key[KeyBorderColor], mBorderColor->Settings());
        settings->Add(key[KeyBorderWeight], Length(mBorderWeight));
    }
    if (mTrimMarks) {
        settings->Add(key[KeyTrimMarks], yes);
        settings->Add(key[KeyTrimMarksOffset], Length(mTrimMarksOffset));
        settings->Add(key[KeyTrimMarksWeight], Length(mTrimMarksWeight));
    }
    if (mColorBars) settings->Add(key[KeyColorBars], yes);
    for (const auto& object : mTextObjects) {
        if (!object) continue;
        const QString text = object->Text();
        // An object without text is left out, since the text entry is what ends an object when the
        // settings are read.
        if (text.isEmpty()) continue;
        // The size goes along with the font, so without a font neither is written.
        if (object->TextFont()) {
            settings->Add(key[KeyTextFont], object->TextFont()->SettingsName());
            settings->Add(key[KeyTextSize], Number(object->TextSize()));
        }
        settings->Add(key[KeyTextSide], QString::number(object->Side()));
        settings->Add(key[KeyTextJustification], QString::number(object->Justification()));
        settings->Add(key[KeyTextOffset], Number(object->Offset()));
        settings->Add(key[KeyTextPositionAdjustment], Number(object->PositionAdjustment()));
        if (!object->TextColor()) throw Platform::NilObjectException(QStringLiteral("The text colour is not set."));
        settings->Add(key[KeyTextColor], object->TextColor()->Settings());
        if (object->Flip()) settings->Add(key[KeyTextFlip], yes);
        // The text must stay the last entry of its object: SetSettings adds the object to the list
        // when it meets this key, and entries after it would belong to the next one.
        settings->Add(key[KeyText], text);
    }
    return settings;
}

// An empty result means that the entry is accepted or that the key is not one of the layer's;
// otherwise the result is the message to show.
std::optional<QString> ArtisticLayer::EntryNotWritten(const QString& key, const QString& value) const
{
    const int index = KeyIndex(key);
    if (index < 0) return std::nullopt;
    const Key& row = Keys()[std::size_t(index)];
    using F = Key::Forms;
    switch (row.form) {
    case F::YesNo: return SettingsText::YesNoNotWritten(value);
    // A face not installed draws in OCR-B and is written back as it stands;
    // the text keeps its printable characters, as the setter keeps them.
    case F::Font:
    case F::Text:
    case F::Color: return std::nullopt;
    case F::Length:
    case F::Number:
    case F::Whole: break;
    }
    // A Length is first expected with its unit and a Whole as a whole number; the plain form is
    // tried after that.
    const SettingsText::NumberForm form{row.form == F::Whole,
                                        row.form == F::Length ? SettingsText::WrittenUnit(Length(0)) : QString()};
    std::optional<double> number = SettingsText::WrittenNumber(value, form);
    // A length without its unit is millimetres; a code with decimals is
    // truncated toward zero.
    if (!number && row.form != F::Number) number = SettingsText::WrittenNumber(value, SettingsText::NumberForm{});
    if (!number) return SettingsText::NumberNotWritten(value, form);
    // Truncated before the range test, so for the side 4.9 counts as 4 and is accepted, while 0.9
    // becomes 0 and is refused.
    if (row.form == F::Whole) number = std::trunc(*number);
    if (*number >= row.lowest && *number <= row.highest) return std::nullopt;
    return QStringLiteral("%1 is not one the editor gives: it takes %2")
        .arg(Platform::QuotedInMessage(value), row.takes);
}

// Finds text object entries that no text entry closes, which SetSettings would drop. With font,
// text, side, offset the result is 2, the place of the side; it is -1 when nothing is left open.
// Keys of other kinds in between are passed over.
std::int64_t ArtisticLayer::TextObjectEntryAfterLastText(const BarcodeSettings& settings)
{
    std::int64_t open = -1; // the first entry of the object being read
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        const int index = KeyIndex(settings.Key(i));
        if (index == KeyText) {
            open = -1;
        } else if (index >= KeyTextFont && index < KeyText && open < 0) {
            open = i;
        }
    }
    return open;
}

// Collects the entries of the one object that holds the entry at index. With font, text, side,
// margins, text at 0 to 4, index 2 gives 2 and 4. Index 3 gives an empty list, because the margins
// belong to no object.
std::vector<std::int64_t> ArtisticLayer::TextObjectEntriesWith(const BarcodeSettings& settings, std::int64_t index)
{
    std::vector<std::int64_t> object; // the entries of the object being read
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        const int key = KeyIndex(settings.Key(i));
        if (key < KeyTextFont || key > KeyText) continue;
        object.push_back(i);
        if (key != KeyText) continue;
        // The first text entry at or after index ends the search, and the object collected so far
        // is kept for the test below.
        if (i >= index) break;
        object.clear();
    }
    if (std::find(object.begin(), object.end(), index) == object.end()) object.clear();
    return object;
}

bool ArtisticLayer::IsTextObjectKey(const QString& key)
{
    const int index = KeyIndex(key);
    return index >= KeyTextFont && index <= KeyText;
}

// Puts one property back to its default in every text object. Font, colour and text are not
// handled and give false; a handled key gives true even when there are no objects.
bool ArtisticLayer::ResetTextObjectKey(const QString& key)
{
    const int index = KeyIndex(key);
    if (index != KeyTextSize && index != KeyTextSide && index != KeyTextJustification && index != KeyTextOffset &&
        index != KeyTextPositionAdjustment && index != KeyTextFlip) {
        return false;
    }
    // Defaults are read from a new object, so they are not repeated here.
    const ArtisticTextObject fresh;
    for (const auto& object : mTextObjects) {
        if (!object) continue;
        switch (index) {
        case KeyTextSize: object->SetTextSize(fresh.TextSize()); break;
        case KeyTextSide: object->SetSide(fresh.Side()); break;
        case KeyTextJustification: object->SetJustification(fresh.Justification()); break;
        case KeyTextOffset: object->SetOffset(fresh.Offset()); break;
        case KeyTextPositionAdjustment: object->SetPositionAdjustment(fresh.PositionAdjustment()); break;
        case KeyTextFlip: object->SetFlip(fresh.Flip()); break;
        default: break;
        }
    }
    return true;
}

// Text object keys are tried first, then the layer's own members take the values of a newly made
// layer. False means that the key is unknown or is one that has no reset, such as the text
// object's font.
bool ArtisticLayer::ResetKey(const QString& key)
{
    if (ResetTextObjectKey(key)) return true;
    const ArtisticLayer fresh(nullptr);
    switch (KeyIndex(key)) {
    case KeyMargins: mMargins = fresh.mMargins; break;
    case KeyMarginLeft: mMarginLeft = fresh.mMarginLeft; break;
    case KeyMarginRight: mMarginRight = fresh.mMarginRight; break;
    case KeyMarginTop: mMarginTop = fresh.mMarginTop; break;
    case KeyMarginBottom: mMarginBottom = fresh.mMarginBottom; break;
    case KeyBorder: mBorder = fresh.mBorder; break;
    case KeyBorderColor: mBorderColor = fresh.mBorderColor; break;
    case KeyBorderWeight: mBorderWeight = fresh.mBorderWeight; break;
    case KeyTrimMarks: mTrimMarks = fresh.mTrimMarks; break;
    case KeyTrimMarksOffset: mTrimMarksOffset = fresh.mTrimMarksOffset; break;
    case KeyTrimMarksWeight: mTrimMarksWeight = fresh.mTrimMarksWeight; break;
    case KeyColorBars: mColorBars = fresh.mColorBars; break;
    default: return false;
    }
    return true;
}

// The encoder takes its own entries first, then the layer reads the same list and skips keys it
// does not know. A setting without an entry keeps its present value, and text objects are added
// behind those already in the list.
void ArtisticLayer::SetSettings(const std::shared_ptr<BarcodeSettings>& settings)
{
    if (mBarcode) mBarcode->SetSymbSettings(settings);
    if (!settings) throw Platform::NilObjectException(QStringLiteral("No settings were given."));

    std::shared_ptr<ArtisticTextObject> building;
    // The object is made by the first text object entry that needs it, so the entries before the
    // text may come in any order.
    const auto current = [&building]() -> ArtisticTextObject& {
        if (!building) building = std::make_shared<ArtisticTextObject>();
        return *building;
    };
    const std::int64_t count = settings->Count();
    for (std::int64_t i = 0; i < count; ++i) {
        const QString value = settings->Value(i);
        switch (KeyIndex(settings->Key(i))) {
        case KeyMargins: mMargins = IsYes(value); break;
        case KeyMarginLeft: SetMarginLeft(LeadingNumber(value)); break;
        case KeyMarginRight: SetMarginRight(LeadingNumber(value)); break;
        case KeyMarginTop: SetMarginTop(LeadingNumber(value)); break;
        case KeyMarginBottom: SetMarginBottom(LeadingNumber(value)); break;
        case KeyBorder: mBorder = IsYes(value); break;
        case KeyBorderColor:
            if (!mBorderColor) mBorderColor = ZephralColor::FromCMYK(0, 0, 0, 1);
            // The colour object is changed in place, so whoever shares it sees the new colour too.
            mBorderColor->SetSettings(value);
            break;
        case KeyBorderWeight: SetBorderWeight(LeadingNumber(value)); break;
        case KeyTrimMarks: mTrimMarks = IsYes(value); break;
        case KeyTrimMarksOffset: SetTrimMarksOffset(LeadingNumber(value)); break;
        case KeyTrimMarksWeight: SetTrimMarksWeight(LeadingNumber(value)); break;
        case KeyColorBars: mColorBars = IsYes(value); break;
        case KeyTextFont: current().SetTextFont(FontFromText(value)); break;
        case KeyTextSize: current().SetTextSize(LeadingNumber(value)); break;
        case KeyTextSide: current().SetSide(LeadingInteger(value)); break;
        case KeyTextJustification: current().SetJustification(LeadingInteger(value)); break;
        case KeyTextOffset: current().SetOffset(LeadingNumber(value)); break;
        case KeyTextPositionAdjustment: current().SetPositionAdjustment(LeadingNumber(value)); break;
        case KeyTextColor: {
            ArtisticTextObject& object = current();
            // A new object may come without a colour; it needs one before the entry can be read
            // into it.
            if (!object.TextColor())
                object.SetTextColor(std::make_shared<ZephralColor>(ZephralColor::ColorModels::RGB));
            object.TextColor()->SetSettings(value);
            break;
        }
        case KeyTextFlip: current().SetFlip(IsYes(value)); break;
        case KeyText:
            current().SetText(value);
            // The text closes the object, and the reset makes the next entry start another.
            // Entries that are never followed by a text end with building and reach no list.
            mTextObjects.push_back(building);
            building.reset();
            break;
        default: break;
        }
    }
}
