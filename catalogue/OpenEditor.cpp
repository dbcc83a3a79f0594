/*
 * Finds and opens the editor window for a symbology. The symbology's name leads through a fixed
 * table to a window class and a content kind, and the class leads to a factory registered at run
 * time, which makes the window. Factories have to be registered before an editor is opened, since
 * a class without one yields a null window and no error. A recorder, when set, takes the access
 * time in place of the symbology itself.
 */
#include "catalogue/OpenEditor.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"

#include <array>
#include <map>

namespace Zephral {

namespace {

// Rows may share a window class and differ only in content kind: "QR Code: URL" and "QR Code:
// vCard" both lead to BarcodeQRCodeWin, with 1 and 2.
const std::array<EditorTableRow, 32> kEditorTable = {{
    {"BIPAD", "BarcodeBIPADWin", -1},
    {"Codabar", "BarcodeCodabarWin", -1},
    {"Code 39", "BarcodeCode39Win", -1},
    {"Code 93", "BarcodeCode93Win", -1},
    {"Code 128", "BarcodeCode128Win", -1},
    {"DataBar Expanded", "BarcodeDataBarExpandedWin", -1},
    {"DataBar Expanded Stacked", "BarcodeDataBarExpandedStackedWin", -1},
    {"DataBar Limited", "BarcodeDataBarLimitedWin", -1},
    {"DataBar Omnidirectional", "BarcodeDataBarOmnidirectionalWin", -1},
    {"DataBar Stacked", "BarcodeDataBarStackedWin", -1},
    {"DataBar Stacked Omnidirectional", "BarcodeDataBarStackedOmnidirectionalWin", -1},
    {"DataBar Truncated", "BarcodeDataBarTruncatedWin", -1},
    {"Data Matrix", "BarcodeDataMatrixWin", -1},
    {"EAN-8", "BarcodeEAN8Win", -1},
    {"EAN-13", "BarcodeEAN13Win", -1},
    {"GS1-128", "BarcodeGS1128Win", -1},
    {"GS1-128 Coupon", "BarcodeGS1128CouponWin", -1},
    {"Interleaved 2 of 5", "BarcodeInterleaved2of5Win", -1},
    {"ISBN", "BarcodeISBNWin", -1},
    {"ISMN", "BarcodeISMNWin", -1},
    {"ISSN", "BarcodeISSNWin", -1},
    {"ITF-14", "BarcodeITF14Win", -1},
    {"PDF417", "BarcodePDF417Win", -1},
    {"QR Code", "BarcodeQRCodeWin", 0},
    {"QR Code: URL", "BarcodeQRCodeWin", 1},
    {"QR Code: vCard", "BarcodeQRCodeWin", 2},
    {"QR Code: Telephone", "BarcodeQRCodeWin", 3},
    {"QR Code: App Store", "BarcodeQRCodeWin", 4},
    {"SSCC-18", "BarcodeSSCC18Win", -1},
    {"UPC-A", "BarcodeUPCAWin", -1},
    {"UPC-A National Drug Code", "BarcodeUPCANDCWin", -1},
    {"UPC-E", "BarcodeUPCEWin", -1},
}};

// Orders the factory map without regard to case, so class names differing only in case are one
// entry and a later registration replaces the earlier one.
struct CaseInsensitiveLess {
    bool operator()(const QString& a, const QString& b) const
    {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }
};

std::map<QString, EditorFactory, CaseInsensitiveLess>& Factories()
{
    static std::map<QString, EditorFactory, CaseInsensitiveLess> factories;
    return factories;
}

LastAccessRecorder& Recorder()
{
    static LastAccessRecorder recorder;
    return recorder;
}

} // namespace

const EditorTableRow* EditorTableRowFor(const QString& symbologyName)
{
    for (const EditorTableRow& row : kEditorTable) {
        if (symbologyName.compare(QLatin1String(row.symbologyName), Qt::CaseInsensitive) == 0) {
            // Points into the constant table, so the row stays valid and the caller must not
            // delete it.
            return &row;
        }
    }
    return nullptr;
}

void RegisterEditor(const QString& windowClass, EditorFactory factory)
{
    Factories()[windowClass] = std::move(factory);
}

void UnregisterEditor(const QString& windowClass)
{
    Factories().erase(windowClass);
}

void SetLastAccessRecorder(LastAccessRecorder recorder)
{
    Recorder() = std::move(recorder);
}

Platform::DesktopWindow* OpenEditorWindow(const std::shared_ptr<Symbology>& symbology)
{
    if (!symbology) {
        throw Platform::NilObjectException();
    }
    // The access is noted before the name is looked up, so a symbology without an editor still has
    // its access recorded.
    if (Recorder()) {
        Recorder()(symbology->Name(), QDateTime::currentDateTime());
    } else {
        symbology->SetLastAccess(QDateTime::currentDateTime());
    }
    const EditorTableRow* row = EditorTableRowFor(symbology->Name());
    if (!row) {
        throw Platform::InvalidArgumentException();
    }
    return OpenEditorWindowOfClass(QString::fromLatin1(row->windowClass), row->contentKind);
}

Platform::DesktopWindow* ConstructEditor(const QString& windowClass, const EditorRequest& request)
{
    const auto factory = Factories().find(windowClass);
    // An empty factory counts as none, since calling an empty std::function throws
    // std::bad_function_call.
    if (factory == Factories().end() || !factory->second) {
        return nullptr;
    }
    return factory->second(request);
}

Platform::DesktopWindow* OpenEditorWindowOfClass(const QString& windowClass, std::int64_t contentKind)
{
    EditorRequest request;
    request.ContentKind = contentKind;
    Platform::DesktopWindow* window = ConstructEditor(windowClass, request);
    // Null when the class has no factory or the factory itself returned null; the caller then
    // receives that null.
    if (window) {
        window->Show();
    }
    return window;
}

void OpenEditor(const std::shared_ptr<Symbology>& symbology)
{
    // An InvalidArgumentException raised while the window is built or shown is swallowed too;
    // exceptions of unrelated types reach the caller.
    try {
        OpenEditorWindow(symbology);
    } catch (const Platform::InvalidArgumentException&) {
        // A name without an editor opens nothing.
    }
}

} // namespace Zephral
