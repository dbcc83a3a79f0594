#pragma once
// One-line text field. A validation mask limits what the user types ("#", "9"
// a digit, "0" a required digit, "C" any one character or none, any other
// character itself); code may set any text. A mask whose literals are shown
// ("####-####") lays every edit out in it: the literal stands in the field
// once a character follows it ("03178" shows "0317-8"), and valid text set by
// code is laid out the same way. TextChanged is raised for changes by code as
// for the user's; FocusLost when the field loses the keyboard focus.
//
// Every way the user's text enters the field (a typed key, a paste by the
// shortcut, the Edit menu, the context menu or the middle button, a drop, an
// input method's commit) meets one rule, judged on what it inserts: the text
// is taken whole, as the field shows it, or refused whole with the field's
// words and the field unchanged. A paste or drop loses only the blanks and
// line ends around it that the field does not take; a character the mask (or
// a subclass's set) does not take, a text the mask cannot hold, more
// characters than the maximum length, or a character the value below would
// lose (KeptCharacters) refuses it. A paste or drop is told in a message over
// the window (InsertionRefused too); a typed key or a commit beeps and shows
// its words without a modal loop, so the keys typed after it reach the field.
// Code may set any text, and a limit or mask set below the text keeps it: an
// edit that inserts nothing (a deletion) is always taken.
#include "platform/forms/DesktopControl.h"

#include <QClipboard>
#include <QLineEdit>
#include <functional>
#include <optional>

namespace Platform {

class DesktopTextField : public QLineEdit, public DesktopControl {
    Q_OBJECT
public:
    enum class TextAlignments : std::int64_t { Default = 0, Left = 1, Center = 2, Right = 3 };

    explicit DesktopTextField(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    // Set by the program: a field the user is not editing shows the text
    // from its start, however long.
    void SetText(const QString& value);
    // Shows the text as it stands, whatever the field's length and characters
    // would keep (a document's entry as written); the next edit is judged on
    // what it inserts.
    virtual void ShowText(const QString& value);
    QString ValidationMask() const { return mMask; }
    void SetValidationMask(const QString& mask);
    // Whether the mask's literal characters are shown in the field (off by default).
    bool MaskLiteralsShown() const { return mLiteralsShown; }
    void SetMaskLiteralsShown(bool shown);
    QString Hint() const { return placeholderText(); }
    void SetHint(const QString& hint) { setPlaceholderText(hint); }
    // 0 means no limit. A limit below the text keeps the text.
    std::int64_t MaximumCharactersAllowed() const { return mMaximum; }
    virtual void SetMaximumCharactersAllowed(std::int64_t count);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool v) { setReadOnly(v); }
    bool Password() const { return echoMode() == QLineEdit::Password; }
    void SetPassword(bool v) { setEchoMode(v ? QLineEdit::Password : QLineEdit::Normal); }
    bool HasBorder() const { return hasFrame(); }
    void SetHasBorder(bool v) { setFrame(v); }
    TextAlignments TextAlignment() const { return mAlignment; }
    void SetTextAlignment(TextAlignments v);

    ColorGroup TextColor() const { return ColorRole(QPalette::Text); }
    void SetTextColor(const ColorGroup& color) { SetColorRole(QPalette::Text, color); }
    ColorGroup BackgroundColor() const { return ColorRole(QPalette::Base); }
    void SetBackgroundColor(const ColorGroup& color) { SetColorRole(QPalette::Base, color); }

    std::int64_t SelectionStart() const;
    void SetSelectionStart(std::int64_t start);
    std::int64_t SelectionLength() const;
    void SetSelectionLength(std::int64_t length);
    QString SelectedText() const { return selectedText(); }
    void SelectAll() { selectAll(); }
    // Inserts the clipboard's text as a paste, whole or refused whole.
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    // The characters of the text the mask allows anywhere; all without a mask.
    QString MaskAllowed(const QString& text) const;

    // The ways the user's text enters the field.
    enum class Ways { Typed, Pasted, Dropped, Composed };
    // The text inserted at start in place of replaced characters as the field
    // takes it (a paste's surrounding blanks it does not take gone, a prefix
    // it drops gone), or, in *refusal, the words refusing it: a headline and
    // an explanation after a blank line, or the kept-characters rule's words.
    virtual QString Admitted(const QString& inserted, int start, int replaced, Ways way, QString* refusal) const;
    // Whether the field takes the character (one code point) where the user
    // enters it.
    virtual bool Takes(const QString& character) const;
    // The characters the field takes, in words ("digits and \"-\"").
    virtual QString TakenInWords() const;

    // What the value below the field keeps: given the text an edit would
    // leave, the words refusing it when it holds a character the value would
    // lose, else nothing. Code may still set any text.
    using KeptCharactersRule = std::function<std::optional<QString>(const QString& text)>;
    void SetKeptCharacters(KeptCharactersRule rule) { mKept = std::move(rule); }
    // The rule's refusal of the text, if it has a rule and refuses it.
    std::optional<QString> KeptCharactersFault(const QString& text) const;

    // The refusal's headline for the way in ("The pasted text was not taken.").
    static QString RefusalHeadline(Ways way, const QString& inserted);
    // The words refusing inserted when the text it leaves, after, is longer
    // than the maximum length, else nothing.
    std::optional<QString> LimitFault(Ways way, const QString& inserted, const QString& after) const;

signals:
    void Opening();
    void TextChanged();
    void FocusLost();
    void InsertionRefused(const QString& message);

protected:
    void RaiseOpening() override { emit Opening(); }
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

    // True while a paste or drop of the user's is being inserted.
    bool InUserInsertion() const { return mUserInsertion; }
    // Whether the user's insertions go through the field's own rule.
    virtual bool ChecksInsertions() const { return !mMask.isEmpty() || mMaximum > 0 || mKept; }

private:
    void InstallValidator();
    // Whether the key types text (not a control or shortcut key).
    bool InsertsText(const QKeyEvent* event) const;
    // The text with inserted in place of the selection (at the caret without one).
    QString TextWith(const QString& inserted) const;
    // Shows the pending refusal: over the window, or (typed) as a notice
    // that leaves the keyboard to the field, with the system's beep.
    void ShowPendingRefusal(bool typed = false);
    KeptCharactersRule mKept;
    bool mUserInsertion = false;
    bool mDropping = false;
    // While keys are taken, what they make the program set is edited as typed.
    bool mTakingKeys = false;
    QString mPendingRefusal;
    QString mMask;
    bool mLiteralsShown = false;
    std::int64_t mMaximum = 0;
    TextAlignments mAlignment = TextAlignments::Default;
};

// The regular expression a validation mask stands for.
QString ValidationMaskPattern(const QString& mask);

// The text's characters laid out in the mask: its literal characters taken
// out, then put back where the mask has them, each only when a character
// follows it. Characters beyond the mask's places are kept at the end. The
// caret (a position in text) moves with the character before it.
QString MaskLaidOut(const QString& mask, const QString& text, int* caret = nullptr);

} // namespace Platform
