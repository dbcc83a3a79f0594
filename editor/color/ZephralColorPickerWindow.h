#pragma once
// The "Color Picker" dialog: a preview of the colour, a menu of slider modes
// (grey level, RGB 0 to 255, CMYK in percent) and up to four slider rows with
// number fields, then Cancel and OK. The window edits its own copy of the
// colour; the colour model of that copy is the mode shown.
//
// Prompt is the dialog's one entry. It opens the system's colour dialog instead
// while Option (Alt) is held at the call, or Ctrl: many X11 window managers
// take Alt+click for moving the window, so that click never reaches the swatch.

#include "engine/ZephralColor.h"
#include "platform/forms/DesktopWindow.h"

#include <QRect>
#include <cstdint>
#include <memory>

namespace Platform {
class DesktopButton;
class DesktopCanvas;
class DesktopLabel;
class DesktopMenuItem;
class DesktopPopupMenu;
class DesktopSlider;
class DesktopTextField;
class Graphics;
} // namespace Platform

class ZephralColorPickerWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    // Keeps a copy of color as Value, then the form is built by Build. No
    // colour is NilObjectException, raised before the base window is made.
    explicit ZephralColorPickerWindow(const std::shared_ptr<const ZephralColor>& color);

    // Lets the user edit color and answers whether a colour was confirmed. No
    // colour answers false at once. On the system dialog's road the colour
    // object itself turns into the chosen RGB colour, its opacity kept; on the
    // window's road color is replaced by a new copy of the edited colour after
    // OK and left alone after Cancel.
    static bool Prompt(std::shared_ptr<ZephralColor>& color, Platform::DesktopWindow* parent = nullptr);
    // Whether Prompt takes the system dialog's road now.
    static bool SystemColorDialogRequested();

    // The colour being edited, and whether OK closed the window.
    std::shared_ptr<const ZephralColor> Value() const { return mValue; }
    bool Saved() const { return mSaved; }

    // The controls; a missing one is KeyNotFoundException.
    Platform::DesktopCanvas* Preview() const;
    Platform::DesktopPopupMenu* ModeMenu() const;
    Platform::DesktopSlider* Slide(std::int64_t index) const;
    Platform::DesktopLabel* SliderLabel(std::int64_t index) const;
    Platform::DesktopTextField* SliderField(std::int64_t index) const;
    Platform::DesktopLabel* SliderPercent(std::int64_t index) const;
    Platform::DesktopButton* OKBtn() const;
    Platform::DesktopButton* CancelBtn() const;

    // Event handlers of the controls; each receives the control that raised it.
    void Preview_Paint(Platform::DesktopCanvas* canvas, Platform::Graphics& g, const QRect& area);
    void ModeMenu_Opening(Platform::DesktopPopupMenu* menu);
    void ModeMenu_SelectionChanged(Platform::DesktopPopupMenu* menu, const Platform::DesktopMenuItem& item);
    void Slide_ValueChanged(Platform::DesktopSlider* slider);
    void Slide_Opening(Platform::DesktopSlider* slider);
    void SliderField_TextChanged(Platform::DesktopTextField* field);
    void OKBtn_Pressed(Platform::DesktopButton* button);
    void CancelBtn_Pressed(Platform::DesktopButton* button);

    // Binds a row member's events to this window's handlers (ValueChanged,
    // then Opening, for a slider; TextChanged for a field).
    void BindSlide(Platform::DesktopSlider* slider);
    void BindSliderField(Platform::DesktopTextField* field);

protected:
    void CreateControls() override;

private:
    void Layout();
    void CreateRow(std::int64_t row);
    // The field's text as a whole number; text that starts with no number is 0.
    static std::int64_t FieldNumber(const Platform::DesktopTextField* field);

    bool mSaved = false;
    std::shared_ptr<ZephralColor> mValue;
};
