#pragma once
// The Advanced sheet of the editors on the UPC-A encoder (UPC-A, UPC-A NDC,
// BIPAD), made from its design: the add-on's distance (9.0X to 12.0X or
// typed in X) with its notice, the light margin indicator, and, where the
// design has them, the "Human Readable Text" section and the strippable
// indicator section. Its preview tries the controls on the editor's encoder
// and puts the encoder's values back; only OK keeps them. With a 2- or
// 5-digit add-on the notice is hidden and the sheet closed up under it.

#include "editor/sheets/AddOnSpacingSheet.h"
#include "editor/sheets/SheetControls.h"
#include "editor/sheets/StrippableIndicatorGroup.h"
#include "editor/sheets/TextUnderGuardBarsGroup.h"
#include "symbologies/eanupc/ZephralUPCA.h"

#include <optional>

namespace Platform {
class DesktopCheckBox;
}
namespace ZephralPreview {
class ZephralPreview;
}

struct UPCAFamilySheetDesign {
    QString title;
    int width = 0;
    int height = 0;
    // The add-on section's header.
    QString addOnHeaderName = QStringLiteral("AddOnBarcodeHeader");
    SheetControls::Place addOnHeader{20, 20, 200, 28, 0};
    // The distance's range is the sheet's; the notice's place and text are the design's.
    AddOnSpacingDesign spacing{.caption = {52, 60, 200, 16, 1},
                               .menu = {52, 79, 100, 20, 2},
                               .field = {164, 78, 55, 22, 3},
                               .unit = {225, 79, 25, 20, 4}};
    SheetControls::Place lightMarginIndicator{276, 80, 160, 20, 5};
    // How far under the notice's top the first control below it stands once the notice is hidden.
    std::int64_t closeUpGap = 0;
    std::optional<TextUnderGuardBarsDesign> textUnderGuardBars;
    std::optional<StrippableIndicatorDesign> strippableIndicator;
    SheetControls::Place preview;
    int resetLeft = 20;
    int cancelLeft = 0;
    int okLeft = 0;
    int buttonsTop = 0;
    int resetTab = 0;
    SheetControls::ButtonSide okCancelSide = SheetControls::ButtonSide::Right;
};

class UPCAFamilySheet : public AddOnSpacingSheet<ZephralUPCA> {
    Q_OBJECT
public:
    static constexpr double MinimumSpacing = 9.0;
    static constexpr double MaximumSpacing = 12.0;
    // The notice of the UPC-A and NDC sheets.
    static QString AddOnNotice();

    UPCAFamilySheet(std::shared_ptr<ArtisticLayer> finishing, UPCAFamilySheetDesign design);
    // What a sheet of that design declares (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations(const UPCAFamilySheetDesign& design);

    const UPCAFamilySheetDesign& Design() const { return mDesign; }
    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mLightMarginIndicator; }
    // Null where the design has no such section.
    Platform::DesktopCheckBox* TextUnderGuardBarsBox() const;
    Platform::DesktopCheckBox* StrippableIndicatorBox() const;
    Platform::DesktopCheckBox* StrippableBox() const;
    Platform::DesktopCheckBox* StrippableIndicatorLiteralBox() const;

protected:
    void CreateControls() override;
    // The sheet's preview control, made once by the form.
    virtual ZephralPreview::ZephralPreview* NewPreview();

private:
    UPCAFamilySheetDesign mDesign;
    Platform::DesktopCheckBox* mLightMarginIndicator = nullptr;
    TextUnderGuardBarsGroup* mTextUnderGuardBars = nullptr;
    StrippableIndicatorGroup* mStrippableIndicator = nullptr;
};
