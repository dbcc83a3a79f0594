#pragma once
// Opening the editor window of a catalogue symbology: each editor window
// class of the editor table (catalogue/EditorTable.h) registers the factory
// that makes its window.

#include "catalogue/EditorTable.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class BarcodeSettings;

namespace Platform {
class DesktopWindow;
}

namespace Zephral {

// What a new editor window starts from.
struct EditorRequest {
    // Settings to restore (a re-opened document), or none.
    std::shared_ptr<BarcodeSettings> Settings;
    // Start from the symbology's stored defaults.
    bool LoadFromPrefs = true;
    // The QR Code content kind preset after construction; -1 for none.
    std::int64_t ContentKind = -1;
};

// Makes a new editor window, not yet shown. Each editor window class registers one.
using EditorFactory = std::function<Platform::DesktopWindow*(const EditorRequest& request)>;
void RegisterEditor(const QString& windowClass, EditorFactory factory);
void UnregisterEditor(const QString& windowClass);
// A new window of the class, not shown; null when no editor of that class is registered.
Platform::DesktopWindow* ConstructEditor(const QString& windowClass, const EditorRequest& request);

// Records the last access, then makes and shows a new editor window for the
// symbology and returns it; null when the editor of that name is not
// registered. No symbology is NilObjectException, a name outside the editor
// table InvalidArgumentException with an empty message.
Platform::DesktopWindow* OpenEditorWindow(const std::shared_ptr<Symbology>& symbology);

// Makes and shows a new editor window of that class, starting from its
// symbology's stored defaults, with the content kind preset when it is not -1.
// Records no access; null when no editor of that class is registered.
Platform::DesktopWindow* OpenEditorWindowOfClass(const QString& windowClass, std::int64_t contentKind = -1);

// The same without the window; an InvalidArgumentException is dropped.
void OpenEditor(const std::shared_ptr<Symbology>& symbology);

} // namespace Zephral
