#include "editors/twod/qrcontent/KeyCheckedTextField.h"

#include "controls/FilteringDesktopTextField.h"

#include <QKeyEvent>

void KeyCheckedTextField::keyPressEvent(QKeyEvent* event)
{
    if (KeyDown && KeyDown(Controls::FilteringDesktopTextField::KeyText(event->key(), event->text()))) {
        event->accept();
        return;
    }
    DesktopTextField::keyPressEvent(event);
}
