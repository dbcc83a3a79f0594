#include "platform/forms/DesktopButton.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace Platform {

DesktopButton::DesktopButton(QWidget* parent) : QPushButton(parent), DesktopControl(this)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &DesktopButton::Pressed, Qt::DirectConnection);
}

void DesktopButton::SetDefault(bool v)
{
    mDefault = v;
    // The look of the default button only: Return is the window's to route.
    QPushButton::setDefault(v);
}

void DesktopButton::Press()
{
    if (isEnabled()) {
        click();
    }
}

void DesktopButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Leave Return to the window, which presses its default button.
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace Platform

namespace Platform {

int DesktopButton::TextOverflow(const QFont& font) const
{
    if (text().isEmpty()) {
        return 0;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QSize needed = QFontMetrics(font).size(Qt::TextShowMnemonic, text());
    return std::max(needed.width() - room.width(), needed.height() - room.height());
}

} // namespace Platform
