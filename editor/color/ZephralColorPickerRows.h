#pragma once
// The control classes of the colour picker's slider rows. Row i is made of
// member i of each of four sets: the slider "Slide", its caption "SliderLabel"
// above it, the number field "SliderField" and the percent sign
// "SliderPercent" to its right. The index constructor only sets the member's Index: the picker's
// form registers the member, then gives it its colours, its row's design and
// its handlers. The window constructor builds a complete row-0 member on a
// picker window by itself, in the same steps.

#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopSlider.h"
#include "platform/forms/DesktopTextField.h"

#include <QString>
#include <cstdint>

namespace Platform {
class DesktopWindow;
}

namespace ZephralColorPickerRows {

inline constexpr std::int64_t kRowCount = 4;
// Each row lies this far below the one before it.
inline constexpr std::int64_t kRowPitch = 52;

// The CMYK captions the form gives rows 0 to 3.
QString DesignCaption(std::int64_t row);

class Slide : public Platform::DesktopSlider {
    Q_OBJECT
public:
    explicit Slide(std::int64_t index);
    // A row-0 member bound to window, which must be a ZephralColorPickerWindow:
    // none is NilObjectException, another kind IllegalCastException.
    explicit Slide(Platform::DesktopWindow* window);
    // The row's design: range 0 to 100 at 0, steps 1 and 20, live scrolling.
    void ApplyDesign(std::int64_t row);
};

class SliderField : public Platform::DesktopTextField {
    Q_OBJECT
public:
    explicit SliderField(std::int64_t index);
    // A row-0 member bound to window, which must be a ZephralColorPickerWindow.
    explicit SliderField(Platform::DesktopWindow* window);
    void ApplyColors();
    // The row's design: "0", up to three digits.
    void ApplyDesign(std::int64_t row);
};

// The two labels of a row: the caption above the slider ("SliderLabel") and
// the percent sign to the field's right ("SliderPercent").
class RowLabel : public Platform::DesktopLabel {
    Q_OBJECT
public:
    enum class Role { Caption, Percent };

    RowLabel(Role role, std::int64_t index);
    // A row-0 member on window; none is NilObjectException.
    RowLabel(Role role, Platform::DesktopWindow* window);
    void ApplyColors();
    // The row's design in the small system font: the bold caption, or the sign "%".
    void ApplyDesign(std::int64_t row);

private:
    Role mRole;
};

} // namespace ZephralColorPickerRows
