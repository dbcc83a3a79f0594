#include "editors/RegisterEditors.h"

#include "catalogue/OpenEditor.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "platform/forms/DesktopWindow.h"

namespace Editors {

void RegisterBuiltInEditorWindows()
{
    Zephral::RegisterBuiltInEditors();
    Zephral::RegisterEditor(QStringLiteral("BarcodeEAN13Win"), [](const Zephral::EditorRequest& request) {
        return Platform::DesktopWindow::Create<BarcodeEAN13Win>(request.Settings, request.LoadFromPrefs);
    });
}

} // namespace Editors
