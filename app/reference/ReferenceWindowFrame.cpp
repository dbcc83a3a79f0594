/*
 * Builds the frame common to the reference windows and returns it by value, so that a caller can
 * add its own limits and content size before applying it.
 */
#include "app/reference/ReferenceWindowFrame.h"

namespace ReferenceWindows {

Platform::WindowFrame Frame(const QString& title, bool resizeable)
{
    using Platform::WindowFrame;
    WindowFrame frame(Platform::DesktopWindow::Types::Document, title);
    frame.ToolWindow({QStringLiteral("FileClose"), QStringLiteral("FileQuit")})
        .Buttons(WindowFrame::Close | WindowFrame::Minimize | (resizeable ? WindowFrame::Maximize : 0))
        .Resizeable(resizeable)
        .OnMainScreen();
    return frame;
}

} // namespace ReferenceWindows
