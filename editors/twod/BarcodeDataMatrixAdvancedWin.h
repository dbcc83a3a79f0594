#pragma once
// The Data Matrix Advanced sheet: "Include Light Margins", the module shape
// ("Square" or "Round") and the dot size of round modules (.5 to 2.0), with
// Reset, Cancel and OK under them and the preview at the right. The dot-size
// menu is enabled only while the shape is "Round"; its row is written
// whatever the shape. A dot size without a row of its own shows the row of
// its nearest tenth, else .8.

#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/sheets/SheetBindings.h"
#include "symbologies/twod/ZephralDataMatrix.h"

namespace Platform {
class DesktopCheckBox;
class DesktopLabel;
class DesktopPopupMenu;
} // namespace Platform

class BarcodeDataMatrixAdvancedWin : public SymbologySettingsWindow {
    Q_OBJECT
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    using SymbologySettingsWindow::SymbologySettingsWindow;

    Platform::DesktopCheckBox* QuietZonesBox() const { return mQuietZones; }
    Platform::DesktopPopupMenu* ShapeMenu() const { return mShape; }
    Platform::DesktopLabel* DotSizeLabel() const { return mDotSizeLabel; }
    Platform::DesktopPopupMenu* DotSizeMenu() const { return mDotSize; }

    // A dot size as its row reads: ".8", "1.2".
    static QString FormatDotSize(double value);
    // Selects the row of the size, else of the size to a tenth, else .8, else the first.
    void SelectDotSize(double value);
    // Writes the controls into the layer's encoder.
    void UpdateObject() { ApplyControls(); }
    // The controls from a new encoder, then one preview; the layer's encoder is left.
    void ResetBtnPressed();

protected:
    void CreateControls() override;
    void SheetOpening() override { mBindings.Open(); }
    void KeepValues() override { mBindings.Keep(); }
    void ApplyControls() override { mBindings.Apply(); }
    void RestoreValues() override { mBindings.Restore(); }

private:
    class DotSizeBinding;

    Platform::DesktopCheckBox* mQuietZones = nullptr;
    Platform::DesktopPopupMenu* mShape = nullptr;
    Platform::DesktopLabel* mDotSizeLabel = nullptr;
    Platform::DesktopPopupMenu* mDotSize = nullptr;
    SheetBindings::Bindings<ZephralDataMatrix> mBindings{this};
};
