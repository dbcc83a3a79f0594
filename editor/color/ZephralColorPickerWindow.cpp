/*
 * Runs the colour dialog on a private copy of the caller's colour and hands a result back only
 * after OK. The mode menu sets the copy's colour model, then loads the sliders with its components
 * and shows the rows that model needs. From there a slider is the centre of each row: its change
 * updates the number field, writes the component into the copy and redraws the preview, while
 * typing in a field only moves the slider. Both directions compare before they write, which stops
 * the two handlers from calling each other endlessly. Controls are found by name and row index, so
 * those must match what CreateControls assigns.
 */
#include "editor/color/ZephralColorPickerWindow.h"

#include "controls/MBSExtensions.h"
#include "editor/color/ColorWell.h"
#include "editor/color/ZephralColorPickerRows.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/Numbers.h"
#include "platform/forms/ColorDialogs.h"
#include "platform/forms/ControlLookup.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSlider.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Keyboard.h"
#include "platform/forms/WindowFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Platform;
using Model = ZephralColor::ColorModels;

namespace {

// The base window is made only for a colour.
QWidget* RequireColor(const std::shared_ptr<const ZephralColor>& color)
{
    // Called from the constructor's base initialiser, the one place that runs before the base
    // window exists. The null returned is merely the argument the base constructor receives.
    if (!color) {
        throw NilObjectException(QStringLiteral("No colour to edit."));
    }
    return nullptr;
}

std::uint8_t Level(std::int64_t v)
{
    // Clamped before the cast, which would otherwise wrap: 256 would become 0 instead of 255.
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
}

std::int64_t Percent(double fraction)
{
    // Rounded, not truncated: 0.29 * 100.0 is slightly below 29 in binary floating point, and
    // truncation would show 28 for a colour stored from a slider at 29.
    return static_cast<std::int64_t>(std::llround(fraction * 100.0));
}

} // namespace

ZephralColorPickerWindow::ZephralColorPickerWindow(const std::shared_ptr<const ZephralColor>& color)
    : DesktopWindow(RequireColor(color))
{
    mValue = color->Clone();
    // Prompt holds the window until it has read Saved and Value.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

bool ZephralColorPickerWindow::SystemColorDialogRequested()
{
    return Keyboard::AsyncOptionKey() || Keyboard::AsyncControlKey();
}

bool ZephralColorPickerWindow::Prompt(std::shared_ptr<ZephralColor>& color, DesktopWindow* parent)
{
    if (!color) {
        return false;
    }
    if (SystemColorDialogRequested()) {
        // The dialog works on this local value, so a cancelled dialog leaves the caller's object
        // untouched.
        ColorValue chosen = MakeColorValue(color->Red(), color->Green(), color->Blue());
        if (!SelectedFromDialog(chosen, QStringLiteral("Select color"), false)) {
            return false;
        }
        // Changes the object itself, so every other holder of the same shared pointer sees the new
        // colour. The window's road below only points the caller's variable at a new object.
        color->SetColorModel(Model::RGB);
        color->SetRed(ColorRed(chosen));
        color->SetGreen(ColorGreen(chosen));
        color->SetBlue(ColorBlue(chosen));
        return true;
    }
    std::unique_ptr<ZephralColorPickerWindow> window(new ZephralColorPickerWindow(color));
    // Building is a separate step after construction, because a virtual call made in the base
    // constructor would not reach this class's CreateControls.
    window->Build();
    window->ShowModal(parent);
    // The flag is set by OK alone, so closing the window in another way counts as Cancel and
    // leaves color as it was.
    if (!window->mSaved) {
        return false;
    }
    if (!window->mValue) {
        throw NilObjectException(QStringLiteral("The colour picker lost its colour."));
    }
    color = window->mValue->Clone();
    return true;
}

void ZephralColorPickerWindow::CreateControls()
{
    Layout();
    auto* preview = new DesktopCanvas(ContentArea());
    preview->SetName(QStringLiteral("Preview"));
    AddControl(preview);
    preview->SetBounds(20, 14, 212, 28);
    preview->SetAllowFocus(false);
    preview->SetTabIndex(0);
    preview->PaintHandler = [this, preview](Graphics& g, const QRect& area) { Preview_Paint(preview, g, area); };

    auto* menu = new DesktopPopupMenu(ContentArea());
    menu->SetName(QStringLiteral("ModeMenu"));
    AddControl(menu);
    menu->SetBounds(20, 54, 212, 20);
    menu->SetFontName(QStringLiteral("SmallSystem"));
    menu->SetFontSize(0);
    menu->SetBold(false);
    // Cleared before the handlers are connected, so this does not run ModeMenu_SelectionChanged.
    // ModeMenu_Opening chooses the first real row.
    menu->SetSelectedRowIndex(-1);
    menu->SetTabIndex(1);
    connect(menu, &DesktopPopupMenu::Opening, this, [this, menu] { ModeMenu_Opening(menu); });
    // The handler looks up the controls of rows 0 to 3, so they have to exist before a selection
    // change arrives.
    connect(menu, &DesktopPopupMenu::SelectionChanged, this,
            [this, menu](const DesktopMenuItem& item) { ModeMenu_SelectionChanged(menu, item); });

    // The rows take tab positions 2 to 17, four each, between the menu's 1 and OK's 18.
    for (std::int64_t row = 0; row < ZephralColorPickerRows::kRowCount; ++row) {
        CreateRow(row);
    }

    // The two buttons differ in place, caption and tab position only. OK at 164 with width 68 ends
    // at 232, flush with the preview and the menu, which run from 20 to 232.
    auto button = [this](const char* name, const char* caption, std::int64_t left, std::int64_t tabIndex) {
        auto* b = new DesktopButton(ContentArea());
        b->SetName(QString::fromLatin1(name));
        AddControl(b);
        b->SetBounds(left, 302, 68, 20);
        b->SetFontName(QStringLiteral("System"));
        b->SetFontSize(0);
        b->SetBold(false);
        b->SetCaption(QString::fromLatin1(caption));
        b->SetTabIndex(tabIndex);
        return b;
    };
    DesktopButton* ok = button("OKBtn", "OK", 164, 18);
    ok->SetDefault(true);
    ok->SetCancel(false);
    connect(ok, &DesktopButton::Pressed, this, [this, ok] { OKBtn_Pressed(ok); });
    DesktopButton* cancel = button("CancelBtn", "Cancel", 84, 19);
    cancel->SetCancel(true);
    cancel->SetDefault(false);
    connect(cancel, &DesktopButton::Pressed, this, [this, cancel] { CancelBtn_Pressed(cancel); });
}

void ZephralColorPickerWindow::Layout()
{
    // The content size follows from the fixed positions: controls end at 232 and buttons at 302 +
    // 20 = 322, which leaves a margin of 20 at the right and the bottom.
    Platform::WindowFrame(Types::MovableModal, QStringLiteral("Color Picker"))
        .Limits(Platform::kAnyMinimumSize, Platform::kAnyMaximumSize)
        .Content(QSize(252, 342))
        .OnMainScreen()
        .ApplyTo(*this);
}

void ZephralColorPickerWindow::CreateRow(std::int64_t row)
{
    // Named, added, coloured where it has colours, then given the row's design.
    const auto add = [this, row]<class Member>(Member* member, const QString& name) {
        member->SetName(name);
        AddControl(member);
        // Compiled only for members that have ApplyColors; the slider has none and goes straight
        // to its design.
        if constexpr (requires { member->ApplyColors(); }) member->ApplyColors();
        member->ApplyDesign(row);
        return member;
    };
    using Role = ZephralColorPickerRows::RowLabel::Role;
    // Binding waits until add has applied the design. Slide_ValueChanged looks up the number field
    // of its row, which does not exist yet at this point, so a slider bound earlier could raise an
    // event its handler cannot serve.
    BindSlide(add(new ZephralColorPickerRows::Slide(row), QStringLiteral("Slide")));
    add(new ZephralColorPickerRows::RowLabel(Role::Caption, row), QStringLiteral("SliderLabel"));
    BindSliderField(add(new ZephralColorPickerRows::SliderField(row), QStringLiteral("SliderField")));
    add(new ZephralColorPickerRows::RowLabel(Role::Percent, row), QStringLiteral("SliderPercent"));
}

void ZephralColorPickerWindow::BindSlide(DesktopSlider* slider)
{
    // The window is the connection's context and the slider its sender, so Qt drops the connection
    // when either is destroyed and the captured pointers are not used afterwards.
    connect(slider, &DesktopSlider::ValueChanged, this, [this, slider] { Slide_ValueChanged(slider); });
    connect(slider, &DesktopSlider::Opening, this, [this, slider] { Slide_Opening(slider); });
}

void ZephralColorPickerWindow::BindSliderField(DesktopTextField* field)
{
    connect(field, &DesktopTextField::TextChanged, this, [this, field] { SliderField_TextChanged(field); });
}

DesktopCanvas* ZephralColorPickerWindow::Preview() const
{
    // Looked up at each call, as in the accessors below, so the window keeps no control pointers
    // of its own.
    return ControlByName<DesktopCanvas>(*this, QStringLiteral("Preview"));
}

DesktopPopupMenu* ZephralColorPickerWindow::ModeMenu() const
{
    return ControlByName<DesktopPopupMenu>(*this, QStringLiteral("ModeMenu"));
}

DesktopSlider* ZephralColorPickerWindow::Slide(std::int64_t index) const
{
    // The four sliders share one name; index is the row, 0 to 3.
    return ControlByNameIndex<DesktopSlider>(*this, QStringLiteral("Slide"), index);
}

DesktopLabel* ZephralColorPickerWindow::SliderLabel(std::int64_t index) const
{
    return ControlByNameIndex<DesktopLabel>(*this, QStringLiteral("SliderLabel"), index);
}

DesktopTextField* ZephralColorPickerWindow::SliderField(std::int64_t index) const
{
    return ControlByNameIndex<DesktopTextField>(*this, QStringLiteral("SliderField"), index);
}

DesktopLabel* ZephralColorPickerWindow::SliderPercent(std::int64_t index) const
{
    return ControlByNameIndex<DesktopLabel>(*this, QStringLiteral("SliderPercent"), index);
}

DesktopButton* ZephralColorPickerWindow::OKBtn() const
{
    return ControlByName<DesktopButton>(*this, QStringLiteral("OKBtn"));
}

DesktopButton* ZephralColorPickerWindow::CancelBtn() const
{
    return ControlByName<DesktopButton>(*this, QStringLiteral("CancelBtn"));
}

void ZephralColorPickerWindow::Preview_Paint(DesktopCanvas*, Graphics& g, const QRect&)
{
    if (!mValue) {
        throw NilObjectException(QStringLiteral("No colour to show."));
    }
    // Reads the copy at paint time, so a handler that changes mValue has only to ask the preview
    // for a refresh.
    ZephralColorWell::Draw(g, mValue->ColorValue(), MakeColorValue(148, 148, 148));
}

void ZephralColorPickerWindow::ModeMenu_Opening(DesktopPopupMenu* menu)
{
    // Each row's tag holds its model's number, and the other handlers go by that tag, so captions
    // and row order can change freely. A tag must be set directly after its AddRow, while
    // LastRowIndex still means that row.
    menu->AddRow(QStringLiteral("Grayscale Slider"));
    menu->SetRowTagAt(menu->LastRowIndex(), QVariant::fromValue<qint64>(static_cast<qint64>(Model::Grayscale)));
    menu->AddRow(QStringLiteral("RGB Sliders"));
    menu->SetRowTagAt(menu->LastRowIndex(), QVariant::fromValue<qint64>(static_cast<qint64>(Model::RGB)));
    menu->AddRow(QStringLiteral("CMYK Sliders"));
    menu->SetRowTagAt(menu->LastRowIndex(), QVariant::fromValue<qint64>(static_cast<qint64>(Model::CMYK)));
    if (!mValue) {
        throw NilObjectException(QStringLiteral("No colour to edit."));
    }
    try {
        menu->SelectRowWithTag(QVariant::fromValue<qint64>(static_cast<qint64>(mValue->ColorModel())));
    } catch (const InvalidArgumentException&) {
        // A colour of no known model opens with no mode chosen.
    }
}

void ZephralColorPickerWindow::ModeMenu_SelectionChanged(DesktopPopupMenu*, const DesktopMenuItem& item)
{
    try {
        if (!mValue) {
            throw NilObjectException(QStringLiteral("No colour to edit."));
        }
        const qint64 tag = item.Tag().toLongLong();
        switch (tag) {
        case static_cast<qint64>(Model::RGB):
            // The model is switched first, then its components are read for the sliders. Where
            // loading a slider raises ValueChanged, Slide_ValueChanged writes the loaded number
            // back into mValue.
            mValue->SetColorModel(Model::RGB);
            for (std::int64_t row = 0; row < 3; ++row) {
                // The range is widened before the values are loaded, because a red of 200 lies
                // beyond the percent maximum of 100.
                Slide(row)->SetMaximumValue(255);
            }
            SliderLabel(0)->SetText(QStringLiteral("Red"));
            Slide(0)->SetValue(mValue->Red());
            SliderLabel(1)->SetText(QStringLiteral("Green"));
            Slide(1)->SetValue(mValue->Green());
            SliderLabel(2)->SetText(QStringLiteral("Blue"));
            Slide(2)->SetValue(mValue->Blue());
            break;
        case static_cast<qint64>(Model::CMYK):
            mValue->SetColorModel(Model::CMYK);
            SliderLabel(0)->SetText(QStringLiteral("Cyan"));
            // Sliders hold whole percents, so a cyan of 0.296 is loaded as 30, and a write back
            // from the slider stores 0.30.
            Slide(0)->SetValue(Percent(mValue->Cyan()));
            SliderLabel(1)->SetText(QStringLiteral("Magenta"));
            Slide(1)->SetValue(Percent(mValue->Magenta()));
            SliderLabel(2)->SetText(QStringLiteral("Yellow"));
            Slide(2)->SetValue(Percent(mValue->Yellow()));
            SliderLabel(3)->SetText(QStringLiteral("Black"));
            Slide(3)->SetValue(Percent(mValue->Black()));
            // Only now: the values were loaded under the previous range.
            for (std::int64_t row = 0; row < 4; ++row) {
                Slide(row)->SetMaximumValue(100);
            }
            break;
        case static_cast<qint64>(Model::Grayscale):
            mValue->SetColorModel(Model::Grayscale);
            Slide(0)->SetMaximumValue(255);
            SliderLabel(0)->SetText(QStringLiteral("Brightness"));
            Slide(0)->SetValue(mValue->Brightness());
            break;
        // A tag that is none of the three models leaves the colour, the sliders and the visible
        // rows as they were.
        default: return;
        }
        const bool cmyk = tag == static_cast<qint64>(Model::CMYK);
        const bool rgb = tag == static_cast<qint64>(Model::RGB);
        // Row 0 serves all three modes, so only its percent sign is switched.
        SliderPercent(0)->SetVisible(cmyk);
        for (std::int64_t row = 1; row < 4; ++row) {
            DesktopLabel* caption = SliderLabel(row);
            // CMYK shows rows 1 to 3, RGB rows 1 and 2, and grayscale none of them. The slider and
            // the field then follow their caption, and percent signs appear in CMYK alone.
            caption->SetVisible(row == 3 ? cmyk : cmyk || rgb);
            Slide(row)->SetVisible(caption->Visible());
            SliderField(row)->SetVisible(caption->Visible());
            SliderPercent(row)->SetVisible(cmyk);
        }
    } catch (const RuntimeException&) {
        // The mode change keeps what it did up to the failing step.
    }
}

std::int64_t ZephralColorPickerWindow::FieldNumber(const DesktopTextField* field)
{
    const double number = Val(field->Text());
    // Tested before the clamp, which would let a NaN through to the cast.
    if (!std::isfinite(number)) {
        return 0;
    }
    // Casting a double outside the int64 range is undefined, so huge entries are cut to 1e15,
    // still far above any slider maximum and therefore corrected by SliderField_TextChanged. The
    // cast drops fractions: 12.7 becomes 12.
    constexpr double kLimit = 1e15;
    return static_cast<std::int64_t>(std::clamp(number, -kLimit, kLimit));
}

void ZephralColorPickerWindow::Slide_ValueChanged(DesktopSlider* slider)
{
    const std::int64_t row = slider->Index();
    const std::int64_t v = slider->Value();
    DesktopTextField* field = SliderField(row);
    // Numbers are compared, not texts, so a field reading 007 is left alone when the slider stands
    // at 7, as is an emptied field at 0. This test also ends the round trip when the field itself
    // moved the slider.
    if (FieldNumber(field) != v) {
        // The caret is read before SetText replaces the text and put back afterwards, so typing
        // can go on at the same place.
        const std::int64_t start = field->SelectionStart();
        field->SetText(QString::number(v));
        field->SetSelectionStart(start);
        field->SetSelectionLength(0);
    }
    try {
        DesktopPopupMenu* menu = ModeMenu();
        // The menu's chosen row decides how v is read: the same 50 is a level of 50 in RGB and a
        // fraction of 0.5 in CMYK.
        const qint64 mode = menu->RowTagAt(menu->SelectedRowIndex()).toLongLong();
        if (!mValue) {
            throw NilObjectException(QStringLiteral("No colour to edit."));
        }
        if (mode == static_cast<qint64>(Model::RGB)) {
            switch (row) {
            case 0: mValue->SetRed(Level(v)); break;
            case 1: mValue->SetGreen(Level(v)); break;
            case 2: mValue->SetBlue(Level(v)); break;
            default: break;
            }
        } else if (mode == static_cast<qint64>(Model::CMYK)) {
            const double fraction = static_cast<double>(v) / 100.0;
            switch (row) {
            case 0: mValue->SetCyan(fraction); break;
            case 1: mValue->SetMagenta(fraction); break;
            case 2: mValue->SetYellow(fraction); break;
            case 3: mValue->SetBlack(fraction); break;
            default: break;
            }
        } else if (mode == static_cast<qint64>(Model::Grayscale) && row == 0) {
            // Reached for row 0 alone; in grayscale the other rows are hidden and their changes do
            // not touch the colour.
            mValue->SetBrightness(Level(v));
        }
    } catch (const RuntimeException&) {
        // The field already follows the slider; the preview is still redrawn.
    }
    Preview()->Refresh(false);
}

void ZephralColorPickerWindow::Slide_Opening(DesktopSlider* slider)
{
    MBSExtensions::setControlSize(*slider, MBSExtensions::NSControlSize::Small);
}

void ZephralColorPickerWindow::SliderField_TextChanged(DesktopTextField* field)
{
    const std::int64_t row = field->Index();
    DesktopSlider* slider = Slide(row);
    // Entries are held to 0 and the slider's current maximum. Typing 300 in RGB mode rewrites the
    // field to 255; if that raises TextChanged at once, the inner call moves the slider and the
    // outer one finds nothing left to do.
    if (FieldNumber(field) < 0) {
        field->SetText(QStringLiteral("0"));
    } else if (FieldNumber(field) > slider->MaximumValue()) {
        field->SetText(QString::number(slider->MaximumValue()));
    }
    // Read again, because the text may just have been corrected. The colour is not written here:
    // moving the slider does that through Slide_ValueChanged.
    const std::int64_t m = FieldNumber(field);
    if (slider->Value() != m) {
        slider->SetValue(m);
    }
}

void ZephralColorPickerWindow::OKBtn_Pressed(DesktopButton*)
{
    // Set before Close, since Prompt reads the flag once the modal run ends. There is nothing to
    // collect, as mValue has followed the sliders all along.
    mSaved = true;
    Close();
}

void ZephralColorPickerWindow::CancelBtn_Pressed(DesktopButton*)
{
    // mSaved stays false, so Prompt drops the window together with its edited copy.
    Close();
}
