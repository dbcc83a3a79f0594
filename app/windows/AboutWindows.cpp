/*
 * Sends Escape through the same FileClose handler that the constructor registers, so both ways of
 * closing end in Close(), and paints the icon through a callback set on a canvas made by FormRows.
 */
#include "app/windows/AboutWindows.h"

#include "app/AboutWindow.h"
#include "app/windows/AboutLayout.h"
#include "app/windows/FormRows.h"

#include <QKeyEvent>
#include <QPainter>

AboutWindowBase::AboutWindowBase()
{
    SetExcludedFromWindowMenu(true);
    SetToolWindow({QStringLiteral("FileClose"), QStringLiteral("FileQuit")});
    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        Close();
        return true;
    });
}

void AboutWindowBase::keyPressEvent(QKeyEvent* event)
{
    // The box has no cancel button for Escape to press: Escape closes it as File > Close does.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    // The handler is tried last, so a modified Escape, or one for which RunMenuHandler returns
    // false, still reaches the base class. The keypad flag is let through because it tells where a
    // key sits, not that a modifier is held.
    if (event->key() == Qt::Key_Escape && plain && RunMenuHandler(QStringLiteral("FileClose"))) {
        event->accept();
        return;
    }
    DesktopWindow::keyPressEvent(event);
}

StartupWindows::PaintedCanvas* AboutWindowBase::AddIconCanvas(const StartupWindows::CanvasRow& row)
{
    StartupWindows::PaintedCanvas* canvas = StartupWindows::AddPaintedCanvas(*this, row);
    canvas->PaintWith = [](QPainter& painter, const QSizeF& size) {
        const QImage icon = AboutWindow::Icon();
        // A null image has no size to fit, so the canvas is left unpainted.
        if (icon.isNull()) {
            return;
        }
        const QSizeF own = icon.deviceIndependentSize();
        const QRectF place = AboutLayout::FitIcon(size.width(), size.height(), own.width(), own.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(place, icon);
    };
    return canvas;
}
