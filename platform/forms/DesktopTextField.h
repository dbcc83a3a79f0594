#pragma once
// One-line text field. A validation mask limits what the user types ("#", "9"
// a digit, "0" a required digit, "C" any one character or none, any other
// character itself); code may set any
// text. A paste or drop into a masked field keeps the characters the mask
// allows (a pasted " 590-1234\n" keeps "5901234") and is then validated. A
// mask whose literals are shown ("####-####") lays every edit out in it: the
// literal stands in the field once a character follows it ("03178" shows
// "0317-8"), and valid text set by code is laid out the same way. TextChanged is raised for changes by code as
// for the user's; FocusLost when the field loses the keyboard focus.

#include "platform/forms/DesktopControl.h"

#include <QClipboard>
#include <QLineEdit>

namespace Platform {

class DesktopTextField : public QLineEdit, public DesktopControl {
    Q_OBJECT
public:
    enum class TextAlignments : std::int64_t { Default = 0, Left = 1, Center = 2, Right = 3 };

    explicit DesktopTextField(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& value) { setText(value); }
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

signals:
    void Opening();
    void TextChanged();
    void FocusLost();

protected:
    void RaiseOpening() override { emit Opening(); }
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void InstallValidator();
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
