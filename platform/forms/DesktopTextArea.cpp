#include "platform/forms/DesktopTextArea.h"

#include <QTextCursor>
#include <algorithm>

namespace Platform {

DesktopTextArea::DesktopTextArea(QWidget* parent) : QTextEdit(parent), DesktopControl(this)
{
    setAcceptRichText(false);
    connect(this, &QTextEdit::textChanged, this, &DesktopTextArea::ContentsChanged, Qt::DirectConnection);
}

void DesktopTextArea::SetText(const QString& text)
{
    // Text set by code is kept whole: the limit bounds what the user types, pastes or drops.
    const bool was = mSettingText;
    mSettingText = true;
    mSetText = text.isNull() ? QString(QLatin1String("")) : text;
    setPlainText(text);
    // Kept only where the area would give back other line ends.
    if (toPlainText() == text) mSetText = QString();
    ContentsChanged();
    mSettingText = was;
}

void DesktopTextArea::SetMaximumCharactersAllowed(std::int64_t count)
{
    mMaximum = std::max<std::int64_t>(0, count);
}

void DesktopTextArea::ContentsChanged()
{
    const QString text = toPlainText();
    // An edit may not grow the text past the limit, nor past a longer text set by code.
    const qsizetype allowed = std::max<qsizetype>(mMaximum, mLastText.size());
    if (mMaximum > 0 && !mSettingText && text.size() > allowed) {
        // The inserted run lies between the prefix and the suffix the edit kept;
        // its end goes, so a paste keeps its beginning and a key is refused.
        const qsizetype shorter = std::min(text.size(), mLastText.size());
        qsizetype prefix = 0;
        while (prefix < shorter && text[prefix] == mLastText[prefix]) ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix &&
               text[text.size() - 1 - suffix] == mLastText[mLastText.size() - 1 - suffix]) {
            ++suffix;
        }
        const qsizetype insertedEnd = text.size() - suffix;
        const qsizetype excess = text.size() - allowed;
        QTextCursor cursor(document());
        cursor.setPosition(static_cast<int>(insertedEnd - excess));
        cursor.setPosition(static_cast<int>(insertedEnd), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        return; // the removal raises the change once more
    }
    // An edit gives the shown text.
    if (text != mLastText && !mSettingText) mSetText = QString();
    mLastText = text;
    const QString reported = Text();
    if (reported == mLastReported) {
        return;
    }
    mLastReported = reported;
    emit TextChanged();
}

std::int64_t DesktopTextArea::SelectionStart() const
{
    return textCursor().selectionStart();
}

std::int64_t DesktopTextArea::SelectionLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void DesktopTextArea::SetSelection(std::int64_t start, std::int64_t length)
{
    const int size = static_cast<int>(toPlainText().size());
    const int from = static_cast<int>(std::clamp<std::int64_t>(start, 0, size));
    const int to = static_cast<int>(std::clamp<std::int64_t>(start + length, from, size));
    QTextCursor cursor = textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString DesktopTextArea::SelectedText() const
{
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

} // namespace Platform
