/*
 * Draws a sunken line along its longer side, choosing the direction anew on each resize; equal
 * sides give a horizontal line.
 */
#include "platform/forms/DesktopSeparator.h"

namespace Platform {

DesktopSeparator::DesktopSeparator(QWidget* parent) : QFrame(parent), DesktopControl(this)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
}

void DesktopSeparator::resizeEvent(QResizeEvent* event)
{
    setFrameShape(width() >= height() ? QFrame::HLine : QFrame::VLine);
    QFrame::resizeEvent(event);
}

} // namespace Platform
