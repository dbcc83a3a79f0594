#pragma once
// The barcode preview: a canvas that shows an artwork layer, a bare encoder or
// a ready picture at physical scale (131 points per printed inch, shrunk to fit,
// never enlarged) over a blank, checkerboard or animated background, with its
// scale and dimensions lines, border lines and optional view controls.
//
// The picture is rendered once per SetPreview; paints only draw it. While a
// scene draws the layer in its own colours the flat picture is not shown, and
// it is rendered when first asked for. Setters do
// nothing for an unchanged value and otherwise ask for one deferred repaint.
// The layout rectangles are pure arithmetic worked out for each paint; the
// view controls (widgets of the window) are moved on resize, show and layout
// changes, never from a paint.

#include "catalogue/PreviewSettings.h"
#include "editor/preview/ScenePhotoDrawing.h"
#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopCanvas.h"

#include <QColor>
#include <QImage>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ArtisticLayer;
class QPainter;
class ZephralBarcodeGenerator;

namespace Platform {
class DesktopPopupMenu;
class DesktopProgressWheel;
class Picture;
class Timer;
} // namespace Platform

namespace PhysicalPreview {
class PerspectiveQuadrilateral;
class PerspectiveTransformationThread;
class Scene;
} // namespace PhysicalPreview

namespace ZephralPreview {

// Colour of the Blank background.
enum class BackgroundColors : std::int64_t { Auto = 0, Light = 1, Dark = 2 };

class ZephralViewModeButton;

class ZephralPreview : public Platform::DesktopCanvas, public Platform::AppearanceChangedHandler {
    Q_OBJECT
public:
    // How the view controls are made to look against the background.
    enum class ForcedAppearance { None, Light, Dark };

    explicit ZephralPreview(QWidget* parent = nullptr);
    ~ZephralPreview() override;

    // Shows a layer, a bare encoder or a picture; scale is the backing scale the
    // picture is made for (0, negative or not a number give 1). Rendering
    // failures leave no picture; size failures pass to the caller. No content is
    // a NilObjectException, after the previous content was dropped.
    virtual void SetPreview(const std::shared_ptr<ArtisticLayer>& layer, double scale, const QString& error);
    virtual void SetPreview(const std::shared_ptr<ZephralBarcodeGenerator>& generator, double scale,
                            const QString& error);
    virtual void SetPreview(const std::shared_ptr<Platform::Picture>& picture, double scale, const QString& error);
    // Shows a layer whose symbol is not written (an empty value the document
    // is refused for): its sizes are kept, and nothing is drawn or measured,
    // flat or in a scene, as for a symbol that draws nothing.
    void SetPreviewOfNothing(const std::shared_ptr<ArtisticLayer>& layer, double scale);

    void AppearanceChanged() override;

    BackgroundColors BackgroundColor() const { return mBackgroundColor; }
    void SetBackgroundColor(BackgroundColors value);
    // True only with all four sides on; setting always repaints.
    bool Border() const;
    void SetBorder(bool value);
    bool BorderBottom() const { return mBorderBottom; }
    void SetBorderBottom(bool value);
    bool BorderLeft() const { return mBorderLeft; }
    void SetBorderLeft(bool value);
    bool BorderRight() const { return mBorderRight; }
    void SetBorderRight(bool value);
    bool BorderTop() const { return mBorderTop; }
    void SetBorderTop(bool value);
    CheckerboardStyles CheckerboardStyle() const { return mCheckerboardStyle; }
    void SetCheckerboardStyle(CheckerboardStyles value);
    // The error drawn in place of the symbol: the one set with the preview,
    // else why its picture could not be drawn (a face's file not loaded).
    QString ErrorMessage() const { return mErrorMessage; }
    // Unchanged when equal ignoring letter case.
    void SetErrorMessage(const QString& value);
    std::shared_ptr<ZephralBarcodeGenerator> PreviewBarcode() const { return mPreviewBarcode; }
    void SetPreviewBarcode(const std::shared_ptr<ZephralBarcodeGenerator>& value);
    std::shared_ptr<ArtisticLayer> PreviewFinishing() const { return mPreviewFinishing; }
    void SetPreviewFinishing(const std::shared_ptr<ArtisticLayer>& value);
    // The flat picture; while an error is shown in its place, or a scene draws
    // the layer in its own colours, it is made when first asked for.
    std::shared_ptr<Platform::Picture> PreviewPicture() const;
    void SetPreviewPicture(const std::shared_ptr<Platform::Picture>& value);
    double ScaleFactor() const { return mScaleFactor; }
    void SetScaleFactor(double value);
    bool ShowControls() const { return mShowControls; }
    void SetShowControls(bool value);
    bool ShowDimensions() const { return mShowDimensions; }
    void SetShowDimensions(bool value);
    bool ShowScale() const { return mShowScale; }
    void SetShowScale(bool value);
    std::optional<QSizeF> SizeMillimeters() const { return mSizeMillimeters; }
    void SetSizeMillimeters(const std::optional<QSizeF>& value);
    std::optional<QSizeF> SizePixels() const { return mSizePixels; }
    void SetSizePixels(const std::optional<QSizeF>& value);
    // Raises nothing; only a click on the dimensions line raises UnitChanged.
    Units Unit() const { return mUnit; }
    void SetUnit(Units value);
    ViewModes ViewMode() const { return mViewMode; }
    void SetViewMode(ViewModes value);

    // Scene state. Scenes are loaded by the scene view; without them no index
    // can be selected and the scene tests read False.
    std::int64_t SceneCount() const { return static_cast<std::int64_t>(mScenes.size()); }
    std::int64_t SceneFirstIndex() const { return 0; }
    std::int64_t SceneLastIndex() const { return SceneCount() - 1; }
    std::int64_t SceneIndex() const { return mSceneIndex; }
    void SetSceneIndex(std::int64_t value);
    bool SceneInterpolationToPreferredScale() const { return mSceneInterpolationToPreferredScale; }
    void SetSceneInterpolationToPreferredScale(bool value);
    bool SceneIsActive() const;
    bool SceneIsToScale() const;
    bool SceneHasForcedColors() const;
    bool SceneThreadProgressVisible() const;
    void SetSceneThreadProgressVisible(bool value);

    // The scenes on offer (the scene view draws the one at SceneIndex).
    virtual void AddScenes(const std::vector<std::shared_ptr<PhysicalPreview::Scene>>* scenes,
                           const QString& symbologyName);
    virtual void RemoveScenes();
    // OutOfBoundsException outside the list.
    virtual std::shared_ptr<PhysicalPreview::Scene> SceneAt(std::int64_t index) const;
    // By identity; InvalidArgumentException "Scene not found." for another object.
    virtual void SelectScene(const std::shared_ptr<PhysicalPreview::Scene>& scene);
    QString ScenesSymbology() const { return mScenesSymbology; }
    // Whether a warp runs or waits to be fetched, and how long the last delivered one took.
    bool HasSceneThread() const { return mSceneThread != nullptr; }
    double SceneThreadRunUSec() const { return mSceneThreadRunUSec; }

    // Scene drawing's choices: small or slightly turned middle-sized
    // quadrilaterals are warped at double resolution.
    static bool Jaggies(const PhysicalPreview::PerspectiveQuadrilateral& quadrilateral);
    static bool PreviewTransformUseAntiAliasing(const PhysicalPreview::PerspectiveQuadrilateral& quadrilateral);
    // The resolution of a scene picture for a symbol of that size (mm), a
    // wanted pixel area and a resolution ceiling.
    static std::int64_t ScenePictureResolution(const QSizeF& millimeters, double wantedArea, std::int64_t ceiling);
    // The rectangle on the way from one to the other where the width or the height is first reached.
    static QRectF InterpolateRectsToSize(const QRectF& from, const QRectF& to, std::int64_t width, std::int64_t height);
    // The picture on an axis-aligned rectangle, turned by its quarter turns;
    // InvalidArgumentException "Unable to perform axis-aligned rectangle transformation.".
    static std::shared_ptr<Platform::Picture> PreviewTransformAxisAlignedRectangle(
        const std::shared_ptr<Platform::Picture>& picture,
        const PhysicalPreview::PerspectiveQuadrilateral& quadrilateral);

    // Display values, worked out on every read. The dimensions and scale lines
    // are empty while an error message is shown, since no symbol is drawn then;
    // the dimensions line is empty too while the layer's or the bare encoder's
    // symbol draws nothing (an empty value), whatever sizes it reports.
    QString DimensionsDisplayValue() const;
    QString ScaleDisplayValue() const;
    double PreviewAspectRatio() const;
    QColor TextDrawingColor() const;
    bool BackgroundIsCheckerboard() const;
    bool BackgroundIsDark() const;
    bool BackgroundIsFun() const;

    // The on-screen scale of the last paint (1 unless the picture was shrunk).
    double Scale() const { return mScale; }
    // Layout of the last paint or layout, in the control's points.
    std::optional<QRectF> ContentRect() const { return mContentRect; }
    std::optional<QRectF> ControlsRect() const { return mControlsRect; }
    std::optional<QRectF> DimensionsRect() const { return mDimensionsRect; }
    std::optional<QRectF> ScaleRect() const { return mScaleRect; }
    std::optional<QRectF> ViewRect() const { return mViewRect; }

    ZephralViewModeButton* ViewModeButton() const;
    Platform::DesktopPopupMenu* SceneMenu() const;
    ForcedAppearance ViewControlsAppearance() const { return mControlsAppearance; }

    // The Fun animation: the timer exists only while it runs.
    bool FunRunning() const { return mFunTimer != nullptr; }
    std::int64_t FunColorsIndex() const { return mFunColorsIndex; }
    static std::int64_t FunColorCount();
    static const std::vector<QColor>& FunColorsLight();
    static const std::vector<QColor>& FunColorsDark();
    // Whether a checkerboard tile is cached.
    bool HasCheckerboardTile() const { return !mCheckerboardBitmap.isNull(); }

    // Fills width by height with a checkerboard of squares of size from origin:
    // first owns the square at the origin, second every other one.
    static void DrawCheckerboard(QPainter& painter, const QSizeF& area, const QColor& first, const QColor& second,
                                 double size, QPointF origin = {});
    // Draws the control's background into its window's strip behind the top
    // of the control, down to the bottom of the controls row.
    virtual void DrawControlBackgroundToWindow(QPainter& windowPainter);

    // Scale that a window's backing scale gives a preview: clamped to 1..2.
    static double ClampedScale(double backingScale);

signals:
    void Closing();
    // A layer or generator was given to draw.
    void PreviewSet();
    void DrawingScaleChanged(double scale);
    void ScaleFactorChanged();
    void SceneThreadCompleted(double microseconds);
    void SceneThreadStarted();
    void SceneThreadStopped();
    void UnitChanged();
    void ViewChanged();

protected:
    // The control opens: defaults, then OpeningEvent.
    void RaiseOpening() final;
    // Runs after the defaults; raises Opening. Variants apply their preferences first.
    virtual void OpeningEvent();
    virtual void ClosingEvent();
    void ScaleFactorChangedEvent();

    bool MouseDown(double x, double y) override;
    void MouseMove(double x, double y) override;
    void MouseExit() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The mode the view-mode button shows: what is drawn.
    ViewModes ButtonViewMode() const;
    void Redraw();
    // Stores value in field and redraws, unless equal finds them the same;
    // true when it did.
    template <class Value, class Equal = std::equal_to<>>
    bool StoreAndRedraw(Value& field, const Value& value, Equal equal = {});
    // A border side's setter: the layout follows too.
    void SetBorderSide(bool& side, bool value);
    void SetDefaults();
    void ResetPreviewCache(bool dropWarped);
    // Whether the scene draws its own picture of the layer (in forced colours)
    // instead of the flat one.
    bool SceneDrawsOwnPicture(const PhysicalPreview::Scene& scene) const;
    void StorePreviewScale(double scale, const QString& error);
    // Drops what was drawn and takes the layer and its barcode as the
    // preview's; a null layer drops both and throws.
    void TakeLayer(const std::shared_ptr<ArtisticLayer>& layer);
    // Whether the shown source draws a symbol. Until the drawing of its
    // picture (the flat one, or a scene's own) has told, the flat picture is
    // made to tell, or when it cannot, the encoder's PostScript drawing.
    bool SymbolDrawn() const;
    // The dimensions line; unless told now, a symbol whose drawing has not
    // told yet gives none.
    QString DimensionsText(bool tellNow) const;
    // The end of SetPreview for a layer or a generator: the scale, the
    // source's sizes and its picture (none when drawing fails), drawn and
    // laid out, then PreviewSet.
    template <class Source>
    void DrawPreviewOf(const std::shared_ptr<Source>& source, double scale, const QString& error);

    // Painting.
    void ComputeRects();
    void DrawBackground(QPainter& painter);
    void DrawBarcode(QPainter& painter);
    void DrawErrorMessage(QPainter& painter);
    void DrawText(QPainter& painter);
    void DrawBorder(QPainter& painter);
    // The scene view.
    void DrawScene(QPainter& painter);
    ScenePhotoDrawing::Background SceneBackground();
    std::shared_ptr<Platform::Picture> PreviewForScene(const PhysicalPreview::Scene& scene, double wantedArea,
                                                       std::int64_t ceiling);
    std::shared_ptr<Platform::Picture> PreviewTransformThreaded(const std::shared_ptr<Platform::Picture>& picture,
                                                                const PhysicalPreview::PerspectiveQuadrilateral& quad);
    void SceneThreadCreate(const PhysicalPreview::PerspectiveQuadrilateral& quadrilateral);
    void SceneThreadCompletedHandler();
    void SceneThreadDestroy();
    void DrawPreviewBuffered(QPainter& painter, const std::shared_ptr<Platform::Picture>& picture,
                             const std::optional<QRectF>& destination, const std::optional<QRectF>& source);
    void SceneMenuSelectionChanged();
    void NextUnit();
    QFont LineFont() const;

    // Backgrounds.
    void FunStart();
    void FunStop();
    // Runs the change, then starts or stops the animated background when the
    // change turned it on or off.
    void ChangeBackground(const std::function<void()>& change);
    void FunNext();
    static void FunColorsPopulate();
    std::pair<QColor, QColor> CheckerboardColors() const;
    QColor BlankColor() const;

    // View controls.
    void ViewControlsAdd();
    void ViewControlsClose();
    void ViewControlsUpdate();
    void ViewControlsFitWithinControlsRect();
    void ViewControlsSetAppearance();
    void SceneMenuShowHide();
    void ViewModeButtonPressed();
    // Layout rectangles and the view controls' places, outside paints.
    void Relayout();

    std::optional<QRectF> mContentRect;
    std::optional<QRectF> mControlsRect;
    std::optional<QRectF> mDimensionsRect;
    std::optional<QRectF> mScaleRect;
    std::optional<QRectF> mViewRect;
    std::int64_t mFunColorsIndex = 0;
    Platform::Timer* mFunTimer = nullptr;
    double mLastScale = -1.0;
    BackgroundColors mBackgroundColor = BackgroundColors::Auto;
    bool mBorderBottom = true;
    bool mBorderLeft = true;
    bool mBorderRight = true;
    bool mBorderTop = true;
    QPixmap mCheckerboardBitmap;
    CheckerboardStyles mCheckerboardStyle = CheckerboardStyles::Auto;
    QString mErrorMessage;
    std::shared_ptr<ZephralBarcodeGenerator> mPreviewBarcode;
    std::shared_ptr<ArtisticLayer> mPreviewFinishing;
    mutable std::shared_ptr<Platform::Picture> mPreviewPicture;
    // The flat picture of the shown source is still to be made.
    mutable bool mPreviewPicturePending = false;
    // The shown layer's symbol is not written: nothing of it is drawn.
    bool mNothingToDraw = false;
    double mScaleFactor = 1.0;
    std::int64_t mSceneIndex = -1;
    bool mSceneInterpolationToPreferredScale = true;
    bool mShowControls = false;
    bool mShowDimensions = false;
    bool mShowScale = false;
    std::optional<QSizeF> mSizeMillimeters;
    std::optional<QSizeF> mSizePixels;
    // Whether the source last set draws a symbol (a picture always does), as
    // the last drawing of its picture told; none from a new source's setting
    // until a drawing tells, and true while nothing has been set.
    mutable std::optional<bool> mSymbolDrawn = true;
    Units mUnit = Units::Millimeters;
    ViewModes mViewMode = ViewModes::Blank;
    double mScale = 0;
    std::vector<std::shared_ptr<PhysicalPreview::Scene>> mScenes;
    QPointer<Platform::DesktopPopupMenu> mSceneMenu;
    std::optional<QSizeF> mSceneMenuDesiredSize;
    QPointer<Platform::DesktopProgressWheel> mSceneThreadProgressWheel;
    bool mTransformedPreviewCacheIsCurrent = false;
    std::shared_ptr<Platform::Picture> mTransformedPreviewCache;
    std::shared_ptr<Platform::Picture> mPreviewBufferPicture;
    std::optional<QRectF> mPreviewBufferDestination;
    std::optional<QRectF> mPreviewBufferSource;
    ScenePhotoDrawing mScenePhotoDrawing;
    QString mScenesSymbology;
    std::unique_ptr<PhysicalPreview::PerspectiveTransformationThread> mSceneThread;
    double mSceneThreadStartUSec = 0;
    double mSceneThreadRunUSec = 0;
    QPointer<ZephralViewModeButton> mViewModeButton;
    ForcedAppearance mControlsAppearance = ForcedAppearance::None;
    QMetaObject::Connection mWindowClosing;
    bool mClosed = false;
};

} // namespace ZephralPreview
