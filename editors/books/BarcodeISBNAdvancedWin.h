#pragma once
// The ISBN Advanced sheet: the add-on's distance from the main symbol (7.0X
// to 12.0X or typed in X), the light margin indicator, the font of the ISBN
// lines above the bars with their automatic size fitted to the full or the
// main symbol, and the strippable indicator. Its preview tries the controls
// on the editor's encoder and puts the encoder's values back; only OK keeps them.

#include "editor/sheets/BoundSheet.h"
#include "editor/sheets/StrippableIndicatorGroup.h"
#include "editor/sheets/TitleFontGroup.h"
#include "symbologies/books/ZephralISBN.h"

class AddOnSpacingGroup;
class StrippableIndicatorGroup;
namespace Platform {
class DesktopCheckBox;
class DesktopPopupMenu;
} // namespace Platform

template <>
struct TitleFontAccess<ZephralISBN>
    : TitleFontMembers<ZephralISBN, &ZephralISBN::ISBNTextFontAutomaticOption, &ZephralISBN::ISBNTextSizeAutomatic,
                       &ZephralISBN::ISBNTextFont, &ZephralISBN::SetISBNTextFont, &ZephralISBN::ISBNTextSize,
                       &ZephralISBN::SetISBNTextSize> {
};

class BarcodeISBNAdvancedWin : public BoundSheet<ZephralISBN> {
    Q_OBJECT
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    static constexpr double MinimumSpacing = 7.0;
    static constexpr double MaximumSpacing = 12.0;

    using BoundSheet::BoundSheet;

    AddOnSpacingGroup* Spacing() const { return mSpacing; }
    TitleFontGroup* TitleFont() const { return mTitleFont; }
    StrippableIndicatorGroup* StrippableIndicator() const { return mStrippable; }
    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mLightMarginIndicator; }
    Platform::DesktopCheckBox* TextAutoWidthBox() const { return mAutoWidthBox; }
    Platform::DesktopPopupMenu* TextAutoWidthMenu() const { return mAutoWidthMenu; }

    // Tells of a custom distance outside 7 to 12, applies the controls and closes.
    void OKBtnPressed();

protected:
    void CreateControls() override;
    void SheetOpening() override;

private:
    static StrippableIndicatorDesign StrippableDesign();
    class AutoWidthBinding;

    AddOnSpacingGroup* mSpacing = nullptr;
    Platform::DesktopCheckBox* mLightMarginIndicator = nullptr;
    TitleFontGroup* mTitleFont = nullptr;
    Platform::DesktopCheckBox* mAutoWidthBox = nullptr;
    Platform::DesktopPopupMenu* mAutoWidthMenu = nullptr;
    StrippableIndicatorGroup* mStrippable = nullptr;
};
