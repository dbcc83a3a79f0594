/*
 * Fills the shared DataBar panel for the truncated encoder.
 */
#include "editors/databar/BarcodeDataBarTruncatedWin.h"

#include "editors/databar/DataBarPanel.h"
#include "symbologies/databar/ZephralDataBarTruncated.h"

EditorPanel::Description BarcodeDataBarTruncatedWin::MakeDescription()
{
    // The menu counts from 13X to 33X, and the closing 13 is the height Auto stands for.
    return DataBarPanel::Describe<DataBar::ZephralDataBarTruncated>(
        QStringLiteral("DataBar Truncated"), QStringLiteral("BarcodeDataBarTruncatedWin"), {13, 33, 13});
}
