#pragma once
// A sheet whose controls are bound to its layer's encoder (SheetBindings):
// its opening loads them, and its trial hooks and Reset are the bindings'.

#include "editor/SymbologySettingsWindow.h"
#include "editor/sheets/SheetBindings.h"

template <class Encoder>
class BoundSheet : public SymbologySettingsWindow {
public:
    using SymbologySettingsWindow::SymbologySettingsWindow;

    // The controls from the encoder's defaults.
    void ResetBtnPressed() { mBindings.Reset(); }
    // Writes the controls into the layer's encoder.
    void UpdateObject() { ApplyControls(); }

protected:
    void SheetOpening() override { mBindings.Open(); }
    void KeepValues() override { mBindings.Keep(); }
    void ApplyControls() override { mBindings.Apply(); }
    void RestoreValues() override { mBindings.Restore(); }

    SheetBindings::Bindings<Encoder> mBindings{this};
};
