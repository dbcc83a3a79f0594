#pragma once
// The EAN-13 Advanced sheet: the add-on's distance from the main symbol, from
// a menu of 7.0X to 12.0X or typed in X, and the light margin indicator. Its
// preview tries the controls on the editor's encoder and puts the encoder's
// values back; only OK keeps them.

#include "editor/SymbologySettingsWindow.h"
#include "editor/sheets/SheetBindings.h"

class AddOnSpacingGroup;
class ZephralEAN13;
namespace Platform {
class DesktopCheckBox;
class DesktopLabel;
class DesktopPopupMenu;
class DesktopTextField;
} // namespace Platform

class BarcodeEAN13AdvancedWin : public SymbologySettingsWindow {
    Q_OBJECT
public:
    static constexpr double MinimumSpacing = 7.0;
    static constexpr double MaximumSpacing = 12.0;

    explicit BarcodeEAN13AdvancedWin(std::shared_ptr<ArtisticLayer> finishing);

    Platform::DesktopPopupMenu* AddOnSpacingMenu() const;
    Platform::DesktopTextField* AddOnSpacingField() const;
    Platform::DesktopLabel* AddOnWarningLabel() const;
    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mBox; }

    // Writes the controls into the layer's encoder, the custom distance clamped to 7 to 12.
    void UpdateObject();
    void ResetBtnPressed();
    void OKBtnPressed();

protected:
    void CreateControls() override;
    void SheetOpening() override;
    void KeepValues() override;
    void ApplyControls() override;
    void RestoreValues() override;

private:
    SheetBindings::Bindings<ZephralEAN13> mBindings{this};
    AddOnSpacingGroup* mSpacing = nullptr;
    Platform::DesktopCheckBox* mBox = nullptr;
};
