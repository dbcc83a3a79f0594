#pragma once
// The ISMN Advanced sheet: the light margin indicator and the font of the
// ISMN line above the bars. Its preview tries the controls on the editor's
// encoder and puts the encoder's values back; only OK keeps them.

#include "editor/SheetKeys.h"
#include "editor/sheets/BoundSheet.h"
#include "editor/sheets/TitleFontGroup.h"
#include "symbologies/books/ZephralISMN.h"

namespace Platform {
class DesktopCheckBox;
} // namespace Platform

template <>
struct TitleFontAccess<ZephralISMN>
    : TitleFontMembers<ZephralISMN, &ZephralISMN::ISMNTextFontAutomaticOption, &ZephralISMN::ISMNTextSizeAutomatic,
                       &ZephralISMN::ISMNTextFont, &ZephralISMN::SetISMNTextFont, &ZephralISMN::ISMNTextSize,
                       &ZephralISMN::SetISMNTextSize> {
};

class BarcodeISMNAdvancedWin : public BoundSheet<ZephralISMN> {
    Q_OBJECT
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    using BoundSheet::BoundSheet;

    TitleFontGroup* TitleFont() const { return mTitleFont; }
    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mLightMarginIndicator; }

protected:
    void CreateControls() override;

private:
    Platform::DesktopCheckBox* mLightMarginIndicator = nullptr;
    TitleFontGroup* mTitleFont = nullptr;
};
