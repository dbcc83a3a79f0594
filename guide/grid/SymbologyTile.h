#pragma once
// One tile of the guide's grid: a rounded card with a symbology's sample at the
// top, its title, its other names on one line, a separator and its short
// description fitted by whole words. It reacts to the pointer like a large
// button and tells a single press (one double-click interval after the
// release) from a double press (at once, on the second release).

#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopContainer.h"

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class DesktopCanvas;
class DesktopLabel;
class DesktopRectangle;
class Graphics;
class Picture;
class Timer;
} // namespace Platform

namespace Zephral {
class Symbology;
}

class SymbologyTile : public Platform::DesktopContainer, public Platform::AppearanceChangedHandler {
    Q_OBJECT
public:
    enum class MouseStates : std::int64_t { Normal = 0, Hover = 1, PressedInside = 2, PressedOutside = 3 };

    // A sample fitted into the preview area as two bitmaps, for scale 1 and 2.
    struct PreviewRepresentations {
        int width = 0;
        int height = 0;
        std::vector<std::shared_ptr<Platform::Picture>> bitmaps;
        // Drawn for the area at whole pixels per module: shown at their own
        // size, never scaled.
        bool wholePixels = false;
        // The first bitmap below scale 1.5, the second from there on; none without bitmaps.
        std::shared_ptr<Platform::Picture> Best(double scale);
        // Draws the second bitmap if it is still to be drawn: a whole-pixel
        // sample draws it when first needed. It stays left out when it cannot
        // be drawn.
        void Complete();
        std::function<std::shared_ptr<Platform::Picture>()> drawSecond;
    };

    explicit SymbologyTile(QWidget* parent = nullptr);
    ~SymbologyTile() override;

    // A filled tile, not embedded, shown or laid out; none without a record.
    // Its sample is drawn when first needed (see DrawSample).
    static SymbologyTile* FromSymbology(const std::shared_ptr<Zephral::Symbology>& symbology, std::int64_t popularity);
    // A new tile sharing this one's pictures and record, with no press in progress.
    SymbologyTile* Clone() const;

    QString Title() const { return mTitle; }
    void SetTitle(const QString& text);
    QString AlternateNames() const { return mAlternateNames; }
    void SetAlternateNames(const QString& text);
    QString Description() const { return mDescription; }
    void SetDescription(const QString& text);
    std::int64_t Popularity() const { return mPopularity; }
    void SetPopularity(std::int64_t v) { mPopularity = v; }
    std::shared_ptr<Zephral::Symbology> Symbology() const { return mSymbology; }
    // When the symbology's editor was last opened; NilObjectException without one.
    std::optional<QDateTime> LastAccess() const;

    // The record's picture and the sample's bitmaps, drawn first if they are
    // still to be drawn.
    std::shared_ptr<Platform::Picture> Preview() const;
    void SetPreview(const std::shared_ptr<Platform::Picture>& picture);
    std::shared_ptr<PreviewRepresentations> Representations() const;
    void ComputePreviewRepresentations();
    // A tile made from a record draws the record's sample for the preview area
    // as that area was when the tile was made, once: when the tile paints it,
    // when it is asked for, or when the grid draws the samples of the tiles out
    // of view. Drawn at whole pixels per module, it needs the record's own
    // picture only where that cannot be done. A sample that cannot be drawn
    // leaves the tile without one (said in the log).
    bool SamplePending() const { return mSamplePending; }
    void DrawSample();

    // Children.
    Platform::DesktopRectangle* Box() const;
    Platform::DesktopCanvas* PreviewCanvas() const;
    Platform::DesktopLabel* TitleLabel() const;
    Platform::DesktopLabel* AlternateNamesLabel() const;
    Platform::DesktopLabel* DescriptionLabel() const;
    Platform::DesktopCanvas* SeparatorLine() const;

    // Layout.
    static constexpr double DoublePadding = 2.0;
    void AutoLayout(bool wholeDescription);
    void BoundsCalculate(bool wholeDescription);
    QString TruncateTextForSize(Platform::Picture& picture, const QString& text, const QSizeF& size) const;
    static std::unique_ptr<Platform::Picture> PictureForLabelCalculations(const Platform::DesktopLabel& label);
    static double TextHeightWithPadding(Platform::Graphics& g);
    static double TextHeightWithPadding(Platform::Graphics& g, const QString& text, double wrapWidth);
    void UpdateScale();
    QString AlternateNamesTruncated() const;
    QString DescriptionTruncated() const;
    std::int64_t HeightRequired();
    bool AutoLayoutBeforePainting() const { return mAutoLayoutBeforePainting; }
    std::optional<QRectF> BoundsTitle() const { return mBoundsTitle; }
    std::optional<QRectF> BoundsAlternateNames() const { return mBoundsAlternateNames; }
    std::optional<QRectF> BoundsSeparator() const { return mBoundsSeparator; }
    std::optional<QRectF> BoundsDescription() const { return mBoundsDescription; }
    // Device pixels per point where the tile is shown; tests may fix it.
    double ScaleFactor() const;
    void SetScaleFactorOverride(std::optional<double> scale);

    // Pointer.
    MouseStates MouseState() const { return mMouseState; }
    void SetMouseState(MouseStates state);
    // The system's interval in seconds: 0.5 for none or 0 or less, at most 5.
    static double DoubleClickInterval();
    bool Event_MouseDown(std::int64_t x, std::int64_t y);
    void Event_MouseDrag(std::int64_t x, std::int64_t y);
    void Event_MouseUp(std::int64_t x, std::int64_t y);
    void Event_MouseEnter();
    void Event_MouseExit();
    void Event_MouseMove(std::int64_t x, std::int64_t y);
    void Event_ScaleFactorChanged();
    bool ClickPending() const;
    // The owner's answer to a press; false without one.
    std::function<bool(std::int64_t x, std::int64_t y)> MouseDownHandler;

    // Colours.
    std::optional<Platform::ColorGroup> SeparatorDrawingColor() const { return mSeparatorDrawingColor; }
    void SetSeparatorDrawingColor(const std::optional<Platform::ColorGroup>& color);
    void AppearanceChanged() override;
    // A tile is never a window of its own: shown before it is embedded, it only
    // keeps its visibility for the container that embeds it.
    void setVisible(bool visible) override;
    static Platform::ColorGroup controlAccentColor();
    static Platform::ColorGroup controlBackgroundColor();
    static Platform::ColorGroup labelColor();
    static Platform::ColorGroup secondaryLabelColor();
    static Platform::ColorGroup separatorColor();
    static Platform::ColorGroup shadowColor();
    static QColor controlAccentColor_Pressed();
    // The highlight colour with its saturation (dark appearance) or its value
    // (light appearance) times 0.8, opaque.
    static QColor PressedFrom(const QColor& highlight, bool dark);
    // The colour with its alpha replaced by a transparency (0 opaque, 255 clear).
    static QColor SetColorAlpha(const QColor& color, int transparency);

signals:
    void Pressed(qint64 x, qint64 y);
    void DoublePressed(qint64 x, qint64 y);
    void MouseDrag(qint64 x, qint64 y);
    void MouseEnter();
    void MouseExit();
    void MouseMove(qint64 x, qint64 y);
    void MouseUp(qint64 x, qint64 y);
    void Resized();
    void Resizing();
    void ScaleFactorChanged();

protected:
    void RaiseOpening() override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void CreateControls();
    void SetText(QString& stored, const QString& text);
    void PropertiesToControls();
    void BoundsFromControls();
    void BoundsToControls();
    void Box_Opening();
    void PreviewCanvas_Paint(Platform::Graphics& g);
    void SeparatorLine_Paint(Platform::Graphics& g);
    void ClickTimerActionHandler();
    void FitPreview(const QSize& area);
    static double MicrosecondClock();

    bool mAutoLayoutBeforePainting = false;
    std::optional<QRectF> mBoundsTitle, mBoundsAlternateNames, mBoundsSeparator, mBoundsDescription;
    Platform::Timer* mClickTimer = nullptr;
    std::int64_t mHeightRequiredCache = 0;
    bool mInstanceHandlingClick = false;
    double mLastClickTime = 0;
    std::int64_t mLastClickX = 0, mLastClickY = 0;
    QString mAlternateNames, mAlternateNamesTruncated;
    QString mDescription, mDescriptionTruncated;
    bool mAlternateNamesLeftOut = false, mDescriptionLeftOut = false;
    QString mTitle;
    MouseStates mMouseState = MouseStates::Normal;
    // The record's own picture, fetched from the record when first asked for.
    mutable std::shared_ptr<Platform::Picture> mPreview;
    mutable bool mPreviewPending = false;
    std::shared_ptr<PreviewRepresentations> mRepresentations;
    bool mSamplePending = false;
    QSize mSampleArea;
    std::optional<Platform::ColorGroup> mSeparatorDrawingColor;
    std::shared_ptr<Zephral::Symbology> mSymbology;
    std::int64_t mPopularity = 0;
    std::optional<double> mScaleOverride;
    double mShownScale = 0;
    bool mPressTracking = false;
};
