#pragma once
// Installs the settings sheets that the editor toolbar's items open; the
// application calls it at start-up.

namespace EditorSheets {

void RegisterSettingsSheets();

} // namespace EditorSheets
