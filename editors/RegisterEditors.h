#pragma once
// Registers the factory of every editor window class built so far with the
// catalogue's table of editor classes; the application calls it at start-up.

namespace Editors {

void RegisterBuiltInEditorWindows();

} // namespace Editors
