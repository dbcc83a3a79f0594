#pragma once
// The guide's details page as it is built: a Back button, the title with the
// favourite star, the description, the applications and other names under
// their headings, the framed sample with its caption, the "Make This Barcode"
// button and a scroll bar, each at its design place and wired to the page.

#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopContainer.h"

#include <cstdint>
#include <memory>

class FavoriteStar;

namespace Controls {
class DesktopColorButton;
}
namespace Platform {
class DesktopButton;
class DesktopCanvas;
class DesktopLabel;
class DesktopRectangle;
class DesktopScrollBar;
class DesktopSeparator;
class Graphics;
class Picture;
} // namespace Platform
namespace Zephral {
class Symbology;
}

class SymbologyDetails : public Platform::DesktopContainer, public Platform::AppearanceChangedHandler {
    Q_OBJECT
public:
    explicit SymbologyDetails(QWidget* parent = nullptr);
    explicit SymbologyDetails(const std::shared_ptr<Zephral::Symbology>& symbology, QWidget* parent = nullptr);
    ~SymbologyDetails() override;

    std::shared_ptr<Zephral::Symbology> Value() const { return mValue; }
    void SetValue(const std::shared_ptr<Zephral::Symbology>& symbology);
    std::int64_t ScrollAbsolute() const { return mScrollAbsolute; }
    std::shared_ptr<Platform::Picture> PreviewPicture() const { return mPreview; }

    Platform::DesktopSeparator* HeaderSeparator() const;
    Platform::DesktopLabel* TitleLabel() const;
    Platform::DesktopButton* BackButton() const;
    FavoriteStar* FavoriteStar1() const;
    Platform::DesktopLabel* DescriptionLabel() const;
    Platform::DesktopSeparator* DescriptionSeparator() const;
    Platform::DesktopLabel* ApplicationsHeading() const;
    Platform::DesktopLabel* AlternateNamesHeading() const;
    Platform::DesktopLabel* ApplicationsLabel() const;
    Platform::DesktopLabel* AlternateNamesLabel() const;
    Platform::DesktopRectangle* PreviewBox() const;
    Platform::DesktopLabel* PreviewCaption() const;
    Platform::DesktopRectangle* PreviewBoxSeparator() const;
    Platform::DesktopCanvas* Preview() const;
    Platform::DesktopScrollBar* Scroll() const;
    Platform::DesktopButton* MakeButtonMac() const;
    Controls::DesktopColorButton* MakeButtonWin() const;

    void AppearanceChanged() override;
    // Moves every control of the page but the scroll bar up by the change of
    // the scroll value.
    void ScrollToValue(std::int64_t value);

    static Platform::ColorGroup labelColor();
    static Platform::ColorGroup separatorColor();
    static Platform::ColorGroup controlBackgroundColor();

signals:
    void GoBack();
    void MakeBarcode();

protected:
    void RaiseOpening() override;

private:
    void Layout();
    void CreateControls();
    void BackButton_Opening();
    void FavoriteStar1_ValueChanged();
    void Preview_Paint(Platform::Graphics& g);
    void MakeButtonMac_Opening();
    void MakeButtonWin_Opening();

    std::shared_ptr<Zephral::Symbology> mValue;
    std::shared_ptr<Platform::Picture> mPreview;
    std::int64_t mScrollAbsolute = 0;
};
