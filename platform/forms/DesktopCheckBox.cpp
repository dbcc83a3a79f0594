/*
 * Adds a refused display and a clearer indicator frame on dark windows to QCheckBox. ShowRefused
 * saves the normal look and replaces it; EndRefused puts it back, reached from a click through
 * nextCheckState or from code through SetVisualState. EndRefused leaves the check state alone, so
 * its callers set that afterwards.
 */
#include "platform/forms/DesktopCheckBox.h"

#include "platform/forms/SystemColors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace Platform {

DesktopCheckBox::DesktopCheckBox(QWidget* parent) : QCheckBox(parent), DesktopControl(this)
{
    connect(this, &QCheckBox::stateChanged, this, &DesktopCheckBox::ValueChanged, Qt::DirectConnection);
}

DesktopCheckBox::VisualStates DesktopCheckBox::VisualState() const
{
    switch (checkState()) {
    case Qt::Checked: return VisualStates::Checked;
    case Qt::PartiallyChecked: return VisualStates::Indeterminate;
    default: return VisualStates::Unchecked;
    }
}

void DesktopCheckBox::SetCaption(const QString& caption)
{
    mCaption = caption;
    // During a refused display the bare caption is stored and the mark added only to the shown
    // text, so EndRefused returns to the caption set last.
    setText(mRefused ? caption + mMark : caption);
    FitText();
}

void DesktopCheckBox::ShowRefused(const QString& mark, const QString& tip, std::int64_t maxWidth)
{
    // Only the first of several calls saves the look; a later one would store the marked text and
    // the rejected colour as the originals.
    if (!mRefused) {
        mCaption = text();
        mWidthShown = Width();
        mTipShown = toolTip();
        mColorShown = TextColor();
    }
    mRefused = true;
    SetTextColor(SystemColors::RejectedTextColor());
    mMark = mark;
    setText(mCaption + mark);
    setToolTip(tip);
    // Needs the marked text set first, as sizeHint measures it. From a width of 100, a hint of 180
    // and a maxWidth of 150 give 150. The inner max keeps the clamp's bounds in order when
    // maxWidth is below the original width.
    SetWidth(std::clamp<std::int64_t>(sizeHint().width(), mWidthShown, std::max(mWidthShown, maxWidth)));
    FitText();
    setTristate(true);
    // Raises ValueChanged unless the box was mixed already; mRefused is set by then, so a listener
    // can ask ShowsRefused.
    setCheckState(Qt::PartiallyChecked);
}

void DesktopCheckBox::EndRefused()
{
    if (!mRefused) return;
    mRefused = false;
    setTristate(false);
    setText(mCaption);
    setToolTip(mTipShown);
    SetTextColor(mColorShown);
    SetWidth(mWidthShown);
    FitText();
}

void DesktopCheckBox::nextCheckState()
{
    if (mRefused) {
        EndRefused();
        // Set outright, because EndRefused has turned tristate off and the base would then toggle
        // the mixed box, which counts as checked, to unticked.
        setCheckState(Qt::Checked);
        return;
    }
    QCheckBox::nextCheckState();
}

void DesktopCheckBox::SetVisualState(VisualStates state)
{
    // Asking for the mixed state during a refused display leaves that display in place.
    if (state != VisualStates::Indeterminate) EndRefused();
    if (state == VisualStates::Indeterminate) {
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
    } else {
        setCheckState(state == VisualStates::Checked ? Qt::Checked : Qt::Unchecked);
    }
}

namespace {

// What a widget stands on: the nearest of it and its parents that fills its
// background, in its colour for that role.
QColor BackdropOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow()) {
            return w->palette().color(w->backgroundRole());
        }
    }
    return widget->palette().color(QPalette::Window);
}

} // namespace

QColor DesktopCheckBox::IndicatorFrameColor() const
{
    if (!Appearance::IsDarkMode()) {
        return {};
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    // The keyboard focus frame is the highlight, the other the frame colour.
    const bool focusFrame =
        (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    return SystemColors::TowardsContrast(focusFrame ? palette().color(QPalette::Highlight) : SystemColors::FrameColor(),
                                         palette().color(QPalette::WindowText), {BackdropOf(this)},
                                         SystemColors::kBoundaryContrast);
}

void DesktopCheckBox::paintEvent(QPaintEvent* event)
{
    QCheckBox::paintEvent(event);
    // The style's indicator frames are shades of the window colour and of the
    // highlight, which on a dark window stand out too little.
    const QColor frame = IndicatorFrameColor();
    if (!frame.isValid()) {
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel puts the one-pixel pen on pixel centres, so antialiased edges stay sharp. With
    // the rectangle made one smaller, a 13-pixel indicator has its edges on pixels 0 and 12.
    painter.translate(0.5, 0.5);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(indicator.adjusted(0, 0, -1, -1));
}

} // namespace Platform

namespace Platform {

int DesktopCheckBox::TextOverflow(const QFont& font) const
{
    if (text().isEmpty()) {
        return 0;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
                          style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QSize needed = QFontMetrics(font).size(Qt::TextShowMnemonic, text());
    // The result is the larger shortfall in pixels, positive when the text does not fit: 20 for
    // indicator and spacing plus 90 of text in a box 100 wide gives 10.
    return std::max(indicator + needed.width() - width(), needed.height() - height());
}

} // namespace Platform
