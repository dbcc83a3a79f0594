/*
 * Turns left-button presses on a two-part widget into signals, repeated while the button stays
 * down. mPressed holds the half that is down: the mouse handlers set and clear it, RaisePress
 * picks the signal from it, and paintEvent draws that half sunken. A timer owned by the widget
 * calls RaisePress again until release or disabling stops it.
 */
#include "platform/forms/DesktopUpDownArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

namespace Platform {

DesktopUpDownArrows::DesktopUpDownArrows(QWidget* parent)
    : QWidget(parent), DesktopControl(this), mRepeat(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    // The press starts the timer with the style's threshold as the first delay; from the first
    // timeout on, the interval is the repeat rate.
    connect(mRepeat, &QTimer::timeout, this, [this] {
        mRepeat->setInterval(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, this));
        RaisePress();
    });
}

void DesktopUpDownArrows::RaisePress()
{
    if (mPressed == Part::Up) {
        emit UpPressed();
    } else if (mPressed == Part::Down) {
        emit DownPressed();
    }
}

void DesktopUpDownArrows::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // With a height of 21 the boundary is 10.5: y = 10 is Up, y = 11 is Down.
    mPressed = event->position().y() < height() / 2.0 ? Part::Up : Part::Down;
    update();
    RaisePress();
    mRepeat->start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, this));
}

void DesktopUpDownArrows::mouseReleaseEvent(QMouseEvent* event)
{
    mRepeat->stop();
    mPressed = Part::None;
    update();
    QWidget::mouseReleaseEvent(event);
}

void DesktopUpDownArrows::changeEvent(QEvent* event)
{
    // Qt sends a disabled widget no mouse events, so the release that would end the repeat might
    // not arrive.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        mRepeat->stop();
        mPressed = Part::None;
    }
    QWidget::changeEvent(event);
}

void DesktopUpDownArrows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int half = height() / 2;
    const struct {
        QRect rect;
        QStyle::PrimitiveElement arrow;
        Part part;
    } arrows[] = {
        {QRect(0, 0, width(), half), QStyle::PE_IndicatorArrowUp, Part::Up},
        {QRect(0, half, width(), height() - half), QStyle::PE_IndicatorArrowDown, Part::Down},
    };
    for (const auto& a : arrows) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = a.rect;
        if (mPressed == a.part) {
            option.state |= QStyle::State_Sunken;
            painter.fillRect(a.rect, palette().color(QPalette::Mid));
        }
        style()->drawPrimitive(a.arrow, &option, &painter, this);
    }
}

} // namespace Platform
