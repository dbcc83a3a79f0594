/*
 * Builds the add-on spacing row of a sheet from a Design that gives positions, texts and the
 * allowed range, and converts between its controls and a spacing in X. The menu gets its rows when
 * it opens: fixed half-X steps, then Custom as the last row, which alone enables the number field.
 * ShowSpacing and Spacing work on those rows, so they belong after the menu's opening. A custom
 * value is limited when read, and ConfirmRange tells the user about it.
 */
#include "editor/sheets/AddOnSpacingGroup.h"

#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/sheets/SheetControls.h"
#include "platform/Numbers.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"

#include <algorithm>
#include <cmath>

SheetKeys::Declared AddOnSpacingGroup::Declared()
{
    return {QStringLiteral("AddOnSpacingMenu"),
            {QStringLiteral("Add-On Spacing")},
            SheetKeys::MenuWords(QStringLiteral("Advanced"), QStringLiteral("Distance From Main Symbol"))};
}

AddOnSpacingGroup::AddOnSpacingGroup(Platform::DesktopWindow* sheet, Design design)
    : QObject(sheet), mSheet(sheet), mDesign(std::move(design))
{
    const Design& d = mDesign;
    mCaption = SheetControls::Caption("StaticText2", QStringLiteral("Distance From Main Symbol"), d.caption.left,
                                      d.caption.top, d.caption.width, d.caption.height, d.caption.tab);
    sheet->AddControl(mCaption);

    mMenu = SheetControls::Placed(new Platform::DesktopPopupMenu, "AddOnSpacingMenu", d.menu.left, d.menu.top,
                                  d.menu.width, d.menu.height, d.menu.tab);
    SheetKeys::Declare(mMenu, Declared());
    sheet->AddControl(mMenu);
    connect(mMenu, &Platform::DesktopPopupMenu::SelectionChanged, this, &AddOnSpacingGroup::SelectionChanged);
    connect(mMenu, &Platform::DesktopPopupMenu::Opening, this, &AddOnSpacingGroup::FillMenu);

    mField = SheetControls::NumberField("AddOnSpacingField", QStringLiteral("99.999"), QString(), d.field.left,
                                        d.field.top, d.field.width, d.field.height, d.field.tab);
    mField->SetEnabled(false);
    sheet->AddControl(mField);
    connect(mField, &Platform::DesktopTextField::TextChanged, this, &AddOnSpacingGroup::Changed);

    mUnit = SheetControls::UnitLabel("AddOnSpacingUnitTxt", QStringLiteral("X"), d.unit.left, d.unit.top, d.unit.width,
                                     d.unit.height, d.unit.tab);
    mUnit->SetEnabled(false);
    sheet->AddControl(mUnit);

    mWarning = SheetControls::Note("AddOnWarningLabel", d.warningText, d.warning.left, d.warning.top, d.warning.width,
                                   d.warning.height, d.warning.tab);
    sheet->AddControl(mWarning);
}

void AddOnSpacingGroup::FillMenu()
{
    // In halves of X, so that every row is exact.
    const auto first = std::lround(mDesign.minimum * 2);
    // With a range of 7 to 12 the loop runs from 14 to 24 and gives eleven rows, 7.0X to 12.0X.
    const auto last = std::lround(mDesign.maximum * 2);
    for (auto halves = first; halves <= last; ++halves) {
        mMenu->AddRow(Platform::Format(halves / 2.0, QStringLiteral("#.0")) + QLatin1Char('X'));
    }
    mMenu->AddRow(QStringLiteral("Custom"));
    SheetKeys::DeclareCustomRow(mMenu);
    mMenu->SetSelectedRowIndex(0);
}

bool AddOnSpacingGroup::WrittenChosen() const
{
    return SymbologySettingsWindow::ShowsWritten(mMenu);
}

bool AddOnSpacingGroup::CustomSelected() const
{
    // Custom is recognised by being last, so no row may be added after it. The first test keeps a
    // menu without a selection from counting as Custom.
    return mMenu->SelectedRowIndex() >= 0 && mMenu->SelectedRowIndex() == mMenu->LastRowIndex();
}

void AddOnSpacingGroup::SelectionChanged()
{
    const bool custom = CustomSelected();
    mField->SetEnabled(custom);
    mUnit->SetEnabled(custom);
    // Raised for fixed rows too, while typing in the field raises it through its own connection.
    emit Changed();
}

void AddOnSpacingGroup::ShowSpacing(double spacing)
{
    // The loop stops short of the Custom row, which holds no number. Comparing doubles with ==
    // works because halves are exact: 7.5 finds its row, while 7.25 finds none and goes to the
    // field as 7.250.
    for (std::int64_t row = 0; row < mMenu->LastRowIndex(); ++row) {
        if (Platform::Val(mMenu->RowTextAt(row)) == spacing) {
            mMenu->SetSelectedRowIndex(row);
            return;
        }
    }
    mMenu->SetSelectedRowIndex(mMenu->LastRowIndex());
    mField->SetText(Platform::Format(spacing, QStringLiteral("#.000")));
}

double AddOnSpacingGroup::Spacing() const
{
    if (CustomSelected()) {
        // The field's text stays as typed and only the result is limited: in a range of 7 to 12,
        // an entry of 15 reads as 12 and 3 as 7.
        return std::min(mDesign.maximum, std::max(mDesign.minimum, Platform::Val(mField->Text())));
    }
    return Platform::Val(mMenu->SelectedRowText());
}

bool AddOnSpacingGroup::OutOfRange() const
{
    if (!CustomSelected()) {
        return false;
    }
    // Tests the typed value, not Spacing(), whose result is already within the range. The limits
    // themselves are accepted.
    const double x = Platform::Val(mField->Text());
    return x < mDesign.minimum || x > mDesign.maximum;
}

// True means the message was shown. Nothing is changed here; the adjustment it speaks of is the
// limiting in Spacing.
bool AddOnSpacingGroup::ConfirmRange() const
{
    if (!OutOfRange()) {
        return false;
    }
    Platform::MessageDialogRequest request;
    request.Message = QStringLiteral("The value entered for add-on spacing is outside the acceptable range.\n\n"
                                     "It has been automatically adjusted to within the range.");
    Platform::Dialogs::Current().ShowMessage(request, mSheet);
    return true;
}

bool AddOnSpacingGroup::FitNoticeToAddOn(const QString& addOn, std::int64_t gap)
{
    // Only the length counts, two or five characters; for these the warning is closed up and the
    // result tells the caller so. Any other length, an empty text included, leaves the sheet as it
    // is.
    if (addOn.size() != 2 && addOn.size() != 5) {
        return false;
    }
    SheetControls::CloseUp(mSheet, {mWarning}, gap);
    return true;
}
