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
// input method's commit) makes one edit: its text in place of the selection
// (at the caret without one; where a drop lands). The text the field would
// hold with it is judged whole, by one rule: taken whole, as the field shows
// it, or refused whole with the field's words, its text and selection as they
// were. A paste or drop loses only the blanks and line ends around it that
// the field does not take; a character the mask (or a subclass's set) does
// not take, a text the mask cannot hold, more characters than the maximum
// length, or a character the value below would lose (KeptCharacters) refuses
// it. A paste or drop is told in a message over the window (InsertionRefused
// too); a typed key or a commit beeps and shows its words without a modal
// loop, so the keys typed after it reach the field. An input method's
// composition is shown at the selection's start without changing the text;
// its commit replaces the selection it began over, and a cancelled one leaves
// the selection as it was. Code may set any text, and a limit, mask or rule
// set below the text keeps it, telling its refusal of the text in the field's
// words; characters the field does not take that stood in its text before
// stay, and an edit that inserts nothing (a deletion) is always taken. A text
// shown as it stands (ShowText: a document's entry) is not told of until it
// is edited, and while a command runs (JudgingAfter) the text is judged once
// the command ends, as it then stands.
#include "platform/FlagScope.h"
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
    // the whole text it leaves, the characters already there kept.
    virtual void ShowText(const QString& value);
    // Whether the change being raised is ShowText's: a change handler leaves
    // the text shown as it stands.
    bool ShowingText() const { return mShowingText; }
    // While one lives (they nest), a field whose limit, mask or rule changes
    // judges its text once the last ends, as the text then stands: a text
    // the same command replaced is not told of.
    class JudgingAfter {
    public:
        JudgingAfter();
        ~JudgingAfter();
        JudgingAfter(const JudgingAfter&) = delete;
        JudgingAfter& operator=(const JudgingAfter&) = delete;
    };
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

    // The ways the user's text enters the field.
    enum class Ways { Typed, Pasted, Dropped, Composed };
    // An edit of the user's: inserted in place of replaced characters at start.
    struct Edit {
        int start = 0;
        int replaced = 0;
        QString inserted;
        Ways way = Ways::Typed;
        // The text the field holds judged under a rule code has just set:
        // none of its characters is excused for standing there before.
        bool held = false;
    };
    // The edit the text makes entering the field by the way given: over the
    // selection (or the one a composition began over), else at the caret,
    // or in place of the characters an input method names around it.
    Edit EditOf(const QString& inserted, Ways way, int replacementStart = 0, int replacementLength = 0) const;
    // The text the field would hold after the edit, judged whole: the text
    // and caret it shows, or, in refusal, the words refusing it (a headline
    // and an explanation after a blank line, or the kept-characters rule's).
    struct Verdict {
        QString text;
        int caret = 0;
        QString refusal;
    };
    Verdict Judged(const Edit& edit) const;
    // Whether the field takes the character (one code point) where the user
    // enters it.
    virtual bool Takes(const QString& character) const;
    // The characters the field takes, in words ("digits and \"-\"").
    virtual QString TakenInWords() const;
    // A set of characters in words: "digits" for all ten, the others named
    // ("space" for a space), "no characters" for none.
    static QString CharactersInWords(const QString& characters);

    // What the value below the field keeps: given the text an edit would
    // leave, the words refusing it when it holds a character the value would
    // lose, else nothing. Code may still set any text.
    using KeptCharactersRule = std::function<std::optional<QString>(const QString& text)>;
    void SetKeptCharacters(KeptCharactersRule rule)
    {
        mKept = std::move(rule);
        JudgeHeld();
    }
    // The rule's refusal of the text, if it has a rule and refuses it.
    std::optional<QString> KeptCharactersFault(const QString& text) const;

    // The refusal's headline for the way in ("The pasted text was not taken.").
    static QString RefusalHeadline(Ways way, const QString& inserted);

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

    // True while an edit of the user's is being applied.
    bool InUserInsertion() const { return mUserInsertion; }
    // ShowingText holds for the life of the scope.
    Platform::FlagScope ShowingTextScope() { return Platform::FlagScope(mShowingText); }
    // Whether the user's insertions go through the field's own rule.
    virtual bool ChecksInsertions() const { return !mMask.isEmpty() || mMaximum > 0 || mKept; }
    // The inserted text as the field takes it from the way in: a paste or
    // drop without the blanks around it the field does not take.
    virtual QString Cleaned(const QString& inserted, Ways way) const;
    // The text shown for the text an edit leaves, the caret moved with it (a
    // prefix the field drops gone); the text itself by default.
    virtual QString Shown(const QString& text, int* caret) const;
    // Where a leading part of a prefix the field drops stands in the text,
    // held while it is typed key by key (a length of 0 for none).
    struct Span {
        int from = 0;
        int length = 0;
    };
    virtual Span HeldPart(const QString& text) const;
    // The prefix whose leading part HeldPart finds; empty for none.
    virtual QString HeldWhole() const { return {}; }
    // Judges the text the field holds, as the whole text of an edit, after
    // code changed the field's limit or rule: refused, the text and the
    // selection stay and the refusal is told as a typed key's is.
    void JudgeHeld();

private:
    bool mShowingText = false;
    // The text was last set by ShowText, not edited since.
    bool mShownAsGiven = false;
    void InstallValidator();
    // Whether the key types text (not a control or shortcut key).
    bool InsertsText(const QKeyEvent* event) const;
    // Judges the edit and applies it (true), or tells its refusal (later for a drop).
    bool Enter(const Edit& edit, bool later = false);
    // Makes the field's text the verdict's as one undoable edit.
    void Apply(const Verdict& verdict);
    // The selection a composition began over, kept while it lasts.
    std::optional<Span> mComposingOver;
    // Shows the pending refusal: over the window, or (typed) as a notice
    // that leaves the keyboard to the field, with the system's beep.
    void ShowPendingRefusal(bool typed = false);
    KeptCharactersRule mKept;
    bool mUserInsertion = false;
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
