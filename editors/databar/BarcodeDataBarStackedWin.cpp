#include "editors/databar/BarcodeDataBarStackedWin.h"

#include "editors/databar/DataBarPanel.h"
#include "symbologies/databar/ZephralDataBarStacked.h"

EditorPanel::Description BarcodeDataBarStackedWin::MakeDescription()
{
    return DataBarPanel::Describe<DataBar::ZephralDataBarStacked>(QStringLiteral("DataBar Stacked"),
                                                                  QStringLiteral("BarcodeDataBarStackedWin"), {});
}

BarcodeDataBarStackedWin::BarcodeDataBarStackedWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs)
    : StandardEditorWindow(MakeDescription(), std::move(settings), loadFromPrefs)
{
}

std::shared_ptr<DataBar::ZephralDataBarStacked> BarcodeDataBarStackedWin::Encoder() const
{
    return std::dynamic_pointer_cast<DataBar::ZephralDataBarStacked>(Barcode());
}
