#include "editor/panel/EditorRecord.h"

namespace EditorPanel {

void RegisterEditorRecords(const std::vector<EditorRecord>& records)
{
    for (const EditorRecord& record : records) {
        Zephral::RegisterEditor(record.description.windowClass, record.make);
    }
}

} // namespace EditorPanel
