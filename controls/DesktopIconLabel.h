#pragma once
// The header over a group of controls on a settings sheet: a square icon at
// the left and the section's title, as a bold label or as a check box that
// switches the section on and off. The icon fills the header's height; the
// title takes the rest of the width.

#include "platform/Picture.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopContainer.h"
#include "platform/forms/DesktopLabel.h"

#include <memory>

namespace DesktopIconLabel {

class DesktopIconLabel : public Platform::DesktopContainer {
    Q_OBJECT
public:
    explicit DesktopIconLabel(QWidget* parent = nullptr);

    bool HasCheckbox() const { return mHasCheckbox; }
    void SetHasCheckbox(bool v);
    std::shared_ptr<Platform::Picture> Icon() const { return mIcon; }
    void SetIcon(std::shared_ptr<Platform::Picture> icon);
    QString Text() const { return mLabel->Text(); }
    void SetText(const QString& text);
    bool Value() const { return mCheckbox->Value(); }
    void SetValue(bool v) { mCheckbox->SetValue(v); }
    Platform::DesktopCheckBox::VisualStates VisualState() const { return mCheckbox->VisualState(); }
    void SetVisualState(Platform::DesktopCheckBox::VisualStates v) { mCheckbox->SetVisualState(v); }

    Platform::DesktopCanvas* IconCanvas() const { return mCanvas; }
    Platform::DesktopLabel* SectionLabel() const { return mLabel; }
    Platform::DesktopCheckBox* SectionCheckbox() const { return mCheckbox; }

signals:
    void Resized();
    void ValueChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ResizeControls();
    void PaintIcon(Platform::Graphics& g);

    bool mHasCheckbox = false;
    std::shared_ptr<Platform::Picture> mIcon;
    Platform::DesktopCanvas* mCanvas;
    Platform::DesktopLabel* mLabel;
    Platform::DesktopCheckBox* mCheckbox;
};

} // namespace DesktopIconLabel
