#pragma once
// The "Text Options" sheet: whether the encoder prints its human-readable
// text, in which font and size and with metric kerning, and the layer's
// custom text lines, each with its text, font, size, colour, side,
// justification, flip, offset and position adjustment, beside a preview.
//
// The lines are edited as copies held by the rows of the list; a preview
// lends them to the layer for one drawing, OK hands them over for good, and
// Cancel drops them. Typing in the line's text field is applied 50 ms after
// the last keystroke (at once when the field loses the focus, and before OK).

#include "editor/SheetKeys.h"
#include "editor/sheets/EncoderSheet.h"
#include "engine/ArtisticLayer.h"
#include "engine/FontPanelResponder.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class ArtisticTextObject;
class BarcodeBase;
class ZephralColorPicker;
namespace DesktopIconLabel {
class DesktopIconLabel;
}
namespace Platform {
class DesktopButton;
class DesktopCheckBox;
class DesktopLabel;
class DesktopListBox;
class DesktopPopupMenu;
class DesktopSeparator;
class DesktopTextField;
class DesktopUpDownArrows;
class Timer;
} // namespace Platform
namespace ZephralPreview {
class ZephralPreview;
}

class BarcodeTextWin : public EncoderSheet, public FontPanelResponder {
    Q_OBJECT
public:
    explicit BarcodeTextWin(std::shared_ptr<ArtisticLayer> finishing);
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    ~BarcodeTextWin() override;

    // Shows a new sheet on the layer modal over parent and returns when it
    // has closed; nothing without a layer.
    static void ShowModal(const std::shared_ptr<ArtisticLayer>& layer, Platform::DesktopWindow* parent);

    // The placement column's text: the side's word ("Top", "Bottom", "Left",
    // "Right") and the justification's ("Left", "Center", "Right"), either
    // left out when out of range.
    static QString PlacementText(std::int64_t side, std::int64_t justification);

    const std::shared_ptr<ZephralFont>& HumanFont() const { return mHumanFont; }
    double HumanFontSize() const { return mHumanFontSize; }
    const std::shared_ptr<ArtisticTextObject>& CustomTextObject() const { return mCustomTextObject; }
    const std::shared_ptr<ZephralFont>& CustomFont() const { return mCustomFont; }
    double CustomFontSize() const { return mCustomFontSize; }
    const std::shared_ptr<ZephralFont>& LastSetCustomFont() const { return mLastSetCustomFont; }
    double LastSetCustomFontSize() const { return mLastSetCustomFontSize; }

    // The controls; a missing one is KeyNotFoundException, except a
    // CustomLabel member, which is null.
    ZephralColorPicker* CustomColor() const;
    Platform::DesktopCheckBox* ShowHumanReadableTextBox() const;
    Platform::DesktopLabel* StaticText17() const;
    Platform::DesktopPopupMenu* HumanReadableFontMenu() const;
    Platform::DesktopButton* FontBtn() const;
    Platform::DesktopSeparator* Separator1() const;
    Platform::DesktopListBox* CustomList() const;
    Platform::DesktopButton* CustomNewBtn() const;
    Platform::DesktopButton* CustomDeleteBtn() const;
    Platform::DesktopLabel* CustomLabel(std::int64_t index) const;
    Platform::DesktopTextField* CustomTextField() const;
    Platform::DesktopButton* CustomFontBtn() const;
    Platform::DesktopPopupMenu* CustomSideMenu() const;
    Platform::DesktopPopupMenu* CustomJustificationMenu() const;
    Platform::DesktopCheckBox* CustomFlipBox() const;
    Platform::DesktopTextField* OffsetField() const;
    Platform::DesktopUpDownArrows* OffsetArrows() const;
    Platform::DesktopLabel* OffsetUnitLabel() const;
    Platform::DesktopTextField* PositionField() const;
    Platform::DesktopUpDownArrows* PositionArrows() const;
    Platform::DesktopLabel* PositionUnitLabel() const;
    ZephralPreview::ZephralPreview* Preview() const;
    Platform::DesktopButton* ResetBtn() const;
    Platform::DesktopButton* CancelBtn() const;
    Platform::DesktopButton* OKBtn() const;
    Platform::Timer* CustomTextUpdateDelay() const;
    Platform::DesktopLabel* StaticText1() const;
    Platform::DesktopCheckBox* AutomaticPostScriptKerningBox() const;
    Platform::DesktopLabel* Label1() const;
    DesktopIconLabel::DesktopIconLabel* DesktopIconLabel1() const;
    DesktopIconLabel::DesktopIconLabel* DesktopIconLabel2() const;

    // The commit and the preview of the controls.
    void UpdateObject() override;

    // Handlers of the controls' events.
    void CustomColor_ColorChanged();
    void ShowHumanReadableTextBox_ValueChanged();
    void HumanReadableFontMenu_Opening();
    void HumanReadableFontMenu_SelectionChanged();
    void FontBtn_Pressed();
    void CustomList_SelectionChanged();
    void CustomNewBtn_Pressed();
    void CustomDeleteBtn_Pressed();
    void CustomTextField_FocusLost();
    void CustomTextField_TextChanged();
    void CustomFontBtn_Pressed();
    void CustomSideMenu_SelectionChanged();
    void CustomJustificationMenu_SelectionChanged();
    void CustomFlipBox_ValueChanged();
    void OffsetField_TextChanged();
    void OffsetArrows_UpPressed();
    void OffsetArrows_DownPressed();
    void PositionField_TextChanged();
    void PositionArrows_UpPressed();
    void PositionArrows_DownPressed();
    void ResetBtn_Pressed();
    // A typed text still waiting for its delay goes in first.
    void OKBtn_Pressed() override;
    void CustomTextUpdateDelay_Action();
    void AutomaticPostScriptKerningBox_ValueChanged();

    // The system font panel is never used: these answer nothing.
    void ChangeFont() override {}
    void ChangeAttributes() override {}
    ZephralFont::Ptr FontPanelFont() const override { return nullptr; }
    std::int64_t ValidModesForFontPanel() const override { return 0; }

protected:
    void CreateControls() override;
    void SheetOpening() override;
    void KeepValues() override;
    void RestoreValues() override;

private:
    void CreateControls0();
    void CreateControls1();

    void LoadHumanReadable();
    // The entries of the font menu's keys that the editor's document holds
    // and the encoder does not (refused): shown as written in a row of their
    // own before "Custom…", selected. While it is, the sheet writes none of
    // them; any other row chosen writes that row's and tells the sheet they
    // are chosen anew.
    void ShowWrittenFont(const BarcodeBase& encoder);
    // Selects the text object holding a refused entry the custom text
    // controls show, so that they show it as written.
    void SelectRefusedTextObject();
    // The text object (by row) an entry of the document at that place belongs to.
    std::int64_t ObjectAt(std::int64_t place) const;
    bool ShowsEntryAt(std::int64_t place) const override;
    bool WrittenFontShown() const;
    void FitFontMenu(const QString& row);
    void CustomTextClear();
    void CustomTextLoad();
    void CustomTextUpdate();
    void SetCustomTextEnabled(bool enabled);
    // Marks in the list each object's refused side and justification as
    // written, as the menus show them; an object its controls give values to
    // again reads as it is placed.
    void ShowWrittenPlacements();
    QString ShownPlacement(const ArtisticTextObject& object) const;

    bool mForcingCustomFields = false;
    std::shared_ptr<ZephralFont> mHumanFont;
    double mHumanFontSize = 0;
    std::shared_ptr<ArtisticTextObject> mCustomTextObject;
    // The object selected to show a refused entry, and its values as read:
    // what a control showing its entry as written gives it.
    std::shared_ptr<ArtisticTextObject> mRefusedObject;
    std::shared_ptr<ArtisticTextObject> mRefusedObjectAsRead;
    std::int64_t mRefusedObjectRow = -1;
    // Each object's refused side and justification as written, with the mark (empty where held).
    std::map<const ArtisticTextObject*, std::pair<QString, QString>> mWrittenPlacements;
    std::shared_ptr<ZephralFont> mCustomFont;
    double mCustomFontSize = 0;
    std::shared_ptr<ZephralFont> mLastSetCustomFont;
    double mLastSetCustomFontSize = 0;

    // What a preview changes, kept to be put back.
    struct Kept {
        bool humanReadable = true;
        std::shared_ptr<ZephralFont> textFont;
        std::int64_t textFontAutomaticOption = 1;
        double textSize = 0;
        bool textSizeAutomatic = true;
        bool textMetricKerning = true;
        ArtisticLayer::TextObjectList textObjects;
    } mKept;
};
