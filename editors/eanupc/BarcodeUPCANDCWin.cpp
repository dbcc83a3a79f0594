#include "editors/eanupc/BarcodeUPCANDCWin.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editor/panel/WholeValue.h"
#include "editors/eanupc/BarcodeUPCANDCAdvancedWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"
#include "editors/eanupc/EANUPCPanel.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "symbologies/eanupc/ZephralUPCA.h"

namespace {

constexpr qsizetype NDCDigits = 10;

// The value field's characters, which a batch row is held to as well.
const QString kValueCharset = QStringLiteral("0123456789 -");

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsSeparator(QChar c)
{
    return c == u' ' || c == u'-';
}

// The fault of a text of the symbol's digits, by the NDC rule: 11 digits or
// more are its value as written, whose number system 3 the field never puts
// in place of another digit, as the batch rows and the render tool read it.
std::optional<QString> WholeDigitsFault(const QString& digits)
{
    return EditorPanel::WholeValue::WholeFaultOf(digits, ZephralUPCA::ValueDigits - 1, &ZephralUPCA::NDCValueFault);
}

std::optional<QString> WholeFault(const QString& text)
{
    return WholeDigitsFault(StringParsing::FilterDigits(text));
}

} // namespace

QString BarcodeUPCANDCWin::FilterValue(const QString& text)
{
    QString digits = StringParsing::FilterDigits(text);
    if (digits.size() == NDCDigits) {
        digits.prepend(u'3');
    } else if (digits.isEmpty()) {
        digits = QStringLiteral("3");
    } else {
        digits[0] = u'3';
    }
    digits = StringParsing::ZeroPadRight(digits, 11);
    return digits + QString::number(ValueCalculations::GS1CheckDigit(digits));
}

QString BarcodeUPCANDCWin::FilterDisplayValue(const QString& text)
{
    const bool ndc = StringParsing::CountDigits(text) == NDCDigits;
    QString shown;
    QString digits;
    const auto take = [&](QChar c) {
        shown += c;
        digits += c;
    };
    if (ndc) take(u'3');
    for (const QChar c : text) {
        if (IsDigit(c)) {
            if (digits.size() == 11) break;
            take(digits.isEmpty() ? QChar(u'3') : c);
        } else if (IsSeparator(c) && !shown.isEmpty()) {
            shown += c;
        }
    }
    if (digits.isEmpty()) take(u'3');
    return EANUPCPanel::CompletedDisplayValue(shown, digits, 11);
}

QString BarcodeUPCANDCWin::LoadedFieldText(const QString& value, const QString& displayValue)
{
    const QString shown = displayValue.isEmpty() ? value : displayValue;
    if (shown.size() < 3 || !shown.startsWith(u'3')) return shown;
    const auto gives = [&](const QString& typed) {
        return FilterValue(typed) == value && FilterDisplayValue(typed) == shown;
    };
    // The drug code behind the "3" the field added, else the text with its own "3".
    const QString code = shown.mid(1).chopped(1);
    if (IsDigit(code.front()) && StringParsing::CountDigits(code) == NDCDigits && gives(code)) return code;
    const QString typed = shown.chopped(1);
    return gives(typed) ? typed : shown;
}

EditorPanel::Description BarcodeUPCANDCWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d = BarcodeUPCAWin::MakeDescription();
    d.catalogueName = QStringLiteral("UPC-A National Drug Code");
    d.windowClass = QStringLiteral("BarcodeUPCANDCWin");
    d.preferenceKey = QStringLiteral("UPC-A NDC Settings");
    d.width = 690;
    d.height = 248;
    d.preview = {252, 0, 438, 248};
    // Its symbol marked NDC from the start: whose document it is.
    d.newEncoder = [] {
        auto upc = std::make_shared<ZephralUPCA>();
        upc->NDC = true;
        return upc;
    };
    d.editorEntries = {{QStringLiteral("BIPAD"), QStringLiteral("No")}, {QStringLiteral("NDC"), QStringLiteral("Yes")}};
    EditorPanel::WithSheet<BarcodeUPCANDCAdvancedWin>(d);
    // Its printed text holds the number system 3 the field puts before a drug code.
    d.storeExtras = nullptr;

    // The field loads the code as it was typed, its separators included.
    EditorPanel::Control& value = *d.Find(QStringLiteral("ValueField"));
    value.load =
        Typed<ZephralUPCA>([](ZephralUPCA& upc) { return QVariant(LoadedFieldText(upc.Value(), upc.DisplayValue())); });
    value.hint = QStringLiteral("UPC-A NDC Value");
    value.charset = kValueCharset;
    value.maxLength = 0;
    // Every apply marks the symbol NDC, a fresh encoder after a load or Reset
    // too. Twelve digits are the symbol's value only with its number system
    // 3 and their own check digit.
    value.apply = Typed<ZephralUPCA>([](ZephralUPCA& upc, const Values& values) {
        const QString text = values.Text(QStringLiteral("ValueField"));
        const bool refused = WholeFault(text).has_value();
        upc.NDC = true;
        upc.SetValue(refused ? QString() : FilterValue(text));
        upc.SetDisplayValue(refused ? QString() : FilterDisplayValue(text));
    });
    d.errorText = Typed<ZephralUPCA>([](ZephralUPCA& upc, const Values& values) {
        return WholeValue::ErrorText(QStringLiteral("UPC-A NDC"), ZephralUPCA::NDCTakes(), !upc.Value().isEmpty(),
                                     WholeFault(values.Text(QStringLiteral("ValueField"))));
    });

    d.loadWritten =
        WholeValue::ShowWritten(QStringLiteral("ValueField"),
                                [](const QString& written, const BarcodeSettings& settings) -> std::optional<QString> {
                                    if (!DocumentVerdict::Reading(settings, QStringLiteral("Display Value")).isEmpty())
                                        return std::nullopt;
                                    if (!StringParsing::IsDigits(written) || !WholeFault(written)) return std::nullopt;
                                    return written;
                                });

    d.batchRefuse = [](const EditorBatch::Entry& entry, const Values&) {
        BatchRows::RequireDigits(QStringLiteral("UPC-A NDC"), entry.Barcode, ZephralUPCA::ValueDigits, kValueCharset);
        // Read as the field reads it typed: a drug code, fewer digits
        // completed, or the symbol's value as written, its number system 3
        // never put in place of another digit.
        const QString digits = StringParsing::FilterDigits(entry.Barcode);
        if (digits.isEmpty()) {
            BatchRows::RequireTaken(QStringLiteral("UPC-A NDC"), ZephralUPCA::NDCValueFault(digits),
                                    &ZephralUPCA::NDCTakes);
        }
        BatchRows::RequireTaken(QStringLiteral("UPC-A NDC"), WholeDigitsFault(digits), &ZephralUPCA::NDCTakes);
        BatchRows::RequireAddOn(entry.AddOn);
    };
    d.batchApply = Typed<ZephralUPCA>([](ZephralUPCA& upc, const EditorBatch::Entry& entry, const Values&) {
        upc.NDC = true;
        upc.SetValue(FilterValue(entry.Barcode));
        upc.SetAddOn(entry.AddOn);
        upc.SetDisplayValue(FilterDisplayValue(entry.Barcode));
    });
    // The drug code or the symbol's digits with the separators the rows take.
    d.batchCheckDigit = [](const QString& row, const Values&) -> std::optional<QString> {
        if (!DigitValues::Carries(row, ZephralUPCA::ValueDigits, kValueCharset)) return std::nullopt;
        const QString digits = StringParsing::FilterDigits(row);
        return BatchRows::CheckedAsWritten(row, digits, ZephralUPCA::NDCWithCheckDigit(digits));
    };
    return d;
}
