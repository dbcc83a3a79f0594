/*
 * Describes the EAN-8 editor through the same EAN/UPC helpers as EAN-13, but with a single value
 * field and no add-on. The value, the batch handling and the error text all rest on the encoder's
 * own rules for typed digits.
 */
#include "editors/eanupc/BarcodeEAN8Win.h"

#include "editor/panel/EditorMakers.h"
#include "editors/eanupc/BarcodeEAN8AdvancedWin.h"
#include "editors/eanupc/EANUPCPanel.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "symbologies/eanupc/ZephralEAN8.h"

// For example, 9638507 becomes 96385074, the 4 being the check digit.
QString BarcodeEAN8Win::CompletedValue(const QString& text)
{
    return ZephralEAN8::TypedValue(text);
}

EditorPanel::Description BarcodeEAN8Win::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralEAN8>(QStringLiteral("EAN-8"), QStringLiteral("BarcodeEAN8Win"),
                                   SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                   QStringLiteral("EAN-8 Settings"));
    d.previewTab = 30;
    EditorPanel::WithSheet<BarcodeEAN8AdvancedWin>(d);
    EANUPCPanel::Column(d, 199);

    d.controls = {EANUPCPanel::CompletedValueControl<ZephralEAN8>(
        DigitFieldControl(QStringLiteral("ValueField"), {20, 32, 90, 22}, QStringLiteral("EAN-8 Value"),
                          ZephralEAN8::ValueDigits),
        CompletedValue)};
    // Only the value field is listed, since there is no add-on to clear.
    d.reset = EANUPCPanel::ResetSteps({QStringLiteral("ValueField")});
    EANUPCPanel::CompletedValueFiles<ZephralEAN8>(d, ZephralEAN8::TakenValue, ZephralEAN8::TypedFault);
    d.errorText = EANUPCPanel::WholeValueError<ZephralEAN8>();
    // Takes its rule from the encoder type, as the error text does, so the two stay in step.
    d.loadWritten = EANUPCPanel::WrittenWholeValue<ZephralEAN8>();
    return d;
}
