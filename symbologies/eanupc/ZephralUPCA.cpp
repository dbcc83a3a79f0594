/*
 * Encodes twelve digits as a UPC-A picture, with an optional add-on, drug-code mark, separate
 * display text and strippable indicator. The setters keep the encoded value apart from the text
 * printed under the bars, and a new value clears that text, so the value has to be set first.
 * Render has Measure fill one Frame from the size functions, and the drawing helpers read their
 * positions from it. The helpers also share one text pen whose font stays as last set, so the
 * order of font changes and drawing calls matters.
 */
#include "symbologies/eanupc/ZephralUPCA.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/ValueCharacters.h"
#include "symbologies/eanupc/EANUPCDrawing.h"
#include "symbologies/eanupc/EANUPCMeasures.h"
#include "symbologies/eanupc/EANUPCSettings.h"
#include "symbologies/eanupc/EANUPCTables.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <vector>

using PictureFunctions::PaddingSides;

namespace {

const QString TextSample = QStringLiteral("0123456789>");
const QString Digits = QStringLiteral("0123456789");
const QString CharacterSets = QStringLiteral("AAAAAACCCCCC");
constexpr std::int64_t MeasuringDPI = 600;

// The strippable indicator, in mm: an equilateral triangle of 0.3 inch
// outlined 1/64 inch wide, an "S" 0.1 inch high inside it and the word "UPC"
// 3/16 inch high set upward above it.
const double TriangleSide = 0.3 * 25.4;
const double TriangleHalfSide = TriangleSide / 2;
// The height of an equilateral triangle is its side times half the root of 3: 7.62 mm gives about
// 6.6 mm.
const double TriangleHeight = std::sqrt(3.0) / 2 * TriangleSide;
constexpr double OutlineWidth = 0.396875;
constexpr double LetterSHeight = 2.54;
constexpr double WordHeight = 4.7625;
const QString Word = QStringLiteral("UPC");

double WordSize(const ZephralFont::Ptr& ocrb)
{
    // MillimeterHeight and DrawStrippableIndicator both take the word's size from here, so the
    // room reserved for it matches what is drawn.
    return PictureFunctions::TextSizeForMaxHeight(Word, ocrb, WordHeight, 1200);
}

double Width(const QString& text, const ZephralFont::Ptr& font, double size)
{
    return PictureFunctions::StringWidthAsMeasurement(text, font, size, MeasuringDPI);
}

double Padding(const QString& text, const ZephralFont::Ptr& font, double size, PaddingSides side)
{
    return PictureFunctions::TextPaddingMeasurement(text, font, size, side, MeasuringDPI);
}

} // namespace

ZephralUPCA::ZephralUPCA() : TableSettings(9) {}

QString ZephralUPCA::NDCTakes()
{
    return QStringLiteral("a drug code of 10 digits, or 11 digits beginning with 3, or 12 with its check digit");
}

std::optional<QString> ZephralUPCA::NDCValueFault(QStringView value)
{
    // Ten digits pass without a look at the first one, because NDCWithCheckDigit puts the 3 in
    // front itself.
    if (value.size() == 10 && std::all_of(value.begin(), value.end(), DigitValues::IsDigit)) return std::nullopt;
    // The length test comes first, so front() is not read from an empty value. A first character
    // that is no digit goes on to ValueFault, which judges the text as a whole.
    if ((value.size() == 11 || value.size() == 12) && value.front() != u'3' && DigitValues::IsDigit(value.front())) {
        return QStringLiteral("%1 begins with %2").arg(Platform::QuotedInMessage(value), value.front());
    }
    return ValueFault(value);
}

std::optional<BarcodeBase::ValueRule> ZephralUPCA::WrittenValueRule() const
{
    if (!NDC) return RuleOf<ZephralUPCA>();
    return ValueRule{&NDCTakes, &NDCValueFault};
}

std::optional<BarcodeBase::ValueRefusal> ZephralUPCA::ValueEntriesFault() const
{
    // The two entries can contradict each other only when both are there. The display text is
    // reduced to its digits, completed and compared with the stored value, so "0-12345-67890" is
    // held against the symbol for 01234567890.
    if (pValue.isEmpty() || pDisplayValue.isEmpty()) return std::nullopt;
    const auto gives = DigitValues::CompletedGS1(pDisplayValue, ValueDigits, u" -");
    if (auto fault = DigitValues::TypedTextFault(pValue, QStringLiteral("Display Value"), pDisplayValue, gives))
        return ValueRefusal{QStringLiteral("Value"), fault->reason, fault->names};
    return std::nullopt;
}

std::optional<QString> ZephralUPCA::NDCWithCheckDigit(QStringView value)
{
    // Ten digits become eleven with the leading 3 and then get their check digit: 1234567890 turns
    // into 31234567890 and then 312345678906. Longer values must bring the 3 themselves.
    if (value.size() == 10)
        return DigitValues::WithGS1Check(QString(QStringLiteral("3") + value.toString()), ValueDigits);
    if (!value.startsWith(u'3')) return std::nullopt;
    return DigitValues::WithGS1Check(value, ValueDigits);
}

void ZephralUPCA::SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings)
{
    // The table has to be read first, since the test of NDC below depends on an entry in these
    // same settings.
    TableSettings::SetSymbSettings(settings);
    if (!settings || !NDC) return;
    QString value;
    for (std::int64_t i = 0; i < settings->Count(); ++i) {
        // The loop does not stop at a match, so among repeated "Value" entries the last one
        // counts.
        if (SettingsText::SameKey(settings->Key(i), QStringLiteral("Value"))) value = settings->Value(i);
    }
    if (value.size() != 10 || !StringParsing::IsDigits(value)) return;
    // SetValue clears the display text, so what the table reading left is saved here and put back
    // afterwards. Without this a drug code of ten digits would lose its printed form. SetValue
    // itself adds no leading 3, which is why the prefixed value is built here.
    const QString shown = pDisplayValue;
    SetValue(NDCWithCheckDigit(value).value_or(QString()));
    pDisplayValue = shown;
}

void ZephralUPCA::SetValue(const QString& value)
{
    pValue = EANUPC::WithCheckDigit(value, ValueDigits);
    // A display text belongs to the value it was set for, so a new value drops it. An empty result
    // leaves the text in place.
    if (!pValue.isEmpty()) pDisplayValue.clear();
}

QString ZephralUPCA::DisplayValueKept(const QString& value)
{
    QString v = StringParsing::FilterCharset(value, QStringLiteral("0123456789 -"));
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    while (!v.isEmpty() && !isDigit(v.front())) v.remove(0, 1);
    while (!v.isEmpty() && !isDigit(v.back())) v.chop(1);
    // The first and last characters are drawn apart from the middle, so a single digit cannot
    // serve as both. "-7-" is trimmed to "7" and gives an empty text, while " 0-12345 6-" gives
    // "0-12345 6".
    return v.size() > 1 ? v : QString();
}

void ZephralUPCA::SetDisplayValue(const QString& value)
{
    pDisplayValue = DisplayValueKept(value);
}

qsizetype ZephralUPCA::AddOnCount() const
{
    // An add-on of another length counts as none, both in the width and in the drawing.
    return (pAddOn.size() == 2 || pAddOn.size() == 5) ? pAddOn.size() : 0;
}

double ZephralUPCA::MillimeterWidth()
{
    const double x = pXDimension;
    // Zero stands for a size that cannot be given; Measure turns it into a failure and Render then
    // returns null.
    if (!EANUPC::XInRange(x)) return 0;
    // Without an add-on the modules are 9 margin, 3 guard, 42 digits, 5 centre, 42 digits, 3 guard
    // and 9 margin. With one, the right margin is replaced: the guard ends at 104, then follow the
    // spacing, 20 or 47 modules of add-on and 7 more. A spacing of 9 and two digits give 140.
    double modules = 113;
    if (AddOnCount() == 2) modules = 104 + pAddOnSpacing + 20 + 7;
    if (AddOnCount() == 5) modules = 104 + pAddOnSpacing + 47 + 7;
    double width = modules * x;
    // The triangle's side is 0.3 inch, and its mitred outline reaches half the root of 3 times the
    // line width beyond each lower corner. Together that adds about 8.31 mm.
    if (StrippableIndicator) width += (0.3 + std::sqrt(3.0) / 64) * 25.4;
    return width;
}

double ZephralUPCA::MillimeterHeight()
{
    const double x = pXDimension;
    if (!EANUPC::XInRange(x) || pBarHeight < 0) return 0;
    const double t = PictureFunctions::TextHeightMeasurement(TextSample, TextFont(), ScaledTextSize(), MeasuringDPI);
    const double g = pBarHeight == 0 ? 24.5 * x / 0.33 : pBarHeight;
    // With the text under the guard bars, the bars, a gap of one module and the text line stack
    // up. Otherwise the text shares the space beside the guard bars' lower ends and only what
    // exceeds four modules adds height.
    double height = TextUnderGuardBars ? g + x + t : std::max(g, g - 4 * x + t);
    if (StrippableIndicator) {
        // This b must equal the yN that Measure computes, because the triangle stands at that
        // height. The word is set upward, so its width counts as height. When the indicator needs
        // more room than the symbol, the bars grow with it, since Measure derives them from the
        // total height.
        const double b = TextUnderGuardBars ? t + 6 * x : std::max(5 * x, t + x);
        const ZephralFont::Ptr ocrb = ZephralFont::OCRB();
        const double u = PictureFunctions::StringWidthAsMeasurement(Word, ocrb, WordSize(ocrb), MeasuringDPI);
        height = std::max(height, b + 1.4 * TriangleHeight + u);
    }
    return height;
}

// Where everything goes, in mm from the lower-left corner: the digits in
// two sizes (the main size s, the small outer digits s1), the normal bars (N
// high from yN) and the guard bars (G high from yG), the baselines of the
// digits (yT) and of the small digits (yS).
struct ZephralUPCA::Frame {
    double X = 0;
    ZephralFont::Ptr font;
    // The letters a and t are the ascent and height of the text sample at size s; a1 and t1 are
    // those of the digits at size s1.
    double s = 0, a = 0, t = 0;
    double s1 = 0, a1 = 0, t1 = 0;
    double W = 0, H = 0;
    double N = 0, yN = 0, G = 0, yG = 0;
    double yT = 0, yS = 0;
    qsizetype count = 0;      // add-on digits
    bool displayMode = false; // the display value stands for the digits
    QString source;           // the digits printed

    EANUPC::DigitLine Line() const { return {font, s, a, t}; }
};

std::shared_ptr<RenderSurface> ZephralUPCA::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    if (pValue.size() != ValueDigits || !EANUPC::XInRange(pXDimension) || pBarHeight < 0) return nullptr;
    Frame f;
    if (!Measure(f)) return nullptr;

    auto surface = SymbolSurface::Painted(*this, type, f.W, f.H);

    EANUPC::BarPen pen(*surface, DPI(), WidthAdjustment());
    EANUPC::TextPen text(*surface);
    if (HumanReadable()) {
        // The first digit and the "N" above it share the small size, so this font stays set for
        // DrawNDCMark. With the digits off, that function sets the font itself.
        text.SetFont(f.font, f.s1, TextMetricKerning());
        DrawFirstDigit(text, f);
    }
    if (NDC) DrawNDCMark(*surface, text, f);
    // The main size is needed from here on for the inner digits, the display text and the add-on.
    // DrawLastDigit changes it back to the small size, so it is set again before the add-on.
    if (HumanReadable() || (f.count != 0 && LightMarginIndicator)) text.SetFont(f.font, f.s, TextMetricKerning());
    DrawCharacters(pen, text, f);
    if (f.displayMode && HumanReadable()) DrawDisplayValue(text, f);
    if (HumanReadable()) {
        text.SetFont(f.font, f.s1, TextMetricKerning());
        DrawLastDigit(text, f);
    }
    if (f.count != 0) {
        if (HumanReadable() || LightMarginIndicator) text.SetFont(f.font, f.s, TextMetricKerning());
        // An add-on that cannot be drawn discards the whole picture, so no symbol comes out with
        // part of its data.
        if (!DrawAddOnCharacters(pen, text, f)) return nullptr;
        if (LightMarginIndicator && !StrippableIndicator) {
            EANUPC::DrawLightMarginIndicator(text, f.Line(), f.W, f.H - f.a);
        }
    }
    if (StrippableIndicator) DrawStrippableIndicator(*surface, text, f);
    return surface;
}

bool ZephralUPCA::Measure(Frame& f)
{
    const double X = pXDimension;
    f.X = X;
    // A display text is printed only below the guard bars. In the usual layout the digits of the
    // value are printed even if a display text is set.
    f.displayMode = TextUnderGuardBars && !pDisplayValue.isEmpty();
    f.source = f.displayMode ? pDisplayValue : pValue;

    f.font = TextFont();
    f.s = ScaledTextSize();
    f.a = PictureFunctions::TextAscentMeasurement(TextSample, f.font, f.s, MeasuringDPI);
    f.t = PictureFunctions::TextHeightMeasurement(TextSample, f.font, f.s, MeasuringDPI);
    f.s1 = PictureFunctions::TextSizeForMaxCharWidth(Digits, f.font, 4 * X);
    f.a1 = PictureFunctions::TextAscentMeasurement(Digits, f.font, f.s1, MeasuringDPI);
    f.t1 = PictureFunctions::TextHeightMeasurement(Digits, f.font, f.s1, MeasuringDPI);

    f.W = MillimeterWidth();
    f.H = MillimeterHeight();
    if (f.W <= 0 || f.H <= 0) return false;
    const double H = f.H, t = f.t;
    // The digit bars end five modules above the guard bars in both layouts. With X 0.33, t 2.75
    // and H 25.93 in the usual layout, N is 22.85, yN 3.08, G 24.5 and yG 1.43.
    f.N = TextUnderGuardBars ? H - t - 6 * X : H - std::max(5 * X, t + X);
    f.yN = H - f.N;
    f.G = f.N + 5 * X;
    f.yG = H - f.G;
    f.yT = (TextUnderGuardBars ? t : f.yN - X) - f.a;
    // Adding t1 and taking off t puts the bottom of the small digits' line level with that of the
    // main digits, although their heights differ.
    f.yS = (TextUnderGuardBars ? f.t1 : f.yN - X - t + f.t1) - f.a1;
    f.count = AddOnCount();
    return true;
}

void ZephralUPCA::DrawFirstDigit(EANUPC::TextPen& text, const Frame& f) const
{
    const QString first = f.source.left(1);
    text.Draw(-Padding(first, f.font, f.s1, PaddingSides::Left), f.yS, first);
}

void ZephralUPCA::DrawLastDigit(EANUPC::TextPen& text, const Frame& f) const
{
    const QString last = f.source.right(1);
    const double X = f.X;
    if (f.count != 0) {
        // With an add-on the digit starts two modules after the right guard, which ends at 104,
        // and so lies in the gap before the add-on.
        text.Draw(106 * X - Padding(last, f.font, f.s1, PaddingSides::Left), f.yS, last);
    } else {
        // The right edge is 113 modules and not the frame's width, because a strippable indicator
        // makes the frame wider than the symbol.
        text.Draw(113 * X - Width(last, f.font, f.s1) + Padding(last, f.font, f.s1, PaddingSides::Right), f.yS, last);
    }
}

void ZephralUPCA::DrawNDCMark(RenderSurface& surface, EANUPC::TextPen& text, const Frame& f) const
{
    const double X = f.X;
    const double y0 = f.yS + f.t1 + X;
    const std::int64_t option = TextFontAutomaticOption();
    if (option >= 1 && option <= 3) {
        // With an OCR face the "N" is drawn as a polygon.
        const double w = 4 * X / 3.1886782;
        // The two stems and the gap between them make 3.1886782 stroke widths, so the letter is
        // four modules wide, the width the small digits are fitted to.
        const double g = 1.1886782 * w;
        const double h = 5.5283018 * w;
        // The drop d of the diagonal's edges is chosen so that the diagonal, measured across, is
        // also w thick. The angle taken from the line between opposite corners is asin(w / its
        // length). For a stroke width of 1, d is about 2.9.
        const double d = g / std::tan(M_PI / 2 - std::atan(h / g) + std::asin(w / std::sqrt(g * g + h * h)));
        surface.DrawMiteredPolygon({{0, y0},
                                    {0, y0 + h},
                                    {w, y0 + h},
                                    {w + g, y0 + h - d},
                                    {w + g, y0 + h},
                                    {2 * w + g, y0 + h},
                                    {2 * w + g, y0},
                                    {w + g, y0},
                                    {w, y0 + d},
                                    {w, y0}},
                                   true);
    } else {
        if (!HumanReadable()) text.SetFont(f.font, f.s1, TextMetricKerning());
        const QString mark = QStringLiteral("N");
        text.Draw(-Padding(mark, f.font, f.s1, PaddingSides::Left), y0, mark);
    }
}

void ZephralUPCA::DrawCharacters(EANUPC::BarPen& pen, EANUPC::TextPen& text, const Frame& f) const
{
    const double X = f.X;
    pen.Bar(9 * X, f.yG, X, f.G);
    pen.Bar(11 * X, f.yG, X, f.G);
    double p = 12 * X;
    for (qsizetype i = 1; i <= 12; ++i) {
        const QString set = CharacterSets.mid(i - 1, 1);
        // The bars encode the stored value even when a display text is printed in its place.
        const std::int64_t digit = EANUPC::DigitAt(pValue, i - 1);
        if (!f.displayMode && HumanReadable() && i != 1 && i != 12) {
            const QString d = f.source.mid(i - 1, 1);
            text.Draw(p + (7 * X - Width(d, f.font, f.s)) / 2, f.yT, d);
        }
        // The first and last characters reach down as far as the guard bars, and their digits are
        // left to DrawFirstDigit and DrawLastDigit.
        const bool outer = i == 1 || i == 12;
        p = EANUPC::DrawCharacter(pen, SetPattern(set), set, digit, p, X, outer ? f.yG : f.yN, outer ? f.G : f.N);
        // The left half ends at module 54, so the centre bars stand at 55 and 57 and the right
        // half starts at 59. It ends at 101, where the right guard begins.
        if (i == 6) {
            pen.Bar(p + X, f.yG, X, f.G);
            pen.Bar(p + 3 * X, f.yG, X, f.G);
            p += 5 * X;
        }
    }
    pen.Bar(p, f.yG, X, f.G);
    pen.Bar(p + 2 * X, f.yG, X, f.G);
}

void ZephralUPCA::DrawDisplayValue(EANUPC::TextPen& text, const Frame& f) const
{
    const QString middle = f.source.mid(1, f.source.size() - 2);
    // Module 56.5 is the middle of the 113 modules and of the centre pattern. A text of two
    // characters leaves nothing for the middle.
    text.Draw(56.5 * f.X - Width(middle, f.font, f.s) / 2, f.yT, middle);
}

bool ZephralUPCA::DrawAddOnCharacters(EANUPC::BarPen& pen, EANUPC::TextPen& text, const Frame& f) const
{
    EANUPC::AddOnPlace place;
    place.digits = pAddOn;
    place.x = f.X;
    place.left = (104 + pAddOnSpacing) * f.X;
    place.bottom = f.yG;
    place.top = f.H;
    place.cellOffset = f.count == 2 ? 2 : 3.5;
    return EANUPC::DrawAddOn(pen, text, f.Line(), place, HumanReadable()).has_value();
}

void ZephralUPCA::DrawStrippableIndicator(RenderSurface& surface, EANUPC::TextPen& text, const Frame& f) const
{
    const double X = f.X;
    // Without an add-on the indicator starts 7 modules after the guard's end at 104. With one, the
    // count repeats that of MillimeterWidth, and the two must change together.
    double modules = 111;
    if (f.count == 2) modules = 104 + pAddOnSpacing + 20 + 7;
    if (f.count == 5) modules = 104 + pAddOnSpacing + 47 + 7;
    const double xI = modules * X;
    const double yB = f.yN;
    const double T = TriangleHeight;
    surface.SetLineWidth(OutlineWidth);
    // Moving the corner in by the reach of the mitred outline lets the outline itself begin at xI.
    const double x0 = xI + std::sqrt(3.0) / 2 * OutlineWidth;
    surface.DrawMiteredPolygon({{x0, yB}, {x0 + TriangleSide, yB}, {x0 + TriangleSide - TriangleHalfSide, yB + T}},
                               false);

    const ZephralFont::Ptr ocrb = ZephralFont::OCRB();
    if (Strippable) {
        const QString letter = QStringLiteral("S");
        const double sS = PictureFunctions::TextSizeForMaxHeight(letter, ocrb, LetterSHeight, 4800);
        text.SetFont(ocrb, sS, false);
        const EANUPC::Ink ink = EANUPC::MeasureInk(letter, ocrb, sS);
        const double x = x0 + (TriangleSide - ink.width) / 2 - ink.left;
        // This height leaves the letter's ink box equally far from the base and from both slanted
        // sides. For a triangle 6.6 high and ink 2.54 high and 1.6 wide it is (6.6 - 2.54 - 0.866
        // * 1.6) / 3, about 0.89 mm.
        const double inkBottom = yB + ((T - ink.height) * TriangleSide - T * ink.width) * std::sqrt(3.0) /
                                          (4 * T + std::sqrt(3.0) * TriangleSide);
        text.Draw(x, inkBottom + ink.height - ink.ascent, letter);
    }

    const double sU = WordSize(ocrb);
    text.SetFont(ocrb, sU, false);
    // The factor 1.4 is the one MillimeterHeight reserves room with; changing it here alone could
    // push the word past the top edge.
    if (StrippableIndicatorLiteral) DrawIndicatorWord(text, ocrb, sU, x0 + TriangleHalfSide, yB + 1.4 * T);
}

// The word set upward one letter at a time, centred on x, from y up, the
// letters' ink spaced by the narrowest blank around one of them.
void ZephralUPCA::DrawIndicatorWord(EANUPC::TextPen& text, const ZephralFont::Ptr& ocrb, double sU, double x,
                                    double y) const
{
    const double A = PictureFunctions::TextAscentAsMeasurement(ocrb, sU, 4800);
    const double pT = PictureFunctions::TextPaddingMeasurement(Word, ocrb, sU, PaddingSides::Top, 1200);
    const double hU = PictureFunctions::TextHeightMeasurement(Word, ocrb, sU, 1200);
    const auto left = [&](const QString& l) { return Padding(l, ocrb, sU, PaddingSides::Left); };
    const auto right = [&](const QString& l) { return Padding(l, ocrb, sU, PaddingSides::Right); };
    double gap = 0;
    for (qsizetype k = 0; k < Word.size(); ++k) {
        const QString l = Word.mid(k, 1);
        const double blank = left(l) + right(l);
        gap = k == 0 ? blank : std::min(gap, blank);
    }
    // Turned upward, the letters have their tops to the left of the baseline. The baseline is
    // therefore shifted right until the middle of their height lies on x.
    const double xL = x + A - pT - hU / 2;
    for (qsizetype k = 0; k < Word.size(); ++k) {
        const QString l = Word.mid(k, 1);
        // Half the gap goes before the ink and half after it, so neighbouring letters stand one
        // gap apart. With a gap of 0.4 and ink of 1.2, the first letter covers 0.2 to 1.4 and the
        // next starts at 1.8.
        text.Draw(xL, y + gap / 2 - left(l), l, 90);
        const double ink = Width(l, ocrb, sU) - left(l) - right(l);
        y += gap + ink;
    }
}

const ZephralUPCA::KeyTable& ZephralUPCA::Keys()
{
    using C = ZephralUPCA;
    // The editor a symbol's marks make it the document of, as the catalogue
    // opens it: NDC's, else BIPAD's, else UPC-A's. The NDC and BIPAD editors
    // show no strippable indicator, BIPAD's no text under the guard bars.
    const auto ndcOrBIPAD = [](const C& c) { return c.NDC || c.BIPAD; };
    // A symbol marked as both counts as NDC, so the BIPAD exceptions apply only without that mark.
    const auto bipad = [](const C& c) { return c.BIPAD && !c.NDC; };
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        // Held only as written: a text the encoder filters is not the one printed.
        KeyTable::Text(QStringLiteral("Display Value"), &C::DisplayValue, &C::SetDisplayValue)
            .When([](const C& c) { return !c.DisplayValue().isEmpty(); })
            .Rule([](const C& c, const QString& text) -> std::optional<SettingsText::EntryFault> {
                // Blanks around the text are trimmed, as the setter trims
                // them; what is left is refused as written, so that the quote,
                // which shows no blanks at its ends, shows the fault.
                const QString inner = text.trimmed();
                if (c.DisplayValue() == inner) return std::nullopt;
                const QString quoted = Platform::QuotedInMessage(text);
                if (DisplayValueKept(inner) != inner) {
                    return QStringLiteral("%1 is not a text under the bars the editor gives: it takes digits, blanks "
                                          "and hyphens, beginning and ending with a digit, two characters or more")
                        .arg(quoted);
                }
                // The text is well formed but is not the one held, so the message names the
                // "Value" entry that cleared it.
                return SettingsText::EntryFault{
                    QStringLiteral("%1 is not printed: the \"Value\" entry after it clears it").arg(quoted),
                    {QStringLiteral("Value")}};
            })
            .KeptAsWrittenWhen(bipad),
        KeyTable::Text(QStringLiteral("Add-On"), &C::AddOn, &C::SetAddOn),
        EANUPC::SizeKeys<C>(),
        KeyTable::Number(QStringLiteral("Add-On Spacing"), &C::AddOnSpacing, &C::SetAddOnSpacing, EANUPC::Modules)
            .Takes([](const C& c) { return c.AddOnSpacingTakes(); }),
        KeyTable::YesNo(QStringLiteral("Light Margin Indicator"), &C::LightMarginIndicator),
        KeyTable::YesNo(QStringLiteral("BIPAD"), &C::BIPAD).When(&C::BIPAD),
        KeyTable::YesNo(QStringLiteral("NDC"), &C::NDC).When(&C::NDC),
        KeyTable::YesNo(QStringLiteral("Text Under Guard Bars"), &C::TextUnderGuardBars)
            .When(&C::TextUnderGuardBars)
            .KeptAsWrittenWhen(bipad),
        KeyTable::YesNo(QStringLiteral("Strippable Indicator"), &C::StrippableIndicator)
            .When(&C::StrippableIndicator)
            .KeptAsWrittenWhen(ndcOrBIPAD),
        // Written when either is on.
        KeyTable::YesNo(QStringLiteral("Strippable"), &C::Strippable)
            .When([](const C& c) { return c.Strippable || c.StrippableIndicator; })
            .KeptAsWrittenWhen(ndcOrBIPAD),
        KeyTable::YesNo(QStringLiteral("Strippable Indicator Literal"), &C::StrippableIndicatorLiteral)
            .KeptAsWrittenWhen(ndcOrBIPAD),
    };
    return keys;
}

// Digits, and the blanks and hyphens of the text under the bars.
std::optional<QString> ZephralUPCA::ValueCharacterFault(const QString& text) const
{
    return ValueCharacters::Fault(
        SymbologyName, text, [](const QString& c) { return DigitValues::Carries(c, 1, u" -"); },
        DigitValues::Takes(ValueDigits, u" -"));
}
