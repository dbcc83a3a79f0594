/*
 * Asks KeyDown, if set, before the base field acts on a key.
 */
#include "editors/twod/qrcontent/KeyCheckedTextField.h"

#include "controls/FilteringDesktopTextField.h"
#include "controls/KeyTexts.h"

#include <QKeyEvent>

void KeyCheckedTextField::keyPressEvent(QKeyEvent* event)
{
    if (KeyDown && !Controls::EditsWithoutKeyRule(event->key()) &&
        KeyDown(Controls::FilteringDesktopTextField::KeyText(event->key(), event->text()))) {
        // An accepted event is not passed on to the parent widget.
        event->accept();
        return;
    }
    DesktopTextField::keyPressEvent(event);
}
