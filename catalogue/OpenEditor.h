#pragma once
// Opening the editor window of a catalogue symbology. The editor table maps
// symbology names to editor window classes; each editor window class registers
// the factory that makes its window.

#include "catalogue/Symbology.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace Platform {
class DesktopWindow;
}

namespace Zephral {

struct EditorTableRow {
    const char* symbologyName;
    const char* windowClass;
    // The QR Code content kind preset after construction; -1 for the other editors.
    std::int64_t contentKind;
};

// The row of the editor table for a symbology name (ignoring letter case), or null.
const EditorTableRow* EditorTableRowFor(const QString& symbologyName);

// Makes a new editor window that starts from its symbology's stored defaults,
// with the content kind preset when it is not -1.
using EditorFactory = std::function<Platform::DesktopWindow*(std::int64_t contentKind)>;
void RegisterEditor(const QString& windowClass, EditorFactory factory);
void UnregisterEditor(const QString& windowClass);

// Records a symbology's last access; the preferences install it. Without one
// the record's LastAccess is written.
using LastAccessRecorder = std::function<void(const QString& symbologyName, const QDateTime& when)>;
void SetLastAccessRecorder(LastAccessRecorder recorder);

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
