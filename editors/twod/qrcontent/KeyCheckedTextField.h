#pragma once
// A one-line text field that shows each typed key's text to a check before it
// acts on the key: navigation and editing keys as their control codes (an
// arrow, Backspace), other keys as the text they type, empty for a key that
// types nothing. The check's true swallows the key. The Delete key deletes
// without the check.

#include "platform/forms/DesktopTextField.h"

#include <functional>

class KeyCheckedTextField : public Platform::DesktopTextField {
    Q_OBJECT
public:
    using DesktopTextField::DesktopTextField;

    std::function<bool(const QString& key)> KeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
