#pragma once
// The table of editor window classes: for each class, the catalogue names it
// opens, the Symbologies menu item that opens it and the settings it opens
// again; the menu, New Barcode, the guide and the opening of EPS files all
// read it. The windows themselves are opened by catalogue/forms/OpenEditor.h.

#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class BarcodeSettings;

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
    // generator has several editors, those the tool reads "Yes" for this key.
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
// The class settings open again, read as the tool reads them: their
// "Library", else their "Symbology", names the generator, and where it has
// several editors the one whose key the tool reads "Yes" takes them (the
// last entry of the key, in any letter case). InvalidArgumentException
// "Unsupported barcode type." when no class takes it.
QString EditorClassForSettings(const BarcodeSettings& settings);

// Records a symbology's last access; the preferences install it. Without one
// the record's LastAccess is written.
using LastAccessRecorder = std::function<void(const QString& symbologyName, const QDateTime& when)>;
void SetLastAccessRecorder(LastAccessRecorder recorder);
// Records that the symbology is opened now: through the recorder when one is
// installed, else in the record's LastAccess.
void RecordLastAccess(Symbology& symbology);

} // namespace Zephral
