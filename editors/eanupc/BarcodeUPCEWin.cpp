#include "editors/eanupc/BarcodeUPCEWin.h"

#include "editors/eanupc/EANUPCPanel.h"
#include "engine/StringParsing.h"
#include "symbologies/eanupc/ZephralUPCE.h"

QString BarcodeUPCEWin::CompletedValue(const QString& text)
{
    return ZephralUPCE::TypedValue(text);
}

EditorPanel::Description BarcodeUPCEWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralUPCE>(QStringLiteral("UPC-E"), QStringLiteral("BarcodeUPCEWin"),
                                   SymbologyEditorWindow::SupportsBatch, QStringLiteral("UPC-E Settings"));
    d.previewTab = 30;
    EANUPCPanel::Column(d);

    d.controls = {EANUPCPanel::CompletedValueControl<ZephralUPCE>(
        DigitFieldControl(QStringLiteral("ValueField"), {20, 32, 90, 22}, QStringLiteral("UPC-E Value"),
                          ZephralUPCE::ValueDigits),
        CompletedValue)};
    // A whole value of another number system than 0, or of 8 digits ending
    // in another check digit than its own, draws nothing: the preview says
    // why, in the encoder's words, and every output is refused. The encoder
    // holds a value while a batch row is written.
    d.errorText = Typed<ZephralUPCE>([](ZephralUPCE& upce, const Values& values) -> QString {
        return WholeValue::ErrorText(ZephralUPCE::SymbologyName, ZephralUPCE::Takes(), !upce.Value().isEmpty(),
                                     ZephralUPCE::TypedFault(values.Text(QStringLiteral("ValueField"))));
    });
    d.reset = EANUPCPanel::ResetSteps({QStringLiteral("ValueField")});
    EANUPCPanel::CompletedValueFiles<ZephralUPCE>(d, ZephralUPCE::TakenValue, ZephralUPCE::TypedFault);
    d.loadWritten = EANUPCPanel::WrittenWholeValue<ZephralUPCE>();
    d.batchCheckDigit = [](const QString& row, const Values&) { return ZephralUPCE::WithCheckDigit(row); };
    return d;
}
