#pragma once
// The EAN-8 Advanced sheet: whether the "<" and ">" light margin indicators
// are drawn. Its preview tries the check box on the editor's encoder and puts
// the encoder's value back; only OK keeps it.

#include "editor/SymbologySettingsWindow.h"
#include "editor/sheets/SheetBindings.h"

class ZephralEAN8;
namespace Platform {
class DesktopCheckBox;
}

class BarcodeEAN8AdvancedWin : public SymbologySettingsWindow {
    Q_OBJECT
public:
    explicit BarcodeEAN8AdvancedWin(std::shared_ptr<ArtisticLayer> finishing);

    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mBox; }

    // Writes the check box into the layer's encoder.
    void UpdateObject();
    void ResetBtnPressed();

protected:
    void CreateControls() override;
    void SheetOpening() override;
    void KeepValues() override;
    void ApplyControls() override;
    void RestoreValues() override;

private:
    SheetBindings::Bindings<ZephralEAN8> mBindings{this};
    Platform::DesktopCheckBox* mBox = nullptr;
};
