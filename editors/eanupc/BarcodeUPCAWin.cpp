#include "editors/eanupc/BarcodeUPCAWin.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editor/panel/WholeValue.h"
#include "editors/eanupc/BarcodeUPCAAdvancedWin.h"
#include "editors/eanupc/EANUPCPanel.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "platform/MessageText.h"
#include "symbologies/eanupc/ZephralUPCA.h"

namespace {

// The value field's characters, which a batch row is held to as well.
const QString kValueCharset = QStringLiteral("0123456789-");

} // namespace

QString BarcodeUPCAWin::FilterValue(const QString& text)
{
    const QString digits = StringParsing::ZeroPadRight(StringParsing::FilterDigits(text), 11);
    return digits + QString::number(ValueCalculations::GS1CheckDigit(digits));
}

QString BarcodeUPCAWin::FilterDisplayValue(const QString& text)
{
    QString shown;
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            if (digits.size() == 11) break;
            shown += c;
            digits += c;
        } else if (c == u'-' && !shown.isEmpty() && !shown.endsWith(u'-')) {
            shown += c;
        }
    }
    return EANUPCPanel::CompletedDisplayValue(shown, digits, 11);
}

EditorPanel::Description BarcodeUPCAWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralUPCA>(QStringLiteral("UPC-A"), QStringLiteral("BarcodeUPCAWin"),
                                   SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                   QStringLiteral("UPC-A Settings"));
    EditorPanel::WithSheet<BarcodeUPCAAdvancedWin>(d);
    EANUPCPanel::Column(d);
    // Neither mark: the NDC and BIPAD editors open the documents marked so.
    d.editorEntries = {{QStringLiteral("BIPAD"), QStringLiteral("No")}, {QStringLiteral("NDC"), QStringLiteral("No")}};

    EditorPanel::Control value =
        FieldControl(QStringLiteral("ValueField"), {20, 32, 120, 22}, QStringLiteral("UPC-A Value"));
    value.charset = kValueCharset;
    // Room for the hyphens of the text under the bars; the digits are the symbol's.
    value.maxLength = 20;
    value.keys = {QStringLiteral("Value"), QStringLiteral("Display Value")};
    value.keptCharacters = [](const QString& text, const Values&) -> std::optional<QString> {
        const qsizetype digits = StringParsing::FilterDigits(text).size();
        if (digits <= ZephralUPCA::ValueDigits) return std::nullopt;
        return QStringLiteral("%1 holds %2 digits: UPC-A takes %3.")
            .arg(Platform::QuotedInMessage(text))
            .arg(digits)
            .arg(ZephralUPCA::Takes());
    };
    // The value first: storing it empties the display value. Twelve digits
    // ending in another check digit than their own are no value.
    value.apply = Typed<ZephralUPCA>([](ZephralUPCA& upc, const Values& values) {
        const QString text = values.Text(QStringLiteral("ValueField"));
        const bool refused = EANUPCPanel::WholeValueFault<ZephralUPCA>(StringParsing::FilterDigits(text)).has_value();
        upc.SetValue(refused ? QString() : FilterValue(text));
        upc.SetDisplayValue(refused ? QString() : FilterDisplayValue(text));
    });
    d.errorText = Typed<ZephralUPCA>([](ZephralUPCA& upc, const Values& values) {
        return WholeValue::ErrorText(ZephralUPCA::SymbologyName, ZephralUPCA::Takes(), !upc.Value().isEmpty(),
                                     EANUPCPanel::WholeValueFault<ZephralUPCA>(
                                         StringParsing::FilterDigits(values.Text(QStringLiteral("ValueField")))));
    });
    value.load = Typed<ZephralUPCA>(
        [](ZephralUPCA& upc) { return QVariant(upc.DisplayValue().isEmpty() ? upc.Value() : upc.DisplayValue()); });
    // A document's twelve digits ending in another check digit than their own
    // show as written where no display value is written beside them.
    d.loadWritten = WholeValue::ShowWritten(
        QStringLiteral("ValueField"),
        [](const QString& written, const BarcodeSettings& settings) -> std::optional<QString> {
            if (!DocumentVerdict::Reading(settings, QStringLiteral("Display Value")).isEmpty()) return std::nullopt;
            if (!StringParsing::IsDigits(written) || !EANUPCPanel::WholeValueFault<ZephralUPCA>(written))
                return std::nullopt;
            return written;
        });
    // A refused value typed with hyphens is stored as the symbol's digits
    // and, as typed, the text under its bars: it comes back refused for the
    // same digits, in the same words, and shown as typed.
    d.storeExtras = [](BarcodeSettings& settings, const Values& values) {
        const QString text = values.Text(QStringLiteral("ValueField"));
        const QString digits = StringParsing::FilterDigits(text);
        if (digits == text || ZephralUPCA::DisplayValueKept(text) != text ||
            !EANUPCPanel::WholeValueFault<ZephralUPCA>(digits) ||
            DocumentVerdict::Reading(settings, QStringLiteral("Value")) != text) {
            return;
        }
        settings.SetValue(QStringLiteral("Value"), digits);
        settings.SetValue(QStringLiteral("Display Value"), text);
    };
    d.controls = {value, EANUPCPanel::AddOnControl<ZephralUPCA>()};
    d.reset = EANUPCPanel::ResetSteps({QStringLiteral("ValueField"), QStringLiteral("AddOnField")});

    d.suggestedFileName = Typed<ZephralUPCA>([](ZephralUPCA& upc) { return upc.Value() + upc.AddOn(); });
    d.batchKeep = Typed<ZephralUPCA>([](ZephralUPCA& upc) {
        return QStringList{upc.Value(), upc.AddOn(), upc.DisplayValue()};
    });
    // A row of the field's characters, whose digits are read as the field
    // reads them typed: completed where they are fewer, refused where the
    // field refuses them typed whole.
    d.batchRefuse = [](const EditorBatch::Entry& entry, const Values&) {
        BatchRows::RequireDigits(ZephralUPCA::SymbologyName, entry.Barcode, ZephralUPCA::ValueDigits, kValueCharset);
        const QString digits = StringParsing::FilterDigits(entry.Barcode);
        if (digits.isEmpty()) BatchRows::RequireValue<ZephralUPCA>(ZephralUPCA::SymbologyName, digits);
        BatchRows::RequireTaken(ZephralUPCA::SymbologyName, EANUPCPanel::WholeValueFault<ZephralUPCA>(digits),
                                &ZephralUPCA::Takes);
        BatchRows::RequireAddOn(entry.AddOn);
    };
    d.batchApply = Typed<ZephralUPCA>([](ZephralUPCA& upc, const EditorBatch::Entry& entry, const Values&) {
        upc.SetValue(FilterValue(entry.Barcode));
        upc.SetAddOn(entry.AddOn);
        upc.SetDisplayValue(FilterDisplayValue(entry.Barcode));
    });
    // The display value last: storing the value empties it.
    d.batchRestore = Typed<ZephralUPCA>([](ZephralUPCA& upc, const QStringList& kept) {
        upc.SetValue(kept.value(0));
        upc.SetAddOn(kept.value(1));
        upc.SetDisplayValue(kept.value(2));
    });
    d.batchTakesAddOn = true;
    d.batchCheckDigit = [](const QString& row, const Values&) {
        return BatchRows::GS1RowWithCheck(row, ZephralUPCA::ValueDigits, kValueCharset);
    };
    return d;
}
