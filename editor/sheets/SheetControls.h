#pragma once
// The pieces every settings sheet's form is made of, so that a sheet's
// CreateControls reads like its table of controls: a control named, placed
// and given its tab index; captions, notes and unit labels in the sheets'
// fonts and colours; number fields; section headers with their icons; the
// preview on the sheet's right; and the Reset, Cancel and OK row.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace DesktopIconLabel {
class DesktopIconLabel;
}
namespace Platform {
class DesktopButton;
class DesktopCheckBox;
class DesktopControl;
class DesktopLabel;
class DesktopTextField;
class DesktopWindow;
class Picture;
} // namespace Platform
namespace ZephralPreview {
class ZephralPreview;
}
class SymbologySettingsWindow;

namespace SheetControls {

// A control's place in the sheet's content area and its tab index.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tab = 0;
};

// Names the control, places it in content coordinates and gives its tab index.
template <class Control>
Control* Placed(Control* control, const char* name, int left, int top, int width, int height, int tab)
{
    control->SetName(QString::fromLatin1(name));
    control->SetBounds(left, top, width, height);
    control->SetTabIndex(tab);
    return control;
}

// The sheet's own frame: a fixed-size sheet with a title bar and no frame
// buttons, on a white background (the palette's in the dark appearance),
// placed on the main screen.
void ApplySheetFrame(Platform::DesktopWindow* sheet, const QString& title, int width, int height);

// A caption over a control: black (the palette's text in the dark
// appearance), bold, in the small system font.
Platform::DesktopLabel* Caption(const char* name, const QString& text, int left, int top, int width, int height,
                                int tab);
// An explanatory note: black, wrapping, in the small system font.
Platform::DesktopLabel* Note(const char* name, const QString& text, int left, int top, int width, int height, int tab);
// A unit or value label beside a control: black, in the system font.
Platform::DesktopLabel* UnitLabel(const char* name, const QString& text, int left, int top, int width, int height,
                                  int tab);
// A check box with its caption: black, bold, in the small system font; unchecked.
Platform::DesktopCheckBox* CheckBox(const char* name, const QString& caption, int left, int top, int width, int height,
                                    int tab);
// A bordered number field: black on white (the palette's field colours in the
// dark appearance), limited by the validation mask.
Platform::DesktopTextField* NumberField(const char* name, const QString& mask, const QString& text, int left, int top,
                                        int width, int height, int tab);

// A section header with its icon (the application's picture of that name),
// its title, and a check box when the section can be switched off.
DesktopIconLabel::DesktopIconLabel* SectionHeader(const char* name, const QString& text, const QString& iconName,
                                                  bool hasCheckbox, int left, int top, int width, int height, int tab);
// The application's picture of that name as the icon of a header that many
// points tall, made at the screens' pixel ratio and kept once made; null when
// the application gives none.
std::shared_ptr<Platform::Picture> SectionIcon(const QString& name, int side);

// The sheet's preview as the sheets place it: its dimensions and scale shown,
// its own view controls hidden, no border, locked to all four edges, taking
// no focus.
void PlacePreview(ZephralPreview::ZephralPreview* preview, int left, int top, int width, int height, int tab);

// A settings preview placed as above and added to the sheet.
void AddSettingsPreview(SymbologySettingsWindow* sheet, const Place& place);

// The button row: Reset at the left, Cancel (Escape) and OK (Return) at the
// right, each 72 x 20. All three are locked to the bottom edge; Reset to the
// left edge, Cancel and OK to the side given.
struct Buttons {
    Platform::DesktopButton* reset = nullptr;
    Platform::DesktopButton* cancel = nullptr;
    Platform::DesktopButton* ok = nullptr;
};
enum class ButtonSide { Left, Right };
Buttons MakeButtons(int resetLeft, int cancelLeft, int okLeft, int top, int resetTab,
                    ButtonSide okCancelSide = ButtonSide::Left);
// Adds the row to the sheet, each button's press calling its function while the sheet lives.
void AddButtons(Platform::DesktopWindow* sheet, const Buttons& buttons, std::function<void()> reset,
                std::function<void()> cancel, std::function<void()> ok);

// The sheet's settings preview at place and its button row under it, added
// to the sheet: Reset runs reset, Cancel closes the sheet, OK applies its
// controls and closes it.
Buttons AddPreviewAndButtons(SymbologySettingsWindow* sheet, const Place& preview, int resetLeft, int cancelLeft,
                             int okLeft, int top, int resetTab, std::function<void()> reset,
                             ButtonSide okCancelSide = ButtonSide::Left);

// Section headers whose check box switches their section's controls on and
// off. A header's change event comes only for a new value, so a sheet that
// sets the headers (loading, Reset) calls ApplyAll afterwards to make every
// section's controls enabled exactly when its header is ticked.
class SectionSwitches {
public:
    void Add(DesktopIconLabel::DesktopIconLabel* header, std::vector<Platform::DesktopControl*> controls);
    // Enables the header's controls when it is ticked, in their order.
    void Apply(const DesktopIconLabel::DesktopIconLabel* header) const;
    void ApplyAll() const;

private:
    std::vector<std::pair<DesktopIconLabel::DesktopIconLabel*, std::vector<Platform::DesktopControl*>>> mSections;
};

// Hides the controls and closes the band they leave. The band starts at the
// top of the highest of them; every control wholly below that top, across
// the sheet's width (the hidden ones too), moves up until the highest shown
// one stands gap below the band's top, and the sheet, its minimum and its
// maximum height shrink by as much (WindowExtensions::RepositionControls).
// Returns the distance moved, 0 or less; with nothing shown below, the
// controls are only hidden.
std::int64_t CloseUp(Platform::DesktopWindow* sheet, const std::vector<Platform::DesktopControl*>& hidden,
                     std::int64_t gap = 0);

} // namespace SheetControls
