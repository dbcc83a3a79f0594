/*
 * Offers the wide-to-narrow ratio as a menu of two-decimal texts and converts between those texts
 * and numbers. The menu's opening fills the rows and selects the starting one; later selections
 * are passed on as Changed, and the binding reads them through Ratio.
 */
#include "editor/sheets/RatioMenu.h"

#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "platform/Numbers.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopWindow.h"

#include <cmath>

namespace {

// The rows in hundredths, so that every row's text reads back as the number it was made from.
constexpr int kLastHundredths = 300;
constexpr int kStepHundredths = 5;

} // namespace

SheetKeys::Declared RatioMenu::Declared()
{
    return {QStringLiteral("WNRatioMenu"),
            {QStringLiteral("W/N Ratio")},
            SheetKeys::MenuWords(QStringLiteral("Advanced"), QStringLiteral("Wide/Narrow Bar Ratio"))};
}

RatioMenu::RatioMenu(Platform::DesktopWindow* sheet, Design design)
    : QObject(sheet), mFirst(design.first), mOpening(design.opening)
{
    const Design& d = design;
    mCaption = SheetControls::Caption("StaticText2", QStringLiteral("Wide/Narrow Bar Ratio"), d.caption.left,
                                      d.caption.top, d.caption.width, d.caption.height, d.caption.tab);
    sheet->AddControl(mCaption);

    mMenu = SheetControls::Placed(new Platform::DesktopPopupMenu, "WNRatioMenu", d.menu.left, d.menu.top, d.menu.width,
                                  d.menu.height, d.menu.tab);
    SheetKeys::Declare(mMenu, Declared());
    sheet->AddControl(mMenu);
    connect(mMenu, &Platform::DesktopPopupMenu::Opening, this, &RatioMenu::FillMenu);
    connect(mMenu, &Platform::DesktopPopupMenu::SelectionChanged, this, &RatioMenu::Changed);
}

// From 2.0 this gives 21 rows, from 2.25 it gives 16, and a first value above 3.00 gives none.
QStringList RatioMenu::Rows(double first)
{
    QStringList rows;
    // Rounded because a product can fall just short: 2.3 * 100 is slightly under 230 and a plain
    // cast would start at 229.
    for (int hundredths = static_cast<int>(std::lround(first * 100)); hundredths <= kLastHundredths;
         hundredths += kStepHundredths) {
        rows << Platform::Format(hundredths / 100.0, QStringLiteral("#.00"));
    }
    return rows;
}

void RatioMenu::FillMenu()
{
    mMenu->AddRows(Rows(mFirst));
    // The rows have to be in place first, as ShowRatio searches them.
    ShowRatio(mOpening);
}

void RatioMenu::ShowRatio(double ratio)
{
    const std::int64_t last = mMenu->LastRowIndex();
    for (std::int64_t row = 0; row <= last; ++row) {
        // Exact comparison works because a row's text such as "2.35" parses to the same double as
        // the ratio 2.35.
        if (Platform::Val(mMenu->RowTextAt(row)) == ratio) {
            mMenu->SetSelectedRowIndex(row);
            return;
        }
    }
    mMenu->SetSelectedRowIndex(last);
}

std::optional<double> RatioMenu::Ratio() const
{
    const std::int64_t row = mMenu->SelectedRowIndex();
    // Returning no value makes RatioMenuBinding::Apply skip the setter, so the encoder keeps the
    // ratio it has.
    if (row < 0 || SymbologySettingsWindow::ShowsWritten(mMenu)) return std::nullopt;
    return Platform::Val(mMenu->RowTextAt(row));
}
