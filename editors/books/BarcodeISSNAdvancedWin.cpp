/*
 * Builds the sheet from fixed places and ties its controls to the ISSN encoder through mBindings.
 * CreateControls has to run before SheetOpening, which uses the spacing group it made, and before
 * OKBtnPressed, which asks that group about its range. Declarations describes the same controls
 * without a window, and CreateControls hands that list to SheetKeys once everything is bound.
 */
#include "editors/books/BarcodeISSNAdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/AddOnSpacingGroup.h"
#include "editor/sheets/BoundSheetButtons.h"
#include "editor/sheets/SheetControls.h"
#include "editor/sheets/TitleFontGroup.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"

using namespace SheetControls;

// The box names and the last words of each row are typed again in CreateControls, so a box renamed
// or recaptioned there has to change here too.
std::vector<SheetKeys::Declared> BarcodeISSNAdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    rows.push_back(AddOnSpacingGroup::Declared());
    rows.push_back({QStringLiteral("LightMarginIndicatorBox"),
                    {QStringLiteral("Light Margin Indicator")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Light Margin Indicator"))});
    rows.push_back(TitleFontGroup::Declared(QStringLiteral("ISSN")));
    // The short "Show ISSN" is not the caption: the box on the sheet reads "Show ISSN Above
    // Barcode".
    rows.push_back({QStringLiteral("ShowISSNBox"),
                    {QStringLiteral("Show ISSN")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Show ISSN Above Barcode"))});
    return rows;
}

void BarcodeISSNAdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced ISSN Options"), 722, 412);

    // The preview fills the right side: 369 + 353 is the sheet's width of 722, and 412 its whole
    // height.
    AddSettingsPreview(this, {369, 0, 353, 412, 0});

    AddControl(SectionHeader("AddOnBarcodeHelper", QStringLiteral("Add-On Barcode"),
                             QStringLiteral("Symbology_SettingsAdd_On_Barcode"), false, 20, 20, 200, 28, 1));
    AddOnSpacingDesign spacing;
    spacing.minimum = MinimumSpacing;
    spacing.maximum = MaximumSpacing;
    spacing.caption = {52, 60, 200, 16, 2};
    spacing.menu = {52, 79, 100, 20, 3};
    spacing.field = {164, 78, 55, 22, 4};
    spacing.unit = {225, 79, 25, 20, 5};
    spacing.warning = {52, 111, 204, 45, 6};
    mSpacing = new AddOnSpacingGroup(this, spacing);

    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 20, 168, 200, 28, 7));
    mLightMarginIndicator =
        CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicator"), 52, 208, 160, 16, 8);
    AddControl(mLightMarginIndicator);

    AddControl(SectionHeader("HumanReadableHeader", QStringLiteral("Human Readable ISSN Above Barcode"),
                             QStringLiteral("Symbology_SettingsHuman_Readable_Above_Barcode"), false, 20, 236, 300, 28,
                             9));
    TitleFontGroup::Design font;
    font.caption = {52, 276, 150, 16, 10};
    font.menu = {52, 295, 170, 20, 11};
    font.button = {234, 295, 115, 20, 12};
    mTitleFont = new TitleFontGroup(this, QStringLiteral("ISSN"), font);
    mShowISSN = CheckBox("ShowISSNBox", QStringLiteral("Show ISSN Above Barcode"), 52, 328, 200, 16, 13);
    AddControl(mShowISSN);

    // OK is routed through OKBtnPressed rather than straight to Accept, so that the distance is
    // checked first.
    AddBoundSheetButtons(this, MakeButtons(20, 193, 277, 372, 14), &BarcodeISSNAdvancedWin::OKBtnPressed);

    // Written in this order: distance, light margin indicator, shown line, font.
    mBindings.Bind(mSpacing);
    mBindings.Bind(mLightMarginIndicator, &ZephralISSN::LightMarginIndicator);
    mBindings.Bind(mShowISSN, &ZephralISSN::ShowISSN);
    mBindings.Bind(mTitleFont);
    SheetKeys::Declare(*this, Declarations());
}

void BarcodeISSNAdvancedWin::SheetOpening()
{
    // With an issue add-on the notice goes and the sections below close up.
    if (const std::shared_ptr<ZephralISSN> issn = mBindings.Target()) {
        // Skipped when the bindings have no target; the base opening below runs either way.
        mSpacing->FitNoticeTo(*issn);
    }
    BoundSheet::SheetOpening();
}

void BarcodeISSNAdvancedWin::OKBtnPressed()
{
    // Comes before Accept, while the sheet is still open. No result is read, so a distance out of
    // range does not stop the closing.
    mSpacing->ConfirmRange();
    Accept();
}
