#include "editors/databar/BarcodeDataBarLimitedWin.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editor/panel/WholeValue.h"
#include "editors/databar/DataBarPanel.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/databar/ZephralDataBarLimited.h"

using DataBar::ZephralDataBarLimited;

namespace {

const QString kName = QStringLiteral("DataBar Limited");
const QString kIndicatorMenu = QStringLiteral("IndicatorMenu");
const QString kValueField = QStringLiteral("ValueField");
// In the stored defaults, the indicator a refused GTIN-13 stored under
// indicator 0 was typed under (where its 14 digits would be drawn), to be
// shown again with it.
const QString kTypedIndicator = QStringLiteral("Editor Indicator");

// The 14 digits a refused GTIN-13 typed stands for: under the indicator
// chosen where those are refused too, else under indicator 0, whose check
// digit is the GTIN-13's own (one in ten typed under indicator 1 ends in the
// GTIN-14's own check digit).
QString RefusedGTIN14(const QString& gtin13, const QString& indicator)
{
    const QString written = indicator + gtin13;
    return DigitValues::GS1Fault(written, written.size()) ? written : QStringLiteral("0") + gtin13;
}

// Whether the settings' value is a refused GTIN-13 written under indicator 0.
bool RefusedGTIN13(const BarcodeSettings& settings)
{
    const QString written = EditorPanel::WholeValue::WrittenValue(settings);
    return written.size() == ZephralDataBarLimited::ValueDigits && written.front() == QLatin1Char('0') &&
           StringParsing::IsDigits(written) && ZephralDataBarLimited::ValueFault(written);
}

// The field's text of a GTIN-13's 13 digits ending in another check digit
// than their own: refused as the other GS1 fields refuse one. Fewer digits
// are completed; the symbol's check digit is computed over the indicator and
// the first twelve.
std::optional<QString> TypedRefusal(const EditorPanel::Values& values)
{
    constexpr int gtin13 = ZephralDataBarLimited::ValueDigits - 1;
    return EditorPanel::BatchRows::TakenRefusal(kName,
                                                EditorPanel::GS1Digits::WholeFault(values.Text(kValueField), gtin13),
                                                [] { return DigitValues::CheckedTakes(gtin13); });
}

// The GTIN-13 a symbol's value carries after its indicator: the twelve
// digits and their own check digit; empty without a value.
QString GTIN13Of(const QString& value)
{
    if (value.size() != ZephralDataBarLimited::ValueDigits) return {};
    const QString twelve = value.mid(1, ZephralDataBarLimited::ValueDigits - 2);
    return twelve + DigitValues::GS1Check(twelve);
}

// Whether a row's digits are fewer than a GTIN-13's without its check digit,
// which are completed rather than judged.
bool Completed(const QString& digits)
{
    return !digits.isEmpty() && digits.size() < ZephralDataBarLimited::GTIN13Digits - 1;
}

// A batch row's digits, read after a leading "(01)" as the field reads a
// value: 13 digits (or 12) are the GTIN-13, under the panel's indicator, 14
// the GTIN-14 beginning with 0 or 1, a check digit never replaced
// (ZephralDataBarLimited::FieldFault); fewer are completed
// with zeros under the indicator, as the field completes them typed. A row
// that GS1Digits::RequireRow or the value's rule refuses is refused (an
// InvalidArgumentException).
QString TakenDigits(const QString& row)
{
    const QString digits = EditorPanel::GS1Digits::RequireRow(kName, row, ZephralDataBarLimited::ValueDigits);
    if (!Completed(digits)) {
        EditorPanel::BatchRows::RequireTaken(kName, ZephralDataBarLimited::FieldFault(digits),
                                             &ZephralDataBarLimited::FieldTakes);
    }
    return digits;
}

// The value of a row's digits that TakenDigits takes, under the indicator given.
QString TakenValue(const QString& digits, const QString& indicator)
{
    const QString shown = indicator.isEmpty() ? QStringLiteral("0") : indicator.left(1);
    if (Completed(digits)) return EditorPanel::GS1Digits::Value(shown + digits, ZephralDataBarLimited::ValueDigits);
    if (digits.size() == ZephralDataBarLimited::ValueDigits) return digits;
    return ZephralDataBarLimited::ValueOf(digits, shown.front());
}

} // namespace

EditorPanel::Description BarcodeDataBarLimitedWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DataBarPanel::Describe<ZephralDataBarLimited>(kName, QStringLiteral("BarcodeDataBarLimitedWin"), {33, 50, 10});
    d.valueCaption = QStringLiteral("GTIN-13");
    d.valueCaptionPlace = {97, 14, 100, 16};
    // The captions first, then the value row, the preview and the separator
    // before the size column.
    d.valueCaptionTab = 1;
    d.previewTab = 6;
    d.separatorTab = 7;
    d.resolution.tabIndex = 8;

    EditorPanel::Control indicator =
        MenuControl(kIndicatorMenu, {20, 33, 65, 20}, {QStringLiteral("0"), QStringLiteral("1")});
    Captioned(indicator, QStringLiteral("Indicator"), {20, 14, 65, 16}, 4, 0, 4);
    // The value field writes the indicator with its digits.
    indicator.load = Typed<ZephralDataBarLimited>([](ZephralDataBarLimited& bar) {
        return QVariant(bar.Value().startsWith(QLatin1Char('1')) ? QStringLiteral("1") : QStringLiteral("0"));
    });

    EditorPanel::Control value =
        GS1DigitsControl<ZephralDataBarLimited>(kValueField, {97, 32, 122, 22}, QStringLiteral("GTIN-13 Value"), 13);
    value.tabIndex = 5;
    // The field's GTIN-13 is written as the 14 digits it stands for, a
    // refused one refused as typed (RefusedGTIN14): 13 digits alone are the
    // first 13 of a GTIN-14.
    value.typedEntry = [](const QString& text, const Values& values) {
        if (text.size() != ZephralDataBarLimited::GTIN13Digits || !StringParsing::IsDigits(text)) return text;
        const QString indicator =
            values.RowText(kIndicatorMenu) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        if (!ZephralDataBarLimited::FieldFault(text)) return ZephralDataBarLimited::ValueOf(text, indicator.front());
        return RefusedGTIN14(text, indicator);
    };
    value.apply = Typed<ZephralDataBarLimited>([](ZephralDataBarLimited& bar, const Values& values) {
        const QString typed = values.RowText(kIndicatorMenu) + values.Text(kValueField);
        bar.SetValue(TypedRefusal(values) ? QString() : GS1Digits::Value(typed, ZephralDataBarLimited::ValueDigits));
    });
    value.load =
        Typed<ZephralDataBarLimited>([](ZephralDataBarLimited& bar) { return QVariant(GTIN13Of(bar.Value())); });
    d.controls = {indicator, value};
    // The field's thirteenth digit is the GTIN-13's own check digit, never replaced.
    d.errorText = Typed<ZephralDataBarLimited>([](ZephralDataBarLimited& bar, const Values& values) {
        if (!bar.Value().isEmpty()) return QString();
        return TypedRefusal(values).value_or(QString());
    });
    // A document's 13 digits refused show as written under indicator 0; its
    // 14 digits beginning with 0 or 1 and ending in another check digit than
    // their own show as the indicator and the 13 after it, as written.
    const auto showWritten = WholeValue::ShowWritten(
        kValueField, [](const QString& written, const BarcodeSettings&) -> std::optional<QString> {
            if (!StringParsing::IsDigits(written) || !ZephralDataBarLimited::ValueFault(written)) return std::nullopt;
            if (written.size() == ZephralDataBarLimited::GTIN13Digits) return written;
            if (written.size() != ZephralDataBarLimited::ValueDigits ||
                (written.front() != QLatin1Char('0') && written.front() != QLatin1Char('1'))) {
                return std::nullopt;
            }
            return written.mid(1);
        });
    d.loadWritten = [showWritten](const BarcodeSettings& settings, const Values& values) {
        showWritten(settings, values);
        auto* menu = dynamic_cast<Platform::DesktopPopupMenu*>(values.Widget(kIndicatorMenu));
        if (menu && RefusedGTIN13(settings) &&
            DocumentVerdict::Reading(settings, kTypedIndicator) == QLatin1String("1")) {
            menu->SetSelectedRowIndex(1);
        }
    };
    // A refused GTIN-13 typed under indicator 1 and stored under indicator 0
    // keeps that indicator beside it; nothing else needs it.
    d.storeExtras = [](BarcodeSettings& settings, const Values& values) {
        settings.Remove(kTypedIndicator);
        if (values.RowText(kIndicatorMenu) == QLatin1String("1") && RefusedGTIN13(settings) &&
            EditorPanel::WholeValue::WrittenValue(settings) == QStringLiteral("0") + values.Text(kValueField)) {
            settings.SetValue(kTypedIndicator, QStringLiteral("1"));
        }
    };
    d.editorKeys = {kTypedIndicator};

    // A row is refused where its digits are not taken (TakenDigits); a row
    // put in has met that first, and only its digits are taken again.
    d.batchRefuse = [](const EditorBatch::Entry& entry, const Values&) { TakenDigits(entry.Barcode); };
    d.batchApply = Typed<ZephralDataBarLimited>(
        [](ZephralDataBarLimited& bar, const EditorBatch::Entry& entry, const Values& values) {
            bar.SetValue(TakenValue(GS1Digits::RowDigits(entry.Barcode), values.RowText(kIndicatorMenu)));
        });
    // A GTIN-13 of 12 digits takes its own check digit, as the field reads it.
    d.batchCheckDigit = [](const QString& row, const Values&) -> std::optional<QString> {
        return GS1Digits::RowWithCheck(row, ZephralDataBarLimited::GTIN13Digits);
    };
    return d;
}
