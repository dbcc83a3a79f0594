#pragma once
// What the EAN/UPC editors' panels share: the left column beside the
// preview, the add-on field, the Reset steps, and the value, file name and
// batch rows of an editor whose value is its field's text completed.

#include "editor/panel/AddOnCompletion.h"
#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorPanelDescription.h"
#include "editor/panel/WholeValue.h"
#include "engine/StringParsing.h"

#include <QStringList>

namespace EANUPCPanel {

using Completion = QString (*)(const QString& text);

// The value row, the separator and the EAN/UPC size groups in a column width
// points wide at the left, the preview taking the rest of the window.
void Column(EditorPanel::Description& d, int width = 212);

// Reset: the fields named emptied, then 600 dpi, the 100% factor and an
// automatic bar height.
std::vector<EditorPanel::ResetStep> ResetSteps(const QStringList& fields);

// A printed value: shown, the digits typed with their separators, then the
// zeros that complete digits to length and the check digit of the whole.
QString CompletedDisplayValue(const QString& shown, const QString& digits, int length);

// The add-on field right of a 13-digit value field.
template <class Encoder>
EditorPanel::Control AddOnControl()
{
    using namespace EditorPanel;
    Control addOn = FieldControl(QStringLiteral("AddOnField"), {152, 32, 80, 22}, QStringLiteral("Add-On"),
                                 QString(Encoder::AddOnDigits, QLatin1Char('#')));
    addOn.keys = {QStringLiteral("Add-On")};
    addOn.apply = Typed<Encoder>([](Encoder& encoder, const Values& values) {
        encoder.SetAddOn(CompletedAddOn(values.Text(QStringLiteral("AddOnField"))));
    });
    addOn.load = Typed<Encoder>([](Encoder& encoder) { return QVariant(encoder.AddOn()); });
    return addOn;
}

// The field ValueField whose text, completed, is the encoder's value; it loads the value.
template <class Encoder>
EditorPanel::Control CompletedValueControl(EditorPanel::Control field, Completion complete)
{
    using namespace EditorPanel;
    field.keys = {QStringLiteral("Value")};
    field.apply = Typed<Encoder>([complete](Encoder& encoder, const Values& values) {
        encoder.SetValue(complete(values.Text(QStringLiteral("ValueField"))));
    });
    field.load = Typed<Encoder>([](Encoder& encoder) { return QVariant(encoder.Value()); });
    return field;
}

// The fault of a field's text typed whole, all the symbol's digits, by the
// encoder's ValueFault (another check digit than its own); and the preview's
// refusal of it (WholeValue::ErrorText), the field's completion giving the
// encoder no value for such a text.
template <class Encoder>
std::optional<QString> WholeValueFault(QStringView text)
{
    return EditorPanel::WholeValue::WholeFaultOf(text, Encoder::ValueDigits, &Encoder::ValueFault);
}
template <class Encoder>
auto WholeValueError()
{
    return EditorPanel::Typed<Encoder>([](Encoder& encoder, const EditorPanel::Values& values) {
        return EditorPanel::WholeValue::ErrorText(Encoder::SymbologyName, Encoder::Takes(), !encoder.Value().isEmpty(),
                                                  WholeValueFault<Encoder>(values.Text(QStringLiteral("ValueField"))));
    });
}

// Shows a document's whole value, all the symbol's digits, that WholeValueFault
// refuses as written (WholeValue::ShowWritten).
template <class Encoder>
auto WrittenWholeValue()
{
    return EditorPanel::WholeValue::ShowWritten(
        QStringLiteral("ValueField"), [](const QString& written, const BarcodeSettings&) -> std::optional<QString> {
            if (!StringParsing::IsDigits(written) || !WholeValueFault<Encoder>(written)) return std::nullopt;
            return written;
        });
}

template <class Encoder>
concept WithAddOn = requires(Encoder& encoder)
{
    encoder.AddOn();
    encoder.SetAddOn(QString());
};

// The file name (the value, then any add-on) and the batch rows of an editor
// whose value is its field's text completed: a row's value is its barcode's
// digits read as the field reads them typed, refused (whole, the field's
// fault of a text typed whole) where the field refuses them and completed
// (complete) where the field completes them (the encoder's TypedFault and
// TypedValue, which the field reads too; a row put in has met whole first,
// so complete, the encoder's TakenValue, does not judge it again), and an
// encoder with an add-on takes
// the row's add-on as written. A row of other characters than digits, of more
// digits than the symbol has, that whole refuses, or whose add-on is not 2 or
// 5 digits (BatchRows::RequireAddOn), fails.
template <class Encoder>
void CompletedValueFiles(EditorPanel::Description& d, Completion complete,
                         std::optional<QString> (*whole)(QStringView digits))
{
    using namespace EditorPanel;
    d.suggestedFileName = Typed<Encoder>([](Encoder& encoder) {
        if constexpr (WithAddOn<Encoder>)
            return encoder.Value() + encoder.AddOn();
        else
            return encoder.Value();
    });
    d.batchKeep = Typed<Encoder>([](Encoder& encoder) {
        if constexpr (WithAddOn<Encoder>)
            return QStringList{encoder.Value(), encoder.AddOn()};
        else
            return QStringList{encoder.Value()};
    });
    d.batchRefuse = [whole](const EditorBatch::Entry& entry, const Values&) {
        BatchRows::RequireDigits(Encoder::SymbologyName, entry.Barcode, Encoder::ValueDigits);
        // No digits is no value, as the encoder refuses it.
        if (entry.Barcode.isEmpty()) BatchRows::RequireValue<Encoder>(Encoder::SymbologyName, entry.Barcode);
        BatchRows::RequireTaken(Encoder::SymbologyName, whole(entry.Barcode), [] { return Encoder::Takes(); });
        if constexpr (WithAddOn<Encoder>) BatchRows::RequireAddOn(entry.AddOn);
    };
    d.batchApply = Typed<Encoder>([complete](Encoder& encoder, const EditorBatch::Entry& entry, const Values&) {
        encoder.SetValue(complete(entry.Barcode));
        if constexpr (WithAddOn<Encoder>) encoder.SetAddOn(entry.AddOn);
    });
    d.batchRestore = Typed<Encoder>([](Encoder& encoder, const QStringList& kept) {
        encoder.SetValue(kept.value(0));
        if constexpr (WithAddOn<Encoder>) encoder.SetAddOn(kept.value(1));
    });
    d.batchTakesAddOn = WithAddOn<Encoder>;
    d.batchCheckDigit = [](const QString& row, const Values&) {
        return BatchRows::GS1RowWithCheck(row, Encoder::ValueDigits);
    };
}

} // namespace EANUPCPanel
