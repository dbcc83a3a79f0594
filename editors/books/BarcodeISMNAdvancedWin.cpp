#include "editors/books/BarcodeISMNAdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"

using namespace SheetControls;

BarcodeISMNAdvancedWin::BarcodeISMNAdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : SymbologySettingsWindow(std::move(finishing))
{
}

void BarcodeISMNAdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced ISMN Options"), 656, 390);

    mLightMarginIndicator =
        CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicator"), 52, 60, 160, 16, 2);
    AddControl(mLightMarginIndicator);

    TitleFontGroup::Design font;
    font.caption = {336, 60, 150, 16, 3};
    font.menu = {336, 78, 170, 20, 4};
    font.button = {518, 78, 115, 20, 5};
    mTitleFont = new TitleFontGroup(this, font);

    auto* preview = new ZephralPreview::ZephralPreviewSettings;
    PlacePreview(preview, 0, 112, 656, 226, 6);
    AddControl(preview);

    const Buttons buttons = MakeButtons(20, 477, 561, 350, 7, ButtonSide::Right);
    AddControl(buttons.reset);
    AddControl(buttons.cancel);
    AddControl(buttons.ok);
    connect(buttons.reset, &Platform::DesktopButton::Pressed, this, [this] { ResetBtnPressed(); });
    connect(buttons.cancel, &Platform::DesktopButton::Pressed, this, [this] { Cancel(); });
    connect(buttons.ok, &Platform::DesktopButton::Pressed, this, [this] { OKBtnPressed(); });

    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 20, 20, 213, 28, 0));
    AddControl(SectionHeader("HumanReadableHeader", QStringLiteral("Human Readable ISMN Above Barcode"),
                             QStringLiteral("Symbology_SettingsHuman_Readable_Above_Barcode"), false, 294, 20, 317, 28,
                             1));
    ApplyTabOrder();

    mBindings.Bind(mLightMarginIndicator, &ZephralISMN::LightMarginIndicator);
    mBindings.Bind(mTitleFont);
}

void BarcodeISMNAdvancedWin::SheetOpening()
{
    mBindings.Open();
}

void BarcodeISMNAdvancedWin::KeepValues()
{
    mBindings.Keep();
}
void BarcodeISMNAdvancedWin::ApplyControls()
{
    mBindings.Apply();
}
void BarcodeISMNAdvancedWin::RestoreValues()
{
    mBindings.Restore();
}
void BarcodeISMNAdvancedWin::ResetBtnPressed()
{
    mBindings.Reset();
}

// Nothing to check: the controls are written and the sheet closes.
void BarcodeISMNAdvancedWin::OKBtnPressed()
{
    Accept();
}
