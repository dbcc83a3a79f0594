/*
 * Keeps one source to preview, a layer, a generator or a finished picture, with the scale, error
 * text, sizes and view settings that decide how it is shown. Setting a preview marks the warped
 * cache as out of date and ends the scene thread, stores the new source, draws its flat picture or
 * leaves it pending, and then asks for a redraw and a layout. The const getters fill in the
 * pending picture and the symbol answer on demand, so a getter can start drawing. View mode,
 * styles and the system's dark mode together decide the background, and a change to them passes
 * through the controls and the animation as well. Closing stops the animation and the scene thread
 * before the source is released.
 */
#include "editor/preview/ZephralPreview.h"

#include "editor/preview/ZephralViewModeButton.h"
#include "engine/ArtisticLayer.h"
#include "engine/PictureFunctions.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platform/Picture.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopProgressWheel.h"
#include "platform/forms/DesktopWindow.h"
#include "preview3d/Scene.h"
#include "preview3d/WarpThread.h"

#include <QResizeEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace ZephralPreview {

namespace {

bool HasArea(const std::optional<QSizeF>& size)
{
    return size && size->width() * size->height() > 0;
}

// Stricter than HasArea: sides of -2 and -3 have the product 6 and pass there, but not here.
// PreviewAspectRatio divides by the height and so needs this test.
bool Usable(const std::optional<QSizeF>& size)
{
    return size && size->width() > 0 && size->height() > 0;
}

// Two missing sizes are equal; a missing and a present one differ. The sides are compared exactly,
// since the == of QSizeF is fuzzy and would take a very small change for none.
bool SameSize(const std::optional<QSizeF>& a, const std::optional<QSizeF>& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    return a->width() == b->width() && a->height() == b->height();
}

const QString Times = QStringLiteral(" \u00D7 ");

} // namespace

// Returns whether the value changed, so that SetBorderSide can skip the layout otherwise. The
// field is written before Redraw, so that a paint finds the new value; equal lets a caller choose
// what counts as a change.
template <class Value, class Equal>
bool ZephralPreview::StoreAndRedraw(Value& field, const Value& value, Equal equal)
{
    if (equal(value, field)) {
        return false;
    }
    field = value;
    Redraw();
    return true;
}

// The comma expression runs FunColorsPopulate before the base class is constructed and still
// passes parent on. No member of this object exists yet at that point, so the call cannot rest on
// one.
ZephralPreview::ZephralPreview(QWidget* parent) : DesktopCanvas((FunColorsPopulate(), parent))
{
    // Qt no longer erases the widget before a paint, so the paint code has to cover all of the
    // exposed area itself; pixels it leaves out keep old contents.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The window's Closing signal calls into this object, so it is cut here: QObject would drop the
// connection only after the members of this class are gone. The thread is ended while those
// members still exist.
ZephralPreview::~ZephralPreview()
{
    QObject::disconnect(mWindowClosing);
    mSceneThread.reset();
}

// Keeps the scale within 1 to 2: 0.5 gives 1, 1.5 stays and 3 gives 2. NaN, the one value unequal
// to itself, gives 1.
double ZephralPreview::ClampedScale(double backingScale)
{
    if (!(backingScale == backingScale)) {
        return 1.0;
    }
    return std::min(2.0, std::max(1.0, backingScale));
}

void ZephralPreview::Redraw()
{
    Refresh(false);
}

// ---- SetPreview ----------------------------------------------------------

void ZephralPreview::ResetPreviewCache(bool dropWarped)
{
    // The warped picture is otherwise kept and only marked as out of date. SetSceneIndex asks for
    // it to be dropped, as the scene itself changes there.
    if (dropWarped) {
        mTransformedPreviewCache.reset();
    }
    mTransformedPreviewCacheIsCurrent = false;
    SceneThreadDestroy();
}

// Keeps mScaleFactor positive for the drawing: 0 and -2 both become 1. The error replaces the
// former one even when it is empty, which is how a new preview clears an old message.
void ZephralPreview::StorePreviewScale(double scale, const QString& error)
{
    mScaleFactor = scale > 0 ? scale : 1.0; // NaN compares false as well
    mErrorMessage = error;
}

namespace {

// The flat picture, telling whether the encoder drew its symbol on it. A
// drawing the system keeps from being made (a text whose face's file could
// not be loaded) gives its reason in failure.
template <class Source>
std::shared_ptr<Platform::Picture> FlatPicture(const std::shared_ptr<Source>& source, double scale,
                                               std::optional<bool>& symbolDrawn, QString& failure)
{
    try {
        return PictureFunctions::BarcodePreview(source, scale, symbolDrawn);
    } catch (const Platform::IOException& e) {
        failure = e.Message();
        return nullptr;
    } catch (...) {
        // Other failures leave failure empty, so DrawPreviewOf has no picture and no message to
        // show. If symbolDrawn is still unset then, SymbolDrawn asks the encoder instead.
        return nullptr;
    }
}

// Whether the encoder draws a symbol, for a source whose picture could not
// tell: an empty one gives no surface. Its PostScript drawing is asked, since
// it makes no picture and does not depend on the encoder's resolution; a
// drawing that fails draws nothing either.
bool DrawsSymbol(const std::shared_ptr<ZephralBarcodeGenerator>& generator)
{
    try {
        return generator && generator->Render(RenderSurface::PostScriptText) != nullptr;
    } catch (...) {
        return false;
    }
}

} // namespace

// Makes a pending picture on the first call and returns the kept one afterwards. The layer goes
// before the generator, because TakeLayer stores both and the bare barcode would lack the layer's
// finishing.
std::shared_ptr<Platform::Picture> ZephralPreview::PreviewPicture() const
{
    if (mNothingToDraw) {
        return nullptr;
    }
    if (mPreviewPicturePending) {
        // Cleared before the drawing, so that a drawing that fails is not tried again at each
        // call; the null result is kept like a picture.
        mPreviewPicturePending = false;
        QString failure; // asked for by a scene, which draws in its place, or once the error is gone
        if (mPreviewFinishing) {
            mPreviewPicture = FlatPicture(mPreviewFinishing, mScaleFactor, mSymbolDrawn, failure);
        } else {
            mPreviewPicture =
                mPreviewBarcode ? FlatPicture(mPreviewBarcode, mScaleFactor, mSymbolDrawn, failure) : nullptr;
        }
    }
    return mPreviewPicture;
}

bool ZephralPreview::SymbolDrawn() const
{
    if (mNothingToDraw) {
        return false;
    }
    if (!mSymbolDrawn) {
        PreviewPicture(); // a picture still to be made tells as it is drawn
    }
    // Still unset when there was no pending picture to make, or when its drawing gave no answer.
    // The answer is kept until the next preview is set.
    if (!mSymbolDrawn) {
        mSymbolDrawn = DrawsSymbol(mPreviewBarcode); // the source's encoder
    }
    // Set on each path that reaches this line, so the optional can be read without a test.
    return *mSymbolDrawn;
}

// The common end of the layer and generator overloads. The source must not be null and must
// already be stored in the members, because a pending picture is made later from those and not
// from this argument. The scale and error are stored first, since they decide below whether and
// how the picture is drawn.
template <class Source>
void ZephralPreview::DrawPreviewOf(const std::shared_ptr<Source>& source, double scale, const QString& error)
{
    StorePreviewScale(scale, error);
    // Undoes an earlier SetPreviewOfNothing; with the flag left on, PreviewPicture would return
    // null for the new source.
    mNothingToDraw = false;
    mSizeMillimeters = source->MillimeterSize();
    mSizePixels = source->PixelSize();
    // The drawing of the source's picture tells whether it draws a symbol.
    mSymbolDrawn.reset();
    // An error is shown in place of the symbol, and a scene in forced colours
    // draws the layer itself: the flat picture is not shown and waits until it
    // is asked for (a refused symbol can be far larger than any the encoder
    // takes).
    mPreviewPicturePending =
        !mErrorMessage.isEmpty() || (SceneIsActive() && SceneDrawsOwnPicture(*mScenes[std::size_t(mSceneIndex)]));
    if (!mPreviewPicturePending) {
        // A drawing that failed is told in place of the symbol, as an error is.
        QString failure;
        mPreviewPicture = FlatPicture(source, mScaleFactor, mSymbolDrawn, failure);
        if (mErrorMessage.isEmpty()) mErrorMessage = failure;
    }
    Redraw();
    Relayout();
    // Comes last, so that a listener reads the sizes, scale and error of the new preview.
    emit PreviewSet();
}

// Clears the old picture and source before it throws on a null layer, so that a refused call does
// not leave the former symbol in place. On success the layer's barcode is kept beside it, for the
// symbol test and the aspect ratio.
void ZephralPreview::TakeLayer(const std::shared_ptr<ArtisticLayer>& layer)
{
    ResetPreviewCache(false);
    mPreviewPicture.reset();
    mPreviewPicturePending = false;
    if (!layer) {
        mPreviewBarcode.reset();
        mPreviewFinishing.reset();
        throw Platform::NilObjectException();
    }
    mPreviewBarcode = layer->GetBarcode();
    mPreviewFinishing = layer;
}

void ZephralPreview::SetPreview(const std::shared_ptr<ArtisticLayer>& layer, double scale, const QString& error)
{
    TakeLayer(layer);
    DrawPreviewOf(layer, scale, error);
}

// The layer's sizes are kept, so the aspect ratio can still be worked out, but no picture is made
// and the encoder is not asked. SymbolDrawn answers false at once, and so the dimensions text
// stays empty.
void ZephralPreview::SetPreviewOfNothing(const std::shared_ptr<ArtisticLayer>& layer, double scale)
{
    TakeLayer(layer);
    StorePreviewScale(scale, QString());
    mSizeMillimeters = layer->MillimeterSize();
    mSizePixels = layer->PixelSize();
    mNothingToDraw = true;
    mSymbolDrawn = false;
    Redraw();
    Relayout();
    emit PreviewSet();
}

void ZephralPreview::SetPreview(const std::shared_ptr<ZephralBarcodeGenerator>& generator, double scale,
                                const QString& error)
{
    ResetPreviewCache(false);
    mPreviewPicture.reset();
    mPreviewPicturePending = false;
    // A layer left from an earlier preview has to go, as PreviewPicture would choose it over the
    // generator.
    mPreviewFinishing.reset();
    if (!generator) {
        mPreviewBarcode.reset();
        throw Platform::NilObjectException();
    }
    mPreviewBarcode = generator;
    DrawPreviewOf(generator, scale, error);
}

void ZephralPreview::SetPreview(const std::shared_ptr<Platform::Picture>& picture, double scale, const QString& error)
{
    ResetPreviewCache(false);
    mPreviewPicture = picture;
    mPreviewPicturePending = false;
    mPreviewBarcode.reset();
    mPreviewFinishing.reset();
    if (!picture) {
        throw Platform::NilObjectException();
    }
    StorePreviewScale(scale, error);
    mNothingToDraw = false;
    mSizePixels = QSizeF(picture->Width(), picture->Height());
    // A ready picture has no generator left to ask, and DrawsSymbol would answer false for the
    // null barcode; the picture therefore counts as a symbol.
    mSymbolDrawn = true;
    Redraw();
    Relayout();
}

// ---- Opening and closing -------------------------------------------------

void ZephralPreview::SetDefaults()
{
    mBackgroundColor = BackgroundColors::Auto;
    mCheckerboardStyle = CheckerboardStyles::Auto;
    mUnit = Units::Millimeters;
    mViewMode = ViewModes::Blank;
    if (Platform::DesktopWindow* window = Window()) {
        // A side gets a border where the canvas does not reach the window's edge. On the right and
        // bottom a gap of one pixel still counts as reaching it: with Left 0 and Width 300, a
        // window 301 wide gives no right border and one 302 wide does. Without a window the sides
        // stay as they were.
        mBorderLeft = Left() > 0;
        mBorderRight = Left() + Width() < window->Width() - 1;
        mBorderTop = Top() > 0;
        mBorderBottom = Top() + Height() < window->Height() - 1;
    }
}

void ZephralPreview::RaiseOpening()
{
    // Precedes OpeningEvent, so that values a listener sets while handling Opening are not
    // overwritten by the defaults.
    SetDefaults();
    if (Platform::DesktopWindow* window = Window()) {
        // A direct connection runs ClosingEvent inside the window's own signal, not later from the
        // event queue. The handle is kept for the destructor to disconnect.
        mWindowClosing = connect(
            window, &Platform::DesktopWindow::Closing, this, [this] { ClosingEvent(); }, Qt::DirectConnection);
    }
    OpeningEvent();
}

void ZephralPreview::OpeningEvent()
{
    emit Opening();
}

void ZephralPreview::ClosingEvent()
{
    // A second call does nothing, so Closing is emitted once at most.
    if (mClosed) {
        return;
    }
    mClosed = true;
    FunStop();
    SceneThreadDestroy();
    // Listeners are told after the animation and the thread have stopped but while the layer and
    // barcode are still held, so they can read them a last time.
    emit Closing();
    ViewControlsClose();
    mPreviewFinishing.reset();
    mPreviewBarcode.reset();
}

void ZephralPreview::ScaleFactorChangedEvent()
{
    // Drops the tile so that none made for the former scale is kept.
    mCheckerboardBitmap = QPixmap();
    emit ScaleFactorChanged();
}

// The automatic colours follow the system's dark mode through BackgroundIsDark, so the tile, the
// controls and the canvas need refreshing although no property has changed.
void ZephralPreview::AppearanceChanged()
{
    mCheckerboardBitmap = QPixmap();
    ViewControlsSetAppearance();
    Redraw();
}

// ---- Background properties -----------------------------------------------

bool ZephralPreview::BackgroundIsCheckerboard() const
{
    return mViewMode == ViewModes::Checkerboard || mViewMode == ViewModes::Scene;
}

bool ZephralPreview::BackgroundIsFun() const
{
    return BackgroundIsCheckerboard() &&
           (mCheckerboardStyle == CheckerboardStyles::Fun || mCheckerboardStyle == CheckerboardStyles::FunPlus);
}

bool ZephralPreview::BackgroundIsDark() const
{
    if (BackgroundIsCheckerboard()) {
        switch (mCheckerboardStyle) {
        case CheckerboardStyles::Dark: return true;
        case CheckerboardStyles::Light:
        case CheckerboardStyles::LightMedium: return false;
        // Auto, Fun and FunPlus all end here and follow the system.
        default: return Platform::Appearance::IsDarkMode();
        }
    }
    if (mViewMode == ViewModes::Blank) {
        switch (mBackgroundColor) {
        case BackgroundColors::Dark: return true;
        case BackgroundColors::Light: return false;
        default: return Platform::Appearance::IsDarkMode();
        }
    }
    // The remaining view modes count as light even when the system is dark.
    return false;
}

void ZephralPreview::SetBackgroundColor(BackgroundColors value)
{
    if (value == mBackgroundColor) {
        return;
    }
    mBackgroundColor = value;
    // BackgroundIsDark reads the colour in the Blank view only; in another view the value is just
    // stored for later.
    if (mViewMode == ViewModes::Blank) {
        ViewControlsSetAppearance();
        Redraw();
    }
}

bool ZephralPreview::Border() const
{
    return mBorderLeft && mBorderTop && mBorderRight && mBorderBottom;
}

// There is no early return when Border() already equals value: with three sides on, Border() is
// false, yet SetBorder(false) still has to clear those three.
void ZephralPreview::SetBorder(bool value)
{
    mBorderLeft = mBorderTop = mBorderRight = mBorderBottom = value;
    Redraw();
    Relayout();
}

// side refers to one of the four border members. Setting a side to the value it has causes neither
// a paint nor a layout.
void ZephralPreview::SetBorderSide(bool& side, bool value)
{
    if (StoreAndRedraw(side, value)) {
        Relayout();
    }
}

void ZephralPreview::SetBorderBottom(bool value)
{
    SetBorderSide(mBorderBottom, value);
}
void ZephralPreview::SetBorderLeft(bool value)
{
    SetBorderSide(mBorderLeft, value);
}
void ZephralPreview::SetBorderRight(bool value)
{
    SetBorderSide(mBorderRight, value);
}
void ZephralPreview::SetBorderTop(bool value)
{
    SetBorderSide(mBorderTop, value);
}

// Whether the background is a fun one depends on view mode and style together, so it is read
// before and after the change, and the animation is touched only if the answer differs. In the
// Checkerboard view, going from Fun to FunPlus leaves it running, and going from Fun to Dark stops
// it.
void ZephralPreview::ChangeBackground(const std::function<void()>& change)
{
    const bool wasFun = BackgroundIsFun();
    change();
    if (BackgroundIsFun() != wasFun) {
        BackgroundIsFun() ? FunStart() : FunStop();
    }
}

void ZephralPreview::SetCheckerboardStyle(CheckerboardStyles value)
{
    if (value == mCheckerboardStyle) {
        return;
    }
    ChangeBackground([&] { mCheckerboardStyle = value; });
    if (BackgroundIsCheckerboard()) {
        mCheckerboardBitmap = QPixmap();
        ViewControlsSetAppearance();
        Redraw();
    }
}

// ---- Content properties --------------------------------------------------

void ZephralPreview::SetErrorMessage(const QString& value)
{
    // A message that differs only in letter case counts as the same and is not stored: after "Too
    // long", setting "TOO LONG" keeps the first.
    StoreAndRedraw(mErrorMessage, value,
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; });
}

void ZephralPreview::SetPreviewBarcode(const std::shared_ptr<ZephralBarcodeGenerator>& value)
{
    StoreAndRedraw(mPreviewBarcode, value);
}

void ZephralPreview::SetPreviewFinishing(const std::shared_ptr<ArtisticLayer>& value)
{
    PreviewPicture(); // of the layer it was set for
    StoreAndRedraw(mPreviewFinishing, value);
}

void ZephralPreview::SetPreviewPicture(const std::shared_ptr<Platform::Picture>& value)
{
    // Settles a pending picture and its flag first; otherwise the next PreviewPicture call would
    // make that picture and overwrite the one stored here.
    PreviewPicture();
    StoreAndRedraw(mPreviewPicture, value);
}

void ZephralPreview::SetScaleFactor(double value)
{
    // The negated test catches NaN too. NaN never equals itself, so storing it would make each
    // further call look like a change and redraw.
    if (!(value > 0)) {
        value = 1.0;
    }
    PreviewPicture(); // at the scale it was set for
    StoreAndRedraw(mScaleFactor, value);
}

void ZephralPreview::SetShowControls(bool value)
{
    if (value == mShowControls) {
        return;
    }
    // Done before the flag is stored: should adding or closing the controls throw, mShowControls
    // keeps its former value.
    value ? ViewControlsAdd() : ViewControlsClose();
    mShowControls = value;
    Redraw();
    Relayout();
}

void ZephralPreview::SetShowDimensions(bool value)
{
    StoreAndRedraw(mShowDimensions, value);
}

void ZephralPreview::SetShowScale(bool value)
{
    StoreAndRedraw(mShowScale, value);
}

void ZephralPreview::SetSizeMillimeters(const std::optional<QSizeF>& value)
{
    StoreAndRedraw(mSizeMillimeters, value, SameSize);
}

void ZephralPreview::SetSizePixels(const std::optional<QSizeF>& value)
{
    StoreAndRedraw(mSizePixels, value, SameSize);
}

void ZephralPreview::SetUnit(Units value)
{
    StoreAndRedraw(mUnit, value);
}

void ZephralPreview::SetViewMode(ViewModes value)
{
    if (value == mViewMode) {
        return;
    }
    ChangeBackground([&] {
        // Must come first, as ButtonViewMode reads mViewMode. The change runs inside
        // ChangeBackground because entering or leaving a checkerboard view can start or stop the
        // animation.
        mViewMode = value;
        if (mViewModeButton) {
            mViewModeButton->SetViewMode(ButtonViewMode());
        }
        ViewControlsSetAppearance();
        SceneMenuShowHide();
    });
    Redraw();
    emit ViewChanged();
}

// ---- Scene state ---------------------------------------------------------

void ZephralPreview::SetSceneIndex(std::int64_t value)
{
    // An index outside the scenes becomes -1, for no scene, before it is compared. With three
    // scenes, asking for 500 and then for 600 therefore changes nothing the second time.
    const std::int64_t index = value >= SceneFirstIndex() && value <= SceneLastIndex() ? value : -1;
    if (index == mSceneIndex) {
        return;
    }
    mSceneIndex = index;
    ResetPreviewCache(true);
    // A RuntimeException from the menu is swallowed: the index is already stored, and the redraw
    // below still has to happen.
    try {
        // The menu follows the index; its change report must not select again.
        const QSignalBlocker quiet(mSceneMenu.data());
        if (mSceneMenu && index == -1) {
            mSceneMenu->SetSelectedRowIndex(0);
        } else if (mSceneMenu) {
            // The rows are found by the address of their scene, not by position, so the tag must
            // be built from the same pointer as the row's.
            mSceneMenu->SelectRowWithTag(QVariant::fromValue(quintptr(mScenes[std::size_t(index)].get())));
        }
    } catch (const Platform::RuntimeException&) {
    }
    Redraw();
}

void ZephralPreview::SetSceneInterpolationToPreferredScale(bool value)
{
    if (value == mSceneInterpolationToPreferredScale) {
        return;
    }
    mSceneInterpolationToPreferredScale = value;
    Redraw();
}

bool ZephralPreview::SceneIsActive() const
{
    // DrawPreviewOf relies on this range test before it uses mSceneIndex to index mScenes.
    return mViewMode == ViewModes::Scene && mSceneIndex >= SceneFirstIndex() && mSceneIndex <= SceneLastIndex();
}

bool ZephralPreview::SceneThreadProgressVisible() const
{
    return mSceneThreadProgressWheel && mSceneThreadProgressWheel->Visible();
}

// The wheel is made on the first call that finds a window, even one that hides it, and is reused
// after that. Without a window the request is dropped and not remembered.
void ZephralPreview::SetSceneThreadProgressVisible(bool value)
{
    if (!mSceneThreadProgressWheel) {
        Platform::DesktopWindow* window = Window();
        if (!window) {
            return;
        }
        auto* wheel = new Platform::DesktopProgressWheel(window->ContentArea());
        std::int64_t left = Left() + 6;
        std::int64_t top = Top() + 6;
        // Beside the menu, centred on its height: a menu at left 10 and 100 wide puts the wheel at
        // 116, and a top of 8 with a height of 26 puts it at 8 + 3 = 11.
        if (mSceneMenu) {
            left = mSceneMenu->Left() + mSceneMenu->Width() + 6;
            top = static_cast<std::int64_t>(mSceneMenu->Top() + (mSceneMenu->Height() - 20) * 0.5);
        }
        wheel->SetBounds(left, top, 20, 20);
        wheel->SetLocks(true, true, false, false);
        wheel->setAttribute(Qt::WA_TranslucentBackground);
        window->AddControl(wheel);
        mSceneThreadProgressWheel = wheel;
    }
    mSceneThreadProgressWheel->SetVisible(value);
}

// ---- Display values ------------------------------------------------------

QString ZephralPreview::DimensionsDisplayValue() const
{
    return DimensionsText(true);
}

// With tellNow false, a symbol answer not yet known counts as no symbol, so the test neither draws
// a pending picture nor asks the encoder.
QString ZephralPreview::DimensionsText(bool tellNow) const
{
    // An error is drawn in place of the symbol (and of a scene), or the
    // encoder draws no symbol: there is nothing to measure.
    if (!mErrorMessage.isEmpty() || !(tellNow ? SymbolDrawn() : mSymbolDrawn.value_or(false))) {
        return {};
    }
    QStringList parts;
    switch (mUnit) {
    case Units::Pixels:
        if (HasArea(mSizePixels)) {
            parts << Platform::Format(mSizePixels->width(), QStringLiteral("#")) + Times +
                         Platform::Format(mSizePixels->height(), QStringLiteral("#")) + QStringLiteral(" pixels");
        }
        break;
    case Units::Inches:
        // Inches are worked out from the millimeters, at 25.4 to the inch: 50.8 by 25.4 mm reads
        // as 2 by 1.
        if (HasArea(mSizeMillimeters)) {
            parts << Platform::Format(mSizeMillimeters->width() / 25.4, QStringLiteral("#.000")) + Times +
                         Platform::Format(mSizeMillimeters->height() / 25.4, QStringLiteral("#.000")) +
                         QStringLiteral(" inches");
        }
        break;
    default:
        if (HasArea(mSizeMillimeters)) {
            parts << Platform::Format(mSizeMillimeters->width(), QStringLiteral("#.000")) + Times +
                         Platform::Format(mSizeMillimeters->height(), QStringLiteral("#.000")) + QStringLiteral(" mm");
        }
        break;
    }
    // Added even when no size is known; the note is then the whole text.
    if (SceneIsActive() && !SceneIsToScale()) {
        parts << QStringLiteral("(NOT TO SCALE)");
    }
    return parts.join(QLatin1Char(' '));
}

QString ZephralPreview::ScaleDisplayValue() const
{
    if (!mErrorMessage.isEmpty()) {
        return {};
    }
    if (SceneIsActive()) {
        return SceneHasForcedColors() ? QStringLiteral("COLORS CHANGED FOR SCENE") : QString();
    }
    // Only a reduction is told: 0.755 reads as 75.5%, while 0, 1 and anything larger give no text.
    if (mScale > 0 && mScale < 1) {
        return Platform::Format(mScale * 100, QStringLiteral("#.0")) + QLatin1Char('%');
    }
    return {};
}

// Width divided by height, so 50 by 25 mm gives 2; 0 means that the ratio is not known. Stored
// millimeters go first, then the barcode's own, then pixels. Once a barcode is found its ratio is
// returned even when it is 0, without trying the pixels.
double ZephralPreview::PreviewAspectRatio() const
{
    if (Usable(mSizeMillimeters)) {
        return mSizeMillimeters->width() / mSizeMillimeters->height();
    }
    const auto ratio = [](const std::shared_ptr<ZephralBarcodeGenerator>& generator) {
        const double height = generator->MillimeterHeight();
        return height != 0 ? generator->MillimeterWidth() / height : 0.0;
    };
    if (mPreviewFinishing && mPreviewFinishing->GetBarcode()) {
        return ratio(mPreviewFinishing->GetBarcode());
    }
    if (mPreviewBarcode) {
        return ratio(mPreviewBarcode);
    }
    if (Usable(mSizePixels)) {
        return mSizePixels->width() / mSizePixels->height();
    }
    // Tried last, because it may have to draw a picture that is still pending.
    if (const auto picture = PreviewPicture(); picture && picture->Height() > 0) {
        return double(picture->Width()) / double(picture->Height());
    }
    return 0;
}

QColor ZephralPreview::TextDrawingColor() const
{
    return BackgroundIsDark() ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

ViewModes ZephralPreview::ButtonViewMode() const
{
    // Without scenes the Scene view draws the checkerboard, and the button shows that.
    return mViewMode == ViewModes::Scene && SceneCount() == 0 ? ViewModes::Checkerboard : mViewMode;
}

ZephralViewModeButton* ZephralPreview::ViewModeButton() const
{
    return mViewModeButton;
}

Platform::DesktopPopupMenu* ZephralPreview::SceneMenu() const
{
    return mSceneMenu;
}

// ---- Widget events -------------------------------------------------------

void ZephralPreview::resizeEvent(QResizeEvent* event)
{
    DesktopCanvas::resizeEvent(event);
    Relayout();
}

void ZephralPreview::showEvent(QShowEvent* event)
{
    DesktopCanvas::showEvent(event);
    Relayout();
}

// Controls such as the progress wheel belong to the window's content area and are placed from
// Left() and Top(), so a move without a resize also changes where they should stand.
void ZephralPreview::moveEvent(QMoveEvent* event)
{
    DesktopCanvas::moveEvent(event);
    Relayout();
}

} // namespace ZephralPreview
