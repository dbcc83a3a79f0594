#pragma once
// One-line text field. A validation mask limits what the user types ("#", "9"
// a digit, "0" a required digit, "C" any one character or none, any other
// character itself); code may set any
// text. A paste or drop into a masked field keeps the characters the mask
// allows (a pasted " 590-1234\n" keeps "5901234") and is then validated. A
// mask whose literals are shown ("####-####") lays every edit out in it: the
// literal stands in the field once a character follows it ("03178" shows
// "0317-8"), and valid text set by code is laid out the same way. TextChanged is raised for changes by code as
// for the user's; FocusLost when the field loses the keyboard focus. A paste
// or drop that the field's maximum length cannot hold whole is refused: the
// text stays as it was and the field says why (InsertionRefused, and a
// message over the window); a typed key past the limit is swallowed. A field
// whose value keeps fewer characters than it could show (KeptCharacters)
// refuses, with the rule's words, a typed key or a paste or drop that holds
// one the value would lose, so the field never shows what is not kept.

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
    // would keep (a document's entry as written); the next edit is taken as
    // typed.
    virtual void ShowText(const QString& value);
    QString ValidationMask() const { return mMask; }
    void SetValidationMask(const QString& mask);
    // Whether the mask's literal characters are shown in the field (off by default).
    bool MaskLiteralsShown() const { return mLiteralsShown; }
    void SetMaskLiteralsShown(bool shown);
    QString Hint() const { return placeholderText(); }
    void SetHint(const QString& hint) { setPlaceholderText(hint); }
    // 0 means no limit.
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
    // Inserts the clipboard's text as a paste, filtered by the mask.
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    // The characters of the text the mask allows anywhere; all without a mask.
    QString MaskAllowed(const QString& text) const;

    // What the value below the field keeps: given the text an edit would
    // leave, the words refusing it when it holds a character the value would
    // lose, else nothing. Code may still set any text.
    using KeptCharactersRule = std::function<std::optional<QString>(const QString& text)>;
    void SetKeptCharacters(KeptCharactersRule rule) { mKept = std::move(rule); }
    // The rule's refusal of the text, if it has a rule and refuses it.
    std::optional<QString> KeptCharactersFault(const QString& text) const;

    // The refusal of a paste (or drop) with which the field would hold more
    // than it allows (the text it would hold, in code units as the limit
    // counts them).
    static QString InsertionRefusalText(bool dropped, QStringView wouldHold, std::int64_t maximum);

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

    // Whether the inserted text, in place of the selection, keeps the field
    // within its maximum length. A field that filters what it keeps judges
    // after filtering, and answers true here.
    virtual bool InsertionFits(const QString& inserted, bool dropped) const;
    // True while a paste or drop of the user's is being inserted.
    bool InUserInsertion() const { return mUserInsertion; }
    // Refuses the insertion under way, with which the field would hold that
    // text: the message is shown once the insertion has returned.
    void RefuseInsertion(const QString& wouldHold);

private:
    void InstallValidator();
    // Pastes and drops go through the field's own checks.
    bool ChecksInsertions() const { return !mMask.isEmpty() || mMaximum > 0 || mKept; }
    // The text with inserted in place of the selection (at the caret without one).
    QString TextWith(const QString& inserted) const;
    void ShowPendingRefusal();
    KeptCharactersRule mKept;
    bool mUserInsertion = false;
    bool mDropping = false;
    // While keys are taken, what they make the program set is edited as typed.
    bool mTakingKeys = false;
    QString mPendingRefusal;
    QString mMask;
    bool mLiteralsShown = false;
    std::int64_t mMaximum = 0;
    // ShowText raised the length past mMaximum, until the text fits it again.
    bool mLimitRaised = false;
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
