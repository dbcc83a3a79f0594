#include "editors/eanupc/BarcodeUPCEWin.h"

#include "editors/eanupc/EANUPCPanel.h"
#include "engine/StringParsing.h"
#include "symbologies/eanupc/ZephralUPCE.h"

QString BarcodeUPCEWin::CompletedValue(const QString& text)
{
    if (text.size() == 6 && StringParsing::IsDigits(text)) {
        return QLatin1Char('0') + text;
    }
    return QLatin1Char('0') + StringParsing::ZeroPadRight(text, 7).mid(1);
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
    d.reset = EANUPCPanel::ResetSteps({QStringLiteral("ValueField")});
    EANUPCPanel::CompletedValueFiles<ZephralUPCE>(d, CompletedValue);
    return d;
}
