/*
 * Gives sheets over a layer's encoder their shared preview and button handling: OK goes through
 * Accept, Cancel only closes, and the trial preview waits for the sheet to lift its hold.
 */
#include "editor/sheets/EncoderSheet.h"

#include "editor/preview/ZephralPreviewVariants.h"
#include "engine/ArtisticLayer.h"

// The hold starts out on, so nothing is drawn until a derived sheet clears mDoNotUpdatePreview.
void EncoderSheet::UpdatePreview()
{
    if (mDoNotUpdatePreview || !Encoder()) {
        return;
    }
    // Keeps, writes, draws and puts back; a failure on the way still puts back.
    PreviewControls();
}

void EncoderSheet::OKBtn_Pressed()
{
    Accept();
}

void EncoderSheet::CancelBtn_Pressed()
{
    Close();
}

ZephralPreview::ZephralPreview* EncoderSheet::NewPreview()
{
    return new ZephralPreview::ZephralPreviewSettings;
}

void EncoderSheet::AddPreviewAndButtons(const SheetControls::Place& preview, int resetLeft, int cancelLeft, int okLeft,
                                        int top, int resetTab, std::function<void()> reset)
{
    ZephralPreview::ZephralPreview* control = NewPreview();
    SheetControls::PlacePreview(control, preview.left, preview.top, preview.width, preview.height, preview.tab);
    AddControl(control);
    // The buttons call the sheet's handlers through lambdas, so a derived sheet's override of
    // OKBtn_Pressed is the one that runs.
    SheetControls::AddButtons(
        this, SheetControls::MakeButtons(resetLeft, cancelLeft, okLeft, top, resetTab), std::move(reset),
        [this] { CancelBtn_Pressed(); }, [this] { OKBtn_Pressed(); });
}

std::shared_ptr<BarcodeBase> EncoderSheet::Encoder() const
{
    return Finishing() ? Finishing()->GetBase() : nullptr;
}
