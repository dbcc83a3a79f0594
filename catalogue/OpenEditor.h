#pragma once
// Opening the editor window of a catalogue symbology. One table of editor
// window classes says, for each class, the catalogue names it opens, the
// Symbologies menu item that opens it and the settings it opens again; the
// menu, New Barcode, the guide and the opening of EPS files all read it. Each
// editor window class registers the factory that makes its window.

#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"

#include <QStringList>
#include <utility>
#include <vector>

#include <QDateTime>
#include <functional>
#include <memory>

class BarcodeSettings;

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

// One editor window class of the table.
struct EditorClass {
    QString WindowClass;
    // The catalogue names it opens, each with the QR Code content kind it
    // presets (-1 for none).
    std::vector<std::pair<QString, std::int64_t>> SymbologyNames;
    // The Symbologies menu item that opens it; empty for none.
    QString MenuItem;
    // The settings it opens again: those of its generator, and, when the
    // generator has several editors, those whose value for this key is "Yes".
    Generators Generator = Generators::None;
    QString VariantKey;
};

// Fills the table with the application's editor classes, once; the
// application calls it at start-up and every reader of the table makes sure
// of it first.
void RegisterBuiltInEditors();
// The classes of the table, in registration order.
const std::vector<EditorClass>& EditorClasses();
// The class a Symbologies menu item opens (ignoring letter case); empty for none.
QString EditorClassForMenuItem(const QString& itemName);
// The class settings open again: their "Library", else their "Symbology",
// names the generator. InvalidArgumentException "Unsupported barcode type."
// when no class takes it.
QString EditorClassForSettings(const BarcodeSettings& settings);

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
