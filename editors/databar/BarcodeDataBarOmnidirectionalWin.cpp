#include "editors/databar/BarcodeDataBarOmnidirectionalWin.h"

#include "editors/databar/DataBarPanel.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"

EditorPanel::Description BarcodeDataBarOmnidirectionalWin::MakeDescription()
{
    return DataBarPanel::Describe<DataBar::ZephralDataBarOmnidirectional>(
        QStringLiteral("DataBar Omnidirectional"), QStringLiteral("BarcodeDataBarOmnidirectionalWin"), {33, 99, 33});
}

BarcodeDataBarOmnidirectionalWin::BarcodeDataBarOmnidirectionalWin(std::shared_ptr<BarcodeSettings> settings,
                                                                   bool loadFromPrefs)
    : StandardEditorWindow(MakeDescription(), std::move(settings), loadFromPrefs)
{
}

std::shared_ptr<DataBar::ZephralDataBarOmnidirectional> BarcodeDataBarOmnidirectionalWin::Encoder() const
{
    return std::dynamic_pointer_cast<DataBar::ZephralDataBarOmnidirectional>(Barcode());
}
