/*
 * Encodes, measures and draws an ISBN as an EAN-13 symbol with up to two title lines, an add-on
 * and a strippable indicator, and describes its settings entries. SetValue reduces input to 13
 * digits in pValue, or leaves it empty, and Render draws nothing without them. Measure gives
 * MillimeterHeight and Render the same metrics, so the surface size and the drawing agree. The
 * text as typed is kept apart in srISBN13; ValueEntriesFault compares it with pValue and
 * CarryDrawnValue brings it into line.
 */
#include "symbologies/books/ZephralISBN.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/books/BookKeys.h"
#include "symbologies/books/BookSymbol.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/ValueCharacters.h"
#include "symbologies/eanupc/EANUPCDrawing.h"
#include "symbologies/eanupc/EANUPCMeasures.h"
#include "symbologies/eanupc/EANUPCSettings.h"

#include <algorithm>
#include <cmath>

using PictureFunctions::PaddingSides;

namespace {

// The strippable indicator, in mm: an equilateral triangle of 0.3 inch
// outlined 1/64 inch wide, an "S" 0.1 inch high inside it and the upright
// word "EAN" 3/16 inch high above it.
constexpr double TriangleSide = 7.62;
// About 6.6 mm for the side of 7.62 mm.
const double TriangleHeight = std::sqrt(3.0) / 2 * TriangleSide;
constexpr double OutlineWidth = 0.396875;
// The side plus the outline's mitred corners, which stick out by sqrt(3)/2 line widths on the left
// and on the right: 7.62 + 0.69 = 8.31 mm. It must follow TriangleSide and OutlineWidth.
const double IndicatorWidth = (0.3 + std::sqrt(3.0) / 64) * 25.4;
const QString Word = QStringLiteral("EAN");

// MillimeterHeight and Render both take the size from here, so the room reserved for the word is
// the room it fills. It does not scale with X.
double WordSize()
{
    return PictureFunctions::TextSizeForMaxHeight(Word, ZephralFont::OCRB(), 4.7625, 1200);
}

} // namespace

// Layout values for one X-dimension, in millimetres except titleSize, which is in points and
// already scaled with X.
struct ZephralISBN::Metrics {
    double X = 0;
    ZephralFont::Ptr titleFont;
    double titleSize = 0;
    double titleAscent = 0;
    double titleHeight = 0;
    double title = 0; // T, the band above the bars
    Books::Digits digits;
    double bars = 0; // B, the guard-bar height
    double band = 0; // c
};

ZephralISBN::ZephralISBN() : TableSettings(7) {}

QString ZephralISBN::BookNumberTakes()
{
    return QStringLiteral("9 digits after the prefix, or 10 with the ISBN-10 check digit after 978 or the ISBN-13 "
                          "check digit after 979, or an ISBN-13 of 12 digits beginning with 978 or 979, or 13 with "
                          "its check digit");
}

QString ZephralISBN::TypedRefusal()
{
    return QStringLiteral("ISBN takes digits, spaces and hyphens only, and X as the check digit of an ISBN-10, at most "
                          "13 digits.");
}

// The length picks the scheme: 9 digits get an ISBN-10 check character, which may be X, and 12
// digits an ISBN-13 check digit. So 030640615 gives 2 and 978030640615 gives 7. Any other length,
// or a calculation that fails, gives nothing.
std::optional<QChar> ZephralISBN::CheckCharacter(QStringView digits)
{
    if (digits.size() == ISBN10Digits - 1) {
        const QString check = ValueCalculations::ISBN10CheckDigit(digits.toString());
        if (!check.isEmpty()) return check.front();
    } else if (digits.size() == ValueDigits - 1) {
        const std::int64_t check = ValueCalculations::GS1CheckDigit(digits.toString());
        // The calculation returns a number, negative on failure, so it is turned into a digit
        // character here.
        if (check >= 0) return QChar(u'0' + int(check));
    }
    return std::nullopt;
}

// With ownPrefix the number is judged whole by ValueFault. Otherwise its first three characters
// are taken as the prefix and the rest as the body of 9 digits, with or without a check character.
std::optional<QString> ZephralISBN::BookNumberFault(QStringView number, bool ownPrefix)
{
    if (ownPrefix) return ValueFault(number);
    // The minimum matters for a number shorter than three characters, since first() must not be
    // asked for more than there is.
    const QStringView prefix = number.first(std::min<qsizetype>(number.size(), 3));
    const QStringView body = number.mid(prefix.size());
    // Digits alone are counted, so hyphens and spaces do not make a body too long. More than 10
    // digits means a full number was entered that lacks a book prefix.
    if (std::count_if(body.begin(), body.end(), DigitValues::IsDigit) > ISBN10Digits) {
        return QStringLiteral("%1 does not begin with 978 or 979").arg(Platform::QuotedInMessage(body));
    }
    // CheckedFault asks check of 9 digits only, which CheckCharacter answers.
    if (prefix == u"979") {
        // The check digit of the ISBN-13 that the body ends.
        return DigitValues::CheckedFault(body, ISBN10Digits, [prefix](QStringView digits) {
            // Prefix and 9 digits make 12, so CheckCharacter takes its ISBN-13 branch: 979 with
            // 109018100 gives 7.
            return *CheckCharacter(prefix.toString() + digits.toString());
        });
    }
    // After any other prefix the body is an ISBN-10, whose check character is worked out from the
    // 9 digits without the prefix.
    return DigitValues::CheckedXFault(body, ISBN10Digits, [](QStringView digits) { return *CheckCharacter(digits); });
}

// Completes what was entered with its check character: 978030640615 becomes 9780306406157, while
// 030640615 after 978 becomes 0306406152.
std::optional<QString> ZephralISBN::BookNumberWithCheck(QStringView digits, QStringView prefix)
{
    // Twelve digits with a book prefix carry their own, so the prefix argument plays no part here.
    if (digits.size() == 12 && IsPrefix(digits.first(3))) {
        return DigitValues::WithGS1Check(digits, ValueDigits);
    }
    // After 979, which has no ISBN-10, the ISBN-13's check digit; else the ISBN-10's, X for 10.
    return DigitValues::WithCheck(digits, ISBN10Digits, [prefix](QStringView body) {
        return prefix == u"979" ? *CheckCharacter(prefix.toString() + body.toString()) : *CheckCharacter(body);
    });
}

QString ZephralISBN::DocumentTakes()
{
    return Takes() + QStringLiteral(", or an ISBN-10 with its check character");
}

std::optional<QString> ZephralISBN::DocumentFault(QStringView value)
{
    // BookNumberFault cuts the first three characters off again, so the 978 put in front serves to
    // choose the ISBN-10 rule. A check character of X is thereby accepted, where ValueFault would
    // judge the text as a plain value.
    if (value.size() == ISBN10Digits) return BookNumberFault(QStringLiteral("978") + value.toString(), false);
    // An ISBN-13 is a book's EAN-13, of the prefix 978 or 979 its editor
    // shows in its menu: another number would be shown, and drawn, otherwise.
    if ((value.size() == 12 || value.size() == 13) && StringParsing::IsDigits(value.toString()) &&
        !value.startsWith(u"978") && !value.startsWith(u"979")) {
        return QStringLiteral("%1 begins with %2, where an ISBN-13 begins with 978 or 979")
            .arg(Platform::QuotedInMessage(value), value.first(3));
    }
    return ValueFault(value);
}

std::optional<BarcodeBase::ValueRefusal> ZephralISBN::ValueEntriesFault() const
{
    // With one of the two entries empty there is nothing that could disagree.
    if (pValue.isEmpty() || srISBN13.isEmpty()) return std::nullopt;
    if (auto fault = DigitValues::TypedTextFault(pValue, QStringLiteral("ISBN 13"), srISBN13, TypedTextGives()))
        return ValueRefusal{QStringLiteral("Value"), fault->reason, fault->names};
    return std::nullopt;
}

// The 13-digit number the typed text stands for, to be compared with pValue. A text that does not
// begin with 978 or 979 gives nothing, and so never equals a drawn value.
std::optional<QString> ZephralISBN::TypedTextGives() const
{
    const bool book = srISBN13.startsWith(QLatin1String("978")) || srISBN13.startsWith(QLatin1String("979"));
    return book ? DigitValues::CompletedGS1(srISBN13, 13, u"- ") : std::nullopt;
}

// Makes the typed text agree with the drawn value and keeps its grouping where it can:
// 978-0-306-40615-0 beside a drawn 9780306406157 becomes 978-0-306-40615-7.
void ZephralISBN::CarryDrawnValue()
{
    // ValueEntriesFault's question, without its words (asked of every batch row).
    if (pValue.isEmpty() || srISBN13.isEmpty() || TypedTextGives() == pValue) return;
    // The typed text keeps its hyphens and spaces where it holds a digit for
    // each of the drawn value's; any other takes the drawn value whole.
    const qsizetype digits = std::count_if(srISBN13.begin(), srISBN13.end(), DigitValues::IsDigit);
    // Digit for digit replacement needs 13 digits on both sides. This test also keeps next within
    // pValue in the loop below, which picks digits by the same IsDigit as the count above.
    if (digits != ValueDigits || pValue.size() != ValueDigits || !StringParsing::IsDigits(pValue)) {
        srISBN13 = pValue;
        return;
    }
    qsizetype next = 0;
    for (QChar& c : srISBN13) {
        if (DigitValues::IsDigit(c)) c = pValue[next++];
    }
}

void ZephralISBN::SetValue(const QString& value)
{
    // Cleared first, so a value that is not accepted leaves no number behind and Render gives null
    // instead of the previous symbol.
    pValue.clear();
    QString v = value;
    // An ISBN-10's check character is replaced as an ISBN-13's check digit is.
    if (v.size() == ISBN10Digits && StringParsing::IsDigits(v.left(9)) &&
        (v.back().isDigit() || v.back().toUpper() == u'X')) {
        // 030640615X and 0306406152 both become 978030640615, and the ISBN-13 check digit is added
        // below.
        v = QStringLiteral("978") + v.left(9);
    }
    // The thirteenth character is dropped unread and worked out anew, so 9780306406150 is held as
    // 9780306406157.
    if (v.size() == 13) v.truncate(12);
    // The prefix is not tested here; it is DocumentFault that refuses 12 or 13 digits beginning
    // with anything but 978 or 979.
    if (v.size() == 12 && StringParsing::IsDigits(v)) pValue = ValueCalculations::AddGS1CheckDigit(v);
}

// OCR-A is the standard face: it is used for option 1 and also when no font has been chosen.
ZephralFont::Ptr ZephralISBN::ISBNTextFont() const
{
    return Books::TitleFont(ISBNTextFontAutomaticOption, pISBNTextFont, &ZephralFont::OCRA);
}

// The title size in points at X 0.33 mm; Measure and MillimeterWidth scale it to the actual X. A
// fitted size is worked out from the lines, font and add-on at each call, and the size that was
// set is then ignored.
double ZephralISBN::ISBNTextSize() const
{
    if (ISBNTextAutoWidth != 1 && ISBNTextAutoWidth != 2) {
        return Books::TitleSize(ISBNTextSizeAutomatic, pISBNTextSize);
    }
    const ZephralFont::Ptr font = ISBNTextFont();
    double width = 95 * 0.33;
    // Mode 1 fits to the bars and the add-on together: with a spacing of 7 and two digits that is
    // 122 modules, 40.26 mm. Mode 2, or no add-on, stays at the 95 modules of the main symbol,
    // 31.35 mm.
    if (ISBNTextAutoWidth == 1 && pAddOn.size() == 2) width = (pAddOnSpacing + 95 + 20) * 0.33;
    if (ISBNTextAutoWidth == 1 && pAddOn.size() == 5) width = (pAddOnSpacing + 95 + 47) * 0.33;
    const auto fitted = [&](const QString& line) {
        return line.isEmpty() ? 0.0 : PictureFunctions::TextSizeForMaxWidth(line, font, width);
    };
    const double first = fitted(ISBNLine1);
    const double second = fitted(ISBNLine2);
    // The smaller size lets both lines fit. An empty line counts as 0, so with one line the
    // maximum below picks the other's size, and with none it gives 0.
    if (first > 0 && second > 0) return std::min(first, second);
    return std::max(first, second);
}

// Symbol width in modules, light margins included: 11 on the left, 95 of bars and 7 on the right
// make 113. A two-digit add-on takes 20 more and a five-digit one 47, plus the spacing: with a
// spacing of 7, 140 and 167. Render places the strippable indicator from this width.
double ZephralISBN::Modules() const
{
    if (pAddOn.size() == 2) return pAddOnSpacing + 106 + 20 + 7;
    if (pAddOn.size() == 5) return pAddOnSpacing + 106 + 47 + 7;
    return 113;
}

// Collects the layout for the current X-dimension without testing it; MillimeterHeight and Render
// check the range before they call. Font and size come first because the title measurements depend
// on them.
ZephralISBN::Metrics ZephralISBN::Measure()
{
    Metrics m;
    m.X = pXDimension;
    m.titleFont = ISBNTextFont();
    m.titleSize = ISBNTextSize() * Books::Scale(m.X);
    m.titleAscent = PictureFunctions::TextAscentAsMeasurement(m.titleFont, m.titleSize, 4800);
    m.titleHeight = PictureFunctions::TextHeightAsMeasurement(m.titleFont, m.titleSize, 4800);
    const int lines = (ISBNLine1.isEmpty() ? 0 : 1) + (ISBNLine2.isEmpty() ? 0 : 1);
    // An empty line takes no room, so the band is for 0, 1 or 2 lines.
    m.title = Books::TitleBand(lines, m.titleFont, m.titleSize, m.X);
    m.digits = Books::MeasureDigits(*this, m.X);
    m.bars = Books::GuardHeight(pBarHeight, m.X);
    m.band = Books::Band(m.digits, m.X);
    return m;
}

double ZephralISBN::MillimeterWidth()
{
    const double X = pXDimension;
    // A width of 0 tells the caller that the symbol cannot be drawn; Render gives up on it.
    if (!EANUPC::XInRange(X)) return 0;
    double bars = Modules() * X;
    if (StrippableIndicator) bars += IndicatorWidth;
    double title = 0;
    // An unfitted title may be wider than the bars and then widens the symbol.
    if (ISBNTextAutoWidth == 0) {
        const ZephralFont::Ptr font = ISBNTextFont();
        const double size = ISBNTextSize() * Books::Scale(X);
        const auto width = [&](const QString& line) {
            return PictureFunctions::StringWidthAsMeasurement(line, font, size, 600);
        };
        double w = 0;
        if (!ISBNLine1.isEmpty() && !ISBNLine2.isEmpty()) {
            w = std::max(width(ISBNLine1), width(ISBNLine2));
        } else if (!ISBNLine1.isEmpty() || !ISBNLine2.isEmpty()) {
            // One of the two lines is empty here, so joining them gives the other; Render does the
            // same.
            w = width(ISBNLine1 + ISBNLine2);
        }
        // The title starts level with the first guard bar, 11 modules in, so that margin is added
        // to its width.
        title = 11 * X + w;
    }
    return std::max(bars, title);
}

double ZephralISBN::MillimeterHeight()
{
    const double X = pXDimension;
    if (!EANUPC::XInRange(X) || pBarHeight < 0) return 0;
    const Metrics m = Measure();
    // The guard bars start at band - 5X and are m.bars high. Where the digits set the band (digit
    // height + X), the top lies at bars - 4X + digit height; where the 5X floor does, it lies at
    // bars. With X 0.33, bars 24.5 and digits 2.5 mm high that is 25.68 mm. Render relies on this
    // when it takes H - m.title as the top of the bars.
    const double height = m.title + std::max(m.bars, m.bars - 4 * X + m.digits.height);
    if (!StrippableIndicator) return height;
    // The word stands upright, so its text width counts as height. It starts at the band plus 1.4
    // triangle heights, the same place Render draws it, and both must change together.
    const double word = PictureFunctions::StringWidthAsMeasurement(Word, ZephralFont::OCRB(), WordSize(), 600);
    return std::max(height, m.band + 1.4 * TriangleHeight + word);
}

std::shared_ptr<RenderSurface> ZephralISBN::Render(std::int64_t type)
{
    if (!Books::CanDraw(*this, type) || pValue.size() != 13) return nullptr;
    const double X = pXDimension;

    // MillimeterHeight measures again from the same fields, so nothing that affects the layout may
    // change between these calls.
    const Metrics m = Measure();
    const double W = MillimeterWidth();
    const double H = MillimeterHeight();
    if (W <= 0 || H <= 0) return nullptr;

    auto surface = SymbolSurface::Painted(*this, type, W, H);

    EANUPC::TextPen text(*surface);
    if (!ISBNLine1.isEmpty() || !ISBNLine2.isEmpty()) {
        text.SetFont(m.titleFont, m.titleSize, TextMetricKerning());
        if (!ISBNLine1.isEmpty() && !ISBNLine2.isEmpty()) {
            // Text is placed by its baseline: the first line hangs one ascent below the top edge
            // and the second one title height lower.
            text.Draw(11 * X, H - m.titleAscent, ISBNLine1);
            text.Draw(11 * X, H - m.titleAscent - m.titleHeight, ISBNLine2);
        } else {
            text.Draw(11 * X, H - m.titleAscent, ISBNLine1 + ISBNLine2);
        }
    }

    Books::Main main;
    main.x = X;
    // The 11 modules to the left are the ones Modules counts, and hold the first digit.
    main.left = 11 * X;
    main.band = m.band;
    main.top = H - m.title;
    main.code = pValue;
    main.addOn = pAddOn;
    main.spacing = pAddOnSpacing;
    // The strippable indicator takes the place of the ">", so the two are not drawn together.
    main.lightMarginIndicator = LightMarginIndicator && !StrippableIndicator;
    if (!Books::DrawEAN13(*surface, *this, m.digits, main)) return nullptr;

    if (StrippableIndicator) {
        const double c = m.band;
        const double th = TriangleHeight;
        surface->SetLineWidth(OutlineWidth);
        // Shifted by the reach of the mitred corner, so that the outline's left tip, not its
        // centre line, starts where the modules end. IndicatorWidth holds the same allowance on
        // both sides.
        const double xT = Modules() * X + std::sqrt(3.0) / 2 * OutlineWidth;
        surface->DrawMiteredPolygon({{xT, c}, {xT + TriangleSide, c}, {xT + TriangleSide / 2, c + th}}, false);
        const ZephralFont::Ptr ocrb = ZephralFont::OCRB();
        // The letter appears inside the triangle, so this flag has no effect on the drawing while
        // StrippableIndicator is off.
        if (Strippable) {
            const QString letter = QStringLiteral("S");
            const double fS = PictureFunctions::TextSizeForMaxHeight(letter, ocrb, 2.54, 4800);
            text.SetFont(ocrb, fS, false);
            const EANUPC::Ink ink = EANUPC::MeasureInk(letter, ocrb, fS);
            // The ink, not the text box, is centred across the triangle. Upwards, the letter's
            // width fits until sqrt(3)/2 * width below the tip; of the height left over, a third
            // goes under the letter. Adding ink height less ascent turns the ink's lower edge into
            // the baseline that Draw needs.
            text.Draw(xT + (TriangleSide - ink.width) * 0.5 - ink.left,
                      c + (th - ink.height - std::sqrt(3.0) / 2 * ink.width) / 3 + ink.height - ink.ascent, letter);
        }
        const double fE = WordSize();
        text.SetFont(ocrb, fE, false);
        if (StrippableIndicatorLiteral) {
            const double aO = PictureFunctions::TextAscentAsMeasurement(ocrb, fE, 4800);
            const double pT = PictureFunctions::TextPaddingMeasurement(Word, ocrb, fE, PaddingSides::Top, 1200);
            const double hE = PictureFunctions::TextHeightMeasurement(Word, ocrb, fE, 1200);
            // Turned by 90 degrees, the word reads upwards and its baseline is vertical. Ascent
            // less top padding is the reach of the letters above the baseline, and taking off half
            // their height puts their middle on the triangle's axis. The start at 1.4 heights
            // leaves about 2.6 mm above the tip.
            text.Draw(xT + TriangleSide / 2 + aO - pT - hE * 0.5, c + 1.4 * th, Word, 90);
        }
    }
    return surface;
}

// Modes 1 and 2 fit the title, as in ISBNTextSize; any other number leaves the size to the
// settings.
bool ZephralISBN::TitleFitted() const
{
    return ISBNTextAutoWidth == 1 || ISBNTextAutoWidth == 2;
}

// The title size rows. A fitted title's size follows its lines: a size
// written beside an "ISBN Text Auto Width" entry is judged with that entry,
// which chooses the fitting, and one without it is refused here, naming the
// fitting; any other is held as the encoder writes it back.
std::vector<ZephralISBN::KeyTable::Row> ZephralISBN::TitleSize()
{
    using C = ZephralISBN;
    auto rows = Books::TitleSizeKeys<C>(QStringLiteral("ISBN"), &C::ISBNTextSize, &C::SetISBNTextSize,
                                        &C::ISBNTextSizeAutomatic);
    // The number form is copied out before the row is moved from below, and the rule keeps its own
    // copy.
    const SettingsText::NumberForm form = *rows.front().form;
    rows.front() =
        std::move(rows.front())
            .Rule([form](const C& c, const QString& value) -> std::optional<SettingsText::EntryFault> {
                const std::optional<double> number = SettingsText::WrittenNumber(value, form);
                if (!number) return SettingsText::NumberNotWritten(value, form);
                // Both sizes are compared as the text that would be written, so a difference lost
                // in writing the number is no fault.
                const QString held = EANUPC::Number(c.ISBNTextSize());
                if (EANUPC::Number(*number) == held) return std::nullopt;
                if (c.TitleFitted()) {
                    // The mode came from an entry that was read, and that entry's own rule reports
                    // the conflict, so it is not reported twice.
                    if (c.pAutoWidthRead) return std::nullopt;
                    return SettingsText::EntryFault{
                        QStringLiteral(
                            "%1 is not drawn: \"ISBN Text Auto Width\" %2 (the encoder's own) fits the title "
                            "lines to the symbol's width at %3 points: a fitted title takes the size its lines "
                            "give, or \"ISBN Text Auto Width\" 0 draws the size written")
                            .arg(Platform::QuotedInMessage(value))
                            .arg(c.ISBNTextAutoWidth)
                            .arg(held),
                        {QStringLiteral("ISBN Text Auto Width")}};
                }
                return QStringLiteral("%1 is not one the editor gives: the symbol holds %2")
                    .arg(Platform::QuotedInMessage(value), Platform::QuotedInMessage(held));
            });
    return rows;
}

// The title font is read into the font the encoder keeps.
const ZephralISBN::KeyTable& ZephralISBN::Keys()
{
    using C = ZephralISBN;
    // Built once, on the first call, and shared by all encoders of this class. The rows must
    // therefore hold no encoder: they reach its members through the object passed to them.
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        KeyTable::Text(QStringLiteral("ISBN 13"), &C::srISBN13, &C::srISBN13).When([](const C& c) {
            // Left out while no text was typed, so an empty entry does not stand beside the value.
            return !c.srISBN13.isEmpty();
        }),
        KeyTable::Text(QStringLiteral("Add-On"), &C::AddOn, &C::SetAddOn),
        EANUPC::SizeKeys<C>(),
        KeyTable::Number(QStringLiteral("Add-On Spacing"), &C::AddOnSpacing, &C::SetAddOnSpacing, EANUPC::Modules)
            .Takes([](const C& c) { return c.AddOnSpacingTakes(); }),
        KeyTable::Text(QStringLiteral("ISBN Line 1"), &C::ISBNLine1, &C::ISBNLine1),
        KeyTable::Text(QStringLiteral("ISBN Line 2"), &C::ISBNLine2, &C::ISBNLine2),
        Books::TitleFontKeys<C>(QStringLiteral("ISBN"), &C::ISBNTextFont, &C::pISBNTextFont,
                                &C::ISBNTextFontAutomaticOption),
        // "No" and "Yes" stand for 0 and 1.
        KeyTable::Custom(
            QStringLiteral("ISBN Text Auto Width"), [](const C& c) { return QString::number(c.ISBNTextAutoWidth); },
            [](C& c, const QString& value) {
                // Set whatever the value turns out to be, because the title size rule asks whether
                // the entry was there, not whether it was good.
                c.pAutoWidthRead = true;
                // The words are tried before the number, since a word has no leading integer to
                // read.
                if (SettingsText::SameKey(value, QStringLiteral("No")))
                    c.ISBNTextAutoWidth = 0;
                else if (SettingsText::IsYes(value))
                    c.ISBNTextAutoWidth = 1;
                else
                    c.ISBNTextAutoWidth = SettingsText::LeadingInteger(value);
            })
            .Rule([](const C& c, const QString& value) -> std::optional<SettingsText::EntryFault> {
                // Files of older versions say "Yes" or "No".
                if (!SettingsText::IsYes(value) && !SettingsText::SameKey(value, QStringLiteral("No"))) {
                    // The reader takes just the leading integer of a text, so anything other than
                    // 0, 1, 2 or the two words is reported here.
                    if (auto fault = SettingsText::WholeNumberNotOneOf(
                            value, {0, 1, 2},
                            QStringLiteral("0 (no fitting), 1 (fitted to the whole symbol), 2 (fitted to the main "
                                           "symbol), \"Yes\" (1) or \"No\" (0)")))
                        return fault;
                }
                // A fitted title is drawn at the size its lines fit: a size
                // written beside it that the fitting replaces is named here,
                // where the fitting is chosen, with the lines it follows.
                if (!c.TitleFitted() || c.pISBNTextSize <= 0) return std::nullopt;
                // ISBNTextSize() gives the size the lines fit, while pISBNTextSize is the size
                // that was set. They are compared in written form, and a set size of 0 or less was
                // already passed over as none.
                const QString fitted = EANUPC::Number(c.ISBNTextSize());
                const QString written = EANUPC::Number(c.pISBNTextSize);
                if (fitted == written) return std::nullopt;
                return SettingsText::EntryFault{
                    QStringLiteral("%1 fits the title lines (\"ISBN Line 1\" %2, \"ISBN Line 2\" %3) to the "
                                   "symbol's width at %4 points, not the \"ISBN Text Size\" %5 written: a fitted "
                                   "title takes the size its lines give, or \"ISBN Text Auto Width\" 0 draws the "
                                   "size written")
                        .arg(Platform::QuotedInMessage(value), Platform::QuotedInMessage(c.ISBNLine1),
                             Platform::QuotedInMessage(c.ISBNLine2), fitted, written),
                    {QStringLiteral("ISBN Line 1"), QStringLiteral("ISBN Line 2"), QStringLiteral("ISBN Text Size")}};
            }),
        TitleSize(),
        KeyTable::YesNo(QStringLiteral("Light Margin Indicator"), &C::LightMarginIndicator),
        KeyTable::YesNo(QStringLiteral("Strippable Indicator"), &C::StrippableIndicator).When(&C::StrippableIndicator),
        // Written when either is on.
        KeyTable::YesNo(QStringLiteral("Strippable"), &C::Strippable).When([](const C& c) {
            return c.Strippable || c.StrippableIndicator;
        }),
        KeyTable::YesNo(QStringLiteral("Strippable Indicator Literal"), &C::StrippableIndicatorLiteral),
    };
    return keys;
}

// A field's body after the prefix menu shows the written value with its
// prefix: the menu shows the 978 or 979.
bool ZephralISBN::FieldShows(const QString& text, const QString& written) const
{
    // A field may show the whole number or just the part after the prefix menu. With 9780306406157
    // written, 0-306-40615-7 matches below: 10 characters against 13, a book prefix in front and
    // the same ending. The test for empty text keeps a bare prefix from matching a blank field.
    if (BarcodeBase::FieldShows(text, written)) return true;
    const QString shown = LettersAndDigits(text), wanted = LettersAndDigits(written);
    return !shown.isEmpty() && wanted.size() == shown.size() + 3 && IsPrefix(QStringView(wanted).left(3)) &&
           wanted.endsWith(shown);
}

// What the typed book number holds: FieldCharacters.
std::optional<QString> ZephralISBN::ValueCharacterFault(const QString& text) const
{
    // Judges single characters against those the field accepts; length and check digit are left to
    // BookNumberFault. The description of a book number goes along for the wording of the refusal.
    return ValueCharacters::Fault(
        SymbologyName, text, [](const QString& c) { return FieldCharacters.contains(c); }, BookNumberTakes());
}
