#include "editor/sheets/RegisterSheets.h"

#include "editor/EditorToolbar.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/sheets/BarcodeColorWin.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "editor/sheets/BarcodeTextWin.h"
#include "platform/forms/DesktopWindow.h"

#include <memory>

namespace EditorSheets {

namespace {

// Shows a new sheet of class Sheet on the layer, modal over the editor, and
// returns when it has closed.
template <class Sheet>
void ShowSheet(const std::shared_ptr<ArtisticLayer>& layer, SymbologyEditorWindow& editor)
{
    auto* sheet = Platform::DesktopWindow::Create<Sheet>(layer);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    editor.ConnectSheet(*sheet);
    sheet->ShowModal(&editor);
}

template <class Sheet>
SymbologySettingsWindow* MakeSheet(const std::shared_ptr<ArtisticLayer>& layer)
{
    return Platform::DesktopWindow::Create<Sheet>(layer);
}

} // namespace

void RegisterSettingsSheets()
{
    EditorToolbar::InstallSheets({
        {QStringLiteral("ColorButton"), &ShowSheet<BarcodeColorWin>, &MakeSheet<BarcodeColorWin>,
         [](const ArtisticLayer&) { return BarcodeColorWin::Declarations(); }, false},
        {QStringLiteral("FinishingButton"), &ShowSheet<BarcodeFinishingWin>, &MakeSheet<BarcodeFinishingWin>,
         [](const ArtisticLayer&) { return BarcodeFinishingWin::Declarations(); }, false},
        {QStringLiteral("TextButton"),
         [](const std::shared_ptr<ArtisticLayer>& layer, SymbologyEditorWindow& editor) {
             BarcodeTextWin::ShowModal(layer, &editor);
         },
         &MakeSheet<BarcodeTextWin>, [](const ArtisticLayer&) { return BarcodeTextWin::Declarations(); }, false},
    });
}

} // namespace EditorSheets
