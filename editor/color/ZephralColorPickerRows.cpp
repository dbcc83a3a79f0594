/*
 * Builds the controls of a slider row and places them by row number, shifting fixed row-0
 * positions down. The picker's form makes members through the index constructors and then applies
 * design and binding itself, while the window constructors do design, binding where there are
 * handlers, and registration on their own. Members of one set share a name, so Index is what tells
 * the rows apart, and ApplyDesign sets both together.
 */
#include "editor/color/ZephralColorPickerRows.h"

#include "editor/color/ZephralColorPickerWindow.h"
#include "platform/Errors.h"
#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopWindow.h"

#include <QColor>
#include <array>

namespace ZephralColorPickerRows {

namespace {

// Black text and a white field; in the dark appearance light text and a dark
// field, so the captions stay readable on the dark window.
const Platform::ColorGroup kText(QColor(0, 0, 0), QColor(0xEE, 0xEE, 0xEE));
const Platform::ColorGroup kFieldText(QColor(0, 0, 0), QColor(0xEE, 0xEE, 0xEE));
const Platform::ColorGroup kFieldBackground(QColor(255, 255, 255), QColor(0x1E, 0x1E, 0x1E));

// Row 0's place of each member; row r lies r * kRowPitch lower, and its tab
// positions are 4 * r further on.
struct Place {
    std::int64_t left, top, width, height, tabIndex;
};
constexpr Place kSlide{20, 106, 150, 20, 2};
constexpr Place kCaption{20, 86, 100, 16, 3};
constexpr Place kField{182, 106, 35, 20, 4};
constexpr Place kPercent{222, 106, 10, 20, 5};

void Position(Platform::DesktopControl& control, const Place& place, std::int64_t row)
{
    // Row 2's slider lands at top 106 + 52 * 2 = 210 with tab position 2 + 4 * 2 = 10; left and
    // size are the same in each row.
    control.SetBounds(place.left, place.top + kRowPitch * row, place.width, place.height);
    control.SetTabIndex(place.tabIndex + 4 * row);
    control.SetLocks(true, true, false, false);
    control.SetEnabled(true);
    control.SetVisible(true);
    control.SetTooltip(QString());
}

void SmallSystemFont(Platform::DesktopControl& control, bool bold)
{
    control.SetFontName(QStringLiteral("SmallSystem"));
    control.SetFontSize(0);
    control.SetBold(bold);
    control.SetItalic(false);
    control.SetUnderline(false);
}

// A row's label named name at its place, in the small system font, bold or
// not, on one line, not selectable, showing text.
void LabelDesign(Platform::DesktopLabel& label, const QString& name, const Place& place, std::int64_t row, bool bold,
                 const QString& text)
{
    label.SetName(name);
    label.SetIndex(row);
    Position(label, place, row);
    SmallSystemFont(label, bold);
    label.SetMultiline(false);
    label.SetSelectable(false);
    label.SetTextAlignment(Platform::DesktopLabel::TextAlignments::Default);
    label.SetText(text);
}

ZephralColorPickerWindow* PickerOf(Platform::DesktopWindow* window)
{
    // Null is tested before the cast, because dynamic_cast turns a null pointer into null again
    // and the two failures raise different exceptions.
    if (!window) {
        throw Platform::NilObjectException(QStringLiteral("A slider row needs its colour picker window."));
    }
    auto* picker = dynamic_cast<ZephralColorPickerWindow*>(window);
    if (!picker) {
        throw Platform::IllegalCastException(QStringLiteral("A slider row belongs on a colour picker window."));
    }
    return picker;
}

void Register(Platform::DesktopWindow* window, Platform::DesktopControl& control)
{
    // Tested here as well because RowLabel arrives without going through PickerOf; the slider and
    // the field have already been refused there.
    if (!window) {
        throw Platform::NilObjectException(QStringLiteral("A slider row needs its window."));
    }
    window->AddControl(&control);
}

} // namespace

QString DesignCaption(std::int64_t row)
{
    static const std::array<QString, kRowCount> captions{QStringLiteral("Cyan"), QStringLiteral("Magenta"),
                                                         QStringLiteral("Yellow"), QStringLiteral("Black")};
    // The range is tested before the cast, since -1 as size_t would be a huge index. Rows outside
    // 0 to 3 get a null string.
    return row >= 0 && row < kRowCount ? captions[static_cast<std::size_t>(row)] : QString();
}

Slide::Slide(std::int64_t index)
{
    SetIndex(index);
}

Slide::Slide(Platform::DesktopWindow* window)
{
    // The design comes before the binding, so the range and value set by it do not reach the
    // picker's handlers. A wrong window throws before Register, so nothing is added to it.
    ApplyDesign(0);
    PickerOf(window)->BindSlide(this);
    SetIndex(0);
    Register(window, *this);
}

void Slide::ApplyDesign(std::int64_t row)
{
    SetName(QStringLiteral("Slide"));
    SetIndex(row);
    Position(*this, kSlide, row);
    SetMinimumValue(0);
    // The percent range of CMYK. The picker raises it to 255 for RGB and grey levels and puts it
    // back to 100 for CMYK.
    SetMaximumValue(100);
    SetValue(0);
    SetLineStep(1);
    SetPageStep(20);
    SetAllowLiveScrolling(true);
    SetTickMarkStyle(TickMarkStyles::None);
}

SliderField::SliderField(std::int64_t index)
{
    SetIndex(index);
}

SliderField::SliderField(Platform::DesktopWindow* window)
{
    ApplyColors();
    ApplyDesign(0);
    PickerOf(window)->BindSliderField(this);
    SetIndex(0);
    Register(window, *this);
}

void SliderField::ApplyColors()
{
    SetBackgroundColor(kFieldBackground);
    SetTextColor(kFieldText);
}

void SliderField::ApplyDesign(std::int64_t row)
{
    SetName(QStringLiteral("SliderField"));
    SetIndex(row);
    Position(*this, kField, row);
    SmallSystemFont(*this, false);
    SetHasBorder(true);
    SetMaximumCharactersAllowed(0);
    SetReadOnly(false);
    SetPassword(false);
    SetHint(QString());
    SetTextAlignment(TextAlignments::Default);
    // Three places are enough for the largest slider maximum, 255; the picker's TextChanged
    // handler brings larger entries such as 300 down to the maximum.
    SetValidationMask(QStringLiteral("###"));
    SetText(QStringLiteral("0"));
}

RowLabel::RowLabel(Role role, std::int64_t index) : mRole(role)
{
    SetIndex(index);
}

// The role is stored first because ApplyDesign chooses name, place and text by it. A label has no
// handlers to bind, so any DesktopWindow will do.
RowLabel::RowLabel(Role role, Platform::DesktopWindow* window) : mRole(role)
{
    ApplyColors();
    ApplyDesign(0);
    SetIndex(0);
    Register(window, *this);
}

void RowLabel::ApplyColors()
{
    SetTextColor(kText);
}

void RowLabel::ApplyDesign(std::int64_t row)
{
    if (mRole == Role::Caption) {
        LabelDesign(*this, QStringLiteral("SliderLabel"), kCaption, row, true, DesignCaption(row));
    } else {
        LabelDesign(*this, QStringLiteral("SliderPercent"), kPercent, row, false, QStringLiteral("%"));
    }
}

} // namespace ZephralColorPickerRows
