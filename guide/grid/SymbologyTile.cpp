/*
 * Shows one symbology as a rounded card with a sample barcode, title, other names and description,
 * and turns pointer events into single and double presses. The text setters store and mark; the
 * next paint or a resize runs AutoLayout, which computes the rectangles, moves the controls and
 * then fills in the shortened texts. The sample is drawn when first needed and shared between
 * tiles through two static stores. A press runs from Event_MouseDown to Event_MouseUp, where a
 * timer waits out the double-click interval before Pressed is emitted.
 */
#include "guide/grid/SymbologyTile.h"

#include "guide/grid/TileSample.h"

#include "catalogue/Symbology.h"
#include "engine/GraphicsExtensions.h"
#include "guide/grid/ContainerOpening.h"
#include "guide/grid/GridShared.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopRectangle.h"
#include "platform/forms/SystemColors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyleHints>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcTile, "tessaly.guide.tile")

using Platform::ColorGroup;

const QString kBox = QStringLiteral("Box");
const QString kPreviewCanvas = QStringLiteral("PreviewCanvas");
const QString kTitleLabel = QStringLiteral("TitleLabel");
const QString kAlternateNamesLabel = QStringLiteral("AlternateNamesLabel");
const QString kDescriptionLabel = QStringLiteral("DescriptionLabel");
const QString kSeparatorLine = QStringLiteral("SeparatorLine");

// Black with a transparency (0 opaque, 255 clear).
QColor Black(int transparency)
{
    return SymbologyTile::SetColorAlpha(QColor(Qt::black), transparency);
}

template <class T>
T* Child(const Platform::DesktopContainer& tile, const QString& name)
{
    return GuideGrid::RequiredChild<T>(tile, name, QStringLiteral("The tile has no control %1."));
}

QRectF BoundsFromControl(const Platform::DesktopControl& control)
{
    return QRectF(double(control.Left()), double(control.Top()), double(control.Width()), double(control.Height()));
}

// Cuts fractions towards zero, so a top of 133.7 becomes 133. A control already at that place is
// left alone, which spares it a move and a resize when a layout is repeated.
void BoundsToControl(const QRectF& r, Platform::DesktopControl& control)
{
    const QRect target(int(std::trunc(r.left())), int(std::trunc(r.top())), int(std::trunc(r.width())),
                       int(std::trunc(r.height())));
    if (control.Widget()->geometry() == target) {
        return;
    }
    control.SetBounds(static_cast<std::int64_t>(std::trunc(r.left())), static_cast<std::int64_t>(std::trunc(r.top())),
                      static_cast<std::int64_t>(std::trunc(r.width())),
                      static_cast<std::int64_t>(std::trunc(r.height())));
}

// Text heights measured before, by font and resolution, wrap width and text:
// every tile lays out the same few texts several times, and every guide opened
// again lays out the same texts once more.
struct MeasureKey {
    // Font key and vertical resolution together, since one font has different heights at different
    // resolutions.
    QString font;
    double width;
    QString text;
    bool operator==(const MeasureKey&) const = default;
};

// Equal keys must give equal hashes, so nothing may be hashed here that the comparison above does
// not look at.
size_t qHash(const MeasureKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.font, k.width, k.text);
}

class Measurer {
public:
    // Holds the picture by reference, so the picture must outlive it. The font key is taken once
    // here; changing the picture's font afterwards would file heights under the wrong font. The
    // separator U+001F keeps the font key and the resolution apart.
    explicit Measurer(Platform::Picture& picture)
        : mPicture(picture),
          mFont(picture.Graphics().Font().key() + QChar(0x1F) + QString::number(picture.VerticalResolution()))
    {
    }
    Platform::Picture& Picture() const { return mPicture; }
    // TextHeightWithPadding of a text wrapped at the width.
    double Text(const QString& text, double width) const
    {
        // Shared by every Measurer, which is why the key carries the font as well as the width and
        // the text.
        static QHash<MeasureKey, double> cache;
        const MeasureKey key{mFont, width, text};
        if (const auto it = cache.constFind(key); it != cache.constEnd()) {
            return *it;
        }
        const double height = SymbologyTile::TextHeightWithPadding(mPicture.Graphics(), text, width);
        // Bounds the memory: once more than 50000 heights are held, the whole cache is emptied and
        // starts again with this one. Dropped heights are just measured anew.
        if (cache.size() > 50000) {
            cache.clear();
        }
        cache.insert(key, height);
        return height;
    }
    // TextHeightWithPadding of one line.
    double Line() const
    {
        // Grows by one entry per font and resolution, so it has no limit like the one in Text.
        static QHash<QString, double> cache;
        if (const auto it = cache.constFind(mFont); it != cache.constEnd()) {
            return *it;
        }
        const double height = SymbologyTile::TextHeightWithPadding(mPicture.Graphics());
        cache.insert(mFont, height);
        return height;
    }

private:
    Platform::Picture& mPicture;
    QString mFont;
};

// A measuring picture per label font and screen resolution, made once: the
// layout measures with it as with a new one.
const Measurer& LabelMeasurer(const Platform::DesktopLabel& label)
{
    // The measurer refers to the picture, so the two are kept and freed together.
    struct Kept {
        std::shared_ptr<Platform::Picture> picture;
        std::shared_ptr<Measurer> measurer;
    };
    static QHash<QString, Kept> kept;
    const QString key = label.DesignedFont().key() + QChar(0x1F) + QString::number(label.logicalDpiY());
    // Makes an empty entry for a new key. If making the picture throws, the measurer stays null
    // and the next call tries again.
    Kept& entry = kept[key];
    if (!entry.measurer) {
        entry.picture = SymbologyTile::PictureForLabelCalculations(label);
        entry.measurer = std::make_shared<Measurer>(*entry.picture);
    }
    // The measurer sits behind a shared pointer, so this reference stays good when later fonts
    // make the hash grow and move its entries.
    return *entry.measurer;
}

// Fitted samples kept by their source (a record or its picture) and area size
// while the source lives: tiles of the same record, in this guide or the next,
// share one pair of bitmaps.
class KeptRepresentations {
public:
    using Set = std::shared_ptr<SymbologyTile::PreviewRepresentations>;

    Set Find(const std::shared_ptr<const void>& source, const QSize& area) const
    {
        // The address finds the entry, but the memory of a freed record can be given to a new one;
        // the comparison with the locked source refuses such a leftover entry.
        const auto it = mKept.constFind(Key{quintptr(source.get()), area.width(), area.height()});
        return it != mKept.constEnd() && it->source.lock() == source ? it->set : nullptr;
    }
    // Sweeps out the entries whose source is gone before adding, so their bitmaps can linger until
    // the next Keep. An entry with the same key is replaced.
    void Keep(const std::shared_ptr<const void>& source, const QSize& area, const Set& set)
    {
        for (auto it = mKept.begin(); it != mKept.end();) {
            // Erasing already gives the following entry, so the iterator is advanced in the other
            // branch alone.
            it = it->source.expired() ? mKept.erase(it) : std::next(it);
        }
        mKept.insert(Key{quintptr(source.get()), area.width(), area.height()}, {source, set});
    }

private:
    struct Key {
        quintptr source;
        int width, height;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.source, k.width, k.height); }
    };
    struct Entry {
        // Weak, so that keeping samples does not keep the record or picture alive.
        std::weak_ptr<const void> source;
        Set set;
    };
    QHash<Key, Entry> mKept;
};

// The samples fitted from the records' pictures, and those drawn from the records at whole pixels.
KeptRepresentations& PictureSamples()
{
    static KeptRepresentations kept;
    return kept;
}
KeptRepresentations& RecordSamples()
{
    // DrawSample looks here by the record, while FitPreview looks in the other store by the
    // picture. A picture given through SetPreview therefore does not replace the sample that other
    // tiles of the record share.
    static KeptRepresentations kept;
    return kept;
}

// The record's sample drawn afresh for the area at k pixels per point, its
// modules whole pixels; none when it cannot be drawn.
std::shared_ptr<Platform::Picture> WholePixelBitmap(const Zephral::Symbology& record, const QSize& area, int k)
{
    // For k = 2 an area of 195 by 80 is asked for as 390 by 160 pixels and marked as 144 per inch;
    // PreviewCanvas_Paint divides that by 72 to get back to points.
    auto bitmap = TileSample::Draw(record, area * k);
    if (bitmap) {
        bitmap->SetHorizontalResolution(72.0 * k);
        bitmap->SetVerticalResolution(72.0 * k);
    }
    return bitmap;
}

// The record's sample for the area at one pixel per point, and at two when
// first needed; none when the first cannot be drawn.
std::shared_ptr<SymbologyTile::PreviewRepresentations> WholePixelSample(
    const std::shared_ptr<Zephral::Symbology>& record, const QSize& area)
{
    auto bitmap = WholePixelBitmap(*record, area, 1);
    if (!bitmap) {
        return nullptr;
    }
    auto set = std::make_shared<SymbologyTile::PreviewRepresentations>();
    // At one pixel per point the bitmap's size in pixels is also its size in points.
    set->width = bitmap->Image().width();
    set->height = bitmap->Image().height();
    set->bitmaps.push_back(std::move(bitmap));
    set->wholePixels = true;
    // The kept samples live only while their record does.
    set->drawSecond = [weak = std::weak_ptr<Zephral::Symbology>(record), area]() {
        // The set that holds this function is itself kept in a store, so a strong reference would
        // keep the record alive for good and its entry would never expire. With the record gone
        // there is no second bitmap, and Best falls back to the first.
        const auto record = weak.lock();
        return record ? WholePixelBitmap(*record, area, 2) : nullptr;
    };
    return set;
}

// The tile fits its texts itself, by whole words, and shows them in the
// labels' own fonts: a label never shrinks its font to make a text fit.
class TileLabel : public Platform::DesktopLabel {
public:
    using DesktopLabel::DesktopLabel;

protected:
    int TextOverflow(const QFont&) const override { return 0; }
};

// ASCII digits and letters; anything else at the end of a shortened text, such as a comma or a
// bracket, is removed by Truncate before the ellipsis.
bool IsWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// The text when it fits the size, else its longest fitting word prefix closed
// with an ellipsis, else the empty text.
QString Truncate(const Measurer& measure, const QString& text, const QSizeF& size)
{
    try {
        const double w = size.width();
        const double h = size.height();
        // The height of the text wrapped at the full width, rounded up, so a text may run over
        // several lines as long as they fit.
        const auto height = [&](const QString& x) { return std::ceil(measure.Text(x, w)); };
        if (height(text) <= h) {
            return text;
        }
        // The whole text is known not to fit, so the search starts one word shorter. "Code 39,
        // Full ASCII" is tried as "Code 39, Full…" and then as "Code 39…", its comma dropped. A
        // single word is not cut and gives the empty text.
        QStringList words = text.split(QLatin1Char(' '));
        words.removeLast();
        while (!words.isEmpty()) {
            QString c = words.join(QLatin1Char(' '));
            while (!c.isEmpty() && !IsWordCharacter(c.back())) {
                c.chop(1);
            }
            if (!c.isEmpty()) {
                c += QChar(0x2026);
                if (height(c) <= h) {
                    return c;
                }
            }
            words.removeLast();
        }
        return QString();
    } catch (const std::exception&) {
        // A failed measurement looks the same to the callers as a text that does not fit.
        return QString();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Construction, texts and cloning

SymbologyTile::SymbologyTile(QWidget* parent) : DesktopContainer(parent)
{
    setObjectName(QStringLiteral("SymbologyTile"));
    // The size that the places in CreateControls are made for: 20 + 195 + 20 across.
    SetBounds(0, 0, 235, 235);
    SetLocks(true, true, false, false);
    SetAllowFocus(false);
    // Qt sends moves without a pressed button just to widgets with tracking on; mouseMoveEvent
    // needs them for the hover state.
    setMouseTracking(true);
    CreateControls();
    mClickTimer = new Platform::Timer(this);
    mClickTimer->SetRunMode(Platform::Timer::RunModes::Off);
    connect(mClickTimer, &Platform::Timer::Action, this, &SymbologyTile::ClickTimerActionHandler);
}

SymbologyTile::~SymbologyTile()
{
    // Stopped and disconnected before it is deleted, so no late Action reaches a tile that is
    // being taken down.
    if (mClickTimer) {
        mClickTimer->SetRunMode(Platform::Timer::RunModes::Off);
        disconnect(mClickTimer, nullptr, this, nullptr);
        delete mClickTimer;
        mClickTimer = nullptr;
    }
}

void SymbologyTile::CreateControls()
{
    // The box is the one control placed with lockBottom on; the heights of the labels come from
    // BoundsCalculate instead.
    auto place = [this](Platform::DesktopControl* control, const QString& name, int left, int top, int width,
                        int height, bool lockBottom) {
        control->SetName(name);
        control->SetBounds(left, top, width, height);
        control->SetLocks(true, true, true, lockBottom);
        // The tile takes the pointer as one button.
        control->Widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
        AddControl(control);
    };

    // Made first, so its fill lies beneath the siblings made after it.
    auto* box = new Platform::DesktopRectangle(this);
    box->SetBorderThickness(1);
    box->SetBorderColor(ColorGroup(QColor(Qt::black)));
    box->SetFillColor(ColorGroup(QColor(Qt::white)));
    box->SetCornerSize(8);
    // One point less than the tile's height, which leaves a strip at the bottom for the shadow
    // that paintEvent draws.
    place(box, kBox, 0, 0, 235, 234, true);
    connect(box, &Platform::DesktopContainer::Opening, this, &SymbologyTile::Box_Opening);

    auto* preview = new Platform::DesktopCanvas(this);
    preview->SetAllowFocus(false);
    // The handler holds a bare pointer to the tile; the canvas is the tile's child and does not
    // outlive it.
    preview->PaintHandler = [this](Platform::Graphics& g, const QRect&) { PreviewCanvas_Paint(g); };
    place(preview, kPreviewCanvas, 20, 20, 195, 80, false);

    auto label = [&](const QString& name, int top, int height, double size, bool bold, int transparency) {
        auto* l = new TileLabel(this);
        l->SetFontName(QStringLiteral("System"));
        l->SetFontSize(size);
        l->SetBold(bold);
        l->SetMultiline(true);
        l->SetSelectable(false);
        // A first colour, replaced in AppearanceChanged. A transparency of 39 gives an alpha of
        // 216.
        l->SetTextColor(ColorGroup(Black(transparency)));
        place(l, name, 20, top, 195, height, false);
    };
    // These tops are what BoundsCalculate yields for heights of 21 and 20: the names at 112 + 21 =
    // 133, the line at 133 + 20 + 6 = 159, the description at 159 + 1 + 6 = 166.
    label(kTitleLabel, 112, 21, 16, true, 39);
    label(kAlternateNamesLabel, 133, 20, 0, false, 128);
    label(kDescriptionLabel, 166, 48, 0, false, 39);

    auto* separator = new Platform::DesktopCanvas(this);
    separator->SetAllowFocus(false);
    separator->PaintHandler = [this](Platform::Graphics& g, const QRect&) { SeparatorLine_Paint(g); };
    place(separator, kSeparatorLine, 20, 159, 195, 1, false);
}

SymbologyTile* SymbologyTile::FromSymbology(const std::shared_ptr<Zephral::Symbology>& symbology,
                                            std::int64_t popularity)
{
    // Frees a half-made tile when a later step throws; release() at the end hands the tile, still
    // without a parent, to the caller.
    std::unique_ptr<SymbologyTile> tile;
    try {
        // Thrown to be caught below: a null symbology ends like the other failures, as a logged
        // warning and a null result.
        if (!symbology) {
            throw Platform::NilObjectException(QStringLiteral("No symbology for the tile."));
        }
        tile = std::make_unique<SymbologyTile>();
        tile->mSymbology = symbology;
        Platform::DesktopCanvas* area = tile->PreviewCanvas();
        // The canvas still has its design size of 195 by 80 here, so tiles made this way ask the
        // stores for the same area and can share bitmaps.
        tile->mSampleArea = QSize(int(area->Width()), int(area->Height()));
        // Nothing is drawn yet: DrawSample runs when the sample area first paints or when
        // Representations asks.
        tile->mSamplePending = true;
        tile->mPreviewPending = true;
        tile->SetTitle(symbology->DisplayName());
        tile->SetAlternateNames(symbology->AlternateNames().join(QStringLiteral(", ")));
        tile->SetDescription(symbology->ShortDescription());
        tile->SetPopularity(popularity);
        tile->mSymbology = symbology;
        return tile.release();
    } catch (const std::exception& e) {
        qCWarning(lcTile).noquote() << "No tile for" << (symbology ? symbology->Name() : QStringLiteral("(none)"))
                                    << "-" << e.what();
        return nullptr;
    }
}

void SymbologyTile::SetText(QString& stored, const QString& text)
{
    // Texts that differ in case alone count as equal, so "qr code" does not replace "QR Code".
    if (stored.compare(text, Qt::CaseInsensitive) == 0) {
        return;
    }
    stored = text;
    // Changes made before the next paint share one layout: the three texts set by FromSymbology
    // raise the flag once, and paintEvent clears it.
    if (!mAutoLayoutBeforePainting) {
        mAutoLayoutBeforePainting = true;
        update();
    }
}

void SymbologyTile::SetTitle(const QString& text)
{
    SetText(mTitle, text);
}
void SymbologyTile::SetAlternateNames(const QString& text)
{
    SetText(mAlternateNames, text);
}
void SymbologyTile::SetDescription(const QString& text)
{
    SetText(mDescription, text);
}

std::optional<QDateTime> SymbologyTile::LastAccess() const
{
    if (!mSymbology) {
        throw Platform::NilObjectException(QStringLiteral("The tile has no symbology."));
    }
    return mSymbology->LastAccess();
}

void SymbologyTile::PropertiesToControls()
{
    // Sets a text just when it changed, so a repeated layout leaves the labels alone.
    const auto setText = [](Platform::DesktopLabel* label, const QString& text) {
        if (label->Text() != text) {
            label->SetText(text);
        }
    };
    setText(TitleLabel(), mTitle);
    Platform::DesktopLabel* alternates = AlternateNamesLabel();
    setText(alternates, AlternateNamesTruncated());
    // BoundsCalculate gives empty names a height of 0, so the label's height is read here, after
    // BoundsToControls has set it.
    const bool shown = !alternates->Text().isEmpty() && alternates->Height() > 0;
    if (alternates->Visible() != shown) {
        alternates->SetVisible(shown);
    }
    setText(DescriptionLabel(), DescriptionTruncated());
}

void SymbologyTile::Box_Opening()
{
    Box()->SetBounds(0, 0, Width(), Height() - 1);
}

void SymbologyTile::RaiseOpening()
{
    // Box_Opening sizes the box to the tile and UpdateScale then rounds that size, so the children
    // have to open first.
    GuideGrid::OpenChildControls(this);
    AutoLayout(false);
    UpdateScale();
    AppearanceChanged();
    // A clone may carry over a hover or pressed state; this takes it back to the thin border.
    SetMouseState(MouseStates::Normal);
    emit Opening();
}

// The copy has no parent and belongs to the caller. Pictures, bitmaps and the record are shared,
// not copied; handlers, signal connections, a waiting press and the scale override stay behind. A
// sample still pending is drawn by the copy itself.
SymbologyTile* SymbologyTile::Clone() const
{
    auto* clone = new SymbologyTile;
    clone->mAutoLayoutBeforePainting = mAutoLayoutBeforePainting;
    clone->mHeightRequiredCache = mHeightRequiredCache;
    clone->mMouseState = mMouseState;
    clone->mPopularity = mPopularity;
    clone->mTitle = mTitle;
    clone->mAlternateNames = mAlternateNames;
    clone->mAlternateNamesTruncated = mAlternateNamesTruncated;
    clone->mDescription = mDescription;
    clone->mDescriptionTruncated = mDescriptionTruncated;
    clone->mAlternateNamesLeftOut = mAlternateNamesLeftOut;
    clone->mDescriptionLeftOut = mDescriptionLeftOut;
    clone->mBoundsTitle = mBoundsTitle;
    clone->mBoundsAlternateNames = mBoundsAlternateNames;
    clone->mBoundsSeparator = mBoundsSeparator;
    clone->mBoundsDescription = mBoundsDescription;
    clone->mPreview = mPreview;
    clone->mRepresentations = mRepresentations;
    clone->mSamplePending = mSamplePending;
    clone->mPreviewPending = mPreviewPending;
    clone->mSampleArea = mSampleArea;
    clone->mSymbology = mSymbology;
    return clone;
}

// ---------------------------------------------------------------------------
// Children

Platform::DesktopRectangle* SymbologyTile::Box() const
{
    return Child<Platform::DesktopRectangle>(*this, kBox);
}
Platform::DesktopCanvas* SymbologyTile::PreviewCanvas() const
{
    return Child<Platform::DesktopCanvas>(*this, kPreviewCanvas);
}
Platform::DesktopLabel* SymbologyTile::TitleLabel() const
{
    return Child<Platform::DesktopLabel>(*this, kTitleLabel);
}
Platform::DesktopLabel* SymbologyTile::AlternateNamesLabel() const
{
    return Child<Platform::DesktopLabel>(*this, kAlternateNamesLabel);
}
Platform::DesktopLabel* SymbologyTile::DescriptionLabel() const
{
    return Child<Platform::DesktopLabel>(*this, kDescriptionLabel);
}
Platform::DesktopCanvas* SymbologyTile::SeparatorLine() const
{
    return Child<Platform::DesktopCanvas>(*this, kSeparatorLine);
}

// ---------------------------------------------------------------------------
// Layout and text fitting

std::unique_ptr<Platform::Picture> SymbologyTile::PictureForLabelCalculations(const Platform::DesktopLabel& label)
{
    // One pixel is enough, as the picture serves for measuring and nothing is drawn on it.
    auto picture = std::make_unique<Platform::Picture>(1, 1);
    // Points as the label's screen turns them into pixels.
    const double dpi = label.logicalDpiY() > 0 ? label.logicalDpiY() : 72;
    // Makes points come out as on the label's screen: 12 points are 16 pixels at 96 per inch and
    // 12 at 72.
    picture->SetHorizontalResolution(dpi);
    picture->SetVerticalResolution(dpi);
    // The label's font as designed: the layout measures the text at its own
    // size, not at one a text that overflowed a stale box was shrunk to.
    const QFont font = label.DesignedFont();
    Platform::Graphics& g = picture->Graphics();
    g.SetFontName(font.family());
    // Qt reports -1 as the point size of a font that was set in pixels.
    if (font.pointSizeF() > 0) {
        g.SetFontUnit(Platform::Graphics::FontUnits::Point);
        g.SetFontSize(font.pointSizeF());
    } else {
        g.SetFontUnit(Platform::Graphics::FontUnits::Pixel);
        g.SetFontSize(font.pixelSize());
    }
    g.SetBold(font.bold());
    g.SetItalic(font.italic());
    g.SetUnderline(font.underline());
    return picture;
}

double SymbologyTile::TextHeightWithPadding(Platform::Graphics& g)
{
    return GraphicsExtensions::TextHeightWorkaround(g) + DoublePadding;
}

double SymbologyTile::TextHeightWithPadding(Platform::Graphics& g, const QString& text, double wrapWidth)
{
    return GraphicsExtensions::TextHeightWorkaround(g, text, wrapWidth) + DoublePadding;
}

QString SymbologyTile::TruncateTextForSize(Platform::Picture& picture, const QString& text, const QSizeF& size) const
{
    // Truncate handles its own failures; this try covers making the Measurer, which reads the
    // picture's font.
    try {
        return Truncate(Measurer(picture), text, size);
    } catch (const std::exception&) {
        return QString();
    }
}

// Lefts and widths come from the controls as the tile's present size placed them; BoundsCalculate
// then works out new heights and, below the title, new tops.
void SymbologyTile::BoundsFromControls()
{
    mBoundsTitle = BoundsFromControl(*TitleLabel());
    mBoundsAlternateNames = BoundsFromControl(*AlternateNamesLabel());
    mBoundsSeparator = BoundsFromControl(*SeparatorLine());
    mBoundsDescription = BoundsFromControl(*DescriptionLabel());
}

void SymbologyTile::BoundsToControls()
{
    // The four rectangles must be set by now; AutoLayout checks that before it calls this.
    BoundsToControl(*mBoundsTitle, *TitleLabel());
    BoundsToControl(*mBoundsAlternateNames, *AlternateNamesLabel());
    BoundsToControl(*mBoundsSeparator, *SeparatorLine());
    BoundsToControl(*mBoundsDescription, *DescriptionLabel());
}

// Stacks title, names, line and description from the top down, each placed from the bottom of the
// one before, so the order of the steps matters. With wholeDescription the description is measured
// uncut and may reach past the tile; otherwise it is cut to the room left.
void SymbologyTile::BoundsCalculate(bool wholeDescription)
{
    try {
        BoundsFromControls();
        {
            const Measurer& m = LabelMeasurer(*TitleLabel());
            QRectF& t = *mBoundsTitle;
            // A long title wraps and grows; it is not shortened, so its extra lines are taken from
            // the description's room.
            t.setHeight(std::max(20.0, std::ceil(m.Text(mTitle, t.width()))));
        }
        {
            const Measurer& m = LabelMeasurer(*AlternateNamesLabel());
            QRectF& a = *mBoundsAlternateNames;
            a.moveTop(mBoundsTitle->bottom());
            // The names get a single line; what does not fit on it is cut by whole words.
            a.setHeight(std::max(20.0, std::ceil(m.Line())));
            if (!mAlternateNames.isEmpty()) {
                mAlternateNamesTruncated = Truncate(m, mAlternateNames, a.size());
                // Not even a word fits: left out rather than cut.
                mAlternateNamesLeftOut = mAlternateNamesTruncated.isEmpty();
            } else {
                mAlternateNamesLeftOut = false;
                // Closes the gap: the line then sits 6 below the title instead of 6 below an empty
                // row.
                a.setHeight(0);
            }
        }
        mBoundsSeparator->moveTop(mBoundsAlternateNames->bottom() + 6);
        {
            const Measurer& m = LabelMeasurer(*DescriptionLabel());
            QRectF& d = *mBoundsDescription;
            d.moveTop(mBoundsSeparator->bottom() + 6);
            QString t = mDescription;
            if (!wholeDescription) {
                // 21 points stay free at the bottom. In a tile 235 high with the description at
                // 166 the room is 214 - 166 = 48; a title that pushes the description past 214
                // leaves 0 rather than a negative height.
                const double room = std::max(0.0, double(Height() - 21) - d.top());
                t = Truncate(m, mDescription, QSizeF(d.width(), room));
            }
            d.setHeight(std::max(20.0, std::ceil(m.Text(t, d.width()))));
            mDescriptionTruncated = t;
            // Not even a word fits under a long title: left out rather than cut.
            mDescriptionLeftOut = t.isEmpty() && !mDescription.isEmpty();
        }
    } catch (const std::exception&) {
        // The rectangles keep what the steps before gave them.
    }
}

void SymbologyTile::AutoLayout(bool wholeDescription)
{
    try {
        // A height remembered earlier may belong to another width or text.
        mHeightRequiredCache = 0;
        BoundsCalculate(wholeDescription);
        // BoundsCalculate swallows its errors, so a rectangle can still be unset here.
        if (!mBoundsTitle || !mBoundsAlternateNames || !mBoundsSeparator || !mBoundsDescription) {
            return;
        }
        // Comes before the texts, since PropertiesToControls shows or hides the names by their
        // label's height.
        BoundsToControls();
        PropertiesToControls();
    } catch (const std::exception&) {
    }
}

// The flag tells two empty results apart: names that did not fit stay out, while names not yet
// laid out come back in full.
QString SymbologyTile::AlternateNamesTruncated() const
{
    if (mAlternateNamesLeftOut) {
        return QString();
    }
    return mAlternateNamesTruncated.isEmpty() ? mAlternateNames : mAlternateNamesTruncated;
}

QString SymbologyTile::DescriptionTruncated() const
{
    if (mDescriptionLeftOut) {
        return QString();
    }
    return mDescriptionTruncated.isEmpty() ? mDescription : mDescriptionTruncated;
}

// The tile height that would show the whole description, worked out without moving a control. The
// answer is remembered until AutoLayout clears it; 0 stands for not known, so after a failure the
// next call tries again.
std::int64_t SymbologyTile::HeightRequired()
{
    if (mHeightRequiredCache >= 1) {
        return mHeightRequiredCache;
    }
    try {
        BoundsCalculate(true);
        if (!mBoundsDescription) {
            return 0;
        }
        const double bottom = mBoundsDescription->bottom();
        // The pass above left the uncut description in the members; this one brings back the
        // rectangles and the shortened text for the present height.
        BoundsCalculate(false);
        // 21 is the same bottom margin that BoundsCalculate keeps free: a description from 166 to
        // 256 needs a tile of 277.
        mHeightRequiredCache = static_cast<std::int64_t>(std::trunc(bottom + 21));
        return mHeightRequiredCache;
    } catch (const std::exception&) {
        return 0;
    }
}

double SymbologyTile::ScaleFactor() const
{
    return mScaleOverride ? *mScaleOverride : devicePixelRatioF();
}

void SymbologyTile::SetScaleFactorOverride(std::optional<double> scale)
{
    mScaleOverride = scale;
    Event_ScaleFactorChanged();
}

void SymbologyTile::UpdateScale()
{
    const double s = ScaleFactor();
    // Remembered so that event() can tell a real change of density from a move between like
    // screens.
    mShownScale = s;
    Platform::DesktopRectangle* box = Box();
    // Rounds down twice, to whole device pixels and to whole points: at a scale of 1.5 a width of
    // 235 is 352.5 pixels, cut to 352, which is 234.67 points and becomes 234.
    box->SetWidth(static_cast<std::int64_t>(std::floor(std::floor(s * double(Width())) / s)));
    box->SetHeight(static_cast<std::int64_t>(std::floor(std::floor(s * double(Height() - 1)) / s)));
    box->SetCornerSize(8 * s);
}

void SymbologyTile::Event_ScaleFactorChanged()
{
    UpdateScale();
    emit ScaleFactorChanged();
}

void SymbologyTile::setVisible(bool visible)
{
    // Qt shows a widget without a parent as a window of its own, so a tile fresh from
    // FromSymbology or Clone ignores being shown until it has a parent.
    if (!parentWidget()) {
        return;
    }
    DesktopContainer::setVisible(visible);
}

bool SymbologyTile::event(QEvent* event)
{
    const bool handled = DesktopContainer::event(event);
    // A move to a screen of another pixel density.
    if (event->type() == QEvent::ScreenChangeInternal && !mScaleOverride && IsOpen() &&
        devicePixelRatioF() != mShownScale) {
        Event_ScaleFactorChanged();
    }
    return handled;
}

void SymbologyTile::resizeEvent(QResizeEvent* event)
{
    DesktopContainer::resizeEvent(event);
    // Laid out at once rather than at the next paint, so listeners to Resized find the new
    // rectangles.
    AutoLayout(false);
    emit Resized();
}

// ---------------------------------------------------------------------------
// Preview and painting

std::shared_ptr<Platform::Picture> SymbologyTile::PreviewRepresentations::Best(double scale)
{
    // The second bitmap is drawn when a scale of 1.5 or more is first asked for. At 1.25 the first
    // one serves, and it also serves at 2 when the second could not be drawn.
    if (scale >= 1.5) {
        Complete();
    }
    if (bitmaps.empty()) {
        return nullptr;
    }
    return scale >= 1.5 && bitmaps.size() > 1 ? bitmaps[1] : bitmaps[0];
}

std::shared_ptr<Platform::Picture> SymbologyTile::Preview() const
{
    if (mPreviewPending) {
        // Cleared before asking, so a record that gives no picture is asked once and not at each
        // paint.
        mPreviewPending = false;
        mPreview = mSymbology ? mSymbology->Preview() : nullptr;
    }
    return mPreview;
}

void SymbologyTile::PreviewRepresentations::Complete()
{
    if (!drawSecond) {
        return;
    }
    // Taken out of the set before it runs, so it runs once even if it gives nothing or throws. A
    // moved-from function has no promised state, hence the explicit null.
    const auto draw = std::move(drawSecond);
    drawSecond = nullptr;
    if (auto bitmap = draw()) {
        bitmaps.push_back(std::move(bitmap));
    }
}

std::shared_ptr<SymbologyTile::PreviewRepresentations> SymbologyTile::Representations() const
{
    // Reading can be the first need for the sample, so this const getter draws it. Completing the
    // set below also serves the other tiles that share it.
    const_cast<SymbologyTile*>(this)->DrawSample();
    if (mRepresentations) {
        mRepresentations->Complete();
    }
    return mRepresentations;
}

// Tries the sources in order of cost: bitmaps that another tile has kept, then a fresh drawing at
// whole pixels, and last the record's own picture scaled to the area.
void SymbologyTile::DrawSample()
{
    if (!mSamplePending) {
        return;
    }
    // Cleared first, so a sample that cannot be drawn is tried, and warned about, once.
    mSamplePending = false;
    // Leaves the bitmaps unset; PreviewCanvas_Paint then shows the record's own picture if there
    // is one.
    if (!mSymbology || mSymbology->PreviewSettings().isEmpty()) {
        return;
    }
    // Drawn before the area first paints, so nothing shown needs painting again.
    if (auto kept = RecordSamples().Find(mSymbology, mSampleArea)) {
        mRepresentations = std::move(kept);
        return;
    }
    // At whole pixels per module for the area; the record's own picture is
    // drawn (and fitted) only when that cannot be done.
    if (auto set = WholePixelSample(mSymbology, mSampleArea)) {
        RecordSamples().Keep(mSymbology, mSampleArea, set);
        mRepresentations = std::move(set);
        return;
    }
    // Also loads mPreview, which FitPreview reads directly.
    if (!Preview()) {
        qCWarning(lcTile).noquote() << "No sample for" << mSymbology->Name() << "- The sample barcode cannot be drawn.";
        return;
    }
    FitPreview(mSampleArea);
}

void SymbologyTile::SetPreview(const std::shared_ptr<Platform::Picture>& picture)
{
    // A picture set from outside wins: with both flags cleared, the record's own sample is not
    // fetched over it at the next paint.
    mSamplePending = false;
    mPreviewPending = false;
    if (picture == mPreview) {
        return;
    }
    mPreview = picture;
    ComputePreviewRepresentations();
    update();
}

void SymbologyTile::ComputePreviewRepresentations()
{
    try {
        Platform::DesktopCanvas* area = PreviewCanvas();
        FitPreview(QSize(int(area->Width()), int(area->Height())));
    } catch (const std::exception&) {
        // The bitmaps of the preview before stay.
    }
}

void SymbologyTile::FitPreview(const QSize& area)
{
    try {
        if (!mPreview) {
            return;
        }
        const double wc = double(area.width());
        const double hc = double(area.height());
        const double wp = mPreview->Width();
        const double hp = mPreview->Height();
        // The smaller ratio keeps the proportions: a picture of 400 by 200 in an area of 195 by 80
        // gets min(0.4875, 0.4) = 0.4 and becomes 160 by 80. Small pictures are enlarged the same
        // way.
        const double s = std::min(wc / wp, hc / hp);
        const int w = std::max(1, int(std::lround(wp * s)));
        const int h = std::max(1, int(std::lround(hp * s)));
        if (auto kept = PictureSamples().Find(mPreview, area)) {
            mRepresentations = std::move(kept);
            return;
        }
        // Drawing the record afresh is preferred to scaling the picture; when it succeeds, the
        // loop below has nothing to do.
        auto set = mSymbology ? WholePixelSample(mSymbology, area) : nullptr;
        if (!set) {
            set = std::make_shared<PreviewRepresentations>();
        }
        set->width = w;
        set->height = h;
        // For the example above this makes 160 by 80 and 320 by 160 pixels, both 160 by 80 points
        // by their resolutions.
        for (int k = 1; k <= 2 && !set->wholePixels; ++k) {
            auto bitmap = std::make_shared<Platform::Picture>(k * w, k * h);
            bitmap->SetHorizontalResolution(72.0 * k);
            bitmap->SetVerticalResolution(72.0 * k);
            QPainter painter(&bitmap->Image());
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(0, 0, k * w, k * h), mPreview->Image(), QRectF(0, 0, wp, hp));
            // Hands on the pointer alone; the image stays where it is while the painter, which
            // ends with this round of the loop, still refers to it.
            set->bitmaps.push_back(std::move(bitmap));
        }
        PictureSamples().Keep(mPreview, area, set);
        mRepresentations = std::move(set);
    } catch (const std::exception&) {
        // The bitmaps of the preview before stay.
    }
}

void SymbologyTile::PreviewCanvas_Paint(Platform::Graphics& g)
{
    try {
        // The first paint draws the sample; later paints find the pending flag cleared.
        DrawSample();
        if (!mRepresentations && !Preview()) {
            return;
        }
        const double gw = g.Width();
        const double gh = g.Height();
        std::shared_ptr<Platform::Picture> p =
            mRepresentations ? mRepresentations->Best(PreviewCanvas()->devicePixelRatioF()) : nullptr;
        if (!p) {
            p = Preview();
        }
        if (!p) {
            return;
        }
        const double pw = p->Width();
        const double ph = p->Height();
        if (mRepresentations && mRepresentations->wholePixels && p != mPreview) {
            // At its own size, on whole pixels: one bitmap pixel to one device pixel.
            const double ratio = p->HorizontalResolution() / 72.0;
            const double width = pw / ratio;
            const double height = ph / ratio;
            // Moves the corner to a whole device pixel, without which the edges of the modules
            // would blur. At a ratio of 2, an area 195 wide and a bitmap of 150.5 points give
            // 22.25, which becomes 22.
            const double left = std::floor((gw - width) * 0.5 * ratio) / ratio;
            const double top = std::floor((gh - height) * 0.5 * ratio) / ratio;
            g.DrawPicture(*p, left, top, width, height, 0, 0, pw, ph);
            return;
        }
        // Scales to the area and centres: a bitmap of 320 by 160 in 195 by 80 gets 0.5, so it is
        // shown as 160 by 80 with its left at 18.
        const double s = std::min(gw / pw, gh / ph);
        const double width = std::max(1.0, pw * s);
        const double height = std::max(1.0, ph * s);
        const double left = std::round((gw - width) * 0.5);
        const double top = std::round((gh - height) * 0.5);
        g.DrawPicture(*p, left, top, width, height, 0, 0, pw, ph);
    } catch (const std::exception&) {
    }
}

void SymbologyTile::SeparatorLine_Paint(Platform::Graphics& g)
{
    // There is no line to draw until AppearanceChanged has given it a colour.
    if (!mSeparatorDrawingColor) {
        return;
    }
    g.SetDrawingColor(Platform::FromQColor(mSeparatorDrawingColor->Value()));
    g.FillRectangle(0, 0, g.Width(), 1);
}

void SymbologyTile::SetSeparatorDrawingColor(const std::optional<Platform::ColorGroup>& color)
{
    mSeparatorDrawingColor = color;
    SeparatorLine()->Refresh(false);
}

void SymbologyTile::paintEvent(QPaintEvent*)
{
    if (mAutoLayoutBeforePainting) {
        // Runs the layout that SetText put off; lowering the flag lets the next text change ask
        // for another.
        mAutoLayoutBeforePainting = false;
        AutoLayout(false);
    }
    // The shadow goes with the thin border; a hovered or pressed tile shows the thick border
    // without it.
    if (mMouseState == MouseStates::Normal || mMouseState == MouseStates::PressedOutside) {
        Platform::DesktopRectangle* box = Box();
        const double c = box->CornerSize();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SetColorAlpha(shadowColor().Value(), 187));
        // With a box 234 high and corners of 8 the shadow runs from 219 to 235. The box is painted
        // over it, so one point of it shows below.
        const QRectF shadow(box->Left(), box->Top() + box->Height() - 2 * c + 1, box->Width(), 2 * c);
        painter.drawRoundedRect(shadow, c / 2, c / 2);
    }
}

void SymbologyTile::AppearanceChanged()
{
    try {
        Platform::DesktopRectangle* box = Box();
        box->SetBorderColor(separatorColor());
        box->SetFillColor(controlBackgroundColor());
        TitleLabel()->SetTextColor(labelColor());
        AlternateNamesLabel()->SetTextColor(secondaryLabelColor());
        SetSeparatorDrawingColor(separatorColor());
        DescriptionLabel()->SetTextColor(labelColor());
    } catch (const std::exception&) {
    }
}

// ---------------------------------------------------------------------------
// Colours

namespace {

namespace SystemColors = Platform::SystemColors;

ColorGroup Fixed(const QColor& color)
{
    return ColorGroup(color);
}

QColor HighlightColor()
{
    // Read from the palette at each call, so a changed theme shows the next time the colours are
    // fetched.
    return QGuiApplication::palette().color(QPalette::Highlight);
}

} // namespace

ColorGroup SymbologyTile::controlAccentColor()
{
    return SystemColors::NamedOr(QStringLiteral("controlAccentColor"), [] { return Fixed(HighlightColor()); });
}
ColorGroup SymbologyTile::controlBackgroundColor()
{
    return SystemColors::NamedOr(QStringLiteral("controlBackgroundColor"),
                                 [] { return Fixed(SystemColors::FillColor().Value()); });
}
ColorGroup SymbologyTile::labelColor()
{
    return SystemColors::NamedOr(QStringLiteral("labelColor"), [] { return Fixed(SystemColors::TextColor()); });
}
ColorGroup SymbologyTile::secondaryLabelColor()
{
    return SystemColors::NamedOr(QStringLiteral("secondaryLabelColor"),
                                 [] { return SystemColors::DisabledTextColor(); });
}
ColorGroup SymbologyTile::separatorColor()
{
    return SystemColors::NamedOr(QStringLiteral("separatorColor"), [] { return Fixed(SystemColors::FrameColor()); });
}
ColorGroup SymbologyTile::shadowColor()
{
    return SystemColors::NamedOr(QStringLiteral("shadowColor"), [] { return Fixed(QColor(Qt::black)); });
}

// Light mode darkens and dark mode pales: pure blue (0, 0, 255) becomes (0, 0, 204) or (51, 51,
// 255). The result is opaque whatever the alpha of the highlight.
QColor SymbologyTile::PressedFrom(const QColor& highlight, bool dark)
{
    float h = 0, s = 0, v = 0, a = 0;
    highlight.toHsv().getHsvF(&h, &s, &v, &a);
    h = std::max(0.0f, h); // achromatic colours report hue -1
    return dark ? QColor::fromHsvF(h, s * 0.8f, v, 1.0f) : QColor::fromHsvF(h, s, v * 0.8f, 1.0f);
}

QColor SymbologyTile::controlAccentColor_Pressed()
{
    // The desktop offers no pressed variant of its accent colour.
    return PressedFrom(HighlightColor(), Platform::Appearance::IsDarkMode());
}

QColor SymbologyTile::SetColorAlpha(const QColor& color, int transparency)
{
    QColor result = color;
    // Replaces the colour's own alpha: 187 gives 68, and values outside 0 to 255 are brought to
    // the nearer end.
    result.setAlpha(255 - std::clamp(transparency, 0, 255));
    return result;
}

// ---------------------------------------------------------------------------
// Pointer

void SymbologyTile::SetMouseState(MouseStates state)
{
    // Pointer moves ask for the same state over and over, so nothing is repainted unless it
    // changes.
    if (state == mMouseState) {
        return;
    }
    mMouseState = state;
    // The shadow depends on the state, so the tile itself must repaint as well as the box.
    update();
    Platform::DesktopRectangle* box = Box();
    switch (state) {
    case MouseStates::Hover:
        box->SetBorderColor(controlAccentColor());
        box->SetBorderThickness(2);
        break;
    case MouseStates::PressedInside:
        box->SetBorderColor(ColorGroup(controlAccentColor_Pressed()));
        box->SetBorderThickness(2);
        break;
    case MouseStates::Normal:
    case MouseStates::PressedOutside:
    default:
        box->SetBorderColor(separatorColor());
        box->SetBorderThickness(1);
        break;
    }
}

double SymbologyTile::DoubleClickInterval()
{
    double interval = 0;
    if (const QStyleHints* hints = QGuiApplication::styleHints()) {
        interval = hints->mouseDoubleClickInterval() / 1000.0;
    }
    // Also covers missing style hints, which leave the interval at 0.
    if (!(interval > 0)) {
        return 0.5;
    }
    return std::min(interval, 5.0);
}

double SymbologyTile::MicrosecondClock()
{
    // The factor of 1000 turns the manual clock's milliseconds into microseconds. The steady clock
    // used otherwise does not jump when the system time is set.
    if (const Platform::ManualTimerClock* clock = Platform::ManualTimerClock::Current()) {
        // Far from 0, which stands for no waiting press.
        return (double(clock->Now()) + 1.0e9) * 1000.0;
    }
    using namespace std::chrono;
    return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

bool SymbologyTile::ClickPending() const
{
    // True while a single press is held back to see whether a second one follows.
    return mClickTimer && mClickTimer->RunMode() != Platform::Timer::RunModes::Off;
}

bool SymbologyTile::Event_MouseDown(std::int64_t x, std::int64_t y)
{
    // Holds back the first press's Pressed while a second press is under way; its time and place
    // stay in the members for Event_MouseUp to judge.
    mClickTimer->SetRunMode(Platform::Timer::RunModes::Off);
    // The handler's answer decides whether Event_MouseUp emits MouseUp; the tile takes the press
    // either way.
    mInstanceHandlingClick = MouseDownHandler ? MouseDownHandler(x, y) : false;
    SetMouseState(MouseStates::PressedInside);
    return true;
}

void SymbologyTile::Event_MouseDrag(std::int64_t x, std::int64_t y)
{
    const bool inside = x >= 0 && x < Width() && y >= 0 && y < Height();
    SetMouseState(inside ? MouseStates::PressedInside : MouseStates::PressedOutside);
    emit MouseDrag(x, y);
}

void SymbologyTile::Event_MouseUp(std::int64_t x, std::int64_t y)
{
    // A release outside gives neither Pressed nor DoublePressed, so a press can be called off by
    // dragging away.
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return;
    }
    const double now = MicrosecondClock();
    const double interval = DoubleClickInterval();
    const bool near = std::llabs(x - mLastClickX) <= 5 && std::llabs(y - mLastClickY) <= 5;
    // 0 stands for no earlier press. Times are in microseconds: 300000 apart is 0.3 seconds,
    // within an interval of 0.5.
    const bool quick = mLastClickTime > 0 && (now - mLastClickTime) / 1000000.0 <= interval;
    if (mInstanceHandlingClick) {
        emit MouseUp(x, y);
    }
    if (quick && near) {
        // Forgets the pair, so a third quick press starts a new count instead of making a second
        // double press.
        mLastClickTime = 0;
        emit DoublePressed(x, y);
        return;
    }
    mLastClickTime = now;
    mLastClickX = x;
    mLastClickY = y;
    // An interval of 0.5 seconds gives a period of 500 milliseconds. Pressed is therefore emitted
    // that much after the release, when no second press has stopped the timer.
    mClickTimer->SetPeriod(static_cast<std::int64_t>(std::llround(interval * 1000)));
    mClickTimer->SetRunMode(Platform::Timer::RunModes::Off);
    mClickTimer->SetRunMode(Platform::Timer::RunModes::Single);
}

void SymbologyTile::ClickTimerActionHandler()
{
    // The wait is over, so the next press cannot pair with this one. The place reported is where
    // the button was let go.
    mLastClickTime = 0;
    emit Pressed(mLastClickX, mLastClickY);
}

void SymbologyTile::Event_MouseEnter()
{
    SetMouseState(MouseStates::Hover);
    emit MouseEnter();
}

void SymbologyTile::Event_MouseExit()
{
    SetMouseState(MouseStates::Normal);
    emit MouseExit();
}

void SymbologyTile::Event_MouseMove(std::int64_t x, std::int64_t y)
{
    SetMouseState(MouseStates::Hover);
    emit MouseMove(x, y);
}

namespace {
std::int64_t Coordinate(double v)
{
    // Rounds down, not towards zero: -0.4 becomes -1 and counts as outside, where cutting would
    // make it 0, just inside the edge.
    return static_cast<std::int64_t>(std::floor(v));
}
} // namespace

void SymbologyTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        DesktopContainer::mousePressEvent(event);
        return;
    }
    // Lets the moves and the release that follow count as part of this press; other buttons do not
    // set it.
    mPressTracking = Event_MouseDown(Coordinate(event->position().x()), Coordinate(event->position().y()));
    event->setAccepted(mPressTracking);
}

// Qt sends this event in place of the second press of a quick pair.
void SymbologyTile::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The tile tells double presses apart itself: the second press is a press.
    mousePressEvent(event);
}

void SymbologyTile::mouseMoveEvent(QMouseEvent* event)
{
    const std::int64_t x = Coordinate(event->position().x());
    const std::int64_t y = Coordinate(event->position().y());
    // With the left button held but the press not tracked, nothing is reported; moves with another
    // button held count as hovering.
    if (mPressTracking && (event->buttons() & Qt::LeftButton)) {
        Event_MouseDrag(x, y);
    } else if (!(event->buttons() & Qt::LeftButton)) {
        Event_MouseMove(x, y);
    }
}

void SymbologyTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (mPressTracking && event->button() == Qt::LeftButton) {
        // Cleared first, so slots run by Event_MouseUp find the press already over.
        mPressTracking = false;
        Event_MouseUp(Coordinate(event->position().x()), Coordinate(event->position().y()));
    }
}

void SymbologyTile::enterEvent(QEnterEvent* event)
{
    DesktopContainer::enterEvent(event);
    Event_MouseEnter();
}

void SymbologyTile::leaveEvent(QEvent* event)
{
    DesktopContainer::leaveEvent(event);
    Event_MouseExit();
}
