/*
 * Turns a music number, in short form or as an ISMN-13, into eight stored digits and draws them as
 * EAN-13 bars behind "9790". The static checks explain in words why a written or typed text is
 * refused, while SetValue reduces what it accepts to pValue and leaves it empty otherwise. Code
 * rebuilds the 13 digits from pValue for Render. The size methods and Render share the same title
 * font, scaled title size and module width, so the measured area and the drawing agree.
 */
#include "symbologies/books/ZephralISMN.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "symbologies/books/BookKeys.h"
#include "symbologies/books/BookSymbol.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/ValueCharacters.h"
#include "symbologies/eanupc/EANUPCDrawing.h"
#include "symbologies/eanupc/EANUPCSettings.h"

#include <algorithm>

ZephralISMN::ZephralISMN() = default;

QString ZephralISMN::Takes()
{
    return QStringLiteral("8 digits, or 9 with its check digit, after an optional \"M\"");
}

namespace {

// The check digit of the ISMN-13, 979 0 and the eight digits.
QChar ISMNCheck(QStringView items)
{
    // The eight digits are weighted behind 9790, not alone: 23067118 is summed as 979023067118,
    // which gives 103 and so check digit 7.
    return DigitValues::GS1Check(QStringLiteral("9790") + items.toString());
}

} // namespace

std::optional<QString> ZephralISMN::ValueFault(QStringView value)
{
    // The fault quotes the value with its "M".
    return DigitValues::CheckedFault(TypedNumber(value), 9, ISMNCheck, value);
}

std::optional<QString> ZephralISMN::NumberWithCheck(QStringView number)
{
    // A bare ISMN-13 is tested first, because the branch below completes eight digits to nine and
    // has no place for twelve.
    if (number.size() == 12 && number.startsWith(u"9790")) return DigitValues::WithGS1Check(number, 13);
    const qsizetype m = number.startsWith(u'M', Qt::CaseInsensitive) ? 1 : 0;
    const auto checked = DigitValues::WithCheck(number.mid(m), 9, ISMNCheck);
    if (!checked) return std::nullopt;
    // The "M" goes back in the case it was written: "m23067118" becomes "m230671187".
    return number.first(m).toString() + *checked;
}

QString ZephralISMN::NumberTakes()
{
    return Takes() + QStringLiteral(", or an ISMN-13 of 12 digits beginning with 9790, or 13 with its check digit");
}

QString ZephralISMN::TypedRefusal()
{
    return QStringLiteral("ISMN takes digits, spaces and hyphens only, after an optional \"M\", at most 13 digits.");
}

namespace {

// TypedFault, and where noDigits holds NumberFault of a text without digits.
std::optional<QString> NumberTypedFault(QStringView text, bool noDigits)
{
    const QString digits = StringParsing::FilterDigits(ZephralISMN::TypedNumber(text));
    const QString mark = ZephralISMN::TypedMark(text) ? QStringLiteral("M") : QString();
    // A text without digits is a fault for a batch row, while the editor's field lets it pass as a
    // number still to be filled with zeros.
    if (digits.isEmpty() && noDigits) return ZephralISMN::NumberFault(mark);
    // One to seven digits are no fault, since TypedValue pads them to eight.
    if (digits.size() < 8) return std::nullopt;
    // Separators are gone and the mark stands in front here, so the fault quotes "M" and the
    // digits, not the text as typed.
    return ZephralISMN::NumberFault(mark + digits);
}

} // namespace

std::optional<QString> ZephralISMN::TypedFault(QStringView text)
{
    return NumberTypedFault(text, false);
}

std::optional<QString> ZephralISMN::RowFault(QStringView text)
{
    return NumberTypedFault(text, true);
}

std::optional<QString> ZephralISMN::TypedValue(const QString& text)
{
    if (!TypedCarries(text) || TypedFault(text)) return std::nullopt;
    QString digits = StringParsing::FilterDigits(text);
    // Both the count and the prefix must match: a short number of eight or nine digits may itself
    // begin with 9790 and must keep them.
    const bool ismn13 = (digits.size() == 12 || digits.size() == 13) && digits.startsWith(QLatin1String("9790"));
    if (ismn13) digits = digits.mid(4);
    // Drops a check digit, which TypedFault has already examined. It also keeps the padding count
    // below from going negative: 230671 gets two zeros and becomes 23067100, and 9790230671187
    // becomes 23067118.
    digits.truncate(8);
    return digits + QString(8 - digits.size(), u'0');
}

std::optional<BarcodeBase::ValueRefusal> ZephralISMN::ValueEntriesFault() const
{
    // With either text empty there is nothing to compare, so no mismatch is reported.
    if (pValue.isEmpty() || srValueInput.isEmpty()) return std::nullopt;
    if (auto fault =
            DigitValues::TypedTextFault(pValue, QStringLiteral("Value Input"), srValueInput, TypedValue(srValueInput)))
        return ValueRefusal{QStringLiteral("Value"), fault->reason, fault->names};
    return std::nullopt;
}

std::optional<QString> ZephralISMN::NumberFault(QStringView number)
{
    // 12 or 13 digits are an ISMN-13's, which begins with 9790.
    const QString digits = TypedNumber(number);
    // Ten and eleven digits also go this way and are judged by the rule for the short number.
    if (digits.size() < 12) return ValueFault(number);
    if (!digits.startsWith(u"9790")) {
        return QStringLiteral("%1 does not begin with 9790").arg(Platform::QuotedInMessage(number));
    }
    return DigitValues::CheckedFault(digits, 13, DigitValues::GS1Check, number);
}

void ZephralISMN::SetValue(const QString& value)
{
    // Cleared first, so a value that is not accepted leaves the symbol empty instead of keeping
    // the previous number.
    pValue.clear();
    QString v = value;
    if (v.startsWith(QLatin1Char('M'), Qt::CaseInsensitive)) v.remove(0, 1);
    // An ISMN-13, with or without its check digit, keeps its eight digits
    // after 9790, as the nine do before their check digit.
    if ((v.size() == 12 || v.size() == 13) && v.startsWith(QLatin1String("9790")) && StringParsing::IsDigits(v))
        v = v.mid(4, 8);
    // The ninth character is dropped unread, whatever it is; a wrong check digit is reported by
    // NumberFault, not here. "M230671187" is stored as 23067118.
    if (v.size() == 9) v.truncate(8);
    if (v.size() == 8 && StringParsing::IsDigits(v)) pValue = v;
}

ZephralFont::Ptr ZephralISMN::ISMNTextFont() const
{
    return Books::TitleFont(ISMNTextFontAutomaticOption, pISMNTextFont, &ZephralFont::OCRB);
}

double ZephralISMN::ISMNTextSize() const
{
    return Books::TitleSize(ISMNTextSizeAutomatic, pISMNTextSize);
}

QString ZephralISMN::Code() const
{
    if (pValue.size() != 8) return {};
    // The check digit is computed anew from the stored digits, so the bars never carry one that
    // was typed.
    return ValueCalculations::AddGS1CheckDigit(QStringLiteral("9790") + pValue);
}

double ZephralISMN::TitleSize() const
{
    return ISMNTextSize() * Books::Scale(pXDimension);
}

double ZephralISMN::TitleWidth() const
{
    // Measured at the scaled size, the one Render draws with; the unscaled size would give a wrong
    // width at other module widths.
    return PictureFunctions::StringWidthAsMeasurement(ISMNValue, ISMNTextFont(), TitleSize(), 600);
}

double ZephralISMN::TitleBand() const
{
    return Books::TitleBand(ISMNValue.isEmpty() ? 0 : 1, ISMNTextFont(), TitleSize(), pXDimension);
}

double ZephralISMN::MillimeterWidth()
{
    const double X = pXDimension;
    if (!EANUPC::XInRange(X)) return 0;
    if (ISMNValue.isEmpty()) return 113 * X;
    // How far the title reaches past the 95 modules of bars on each side; negative when it is
    // narrower.
    const double e = (TitleWidth() - 95 * X) / 2;
    // Each side takes the larger of its quiet zone (11 modules left, 7 right) and the overhang. At
    // X = 0.33 a 40 mm title overhangs 4.325 mm, more than either zone, so the width is 40 mm.
    return std::max(113 * X, std::max(11 * X, e) + 95 * X + std::max(7 * X, e));
}

double ZephralISMN::MillimeterHeight()
{
    const double X = pXDimension;
    if (!EANUPC::XInRange(X) || pBarHeight < 0) return 0;
    const double guards = Books::GuardHeight(pBarHeight, X);
    const Books::Digits digits = Books::MeasureDigits(*this, X);
    // The digits overlap the guard bars by 4 modules, so only the rest of their height adds to the
    // symbol; the maximum keeps the guards whole when the digits are lower than that.
    return TitleBand() + std::max(guards, guards + digits.height - 4 * X);
}

std::shared_ptr<RenderSurface> ZephralISMN::Render(std::int64_t type)
{
    if (!Books::CanDraw(*this, type) || pValue.size() != 8) return nullptr;
    const double X = pXDimension;
    const double W = MillimeterWidth();
    Books::Main main;
    main.x = X;
    // Must match MillimeterWidth. Without a wide title W is 113 modules and half the spare space
    // is only 9, so the 11-module quiet zone wins; with a long title the bars are centred under
    // it.
    main.left = std::max(11 * X, (W - 95 * X) / 2);
    main.code = Code();
    main.lightMarginIndicator = LightMarginIndicator;
    return Books::DrawTitled(*this, type, W, MillimeterHeight(), TitleBand(), {ISMNTextFont(), TitleSize(), ISMNValue},
                             main);
}

// The title font is read into the font the encoder keeps.
const ZephralISMN::KeyTable& ZephralISMN::Keys()
{
    using C = ZephralISMN;
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        KeyTable::Text(QStringLiteral("Value Input"), &C::srValueInput, &C::srValueInput).When([](const C& c) {
            return !c.srValueInput.isEmpty();
        }),
        EANUPC::SizeKeys<C>(),
        KeyTable::Text(QStringLiteral("ISMN Value"), &C::ISMNValue, &C::ISMNValue),
        Books::TitleFontKeys<C>(QStringLiteral("ISMN"), &C::ISMNTextFont, &C::pISMNTextFont,
                                &C::ISMNTextFontAutomaticOption),
        Books::TitleSizeKeys<C>(QStringLiteral("ISMN"), &C::ISMNTextSize, &C::SetISMNTextSize,
                                &C::ISMNTextSizeAutomatic),
        KeyTable::YesNo(QStringLiteral("Light Margin Indicator"), &C::LightMarginIndicator),
    };
    return keys;
}

// What the typed music number holds: FieldCharacters, at most an ISMN-13's digits.
std::optional<QString> ZephralISMN::ValueCharacterFault(const QString& text) const
{
    // Characters are checked before the digit count, so a text with both faults is reported for
    // its character.
    if (auto fault = ValueCharacters::Fault(
            SymbologyName, text, [](const QString& c) { return FieldCharacters.contains(c); }, NumberTakes())) {
        return fault;
    }
    return ValueCharacters::DigitCountFault(SymbologyName, text, 13, NumberTakes());
}
