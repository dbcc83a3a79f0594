/*
 * Turns a serial number into the parts of an EAN-13 symbol with a title above it, and hands them
 * to the shared book drawing code. Two paths take text: the static checks explain in words why a
 * written number is refused, while the setters store either a well-formed value or an empty one.
 * Code, Title and the size methods derive what they need from the stored fields at each call.
 * Render takes its canvas from MillimeterWidth and MillimeterHeight, so the module counts there
 * and in Render have to agree.
 */
#include "symbologies/books/ZephralISSN.h"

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

ZephralISSN::ZephralISSN() : TableSettings(7) {}

namespace {

// The modulo-11 check character of seven digits, X for 10.
QChar ISSNCheck(QStringView digits)
{
    // The callers need one character, and front() requires the returned string not to be empty.
    return ValueCalculations::ISSNCheckDigit(digits.toString()).front();
}

} // namespace

std::optional<QString> ZephralISSN::ValueFault(QStringView value)
{
    return DigitValues::CheckedXFault(value, 8, ISSNCheck);
}

std::optional<QString> ZephralISSN::NumberWithCheck(QStringView number)
{
    // Length decides before the prefix does: seven digits such as 9771234 are an ISSN without its
    // check character, although they begin with 977.
    if (number.size() == 12 && number.startsWith(u"977")) return DigitValues::WithGS1Check(number, 13);
    return DigitValues::WithCheck(number, 8, ISSNCheck);
}

QString ZephralISSN::NumberTakes()
{
    return Takes() + QStringLiteral(", then an optional 2-digit variant, or an EAN-13 of 12 digits beginning with 977, "
                                    "or 13 with its check digit");
}

QString ZephralISSN::TypedRefusal()
{
    return QStringLiteral("ISSN takes digits, spaces and hyphens only, and X as its check digit, at most 13 digits.");
}

std::optional<QString> ZephralISSN::NumberFault(QStringView number)
{
    // An ISSN with check character and variant has at most 10 characters, so from 12 on the prefix
    // 977 can only mean an EAN-13. Longer texts go this way too and are judged against 13 digits.
    if (number.size() >= 12 && number.startsWith(u"977")) return DigitValues::GS1Fault(number, 13);
    // The digits of an EAN-13 that is not an ISSN's.
    if ((number.size() == 12 || number.size() == 13) &&
        std::all_of(number.begin(), number.end(), DigitValues::IsDigit)) {
        return QStringLiteral("%1 has %2 digits but does not begin with 977, as an ISSN's EAN-13 does")
            .arg(Platform::QuotedInMessage(number))
            .arg(number.size());
    }
    // After a check digit X, the eighth character, only a variant of two digits.
    const QStringView after = number.size() > 8 && DigitValues::IsX(number[7]) ? number.mid(8) : QStringView();
    // For 1234567X123 the rest is 123, three digits, and the message names that count. A rest
    // holding other characters than digits falls through to ValueFault.
    if (!after.isEmpty() && after.size() != 2 && std::all_of(after.begin(), after.end(), DigitValues::IsDigit)) {
        return QStringLiteral("%1 has %2 digit%3 after its check digit %4, where a variant has 2")
            .arg(Platform::QuotedInMessage(number))
            .arg(after.size())
            .arg(after.size() == 1 ? "" : "s")
            .arg(number[7]);
    }
    // Nine characters are 7 + 2 and ten are 8 + 2, so eight digits are read as an ISSN with its
    // check digit, not as six and a variant. The length test stands first because end() - 2 needs
    // at least two characters.
    const bool variant = (number.size() == 9 || number.size() == 10) &&
                         std::all_of(number.end() - 2, number.end(), DigitValues::IsDigit);
    return ValueFault(variant ? number.chopped(2) : number);
}

void ZephralISSN::SetValue(const QString& value)
{
    // Cleared first, so that a text that is not taken leaves no earlier value behind.
    pValue.clear();
    QString v = value;
    // The eighth character is dropped unread and computed anew: 03785951 is cut to 0378595 and
    // stored as 03785955.
    if (v.size() == 8) v.truncate(7);
    if (v.size() == 7 && StringParsing::IsDigits(v)) pValue = v + ValueCalculations::ISSNCheckDigit(v);
}

void ZephralISSN::SetVariant(const QString& value)
{
    pVariant.clear();
    if (value.size() == 2 && StringParsing::IsDigits(value)) pVariant = value;
}

void ZephralISSN::SetIssue(const QString& value)
{
    pIssue = EANUPC::AddOnOrEmpty(value);
}

ZephralFont::Ptr ZephralISSN::ISSNTextFont() const
{
    return Books::TitleFont(ISSNTextFontAutomaticOption, pISSNTextFont, &ZephralFont::OCRA);
}

double ZephralISSN::ISSNTextSize() const
{
    return Books::TitleSize(ISSNTextSizeAutomatic, pISSNTextSize);
}

QString ZephralISSN::Code() const
{
    // The ISSN's own check character is left out of the bars, which carry a GS1 check digit
    // instead: 03785955 without a variant gives 977 + 0378595 + 00, then 2, so 9770378595002.
    if (pValue.size() != 8) return {};
    const QString variant = pVariant.size() == 2 ? pVariant : QStringLiteral("00");
    return ValueCalculations::AddGS1CheckDigit(QStringLiteral("977") + pValue.left(7) + variant);
}

QString ZephralISSN::Title() const
{
    const QString digits = pValue.left(7);
    return QStringLiteral("ISSN ") + digits.left(4) + QLatin1Char('-') + digits.mid(4) +
           ValueCalculations::ISSNCheckDigit(digits);
}

double ZephralISSN::TitleSize() const
{
    return ISSNTextSize() * Books::Scale(pXDimension);
}

double ZephralISSN::TitleBand() const
{
    return Books::TitleBand(ShowISSN ? 1 : 0, ISSNTextFont(), TitleSize(), pXDimension);
}

double ZephralISSN::MillimeterWidth()
{
    const double X = pXDimension;
    if (!EANUPC::XInRange(X)) return 0;
    double extent = 0;
    // The issue's bars take 20 or 47 modules, and the gap before them is added only when there is
    // an issue.
    if (pIssue.size() == 2) extent = 20 + pAddOnSpacing;
    if (pIssue.size() == 5) extent = 47 + pAddOnSpacing;
    double title = 0;
    if (ShowISSN) {
        const QString measured = QStringLiteral("ISSN ") + pValue.left(4) + QLatin1Char('-') + pValue.right(4);
        const double w = PictureFunctions::StringWidthAsMeasurement(measured, ISSNTextFont(), TitleSize(), 600);
        // How far the title, centred on the 95 modules of the main bars, reaches past them on each
        // side; negative when it is narrower.
        const double v = (w - 95 * X) * 0.5;
        title = std::max(11 * X, v) + 95 * X + std::max((7 + extent) * X, v);
    }
    // 113 is 11 modules of left margin, 95 of bars and 7 of right margin. A five-digit issue at a
    // gap of 7 makes it 47 + 7 + 113 = 167.
    return std::max((extent + 113) * X, title);
}

double ZephralISSN::MillimeterHeight()
{
    const double X = pXDimension;
    if (!EANUPC::XInRange(X) || pBarHeight < 0) return 0;
    const double guards = Books::GuardHeight(pBarHeight, X);
    const Books::Digits digits = Books::MeasureDigits(*this, X);
    // The digits start 4 modules above the guard bars' lower end, so only the part of them that
    // reaches below it adds height.
    return TitleBand() + std::max(guards, guards - 4 * X + digits.height);
}

std::shared_ptr<RenderSurface> ZephralISSN::Render(std::int64_t type)
{
    if (!Books::CanDraw(*this, type) || pValue.size() != 8) return nullptr;
    const double X = pXDimension;
    const double W = MillimeterWidth();
    const double S = pAddOnSpacing;
    double addOn = 0;
    if (pIssue.size() == 2) addOn = 20;
    if (pIssue.size() == 5) addOn = 47;
    Books::Main main;
    main.x = X;
    // Centring 95 modules in 113 would leave 9 on the left, so the minimum of 11 applies and 7
    // remain on the right.
    main.left = std::max(11 * X, (W - 95 * X) * 0.5);
    // An issue that does not fit to the right of centred bars moves them left, counted from the
    // right edge. At 167 modules, 47 + 7 + 7 = 61 exceeds half the spare room, 36, and the bars
    // start at 167 - 156 = 11.
    if (addOn > 0 && (addOn + S + 7) * X > (W - 95 * X) * 0.5) main.left = W - X * (S + 95 + addOn + 7);
    main.code = Code();
    main.addOn = pIssue;
    main.spacing = S;
    main.fiveDigitCellOffset = 2;
    main.lightMarginIndicator = LightMarginIndicator;
    const QString title = ShowISSN ? Title() : QString();
    return Books::DrawTitled(*this, type, W, MillimeterHeight(), TitleBand(), {ISSNTextFont(), TitleSize(), title},
                             main);
}

// The title font is read into the font the encoder keeps.
const ZephralISSN::KeyTable& ZephralISSN::Keys()
{
    using C = ZephralISSN;
    // Built on the first call and shared by every instance, so the entries hold member pointers
    // and lambdas that are given their object. Reading through the setters puts settings under the
    // same rules as direct calls.
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        KeyTable::Text(QStringLiteral("Variant"), &C::Variant, &C::SetVariant).Choice([](const C&) {
            return QStringLiteral("two digits, 00 to 99");
        }),
        KeyTable::Text(QStringLiteral("Issue"), &C::Issue, &C::SetIssue),
        EANUPC::SizeKeys<C>(),
        KeyTable::Number(QStringLiteral("Add-On Spacing"), &C::AddOnSpacing, &C::SetAddOnSpacing, EANUPC::Modules)
            .Takes([](const C& c) { return c.AddOnSpacingTakes(); }),
        KeyTable::YesNo(QStringLiteral("Show ISSN"), &C::ShowISSN),
        Books::TitleFontKeys<C>(QStringLiteral("ISSN"), &C::ISSNTextFont, &C::pISSNTextFont,
                                &C::ISSNTextFontAutomaticOption),
        Books::TitleSizeKeys<C>(QStringLiteral("ISSN"), &C::ISSNTextSize, &C::SetISSNTextSize,
                                &C::ISSNTextSizeAutomatic),
        KeyTable::YesNo(QStringLiteral("Light Margin Indicator"), &C::LightMarginIndicator),
    };
    return keys;
}

// What TypedCarries takes: digits, X as the check character, blanks and hyphens.
std::optional<QString> ZephralISSN::ValueCharacterFault(const QString& text) const
{
    return ValueCharacters::Fault(
        SymbologyName, text, [](const QString& c) { return DigitValues::Carries(c, 1, u"Xx -"); }, NumberTakes());
}
