#pragma once
// The ISSN Advanced sheet: the issue add-on's distance from the main symbol
// (7.0X to 12.0X or typed in X), the light margin indicator, the font of the
// ISSN line above the bars and whether it is shown. Its preview tries the
// controls on the editor's encoder and puts the encoder's values back; only
// OK keeps them.

#include "editor/SheetKeys.h"
#include "editor/sheets/AddOnSpacingGroup.h"
#include "editor/sheets/BoundSheet.h"
#include "editor/sheets/TitleFontGroup.h"
#include "symbologies/books/ZephralISSN.h"

namespace Platform {
class DesktopCheckBox;
} // namespace Platform

// The issue is the ISSN symbol's add-on.
template <>
struct AddOnAccess<ZephralISSN> {
    static QString AddOn(const ZephralISSN& issn) { return issn.Issue(); }
    static double Spacing(const ZephralISSN& issn) { return issn.AddOnSpacing(); }
    static void SetSpacing(ZephralISSN& issn, double spacing) { issn.SetAddOnSpacing(spacing); }
};

template <>
struct TitleFontAccess<ZephralISSN>
    : TitleFontMembers<ZephralISSN, &ZephralISSN::ISSNTextFontAutomaticOption, &ZephralISSN::ISSNTextSizeAutomatic,
                       &ZephralISSN::ISSNTextFont, &ZephralISSN::SetISSNTextFont, &ZephralISSN::ISSNTextSize,
                       &ZephralISSN::SetISSNTextSize> {
};

class BarcodeISSNAdvancedWin : public BoundSheet<ZephralISSN> {
    Q_OBJECT
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    static constexpr double MinimumSpacing = 7.0;
    static constexpr double MaximumSpacing = 12.0;

    using BoundSheet::BoundSheet;

    AddOnSpacingGroup* Spacing() const { return mSpacing; }
    TitleFontGroup* TitleFont() const { return mTitleFont; }
    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mLightMarginIndicator; }
    Platform::DesktopCheckBox* ShowISSNBox() const { return mShowISSN; }

    // Tells of a custom distance outside 7 to 12, applies the controls and closes.
    void OKBtnPressed();

protected:
    void CreateControls() override;
    void SheetOpening() override;

private:
    AddOnSpacingGroup* mSpacing = nullptr;
    Platform::DesktopCheckBox* mLightMarginIndicator = nullptr;
    TitleFontGroup* mTitleFont = nullptr;
    Platform::DesktopCheckBox* mShowISSN = nullptr;
};
