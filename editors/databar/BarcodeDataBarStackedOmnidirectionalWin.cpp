#include "editors/databar/BarcodeDataBarStackedOmnidirectionalWin.h"

#include "editors/databar/DataBarPanel.h"
#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"

EditorPanel::Description BarcodeDataBarStackedOmnidirectionalWin::MakeDescription()
{
    return DataBarPanel::Describe<DataBar::ZephralDataBarStackedOmnidirectional>(
        QStringLiteral("DataBar Stacked Omnidirectional"), QStringLiteral("BarcodeDataBarStackedOmnidirectionalWin"),
        {69, 207, 69});
}

BarcodeDataBarStackedOmnidirectionalWin::BarcodeDataBarStackedOmnidirectionalWin(
    std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs)
    : StandardEditorWindow(MakeDescription(), std::move(settings), loadFromPrefs)
{
}

std::shared_ptr<DataBar::ZephralDataBarStackedOmnidirectional> BarcodeDataBarStackedOmnidirectionalWin::Encoder() const
{
    return std::dynamic_pointer_cast<DataBar::ZephralDataBarStackedOmnidirectional>(Barcode());
}
