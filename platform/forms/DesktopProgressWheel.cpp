/*
 * Draws twelve spokes that fade round a circle and moves the brightest one on with a timer. The
 * timer starts on the show event and stops on the hide event, so a hidden wheel causes no
 * repaints.
 */
#include "platform/forms/DesktopProgressWheel.h"

#include <QPainter>
#include <QtMath>

namespace Platform {

namespace {
constexpr int kSpokes = 12;
}

DesktopProgressWheel::DesktopProgressWheel(QWidget* parent) : QWidget(parent), DesktopControl(this)
{
    setFocusPolicy(Qt::NoFocus);
    // One full turn takes 12 steps of 80 ms, 960 ms in all.
    mSpin.setInterval(80);
    connect(&mSpin, &QTimer::timeout, this, [this] {
        mPhase = (mPhase + 1) % kSpokes;
        update();
    });
}

void DesktopProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::min(width(), height()) / 2.0;
    painter.translate(width() / 2.0, height() / 2.0);
    QColor colour = palette().color(QPalette::WindowText);
    for (int i = 0; i < kSpokes; ++i) {
        // Steps since this spoke was the brightest: at phase 3, spoke 3 has age 0 and full
        // opacity, spoke 4 has age 11 and an opacity of 1/12. Adding kSpokes keeps the remainder
        // from going negative.
        const int age = (mPhase - i + kSpokes) % kSpokes;
        colour.setAlphaF(1.0 - age / static_cast<double>(kSpokes));
        painter.setPen(QPen(colour, std::max(1.0, radius / 5), Qt::SolidLine, Qt::RoundCap));
        const double angle = i * 2 * M_PI / kSpokes;
        painter.drawLine(QPointF(qSin(angle), -qCos(angle)) * radius * 0.45,
                         QPointF(qSin(angle), -qCos(angle)) * radius * 0.9);
    }
}

void DesktopProgressWheel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    mSpin.start();
}

void DesktopProgressWheel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    mSpin.stop();
}

} // namespace Platform
