#pragma once
// A one-line text field that admits only the characters of its Charset
// (compared case-sensitively). Typed keys outside the set are swallowed unless
// they are control or navigation keys (the Delete key edits without a
// KeyDown, so no rule refuses it); text arriving any other way (paste,
// drop, code) is filtered. KeyDown sees only keys that passed; TextChanged is
// raised once per change, with the filtered text in place. The maximum length
// counts the characters the filter keeps: a pasted "978-0-306-40615-7" keeps
// its 13 digits in a field of 13; a paste or drop whose kept characters the
// limit cannot hold is refused whole, the text left as it was, and a typed
// key past the limit is swallowed. A text that begins with the dropped prefix
// (after blanks) loses it first: with "(01)", a pasted "(01)09501101530003"
// keeps 09501101530003.

#include "platform/forms/DesktopTextField.h"

#include <functional>

namespace Controls {

class FilteringDesktopTextField : public Platform::DesktopTextField {
    Q_OBJECT
public:
    explicit FilteringDesktopTextField(QWidget* parent = nullptr);

    QString Charset() const { return mCharset; }
    void SetCharset(const QString& charset);
    void SetMaximumCharactersAllowed(std::int64_t count) override;
    // Unfiltered and uncut; a later edit filters and limits only what it
    // inserts, never the text shown.
    void ShowText(const QString& value) override;
    QString DroppedPrefix() const { return mDroppedPrefix; }
    void SetDroppedPrefix(const QString& prefix);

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
    bool InsertionFits(const QString& inserted, bool dropped) const override;

private:
    // The text with the characters outside the set dropped: of all of it
    // (whole), or of what the edit since the last filtering inserted.
    QString FilterText(bool whole) const;
    // The filtered text within the maximum length: of what an edit inserted,
    // as much as fits; the insertion point after what was kept. cut tells
    // whether the limit left out some of the insertion.
    QString LimitText(const QString& filtered, int* cursor, bool* cut = nullptr) const;
    void Replace(const QString& text, int cursor);
    void UpdateText();
    void BaseTextChanged();
    bool Admits(const QString& text) const;
    QString mCharset;
    QString mDroppedPrefix;
    QString mLastText; // the text after the last filtering
    bool mReplacing = false;
};

} // namespace Controls
