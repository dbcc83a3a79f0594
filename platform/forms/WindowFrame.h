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
    // The buttons of the title bar.
    enum Button { Close = 1, Minimize = 2, Maximize = 4 };

    explicit WindowFrame(DesktopWindow::Types type, QString title = QString()) : mType(type), mTitle(std::move(title))
    {
    }

    // The title bar's buttons, an or of Button values.
    WindowFrame& Buttons(int buttons);
    WindowFrame& Resizeable(bool on = true);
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
    int mButtons = 0;
    bool mResizeable = false;
    std::optional<QSize> mMinimum;
    std::optional<QSize> mMaximum;
    std::optional<QSize> mContent;
    bool mOnMainScreen = false;
    std::optional<QStringList> mKeptCommands;
};

} // namespace Platform
