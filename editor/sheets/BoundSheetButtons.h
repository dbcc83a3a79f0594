#pragma once
// The Reset, Cancel and OK row of a sheet bound to its encoder: Reset puts the
// encoder's defaults into the controls, Cancel closes the sheet, OK runs the
// sheet's own OK (Accept, which applies the controls and closes, when none).

#include "editor/SymbologySettingsWindow.h"
#include "editor/sheets/SheetControls.h"

#include <type_traits>

namespace SheetControls {

template <class Sheet>
void AddBoundSheetButtons(Sheet* sheet, const Buttons& buttons,
                          std::type_identity_t<void (Sheet::*)()> ok = &SymbologySettingsWindow::Accept)
{
    AddButtons(
        sheet, buttons, [sheet] { sheet->ResetBtnPressed(); }, [sheet] { sheet->Cancel(); },
        [sheet, ok] { (sheet->*ok)(); });
}

} // namespace SheetControls
