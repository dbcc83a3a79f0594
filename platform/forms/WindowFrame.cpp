/*
 * Collects a window's frame settings through chained setters and hands them to a window in one go;
 * nothing reaches the window before ApplyTo.
 */
#include "platform/forms/WindowFrame.h"

namespace Platform {

WindowFrame& WindowFrame::Buttons(int buttons)
{
    mButtons = buttons;
    return *this;
}

WindowFrame& WindowFrame::Resizeable(bool on)
{
    mResizeable = on;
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
    // Equal limits leave one possible size, and the content gets that size too.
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
    // Only a description that called ToolWindow gets here, even if its command list was empty.
    if (mKeptCommands) {
        window.SetToolWindow(*mKeptCommands);
    }
    window.SetType(mType);
    // Tests for null, not for empty: an empty but non-null title is still set.
    if (!mTitle.isNull()) {
        window.SetTitle(mTitle);
    }
    // Each button is one bit: 5 turns on Close and Maximize and turns Minimize off.
    window.SetHasCloseButton(mButtons & Close);
    window.SetHasMinimizeButton(mButtons & Minimize);
    window.SetHasMaximizeButton(mButtons & Maximize);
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
