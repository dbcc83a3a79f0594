#pragma once
// What the five fixed-length DataBar editors share: one GTIN-14 value field
// over the standard left column (the linear factor rows over 0.254 mm, the
// bar height counted in X), the batch generator without an Advanced sheet,
// and the redraw on activation. They differ in their encoder, title, stored
// defaults and bar-height rows; Limited adds its indicator digit.

#include "editor/panel/EditorPanelDescription.h"
#include "editor/panel/GS1DigitsField.h"

namespace DataBarPanel {

// The bar-height menu: "Auto" (the encoder's minimum, written as 0), the
// whole heights first to last in X, and "Custom"; none without one.
struct Heights {
    int first = 0;
    int last = 0;
    double minimum = 0;
};

// The panel of the catalogue's symbology name, with its window class; its
// stored defaults go under "<name> Settings".
template <class Encoder>
EditorPanel::Description Describe(const QString& name, const QString& windowClass, const Heights& heights);

// Implementation.
void Column(EditorPanel::Description& d, const QString& name, const QString& windowClass, const Heights& heights);

template <class Encoder>
EditorPanel::Description Describe(const QString& name, const QString& windowClass, const Heights& heights)
{
    using namespace EditorPanel;
    EditorPanel::Description d = DescriptionOf<Encoder>();
    Column(d, name, windowClass, heights);
    d.controls = {GS1DigitsControl<Encoder>(QStringLiteral("ValueField"), {20, 32, 150, 22},
                                            QStringLiteral("GTIN Value"), Encoder::ValueDigits, false,
                                            Encoder::ValueDigits)};
    if constexpr (requires(Encoder & bar) { bar.SetSymbolHeight(bar.SymbolHeight()); }) {
        d.barHeight.countedApply = Typed<Encoder>([](Encoder& bar, double count) { bar.SetSymbolHeight(count); });
        d.barHeight.countedLoad = Typed<Encoder>([](Encoder& bar) { return bar.SymbolHeight(); });
    }
    GS1DigitsFiles<Encoder>(d, Encoder::ValueDigits);
    d.errorText = GS1Digits::WholeValueError<Encoder>(name, QStringLiteral("ValueField"), Encoder::ValueDigits);
    d.loadWritten = GS1Digits::WrittenWhole(QStringLiteral("ValueField"), Encoder::ValueDigits);
    return d;
}

} // namespace DataBarPanel
