#pragma once
// Multi-line text. TextChanged is raised when the text changes, by code as by
// the user, and not for changes of formatting alone. Text set by code comes
// back exactly, its CR and CR LF line ends included (the area shows each as a
// line break), until the text is edited; an edit gives LF line ends.

#include "platform/forms/DesktopControl.h"

#include <QTextEdit>

namespace Platform {

class DesktopTextArea : public QTextEdit, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopTextArea(QWidget* parent = nullptr);

    QString Text() const { return mSetText.isNull() ? toPlainText() : mSetText; }
    void SetText(const QString& text);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool v) { setReadOnly(v); }
    QString Hint() const { return placeholderText(); }
    void SetHint(const QString& hint) { setPlaceholderText(hint); }
    // The most characters an edit by the user leaves (0: no limit); SetText is not cut.
    std::int64_t MaximumCharactersAllowed() const { return mMaximum; }
    void SetMaximumCharactersAllowed(std::int64_t count);
    ColorGroup TextColor() const { return ColorRole(QPalette::Text); }
    void SetTextColor(const ColorGroup& color) { SetColorRole(QPalette::Text, color); }
    ColorGroup BackgroundColor() const { return ColorRole(QPalette::Base); }
    void SetBackgroundColor(const ColorGroup& color) { SetColorRole(QPalette::Base, color); }

    std::int64_t SelectionStart() const;
    std::int64_t SelectionLength() const;
    void SetSelection(std::int64_t start, std::int64_t length);
    QString SelectedText() const;
    void SelectAll() { selectAll(); }

signals:
    void Opening();
    void TextChanged();

protected:
    void RaiseOpening() override { emit Opening(); }

private:
    void ContentsChanged();
    QString mLastText; // the shown text at the last change
    // The text code set, while the area shows it unedited and it differs
    // from the shown text; null otherwise.
    QString mSetText;
    QString mLastReported; // Text() at the last TextChanged
    std::int64_t mMaximum = 0;
    bool mSettingText = false;
};

} // namespace Platform
