/*
 * Turns the typed text of the value field into the encoder's value, its printed text and the kept
 * input, and describes the panel that does so. The field's apply step and the batch generator both
 * go through FilterValue and FilterDisplayValue, so a batch row is completed by the same rules as
 * typed text. LoadedFieldText is the way back, from a loaded encoder to the field.
 */
#include "editors/twowidth/BarcodeInterleaved2of5Win.h"

#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editors/code128/Code128FamilyPanel.h"
#include "editors/twowidth/BarcodeInterleaved2of5AdvancedWin.h"
#include "editors/twowidth/TypedValueFiles.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "platform/MessageText.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/common/LinearLimits.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

namespace {

const QString kValueField = QStringLiteral("ValueField");
const QString kCheckDigitBox = QStringLiteral("CheckDigitBox");
// The value field's characters, which a batch row is held to as well.
const QString kValueCharset = QStringLiteral("0123456789 ");

} // namespace

QString BarcodeInterleaved2of5Win::FilterValue(const QString& text, bool checkDigit)
{
    return ZephralInterleaved2of5::ValueOf(text, checkDigit);
}

QString BarcodeInterleaved2of5Win::FilterDisplayValue(const QString& text, bool checkDigit)
{
    // Spaces are copied but not counted, since the parity that decides the leading zero is that of
    // the digits. Without a check digit "12 3" has three digits and prints as "012 3".
    QString shown;
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            shown += c;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            shown += c;
            ++digits;
        }
    }
    if (checkDigit) {
        // The check digit is the last character of the full value, so the two texts cannot
        // disagree on it. "12 3" has the value 1236 and prints as "12 36", four digits and no zero
        // in front.
        shown += FilterValue(text, true).right(1);
        ++digits;
    }
    if (digits % 2 != 0) shown.prepend(QLatin1Char('0'));
    return shown;
}

QString BarcodeInterleaved2of5Win::LoadedFieldText(const ZephralInterleaved2of5& encoder)
{
    if (!encoder.srValueInput.isEmpty()) return encoder.srValueInput;
    if (encoder.srCheckDigit) {
        // An empty field gives its check digit alone: it loads empty again.
        if (encoder.Value() == FilterValue(QString(), true)) return {};
        // A value saved with its own check digit and without the typed text:
        // the field takes the digits before it, so that applying them adds it
        // once. Any other stands whole (the encoder's HeldValueFault refuses it).
        const QString before = encoder.Value().chopped(std::min<qsizetype>(1, encoder.Value().size()));
        if (!encoder.Value().isEmpty() && FilterValue(before, true) == encoder.Value()) return before;
    }
    return encoder.Value();
}

EditorPanel::Description BarcodeInterleaved2of5Win::MakeDescription()
{
    using namespace EditorPanel;
    using I2of5 = ZephralInterleaved2of5;
    EditorPanel::Description d =
        DescriptionOf<I2of5>(QStringLiteral("Interleaved 2 of 5"), QStringLiteral("BarcodeInterleaved2of5Win"),
                             SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                             QStringLiteral("Interleaved 2 of 5 Settings"));
    d.minimumHeight = 248;
    EditorPanel::WithSheet<BarcodeInterleaved2of5AdvancedWin>(d);
    d.preview = {305, 0, 595, 500};
    d.separator = {20, 66, 265, 4};
    d.valueCaptionPlace = {20, 14, 100, 16};
    StandardSizes(d, FactorFamily::Linear, 82, 265);

    EditorPanel::Control value =
        FieldControl(kValueField, {20, 32, 163, 22}, QStringLiteral("Interleaved 2 of 5 Value"));
    value.charset = kValueCharset;
    value.maxLength = 60;
    value.keys = {QStringLiteral("Value"), QStringLiteral("Display Value"), QStringLiteral("Value Input")};
    // The box is read from the panel's values and not from the encoder, so the result does not
    // depend on which control is applied first. SetValue goes before SetDisplayValue because it
    // rewrites the printed text.
    value.apply = Typed<I2of5>([](I2of5& code, const Values& values) {
        const QString text = values.Text(kValueField);
        const bool check = values.Checked(kCheckDigitBox);
        code.SetValue(FilterValue(text, check));
        code.SetDisplayValue(FilterDisplayValue(text, check));
        code.srValueInput = text;
    });
    value.load = Typed<I2of5>([](I2of5& code) { return QVariant(LoadedFieldText(code)); });

    EditorPanel::Control check = CheckBoxControl(kCheckDigitBox, {195, 35, 90, 16}, QStringLiteral("Check Digit"));
    check.keys = {QStringLiteral("Check Digit")};
    check.apply =
        Typed<I2of5>([](I2of5& code, const Values& values) { code.srCheckDigit = values.Checked(kCheckDigitBox); });
    check.load = Typed<I2of5>([](I2of5& code) { return QVariant(code.srCheckDigit); });
    d.controls = {value, check};

    d.reset = WithSizeResets({ResetStep::Text(kValueField), ResetStep::Check(kCheckDigitBox, false)}, FactorRow(0));
    d.openingFocus = kValueField;

    // A row's digits, with the box's check digit; a row of other characters
    // than digits and spaces, or of more digits than the symbol holds, fails.
    TypedValueFiles::Hooks<I2of5>(
        d,
        [](const QString& row, const Values& values) {
            const bool check = values.Checked(kCheckDigitBox);
            // A ticked box takes one character of the limit for the check digit that the row
            // itself does not hold.
            BatchRows::RequireDigits(I2of5::SymbologyName, row, LinearLimits::ValueCharacters - (check ? 1 : 0),
                                     kValueCharset);
        },
        [](I2of5& code, const QString& row, const Values& values) {
            const bool check = values.Checked(kCheckDigitBox);
            // Spaces pass the check above but are dropped here, unlike in the typed field: the row
            // "12 3" without a check digit prints as "0123".
            const QString digits = StringParsing::FilterDigits(row);
            code.SetValue(FilterValue(digits, check));
            code.SetDisplayValue(FilterDisplayValue(digits, check));
            code.srValueInput = digits;
        });
    return d;
}
