/*
 * Turns a scan result into an encoder by switching on its symbology, then swaps the colours if the
 * symbol was inverted. A null pointer means that no barcode can be drawn, and it travels unchanged
 * from the helpers through Make to the caller of FromResult. GS1 content goes through
 * ValueToElementStrings, which reports bad text by InvalidArgumentException; the DataBar helper
 * turns that into null, while Code 128 and Data Matrix fall back to the value as read. FromResult
 * catches nothing itself, so an exception from a setter outside the helpers' try blocks reaches
 * its caller.
 */
#include "camera/ScanGenerator.h"

#include "camera/BarcodeScannerResult.h"
#include "engine/ZephralColor.h"
#include "gs1/GS1ElementString.h"
#include "gs1/GS1ElementStringValidator.h"
#include "platform/Errors.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"
#include "symbologies/databar/ZephralDataBarLimited.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"
#include "symbologies/twowidth/ZephralITF14.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include <QRegularExpression>

namespace ScanGenerator {

namespace {

using Symbologies = BarcodeScannerResult::Symbologies;
using Zephral::GS1ElementStringValidator;

// Tests the length only, for the two sizes of EAN/UPC add-on; the characters are not looked at.
bool IsAddOnLength(const QString& text)
{
    return text.size() == 2 || text.size() == 5;
}

template <class Encoder>
std::shared_ptr<BarcodeBase> WithValue(const QString& value)
{
    auto encoder = std::make_shared<Encoder>();
    encoder->SetValue(value);
    return encoder;
}

// An add-on of any other length is left off and the main symbol is still made, unlike
// DataBarExpanded and DataMatrix, which give null for any add-on.
template <class Encoder>
std::shared_ptr<BarcodeBase> WithValueAndAddOn(const BarcodeScannerResult& result)
{
    auto encoder = std::make_shared<Encoder>();
    encoder->SetValue(result.Value());
    if (IsAddOnLength(result.SupplementalValue())) {
        encoder->SetAddOn(result.SupplementalValue());
    }
    return encoder;
}

// DataBar Expanded from the element strings; none when the value is no valid
// element string text or carries an add-on.
std::shared_ptr<BarcodeBase> DataBarExpanded(const BarcodeScannerResult& result)
{
    if (!result.SupplementalValue().isEmpty()) {
        return nullptr;
    }
    try {
        auto encoder = std::make_shared<DataBar::ZephralDataBarExpanded>();
        encoder->ElementStrings = ValueToElementStrings(result.Value());
        return encoder;
    } catch (const Platform::InvalidArgumentException&) {
        return nullptr;
    }
}

std::shared_ptr<BarcodeBase> Code39(const BarcodeScannerResult& result)
{
    auto encoder = std::make_shared<ZephralCode39>();
    // Pairs such as "+A" stand for other characters only in a symbol read as
    // Full ASCII whose pairs the reader left as they are; a standard symbol's
    // "+A" is those two characters.
    if (result.FlagFullASCII() && !result.FullASCIIDecoded()) {
        // Here "+A" becomes "a". If the pairs cannot be decoded, the empty handler lets control go
        // on to the value as read.
        try {
            encoder->SetValue(ZephralCode39::DecodeFullASCII(result.Value()));
            return encoder;
        } catch (const Platform::InvalidArgumentException&) {
        }
    }
    encoder->SetValue(result.Value());
    return encoder;
}

// A Code 128 read with GS1 data is GS1-128: its element strings, not the
// text with its parentheses. When they are not valid element strings, a
// plain Code 128 of the text as read.
std::shared_ptr<BarcodeBase> Code128(const BarcodeScannerResult& result)
{
    if (result.GS1DataCarrier()) {
        // The GS1-128 encoder is local to this block, so a failed attempt leaves nothing behind
        // for the plain Code 128 below.
        try {
            auto encoder = std::make_shared<ZephralGS1128>();
            encoder->SetValue(ValueToElementStrings(result.Value()));
            return encoder;
        } catch (const Platform::InvalidArgumentException&) {
        }
    }
    return WithValue<ZephralCode128>(result.Value());
}

std::shared_ptr<BarcodeBase> DataMatrix(const BarcodeScannerResult& result)
{
    if (!result.SupplementalValue().isEmpty()) {
        return nullptr;
    }
    auto encoder = std::make_shared<ZephralDataMatrix>();
    // The GS1 flag is not consulted: a value that reads as element strings is encoded as such, and
    // any other goes in as plain text. The handler takes every standard exception, so a failure in
    // SetElements also ends in the plain value.
    try {
        encoder->SetElements(ValueToElementStrings(result.Value()));
    } catch (const std::exception&) {
        encoder->SetValue(result.Value());
    }
    return encoder;
}

std::shared_ptr<BarcodeBase> Make(const BarcodeScannerResult& result)
{
    const QString& value = result.Value();
    switch (result.Symbology()) {
    case Symbologies::Codabar: return WithValue<ZephralCodabar>(value);
    case Symbologies::Code128: return Code128(result);
    case Symbologies::Code39: return Code39(result);
    case Symbologies::Code93:
    case Symbologies::Code93i: return WithValue<ZephralCode93>(value);
    case Symbologies::DataMatrix: return DataMatrix(result);
    case Symbologies::EAN13: return WithValueAndAddOn<ZephralEAN13>(result);
    case Symbologies::EAN8: return WithValue<ZephralEAN8>(value);
    case Symbologies::DataBar: {
        // A lone GTIN-14 fits the Omnidirectional form; a value with further element strings, such
        // as a date after the GTIN, does not match and needs Expanded.
        const QString gtin = DataBarGTIN14(value);
        return gtin.isEmpty() ? DataBarExpanded(result) : WithValue<DataBar::ZephralDataBarOmnidirectional>(gtin);
    }
    case Symbologies::DataBarExpanded: return DataBarExpanded(result);
    case Symbologies::DataBarLimited: {
        const QString gtin = DataBarGTIN14(value);
        // DataBar Limited can carry only GTINs whose first digit is 0 or 1. An empty gtin starts
        // with neither, so values that are no lone GTIN go to Expanded too.
        const bool limited = gtin.startsWith(QLatin1Char('0')) || gtin.startsWith(QLatin1Char('1'));
        return limited ? WithValue<DataBar::ZephralDataBarLimited>(gtin) : DataBarExpanded(result);
    }
    case Symbologies::Interleaved2of5: return WithValue<ZephralInterleaved2of5>(value);
    case Symbologies::ITF14: return WithValue<ZephralITF14>(value);
    case Symbologies::PDF417: return WithValue<ZephralPDF417>(value);
    case Symbologies::QRCode: return WithValue<ZephralQRCode>(value);
    case Symbologies::UPCA: return WithValueAndAddOn<ZephralUPCA>(result);
    case Symbologies::UPCE: return WithValue<ZephralUPCE>(value);
    default: return nullptr;
    }
}

// The elements of one reading, or nothing when it has none or one in error.
std::optional<Elements> Reading(const GS1ElementStringValidator::Validators& validators)
{
    if (validators.empty()) {
        return std::nullopt;
    }
    Elements elements;
    for (const auto& validator : validators) {
        // A missing validator throws, which ends ValueToElementStrings at once, whereas an empty
        // list or a validator in error returns nothing and lets the next reading be tried.
        if (!validator) {
            throw Platform::InvalidArgumentException();
        }
        // One bad element discards the whole reading, so a partly filled list never gets out.
        if (validator->HasError()) {
            return std::nullopt;
        }
        elements.push_back(
            std::make_shared<GS1ElementString>(validator->ApplicationIdentifier(), validator->DataField(), QString()));
    }
    return elements;
}

} // namespace

std::shared_ptr<ZephralBarcodeGenerator> FromResult(const BarcodeScannerResult* result)
{
    if (!result) {
        return nullptr;
    }
    std::shared_ptr<BarcodeBase> encoder = Make(*result);
    // The swap comes after Make so that it applies to whichever encoder was chosen; the null test
    // covers symbologies that have none.
    if (encoder && result->Inverted()) {
        encoder->SetColorBack(ZephralColor::BlackColor());
        encoder->SetColorFront(ZephralColor::WhiteColor());
    }
    return encoder;
}

// The anchors demand that the value be the GTIN and nothing else. "0101234567890128" loses its
// leading "01" and gives "01234567890128". That result passed in again comes back whole: taking
// its "01" as a prefix would leave only 12 digits, so the match backs up and skips the optional
// part.
QString DataBarGTIN14(const QString& value)
{
    static const QRegularExpression pattern(QStringLiteral("^(?:\\(01\\)|01)?([0-9]{14})$"));
    const QRegularExpressionMatch match = pattern.match(value);
    return match.hasMatch() ? match.captured(1) : QString();
}

Elements ValueToElementStrings(const QString& value)
{
    if (value.isEmpty()) {
        throw Platform::InvalidArgumentException();
    }
    // The raw reading comes first, and the formatted one is tried only if the raw one returned
    // nothing; an exception from the raw reading ends the search.
    try {
        if (auto raw = Reading(GS1ElementStringValidator::ValidateRawString(value))) {
            return *raw;
        }
        if (auto formatted = Reading(GS1ElementStringValidator::ValidateFormattedString(value))) {
            return *formatted;
        }
    } catch (const Platform::InvalidArgumentException&) {
        throw;
    } catch (const std::exception&) {
        throw Platform::InvalidArgumentException();
    }
    throw Platform::InvalidArgumentException();
}

} // namespace ScanGenerator
