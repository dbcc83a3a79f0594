#pragma once
// A one-line text field that admits only the characters of its Charset
// (compared case-sensitively). Control and navigation keys pass to KeyDown;
// a typed key outside the set is refused by the field's rule in its words
// (DesktopTextField), as is a paste, drop or input-method commit that holds
// such a character: nothing the user enters is filtered into another text.
// Text set by code is filtered to the set; KeyDown sees only keys that
// passed; TextChanged is raised once per change. The dropped prefix goes
// only when the text an edit leaves holds it whole at its start (after
// blanks), however it is entered: with "(01)", a pasted "(01)09501101530003"
// keeps 09501101530003. Typed key by key, a leading part of it ("(", "(0")
// stands while the caret is at its end, judged (limit, kept characters)
// without it; a part the next key or any other edit does not continue is a
// character outside the set. Changing the set, the prefix or the limit keeps
// the text.

#include "platform/forms/DesktopTextField.h"

#include <functional>

namespace Controls {

class FilteringDesktopTextField : public Platform::DesktopTextField {
    Q_OBJECT
public:
    explicit FilteringDesktopTextField(QWidget* parent = nullptr);

    QString Charset() const { return mCharset; }
    void SetCharset(const QString& charset);
    // Unfiltered and uncut; a later edit is judged on the whole text it
    // leaves, the characters already there kept.
    void ShowText(const QString& value) override;
    QString DroppedPrefix() const { return mDroppedPrefix; }
    void SetDroppedPrefix(const QString& prefix);
    // Separators of the notation the value is written in that a paste, drop
    // or commit loses wherever they stand (an ISBN's hyphens and spaces):
    // the same value without them, never another. Empty by default.
    QString DroppedSeparators() const { return mDroppedSeparators; }
    void SetDroppedSeparators(const QString& separators) { mDroppedSeparators = separators; }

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

public:
    bool Takes(const QString& character) const override;
    QString TakenInWords() const override;

protected:
    bool ChecksInsertions() const override { return true; }
    QString Cleaned(const QString& inserted, Ways way) const override;
    QString Shown(const QString& text, int* caret) const override;
    Span HeldPart(const QString& text) const override;
    QString HeldWhole() const override { return mDroppedPrefix; }

private:
    // The text with the characters outside the set dropped from what lies
    // between its first start and its last end characters.
    QString FilterText(const QString& current, qsizetype start, qsizetype end) const;
    // How many characters of the dropped prefix the text begins with, after
    // its leading blanks (their count in *blanks).
    qsizetype PrefixPart(const QString& text, qsizetype* blanks) const;
    void Replace(const QString& text, int cursor);
    void BaseTextChanged();
    bool Admits(const QString& text) const;
    QString mCharset;
    QString mDroppedPrefix;
    QString mDroppedSeparators;
    QString mLastText; // the text after the last filtering
    bool mReplacing = false;
};

} // namespace Controls
