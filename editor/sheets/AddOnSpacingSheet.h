#pragma once
// A bound sheet with the add-on's distance (AddOnSpacingGroup): the group's
// controls, the notice fitted to the encoder's add-on as the sheet opens, and
// OK telling of a custom distance that had to be clamped.

#include "editor/sheets/AddOnSpacingGroup.h"
#include "editor/sheets/BoundSheet.h"

#include <cstdint>
#include <memory>

template <class Encoder>
class AddOnSpacingSheet : public BoundSheet<Encoder> {
public:
    using BoundSheet<Encoder>::BoundSheet;

    Platform::DesktopPopupMenu* AddOnSpacingMenu() const { return mSpacing->Menu(); }
    Platform::DesktopTextField* AddOnSpacingField() const { return mSpacing->Field(); }
    Platform::DesktopLabel* AddOnWarningLabel() const { return mSpacing->Warning(); }

    // Tells of a custom distance outside the range, applies the controls and closes.
    void OKBtnPressed()
    {
        mSpacing->ConfirmRange();
        this->Accept();
    }

protected:
    void SheetOpening() override
    {
        if (const std::shared_ptr<Encoder> encoder = this->mBindings.Target()) {
            mSpacing->FitNoticeTo(*encoder, mCloseUpGap);
        }
        BoundSheet<Encoder>::SheetOpening();
    }

    AddOnSpacingGroup* mSpacing = nullptr;
    // How far under the notice's top the controls below it stand once it is hidden.
    std::int64_t mCloseUpGap = 0;
};
