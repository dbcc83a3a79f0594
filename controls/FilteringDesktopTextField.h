#pragma once
// A one-line text field that admits only the characters of its Charset
// (compared case-sensitively). Typed keys outside the set are swallowed unless
// they are control or navigation keys; text arriving any other way (paste,
// drop, code) is filtered. KeyDown sees only keys that passed; TextChanged is
// raised once per change, with the filtered text in place.

#include "platform/forms/DesktopTextField.h"

#include <functional>

namespace Controls {

class FilteringDesktopTextField : public Platform::DesktopTextField {
    Q_OBJECT
public:
    explicit FilteringDesktopTextField(QWidget* parent = nullptr);

    QString Charset() const { return mCharset; }
    void SetCharset(const QString& charset);

    // Given the key's text; true swallows a key that passed the set.
    std::function<bool(const QString& key)> KeyDownHandler;

    // The key text the field filters for a key event: the typed text, or the
    // control code of a control or navigation key (empty for none).
    static QString KeyText(int key, const QString& text);

protected:
    // True when the key is swallowed.
    virtual bool KeyDown(const QString& key);
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString FilterText() const;
    void UpdateText();
    void BaseTextChanged();
    bool Admits(const QString& text) const;
    QString mCharset;
    bool mReplacing = false;
};

} // namespace Controls
