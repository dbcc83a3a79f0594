// The preview's Scene view: the scene list and its pop-up menu rows, the scene
// drawing over the mock-up photograph, the barcode picture in a scene's
// colours, and the warp onto the scene's quadrilateral: axis-aligned ones at
// once, every other one on the warp thread, whose picture is fetched by the
// paint that follows its completion.

#include "editor/preview/ZephralPreview.h"

#include "editor/preview/ZephralViewModeButton.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/PictureFunctions.h"
#include "engine/PointVector.h"
#include "engine/ZephralColor.h"
#include "platform/Errors.h"
#include "platform/MicrosecondClock.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "preview3d/Quadrilateral.h"
#include "preview3d/Scene.h"
#include "preview3d/WarpThread.h"

#include <QLoggingCategory>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ZephralPreview {

using PhysicalPreview::PerspectiveQuadrilateral;
using PhysicalPreview::Scene;

namespace {

Q_LOGGING_CATEGORY(lcScene, "tessaly.preview.scene")

// Pixels per metre at 131 points per inch.
constexpr double PhysicalScalePixelsPerMetre = 131 / 0.0254;

// One NaN or infinite part rejects the whole rectangle. DrawScene depends on this: a view of width
// 0 makes its scale infinite, and 0 times infinity is NaN.
bool Finite(const QRectF& r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// A scene is identified by its address held as an integer, built the same way as the tags
// ViewControlsUpdate gives the menu rows, so that the two can be compared.
QVariant SceneTag(const Scene* scene)
{
    return QVariant::fromValue(quintptr(scene));
}

// Unlike QRectF::united, this lets a rectangle of no size count by its position: (0, 0, 10, 10)
// with (20, 5, 0, 0) gives (0, 0, 20, 10), where united would return the first one unchanged.
QRectF Union(const QRectF& a, const QRectF& b)
{
    const double left = std::min(a.left(), b.left());
    const double top = std::min(a.top(), b.top());
    const double right = std::max(a.left() + a.width(), b.left() + b.width());
    const double bottom = std::max(a.top() + a.height(), b.top() + b.height());
    return {left, top, right - left, bottom - top};
}

// Warping at twice the width and height and shrinking the result with ScaleDownPicture smooths
// slanted edges. The doubling is done on a clone because the callers go on using the quadrilateral
// they passed in.
std::shared_ptr<PerspectiveQuadrilateral> ScaleUpQuad(const PerspectiveQuadrilateral& q)
{
    auto doubled = q.Clone();
    doubled->ScaleRaw(2.0, 2.0);
    return doubled;
}

std::shared_ptr<Platform::Picture> ScaleDownPicture(const PerspectiveQuadrilateral& q,
                                                    const std::shared_ptr<Platform::Picture>& picture)
{
    // The picture reaches from the origin to the right and bottom edges of the bounds, so an
    // offset of the bounds is kept. The 1 added before the cast keeps a started pixel: an edge at
    // 99.4 gives 100 columns.
    const QRectF b = q.Bounds();
    auto result = std::make_shared<Platform::Picture>(std::int64_t(b.left() + b.width() + 1),
                                                      std::int64_t(b.top() + b.height() + 1));
    QPainter p(&result->Image());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, result->Width(), result->Height()), picture->Image());
    return result;
}

} // namespace

// ---- The scene list -------------------------------------------------------

void ZephralPreview::AddScenes(const std::vector<std::shared_ptr<Scene>>* scenes, const QString& symbologyName)
{
    // A null list adds nothing, but the symbology and the controls are still updated.
    if (scenes) {
        mScenes.insert(mScenes.end(), scenes->begin(), scenes->end());
    }
    // Only a preview without a selection gets one here; scenes added later leave the selected
    // index alone.
    if (mSceneIndex < 0 && !mScenes.empty()) {
        mSceneIndex = 0;
    }
    // Stored before the update, which asks every scene for its priority group under this name.
    mScenesSymbology = symbologyName;
    ViewControlsUpdate();
}

void ZephralPreview::RemoveScenes()
{
    mScenes.clear();
    // The index is reset with the list, so that it cannot point past the end; -1 stands for no
    // scene.
    mSceneIndex = -1;
    mScenesSymbology.clear();
    ViewControlsUpdate();
}

// The index is checked before the cast to an unsigned type, so the -1 of an empty selection throws
// instead of becoming a huge position.
std::shared_ptr<Scene> ZephralPreview::SceneAt(std::int64_t index) const
{
    if (index < 0 || index >= SceneCount()) {
        throw Platform::OutOfBoundsException();
    }
    return mScenes[std::size_t(index)];
}

// Scenes are matched by identity, not by name. Null clears the selection, and a scene that is not
// in the list throws and leaves the selection as it was.
void ZephralPreview::SelectScene(const std::shared_ptr<Scene>& scene)
{
    if (!scene) {
        SetSceneIndex(-1);
        return;
    }
    for (std::size_t i = 0; i < mScenes.size(); ++i) {
        if (mScenes[i] == scene) {
            SetSceneIndex(std::int64_t(i));
            return;
        }
    }
    throw Platform::InvalidArgumentException(QStringLiteral("Scene not found."));
}

bool ZephralPreview::SceneIsToScale() const
{
    try {
        // Written as a negated comparison so that a NaN area counts as no size, just as zero does.
        if (!mSizeMillimeters || !(mSizeMillimeters->width() * mSizeMillimeters->height() > 0) || mSceneIndex < 0 ||
            mSceneIndex >= SceneCount()) {
            return false;
        }
        // True scale needs both sizes: the artwork's in millimetres and the physical size of the
        // scene's barcode. Either one without an area makes the answer false.
        const QSizeF physical = mScenes[std::size_t(mSceneIndex)]->Barcode()->PhysicalSize;
        return physical.width() * physical.height() > 0;
    } catch (const Platform::RuntimeException&) {
        return false;
    }
}

// Tells whether the scene would show the barcode in colours other than its own. A forced colour
// equal to the barcode's present one does not count.
bool ZephralPreview::SceneHasForcedColors() const
{
    try {
        if (mSceneIndex < 0 || mSceneIndex >= SceneCount()) {
            return false;
        }
        const Scene& scene = *mScenes[std::size_t(mSceneIndex)];
        // The cast also gives null for a missing barcode, so this one test covers no barcode and a
        // barcode of another kind.
        auto* base = dynamic_cast<BarcodeBase*>(mPreviewBarcode.get());
        if (!base || !base->ColorFront() || !base->ColorBack()) {
            return false;
        }
        if (scene.BarcodeColorForced() && scene.BarcodeColor() != base->ColorFront()->ColorValue()) {
            return true;
        }
        if (scene.BarcodeBackgroundColorForced() && scene.BarcodeBackgroundColor() != base->ColorBack()->ColorValue()) {
            // A differing background still does not count when the forced one is fully clear and
            // the barcode is itself transparent over white. The mask leaves only the red, green
            // and blue of the back colour, so its top byte plays no part in the test for white.
            const bool clear = Platform::ColorTransparency(scene.BarcodeBackgroundColor()) == 255;
            const bool whiteTransparent =
                base->Transparent() && (base->ColorBack()->ColorValue() & 0xFFFFFF) == 0xFFFFFF;
            return !clear || !whiteTransparent;
        }
        return false;
    } catch (const Platform::RuntimeException&) {
        return false;
    }
}

void ZephralPreview::SceneMenuSelectionChanged()
{
    try {
        if (!mSceneMenu) {
            return;
        }
        // A row without a tag changes nothing. The tag is only compared with the addresses of the
        // scenes in the list and never turned back into a pointer, so a tag whose scene has gone
        // is not followed.
        const QVariant tag = mSceneMenu->RowTagAt(mSceneMenu->SelectedRowIndex());
        if (!tag.isValid()) {
            return;
        }
        for (std::size_t i = 0; i < mScenes.size(); ++i) {
            if (SceneTag(mScenes[i].get()) == tag) {
                SetSceneIndex(std::int64_t(i));
                return;
            }
        }
    } catch (const Platform::RuntimeException&) {
    }
}

// ---- Drawing helpers ------------------------------------------------------

QRectF ZephralPreview::InterpolateRectsToSize(const QRectF& from, const QRectF& to, std::int64_t width,
                                              std::int64_t height)
{
    // The first fraction at which a dimension reaches its size; a dimension in
    // which both rectangles have one extent never reaches it, and with both so
    // the result is the first rectangle.
    std::optional<double> t;
    // Widths of 100 and 300 reach 200 at (200 - 100) / (300 - 100) = 0.5; heights of 50 and 90
    // reach 80 at 0.75. The smaller, 0.5, is kept. The fraction is not held to 0..1: a wanted
    // width of 80 gives -0.1.
    const auto reach = [&t](double size, double from, double to) {
        if (to != from) {
            const double f = (size - from) / (to - from);
            t = t ? std::min(*t, f) : f;
        }
    };
    reach(double(width), from.width(), to.width());
    reach(double(height), from.height(), to.height());
    return Math::InterpolateTo(from, to, t.value_or(0.0));
}

void ZephralPreview::DrawPreviewBuffered(QPainter& painter, const std::shared_ptr<Platform::Picture>& picture,
                                         const std::optional<QRectF>& destination, const std::optional<QRectF>& source)
{
    // A call with all three arguments replaces what is remembered and draws it. A call that lacks
    // one of them repeats the last drawing, or does nothing if there has been none.
    if (picture && destination && source) {
        mPreviewBufferPicture = picture;
        mPreviewBufferDestination = destination;
        mPreviewBufferSource = source;
    } else if (!(mPreviewBufferPicture && mPreviewBufferDestination && mPreviewBufferSource)) {
        return;
    }
    painter.drawImage(*mPreviewBufferDestination, mPreviewBufferPicture->Image(), *mPreviewBufferSource);
}

bool ZephralPreview::Jaggies(const PerspectiveQuadrilateral& quadrilateral)
{
    // Above this area the angle is not looked at, whatever the slant.
    if (quadrilateral.Area() > 300000) {
        return false;
    }
    double d = std::fabs(quadrilateral.BimedianRotationEstimate() * 180 / M_PI);
    // Folds the angle into its distance from the nearest axis, 0 to 45 degrees. Because floor
    // rounds down, negative angles work too: -10 becomes 80 and then 10, which lies within 0.5 to
    // 20 and gives true.
    d = d - 90 * std::floor(d / 90);
    if (d > 45) {
        d = 90 - d;
    }
    return d >= 0.5 && d <= 20;
}

bool ZephralPreview::PreviewTransformUseAntiAliasing(const PerspectiveQuadrilateral& quadrilateral)
{
    // Areas below 100000 are smoothed at any angle, those up to 300000 only at a slight slant. The
    // answer depends on the quadrilateral alone, so a warp that was started doubled is also scaled
    // down when it is fetched with the same quadrilateral.
    return quadrilateral.Area() < 100000 || Jaggies(quadrilateral);
}

std::int64_t ZephralPreview::ScenePictureResolution(const QSizeF& millimeters, double wantedArea, std::int64_t ceiling)
{
    // The picture's size in pixels at 262 dots per inch, which is the resolution used unless the
    // wanted area is larger.
    const double w = std::ceil(millimeters.width() / 25.4 * 262);
    const double h = std::ceil(millimeters.height() / 25.4 * 262);
    const std::int64_t clamped = std::clamp<std::int64_t>(ceiling, 131, 10000);
    if (wantedArea > 0 && wantedArea > w * h) {
        // Area grows with the square of the resolution, hence the root. For 25.4 by 25.4 mm, w and
        // h are 262; a wanted area of 2000000 gives 1414, rounded up to 1420, and a ceiling of
        // 1200 then limits it to 1200.
        const double f = std::sqrt(wantedArea / (w * h));
        double r = std::trunc(std::max(262.0, 262.0 * f));
        r = std::ceil(r / 10) * 10;
        // A size of zero makes the division infinite. That must be caught before the conversion to
        // an integer, which is undefined for infinity; the limit of 1e9 below keeps finite values
        // in range for the same reason.
        if (!std::isfinite(r)) {
            return clamped;
        }
        return std::min<std::int64_t>(clamped, std::int64_t(std::min(r, 1e9)));
    }
    return 262;
}

// ---- The scene picture and its warp ------------------------------------------

bool ZephralPreview::SceneDrawsOwnPicture(const Scene& scene) const
{
    // PreviewForScene recolours the preview's barcode but draws the finishing, so the finishing
    // must hold that very barcode for the colours to show. The cast is tested here because
    // PreviewForScene uses its result unchecked.
    return mPreviewFinishing && mPreviewFinishing->GetBarcode() == mPreviewBarcode &&
           dynamic_cast<BarcodeBase*>(mPreviewBarcode.get()) &&
           (scene.BarcodeColorForced() || scene.BarcodeBackgroundColorForced());
}

std::shared_ptr<Platform::Picture> ZephralPreview::PreviewForScene(const Scene& scene, double wantedArea,
                                                                   std::int64_t ceiling)
{
    if (mNothingToDraw) {
        return nullptr;
    }
    // Without forced colours the scene shares the ordinary preview picture, and the wanted area
    // and ceiling have no effect.
    if (!SceneDrawsOwnPicture(scene)) {
        return PreviewPicture();
    }
    auto* base = dynamic_cast<BarcodeBase*>(mPreviewBarcode.get());
    // The live barcode is recoloured for the length of one drawing, so these four values are kept
    // to put it back afterwards.
    const bool transparent = base->Transparent();
    const std::shared_ptr<ZephralColor> back = base->ColorBack();
    const std::shared_ptr<ZephralColor> front = base->ColorFront();
    const BarcodeBase::ColorModels model = base->ColorModel();
    std::shared_ptr<Platform::Picture> picture;
    try {
        if (scene.BarcodeBackgroundColorForced() && back) {
            // The clone takes the new colour, so the saved object stays unchanged and can be
            // handed back as it was.
            auto replaced = back->Clone();
            replaced->SetColorModel(ZephralColor::ColorModels::RGB);
            replaced->SetColorValue(scene.BarcodeBackgroundColor());
            base->SetColorBack(replaced);
            // A clear forced background makes the barcode transparent, but an opaque one does not
            // take away a transparency the barcode already had.
            base->SetTransparent(transparent || replaced->IsClear());
        }
        if (scene.BarcodeColorForced() && front) {
            auto replaced = front->Clone();
            replaced->SetColorModel(ZephralColor::ColorModels::RGB);
            replaced->SetColorValue(scene.BarcodeColor());
            base->SetColorFront(replaced);
        }
        base->SetColorModel(BarcodeBase::ColorModels::RGB);
        const std::int64_t dpi = ScenePictureResolution(
            QSizeF(mPreviewBarcode->MillimeterWidth(), mPreviewBarcode->MillimeterHeight()), wantedArea, ceiling);
        picture = PictureFunctions::BarcodePicture(mPreviewFinishing, dpi, mSymbolDrawn);
    } catch (const std::exception&) {
        // The failure must not leave this method here: the code below still has to restore the
        // barcode. The caller gets null and draws no new picture.
        picture.reset();
    }
    base->SetTransparent(transparent);
    base->SetColorBack(back);
    base->SetColorFront(front);
    base->SetColorModel(model);
    return picture;
}

std::shared_ptr<Platform::Picture> ZephralPreview::PreviewTransformAxisAlignedRectangle(
    const std::shared_ptr<Platform::Picture>& picture, const PerspectiveQuadrilateral& quadrilateral)
{
    // The same answer decides the doubling here and the shrinking at the end, so the result has
    // the size of the quadrilateral passed in.
    const bool supersample = PreviewTransformUseAntiAliasing(quadrilateral);
    const auto working = supersample ? ScaleUpQuad(quadrilateral) : quadrilateral.Clone();
    std::shared_ptr<Platform::Picture> result;
    try {
        QRectF rect;
        std::int64_t rotation = 0;
        working->AxisAlignedRect(rect, rotation, false);
        // A null picture, an empty rectangle or an angle that is not a multiple of 90 leaves the
        // result null, which ends in the exception below.
        if (picture && rect.width() > 0 && rect.height() > 0 && rotation % 90 == 0) {
            // A quarter turn swaps the sides: a 300 by 200 rectangle turned by 90 needs a picture
            // of 200 by 300. The remainder is compared with 0 and not with 90, so -90 and 270
            // count as well.
            const bool quarter = rotation % 180 != 0;
            result = std::make_shared<Platform::Picture>(std::int64_t(quarter ? rect.height() : rect.width()),
                                                         std::int64_t(quarter ? rect.width() : rect.height()));
            QPainter p(&result->Image());
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // The origin is moved first, so that the turn is made about the rectangle's own
            // corner. QPainter turns clockwise for positive angles, hence the minus sign.
            p.translate(rect.left(), rect.top());
            p.rotate(-double(rotation));
            p.drawImage(QRectF(0, 0, rect.width(), rect.height()), picture->Image());
        }
    } catch (const Platform::RuntimeException&) {
        result.reset();
    }
    if (!result) {
        throw Platform::InvalidArgumentException(
            QStringLiteral("Unable to perform axis-aligned rectangle transformation."));
    }
    return supersample ? ScaleDownPicture(quadrilateral, result) : result;
}

// Called again at each paint until the warp is done. The first call starts the thread and returns
// null, calls during the run return null, and the first call after completion returns the picture.
std::shared_ptr<Platform::Picture> ZephralPreview::PreviewTransformThreaded(
    const std::shared_ptr<Platform::Picture>& picture, const PerspectiveQuadrilateral& quad)
{
    if (mSceneThread) {
        // With a thread present the picture argument is ignored, so DrawScene may pass null while
        // a warp is under way.
        const std::shared_ptr<Platform::Picture> image = mSceneThread->TransformedImage();
        if (!image) {
            return nullptr;
        }
        return PreviewTransformUseAntiAliasing(quad) ? ScaleDownPicture(quad, image) : image;
    }
    mSceneThreadStartUSec = Platform::MicrosecondClock();
    // The last run's time is the forecast for this one: 620000 microseconds shows the progress
    // from the start, 499999 divides down to 499 and does not.
    SetSceneThreadProgressVisible(mSceneThreadRunUSec / 1000 >= 500);
    const auto working = PreviewTransformUseAntiAliasing(quad) ? ScaleUpQuad(quad) : quad.Clone();
    SceneThreadCreate(*working);
    mSceneThread->Transform(picture);
    emit SceneThreadStarted();
    return nullptr;
}

void ZephralPreview::SceneThreadCreate(const PerspectiveQuadrilateral& quadrilateral)
{
    // At most one warp exists. The old one is ended first, and its signals are cut off before the
    // new one is connected.
    SceneThreadDestroy();
    mSceneThread = std::make_unique<PhysicalPreview::PerspectiveTransformationThread>(
        quadrilateral.TopLeft(), quadrilateral.TopRight(), quadrilateral.BottomRight(), quadrilateral.BottomLeft());
    mSceneThread->SetHighQuality(true);
    // With the preview as the context object, the handler runs on the preview's thread, and the
    // connection ends when the preview is destroyed.
    connect(mSceneThread.get(), &PhysicalPreview::PerspectiveTransformationThread::Completed, this,
            [this] { SceneThreadCompletedHandler(); });
}

void ZephralPreview::SceneThreadCompletedHandler()
{
    // Hidden before the test, so that a run that ends without a picture also clears the progress.
    SetSceneThreadProgressVisible(false);
    if (mSceneThread && mSceneThread->TransformedImage()) {
        // Kept for the next start, which decides by it whether to show progress.
        mSceneThreadRunUSec = Platform::MicrosecondClock() - mSceneThreadStartUSec;
        emit SceneThreadCompleted(mSceneThreadRunUSec);
        // The picture is not taken over here: the repaint reaches PreviewTransformThreaded, which
        // fetches it and scales it down if needed.
        Refresh(true);
    }
    emit SceneThreadStopped();
}

void ZephralPreview::SceneThreadDestroy()
{
    // Without a thread nothing is emitted, so SceneThreadStopped is not sent for a warp that never
    // ran.
    if (!mSceneThread) {
        return;
    }
    // The thread object is reset and disconnected while it still exists; only then is it
    // destroyed.
    mSceneThread->Reset();
    mSceneThread->disconnect(this);
    mSceneThread.reset();
    SetSceneThreadProgressVisible(false);
    emit SceneThreadStopped();
}

// ---- Scene drawing --------------------------------------------------------

ScenePhotoDrawing::Background ZephralPreview::SceneBackground()
{
    ScenePhotoDrawing::Background background;
    const auto [first, second] = CheckerboardColors();
    // An empty description is returned unless the checkerboard is opaque, since translucent
    // squares would let what lies beneath show through.
    if (!BackgroundIsCheckerboard() || first.alpha() != 255 || second.alpha() != 255) {
        return background;
    }
    const QPointF origin(mBorderLeft ? 1 : 0, mBorderTop ? 1 : 0);
    background.Covered = QRectF(origin, QSizeF(width() - origin.x(), height() - origin.y()));
    // The key joins what the drawing depends on, so a change of colours, bitmap, window, size or
    // borders gives another key. The borders add up without clashes: left alone is 1, top alone 2,
    // both 3.
    background.Key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                         .arg(first.rgba())
                         .arg(second.rgba())
                         .arg(mCheckerboardBitmap.isNull() ? 0 : mCheckerboardBitmap.cacheKey())
                         .arg(Window() ? 1 : 0)
                         .arg(width())
                         .arg(height())
                         .arg(int(mBorderLeft) + 2 * int(mBorderTop))
                         .toLatin1();
    // The function holds the bare preview pointer, so it must not be called after the preview is
    // gone.
    background.Draw = [this](QPainter& p) { DrawBackground(p); };
    return background;
}

void ZephralPreview::DrawScene(QPainter& painter)
{
    try {
        const std::shared_ptr<Scene> scene = SceneAt(mSceneIndex);
        if (!mViewRect) {
            return;
        }
        const QRectF v = *mViewRect;
        const QRectF frame(0, 0, double(scene->PhotoWidth()), double(scene->PhotoHeight()));

        // The barcode's quadrilateral, at the artwork's true size or in its proportions.
        const auto q = scene->Barcode();
        if (mSizeMillimeters && mSizeMillimeters->width() > 0 && mSizeMillimeters->height() > 0) {
            // Millimetres become metres, the unit the physical sizes are in here.
            const QSizeF physical(mSizeMillimeters->width() / 1000, mSizeMillimeters->height() / 1000);
            if (!std::isfinite(physical.width() * physical.height())) {
                return;
            }
            q->PerspectiveScaleToSize(physical);
        } else {
            const double a = PreviewAspectRatio();
            const double e = q->AspectRatioEstimate();
            // Only one side is shrunk, so the barcode stays within the scene's quadrilateral. An
            // artwork ratio of 2 in a quadrilateral of 1.5 scales the height by 0.75; a ratio of 1
            // in one of 2 scales the width by 0.5.
            if (a >= e) {
                q->PerspectiveScale(1, e / a);
            } else {
                q->PerspectiveScale(a / e, 1);
            }
        }

        // The region shown: the barcode with its margin.
        const QRectF b = q->Bounds();
        QRectF r = b;
        try {
            // A barcode without area would add only a stray point, so the margin alone is used
            // then. A scene that reports no margin falls back to the barcode's bounds.
            r = b.width() * b.height() > 0 ? Union(b, scene->MarginBounds()) : scene->MarginBounds();
        } catch (const Platform::NilObjectException&) {
            r = b;
        }

        // Narrowed towards the barcode until the photograph nears physical scale.
        if (mSceneInterpolationToPreferredScale) {
            // Photo pixels per point needed to show the whole region in the view.
            const double fit = std::max(r.width() / v.width(), r.height() / v.height());
            double p = 0;
            const auto own = scene->Barcode();
            if (own->PhysicalSize.width() > 0 && own->PhysicalSize.height() > 0) {
                // Photo pixels per point at which the barcode appears at its real size. A barcode
                // 1200 photo pixels wide and 0.04 m in width has 30000 pixels per metre; divided
                // by about 5157 that gives roughly 5.8.
                p = std::max(own->BimedianHorizontal().Magnitude() / own->PhysicalSize.width(),
                             own->BimedianVertical().Magnitude() / own->PhysicalSize.height()) /
                    PhysicalScalePixelsPerMetre;
            }
            // Not below 2, the same lower limit the drawing scale has further down.
            p = std::max(2.0, p);
            if (fit > p) {
                const QRectF narrowed =
                    InterpolateRectsToSize(b, r, std::llround(v.width() * p), std::llround(v.height() * p));
                // If the barcode alone is larger than the wanted size, the interpolation runs
                // below 0; joining the barcode's bounds again keeps it from being cut.
                r = Union(narrowed, b);
            }
        }

        // Drawing scale (photo pixels per point) and the photograph's visible part.
        const double s = std::max({2.0, r.width() / v.width(), r.height() / v.height()});
        QRectF visible(0, 0, v.width() * s, v.height() * s);
        visible.moveCenter(r.center());
        // Pushes the visible part back inside the photograph: 300..1100 on a photograph 1000 wide
        // becomes 200..1000. Left and top come second and so win when the part is larger than the
        // photograph; the intersection then trims the excess, and the smaller destination is
        // centred in the view.
        visible.translate(std::min(0.0, frame.right() - visible.right()),
                          std::min(0.0, frame.bottom() - visible.bottom()));
        visible.translate(std::max(0.0, frame.left() - visible.left()), std::max(0.0, frame.top() - visible.top()));
        const QRectF source = visible.intersected(frame);
        QRectF destination(0, 0, source.width() / s, source.height() / s);
        destination.moveCenter(v.center());
        if (!Finite(source) || !Finite(destination)) {
            qCWarning(lcScene).noquote() << "The scene" << scene->Name()
                                         << "is not drawn: its photograph's place could not be worked out.";
            return;
        }

        const std::shared_ptr<Platform::Picture> photo = scene->Photo();
        if (photo) {
            mScenePhotoDrawing.Draw(painter, photo->Image(), destination, source, SceneBackground());
        }

        // The warp quadrilateral, limited in size, with its bounds at the origin.
        auto w = q->Clone();
        PhysicalPreview::LimitQuadrilateralToArea(w.get(), 1000000, 2000000);
        // With its bounds at the origin, the warped picture has no empty strip at the left and
        // top, and these bounds can serve as the source rectangle when it is drawn.
        const QRectF wb = w->Bounds();
        w->Translate(-wb.left(), -wb.top());

        std::shared_ptr<Platform::Picture> warped;
        // While the cache is marked current, a repaint needs neither a new barcode picture nor a
        // warp.
        if (mTransformedPreviewCacheIsCurrent && mTransformedPreviewCache) {
            warped = mTransformedPreviewCache;
        } else {
            // A warp under way was given the picture of the source shown (a new
            // source or scene ends it): the picture is not drawn again for it.
            const bool warping = mSceneThread && !w->IsAxisAlignedRectangle();
            const auto picture = warping ? nullptr : PreviewForScene(*scene, 2 * w->Area(), 1200);
            if (picture || warping) {
                if (w->IsAxisAlignedRectangle()) {
                    warped = PreviewTransformAxisAlignedRectangle(picture, *w);
                    mTransformedPreviewCache = warped;
                    mTransformedPreviewCacheIsCurrent = true;
                } else if ((warped = PreviewTransformThreaded(picture, *w))) {
                    // Only a finished warp marks the cache as current; until then each paint comes
                    // back here to ask for it.
                    mTransformedPreviewCache = warped;
                    mTransformedPreviewCacheIsCurrent = true;
                } else if (mTransformedPreviewCache) {
                    // The previous warp stands in only to get past the null test below. As the
                    // cache is not current, the last drawing is repeated.
                    warped = mTransformedPreviewCache;
                }
            }
        }
        if (!warped) {
            return;
        }
        painter.save();
        // Keeps a barcode that reaches beyond the photograph's visible part from being painted
        // outside it.
        painter.setClipRect(destination);
        if (!mTransformedPreviewCacheIsCurrent) {
            // The old picture belongs to the old quadrilateral, so it is repeated at its old place
            // and not stretched into the new one.
            DrawPreviewBuffered(painter, nullptr, std::nullopt, std::nullopt);
        } else {
            // Maps photo pixels to the view using the full-size bounds, since the warp's own were
            // limited and moved. With the barcode at 500, the source at 200, a scale of 3 and the
            // destination at 10, the left edge is 10 + 300 / 3 = 110.
            const QRectF target(destination.left() + (b.left() - source.left()) / s,
                                destination.top() + (b.top() - source.top()) / s, b.width() / s, b.height() / s);
            DrawPreviewBuffered(painter, warped, target, w->Bounds());
        }
        painter.restore();
    } catch (const Platform::RuntimeException& e) {
        // The drawing ends; what was drawn stays.
        qCWarning(lcScene).noquote() << "The scene drawing ended:" << e.KindName() << e.Message();
    }
}

} // namespace ZephralPreview
