/*
 * Fills the shared DataBar panel with the stacked encoder, its title and its window class.
 */
#include "editors/databar/BarcodeDataBarStackedWin.h"

#include "editors/databar/DataBarPanel.h"
#include "symbologies/databar/ZephralDataBarStacked.h"

EditorPanel::Description BarcodeDataBarStackedWin::MakeDescription()
{
    // Empty heights leave last at 0, so Column switches the bar-height group off.
    return DataBarPanel::Describe<DataBar::ZephralDataBarStacked>(QStringLiteral("DataBar Stacked"),
                                                                  QStringLiteral("BarcodeDataBarStackedWin"), {});
}
