#pragma once
// What the DataBar Expanded and Expanded Stacked editors share: the value as
// an element-string list over the size column (the linear factor rows, the
// height counted in X), the two input messages, which also refuse output,
// the display text as the file name, and the redraw on activation.

#include "editor/panel/EditorPanelDescription.h"
#include "gs1/GS1ElementString.h"
#include "gs1/ValidatorErrorDescription.h"

namespace DataBarExpandedPanel {

// The list's characters: the GS1 set and the space.
extern const QString ValueCharacters;

// The panel of the catalogue's symbology name with its window class, the
// height caption and the last counted height row (34X is the first); the
// height is written and read through the functions given.
EditorPanel::Description Column(const QString& name, const QString& windowClass, const QString& heightCaption,
                                int lastHeight);

// Without element strings the encoder's own refusal; "Input is too short."
// while the joined display texts have fewer than 4 characters, "Input is too
// long." while no symbol can be built, else empty.
template <class Encoder>
QString InputError(const EditorPanel::ElementList& elements)
{
    Encoder probe;
    probe.ElementStrings = elements;
    if (elements.empty()) {
        if (const auto fault = probe.ValueSizeFault()) return fault->reason;
    }
    if (probe.InputTooShort()) return QStringLiteral("Input is too short.");
    // An element GS1 validation refuses, as the render tool refuses it.
    if (const auto fault = GS1ElementStringMessages::ElementStringsFault(elements)) return *fault;
    if (probe.InputTooLong()) return QStringLiteral("Input is too long.");
    return {};
}

// The list control, its error text and its file name on the encoder.
template <class Encoder>
void ValueList(EditorPanel::Description& d)
{
    using namespace EditorPanel;
    const QString name = QStringLiteral("ValueList");
    EditorPanel::Control list = ElementStringListControl(name, {20, 32, 312, 90});
    list.tabIndex = 1;
    list.charset = ValueCharacters;
    list.keys = {QStringLiteral("Element Application Identifier"), QStringLiteral("Element Data Field"),
                 QStringLiteral("Element Display Text")};
    list.apply =
        Typed<Encoder>([name](Encoder& bar, const Values& values) { bar.ElementStrings = values.Elements(name); });
    list.load = Typed<Encoder>([](Encoder& bar) { return QVariant::fromValue(ElementList(bar.ElementStrings)); });
    d.controls = {list};
    d.errorText = [name](BarcodeBase&, const Values& values) { return InputError<Encoder>(values.Elements(name)); };
    d.suggestedFileName =
        Typed<Encoder>([](Encoder& bar) { return GS1ElementString::ArrayDisplayText(bar.ElementStrings); });
}

} // namespace DataBarExpandedPanel
