#pragma once
// What the two About windows share: the icon canvas that draws the About
// box's icon fitted and centred, File > Close, which Escape runs too, and
// staying out of the Window menu.

#include "platform/forms/DesktopWindow.h"

namespace StartupWindows {
struct CanvasRow;
class PaintedCanvas;
} // namespace StartupWindows

class AboutWindowBase : public Platform::DesktopWindow {
    Q_OBJECT
protected:
    AboutWindowBase();
    // Adds the canvas that draws AboutWindow::Icon, read at every paint.
    StartupWindows::PaintedCanvas* AddIconCanvas(const StartupWindows::CanvasRow& row);

    void keyPressEvent(QKeyEvent* event) override;
};
