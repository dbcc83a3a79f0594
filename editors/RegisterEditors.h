#pragma once
// The records of every editor built so far, one per window class, and their
// registration with the catalogue's table of editor classes; the application
// calls it at start-up.

#include "editor/panel/EditorRecord.h"

#include <vector>

namespace Editors {

// One record per editor window class, in the catalogue's order.
const std::vector<EditorPanel::EditorRecord>& EditorRecords();

void RegisterBuiltInEditorWindows();

} // namespace Editors
