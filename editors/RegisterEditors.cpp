#include "editors/RegisterEditors.h"

#include "catalogue/EditorTable.h"
#include "editors/eanupc/BarcodeEAN13Win.h"

namespace Editors {

const std::vector<EditorPanel::EditorRecord>& EditorRecords()
{
    static const std::vector<EditorPanel::EditorRecord> records = {
        EditorPanel::RecordOf<BarcodeEAN13Win>(),
    };
    return records;
}

void RegisterBuiltInEditorWindows()
{
    Zephral::RegisterBuiltInEditors();
    EditorPanel::RegisterEditorRecords(EditorRecords());
}

} // namespace Editors
