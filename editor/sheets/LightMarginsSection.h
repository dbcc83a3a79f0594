#pragma once
// The "Light Margins" section at the top left of a sheet: the boxes "Include
// Light Margins" and "Light Margin Indicators", the note that the indicators
// show only with the light margins, and the section's header, with tab
// indexes 1 to 4. The boxes stand for the encoder's QuietZones and
// LightMarginIndicators; both stay enabled whatever the other holds.

#include "editor/SheetKeys.h"
#include "editor/sheets/SheetBindings.h"

#include <vector>

namespace DesktopIconLabel {
class DesktopIconLabel;
}
namespace Platform {
class DesktopCheckBox;
class DesktopLabel;
class DesktopWindow;
} // namespace Platform

struct LightMarginsSection {
    Platform::DesktopCheckBox* quietZones = nullptr;
    Platform::DesktopCheckBox* indicators = nullptr;
    Platform::DesktopLabel* note = nullptr;
    DesktopIconLabel::DesktopIconLabel* header = nullptr;

    // Adds the boxes, the note (noteHeight tall) and the header, in that
    // order, to the sheet.
    static LightMarginsSection Add(Platform::DesktopWindow* sheet, int noteHeight,
                                   const char* headerName = "LightMarginsHeader");

    // What the boxes declare (SheetKeys), in creation order.
    static std::vector<SheetKeys::Declared> Declarations();

    // Binds the boxes to an encoder with QuietZones and LightMarginIndicators and their setters.
    template <class Encoder>
    void Bind(SheetBindings::Bindings<Encoder>& bindings) const
    {
        bindings.Bind(quietZones, &Encoder::QuietZones, &Encoder::SetQuietZones);
        bindings.Bind(indicators, &Encoder::LightMarginIndicators, &Encoder::SetLightMarginIndicators);
    }
};
