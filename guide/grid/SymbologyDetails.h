#pragma once
// The guide's details page: a Back button, the title with the favourite star,
// the description, the applications and other names under their headings, the
// framed sample with its caption, the "Make This Barcode" button and a scroll
// bar. Setting Value fills the page from a symbology and lays it out: the
// description takes the height its text needs and the stack below it follows,
// the lists share the text column in one or two columns of equal height, and
// the scroll bar shows only for content taller than the page, the right-hand
// column making room for it. The page scrolls by its bar, the page and arrow
// keys and the wheel; Return and Enter make the barcode, Escape and Ctrl+[ go
// back. Every key and wheel motion is offered to the holder first.

#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopContainer.h"

#include <cstdint>
#include <functional>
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

    // The height of the content: from the Back button's top to the lowest
    // bottom of any control but the scroll bar, hidden ones too, plus 40.
    std::int64_t BodyHeight() const;
    // Fills the controls from the symbology shown; none is NilObjectException.
    void Populate();
    // Fits the description to its text, moves the stack below it, arranges the
    // lists, then UpdateScrollbar.
    void AutoLayout();
    // The scroll range for the content, the bar shown only when needed, the
    // right-hand column 20 points left of the bar (or the page's edge), and
    // the bar's value brought into range.
    void UpdateScrollbar();

    // The page's key handling (the key as text, Ctrl held); true when taken.
    bool Event_KeyDown(const QString& key, bool commandKey);
    // The page's wheel handling (deltas in lines, positive towards the end of
    // the content; the native event in force is read as the grid does).
    bool Event_MouseWheel(std::int64_t x, std::int64_t y, double deltaX, double deltaY);

    // Offered every key (its text) and wheel motion first; true ends the page's handling.
    std::function<bool(const QString& key)> KeyDown;
    std::function<bool(std::int64_t x, std::int64_t y, double deltaX, double deltaY)> MouseWheel;

    static std::unique_ptr<Platform::Picture> PictureForLabelCalculations(const Platform::DesktopLabel& label);
    static double TextHeightWithPadding(Platform::Graphics& g, const QString& text, double width);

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
    // After the page laid itself out for its new size.
    void Resized();

protected:
    void RaiseOpening() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Tab reaches the key handling instead of moving the focus.
    bool focusNextPrevChild(bool next) override;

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
