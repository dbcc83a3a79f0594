/*
 * Holds the table of barcode editor windows and hands it over for registration. RecordOf makes a
 * record from each window class at compile time, which is why every editor's header is included
 * here. RegisterBuiltInEditorWindows is the entry point: it runs the Zephral registration and then
 * passes on the whole table. To add an editor, both its include and its line in the table are
 * needed.
 */
#include "editors/RegisterEditors.h"
#include "editors/books/BarcodeISBNWin.h"
#include "editors/books/BarcodeISMNWin.h"
#include "editors/books/BarcodeISSNWin.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/code128/BarcodeCode93Win.h"
#include "editors/code128/BarcodeGS1128CouponWin.h"
#include "editors/code128/BarcodeGS1128Win.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "editors/databar/BarcodeDataBarExpandedStackedWin.h"
#include "editors/databar/BarcodeDataBarExpandedWin.h"
#include "editors/databar/BarcodeDataBarLimitedWin.h"
#include "editors/databar/BarcodeDataBarOmnidirectionalWin.h"
#include "editors/databar/BarcodeDataBarStackedOmnidirectionalWin.h"
#include "editors/databar/BarcodeDataBarStackedWin.h"
#include "editors/databar/BarcodeDataBarTruncatedWin.h"
#include "editors/eanupc/BarcodeBIPADWin.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/eanupc/BarcodeEAN8Win.h"
#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"
#include "editors/eanupc/BarcodeUPCEWin.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "editors/twod/BarcodePDF417Win.h"
#include "editors/twod/BarcodeQRCodeWin.h"
#include "editors/twowidth/BarcodeCodabarWin.h"
#include "editors/twowidth/BarcodeCode39Win.h"
#include "editors/twowidth/BarcodeITF14Win.h"
#include "editors/twowidth/BarcodeInterleaved2of5Win.h"

namespace Editors {

// Returns a reference to one shared table, so callers get the same records on each call and cannot
// change them.
const std::vector<EditorPanel::EditorRecord>& EditorRecords()
{
    // A local static is built on the first call rather than at program load, and C++ guarantees a
    // single initialisation even if threads race for it. The position of a line is the position of
    // its record in the vector, so a new editor goes where the catalogue's order puts it, not
    // simply at the end.
    static const std::vector<EditorPanel::EditorRecord> records = {
        // One record per line: each editor adds its own.
        // clang-format off
        EditorPanel::RecordOf<BarcodeEAN13Win>(),
        EditorPanel::RecordOf<BarcodeEAN8Win>(),
        EditorPanel::RecordOf<BarcodeUPCAWin>(),
        EditorPanel::RecordOf<BarcodeUPCANDCWin>(),
        EditorPanel::RecordOf<BarcodeUPCEWin>(),
        EditorPanel::RecordOf<BarcodeBIPADWin>(),
        EditorPanel::RecordOf<BarcodeCode128Win>(),
        EditorPanel::RecordOf<BarcodeSSCC18Win>(),
        EditorPanel::RecordOf<BarcodeISBNWin>(),
        EditorPanel::RecordOf<BarcodeGS1128Win>(),
        EditorPanel::RecordOf<BarcodeGS1128CouponWin>(),
        EditorPanel::RecordOf<BarcodeDataMatrixWin>(),
        EditorPanel::RecordOf<BarcodeISMNWin>(),
        EditorPanel::RecordOf<BarcodeISSNWin>(),
        EditorPanel::RecordOf<BarcodeCode93Win>(),
        EditorPanel::RecordOf<BarcodeCode39Win>(),
        EditorPanel::RecordOf<BarcodeCodabarWin>(),
        EditorPanel::RecordOf<BarcodeInterleaved2of5Win>(),
        EditorPanel::RecordOf<BarcodeITF14Win>(),
        EditorPanel::RecordOf<BarcodePDF417Win>(),
        EditorPanel::RecordOf<BarcodeDataBarOmnidirectionalWin>(),
        EditorPanel::RecordOf<BarcodeDataBarTruncatedWin>(),
        EditorPanel::RecordOf<BarcodeDataBarStackedWin>(),
        EditorPanel::RecordOf<BarcodeDataBarStackedOmnidirectionalWin>(),
        EditorPanel::RecordOf<BarcodeDataBarLimitedWin>(),
        EditorPanel::RecordOf<BarcodeDataBarExpandedWin>(),
        EditorPanel::RecordOf<BarcodeDataBarExpandedStackedWin>(),
        EditorPanel::RecordOf<BarcodeQRCodeWin>(),
        // clang-format on
    };
    return records;
}

// Nothing here guards against a second call, which would run both registrations again; one call at
// start-up is what it is written for.
void RegisterBuiltInEditorWindows()
{
    Zephral::RegisterBuiltInEditors();
    // Asking for the table here is enough to build it, if no earlier caller has done so.
    EditorPanel::RegisterEditorRecords(EditorRecords());
}

} // namespace Editors
