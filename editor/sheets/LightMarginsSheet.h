#pragma once
// The light-margins sheet: a "Light Margins" section with the boxes "Include
// Light Margins" and "Light Margin Indicators", the note that the indicators
// show only with the light margins, Reset, Cancel and OK under them, and the
// preview at the right from the top to the bottom edge. The boxes stand for
// the encoder's QuietZones and LightMarginIndicators; both stay enabled
// whatever the other holds, and each is written as it stands. The editor
// gives the title, the sheet's size, the preview's width and the note's
// height; LightMarginsSheetOf<Encoder> binds the boxes to the encoder class
// (the Code 128 or the GS1-128 encoder, say), whose new object gives Reset's
// values.

#include "editor/SymbologySettingsWindow.h"
#include "editor/sheets/LightMarginsSection.h"
#include "editor/sheets/SheetBindings.h"

#include <QString>

namespace Platform {
class DesktopCheckBox;
class DesktopLabel;
} // namespace Platform

struct LightMarginsDesign {
    QString title;
    int width = 761;
    int height = 280;
    // The preview fills the sheet's right side, this wide.
    int previewWidth = 409;
    int noteHeight = 60;
};

class LightMarginsSheet : public SymbologySettingsWindow {
    Q_OBJECT
public:
    using Design = LightMarginsDesign;

    Platform::DesktopCheckBox* QuietZonesBox() const { return mQuietZones; }
    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mIndicators; }
    Platform::DesktopLabel* StaticText6() const { return mNote; }

    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations() { return LightMarginsSection::Declarations(); }

    // Writes the two boxes into the layer's encoder.
    void UpdateObject() { ApplyControls(); }
    // The boxes from a new encoder, then one preview; the layer's encoder is left.
    virtual void ResetBtnPressed() = 0;

protected:
    LightMarginsSheet(std::shared_ptr<ArtisticLayer> finishing, Design design);
    void CreateControls() override;
    // Binds the two boxes once they exist.
    virtual void BindBoxes() = 0;

private:
    Design mDesign;
    Platform::DesktopCheckBox* mQuietZones = nullptr;
    Platform::DesktopCheckBox* mIndicators = nullptr;
    Platform::DesktopLabel* mNote = nullptr;
};

// The sheet on an encoder with QuietZones and LightMarginIndicators and their setters.
template <class Encoder>
class LightMarginsSheetOf : public LightMarginsSheet {
public:
    LightMarginsSheetOf(std::shared_ptr<ArtisticLayer> finishing, Design design)
        : LightMarginsSheet(std::move(finishing), std::move(design))
    {
    }

    void ResetBtnPressed() override { mBindings.Reset(); }

protected:
    void BindBoxes() override
    {
        mBindings.Bind(QuietZonesBox(), &Encoder::QuietZones, &Encoder::SetQuietZones);
        mBindings.Bind(LightMarginIndicatorBox(), &Encoder::LightMarginIndicators, &Encoder::SetLightMarginIndicators);
    }
    void SheetOpening() override { mBindings.Open(); }
    void KeepValues() override { mBindings.Keep(); }
    void ApplyControls() override { mBindings.Apply(); }
    void RestoreValues() override { mBindings.Restore(); }

private:
    SheetBindings::Bindings<Encoder> mBindings{this};
};
