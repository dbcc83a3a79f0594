/*
 * Edits the extra text lines placed around a barcode. The row tags in CustomList carry the line
 * objects, and one set of controls shows whichever line mCustomTextObject points to. Changing the
 * selection writes the controls into the outgoing line before loading the incoming one. Edits go
 * back through CustomTextUpdate, which also refreshes the list row and the preview. While
 * mForcingCustomFields is set, the controls are being filled by code and their change handlers
 * write nothing.
 */
#include "editor/sheets/BarcodeTextWin.h"

#include "editor/color/ZephralColorPicker.h"
#include "editor/fonts/FontSelectorWindow.h"
#include "editor/sheets/TextSheetTags.h"
#include "engine/ArtisticTextObject.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/FlagScope.h"
#include "platform/Numbers.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopUpDownArrows.h"

#include <algorithm>
#include <cmath>

using namespace Platform;

namespace {

// Millimetres, three decimals, the minus sign kept for a negative value.
const QString kMillimetres = QStringLiteral("-#.000");
// One press of an arrow moves a value by this much.
constexpr double kStep = 1.0;
// Bounds what the arrows produce; a typed number is not held to it.
constexpr double kLimit = 99.999;
const QString kPositionLeads = QStringLiteral("0123456789+-.");

} // namespace

// Both numbers count from 1, and one out of range leaves its word out. Side 1 with justification 2
// gives "Top Center"; side 0 with justification 2 gives " Center", which the trim turns into
// "Center"; two unknown values give an empty text.
QString BarcodeTextWin::PlacementText(std::int64_t side, std::int64_t justification)
{
    static const char* const kSides[] = {"Top", "Bottom", "Left", "Right"};
    static const char* const kJustifications[] = {" Left", " Center", " Right"};
    QString text;
    if (side >= 1 && side <= 4) {
        text = QString::fromLatin1(kSides[side - 1]);
    }
    if (justification >= 1 && justification <= 3) {
        text += QString::fromLatin1(kJustifications[justification - 1]);
    }
    return text.trimmed();
}

void BarcodeTextWin::CustomList_SelectionChanged()
{
    DesktopListBox* list = CustomList();
    const std::int64_t row = list->SelectedRowIndex();
    // mCustomTextObject still points to the outgoing line here, so edits waiting for the typing
    // delay are written before the controls change hands.
    CustomTextUpdate();
    // Another object's controls show its own entries.
    EndWritten(CustomFontBtn());
    mCustomTextObject = row < 0 ? nullptr : TextSheetTags::LineOf(list->RowTagAt(row));
    CustomTextLoad();
    SetCustomTextEnabled(row >= 0);
    CustomDeleteBtn()->SetEnabled(row >= 0);
}

// Puts the controls at their defaults: empty texts, no font, the first side row (Top), the second
// justification row (Center), no flip and black. CustomTextLoad relies on these for whatever a
// line does not supply.
void BarcodeTextWin::CustomTextClear()
{
    auto black = std::make_shared<ZephralColor>(ZephralColor::ColorModels::CMYK);
    // The selection handler has already pointed mCustomTextObject to the incoming line, so without
    // the flag the change handlers would write these blanks over that line's values.
    const Platform::FlagScope forcing(mForcingCustomFields);
    CustomTextField()->SetText(QString());
    mCustomFont = nullptr;
    mCustomFontSize = 0;
    CustomSideMenu()->SetSelectedRowIndex(0);
    CustomJustificationMenu()->SetSelectedRowIndex(1);
    CustomFlipBox()->SetValue(false);
    OffsetField()->SetText(QString());
    PositionField()->SetText(QString());
    CustomColor()->SetValue(black);
}

void BarcodeTextWin::CustomTextLoad()
{
    CustomTextClear();
    const std::shared_ptr<ArtisticTextObject> object = mCustomTextObject;
    if (!object) {
        return;
    }
    // The scope inside CustomTextClear has ended, so filling the controls needs its own; otherwise
    // the first control set would write the remaining defaults into the line.
    const Platform::FlagScope forcing(mForcingCustomFields);
    CustomTextField()->SetText(object->Text());
    mCustomFont = object->TextFont();
    mCustomFontSize = object->TextSize();
    // Sides count from 1 and rows from 0, so side 3 selects row 2. A side outside 1 to 4 leaves
    // the Top row chosen by CustomTextClear.
    if (object->Side() >= 1 && object->Side() <= 4) {
        CustomSideMenu()->SetSelectedRowIndex(object->Side() - 1);
    }
    if (object->Justification() >= 1 && object->Justification() <= 3) {
        CustomJustificationMenu()->SetSelectedRowIndex(object->Justification() - 1);
    }
    CustomFlipBox()->SetValue(object->Flip());
    OffsetField()->SetText(Format(object->Offset(), kMillimetres));
    PositionField()->SetText(Format(object->PositionAdjustment(), kMillimetres));
    if (object->TextColor()) {
        CustomColor()->SetValue(object->TextColor());
    }
}

// Writes all the controls into the current line at once, whichever of them changed, then brings
// the list row and the preview up to date. It does nothing without a line or while the controls
// are being filled.
void BarcodeTextWin::CustomTextUpdate()
{
    const std::shared_ptr<ArtisticTextObject> object = mCustomTextObject;
    if (mForcingCustomFields || !object) {
        return;
    }
    // A control showing its entry as written gives the object its value as read.
    const ArtisticTextObject* asRead = object == mRefusedObject ? mRefusedObjectAsRead.get() : nullptr;
    // True only when this line is mRefusedObject, its as-read copy exists and the control still
    // shows the entry as written.
    const auto written = [asRead](const QObject* control) { return asRead && ShowsWritten(control); };
    object->SetText(written(CustomTextField()) ? asRead->Text() : CustomTextField()->Text());
    object->SetTextFont(written(CustomFontBtn()) ? asRead->TextFont() : mCustomFont);
    object->SetTextSize(written(CustomFontBtn()) ? asRead->TextSize() : mCustomFontSize);
    if (written(CustomSideMenu())) {
        object->SetSide(asRead->Side());
    } else if (const std::int64_t side = CustomSideMenu()->SelectedRowIndex(); side >= 0 && side <= 3) {
        object->SetSide(side + 1);
    }
    if (written(CustomJustificationMenu())) {
        object->SetJustification(asRead->Justification());
    } else if (const std::int64_t justification = CustomJustificationMenu()->SelectedRowIndex();
               justification >= 0 && justification <= 2) {
        object->SetJustification(justification + 1);
    }
    object->SetFlip(written(CustomFlipBox()) ? asRead->Flip() : CustomFlipBox()->Value());
    object->SetOffset(written(OffsetField()) ? asRead->Offset() : Val(OffsetField()->Text()));
    object->SetPositionAdjustment(written(PositionField()) ? asRead->PositionAdjustment()
                                                           : Val(PositionField()->Text()));
    if (written(CustomColor())) {
        // Cloned so that the line and the as-read object do not share one colour object.
        if (asRead->TextColor()) object->SetTextColor(asRead->TextColor()->Clone());
    } else {
        object->SetTextColor(CustomColor()->Value());
    }
    // An entry its menu shows as written stays marked in the list; one the controls give a value reads as placed.
    if (const auto placed = mWrittenPlacements.find(object.get()); placed != mWrittenPlacements.end()) {
        if (!written(CustomSideMenu())) placed->second.first.clear();
        if (!written(CustomJustificationMenu())) placed->second.second.clear();
        if (placed->second.first.isEmpty() && placed->second.second.isEmpty()) mWrittenPlacements.erase(placed);
    }
    DesktopListBox* list = CustomList();
    // The row is found by its line object and not by the selection, because during a selection
    // change the selected row already belongs to the incoming line.
    for (std::int64_t row = list->LastRowIndex(); row >= 0; --row) {
        if (TextSheetTags::LineOf(list->RowTagAt(row)) == object) {
            list->SetCellTextAt(row, 0, ShownPlacement(*object));
            list->SetCellTextAt(row, 1, object->Text());
            break;
        }
    }
    UpdatePreview();
}

void BarcodeTextWin::SetCustomTextEnabled(bool enabled)
{
    const std::vector<DesktopControl*> controls = {
        CustomTextField(), CustomFontBtn(),  CustomSideMenu(),    CustomJustificationMenu(),
        CustomFlipBox(),   OffsetField(),    OffsetArrows(),      OffsetUnitLabel(),
        PositionField(),   PositionArrows(), PositionUnitLabel(), CustomColor(),
    };
    for (DesktopControl* control : controls) {
        control->SetEnabled(enabled);
    }
    // CustomLabel ends the loop by returning null for the first index without a caption.
    for (std::int64_t index = 0; DesktopLabel* caption = CustomLabel(index); ++index) {
        caption->SetEnabled(enabled);
    }
}

// Adds a centred sample line at the top, selects it and readies its text for typing over. Does
// nothing without a layer.
void BarcodeTextWin::CustomNewBtn_Pressed()
{
    if (!Finishing()) {
        return;
    }
    DesktopListBox* list = CustomList();
    // Above the Top lines already there, each taking its size in whole millimetres.
    double offset = 2.0;
    for (std::int64_t row = 0; row < list->RowCount(); ++row) {
        const std::shared_ptr<ArtisticTextObject> line = TextSheetTags::LineOf(list->RowTagAt(row));
        if (line && line->Side() == ArtisticTextObject::Top) {
            // Converts points to millimetres and rounds up. A 9 point line at offset 2 takes 9 /
            // 72 * 25.4 = 3.175, so 4, and the new line starts at 6. The largest result wins,
            // whatever the row order.
            offset = std::max(offset, line->Offset() + std::ceil(line->TextSize() / 72.0 * 25.4));
        }
    }
    auto line = std::make_shared<ArtisticTextObject>();
    line->SetText(QStringLiteral("Sample Text"));
    line->SetSide(ArtisticTextObject::Top);
    line->SetJustification(ArtisticTextObject::JustifyCenter);
    line->SetOffset(offset);
    // Starts from the font last chosen with the font button; with none chosen yet, the line keeps
    // the font it was created with and takes 9 points.
    if (mLastSetCustomFont) {
        line->SetTextFont(mLastSetCustomFont);
    }
    line->SetTextSize(mLastSetCustomFontSize > 0 ? mLastSetCustomFontSize : 9.0);
    line->SetTextColor(std::make_shared<ZephralColor>(ZephralColor::ColorModels::RGB));
    line->SetPositionAdjustment(0);
    line->SetFlip(false);

    list->AddRow(QStringList{PlacementText(ArtisticTextObject::Top, ArtisticTextObject::JustifyCenter), line->Text()});
    // The tag has to be set before the row is selected, since CustomList_SelectionChanged finds
    // the line through it.
    list->SetRowTagAt(list->LastAddedRowIndex(), TextSheetTags::LineTag(line));
    list->SetSelectedRowIndex(list->LastAddedRowIndex());

    DesktopTextField* field = CustomTextField();
    field->SetSelectionStart(0);
    field->SetSelectionLength(field->Text().size());
    field->SetFocus();
    UpdatePreview();
}

void BarcodeTextWin::CustomDeleteBtn_Pressed()
{
    DesktopListBox* list = CustomList();
    const std::int64_t row = list->SelectedRowIndex();
    if (row >= 0) {
        // Leaves no row selected, which clears and disables the line's controls.
        list->RemoveRowAt(row);
        list->setCurrentItem(nullptr);
    }
    UpdatePreview();
}

// Switching the timer off and on again restarts the wait at each keystroke, so the line and the
// preview are updated after a pause in typing instead of at every character.
void BarcodeTextWin::CustomTextField_TextChanged()
{
    if (mForcingCustomFields) {
        return;
    }
    Timer* delay = CustomTextUpdateDelay();
    delay->SetRunMode(Timer::RunModes::Off);
    delay->SetRunMode(Timer::RunModes::Single);
}

void BarcodeTextWin::CustomTextUpdateDelay_Action()
{
    CustomTextUpdate();
}

// Writes at once without waiting for the timer. The timer is not stopped, so a run still pending
// writes the controls once more.
void BarcodeTextWin::CustomTextField_FocusLost()
{
    CustomTextUpdate();
}

void BarcodeTextWin::CustomFontBtn_Pressed()
{
    if (FontSelectorWindow::Prompt(mCustomFont, mCustomFontSize)) {
        // Must come before CustomTextUpdate, which would otherwise take the as-read font over the
        // one just chosen.
        EndWritten(CustomFontBtn());
        mLastSetCustomFont = mCustomFont;
        mLastSetCustomFontSize = mCustomFontSize;
        CustomTextUpdate();
    }
}

// This handler and the four below write without the typing delay; while the controls are being
// filled, CustomTextUpdate itself turns them away.
void BarcodeTextWin::CustomColor_ColorChanged()
{
    CustomTextUpdate();
}
void BarcodeTextWin::CustomSideMenu_SelectionChanged()
{
    CustomTextUpdate();
}
void BarcodeTextWin::CustomJustificationMenu_SelectionChanged()
{
    CustomTextUpdate();
}
void BarcodeTextWin::CustomFlipBox_ValueChanged()
{
    CustomTextUpdate();
}
void BarcodeTextWin::OffsetField_TextChanged()
{
    CustomTextUpdate();
}

// Setting the text runs OffsetField_TextChanged, which writes the line. From 99.500 a press gives
// 99.999, not 100.500.
void BarcodeTextWin::OffsetArrows_UpPressed()
{
    const double value = std::min(Val(OffsetField()->Text()) + kStep, kLimit);
    OffsetField()->SetText(Format(value, kMillimetres));
}

// Stops at zero: 0.400 becomes 0.000.
void BarcodeTextWin::OffsetArrows_DownPressed()
{
    const double value = std::max(Val(OffsetField()->Text()) - kStep, 0.0);
    OffsetField()->SetText(Format(value, kMillimetres));
}

void BarcodeTextWin::PositionField_TextChanged()
{
    DesktopTextField* field = PositionField();
    const QString text = field->Text();
    if (ShowsWritten(field)) return;
    // Drops one leading character per pass, so "ab5" becomes "b5" and then "5". Only the first
    // character is tested; later ones are left to Val. An entry shown as written has returned
    // above and keeps its text.
    if (!text.isEmpty() && !kPositionLeads.contains(text.at(0))) {
        // Setting the shortened text comes back through here first.
        field->SetText(text.mid(1));
    }
    CustomTextUpdate();
}

// Unlike the offset, the position may go below zero, so both arrows clamp to the same range on
// either side of it.
void BarcodeTextWin::PositionArrows_UpPressed()
{
    const double value = std::clamp(Val(PositionField()->Text()) + kStep, -kLimit, kLimit);
    PositionField()->SetText(Format(value, kMillimetres));
}

void BarcodeTextWin::PositionArrows_DownPressed()
{
    const double value = std::clamp(Val(PositionField()->Text()) - kStep, -kLimit, kLimit);
    PositionField()->SetText(Format(value, kMillimetres));
}
