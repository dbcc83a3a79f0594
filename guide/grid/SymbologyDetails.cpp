/*
 * Builds the page for one symbology, with its controls at fixed starting positions, and moves them
 * under a scroll bar. The constructor creates and wires the controls; RaiseOpening later opens
 * them, which runs the button handlers, then applies the colours and fetches the preview picture.
 * The accessors find the controls by name, so the names given to Place and those in the accessors
 * must agree. ScrollToValue shifts the controls themselves and keeps the current shift in
 * mScrollAbsolute. The star writes its value straight back to the symbology.
 */
#include "guide/grid/SymbologyDetails.h"

#include "catalogue/Symbology.h"
#include "controls/DesktopColorButton.h"
#include "guide/grid/ContainerOpening.h"
#include "guide/grid/FavoriteStar.h"
#include "guide/grid/GridShared.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopRectangle.h"
#include "platform/forms/DesktopScrollBar.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/SystemColors.h"
#include "platform/forms/SystemSymbols.h"

#include <QPainter>
#include <algorithm>

namespace {

using Platform::ColorGroup;

// Throws NilObjectException when nothing is found, so callers use the accessors below without a
// null check.
template <class T>
T* Child(const Platform::DesktopContainer& parent, const QString& name)
{
    return GuideGrid::RequiredChild<T>(parent, name, QStringLiteral("The details page has no control %1."));
}

// Places a child of the page, or of the preview box given in page coordinates.
void Place(Platform::DesktopContainer& parent, Platform::DesktopControl* control, const QString& name, QRect pageBounds,
           bool left, bool top, bool right, bool bottom, std::int64_t tabIndex,
           const Platform::DesktopContainer* box = nullptr)
{
    // Turns page coordinates into the box's own: the caption at (410, 348) with the box at (400,
    // 126) lands at (10, 222). The box must be placed before its children, because its Left and
    // Top are read here.
    if (box) {
        pageBounds.translate(-static_cast<int>(box->Left()), -static_cast<int>(box->Top()));
    }
    control->SetName(name);
    control->SetBounds(pageBounds.x(), pageBounds.y(), pageBounds.width(), pageBounds.height());
    control->SetLocks(left, top, right, bottom);
    control->SetTabIndex(tabIndex);
    parent.AddControl(control);
}

Platform::DesktopLabel* NewLabel(QWidget* parent, double size, bool bold, bool multiline, const QString& text)
{
    auto* label = new Platform::DesktopLabel(parent);
    // Black is a start value: AppearanceChanged recolours each label made here, and a new label
    // has to be added to its list to follow the appearance.
    label->SetTextColor(ColorGroup(QColor(Qt::black)));
    label->SetFontName(QStringLiteral("System"));
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetItalic(false);
    label->SetUnderline(false);
    label->SetMultiline(multiline);
    label->SetSelectable(false);
    label->SetText(text);
    return label;
}

} // namespace

SymbologyDetails::SymbologyDetails(QWidget* parent) : DesktopContainer(parent)
{
    Layout();
    CreateControls();
}

SymbologyDetails::SymbologyDetails(const std::shared_ptr<Zephral::Symbology>& symbology, QWidget* parent)
    : SymbologyDetails(parent)
{
    SetValue(symbology);
}

SymbologyDetails::~SymbologyDetails()
{
    mPreview.reset();
    mValue.reset();
}

void SymbologyDetails::Layout()
{
    setObjectName(QStringLiteral("SymbologyDetails"));
    SetBounds(0, 0, 799, 640);
    SetLocks(true, true, false, false);
    SetAllowFocus(true);
    // The page takes the focus itself; this keeps macOS from drawing its focus ring around the
    // whole page.
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAutoFillBackground(false);
}

// Each rectangle is x, y, width, height on the 799 by 640 page, followed by the left, top, right
// and bottom locks and the tab index. The tab index runs from the back button (0) to the scroll
// bar (13), not in order of creation, and starts again at 0 inside the preview box. The header
// line, the star and the preview box end at x 764, 20 short of the scroll bar.
void SymbologyDetails::CreateControls()
{
    auto* headerSeparator = new Platform::DesktopSeparator(this);
    Place(*this, headerSeparator, QStringLiteral("HeaderSeparator"), {20, 102, 744, 20}, true, true, true, false, 3);

    Place(*this, NewLabel(this, 36, true, true, QString()), QStringLiteral("TitleLabel"), {20, 52, 715, 50}, true, true,
          true, false, 1);

    auto* back = new Platform::DesktopButton(this);
    back->SetCaption(QStringLiteral("Back"));
    back->SetFontName(QStringLiteral("System"));
    back->SetFontSize(0);
    back->SetDefault(false);
    back->SetCancel(false);
    Place(*this, back, QStringLiteral("BackButton"), {20, 20, 60, 20}, true, true, false, false, 0);
    connect(back, &Platform::DesktopButton::Opening, this, &SymbologyDetails::BackButton_Opening);
    connect(back, &Platform::DesktopButton::Pressed, this, &SymbologyDetails::GoBack);

    auto* star = new FavoriteStar(this);
    star->SetValue(false);
    star->SetAllowFocus(false);
    // Locked right but not left, so the star keeps its distance to the right edge when the page
    // widens, while the title, locked on both sides, stretches.
    Place(*this, star, QStringLiteral("FavoriteStar1"), {732, 58, 32, 32}, false, true, true, false, 2);
    connect(star, &FavoriteStar::ValueChanged, this, &SymbologyDetails::FavoriteStar1_ValueChanged);

    Place(*this, NewLabel(this, 14, false, true, QString()), QStringLiteral("DescriptionLabel"), {20, 126, 360, 200},
          true, true, true, false, 4);
    Place(*this, new Platform::DesktopSeparator(this), QStringLiteral("DescriptionSeparator"), {20, 330, 360, 20}, true,
          true, true, false, 6);
    Place(*this, NewLabel(this, 16, true, false, QStringLiteral("Applications")), QStringLiteral("ApplicationsHeading"),
          {20, 354, 160, 20}, true, true, false, false, 7);
    Place(*this, NewLabel(this, 16, true, false, QStringLiteral("Other Names")),
          QStringLiteral("AlternateNamesHeading"), {220, 354, 160, 20}, true, true, false, false, 8);
    Place(*this, NewLabel(this, 14, false, true, QString()), QStringLiteral("ApplicationsLabel"), {20, 378, 160, 150},
          true, true, false, false, 9);
    Place(*this, NewLabel(this, 14, false, true, QString()), QStringLiteral("AlternateNamesLabel"),
          {220, 378, 160, 150}, true, true, false, false, 10);

    auto* box = new Platform::DesktopRectangle(this);
    box->SetBorderColor(ColorGroup(QColor(Qt::black)));
    box->SetFillColor(ColorGroup(QColor(Qt::white)));
    box->SetBorderThickness(1);
    box->SetCornerSize(8);
    Place(*this, box, QStringLiteral("PreviewBox"), {400, 126, 364, 246}, false, true, true, false, 5);

    Place(*box, NewLabel(box, 0, false, false, QStringLiteral("Sample barcode")), QStringLiteral("PreviewCaption"),
          {410, 348, 344, 20}, true, true, false, false, 2, box);

    // A rectangle one point high without a border serves as the line, so its fill is its colour;
    // AppearanceChanged sets the fill for that reason.
    auto* boxSeparator = new Platform::DesktopRectangle(box);
    boxSeparator->SetBorderColor(ColorGroup(QColor(Qt::black)));
    boxSeparator->SetFillColor(ColorGroup(QColor(Qt::black)));
    boxSeparator->SetBorderThickness(0);
    boxSeparator->SetCornerSize(0);
    Place(*box, boxSeparator, QStringLiteral("PreviewBoxSeparator"), {400, 344, 364, 1}, true, true, false, false, 1,
          box);

    auto* preview = new Platform::DesktopCanvas(box);
    preview->setAttribute(Qt::WA_TranslucentBackground);
    preview->SetAllowFocus(false);
    // Capturing this holds because the canvas is a child of the box and the box a child of the
    // page, so Qt deletes them with the page.
    preview->PaintHandler = [this](Platform::Graphics& g, const QRect&) { Preview_Paint(g); };
    Place(*box, preview, QStringLiteral("Preview"), {420, 146, 324, 179}, true, true, false, false, 0, box);

    auto* scroll = new Platform::DesktopScrollBar(Qt::Vertical, this);
    scroll->SetMinimumValue(0);
    scroll->SetMaximumValue(100);
    scroll->SetValue(0);
    scroll->SetLineStep(20);
    scroll->SetPageStep(20);
    scroll->SetAllowLiveScrolling(true);
    scroll->SetAllowFocus(true);
    Place(*this, scroll, QStringLiteral("Scroll"), {784, 0, 15, 640}, false, true, true, true, 13);
    // Connected after the range and value are set, so building the page does not run
    // ScrollToValue. The bar's value is the page's shift in points.
    connect(scroll, &Platform::DesktopScrollBar::ValueChanged, this, [this] { ScrollToValue(Scroll()->Value()); });

    auto* make = new Platform::DesktopButton(this);
    make->SetCaption(QStringLiteral("Make This Barcode"));
    make->SetFontName(QStringLiteral("System"));
    make->SetFontSize(18);
    make->SetDefault(true);
    make->SetCancel(false);
    Place(*this, make, QStringLiteral("MakeButtonMac"), {482, 386, 200, 42}, false, true, true, false, 11);
    connect(make, &Platform::DesktopButton::Opening, this, &SymbologyDetails::MakeButtonMac_Opening);
    connect(make, &Platform::DesktopButton::Pressed, this, &SymbologyDetails::MakeBarcode);

    // Shares its caption and its MakeBarcode slot with the button above; the two Opening handlers
    // show that one and hide this one.
    auto* colorButton = new Controls::DesktopColorButton(this);
    colorButton->SetFillColor(ColorGroup(QColor(0x0A, 0x5F, 0xFE)));
    colorButton->SetTextColor(ColorGroup(QColor(Qt::white)));
    colorButton->SetCaption(QStringLiteral("Make This Barcode"));
    colorButton->SetFontName(QStringLiteral("System"));
    colorButton->SetFontSize(18);
    colorButton->SetCornerRadius(6);
    colorButton->SetAllowFocus(false);
    Place(*this, colorButton, QStringLiteral("MakeButtonWin"), {482, 440, 200, 42}, false, true, true, false, 12);
    connect(colorButton, &Controls::DesktopColorButton::Opening, this, &SymbologyDetails::MakeButtonWin_Opening);
    connect(colorButton, &Controls::DesktopColorButton::Pressed, this, &SymbologyDetails::MakeBarcode);
}

// ---------------------------------------------------------------------------
// Children

Platform::DesktopSeparator* SymbologyDetails::HeaderSeparator() const
{
    return Child<Platform::DesktopSeparator>(*this, QStringLiteral("HeaderSeparator"));
}
Platform::DesktopLabel* SymbologyDetails::TitleLabel() const
{
    return Child<Platform::DesktopLabel>(*this, QStringLiteral("TitleLabel"));
}
Platform::DesktopButton* SymbologyDetails::BackButton() const
{
    return Child<Platform::DesktopButton>(*this, QStringLiteral("BackButton"));
}
FavoriteStar* SymbologyDetails::FavoriteStar1() const
{
    return Child<FavoriteStar>(*this, QStringLiteral("FavoriteStar1"));
}
Platform::DesktopLabel* SymbologyDetails::DescriptionLabel() const
{
    return Child<Platform::DesktopLabel>(*this, QStringLiteral("DescriptionLabel"));
}
Platform::DesktopSeparator* SymbologyDetails::DescriptionSeparator() const
{
    return Child<Platform::DesktopSeparator>(*this, QStringLiteral("DescriptionSeparator"));
}
Platform::DesktopLabel* SymbologyDetails::ApplicationsHeading() const
{
    return Child<Platform::DesktopLabel>(*this, QStringLiteral("ApplicationsHeading"));
}
Platform::DesktopLabel* SymbologyDetails::AlternateNamesHeading() const
{
    return Child<Platform::DesktopLabel>(*this, QStringLiteral("AlternateNamesHeading"));
}
Platform::DesktopLabel* SymbologyDetails::ApplicationsLabel() const
{
    return Child<Platform::DesktopLabel>(*this, QStringLiteral("ApplicationsLabel"));
}
Platform::DesktopLabel* SymbologyDetails::AlternateNamesLabel() const
{
    return Child<Platform::DesktopLabel>(*this, QStringLiteral("AlternateNamesLabel"));
}
Platform::DesktopRectangle* SymbologyDetails::PreviewBox() const
{
    return Child<Platform::DesktopRectangle>(*this, QStringLiteral("PreviewBox"));
}
Platform::DesktopLabel* SymbologyDetails::PreviewCaption() const
{
    // The caption is a child of the preview box, not of the page, so the search starts there; a
    // missing box throws first.
    return Child<Platform::DesktopLabel>(*PreviewBox(), QStringLiteral("PreviewCaption"));
}
Platform::DesktopRectangle* SymbologyDetails::PreviewBoxSeparator() const
{
    return Child<Platform::DesktopRectangle>(*PreviewBox(), QStringLiteral("PreviewBoxSeparator"));
}
Platform::DesktopCanvas* SymbologyDetails::Preview() const
{
    return Child<Platform::DesktopCanvas>(*PreviewBox(), QStringLiteral("Preview"));
}
Platform::DesktopScrollBar* SymbologyDetails::Scroll() const
{
    return Child<Platform::DesktopScrollBar>(*this, QStringLiteral("Scroll"));
}
Platform::DesktopButton* SymbologyDetails::MakeButtonMac() const
{
    return Child<Platform::DesktopButton>(*this, QStringLiteral("MakeButtonMac"));
}
Controls::DesktopColorButton* SymbologyDetails::MakeButtonWin() const
{
    return Child<Controls::DesktopColorButton>(*this, QStringLiteral("MakeButtonWin"));
}

// ---------------------------------------------------------------------------
// Handlers

void SymbologyDetails::SetValue(const std::shared_ptr<Zephral::Symbology>& symbology)
{
    // Populate and AutoLayout take no argument, so the new symbology must be stored before they
    // run. AppearanceChanged and the star's handler test mValue for null themselves.
    mValue = symbology;
    Populate();
    AutoLayout();
}

void SymbologyDetails::RaiseOpening()
{
    // The base class's RaiseOpening is not called, so this call is what opens the controls. The
    // colours follow, and the page's own Opening comes last, when its slots find buttons and
    // colours set up.
    GuideGrid::OpenChildControls(this);
    AppearanceChanged();
    emit Opening();
}

void SymbologyDetails::BackButton_Opening()
{
    Platform::DesktopButton* back = BackButton();
    back->SetCaption(QString());
    back->setIcon(Platform::SystemSymbolIcon(QStringLiteral("chevron.left")));
    back->SetWidth(40);
}

void SymbologyDetails::FavoriteStar1_ValueChanged()
{
    if (!mValue) {
        throw Platform::NilObjectException(QStringLiteral("No symbology is shown."));
    }
    mValue->SetFavorite(FavoriteStar1()->Value());
}

void SymbologyDetails::Preview_Paint(Platform::Graphics& g)
{
    if (!mPreview) {
        return;
    }
    const double cw = g.Width();
    const double ch = g.Height();
    const double pw = mPreview->Width();
    const double ph = mPreview->Height();
    // The 1.0 keeps small pictures at their own size. A 648 by 179 picture on a 324 by 179 canvas
    // gives min(1, 0.5, 1) = 0.5, so it is drawn 324 by 89.5 with its top at 44.75.
    const double s = std::min({1.0, cw / pw, ch / ph});
    // Neither side goes below one point: a 6480 by 4 picture on the same canvas scales by 0.05,
    // and its height of 0.2 becomes 1.
    const double w = std::max(1.0, pw * s);
    const double h = std::max(1.0, ph * s);
    g.DrawPicture(*mPreview, (cw - w) / 2, (ch - h) / 2, w, h, 0, 0, pw, ph);
}

void SymbologyDetails::MakeButtonMac_Opening()
{
    MakeButtonMac()->SetVisible(true);
}

void SymbologyDetails::MakeButtonWin_Opening()
{
    MakeButtonWin()->SetVisible(false);
}

void SymbologyDetails::ScrollToValue(std::int64_t value)
{
    // Controls move by the difference from the last value, not from a stored home position: going
    // from 0 to 30 turns a top of 126 into 96, and going on to 20 shifts by -10 and gives 106.
    // Repeating a value shifts by 0.
    const std::int64_t shift = value - mScrollAbsolute;
    Platform::DesktopScrollBar* scroll = Scroll();
    for (QObject* child : children()) {
        Platform::DesktopControl* control = Platform::AsControl(child);
        // Children that are no framework controls are passed over, and the bar itself must stay
        // put. Only direct children are walked, since what lies in the preview box moves along
        // with the box.
        if (control && control != scroll) {
            control->SetTop(control->Top() - shift);
        }
    }
    // Must match the shift the tops now carry; code that sets a Top while the page is scrolled has
    // to allow for it.
    mScrollAbsolute = value;
}

void SymbologyDetails::AppearanceChanged()
{
    for (Platform::DesktopLabel* label : {TitleLabel(), DescriptionLabel(), ApplicationsHeading(), ApplicationsLabel(),
                                          AlternateNamesHeading(), AlternateNamesLabel(), PreviewCaption()}) {
        label->SetTextColor(labelColor());
    }
    PreviewBox()->SetBorderColor(separatorColor());
    PreviewBoxSeparator()->SetFillColor(separatorColor());
    PreviewBox()->SetFillColor(controlBackgroundColor());
    if (mValue) {
        // Fetched before the Refresh because Preview_Paint draws mPreview; mValue->Preview() is
        // the picture, the page's own Preview() the canvas. Without a symbology the earlier
        // picture stays.
        mPreview = mValue->Preview();
        Preview()->Refresh(false);
    }
}

ColorGroup SymbologyDetails::labelColor()
{
    // Looked up at each call and not cached here, so AppearanceChanged gets the colour of the
    // moment.
    return Platform::SystemColors::NamedOr(QStringLiteral("labelColor"),
                                           [] { return ColorGroup(Platform::SystemColors::TextColor()); });
}

ColorGroup SymbologyDetails::separatorColor()
{
    return Platform::SystemColors::NamedOr(QStringLiteral("separatorColor"),
                                           [] { return ColorGroup(Platform::SystemColors::FrameColor()); });
}

ColorGroup SymbologyDetails::controlBackgroundColor()
{
    return Platform::SystemColors::NamedOr(QStringLiteral("controlBackgroundColor"),
                                           [] { return Platform::SystemColors::FillColor(); });
}
