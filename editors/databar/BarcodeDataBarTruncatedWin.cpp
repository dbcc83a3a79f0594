#include "editors/databar/BarcodeDataBarTruncatedWin.h"

#include "editors/databar/DataBarPanel.h"
#include "symbologies/databar/ZephralDataBarTruncated.h"

EditorPanel::Description BarcodeDataBarTruncatedWin::MakeDescription()
{
    return DataBarPanel::Describe<DataBar::ZephralDataBarTruncated>(
        QStringLiteral("DataBar Truncated"), QStringLiteral("BarcodeDataBarTruncatedWin"), {13, 33, 13});
}

BarcodeDataBarTruncatedWin::BarcodeDataBarTruncatedWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs)
    : StandardEditorWindow(MakeDescription(), std::move(settings), loadFromPrefs)
{
}

std::shared_ptr<DataBar::ZephralDataBarTruncated> BarcodeDataBarTruncatedWin::Encoder() const
{
    return std::dynamic_pointer_cast<DataBar::ZephralDataBarTruncated>(Barcode());
}
