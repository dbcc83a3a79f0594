#include "editors/twowidth/BarcodeITF14Win.h"

#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editor/panel/GS1DigitsField.h"
#include "editors/twowidth/BarcodeITF14AdvancedWin.h"
#include "editors/twowidth/TypedValueFiles.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopCheckBox.h"
#include "symbologies/twowidth/ZephralITF14.h"

namespace {

const QString kValueField = QStringLiteral("ValueField");
const QString kBearerBarMenu = QStringLiteral("BearerBarMenu");
const QString kFormatDigitsBox = QStringLiteral("FormatDigitsBox");

// The field's characters, which a batch row is held to as well.
const QString kValueCharset = QStringLiteral("0123456789 ");

// The value from text; the printed text follows the typed spaces unless the
// encoder groups the digits itself. A text the batch refuses as well (more
// than fourteen digits, or fourteen ending in another check digit than their
// own) is no value.
void PutValue(ZephralITF14& code, const QString& text, bool formatDigits)
{
    const bool refused =
        EditorPanel::GS1Digits::Refusal({}, text, ZephralITF14::ValueDigits, kValueCharset).has_value();
    code.SetValue(refused ? QString() : EditorPanel::GS1Digits::Value(text));
    if (!formatDigits) code.SetDisplayValue(refused ? QString() : EditorPanel::GS1Digits::DisplayValue(text));
    code.srValueInput = text;
}

} // namespace

EditorPanel::Description BarcodeITF14Win::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralITF14>(QStringLiteral("ITF-14"), QStringLiteral("BarcodeITF14Win"),
                                    SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                    QStringLiteral("ITF-14 Settings"));
    d.minimumHeight = 296;
    EditorPanel::WithSheet<BarcodeITF14AdvancedWin>(d);
    d.preview = {305, 0, 595, 500};
    d.previewTab = 33;
    d.separator = {20, 117, 265, 4};
    d.valueCaptionPlace = {20, 14, 100, 16};
    // Under the bearer bar row; the factor and bar height groups one point
    // higher than the standard column's.
    StandardSizes(d, FactorFamily::ITF14, 133, 265);
    for (EditorPanel::Place* place :
         {&d.factor.captionPlace, &d.factor.menu, &d.factor.field, &d.factor.unit, &d.barHeight.captionPlace,
          &d.barHeight.menu, &d.barHeight.field, &d.barHeight.unit}) {
        place->top -= 1;
    }

    EditorPanel::Control value =
        GS1DigitsControl<ZephralITF14>(kValueField, {20, 32, 265, 22}, QStringLiteral("ITF14 Value"), 60, true);
    value.keys = {QStringLiteral("Value"), QStringLiteral("Display Value"), QStringLiteral("Value Input")};
    value.apply = Typed<ZephralITF14>([](ZephralITF14& code, const Values& values) {
        PutValue(code, values.Text(kValueField), values.Checked(kFormatDigitsBox));
    });
    // The text as typed where it gives the value, else the value itself.
    value.load = Typed<ZephralITF14>([](ZephralITF14& code) {
        const bool typed = !code.srValueInput.isEmpty() && !code.ValueEntriesFault();
        return QVariant(typed ? code.srValueInput : code.Value());
    });

    // The encoder's bearer bar codes: 0 a frame, 1 top and bottom, 2 none.
    EditorPanel::Control bearer =
        MenuControl(kBearerBarMenu, {20, 84, 140, 20},
                    {QStringLiteral("None"), QStringLiteral("Top and Bottom"), QStringLiteral("Complete")},
                    {QVariant(2), QVariant(1), QVariant(0)}, Control::LastRow);
    Captioned(bearer, QStringLiteral("Bearer Bar"), {20, 66, 150, 16}, -1, -1, -1, QStringLiteral("StaticText1"));
    bearer.keys = {QStringLiteral("Bearer Bar")};
    bearer.rowValues = {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0")};
    bearer.apply = Typed<ZephralITF14>([](ZephralITF14& code, const Values& values) {
        const QVariant tag = values.Tag(kBearerBarMenu);
        if (tag.isValid()) code.BearerBar = tag.toInt();
    });
    bearer.load = Typed<ZephralITF14>([](ZephralITF14& code) { return QVariant(int(code.BearerBar)); });

    EditorPanel::Control format =
        CheckBoxControl(kFormatDigitsBox, {180, 84, 105, 20}, QStringLiteral("Format Digits"));
    format.keys = {QStringLiteral("Format Digits")};
    format.apply = Typed<ZephralITF14>(
        [](ZephralITF14& code, const Values& values) { code.srFormatDigits = values.Checked(kFormatDigitsBox); });
    format.load = Typed<ZephralITF14>([](ZephralITF14& code) { return QVariant(code.srFormatDigits); });
    d.controls = {value, bearer, format};
    d.errorText = GS1Digits::WholeValueError<ZephralITF14>(ZephralITF14::SymbologyName, kValueField,
                                                           ZephralITF14::ValueDigits, kValueCharset);
    // A document that leaves the display value to the value shows its digits
    // formatted, as the encoder reads it: the box is checked.
    d.loadWritten = [written = GS1Digits::WrittenWhole(kValueField, 14, QStringLiteral("Value Input"))](
                        const BarcodeSettings& settings, const Values& values) {
        written(settings, values);
        auto* box = dynamic_cast<Platform::DesktopCheckBox*>(values.Widget(kFormatDigitsBox));
        if (box && settings.HasKey(QStringLiteral("Value")) && !settings.HasKey(QStringLiteral("Display Value")) &&
            !settings.HasKey(QStringLiteral("Format Digits"))) {
            box->SetValue(true);
        }
    };

    d.reset = WithSizeResets({ResetStep::Text(kValueField), ResetStep::FromLast(kBearerBarMenu, 0),
                              ResetStep::Check(kFormatDigitsBox, true)},
                             ResetStep::FromLast(QStringLiteral("FactorMenu"), 1));
    d.openingFocus = kValueField;

    // A row's digits after any leading "(01)"; a row the field refuses as
    // well (other characters than digits and spaces, more than 14 digits,
    // another check digit), or that is not the symbol's value as written
    // (fewer digits), fails.
    TypedValueFiles::Hooks<ZephralITF14>(
        d,
        [](const QString& row, const Values&) {
            GS1Digits::Require(ZephralITF14::SymbologyName, row, ZephralITF14::ValueDigits, kValueCharset);
            BatchRows::RequireValue<ZephralITF14>(ZephralITF14::SymbologyName, GS1Digits::RowDigits(row));
        },
        [](ZephralITF14& code, const QString& row, const Values& values) {
            PutValue(code, GS1Digits::RowDigits(row), values.Checked(kFormatDigitsBox));
        });
    d.batchCheckDigit = [](const QString& row, const Values&) {
        return GS1Digits::RowWithCheck(row, ZephralITF14::ValueDigits, kValueCharset);
    };
    return d;
}
