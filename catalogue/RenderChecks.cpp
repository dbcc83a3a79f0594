#include "catalogue/RenderChecks.h"

#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/ZephralColor.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/common/ElementStringSettings.h"
#include "symbologies/common/WrittenEntries.h"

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
        if (auto fault = encoder.HeldEntryFault(key, given.Value(i)))
            return Refusal{Platform::ShortMessageText(key), fault->reason, fault->names};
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

// A value its encoder keeps but would draw as another number, its check
// digit replaced by the one its digits give: refused with the digit it
// should be. A value the encoder does not keep is named with what it takes
// where nothing is drawn.
std::optional<Refusal> WrittenValueRefusal(const BarcodeSettings& given, BarcodeBase& encoder)
{
    const auto rule = encoder.WrittenValueRule();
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
std::optional<Refusal> CheckDigitRefusal(const BarcodeSettings& given, BarcodeBase& encoder)
{
    if (auto refusal = WrittenValueRefusal(given, encoder)) return refusal;
    if (auto fault = encoder.ValueEntriesFault()) {
        // An element the encoder names by its place among those it read: its entry in the settings given.
        std::int64_t index = fault->index;
        if (fault->element >= 0) {
            const std::vector<std::int64_t> element =
                SettingsText::ElementEntriesWith(given, SettingsText::ReadElementEntry(given, fault->element));
            for (const std::int64_t e : element) {
                if (SettingsText::SameKey(given.Key(e), fault->key)) index = e;
            }
            if (index < 0 && !element.empty()) index = element.front();
        }
        return Refusal{fault->key, fault->reason, fault->names, index, fault->firstIdentifier};
    }
    return std::nullopt;
}

// An add-on (an ISSN's issue) that is not the 2 or 5 digits the encoder
// carries as written, by the add-on's own rule.
std::optional<Refusal> AddOnRefusal(const BarcodeSettings& given, const BarcodeBase& encoder)
{
    const QString key = encoder.AddOnKey();
    if (key.isEmpty() || !DigitValues::AddOnFault(LastValue(given, key))) return std::nullopt;
    return Refusal{key, QStringLiteral("it takes %1").arg(DigitValues::AddOnTakes())};
}

} // namespace

std::optional<Refusal> UndrawableEntry(Generators kind, const BarcodeSettings& given, BarcodeBase& encoder)
{
    if (auto refusal = ResolutionRefusal(given, encoder)) return refusal;
    if (auto refusal = HeldAfterAllRefusal(kind, given)) return refusal;
    if (auto refusal = HeldEntryRefusal(given, encoder)) return refusal;
    if (auto refusal = WidthAdjustmentRefusal(given, encoder)) return refusal;
    if (auto fault = encoder.WrittenEntriesFault(given))
        return Refusal{fault->key, fault->reason, fault->names, fault->index};
    if (auto refusal = CheckDigitRefusal(given, encoder)) return refusal;
    return AddOnRefusal(given, encoder);
}

std::vector<Refusal> UnwrittenArtworkEntries(const BarcodeSettings& given, const ArtisticLayer& layer)
{
    std::vector<Refusal> refused;
    for (std::int64_t i = 0; i < given.Count(); ++i) {
        if (auto reason = layer.EntryNotWritten(given.Key(i), given.Value(i))) {
            refused.push_back(Refusal{Platform::ShortMessageText(given.Key(i)), *reason, {}, i});
        }
    }
    if (!refused.empty()) return refused;
    if (const std::int64_t after = ArtisticLayer::TextObjectEntryAfterLastText(given); after >= 0) {
        refused.push_back(
            Refusal{Platform::ShortMessageText(given.Key(after)),
                    QStringLiteral("%1 comes after the last \"Text Object Text\" entry: a text object's entries "
                                   "come before its text, which ends it, so this one belongs to no text object")
                        .arg(Platform::QuotedInMessage(given.Value(after))),
                    {QStringLiteral("Text Object Text")},
                    after});
    }
    return refused;
}

std::optional<Refusal> UnwrittenArtworkEntry(const BarcodeSettings& given, const ArtisticLayer& layer)
{
    auto refused = UnwrittenArtworkEntries(given, layer);
    if (refused.empty()) return std::nullopt;
    return std::move(refused.front());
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
                                .arg(WrittenEntries::QuotedAsWritten(text))};
    }
    return std::nullopt;
}

} // namespace RenderChecks
