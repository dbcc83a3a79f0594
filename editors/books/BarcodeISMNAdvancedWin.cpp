#include "editors/books/BarcodeISMNAdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopCheckBox.h"

using namespace SheetControls;

void BarcodeISMNAdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced ISMN Options"), 656, 390);

    mLightMarginIndicator =
        CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicator"), 52, 60, 160, 16, 2);
    SheetKeys::Declare(mLightMarginIndicator, {QStringLiteral("Light Margin Indicator")},
                       SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Light Margin Indicator")));
    AddControl(mLightMarginIndicator);

    TitleFontGroup::Design font;
    font.caption = {336, 60, 150, 16, 3};
    font.menu = {336, 78, 170, 20, 4};
    font.button = {518, 78, 115, 20, 5};
    mTitleFont = new TitleFontGroup(this, QStringLiteral("ISMN"), font);

    // OK checks nothing: the controls are written and the sheet closes.
    AddPreviewAndButtons(
        this, {0, 112, 656, 226}, 20, 477, 561, 350, 6, [this] { ResetBtnPressed(); }, ButtonSide::Right);

    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 20, 20, 213, 28, 0));
    AddControl(SectionHeader("HumanReadableHeader", QStringLiteral("Human Readable ISMN Above Barcode"),
                             QStringLiteral("Symbology_SettingsHuman_Readable_Above_Barcode"), false, 294, 20, 317, 28,
                             1));

    mBindings.Bind(mLightMarginIndicator, &ZephralISMN::LightMarginIndicator);
    mBindings.Bind(mTitleFont);
}
