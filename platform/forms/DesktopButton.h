#pragma once
// Push button. Only the window's default button answers Return (while it is
// enabled) and the cancel button Escape; a focused button never takes Return.

#include "platform/forms/DesktopControl.h"

#include <QPushButton>

namespace Platform {

class DesktopButton : public QPushButton, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption)
    {
        setText(caption);
        FitText();
    }
    bool Default() const { return mDefault; }
    void SetDefault(bool v);
    bool Cancel() const { return mCancel; }
    void SetCancel(bool v) { mCancel = v; }

    // Presses the button as a click does; nothing while disabled.
    void Press();

signals:
    void Opening();
    void Pressed();

protected:
    void RaiseOpening() override { emit Opening(); }
    int TextOverflow(const QFont& font) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool mDefault = false;
    bool mCancel = false;
};

} // namespace Platform
