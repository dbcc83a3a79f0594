#pragma once
// The "Color Options" sheet: the encoder's bar and background colours, the
// colour model of its PostScript output and its transparent background,
// beside a preview, with an indicator of the two colours' scanning contrast.
// Every change is drawn at once and put back; only OK keeps it.

#include "editor/SheetKeys.h"
#include "editor/sheets/EncoderSheet.h"
#include "engine/OutputColorModels.h"

class BarcodeBase;
class ZephralColor;
class ZephralColorPicker;
namespace Controls {
class WarningIndicator;
}
namespace DesktopIconLabel {
class DesktopIconLabel;
}
namespace Platform {
class DesktopButton;
class DesktopCheckBox;
class DesktopLabel;
class DesktopPopupMenu;
} // namespace Platform
namespace ZephralPreview {
class ZephralPreview;
}

class BarcodeColorWin : public EncoderSheet {
    Q_OBJECT
public:
    // The least darkness by which the bar must exceed the background.
    static constexpr double MinimumContrast = 0.5;
    // Forgives the rounding of CMYK components (0.7 - 0.2 is just below 0.5).
    static constexpr double ContrastTolerance = 1e-9;

    explicit BarcodeColorWin(std::shared_ptr<ArtisticLayer> finishing);
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();

    ZephralColorPicker* BarcodeColorPicker() const;
    ZephralColorPicker* BackgroundColorPicker() const;
    Platform::DesktopLabel* StaticText5() const;
    Platform::DesktopLabel* StaticText3() const;
    Platform::DesktopLabel* StaticText2() const;
    Platform::DesktopPopupMenu* ColorModeMenu() const;
    Platform::DesktopCheckBox* TransparentBox() const;
    Platform::DesktopLabel* StaticText6() const;
    ZephralPreview::ZephralPreview* Preview() const;
    Platform::DesktopButton* ResetBtn() const;
    Platform::DesktopButton* CancelBtn() const;
    Platform::DesktopButton* OKBtn() const;
    DesktopIconLabel::DesktopIconLabel* DesktopIconLabel1() const;
    Controls::WarningIndicator* ContrastWarningIndicator() const;

    // Whether a bar colour reads against a background: the larger of cyan and
    // black is a colour's darkness, and the bar's must exceed the
    // background's by at least one half.
    static bool EnoughContrast(const ZephralColor& bar, const ZephralColor& background);

    void UpdateObject() override;
    void CheckContrast();

    void BarcodeColorPicker_ColorChanged();
    void BackgroundColorPicker_ColorChanged();
    void ColorModeMenu_SelectionChanged();
    void ColorModeMenu_Opening();
    void TransparentBox_ValueChanged();
    void ResetBtn_Pressed();
    void ContrastWarningIndicator_Opening();

protected:
    void CreateControls() override;
    void SheetOpening() override;
    void KeepValues() override;
    void RestoreValues() override;

private:
    void LoadControls(const BarcodeBase& encoder);

    std::shared_ptr<ZephralColor> mKeptBack;
    std::shared_ptr<ZephralColor> mKeptFront;
    OutputColorModels mKeptModel = OutputColorModels::CMYK;
    bool mKeptTransparent = false;
};
