#include "catalogue/RenderChecks.h"

#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/ZephralColor.h"
#include "gs1/GS1ElementString.h"
#include "gs1/ValidatorErrorDescription.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/books/ZephralISBN.h"
#include "symbologies/books/ZephralISMN.h"
#include "symbologies/books/ZephralISSN.h"
#include "symbologies/code128/GS1128CouponBase.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/databar/DataBarEncoder.h"
#include "symbologies/databar/ExpandedEncoder.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"
#include "symbologies/databar/ZephralDataBarLimited.h"
#include "symbologies/eanupc/EANUPCEncoder.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twod/ZephralZint.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"
#include "symbologies/twowidth/ZephralITF14.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace RenderChecks {

namespace {

using DocumentVerdict::LastValue;
using Zephral::Generators;

// A resolution above MaximumDPI. A negative one is refused by the encoder's
// own rule; 0 draws EPS and PDF, and a picture asks for a positive one where
// it is made.
std::optional<Refusal> ResolutionRefusal(const BarcodeSettings& given, const BarcodeBase& encoder)
{
    if (encoder.DPI() <= MaximumDPI) return std::nullopt;
    const QString number = Platform::ShortMessageText(LastValue(given, QStringLiteral("Output DPI")));
    return Refusal{QStringLiteral("Output DPI"),
                   QStringLiteral("%1 is above %2 dpi, the largest resolution the writers draw")
                       .arg(number, Platform::CountInMessage(MaximumDPI))};
}

// The last entry of a key, which the encoder applies last, that the encoder
// holds otherwise than written, as the encoder judges it: a number not in the
// form settings files write it, one beyond what the editor gives, a choice it
// does not have. The width adjustment has its own rule below.
std::optional<Refusal> HeldEntryRefusal(const BarcodeSettings& given, const BarcodeBase& encoder)
{
    QSet<QString> judged; // the keys case-folded, as the encoders compare them
    for (std::int64_t i = given.Count() - 1; i >= 0; --i) {
        const QString key = given.Key(i);
        const QString folded = key.toCaseFolded();
        if (judged.contains(folded)) continue;
        judged.insert(folded);
        if (SettingsText::SameKey(key, QStringLiteral("Width Adjustment"))) continue;
        if (auto reason = encoder.EntryNotHeld(key, given.Value(i)))
            return Refusal{Platform::ShortMessageText(key), *reason};
    }
    return std::nullopt;
}

// The same of a new encoder of the kind that read the settings twice: each
// entry is judged with every other entry read, whatever their order (a bar
// height read before the X-dimension it is measured in, a display value
// before the value that replaces it).
std::optional<Refusal> HeldAfterAllRefusal(Generators kind, const BarcodeSettings& given)
{
    const auto generator = Zephral::BarcodeGenerator(kind);
    auto* encoder = dynamic_cast<BarcodeBase*>(generator.get());
    if (!encoder) return std::nullopt;
    const auto settings = std::make_shared<BarcodeSettings>(given);
    try {
        encoder->SetSymbSettings(settings);
        encoder->SetSymbSettings(settings);
    } catch (const Platform::RuntimeException&) {
        return std::nullopt; // the settings' reading fails alike once read in the run
    }
    return HeldEntryRefusal(given, *encoder);
}

// A bar width adjustment the editor would not give: a text other than a whole
// number as settings files write it (digits after an optional minus sign), or
// a number of dots beyond the -n to n the bar width menu offers for the
// symbol's X-dimension at its resolution. The encoder reads any text's leading
// number and draws bars of any width, even none.
std::optional<Refusal> WidthAdjustmentRefusal(const BarcodeSettings& given, const BarcodeBase& encoder)
{
    const QString key = QStringLiteral("Width Adjustment");
    if (!given.HasKey(key)) return std::nullopt;
    const QString written = LastValue(given, key);
    const std::optional<double> dots = SettingsText::WrittenNumber(written, SettingsText::NumberForm{true, {}});
    if (!dots) {
        return Refusal{key, QStringLiteral("%1 is not a whole number of dots as settings files write it: digits after "
                                           "an optional minus sign")
                                .arg(Platform::QuotedInMessage(written))};
    }
    const std::int64_t most = BarcodeBase::WidthAdjustmentSteps(encoder.XDimension(), encoder.DPI());
    if (*dots >= double(-most) && *dots <= double(most)) return std::nullopt;
    const QString takes = most == 0 ? QStringLiteral("0 only") : QStringLiteral("%1 to %2 dots").arg(-most).arg(most);
    return Refusal{key,
                   QStringLiteral("%1 is not an adjustment the editor gives at %2 dpi for an X-dimension of %3 mm: "
                                  "it takes %4")
                       .arg(Platform::QuotedInMessage(written), Platform::CountInMessage(encoder.DPI()),
                            QString::number(encoder.XDimension(), 'g', 6), takes)};
}

// The characters of the text that carries() refuses, each once in the order
// they come, as a message lists them: "\"é\", \"ü\"".
QString Uncarried(const QString& text, const std::function<bool(const QString&)>& carries)
{
    constexpr qsizetype kMostShown = 8;
    std::vector<char32_t> seen;
    QStringList shown;
    bool more = false;
    for (const char32_t c : text.toUcs4()) {
        if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
        seen.push_back(c);
        if (carries(StringParsing::FromCodePoints(&c, 1))) continue;
        if (shown.size() == kMostShown) {
            more = true;
            break;
        }
        shown.append(Platform::CharacterInMessage(c));
    }
    return shown.join(QStringLiteral(", ")) + (more ? QStringLiteral(" ...") : QString());
}

// An element string as the settings give it, before the encoder keeps its
// plain ASCII: an AI entry and the data field entry after it, if any.
struct GivenElement {
    QString ai;
    QString data;
};

// The elements of the settings, read as the encoders read them (an AI entry
// begins one, a display text ends it), each counted whether or not the
// encoder keeps it.
std::vector<GivenElement> GivenElements(const BarcodeSettings& given)
{
    std::vector<GivenElement> elements;
    bool open = false;
    for (std::int64_t i = 0; i < given.Count(); ++i) {
        const QString& key = given.Key(i);
        if (key.compare(QLatin1String("Element Application Identifier"), Qt::CaseInsensitive) == 0) {
            elements.push_back({given.Value(i), {}});
            open = true;
        } else if (key.compare(QLatin1String("Element Data Field"), Qt::CaseInsensitive) == 0) {
            if (open) elements.back().data = given.Value(i);
        } else if (key.compare(QLatin1String("Element Display Text"), Qt::CaseInsensitive) == 0) {
            open = false;
        }
    }
    return elements;
}

// The text quoted as a message shows it, with a blank at either end kept
// inside the quotes.
QString QuotedAsWritten(const QString& text)
{
    if (text.isEmpty()) return QStringLiteral("\"\"");
    const QLatin1String before(text.front().isSpace() ? " " : "");
    const QLatin1String after(text.back().isSpace() ? " " : "");
    return QLatin1Char('"') + before + Platform::ShortMessageText(text) + after + QLatin1Char('"');
}

// The AI as a message names it: "(21)"; quoted as given ("\" 21\"") when it
// holds white space, which the encoders keep as part of it: a blank at either
// end stays inside the quotes.
QString Named(const QString& ai)
{
    if (ai == ai.simplified()) return QLatin1Char('(') + Platform::ShortMessageText(ai) + QLatin1Char(')');
    return QuotedAsWritten(ai);
}

// What keeps an element from reaching the symbol whole, before GS1 validation:
// no AI, no data, a character beyond plain ASCII (the encoder would drop it),
// or a "(" (which the element-string text reads as the next element).
std::optional<Refusal> ElementTextRefusal(const GivenElement& element)
{
    const QString ai = element.ai.trimmed();
    if (ai.isEmpty()) {
        return Refusal{QStringLiteral("Element Application Identifier"),
                       QStringLiteral("an element has no application identifier")};
    }
    if (element.data.isEmpty()) {
        return Refusal{QStringLiteral("Element Data Field"), QStringLiteral("%1 has no data").arg(Named(ai))};
    }
    for (const QChar c : element.data) {
        if (c.unicode() < 32 || c.unicode() > 126) {
            return Refusal{QStringLiteral("Element Data Field"),
                           QStringLiteral("%1 data holds %2, a character outside the AI's character set")
                               .arg(Named(ai), Platform::CharacterInMessage(c.unicode()))};
        }
        if (c == u'(') {
            return Refusal{QStringLiteral("Element Data Field"),
                           QStringLiteral("%1 data holds \"(\", which opens the next element in the element-string "
                                          "text")
                               .arg(Named(ai))};
        }
    }
    return std::nullopt;
}

// A fault found in an element, naming its AI.
Refusal FaultRefusal(const GivenElement& element, const GS1ElementStringMessages::ElementFault& fault)
{
    return Refusal{fault.applicationIdentifier ? QStringLiteral("Element Application Identifier")
                                               : QStringLiteral("Element Data Field"),
                   QStringLiteral("%1 %2").arg(Named(element.ai), fault.reason)};
}

// The element strings given to the symbologies whose editors validate them,
// each validated as GS1 does.
std::optional<Refusal> ElementStringRefusal(Generators kind, const BarcodeSettings& given)
{
    if (kind != Generators::GS1128 && kind != Generators::DataBarExpanded &&
        kind != Generators::DataBarExpandedStacked && kind != Generators::DataMatrix) {
        return std::nullopt;
    }
    for (const GivenElement& element : GivenElements(given)) {
        if (auto refusal = ElementTextRefusal(element)) return refusal;
        if (auto fault = GS1ElementStringMessages::ElementStringFault(element.ai, element.data)) {
            return FaultRefusal(element, *fault);
        }
    }
    return std::nullopt;
}

// The coupons' GS1-128 part: the AIs of a coupon, each with data as the
// coupon encoder's rule takes it.
std::optional<Refusal> CouponElementRefusal(Generators kind, const BarcodeSettings& given)
{
    if (kind != Generators::UPCAPlusGS1128 && kind != Generators::EAN13PlusGS1128) return std::nullopt;
    for (const GivenElement& element : GivenElements(given)) {
        if (auto refusal = ElementTextRefusal(element)) return refusal;
        if (auto fault = GS1128CouponBase::CouponElementFault(element.ai, element.data)) {
            return FaultRefusal(element, *fault);
        }
    }
    return std::nullopt;
}

// A symbol that its encoder draws without data (start and stop characters
// only, or no element strings): refused, naming the value given when the
// encoder kept none of it.
std::optional<Refusal> MissingDataRefusal(Generators kind, const BarcodeSettings& given, BarcodeBase& encoder)
{
    if (kind == Generators::DataBarExpanded || kind == Generators::DataBarExpandedStacked) {
        const auto* expanded = dynamic_cast<const DataBar::ExpandedEncoder*>(&encoder);
        if (!expanded || !expanded->InputTooShort()) return std::nullopt;
        if (expanded->ElementStrings.empty()) {
            return Refusal{QStringLiteral("Element Application Identifier"),
                           QStringLiteral("Input is too short: the symbol has no element strings")};
        }
        return Refusal{QStringLiteral("Element Data Field"),
                       QStringLiteral("Input is too short: the element strings are fewer than 4 characters")};
    }
    if (kind != Generators::Codabar && kind != Generators::Code39 && kind != Generators::Code93 &&
        kind != Generators::Code128) {
        return std::nullopt;
    }
    QString data;
    if (const auto* codabar = dynamic_cast<const ZephralCodabar*>(&encoder)) {
        data = codabar->Value();
    } else if (const auto* code39 = dynamic_cast<const ZephralCode39*>(&encoder)) {
        data = code39->Value();
    } else if (const auto* code93 = dynamic_cast<const ZephralCode93*>(&encoder)) {
        data = code93->Value();
    } else if (const auto* code128 = dynamic_cast<const ZephralCode128*>(&encoder)) {
        data = code128->Value();
    } else {
        return std::nullopt;
    }
    if (!data.isEmpty()) return std::nullopt;
    const QString value = LastValue(given, QStringLiteral("Value"));
    if (value.isEmpty()) return Refusal{QStringLiteral("Value"), QStringLiteral("the symbol has no value to draw")};
    // A Codabar value is written with its start and stop characters.
    if (kind == Generators::Codabar) {
        return Refusal{QStringLiteral("Value"),
                       QStringLiteral("the symbol has no data between its start and stop characters")};
    }
    return Refusal{QStringLiteral("Value"),
                   QStringLiteral("%1 holds no character the symbol carries").arg(Platform::QuotedInMessage(value))};
}

// A Code 128 value its code set, the one in force when the symbol is drawn,
// cannot carry whole: the encoder would leave characters out. The encoder
// keeps of a value what the code set in force where the value is given
// carries, so a value after a code set that cannot carry it, given another
// one later, is held otherwise than written too.
std::optional<Refusal> CodeSetRefusal(Generators kind, const BarcodeSettings& given, BarcodeBase& encoder)
{
    if (kind != Generators::Code128) return std::nullopt;
    const auto* code = dynamic_cast<const ZephralCode128*>(&encoder);
    if (!code) return std::nullopt;
    const QString value = LastValue(given, QStringLiteral("Value"));
    if (!ZephralCode128::CodeSetCarries(code->CodeSet(), value)) {
        return Refusal{QStringLiteral("Value"), ZephralCode128::CodeSetRefusal(code->CodeSet())};
    }
    const QString held = code->Value();
    if (held == value) return std::nullopt;
    const QString kept =
        held.isEmpty() ? QStringLiteral("none") : QStringLiteral("only ") + Platform::QuotedInMessage(held);
    return Refusal{
        QStringLiteral("Value"),
        QStringLiteral("%1 comes after a code set that keeps %2 of it").arg(Platform::QuotedInMessage(value), kept)};
}

// A Code 39 or Code 93 value its encoder would draw without some of its
// characters: each keeps only those it carries, all of ASCII (Code 39 in its
// Full ASCII form). A value it keeps none of is left to MissingDataRefusal.
std::optional<Refusal> ASCIIRefusal(Generators kind, const BarcodeSettings& given)
{
    if (kind != Generators::Code39 && kind != Generators::Code93) return std::nullopt;
    const auto carries = [kind](const QString& character) {
        return kind == Generators::Code39 ? ZephralCode39::Carries(character) : ZephralCode93::Carries(character);
    };
    const QString uncarried = Uncarried(LastValue(given, QStringLiteral("Value")), carries);
    if (uncarried.isEmpty()) return std::nullopt;
    const QString takes = kind == Generators::Code39 ? ZephralCode39::Takes() : ZephralCode93::Takes();
    return Refusal{
        QStringLiteral("Value"),
        QStringLiteral("%1 does not carry %2: it takes %3").arg(Zephral::StringValue(kind), uncarried, takes)};
}

// A Codabar value its encoder would draw otherwise: the Value entry is the
// start character, the data and the stop character, and the encoder keeps the
// first and the last only when they are start and stop characters (A to D in
// either case) and of the data only the characters Codabar carries.
std::optional<Refusal> CodabarRefusal(Generators kind, const BarcodeSettings& given)
{
    const QString value = LastValue(given, QStringLiteral("Value"));
    if (kind != Generators::Codabar || value.size() < 2) return std::nullopt;
    ZephralCodabar probe;
    const auto startStop = [&probe](const QString& character) {
        probe.SetStartChar(character);
        return probe.StartChar() == character;
    };
    const QString ends = QStringLiteral("a Codabar value begins and ends with A, B, C or D");
    if (!startStop(value.left(1))) {
        return Refusal{QStringLiteral("Value"), QStringLiteral("%1 is no start character: %2")
                                                    .arg(Platform::CharacterInMessage(value.front().unicode()), ends)};
    }
    if (!startStop(value.right(1))) {
        return Refusal{QStringLiteral("Value"), QStringLiteral("%1 is no stop character: %2")
                                                    .arg(Platform::CharacterInMessage(value.back().unicode()), ends)};
    }
    const QString uncarried = Uncarried(value.mid(1, value.size() - 2), &ZephralCodabar::Carries);
    if (uncarried.isEmpty()) return std::nullopt;
    return Refusal{QStringLiteral("Value"),
                   QStringLiteral("Codabar does not carry %1 between its start and stop characters: it takes %2 there")
                       .arg(uncarried, ZephralCodabar::Takes())};
}

// A value of the encoders that keep it in Base64 (QR Code and the encoders
// over zint) that is not Base64 as they write it: the UTF-8 bytes of the
// value in standard Base64 with its "=" padding, on one line. Their reading
// is lenient (it skips what is no Base64 and turns bytes that are not UTF-8
// into U+FFFD), so any other text would draw other bytes; so would a NUL byte
// in a QR Code, whose value ends there.
std::optional<Refusal> Base64Refusal(const BarcodeSettings& given, const BarcodeBase& encoder)
{
    const bool qr = dynamic_cast<const ZephralQRCode*>(&encoder) != nullptr;
    if ((!qr && !dynamic_cast<const ZephralZint*>(&encoder)) || !given.HasKey(QStringLiteral("Value"))) {
        return std::nullopt;
    }
    const QString value = LastValue(given, QStringLiteral("Value"));
    const QByteArray text = value.toLatin1();
    const auto result =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& decoded = result.decoded;
    if (QString::fromLatin1(text) != value || !result || decoded.toBase64() != text) {
        return Refusal{QStringLiteral("Value"),
                       QStringLiteral("%1 is not Base64 as the encoder writes it: the value's UTF-8 bytes in standard "
                                      "Base64, padded with \"=\", on one line")
                           .arg(Platform::QuotedInMessage(value))};
    }
    const auto decodedText = SettingsText::ExactUTF8(decoded);
    if (!decodedText) {
        return Refusal{
            QStringLiteral("Value"),
            QStringLiteral("%1 is Base64 of bytes that are not UTF-8 text").arg(Platform::QuotedInMessage(value))};
    }
    if (qr && !ZephralQRCode::Carries(*decodedText)) {
        return Refusal{
            QStringLiteral("Value"),
            QStringLiteral("%1 holds a NUL byte, where a QR Code's value ends").arg(Platform::QuotedInMessage(value))};
    }
    return std::nullopt;
}

// The generic generator's settings that it would draw otherwise than they ask:
// as the generator says (a symbology number it does not have, a value zint
// changes, an option zint replaced).
std::optional<Refusal> GeneratorRefusal(Generators kind, const BarcodeSettings& given, BarcodeBase& encoder)
{
    auto* zint = kind == Generators::Zint ? dynamic_cast<ZephralZint*>(&encoder) : nullptr;
    if (!zint) return std::nullopt;
    const auto mismatch = zint->SettingsMismatch(given);
    if (!mismatch) return std::nullopt;
    return Refusal{mismatch->key, mismatch->reason};
}

// A coupon whose UPC-A or EAN-13 value draws but whose GS1-128 part has no
// element string: it would draw a GS1-128 symbol of its start, FNC1, check
// and stop characters only.
std::optional<Refusal> CouponWithoutElementsRefusal(Generators kind, BarcodeBase& encoder)
{
    if (kind != Generators::UPCAPlusGS1128 && kind != Generators::EAN13PlusGS1128) return std::nullopt;
    const auto* coupon = dynamic_cast<const GS1128CouponBase*>(&encoder);
    if (!coupon || !coupon->ElementStrings.empty()) return std::nullopt;
    const auto own = encoder.SymbSettings();
    if (!own || LastValue(*own, QStringLiteral("Value")).isEmpty()) return std::nullopt;
    return Refusal{QStringLiteral("Element Application Identifier"),
                   QStringLiteral("the coupon's GS1-128 part has no element string: it takes 8100, 8101, 8102, 8110 "
                                  "and 21")};
}

// An add-on (an ISSN's issue) that is not the 2 or 5 digits the encoder
// carries as written, by the add-on's own rule.
std::optional<Refusal> AddOnRefusal(const BarcodeSettings& given, BarcodeBase& encoder)
{
    QString key;
    if (dynamic_cast<const EANUPC::AddOnEncoder*>(&encoder)) {
        key = QStringLiteral("Add-On");
    } else if (dynamic_cast<const ZephralISSN*>(&encoder)) {
        key = QStringLiteral("Issue");
    } else {
        return std::nullopt;
    }
    if (!DigitValues::AddOnFault(LastValue(given, key))) return std::nullopt;
    return Refusal{key, QStringLiteral("it takes %1").arg(DigitValues::AddOnTakes())};
}

// The rule of a value as written of an encoder whose value ends in a check
// digit, its own: what it takes, and why a value is not taken as written.
using ValueRule = BarcodeBase::ValueRule;

template <class Encoder>
constexpr ValueRule RuleOf()
{
    return {&Encoder::Takes, &Encoder::ValueFault};
}

std::optional<ValueRule> ValueRuleOf(Generators kind)
{
    switch (kind) {
    case Generators::EAN13:
    case Generators::EAN13PlusGS1128: return RuleOf<ZephralEAN13>();
    case Generators::EAN8: return RuleOf<ZephralEAN8>();
    case Generators::UPCA:
    case Generators::UPCAPlusGS1128: return RuleOf<ZephralUPCA>();
    case Generators::UPCE: return RuleOf<ZephralUPCE>();
    case Generators::ISBN: return ValueRule{&ZephralISBN::DocumentTakes, &ZephralISBN::DocumentFault};
    // An ISMN as its editor reads one: the music number or its ISMN-13.
    case Generators::ISMN: return ValueRule{&ZephralISMN::NumberTakes, &ZephralISMN::NumberFault};
    case Generators::ISSN: return RuleOf<ZephralISSN>();
    case Generators::ITF14: return RuleOf<ZephralITF14>();
    case Generators::DataBarOmnidirectional:
    case Generators::DataBarTruncated:
    case Generators::DataBarStacked:
    case Generators::DataBarStackedOmnidirectional: return RuleOf<DataBar::DataBarEncoder>();
    case Generators::DataBarLimited: return RuleOf<DataBar::ZephralDataBarLimited>();
    default: return std::nullopt;
    }
}

// A value its encoder keeps but would draw as another number, its check
// digit replaced by the one its digits give: refused with the digit it
// should be. A value the encoder does not keep is named with what it takes
// where nothing is drawn.
std::optional<Refusal> WrittenValueRefusal(Generators kind, const BarcodeSettings& given, BarcodeBase& encoder)
{
    auto rule = ValueRuleOf(kind);
    if (auto own = encoder.OptionValueRule()) rule = own;
    if (!rule || !given.HasKey(QStringLiteral("Value"))) return std::nullopt;
    const QString value = LastValue(given, QStringLiteral("Value"));
    const auto own = encoder.SymbSettings();
    // A value of digits the encoder keeps nothing of is refused for the
    // fault its rule finds (its count of digits), as the editor and the
    // batch refuse it; any other is named with what the encoder takes.
    const bool kept = own && !LastValue(*own, QStringLiteral("Value")).isEmpty();
    if (!kept && (value.isEmpty() || !StringParsing::IsDigits(value))) return std::nullopt;
    const auto fault = rule->fault(value);
    if (!fault) return std::nullopt;
    return Refusal{QStringLiteral("Value"), QStringLiteral("%1: it takes %2").arg(*fault, rule->takes())};
}

// The value as written, then the entries beside it that say another value,
// as the encoder reads them.
std::optional<Refusal> CheckDigitRefusal(Generators kind, const BarcodeSettings& given, BarcodeBase& encoder)
{
    if (auto refusal = WrittenValueRefusal(kind, given, encoder)) return refusal;
    if (auto fault = encoder.ValueEntriesFault()) return Refusal{fault->key, fault->reason};
    return std::nullopt;
}

// The tallest symbol drawn, in points: 200 inches, the largest page of PDF 1.x
// (its implementation limits give a page at most 14,400 units of user space a
// side, one point each), which the PDF writer makes of the artwork. Ghostscript,
// which writes the PDF and draws the EPS, takes no page above 524,288 points.
constexpr double kMaximumSymbolPoints = 14400;

// A length that makes the symbol taller than kMaximumSymbolPoints. Every
// other length the encoders read is held by their setters (bar and symbol
// heights, margins, border, trim marks and text to a metre or 1000 X, the
// X-dimensions and spacings to their ranges) or refused by zint beyond its
// own ranges; DataBar Expanded Stacked's row height alone is taken as written.
std::optional<Refusal> SizeRefusal(Generators kind, const BarcodeSettings& given, BarcodeBase& encoder)
{
    if (kind != Generators::DataBarExpandedStacked) return std::nullopt;
    if (!(encoder.MillimeterHeight() * 72 / 25.4 > kMaximumSymbolPoints)) return std::nullopt;
    return Refusal{QStringLiteral("Row Height"),
                   QStringLiteral("%1 makes the symbol taller than 14,400 points (200 inches), the largest page of "
                                  "PDF 1.x")
                       .arg(Platform::ShortMessageText(LastValue(given, QStringLiteral("Row Height"))))};
}

} // namespace

std::optional<Refusal> UndrawableEntry(Generators kind, const BarcodeSettings& given, BarcodeBase& encoder)
{
    if (auto refusal = ResolutionRefusal(given, encoder)) return refusal;
    if (auto refusal = HeldAfterAllRefusal(kind, given)) return refusal;
    if (auto refusal = HeldEntryRefusal(given, encoder)) return refusal;
    if (auto refusal = WidthAdjustmentRefusal(given, encoder)) return refusal;
    if (auto refusal = ElementStringRefusal(kind, given)) return refusal;
    if (auto refusal = CouponElementRefusal(kind, given)) return refusal;
    if (auto refusal = CodeSetRefusal(kind, given, encoder)) return refusal;
    if (auto refusal = CodabarRefusal(kind, given)) return refusal;
    if (auto refusal = MissingDataRefusal(kind, given, encoder)) return refusal;
    if (auto refusal = ASCIIRefusal(kind, given)) return refusal;
    if (auto refusal = Base64Refusal(given, encoder)) return refusal;
    if (auto refusal = GeneratorRefusal(kind, given, encoder)) return refusal;
    if (auto refusal = CouponWithoutElementsRefusal(kind, encoder)) return refusal;
    if (auto refusal = SizeRefusal(kind, given, encoder)) return refusal;
    if (auto refusal = CheckDigitRefusal(kind, given, encoder)) return refusal;
    return AddOnRefusal(given, encoder);
}

std::optional<Refusal> UnwrittenArtworkEntry(const BarcodeSettings& given, const ArtisticLayer& layer)
{
    for (std::int64_t i = 0; i < given.Count(); ++i) {
        if (auto reason = layer.EntryNotWritten(given.Key(i), given.Value(i))) {
            return Refusal{Platform::ShortMessageText(given.Key(i)), *reason};
        }
    }
    if (const std::int64_t after = ArtisticLayer::TextObjectEntryAfterLastText(given); after >= 0) {
        return Refusal{Platform::ShortMessageText(given.Key(after)),
                       QStringLiteral("%1 comes after the last \"Text Object Text\" entry: a text object's entries "
                                      "come before its text, which ends it, so this one belongs to no text object")
                           .arg(Platform::QuotedInMessage(given.Value(after)))};
    }
    return std::nullopt;
}

std::optional<Refusal> UnreadableColor(const BarcodeSettings& given)
{
    static const QStringList keys = {QStringLiteral("Foreground"), QStringLiteral("Background"),
                                     QStringLiteral("Border Color"), QStringLiteral("Text Object Color")};
    const auto isHex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    // A CMYK component or opacity as the colour reads it, a number from 0 to 1.
    const auto isFraction = [](const QString& field) {
        const std::optional<double> value = ZephralColor::SettingsFraction(field);
        return value && std::isfinite(*value) && *value >= 0 && *value <= 1;
    };
    for (std::int64_t i = 0; i < given.Count(); ++i) {
        const QString key = given.Key(i);
        if (!keys.contains(key, Qt::CaseInsensitive)) continue;
        const QString text = given.Value(i);
        if (text.startsWith(u'#')) {
            if ((text.size() == 7 || text.size() == 9) && std::all_of(text.begin() + 1, text.end(), isHex)) continue;
        } else {
            const QStringList fields = text.isEmpty() ? QStringList() : text.split(u' ');
            // A blank at either end or two together leave an empty field,
            // which the colour would name in place of the text written.
            const bool blanks = fields.contains(QString());
            if (!blanks && (fields.size() == 1 || fields.size() == 2)) continue;
            if (!blanks && (fields.size() == 4 || fields.size() == 5) &&
                std::all_of(fields.begin(), fields.end(), isFraction)) {
                continue;
            }
        }
        return Refusal{key, QStringLiteral("%1 is not a colour: it takes #RRGGBB or #RRGGBBAA, a grey byte in "
                                           "hexadecimal and an opacity byte after it if any, or four CMYK numbers "
                                           "from 0 to 1 and an opacity after them if any, separated by single spaces")
                                .arg(QuotedAsWritten(text))};
    }
    return std::nullopt;
}

QString ValueTaken(Generators kind)
{
    if (kind != Generators::EAN13PlusGS1128 && kind != Generators::UPCAPlusGS1128) {
        if (const auto rule = ValueRuleOf(kind)) return rule->takes();
    }
    switch (kind) {
    case Generators::Interleaved2of5: return ZephralInterleaved2of5::Takes();
    case Generators::DataBarExpanded:
    case Generators::DataBarExpandedStacked:
        return QStringLiteral("element strings (\"Element Application Identifier\" and \"Element Data Field\")");
    default: return {};
    }
}

std::optional<Refusal> OversizeValue(Generators kind, ZephralBarcodeGenerator& encoder)
{
    if (kind == Generators::QRCode) {
        const auto* qr = dynamic_cast<const ZephralQRCode*>(&encoder);
        if (!qr) return std::nullopt;
        const auto fault = ZephralQRCode::OversizeFault(qr->Value(), qr->ErrorCorrection());
        if (!fault) return std::nullopt;
        return Refusal{QStringLiteral("Value"), *fault};
    }
    if (kind == Generators::DataBarExpanded || kind == Generators::DataBarExpandedStacked) {
        auto* expanded = dynamic_cast<DataBar::ExpandedEncoder*>(&encoder);
        if (!expanded) return std::nullopt;
        if (expanded->ElementStrings.empty()) {
            return Refusal{QStringLiteral("Element Application Identifier"),
                           QStringLiteral("Input is too short: the symbol has no element strings")};
        }
        if (expanded->InputTooShort()) {
            return Refusal{QStringLiteral("Element Data Field"),
                           QStringLiteral("Input is too short: the element strings are fewer than 4 characters")};
        }
        if (expanded->InputTooLong()) {
            return Refusal{QStringLiteral("Element Data Field"),
                           QStringLiteral("Input is too long: the symbol carries at most 74 digits or 41 letters "
                                          "of AIs and data, fewer when they are mixed")};
        }
    }
    return std::nullopt;
}

} // namespace RenderChecks
