/*
 * Describes the editor wholly through the shared DataBar panel, given its encoder, names and
 * heights.
 */
#include "editors/databar/BarcodeDataBarOmnidirectionalWin.h"

#include "editors/databar/DataBarPanel.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"

EditorPanel::Description BarcodeDataBarOmnidirectionalWin::MakeDescription()
{
    // Heights in X: least 33, most 99, "Auto" 33.
    return DataBarPanel::Describe<DataBar::ZephralDataBarOmnidirectional>(
        QStringLiteral("DataBar Omnidirectional"), QStringLiteral("BarcodeDataBarOmnidirectionalWin"), {33, 99, 33});
}
