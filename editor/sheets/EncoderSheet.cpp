#include "editor/sheets/EncoderSheet.h"

#include "editor/preview/ZephralPreviewVariants.h"
#include "engine/ArtisticLayer.h"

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
    UpdateObject();
    Close();
}

void EncoderSheet::CancelBtn_Pressed()
{
    Close();
}

ZephralPreview::ZephralPreview* EncoderSheet::NewPreview()
{
    return new ZephralPreview::ZephralPreviewSettings;
}

std::shared_ptr<BarcodeBase> EncoderSheet::Encoder() const
{
    return Finishing() ? Finishing()->GetBase() : nullptr;
}
