#include "editors/code128/BarcodeCode128Win.h"

#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editors/code128/BarcodeCode128AdvancedWin.h"
#include "editors/code128/Code128FamilyPanel.h"
#include "symbologies/code128/ZephralCode128.h"

namespace {

const QString kCodeSetMenu = QStringLiteral("CodeSetMenu");
const QString kValueField = QStringLiteral("ValueField");

// The encoder while a batch row, not the field's text, is its value.
const BarcodeBase* gBatchRowEncoder = nullptr;

// What the code set of the menu's tag takes: the refusal of a value it cannot carry.
QString CodeSetError(std::int64_t set)
{
    return ZephralCode128::CodeSetRefusal(set) + QLatin1Char('.');
}

} // namespace

QString BarcodeCode128Win::FilterValue(const QString& text, const QVariant& codeSet)
{
    return codeSet.isValid() ? ZephralCode128::CodeSetKept(codeSet.toInt(), text) : QString();
}

EditorPanel::Description BarcodeCode128Win::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralCode128>(QStringLiteral("Code 128"), QStringLiteral("BarcodeCode128Win"),
                                      SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                      QStringLiteral("Code 128 Settings"));
    d.minimumWidth = 723;
    d.minimumHeight = 272;
    Code128FamilyPanel::Column<BarcodeCode128AdvancedWin>(d, 249, 290);

    d.valueCaptionPlace = {112, 14, 100, 16};
    EditorPanel::Control value = FieldControl(kValueField, {112, 32, 157, 22}, QStringLiteral("Code 128 Value"));
    value.maxLength = 60;
    value.keys = {QStringLiteral("Value")};
    value.apply = Typed<ZephralCode128>([](ZephralCode128& code, const Values& values) {
        code.SetValue(FilterValue(values.Text(kValueField), values.Tag(kCodeSetMenu)));
    });
    value.load = Typed<ZephralCode128>([](ZephralCode128& code) { return QVariant(code.Value()); });

    // Written before the value, which the encoder filters by the code set it holds.
    EditorPanel::Control codeSet =
        MenuControl(kCodeSetMenu, {20, 33, 80, 20},
                    {QStringLiteral("Auto"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                    {QVariant(0), QVariant(1), QVariant(2), QVariant(3)});
    // Last in the keyboard order, though first on screen.
    Captioned(codeSet, QStringLiteral("Code Set"), {20, 14, 80, 16}, 4, 31, 32);
    codeSet.applyOrder = -1;
    codeSet.keys = {QStringLiteral("Code Set")};
    codeSet.rowValues = {QStringLiteral("Auto"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    codeSet.fallbackRow = 0;
    codeSet.apply = Typed<ZephralCode128>(
        [](ZephralCode128& code, const Values& values) { code.SetCodeSet(values.Tag(kCodeSetMenu).toInt()); });
    codeSet.load = Typed<ZephralCode128>([](ZephralCode128& code) { return QVariant(int(code.CodeSet())); });
    d.controls = {value, codeSet};

    d.reset = WithSizeResets({ResetStep::Row(kCodeSetMenu, 0), ResetStep::Text(kValueField)}, FactorRow(0));
    d.openingFocus = kValueField;

    // A typed value the chosen code set cannot carry whole is not drawn in
    // part: the preview names what the set takes and every output is refused,
    // so what is drawn, saved and opened again is the value the field shows.
    d.errorText = [](BarcodeBase& encoder, const Values& values) -> QString {
        if (&encoder == gBatchRowEncoder) return {};
        const QVariant codeSet = values.Tag(kCodeSetMenu);
        if (!codeSet.isValid()) return {};
        const std::int64_t set = codeSet.toInt();
        if (ZephralCode128::CodeSetCarries(set, values.Text(kValueField))) return {};
        return CodeSetError(set);
    };

    // The encoder keeps what its code set carries; a value it refuses is
    // stored as typed, to come back refused as typed.
    d.storeExtras = [](BarcodeSettings& settings, const Values& values) {
        const QVariant codeSet = values.Tag(kCodeSetMenu);
        const QString typed = values.Text(kValueField);
        if (codeSet.isValid() && !ZephralCode128::CodeSetCarries(codeSet.toInt(), typed)) {
            settings.SetValue(QStringLiteral("Value"), typed);
        }
    };

    d.suggestedFileName = Typed<ZephralCode128>([](ZephralCode128& code) { return code.Value(); });
    d.batchKeep = Typed<ZephralCode128>([](ZephralCode128& code) { return QStringList{code.Value()}; });
    d.batchApply =
        Typed<ZephralCode128>([](ZephralCode128& code, const EditorBatch::Entry& entry, const Values& values) {
            // A row the chosen code set cannot carry whole fails, as the typed
            // value is refused; one it carries is the value as it stands.
            const QVariant codeSet = values.Tag(kCodeSetMenu);
            if (codeSet.isValid()) {
                BatchRows::Require(ZephralCode128::CodeSetCarries(codeSet.toInt(), entry.Barcode),
                                   [&] { return CodeSetError(codeSet.toInt()); });
            }
            gBatchRowEncoder = &code;
            code.SetValue(codeSet.isValid() ? entry.Barcode : QString());
        });
    d.batchRestore = Typed<ZephralCode128>([](ZephralCode128& code, const QStringList& kept) {
        gBatchRowEncoder = nullptr;
        code.SetValue(kept.value(0));
    });
    return d;
}
