/*
 * Turns a text and its options into a barcode symbol through the zint library, measures the symbol
 * in millimetres and draws it on a render surface. The setters store their value, some after a
 * range check, and encode nothing; Zint() gathers the stored inputs and encodes again when they
 * differ from those of the symbol it holds. Errors, sizes, measuring and drawing go through that
 * one call. zint's coordinates are in modules with the vertical axis running down, so drawing
 * scales them by the X-dimension and flips them. The settings half maps the same properties to
 * text entries and names the entry that disagrees with what zint draws.
 */
#include "symbologies/twod/ZephralZint.h"

#include "engine/BarcodeSettings.h"
#include "engine/Limits.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/WrittenEntries.h"
#include "symbologies/twod/ZephralDataMatrixSize.h"
#include "symbologies/twod/ZintGenerator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>

// The value of the "Library" entry, by which a generator is chosen when settings are read. It also
// stands in the messages of LibraryFormWords, so a changed text alters both what is written and
// what readers are told to write.
const QString ZephralZint::LibraryName = QStringLiteral("Barcode Generator");

namespace {

// Both in millimetres and both allowed values themselves. The larger is nine times the smaller, so
// the whole factors SetFactorRead can represent without clamping are 1 to 9.
constexpr double MinimumXDimension = 0.254;
constexpr double MaximumXDimension = 2.286;

// The running box of the vector elements: a box replaces it while it has no
// width, else the two are united.
void Accumulate(QRectF& bounds, double left, double top, double width, double height)
{
    // The starting box is 0, 0, 0, 0. United with a first shape at 10 it would reach back to 0 and
    // the left margin would be lost to Extent, so the first shape replaces it instead. After that,
    // a box from 10 to 12 and one from 15 to 18 give 10 to 18.
    if (bounds.width() == 0) {
        bounds = QRectF(left, top, width, height);
        return;
    }
    const double l = std::min(bounds.left(), left);
    const double t = std::min(bounds.top(), top);
    const double r = std::max(bounds.left() + bounds.width(), left + width);
    const double b = std::max(bounds.top() + bounds.height(), top + height);
    bounds = QRectF(l, t, r - l, b - t);
}

// Along one axis, the far edge of a box from start of the given length with
// the distance of its near edge from 0 added once more.
double Extent(double start, double length)
{
    // A box from 10 with length 95 ends at 105 and gives 115: the margin of 10 before it is
    // repeated after it. A box from -3 with length 20 ends at 17 and gives 20, its own length, as
    // nothing is left free before it.
    const double end = start + length;
    return start < 0 ? end - start : end + start;
}

// zint's em: its digits stand this much of it tall on the baseline.
constexpr double DigitHeight = 0.7;

const QString& Digits()
{
    static const QString digits = QStringLiteral("0123456789");
    return digits;
}

// Digits of flat tops, which stand where zint's picture puts the digits' top:
// the round ones rise over them.
const QString& FlatTopDigits()
{
    static const QString digits = QStringLiteral("57");
    return digits;
}

// The gaps zint's own picture leaves, in modules: from the bars (or the box
// under them) to the top of the digits of a line set under them, from EAN's
// and UPC's shorter bars to the digits between their guards, and from an
// add-on's digits to its bars.
constexpr double GapUnderBars = 2.0;
constexpr double GapBesideGuards = 1.0;
constexpr double GapOverAddOnBars = 1.0;

// The baseline, in zint's units, of the strings on one baseline of zint's
// vector output, set by the rectangles they span where zint's picture sets
// them, given the height of the largest one's digits over its baseline. The
// vector output sets a line under the bars on a baseline an em and a tenth
// below them, and an add-on's digits two modules over their bars, where the
// picture leaves the gaps above.
double Baseline(const ZintVector& vector, const ZintVectorString& string, double digitsAscent)
{
    // The strings on the baseline, as one line.
    double em = 0;
    // The horizontal span of the whole line, in zint's units. The flag is needed because 0 is a
    // possible edge and cannot mark a span that has not begun.
    double left = 0, right = 0;
    bool first = true;
    for (const ZintVectorString& s : vector.Strings) {
        // Strings share a line when their Y is exactly equal, the same test StringBaseline uses to
        // find the largest one. The two must agree, or the ascent passed in would belong to
        // another line than the span measured here.
        if (s.Y != string.Y) continue;
        double l = s.X;
        // X is the right end of the string for HAlign 2, its middle for 0 and its left end
        // otherwise. The bounding box and the text layout read HAlign in the same way.
        if (s.HAlign == 2)
            l -= s.Width;
        else if (s.HAlign == 0)
            l -= 0.5 * s.Width;
        left = first ? l : std::min(left, l);
        right = first ? l + s.Width : std::max(right, l + s.Width);
        em = std::max(em, static_cast<double>(s.FontSize));
        first = false;
    }
    const double y = string.Y;
    // Y grows downwards, so the top of the digits is the smaller number. With an em of 10 and a
    // baseline at 61 it lies at 61 - 7 = 54.
    const double digitsTop = y - DigitHeight * em;
    // Of the rectangles the line spans: the lowest bottom of those over its
    // digits, the highest top of those starting under its baseline, and
    // whether some reach down beside its digits (guard bars).
    double clearBottom = 0, underTop = 0;
    bool clear = false, under = false, beside = false;
    for (const ZintVectorRect& r : vector.Rectangles) {
        // Rectangles that merely touch the span at an edge do not count, as both comparisons are
        // strict. Bars elsewhere in the symbol, such as those over another group of digits, so
        // have no say in this line's baseline.
        if (!(r.X < right && r.X + r.Width > left)) continue;
        const double top = r.Y;
        const double bottom = static_cast<double>(r.Y) + static_cast<double>(r.Height);
        // Each spanned rectangle falls in one of three groups. With the baseline at 61 and the
        // digits' top at 54, one starting at 61 or lower lies under the line, one starting higher
        // and ending at 56 stands beside the digits, and one ending at 50 is clear above them.
        if (top >= y) {
            underTop = under ? std::min(underTop, top) : top;
            under = true;
        } else if (bottom > digitsTop) {
            beside = true;
        } else {
            clearBottom = clear ? std::max(clearBottom, bottom) : bottom;
            clear = true;
        }
    }
    // Guard bars are judged first because a line between them also has shorter bars above it and
    // takes the smaller gap. With the clear bars ending at 50 and an ascent of 7.5 the baseline
    // becomes 58.5; without a clear bar zint's own baseline stays.
    if (beside) return clear ? clearBottom + GapBesideGuards + digitsAscent : y;
    // Digits over an add-on take their place from the bars below them, so the ascent plays no
    // part: bars starting at 12 put the baseline at 11.
    if (under) return underTop - GapOverAddOnBars;
    // The plain line under the bars: with the bars ending at 50 and an ascent of 7.5 it gives
    // 59.5, where zint's vector output with an em of 10 has 61. A line that spans no rectangle
    // falls through and keeps zint's baseline.
    if (clear) return clearBottom + GapUnderBars + digitsAscent;
    return y;
}

} // namespace

bool ZephralZint::XDimensionInRange(double x)
{
    // Not-a-number fails both comparisons and so counts as out of range, which the setter, the
    // measuring methods and Render rely on.
    return x >= MinimumXDimension && x <= MaximumXDimension;
}

QString ZephralZint::XDimensionTakes()
{
    // Built from the same constants as the check, so the range a message states follows the range
    // that is enforced.
    return QStringLiteral("%1 to %2 mm").arg(MinimumXDimension).arg(MaximumXDimension);
}

ZephralZint::ZephralZint()
{
    // A fresh generator supplies the starting values, so they follow zint's wrapper instead of
    // being repeated here. They pass through the setters and meet the same limits as later values.
    ZintGenerator defaults;
    // The generator counts its height in modules while the bar height is held in millimetres. The
    // factor is the smallest X-dimension, and CurrentEncodingInputs divides by the X-dimension to
    // get back to modules.
    SetBarHeight(static_cast<double>(defaults.Height()) * 0.254);
    SetBorderWidth(defaults.BorderWidth());
    // The one starting value here that is not taken from the default generator.
    SetDotSize(0.8f);
    SetECI(defaults.ECI());
    SetGuardDescent(defaults.GuardDescent());
    SetInputMode(defaults.InputMode());
    SetOption1(defaults.Option1());
    SetOption2(defaults.Option2());
    SetOption3(defaults.Option3());
    SetOutputOptions(defaults.OutputOptions());
    SetSymbology(defaults.Symbology());
    SetWarnLevel(defaults.WarnLevel());
    SetWhitespaceHeight(defaults.WhitespaceHeight());
    SetWhitespaceWidth(defaults.WhitespaceWidth());
    // These two flags are held apart from the output options although both are bits of them. They
    // start from the default bits so that a new object agrees with its own options; from then on
    // the flags decide.
    SetLightMargins((defaults.OutputOptions() & ZintGenerator::QuietZones) != 0);
    SetDottyMode((defaults.OutputOptions() & ZintGenerator::DotModules) != 0);
}

ZephralZint::~ZephralZint() = default;

// ---- properties -----------------------------------------------------------

void ZephralZint::SetBarHeight(double value)
{
    // A negative height becomes 0, which the "Bar Height" entry describes as zint's own height.
    // The value is kept in millimetres and turned into modules when the inputs are gathered.
    value = value < 0 ? 0 : Limits::Length(value);
    mBarHeight = value;
}

void ZephralZint::SetXDimension(double value)
{
    // A value out of range becomes the smallest one, not the nearest: 3 mm gives 0.254, not 2.286.
    // Callers that want clamping have to do it first, as SetFactorRead does.
    if (!XDimensionInRange(value)) value = MinimumXDimension;
    mXDimension = value;
}

void ZephralZint::SetFactorRead(std::int64_t factor)
{
    // Reads the X-dimension as a multiple of the smallest one: factor 3 gives 0.762 mm. The
    // clamping below comes before SetXDimension, which would turn factor 10, or 2.54 mm, into
    // 0.254 instead of 2.286.
    double x = static_cast<double>(factor) * MinimumXDimension;
    if (x < MinimumXDimension) x = MinimumXDimension;
    if (x > MaximumXDimension) x = MaximumXDimension;
    const bool sameFactor = std::round(mXDimension / MinimumXDimension) == std::round(x / MinimumXDimension);
    // A factor is coarser than a length in millimetres. If 0.3 mm is held and factor 1 is read,
    // both round to 1 but are written differently, so the finer 0.3 stays. Where the two are
    // written alike, the exact multiple is stored.
    if (sameFactor && SettingsText::Millimetres(mXDimension) != SettingsText::Millimetres(x)) return;
    SetXDimension(x);
}

void ZephralZint::SetDotSize(float value)
{
    // The test is written as a negation so that not-a-number, which fails the comparison, is
    // turned away too. A refused size leaves the held one in place without a report.
    if (!(value <= 20.0f && static_cast<double>(value) >= 0.01)) return;
    mDotSize = value;
}

void ZephralZint::SetSymbology(std::int64_t value)
{
    if (value == mSymbology) return;
    // A number zint does not know is passed over and the held symbology stays.
    // SymbologyNumberFault builds its message on this: the symbology still held after reading
    // tells what would be drawn.
    if (!ZintGenerator::ValidSymbologyID(value)) return;
    mSymbology = value;
}

void ZephralZint::SetValue(const QString& value)
{
    mValue = value;
}

void ZephralZint::SetGuardDescent(float value)
{
    // Stored as given, not-a-number included. Such a value does not force a new encoding on each
    // call, because EncodingInputs compares the bits of its reals.
    mGuardDescent = value;
}

// Setters that store their value without a check. None of them drops the encoded symbol: Zint()
// compares the gathered inputs at its next call, so a value that is set and then set back costs no
// encoding.
#define TESSALY_ZINT_SETTER(Name, Type, field) \
    void ZephralZint::Set##Name(Type value) \
    { \
        field = value; \
    }

// A property that changes the symbol also needs a place in EncodingInputs, in its comparison, in
// CurrentEncodingInputs and in EncodedAs. Left out of the comparison, a change to it would keep
// showing the old symbol.
TESSALY_ZINT_SETTER(BorderWidth, std::int64_t, mBorderWidth)
TESSALY_ZINT_SETTER(DottyMode, bool, mDottyMode)
TESSALY_ZINT_SETTER(ECI, std::int64_t, mECI)
TESSALY_ZINT_SETTER(InputMode, std::int64_t, mInputMode)
TESSALY_ZINT_SETTER(LightMargins, bool, mLightMargins)
TESSALY_ZINT_SETTER(Option1, std::int64_t, mOption1)
TESSALY_ZINT_SETTER(Option2, std::int64_t, mOption2)
TESSALY_ZINT_SETTER(Option3, std::int64_t, mOption3)
TESSALY_ZINT_SETTER(OutputOptions, std::int64_t, mOutputOptions)
TESSALY_ZINT_SETTER(WarnLevel, std::int64_t, mWarnLevel)
TESSALY_ZINT_SETTER(WhitespaceHeight, std::int64_t, mWhitespaceHeight)
TESSALY_ZINT_SETTER(WhitespaceWidth, std::int64_t, mWhitespaceWidth)
TESSALY_ZINT_SETTER(UseZintHeightMinimum, bool, mUseZintHeightMinimum)
TESSALY_ZINT_SETTER(UseZintWidthMinimum, bool, mUseZintWidthMinimum)

#undef TESSALY_ZINT_SETTER

// ---- the encoded symbol ---------------------------------------------------

bool ZephralZint::EncodingInputs::operator==(const EncodingInputs& other) const
{
    // The reals bit for bit, so that not-a-number matches itself.
    return symbology == other.symbology && height == other.height && borderWidth == other.borderWidth &&
           std::bit_cast<std::uint32_t>(dotSize) == std::bit_cast<std::uint32_t>(other.dotSize) && eci == other.eci &&
           fontSize == other.fontSize &&
           std::bit_cast<std::uint32_t>(guardDescent) == std::bit_cast<std::uint32_t>(other.guardDescent) &&
           inputMode == other.inputMode && option1 == other.option1 && option2 == other.option2 &&
           option3 == other.option3 && outputOptions == other.outputOptions && showText == other.showText &&
           warnLevel == other.warnLevel && whitespaceHeight == other.whitespaceHeight &&
           whitespaceWidth == other.whitespaceWidth && value == other.value;
}

// The snapshot that decides whether the held symbol still fits. Colours, the resolution and the
// text font are not part of it, so changing them redraws the same symbol. The X-dimension enters
// through the height alone.
ZephralZint::EncodingInputs ZephralZint::CurrentEncodingInputs() const
{
    EncodingInputs inputs;
    inputs.symbology = mSymbology;
    // Millimetres become whole modules here: 10 mm at 0.254 is 39.37 and gives 39. A height well
    // under one module gives 0, the value the "Bar Height" entry calls zint's own height.
    inputs.height = ValueCalculations::TruncatedInteger(mBarHeight / mXDimension);
    inputs.borderWidth = mBorderWidth;
    inputs.dotSize = mDotSize;
    inputs.eci = mECI;
    inputs.fontSize = ValueCalculations::TruncatedInteger(TextSize());
    inputs.guardDescent = mGuardDescent;
    inputs.inputMode = mInputMode;
    inputs.option1 = mOption1;
    inputs.option2 = mOption2;
    inputs.option3 = mOption3;
    std::int64_t options = mOutputOptions;
    // The two flags overrule their bits in the output options in both directions. A quiet zone bit
    // set through SetOutputOptions is cleared again while light margins are off, and one missing
    // there is added while they are on.
    options = mLightMargins ? (options | ZintGenerator::QuietZones) : (options & ~ZintGenerator::QuietZones);
    options = mDottyMode ? (options | ZintGenerator::DotModules) : (options & ~ZintGenerator::DotModules);
    inputs.outputOptions = options;
    inputs.showText = HumanReadable();
    inputs.warnLevel = mWarnLevel;
    inputs.whitespaceHeight = mWhitespaceHeight;
    inputs.whitespaceWidth = mWhitespaceWidth;
    inputs.value = mValue;
    return inputs;
}

// Gives the symbol of the present inputs, encoding it when needed, or nullptr when a
// std::exception arises on the way. The object belongs to mZint: the pointer, and the vector
// reached through it, last until a later call finds changed inputs. A symbol that zint refused is
// returned too, so callers have to look at its error code.
ZintGenerator* ZephralZint::Zint()
{
    try {
        // Without colours there is nothing to draw the symbol in.
        if (!ColorBack() || !ColorFront()) throw Platform::NilObjectException();
        EncodingInputs inputs = CurrentEncodingInputs();
        // The snapshot in mEncoded has meaning only beside a held symbol, so the pointer is tested
        // first.
        if (mZint && inputs == mEncoded) return mZint.get();
        // The old symbol goes before the new one is made. If the encoding throws, nothing stale is
        // left to be taken for the present inputs, and the next call tries again. The box of the
        // shapes belongs to the symbol and goes with it.
        mZint.reset();
        mVectorBounds.reset();

        mZint = Encoded(inputs);
        // Moved only after Encoded has read the snapshot. SettingsMismatch also counts on mEncoded
        // being the inputs of the symbol just returned.
        mEncoded = std::move(inputs);
        return mZint.get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

namespace {

// zint's input mode bits read here.
constexpr std::int64_t kModeBits = 0x07;
constexpr std::int64_t kGS1Mode = 0x02;
constexpr std::int64_t kEscapeMode = 0x08;
constexpr std::int64_t kGS1ParensMode = 0x10;
constexpr std::int64_t kGS1NoCheckMode = 0x20;

// Whether zint 2.11 writes no separator after the AI: it takes the AIs of
// these first two digits for ones of a predefined length, "23" among them.
bool ZintOmitsSeparator(const QString& ai)
{
    // The caller has made sure that the AI is two or more digits. "3103" reads as 31 and has no
    // separator in zint, while "10" and "21" fit none of the ranges and have one.
    const int two = QStringView(ai).left(2).toInt();
    return two <= 4 || (two >= 11 && two <= 20) || two == 23 || (two >= 31 && two <= 36) || two == 41;
}

// The symbologies zint reads as GS1 element strings whatever the input mode:
// GS1-128, DataBar Expanded and Expanded Stacked, and the 2D part of the
// composites.
bool ZintReadsGS1Only(std::int64_t symbology)
{
    return symbology == 16 || symbology == 31 || symbology == 81 || (symbology >= 130 && symbology <= 139);
}

// The text zint reads of a value in escape mode: each sequence replaced by
// its character (\d and \o keep the value's low byte, as zint does).
// nullopt where a sequence is not one zint takes, or gives a character GS1
// text cannot hold (one outside printable ASCII).
std::optional<QString> WithoutZintEscapes(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    // Copies plain characters and decodes the sequences in one pass, with at standing on the next
    // character not yet read. For example, \d065 gives "A" and moves on by five characters: the
    // backslash, the letter and three digits.
    for (qsizetype at = 0; at < text.size();) {
        const QChar c = text.at(at);
        if (c != u'\\') {
            plain += c;
            ++at;
            continue;
        }
        // A backslash that ends the text begins no sequence.
        if (at + 1 >= text.size()) return std::nullopt;
        const char16_t kind = text.at(at + 1).unicode();
        int base = 0, digits = 0;
        switch (kind) {
        case u'\\':
            plain += u'\\';
            at += 2;
            continue;
        case u'x': base = 16, digits = 2; break;
        case u'd': base = 10, digits = 3; break;
        case u'o': base = 8, digits = 3; break;
        case u'u': base = 16, digits = 4; break;
        case u'U': base = 16, digits = 6; break;
        // The others (\0 \E \a \b \t \n \v \f \r \e \G \R) stand for
        // control characters, and any else is zint's error.
        default: return std::nullopt;
        }
        // The number of digits is fixed by the letter, so a sequence cut short by the end of the
        // text is refused instead of being read with fewer.
        if (at + 2 + digits > text.size()) return std::nullopt;
        std::uint32_t value = 0;
        for (const QChar d : QStringView(text).mid(at + 2, digits)) {
            // A character that is no hexadecimal digit is given the base itself, so the one test
            // below refuses it along with digits too large for the base, such as 9 after \o. The
            // bound of 128 keeps out the decimal digits of other scripts, which isDigit accepts.
            const int digit = d.isDigit() && d.unicode() < 128 ? d.unicode() - u'0'
                              : d >= u'a' && d <= u'f'         ? d.unicode() - u'a' + 10
                              : d >= u'A' && d <= u'F'         ? d.unicode() - u'A' + 10
                                                               : base;
            if (digit >= base) return std::nullopt;
            value = value * std::uint32_t(base) + std::uint32_t(digit);
        }
        // \d321 has the value 321, whose low byte is 65, and so gives "A". The range test has to
        // follow this step, since it judges the character zint would see.
        if (kind == u'd' || kind == u'o') value &= 0xFF;
        // The range also makes the narrowing to char16_t below lossless, as the six digits of \U
        // can give values far beyond 16 bits.
        if (value < 0x20 || value > 0x7E) return std::nullopt;
        plain += QChar(char16_t(value));
        at += 2 + digits;
    }
    return plain;
}

// zint's GS1 text of the inputs written so that a separator follows every
// element but the last whose AI the AI table gives one, in the input mode to
// encode it in: the elements in one field of the first AI, each separator as
// "[", which zint encodes as FNC1, escapes read, and zint's checks off.
// nullopt where zint's own separators are those already, zint does not read
// the text as GS1, or it cannot be written so.
std::optional<std::pair<QString, std::int64_t>> SeparatedGS1Argument(std::int64_t symbology, std::int64_t inputMode,
                                                                     const QString& value)
{
    // zint takes a mode past its three for data mode, without other bits.
    if ((inputMode & kModeBits) > kGS1Mode) inputMode = 0;
    if ((inputMode & kModeBits) != kGS1Mode && !ZintReadsGS1Only(symbology)) return std::nullopt;
    const std::optional<QString> read = (inputMode & kEscapeMode) ? WithoutZintEscapes(value) : value;
    // Without a reading of the escapes there is nothing to rewrite, and Encoded keeps zint's own
    // symbol.
    if (!read) return std::nullopt;
    const QString& text = *read;
    const bool parens = inputMode & kGS1ParensMode;
    const QChar open = parens ? u'(' : u'[';
    const QChar close = parens ? u')' : u']';
    // The data is a view into the text held by read, so the elements must not outlive it. The AI
    // is a copy of its own.
    struct Element {
        QString ai;
        QStringView data;
    };
    std::vector<Element> elements;
    qsizetype at = 0;
    while (at < text.size()) {
        // At the top of each pass at stands where an element has to begin. Text before the first
        // bracket therefore ends the attempt, and so does an empty AI or one with letters in it.
        if (text.at(at) != open) return std::nullopt;
        const qsizetype end = text.indexOf(close, at + 1);
        if (end < 0) return std::nullopt;
        const QString ai = text.mid(at + 1, end - at - 1);
        if (ai.size() < 2 || !std::all_of(ai.cbegin(), ai.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        // The data runs to the next opening bracket or to the end of the text. In "[10]AB[21]5"
        // the first element gets "AB" and the second "5".
        qsizetype next = text.indexOf(open, end + 1);
        if (next < 0) next = text.size();
        const QStringView data = QStringView(text).mid(end + 1, next - end - 1);
        // The single field holds no bracket of its own.
        if (data.isEmpty() || std::any_of(data.cbegin(), data.cend(),
                                          [](QChar c) { return c == u'(' || c == u')' || c == u'[' || c == u']'; }))
            return std::nullopt;
        elements.push_back({ai, data});
        at = next;
    }
    // A separator stands between elements, so a single element has no place for one, and neither
    // has an empty text.
    if (elements.size() < 2) return std::nullopt;
    // Entry i tells whether a separator follows element i. The last element has no entry, as the
    // end of the symbol closes it.
    std::vector<bool> separated(elements.size() - 1);
    bool asZint = true;
    for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
        separated[i] = Zephral::ApplicationIdentifierMetadata::DataRequiresFNC1Delimiter(elements[i].ai);
        // Compares the AI table with zint's rule for each gap. If the table wants a separator
        // after "235" and zint's rule for 23 leaves it out, the two differ and the text has to be
        // rewritten; one such gap is enough.
        asZint = asZint && separated[i] != ZintOmitsSeparator(elements[i].ai);
    }
    if (asZint) return std::nullopt;
    // The first AI alone is put in parentheses; the later ones are written as bare digits inside
    // its field. "[235]AB[10]C", with a separator wanted after the first element, becomes
    // "(235)AB[10C".
    QString written = QLatin1Char('(') + elements.front().ai + QLatin1Char(')');
    written += elements.front().data;
    for (std::size_t i = 1; i < elements.size(); ++i) {
        if (separated[i - 1]) written += QLatin1Char('[');
        written += elements[i].ai;
        written += elements[i].data;
    }
    // The escape bit is cleared because the sequences are already decoded, and a second reading
    // would change a literal backslash. Mode 10, GS1 with escapes, becomes 2 + 16 + 32 = 50.
    return std::pair{written, (inputMode & ~kEscapeMode) | kGS1ParensMode | kGS1NoCheckMode};
}

} // namespace

// Encodes once as asked and, for GS1 text whose separators differ from the AI table's, a second
// time with the rewritten text. The result may be a refused symbol, so callers look at its error
// code.
std::unique_ptr<ZintGenerator> ZephralZint::Encoded(const EncodingInputs& inputs)
{
    std::unique_ptr<ZintGenerator> zint = EncodedAs(inputs, inputs.inputMode, inputs.value);
    // zint's own reading judges the text, and gives its warning and its
    // human-readable text; the separators are the AI table's.
    constexpr std::int64_t kFirstError = 5;
    // Text zint refuses as written is returned with that refusal. Rewriting comes with zint's
    // checks turned off, so going on here could draw a value that was judged wrong.
    if (zint->LastError() >= kFirstError) return zint;
    const auto separated = SeparatedGS1Argument(inputs.symbology, inputs.inputMode, inputs.value);
    if (!separated) return zint;
    std::unique_ptr<ZintGenerator> again = EncodedAs(inputs, separated->second, separated->first);
    // The second symbol was made from rewritten text with the checks off, so its own warning and
    // readable text would not match what the user typed. If the second encoding fails, its error
    // is kept and returned.
    if (again->LastError() < kFirstError) again->TakeWarningAndText(*zint);
    return again;
}

// Mode and text are passed beside the inputs because the second encoding of Encoded replaces both
// and keeps the rest. Encode comes last, once every option is in place; a refusal is found in the
// generator's LastError.
std::unique_ptr<ZintGenerator> ZephralZint::EncodedAs(const EncodingInputs& inputs, std::int64_t inputMode,
                                                      const QString& value)
{
    auto zint = std::make_unique<ZintGenerator>();
    zint->SetSymbology(inputs.symbology);
    zint->SetScale(0.5f);
    zint->SetHeight(inputs.height);
    zint->SetBorderWidth(inputs.borderWidth);
    zint->SetDotSize(inputs.dotSize);
    zint->SetECI(inputs.eci);
    zint->SetFontSize(inputs.fontSize);
    zint->SetGuardDescent(inputs.guardDescent);
    zint->SetInputMode(inputMode);
    zint->SetOption1(inputs.option1);
    zint->SetOption2(inputs.option2);
    zint->SetOption3(inputs.option3);
    zint->SetOutputOptions(inputs.outputOptions);
    zint->SetShowText(inputs.showText);
    zint->SetWarnLevel(inputs.warnLevel);
    zint->SetWhitespaceHeight(inputs.whitespaceHeight);
    zint->SetWhitespaceWidth(inputs.whitespaceWidth);
    zint->Encode(value);
    return zint;
}

// Throws where no symbol could be made at all, for instance without colours, whereas the size
// methods below give 0 in that case. Render therefore tests Zint() before it asks HasError.
std::int64_t ZephralZint::LastError()
{
    ZintGenerator* zint = Zint();
    if (!zint) throw Platform::NilObjectException();
    return zint->LastError();
}

bool ZephralZint::HasError()
{
    // Codes of 5 and above mean that there is no symbol to draw; 1 to 4 are warnings on one that
    // was made, and 0 is neither. The limit agrees with kFirstError in Encoded and
    // SettingsMismatch.
    return LastError() > 4;
}

bool ZephralZint::HasWarning()
{
    const std::int64_t code = LastError();
    return code >= 1 && code <= 4;
}

QString ZephralZint::ErrorText()
{
    const std::int64_t code = LastError();
    // Known errors get texts of their own. Warnings, codes 1 to 4, and unknown codes go on to
    // zint's text, and the last line covers a generator that gives none.
    switch (code) {
    case 0: return {};
    case 5: return QStringLiteral("Value is too short or too long.");
    case 6: return QStringLiteral("Invalid value.");
    case 7: return QStringLiteral("Invalid checkdigit.");
    case 8: return QStringLiteral("Invalid option.");
    case 9: return QStringLiteral("Error encoding data.");
    case 10: return QStringLiteral("Unable to open output file.");
    case 11: return QStringLiteral("Out of memory.");
    case 12: return QStringLiteral("Unable to write output file.");
    case 13: return QStringLiteral("ECI is required.");
    case 14: return QStringLiteral("Non-compliant result.");
    default: break;
    }
    ZintGenerator* zint = Zint();
    if (!zint) throw Platform::NilObjectException();
    const QString own = zint->ErrorText();
    if (!own.isEmpty()) return own;
    return QStringLiteral("Unknown barcode generator error (") + QString::number(code) + QStringLiteral(").");
}

QString ZephralZint::InputLengthErrorText(const QString& symbology)
{
    // For symbologies where a missing value deserves its own words. With no data, codes 5 and 6
    // give the text of NoValueText; code 5 with data is reported as too long; the rest falls back
    // to the general texts.
    const std::int64_t code = LastError();
    const bool empty = ZintData().isEmpty();
    if ((code == 5 || code == 6) && empty) return NoValueText(symbology);
    if (code == 5) return QStringLiteral("Input is too long.");
    // Named with its class so that an encoder's own ErrorText, which may itself call this method,
    // is not entered from here.
    return ZephralZint::ErrorText();
}

std::int64_t ZephralZint::Width()
{
    ZintGenerator* zint = Zint();
    return zint ? zint->Width() : 0;
}

std::int64_t ZephralZint::Height()
{
    ZintGenerator* zint = Zint();
    return zint ? zint->Height() : 0;
}

std::int64_t ZephralZint::Rows()
{
    ZintGenerator* zint = Zint();
    return zint ? zint->Rows() : 0;
}

std::int64_t ZephralZint::BitmapWidth()
{
    ZintGenerator* zint = Zint();
    return zint ? zint->BitmapWidth() : 0;
}

std::int64_t ZephralZint::BitmapHeight()
{
    ZintGenerator* zint = Zint();
    return zint ? zint->BitmapHeight() : 0;
}

// ---- measurement ----------------------------------------------------------

QRectF ZephralZint::ZintVectorBoundingRect()
{
    // In zint's units. The empty box is returned when there is no symbol, and a std::exception on
    // the way leaves what was gathered up to then, so callers get a box in any case and have to
    // test its size.
    QRectF bounds(0, 0, 0, 0);
    try {
        ZintGenerator* zint = Zint();
        const ZintVector* vector = zint ? zint->Vector() : nullptr;
        if (!vector) return bounds;
        // The shapes' box is kept with the symbol; the strings' depend on the face too.
        if (mVectorBounds) {
            // These are the shapes of the same symbol: Zint(), called just above, drops the kept
            // box whenever it drops the symbol.
            bounds = *mVectorBounds;
        } else {
            // zint gives circles and hexagons by their centres.
            for (const ZintVectorCircle& c : vector->Circles) {
                const double d = c.Diameter;
                Accumulate(bounds, c.X - d / 2, c.Y - d / 2, d, d);
            }
            for (const ZintVectorHexagon& h : vector->Hexagons) {
                const double d = h.Diameter;
                Accumulate(bounds, h.X - d / 2, h.Y - d / 2, d, d);
            }
            for (const ZintVectorRect& r : vector->Rectangles) Accumulate(bounds, r.X, r.Y, r.Width, r.Height);
            // Stored before the strings are added. Their place depends on the text font, which is
            // not among the encoding inputs, so a kept box that included them would be wrong after
            // a change of font.
            mVectorBounds = bounds;
        }
        for (const ZintVectorString& s : vector->Strings) {
            double left = s.X;
            // The baseline is the one used for drawing, not zint's own, so the measured box
            // follows the text to where VectorStringTextLayout puts it.
            const double top = StringBaseline(*vector, s) - static_cast<double>(s.FontSize);
            if (s.HAlign == 2)
                left -= s.Width;
            else if (s.HAlign == 0)
                left -= 0.5 * s.Width;
            // The box reaches one em above the baseline and a quarter of an em below it: a font
            // size of 8 on a baseline at 60 takes 52 to 62. The width is zint's, not that of the
            // font in use.
            Accumulate(bounds, left, top, s.Width, 1.25 * s.FontSize);
        }
    } catch (const std::exception&) {
    }
    return bounds;
}

double ZephralZint::ZintVectorMeasuredWidth()
{
    const QRectF bounds = ZintVectorBoundingRect();
    const double width = Extent(bounds.left(), bounds.width());
    // With the minimum asked for, the picture is at least as wide as zint's own, and MadeVector
    // throws if there is no symbol. Without it, a missing symbol simply measures 0.
    return mUseZintWidthMinimum ? std::max(width, static_cast<double>(MadeVector().Width)) : width;
}

double ZephralZint::ZintVectorMeasuredHeight()
{
    const QRectF bounds = ZintVectorBoundingRect();
    const double height = Extent(bounds.top(), bounds.height());
    return mUseZintHeightMinimum ? std::max(height, static_cast<double>(MadeVector().Height)) : height;
}

// For callers that cannot go on without a symbol: throws instead of returning nullptr. The
// reference points into the generator held by mZint and is good until the inputs change and Zint()
// encodes again.
const ZintVector& ZephralZint::MadeVector()
{
    ZintGenerator* zint = Zint();
    if (!zint || !zint->Vector()) throw Platform::NilObjectException();
    return *zint->Vector();
}

double ZephralZint::MillimeterWidth()
{
    // Throws on an X-dimension out of range, where Render returns nullptr. Render makes the same
    // test first, so it does not meet this exception.
    if (!XDimensionInRange(mXDimension)) throw Platform::InvalidArgumentException();
    return ZintVectorMeasuredWidth() * mXDimension;
}

double ZephralZint::MillimeterHeight()
{
    if (!XDimensionInRange(mXDimension)) throw Platform::InvalidArgumentException();
    if (mBarHeight < 0) throw Platform::InvalidArgumentException();
    return ZintVectorMeasuredHeight() * mXDimension;
}

ZephralBarcodeGenerator::Light ZephralZint::LightOutside(bool picture)
{
    // The same light space on four sides, from the number of modules the symbology asks for. With
    // light margins on, the quiet zone option goes to zint as well, and the space is then worked
    // out by ModulesLightShort instead of ModulesLight.
    const double modules = ZintGenerator::QuietZoneModules(Symbology());
    const double q = mLightMargins ? ModulesLightShort(modules, mXDimension, DPI(), picture)
                                   : ModulesLight(modules, mXDimension, DPI(), picture);
    return {q, q, q, q};
}

// ---- drawing --------------------------------------------------------------

std::shared_ptr<Platform::Picture> ZephralZint::GeneratePicture()
{
    // Render returns nullptr for a symbol that cannot be drawn, and the caller gets an empty
    // picture pointer in that case. GeneratePostScript answers the same case with an empty byte
    // array.
    const std::shared_ptr<RenderSurface> surface = Render(RenderSurface::Raster);
    return surface ? surface->Pict() : nullptr;
}

QByteArray ZephralZint::GeneratePostScript()
{
    const std::shared_ptr<RenderSurface> surface = Render(RenderSurface::PostScriptText);
    return surface ? surface->PostScript(false) : QByteArray();
}

void ZephralZint::RenderSetZintColorNumber(RenderSurface& surface, std::int64_t colorNumber)
{
    std::shared_ptr<ZephralColor> color;
    // Numbers 1 to 8 have fixed colours. Any other number takes the front colour, which is how
    // ordinary modules follow the user's setting.
    switch (colorNumber) {
    case 1: color = ZephralColor::CyanColor(); break;
    case 2: color = ZephralColor::BlueColor(); break;
    case 3: color = ZephralColor::MagentaColor(); break;
    case 4: color = ZephralColor::RedColor(); break;
    case 5: color = ZephralColor::YellowColor(); break;
    case 6: color = ZephralColor::GreenColor(); break;
    case 7: color = ZephralColor::BlackColor(); break;
    case 8: color = ZephralColor::WhiteColor(); break;
    default: color = ColorFront(); break;
    }
    surface.SetDrawingColor(color);
}

double ZephralZint::StringFontSize(const ZintVectorString& string)
{
    // zint's font size is its em: its digits stand DigitHeight of it tall
    // on the string's baseline, as zint draws them.
    const double textHeight = static_cast<double>(string.FontSize) * mXDimension;
    return PictureFunctions::TextSizeForMaxHeight(Digits(), TextFont(), DigitHeight * textHeight, 600);
}

double ZephralZint::StringBaseline(const ZintVector& vector, const ZintVectorString& string)
{
    // The digits' top of the largest string on its baseline.
    const ZintVectorString* largest = &string;
    // The largest size on the line sets the ascent for the whole line, so a small digit outside
    // the guards shares its baseline with the larger ones between them.
    for (const ZintVectorString& s : vector.Strings) {
        if (s.Y == string.Y && s.FontSize > largest->FontSize) largest = &s;
    }
    const double ascent =
        PictureFunctions::TextAscentMeasurement(FlatTopDigits(), TextFont(), StringFontSize(*largest), 600);
    // The ascent was measured in millimetres and is divided by the X-dimension, because Baseline
    // works in zint's units.
    return Baseline(vector, string, ascent / mXDimension);
}

// Works out the font size and the start of one string in the surface's coordinates, in millimetres
// from the lower left. The width is measured in the face in use. Held within the picture, a text 5
// mm wide asked to start at 27 on a 30 mm surface starts at 25; one wider than the surface starts
// at 0.
void ZephralZint::VectorStringTextLayout(const ZintVector& vector, const ZintVectorString& string, double surfaceWidth,
                                         double surfaceHeight, double& fontSize, std::optional<QPointF>& start)
{
    const double d = mXDimension;
    fontSize = StringFontSize(string);
    const double width = PictureFunctions::StringWidthAsMeasurement(string.Text, TextFont(), fontSize, 600);
    // zint counts down from the top and the surface counts up from the bottom, hence the
    // subtraction from the surface's height.
    QPointF point(static_cast<double>(string.X) * d, surfaceHeight - StringBaseline(vector, string) * d);
    if (string.HAlign == 0)
        point.rx() -= width / 2;
    else if (string.HAlign == 2)
        point.rx() -= width;
    // Within the picture: zint sets the digits outside the guards flush with
    // its edges, where a wider face would be cut.
    point.rx() = std::max(0.0, std::min(point.x(), surfaceWidth - width));
    start = point;
}

// Draws the symbol on a new surface of the given type. It returns nullptr instead of throwing for
// settings out of range, a missing symbol or one with an error. The tests stand in this order
// because the later calls throw on what the earlier ones rule out.
std::shared_ptr<RenderSurface> ZephralZint::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    if (!XDimensionInRange(mXDimension)) return nullptr;
    if (mBarHeight < 0) return nullptr;
    if (!Zint()) return nullptr;
    if (HasError()) return nullptr;

    const double width = MillimeterWidth();
    const double height = MillimeterHeight();
    // Written as negations so that not-a-number is refused together with 0 and negative sizes.
    if (!(width > 0) || !(height > 0)) return nullptr;
    // The width adjustment is given in dots and turned into millimetres: -2 dots at 300 dots per
    // inch are about -0.17 mm. A resolution below 1 gives no adjustment and avoids a division by
    // zero.
    const double adjustment =
        DPI() >= 1 ? static_cast<double>(WidthAdjustment()) / static_cast<double>(DPI()) * 25.4 : 0;

    auto surface = SymbolSurface::Painted(*this, type, width, height);

    // Fetched after the measuring calls, as each of them goes through Zint(), which owns the
    // object and may replace it.
    ZintGenerator* zint = Zint();
    const ZintVector* vector = zint ? zint->Vector() : nullptr;
    if (!vector) return nullptr;
    const double d = mXDimension;

    // Rectangles filled together while their colour stays the same.
    std::vector<QRectF> run;
    for (std::size_t i = 0; i < vector->Rectangles.size(); ++i) {
        const ZintVectorRect& r = vector->Rectangles[i];
        const float bottom = r.Y + r.Height;
        // Half the adjustment goes to each side, so a bar keeps its centre and the distances
        // between bars stay true. The height is left alone. The second value is the lower edge: a
        // rectangle ending at zint's lowest line gets 0.
        run.emplace_back(static_cast<double>(r.X) * d - adjustment / 2, height - static_cast<double>(bottom) * d,
                         static_cast<double>(r.Width) * d + adjustment, static_cast<double>(r.Height) * d);
        // The run ends at the last rectangle or before a change of colour, so nothing is left over
        // after the loop and rectangles of different colours keep their order.
        if (i + 1 == vector->Rectangles.size() || vector->Rectangles[i + 1].ColorNumber != r.ColorNumber) {
            RenderSetZintColorNumber(*surface, r.ColorNumber);
            surface->FillAlignedRectangles(run);
            run.clear();
        }
    }

    // The last run may have left another colour set, so the front colour is put back for the
    // hexagons.
    surface->SetDrawingColor(ColorFront());
    for (const ZintVectorHexagon& h : vector->Hexagons) {
        // Hexagons are placed by their centre, unlike the circles below, and the size passed is
        // half the diameter.
        surface->FillHexagon(static_cast<double>(h.X) * d, height - static_cast<double>(h.Y) * d,
                             static_cast<double>(h.Diameter) * d * 0.5, static_cast<double>(h.Rotation));
    }

    surface->SetDrawingColor(ColorFront());
    for (const ZintVectorString& s : vector->Strings) {
        double fontSize = 0;
        std::optional<QPointF> start;
        VectorStringTextLayout(*vector, s, width, height, fontSize, start);
        // A string with no usable size is left out, and the rest of the symbol is still drawn.
        if (fontSize > 0 && start) {
            surface->SetFont(TextFont(), fontSize, TextMetricKerning());
            surface->DrawText(start->x(), start->y(), s.Text, static_cast<double>(s.Rotation));
        }
    }

    for (const ZintVectorCircle& c : vector->Circles) {
        RenderSetZintColorNumber(*surface, c.ColorNumber);
        surface->SetLineWidth(static_cast<double>(c.Width) * d);
        const double radius = static_cast<double>(c.Diameter) * d * 0.5;
        // The surface takes the lower-left corner of the circle's square.
        const double x = static_cast<double>(c.X) * d - radius;
        const double y = height - static_cast<double>(c.Y) * d - radius;
        // A circle with a line width is a ring and is drawn as an outline; one without is a filled
        // dot.
        if (c.Width > 0.0f)
            surface->DrawCircle(x, y, radius, false);
        else
            surface->FillCircle(x, y, radius, false);
    }
    return surface;
}

// ---- settings -------------------------------------------------------------

namespace {

using ZintKeys = SettingsText::SettingsTable<ZephralZint>;

// Whether a "Module Shape" text asks for round modules: "Round", "Dot" or
// "Dotty", in any letter case.
bool RoundModules(const QString& value)
{
    using SettingsText::SameKey;
    // Any other word, a misspelt one included, counts as square when settings are read. The rule
    // of "Module Shape" reports such a word.
    return SameKey(value, QStringLiteral("Round")) || SameKey(value, QStringLiteral("Dot")) ||
           SameKey(value, QStringLiteral("Dotty"));
}

// Written in place of any entries of the same keys; the value is the UTF-8
// text in Base64, and the encoders built on this one read it through their
// own SetValue.
const ZintKeys& Keys()
{
    using C = ZephralZint;
    // Made at the first call and shared by the generators of this kind. The functions in it
    // capture nothing and get their generator as an argument, so no state of one object can leak
    // into another. Entries can carry a rule, which judges a written text against the generator as
    // it stands after reading.
    static const ZintKeys keys = {
        ZintKeys::Fixed(QStringLiteral("Library"), C::LibraryName),
        // Written for the reader; of the generator's own settings it names
        // the symbology "Symbology ID" draws, in any letter case.
        ZintKeys::Custom(
            QStringLiteral("Symbology"), [](const C& z) { return C::SymbologyDescription(z.Symbology()); },
            [](C&, const QString&) {})
            .Rule([](const C& z, const QString& value) -> std::optional<SettingsText::EntryFault> {
                // The name is compared with what the held symbology draws, so this entry never
                // changes the symbology; it is reported when it names another one. An encoder with
                // a symbology of its own is not judged here.
                const QString drawn = C::SymbologyDescription(z.Symbology());
                if (!z.ReadsSymbologyNumber() || SettingsText::SameKey(value, drawn)) return std::nullopt;
                // The generator is chosen by its "Library" entry, which
                // leaves "Symbology" to name what the number draws.
                return SettingsText::EntryFault{
                    QStringLiteral("%1 is not the symbology \"Symbology ID\" %2 draws: it draws %3, written %4")
                        .arg(Platform::QuotedInMessage(value))
                        .arg(z.Symbology())
                        .arg(Platform::QuotedInMessage(drawn), C::LibraryFormWords(z.Symbology())),
                    {QStringLiteral("Symbology ID"), QStringLiteral("Library")}};
            }),
        // An encoder of a symbology of its own reads no number: it is judged
        // against the encoder's own.
        ZintKeys::Integer(QStringLiteral("Symbology ID"), &C::Symbology,
                          [](C& z, std::int64_t number) {
                              // An encoder with a fixed symbology ignores the number, so settings
                              // written for another symbology cannot change what it draws.
                              if (z.ReadsSymbologyNumber()) z.SetSymbology(number);
                          })
            .Rule([](const C& z, const QString& value) {
                // The form is tested first, because both checks below read the text with
                // LeadingInteger and would judge only the number it begins with.
                if (auto fault = SettingsText::NumberNotWritten(value, SettingsText::NumberForm{true, {}}))
                    return fault;
                if (!z.ReadsSymbologyNumber()) return z.OwnSymbologyNumberFault(value);
                return C::SymbologyNumberFault(value, z.Symbology());
            }),
        ZintKeys::Custom(
            QStringLiteral("Value"), [](const C& z) { return SettingsText::Base64Value(z.C::Value()); },
            [](C& z, const QString& value) { z.SetValue(SettingsText::FromBase64Value(value)); }),
        ZintKeys::Millimetres(QStringLiteral("X-Dimension"), &C::XDimension, &C::SetXDimension).Takes([](const C&) {
            return C::XDimensionTakes();
        }),
        ZintKeys::YesNo(QStringLiteral("Light Margins"), &C::LightMargins, &C::SetLightMargins),
        // "Round", "Dot" or "Dotty" for round modules, "Square" for square
        // ones, in any letter case; the check takes every word the reader does.
        ZintKeys::Custom(
            QStringLiteral("Module Shape"),
            [](const C& z) { return z.DottyMode() ? QStringLiteral("Round") : QStringLiteral("Square"); },
            [](C& z, const QString& value) { z.SetDottyMode(RoundModules(value)); })
            .Rule([](const C& z, const QString& value) -> std::optional<QString> {
                // zint refuses round modules of a symbology it does not draw as dots.
                if (RoundModules(value) && !ZintGenerator::DrawsDots(z.Symbology())) {
                    return QStringLiteral("%1 is not a shape %2 is drawn in: it takes Square only")
                        .arg(Platform::QuotedInMessage(value), C::SymbologyDescription(z.Symbology()));
                }
                // Words the reader takes as round have passed the symbology test above; of the
                // others, only "Square" is accepted.
                if (RoundModules(value) || SettingsText::SameKey(value, QStringLiteral("Square"))) return std::nullopt;
                return QStringLiteral("%1 is not one the editor gives: it takes Round, Dot or Dotty (round modules) "
                                      "or Square")
                    .arg(Platform::QuotedInMessage(value));
            }),
        ZintKeys::Millimetres(QStringLiteral("Bar Height"), &C::BarHeight, &C::SetBarHeight)
            .Within(0, Limits::MaxLength,
                    [](const C&) { return QStringLiteral("0 (zint's own height) to %1 mm").arg(Limits::MaxLength); }),
        ZintKeys::Integer(QStringLiteral("Border Width"), &C::BorderWidth, &C::SetBorderWidth),
        ZintKeys::Millimetres(QStringLiteral("Dot Size"), &C::DotSize, &C::SetDotSize)
            .Within(0.01, 20, [](const C&) { return QStringLiteral("0.01 to 20 modules"); }),
        ZintKeys::Integer(QStringLiteral("ECI"), &C::ECI, &C::SetECI),
        ZintKeys::Millimetres(QStringLiteral("Guard Descent"), &C::GuardDescent, &C::SetGuardDescent),
        ZintKeys::Integer(QStringLiteral("Input Mode"), &C::InputMode, &C::SetInputMode),
        ZintKeys::Integer(QStringLiteral("Option 1"), &C::Option1, &C::SetOption1),
        // zint passes over a Data Matrix size it does not have, drawing the
        // automatic size.
        ZintKeys::Integer(QStringLiteral("Option 2"), &C::Option2, &C::SetOption2)
            .Rule([](const C& z, const QString& value) -> std::optional<QString> {
                // The number means a size for Data Matrix alone. For other symbologies the form of
                // the number is checked and its meaning is left to zint.
                if (z.Symbology() != C::DataMatrixSymbology) {
                    return SettingsText::NumberNotWritten(value, SettingsText::NumberForm{true, {}});
                }
                return SettingsText::WholeNumberNotTaken(
                    value, [](std::int64_t size) { return size == 0 || ZephralDataMatrixSize::ValidZintVersion(size); },
                    QStringLiteral("0 (automatic) or the number of one of the Data Matrix sizes"));
            }),
        ZintKeys::Integer(QStringLiteral("Option 3"), &C::Option3, &C::SetOption3),
        ZintKeys::Integer(QStringLiteral("Output Options"), &C::OutputOptions, &C::SetOutputOptions),
        ZintKeys::Integer(QStringLiteral("Warn Level"), &C::WarnLevel, &C::SetWarnLevel),
        ZintKeys::Integer(QStringLiteral("Whitespace Height"), &C::WhitespaceHeight, &C::SetWhitespaceHeight),
        ZintKeys::Integer(QStringLiteral("Whitespace Width"), &C::WhitespaceWidth, &C::SetWhitespaceWidth),
    };
    return keys;
}

} // namespace

const SettingsText::SettingsTable<ZephralZint>& ZephralZint::GeneratorKeys()
{
    return Keys();
}

std::shared_ptr<BarcodeSettings> ZephralZint::SymbSettings()
{
    // Starts from the settings of the base and puts the entries of this table in place of those
    // with the same keys, so an older value of a key does not remain beside the new one.
    return Keys().Replaced(BaseSettings(), *this);
}

void ZephralZint::SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings)
{
    // Without settings nothing changes, the base included. Otherwise the base reads first and the
    // table after it, entry by entry through the setters, so their limits hold for read values
    // too.
    if (!settings) return;
    SetBaseSettings(settings);
    Keys().ReadAll(*settings, *this);
}

std::optional<SettingsText::EntryFault> ZephralZint::HeldEntryFault(const QString& key, const QString& value) const
{
    // The table has the first word on a key; what it does not object to goes on to the base, whose
    // answer is final.
    if (auto reason = Keys().NotHeld(key, value, *this)) return reason;
    return BarcodeBase::HeldEntryFault(key, value);
}

QStringList ZephralZint::ReadKeys() const
{
    QStringList keys = BarcodeBase::ReadKeys() + Keys().ReadKeys();
    // An encoder with a symbology of its own passes over the number, so the key must not be listed
    // as one it reads.
    if (!ReadsSymbologyNumber()) keys.removeAll(QStringLiteral("Symbology ID"));
    return keys;
}

std::shared_ptr<BarcodeSettings> ZephralZint::SettingsWithoutLibraryKeys()
{
    // Named with its class, so an encoder with its own SymbSettings gets the entries of this one
    // here. The three removed keys tie settings to the general generator, which such an encoder
    // does not want repeated.
    std::shared_ptr<BarcodeSettings> s = ZephralZint::SymbSettings();
    s->Remove(QStringLiteral("Library"));
    s->Remove(QStringLiteral("Symbology ID"));
    s->Remove(QStringLiteral("Library Settings"));
    return s;
}

bool ZephralZint::HasSymbology(std::int64_t symbology)
{
    // Both tests are needed: the table may name a number that zint does not know, and zint may
    // know one without a name here.
    return SymbologyDescription(symbology) != QLatin1String("Unknown") && ZintGenerator::ValidSymbologyID(symbology);
}

std::int64_t ZephralZint::SymbologyNamed(const QString& name)
{
    // zint's numbers run below 256.
    for (std::int64_t symbology = 1; symbology < 256; ++symbology) {
        // The second test matters for the word "Unknown", which is the description of numbers
        // without a name, such as 5. It matches them but is refused by HasSymbology, so the result
        // is -1 as for other unknown names.
        if (SettingsText::SameKey(name, SymbologyDescription(symbology)) && HasSymbology(symbology)) return symbology;
    }
    return -1;
}

QString ZephralZint::LibraryFormWords(std::int64_t symbology)
{
    // The wording a message gives to copy into settings. For 58 it names the library, then
    // "Symbology ID: 58" and "Symbology: QR Code".
    return QStringLiteral("\"Library: %1\" with \"Symbology ID: %2\" and \"Symbology: %3\"")
        .arg(LibraryName)
        .arg(symbology)
        .arg(SymbologyDescription(symbology));
}

namespace {

// zint's symbology numbers that the rules below name.
enum ZintSymbology : std::int64_t {
    Code39 = 8,
    EAN = 13,
    EANCheck = 14,
    Codabar = 18,
    DataBarExpanded = 31,
    UPCA = 34,
    UPCACheck = 35,
    UPCE = 37,
    UPCECheck = 38,
    FIM = 49,
    LOGMARS = 50,
    PharmacodeOneTrack = 51,
    PharmacodeTwoTrack = 53,
    ISBN = 69,
    RM4SCC = 70,
    JapanesePost = 76,
    DataBarExpandedStacked = 81,
    TelepenNumeric = 87,
    KIX = 90,
    DAFT = 93,
    DPD = 96,
    HIBCCode128 = 98,
    HIBCCode39 = 99,
    HIBCDataMatrix = 102,
    HIBCQRCode = 104,
    HIBCPDF417 = 106,
    HIBCMicroPDF417 = 108,
    HIBCBlockF = 110,
    HIBCAztec = 112,
    Mailmark = 121,
    AztecRunes = 128,
};

// zint's data mode, the input mode's low bits 0: the bytes as given.
constexpr std::int64_t kInputModeBits = 0x07;

// The symbologies whose letters zint draws as capitals (Codabar its start and
// stop characters, FIM its letter, ISBN and Telepen Numeric their X, the
// others every letter).
bool DrawsCapitals(std::int64_t symbology)
{
    switch (symbology) {
    case Code39:
    case Codabar:
    case FIM:
    case LOGMARS:
    case ISBN:
    case RM4SCC:
    case JapanesePost:
    case TelepenNumeric:
    case KIX:
    case DAFT:
    case DPD:
    case HIBCCode128:
    case HIBCCode39:
    case HIBCDataMatrix:
    case HIBCQRCode:
    case HIBCPDF417:
    case HIBCMicroPDF417:
    case HIBCBlockF:
    case HIBCAztec:
    case Mailmark: return true;
    default: return false;
    }
}

} // namespace

// Tells how the drawn symbol differs from the text, or gives an empty string when none of the
// known cases applies. It is meant for text zint has accepted, as SettingsMismatch makes sure. The
// cases are tried in order and the first one found is reported.
QString ZephralZint::RedrawnValue(std::int64_t symbology, std::int64_t inputMode, const QString& text)
{
    const QString name = SymbologyDescription(symbology);
    if ((inputMode & kInputModeBits) == 0) {
        // Walks over whole code points, so a character outside the basic plane is named as one
        // character and not as two surrogates. Plain ASCII is the same byte in both modes and
        // passes.
        for (const char32_t c : text.toUcs4()) {
            if (c < 128) continue;
            return QStringLiteral("in Input Mode 0 zint takes the UTF-8 bytes of %1 as characters of their own; "
                                  "Input Mode 1 draws them as written")
                .arg(Platform::CharacterInMessage(c));
        }
    }
    if (DrawsCapitals(symbology)) {
        QString capitals = text;
        for (QChar& c : capitals) {
            // Only a to z are raised. Other letters are left alone, so they cannot cause a report
            // about capitals.
            if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
        }
        if (capitals != text) {
            return QStringLiteral("%1 draws %2 as %3: it takes capital letters")
                .arg(name, Platform::QuotedInMessage(text), Platform::QuotedInMessage(capitals));
        }
    }
    const bool eanUPC = symbology == EAN || symbology == EANCheck || symbology == UPCA || symbology == UPCACheck ||
                        symbology == UPCE || symbology == UPCECheck || symbology == ISBN;
    // zint draws an EAN of up to 5 digits as an add-on alone, and one of 6
    // to 8 as an EAN-8.
    if (const QString digits = text.section(u'+', 0, 0); (symbology == EAN || symbology == EANCheck) &&
                                                         !digits.isEmpty() && digits.size() <= 8 &&
                                                         StringParsing::IsDigits(digits)) {
        // The part before the first "+" decides: 1 or 2 digits are a two-digit add-on, 3 to 5 a
        // five-digit one, 6 to 8 an EAN-8. "123+45" is therefore reported as a five-digit add-on.
        const QString drawn = digits.size() > 5   ? QStringLiteral("an EAN-8")
                              : digits.size() > 2 ? QStringLiteral("a five-digit add-on alone")
                                                  : QStringLiteral("a two-digit add-on alone");
        const QString takes = symbology == EAN ? QStringLiteral("9 to 12 digits, or 13 with its check digit")
                                               : QStringLiteral("9 to 13 digits, the last its check digit");
        return QStringLiteral("%1 draws %2 as %3: it takes %4")
            .arg(name, Platform::QuotedInMessage(text), drawn, takes);
    }
    if (eanUPC && text.endsWith(u'+')) {
        return QStringLiteral("%1 leaves out the \"+\" at the end of %2: an add-on's digits follow it")
            .arg(name, Platform::QuotedInMessage(text));
    }
    // A UPC-E of 7 or 8 digits begins with its number system, 0 or 1; zint draws any other as 0.
    const QString upce = text.section(u'+', 0, 0);
    // The size is tested before the first character is read, which also covers an empty text.
    // "2123456" has seven digits and begins with 2, so it is reported as drawn with 0.
    if ((symbology == UPCE || symbology == UPCECheck) && (upce.size() == 7 || upce.size() == 8) &&
        upce.front() != u'0' && upce.front() != u'1') {
        return QStringLiteral("%1 draws %2 with the number system 0: it takes 0 or 1 first")
            .arg(name, Platform::QuotedInMessage(text));
    }
    // These symbologies carry a number, so "007" is drawn as 7. A single "0" is the number itself
    // and is not reported.
    if ((symbology == PharmacodeOneTrack || symbology == PharmacodeTwoTrack || symbology == AztecRunes) &&
        text.size() > 1 && text.front() == u'0') {
        return QStringLiteral("%1 draws %2 as a number, without its leading zeros")
            .arg(name, Platform::QuotedInMessage(text));
    }
    // DataBar Expanded carries the (01) item number without its check digit;
    // readers compute it again.
    if (symbology == DataBarExpanded || symbology == DataBarExpandedStacked) {
        // Looks at each "01" in the text and takes it as the AI only with brackets of one kind
        // around it and 14 digits after it, so a "01" inside other data is passed over. For
        // "[01]00000000000015" the first 13 digits give the check digit 7, and the 5 in its place
        // is reported.
        for (qsizetype at = text.indexOf(QLatin1String("01")); at >= 0;
             at = text.indexOf(QLatin1String("01"), at + 1)) {
            if (at == 0 || at + 3 + 14 > text.size()) continue;
            const QChar open = text[at - 1];
            const QChar close = text[at + 2];
            if (!((open == u'[' && close == u']') || (open == u'(' && close == u')'))) continue;
            const QString digits = text.mid(at + 3, 14);
            if (!StringParsing::IsDigits(digits)) continue;
            const std::int64_t check = ValueCalculations::GS1CheckDigit(digits.left(13));
            if (digits[13].unicode() - u'0' == check) continue;
            return QStringLiteral("%1 draws (01) %2 with its check digit %3").arg(name, digits).arg(check);
        }
    }
    return {};
}

std::optional<QString> ZephralZint::SymbologyNumberFault(const QString& number, std::int64_t held)
{
    // A number both zint and the name table know is no fault. For 999 with symbology 58 held, the
    // message says that it would draw QR Code, as the setter kept 58.
    const std::int64_t symbology = SettingsText::LeadingInteger(number);
    if (HasSymbology(symbology)) return std::nullopt;
    // SetSymbology took a number zint knows and passed over any other.
    const QString reason = symbology == held ? QStringLiteral("it does not have zint's symbology %1").arg(symbology)
                                             : QStringLiteral("it would draw %1").arg(SymbologyDescription(held));
    return QStringLiteral("%1 is no symbology of the generator: %2").arg(Platform::QuotedInMessage(number), reason);
}

std::optional<QString> ZephralZint::OwnSymbologyNumberFault(const QString& number) const
{
    // The stricter test for an encoder with a symbology of its own: a number that is valid
    // elsewhere is a fault here too, because the encoder ignores it and draws its own. The message
    // names what the number stands for, if it has a name.
    const std::int64_t symbology = SettingsText::LeadingInteger(number);
    if (symbology == mSymbology) return std::nullopt;
    const QString own = SymbologyDescription(mSymbology);
    const QString named = HasSymbology(symbology) ? QStringLiteral("names %1").arg(SymbologyDescription(symbology))
                                                  : QStringLiteral("names no symbology");
    return QStringLiteral("%1 %2, not %3: it takes %4, zint's number of %3, or no \"Symbology ID\" entry")
        .arg(Platform::QuotedInMessage(number), named, own)
        .arg(mSymbology);
}

// Finds the entry whose written value is not what the symbol shows. The object must have read the
// given settings already, since the symbology, input mode and value are taken from its fields. It
// looks at the number first, then at the text, then at the options.
std::optional<ZephralZint::Mismatch> ZephralZint::SettingsMismatch(const BarcodeSettings& given)
{
    const QString symbologyKey = QStringLiteral("Symbology ID");
    std::optional<QString> number;
    for (std::int64_t i = 0; i < given.Count(); ++i) {
        // The loop runs to the end, so of several entries with this key the last one is judged.
        if (SettingsText::SameKey(given.Key(i), symbologyKey)) number = given.Value(i);
    }
    if (number) {
        if (auto fault = SymbologyNumberFault(*number, mSymbology)) return Mismatch{symbologyKey, *fault};
    }
    // zint's first error code: below it the symbol is made, warned of or not.
    constexpr std::int64_t kFirstError = 5;
    ZintGenerator* zint = Zint();
    // A symbol that is missing or refused is no mismatch; DrawingFault reports a refusal.
    if (!zint || zint->LastError() >= kFirstError) return std::nullopt;
    if (const QString redrawn = RedrawnValue(mSymbology, mInputMode, mValue); !redrawn.isEmpty()) {
        return Mismatch{QStringLiteral("Value"), redrawn};
    }
    constexpr std::int64_t kReplacedOption = 2;
    // Code 2 is the warning that an option was replaced. Other warnings do not point to an entry
    // and are not reported here.
    if (zint->LastError() != kReplacedOption) return std::nullopt;
    const QString reason = QStringLiteral("zint replaced an option by its own (%1)").arg(zint->ErrorText());
    // The entry whose default takes the warning away.
    const ZintGenerator defaults;
    using Field = std::int64_t EncodingInputs::*;
    // Pairs an entry's key with the input it sets and that input's default. The member pointer
    // lets one loop read and reset fields by name, and the order decides which entry is named when
    // more than one would do.
    const struct {
        const char* key;
        Field field;
        std::int64_t standard;
    } options[] = {
        {"Option 1", &EncodingInputs::option1, defaults.Option1()},
        {"Option 2", &EncodingInputs::option2, defaults.Option2()},
        {"Option 3", &EncodingInputs::option3, defaults.Option3()},
        {"ECI", &EncodingInputs::eci, defaults.ECI()},
        {"Input Mode", &EncodingInputs::inputMode, defaults.InputMode()},
        {"Output Options", &EncodingInputs::outputOptions, defaults.OutputOptions()},
        {"Border Width", &EncodingInputs::borderWidth, defaults.BorderWidth()},
        {"Whitespace Width", &EncodingInputs::whitespaceWidth, defaults.WhitespaceWidth()},
        {"Whitespace Height", &EncodingInputs::whitespaceHeight, defaults.WhitespaceHeight()},
    };
    // Puts one option at a time back to its default, with the others as written, and encodes
    // again. The first whose change makes the warning go is the one reported. The trials work on
    // copies and on generators of their own, so the held symbol stays as it is. Inputs already at
    // their default are skipped, which saves an encoding.
    for (const auto& option : options) {
        EncodingInputs inputs = mEncoded;
        if (inputs.*option.field == option.standard) continue;
        inputs.*option.field = option.standard;
        if (Encoded(inputs)->LastError() != kReplacedOption) return Mismatch{QLatin1String(option.key), reason};
    }
    // No single option takes the warning away, so the value is named as the entry to look at.
    return Mismatch{QStringLiteral("Value"), reason};
}

// These texts are more than labels: they are written as the "Symbology" entry, compared with it
// when settings are checked, and searched by SymbologyNamed. Changing one makes settings with the
// old text disagree with their number.
QString ZephralZint::SymbologyDescription(std::int64_t symbology)
{
    struct Name {
        std::int64_t number;
        const char* text;
    };
    static const Name names[] = {
        {1, "Code 11"},
        {2, "Standard Code 2 of 5"},
        {3, "Interleaved 2 of 5"},
        {4, "Code 2 of 5 IATA"},
        {6, "Code 2 of 5 Data Logic"},
        {7, "Code 2 of 5 Industrial"},
        {8, "Code 39"},
        {9, "Code 39+"},
        {13, "EAN-13"},
        {14, "EAN Checks"},
        {16, "GS1-128"},
        {18, "Codabar"},
        {20, "Code 128"},
        {21, "Deutsche Post Leitcode"},
        {22, "Deutsche Post Identcode"},
        {23, "Code 16K"},
        {24, "Code 49"},
        {25, "Code 93"},
        {28, "Flattermarken"},
        {29, "GS1 DataBar-14"},
        {30, "GS1 DataBar Limited"},
        {31, "GS1 DataBar Expanded"},
        {32, "Telepen Alpha"},
        {34, "UPC A"},
        {35, "UPCA Check"},
        {37, "UPC-E"},
        {38, "UPCE Check"},
        {40, "PostNet"},
        {47, "MSI Plessey"},
        {49, "FIM"},
        {50, "LOGMARS"},
        {51, "Pharmacode One-Track"},
        {52, "PZN"},
        {53, "Pharmacode Two-Track"},
        {54, "Brazilian CEPNet Postal Code"},
        {55, "PDF417"},
        {56, "PDF417 Truncated"},
        {57, "Maxicode"},
        {58, "QR Code"},
        {60, "Code 128 Subset B"},
        {63, "Australia Post Standard Customer"},
        {66, "Australia Post Reply Paid"},
        {67, "Australia Post Routing"},
        {68, "Australia Post Redirection"},
        {69, "ISBN"},
        {70, "Royal Mail 4 State (RM4SCC)"},
        {71, "Data Matrix"},
        {72, "EAN-14"},
        {73, "Vin"},
        {74, "Coda Block F"},
        {75, "NVE-18"},
        {76, "Japanese Post"},
        {77, "Korea Post"},
        {79, "GS1 DataBar-14 Stacked"},
        {80, "GS1 DataBar-14 Stacked Omnidirectional"},
        {81, "GS1 DataBar Expanded Stacked"},
        {82, "PLANET"},
        {84, "MicroPDF417"},
        {85, "USPS OneCode"},
        {86, "Plessey Code"},
        {87, "Telepen Numeric"},
        {89, "ITF-14"},
        {90, "Dutch Post KIX Code"},
        {92, "Aztec Code"},
        {93, "DAFT Code"},
        {96, "DPD Code"},
        {97, "Micro QR Code"},
        {98, "HIBC Code 128"},
        {99, "HIBC Code 39"},
        {102, "HIBC Data Matrix"},
        {104, "HIBC QR Code"},
        {106, "HIBC PDF417"},
        {108, "HIBC MicroPDF417"},
        {110, "HIBC Block F"},
        {112, "HIBC Aztec Code"},
        {115, "DotCode"},
        {116, "HanXin"},
        {121, "Mailmark"},
        {128, "Aztec Runes"},
        {129, "Code 32"},
        {130, "Composite Symbol with EAN Linear Component"},
        {131, "Composite Symbol with GS1-128 Linear Component"},
        {132, "Composite Symbol with GS1 DataBar-14 Linear Component"},
        {133, "Composite Symbol with GS1 DataBar Limited Component"},
        {134, "Composite Symbol with GS1 DataBar Extended Component"},
        {135, "Composite Symbol with UPC-A Linear Component"},
        {136, "Composite Symbol with UPC-E Linear Component"},
        {137, "Composite Symbol with GS1 DataBar-14 Stacked Component"},
        {138, "Composite Symbol with GS1 DataBar-14 Stacked Omnidirectional Component"},
        {139, "Composite Symbol with GS1 DataBar Expanded Stacked Component"},
        {140, "Channel Code"},
        {141, "Code One"},
        {142, "Grid Matrix"},
        {143, "UPNQR"},
        {144, "Ultra"},
        {145, "Rectangular Micro QR Code (rMQR)"},
        {146, "IBM BC412 (SEMI T1-95)"},
    };
    for (const Name& name : names)
        if (name.number == symbology) return QString::fromLatin1(name.text);
    // HasSymbology tells an unnamed number by this very word, so no entry in the table may use it
    // and the two places must stay the same.
    return QStringLiteral("Unknown");
}

std::optional<BarcodeBase::ValueRefusal> ZephralZint::KeptValueFault(const BarcodeSettings& given)
{
    return WrittenEntries::Base64Fault(given);
}

std::optional<BarcodeBase::ValueRefusal> ZephralZint::WrittenEntriesFault(const BarcodeSettings& given)
{
    // The Base64 of the value is judged first. The mismatch test works on the decoded text and
    // would give a misleading reason for a value that was not written properly.
    if (auto fault = KeptValueFault(given)) return fault;
    const auto mismatch = SettingsMismatch(given);
    if (!mismatch) return std::nullopt;
    return ValueRefusal{mismatch->key, mismatch->reason};
}

std::optional<QString> ZephralZint::DrawingFault()
{
    // HasError throws where no symbol could be made. A Platform::RuntimeException on the way ends
    // as no fault, so this method reports what zint refused and nothing else.
    try {
        if (HasError()) return ErrorText();
    } catch (const Platform::RuntimeException&) {
    }
    return std::nullopt;
}

bool ZephralZint::DrawingFaultOfValue()
{
    try {
        const std::int64_t code = LastError();
        // Codes 5 to 7 are the errors of the value itself: its length, its characters and its
        // check digit. Higher codes concern options, output or memory, and a warning is no fault
        // at all.
        return code >= 5 && code <= 7;
    } catch (const Platform::RuntimeException&) {
        return false;
    }
}
