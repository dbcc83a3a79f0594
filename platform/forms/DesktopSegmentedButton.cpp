/*
 * Lines up tool buttons edge to edge and uses their checked states as the selection; no separate
 * index is stored. A click goes through SegmentClicked, which settles the selection and then
 * raises Pressed, while selection by code changes the buttons without raising it. A button's
 * toggle and a change of the widget's palette both lead to ShowSelection, which recolours the
 * segments.
 */
#include "platform/forms/DesktopSegmentedButton.h"

#include "platform/ColorValue.h"
#include "platform/Errors.h"
#include "platform/forms/Appearance.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace Platform {

DesktopSegmentedButton::DesktopSegmentedButton(QWidget* parent)
    : QWidget(parent), DesktopControl(this), mLayout(new QHBoxLayout(this))
{
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->setSpacing(0);
}

void DesktopSegmentedButton::AddSegment(const QString& caption, const QIcon& icon)
{
    auto* segment = new QToolButton(this);
    segment->setText(caption);
    segment->setIcon(icon);
    segment->setCheckable(mStyle != SelectionStyles::None);
    segment->setAutoRaise(false);
    segment->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The index captured for the click stays right because segments are only appended or removed
    // all at once; after RemoveAllSegments the next one is 0 again.
    const std::int64_t index = SegmentCount();
    connect(
        segment, &QToolButton::clicked, this, [this, index] { SegmentClicked(index); }, Qt::DirectConnection);
    connect(segment, &QToolButton::toggled, this, [this] { ShowSelection(); });
    mLayout->addWidget(segment);
    mSegments.push_back(segment);
}

// The bounds check shared by the methods that take an index: it throws before anything is changed.
QToolButton* DesktopSegmentedButton::Segment(std::int64_t index) const
{
    if (index < 0 || index >= SegmentCount()) {
        throw OutOfBoundsException();
    }
    return mSegments[static_cast<std::size_t>(index)];
}

QString DesktopSegmentedButton::SegmentCaptionAt(std::int64_t index) const
{
    return Segment(index)->text();
}

void DesktopSegmentedButton::SetSegmentCaptionAt(std::int64_t index, const QString& caption)
{
    Segment(index)->setText(caption);
}

void DesktopSegmentedButton::SetSegmentIconAt(std::int64_t index, const QIcon& icon)
{
    QToolButton* segment = Segment(index);
    segment->setIcon(icon);
    segment->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

void DesktopSegmentedButton::SetSegmentToolTipAt(std::int64_t index, const QString& tip)
{
    Segment(index)->setToolTip(tip);
}

bool DesktopSegmentedButton::SegmentEnabledAt(std::int64_t index) const
{
    return Segment(index)->isEnabled();
}

void DesktopSegmentedButton::SetSegmentEnabledAt(std::int64_t index, bool enabled)
{
    Segment(index)->setEnabled(enabled);
}

QIcon DesktopSegmentedButton::SegmentIconAt(std::int64_t index) const
{
    return Segment(index)->icon();
}

void DesktopSegmentedButton::RemoveAllSegments()
{
    for (QToolButton* segment : mSegments) {
        mLayout->removeWidget(segment);
        delete segment;
    }
    mSegments.clear();
}

bool DesktopSegmentedButton::SegmentSelectedAt(std::int64_t index) const
{
    return Segment(index)->isChecked();
}

void DesktopSegmentedButton::SetSegmentSelectedAt(std::int64_t index, bool selected)
{
    QToolButton* segment = Segment(index);
    // Under Single, selecting a segment clears the others, whereas deselecting one goes on to the
    // last line and may leave none selected.
    if (mStyle == SelectionStyles::Single && selected) {
        for (QToolButton* other : mSegments) {
            other->setChecked(other == segment);
        }
        return;
    }
    segment->setChecked(selected && mStyle != SelectionStyles::None);
}

std::int64_t DesktopSegmentedButton::SelectedSegmentIndex() const
{
    for (std::size_t i = 0; i < mSegments.size(); ++i) {
        if (mSegments[i]->isChecked()) {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

// Clears every segment for -1; another index outside the segments throws. Under Multiple the given
// segment joins those already selected.
void DesktopSegmentedButton::SetSelectedSegmentIndex(std::int64_t index)
{
    if (index == -1) {
        for (QToolButton* segment : mSegments) {
            segment->setChecked(false);
        }
        return;
    }
    SetSegmentSelectedAt(index, true);
}

void DesktopSegmentedButton::SetSelectionStyle(SelectionStyles style)
{
    mStyle = style;
    for (QToolButton* segment : mSegments) {
        segment->setCheckable(style != SelectionStyles::None);
        if (style == SelectionStyles::None) {
            segment->setChecked(false);
        }
    }
}

void DesktopSegmentedButton::ShowSelection()
{
    const bool dark = Appearance::IsDarkMode();
    for (QToolButton* segment : mSegments) {
        if (dark && segment->isChecked()) {
            // Starts from the widget's palette, not the segment's, so repeated calls do not darken
            // an already darkened face further.
            QPalette selected = palette();
            // The highlight, darkened as far as its text needs to stay legible on it.
            const QColor text = selected.color(QPalette::HighlightedText);
            QColor face = selected.color(QPalette::Highlight);
            // Each step divides the brightness by 1.12, so 200 becomes about 179. The limit of ten
            // ends the loop where the text colour is itself dark and darkening the face cannot
            // reach 4.5.
            for (int step = 0; step < 10 && ContrastRatio(FromQColor(face), FromQColor(text)) < 4.5; ++step)
                face = face.darker(112);
            selected.setColor(QPalette::Button, face);
            selected.setColor(QPalette::ButtonText, text);
            segment->setPalette(selected);
        } else if (segment->palette().resolveMask() != 0) {
            segment->setPalette(QPalette());
        }
    }
}

void DesktopSegmentedButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The segments' colours derive from this palette, so they are worked out anew when it changes.
    // Setting a segment's palette notifies the segment, not this widget, so the call does not come
    // back here.
    if (event->type() == QEvent::PaletteChange) ShowSelection();
}

void DesktopSegmentedButton::SegmentClicked(std::int64_t index)
{
    // Qt has toggled a checkable button before it raises clicked, so a click on the selected
    // segment has just unchecked it. Selecting it again keeps it selected, and handlers of Pressed
    // see the settled selection. Under Multiple the toggle stands.
    if (mStyle == SelectionStyles::Single) {
        SetSegmentSelectedAt(index, true);
    }
    emit Pressed(index);
}

} // namespace Platform
