#pragma once
// One editor as the application knows it: its description (catalogue name,
// window class, toolbar flags, Advanced sheet and the rest) and the factory
// of its window. The registration of the window classes, the catalogue's
// opening and the toolbar all read this one record.

#include "catalogue/forms/OpenEditor.h"
#include "editor/panel/EditorPanelDescription.h"
#include "platform/forms/DesktopWindow.h"

#include <type_traits>
#include <vector>

namespace EditorPanel {

struct EditorRecord {
    Description description;
    Zephral::EditorFactory make;
};

// The record of an editor window class with a static MakeDescription and a
// constructor from the settings to load and whether to start from the
// stored defaults (and, where it takes one, the catalogue's content kind).
template <class Window>
EditorRecord RecordOf()
{
    return {Window::MakeDescription(), [](const Zephral::EditorRequest& request) -> Platform::DesktopWindow* {
                if constexpr (std::is_constructible_v<Window, std::shared_ptr<BarcodeSettings>, bool, std::int64_t>) {
                    return Platform::DesktopWindow::Create<Window>(request.Settings, request.LoadFromPrefs,
                                                                   request.ContentKind);
                } else {
                    return Platform::DesktopWindow::Create<Window>(request.Settings, request.LoadFromPrefs);
                }
            }};
}

// Registers each record's factory under its description's window class, and
// declares its settings key to the preferences.
void RegisterEditorRecords(const std::vector<EditorRecord>& records);

} // namespace EditorPanel
