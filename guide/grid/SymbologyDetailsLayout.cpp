// The details page filled from its symbology and laid out for its text and
// its width: the description's height, the list columns, the content height
// and the scroll bar with the right-hand column that makes room for it.

#include "guide/grid/SymbologyDetails.h"

#include "catalogue/Symbology.h"
#include "controls/DesktopColorButton.h"
#include "guide/grid/FavoriteStar.h"
#include "guide/grid/SymbologyTile.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopRectangle.h"
#include "platform/forms/DesktopScrollBar.h"
#include "platform/forms/DesktopSeparator.h"

#include <QResizeEvent>
#include <algorithm>

namespace {

const QString kLineEnd = QStringLiteral("\n");
const QString kBullet = QStringLiteral("\u25AA ");

// "▪ " before every entry, one entry a line; the empty text for none.
QString BulletList(const QStringList& entries)
{
    // Joining no entries gives an empty text, so without this test an empty list would come out as
    // a lone bullet and its heading would be shown.
    if (entries.isEmpty()) {
        return QString();
    }
    return kBullet + entries.join(kLineEnd + kBullet);
}

// The height the label's text needs when wrapped at the label's present width, with the fraction
// cut off; a new width must therefore be set before measuring.
std::int64_t MeasuredHeight(const Platform::DesktopLabel& label)
{
    auto picture = SymbologyDetails::PictureForLabelCalculations(label);
    return static_cast<std::int64_t>(
        SymbologyDetails::TextHeightWithPadding(picture->Graphics(), label.Text(), double(label.Width())));
}

} // namespace

std::unique_ptr<Platform::Picture> SymbologyDetails::PictureForLabelCalculations(const Platform::DesktopLabel& label)
{
    return SymbologyTile::PictureForLabelCalculations(label);
}

double SymbologyDetails::TextHeightWithPadding(Platform::Graphics& g, const QString& text, double width)
{
    return SymbologyTile::TextHeightWithPadding(g, text, width);
}

// Fills in contents without moving anything; AutoLayout has to follow for the heights and
// positions to match the new texts.
void SymbologyDetails::Populate()
{
    if (!mValue) {
        throw Platform::NilObjectException(QStringLiteral("The details page shows no symbology."));
    }
    TitleLabel()->SetText(mValue->DisplayName());
    FavoriteStar1()->SetValue(mValue->Favorite());
    QString description = mValue->Description();
    // Turns "- " into the bullet where it follows a blank line; a dash on the first line or after
    // a single line break stays as written.
    description.replace(kLineEnd + kLineEnd + QStringLiteral("- "), kLineEnd + kLineEnd + kBullet);
    DescriptionLabel()->SetText(description);
    ApplicationsLabel()->SetText(BulletList(mValue->Applications()));
    AlternateNamesLabel()->SetText(BulletList(mValue->AlternateNames()));
    PreviewCaption()->SetText(QStringLiteral("Sample ") + mValue->DisplayName() + QStringLiteral(" barcode"));
    mPreview = mValue->Preview();
    Preview()->Refresh(false);
}

void SymbologyDetails::AutoLayout()
{
    Platform::DesktopLabel* description = DescriptionLabel();
    // The stack below moves by the difference to the present height. With a label 60 high and a
    // text needing 95, the shift is 35 and a separator at 200 goes to 235; a second run with the
    // same text and width finds 0 and moves nothing.
    const std::int64_t shift = MeasuredHeight(*description) - description->Height();
    description->SetHeight(description->Height() + shift);

    Platform::DesktopSeparator* separator = DescriptionSeparator();
    Platform::DesktopLabel* applicationsHeading = ApplicationsHeading();
    Platform::DesktopLabel* applications = ApplicationsLabel();
    Platform::DesktopLabel* otherNamesHeading = AlternateNamesHeading();
    Platform::DesktopLabel* otherNames = AlternateNamesLabel();
    for (Platform::DesktopControl* control : std::initializer_list<Platform::DesktopControl*>{
             separator, applicationsHeading, applications, otherNamesHeading, otherNames}) {
        control->SetTop(control->Top() + shift);
    }

    const bool hasApplications = !applications->Text().isEmpty();
    const bool hasOtherNames = !otherNames->Text().isEmpty();
    const std::int64_t left = separator->Left();
    const std::int64_t width = separator->Width();
    // True when exactly one list has entries; its heading then takes the whole width.
    if (hasApplications != hasOtherNames) {
        Platform::DesktopLabel* heading = hasApplications ? applicationsHeading : otherNamesHeading;
        heading->SetLeft(left);
        heading->SetWidth(width);
    } else {
        // With both lists, or neither, a width of 500 gives columns of 240, the second starting
        // 260 from the left. An odd point goes to the gap: 501 gives the same columns with 21
        // between them.
        const std::int64_t column = (width - 20) / 2;
        applicationsHeading->SetLeft(left);
        applicationsHeading->SetWidth(column);
        otherNamesHeading->SetLeft(left + width - column);
        otherNamesHeading->SetWidth(column);
    }
    applications->SetLeft(applicationsHeading->Left());
    applications->SetWidth(applicationsHeading->Width());
    otherNames->SetLeft(otherNamesHeading->Left());
    otherNames->SetWidth(otherNamesHeading->Width());
    applicationsHeading->SetVisible(hasApplications);
    applications->SetVisible(hasApplications);
    otherNamesHeading->SetVisible(hasOtherNames);
    otherNames->SetVisible(hasOtherNames);

    // Measured after the widths above are set, since the wrapping depends on them.
    const std::int64_t listHeight = std::max(MeasuredHeight(*applications), MeasuredHeight(*otherNames));
    applications->SetHeight(listHeight);
    otherNames->SetHeight(listHeight);

    UpdateScrollbar();
}

// Scrolling does not change the result, because the controls move together. A top of 20 and a
// bottom of 1000 give 1020; scrolled by 100, -80 and 900 give 1020 again.
std::int64_t SymbologyDetails::BodyHeight() const
{
    std::int64_t top = BackButton()->Top();
    std::int64_t bottom = ApplicationsLabel()->Top() + ApplicationsLabel()->Height();
    const Platform::DesktopScrollBar* scroll = Scroll();
    for (QWidget* widget : findChildren<QWidget*>()) {
        Platform::DesktopControl* control = Platform::AsControl(widget);
        if (!control || control == scroll) {
            continue;
        }
        // Controls inside another control count at their place on the page.
        const std::int64_t y = widget->mapTo(this, QPoint(0, 0)).y();
        top = std::min(top, y);
        bottom = std::max(bottom, y + control->Height());
    }
    return bottom - top + 40;
}

void SymbologyDetails::UpdateScrollbar()
{
    Platform::DesktopScrollBar* scroll = Scroll();
    const std::int64_t maximum = std::max<std::int64_t>(0, BodyHeight() - Height());
    // A value outside the new range follows into it, and the bar's change
    // moves the controls.
    scroll->SetMinimumValue(0);
    scroll->SetMaximumValue(maximum);
    scroll->SetPageStep(Height());
    scroll->SetVisible(scroll->MinimumValue() < scroll->MaximumValue());

    const std::int64_t right = scroll->Visible() ? scroll->Left() : Width();
    Platform::DesktopSeparator* header = HeaderSeparator();
    // The header line's right edge is the reference for the whole right-hand column. On a page 800
    // wide with no bar and the header ending at 765, d is 15; after the move it ends at 780, so
    // another call finds 0.
    const std::int64_t d = right - 20 - (header->Left() + header->Width());
    if (d != 0) {
        FavoriteStar1()->SetLeft(FavoriteStar1()->Left() + d);
        header->SetWidth(header->Width() + d);
        Platform::DesktopRectangle* box = PreviewBox();
        box->SetLeft(box->Left() + d);
        // Both buttons are centred on the box at its new place rather than moved by d, so the box
        // has to be moved first.
        MakeButtonMac()->SetLeft(box->Left() + (box->Width() - MakeButtonMac()->Width()) / 2);
        MakeButtonWin()->SetLeft(box->Left() + (box->Width() - MakeButtonWin()->Width()) / 2);
    }

    // Read after the range is set, as the bar may have brought its value into the range by then;
    // SetValue is called just when a correction is left.
    const std::int64_t value = scroll->Value();
    const std::int64_t clamped = std::clamp(value, scroll->MinimumValue(), scroll->MaximumValue());
    if (clamped != value) {
        scroll->SetValue(clamped);
    }
}

void SymbologyDetails::resizeEvent(QResizeEvent* event)
{
    DesktopContainer::resizeEvent(event);
    // Before a symbology is set there is nothing to fit; afterwards a new width changes the
    // wrapping, so the whole layout runs again.
    if (mValue) {
        AutoLayout();
    }
    emit Resized();
}
