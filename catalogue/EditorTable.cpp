/*
 * Keeps one process-wide table of editor window classes and answers lookups on it by menu item, by
 * settings and by catalogue name. Registration fills the class list and a parallel store of
 * Latin-1 texts, then derives flat rows that point into that store. The lookups run registration
 * first, so callers need no set-up call. Table order matters where several editors share a
 * generator. Separately, opening a symbology is stamped with the current time, through an
 * installed recorder or on the record itself.
 */
#include "catalogue/EditorTable.h"

#include "catalogue/DocumentVerdict.h"
#include "engine/BarcodeSettings.h"
#include "platform/Errors.h"

namespace Zephral {

namespace {

struct Registry {
    std::vector<EditorClass> classes;
    // The table by catalogue name; the texts live in names.
    std::vector<EditorTableRow> rows;
    // Owns the bytes the rows' const char* members point to, as (catalogue name, window class).
    // One pair is held per catalogue name, in the order of classes and their names, which
    // RebuildRows relies on.
    std::vector<std::pair<QByteArray, QByteArray>> names;
    bool builtIn = false;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// Appends the class and its texts together, keeping both lists in step. The rows are not touched,
// so RebuildRows has to run after the last Add.
void Add(EditorClass editor)
{
    Registry& registry = TheRegistry();
    for (const auto& [name, kind] : editor.SymbologyNames) {
        registry.names.emplace_back(name.toLatin1(), editor.WindowClass.toLatin1());
        Q_UNUSED(kind);
    }
    // The move comes last because the loop above still reads the names and the window class from
    // editor.
    registry.classes.push_back(std::move(editor));
}

// Walks classes and names in the order Add stored them, so a single running index pairs each name
// with its texts. The QR Code class, with five names, advances it by five. Clearing the rows ends
// the validity of row pointers handed out earlier.
void RebuildRows()
{
    Registry& registry = TheRegistry();
    registry.rows.clear();
    std::size_t at = 0;
    for (const EditorClass& editor : registry.classes) {
        for (const auto& [name, kind] : editor.SymbologyNames) {
            const auto& texts = registry.names[at++];
            registry.rows.push_back({texts.first.constData(), texts.second.constData(), kind});
        }
    }
}

LastAccessRecorder& Recorder()
{
    static LastAccessRecorder recorder;
    return recorder;
}

} // namespace

void RegisterBuiltInEditors()
{
    Registry& registry = TheRegistry();
    // Later calls stop here, so classes are not added twice and the rows already handed out by
    // pointer stay in place.
    if (registry.builtIn) {
        return;
    }
    registry.builtIn = true;
    using G = Generators;
    using Names = std::vector<std::pair<QString, std::int64_t>>;
    // Builds the name list of an editor that opens a single catalogue name, with -1 for no content
    // kind to preset.
    const auto one = [](const char* name) { return Names{{QString::fromLatin1(name), -1}}; };
    // Settings marked both NDC and BIPAD open the NDC editor: it comes first.
    Add({"BarcodeUPCANDCWin", one("UPC-A National Drug Code"), "SymbologiesUPCANDC", G::UPCA, "NDC"});
    Add({"BarcodeBIPADWin", one("BIPAD"), "SymbologiesBIPAD", G::UPCA, "BIPAD"});
    Add({"BarcodeCodabarWin", one("Codabar"), "SymbologiesCodabar", G::Codabar, {}});
    Add({"BarcodeCode39Win", one("Code 39"), "SymbologiesCode39", G::Code39, {}});
    Add({"BarcodeCode93Win", one("Code 93"), "SymbologiesCode93", G::Code93, {}});
    Add({"BarcodeCode128Win", one("Code 128"), "SymbologiesCode128", G::Code128, {}});
    Add({"BarcodeDataBarExpandedWin", one("DataBar Expanded"), "SymbologiesDataBarExpanded", G::DataBarExpanded, {}});
    Add({"BarcodeDataBarExpandedStackedWin",
         one("DataBar Expanded Stacked"),
         "SymbologiesDataBarExpandedStacked",
         G::DataBarExpandedStacked,
         {}});
    Add({"BarcodeDataBarLimitedWin", one("DataBar Limited"), "SymbologiesDataBarLimited", G::DataBarLimited, {}});
    Add({"BarcodeDataBarOmnidirectionalWin",
         one("DataBar Omnidirectional"),
         "SymbologiesDataBarOmnidirectional",
         G::DataBarOmnidirectional,
         {}});
    Add({"BarcodeDataBarStackedWin", one("DataBar Stacked"), "SymbologiesDataBarStacked", G::DataBarStacked, {}});
    Add({"BarcodeDataBarStackedOmnidirectionalWin",
         one("DataBar Stacked Omnidirectional"),
         "SymbologiesDataBarStackedOmnidirectional",
         G::DataBarStackedOmnidirectional,
         {}});
    Add({"BarcodeDataBarTruncatedWin",
         one("DataBar Truncated"),
         "SymbologiesDataBarTruncated",
         G::DataBarTruncated,
         {}});
    Add({"BarcodeDataMatrixWin", one("Data Matrix"), {}, G::DataMatrix, {}});
    Add({"BarcodeEAN8Win", one("EAN-8"), "SymbologiesEAN8", G::EAN8, {}});
    Add({"BarcodeEAN13Win", one("EAN-13"), "SymbologiesEAN13", G::EAN13, {}});
    // Shares its generator with the plain GS1-128 editor and is told apart by its variant key.
    Add({"BarcodeSSCC18Win", one("SSCC-18"), "SymbologiesSSCC18", G::GS1128, "SSCC-18"});
    Add({"BarcodeGS1128Win", one("GS1-128"), "SymbologiesGS1128", G::GS1128, {}});
    Add({"BarcodeGS1128CouponWin", one("GS1-128 Coupon"), {}, G::UPCAPlusGS1128, {}});
    Add({"BarcodeInterleaved2of5Win", one("Interleaved 2 of 5"), "SymbologiesI2of5", G::Interleaved2of5, {}});
    Add({"BarcodeISBNWin", one("ISBN"), "SymbologiesISBN", G::ISBN, {}});
    Add({"BarcodeISMNWin", one("ISMN"), "SymbologiesISMN", G::ISMN, {}});
    Add({"BarcodeISSNWin", one("ISSN"), "SymbologiesISSN", G::ISSN, {}});
    Add({"BarcodeITF14Win", one("ITF-14"), "SymbologiesITF14", G::ITF14, {}});
    Add({"BarcodePDF417Win", one("PDF417"), {}, G::PDF417, {}});
    // Five catalogue names lead to one window class and differ only in the preset: "QR Code:
    // vCard" yields a row with content kind 2.
    Add({"BarcodeQRCodeWin",
         Names{{"QR Code", 0},
               {"QR Code: URL", 1},
               {"QR Code: vCard", 2},
               {"QR Code: Telephone", 3},
               {"QR Code: App Store", 4}},
         "SymbologiesQRCode",
         G::QRCode,
         {}});
    Add({"BarcodeUPCAWin", one("UPC-A"), "SymbologiesUPCA", G::UPCA, {}});
    Add({"BarcodeUPCEWin", one("UPC-E"), "SymbologiesUPCE", G::UPCE, {}});
    RebuildRows();
}

const std::vector<EditorClass>& EditorClasses()
{
    RegisterBuiltInEditors();
    return TheRegistry().classes;
}

QString EditorClassForMenuItem(const QString& itemName)
{
    // Some classes have an empty MenuItem, so without this check an empty name would match the
    // first of them, Data Matrix.
    if (itemName.isEmpty()) return {};
    for (const EditorClass& editor : EditorClasses()) {
        if (editor.MenuItem.compare(itemName, Qt::CaseInsensitive) == 0) {
            return editor.WindowClass;
        }
    }
    return {};
}

QString EditorClassForSettings(const BarcodeSettings& settings)
{
    // The settings are read as the tool reads them: the encoder they choose,
    // and among its editors the one whose key the encoder reads as on.
    const Generators generator = DocumentVerdict::KindOf(settings);
    // Holds the keyless editor as a fallback until the loop ends, so a variant wins wherever it
    // stands in the table. UPC-A settings with "BIPAD" read as on return the BIPAD editor; with
    // neither variant key on, they fall through to the UPC-A one.
    QString plain;
    if (generator != Generators::None) {
        for (const EditorClass& editor : EditorClasses()) {
            if (editor.Generator != generator) continue;
            if (editor.VariantKey.isEmpty()) {
                if (plain.isEmpty()) plain = editor.WindowClass;
            } else if (DocumentVerdict::ReadsYes(settings, editor.VariantKey)) {
                return editor.WindowClass;
            }
        }
    }
    // Reached with nothing found when no encoder is chosen, or when the chosen one has no keyless
    // editor and no variant read as on.
    if (plain.isEmpty()) {
        throw Platform::InvalidArgumentException(QStringLiteral("Unsupported barcode type."));
    }
    return plain;
}

// The pointer leads into the registry's own rows, so the caller must not delete it.
const EditorTableRow* EditorTableRowFor(const QString& symbologyName)
{
    RegisterBuiltInEditors();
    for (const EditorTableRow& row : TheRegistry().rows) {
        if (symbologyName.compare(QLatin1String(row.symbologyName), Qt::CaseInsensitive) == 0) {
            return &row;
        }
    }
    return nullptr;
}

void SetLastAccessRecorder(LastAccessRecorder recorder)
{
    // Replaces any earlier recorder; passing an empty function returns RecordLastAccess to writing
    // the record itself.
    Recorder() = std::move(recorder);
}

void RecordLastAccess(Symbology& symbology)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (Recorder()) {
        Recorder()(symbology.Name(), now);
    } else {
        symbology.SetLastAccess(now);
    }
}

} // namespace Zephral
