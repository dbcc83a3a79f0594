#pragma once
// A window's frame as one description: its type and title, the buttons of
// its title bar, whether the user may resize it, its sizes and its place on
// the screens. The buttons are off and the size is fixed unless the
// description says otherwise; what it leaves out keeps the window's own value.

#include "platform/forms/DesktopWindow.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace Platform {

// The limits of a window that any size suits.
inline constexpr QSize kAnyMinimumSize{64, 64};
inline constexpr QSize kAnyMaximumSize{32000, 32000};

class WindowFrame {
public:
    explicit WindowFrame(DesktopWindow::Types type, QString title = QString()) : mType(type), mTitle(std::move(title))
    {
    }

    WindowFrame& CloseButton(bool on = true);
    WindowFrame& MinimizeButton(bool on = true);
    WindowFrame& MaximizeButton(bool on = true);
    WindowFrame& Resizeable();
    WindowFrame& Limits(QSize minimum, QSize maximum);
    WindowFrame& Content(QSize size);
    // Minimum, maximum and content all of one size.
    WindowFrame& Fixed(QSize size);
    WindowFrame& OnMainScreen();
    // A tool window that keeps these menu commands (DesktopWindow::SetToolWindow).
    WindowFrame& ToolWindow(QStringList keptCommands);

    void ApplyTo(DesktopWindow& window) const;

private:
    DesktopWindow::Types mType;
    QString mTitle;
    bool mCloseButton = false;
    bool mMinimizeButton = false;
    bool mMaximizeButton = false;
    bool mResizeable = false;
    std::optional<QSize> mMinimum;
    std::optional<QSize> mMaximum;
    std::optional<QSize> mContent;
    bool mOnMainScreen = false;
    std::optional<QStringList> mKeptCommands;
};

} // namespace Platform
