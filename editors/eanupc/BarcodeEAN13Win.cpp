/*
 * Describes the EAN-13 editor as data: the shared EAN/UPC column first, then the value and add-on
 * fields, reset steps, file handling and error text. CompletedValue turns the typed text into what
 * the encoder is given.
 */
#include "editors/eanupc/BarcodeEAN13Win.h"

#include "editor/panel/EditorMakers.h"
#include "editors/eanupc/BarcodeEAN13AdvancedWin.h"
#include "editors/eanupc/EANUPCPanel.h"
#include "engine/ArtisticLayer.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "symbologies/eanupc/ZephralEAN13.h"

// For example, 590123412345 becomes 5901234123457, while 5901234123450 gives no value because its
// last digit is not the check digit.
QString BarcodeEAN13Win::CompletedValue(const QString& text)
{
    return ZephralEAN13::TypedValue(text);
}

EditorPanel::Description BarcodeEAN13Win::MakeDescription()
{
    using namespace EditorPanel;
    // The HasAdvancedSheet flag goes with the WithSheet call below; keep or drop them together.
    EditorPanel::Description d =
        DescriptionOf<ZephralEAN13>(QStringLiteral("EAN-13"), QStringLiteral("BarcodeEAN13Win"),
                                    SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                    QStringLiteral("EAN-13 Settings"));
    EditorPanel::WithSheet<BarcodeEAN13AdvancedWin>(d);
    EANUPCPanel::Column(d);

    d.controls = {
        EANUPCPanel::CompletedValueControl<ZephralEAN13>(FieldControl(QStringLiteral("ValueField"), {20, 32, 120, 22},
                                                                      QStringLiteral("EAN-13 Value"),
                                                                      QStringLiteral("#############")),
                                                         CompletedValue),
        EANUPCPanel::AddOnControl<ZephralEAN13>(),
    };
    // Reset reaches the fields by these names, so renaming a control means renaming it here.
    d.reset = EANUPCPanel::ResetSteps({QStringLiteral("ValueField"), QStringLiteral("AddOnField")});
    EANUPCPanel::CompletedValueFiles<ZephralEAN13>(d, ZephralEAN13::TakenValue, ZephralEAN13::TypedFault);
    // Supplies the message for a text that CompletedValue turns down.
    d.errorText = EANUPCPanel::WholeValueError<ZephralEAN13>();
    d.loadWritten = EANUPCPanel::WrittenWholeValue<ZephralEAN13>();
    return d;
}
