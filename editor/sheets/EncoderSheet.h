#pragma once
// A sheet over the layer and its encoder of any class: its preview made by
// NewPreview, the trial preview held off while the sheet loads its controls
// (mDoNotUpdatePreview), the controls written by UpdateObject, OK keeping
// them and Cancel leaving the layer as it was.

#include "editor/SymbologySettingsWindow.h"
#include "editor/sheets/SheetControls.h"

#include <functional>
#include <memory>

class BarcodeBase;
namespace ZephralPreview {
class ZephralPreview;
}

class EncoderSheet : public SymbologySettingsWindow {
    Q_OBJECT
public:
    using SymbologySettingsWindow::SymbologySettingsWindow;

    bool DoNotUpdatePreview() const { return mDoNotUpdatePreview; }

    // Writes every control into the layer and its encoder.
    virtual void UpdateObject() = 0;
    // The controls' trial preview; nothing while held off or without an encoder.
    void UpdatePreview();

    // Writes the controls and closes, as Accept does.
    virtual void OKBtn_Pressed();
    void CancelBtn_Pressed();

protected:
    // The sheet's preview control; tests give one that records its renders.
    virtual ZephralPreview::ZephralPreview* NewPreview();
    // The preview (NewPreview) at its place and the button row: Reset runs
    // reset, Cancel and OK press CancelBtn_Pressed and OKBtn_Pressed.
    void AddPreviewAndButtons(const SheetControls::Place& preview, int resetLeft, int cancelLeft, int okLeft, int top,
                              int resetTab, std::function<void()> reset);

    void ApplyControls() override { UpdateObject(); }

    // The layer's encoder; null without a layer.
    std::shared_ptr<BarcodeBase> Encoder() const;

    bool mDoNotUpdatePreview = true;
};
