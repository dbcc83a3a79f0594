#pragma once
// The "Finishing Options" sheet: the margins, border, trim marks and CMYK
// colour bars of the editor's artwork layer, and the bar width adjustment of
// its encoder, beside a preview of the finished artwork.
//
// Lengths show in points (fields, "#.000") and line weights as slider steps of
// a quarter point; the layer keeps millimetres. Every change redraws the
// preview at once: the controls are written into the layer, the layer is
// drawn, and its previous values go back, so the layer changes only on OK.
// The two weight sliders share a single-shot timer of period 0 that refreshes
// both weight labels and redraws once more after the slider's events.

#include "editor/SheetKeys.h"
#include "editor/sheets/EncoderSheet.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/Appearance.h"

#include <optional>

class BarcodeBase;
class ZephralColor;
class ZephralColorPicker;
namespace DesktopIconLabel {
class DesktopIconLabel;
}
namespace Platform {
class DesktopButton;
class DesktopLabel;
class DesktopPopupMenu;
class DesktopSeparator;
class DesktopSlider;
class DesktopTextField;
class Timer;
} // namespace Platform
namespace ZephralPreview {
class ZephralPreview;
}

class BarcodeFinishingWin : public EncoderSheet {
    Q_OBJECT
public:
    static constexpr double PointsPerInch = 72.0;
    static constexpr double MillimetersPerInch = 25.4;
    static constexpr double StepsPerPoint = 4.0;
    static constexpr double PointsPerStep = 0.25;

    explicit BarcodeFinishingWin(std::shared_ptr<ArtisticLayer> finishing);
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();

    // Controls, by the names of the form.
    ZephralColorPicker* BorderColorPicker() const;
    Platform::DesktopLabel* MarginLeftTxt() const;
    Platform::DesktopTextField* MarginLeftField() const;
    Platform::DesktopLabel* MarginRightTxt() const;
    Platform::DesktopTextField* MarginRightField() const;
    Platform::DesktopLabel* MarginTopTxt() const;
    Platform::DesktopTextField* MarginTopField() const;
    Platform::DesktopLabel* MarginBottomTxt() const;
    Platform::DesktopTextField* MarginBottomField() const;
    Platform::DesktopLabel* MarginUnitTxt() const;
    Platform::DesktopLabel* BorderColorTxt() const;
    Platform::DesktopLabel* BorderWeightTxt() const;
    Platform::DesktopSlider* BorderWeightSlider() const;
    Platform::DesktopLabel* BorderWeightValTxt() const;
    Platform::DesktopTextField* TrimMarksOffsetField() const;
    Platform::DesktopLabel* TrimMarksOffsetUnitTxt() const;
    Platform::DesktopLabel* TrimMarksWeightTxt() const;
    Platform::DesktopSlider* TrimMarksWeightSlider() const;
    Platform::DesktopLabel* TrimMarksWeightValTxt() const;
    Platform::DesktopLabel* StaticText11() const;
    Platform::DesktopSeparator* Separator1() const;
    Platform::DesktopPopupMenu* BarWidthAdjustmentMenu() const;
    Platform::DesktopLabel* StaticText4() const;
    ZephralPreview::ZephralPreview* Preview() const;
    Platform::DesktopButton* ResetBtn() const;
    Platform::DesktopButton* CancelBtn() const;
    Platform::DesktopButton* OKBtn() const;
    Platform::Timer* SliderTimer() const;
    Platform::DesktopLabel* TrimMarksOffsetTxt() const;
    DesktopIconLabel::DesktopIconLabel* MarginsHeader() const;
    DesktopIconLabel::DesktopIconLabel* BorderHeader() const;
    DesktopIconLabel::DesktopIconLabel* TrimMarksHeader() const;
    DesktopIconLabel::DesktopIconLabel* CMYKColorBarsHeader() const;
    DesktopIconLabel::DesktopIconLabel* BarWidthHeader() const;

    // Writes every control into the layer and its encoder; nothing without an encoder.
    void UpdateObject() override;

    // The handlers of the form.
    void BorderColorPicker_ColorChanged();
    void MarginLeftField_TextChanged();
    void MarginRightField_TextChanged();
    void MarginTopField_TextChanged();
    void MarginBottomField_TextChanged();
    void BorderWeightSlider_ValueChanged();
    void BorderWeightSlider_Opening();
    void TrimMarksOffsetField_TextChanged();
    void TrimMarksWeightSlider_ValueChanged();
    void TrimMarksWeightSlider_Opening();
    void BarWidthAdjustmentMenu_Opening();
    void BarWidthAdjustmentMenu_SelectionChanged();
    void StaticText4_Opening();
    void ResetBtn_Pressed();
    void SliderTimer_Action();
    void MarginsHeader_ValueChanged();
    void BorderHeader_ValueChanged();
    void TrimMarksHeader_ValueChanged();
    void CMYKColorBarsHeader_ValueChanged();
    void BarWidthHeader_ValueChanged();

protected:
    void CreateControls() override;
    void SheetOpening() override;
    void KeepValues() override;
    void RestoreValues() override;

private:
    // One weight slider with the layer weight it stands for while that lies
    // beyond the slider's range and the slider has not been moved since.
    struct Weight {
        Platform::DesktopSlider* slider = nullptr;
        Platform::DesktopLabel* label = nullptr;
        Platform::ColorGroup labelColor;
        std::optional<double> heldMillimeters;
    };

    void _CreateControls0();
    void _CreateControls1();
    void LoadControls(const ArtisticLayer& layer, bool withSections);
    void LoadWeight(Weight& weight, double millimeters);
    double WrittenWeight(const Weight& weight) const;
    void ShowWeight(const Weight& weight);
    void WeightSliderChanged(Weight& weight);
    void SelectAdjustment(std::int64_t adjustment);

    Weight mBorderWeight;
    Weight mTrimMarksWeight;
    SheetControls::SectionSwitches mSections;

    struct Kept {
        bool margins = false;
        double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
        bool border = false;
        std::shared_ptr<ZephralColor> borderColor;
        double borderWeight = 0;
        bool trimMarks = false;
        double trimMarksOffset = 0, trimMarksWeight = 0;
        bool colorBars = false;
        std::int64_t widthAdjustment = 0;
    };
    Kept mKept;
};
