/*
 * Builds the ISMN Advanced sheet and ties its controls to the encoder's members. Declarations
 * lists the controls without needing a sheet, while CreateControls makes the real ones, binds them
 * and ends by declaring those same rows, so a control added to one has to be added to the other.
 * The box's name and the font group's "ISMN" are written in both and have to stay equal.
 */
#include "editors/books/BarcodeISMNAdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/SheetControls.h"
#include "editor/sheets/TitleFontGroup.h"
#include "platform/forms/DesktopCheckBox.h"

using namespace SheetControls;

std::vector<SheetKeys::Declared> BarcodeISMNAdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    rows.push_back({QStringLiteral("LightMarginIndicatorBox"),
                    {QStringLiteral("Light Margin Indicator")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Light Margin Indicator"))});
    rows.push_back(TitleFontGroup::Declared(QStringLiteral("ISMN")));
    return rows;
}

void BarcodeISMNAdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced ISMN Options"), 656, 390);

    mLightMarginIndicator =
        CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicator"), 52, 60, 160, 16, 2);
    AddControl(mLightMarginIndicator);

    // The last numbers run on through the sheet: headers 0 and 1, the box 2, this group 3 to 5,
    // the preview and buttons 6. A control put in between shifts those after it.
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

    // Bound only once both controls exist: before that the two members are still null.
    mBindings.Bind(mLightMarginIndicator, &ZephralISMN::LightMarginIndicator);
    mBindings.Bind(mTitleFont);
    SheetKeys::Declare(*this, Declarations());
}
