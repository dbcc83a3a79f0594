#include "editors/RegisterEditors.h"

#include "catalogue/EditorTable.h"
#include "editors/books/BarcodeISBNWin.h"
#include "editors/books/BarcodeISMNWin.h"
#include "editors/books/BarcodeISSNWin.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/code128/BarcodeGS1128CouponWin.h"
#include "editors/code128/BarcodeGS1128Win.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "editors/eanupc/BarcodeBIPADWin.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/eanupc/BarcodeEAN8Win.h"
#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"
#include "editors/eanupc/BarcodeUPCEWin.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "editors/twod/BarcodeQRCodeWin.h"

namespace Editors {

const std::vector<EditorPanel::EditorRecord>& EditorRecords()
{
    static const std::vector<EditorPanel::EditorRecord> records = {
        EditorPanel::RecordOf<BarcodeEAN13Win>(),        EditorPanel::RecordOf<BarcodeEAN8Win>(),
        EditorPanel::RecordOf<BarcodeUPCAWin>(),         EditorPanel::RecordOf<BarcodeUPCANDCWin>(),
        EditorPanel::RecordOf<BarcodeUPCEWin>(),         EditorPanel::RecordOf<BarcodeBIPADWin>(),
        EditorPanel::RecordOf<BarcodeCode128Win>(),      EditorPanel::RecordOf<BarcodeSSCC18Win>(),
        EditorPanel::RecordOf<BarcodeISBNWin>(),         EditorPanel::RecordOf<BarcodeGS1128Win>(),
        EditorPanel::RecordOf<BarcodeGS1128CouponWin>(), EditorPanel::RecordOf<BarcodeDataMatrixWin>(),
        EditorPanel::RecordOf<BarcodeISMNWin>(),         EditorPanel::RecordOf<BarcodeISSNWin>(),
        EditorPanel::RecordOf<BarcodeQRCodeWin>(),
    };
    return records;
}

void RegisterBuiltInEditorWindows()
{
    Zephral::RegisterBuiltInEditors();
    EditorPanel::RegisterEditorRecords(EditorRecords());
}

} // namespace Editors
