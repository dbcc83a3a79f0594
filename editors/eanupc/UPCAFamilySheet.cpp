/*
 * Builds the sheet's controls from the design kept in mDesign and binds them to the ZephralUPCA
 * settings. The design's two optional sections decide which groups CreateControls makes, which
 * bindings it adds and which rows Declarations lists, so these three have to agree. A section the
 * design leaves out stays a null pointer, which the box accessors pass on to their callers.
 */
#include "editors/eanupc/UPCAFamilySheet.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "editor/sheets/BoundSheetButtons.h"
#include "platform/forms/DesktopCheckBox.h"

using namespace SheetControls;

QString UPCAFamilySheet::AddOnNotice()
{
    return QStringLiteral("The distance and light margin indicator options currently have no effect because the "
                          "barcode does not include a 2 or 5 digit add-on value. A light margin indicator is not "
                          "included without a 2 or 5 digit add-on because the last human readable digit acts as a "
                          "light margin indicator.");
}

UPCAFamilySheet::UPCAFamilySheet(std::shared_ptr<ArtisticLayer> finishing, UPCAFamilySheetDesign design)
    : AddOnSpacingSheet(std::move(finishing)), mDesign(std::move(design))
{
    // Read from mDesign because the parameter has already been moved from.
    mCloseUpGap = mDesign.closeUpGap;
}

Platform::DesktopCheckBox* UPCAFamilySheet::TextUnderGuardBarsBox() const
{
    // Null before CreateControls has run too, as the group is made there; the three accessors
    // below behave the same way.
    return mTextUnderGuardBars ? mTextUnderGuardBars->Box() : nullptr;
}
Platform::DesktopCheckBox* UPCAFamilySheet::StrippableIndicatorBox() const
{
    return mStrippableIndicator ? mStrippableIndicator->ShowBox() : nullptr;
}
Platform::DesktopCheckBox* UPCAFamilySheet::StrippableBox() const
{
    return mStrippableIndicator ? mStrippableIndicator->StrippableBox() : nullptr;
}
Platform::DesktopCheckBox* UPCAFamilySheet::StrippableIndicatorLiteralBox() const
{
    return mStrippableIndicator ? mStrippableIndicator->LiteralBox() : nullptr;
}

ZephralPreview::ZephralPreview* UPCAFamilySheet::NewPreview()
{
    // CreateControls calls this once, then places the result and adds it to the sheet; an override
    // only has to supply the object.
    return new ZephralPreview::ZephralPreviewSettings;
}

std::vector<SheetKeys::Declared> UPCAFamilySheet::Declarations(const UPCAFamilySheetDesign& d)
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows{
        AddOnSpacingGroup::Declared(),
        {QStringLiteral("LightMarginIndicatorBox"),
         {QStringLiteral("Light Margin Indicator")},
         SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Light Margin Indicator"))},
    };
    // Tests the design rather than the group pointers: the function is static and must answer with
    // no sheet built. CreateControls makes each section under the same condition.
    if (d.textUnderGuardBars) rows.push_back(TextUnderGuardBarsGroup::Declared());
    if (d.strippableIndicator) {
        for (SheetKeys::Declared& row : StrippableIndicatorGroup::Declarations(*d.strippableIndicator)) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void UPCAFamilySheet::CreateControls()
{
    const UPCAFamilySheetDesign& d = mDesign;
    ApplySheetFrame(this, d.title, d.width, d.height);

    // A copy, so that the sheet's range of 9.0 to 12.0 replaces whatever limits the design carries
    // while mDesign stays as given.
    AddOnSpacingDesign spacing = d.spacing;
    spacing.minimum = MinimumSpacing;
    spacing.maximum = MaximumSpacing;
    mSpacing = new AddOnSpacingGroup(this, spacing);
    const SheetControls::Place& m = d.lightMarginIndicator;
    mLightMarginIndicator = CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicator"), m.left, m.top,
                                     m.width, m.height, m.tab);
    AddControl(mLightMarginIndicator);
    if (d.textUnderGuardBars) {
        mTextUnderGuardBars = new TextUnderGuardBarsGroup(this, *d.textUnderGuardBars);
    }

    auto* preview = NewPreview();
    PlacePreview(preview, d.preview.left, d.preview.top, d.preview.width, d.preview.height, d.preview.tab);
    AddControl(preview);

    AddBoundSheetButtons(this,
                         MakeButtons(d.resetLeft, d.cancelLeft, d.okLeft, d.buttonsTop, d.resetTab, d.okCancelSide),
                         &UPCAFamilySheet::OKBtnPressed);

    if (d.strippableIndicator) {
        // Takes the light margin indicator's box, so it can only be made after that box exists.
        mStrippableIndicator = new StrippableIndicatorGroup(this, mLightMarginIndicator, *d.strippableIndicator);
    }
    const SheetControls::Place& h = d.addOnHeader;
    // The Latin-1 bytes are a temporary that lives until this whole statement ends, so the pointer
    // is valid during the SectionHeader call but not after it.
    AddControl(SectionHeader(d.addOnHeaderName.toLatin1().constData(), QStringLiteral("Add-On Barcode"),
                             QStringLiteral("Symbology_SettingsAdd_On_Barcode"), false, h.left, h.top, h.width,
                             h.height, h.tab));

    // Written in the encoder's order: distance, light margin indicator, text under the bars, indicator.
    mBindings.Bind(mSpacing);
    // Bound straight to an encoder member, whereas the spacing and the optional sections are bound
    // as whole groups.
    mBindings.Bind(mLightMarginIndicator, &ZephralUPCA::LightMarginIndicator);
    if (mTextUnderGuardBars) {
        mBindings.Bind(mTextUnderGuardBars);
    }
    if (mStrippableIndicator) {
        mBindings.Bind(mStrippableIndicator);
    }
    // Comes last, when the controls the rows name have been created; a control added above needs
    // its row in Declarations as well.
    SheetKeys::Declare(*this, UPCAFamilySheet::Declarations(d));
}
