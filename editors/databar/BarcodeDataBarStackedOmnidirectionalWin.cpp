/*
 * Describes the editor through the same shared DataBar panel, with the taller stacked symbol's
 * heights.
 */
#include "editors/databar/BarcodeDataBarStackedOmnidirectionalWin.h"

#include "editors/databar/DataBarPanel.h"
#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"

EditorPanel::Description BarcodeDataBarStackedOmnidirectionalWin::MakeDescription()
{
    // Heights in X: least 69, most 207, "Auto" 69.
    return DataBarPanel::Describe<DataBar::ZephralDataBarStackedOmnidirectional>(
        QStringLiteral("DataBar Stacked Omnidirectional"), QStringLiteral("BarcodeDataBarStackedOmnidirectionalWin"),
        {69, 207, 69});
}
