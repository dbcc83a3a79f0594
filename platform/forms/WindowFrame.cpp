#include "platform/forms/WindowFrame.h"

namespace Platform {

WindowFrame& WindowFrame::CloseButton(bool on)
{
    mCloseButton = on;
    return *this;
}

WindowFrame& WindowFrame::MinimizeButton(bool on)
{
    mMinimizeButton = on;
    return *this;
}

WindowFrame& WindowFrame::MaximizeButton(bool on)
{
    mMaximizeButton = on;
    return *this;
}

WindowFrame& WindowFrame::Resizeable()
{
    mResizeable = true;
    return *this;
}

WindowFrame& WindowFrame::Limits(QSize minimum, QSize maximum)
{
    mMinimum = minimum;
    mMaximum = maximum;
    return *this;
}

WindowFrame& WindowFrame::Content(QSize size)
{
    mContent = size;
    return *this;
}

WindowFrame& WindowFrame::Fixed(QSize size)
{
    return Limits(size, size).Content(size);
}

WindowFrame& WindowFrame::OnMainScreen()
{
    mOnMainScreen = true;
    return *this;
}

WindowFrame& WindowFrame::ToolWindow(QStringList keptCommands)
{
    mKeptCommands = std::move(keptCommands);
    return *this;
}

void WindowFrame::ApplyTo(DesktopWindow& window) const
{
    if (mKeptCommands) {
        window.SetToolWindow(*mKeptCommands);
    }
    window.SetType(mType);
    if (!mTitle.isNull()) {
        window.SetTitle(mTitle);
    }
    window.SetHasCloseButton(mCloseButton);
    window.SetHasMinimizeButton(mMinimizeButton);
    window.SetHasMaximizeButton(mMaximizeButton);
    window.SetResizeable(mResizeable);
    if (mMinimum) {
        window.SetMinimumSize(mMinimum->width(), mMinimum->height());
    }
    if (mMaximum) {
        window.SetMaximumSize(mMaximum->width(), mMaximum->height());
    }
    if (mContent) {
        window.SetContentSize(mContent->width(), mContent->height());
    }
    if (mOnMainScreen) {
        window.SetDefaultLocation(DesktopWindow::Locations::MainScreen);
    }
}

} // namespace Platform
