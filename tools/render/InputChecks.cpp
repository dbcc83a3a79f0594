/*
 * Finds the reason a requested barcode cannot be drawn and returns it as a refusal: the settings
 * key at fault and a sentence for the user. UndrawableEntry compares the settings text with the
 * encoder, since some entries show as bad only by what the encoder made of them. OversizeValue
 * measures what the encoder holds against the symbol's capacity, so the settings must have been
 * applied to the encoder before either is called. ValueTaken supplies the wording for the digits
 * or element strings a symbology accepts. An empty optional means that no check objected.
 */
#include "InputChecks.h"

#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "gs1/GS1ElementStringValidator.h"
#include "gs1/ValidatorErrorDescription.h"
#include "symbologies/books/ZephralISSN.h"
#include "symbologies/common/ElementStringSettings.h"
#include "symbologies/databar/ExpandedEncoder.h"
#include "symbologies/eanupc/EANUPCEncoder.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QLocale>

namespace RenderChecks {

namespace {

using Zephral::Generators;
using Validator = Zephral::GS1ElementStringValidator;

// A count as the messages write it: "2,953".
QString Count(std::int64_t n)
{
    // The locale is fixed so that the grouping does not follow the user's: 2953 is written "2,953"
    // everywhere.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(n));
}

// The value of the last entry with the key, as the encoders apply them.
QString LastValue(const BarcodeSettings& settings, const QString& key)
{
    // Stays null when no entry has the key, so callers testing isEmpty() cannot tell a missing
    // entry from an empty one.
    QString value;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        // No early exit: a later duplicate replaces an earlier value, even with an empty one.
        if (settings.Key(i).compare(key, Qt::CaseInsensitive) == 0) value = settings.Value(i);
    }
    return value;
}

// The encoder's number decides; the settings text only supplies the figure as the user typed it.
std::optional<Refusal> ResolutionRefusal(const BarcodeSettings& given, const BarcodeBase& encoder)
{
    if (encoder.DPI() <= MaximumDPI) return std::nullopt;
    QString number = LastValue(given, QStringLiteral("Output DPI")).simplified();
    // Text of 41 characters or more becomes its first 37 and three dots, 40 in all, which keeps
    // the message short.
    if (number.size() > 40) number = number.left(37) + QStringLiteral("...");
    // Both arguments go into one arg() call, which fills the places in a single pass, so a "%2"
    // typed by the user is not expanded.
    return Refusal{
        QStringLiteral("Output DPI"),
        QStringLiteral("%1 is above %2 dpi, the largest resolution the writers draw").arg(number, Count(MaximumDPI))};
}

// The element strings given to the symbologies whose editors validate them,
// read as their encoders read them, each validated as GS1 does.
std::optional<Refusal> ElementStringRefusal(Generators kind, const BarcodeSettings& given)
{
    if (kind != Generators::GS1128 && kind != Generators::DataBarExpanded &&
        kind != Generators::DataBarExpandedStacked && kind != Generators::DataMatrix) {
        return std::nullopt;
    }
    // The reader sees every entry in the order given, and the elements are only asked for once all
    // have been taken.
    SettingsText::ElementStringReader reader;
    for (std::int64_t i = 0; i < given.Count(); ++i) reader.Take(given.Key(i), given.Value(i));
    for (const auto& element : reader.Finish()) {
        const QString& ai = element->ApplicationIdentifier();
        // The validator is given the bracketed form, so AI 01 with its data becomes "(01)"
        // followed by the data.
        const auto outcome = Validator::ValidateElementStringFormatted(
            QLatin1Char('(') + ai + QLatin1Char(')') + element->DataField(), 0);
        if (!outcome->HasError()) continue;
        const auto error = outcome->ValidationError();
        // These three errors concern the identifier itself and point the user to its key; any
        // other error is put down to the data field.
        const bool aiAtFault = error == Validator::ValidationErrors::NoApplicationIdentifier ||
                               error == Validator::ValidationErrors::MissingRightParenthesis ||
                               error == Validator::ValidationErrors::UnrecognizedApplicationIdentifier;
        QString reason = GS1ElementStringMessages::ValidatorErrorDescription(*outcome);
        if (reason.isEmpty()) reason = QStringLiteral("Unknown validation error.");
        // The first element that fails ends the loop, so one refusal is reported even when several
        // are bad. simplified() folds line breaks in the reason into spaces.
        return Refusal{aiAtFault ? QStringLiteral("Element Application Identifier")
                                 : QStringLiteral("Element Data Field"),
                       QStringLiteral("(%1) %2").arg(ai, reason.simplified())};
    }
    return std::nullopt;
}

// An add-on given that the encoder did not keep: it takes 2 or 5 digits.
std::optional<Refusal> AddOnRefusal(const BarcodeSettings& given, BarcodeBase& encoder)
{
    // The key the user wrote and what the encoder kept under it, which differ by encoder type; an
    // encoder of neither type has no add-on to check.
    QString key;
    QString kept;
    if (const auto* addOn = dynamic_cast<const EANUPC::AddOnEncoder*>(&encoder)) {
        key = QStringLiteral("Add-On");
        kept = addOn->AddOn();
    } else if (const auto* issn = dynamic_cast<const ZephralISSN*>(&encoder)) {
        key = QStringLiteral("Issue");
        kept = issn->Issue();
    } else {
        return std::nullopt;
    }
    // Refused only when something was given and nothing was kept: "123" that the encoder dropped
    // is refused, while an absent or empty entry passes.
    if (LastValue(given, key).isEmpty() || !kept.isEmpty()) return std::nullopt;
    return Refusal{key, QStringLiteral("it takes 2 or 5 digits")};
}

// Most bytes of a QR Code (version 40, byte mode) at each level, L to H.
constexpr std::int64_t kQRCodeBytes[] = {2953, 2331, 1663, 1273};
// Runs parallel to kQRCodeBytes: both are indexed by the numeric error correction level, so their
// order must change together.
const char* const kQRCodeLevels[] = {"L", "M", "Q", "H"};

} // namespace

std::optional<Refusal> UndrawableEntry(Generators kind, const BarcodeSettings& given, BarcodeBase& encoder)
{
    // The first refusal wins, so a resolution that is too high is reported before a bad element
    // string, and that before an add-on.
    if (auto refusal = ResolutionRefusal(given, encoder)) return refusal;
    if (auto refusal = ElementStringRefusal(kind, given)) return refusal;
    return AddOnRefusal(given, encoder);
}

// Empty for a kind without wording here, such as QRCode, so a caller must allow for an empty text.
QString ValueTaken(Generators kind)
{
    switch (kind) {
    case Generators::EAN13:
    case Generators::ISBN: return QStringLiteral("12 digits, or 13 with its check digit");
    case Generators::EAN8: return QStringLiteral("7 digits, or 8 with its check digit");
    case Generators::UPCA: return QStringLiteral("11 digits, or 12 with its check digit");
    case Generators::UPCE: return QStringLiteral("6 digits, or 7 or 8 (with its check digit) beginning with 0");
    case Generators::ISMN: return QStringLiteral("8 digits, or 9 with its check digit, after an optional \"M\"");
    case Generators::ISSN: return QStringLiteral("7 digits, or 8 with its check digit");
    case Generators::ITF14:
    case Generators::DataBarOmnidirectional:
    case Generators::DataBarTruncated:
    case Generators::DataBarStacked:
    case Generators::DataBarStackedOmnidirectional: return QStringLiteral("13 digits, or 14 with its check digit");
    case Generators::DataBarLimited:
        return QStringLiteral("13 digits beginning with 0 or 1, or 14 with its check digit");
    case Generators::Interleaved2of5: return QStringLiteral("an even number of digits, 2 to 256");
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
        const auto level = qr ? static_cast<std::int64_t>(qr->ErrorCorrection()) : -1;
        // Also catches an encoder that is not a ZephralQRCode, whose level was set to -1, and
        // keeps the index within the two tables of four.
        if (level < 0 || level > 3) return std::nullopt;
        // The encoder takes the UTF-8 bytes up to the first NUL.
        QByteArray bytes = qr->Value().toUtf8();
        if (const auto nul = bytes.indexOf('\0'); nul >= 0) bytes.truncate(nul);
        // The limit counts bytes, not characters: 1,200 letters "é" are 2,400 bytes, which fit
        // level L (2,953) but not M (2,331). A value of exactly the limit passes.
        const std::int64_t most = kQRCodeBytes[level];
        if (bytes.size() <= most) return std::nullopt;
        return Refusal{QStringLiteral("Value"),
                       QStringLiteral("a QR Code holds at most %1 bytes at level %2; the "
                                      "value has %3")
                           .arg(Count(most), QLatin1String(kQRCodeLevels[level]), Count(bytes.size()))};
    }
    if (kind == Generators::DataBarExpanded || kind == Generators::DataBarExpandedStacked) {
        auto* expanded = dynamic_cast<DataBar::ExpandedEncoder*>(&encoder);
        // Without any element string there is nothing to measure, so that case is not reported as
        // too short.
        if (!expanded || expanded->ElementStrings.empty()) return std::nullopt;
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
    // Reached by every other kind, and by an expanded symbol that is neither too short nor too
    // long.
    return std::nullopt;
}

} // namespace RenderChecks
